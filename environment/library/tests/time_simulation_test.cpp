// environment/library/tests/time_simulation_test.cpp
//
// The random-phase simulation: table values, the generator, the transform and the
// variance of a simulated series against the zeroth moment of its spectrum.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "environment/library/spectrum_formulas.hpp"
#include "environment/library/spectrum_moments.hpp"
#include "environment/library/tests/env_test_support.hpp"
#include "environment/library/time_simulation.hpp"

namespace {

// The two numbers after the abscissa are the values for the low and high side, and the next two
// choose the rule there: 1 extends the end interval's line, 2 repeats the end ordinate (tested on
// the low side), 3 returns the given value. At 0, rule 1 gives 10 - 10 = 0.
TEST(TableValue, EndRulesAndBisection) {
    const std::vector<float> x = {1, 2, 4}, y = {10, 20, 40};
    float v = 0;
    fd_sample(x, y, 3, 3.0f, -1, -2, 3, 3, v);
    EXPECT_FLOAT_EQ(v, 30.0f);
    fd_sample(x, y, 3, 0.0f, -1, -2, 3, 3, v);
    EXPECT_FLOAT_EQ(v, -1.0f);
    fd_sample(x, y, 3, 0.0f, -1, -2, 1, 3, v);
    EXPECT_FLOAT_EQ(v, 0.0f);
    fd_sample(x, y, 3, 0.0f, -1, -2, 2, 3, v);
    EXPECT_FLOAT_EQ(v, 10.0f);
    fd_sample(x, y, 3, 4.0f, -1, -2, 3, 3, v);  // the last abscissa falls under the high rule
    EXPECT_FLOAT_EQ(v, -2.0f);
    // High rule 1 continues the slope of the last interval, 10 per unit: 40 + 2 * 10 = 60.
    fd_sample(x, y, 3, 6.0f, -1, -2, 3, 1, v);
    EXPECT_FLOAT_EQ(v, 60.0f);
    // A table of one entry returns its ordinate even for 99, ahead of both end rules.
    fd_sample(x, y, 1, 99.0f, -1, -2, 3, 3, v);
    EXPECT_FLOAT_EQ(v, 10.0f);
    std::int32_t j = -1;
    // The position counts the abscissas already passed: 0 before the first, 3 at the last of
    // three. A value equal to an abscissa counts it as passed, so 2.0 gives 2.
    tab_locate(x, 3, 0.5f, j);
    EXPECT_EQ(j, 0);
    tab_locate(x, 3, 2.0f, j);
    EXPECT_EQ(j, 2);
    tab_locate(x, 3, 4.0f, j);
    EXPECT_EQ(j, 3);
    // In a descending table the count runs in table order: 3 comes after 4 and before 2, so the
    // position is 1.
    const std::vector<float> down = {4, 2, 1};
    tab_locate(down, 3, 3.0f, j);
    EXPECT_EQ(j, 1);
    tab_locate(x, 0, 3.0f, j);
    EXPECT_EQ(j, 0);
}

TEST(RandomNumbers, ReproducibleAndInRange) {
    std::int32_t seed = -123456;
    std::vector<float> a, b;
    for (int i = 0; i < 1000; ++i) a.push_back(RAN2(seed));
    // RAN2 updates the seed, so it must be set again. The equal sequences show that a negative
    // seed restarts the generator whatever the first thousand calls left behind.
    seed = -123456;
    for (int i = 0; i < 1000; ++i) b.push_back(RAN2(seed));
    EXPECT_EQ(a, b);
    double mean = 0;
    for (float v : a) {
        EXPECT_GT(v, 0.0f - 1e-9f);
        EXPECT_LT(v, 1.0f);
        mean += v / 1000;
    }
    // The mean of 1000 uniform numbers scatters by about 0.289 / sqrt(1000) = 0.009, so 0.05
    // leaves ample room.
    EXPECT_NEAR(mean, 0.5, 0.05);
    // Large positive and negative arguments never overflow or leave the table.
    for (std::int32_t s : {2147483647, -2147483647, 714024, -714025}) {
        std::int32_t t = s;
        for (int i = 0; i < 200; ++i) {
            const float v = RAN2(t);
            ASSERT_GE(v, 0.0f);
            ASSERT_LT(v, 1.0f);
            // The seed a call leaves behind must not be negative, because a negative one would
            // restart the sequence at the next call.
            ASSERT_GE(t, 0);
        }
    }
    std::vector<float> ph1(50), ph2(50);
    fd_phases(50, 777, ph1);
    // Drawing with an unrelated seed disturbs the generator between the two calls, so equal phases
    // prove that they depend on their own seed alone.
    std::int32_t other = -5;
    RAN2(other);
    fd_phases(50, 777, ph2);
    EXPECT_EQ(ph1, ph2);
    for (float p : ph1) EXPECT_LT(p, 6.2831855f);
}

class Transform : public env_test::MessagesTest {};

TEST_F(Transform, ForwardThenInverseRealTransformReturnsTheData) {
    std::mt19937 gen(5);
    std::normal_distribution<float> d(0, 1);
    for (std::int32_t n : {1, 2, 4, 8, 64, 1024}) {
        // The real transform stores n/2 + 1 complex values in place of n real ones, hence the two
        // extra floats.
        std::vector<float> x(static_cast<std::size_t>(n) + 2), orig;
        for (std::int32_t i = 0; i < n; ++i) x[i] = d(gen);
        orig.assign(x.begin(), x.begin() + n);
        const std::int32_t dims[1] = {n};
        // The form 0 goes from real data to the half spectrum and -1 goes back. No division by n
        // follows, since the scaling is shared between the two directions.
        FOUR2(x, dims, 1, -1, 0);
        FOUR2(x, dims, 1, +1, -1);
        for (std::int32_t i = 0; i < n; ++i) EXPECT_NEAR(x[i], orig[i], 1e-5) << n << " " << i;
    }
}

TEST_F(Transform, RealTransformMatchesTheDefinition) {
    const std::int32_t n = 16;
    std::vector<float> x(n + 2);
    for (int i = 0; i < n; ++i) x[i] = std::sin(0.3f * i) + 0.1f * i;
    const std::vector<float> orig(x.begin(), x.begin() + n);
    const std::int32_t dims[1] = {n};
    FOUR2(x, dims, 1, -1, 0);
    for (int k = 0; k <= n / 2; ++k) {
        double re = 0, im = 0;
        for (int j = 0; j < n; ++j) {
            re += orig[j] * std::cos(-2 * std::numbers::pi * j * k / n);
            im += orig[j] * std::sin(-2 * std::numbers::pi * j * k / n);
        }
        // The divisor 4 is sqrt(16): a single transform carries the factor 1 / sqrt(n). Real and
        // imaginary parts alternate in x.
        EXPECT_NEAR(x[2 * k], re / 4.0, 1e-5);
        EXPECT_NEAR(x[2 * k + 1], im / 4.0, 1e-5);
    }
}

TEST_F(Transform, ComplexTwoDimensionalRoundTrip) {
    // An 8 by 4 field of complex values takes two floats per value, 64 in total.
    std::vector<float> x(2 * 8 * 4), orig;
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = std::cos(0.7f * i);
    orig = x;
    const std::int32_t dims[2] = {8, 4};
    FOUR2(x, dims, 2, 1, 1);
    FOUR2(x, dims, 2, -1, 1);
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(x[i], orig[i], 1e-5);
}

TEST_F(Transform, LengthThatIsNotAPowerOfTwoIsRefused) {
    std::vector<float> x(14, 1.0f), orig = x;
    const std::int32_t dims[1] = {12};
    FOUR2(x, dims, 1, -1, 0);
    // The length is checked before any data is touched, so a refused call leaves the input as it
    // was.
    EXPECT_EQ(x, orig);
    EXPECT_TRUE(unit6_has("0ERROR IN FOUR2.  N( 1) =         12 IS NOT A POWER OF TWO."));
    // A sign of 2 is neither +1 nor -1. The message prints all three arguments without telling
    // which one is at fault.
    FOUR2(x, dims, 1, 2, 0);
    EXPECT_TRUE(unit6_has("0ERROR IN FOUR2.  EITHER NDIM =         1 OR ISIGN =         2 OR IFORM =         0 HAS AN ILLEGAL VALUE."));
}

TEST(StressSimulation, VarianceEqualsTheZerothMoment) {
    auto w = env_test::grid(0.2, 2.5, 300);
    std::vector<float> s(w.size());
    float hs = 3.0f, t = 8.0f, alpha = 0, wp = 0;
    std::int32_t ierr = 0;
    QVWSPC(1, 300, w, s, hs, t, alpha, wp, 0, 0, 0, 0, 9.81f, ierr);
    float m0, m1, m2, m4, h, tz, eps;
    // The reference m0 comes from the same ordinates the simulation receives, so cutting the
    // spectrum at 0.2 and 2.5 rad/s affects both sides alike.
    QVSMOM(300, w, w, s, m0, m1, m2, m4, h, tz, eps);
    const std::int32_t npow = 16;
    // 2^16 samples at 0.25 s last 16384 s, which gives a frequency step of about 3.8E-4 rad/s,
    // much finer than the tabulated grid.
    const std::size_t nt = std::size_t{1} << npow;
    std::vector<float> c(nt + 2), ph(nt + 2), sa(nt + 2);
    double mean_var = 0;
    for (std::int32_t seed : {11, 222, 3333, 44444}) {
        environment::simulate_stress_series(s, w, 300, seed, npow, 0.25f, c, ph, sa);
        double sum = 0, sq = 0;
        for (std::size_t k = 0; k < nt; ++k) {
            sum += c[k];
            sq += double(c[k]) * c[k];
        }
        // The squared mean is subtracted, so a constant offset in the series would not count as
        // variance. The sums run in double over the nt samples, leaving out the two extra floats.
        const double var = sq / nt - (sum / nt) * (sum / nt);
        // Random-phase series: the variance is m0 up to the discretisation.
        EXPECT_NEAR(var / m0, 1.0, 0.02) << seed;
        mean_var += var / 4;
    }
    // The average over the four seeds is held to 1 percent, tighter than the 2 percent allowed for
    // a single seed.
    EXPECT_NEAR(mean_var / m0, 1.0, 0.01);
    // Nothing outside the tabulated range: a spectrum ending at exactly 2.5 rad/s
    // leaves the sample there zero.
    const float domega = 6.2831855f / (nt * 0.25f);
    // The index is 0.1 / 3.835E-4, cut to 260, a frequency below the first tabulated one of 0.2
    // rad/s.
    EXPECT_EQ(sa[static_cast<std::size_t>(0.1f / domega)], 0.0f);
}

}  // namespace
