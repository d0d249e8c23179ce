// fatigue/geometry/tests/solid_location_test.cpp
//
// Point location in solid elements: the pinned cases of the passes, round trips
// on distorted elements of every solid type, points outside, and the check that a
// pass which only seems converged is not taken for a result.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "fatigue/geometry/geometry_context.hpp"
#include "fatigue/geometry/solid_jacobians.hpp"
#include "fatigue/geometry/solid_location.hpp"
#include "geometry_test_support.hpp"

namespace {

using geometry_test::Element;
using geometry_test::Vec3;
using geometry_test::expect_near3;

// The shell tests define a struct of the same name. Both sit in unnamed namespaces, so they do not
// clash when the tests are linked into one program.
struct Located {
    double xi = 0, et = 0, ze = 0;
    std::array<double, 3> point{};
    std::array<double, 4> natural{};
    std::int32_t moved = 9, noconv = 9, status = 9;
};

// Fills in what the tests hold fixed: element number 7, which the expected report lines quote, the
// report unit and the default tolerances. Solids have no thickness, so none is passed.
Located locate(const Element& e, const Vec3& p, std::int32_t face = 0, std::string_view kind = "Id-hot",
               double tol = 1e-4, double eps = 1e-6) {
    Located r;
    // The outputs come in the order natural, moved, noconv, status, while XHZ230 for shells takes
    // noconv, natural, moved, status. moved and noconv have the same type, so a mix-up would
    // compile.
    XHZ330(r.xi, r.et, r.ze, r.point, face, e.x, e.y, e.z, p[0], p[1], p[2], eps, tol, kind, e.type, 7,
           e.nodes(), geometry_test::kReportUnit, 0, r.natural, r.moved, r.noconv, r.status);
    return r;
}

// A 20-node brick [-1, 1]^3 whose four mid-edge nodes of the xi edges sit at
// x = delta: x(xi) = xi + delta (1 - xi^2), y = eta, z = zeta. Beyond the fold at
// xi = 1 / (2 delta) no point maps to x > delta + 1 / (4 delta).
Element folded_brick(double delta) {
    Element e = geometry_test::reference_element(20);
    // Indices 1, 5, 13 and 17 are nodes 2, 6, 14 and 18. All four must move together, or x would
    // also depend on eta and zeta. With delta = 0.25 the mapping reaches no x above 0.25 + 1 =
    // 1.25.
    for (std::size_t k : {1u, 5u, 13u, 17u}) e.x[k] = delta;
    return e;
}

// An 8-node brick that is a parallelepiped (its mapping is affine).
Element parallelepiped() {
    Element e = geometry_test::reference_element(21);
    for (std::size_t k = 0; k < 8; ++k) {
        // The old coordinates are copied first because each new one mixes several of them; e.x[k]
        // is already overwritten when e.z[k] needs its old value.
        const double a = e.x[k], b = e.y[k], c = e.z[k];
        // The determinant of this map is 2 * 1.5 - 0.3 * 0.08 = 2.976. It must stay positive if
        // the numbers are changed, since the location refuses an 8-node brick with a negative one.
        e.x[k] = 2.0 * a + 0.3 * b + 5.0;
        e.y[k] = 1.5 * b - 0.2 * c;
        e.z[k] = 0.4 * a + c - 1.0;
    }
    return e;
}

// Gives the checks in the table a fixture type whose report() they can call.
class SolidLocation : public geometry_test::GeometryTest {};

// The pinned cases, one row each: the element, the point and its face code and
// kind, and what must come out.
struct PinnedCase {
    const char* name;
    // The check receives the running fixture, so its expectations see the lines captured for that
    // row.
    std::function<void(SolidLocation&)> check;
};

std::vector<PinnedCase> pinned_cases() {
    return {
        {"InsideTwentyNodeBrickLocatesInOnePass",
         [](SolidLocation&) {
             std::mt19937 rng(1);
             const Element e = geometry_test::distorted_element(20, rng);
             const Vec3 p = geometry_test::map_natural(e, {0.3, -0.4, 0.6, 0});
             const Located r = locate(e, p);
             EXPECT_EQ(r.status, 0);
             EXPECT_EQ(r.moved, 0);
             EXPECT_EQ(r.noconv, 0);
             EXPECT_NEAR(r.xi, 0.3, 1e-9);
             EXPECT_NEAR(r.et, -0.4, 1e-9);
             EXPECT_NEAR(r.ze, 0.6, 1e-9);
             // The natural array must repeat the returned values bit for bit, with 0 in the fourth
             // slot, which a brick does not use.
             EXPECT_EQ(r.natural, (std::array<double, 4>{r.xi, r.et, r.ze, 0.0}));
             expect_near3(r.point, p, 1e-9);
         }},
        {"PointBeyondAFaceIsMovedOntoItInOneRestart",
         [](SolidLocation& t) {
             std::mt19937 rng(2);
             const Element e = geometry_test::distorted_element(21, rng);
             const Vec3 p = geometry_test::map_natural(e, {1.2, 0.3, -0.5, 0});
             const Located r = locate(e, p);
             EXPECT_EQ(r.status, 0);
             EXPECT_EQ(r.moved, -1);
             // The coordinate is put exactly on the face. Here natural[0] is the moved value 1.0
             // as well, whereas the shell routine keeps the 1.2 of the given point, so the given
             // position cannot be recovered from this result.
             EXPECT_EQ(r.xi, 1.0);
             EXPECT_NEAR(r.et, 0.3, 1e-9);
             EXPECT_NEAR(r.ze, -0.5, 1e-9);
             EXPECT_EQ(r.natural[0], 1.0);
             EXPECT_NEAR(r.natural[1], 0.3, 1e-9);
             EXPECT_EQ(r.natural[3], 0.0);
             expect_near3(r.point, geometry_test::map_natural(e, {1.0, 0.3, -0.5, 0}), 1e-9);
             EXPECT_TRUE(t.report().empty());
         }},
        {"FaceSixOfATwentyNodeBrickIsItsTopFace",
         [](SolidLocation&) {
             std::mt19937 rng(3);
             const Element e = geometry_test::distorted_element(20, rng);
             // The point lies inside at zeta = 0.1. Asking for a face changes that one coordinate
             // to 1, keeps xi and eta, and leaves moved at 0.
             const Located r = locate(e, geometry_test::map_natural(e, {-0.2, 0.7, 0.1, 0}), 6);
             EXPECT_EQ(r.status, 0);
             EXPECT_EQ(r.moved, 0);
             EXPECT_NEAR(r.xi, -0.2, 1e-9);
             EXPECT_NEAR(r.et, 0.7, 1e-9);
             EXPECT_EQ(r.ze, 1.0);
             EXPECT_NEAR(r.natural[2], 1.0, 1e-12);
             EXPECT_NEAR(r.natural[0], -0.2, 1e-9);
             expect_near3(r.point, geometry_test::map_natural(e, {-0.2, 0.7, 1.0, 0}), 1e-9);
         }},
        {"EightNodeBrickNumbersItsFacesItsOwnWay",
         [](SolidLocation&) {
             std::mt19937 rng(4);
             const Element e = geometry_test::distorted_element(21, rng);
             const Vec3 p = geometry_test::map_natural(e, {0.1, 0.2, 0.3, 0});
             // In this numbering face 6 is zeta = -1 and face 1 is zeta = 1, while face 6 of the
             // 20-node brick above is zeta = 1. A face code therefore has no meaning without the
             // element type. Code 7 leaves the point where it is.
             const std::vector<std::pair<std::int32_t, std::array<double, 3>>> faces = {
                 {6, {0.1, 0.2, -1}}, {1, {0.1, 0.2, 1}}, {2, {0.1, 1, 0.3}}, {3, {-1, 0.2, 0.3}},
                 {4, {0.1, -1, 0.3}}, {5, {1, 0.2, 0.3}}, {7, {0.1, 0.2, 0.3}}};
             for (const auto& [face, expected] : faces) {
                 const Located r = locate(e, p, face);
                 EXPECT_EQ(r.status, 0) << face;
                 EXPECT_NEAR(r.xi, expected[0], 1e-9) << face;
                 EXPECT_NEAR(r.et, expected[1], 1e-9) << face;
                 EXPECT_NEAR(r.ze, expected[2], 1e-9) << face;
             }
         }},
        {"PrismCornerCodeGivesTheCornerNode",
         [](SolidLocation&) {
             std::mt19937 rng(5);
             const Element e = geometry_test::distorted_element(32, rng);
             // With this code the position of the point inside the prism no longer matters: L1 =
             // 0, L2 = 1 and zeta = -1 are the coordinates of node 2, stored at index 1. They are
             // set and not iterated, hence the exact comparisons.
             const Located r = locate(e, geometry_test::map_natural(e, {0.2, 0.3, 0.4, 0.5}), 413);
             EXPECT_EQ(r.status, 0);
             EXPECT_EQ(r.xi, 0.0);
             EXPECT_EQ(r.et, 1.0);
             EXPECT_EQ(r.ze, -1.0);
             expect_near3(r.point, {e.x[1], e.y[1], e.z[1]}, 1e-12);
         }},
        {"PointOutsideATenNodeTetrahedronIsReportedWithoutRestart",
         [](SolidLocation& t) {
             std::mt19937 rng(6);
             const Element e = geometry_test::distorted_element(31, rng);
             // The volume coordinates add up to 1, 0.5 + 0.4 + 0.3 - 0.2, and the negative fourth
             // one puts the point outside.
             const Located r = locate(e, geometry_test::map_natural(e, {0.5, 0.4, 0.3, -0.2}));
             EXPECT_EQ(r.status, 0);
             EXPECT_EQ(r.noconv, 0);
             // A tetrahedron point is flagged but not moved, so xi keeps its 0.5. status and
             // noconv are both 0 despite the wording of the report; a caller learns from moved
             // that the point is outside.
             EXPECT_EQ(r.moved, -1);
             EXPECT_NEAR(r.xi, 0.5, 1e-9);
             const std::vector<std::string> lines = t.report();
             ASSERT_EQ(lines.size(), 13u);
             EXPECT_EQ(lines[3], " *** ERROR RETURN FROM XHZ330 ***");
             EXPECT_EQ(lines[5], "     ERROR FLAG =   0");
             EXPECT_EQ(lines[6], "    NOT POSSIBLE TO FIND XI, ET AND ZE. VALUES NOT CONVERGING. XI,ET,ZE:");
             EXPECT_EQ(lines[7].substr(0, 17), "      5.00000E-01");
             EXPECT_EQ(lines[8], "    FOR POINT WITH COORDINATES X,Y AND Z:");
             EXPECT_EQ(lines[10], "    IF NODE IS FOUND LATER IN ANOTHER ELEMENT, DISREGARD THIS ERROR MESSAGE.");
             EXPECT_EQ(lines[12], " LEAVING XHZ330 FOR (SOLID) ELEMENT NO:     7 OF TYPE:    31");
         }},
        {"CentroidOfAFourNodeTetrahedronInOneDirectSolve",
         [](SolidLocation& t) {
             // Nodes 2 and 3 are (0,1,0) and (1,0,0). In the opposite order the nodes would be
             // right-handed, XHZ04 would write its warning, and the check for an empty report
             // would fail.
             const Element e = {33, {0, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}};  // left-handed
             const Located r = locate(e, {0.25, 0.25, 0.25});
             EXPECT_EQ(r.status, 0);
             EXPECT_EQ(r.moved, 0);
             EXPECT_NEAR(r.xi, 0.25, 1e-15);
             EXPECT_NEAR(r.et, 0.25, 1e-15);
             EXPECT_NEAR(r.ze, 0.25, 1e-15);
             EXPECT_NEAR(r.natural[3], 0.25, 1e-15);
             EXPECT_EQ(r.point, (std::array<double, 3>{0.25, 0.25, 0.25}));
             EXPECT_TRUE(t.report().empty());
         }},
        {"PointJustOutsideAFourNodeTetrahedronKeepsItsDirectCoordinates",
         [](SolidLocation&) {
             const Element e = {33, {0, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}};
             // Volume coordinates (0.4, 0.31, 0.3, -0.01): the fourth just below zero.
             const Vec3 p = geometry_test::map_natural(e, {0.4, 0.31, 0.3, -0.01});
             // The default TOL of 1e-4 does not cover -0.01, so moved is -1. The coordinates and
             // the point still come back as they were found.
             const Located r = locate(e, p);
             EXPECT_EQ(r.status, 0);
             EXPECT_EQ(r.moved, -1);
             EXPECT_NEAR(r.xi, 0.4, 1e-14);
             EXPECT_NEAR(r.et, 0.31, 1e-14);
             EXPECT_NEAR(r.ze, 0.3, 1e-14);
             EXPECT_NEAR(r.natural[3], -0.01, 1e-14);
             // The given point itself is expected back, so the comparison is exact, without a
             // tolerance for mapping it there and back.
             EXPECT_EQ(r.point, p);
         }},
        {"LocateOnlyTakesAPointFarOutsideAsItIs",
         [](SolidLocation&) {
             // The mapping is affine, so a point far outside still has exactly one set of natural
             // coordinates. On a curved brick a point at xi = 3 could lie beyond a fold.
             const Element e = parallelepiped();
             const Vec3 p = geometry_test::map_natural(e, {3.0, 0.2, -0.1, 0});
             // Code -2 switches off the moving: xi = 3 is returned unchanged and moved is 0, so
             // the caller has to judge for itself whether the point is inside.
             const Located r = locate(e, p, -2);
             EXPECT_EQ(r.status, 0);
             EXPECT_EQ(r.moved, 0);
             EXPECT_NEAR(r.xi, 3.0, 1e-9);
             EXPECT_NEAR(r.natural[0], 3.0, 1e-9);
             expect_near3(r.point, p, 1e-9);
         }},
        {"AuxiliaryPointIsPushedOutwardByOneOverNineTenths",
         [](SolidLocation&) {
             const Element e = geometry_test::reference_element(21);  // a cube
             // On this cube the natural coordinates equal x, y and z, so the push shows directly
             // as 0.5 / 0.9 = 0.5556. The kind is padded with blanks and must still be recognised.
             const Located r = locate(e, {0.5, 0.0, 0.0}, -2, "Id-aux      ");
             EXPECT_EQ(r.status, 0);
             // The expected value uses the single-precision 0.9; the double 0.9 would miss the
             // 1e-12 bound by about four orders of magnitude.
             EXPECT_NEAR(r.xi, 0.5 / static_cast<double>(0.9f), 1e-12);
             EXPECT_NEAR(r.xi, 0.5556, 5e-5);
             EXPECT_NEAR(r.et, 0.0, 1e-15);
             EXPECT_NEAR(r.ze, 0.0, 1e-15);
             expect_near3(r.point, {r.xi, 0.0, 0.0}, 1e-12);
         }},
        {"MirroredEightNodeBrickHasANegativeDeterminant",
         [](SolidLocation& t) {
             Element e = geometry_test::reference_element(21);
             // Negating x turns the determinant of the cube from 1 into -1. The zero-determinant
             // message serves for a negative determinant too, with status -2.
             for (double& x : e.x) x = -x;
             const Located r = locate(e, {0.1, 0.1, 0.1});
             EXPECT_EQ(r.status, -2);
             const std::vector<std::string> lines = t.report();
             ASSERT_EQ(lines.size(), 13u);
             EXPECT_EQ(lines[5], "     ERROR FLAG =  -2");
             EXPECT_EQ(lines[6], "    NOT POSSIBLE TO FIND XI, ET AND ZE. DETERMINANT= ZERO. XI,ET,ZE:");
         }},
        {"APassThatCannotConvergeHitsTheIterationLimit",
         [](SolidLocation& t) {
             // x = 5 lies beyond the largest reachable 1.25, so the pass can end only at its
             // iteration limit. This exit writes no report, unlike the failed determinant above.
             const Located r = locate(folded_brick(0.25), {5.0, 0.0, 0.0});
             EXPECT_EQ(r.status, -50);
             EXPECT_EQ(r.noconv, -1);
             EXPECT_TRUE(t.report().empty());
         }},
    };
}

TEST_F(SolidLocation, PinnedCases) {
    for (const PinnedCase& c : pinned_cases()) {
        SCOPED_TRACE(c.name);
        // The rows run within one test, so the remembered corrections and the captured report are
        // cleared by hand before each. Several checks compare the full number of report lines.
        geometry::reset_geometry_context();
        clear_report();
        c.check(*this);
    }
}

TEST_F(SolidLocation, AnOscillationBetweenTwoEqualStepsIsNotAResult) {
    // From xi = 0 the Newton steps run 0, 4, 0, 4, ... with two equal step sizes,
    // which the convergence test alone takes for convergence.
    const Located r = locate(folded_brick(0.25), {4.25, 0.0, 0.0});
    // The status must be -50 even though the step size no longer changes. A convergence test that
    // compares step sizes would accept this pass, so the result has to be confirmed in some
    // further way.
    EXPECT_EQ(r.status, -50);
    EXPECT_EQ(r.noconv, -1);
    EXPECT_TRUE(report().empty());
    // Outside the element by the loose inside test, so reported as a moved point.
    EXPECT_EQ(r.moved, -1);
}

TEST_F(SolidLocation, RandomPointsOfDistortedElementsComeBack) {
    std::mt19937 rng(77);
    // One generator runs through all types, so a change to the list or the loop counts also
    // changes the elements and points of the types that follow.
    for (std::int32_t type : {20, 21, 30, 31, 32, 33}) {
        SCOPED_TRACE(type);
        for (int element = 0; element < 15; ++element) {
            const Element e = geometry_test::distorted_element(type, rng);
            const double size = geometry_test::size_of(e);
            for (int point = 0; point < 15; ++point) {
                const std::array<double, 4> n = geometry_test::random_natural(type, rng);
                const Vec3 p = geometry_test::map_natural(e, n);
                const Located r = locate(e, p);
                // This ASSERT ends the whole test at the first failed pass, because the
                // coordinates compared below mean nothing after one. The EXPECT lines after it let
                // the remaining points go on.
                ASSERT_EQ(r.status, 0);
                EXPECT_EQ(r.moved, 0);
                EXPECT_EQ(r.noconv, 0);
                // The fourth value is compared as well: for tetrahedra and prisms it is the last
                // volume or area coordinate, which has to agree with the others.
                for (int i = 0; i < 4; ++i) EXPECT_NEAR(r.natural[i], n[i], 1e-6) << "coordinate " << i;
                EXPECT_LT(geometry_test::distance(p, r.point), 1e-6 * size);
            }
        }
    }
}

TEST_F(SolidLocation, PointsOutsideAreReportedOutside) {
    std::mt19937 rng(78);
    struct Case {
        std::int32_t type;
        std::array<double, 4> natural;
    };
    // In the prism rows the third number is zeta and the other three add up to 1, as in 0.6 + 0.6
    // - 0.2. In the tetrahedron rows all four add up to 1, as in 0.2 + 0.2 + 0.7 - 0.1. Bricks
    // leave the fourth at 0.
    const std::vector<Case> cases = {
        {20, {0.2, 1.15, 0.0, 0}},  {21, {-1.2, 0.1, 0.3, 0}}, {21, {0.0, 0.0, 1.3, 0}},
        {30, {0.6, 0.6, 0.1, -0.2}}, {32, {0.3, 0.3, -1.2, 0.4}}, {31, {-0.1, 0.4, 0.4, 0.3}},
        {33, {0.2, 0.2, 0.7, -0.1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const Element e = geometry_test::distorted_element(c.type, rng, 0.04);
        const Located r = locate(e, geometry_test::map_natural(e, c.natural));
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.moved, -1);
        // A brick or prism point is moved into the element; a tetrahedron's is not.
        bool inside = false;
        std::int32_t ierr = 0;
        CHCK30(inside, r.xi, r.et, r.ze, 1e-9, c.type, 1, geometry_test::kReportUnit, 0, ierr);
        // moved is -1 for all rows, but it tells only that the given point was outside. For types
        // 31 and 33 the returned coordinates are still outside, so a caller cannot assume that
        // they lie in the element.
        EXPECT_EQ(inside, c.type != 31 && c.type != 33);
    }
}

TEST_F(SolidLocation, TheLastCorrectionIsRememberedSeparatelyAndResetForTests) {
    std::mt19937 rng(79);
    const Element e = geometry_test::distorted_element(20, rng);
    locate(e, geometry_test::map_natural(e, {0.1, 0.2, 0.3, 0}));
    geometry::GeometryContext& context = geometry::geometry_context();
    // After a converged pass the remembered correction is below the default EPS of 1e-6.
    EXPECT_LT(context.solid_location.epsq, 1e-6);
    // The marker 0.125 makes sure that the reset has something to clear; the value left by the
    // pass could already be close to zero.
    context.solid_location.epsq = 0.125;
    // This holds as long as no shell location has run since the context was last reset.
    EXPECT_EQ(context.shell_location.epsq, 0.0);
    geometry::reset_geometry_context();
    // The context is fetched again, so the check does not depend on the earlier reference still
    // naming the current one.
    EXPECT_EQ(geometry::geometry_context().solid_location.epsq, 0.0);
}

TEST_F(SolidLocation, TypesThatAreNotSolidsAreRefused) {
    // Type 28 is a shell. The routine has to refuse it by its type, with status -1 and a report,
    // before any shape function is chosen.
    const Element e = geometry_test::reference_element(28, 0.1);
    const Located r = locate(e, {0, 0, 0});
    EXPECT_EQ(r.status, -1);
    EXPECT_TRUE(report_has(" LEAVING XHZ330 FOR (SOLID) ELEMENT NO:     7 OF TYPE:    28"));
}

}  // namespace

namespace {

TEST_F(SolidLocation, PrismFaceOppositeTheLocatedCornerTakesTheMiddleOfItsEdge) {
    // The point is the corner L1 = 1; face 1 (L1 = 0) leaves nothing to scale.
    const Element e = geometry_test::reference_element(32);
    // At this corner L2 and L3 are both 0. Setting L1 to 0 and dividing the rest by their sum
    // would be 0 / 0, so the edge is halved instead: L2 = L3 = 0.5, which is the point (0, 0.5,
    // -1).
    const Located r = locate(e, {1.0, 0.0, -1.0}, 1);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.xi, 0.0);
    EXPECT_NEAR(r.et, 0.5, 1e-12);
    EXPECT_NEAR(r.ze, -1.0, 1e-12);
    // Tested apart from the position below, so that a division by the zero sum shows up as what it
    // is.
    for (double v : r.point) EXPECT_FALSE(std::isnan(v));
    expect_near3(r.point, {0.0, 0.5, -1.0}, 1e-12);
}

}  // namespace

namespace {

TEST_F(SolidLocation, RestartsEndAtTheirLimitWhenTheToleranceIsBelowTheMargin) {
    // L1 = -5e-7 lies within the moving margin EPS = 1e-6 but outside TOL = 0: every
    // restart leaves it where it is.
    const Element e = geometry_test::reference_element(32);
    // TOL comes before EPS in this call: 0.0 is the tolerance of the inside test and 1e-6 the
    // margin for moving.
    const Located r = locate(e, {-5e-7, 0.5, 0.25}, 0, "Id-hot", 0.0, 1e-6);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.noconv, 0);
    EXPECT_EQ(r.moved, -1);
    // The coordinate is neither moved to 0 nor changed by the repeated passes. status and noconv
    // are 0, so moved and the report are what tell this end from a normal one.
    EXPECT_NEAR(r.xi, -5e-7, 1e-15);
    EXPECT_TRUE(report_has("    NOT POSSIBLE TO FIND XI, ET AND ZE. VALUES NOT CONVERGING. XI,ET,ZE:"));
    EXPECT_EQ(report().back(), " LEAVING XHZ330 FOR (SOLID) ELEMENT NO:     7 OF TYPE:    32");
}

}  // namespace
