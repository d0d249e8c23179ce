// fatigue/geometry/tests/triangle_test.cpp
//
// Area and thickness coordinates of the flat triangular shell and the projection
// of a point onto a triangle's shell surface.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "fatigue/geometry/triangle_coordinates.hpp"
#include "fatigue/geometry/triangle_projection.hpp"
#include "geometry_test_support.hpp"

namespace {

using Triangle = geometry_test::GeometryTest;

// The nodes (0,0,0), (1,0,0) and (0,1,0) run counterclockwise seen from +z, so the shell normal is
// +z. The expected signs of ze and of the projected z in the tests below depend on this order.
const std::vector<double> kX = {0, 1, 0}, kY = {0, 0, 1}, kZ = {0, 0, 0};

// With thickness 2 the half thickness is 1, so ze equals z. The area coordinates of (0.25, 0.25)
// are r2 = x = 0.25, r3 = y = 0.25 and r1 = 1 - 0.25 - 0.25 = 0.5.
TEST_F(Triangle, UnitTriangleOfThicknessTwoConvertsBothWays) {
    double r1 = 0, r2 = 0, r3 = 0, ze = 0;
    double x = 0.25, y = 0.25, z = 0.5;
    // Starting from 99 shows that XHZ03 writes 0 itself on success.
    std::int32_t ierr = 99;
    XHZ03(r1, r2, r3, ze, kX, kY, kZ, 2.0, x, y, z, 1, 0, geometry_test::kReportUnit, 0, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(r1, 0.5, 1e-15);
    EXPECT_NEAR(r2, 0.25, 1e-15);
    EXPECT_NEAR(r3, 0.25, 1e-15);
    EXPECT_NEAR(ze, 0.5, 1e-15);
    // ze = -1 selects the face opposite the normal, so z has to change from 0.5 to -1 while x and
    // y stay at 0.25.
    r1 = 0.5, r2 = 0.25, r3 = 0.25, ze = -1.0;
    XHZ03(r1, r2, r3, ze, kX, kY, kZ, 2.0, x, y, z, 1, 1, geometry_test::kReportUnit, 0, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_DOUBLE_EQ(x, 0.25);
    EXPECT_DOUBLE_EQ(y, 0.25);
    EXPECT_DOUBLE_EQ(z, -1.0);
    EXPECT_EQ(r1, 0.5);  // the natural coordinates are inputs here
    EXPECT_TRUE(report().empty());
}

TEST_F(Triangle, BottomFacePointsComeBackAndMisfitCoordinatesAreNotChecked) {
    // The fixed seed gives the same generator sequence in every run, so a failing trial can be
    // repeated.
    std::mt19937 rng(2);
    for (int trial = 0; trial < 20; ++trial) {
        const geometry_test::Element e = geometry_test::distorted_element(25, rng);
        std::array<double, 4> n = geometry_test::random_natural(25, rng);
        // Slot 2 holds the thickness coordinate and slots 0, 1 and 3 the area coordinates, which
        // is why r3 is compared with n[3] below. Setting it to -1 moves the random point onto the
        // bottom face.
        n[2] = -1.0;
        const geometry_test::Vec3 p = geometry_test::map_natural(e, n);
        double r1 = 0, r2 = 0, r3 = 0, ze = 0, x = p[0], y = p[1], z = p[2];
        std::int32_t ierr = 99;
        XHZ03(r1, r2, r3, ze, e.x, e.y, e.z, e.thk[0], x, y, z, 1, 0, geometry_test::kReportUnit, 0, ierr);
        EXPECT_EQ(ierr, 0);
        EXPECT_NEAR(r1, n[0], 1e-10);
        EXPECT_NEAR(r2, n[1], 1e-10);
        EXPECT_NEAR(r3, n[3], 1e-10);
        EXPECT_NEAR(ze, -1.0, 1e-10);
        // And back to the same point.
        XHZ03(r1, r2, r3, ze, e.x, e.y, e.z, e.thk[0], x, y, z, 1, 1, geometry_test::kReportUnit, 0, ierr);
        EXPECT_EQ(ierr, 0);
        // The tolerance grows with the element, since rounding error does; the added 1e-13 is an
        // absolute floor.
        EXPECT_LT(std::hypot(x - p[0], y - p[1], z - p[2]), 1e-12 * geometry_test::size_of(e) + 1e-13);
    }
    // Natural to global takes the coordinates as they are, even when they do not sum to 1.
    double r1 = 1, r2 = 1, r3 = 1, ze = 0, x = 0, y = 0, z = 0;
    std::int32_t ierr = 99;
    // Only the lowest bit of mode picks the direction, so -1 means natural to global just as 1
    // does. With all three coordinates at 1 the result is the plain sum of the nodes, (1, 1).
    XHZ03(r1, r2, r3, ze, kX, kY, kZ, 2.0, x, y, z, 1, -1, geometry_test::kReportUnit, 0, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, 1.0);
}

// The degeneracy bound is relative: here it is 1e-10 * 0.02 * 0.02 * 0.02 = 8e-16, far below the
// volume of 4e-6. A fixed absolute bound could refuse such small elements in metres.
TEST_F(Triangle, RealisticThinShellIsAcceptedAndZeroThicknessRefused) {
    // A 20 mm plate meshed 20 mm by 20 mm, in metres: volume 4e-6.
    const std::vector<double> x = {0, 0.02, 0}, y = {0, 0, 0.02}, z = {0, 0, 0};
    double r1 = 0, r2 = 0, r3 = 0, ze = 0, px = 0.005, py = 0.005, pz = 0.01;
    std::int32_t ierr = 99;
    // pz = 0.01 is half the thickness, so the point lies on the upper face and ze is 1.
    XHZ03(r1, r2, r3, ze, x, y, z, 0.02, px, py, pz, 1, 0, geometry_test::kReportUnit, 0, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(r1, 0.5, 1e-13);
    EXPECT_NEAR(ze, 1.0, 1e-13);
    // Zero thickness makes both the volume and its bound 0, so the refusal with -2 depends on the
    // comparison being "at most" and not "less than".
    XHZ03(r1, r2, r3, ze, x, y, z, 0.0, px, py, pz, 1, 0, geometry_test::kReportUnit, 0, ierr);
    EXPECT_EQ(ierr, -2);
    // A sliver: the volume is far below the bound of its edges.
    const std::vector<double> sx = {0, 1, 2}, sy = {0, 0, 1e-12};
    XHZ03(r1, r2, r3, ze, sx, sy, z, 1.0, px, py, pz, 1, 0, geometry_test::kReportUnit, 0, ierr);
    EXPECT_EQ(ierr, -3);  // DIRC30 already refuses the axes
}

// A negative thickness turns the half-thickness vector against the normal. The determinant becomes
// 0.5 * -2 = -1, while DIRC30, which is given only the nodes, still succeeds.
TEST_F(Triangle, NegativeVolumeIsRefusedAndReportedByDirection) {
    struct Case {
        std::int32_t mode, ipsw;
        bool reported;
    };
    // A negative ipsw silences the report only for global to natural (mode 0); in the other
    // direction the report is written regardless.
    for (const Case c : {Case{0, -1, false}, Case{0, 0, true}, Case{1, -1, true}}) {
        // Report lines pile up over the cases, so each case looks only at what was added after
        // this count.
        const std::size_t before = report().size();
        double r1 = 0.1, r2 = 0.2, r3 = 0.7, ze = 0.3, x = 4, y = 5, z = 6;
        std::int32_t ierr = 0;
        XHZ03(r1, r2, r3, ze, kX, kY, kZ, -2.0, x, y, z, 77, c.mode, geometry_test::kReportUnit, c.ipsw, ierr);
        EXPECT_EQ(ierr, -1);
        const std::array<double, 7> after = {r1, r2, r3, ze, x, y, z};
        // A refused call leaves the coordinates of both directions as they were, hence the exact
        // comparison.
        EXPECT_EQ(after, (std::array<double, 7>{0.1, 0.2, 0.7, 0.3, 4, 5, 6}));
        const std::vector<std::string> lines = report();
        EXPECT_EQ(lines.size() > before, c.reported) << "mode " << c.mode << " ipsw " << c.ipsw;
        if (c.reported) {
            // The report opens with a blank line at index before, so its first text is one further
            // on.
            EXPECT_EQ(lines[before + 1], " *** ERROR RETURN FROM XHZ03");
            EXPECT_EQ(lines[before + 2], "     ERROR FLAG =  -1");
            EXPECT_EQ(lines[before + 3], "     WITH INPUT PARAMETERS:");
            EXPECT_EQ(lines.back(), " LEAVING SUBROUTINE XHZ03");
        }
    }
}

// Surface 1 lies half the thickness against the normal and surface 2 half along it; 0 returns the
// point unchanged. The height of 5 drops out, and the side follows the node order, not the side
// the point is on.
TEST_F(Triangle, ProjectionOntoEitherSurface) {
    struct Case {
        std::vector<double> x, y;
        std::int32_t surface;
        std::array<double, 3> expected;
    };
    // The expected offset is 0.2 / 2 in single precision, matching the float comparison below.
    const double tenth = static_cast<double>(0.1f);
    const std::vector<Case> cases = {
        {{0, 1, 0}, {0, 0, 1}, 1, {0.25, 0.25, -tenth}},
        {{0, 1, 0}, {0, 0, 1}, 2, {0.25, 0.25, tenth}},
        {{0, 1, 0}, {0, 0, 1}, 0, {0.25, 0.25, 5.0}},
        {{0, 0, 1}, {0, 1, 0}, 2, {0.25, 0.25, -tenth}},  // reversed order: normal along -z
    };
    for (const Case& c : cases) {
        std::array<double, 3> out{};
        std::int32_t status = 42;
        TVLOC3(5, c.surface, c.x, c.y, kZ, 0.2, 0.25, 0.25, 5.0, out, status);
        EXPECT_EQ(status, 42);  // not written on success
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(static_cast<float>(out[i]), static_cast<float>(c.expected[i]));
    }
    // A point in the plane goes half the thickness below it.
    std::array<double, 3> out{};
    std::int32_t status = 0;
    // The distance to the plane is 0 here, so the side can come only from the normal.
    TVLOC3(5, 1, kX, kY, kZ, 0.2, 0.3, 0.1, 0.0, out, status);
    EXPECT_FLOAT_EQ(static_cast<float>(out[2]), -0.1f);
    EXPECT_TRUE(messages().empty());
}

TEST_F(Triangle, ProjectionRefusesNodesThatDoNotSpanATriangle) {
    struct Case {
        std::vector<double> x, y;
    };
    const std::vector<Case> cases = {
        {{0, 1, 2}, {0, 0, 0.00005}},  // angle at node 1 about 2.5e-5 rad
        {{0, 0, 1}, {0, 0, 1}},        // nodes 1 and 2 coincide
        {{0, 1, 0}, {0, 0, 0}},        // nodes 1 and 3 coincide
        {{1, 1, 1}, {1, 1, 1}},        // all three
        {{0, 1, 3}, {0, 1, 3}},        // on one line
    };
    for (const Case& c : cases) {
        // The preset values show that a refusal leaves the output alone.
        std::array<double, 3> out = {7, 8, 9};
        std::int32_t status = 0;
        TVLOC3(123, 1, c.x, c.y, kZ, 0.2, 0.25, 0.25, 5.0, out, status);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(out, (std::array<double, 3>{7, 8, 9}));
        for (double v : out) EXPECT_FALSE(std::isnan(v));
    }
    const std::vector<std::string> lines = messages();
    // Each refusal writes two lines. ASSERT stops the test here on a short list, before the
    // indexing below.
    ASSERT_EQ(lines.size(), 2 * cases.size());
    EXPECT_EQ(lines[0], " ERROR MESSAGE FROM TVLOC3:");
    EXPECT_EQ(lines[1], " Element    123 does not span a triangle");
}

// The edges meet at 45 degrees, so v is not itself an axis. Their cross product points along z
// with length 0.707 and has to be scaled to 1; the second axis is then z cross u, which is y.
TEST_F(Triangle, TriangleAxesAreOrthonormalWithTheNormalOfTheEdges) {
    const std::array<float, 3> u = {1.0f, 0.0f, 0.0f};
    const float s = std::sqrt(0.5f);
    const std::array<float, 3> v = {s, s, 0.0f};
    std::array<float, 9> r{};
    std::int32_t status = 5;
    TVTRAX(u, v, r, status);
    EXPECT_EQ(status, 0);
    const std::array<float, 9> identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (std::size_t i = 0; i < 9; ++i) EXPECT_NEAR(r[i], identity[i], 1e-7f) << i;
}

}  // namespace
