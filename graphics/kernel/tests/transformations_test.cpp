// graphics/kernel/tests/transformations_test.cpp
//
// Transformations, the transformation stack, windows and viewports and the matrix
// helpers, checked against plain 4 x 4 products written here in double precision.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include "graphics/kernel/tests/graphics_test_support.hpp"
#include "graphics/kernel/transformations.hpp"

using namespace graphics_test;

namespace {

// A reference matrix, row-major: m[i][j] is row i, column j.
using Ref = std::array<std::array<double, 4>, 4>;

Ref identity() {
    Ref m{};
    for (int i = 0; i < 4; ++i) m[i][i] = 1.0;
    return m;
}
// Points are column vectors, so in a * b the right factor b acts first. The sums build up in r,
// which has to start at zero.
Ref product(const Ref& a, const Ref& b) {
    Ref r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k) r[i][j] += a[i][k] * b[k][j];
    return r;
}
// The shift stands in the last column, where the fourth coordinate 1 of a point picks it up.
Ref translation(double dx, double dy, double dz) {
    Ref m = identity();
    m[0][3] = dx;
    m[1][3] = dy;
    m[2][3] = dz;
    return m;
}
// Element [3][3] stays 1. If it were scaled too, the division in apply would cancel the whole
// effect.
Ref scaling(double s) {
    Ref m = identity();
    for (int i = 0; i < 3; ++i) m[i][i] = s;
    return m;
}
// Adds a fourth coordinate of 1 and divides by the resulting one, so perspective matrices work
// too. The matrix must not make that coordinate zero.
std::array<double, 3> apply(const Ref& m, std::array<double, 3> p) {
    const double v[4] = {p[0], p[1], p[2], 1.0};
    double r[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r[i] += m[i][j] * v[j];
    return {r[0] / r[3], r[1] / r[3], r[2] / r[3]};
}
// The package stores a matrix column by column: row i, column j goes to 4 * j + i, so the x shift
// m[0][3] lands at index 12. Values are rounded to float on the way, which from_package cannot
// undo.
ZelgMatrix to_package(const Ref& m) {
    ZelgMatrix z{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) z[static_cast<std::size_t>(4 * j + i)] = static_cast<float>(m[i][j]);
    return z;
}
Ref from_package(const ZelgMatrix& z) {
    Ref m{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] = z[static_cast<std::size_t>(4 * j + i)];
    return m;
}

std::array<float, 3> transformed(float x, float y, float z) {
    std::array<float, 3> r{};
    TRFPNT(x, y, z, r[0], r[1], r[2]);
    return r;
}

void expect_point(const std::array<float, 3>& got, const std::array<double, 3>& want, double tol = 1e-5) {
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(got[static_cast<std::size_t>(a)], want[static_cast<std::size_t>(a)], tol) << "axis " << a;
}

using Transformations = GraphicsTest;

TEST_F(Transformations, CompositionModeDecidesWhichActsFirst) {
    // Mode 0: the new transformation acts first (scaling before the translation).
    XLAT3(1, 0, 0);
    // Axis 0 scales all three axes. With the scaling first, x = 1 becomes 2 and then 3; in mode 1
    // below the shift comes first, giving 2 and then 4.
    SCAL(2, 0);
    expect_point(transformed(1, 0, 0), apply(product(translation(1, 0, 0), scaling(2)), {1, 0, 0}));
    expect_point(transformed(1, 0, 0), {3, 0, 0});

    // Mode 1: it acts after the ones already present.
    IDEN();
    MODTRN(1);
    XLAT3(1, 0, 0);
    SCAL(2, 0);
    expect_point(transformed(1, 0, 0), apply(product(scaling(2), translation(1, 0, 0)), {1, 0, 0}));
    expect_point(transformed(1, 0, 0), {4, 0, 0});
}

TEST_F(Transformations, SingleTransformationsMapPointsAsSpecified) {
    struct Case {
        const char* what;
        void (*set)();
        std::array<float, 3> in;
        std::array<double, 3> out;
    };
    // The perspective case has its centre at distance 10: a point at z = 5 is enlarged by 10 / (10
    // - 5) = 2 on all three axes, z included, so (1, 1, 5) goes to (2, 2, 10).
    const Case cases[] = {
        {"translation", [] { XLAT3(1, 2, 3); }, {0, 0, 0}, {1, 2, 3}},
        {"rotation about z", [] { ROTAD(90, 3); }, {1, 0, 0}, {0, 1, 0}},
        {"rotation about x", [] { ROTAD(90, 1); }, {0, 1, 0}, {0, 0, 1}},
        {"rotation about y", [] { ROTAD(90, 2); }, {0, 0, 1}, {1, 0, 0}},
        {"scaling of one axis", [] { SCAL(3, 2); }, {1, 1, 1}, {1, 3, 1}},
        {"view along z", [] { AXON(0, 0, 1); }, {0.3f, -0.7f, 2}, {0.3, -0.7, 2}},
        {"view along y, z", [] { AXON(0, 1, 0); }, {0, 0, 1}, {0, -1, 0}},
        {"view along y, y", [] { AXON(0, 1, 0); }, {0, 1, 0}, {0, 0, 1}},
        {"perspective", [] { PERS(0, 0, 10); }, {1, 1, 5}, {2, 2, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before has set; otherwise the transformations would pile up.
        IDEN();
        c.set();
        expect_point(transformed(c.in[0], c.in[1], c.in[2]), c.out);
    }
}

TEST_F(Transformations, ComposedMatrixEqualsTheReferenceProduct) {
    // A fixed seed gives the same matrices on every run, so a failure can be repeated.
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(-2.0, 2.0);
    Ref a{}, b{};
    for (auto& row : a)
        for (double& v : row) v = u(gen);
    for (auto& row : b)
        for (double& v : row) v = u(gen);
    TRAN(to_package(a));
    // TRAN replaces the current matrix and COMP puts the new one on its right, as the default mode
    // 0 asks. The random bottom rows make sure that all sixteen elements take part.
    COMP(to_package(b));
    ZelgMatrix saved{};
    SAVTRN(saved);
    const Ref want = product(a, b);
    const Ref got = from_package(saved);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(got[i][j], want[i][j], 1e-5);
}

TEST_F(Transformations, InverseOfWellConditionedMatricesGivesTheIdentity) {
    std::mt19937 gen(12345);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int trial = 0; trial < 50; ++trial) {
        Ref m{};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) m[i][j] = u(gen) * (trial % 3 == 0 ? 100.0 : 1.0);
        // The other three entries of a row add up to less than 3, while the diagonal lies between
        // 3 and 5, or a hundred times that in every third trial. A matrix so dominated by its
        // diagonal has an inverse.
        for (int i = 0; i < 4; ++i) m[i][i] += 4.0 * (trial % 3 == 0 ? 100.0 : 1.0);  // well conditioned
        ZelgMatrix inverse = to_package(m);
        // A starting value that is neither success nor refusal shows that G1MINV really sets the
        // status.
        std::int32_t status = 99;
        G1MINV(inverse, status);
        ASSERT_EQ(status, 0);
        // G1MINV has overwritten its argument, so the original is converted again. It goes through
        // float because that rounded matrix is the one that was inverted.
        const Ref p = product(from_package(inverse), from_package(to_package(m)));
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) EXPECT_NEAR(p[i][j], i == j ? 1.0 : 0.0, 1e-5) << trial;
    }
}

TEST_F(Transformations, SingularMatrixIsRefused) {
    Ref m = identity();
    m[2][2] = 0.0;  // a zero column
    ZelgMatrix z = to_package(m);
    const ZelgMatrix before = z;
    std::int32_t status = 0;
    G1MINV(z, status);
    EXPECT_EQ(status, -1);
    // A refused matrix stays as it was, which also lets z be used again as the current
    // transformation below.
    EXPECT_EQ(z, before);

    TRAN(z);
    float x = 0, y = 0, w = 0;
    // G1MINV only returns a status, but INVPNT has no result to give and ends the program. Error
    // 50 passes the status -1 on in entry 5.
    EXPECT_EQ(stop_status([&] { INVPNT(1, 1, 2, 3, x, y, w); }), 1);
    const auto r = reports();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0], 50);
    EXPECT_EQ(r[0][1], 3);
    EXPECT_EQ(r[0][5], -1);
}

TEST_F(Transformations, InversePointUndoesTheTransformation) {
    PERS(3, -4, 5);
    ROTAD(30, 2);
    XLAT3(0.5f, 0.25f, -1);
    const std::array<float, 3> t = transformed(0.2f, 0.4f, -0.3f);
    std::array<float, 3> back{};
    // The first argument 1 has the inverse worked out from the current transformation. This call
    // must come before the one with 0, which uses the inverse left by it.
    INVPNT(1, t[0], t[1], t[2], back[0], back[1], back[2]);
    expect_point(back, {0.2, 0.4, -0.3}, 1e-4);
    INVPNT(0, t[0], t[1], t[2], back[0], back[1], back[2]);  // the kept inverse
    expect_point(back, {0.2, 0.4, -0.3}, 1e-4);
}

TEST_F(Transformations, StackRestoresTransformationFlagAndMode) {
    XLAT3(1, 2, 3);
    MODTRN(1);
    BGNTRN();
    IDEN();
    MODTRN(0);
    ROTAD(45, 1);
    // Everything changed since BGNTRN is dropped: the mode is 1 again, and the origin goes to (1,
    // 2, 3) as if neither IDEN nor the rotation had happened.
    ENDTRN();
    ZelgPackageState& s = graphics::zelg_state();
    EXPECT_EQ(s.transformMode, 1);
    EXPECT_TRUE(zelg_is_true(s.transformActive));
    expect_point(transformed(0, 0, 0), {1, 2, 3});
    EXPECT_TRUE(reports().empty());
}

TEST_F(Transformations, StackOverflowAndUnderflowAreWarnings) {
    ZelgPackageState& s = graphics::zelg_state();
    // Ending on an empty stack gives the first report and must leave the depth at 0, since ten
    // levels still fit afterwards.
    ENDTRN();
    for (int i = 0; i < 10; ++i) BGNTRN();
    EXPECT_EQ(s.transformDepth, 10);
    BGNTRN();
    EXPECT_EQ(s.transformDepth, 10);
    const auto r = reports();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0][0], 16);
    EXPECT_EQ(r[0][1], 2);
    // Both reports carry error 16; entry 3 tells them apart, 36 for the end without a begin and 35
    // for the eleventh begin.
    EXPECT_EQ(r[0][3], 36);
    EXPECT_EQ(r[1][0], 16);
    EXPECT_EQ(r[1][3], 35);
    EXPECT_EQ(r[1][5], 10);
}

TEST_F(Transformations, WindowAxisOfNearlyZeroSizeIsRefusedFromThatAxis) {
    ZelgPackageState& s = graphics::zelg_state();
    WINDW3(std::array<float, 6>{0, 4, 0, 2, -1, 1});
    // A millionth of the extent 4. The character size follows the window as well: 4 * 0.0125 wide
    // and 2 * 0.025 high.
    EXPECT_FLOAT_EQ(s.pointTolerance, 4.0e-6f);
    EXPECT_FLOAT_EQ(s.textAttr[2], 4 * 0.0125f);
    EXPECT_FLOAT_EQ(s.textAttr[3], 2 * 0.025f);
    // x is too small: nothing changes.
    WINDW(std::array<float, 4>{3, 3 + 5e-7f, 10, 20});
    // Floats near 3 are about 2.4e-7 apart, so the two bounds passed really differ. The axis is
    // refused for being too small, not just for being zero.
    EXPECT_EQ(s.window[0], 0.0f);
    EXPECT_EQ(s.window[1], 4.0f);
    EXPECT_EQ(s.window[2], 0.0f);
    // y is too small: x is already changed, the rest is not.
    WINDW(std::array<float, 4>{5, 7, 10, 10});
    // The axes are handled in the order x, y, so x has its new bounds and its centre 6 before y is
    // refused. The character size is still that of the first window.
    EXPECT_EQ(s.window[0], 5.0f);
    EXPECT_EQ(s.windowSizeCentre[1], 6.0f);
    EXPECT_EQ(s.window[2], 0.0f);
    EXPECT_FLOAT_EQ(s.textAttr[2], 4 * 0.0125f);
    const auto r = reports();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0][0], 15);
    // Entry 5 is the position, counted from 1, of the lower bound of the refused axis: 1 for x and
    // 3 for y.
    EXPECT_EQ(r[0][5], 1);
    EXPECT_EQ(r[1][5], 3);

    VPORT(std::array<float, 4>{0.2f, 0.2f, 0, 1});
    EXPECT_EQ(reports().size(), 3u);
    EXPECT_EQ(s.viewportKind, 0);
}

TEST_F(Transformations, ViewportAndWindowConversionsAreInverse) {
    WINDW3(std::array<float, 6>{-10, 30, 5, 6, 0, 100});
    VPORT(std::array<float, 4>{0.1f, 0.6f, 0.25f, 0.75f});
    float vx = 0, vy = 0, vz = 0;
    NDCWND(20, 5.5f, 50, vx, vy, vz);
    // x = 20 lies (20 + 10) / 40 = 0.75 of the way across the window, and the viewport is 0.5 wide
    // from 0.1, which gives 0.475.
    EXPECT_NEAR(vx, 0.1 + 0.5 * 0.75, 1e-6);
    EXPECT_NEAR(vy, 0.5, 1e-6);
    // The viewport was given without z bounds, so z runs from 0 to 1 and 50 of 100 becomes 0.5.
    EXPECT_NEAR(vz, 0.5, 1e-6);
    float wx = 0, wy = 0, wz = 0;
    WNDNDC(vx, vy, vz, wx, wy, wz);
    EXPECT_NEAR(wx, 20, 1e-4);
    EXPECT_NEAR(wy, 5.5, 1e-5);
    EXPECT_NEAR(wz, 50, 1e-4);
    std::array<float, 6> w{};
    WNDINQ(w);
    EXPECT_EQ(w[1], 30.0f);
}

TEST_F(Transformations, ViewDirectionOfZeroLengthEndsTheProgram) {
    // A direction of length zero cannot be brought to unit length, so AXON ends the program with
    // error 11.
    EXPECT_EQ(stop_status([] { AXON(0, 0, 0); }), 1);
    EXPECT_EQ(reports().at(0)[0], 11);
}

}  // namespace
