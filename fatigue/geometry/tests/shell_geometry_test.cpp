// fatigue/geometry/tests/shell_geometry_test.cpp
//
// Local axes, nodal axes of curved shells, the shell mappings and the thick-shell
// Jacobian, with their error reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "fatigue/geometry/shell_geometry.hpp"
#include "fatigue/geometry/small_matrices.hpp"
#include "geometry_test_support.hpp"

namespace {

using ShellGeometry = geometry_test::GeometryTest;

// Tells whether at least one line contains the text. Units are read from their beginning, so lines
// written by earlier cases of the same test count as well.
bool has(const std::vector<std::string>& lines, std::string_view text) {
    return std::any_of(lines.begin(), lines.end(),
                       [text](const std::string& l) { return l.find(text) != std::string::npos; });
}

TEST_F(ShellGeometry, AxesOfTheUnitTriangleAreTheGlobalAxes) {
    const std::vector<double> x = {0, 1, 0}, y = {0, 0, 1}, z = {0, 0, 0};
    std::array<double, 9> t{};
    // Starting from 99 shows that the routine itself sets 0 on success; tests of refusals start
    // from 0 for the same reason.
    std::int32_t ierr = 99;
    DIRC30(t, x, y, z, geometry_test::kReportUnit, 0, ierr);
    EXPECT_EQ(ierr, 0);
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(t[i], i % 4 == 0 ? 1.0 : 0.0) << i;
    // A general triangle: orthonormal rows, X along node 1 to 2, Z normal to the plane.
    const std::vector<double> gx = {1, 3, 2}, gy = {1, 2, 5}, gz = {0, 1, -1};
    DIRC30(t, gx, gy, gz, geometry_test::kReportUnit, 0, ierr);
    EXPECT_EQ(ierr, 0);
    // Axis i is row i of the matrix stored by columns, so its components are three entries apart.
    auto row = [&t](int i) { return std::array<double, 3>{t[i], t[i + 3], t[i + 6]}; };
    auto dot = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
        return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    };
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(dot(row(i), row(j)), i == j ? 1.0 : 0.0, 1e-15);
    // The edge from node 1 to node 2 is (3, 2, 1) - (1, 1, 0) = (2, 1, 1), of length sqrt(6). A
    // product of 1 between unit vectors means the same direction, not just the same line.
    EXPECT_NEAR(dot(row(0), {2 / std::sqrt(6.0), 1 / std::sqrt(6.0), 1 / std::sqrt(6.0)}), 1.0, 1e-15);
    // (1, 4, -1) is the edge from node 1 to node 3. Z is already normal to X, so being normal to
    // this second edge as well makes it normal to the plane.
    EXPECT_NEAR(dot(row(2), {1, 4, -1}), 0.0, 1e-14);
    EXPECT_GT(dot(row(1), {1, 4, -1}), 0.0);  // node 3 on the positive Y side
    EXPECT_TRUE(report().empty());
}

TEST_F(ShellGeometry, DegenerateTriangleAxesAreRefusedThroughThePrintModule) {
    struct Case {
        std::vector<double> x, y;
        const char* second;
        const char* third;
    };
    // In the first case nodes 1 and 2 coincide, so the edge that gives X has no length. In the
    // second the nodes (0, 0), (1, 0) and (2, 0) define X, but the two edges are parallel and
    // leave no normal for Z.
    const std::vector<Case> cases = {
        {{0, 0, 1}, {0, 0, 1}, "               Local X-axis cannot be defined", "               Coinciding nodes"},
        {{0, 1, 2}, {0, 0, 0}, "               Local Z-axis cannot be defined",
         "               Coinciding nodes or three a nodes on a straight line"},
    };
    const std::vector<double> z = {0, 0, 0};
    for (const Case& c : cases) {
        std::array<double, 9> t{};
        std::int32_t ierr = 0;
        DIRC30(t, c.x, c.y, z, geometry_test::kReportUnit, 0, ierr);
        EXPECT_EQ(ierr, -3);
        const std::vector<std::string> print = printed();
        EXPECT_TRUE(has(print, " *** ERROR *** Bad element shape"));
        EXPECT_TRUE(has(print, c.second));
        EXPECT_TRUE(has(print, c.third));
    }
    // The explanation goes to the print unit; standard output receives one empty record per
    // refusal, so two here. The report unit gets three records per refusal, compared in full and
    // in order.
    EXPECT_EQ(standard_output(), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(report(), (std::vector<std::string>{"", " *** ERROR RETURN FROM DIRC30 ", "     ERROR FLAG =   -3",
                                                  "", " *** ERROR RETURN FROM DIRC30 ", "     ERROR FLAG =   -3"}));
}

TEST_F(ShellGeometry, NodalAxesOfAFlatSquareAreTheGlobalAxes) {
    const geometry_test::Element e = geometry_test::reference_element(28);
    // Filled with 9, so an entry that RCOS30 leaves unset cannot pass for a 0 or a 1 of the
    // identity.
    std::vector<double> t(72, 9.0);
    for (std::int32_t n = 1; n <= 8; ++n) {
        const auto f = geometry::detail::node_surface_functions(28, n);
        std::int32_t ierr = 99;
        RCOS30(e.x, e.y, e.z, f.d1, f.d2, f.n, t, 3, n, 8, 0, geometry_test::kReportUnit, 0, ierr);
        EXPECT_EQ(ierr, 0);
        // Node n, axis a, component b is at (n - 1) + 8 * a + 24 * b, the layout for eight nodes.
        for (std::size_t a = 0; a < 3; ++a)
            for (std::size_t b = 0; b < 3; ++b)
                EXPECT_EQ(t[static_cast<std::size_t>(n - 1) + 8 * a + 24 * b], a == b ? 1.0 : 0.0);
    }
}

TEST_F(ShellGeometry, NodalAxesWriteOnlyTheirNodeAndFollowTheTangents) {
    // A cylinder of radius 2 round the x axis: at each node the normal is radial.
    geometry_test::Element e = geometry_test::reference_element(26);
    for (std::size_t k = 0; k < 6; ++k) {
        // y runs from 0 to 1 over the natural triangle, so the angles run from 0 to 0.5. A node at
        // y = 1 moves to y = 2 sin 0.5 = 0.959 and z = 2 cos 0.5 = 1.755, while x stays.
        const double angle = e.y[k] * 0.5;
        e.y[k] = 2.0 * std::sin(angle);
        e.z[k] = 2.0 * std::cos(angle);
    }
    std::vector<double> t(54, 9.0);
    const auto f = geometry::detail::node_surface_functions(26, 2);
    std::int32_t ierr = 99;
    RCOS30(e.x, e.y, e.z, f.d1, f.d2, f.n, t, 3, 2, 6, 0, geometry_test::kReportUnit, 0, ierr);
    EXPECT_EQ(ierr, 0);
    for (std::size_t k = 0; k < 6; ++k)
        if (k != 1) {
            // The entries of the other five nodes must keep the 9 they were filled with: callers
            // build the array node by node, and a stray write would spoil axes already set.
            for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(t[k + 6 * i], 9.0);
        }
    // Node 2 at angle 0.5: the normal is (0, sin 0.5, cos 0.5) up to the quadratic
    // surface's error, axis 1 lies along the first tangent, all three orthonormal.
    auto axis = [&t](std::size_t a) { return std::array<double, 3>{t[1 + 6 * a], t[1 + 6 * a + 18], t[1 + 6 * a + 36]}; };
    // The wide bound covers the gap between the arc and the quadratic surface through its nodes.
    // Orthonormality below does not depend on that gap and is held to 1e-14.
    EXPECT_NEAR(axis(2)[1], std::sin(0.5), 5e-3);
    EXPECT_NEAR(axis(2)[2], std::cos(0.5), 5e-3);
    for (std::size_t a = 0; a < 3; ++a)
        for (std::size_t b = 0; b < 3; ++b) {
            const auto u = axis(a), v = axis(b);
            EXPECT_NEAR(u[0] * v[0] + u[1] * v[1] + u[2] * v[2], a == b ? 1.0 : 0.0, 1e-14);
        }
}

TEST_F(ShellGeometry, NodalAxesOfACollapsedSurfaceAreRefused) {
    geometry_test::Element e = geometry_test::reference_element(28);
    // With y gone, the tangent along the second direction is zero, so the two tangents span no
    // plane and there is no normal.
    std::fill(e.y.begin(), e.y.end(), 0.0);  // all nodes on the x axis
    std::vector<double> t(72);
    const auto f = geometry::detail::node_surface_functions(28, 1);
    std::int32_t ierr = 0;
    RCOS30(e.x, e.y, e.z, f.d1, f.d2, f.n, t, 44, 1, 8, 0, geometry_test::kReportUnit, 0, ierr);
    EXPECT_EQ(ierr, -1);
    const std::vector<std::string> lines = report();
    // Fixed positions pin the layout of the report, here its fourth and sixth records. The element
    // number 44 given in the call must come back in the text.
    EXPECT_EQ(lines[3], " *** ERROR RETURN FROM RCOS30 ***");
    EXPECT_EQ(lines[5], "     ERROR FLAG = -1");
    EXPECT_TRUE(has(lines, "     XG1  = -1.00000E+00"));
    EXPECT_TRUE(has(lines, "  NL1L21  =  1.00000E+00"));
    EXPECT_TRUE(has(lines, "     ELEMENT    44   IN ERROR"));
    EXPECT_EQ(lines.back(), " LEAVING RCOS30 FOR ELEMENT    44");
}

TEST_F(ShellGeometry, CurvedShellPointsLieOffTheMidSurfaceByHalfTheThickness) {
    std::mt19937 rng(8);
    for (std::int32_t type : {26, 28}) {
        SCOPED_TRACE(type);
        geometry_test::Element e = geometry_test::distorted_element(type, rng);
        // ZE 0 gives the mid-surface whatever the thicknesses.
        const std::array<double, 4> n = geometry_test::random_natural(type, rng);
        const geometry_test::Vec3 mid = geometry_test::map_natural(e, {n[0], n[1], 0.0, n[3]});
        // The change stays in e, so the point at ZE +1 and the expected value below both use the
        // tripled thickness.
        for (double& t : e.thk) t *= 3.0;
        EXPECT_LT(geometry_test::distance(geometry_test::map_natural(e, {n[0], n[1], 0.0, n[3]}), mid), 1e-13);
        // ZE +1 at a corner node: the node moved by half its thickness along its normal.
        const geometry::NaturalPoint corner = geometry_test::kind_of(type).positions[0];
        const geometry_test::Vec3 top = geometry_test::map_natural(e, {corner.a, corner.b, 1.0, 1 - corner.a - corner.b});
        std::vector<double> t(9 * e.x.size());
        const auto f = geometry::detail::node_surface_functions(type, 1);
        std::int32_t ierr = 0;
        RCOS30(e.x, e.y, e.z, f.d1, f.d2, f.n, t, 1, 1, e.nodes(), 0, 0, 0, ierr);
        const std::size_t nn = e.x.size();
        // Axis 3 of node 1 starts at 2 * nn, and its next components follow at steps of 3 * nn.
        // The bound on the distance is scaled by the element's size, which varies with the random
        // scale.
        const geometry_test::Vec3 expected = {e.x[0] + e.thk[0] / 2 * t[2 * nn], e.y[0] + e.thk[0] / 2 * t[2 * nn + 3 * nn],
                                              e.z[0] + e.thk[0] / 2 * t[2 * nn + 6 * nn]};
        EXPECT_LT(geometry_test::distance(top, expected), 1e-12 * geometry_test::size_of(e));
    }
}

TEST_F(ShellGeometry, FlatQuadrilateralPointUsesTheElementNormal) {
    const std::vector<double> x = {0, 2, 2, 0}, y = {0, 0, 1, 1}, z = {0, 0, 0, 0}, thk = {0.2, 0.2, 0.4, 0.4};
    double px = 0, py = 0, pz = 0;
    std::int32_t ierr = 99;
    // Traced: xi = 0, eta = 1 is the middle of the edge between nodes 3 and 4, at (1, 1, 0), where
    // the thickness is 0.4. Zeta -1 goes half of that against the normal (0, 0, 1), so z = -0.4 /
    // 2 = -0.2.
    XYZ204(px, py, pz, x, y, z, 0.0, 1.0, -1.0, thk, 1, geometry_test::kReportUnit, 0, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_DOUBLE_EQ(px, 1.0);
    EXPECT_DOUBLE_EQ(py, 1.0);
    EXPECT_DOUBLE_EQ(pz, -0.2);
}

TEST_F(ShellGeometry, ShellMappingsReportTheFailureOfTheirAxes) {
    // XYZ204 through DIRC30: the point is left as it was.
    const std::vector<double> x = {0, 0, 1, 1}, y = {0, 0, 1, 0}, z = {0, 0, 0, 0}, thk = {1, 1, 1, 1};
    double px = 7, py = 8, pz = 9;
    std::int32_t ierr = 0;
    XYZ204(px, py, pz, x, y, z, 0.1, 0.2, 0.3, thk, 21, geometry_test::kReportUnit, 0, ierr);
    EXPECT_EQ(ierr, -3);
    EXPECT_EQ(px, 7.0);
    EXPECT_EQ(py, 8.0);
    EXPECT_EQ(pz, 9.0);
    std::vector<std::string> lines = report();
    EXPECT_TRUE(has(lines, " *** ERROR RETURN FROM XYZ204"));
    EXPECT_TRUE(has(lines, "     THE GLOBAL COORDINATES IN THE POINT:  X=  7.00000E+00Y=  8.00000E+00Z=  9.00000E+00"));
    EXPECT_EQ(lines.back(), " LEAVING XYZ204 FOR ELEMENT NO:  21");
    // XYZ208 through RCOS30: IERR -1 after the nodal report.
    geometry_test::Element e = geometry_test::reference_element(28, 1.0);
    // The collapsed surface makes RCOS30 fail inside XYZ208. Both routines report, and the last
    // record belongs to the outer one.
    std::fill(e.y.begin(), e.y.end(), 0.0);
    XYZ208(px, py, pz, e.x, e.y, e.z, 0.1, 0.2, 0.3, e.thk, 22, geometry_test::kReportUnit, 0, ierr);
    EXPECT_EQ(ierr, -1);
    lines = report();
    EXPECT_TRUE(has(lines, " *** ERROR RETURN FROM RCOS30 ***"));
    EXPECT_TRUE(has(lines, " *** ERROR RETURN FROM XYZ208"));
    EXPECT_EQ(lines.back(), " LEAVING XYZ208 FOR ELEMENT NO:  22");
}

TEST_F(ShellGeometry, ThickShellJacobianOfZeroThicknessIsRefused) {
    geometry_test::Element e = geometry_test::reference_element(28, 0.0);
    std::vector<double> t(72, 0.0);
    // Index k + 8 * 2 + 24 * 2 is axis 3, component 3. The other two axes of each node stay zero.
    for (std::size_t k = 0; k < 8; ++k) t[k + 16 + 48] = 1.0;  // normals (0, 0, 1): T(k, 3, 3)
    std::array<double, 8> n{}, d1{}, d2{};
    std::vector<double> xin, etn;
    for (const auto& p : geometry_test::kind_of(28).positions) xin.push_back(p.a), etn.push_back(p.b);
    ElemShapeHelper6(d1, d2, n, 0.2, 0.1, xin, etn);
    std::array<double, 9> aj{}, inv{};
    double det = 5.0;
    std::int32_t ierr = 0;
    // Without thickness the mapping does not change along zeta, so one row of the matrix is zero
    // and so is the determinant. It was preset to 5 to show that a refusal sets it to 0.
    JACO30(aj, inv, det, d1, d2, n, e.x, e.y, e.z, e.thk, t, 0.0, 31, 8, geometry_test::kReportUnit, 0, ierr);
    EXPECT_EQ(ierr, -3);
    EXPECT_EQ(det, 0.0);
    const std::vector<std::string> lines = report();
    EXPECT_EQ(lines[3], " *** ERROR RETURN FROM JACO30 ***");
    EXPECT_EQ(lines[5], "     ERROR FLAG =  -3");
    EXPECT_EQ(lines[7], "     ELEMENT     31   IN ERROR");
    EXPECT_EQ(lines[9], " LEAVING JACO30 FOR ELEMENT     31");

    // A mirrored element: the magnitude of the determinant, the inverse of the signed matrix.
    e = geometry_test::reference_element(28, 2.0);
    // Negating x turns the first diagonal entry into -1, while the normals in t and half the
    // thickness, 2 / 2 = 1, leave the others at 1. The signed determinant is -1: JACO30 returns
    // its magnitude 1, but the determinant of the inverse, 1 / -1 = -1, keeps the sign.
    for (double& v : e.x) v = -v;
    JACO30(aj, inv, det, d1, d2, n, e.x, e.y, e.z, e.thk, t, 0.0, 31, 8, geometry_test::kReportUnit, 0, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(det, 1.0, 1e-14);
    EXPECT_NEAR(geometry::detail::det3({inv[0], inv[1], inv[2], inv[3], inv[4], inv[5], inv[6], inv[7], inv[8]}), -1.0, 1e-14);
}

}  // namespace
