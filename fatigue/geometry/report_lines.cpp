// fatigue/geometry/report_lines.cpp
//
// Records and number fields of the element geometry's error reports.
#include "fatigue/geometry/report_lines.hpp"

#include <algorithm>

#include "platform/edits/fortran_edits.hpp"
#include "platform/recio/record_io.hpp"

namespace geometry::report {

void line(std::int32_t unit, std::string_view text) {
    // The report is a side channel: a unit that cannot take it does not change
    // the routine's answer.
    (void)platform::write_line(unit, text);
}

void blank(std::int32_t unit, int n) {
    for (int i = 0; i < n; ++i) line(unit, "");
}

std::string int_field(std::int64_t value, int w) { return platform::edit_i(value, w); }

std::string exp_fields(std::span<const double> values, int w, int d) {
    std::string out;
    // The fields are joined without separators, so w must leave room for a blank. At the default
    // 13.5 a negative value such as -1.23457E+00 takes 12 columns and one stays free.
    for (double v : values) out += platform::edit_e(v, w, d, 1);
    return out;
}

std::string exp_fields(std::initializer_list<double> values, int w, int d) {
    return exp_fields(std::span<const double>(values.begin(), values.size()), w, d);
}

void values_line(std::int32_t unit, std::string_view label, std::span<const double> values) {
    line(unit, std::string(label) + exp_fields(values));
}

void int_line(std::int32_t unit, std::string_view label, std::int64_t value) {
    line(unit, std::string(label) + int_field(value, 5));
}

void matrix(std::int32_t unit, std::span<const double> a, std::int32_t nrow, std::int32_t ncol) {
    // Eight columns print as groups 1 to 6 and 7 to 8; ncol below 1 prints nothing. A full record
    // has 5 + 6 * 21 = 131 characters.
    for (std::int32_t first = 1; first <= ncol; first += 6) {
        const std::int32_t last = std::min(ncol, first + 5);
        // Five blanks match the width of the row number below, which keeps each column number
        // right-aligned with its values.
        std::string head = "     ";
        for (std::int32_t j = first; j <= last; ++j) head += int_field(j, 21);
        blank(unit);
        line(unit, head);
        for (std::int32_t i = 1; i <= nrow; ++i) {
            // Values are picked with nrow as the leading dimension: for nrow = 3, row 2 and column
            // 7 read a[1 + 18], that is a[19].
            std::string row = int_field(i, 5);
            for (std::int32_t j = first; j <= last; ++j)
                row += platform::edit_e(a[static_cast<std::size_t>((i - 1) + (j - 1) * nrow)], 21, 13);
            line(unit, row);
        }
    }
}

}  // namespace geometry::report
