// numerics/tests/geometry_table_test.cpp
//
// Planes, triangle frames, projections, closest points, table look-up and the
// angle and period conversions.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "numerics/geometry.hpp"
#include "numerics/machine_constants.hpp"
#include "numerics/table_lookup.hpp"

namespace {

using Vec = std::vector<float>;

// The start values 99 and 9.0 are results no test expects, so the zeros of the degenerate cases
// must have been written by PTTRIA.
struct PlaneResult {
    std::int32_t iflag = 99;
    Vec plane = Vec(4, 9.0f);
};

// The tolerance tol is the limit for short edges, toln the one for the normal formed from two
// edges.
PlaneResult plane_of(const Vec& p1, const Vec& p2, const Vec& p3, float tol = 1e-3f,
                     float toln = 1e-3f) {
    PlaneResult r;
    PTTRIA(p1, p2, p3, tol, toln, r.iflag, r.plane);
    return r;
}

TEST(Geometry, PlaneThroughThreePoints) {
    const PlaneResult r = plane_of({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    // Here -1 means that a plane was found and 0 that there is none. TRIVEC uses the opposite
    // sense, with 0 for success and -1 for failure.
    EXPECT_EQ(r.iflag, -1);
    // The normal is (P3-P2) x (P3-P1) = (-1,1,0) x (0,1,0) = (0,0,-1), so the order of the points
    // sets its sign. The fourth value is d. The comparison treats -0 and 0 as equal.
    EXPECT_EQ(r.plane, (Vec{0, 0, -1, 0}));  // first pair: P3-P2, P3-P1

    // A tilted plane: every point satisfies n . p = d with a unit n.
    const Vec p1 = {1, 2, 3}, p2 = {4, 0, 1}, p3 = {-2, 5, 2};
    const PlaneResult t = plane_of(p1, p2, p3);
    ASSERT_EQ(t.iflag, -1);
    const float len = std::sqrt(t.plane[0] * t.plane[0] + t.plane[1] * t.plane[1] + t.plane[2] * t.plane[2]);
    EXPECT_NEAR(len, 1.0f, 1e-6f);
    for (const Vec& p : {p1, p2, p3}) {
        EXPECT_NEAR(t.plane[0] * p[0] + t.plane[1] * p[1] + t.plane[2] * p[2], t.plane[3], 1e-5f);
    }
}

TEST(Geometry, DegeneratePointsGiveNoPlane) {
    struct Case {
        Vec p1, p2, p3;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}},     // collinear
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},     // one point
        {{0, 0, 0}, {1e-4f, 0, 0}, {0, 1e-4f, 0}},  // all edges below TOL
        {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}},     // P1 = P2
    };
    for (const Case& c : cases) {
        const PlaneResult r = plane_of(c.p1, c.p2, c.p3);
        EXPECT_EQ(r.iflag, 0);
        EXPECT_EQ(r.plane, (Vec{0, 0, 0, 0}));
    }
}

TEST(Geometry, PlaneFromTheOtherEdgePairs) {
    // P2 = P3: the first edge is short, the pair (P3-P1, P2-P1) is parallel too.
    EXPECT_EQ(plane_of({0, 0, 0}, {1, 0, 0}, {1, 0, 0}).iflag, 0);
    // P3 within TOL of P1 (E2 short): the pair (P3-P2, P2-P1) decides, against TOLN.
    const PlaneResult coarse = plane_of({0, 0, 0}, {1, 0, 0}, {5e-4f, 5e-4f, 0}, 1e-3f, 1e-3f);
    // The cross product of (-0.9995, 5e-4, 0) and (1, 0, 0) has length 5e-4. That is below a TOLN
    // of 1e-3, so there is no plane, but above the 1e-4 of the next call.
    EXPECT_EQ(coarse.iflag, 0);
    const PlaneResult fine = plane_of({0, 0, 0}, {1, 0, 0}, {5e-4f, 5e-4f, 0}, 1e-3f, 1e-4f);
    EXPECT_EQ(fine.iflag, -1);
    EXPECT_NEAR(std::fabs(fine.plane[2]), 1.0f, 1e-6f);
    EXPECT_NEAR(fine.plane[3], 0.0f, 1e-6f);
}

TEST(Geometry, TriangleFrame) {
    std::vector<float> t(12, 5.0f);
    std::int32_t iflag = 99;
    TRIVEC(Vec{0, 0, 0}, Vec{1, 0, 0}, Vec{0, 1, 0}, 1e-3f, t, iflag);
    EXPECT_EQ(iflag, 0);
    // The first nine values are the rotation stored column by column, the last three the
    // translation.
    EXPECT_EQ(t, (Vec{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}));

    TRIVEC(Vec{1, 2, 3}, Vec{2, 2, 3}, Vec{1, 3, 3}, 1e-3f, t, iflag);
    EXPECT_EQ(iflag, 0);
    // The edges are parallel to the axes, so the rotation is the identity and the translation is
    // simply -P1.
    EXPECT_EQ(Vec(t.begin() + 9, t.end()), (Vec{-1, -2, -3}));

    // A general triangle: R is orthonormal and maps P1 to 0, P2 onto the x axis and P3
    // into the x-y plane.
    const Vec p1 = {1, -2, 0.5f}, p2 = {3, 1, 2}, p3 = {-1, 0, 4};
    TRIVEC(p1, p2, p3, 1e-3f, t, iflag);
    ASSERT_EQ(iflag, 0);
    // Applies the frame to a global point as R g + T. Row i of R is found at t[i], t[i+3] and
    // t[i+6] because of the column order.
    auto local = [&t](const Vec& g) {
        Vec l(3);
        for (int i = 0; i < 3; ++i) l[i] = t[i] * g[0] + t[i + 3] * g[1] + t[i + 6] * g[2] + t[i + 9];
        return l;
    };
    for (float v : local(p1)) EXPECT_NEAR(v, 0.0f, 1e-5f);
    EXPECT_NEAR(local(p2)[1], 0.0f, 1e-5f);
    EXPECT_NEAR(local(p2)[2], 0.0f, 1e-5f);
    EXPECT_NEAR(local(p3)[2], 0.0f, 1e-5f);
    // The zero checks alone would also accept a frame turned half round the x axis; P3 on the
    // positive y side settles which one is meant.
    EXPECT_GT(local(p3)[1], 0.0f);
}

TEST(Geometry, DegenerateTriangleFrame) {
    std::vector<float> t(12);
    std::int32_t iflag = 0;
    // P1 and P2 coincide, so there is no direction for the x axis.
    TRIVEC(Vec{0, 0, 0}, Vec{0, 0, 0}, Vec{0, 1, 0}, 1e-3f, t, iflag);
    EXPECT_EQ(iflag, -1);
    TRIVEC(Vec{0, 0, 0}, Vec{1, 0, 0}, Vec{2, 1e-5f, 0}, 1e-3f, t, iflag);
    EXPECT_EQ(iflag, -1);  // the sine of the angle at P1 is below TOL
}

TEST(Geometry, ProjectionOnAHyperplane) {
    Vec c(3);
    float dist = 0, side = 0;
    // The plane vector holds the normal followed by d, here z = 2. The point has n . p - d = -2:
    // the distance is reported without sign, and side carries the sign.
    VPROJC(Vec{5, 5, 0}, Vec{0, 0, 1, 2}, 3, c, dist, side);
    EXPECT_EQ(c, (Vec{5, 5, 2}));
    EXPECT_EQ(dist, 2.0f);
    EXPECT_EQ(side, -1.0f);

    // Unnormalised normal: 2x + 2y = 4 in the plane; the point (3, 3) lies above.
    Vec c2(2);
    // Here n . p - d = 12 - 4 = 8 and |n|^2 = 8, so the point moves by one whole normal to (1, 1).
    // The distance is 8 / sqrt(8) = sqrt(8).
    VPROJC(Vec{3, 3}, Vec{2, 2, 4}, 2, c2, dist, side);
    EXPECT_FLOAT_EQ(c2[0], 1.0f);
    EXPECT_FLOAT_EQ(c2[1], 1.0f);
    EXPECT_FLOAT_EQ(dist, std::sqrt(8.0f));
    EXPECT_EQ(side, 1.0f);
}

TEST(Geometry, ProjectionOnAZeroNormalIsDefined) {
    Vec c(3, 7.0f);
    float dist = -1, side = 0;
    // A zero normal has no direction to project along: the point comes back unchanged with
    // distance 0 and side +1, whatever d is.
    VPROJC(Vec{1, 2, 3}, Vec{0, 0, 0, 5}, 3, c, dist, side);
    EXPECT_EQ(c, (Vec{1, 2, 3}));
    EXPECT_EQ(dist, 0.0f);
    EXPECT_EQ(side, 1.0f);
}

TEST(Geometry, ClosestPointOfALine) {
    Vec q(3, 9.0f);
    float dist = 0, t = 0;
    // The parameter t is (P-A) . (B-A) / |B-A|^2 = 2/4, so t = 0 is the first line point and t = 1
    // the second.
    LNCLSP(Vec{1, 1, 0}, Vec{0, 0, 0}, Vec{2, 0, 0}, 3, q, dist, t);
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_EQ(q, (Vec{1, 0, 0}));
    EXPECT_FLOAT_EQ(dist, 1.0f);

    LNCLSP(Vec{5, 2, 0}, Vec{0, 0, 0}, Vec{2, 0, 0}, 3, q, dist, t);
    EXPECT_FLOAT_EQ(t, 2.5f);  // not limited to the segment
    EXPECT_FLOAT_EQ(q[0], 5.0f);

    // Equal line points would make that divisor 0. The result is then t = 0 and the line point
    // itself, at distance sqrt(9 + 16) = 5.
    LNCLSP(Vec{3, 4, 0}, Vec{0, 0, 0}, Vec{0, 0, 0}, 3, q, dist, t);
    EXPECT_EQ(t, 0.0f);
    EXPECT_EQ(q, (Vec{0, 0, 0}));
    EXPECT_FLOAT_EQ(dist, 5.0f);

    Vec untouched(3, 9.0f);
    // With dimension 0 the point q is not written, while dist is reset from the 5 of the call
    // before.
    LNCLSP(Vec{3, 4, 0}, Vec{0, 0, 0}, Vec{1, 0, 0}, 0, untouched, dist, t);
    EXPECT_EQ(untouched, Vec(3, 9.0f));
    EXPECT_EQ(dist, 0.0f);
}

// The yv start value of -99 shows whether a failed look-up left the output alone.
struct Lookup {
    float yv = -99.0f;
    std::int32_t istat = 99;
};

Lookup look(std::string lo, std::string hi, const Vec& x, const Vec& y, float xv) {
    Lookup r;
    TBLEXT(lo, hi, static_cast<std::int32_t>(x.size()), x, y, xv, r.yv, r.istat);
    return r;
}

TEST(TableLookup, InterpolationAndEndRules) {
    const Vec x = {1, 2}, y = {10, 20};
    struct Case {
        std::string lo, hi;
        float xv, yv;
        std::int32_t istat;
    };
    // The status is 1 below the table, 2 above it and 0 inside, both end points included. LINE
    // extends the end segment: at 0 it gives 10 - 10 = 0, at 3 it gives 20 + 10 = 30. CONST holds
    // the end value. A single letter in lower case selects the rule too.
    const std::vector<Case> cases = {
        {"CONST", "CONST", 0, 10, 1}, {"LINE", "CONST", 0, 0, 1},  {"l", "", 0, 0, 1},
        {"CONST", "LINE", 3, 30, 2},  {"CONST", "CONST", 3, 20, 2}, {"", "c", 3, 20, 2},
        {"", "", 1, 10, 0},           {"", "", 1.5f, 15, 0},       {"", "", 2, 20, 0},
    };
    for (const Case& c : cases) {
        const Lookup r = look(c.lo, c.hi, x, y, c.xv);
        EXPECT_EQ(r.istat, c.istat) << c.lo << " " << c.hi << " " << c.xv;
        EXPECT_FLOAT_EQ(r.yv, c.yv) << c.lo << " " << c.hi << " " << c.xv;
    }
}

TEST(TableLookup, TableErrors) {
    // One entry makes no interval, so the status is -1 and yv keeps its start value.
    const Lookup one = look("", "", {1}, {5}, 1.0f);
    EXPECT_EQ(one.istat, -1);
    EXPECT_EQ(one.yv, -99.0f);
    // Not ascending within the examined part.
    EXPECT_EQ(look("", "", {1, 3, 2, 4}, {1, 2, 3, 4}, 3.5f).istat, -2);
    // Beyond the disorder the found interval stands.
    EXPECT_EQ(look("", "", {1, 3, 2, 4}, {1, 2, 3, 4}, 2.0f).istat, 0);
    EXPECT_EQ(look("L", "", {2, 1}, {1, 2}, 0.0f).istat, -2);
}

TEST(TableLookup, IntervalNumbers) {
    const Vec x = {1, 2, 3};
    struct Case {
        std::string opt;
        float xv;
        std::int32_t expected;
    };
    // With "[" an interval owns its left point, with "]" its right one, so 2 lies in interval 2 or
    // 1. Values below give 0 and values above n + 1 = 4. The plus sign takes in the end point left
    // over: 3 gives 3 instead of 4 for "[+", and 1 gives 1 instead of 0 for "+]". Option -2 marks
    // an invalid code; a stray second character is accepted after "[" but not after "]".
    const std::vector<Case> cases = {
        {"[", 2, 2},   {"[", 3, 4},   {"[+", 3, 3},   {"[+  ", 3, 3}, {"[", 0.5f, 0},
        {"[", 1, 1},   {"[", 2.5f, 2}, {"[x", 1.5f, 1}, {"]", 2, 1},   {"]", 1, 0},
        {"+]", 1, 1},  {"]", 3, 2},   {"]", 3.5f, 4}, {"] ", 2.5f, 2}, {"+]", 0.5f, 0},
        {"]x", 2, -2}, {"", 2, -2},   {"(", 2, -2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TBINTV(c.opt, c.xv, 3, x), c.expected) << "'" << c.opt << "' " << c.xv;
    }
    EXPECT_EQ(TBINTV("[", 1.0f, 0, x), -1);
    // With a single point n + 1 is 2, so the plus sign again decides between n and n + 1 for a
    // value on that point.
    EXPECT_EQ(TBINTV("[+", 1.0f, 1, x), 1);
    EXPECT_EQ(TBINTV("[", 1.0f, 1, x), 2);
}

TEST(UnitConversions, AnglesAndPeriods) {
    EXPECT_EQ(ANGCNV("R2D", 1.0f), 57.295776f);
    // The bit patterns pin the result to one exact float, where EXPECT_FLOAT_EQ would allow a few
    // units in the last place. Trailing blanks in the code do not matter.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(ANGCNV("R2D", 1.0f)), 0x42652EE0u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(ANGCNV("D2R  ", 1.0f)), 0x3C8EFA35u);
    EXPECT_FLOAT_EQ(ANGCNV("D2R", 180.0f), 3.1415927f);
    EXPECT_EQ(ANGCNV("r2d", 1.0f), 0.0f);  // codes are case-sensitive
    EXPECT_EQ(ANGCNV("DEG", 1.0f), 0.0f);

    EXPECT_EQ(OMEGAT(0.0f), 0.0f);
    // Periods up to and including R1MACH(3) in magnitude count as zero and give 0 instead of a
    // huge quotient. Otherwise the result is 2 pi / T with the sign of T, so -2 gives -pi.
    EXPECT_EQ(OMEGAT(R1MACH(3)), 0.0f);
    EXPECT_EQ(OMEGAT(-R1MACH(3)), 0.0f);
    EXPECT_FLOAT_EQ(OMEGAT(10.0f), 0.62831855f);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(OMEGAT(1.0f)), 0x40C90FDBu);
    EXPECT_FLOAT_EQ(OMEGAT(-2.0f), -3.1415927f);
}

}  // namespace
