// numerics/chebyshev_series.hpp
//
// Chebyshev series of the double-precision gamma function: the coefficient tables
// GAMCS (gamma(1+y) - 0.9375 on 0 <= y < 1) and ALGMCS (the log-gamma correction
// term for x >= 10), the series evaluation DCSEVL and the term count INITDS.
#pragma once
#include <array>
#include <cstdint>
#include <span>

// 42 coefficients of the series for gamma(1 + y) - 0.9375, 0 <= y < 1, at 2y - 1.
extern const std::array<double, 42> GAMCS;
// 15 coefficients of the series for the log-gamma correction term, at 2 (10/x)**2 - 1.
extern const std::array<double, 15> ALGMCS;

// Value at X of the N-term Chebyshev series A (Clenshaw's recurrence; only half of
// the first coefficient counts). N must be 1..1000 and X within -1.1..1.1 (reported
// through SETERR otherwise).
double DCSEVL(double x, std::span<const double> a, std::int32_t n);

// Number of terms of the series OS (NOS coefficients) needed for the accuracy ETA:
// the tail sum of the magnitudes, formed in single precision from the last
// coefficient down, first exceeds ETA at the term returned (1 when it never does).
std::int32_t INITDS(std::span<const double> os, std::int32_t nos, float eta);
