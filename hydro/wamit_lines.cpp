// hydro/wamit_lines.cpp
//
// WamitFile: free-format reads of the lines of a WAMIT output file.
#include "hydro/wamit_lines.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/edits/fortran_edits.hpp"
#include "platform/recio/io_status.hpp"
#include "platform/recio/record_io.hpp"
#include "services/environment/file_helpers.hpp"

namespace hydro {

namespace {

// The largest magnitude a value may have: it is kept in single precision.
constexpr double kLargest = 3.0e38;

bool blank(const std::string& text) { return text.find_first_not_of(" \t\r,") == std::string::npos; }

bool representable(std::span<const double> values) {
    return std::all_of(values.begin(), values.end(),
                       [](double v) { return std::isfinite(v) && std::fabs(v) <= kLargest; });
}

}  // namespace

WamitFile::WamitFile(std::int32_t unit) : unit_(unit) {}

LineRead WamitFile::read(std::span<double> values) {
    std::fill(values.begin(), values.end(), 0.0);
    std::size_t have = 0;
    std::string text;
    while (have < values.size()) {
        const std::int32_t io = platform::read_line(unit_, text);
        if (io == platform::kIoEnd) return have == 0 ? LineRead::kEnd : LineRead::kBad;
        ++line_;
        if (io != 0) return LineRead::kBad;
        if (have == 0 && blank(text)) continue;
        int count = 0;
        const int status = platform::read_list(text, values.subspan(have), &count);
        if (status != 0 && status != platform::kEditEnd) return LineRead::kBad;
        have += static_cast<std::size_t>(std::max(count, 0));
        if (status == 0) break;  // every value read, or a slash ended the read
    }
    return representable(values) ? LineRead::kValues : LineRead::kBad;
}

LineRead WamitFile::read_alone(std::span<double> values, std::int32_t& count) {
    count = 0;
    std::fill(values.begin(), values.end(), 0.0);
    std::string text;
    for (;;) {
        const std::int32_t io = platform::read_line(unit_, text);
        if (io == platform::kIoEnd) return LineRead::kEnd;
        ++line_;
        if (io != 0) return LineRead::kBad;
        if (!blank(text)) break;
    }
    int got = 0;
    const int status = platform::read_list(text, values, &got);
    if (status != 0 && status != platform::kEditEnd) return LineRead::kBad;
    count = std::clamp(got, 0, static_cast<int>(values.size()));
    return representable(values.first(static_cast<std::size_t>(count))) ? LineRead::kValues : LineRead::kBad;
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

InputFile::InputFile(std::int32_t unit, std::string_view prefix, std::string_view name, std::string_view extension)
    : unit_(unit) {
    std::int32_t io = 0;
    FOPENX(unit, prefix, name, extension, "OLD", "FORMATTED", io);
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
