// environment/library/tests/gamma_integrals_test.cpp
//
// The gamma and upper incomplete gamma functions of the closed-form damage.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "environment/library/gamma_integrals.hpp"

namespace {

TEST(GammaFunction, ValuesAndLimits) {
    double g = 0;
    std::int32_t ierr = -1;
    QVGAMA(1.0, g, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(g, 1.0, 4e-11);
    QVGAMA(0.5, g, ierr);
    EXPECT_NEAR(g, std::sqrt(std::numbers::pi), 1e-10);
    QVGAMA(2.5, g, ierr);
    EXPECT_NEAR(g / std::tgamma(2.5), 1.0, 3e-11);
    QVGAMA(34.0, g, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(g / std::tgamma(34.0), 1.0, 1e-10);
    g = -7;
    QVGAMA(34.0001, g, ierr);
    EXPECT_EQ(ierr, 2);
    QVGAMA(1e-39, g, ierr);
    EXPECT_EQ(ierr, 1);
}

TEST(IncompleteGamma, ExponentialCaseInEachMethod) {
    // The series stops at a relative term of 1e-4 of its sum, so below X = 5 the
    // result is good to about 1e-4 absolute; the quadrature to about 14 digits and the
    // expansion exactly for A = 1.
    struct Case {
        double x, abs_tol, rel_tol;
    } cases[] = {{2.0, 1e-4, 1}, {4.0, 1e-4, 1}, {7.0, 1, 1e-13}, {20.0, 1, 1e-13}, {30.0, 1, 1e-15}};
    for (const auto& c : cases) {
        double g = 0;
        std::int32_t ierr = -1;
        QVGAMI(1.0, c.x, g, ierr);
        EXPECT_EQ(ierr, 0);
        EXPECT_NEAR(g, std::exp(-c.x), c.abs_tol) << c.x;
        EXPECT_NEAR(g / std::exp(-c.x), 1.0, c.rel_tol) << c.x;
    }
    double g = 0;
    std::int32_t ierr = 0;
    QVGAMI(1.0, 2.0, g, ierr);
    EXPECT_NEAR(g, 0.135344, 2e-6);
}

TEST(IncompleteGamma, SeriesAndQuadratureMeetAtFive) {
    double below = 0, above = 0;
    std::int32_t ierr = 0;
    QVGAMI(2.5, 5.0, below, ierr);
    QVGAMI(2.5, 5.0 + 1e-9, above, ierr);
    EXPECT_NEAR(below, 0.10006, 5e-5);
    EXPECT_NEAR(above, 0.10001, 5e-5);
}

TEST(IncompleteGamma, SmallArgumentWithLargeOrderGivesNearlyGammaOfA) {
    double g = 0, ga = 0;
    std::int32_t ierr = -1;
    QVGAMI(3.5, 1e-16, g, ierr);
    EXPECT_EQ(ierr, 0);
    QVGAMA(3.5, ga, ierr);
    EXPECT_NEAR(g, ga, 1e-12);
}

TEST(IncompleteGamma, FlagsAndOutOfRange) {
    double g = 42.0;
    std::int32_t ierr = 0;
    QVGAMI(0.0, 1.0, g, ierr);
    EXPECT_EQ(ierr, 1);
    QVGAMI(2.0, 0.0, g, ierr);
    EXPECT_EQ(ierr, 2);
    EXPECT_EQ(g, 42.0);
    QVGAMI(2.0, 200.0, g, ierr);  // X^(A-1) e^-X underflows
    EXPECT_EQ(ierr, 3);
    EXPECT_EQ(g, 0.0);
    g = 42.0;
    QVGAMI(40.0, 3.0, g, ierr);  // gamma of A above 34
    EXPECT_EQ(ierr, 7);
    EXPECT_EQ(g, 42.0);
}

TEST(IncompleteGamma, QuadratureAgainstSeriesIdentity) {
    // Gamma(a+1, x) = a Gamma(a, x) + x^a e^-x across the quadrature range.
    for (double x : {6.0, 12.0, 24.0}) {
        double g1 = 0, g2 = 0;
        std::int32_t ierr = 0;
        QVGAMI(3.0, x, g1, ierr);
        QVGAMI(4.0, x, g2, ierr);
        EXPECT_NEAR(g2 / (3.0 * g1 + std::pow(x, 3) * std::exp(-x)), 1.0, 1e-10) << x;
    }
}

}  // namespace
