// fatigue/geometry/tests/shell_location_test.cpp
//
// Point location in shell elements: the pinned cases of the passes, round trips
// on distorted shells of every type on both surfaces, the surface codes, the
// surface rule of the 6-node triangle, points outside, and the check that a pass
// which only seems converged is not taken for a result.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "fatigue/geometry/geometry_context.hpp"
#include "fatigue/geometry/shell_location.hpp"
#include "fatigue/geometry/solid_jacobians.hpp"
#include "geometry_test_support.hpp"

namespace {

using geometry_test::Element;
using geometry_test::Vec3;
using geometry_test::expect_near3;

// The three status fields start at 9, which differs from every outcome the tests expect (0, -1,
// -3, -50), so an output that the call leaves unwritten shows up as a failure instead of passing
// for success.
struct Located {
    double xi = 0, et = 0, ze = 0;
    std::array<double, 3> point{};
    std::array<double, 4> natural{};
    std::int32_t moved = 9, noconv = 9, status = 9;
};

// Runs one location through XHZ230 and returns the outputs whatever the status, so a test checks
// status before it relies on the coordinates. The element number is fixed at 9, the number that
// the expected report lines quote.
Located locate(const Element& e, const Vec3& p, std::int32_t surface = 0, std::string_view kind = "Id-hot",
               double tol = 1e-4, double eps = 1e-6) {
    Located r;
    // EPS goes in before TOL, the reverse of the order in which locate takes them. Both are
    // doubles, so a swap would compile and quietly change the tolerances.
    XHZ230(r.xi, r.et, r.ze, r.point, surface, e.x, e.y, e.z, e.thk, p[0], p[1], p[2], eps, tol, kind, e.type,
           9, e.nodes(), geometry_test::kReportUnit, 0, r.noconv, r.natural, r.moved, r.status);
    return r;
}

// A flat 8-node square [-1, 1]^2 whose mid-side nodes 2 and 6 sit at x = delta:
// x(xi) = xi + delta (1 - xi^2) folds beyond xi = 1 / (2 delta).
Element folded_square(double delta) {
    Element e = geometry_test::reference_element(28, 0.2);
    // Index 1 is node 2 on one xi edge and index 5 is node 6 on the opposite one. Both move by the
    // same delta, otherwise the fold would depend on eta. With delta = 0.25 the fold lies at xi =
    // 2, where x = 2 + 0.25 (1 - 4) = 1.25 is the largest x the mapping reaches.
    e.x[1] = delta;
    e.x[5] = delta;
    return e;
}

// The rows of the table take this type by reference, which is how a check written outside a TEST_F
// body reaches report() and messages().
class ShellLocation : public geometry_test::GeometryTest {};

struct PinnedCase {
    const char* name;
    // A check returns nothing, so a failed ASSERT inside it ends that row alone and the loop in
    // PinnedCases goes on with the next one.
    std::function<void(ShellLocation&)> check;
};

// Rows that need a distorted element seed a generator of their own, so a row can be added, removed
// or moved without changing the geometry of the others.
std::vector<PinnedCase> pinned_cases() {
    return {
        {"InsideEightNodeShellLocatesInOnePass",
         [](ShellLocation&) {
             std::mt19937 rng(1);
             const Element e = geometry_test::distorted_element(28, rng);
             const Vec3 p = geometry_test::map_natural(e, {0.3, -0.6, 0.4, 0});
             const Located r = locate(e, p);
             EXPECT_EQ(r.status, 0);
             EXPECT_EQ(r.moved, 0);
             EXPECT_NEAR(r.xi, 0.3, 1e-9);
             EXPECT_NEAR(r.et, -0.6, 1e-9);
             EXPECT_NEAR(r.ze, 0.4, 1e-9);
             // Exact equality is meant: for an inside point the natural coordinates are the very
             // values returned in xi, et and ze, and the fourth slot of a quadrilateral is 0.
             EXPECT_EQ(r.natural, (std::array<double, 4>{r.xi, r.et, r.ze, 0.0}));
             expect_near3(r.point, p, 1e-9);
         }},
        {"PointBeyondAnEdgeIsMovedOntoItAndKeepsItsNaturalCoordinates",
         [](ShellLocation& t) {
             std::mt19937 rng(2);
             const Element e = geometry_test::distorted_element(24, rng);
             const Vec3 p = geometry_test::map_natural(e, {1.2, 0.1, -0.3, 0});
             // The point lies 0.2 beyond the edge xi = 1, well past even the widened TOL of 0.05,
             // so it has to be moved.
             const Located r = locate(e, p, 0, "Id-hot", 0.05);
             EXPECT_EQ(r.status, 0);
             EXPECT_EQ(r.moved, -1);
             // The moved coordinate is compared exactly because it has to land on the edge, not
             // merely near it. natural[0] still gives 1.2, the position of the given point.
             EXPECT_EQ(r.xi, 1.0);
             EXPECT_NEAR(r.natural[0], 1.2, 1e-9);
             expect_near3(r.point, geometry_test::map_natural(e, {1.0, 0.1, -0.3, 0}), 1e-9);
             EXPECT_TRUE(t.report().empty());
         }},
        {"TopSurfaceOfAnEightNodeShellBecomesItsNaturalPoint",
         [](ShellLocation&) {
             std::mt19937 rng(3);
             const Element e = geometry_test::distorted_element(28, rng);
             // Surface code 2 asks for the top surface, ze = 1. The point starts at mid-thickness
             // and keeps its xi and et; moved stays 0, since a change of surface on request does
             // not count as moving the point.
             const Located r = locate(e, geometry_test::map_natural(e, {-0.4, 0.2, 0.0, 0}), 2);
             EXPECT_EQ(r.status, 0);
             EXPECT_EQ(r.moved, 0);
             EXPECT_EQ(r.ze, 1.0);
             EXPECT_NEAR(r.xi, -0.4, 1e-9);
             EXPECT_NEAR(r.natural[2], 1.0, 1e-12);
             expect_near3(r.point, geometry_test::map_natural(e, {-0.4, 0.2, 1.0, 0}), 1e-9);
         }},
        {"TopSurfaceOfASixNodeShellKeepsTheNaturalPointOfTheLocatingPass",
         [](ShellLocation&) {
             std::mt19937 rng(4);
             const Element e = geometry_test::distorted_element(26, rng);
             // For triangles the natural array holds L1, L2, ze and L3 in that order, here with
             // 0.2 + 0.5 + 0.3 = 1.
             const Located r = locate(e, geometry_test::map_natural(e, {0.2, 0.5, 0.0, 0.3}), 2);
             EXPECT_EQ(r.status, 0);
             EXPECT_EQ(r.ze, 1.0);
             // ze is 1 for the requested surface, yet natural[2] still gives the mid-thickness
             // position at which the point was found. Code that wants the surface must read ze.
             EXPECT_NEAR(r.natural[2], 0.0, 1e-9);
             EXPECT_NEAR(r.natural[3], 0.3, 1e-9);
             expect_near3(r.point, geometry_test::map_natural(e, {0.2, 0.5, 1.0, 0.3}), 1e-9);
         }},
        {"SixNodeShellCarriesABottomSurfacePointToTheTopSurfaceAskedFor",
         [](ShellLocation&) {
             std::mt19937 rng(5);
             const Element e = geometry_test::distorted_element(26, rng);
             // Starting on the far surface makes the location cross the whole thickness, so a
             // result that merely kept the given point would fail.
             const Vec3 bottom = geometry_test::map_natural(e, {0.3, 0.3, -1.0, 0.4});
             const Located up = locate(e, bottom, 2);
             EXPECT_EQ(up.status, 0);
             EXPECT_EQ(up.ze, 1.0);
             expect_near3(up.point, geometry_test::map_natural(e, {0.3, 0.3, 1.0, 0.4}), 1e-9);
             // Code 1 on a point already on the bottom surface has to leave it where it is, up to
             // rounding.
             const Located stay = locate(e, bottom, 1);
             EXPECT_EQ(stay.status, 0);
             EXPECT_NEAR(stay.ze, -1.0, 1e-9);
             expect_near3(stay.point, bottom, 1e-9);
         }},
        {"ThreeNodeShellBottomSurfaceIsTheFootMovedByHalfTheFirstThickness",
         [](ShellLocation&) {
             // The thicknesses differ so that the result shows which one counts: half of the first
             // gives z = -0.1, half of either other would give -0.25.
             const Element e = {25, {0, 2, 0}, {0, 0, 2}, {0, 0, 0}, {0.2, 0.5, 0.5}};
             // The height 3.0 does not enter the result. The foot of the point is (0.5, 0.5, 0),
             // with L2 = L3 = 0.5 / 2 = 0.25 and so L1 = 0.5.
             const Located r = locate(e, {0.5, 0.5, 3.0}, 1);
             EXPECT_EQ(r.status, 0);
             EXPECT_NEAR(r.ze, -1.0, 1e-6);
             EXPECT_NEAR(r.xi, 0.5, 1e-6);
             EXPECT_FLOAT_EQ(static_cast<float>(r.point[2]), -0.1f);
             EXPECT_FLOAT_EQ(static_cast<float>(r.point[0]), 0.5f);
             // Both outcomes are accepted: the point is taken as it is, or it is moved, and then
             // ze must be exactly -1.
             EXPECT_TRUE(r.moved == 0 || r.ze == -1.0);
         }},
        {"ThreeNodeShellPointJustOutsideAnEdgeIsMovedOntoIt",
         [](ShellLocation&) {
             const Element e = {25, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, {0.1, 0.1, 0.1}};
             // L1 = -0.001, L2 = 0.6, L3 = 0.401 at mid-thickness.
             const Located r = locate(e, {0.6, 0.401, 0.0});
             EXPECT_EQ(r.status, 0);
             EXPECT_EQ(r.moved, -1);
             // L1 is set to exactly 0 and the other two are divided by their sum 1.001, which
             // brings the total back to 1: 0.6 / 1.001 = 0.5994. The natural array keeps the
             // unscaled -0.001 and 0.401.
             EXPECT_EQ(r.xi, 0.0);
             EXPECT_NEAR(r.et, 0.6 / 1.001, 1e-12);
             EXPECT_NEAR(r.natural[0], -0.001, 1e-12);
             EXPECT_NEAR(r.natural[3], 0.401, 1e-12);
             expect_near3(r.point, {0.6 / 1.001, 0.401 / 1.001, 0.0}, 1e-12);
         }},
        {"LocateOnlyTakesAPointFarOutsideAsItIs",
         [](ShellLocation&) {
             const Element e = {24, {0, 4, 4, 0}, {0, 0, 2, 2}, {0, 0, 0, 0}, {0.2, 0.2, 0.2, 0.2}};
             // Code -2 locates without moving: xi = (10 - 2) / 2 = 4 lies far outside, yet moved
             // stays 0. ze comes from the half thickness, 0.05 / 0.1 = 0.5.
             const Located r = locate(e, {10.0, 1.0, 0.05}, -2);
             EXPECT_EQ(r.status, 0);
             EXPECT_EQ(r.moved, 0);
             EXPECT_NEAR(r.xi, 4.0, 1e-9);
             EXPECT_NEAR(r.ze, 0.5, 1e-9);
             expect_near3(r.point, {10.0, 1.0, 0.05}, 1e-9);
         }},
        {"AuxiliaryPointIsPushedOutwardByOneOverNineTenths",
         [](ShellLocation&) {
             const Element e = {24, {0, 4, 4, 0}, {0, 0, 2, 2}, {0, 0, 0, 0}, {0.2, 0.2, 0.2, 0.2}};
             const Located r = locate(e, {3.0, 1.0, 0.0}, -2, "Id-aux");  // natural (0.5, 0, 0)
             EXPECT_EQ(r.status, 0);
             // The divisor is 0.9 in single precision. It differs from the double 0.9 by about
             // 2.4e-8, which shifts the quotient by about 1.5e-8, far more than the 1e-12 allowed
             // here.
             EXPECT_NEAR(r.xi, 0.5 / static_cast<double>(0.9f), 1e-12);
             EXPECT_NEAR(r.xi, 0.5556, 5e-5);
             EXPECT_NEAR(r.et, 0.0, 1e-14);
             EXPECT_NEAR(r.ze, 0.0, 1e-14);
             // The point follows the pushed coordinate: x = 2 + 2 * 0.5556 = 3.111 and not the
             // given 3.0.
             expect_near3(r.point, {2.0 + 2.0 * r.xi, 1.0, 0.0}, 1e-12);
         }},
        {"APassThatCannotConvergeHitsTheIterationLimit",
         [](ShellLocation& t) {
             // x ends at 1.25 on this element, so no xi maps to 5. The exit writes no report;
             // status -50 and noconv -1 carry the failure.
             const Located r = locate(folded_square(0.25), {5.0, 0.0, 0.0});
             EXPECT_EQ(r.status, -50);
             EXPECT_EQ(r.noconv, -1);
             EXPECT_TRUE(t.report().empty());
         }},
        {"JacobianFailureEndsThroughTheErrorExit",
         [](ShellLocation& t) {
             const Element e = geometry_test::reference_element(28, 0.0);  // no thickness
             const Located r = locate(e, {0.1, 0.2, 0.0});
             EXPECT_EQ(r.status, -3);
             const std::vector<std::string> lines = t.report();
             // JACO30 reports first with 10 lines and TVX230 follows with 7, so index 13 is the
             // fourth line of the second block. The ASSERT also guards the indexing below.
             ASSERT_EQ(lines.size(), 10u + 7u);
             EXPECT_EQ(lines[3], " *** ERROR RETURN FROM JACO30 ***");
             EXPECT_EQ(lines[13], " *** ERROR RETURN FROM TVX230 ***");
             EXPECT_EQ(lines[14], "     ERROR FLAG =  -3");
             EXPECT_EQ(lines[16], " LEAVING TVX230 FOR (SHELL) ELEMENT NO:     9 OF TYPE:    28");
         }},
        {"DegenerateTriangleProjectionIsReportedAndTheLocationGoesOn",
         [](ShellLocation& t) {
             // The nodes lie almost on one line: the cross product of two edges is 1 * 0.00005.
             // The location still ends with status 0, and the notice is read through messages().
             const Element e = {25, {0, 1, 2}, {0, 0, 0.00005}, {0, 0, 0}, {0.01, 0.01, 0.01}};
             const Located r = locate(e, {1.0, 0.00001, 0.001}, 2);
             EXPECT_EQ(r.status, 0);
             const std::vector<std::string> lines = t.messages();
             ASSERT_EQ(lines.size(), 2u);
             EXPECT_EQ(lines[1], " Element      9 does not span a triangle");
         }},
    };
}

TEST_F(ShellLocation, PinnedCases) {
    for (const PinnedCase& c : pinned_cases()) {
        SCOPED_TRACE(c.name);
        // All rows share one fixture object, because GoogleTest builds a new one per TEST_F and
        // not per row. Without these resets the line counts of a row would include the output of
        // earlier rows.
        geometry::reset_geometry_context();
        clear_report();
        shown_.clear();
        pending_.clear();
        c.check(*this);
    }
}

TEST_F(ShellLocation, AnOscillationBetweenTwoEqualStepsIsNotAResult) {
    // At xi = 0 the mapping gives x = 0.25 with slope 1, so Newton steps by +4 to xi = 4. There x
    // = 4 + 0.25 (1 - 16) = 0.25 again, with slope -1, so the next step is -4, back to 0.
    const Located r = locate(folded_square(0.25), {4.25, 0.0, 0.0});
    EXPECT_EQ(r.status, -50);
    EXPECT_EQ(r.noconv, -1);
    EXPECT_TRUE(report().empty());
}

TEST_F(ShellLocation, RandomPointsOfDistortedShellsComeBackOnBothSurfaces) {
    std::mt19937 rng(91);
    for (std::int32_t type : {24, 25, 26, 28}) {
        SCOPED_TRACE(type);
        for (int element = 0; element < 15; ++element) {
            const Element e = geometry_test::distorted_element(type, rng);
            const double size = geometry_test::size_of(e);
            for (int point = 0; point < 15; ++point) {
                std::array<double, 4> n = geometry_test::random_natural(type, rng);
                // Of the 15 points, 0, 5 and 10 go to the bottom and 1, 6 and 11 to the top; the
                // other nine keep their random ze. Points exactly on a surface must not be taken
                // for outside ones because of rounding.
                if (point % 5 == 0) n[2] = -1.0;  // on the bottom surface
                if (point % 5 == 1) n[2] = 1.0;   // on the top surface
                const Vec3 p = geometry_test::map_natural(e, n);
                const Located r = locate(e, p);
                ASSERT_EQ(r.status, 0);
                EXPECT_EQ(r.moved, 0);
                EXPECT_EQ(r.noconv, 0);
                for (int i = 0; i < 4; ++i) EXPECT_NEAR(r.natural[i], n[i], 1e-6) << "coordinate " << i;
                // The bound scales with the element, so it asks for the same relative accuracy
                // whatever size the generator gives.
                EXPECT_LT(geometry_test::distance(p, r.point), 1e-6 * size);
            }
        }
    }
}

TEST_F(ShellLocation, SurfaceCodesLandOnTheRequestedSurface) {
    std::mt19937 rng(92);
    for (std::int32_t type : {24, 25, 26, 28}) {
        SCOPED_TRACE(type);
        for (int element = 0; element < 10; ++element) {
            const Element e = geometry_test::distorted_element(type, rng);
            // The flat triangle projects in single precision.
            double reach = geometry_test::size_of(e);
            // Single precision rounds relative to the magnitude of the coordinates, not to the
            // element size. A small triangle far from the origin therefore needs a tolerance based
            // on its largest coordinate.
            for (double v : e.x) reach = std::max(reach, std::fabs(v));
            for (double v : e.y) reach = std::max(reach, std::fabs(v));
            for (double v : e.z) reach = std::max(reach, std::fabs(v));
            const double tolerance = type == 25 ? 2e-6 * reach : 1e-6 * geometry_test::size_of(e);
            for (double from : {-1.0, 1.0}) {
                std::array<double, 4> n = geometry_test::random_natural(type, rng);
                n[2] = from;
                const Vec3 p = geometry_test::map_natural(e, n);
                for (std::int32_t code : {1, 2}) {
                    const Located r = locate(e, p, code);
                    ASSERT_EQ(r.status, 0);
                    const double to = code == 1 ? -1.0 : 1.0;
                    // ze is the height divided by the half thickness, so the single-precision
                    // error of the flat triangle grows in thin shells and needs the wider 1e-3.
                    EXPECT_NEAR(r.ze, to, type == 25 ? 1e-3 : 1e-9) << "from " << from << " code " << code;
                    std::array<double, 4> target = n;
                    target[2] = to;
                    EXPECT_LT(geometry_test::distance(geometry_test::map_natural(e, target), r.point), tolerance)
                        << "from " << from << " code " << code;
                }
            }
        }
    }
}

TEST_F(ShellLocation, PointsOutsideAreReportedOutside) {
    std::mt19937 rng(93);
    struct Case {
        std::int32_t type;
        std::array<double, 4> natural;
    };
    // Each row leaves its element through an edge or through the thickness. In the triangle rows
    // the first, second and fourth numbers still add up to 1, as in 0.7 + 0.5 - 0.2, so they name
    // a real point of the plane.
    const std::vector<Case> cases = {
        {24, {1.2, 0.0, 0.0, 0}}, {24, {0.0, 0.0, 1.4, 0}}, {28, {-0.5, -1.15, 0.2, 0}},
        {26, {0.7, 0.5, 0.0, -0.2}}, {26, {-0.1, 0.5, 0.3, 0.6}}, {25, {0.3, 0.3, 1.5, 0.4}},
        {25, {0.6, 0.6, 0.0, -0.2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const Element e = geometry_test::distorted_element(c.type, rng, 0.04);
        const Located r = locate(e, geometry_test::map_natural(e, c.natural));
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.moved, -1);
        // The natural coordinates of the point tell where it lies; the located point is on the element.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(r.natural[i], c.natural[i], 1e-6) << i;
        // inside starts as false, so CHCK30 itself has to declare the moved point inside. The
        // margin of 1e-9 leaves room for rounding alone.
        bool inside = false;
        std::int32_t ierr = 0;
        CHCK30(inside, r.xi, r.et, r.ze, 1e-9, c.type, 1, geometry_test::kReportUnit, 0, ierr);
        EXPECT_TRUE(inside);
    }
}

TEST_F(ShellLocation, ShellMemoryIsKeptApartFromTheSolidOne) {
    std::mt19937 rng(94);
    const Element e = geometry_test::distorted_element(24, rng);
    // 0.5 is a marker that no converged pass would leave behind. If the shell routine wrote to the
    // solid entry, the exact comparison below would fail.
    geometry::geometry_context().solid_location.epsq = 0.5;
    locate(e, geometry_test::map_natural(e, {0.1, 0.2, 0.3, 0}));
    EXPECT_EQ(geometry::geometry_context().solid_location.epsq, 0.5);
    EXPECT_LT(geometry::geometry_context().shell_location.epsq, 1e-6);
}

}  // namespace

namespace {

TEST_F(ShellLocation, RestartsEndAtTheirLimitWhenTheToleranceIsBelowTheMargin) {
    const Element e = geometry_test::reference_element(26, 2.0);
    // L1 = -5e-7 is within the moving margin EPS = 1e-6, so moving leaves it in place, but it is
    // outside TOL = 0, so the point keeps being judged outside until the restarts run out.
    const Located r = locate(e, {-5e-7, 0.5, 0.25}, 0, "Id-hot", 0.0, 1e-6);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.noconv, 0);
    EXPECT_EQ(r.moved, -1);
    const std::vector<std::string> lines = report();
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[3], " *** ERROR RETURN FROM TVX230 ***");
    EXPECT_EQ(lines[4], "     ERROR FLAG =   0");
    // The text speaks of values not converging, although noconv and status are both 0: the Newton
    // pass did converge and only the restarts ran out. moved = -1 is what tells a caller.
    EXPECT_EQ(lines[5], "    NOT POSSIBLE TO FIND XI, ET AND ZE. VALUES NOT CONVERGING. XI,ET,ZE:");
    EXPECT_EQ(lines[10], "");
    EXPECT_EQ(lines[11], " LEAVING TVX230 FOR (SHELL) ELEMENT NO:     9 OF TYPE:    26");
}

}  // namespace
