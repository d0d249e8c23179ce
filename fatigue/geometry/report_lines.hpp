// fatigue/geometry/report_lines.hpp
//
// How the element geometry writes its error reports: plain records on the print
// unit that the caller names, with the numbers edited as the reports show them.
// A unit that is not open loses the lines; the routines' statuses carry the
// failure either way.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace geometry::report {

// One record on the unit.
void line(std::int32_t unit, std::string_view text);
// n empty records.
void blank(std::int32_t unit, int n = 1);
// An integer right-adjusted in w columns (Iw).
std::string int_field(std::int64_t value, int w);
// Values in exponent form with one digit before the point (1PEw.d each).
std::string exp_fields(std::initializer_list<double> values, int w = 13, int d = 5);
std::string exp_fields(std::span<const double> values, int w = 13, int d = 5);

// A label followed by values in exponent form (1PE13.5 each).
void values_line(std::int32_t unit, std::string_view label, std::span<const double> values);
// A label followed by an integer in five columns.
void int_line(std::int32_t unit, std::string_view label, std::int64_t value);

// The block printed for a matrix stored by columns: for each group of up to six
// columns an empty record and the column numbers, then per row its number and values.
void matrix(std::int32_t unit, std::span<const double> a, std::int32_t nrow, std::int32_t ncol);

}  // namespace geometry::report
