// environment/library/tests/spreading_test.cpp
//
// Cosine-power spreading weights against closed-form sector integrals, and the
// weights of a run's headings for a main direction.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "environment/library/spreading.hpp"
#include "environment/library/tests/env_test_support.hpp"

namespace {

constexpr double kPi = std::numbers::pi;

// Closed-form integral of cos^n over [a, b] for n = 0..4.
double cos_power_closed(int n, double a, double b) {
    // Antiderivatives of cos^n. The default branch is the one for n = 4, so a larger n would
    // silently get the wrong integral; the loop below stays within 0 to 4.
    auto F = [n](double x) {
        switch (n) {
            case 0: return x;
            case 1: return std::sin(x);
            case 2: return x / 2 + std::sin(2 * x) / 4;
            case 3: return std::sin(x) - std::pow(std::sin(x), 3) / 3;
            default: return 3 * x / 8 + std::sin(2 * x) / 4 + std::sin(4 * x) / 32;
        }
    };
    return F(b) - F(a);
}

TEST(SpreadingWeights, MatchClosedFormSectorIntegralsAndSumToOne) {
    // A heading stands for the sector reaching half-way to its neighbours, and the outer two
    // extend to -pi/2 and pi/2. For -0.5 the sector is [-0.85, -0.25].
    const std::vector<float> angles = {-1.2f, -0.5f, 0.0f, 0.3f, 1.1f};
    for (int n = 0; n <= 4; ++n) {
        // QVSPRW can change the angles it receives, so every power starts from a fresh copy, and
        // the expected sectors are computed from the untouched list.
        std::vector<float> theta = angles, w(theta.size());
        float total = 0;
        QVSPRW(n, theta, static_cast<std::int32_t>(theta.size()), w, total);
        double raw_sum = 0, sum = 0;
        for (std::size_t i = 0; i < theta.size(); ++i) {
            const double a = i == 0 ? -kPi / 2 : (double(angles[i - 1]) + angles[i]) / 2;
            const double b = i + 1 == theta.size() ? kPi / 2 : (double(angles[i]) + angles[i + 1]) / 2;
            // Neighbouring sectors share an edge, so the sum telescopes to the integral over the
            // half circle, for example 2 for n = 1 and pi/2 for n = 2.
            raw_sum += cos_power_closed(n, a, b);
            sum += w[i];
        }
        EXPECT_NEAR(sum, 1.0, 1e-6) << n;
        // The total returned is the sum before normalisation, while the weights are already
        // divided by it.
        EXPECT_NEAR(total, raw_sum, 1e-5) << n;
        // A second pass is needed because the expected weights divide by raw_sum, which is
        // complete after the first.
        for (std::size_t i = 0; i < theta.size(); ++i) {
            const double a = i == 0 ? -kPi / 2 : (double(angles[i - 1]) + angles[i]) / 2;
            const double b = i + 1 == theta.size() ? kPi / 2 : (double(angles[i]) + angles[i + 1]) / 2;
            EXPECT_NEAR(w[i], cos_power_closed(n, a, b) / raw_sum, 1e-6) << n << " " << i;
        }
    }
}

TEST(SpreadingWeights, PinnedCases) {
    std::vector<float> one = {0.0f}, w1(1);
    float total = 0;
    // A lone heading owns the whole half circle, so its weight is 1 whatever the power, and the
    // total is the full integral.
    QVSPRW(1, one, 1, w1, total);
    EXPECT_FLOAT_EQ(w1[0], 1.0f);
    EXPECT_NEAR(total, 2.0, 1e-6);
    QVSPRW(2, one, 1, w1, total);
    EXPECT_NEAR(total, kPi / 2, 1e-6);

    // The sector edges fall at -pi/4 and pi/4. The middle sector integrates cos^2 to pi/4 + 1/2
    // and the outer ones to pi/8 - 1/4, together pi/2. Multiplying a weight by the total recovers
    // its integral.
    std::vector<float> three = {float(-kPi / 2), 0.0f, float(kPi / 2)}, w3(3);
    QVSPRW(2, three, 3, w3, total);
    EXPECT_NEAR(total, kPi / 2, 1e-6);
    EXPECT_NEAR(w3[0] * total, kPi / 8 - 0.25, 1e-6);
    EXPECT_NEAR(w3[1] * total, kPi / 4 + 0.5, 1e-6);
    EXPECT_NEAR(w3[2] * total, kPi / 8 - 0.25, 1e-6);

    // 100 degrees lies outside the half circle ahead and must be pulled back to 90.
    std::vector<float> wide = {0.0f, float(100 * kPi / 180)}, w2(2);
    QVSPRW(2, wide, 2, w2, total);
    EXPECT_FLOAT_EQ(wide[1], float(kPi / 2));  // clamped in place

    // With no headings the total is zero.
    QVSPRW(2, wide, 0, w2, total);
    EXPECT_EQ(total, 0.0f);
}

class HeadingWeights : public env_test::MessagesTest {};

std::vector<float> degrees(std::initializer_list<double> d) {
    std::vector<float> r;
    for (double v : d) r.push_back(static_cast<float>(v * kPi / 180));
    return r;
}

TEST_F(HeadingWeights, CosineSpreadingCoversTheHeadingsAhead) {
    const auto ang = degrees({0, 90, 180, 270});
    // The weights start at -1 and ierr at 5, so the zeros expected below must have been written by
    // the call.
    std::vector<float> w(4, -1.0f);
    std::int32_t ierr = 5;
    // The leading 0 selects cosine spreading with power 2, which needs no table, hence the two
    // empty lists. The tolerance is 0.01 degrees in radians.
    QVMRDR(0, 2, {}, {}, 4, ang, ang[3], 1.7453292e-4f, w, ierr);
    EXPECT_EQ(ierr, 0);
    // Relative angles 90, 180, -90 and 0: the heading at 180 lies behind.
    EXPECT_FLOAT_EQ(w[1], 0.0f);
    EXPECT_NEAR(w[0] + w[1] + w[2] + w[3], 1.0, 1e-6);
    // Worked out, the main heading gets 1.2854 / 1.5708 = 0.818 and the ones at its sides 0.091
    // apiece.
    EXPECT_NEAR(w[3], (kPi / 4 + 0.5) / (kPi / 2), 1e-6);
    EXPECT_NEAR(w[0], (kPi / 8 - 0.25) / (kPi / 2), 1e-6);
    EXPECT_NEAR(w[2], (kPi / 8 - 0.25) / (kPi / 2), 1e-6);
}

TEST_F(HeadingWeights, HeadingsFarOutsideOneTurnAreFolded) {
    // The same headings given with whole turns added fold to the same weights.
    auto ang = degrees({0 + 720, 90 - 1080, 180 + 3600, 270});
    std::vector<float> w(4);
    std::int32_t ierr = 0;
    QVMRDR(0, 2, {}, {}, 4, ang, float(270 * kPi / 180), 1.7453292e-4f, w, ierr);
    EXPECT_EQ(ierr, 0);
    // 3780 degrees is 65.97 rad, where neighbouring floats lie 7.6E-6 apart. Folding keeps that
    // rounding, so the tolerance is wider than in the previous test.
    EXPECT_NEAR(w[3], (kPi / 4 + 0.5) / (kPi / 2), 1e-5);
    EXPECT_NEAR(w[1], 0.0, 1e-7);
}

TEST_F(HeadingWeights, AnyNumberOfHeadings) {
    std::vector<float> ang(1000), w(1000);
    for (int i = 0; i < 1000; ++i) ang[i] = static_cast<float>(2 * kPi * i / 1000);
    std::int32_t ierr = 0;
    // Headings 0.36 degrees apart go all the way round, and those behind the main direction have
    // to be left out before the weights are normalised to 1.
    QVMRDR(0, 4, {}, {}, 1000, ang, 0.0f, 1e-4f, w, ierr);
    double sum = 0;
    for (float v : w) sum += v;
    EXPECT_NEAR(sum, 1.0, 1e-5);
    EXPECT_EQ(ierr, 0);
}

TEST_F(HeadingWeights, LongCrestedSeaAndItsMismatch) {
    const float tol = 1.7453292e-4f;
    auto ang = degrees({0, 45, 90});
    std::vector<float> w(3);
    std::int32_t ierr = 0;
    const std::vector<float> x = {0.0f}, y = {1.0f};
    // A long-crested sea is a table with one entry, weight 1 at relative angle 0, so the heading
    // equal to the main direction takes everything.
    QVMRDR(1, 0, x, y, 3, ang, ang[1], tol, w, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(w, (std::vector<float>{0, 1, 0}));
    // The third heading lies half a tolerance from the main direction, so two headings match the
    // single entry. Both receive weight 1, and the surplus is reported through ierr and the
    // messages without rescaling.
    auto twin = std::vector<float>{ang[0], ang[1], ang[1] + tol / 2};
    QVMRDR(1, 0, x, y, 3, twin, ang[1], tol, w, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(w, (std::vector<float>{0, 1, 1}));
    EXPECT_TRUE(shown_text("Error in correspondence relative and main wave directions"));
    EXPECT_TRUE(shown_text("Only    2 of    1 matches for main direction"));
}

TEST_F(HeadingWeights, UserSpreadingAssignsTabulatedWeights) {
    const float tol = 1.7453292e-4f;
    auto ang = degrees({0, 30, 60, 90, 180});
    // The table angles are relative to the main direction of 30 degrees, so they select the
    // headings 0, 30 and 60. The headings 90 and 180 match no entry and get zero, which is no
    // error.
    const auto x = degrees({-30, 0, 30});
    const std::vector<float> y = {0.25f, 0.5f, 0.25f};
    std::vector<float> w(5);
    std::int32_t ierr = 0;
    QVMRDR(3, 0, x, y, 5, ang, ang[1], tol, w, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(w, (std::vector<float>{0.25f, 0.5f, 0.25f, 0, 0}));
    // The entry at 45 would need a heading at 75, which does not exist. The other two weights are
    // still assigned as tabulated, summing to 0.75, and ierr reports the lost entry.
    const auto x2 = degrees({-30, 0, 45});
    QVMRDR(3, 0, x2, y, 5, ang, ang[1], tol, w, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(w, (std::vector<float>{0.25f, 0.5f, 0, 0, 0}));
}

TEST_F(HeadingWeights, HeadingAtTheFoldLimitIsNotMoved) {
    const float tol = 0.01f;
    // This is 4.7024 rad, three quarters of a turn less the tolerance. The main direction is 0, so
    // the relative angle is r itself, and folding it by a whole turn would give -1.5808.
    const float r = 3.0f * 1.57079637f - tol;
    std::vector<float> ang = {r, 0.0f}, w(2);
    std::int32_t ierr = 0;
    QVMRDR(0, 2, {}, {}, 2, ang, 0.0f, tol, w, ierr);
    // Not folded to -pi/2 - tol, so it stays behind: the other heading takes all.
    EXPECT_FLOAT_EQ(w[1], 1.0f);
    EXPECT_FLOAT_EQ(w[0], 0.0f);
}

}  // namespace
