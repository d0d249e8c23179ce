// hydro/wamit_lines.cpp
//
// WamitFile: free-format reads of the lines of a WAMIT output file.
#include "hydro/wamit_lines.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/edits/fortran_edits.hpp"
#include "platform/recio/io_status.hpp"
#include "platform/recio/record_io.hpp"
#include "services/environment/file_helpers.hpp"
#include "services/utility/text_routines.hpp"
#include "services/utility/text_trim.hpp"

namespace hydro {

namespace {

// The largest magnitude a value may have: it is kept in single precision.
constexpr double kLargest = 3.0e38;

bool blank(const std::string& text) { return text.find_first_not_of(" \t\r,") == std::string::npos; }

// Reads the plain numbers of a line: blanks, tabs or one comma between them, each a
// decimal number (sign, digits, point, E exponent). Answers false for anything else
// (a Fortran D exponent, a repeat count, a null value, a slash, a word), which the
// edit library's list-directed read then takes: for plain numbers both give the same
// values, this one without its general machinery on every line of a large file.
bool plain_numbers(std::string_view text, std::span<double> values, int& count) {
    count = 0;
    std::size_t at = 0;
    const std::size_t n = text.size();
    auto blanks = [&] {
        while (at < n && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r')) ++at;
    };
    blanks();
    while (at < n && static_cast<std::size_t>(count) < values.size()) {
        std::size_t from = at;
        if (text[from] == '+') ++from;
        double v = 0;
        const auto [end, error] = std::from_chars(text.data() + from, text.data() + n, v);
        if (error != std::errc() || end == text.data() + from) return false;
        at = static_cast<std::size_t>(end - text.data());
        if (at < n && text[at] != ' ' && text[at] != '\t' && text[at] != '\r' && text[at] != ',') return false;
        values[static_cast<std::size_t>(count++)] = v;
        blanks();
        if (at < n && text[at] == ',') {
            ++at;
            blanks();
            if (at >= n || text[at] == ',') return false;  // a null value or a comma at the end
        }
    }
    return true;
}

bool representable(std::span<const double> values) {
    return std::all_of(values.begin(), values.end(),
                       [](double v) { return std::isfinite(v) && std::fabs(v) <= kLargest; });
}

}  // namespace

WamitDamage& wamit_damage() {
    static WamitDamage damage;
    return damage;
}

WamitFile::WamitFile(std::int32_t unit) : unit_(unit) {}

LineRead WamitFile::read(std::span<double> values) {
    std::int32_t count = 0;
    last_ = read_alone(values, count);
    if (last_ == LineRead::kValues && static_cast<std::size_t>(count) < values.size()) {
        note_damage();
        last_ = LineRead::kShort;
    }
    return last_;
}

LineRead WamitFile::read_alone(std::span<double> values, std::int32_t& count) {
    count = 0;
    count_ = 0;
    std::fill(values.begin(), values.end(), 0.0);
    // A damaged line is noted as damage of the transfer.
    auto bad = [this] {
        note_damage();
        return last_ = LineRead::kBad;
    };
    std::string text;
    for (;;) {
        const std::int32_t io = platform::read_line(unit_, text);
        if (io == platform::kIoEnd) return last_ = LineRead::kEnd;
        ++line_;
        if (io != 0) return bad();
        if (!blank(text)) break;
    }
    int got = 0;
    if (!plain_numbers(text, values, got)) {
        std::fill(values.begin(), values.end(), 0.0);
        const int status = platform::read_list(text, values, &got);
        if (status != 0 && status != platform::kEditEnd) return bad();
    }
    count = std::clamp(got, 0, static_cast<int>(values.size()));
    if (!representable(values.first(static_cast<std::size_t>(count)))) return bad();
    count_ = count;
    return last_ = LineRead::kValues;
}

std::int64_t WamitFile::count_lines() {
    std::int64_t n = 0;
    std::string text;
    for (;;) {
        const std::int32_t io = platform::read_line(unit_, text);
        if (io == platform::kIoEnd) return n;
        if (io != 0) return -1;
        ++n;
    }
}

bool WamitFile::rewind(std::int32_t& status) {
    status = platform::rewind_unit(unit_);
    line_ = 0;
    return status == 0;
}

std::string WamitFile::name() const {
    platform::UnitInquiry answer;
    if (platform::inquire_unit(unit_, answer) != 0 || answer.name.empty()) return "unit " + std::to_string(unit_);
    return answer.name;
}

namespace {

// True when the value is positive and a normal single-precision number once stored.
bool normal_positive_single(double value) {
    if (!(value > 0.0) || value > static_cast<double>(std::numeric_limits<float>::max())) return false;
    return std::isnormal(static_cast<float>(value));
}

}  // namespace

bool Geometry::usable() const { return numbers && normal_positive_single(length) && normal_positive_single(gravity); }

Geometry read_geometry(std::int32_t unit) {
    Geometry g;
    std::string text;
    if (platform::read_line(unit, text) != 0) return g;  // the title
    if (platform::read_line(unit, text) != 0) return g;
    std::array<double, 2> values{};
    int count = 0;
    const int status = platform::read_list(text, values, &count);
    if ((status != 0 && status != platform::kEditEnd) || count < 2) return g;
    if (!std::isfinite(values[0]) || !std::isfinite(values[1])) return g;
    g.numbers = true;
    g.length = values[0];
    g.gravity = values[1];
    return g;
}

InputFile::InputFile(std::int32_t unit, std::string_view prefix, std::string_view name, std::string_view extension)
    : unit_(unit), extension_(found_extension(prefix, name, extension)) {
    std::int32_t io = 0;
    FOPENX(unit, prefix, name, extension_, "OLD", "FORMATTED", io);
    open_ = io == 0;
}

InputFile::~InputFile() { close(); }

void InputFile::close() {
    if (!open_) return;
    // The file was only read: the unit is released whatever the close answers.
    std::int32_t status = 0;
    FCLOSE(unit_, status);
    open_ = false;
}

bool whole_number(double value) {
    return std::isfinite(value) && value == std::floor(value) && std::fabs(value) <= 2147483647.0;
}

}  // namespace hydro
