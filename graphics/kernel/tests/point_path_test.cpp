// graphics/kernel/tests/point_path_test.cpp
//
// The point path: the order streams of moves and draws with and without clipping,
// pending moves, 2-D windows and relative points; the transformations against
// Eigen's matrix products; segment clipping against GEOS's intersections in 2-D and
// (as two projections) in 3-D.
#include <gtest/gtest.h>

#include <geos_c.h>

#include <Eigen/Dense>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/kernel/point_path.hpp"
#include "graphics/kernel/tests/drawing_test_support.hpp"
#include "graphics/kernel/transformations.hpp"

using namespace graphics_test;

namespace {

// The drawing tests send points through PNTC2, PNTC3 and PNTC2R to a recording device and compare
// the orders that arrive, as text from stream() or as raw data words. Their set-up order matters:
// open the device, set window, clipping or transformation, open the segment, and only then clear
// the calls, so that what remains comes from the points alone.
class PointPath : public DrawingTest {};

// Pen 0 moves and the other pen codes used here draw; code 3 also sends a line type order first.
// With relative set, x and y are a step from the last point and z is not passed on.
struct Step {
    float x, y, z;
    std::int32_t pen;
    bool relative = false;
};

// The expected orders are texts of code/sub-code followed by the reals. clip_result is 0 when
// nothing is cut, 1 when the start is cut, 2 when the end is cut and 4 when the segment is
// rejected. pen_up_after is true in the cases with result 2 or 4, where the device's pen is not at
// the segment's true end.
struct PathCase {
    const char* name;
    bool clip;
    bool window2d;
    std::vector<Step> steps;
    std::vector<std::string> orders;
    std::int32_t clip_result;
    bool pen_up_after;
};

TEST_F(PointPath, OrderStreamsOfMovesAndDraws) {
    // A move sends nothing by itself: it waits until a draw needs it, so two moves in a row leave
    // only the second, and a rejected segment leaves no order at all.
    const PathCase cases[] = {
        {"move then draw inside", true, false, {{0.2f, 0.2f, 0, 0}, {0.8f, 0.8f, 0, 1}},
         {"5/1 0.2 0.2 0", "5/3 0.8 0.8 0"}, 0, false},
        {"pen code change sends a line type", true, false, {{0.2f, 0.2f, 0, 0}, {0.8f, 0.8f, 0, 3}},
         {"5/1 0.2 0.2 0", "8/1 3", "5/3 0.8 0.8 0"}, 0, false},
        {"end clipped at xmax", true, false, {{0.5f, 0.5f, 0, 0}, {1.5f, 0.5f, 0, 1}},
         {"5/1 0.5 0.5 0", "5/3 1 0.5 0"}, 2, true},
        {"both ends beyond xmax: rejected", true, false, {{1.5f, 0.5f, 0, 0}, {2.0f, 0.6f, 0, 1}}, {}, 4, true},
        {"start clipped sends a move to the cut", true, false, {{-1.0f, 0.5f, 0, 0}, {0.5f, 0.5f, 0, 1}},
         {"5/1 0 0.5 0", "5/3 0.5 0.5 0"}, 1, false},
        {"clipping off draws outside", false, false, {{0.5f, 0.5f, 0, 0}, {0.6f, 0.5f, 0, 1}, {3.0f, 3.0f, 0, 1}},
         {"5/1 0.5 0.5 0", "5/3 0.6 0.5 0", "5/3 3 3 0"}, 0, false},
        {"a point on xmax is inside", true, false, {{1.0f, 0.5f, 0, 0}, {1.0f, 0.9f, 0, 1}},
         {"5/1 1 0.5 0", "5/3 1 0.9 0"}, 0, false},
        {"2-D window ignores z", true, true, {{0.2f, 0.2f, 5.0f, 0}, {0.4f, 0.4f, -7.0f, 1}},
         {"5/1 0.2 0.2 5", "5/3 0.4 0.4 -7"}, 0, false},
        {"3-D window clips z", true, false, {{0.2f, 0.2f, 0.5f, 0}, {0.2f, 0.2f, 1.5f, 1}},
         {"5/1 0.2 0.2 0.5", "5/3 0.2 0.2 1"}, 2, true},
        {"two moves send one", true, false, {{0.1f, 0.1f, 0, 0}, {0.3f, 0.3f, 0, 0}, {0.6f, 0.6f, 0, 1}},
         {"5/1 0.3 0.3 0", "5/3 0.6 0.6 0"}, 0, false},
        {"relative step adds to the last point", false, false,
         {{0.2f, 0.2f, 0, 0}, {0.1f, 0.3f, 0, 1, true}}, {"5/1 0.2 0.2 0", "5/3 0.3 0.5 0"}, 0, false},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        graphics::reset_package();
        open_device();
        if (c.window2d) {
            const std::array<float, 4> w = {0, 1, 0, 1};
            WINDW(w);
        } else {
            const std::array<float, 6> w = {0, 1, 0, 1, 0, 1};
            WINDW3(w);
        }
        CLICTL(c.clip ? 1 : 0);
        OPNPIC(1);
        device().calls.clear();
        for (const Step& s : c.steps) {
            if (s.relative) PNTC2R(s.x, s.y, s.pen);
            else PNTC3(s.x, s.y, s.z, s.pen);
        }
        std::vector<std::string> orders = stream();
        EXPECT_EQ(orders, c.orders);
        const ZelgPackageState& s = graphics::zelg_state();
        EXPECT_EQ(s.clipResult, c.clip_result);
        EXPECT_EQ(zelg_is_true(s.penUpPending), c.pen_up_after);
    }
}

TEST_F(PointPath, TheRelativeStepOfATranslatedPointIgnoresTheTranslation) {
    open_device();
    // The step is added to the last point as the caller gave it, 0.1 + 0.2 = 0.3, and the sum is
    // translated once, giving 5.3. Adding it to the translated 5.1 and translating again would
    // give 10.3.
    XLAT3(5.0f, 0.0f, 0.0f);
    OPNPIC(1);
    device().calls.clear();
    PNTC2(0.1f, 0.1f, 0);
    PNTC2R(0.2f, 0.0f, 1);
    EXPECT_EQ(stream(), (std::vector<std::string>{"5/1 5.1 0.1 0", "5/3 5.3 0.1 0"}));
}

TEST_F(PointPath, ASegmentPassingACornerOfTheBoxOutsideItIsRejected) {
    // After three cuts the start lies beyond zmin, where the end lies too: the
    // segment misses the box and must send nothing (it once sent a draw to NaN).
    open_device();
    // Measured from 0 to 1 along the segment, z passes zmin at about 0.8189 and x reaches xmin
    // only at about 0.8204, so the segment has left the box in z before it enters in x. With a gap
    // that narrow, rounding these numbers could change the case.
    const std::array<float, 6> w = {0.67983550f, 0.95002711f, 0.19299775f, 0.84532267f, -0.80690229f, 1.83654964f};
    WINDW3(w);
    CLICTL(1);
    OPNPIC(1);
    device().calls.clear();
    PNTC3(-1.16980648f, 1.53470039f, 2.74423742f, 0);
    PNTC3(1.08464432f, 0.33249584f, -1.59426689f, 1);
    EXPECT_TRUE(stream().empty());
    EXPECT_EQ(graphics::zelg_state().clipResult, 4);
}

// The coordinates of an order text "5/3 x y z".
std::array<float, 3> order_point(const std::string& order) {
    std::array<float, 3> p{};
    std::sscanf(order.c_str(), "%*s %f %f %f", &p[0], &p[1], &p[2]);
    return p;
}

TEST_F(PointPath, FarSegmentsAreCutAtTheEdgeTheyCross) {
    // Lines from the centre of the window 0..1 to far points, in both directions, and
    // far lines across the window: each piece drawn runs between the window's edges
    // where the line crosses them, however far its ends lie (the cut once lost the
    // side in single precision: from 1e9 on the cut went to a corner or the left edge).
    struct Far {
        const char* name;
        float x0, y0, x1, y1;    // the segment, as factors of V (or as given when fixed)
        bool start_far, end_far;
        std::array<float, 2> from, to;  // the piece drawn
    };
    // The from and to values are the limits for large V. For the centre to (-V, V/2) at V = 10 the
    // left edge is crossed 0.5 / 10.5 of the way along, at y = 0.5 + 2.25 / 10.5 = 0.714, which
    // the tolerance of 1 / V = 0.1 still accepts against 0.75.
    const Far lines[] = {
        {"centre to (V, V)", 0.5f, 0.5f, 1.0f, 1.0f, false, true, {0.5f, 0.5f}, {1.0f, 1.0f}},
        {"centre to (V, -V)", 0.5f, 0.5f, 1.0f, -1.0f, false, true, {0.5f, 0.5f}, {1.0f, 0.0f}},
        {"centre to (-V, V/2)", 0.5f, 0.5f, -1.0f, 0.5f, false, true, {0.5f, 0.5f}, {0.0f, 0.75f}},
        {"(V, -V) to the centre", 1.0f, -1.0f, 0.5f, 0.5f, true, false, {1.0f, 0.0f}, {0.5f, 0.5f}},
        {"(-V, V/2) to the centre", -1.0f, 0.5f, 0.5f, 0.5f, true, false, {0.0f, 0.75f}, {0.5f, 0.5f}},
        {"(-V, 0.25) to (V, 0.75) across", -1.0f, 0.25f, 1.0f, 0.75f, true, true, {0.0f, 0.5f}, {1.0f, 0.5f}},
    };
    // At 3e38 the across line spans 6e38 in x, beyond the largest single-precision value of about
    // 3.4e38, so even the difference of its two ends overflows in single precision.
    for (const float V : {10.0f, 3.0e8f, 1.0e9f, 1.0e12f, 1.0e20f, 1.0e30f, 3.0e38f}) {
        for (const Far& l : lines) {
            char value[16];
            std::snprintf(value, sizeof value, "%g", static_cast<double>(V));
            SCOPED_TRACE(std::string(l.name) + " at V = " + value);
            // In the across line only x is far; its y values are as given.
            const bool across = l.start_far && l.end_far;
            const float x0 = l.start_far ? l.x0 * V : l.x0, y0 = l.start_far && !across ? l.y0 * V : l.y0;
            const float x1 = l.end_far ? l.x1 * V : l.x1, y1 = l.end_far && !across ? l.y1 * V : l.y1;
            graphics::reset_package();
            open_device();
            const std::array<float, 4> w = {0, 1, 0, 1};
            WINDW(w);
            CLICTL(1);
            OPNPIC(1);
            device().calls.clear();
            PNTC2(x0, y0, 0);
            PNTC2(x1, y1, 1);
            const std::vector<std::string> moves = stream_of("5/1"), draws = stream_of("5/3");
            ASSERT_EQ(moves.size(), 1u);
            ASSERT_EQ(draws.size(), 1u);
            const std::array<float, 3> a = order_point(moves[0]), b = order_point(draws[0]);
            // 0.5/V is where the exact crossing of a line from the centre lies off the corner.
            const float tolerance = std::max(1.0e-5f, 1.0f / V);
            EXPECT_NEAR(a[0], l.from[0], tolerance);
            EXPECT_NEAR(a[1], l.from[1], tolerance);
            EXPECT_NEAR(b[0], l.to[0], tolerance);
            EXPECT_NEAR(b[1], l.to[1], tolerance);
        }
    }
}

TEST_F(PointPath, APenCodeAbove255EndsTheProgram) {
    open_picture();
    EXPECT_EQ(stop_status([] { PNTC2(0.5f, 0.5f, 256); }), 1);
    ASSERT_FALSE(reports().empty());
    EXPECT_EQ(reports()[0][0], 11);
    EXPECT_EQ(reports()[0][4], 3);  // the pen code is argument 3 of PNTC2
}

// --- transformations against Eigen ------------------------------------------------------

Eigen::Matrix4f random_matrix(std::mt19937& rng) {
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    Eigen::Matrix4f m;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m(i, j) = u(rng);
    m += 3.0f * Eigen::Matrix4f::Identity();  // well conditioned
    // This row gives w = 3 plus at most 0.1 times the size of each coordinate. For one such matrix
    // and coordinates within -2..2, w stays between 2.4 and 3.6, so the divide by w does not come
    // near zero.
    m.row(3) = Eigen::RowVector4f(0.1f * u(rng), 0.1f * u(rng), 0.1f * u(rng), 3.0f);  // mild perspective
    return m;
}

ZelgMatrix to_zelg(const Eigen::Matrix4f& m) {
    ZelgMatrix z{};
    // Element (i, j) lands at index i + 4 * j, so the x translation m(0, 3) becomes z[12]. A
    // row-major source copied this way would arrive transposed.
    std::copy(m.data(), m.data() + 16, z.begin());  // both column-major
    return z;
}

TEST_F(PointPath, TransformationChainsEqualEigensProducts) {
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> u(-2.0f, 2.0f);
    for (int trial = 0; trial < 50; ++trial) {
        graphics::reset_package();
        open_device();
        const Eigen::Matrix4f a = random_matrix(rng), b = random_matrix(rng), c = random_matrix(rng);
        TRAN(to_zelg(a));
        // MODTRN picks the side on which the next COMP multiplies: after 0 the new matrix goes to
        // the right, a * b, and after 1 to the left, c * (a * b). With column vectors the
        // rightmost matrix acts first.
        MODTRN(0);
        COMP(to_zelg(b));  // acts first
        MODTRN(1);
        COMP(to_zelg(c));  // acts after the others
        const Eigen::Matrix4f expected = c * a * b;
        for (int p = 0; p < 10; ++p) {
            const Eigen::Vector4f v(u(rng), u(rng), u(rng), 1.0f);
            const Eigen::Vector4f h = expected * v;
            float x, y, z;
            TRFPNT(v.x(), v.y(), v.z(), x, y, z);
            // Rounding error grows with the size of the result, so the tolerance does too: a
            // largest coordinate of 4 gives 2e-5 * 5 = 1e-4. The added 1 keeps the tolerance
            // usable when all three coordinates are near 0.
            const float scale = h.head<3>().cwiseAbs().maxCoeff() / std::fabs(h.w()) + 1.0f;
            EXPECT_NEAR(x, h.x() / h.w(), 2e-5f * scale) << trial;
            EXPECT_NEAR(y, h.y() / h.w(), 2e-5f * scale) << trial;
            EXPECT_NEAR(z, h.z() / h.w(), 2e-5f * scale) << trial;
        }
    }
}

TEST_F(PointPath, DrawnPointsPassTheTransformationAndTheHomogeneousDivide) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    const Eigen::Matrix4f m = random_matrix(rng);
    open_device();
    TRAN(to_zelg(m));
    OPNPIC(1);
    device().calls.clear();
    const Eigen::Vector4f p(0.3f, -0.2f, 0.5f, 1.0f), q(u(rng), u(rng), u(rng), 1.0f);
    PNTC3(p.x(), p.y(), p.z(), 0);
    PNTC3(q.x(), q.y(), q.z(), 1);
    const auto calls = device().order_calls();
    ASSERT_EQ(calls.size(), 2u);
    const Eigen::Vector4f hp = m * p, hq = m * q;
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(std::bit_cast<float>(calls[0].orderData[static_cast<std::size_t>(k + 1)]), hp[k] / hp.w(), 1e-5f);
        EXPECT_NEAR(std::bit_cast<float>(calls[1].orderData[static_cast<std::size_t>(k + 1)]), hq[k] / hq.w(), 1e-5f);
    }
}

// --- segment clipping against GEOS --------------------------------------------------------

struct Geos {
    // Each GEOS call below takes this context, and it must outlive the geometries made with it:
    // destroy them before the Geos object goes.
    GEOSContextHandle_t h = GEOS_init_r();
    ~Geos() { GEOS_finish_r(h); }

    // The returned geometry belongs to the caller. The line string takes over the coordinate
    // sequence, so seq must not be destroyed here.
    GEOSGeometry* segment(double x0, double y0, double x1, double y1) const {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, 2, 2);
        GEOSCoordSeq_setXY_r(h, seq, 0, x0, y0);
        GEOSCoordSeq_setXY_r(h, seq, 1, x1, y1);
        return GEOSGeom_createLineString_r(h, seq);
    }
    // The arguments run x0, x1, y0, y1, unlike those of segment. A ring has to close, so the first
    // corner is given again as the fifth point. The polygon takes over the ring, and the caller
    // owns the polygon.
    GEOSGeometry* box(double x0, double x1, double y0, double y1) const {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, 5, 2);
        const double xs[] = {x0, x1, x1, x0, x0}, ys[] = {y0, y0, y1, y1, y0};
        for (unsigned i = 0; i < 5; ++i) GEOSCoordSeq_setXY_r(h, seq, i, xs[i], ys[i]);
        return GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, seq), nullptr, 0);
    }
    // The parameter interval [t0, t1] of the segment inside the box in one projection
    // (empty when t0 > t1), from GEOS's intersection.
    std::pair<double, double> inside(double a0, double b0, double a1, double b1, double amin, double amax,
                                     double bmin, double bmax) const {
        GEOSGeometry* s = segment(a0, b0, a1, b1);
        GEOSGeometry* b = box(amin, amax, bmin, bmax);
        GEOSGeometry* cut = GEOSIntersection_r(h, s, b);
        // A start above the end marks no overlap. It stays so when the cut is empty or yields no
        // coordinate sequence.
        std::pair<double, double> out{1.0, 0.0};
        if (cut != nullptr && !GEOSisEmpty_r(h, cut)) {
            const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(h, cut);
            unsigned n = 0;
            if (seq != nullptr && GEOSCoordSeq_getSize_r(h, seq, &n) && n >= 1) {
                const double da = a1 - a0, db = b1 - b0;
                // Dividing by the larger extent keeps a horizontal or vertical segment from
                // dividing by zero. A segment from (0, 0) to (4, 1) cut at x = 1 and x = 3 gives t
                // = 0.25 and 0.75.
                const bool use_a = std::fabs(da) >= std::fabs(db);
                // Both values start outside 0..1 on the wrong side, so the first vertex replaces
                // them and the order of the vertices does not matter; a single vertex gives t0 =
                // t1.
                out = {2.0, -1.0};
                for (unsigned i = 0; i < n; ++i) {
                    double x = 0, y = 0;
                    GEOSCoordSeq_getXY_r(h, seq, i, &x, &y);
                    const double t = use_a ? (x - a0) / da : (y - b0) / db;
                    out.first = std::min(out.first, t);
                    out.second = std::max(out.second, t);
                }
            }
        }
        if (cut != nullptr) GEOSGeom_destroy_r(h, cut);
        GEOSGeom_destroy_r(h, s);
        GEOSGeom_destroy_r(h, b);
        return out;
    }
};

TEST_F(PointPath, ClippedSegmentsEqualGeosIntersections) {
    Geos geos;
    std::mt19937 rng(2024);
    std::uniform_real_distribution<double> u(-2.0, 3.0);
    int visible = 0, rejected = 0;
    for (int trial = 0; trial < 2000; ++trial) {
        const bool three_d = trial % 2 == 1;
        double lo[3], hi[3];
        for (int k = 0; k < 3; ++k) {
            const double a = u(rng), b = u(rng);
            lo[k] = std::min(a, b);
            // The added 0.1 keeps each side of the window about 0.1 long or more, even when the
            // two draws are equal.
            hi[k] = std::max(a, b) + 0.1;
        }
        graphics::reset_package();
        open_device();
        if (three_d) {
            const std::array<float, 6> w = {float(lo[0]), float(hi[0]), float(lo[1]), float(hi[1]), float(lo[2]), float(hi[2])};
            WINDW3(w);
        } else {
            const std::array<float, 4> w = {float(lo[0]), float(hi[0]), float(lo[1]), float(hi[1])};
            WINDW(w);
        }
        // The window as the kernel keeps it (single precision).
        const auto& kw = graphics::zelg_state().window;
        for (int k = 0; k < 3; ++k) {
            lo[k] = kw[static_cast<std::size_t>(2 * k)];
            hi[k] = kw[static_cast<std::size_t>(2 * k + 1)];
        }
        CLICTL(1);
        OPNPIC(1);
        const std::array<float, 3> p = {float(u(rng)), float(u(rng)), float(u(rng))};
        const std::array<float, 3> q = {float(u(rng)), float(u(rng)), float(u(rng))};
        device().calls.clear();
        PNTC3(p[0], p[1], p[2], 0);
        PNTC3(q[0], q[1], q[2], 1);

        auto [t0, t1] = geos.inside(p[0], p[1], q[0], q[1], lo[0], hi[0], lo[1], hi[1]);
        if (three_d) {
            // A point keeps its parameter t in either projection and is inside the box when both
            // projections are inside, so the two intervals are overlapped: 0.2..0.7 and 0.5..0.9
            // give 0.5..0.7. An empty 1..0 from either projection makes the overlap empty as well.
            const auto [s0, s1] = geos.inside(p[0], p[2], q[0], q[2], lo[0], hi[0], lo[2], hi[2]);
            t0 = std::max(t0, s0);
            t1 = std::min(t1, s1);
        }
        const double length = std::hypot(q[0] - p[0], q[1] - p[1], three_d ? q[2] - p[2] : 0.0);
        // Rounding may decide such a short piece either way, so trials with less than 1e-4 of
        // visible length are skipped: a length of 4 with t1 - t0 = 0.00002 leaves 0.00008.
        if (t1 >= t0 && (t1 - t0) * length < 1e-4) continue;  // touches a corner or an edge
        const auto calls = device().order_calls();
        const double size = std::max({hi[0] - lo[0], hi[1] - lo[1], three_d ? hi[2] - lo[2] : 0.0});
        SCOPED_TRACE(trial);
        if (t1 < t0) {
            EXPECT_TRUE(calls.empty()) << p[0] << " " << p[1] << " " << p[2] << " -> " << q[0] << " " << q[1] << " "
                                       << q[2] << " window " << lo[0] << " " << hi[0] << " " << lo[1] << " " << hi[1]
                                       << " " << lo[2] << " " << hi[2];
            ++rejected;
            continue;
        }
        ASSERT_EQ(calls.size(), 2u);
        ++visible;
        // In a 2-D trial z is not clipped, so only x and y are compared. The tolerance is 1e-5 of
        // the window's longest side.
        for (int k = 0; k < (three_d ? 3 : 2); ++k) {
            const double start = p[static_cast<std::size_t>(k)] + t0 * (q[static_cast<std::size_t>(k)] - p[static_cast<std::size_t>(k)]);
            const double end = p[static_cast<std::size_t>(k)] + t1 * (q[static_cast<std::size_t>(k)] - p[static_cast<std::size_t>(k)]);
            EXPECT_NEAR(std::bit_cast<float>(calls[0].orderData[static_cast<std::size_t>(k + 1)]), start, 1e-5 * size);
            EXPECT_NEAR(std::bit_cast<float>(calls[1].orderData[static_cast<std::size_t>(k + 1)]), end, 1e-5 * size);
        }
    }
    // Without these two counts the test could pass with hardly any trial compared.
    EXPECT_GT(visible, 50);
    EXPECT_GT(rejected, 50);
}

}  // namespace
