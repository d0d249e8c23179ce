// Principal stresses, principal directions and tensor rotation against an
// independent Jacobi eigen-solver and closed cases.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include "fatigue/stress/principal_stresses.hpp"
#include "fatigue/stress/tensor_rotation.hpp"

namespace {

// Eigenvalues of a symmetric 3 x 3 matrix by cyclic Jacobi rotations, sorted down.
std::array<double, 3> jacobi_eigenvalues(std::array<std::array<double, 3>, 3> a) {
    // Each sweep rotates the pairs (0,1), (0,2) and (1,2) in turn. Zeroing one pair can refill
    // another, so the sweeps repeat. There is no convergence test: once the off-diagonal terms are
    // tiny, the remaining sweeps skip them.
    for (int sweep = 0; sweep < 60; ++sweep) {
        for (int p = 0; p < 2; ++p) {
            for (int q = p + 1; q < 3; ++q) {
                // Keeps the division by a[p][q] below away from zero.
                if (std::abs(a[p][q]) < 1e-300) continue;
                const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
                // The smaller root of t² + 2·theta·t - 1 = 0, so the rotation never exceeds 45
                // degrees. With a 2, 2 diagonal and 1 off it, theta is 0 and t is 1, which turns
                // the diagonal into 1 and 3.
                const double t = (theta >= 0 ? 1.0 : -1.0) / (std::abs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
                // Columns first, then rows: both passes together form the similarity transform
                // that keeps the eigenvalues and the symmetry. The old pair is read before either
                // entry is overwritten.
                for (int k = 0; k < 3; ++k) {
                    const double akp = a[k][p], akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                for (int k = 0; k < 3; ++k) {
                    const double apk = a[p][k], aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
            }
        }
    }
    std::array<double, 3> e = {a[0][0], a[1][1], a[2][2]};
    std::sort(e.begin(), e.end(), std::greater<>());
    return e;
}

// Component order is xx, yy, zz, xy, xz, yz.
std::array<std::array<double, 3>, 3> matrix_of(const std::array<double, 6>& s) {
    return {{{s[0], s[3], s[4]}, {s[3], s[1], s[5]}, {s[4], s[5], s[2]}}};
}

// Direction k lies along row k of a column-wise 3 x 3 array, so direction 1 is held in elements 1,
// 4 and 7.
double row(const std::array<double, 9>& d, int k, int c) { return d[static_cast<std::size_t>(k + 3 * c)]; }

void expect_right_handed_orthonormal(const std::array<double, 9>& d, double tol) {
    for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
            double dot = 0;
            for (int c = 0; c < 3; ++c) dot += row(d, a, c) * row(d, b, c);
            EXPECT_NEAR(dot, a == b ? 1.0 : 0.0, tol) << a << " " << b;
        }
    }
    // The dot products alone would also accept a mirrored triad; its determinant is -1, so this
    // check rejects it.
    const double det = row(d, 0, 0) * (row(d, 1, 1) * row(d, 2, 2) - row(d, 1, 2) * row(d, 2, 1)) -
                       row(d, 0, 1) * (row(d, 1, 0) * row(d, 2, 2) - row(d, 1, 2) * row(d, 2, 0)) +
                       row(d, 0, 2) * (row(d, 1, 0) * row(d, 2, 1) - row(d, 1, 1) * row(d, 2, 0));
    EXPECT_NEAR(det, 1.0, tol);
}

TEST(PrincipalStresses, RandomTensorsAgreeWithJacobiSolver) {
    // A fixed seed repeats the same tensors from run to run, so a failing trial number can be
    // reproduced.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-200.0, 200.0);
    for (int trial = 0; trial < 200; ++trial) {
        std::array<double, 6> s{};
        for (double& v : s) v = u(rng);
        std::array<double, 3> p{};
        std::array<double, 9> d{};
        TVPRIN(s, p, d);
        const auto ref = jacobi_eigenvalues(matrix_of(s));
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], ref[k], 1e-9 * 200.0) << trial;
        EXPECT_GE(p[0], p[1]);
        EXPECT_GE(p[1], p[2]);
        const auto m = matrix_of(s);
        for (int k = 0; k < 3; ++k) {
            for (int i = 0; i < 3; ++i) {
                double sv = 0;
                for (int j = 0; j < 3; ++j) sv += m[i][j] * row(d, k, j);
                // Checks S·v = lambda·v. Reversing v changes both sides alike, so the sign of a
                // direction is left open.
                EXPECT_NEAR(sv, p[k] * row(d, k, i), 1e-6 * 200.0) << trial << " " << k;
            }
        }
        expect_right_handed_orthonormal(d, 1e-9);
    }
}

TEST(PrincipalStresses, ClosedCases) {
    struct Case {
        const char* name;
        std::array<double, 6> s;
        std::array<double, 3> p;
    };
    // Each case has repeated principal values, so the directions are not unique and only their
    // orthonormality is checked. In the compression case the two zeros sort ahead of -50.
    const Case cases[] = {
        {"zero", {0, 0, 0, 0, 0, 0}, {0, 0, 0}},
        {"uniaxial", {100, 0, 0, 0, 0, 0}, {100, 0, 0}},
        {"hydrostatic", {-30, -30, -30, 0, 0, 0}, {-30, -30, -30}},
        {"compression", {0, -50, 0, 0, 0, 0}, {0, 0, -50}},
    };
    for (const Case& c : cases) {
        std::array<double, 3> p{};
        std::array<double, 9> d{};
        TVPRIN(c.s, p, d);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], c.p[k], 1e-9) << c.name;
        expect_right_handed_orthonormal(d, 1e-12);
    }
    std::array<double, 3> p{};
    std::array<double, 9> d{};
    TVPRIN(std::array<double, 6>{100, 0, 0, 0, 0, 0}, p, d);
    EXPECT_NEAR(std::abs(row(d, 0, 0)), 1.0, 1e-12);  // first direction along x
}

TEST(PrincipalStresses, StaticWeightFactor) {
    float f = 0;
    TVSTPS(std::array<float, 6>{0, 0, 0, 0, 0, 0}, 100.0f, 0.6f, 1.0f, f);
    EXPECT_FLOAT_EQ(f, 0.8f);  // (Wt + Wc) / 2
    TVSTPS(std::array<float, 6>{80, 0, 0, 0, 0, 0}, 100.0f, 0.6f, 1.0f, f);
    EXPECT_FLOAT_EQ(f, 1.0f);  // tension beyond half the range
    TVSTPS(std::array<float, 6>{-80, 0, 0, 0, 0, 0}, 100.0f, 0.6f, 1.0f, f);
    EXPECT_FLOAT_EQ(f, 0.6f);
    // Static 25 with range 100 spans -25 to 75: 75 parts tension at 1.0 and 25 parts compression
    // at 0.6, which gives 0.9.
    TVSTPS(std::array<float, 6>{25, 0, 0, 0, 0, 0}, 100.0f, 0.6f, 1.0f, f);
    EXPECT_FLOAT_EQ(f, (1.0f * 75 + 0.6f * 25) / 100);
    // With a zero range there is no span to share out between tension and compression; the
    // expected factor is 1.
    TVSTPS(std::array<float, 6>{0, 0, 0, 0, 0, 0}, 0.0f, 0.6f, 1.0f, f);
    EXPECT_FLOAT_EQ(f, 1.0f);
}

TEST(TensorRotation, NinetyDegreesAboutZSwapsNormalsAndNegatesShear) {
    const std::array<float, 9> T = {0, 1, 0, -1, 0, 0, 0, 0, 1};  // new x = old y, new y = -old x
    std::array<float, 6> r{};
    TVRotateStressTensor(std::array<float, 6>{10, 20, 30, 5, 0, 0}, T, r);
    EXPECT_FLOAT_EQ(r[0], 20);
    EXPECT_FLOAT_EQ(r[1], 10);
    EXPECT_FLOAT_EQ(r[2], 30);
    // The new shear pairs old y with minus old x, so 5 becomes -5.
    EXPECT_FLOAT_EQ(r[3], -5);
    const std::array<float, 9> I = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    TVRotateStressTensor(std::array<float, 6>{100, 50, 25, 1e-9f, 0, 0}, I, r);
    EXPECT_EQ(r[3], 0.0f);  // below 1e-10 of the largest
    EXPECT_FLOAT_EQ(r[0], 100);
    // This component is itself the largest, so a relative limit would keep it. The expected zeros
    // also require a limit on absolute size.
    TVRotateStressTensor(std::array<float, 6>{1e-11f, 0, 0, 0, 0, 0}, I, r);
    for (float v : r) EXPECT_EQ(v, 0.0f);
}

TEST(TensorRotation, StressPointAxes) {
    std::array<float, 9> r{};
    std::int32_t status = 0;
    const std::array<float, 11> values = {7, 1, 0, 0, 0, 1, 0, 0, 0, 1, 9};  // identity from position 2
    // The start index is 9·(point - 1) + position - 1: here 1, in the second call 9. The identity
    // is reported as status -1, other axes as 0.
    TVStressPointAxes(1, 2, 0, values, r, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(r, (std::array<float, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    // Columns (0, -1, 0), (1, 0, 0), (0, 0, 1): rows of the result.
    const std::array<float, 18> two = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1e-12f, -1, 0, 1, 0, 0, 0, 0, 1};
    TVStressPointAxes(2, 1, 0, two, r, status);
    EXPECT_EQ(status, 0);
    // The comparison is exact, so the 1e-12 in the input has to come back as a true zero.
    EXPECT_EQ(r, (std::array<float, 9>{0, 1, 0, -1, 0, 0, 0, 0, 1}));
}

TEST(PrincipalDirections, EqualLeadingValuesGiveCrossProduct) {
    // Values 5, 5, 1 with the distinct axis along z.
    std::array<double, 9> S = {5, 0, 0, 0, 5, 0, 0, 0, 1};
    std::array<double, 9> d{};
    TVPrincipalDirections(S, std::array<double, 3>{5, 5, 1}, d);
    expect_right_handed_orthonormal(d, 1e-12);
    // Any pair of directions in the xy plane suits the double value 5, so only the third direction
    // is fixed, up to its sign.
    EXPECT_NEAR(std::abs(row(d, 2, 2)), 1.0, 1e-12);
    // S is overwritten by the call, so a caller that still needs the tensor must keep a copy.
    EXPECT_DOUBLE_EQ(S[8], 0.0);  // diagonal keeps S - lambda of the last value (1)
}

}  // namespace
