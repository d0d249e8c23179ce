// numerics/tests/incomplete_gamma_test.cpp
//
// The complementary incomplete gamma function against closed forms: integer orders,
// order one half (erfc), order zero (the exponential integral E1), and the
// recursion Gamma(a+1, x) = a Gamma(a, x) + x^a e^-x for non-integer and negative
// orders, across the ranges of all its kernels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "numerics/gamma_functions.hpp"
#include "numerics/incomplete_gamma.hpp"
#include "numerics/tests/numerics_test_support.hpp"

namespace {

using numerics_test::ErrorStateFixture;
using IncompleteGamma = ErrorStateFixture;

constexpr double kSqrtPi = 1.7724538509055159;

const std::vector<double> kArguments = {1e-4, 0.01, 0.1, 0.3, 0.5, 0.7, 0.9, 0.999, 1.0,
                                        1.5,  2.0,  3.3, 5.0, 7.5, 10.0, 20.0, 45.0, 100.0};

double relative_error(double value, double reference) {
    return std::fabs(value - reference) / std::fabs(reference);
}

// Gamma(n, x) = (n-1)! e^-x sum_{k<n} x^k / k!
double integer_order(int n, double x) {
    double term = 1.0, sum = 0.0, factorial = 1.0;
    for (int k = 0; k < n; ++k) {
        if (k > 0) term *= x / k;
        sum += term;
    }
    for (int k = 2; k < n; ++k) factorial *= k;
    return factorial * std::exp(-x) * sum;
}

// E1(x) = -Ei(-x)
double e1(double x) { return -std::expint(-x); }

TEST_F(IncompleteGamma, IntegerOrdersMatchTheFiniteSum) {
    for (int n = 1; n <= 12; ++n) {
        for (double x : kArguments) {
            const double reference = integer_order(n, x);
            EXPECT_LT(relative_error(DGAMIC(n, x), reference), 1e-13) << "n = " << n << " x = " << x;
        }
    }
}

TEST_F(IncompleteGamma, OrderOneIsTheExponential) {
    for (double x : kArguments) EXPECT_LT(relative_error(DGAMIC(1.0, x), std::exp(-x)), 1e-14);
}

TEST_F(IncompleteGamma, OrderOneHalfIsTheComplementaryErrorFunction) {
    for (double x : kArguments) {
        const double reference = kSqrtPi * std::erfc(std::sqrt(x));
        EXPECT_LT(relative_error(DGAMIC(0.5, x), reference), 1e-13) << "x = " << x;
    }
}

TEST_F(IncompleteGamma, OrderZeroIsTheExponentialIntegral) {
    for (double x : kArguments) {
        if (x > 50.0) continue;  // the library's expint loses accuracy beyond
        EXPECT_LT(relative_error(DGAMIC(0.0, x), e1(x)), 1e-13) << "x = " << x;
    }
    // Far out, the asymptotic series e^-x/x sum (-1)^k k!/x^k (20 terms).
    for (double x : {100.0, 200.0, 500.0}) {
        double sum = 0.0, term = 1.0;
        for (int k = 0; k < 20; ++k) {
            sum += term;
            term *= -(k + 1) / x;
        }
        // exp(-x) of a large x carries the rounding of x: a few units times x.
        EXPECT_LT(relative_error(DGAMIC(0.0, x), std::exp(-x) / x * sum), 4.4e-16 * x) << "x = " << x;
    }
}

TEST_F(IncompleteGamma, OrderMinusOneIsTheExponentialIntegralClosedForm) {
    // Gamma(-1, x) = e^-x / x - E1(x); no cancellation for x up to about 2.
    for (double x : {1e-4, 0.01, 0.1, 0.3, 0.5, 0.7, 0.9, 0.999, 1.0, 1.5, 2.0}) {
        const double reference = std::exp(-x) / x - e1(x);
        EXPECT_LT(relative_error(DGAMIC(-1.0, x), reference), 1e-13) << "x = " << x;
    }
}

TEST_F(IncompleteGamma, RecursionHoldsForNonIntegerAndNegativeOrders) {
    for (double a : {-5.0, -4.0, -3.7, -3.0, -2.5, -2.0, -1.25, -1.0, -0.6, -0.3, 0.2, 0.7, 1.3,
                     2.5, 4.2, 8.9, 15.5, 30.25}) {
        for (double x : kArguments) {
            const double lhs = DGAMIC(a + 1.0, x);
            const double rhs = a * DGAMIC(a, x) + std::pow(x, a) * std::exp(-x);
            const double scale = std::fabs(a * DGAMIC(a, x)) + std::pow(x, a) * std::exp(-x);
            EXPECT_NEAR(lhs, rhs, 1e-13 * scale) << "a = " << a << " x = " << x;
        }
    }
}

TEST_F(IncompleteGamma, LargeOrderAgainstTheRegularisedComplement) {
    // For a >= x >= 1 the Tricomi continued fraction is used; check against the
    // sum for integer orders well above x, and the limit at x = 0.
    for (int n : {20, 40, 60}) {
        for (double x : {1.0, 5.0, 15.0, 19.5}) {
            EXPECT_LT(relative_error(DGAMIC(n, x), integer_order(n, x)), 1e-13) << n << " " << x;
        }
    }
}

TEST_F(IncompleteGamma, AtZeroItIsTheCompleteGamma) {
    for (double a : {0.25, 0.5, 1.0, 3.5, 10.0, 50.5}) {
        // Formed as exp(ln gamma(a + 1) - ln a): the logarithm's rounding carries over.
        const double tolerance = std::max(1e-14, 4.4e-16 * std::fabs(std::lgamma(a + 1.0)));
        EXPECT_LT(relative_error(DGAMIC(a, 0.0), std::tgamma(a)), tolerance) << "a = " << a;
    }
}

TEST_F(IncompleteGamma, InvalidArgumentsStopWithTheirMessages) {
    auto negative = run_expecting_stop([] { (void)DGAMIC(1.0, -0.5); });
    EXPECT_TRUE(negative.stopped);
    EXPECT_EQ(negative.exit_code, 1);
    ASSERT_EQ(negative.records.size(), 2u);
    EXPECT_EQ(negative.records[0], " ERROR    2 IN");
    EXPECT_EQ(negative.records[1], "+              DGAMIC  X IS NEGATIVE");

    auto undefined = run_expecting_stop([] { (void)DGAMIC(-1.0, 0.0); });
    EXPECT_TRUE(undefined.stopped);
    EXPECT_EQ(undefined.exit_code, 1);
    ASSERT_EQ(undefined.records.size(), 2u);
    EXPECT_EQ(undefined.records[0], " ERROR    3 IN");
    EXPECT_EQ(undefined.records[1], "+              DGAMIC  X = 0 AND A LE 0 SO DGAMIC IS UNDEFINED");
}

TEST_F(IncompleteGamma, KernelArgumentErrorsStop) {
    const std::vector<std::function<void()>> calls = {
        [] { (void)D9LGIT(2.0, 3.0, 0.0); },   // x > a
        [] { (void)D9LGIT(2.0, 0.0, 0.0); },   // x <= 0
        [] { (void)D9GMIT(0.5, 0.0, 0.0, 1.0, 0.0); },
        [] { (void)D9GMIC(0.5, 0.5, std::log(0.5)); },
        [] { (void)D9GMIC(-1.0, 0.0, 0.0); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const auto outcome = run_expecting_stop(calls[i]);
        EXPECT_TRUE(outcome.stopped) << "call " << i;
        EXPECT_EQ(outcome.exit_code, 1) << "call " << i;
    }
}

}  // namespace
