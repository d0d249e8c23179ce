// fatigue/geometry/tests/weights_test.cpp
//
// Corner interpolation weights, thick-shell thickness at the stress-point stations
// and the double-precision matrix routines they stand on.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "fatigue/geometry/corner_weights.hpp"
#include "fatigue/geometry/double_matrices.hpp"
#include "fatigue/geometry/geometry_context.hpp"
#include "fatigue/geometry/shell_thickness.hpp"

namespace {

using Weights = std::array<double, 8>;

// The fill with -9 exposes any of the eight slots that TVSHPT leaves unwritten, including the
// unused ones that should be 0.
Weights weights_of(std::int32_t type, std::array<double, 4> natural) {
    Weights w;
    w.fill(-9.0);
    TVSHPT(type, natural, w);
    return w;
}

TEST(CornerWeights, PinnedPointsOfEachFamily) {
    struct Case {
        std::int32_t type;
        std::array<double, 4> natural;
        Weights expected;
    };
    const double s = 1.0 / 6.0;
    // For the eight-corner types, weight i belongs to the corner whose bits 0, 1 and 2 give the
    // signs of the first three coordinates: (1, -1, 1) is 1 + 4 = 5, the sixth weight. For the
    // six-corner types slot 2 is the thickness coordinate, and at 0 it halves each area
    // coordinate, so 1/3 becomes 1/6. Types without weights get eight zeros.
    const std::vector<Case> cases = {
        {20, {1, 1, 1, 0}, {0, 0, 0, 0, 0, 0, 0, 1}},
        {21, {0, 0, 0, 0}, {0.125, 0.125, 0.125, 0.125, 0.125, 0.125, 0.125, 0.125}},
        {28, {1, -1, 1, 0}, {0, 0, 0, 0, 0, 1, 0, 0}},
        {24, {-1, 1, -1, 0}, {0, 0, 1, 0, 0, 0, 0, 0}},
        {26, {1.0 / 3, 1.0 / 3, 0, 1.0 / 3}, {s, s, s, s, s, s, 0, 0}},
        {32, {0, 1, -1, 0}, {0, 1, 0, 0, 0, 0, 0, 0}},
        {30, {0.5, 0, 1, 0.5}, {0, 0, 0, 0.5, 0, 0.5, 0, 0}},
        {31, {0, 1, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0}},
        {33, {0.499995, 0.5, 0.000005, 0}, {0.5, 0.5, 0, 0, 0, 0, 0, 0}},  // snapped
        {33, {0.49998, 0.50002, 0, 0}, {0.49998, 0.50002, 0, 0, 0, 0, 0, 0}},  // kept
        {27, {0.1, 0.2, 0.3, 0.4}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {0, {0.1, 0.2, 0.3, 0.4}, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Weights w = weights_of(c.type, c.natural);
        // The comparison is exact because values near 0, 0.5 and 1 are snapped: 0.499995 is 5e-6
        // away and becomes 0.5, while 0.49998 is 2e-5 away and stays.
        for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(w[i], c.expected[i]) << "type " << c.type << " weight " << i + 1;
    }
}

TEST(CornerWeights, TrilinearWeightsAreTheClosedFormAndReproduceLinearFields) {
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> u(-1.4, 1.4);  // outside the element too
    bool negative = false;
    for (int trial = 0; trial < 50; ++trial) {
        const double xi = u(rng), et = u(rng), ze = u(rng);
        const Weights w = weights_of(20, {xi, et, ze, 0});
        double sum = 0.0, fx = 0.0;
        for (std::size_t i = 0; i < 8; ++i) {
            // The bits of i give the corner's signs; i = 5 is binary 101, so the corner is (+1,
            // -1, +1).
            const double xc = (i & 1) ? 1 : -1, ec = (i & 2) ? 1 : -1, zc = (i & 4) ? 1 : -1;
            const double closed = (1 + xi * xc) * (1 + et * ec) * (1 + ze * zc) / 8;
            // Weights this close to 0, 0.5 or 1 in size may have been snapped and would miss the
            // tight tolerance, so they are left to the sums below.
            if (std::fabs(closed) > 2e-5 && std::fabs(std::fabs(closed) - 0.5) > 2e-5 && std::fabs(std::fabs(closed) - 1) > 2e-5) {
                EXPECT_NEAR(w[i], closed, 1e-14);
            }
            sum += w[i];
            // This samples the linear field 2 xi - 3 et + ze at the corners; interpolation has to
            // return its value at the point itself.
            fx += w[i] * (2 * xc - 3 * ec + zc);
            negative = negative || w[i] < 0.0;
        }
        // Snapping can shift single weights slightly, so the sums get looser bounds than the
        // weights. The field bound is wider still, as corner values reach 6 in size and multiply
        // the shift.
        EXPECT_NEAR(sum, 1.0, 1e-5);
        EXPECT_NEAR(fx, 2 * xi - 3 * et + ze, 1e-4);
    }
    EXPECT_TRUE(negative) << "points outside give weights outside 0 to 1, not clipped";
}

TEST(CornerWeights, PrismWeightsSplitTheAreaCoordinatesBetweenTheSurfaces) {
    // A thickness coordinate of 0.5 gives the lower surface (1 - 0.5) / 2 = 0.25 and the upper one
    // 0.75. The third area coordinate is the fourth input, after the thickness.
    const Weights w = weights_of(25, {0.2, 0.3, 0.5, 0.5});
    const Weights expected = {0.2 * 0.25, 0.3 * 0.25, 0.5 * 0.25, 0.2 * 0.75, 0.3 * 0.75, 0.5 * 0.75, 0, 0};
    for (std::size_t i = 0; i < 8; ++i) EXPECT_NEAR(w[i], expected[i], 1e-16) << i;
}

// A thickness of 1 at one node and 0 elsewhere isolates that node's weight. The six weights sum to
// (2 - 1 - 1 + 4 + 1 + 4) / 9 = 1, so a constant thickness is kept.
TEST(ShellThickness, QuadraticTriangleWeightsAreTheSinglePrecisionConstants) {
    // Unit thicknesses node by node give the weights of station 1.
    const std::array<float, 6> expected = {2.0f / 9, -1.0f / 9, -1.0f / 9, 4.0f / 9, 1.0f / 9, 4.0f / 9};
    const std::array<float, 6> exact = {0.22222225f, -0.1111111f, -0.1111111f, 0.44444448f, 0.11111112f, 0.44444448f};
    for (std::size_t k = 0; k < 6; ++k) {
        std::array<float, 6> t{};
        t[k] = 1.0f;
        std::array<float, 6> r{};
        // kind is passed by reference and can be rewritten by the call, so it is set afresh for
        // each node.
        std::int32_t kind = 2;
        TVGTHK(26, kind, t, r);
        EXPECT_NEAR(r[0], expected[k], 2e-7f) << "node " << k + 1;
        // The exact check pins the stored float constants, so a change in their last digit fails
        // here even though the ninths above still agree.
        EXPECT_EQ(r[0], exact[k]) << "node " << k + 1;
        // Station 4 repeats station 1: the second half of the results copies the first.
        EXPECT_EQ(r[3], r[0]);
    }
    // Station 2 reads node 2 as its own corner, mid-sides 4 and 5 next to it.
    std::array<float, 6> t = {1, 2, 3, 4, 5, 6};
    std::array<float, 6> r{};
    std::int32_t kind = 2;
    TVGTHK(26, kind, t, r);
    // With thicknesses 1 to 6 this is (4 - 4 + 36 + 6) / 9, about 4.667, and station 3 is (6 - 3 +
    // 44 + 4) / 9, about 5.667. The node numbers rotate with the station.
    EXPECT_FLOAT_EQ(r[1], 0.22222225f * 2 - 0.1111111f * (1 + 3) + 0.44444448f * (4 + 5) + 0.11111112f * 6);
    EXPECT_FLOAT_EQ(r[2], 0.22222225f * 3 - 0.1111111f * (1 + 2) + 0.44444448f * (5 + 6) + 0.11111112f * 4);
}

TEST(ShellThickness, EqualNodalThicknessesComeBackAtEveryStation) {
    for (std::int32_t type : {26, 28})
        for (std::int32_t asked : {0, 1, 2, 3}) {
            std::array<float, 8> t;
            t.fill(0.025f);
            std::array<float, 8> r{};
            r.fill(-1.0f);
            std::int32_t kind = asked;
            TVGTHK(type, kind, t, r);
            // The call hands back the kind it used: 2 stays 2, while 0, 1 and 3 all come back as
            // 1.
            EXPECT_EQ(kind, asked == 2 ? 2 : 1);
            // Type 28 fills eight results and type 26 six, so for type 26 the last two must keep
            // their -1.
            const std::size_t written = type == 28 ? 8 : 6;
            for (std::size_t i = 0; i < 8; ++i) {
                if (i < written) {
                    // The tolerance is relative, because the float weights sum to 1 only to single
                    // precision.
                    EXPECT_NEAR(r[i], 0.025f, 2e-7f * 0.025f) << "type " << type << " kind " << asked << " at " << i;
                } else {
                    EXPECT_EQ(r[i], -1.0f);
                }
            }
        }
}

TEST(ShellThickness, LinearQuadrilateralFollowsAThicknessRisingAlongItsFirstCoordinate) {
    // Corner nodes 1, 3, 5, 7 sit at xi = +1, -1, -1, +1 of the interpolation.
    std::array<float, 8> t = {0.03f, 9.0f, 0.01f, 9.0f, 0.01f, 9.0f, 0.03f, 9.0f};
    std::array<float, 8> r{};
    std::int32_t kind = 1;
    TVGTHK(28, kind, t, r);
    // This is 1 / sqrt(3), the two-point Gauss position, so the stations give about 0.02577 and
    // 0.01423.
    const float a = 0.57735026f;
    const std::array<float, 4> expected = {0.02f + 0.01f * a, 0.02f - 0.01f * a, 0.02f + 0.01f * a, 0.02f - 0.01f * a};
    for (std::size_t s = 0; s < 4; ++s) {
        EXPECT_NEAR(r[s], expected[s], 1e-8f) << s;
        EXPECT_EQ(r[s + 4], r[s]);
    }
}

// Even for a type without thickness results the kind is still normalised, here from 7 to 1.
TEST(ShellThickness, OtherTypesAreLeftUntouched) {
    for (std::int32_t type : {24, 25, 20, 0}) {
        std::array<float, 8> t;
        t.fill(1.0f);
        std::array<float, 8> r;
        r.fill(-3.0f);
        std::int32_t kind = 7;
        TVGTHK(type, kind, t, r);
        EXPECT_EQ(kind, 1);
        for (float v : r) EXPECT_EQ(v, -3.0f);
    }
}

struct Inverse {
    std::vector<double> ainv;
    std::vector<std::int32_t> pivots;
    std::int32_t status = 99;
};

Inverse invert(const std::vector<double>& a, std::int32_t n) {
    Inverse r;
    // Sizes use at least 1 so that the call with n = 0 still has one element, whose -7 can be
    // checked as untouched.
    r.ainv.assign(static_cast<std::size_t>(std::max(n, 1) * std::max(n, 1)), -7.0);
    r.pivots.assign(static_cast<std::size_t>(std::max(n, 1)), -1);
    // The work array has room for n columns of n values and two more of the same length.
    std::vector<double> w(static_cast<std::size_t>(std::max(n, 1) * (std::max(n, 1) + 2)));
    MXINVD(n, a, r.ainv, w, r.pivots, r.status);
    return r;
}

TEST(DoubleMatrices, InversionPinnedCases) {
    const Inverse identity = invert({1, 0, 0, 0, 1, 0, 0, 0, 1}, 3);
    EXPECT_EQ(identity.status, 0);
    EXPECT_EQ(identity.pivots, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(identity.ainv, (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));

    // Matrices are stored column by column and pivots count rows from 1. The zero in the first
    // place cannot be a pivot, so step 1 has to take row 2.
    const Inverse swap = invert({0, 1, 1, 0}, 2);  // rows (0, 1) and (1, 0)
    EXPECT_EQ(swap.status, 0);
    EXPECT_EQ(swap.pivots, (std::vector<std::int32_t>{2, 1}));  // the first pivot from row 2
    EXPECT_EQ(swap.ainv, (std::vector<double>{0, 1, 1, 0}));

    // Elimination leaves a zero second row, so no pivot remains; the inverse must not be partly
    // written.
    const Inverse equal_rows = invert({1, 1, 2, 2}, 2);  // rows (1, 2) twice
    EXPECT_EQ(equal_rows.status, -2);
    EXPECT_EQ(equal_rows.ainv, (std::vector<double>{-7, -7, -7, -7}));  // untouched

    const Inverse empty = invert({5}, 0);
    EXPECT_EQ(empty.status, -1);
    EXPECT_EQ(empty.ainv, (std::vector<double>{-7}));
}

TEST(DoubleMatrices, FirstOfEqualPivotsWinsAndSolutionsLandInPivotedPlaces) {
    // Column 1 holds |3| in rows 2 and 3: row 2 is taken.
    std::vector<double> a = {1, 3, -3, 2, 1, 1, 0, 4, 2};
    const std::vector<double> original = a;
    std::vector<std::int32_t> pivots(3);
    std::int32_t status = 99;
    MXLUDD(a, pivots, 3, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(pivots[0], 2);
    // Solve A x = b with b = A (1, 2, 3).
    std::vector<double> b(3), x(3);
    // MXLUDD replaces a with its factors, so b is built from the copy: (5, 17, 5).
    for (int i = 0; i < 3; ++i) b[i] = original[i] + 2 * original[i + 3] + 3 * original[i + 6];
    MXLUSD(a, pivots, 3, x, b, status);
    EXPECT_EQ(status, 0);
    // Unknown i + 1 is found at place pivots[i] of x, not at place i. As pivots[0] is 2, the first
    // unknown is in x[1]; a caller has to undo this order.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(x[static_cast<std::size_t>(pivots[i] - 1)], i + 1.0, 1e-14);
    std::int32_t bad = 0;
    MXLUSD(a, pivots, 0, x, b, bad);
    EXPECT_EQ(bad, -1);
}

TEST(DoubleMatrices, RandomInversesAndProducts) {
    std::mt19937 rng(4);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (std::int32_t n : {1, 3, 8}) {
        std::vector<double> a(static_cast<std::size_t>(n * n));
        for (double& v : a) v = u(rng);
        // Adding 2 moves the diagonal from -1..1 to 1..3, away from zero, which favours
        // well-conditioned matrices.
        for (std::int32_t i = 0; i < n; ++i) a[static_cast<std::size_t>(i + n * i)] += 2.0;
        const Inverse r = invert(a, n);
        ASSERT_EQ(r.status, 0);
        std::vector<double> c(static_cast<std::size_t>(n * n), -1.0);
        // The factor order is a times its inverse, so c should be the identity; its fill of -1
        // shows up any element not written.
        MXMULD(n, n, n, a, r.ainv, c);
        for (std::int32_t i = 0; i < n; ++i)
            for (std::int32_t j = 0; j < n; ++j)
                EXPECT_NEAR(c[static_cast<std::size_t>(i + n * j)], i == j ? 1.0 : 0.0, 1e-13);
    }
    // A row vector times a square matrix, as the corner weights use it.
    const std::vector<double> row = {1, 2};
    const std::vector<double> m = {1, 3, 2, 4};  // [[1, 2], [3, 4]]
    std::vector<double> out(2);
    // The products are 1*1 + 2*3 = 7 and 1*2 + 2*4 = 10. Reading m by rows would give other
    // numbers, so this also fixes the storage order.
    MXMULD(1, 2, 2, row, m, out);
    EXPECT_EQ(out, (std::vector<double>{7, 10}));
    // K below 1 gives zeros; M or N below 1 writes nothing.
    std::vector<double> z = {5, 5};
    // An empty inner sum is 0, so the output is still overwritten. With no rows, as in the next
    // call, there is nothing to write and the fives stay.
    MXMULD(1, 0, 2, row, m, z);
    EXPECT_EQ(z, (std::vector<double>{0, 0}));
    z = {5, 5};
    MXMULD(0, 2, 2, row, m, z);
    EXPECT_EQ(z, (std::vector<double>{5, 5}));
}

}  // namespace
