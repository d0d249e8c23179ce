// fatigue/reports/report_support.cpp
//
// The shared entry checks, field access and number texts of the print reports.
#include "fatigue/reports/report_support.hpp"

#include <algorithm>

#include "fatigue/model/run_state.hpp"
#include "fatigue/model/state_refusal.hpp"
#include "framecheck/frame/module_frame.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_routines.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"

namespace fatigue_reports {

// Supplies the print reports with their entry check, read access to model fields, and text and
// message helpers. print_entry must succeed before fields are read, since it makes the model
// directory current. A Field from field() then goes to the readers, which return zeros or empty
// lists when the field or record is missing, so callers can index the results without testing them
// first.
bool model_present() {
    const std::int32_t unit = fatigue::run_state().DBSUNI;
    if (unit == 0) return false;
    std::string title(80, ' ');
    std::int32_t u = 0, id = 0;
    RQTABI(2, u, id, title);
    return u == unit && id == kModelDirectory;
}

void warn_no_model() {
    say_lines({"WARNING - The database containing the BXN file", "data has not been opened. Use commands",
         "FILE OPEN and FILE TRANSFER to read .BXN file."},
        2);
}

// The checks run in a fixed order: model present, directory selected, then QVCHSE. The first two
// failures give status 1, while the last passes on its own code. The caller must stop when this
// returns false.
bool print_entry(std::int32_t& status) {
    status = 0;
    if (!model_present()) {
        warn_no_model();
        fatigue::refuse_in_model_state();
        status = 1;
        return false;
    }
    std::int32_t st = 0;
    RSCDIR(kModelDirectory, st);
    if (st != 0) {
        status = 1;
        return false;
    }
    std::int32_t check = 0;
    QVCHSE(check);
    if (check != 0) {
        fatigue::refuse_in_model_state();
        status = check;
        return false;
    }
    return true;
}

Field field(std::string_view name) {
    Field f;
    std::int32_t k = 0, st = 0;
    RQFNAM(name, f.table, f.id, k, st);
    // A failed lookup clears whatever was filled in, so that exists() and the table test in the
    // readers see an empty field.
    if (st != 0) f = Field{};
    return f;
}

std::vector<float> reals_of(const Field& f, std::int32_t record, std::int32_t n) {
    // The result has n elements whatever happens, and none when n is negative. It starts as zeros,
    // which are returned unread for a missing field or a record number of 0 or less.
    std::vector<float> v(static_cast<std::size_t>(std::max(n, 0)), 0.0f);
    if (!f.exists() || record <= 0 || n <= 0) return v;
    std::int32_t nval = 0;
    RQXRA1(JGET, f.table, record, f.id, v, n, nval);
    return v;
}

std::vector<std::int32_t> integers_of(const Field& f, std::int32_t record, std::int32_t n) {
    std::vector<std::int32_t> v(static_cast<std::size_t>(std::max(n, 0)), 0);
    if (!f.exists() || record <= 0 || n <= 0) return v;
    std::int32_t nval = 0;
    RQXIA1(JGET, f.table, record, f.id, v, n, nval);
    return v;
}

std::int32_t record_count(const Field& f) {
    if (f.table <= 0) return 0;
    std::int32_t n = 0;
    RQNREC(f.table, n);
    return std::max(n, 0);
}

std::vector<std::int32_t> records_by_falling_key(const Field& key) {
    std::vector<std::int32_t> out;
    if (record_count(key) == 0 || !key.exists()) return out;
    // The order is made here from the stored keys, not by the kernel's key tree: sorting
    // the tree would write it (and its switch) into the model, and a print only reads.
    // The keys are read in the order of the records' pages (as read_in_file_order
    // reads); equal keys come in the reverse of their storage order.
    out = records_of(key);
    const auto keys = read_in_file_order<std::int32_t>(out, [&](std::int32_t rec) { return integer_of(key, rec); });
    std::vector<std::pair<std::int32_t, std::size_t>> order(out.size());  // key, storage place
    for (std::size_t i = 0; i < out.size(); ++i) order[i] = {keys.at(out[i]), i};
    // Keys 5, 9, 5 at places 0, 1, 2 come out as places 1, 2, 0. Comparing the place as well
    // leaves no ties, so the result does not depend on std::sort, which does not keep equal
    // elements in order.
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second > b.second;
    });
    std::vector<std::int32_t> falling(out.size());
    for (std::size_t i = 0; i < order.size(); ++i) falling[i] = out[order[i].second];
    return falling;
}

std::unordered_map<std::string, std::int32_t> records_by_text(const Field& key, std::int32_t length) {
    std::unordered_map<std::string, std::int32_t> map;
    // emplace does not overwrite, so the first record wins when several share a text. Lookups must
    // use the text exactly as text_of returns it for this length, blanks included.
    for (const std::int32_t rec : records_of(key)) map.emplace(text_of(key, rec, length), rec);
    return map;
}

std::string rtrim(std::string_view text) {
    const auto e = text.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string() : std::string(text.substr(0, e + 1));
}

std::string trim(std::string_view text) {
    const auto b = text.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return rtrim(text.substr(b));
}

std::string padded(std::string_view text, std::size_t n) {
    // Longer text is cut to n characters, shorter text is filled with blanks.
    std::string s(text.substr(0, std::min(n, text.size())));
    s.resize(n, ' ');
    return s;
}

std::string right_adjusted(std::string_view text, std::size_t n) {
    const std::string t = trim(text);
    // Blanks on both sides are removed before measuring. Text that is too long keeps its first n
    // characters, not its last.
    if (t.size() >= n) return t.substr(0, n);
    return std::string(n - t.size(), ' ') + t;
}

std::string real_text(float value, std::string_view format, std::int32_t digits, std::int32_t width) {
    // The width must not be negative, because it becomes the size of the buffer that REATXT writes
    // into.
    std::string t(static_cast<std::size_t>(width), ' ');
    std::int32_t len = 0;
    REATXT(value, "Left", format, digits, t, width, len);
    return rtrim(t);
}

std::string integer_text(std::int32_t value, std::int32_t width) {
    std::string t(static_cast<std::size_t>(width), ' ');
    std::int32_t len = 0;
    INTXT2(value, "L", t, width, len);
    return trim(t);
}

std::string trimmed_number(std::string_view text) {
    // Expects a text with a decimal point. "12.500" becomes "12.5"; for "3.000" the last character
    // kept would be the point, so one more is added and the result is "3.0".
    const auto e = text.find_last_not_of("0 ");
    if (e == std::string_view::npos) return {};
    std::size_t keep = e + 1;
    if (text[e] == '.' && keep < text.size()) ++keep;
    return std::string(text.substr(0, keep));
}

void say_lines(const std::vector<std::string>& lines, std::int32_t severity) {
    bool first = true;
    for (const std::string& l : lines) {
        // The first line opens the message and the others are added to it, so MSGUSE issues them
        // together with one severity. The list should hold at least one line, since MSGUSE is
        // called in any case.
        if (first) MSGPUT(l);
        else MSGADD(1, l);
        first = false;
    }
    MSGUSE(severity);
}

void say(const std::string& line, std::int32_t severity) {
    MSGPUT(line);
    MSGUSE(severity);
}

}  // namespace fatigue_reports
