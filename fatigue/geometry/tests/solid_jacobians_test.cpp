// fatigue/geometry/tests/solid_jacobians_test.cpp
//
// The inside test, the solid Jacobi matrices and the direct inversion of the
// 4-node tetrahedron with its handedness test.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "fatigue/geometry/solid_jacobians.hpp"
#include "fatigue/geometry/solid_shapes.hpp"
#include "geometry_test_support.hpp"

namespace {

using SolidJacobians = geometry_test::GeometryTest;

TEST_F(SolidJacobians, InsideTestWidensEachDomainByItsTolerance) {
    // A NaN must count as outside even with a tolerance as wide as 0.5. Comparisons with NaN are
    // false, so the test has to ask whether each bound holds; asking whether one is broken would
    // let NaN through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::int32_t type;
        double xi, et, ze, e;
        bool inside;
    };
    // Coordinates that run from -1 to 1 widen by 2e and those that run from 0 to 1 by e. So 1.015
    // with e = 0.01 is inside a type 21 brick (bound 1.02) but outside a type 32 prism (bound
    // 1.01). Sums follow the same rule: 0.4 + 0.605 = 1.005 passes and 0.4 + 0.62 = 1.02 does not.
    const std::vector<Case> cases = {
        {33, 0.5, 0.5, 0.0, 0.0, true},
        {33, 0.5, 0.5, 0.01, 0.0, false},  // beyond the face RL4 = 0
        {33, 0.5, 0.5, 0.01, 0.01, true},
        {31, -0.005, 0.5, 0.5, 0.01, true},
        {31, -0.02, 0.5, 0.5, 0.01, false},
        {21, 1.015, 0.0, 0.0, 0.01, true},   // bound 1 + 2e = 1.02
        {21, 1.025, 0.0, 0.0, 0.01, false},
        {20, 0.0, -1.02, 0.0, 0.01, true},
        {24, 0.0, 0.0, -1.03, 0.01, false},
        {28, 1.0, 1.0, 1.0, 0.0, true},      // bounds are inclusive
        {32, 1.015, 0.0, 0.0, 0.01, false},  // bound 1 + e = 1.01
        {30, 0.4, 0.605, 0.0, 0.01, true},   // XI + ET within 1 + e
        {25, 0.4, 0.62, 0.0, 0.01, false},
        {26, 0.3, 0.3, -1.015, 0.01, true},  // ZE runs from -1 to 1: 2e
        {21, nan, 0.0, 0.0, 0.5, false},
        {32, 0.2, nan, 0.0, 0.5, false},
        {33, 0.2, 0.2, nan, 0.5, false},
    };
    for (const Case& c : cases) {
        // inside starts as the opposite of the expected answer and ierr as 99, so a call that
        // writes neither cannot pass.
        bool inside = !c.inside;
        std::int32_t ierr = 99;
        CHCK30(inside, c.xi, c.et, c.ze, c.e, c.type, 1, geometry_test::kReportUnit, 0, ierr);
        EXPECT_EQ(inside, c.inside) << "type " << c.type << " at " << c.xi << ", " << c.et << ", " << c.ze;
        EXPECT_EQ(ierr, 0);
    }
    // Being outside is an ordinary answer, not an error, so nothing is reported for those rows
    // either.
    EXPECT_TRUE(report().empty());
}

// A refused type returns false together with ierr -1, so a caller that looks at the answer alone
// would take the point for an outside one.
TEST_F(SolidJacobians, InsideTestRefusesTypesOutsideTheLibrary) {
    for (std::int32_t type : {0, 27}) {
        bool inside = true;
        std::int32_t ierr = 0;
        CHCK30(inside, 0.0, 0.0, 0.0, 0.1, type, 17, geometry_test::kReportUnit, 0, ierr);
        EXPECT_FALSE(inside);
        EXPECT_EQ(ierr, -1);
    }
    const std::vector<std::string> lines = report();
    // Each refusal writes 10 lines and the report accumulates, so index 17 is the line of the
    // second call that matches index 7 of the first.
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[3], " *** ERROR RETURN FROM CHCK30 ***");
    EXPECT_EQ(lines[5], "     ERROR FLAG =  -1");
    EXPECT_EQ(lines[7], " LEAVING CHCK30 FOR (SOLID) ELEMENT NO:    17 OF TYPE:     0");
    EXPECT_EQ(lines[9], "      LMATCH= 0");
    EXPECT_EQ(lines[17], " LEAVING CHCK30 FOR (SOLID) ELEMENT NO:    17 OF TYPE:    27");
}

// A 20-node brick mirrored in x: its node order runs the other way round.
geometry_test::Element mirrored(std::int32_t type) {
    // Negating x at each node flips the sign of the Jacobi determinant and keeps its size: 1 in
    // the reference elements used below becomes -1. The node numbering itself is unchanged.
    geometry_test::Element e = geometry_test::reference_element(type);
    for (double& x : e.x) x = -x;
    return e;
}

TEST_F(SolidJacobians, GeneralSolidJacobianAcceptsAMirroredElement) {
    const geometry_test::Element e = mirrored(20);
    std::array<double, 20> d1{}, d2{}, d3{};
    // The derivatives must be evaluated first, since JACI31 takes them as input. The mirrored cube
    // maps linearly, so the expected values hold at any natural point.
    ElemHex20Deriv(d1, d2, d3, 0.2, -0.3, 0.4);
    std::array<double, 9> aj{}, inv{};
    double det = 0.0;
    std::int32_t ierr = 99;
    JACI31(aj, inv, det, d1, d2, d3, e.x, e.y, e.z, 5, 20, geometry_test::kReportUnit, 0, ierr);
    EXPECT_EQ(ierr, 0);
    // JACI31 returns the size of the determinant but the signed matrix and inverse. The mirroring
    // therefore shows in aj[0] = -1 and not in det.
    EXPECT_NEAR(det, 1.0, 1e-14);  // the magnitude
    EXPECT_NEAR(aj[0], -1.0, 1e-14);
    EXPECT_NEAR(inv[0], -1.0, 1e-14);  // the inverse of the signed matrix
    EXPECT_TRUE(report().empty());
}

TEST_F(SolidJacobians, GeneralSolidJacobianRefusesAVanishingDeterminant) {
    geometry_test::Element e = geometry_test::reference_element(31);
    // With z = 0 at each node all derivatives of z vanish, so the determinant is exactly zero. det
    // starts at 7 to show that the call writes it on the error path too.
    std::fill(e.z.begin(), e.z.end(), 0.0);  // flattened
    std::array<double, 10> d1{}, d2{}, d3{};
    ElemTet10Deriv(d1, d2, d3, 0.25, 0.25, 0.25, 0.25);
    std::array<double, 9> aj{}, inv{};
    double det = 7.0;
    std::int32_t ierr = 0;
    JACI31(aj, inv, det, d1, d2, d3, e.x, e.y, e.z, 8, 10, geometry_test::kReportUnit, 0, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(det, 0.0);
    EXPECT_TRUE(report_has("  *ENTERING*JACI31  FOR ELEMENT      8 :"));
    EXPECT_TRUE(report_has("     THE DERIVATIVES OF THE SHAPE FUNCTION WITH RESPECT TO ETTA (DNET):"));
    EXPECT_TRUE(report_has(" *** ERROR RETURN FROM JACI31 *** - THE DETERMINANT IS NUMERICALLY ZERO"));
    EXPECT_TRUE(report_has("     ERROR FLAG=  -1"));
    EXPECT_TRUE(report_has("  *LEAVING*JACI31* FOR ELEMENT:     8"));
}

// TPJA30 keeps the sign of the determinant and refuses a negative one, unlike JACI31 above, which
// accepts a mirrored element.
TEST_F(SolidJacobians, PrismJacobianRefusesAMirroredPrism) {
    std::array<double, 18> dn{};
    // The shape derivatives depend on the natural point and not on the nodes, so one evaluation
    // serves both the good and the mirrored prism.
    TPDE30(dn, 0.3, 0.3, 0.0, 4, 0, 0);
    std::array<double, 9> inv{};
    double det = 0.0;
    std::int32_t ierr = 0;
    const geometry_test::Element good = geometry_test::reference_element(32);
    TPJA30(good.x, good.y, good.z, dn, 1, det, inv, 4, geometry_test::kReportUnit, 0, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(det, 1.0, 1e-14);
    const geometry_test::Element bad = mirrored(32);
    TPJA30(bad.x, bad.y, bad.z, dn, 1, det, inv, 4, geometry_test::kReportUnit, 0, ierr);
    EXPECT_EQ(ierr, -1);
    // The signed determinant is still returned with the error.
    EXPECT_NEAR(det, -1.0, 1e-14);
    EXPECT_TRUE(report_has(" *** ERROR RETURN FROM TPJA30"));
    EXPECT_TRUE(report_has("     ERROR FLAG =  -1"));
    EXPECT_TRUE(report_has("     DERIVATIVES OF THE SHAPE FUNCTIONS : "));
    EXPECT_TRUE(report_has("     IOPT      :     1"));
}

TEST_F(SolidJacobians, EightNodeBrickJacobianGivesTheInverseOnlyForAPositiveDeterminant) {
    const geometry_test::Element good = geometry_test::reference_element(21);
    std::array<double, 9> inv{};
    // The fill value 5 makes it visible whether the routine touched the inverse at all.
    inv.fill(5.0);
    double det = 0.0;
    ElemHex8Jacobian(inv, good.x, good.y, good.z, 0.3, 0.1, -0.6, det, 0);
    EXPECT_NEAR(det, 1.0, 1e-15);
    EXPECT_EQ(inv[0], 5.0);  // IOPT 0: no inverse
    const geometry_test::Element bad = mirrored(21);
    // For a determinant that is not positive the routine has no error flag and writes no report;
    // it sets the inverse to zero. The caller has to look at det before it uses inv.
    ElemHex8Jacobian(inv, bad.x, bad.y, bad.z, 0.3, 0.1, -0.6, det, 1);
    EXPECT_NEAR(det, -1.0, 1e-15);
    for (double v : inv) EXPECT_EQ(v, 0.0);
    EXPECT_TRUE(report().empty());
}

// The four nodes (0,0,0), (1,0,0), (0,1,0), (0,0,1): right-handed.
struct Tetrahedron {
    // For these nodes the volume coordinates can be read off the point: r2 = x, r3 = y, r4 = z and
    // r1 = 1 - x - y - z. The point (0.2, 0.3, 0.1) thus gives r1 = 0.4.
    std::vector<double> x = {0, 1, 0, 0}, y = {0, 0, 1, 0}, z = {0, 0, 0, 1};
};

TEST_F(SolidJacobians, TetrahedronCoordinatesWithTheHandednessWarning) {
    const Tetrahedron t;
    double r1 = 0, r2 = 0, r3 = 0, r4 = 0;
    std::int32_t ierr = 99;
    XHZ04(r1, r2, r3, r4, t.x, t.y, t.z, 0.2, 0.3, 0.1, 12, geometry_test::kReportUnit, 0, ierr);
    // Right-handed nodes bring a warning but no error: ierr is 0 and the coordinates are correct.
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(r1, 0.4, 1e-15);
    EXPECT_NEAR(r2, 0.2, 1e-15);
    EXPECT_NEAR(r3, 0.3, 1e-15);
    EXPECT_NEAR(r4, 0.1, 1e-15);
    const std::vector<std::string> lines = report();
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], " LEAVING SUBROUTINE XHZ04");
    EXPECT_EQ(lines[2], "     WITH INPUT PARAMETERS:");
    EXPECT_EQ(lines[3], " XGP, YGP, ZGP:   2.00000E-01  3.00000E-01  1.00000E-01");
    EXPECT_EQ(lines[4], "     X-COORD  :   0.00000E+00  1.00000E+00  0.00000E+00  0.00000E+00");
    EXPECT_EQ(lines[7], "     IEL      :    12");
    EXPECT_EQ(lines[11], " *** WARNING FROM XHZ04 - ABOVE 'GLOBAL' BASIS 4-NODED TETRAHEDRON ELEMENT IS");
    EXPECT_EQ(lines[12], "                          DEFINED RIGHT-HANDED. THE CORRECT IS LEFT-HANDED. THIS");
    EXPECT_EQ(lines[13], "                          MAY BE A PROBLEM. IT MAY BE MORE ELEMENTS AS WELL.");
    EXPECT_EQ(lines[14], "");
    EXPECT_EQ(lines[15], "");

    // Nodes 2 and 3 swapped: left-handed, the coordinates of those nodes swap, no warning.
    Tetrahedron s;
    // Swapping x and y is enough, because z is 0 at both nodes.
    std::swap(s.x[1], s.x[2]);
    std::swap(s.y[1], s.y[2]);
    XHZ04(r1, r2, r3, r4, s.x, s.y, s.z, 0.2, 0.3, 0.1, 12, geometry_test::kReportUnit, 0, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(r1, 0.4, 1e-15);
    EXPECT_NEAR(r2, 0.3, 1e-15);
    EXPECT_NEAR(r3, 0.2, 1e-15);
    EXPECT_NEAR(r4, 0.1, 1e-15);
    // The count is still 16 because the report accumulates and the left-handed call adds nothing
    // to it.
    EXPECT_EQ(report().size(), 16u);
    // left starts as false, becomes true and then false again, so each call has to change it.
    bool left = false;
    CHLR30(s.x, s.y, s.z, 12, geometry_test::kReportUnit, 0, left);
    EXPECT_TRUE(left);
    CHLR30(t.x, t.y, t.z, 12, geometry_test::kReportUnit, 0, left);
    EXPECT_FALSE(left);
}

TEST_F(SolidJacobians, CoplanarTetrahedronIsRefused) {
    Tetrahedron t;
    // Node 4 moves to (1, 1, 0), into the plane of the other three. The volume is then zero and
    // the coordinates have no solution.
    t.z[3] = 0.0;
    t.x[3] = 1.0;
    t.y[3] = 1.0;
    double r1 = 9, r2 = 9, r3 = 9, r4 = 9;
    std::int32_t ierr = 0;
    XHZ04(r1, r2, r3, r4, t.x, t.y, t.z, 0.2, 0.3, 0.0, 3, geometry_test::kReportUnit, 0, ierr);
    EXPECT_EQ(ierr, -2);
    const std::vector<std::string> lines = report();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1], " *** ERROR RETURN FROM XHZ04");
    EXPECT_EQ(lines[2], "     ERROR FLAG =  -2");
    EXPECT_EQ(lines.back(), " LEAVING SUBROUTINE XHZ04");
    // The handedness test of such nodes reports its vanishing triple product.
    bool left = false;
    CHLR30(t.x, t.y, t.z, 3, geometry_test::kReportUnit, 0, left);
    // CHLR30 answers left-handed even when the triple product is zero, so a true result does not
    // prove that the element has a volume.
    EXPECT_TRUE(left);
    EXPECT_TRUE(report_has("     ERROR FLAG =  -2  SCALAR PRODUCT:   0.00000E+00"));
    EXPECT_EQ(report().back(), " LEAVING SUBROUTINE CHLR30");
}

TEST_F(SolidJacobians, MatrixPrintShowsBlocksOfSixColumns) {
    std::vector<double> a(2 * 7);
    // The values run down the columns: a[0] = 1 and a[1] = 2 are rows 1 and 2 of column 1, and
    // column 7 holds 13 and 14.
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<double>(i + 1);
    ElemMatrixPrint(a, 2, 7, geometry_test::kReportUnit);
    const std::vector<std::string> lines = report();
    // Seven columns need two blocks, six and one, of four lines each. A row label takes 5
    // characters and each column 21, so the heading 7 ends at character 26.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1].size(), 5u + 6u * 21u);
    EXPECT_EQ(lines[2].substr(0, 5), "    1");
    EXPECT_EQ(lines[2].substr(5, 21), "  0.1000000000000E+01");
    EXPECT_EQ(lines[3].substr(5, 21), "  0.2000000000000E+01");
    EXPECT_EQ(lines[5], std::string(25, ' ') + "7");
    EXPECT_EQ(lines[7], "    2  0.1400000000000E+02");
}

}  // namespace
