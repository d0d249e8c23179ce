// response/statistics/least_squares_fit.hpp
//
// The weighted least-squares straight line of the long-term Weibull fits: both the
// fatigue run and the long-term response analyses fit ln(-ln Q) against the
// logarithm of the response level with it. Everything is single precision.
#pragma once
#include <cstdint>
#include <span>

// Fits y = slope * x + intercept to the pairs first..last (1-based, inclusive) of
// X, Y with the weights W. DEV is the signed root mean square of the weighted
// residuals; STATUS 0 fit made, 1 near-zero divisor (slope and intercept 0, message
// issued), 2 negative mean square (DEV negative, no message). All four outputs are
// written on every call.
void LSFIT(std::span<const float> X, std::span<const float> Y, std::span<const float> W,
           std::int32_t first, std::int32_t last, float& slope, float& intercept, float& DEV,
           std::int32_t& STATUS);

namespace response {
// LSFIT without its message: the same outputs; a caller that must not issue messages
// itself (a computation that reports through a list of its own) issues the two lines
// of kLsfitDivisorLines when the status is 1.
void least_squares_fit(std::span<const float> X, std::span<const float> Y, std::span<const float> W,
                       std::int32_t first, std::int32_t last, float& slope, float& intercept,
                       float& DEV, std::int32_t& STATUS);
inline constexpr const char* kLsfitDivisorLines[2] = {"ERROR FROM S/R LSFIT: FAILURE DUE",
                                                     "TO NEAR-ZERO DIVISOR"};
inline constexpr std::int32_t kLsfitSeverity = 5;
}  // namespace response
