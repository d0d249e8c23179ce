// hydro/worker_support.cpp
//
// The abort message, its detail lines, record writing and the engine of the grouped
// readers.
#include "hydro/worker_support.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "femdb/pointer_tables.hpp"
#include "femdb/record_words.hpp"
#include "femdb/record_writing.hpp"
#include "hydro/transfer_driver.hpp"
#include "numerics/table_lookup.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"

namespace hydro {

namespace {

// A number of the file as a text: whole numbers without a fraction.
std::string number_text(double value) {
    char text[32];
    // The %.10g format drops trailing zeros, so 7.0 gives "7" and 2.5 stays "2.5". The longest
    // results, such as -1.234567891e-300, have 17 characters and fit the buffer.
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// Begins in lower case so that it can stand inside a sentence; detail_short and detail_unreadable
// put it first and capitalise its first letter.
std::string where(const WamitFile& file) {
    return "line " + std::to_string(file.line()) + " of " + file.name();
}

}  // namespace

std::int32_t ReferenceFinder::find(float direction, float frequency, std::int32_t& reference) {
    // Exact comparison is enough, since a repeated pair of the file comes through the same
    // conversions with the same bits. A last_ of 0 forces a search, so reference numbers must be
    // positive.
    if (last_ > 0 && direction == direction_ && frequency == frequency_) {
        reference = last_;
        return 0;
    }
    std::int32_t status = 0;
    RWMTDF(kind_, direction, frequency, match_.references, reference, match_.direction_tolerance,
           match_.frequency_tolerance, status);
    // A failed search leaves 0 here, so the same pair is searched again next time instead of being
    // answered with an older reference.
    last_ = status == 0 ? reference : 0;
    direction_ = direction;
    frequency_ = frequency;
    return status;
}

std::int32_t report_abort(std::string_view quantity, const Detail& detail) {
    MSGPUT("Error detected when transferring");
    MSGPUT(quantity);
    // An empty std::function has to be skipped, since calling it would throw. The detail runs
    // before this function returns, so a lambda may capture its caller's locals by reference.
    if (detail) detail();
    MSGPUT("The operation has been aborted.");
    MSGUSE(2);
    return -1;
}

void detail_damaged(const WamitFile& file, LineFields fields) {
    if (file.last() == LineRead::kShort) return detail_short(file, fields);
    detail_unreadable(file);
}

void detail_short(const WamitFile& file, LineFields fields) {
    static constexpr std::string_view kWords[] = {"zero", "one", "two", "three", "four", "five",
                                                  "six",  "seven", "eight", "nine", "ten"};
    const std::size_t n = fields.size();
    // Held within 0 to n, so that the loop below stays inside fields whatever count the file
    // object gives.
    const std::size_t held = static_cast<std::size_t>(std::clamp<std::int32_t>(file.count(), 0, static_cast<std::int32_t>(n)));
    // The file's name on a line of its own: a long name does not break the others.
    std::string text = where(file);
    text[0] = 'L';
    MSGPUT(text);
    MSGPUT("holds fewer than " + (n < std::size(kWords) ? std::string(kWords[n]) : std::to_string(n)) + " numbers.");
    std::string lacks = "It lacks the ";
    for (std::size_t k = held; k < n; ++k) {
        // With the five matrix fields and two numbers read, k runs from 2 to 4 and the text
        // becomes "It lacks the column mode, added mass and damping."
        if (k > held) lacks += k + 1 == n ? " and " : ", ";
        lacks += fields[k];
    }
    MSGPUT(lacks + ".");
}

void detail_unreadable(const WamitFile& file) {
    std::string text = where(file);
    text[0] = 'L';
    MSGPUT(text + " cannot be read as numbers.");
}

void detail_mode(const WamitFile& file, double mode) {
    MSGPUT("Mode number " + number_text(mode) + " on " + where(file) + " lies outside 1 to " +
           std::to_string(kMaxModes) + ".");
}

void detail_point(const WamitFile& file, double point, std::int64_t limit) {
    // A limit of 0 or less selects the "not a whole number" text; a positive limit is quoted as
    // the number of lines.
    if (limit <= 0) {
        MSGPUT("Point number " + number_text(point) + " on " + where(file) + " is not a whole number.");
        return;
    }
    MSGPUT("Point number " + number_text(point) + " on " + where(file) + " lies beyond the " +
           std::to_string(limit) + " lines of the file.");
}

void detail_period(std::string_view before, float period, const float* heading, std::string_view after) {
    MSGPUT(before);
    MSILFT(1, period, "Pretty", 0);
    if (heading != nullptr) {
        MSGADD(1, "and heading");
        MSILFT(1, *heading, "Pretty", 0);
    }
    MSGADD(1, after);
}

std::int32_t mode_of(double value) {
    // The test for a whole number comes first, so the cast drops no fraction: 7.0 gives 7, while
    // 2.5 and 301 give 0. No mode has number 0, so callers can take it as a refusal.
    if (!whole_number(value) || value < 1 || value > kMaxModes) return 0;
    return static_cast<std::int32_t>(value);
}

std::int32_t size_table(std::string_view card, std::int32_t first, std::int32_t second) {
    // Counts of 3 and 40 ask for extents 10 and 40: each count is raised to its own floor
    // separately.
    const std::array<std::int32_t, 3> itab = {std::max(first, 10), std::max(second, 12), 0};
    std::int32_t status = 0;
    PTAB73(card, itab, 2, status);
    return status;
}

bool finite_record(std::string_view card, std::span<const float> words) {
    const auto wrong = std::find_if(words.begin(), words.end(), [](float w) { return !std::isfinite(w); });
    if (wrong != words.end()) {
        // A value that scaling made too large for single precision: damage of the set.
        note_damage();
        const std::size_t at = static_cast<std::size_t>(wrong - words.begin());
        std::string line = "word " + std::to_string(at + 1) + " of the ";
        line.append(services::trim_trailing(card)).append(" record numbered");
        // Words 2 and 3 are quoted to identify the record, word 1 being its length. A record that
        // begins 9, 4, 2 is "numbered 4 2"; one of two words quotes just word 2.
        for (std::size_t k = 1; k < std::min<std::size_t>(3, words.size()); ++k) line.append(" ").append(number_text(words[k]));
        // NaN is tested first, because it compares false with 0 and would otherwise be shown as
        // -Inf.
        line.append(" is ").append(std::isnan(*wrong) ? "NaN" : *wrong > 0 ? "+Inf" : "-Inf").append(".");
        MSGPUT("The values of the WAMIT files made dimensional do not fit in single precision:");
        MSGPUT(line);
        MSGUSE(2);
        return false;
    }
    return true;
}

std::int32_t write_record(std::string_view card, std::span<const float> words) {
    // Checked before any conversion, so a record with a non-finite word never reaches PRES73.
    if (!finite_record(card, words)) return -1;
    std::vector<femdb::Word32> record(words.size());
    for (std::size_t k = 0; k < words.size(); ++k) record[k] = femdb::word_of(words[k]);
    const std::int32_t n = static_cast<std::int32_t>(record.size());
    std::int32_t status = 0;
    PRES73(card, n, record, n, status);
    // A positive status still counts as a written record; a negative one does not.
    if (status >= 0) ++transfer_figures().records;
    return status;
}

std::int32_t read_groups(const GroupedReader& reader, const Matching& match) {
    struct Group {
        bool open = false;
        std::int32_t reference = 0;
        GroupLine first;  // the group's first line, which names it
    } group;
    // Indexed by the reference number itself, which starts at 1, hence the extra element; entry 0
    // stays unused.
    std::vector<char> written(match.references.size() + 1, 0);
    ReferenceFinder finder(match, reader.kind);
    // The abort: the reason, then the group that is not written.
    auto abort = [&](const Detail& why) {
        // Looks at group.open when the abort happens, not when the lambda is made. The caller
        // therefore decides, by leaving the group open or closing it first, whether the message
        // names it as not written.
        return report_abort(reader.quantity, [&] {
            if (why) why();
            if (group.open)
                detail_period("The values of period", group.first.period,
                              reader.headings ? &group.first.heading : nullptr, "are not written.");
        });
    };
    for (;;) {
        GroupLine line;
        const LineOutcome got = reader.next(line);
        if (got.kind == LineKind::kSkip) continue;
        if (got.kind == LineKind::kAbort) return abort(got.detail);
        if (got.kind == LineKind::kEnd) {
            // The last group has no later change of reference to write it, so the end of the file
            // does. A file without usable lines has no open group and gives 0.
            if (group.open && reader.write(group.reference) < 0) {
                group.open = false;
                return abort({});
            }
            return 0;
        }
        std::int32_t reference = 0;
        if (finder.find(ANGCNV("D2R", line.heading), OMEGAT(line.period), reference) != 0) return abort({});
        if (group.open && reference != group.reference) {
            // For references 1, 1, 2, 1 the third line writes group 1 and marks it, and the fourth
            // finds the mark and is refused. This test comes before the write below, so group 2 is
            // still open and is the one named as not written.
            if (written[static_cast<std::size_t>(reference)] != 0) {
                return abort([&] {
                    detail_period("Period", line.period, reader.headings ? &line.heading : nullptr, "met again:");
                    MSGPUT(reader.headings ? "lines are not grouped by period and heading."
                                           : "lines are not grouped by period.");
                });
            }
            const std::int32_t wrote = reader.write(group.reference);
            if (wrote < 0) {
                // Closed before the abort, so the message does not add the "not written" line for
                // a group whose own write has failed.
                group.open = false;
                return abort({});
            }
            written[static_cast<std::size_t>(group.reference)] = 1;
            group.open = false;
        }
        if (!group.open) {
            group.open = true;
            group.reference = reference;
            group.first = line;
            // Must follow the write of the group before and precede the store below, or values of
            // two groups would mix.
            reader.clear();
        }
        reader.store(line);
    }
}

}  // namespace hydro
