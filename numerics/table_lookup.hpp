// numerics/table_lookup.hpp
//
// Look-up in ascending tables and two unit conversions of the mathematical library
// (single precision). No routine prints or stops.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// YV = value at XV of the table X(1..N), Y(1..N) by linear interpolation. Below the
// table YV = Y(1), or the line through the first two points when OPTLO starts with
// "L" or "l"; above it the line through the last two points, or Y(N) when OPTHI
// starts with "C" or "c". ISTAT: 0 inside, 1 below, 2 above, -1 N <= 1 (YV not
// set), -2 abscissae not strictly ascending where examined.
void TBLEXT(std::string_view optlo, std::string_view opthi, std::int32_t n,
            std::span<const float> x, std::span<const float> y, float xv, float& yv,
            std::int32_t& istat);

// Number of the interval of X(1..N) that holds XV, by its left point: 0 below the
// table, N + 1 beyond it. OPT starting with "[": intervals [X(I), X(I+1)), with "[+"
// counting XV = X(N) in interval N. OPT "]" or "+]": intervals (X(I), X(I+1)], with
// "+]" counting XV = X(1) in interval 1. Any other OPT: -2; N < 1: -1.
std::int32_t TBINTV(std::string_view opt, float xv, std::int32_t n, std::span<const float> x);

// ANGLE converted by CODE "R2D" (radians to degrees) or "D2R" (degrees to
// radians), case as written; any other code gives 0.
float ANGCNV(std::string_view code, float angle);

// Angular frequency 2 pi / T of the period T; 0 when abs(T) <= R1MACH(3).
float OMEGAT(float t);
