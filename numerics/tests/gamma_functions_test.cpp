// numerics/tests/gamma_functions_test.cpp
//
// The gamma function, log-gamma and their kernels, against the C++ library's
// independent implementations and exact values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "numerics/chebyshev_series.hpp"
#include "numerics/gamma_functions.hpp"
#include "numerics/machine_constants.hpp"
#include "numerics/tests/numerics_test_support.hpp"

namespace {

using numerics_test::ErrorStateFixture;
using GammaFunctions = ErrorStateFixture;

double relative_error(double value, double reference) {
    return std::fabs(value - reference) / std::fabs(reference);
}

TEST(ChebyshevTables, AgreeWithTheirPublishedEndValues) {
    EXPECT_NEAR(GAMCS.front(), 0.0085711955909893306, 1e-18);
    EXPECT_NEAR(GAMCS.back(), -5.7930703357821359E-32, 1e-46);
    EXPECT_NEAR(ALGMCS.front(), 0.16663894804518634, 1e-17);
    EXPECT_NEAR(ALGMCS.back(), 1.2766421956300630E-31, 1e-45);
}

TEST(ChebyshevTables, TermCountsForDoublePrecision) {
    // The limits the first gamma call sets with the constants of the library.
    EXPECT_EQ(INITDS(GAMCS, 42, 0.1f * static_cast<float>(D1MACH(3))), 23);
    EXPECT_EQ(INITDS(ALGMCS, 15, static_cast<float>(D1MACH(3))), 6);
}

TEST(ChebyshevTables, ClenshawCountsHalfTheFirstCoefficient) {
    // T0 = 1, T1 = x, T2 = 2x^2 - 1: 0.5*2 + 3x + 5(2x^2 - 1) at x = 0.3.
    const std::vector<double> a = {2.0, 3.0, 5.0};
    EXPECT_NEAR(DCSEVL(0.3, a, 3), 1.0 + 0.9 + 5.0 * (2.0 * 0.09 - 1.0), 1e-15);
    // Slightly outside [-1, 1] is still evaluated silently.
    EXPECT_NEAR(DCSEVL(1.05, a, 3), 1.0 + 3.15 + 5.0 * (2.0 * 1.1025 - 1.0), 1e-14);
}

TEST(GammaLimits, NewtonStepsGiveTheArgumentLimits) {
    double xmin = 0.0, xmax = 0.0;
    D9GAML(xmin, xmax);
    EXPECT_NEAR(xmin, -170.5675, 5e-5);
    EXPECT_NEAR(xmax, 171.6145, 5e-5);
}

// Relative accuracy that the gamma function can carry at x: 1e-14, or, where
// gamma(x) is formed as the exponential of a large logarithm (abs(x) > 10), a few
// rounding units of that logarithm; below -10 also the rounding of sin(pi x).
double gamma_tolerance(double x) {
    constexpr double kUnit = 2.220446049250313e-16;
    double tolerance = 2.0 * kUnit * (1.0 + std::fabs(std::lgamma(x)));
    if (x < -10.0) tolerance += 2.0 * kUnit * 3.141592653589793 * std::fabs(x) /
                                std::fabs(std::sin(3.141592653589793 * x));
    return std::max(1e-14, tolerance);
}

TEST_F(GammaFunctions, GammaMatchesTheLibraryGammaOverTheValidRange) {
    // Positive arguments from near zero up to the overflow limit.
    for (double x = 0.003; x < 171.6; x = x * 1.011 + 0.0003) {
        EXPECT_LT(relative_error(DGAMMA(x), std::tgamma(x)), gamma_tolerance(x)) << "x = " << x;
    }
    // Negative arguments away from the poles, down to the underflow limit.
    for (double x = -0.43; x > -170.0; x = x * 1.013 - 0.0017) {
        if (std::fabs(x - std::nearbyint(x)) < 0.05) continue;
        EXPECT_LT(relative_error(DGAMMA(x), std::tgamma(x)), gamma_tolerance(x)) << "x = " << x;
    }
    // Up to about 12 the tolerance is the flat 1e-14.
    EXPECT_EQ(gamma_tolerance(12.0), 1e-14);
    EXPECT_EQ(gamma_tolerance(-9.5), 1e-14);
}

TEST_F(GammaFunctions, GammaExactValues) {
    EXPECT_NEAR(DGAMMA(0.5), 1.7724538509055159, 4e-16);
    EXPECT_DOUBLE_EQ(DGAMMA(5.0), 24.0);
    EXPECT_NEAR(DGAMMA(-0.5), -3.544907701811032, 1e-15);
    double factorial = 1.0;
    for (int n = 1; n <= 25; ++n) {
        EXPECT_LT(relative_error(DGAMMA(n), factorial), 1e-14) << "n = " << n;
        factorial *= n;
    }
}

TEST_F(GammaFunctions, LogGammaMatchesTheLibraryLogGamma) {
    std::vector<double> xs;
    for (double x = 0.01; x < 1e6; x *= 1.21) xs.push_back(x);
    for (double x : {1e10, 1e50, 1e200, 1e305}) xs.push_back(x);
    for (double x = -0.37; x > -1e5; x = x * 1.3 - 0.11) {
        if (std::fabs(x - std::nearbyint(x)) > 0.05) xs.push_back(x);
    }
    for (double x : xs) {
        const double reference = std::lgamma(x);
        // Relative where the value is away from the zeros at 1 and 2.
        const double tolerance = 1e-14 * std::max(1.0, std::fabs(reference));
        EXPECT_NEAR(DLNGAM(x), reference, tolerance) << "x = " << x;
    }
}

TEST_F(GammaFunctions, LogGammaSign) {
    struct Case {
        double x, sign;
    };
    for (const Case c : {Case{-0.5, -1.0}, Case{-1.5, 1.0}, Case{2.0, 1.0}, Case{-2.5, -1.0},
                         Case{-11.5, 1.0}, Case{-12.5, -1.0}, Case{0.3, 1.0}}) {
        double dlgam = 0.0, sgngam = 0.0;
        DLGAMS(c.x, dlgam, sgngam);
        EXPECT_EQ(sgngam, c.sign) << "x = " << c.x;
        EXPECT_EQ(sgngam, std::tgamma(c.x) < 0 ? -1.0 : 1.0) << "x = " << c.x;
        EXPECT_NEAR(dlgam, std::lgamma(c.x), 1e-13) << "x = " << c.x;
    }
}

TEST_F(GammaFunctions, CorrectionTermMatchesStirling) {
    constexpr double kLnSqrt2Pi = 0.9189385332046728;
    for (double x : {10.0, 12.5, 40.0, 1e3, 1e6, 1e8, 1e9}) {
        const double reference = std::lgamma(x) - (kLnSqrt2Pi + (x - 0.5) * std::log(x) - x);
        EXPECT_NEAR(D9LGMC(x), 1.0 / (12.0 * x) - 1.0 / (360.0 * x * x * x), 1e-3 / std::pow(x, 5) + 1e-16 / x)
            << "x = " << x;
        if (x <= 100.0) {
            EXPECT_NEAR(D9LGMC(x), reference, 1e-13) << "x = " << x;
        }
    }
}

TEST_F(GammaFunctions, ArgumentErrorsStopWithTheirMessages) {
    struct Case {
        double x;
        std::string head, message;
    };
    const std::vector<Case> cases = {
        {0.0, " ERROR    4 IN", "DGAMMA  X IS 0"},
        {-1.0, " ERROR    4 IN", "DGAMMA  X IS A NEGATIVE INTEGER"},
        {-7.0, " ERROR    4 IN", "DGAMMA  X IS A NEGATIVE INTEGER"},
        // Below -10 an integer is caught by the nearness test first.
        {-12.0, " ERROR    1 IN", "DGAMMA  ANSWER LT HALF PRECISION, X TOO NEAR NEGATIVE INTEGER"},
        {-3.0 + 1e-10, " ERROR    1 IN",
         "DGAMMA  ANSWER LT HALF PRECISION BECAUSE X TOO NEAR NEGATIVE INTEGER"},
        {171.7, " ERROR    3 IN", "DGAMMA  X SO BIG GAMMA OVERFLOWS"},
        {-171.0, " ERROR    2 IN", "DGAMMA  X SO SMALL GAMMA UNDERFLOWS"},
    };
    for (const Case& c : cases) {
        const auto outcome = run_expecting_stop([&c] { (void)DGAMMA(c.x); });
        EXPECT_TRUE(outcome.stopped) << "x = " << c.x;
        EXPECT_EQ(outcome.exit_code, 1);
        ASSERT_GE(outcome.records.size(), 2u) << "x = " << c.x;
        EXPECT_EQ(outcome.records[0], c.head) << "x = " << c.x;
        // The record may continue on a second line when the message is long.
        std::string shown = outcome.records[1].substr(15);
        if (outcome.records.size() == 3) {
            shown = shown.substr(0, shown.size() - 2) + outcome.records[2].substr(2);
        }
        EXPECT_EQ(shown, c.message) << "x = " << c.x;
    }
}

TEST_F(GammaFunctions, KernelErrorsStop) {
    const std::vector<std::function<void()>> calls = {
        [] { (void)DLNGAM(-4.0); },
        [] { (void)DLNGAM(-20.0); },
        [] { (void)DLNGAM(1e306); },
        [] { (void)D9LGMC(9.5); },
        [] { (void)DCSEVL(1.2, GAMCS, 10); },
        [] { (void)DCSEVL(0.0, GAMCS, 0); },
        [] { (void)INITDS(GAMCS, 42, 0.0f); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const auto outcome = run_expecting_stop(calls[i]);
        EXPECT_TRUE(outcome.stopped) << "call " << i;
        EXPECT_EQ(outcome.exit_code, 1) << "call " << i;
    }
}

}  // namespace
