// graphics/kernel/tests/areas_test.cpp
//
// Areas: the device-side area orders (outline areas, device hatches and patterns
// with their definitions), the polygon clipper against GEOS (by area and by
// point-in-polygon at sample points, with and without a transformation, and a comb
// whose clipped outline has more vertices than its input), and the software fill:
// hatch segments against GEOS's intersections of the hatch lines with the polygon
// (concave outlines, a hole reached by a slit, a comb with more than 20 crossings on
// a line), their zig-zag order, and the pattern runs.
#include <gtest/gtest.h>

#include <geos_c.h>

#include <map>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "graphics/kernel/areas.hpp"
#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/kernel/software_fill.hpp"
#include "graphics/kernel/tests/drawing_test_support.hpp"
#include "graphics/kernel/transformations.hpp"

using namespace graphics_test;

namespace {

using Ring = std::vector<std::array<double, 2>>;

struct Geos {
    GEOSContextHandle_t h = GEOS_init_r();
    ~Geos() { GEOS_finish_r(h); }

    GEOSGeometry* ring(const Ring& r) const {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, static_cast<unsigned>(r.size() + 1), 2);
        for (unsigned i = 0; i <= r.size(); ++i) {
            const auto& p = r[i % r.size()];
            GEOSCoordSeq_setXY_r(h, seq, i, p[0], p[1]);
        }
        return GEOSGeom_createLinearRing_r(h, seq);
    }
    GEOSGeometry* polygon(const Ring& outer, const std::vector<Ring>& holes = {}) const {
        std::vector<GEOSGeometry*> inner;
        for (const Ring& r : holes) inner.push_back(ring(r));
        return GEOSGeom_createPolygon_r(h, ring(outer), inner.data(), static_cast<unsigned>(inner.size()));
    }
    double area(const GEOSGeometry* g) const {
        double a = 0.0;
        GEOSArea_r(h, g, &a);
        return a;
    }
    bool contains(const GEOSGeometry* g, double x, double y) const {
        GEOSGeometry* p = GEOSGeom_createPointFromXY_r(h, x, y);
        const bool in = GEOSContains_r(h, g, p) == 1;
        GEOSGeom_destroy_r(h, p);
        return in;
    }
    double distance_to_boundary(const GEOSGeometry* g, double x, double y) const {
        GEOSGeometry* b = GEOSBoundary_r(h, g);
        GEOSGeometry* p = GEOSGeom_createPointFromXY_r(h, x, y);
        double d = 0.0;
        GEOSDistance_r(h, b, p, &d);
        GEOSGeom_destroy_r(h, p);
        GEOSGeom_destroy_r(h, b);
        return d;
    }
    // The pieces [x0, x1] of the horizontal line at y inside the polygon.
    std::vector<std::array<double, 2>> line_pieces(const GEOSGeometry* g, double y, double x0, double x1) const {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, 2, 2);
        GEOSCoordSeq_setXY_r(h, seq, 0, x0, y);
        GEOSCoordSeq_setXY_r(h, seq, 1, x1, y);
        GEOSGeometry* line = GEOSGeom_createLineString_r(h, seq);
        GEOSGeometry* cut = GEOSIntersection_r(h, line, g);
        std::vector<std::array<double, 2>> out;
        const bool single = GEOSGeomTypeId_r(h, cut) == GEOS_LINESTRING;
        const int n = single ? 1 : GEOSGetNumGeometries_r(h, cut);
        for (int i = 0; i < n; ++i) {
            const GEOSGeometry* part = single ? cut : GEOSGetGeometryN_r(h, cut, i);
            if (part == nullptr || GEOSGeomTypeId_r(h, part) != GEOS_LINESTRING || GEOSisEmpty_r(h, part)) continue;
            const GEOSCoordSequence* s = GEOSGeom_getCoordSeq_r(h, part);
            double a = 0, b = 0, yy = 0;
            unsigned size = 0;
            GEOSCoordSeq_getSize_r(h, s, &size);
            GEOSCoordSeq_getXY_r(h, s, 0, &a, &yy);
            GEOSCoordSeq_getXY_r(h, s, size - 1, &b, &yy);
            out.push_back({std::min(a, b), std::max(a, b)});
        }
        std::sort(out.begin(), out.end());
        GEOSGeom_destroy_r(h, cut);
        GEOSGeom_destroy_r(h, line);
        return out;
    }
};

class Areas : public DrawingTest {
protected:
    void polygon(const Ring& r, std::int32_t style, bool two_d = true) {
        std::vector<float> x, y, z;
        for (const auto& p : r) {
            x.push_back(static_cast<float>(p[0]));
            y.push_back(static_cast<float>(p[1]));
            z.push_back(0.0f);
        }
        if (two_d) PLYTBR(x, y, static_cast<std::int32_t>(x.size()), style);
        else PLYTAB(x, y, z, static_cast<std::int32_t>(x.size()), style);
    }
    // The coordinate orders as (subtype, x, y).
    std::vector<std::array<double, 3>> coordinates() const {
        std::vector<std::array<double, 3>> out;
        for (const DriverCall& c : recording_driver().calls) {
            if (c.kind != 2 || (c.orderWord & 15) != 5) continue;
            out.push_back({double((c.orderWord >> 4) & 15), std::bit_cast<float>(c.orderData[1]),
                           std::bit_cast<float>(c.orderData[2])});
        }
        return out;
    }
    // The boundary the device received (5/1 then 5/3 ... back to the first).
    Ring received_ring() const {
        Ring r;
        for (const auto& c : coordinates()) r.push_back({c[1], c[2]});
        if (r.size() > 1) r.pop_back();
        return r;
    }
};

TEST_F(Areas, OutlineAreaWithoutClippingGoesThroughThePointPath) {
    open_picture();
    polygon({{0.1, 0.1}, {0.4, 0.1}, {0.4, 0.3}, {0.1, 0.3}}, 1);
    EXPECT_EQ(stream(), (std::vector<std::string>{"8/11 1", "5/1 0.1 0.1 0", "5/3 0.4 0.1 0", "5/3 0.4 0.3 0",
                                                  "5/3 0.1 0.3 0", "5/3 0.1 0.1 0", "8/11 0"}));
}

TEST_F(Areas, DeviceHatchedTriangleDefinesItsStyleOnce) {
    open_picture(16);  // the device hatches
    const Ring t = {{0.1, 0.1}, {0.5, 0.1}, {0.3, 0.4}};
    polygon(t, 5);
    EXPECT_EQ(stream(), (std::vector<std::string>{"12/1 1", "11/3 5 78", "8/11 5", "5/1 0.5 0.1 0", "5/3 0.3 0.4 0",
                                                  "5/3 0.1 0.1 0", "5/3 0.5 0.1 0", "8/11 0"}));
    device().calls.clear();
    polygon(t, 5);
    EXPECT_TRUE(stream_of("11/3").empty());
    EXPECT_EQ(stream_of("8/11"), (std::vector<std::string>{"8/11 5", "8/11 0"}));
}

TEST_F(Areas, HatchAnglesSentToDevices) {
    open_picture(16);
    const std::int32_t values[] = {235, 157, 78, 0, 274, 196, 117, 39};
    for (std::int32_t s = 3; s <= 10; ++s) G1DFST(1, s);
    const auto defs = stream_of("11/3");
    ASSERT_EQ(defs.size(), 8u);
    for (std::int32_t s = 3; s <= 10; ++s)
        EXPECT_EQ(defs[static_cast<std::size_t>(s - 3)], "11/3 " + std::to_string(s) + " " + std::to_string(values[s - 3]));
}

TEST_F(Areas, APatternDefinitionIsSplitAt119DataWords) {
    open_picture(8 | 32);  // pattern filling, preferred
    ZelgPackageState& s = graphics::zelg_state();
    s.fillPatternWidth[5] = 12;
    s.fillPatternHeight[5] = 12;
    for (std::size_t i = 1; i <= 144; ++i) s.fillPatternCell[5][i] = static_cast<std::int32_t>(i % 2);
    polygon({{0.1, 0.1}, {0.5, 0.1}, {0.3, 0.4}}, 5);
    std::vector<DriverCall> defs;
    for (const DriverCall& c : device().order_calls())
        if ((c.orderWord & 255) == 11 + 16 * 2) defs.push_back(c);
    ASSERT_EQ(defs.size(), 2u);
    EXPECT_EQ(defs[0].orderWord >> 8, 119);
    EXPECT_EQ(defs[0].orderData[1], 5 + 256);
    EXPECT_EQ(defs[0].orderData[2], 12);
    EXPECT_EQ(defs[0].orderData[3], 12);
    EXPECT_EQ(defs[1].orderWord >> 8, 3 + 144 - 116);
    EXPECT_EQ(defs[1].orderData[1], 5);
    EXPECT_EQ(defs[1].orderData[4], s.fillPatternCell[5][117]);
    EXPECT_EQ(stream_of("12/1"), std::vector<std::string>{"12/1 2"});
}

TEST_F(Areas, ClippingCutsAnAreaAtTheWindowEdgeAndDropsOneOutside) {
    open_picture();
    CLICTL(1);
    polygon({{0.5, 0.2}, {1.5, 0.2}, {1.5, 0.6}, {0.5, 0.6}}, 1);
    EXPECT_EQ(stream(), (std::vector<std::string>{"8/11 1", "5/1 0.5 0.2 0", "5/3 1 0.2 0", "5/3 1 0.6 0",
                                                  "5/3 0.5 0.6 0", "5/3 0.5 0.2 0", "8/11 0"}));
    device().calls.clear();
    polygon({{1.5, 0.2}, {2.5, 0.2}, {2.5, 0.6}}, 1);
    EXPECT_TRUE(coordinates().empty());
}

TEST_F(Areas, ADrawAfterAClippedAreaStartsWithAMove) {
    // The device's pen ends where the clipped boundary ended, not at the last point
    // of the point path: the next draw must first move to its start.
    open_picture();
    CLICTL(1);
    PNTC2(0.2f, 0.9f, 0);
    PNTC2(0.3f, 0.9f, 1);
    polygon({{0.5, 0.2}, {1.5, 0.2}, {1.5, 0.6}, {0.5, 0.6}}, 1);
    device().calls.clear();
    PNTC2(0.4f, 0.9f, 1);
    EXPECT_EQ(stream(), (std::vector<std::string>{"5/1 0.3 0.9 0", "5/3 0.4 0.9 0"}));
}

TEST_F(Areas, TheTwoDimensionalRoutineKeepsTheCurrentZ) {
    open_picture();
    PNTC3(0.0f, 0.0f, 0.25f, 0);
    polygon({{0.1, 0.1}, {0.4, 0.1}, {0.4, 0.3}}, 1);
    for (const DriverCall& c : device().order_calls()) {
        if ((c.orderWord & 15) == 5) {
            EXPECT_FLOAT_EQ(std::bit_cast<float>(c.orderData[3]), 0.25f);
        }
    }
}

// A random simple polygon: vertices at sorted random angles and random radii
// (star-shaped about its centre, usually concave).
Ring random_polygon(std::mt19937& rng, int n, double cx, double cy, double radius) {
    std::uniform_real_distribution<double> angle(0.0, 2.0 * std::numbers::pi), r(0.2, 1.0);
    std::vector<double> angles(static_cast<std::size_t>(n));
    for (double& a : angles) a = angle(rng);
    std::sort(angles.begin(), angles.end());
    Ring out;
    for (double a : angles) {
        const double rr = radius * r(rng);
        out.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    return out;
}

// Compares the area the device received with GEOS's intersection of the (mapped)
// polygon and the window: by area and by point-in-polygon at sample points.
void expect_same_area(const Geos& geos, const Ring& received, const GEOSGeometry* expected) {
    ASSERT_GE(received.size(), 3u);
    GEOSGeometry* got = geos.polygon(received);
    const double a = geos.area(got), b = geos.area(expected);
    EXPECT_NEAR(a, b, 1e-5 * std::max(b, 1e-6));
    int checked = 0;
    for (int i = 0; i <= 40; ++i) {
        for (int j = 0; j <= 40; ++j) {
            const double x = i / 40.0, y = j / 40.0;
            if (geos.distance_to_boundary(expected, x, y) < 1e-4) continue;
            EXPECT_EQ(geos.contains(got, x, y), geos.contains(expected, x, y)) << x << " " << y;
            ++checked;
        }
    }
    EXPECT_GT(checked, 1000);
    GEOSGeom_destroy_r(geos.h, got);
}

TEST_F(Areas, ClippedPolygonsEqualGeosIntersections) {
    Geos geos;
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> centre(-0.2, 1.2), angle(0.0, 360.0), scale(0.6, 1.6);
    GEOSGeometry* window = geos.polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    int compared = 0;
    for (int trial = 0; trial < 60; ++trial) {
        SCOPED_TRACE(trial);
        const bool transformed = trial % 2 == 1;
        graphics::reset_package();
        device().calls.clear();
        open_device(16);
        const double rot = angle(rng), sc = scale(rng), tx = 0.1 * centre(rng), ty = 0.1 * centre(rng);
        if (transformed) {
            XLAT3(static_cast<float>(tx), static_cast<float>(ty), 0.0f);
            ROTAD(static_cast<float>(rot), 3);
            SCAL(static_cast<float>(sc), 0);
        }
        CLICTL(1);
        OPNPIC(1);
        const Ring poly = random_polygon(rng, 8 + trial % 12, centre(rng), centre(rng), 0.7);
        device().calls.clear();
        polygon(poly, 3);
        // The polygon in window coordinates, as the kernel maps it.
        Ring mapped;
        for (const auto& p : poly) {
            float x = 0, y = 0, z = 0;
            TRFPNT(static_cast<float>(p[0]), static_cast<float>(p[1]), 0.0f, x, y, z);
            mapped.push_back({x, y});
        }
        GEOSGeometry* input = geos.polygon(mapped);
        GEOSGeometry* expected = GEOSIntersection_r(geos.h, input, window);
        if (geos.area(expected) < 1e-4) {
            EXPECT_TRUE(received_ring().size() < 3 || geos.area(expected) > 0.0);
        } else {
            expect_same_area(geos, received_ring(), expected);
            ++compared;
        }
        GEOSGeom_destroy_r(geos.h, expected);
        GEOSGeom_destroy_r(geos.h, input);
    }
    EXPECT_GT(compared, 30);
    GEOSGeom_destroy_r(geos.h, window);
}

// A comb of teeth pointing up through the top edge of the window.
Ring comb(int teeth, double x0, double x1, double base, double top) {
    Ring r;
    const double step = (x1 - x0) / teeth;
    for (int t = 0; t < teeth; ++t) {
        r.push_back({x0 + t * step, base});
        r.push_back({x0 + (t + 0.5) * step, top});
    }
    r.push_back({x1, base});
    r.push_back({x1, base - 0.1});
    r.push_back({x0, base - 0.1});
    return r;
}

TEST_F(Areas, AClippedCombWithMoreVerticesOutThanInIsFilledWhole) {
    Geos geos;
    open_picture(16);
    CLICTL(1);
    const Ring c = comb(30, 0.05, 0.95, 0.5, 1.5);
    polygon(c, 3);
    const Ring received = received_ring();
    EXPECT_GT(received.size(), c.size());  // every tooth is cut: two vertices for its tip
    GEOSGeometry* input = geos.polygon(c);
    GEOSGeometry* window = geos.polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    GEOSGeometry* expected = GEOSIntersection_r(geos.h, input, window);
    expect_same_area(geos, received, expected);
    EXPECT_TRUE(reports().empty());
    GEOSGeom_destroy_r(geos.h, expected);
    GEOSGeom_destroy_r(geos.h, window);
    GEOSGeom_destroy_r(geos.h, input);
}

// --- the software hatch --------------------------------------------------------------

struct HatchCase {
    const char* name;
    Ring outline;             // what the kernel fills
    Ring geos_outer;          // what GEOS intersects (the same, or the slit version's
    std::vector<Ring> holes;  // outer ring and hole)
    std::int32_t style;
};

Ring square_ring(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

TEST_F(Areas, SoftwareHatchSegmentsEqualGeosLineIntersections) {
    Geos geos;
    std::mt19937 rng(99);
    std::vector<HatchCase> cases;
    // A square hatched at every style angle.
    for (std::int32_t s = 3; s <= 10; ++s) cases.push_back({"square", square_ring(0.2, 0.2, 0.8, 0.7), {}, {}, s});
    // Random concave polygons.
    for (int i = 0; i < 8; ++i) cases.push_back({"concave", random_polygon(rng, 12, 0.5, 0.5, 0.45), {}, {}, 3 + i});
    // A hole reached by a slit from the outer boundary.
    const Ring slit = {{0.1, 0.1}, {0.9, 0.1}, {0.9, 0.9}, {0.5, 0.9}, {0.5, 0.7}, {0.7, 0.7},
                       {0.7, 0.3}, {0.3, 0.3}, {0.3, 0.7}, {0.5, 0.7}, {0.5, 0.9}, {0.1, 0.9}};
    cases.push_back({"slit", slit, square_ring(0.1, 0.1, 0.9, 0.9), {square_ring(0.3, 0.3, 0.7, 0.7)}, 6});
    cases.push_back({"slit", slit, square_ring(0.1, 0.1, 0.9, 0.9), {square_ring(0.3, 0.3, 0.7, 0.7)}, 5});
    // A comb: 30 crossings on each line through its teeth.
    cases.push_back({"comb", comb(30, 0.05, 0.95, 0.3, 0.9), {}, {}, 6});
    cases.push_back({"comb", comb(30, 0.05, 0.95, 0.3, 0.9), {}, {}, 10});
    for (const HatchCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.style));
        graphics::reset_package();
        device().calls.clear();
        open_picture(0);  // no device hatching: the software fill
        polygon(c.outline, c.style);
        const double theta = graphics::zelg_state().fillHatchAngle[static_cast<std::size_t>(c.style)];
        const double co = std::cos(theta), si = std::sin(theta);
        // The polygon rotated by -theta: the hatch lines are horizontal there.
        auto rotate = [&](const Ring& r) {
            Ring out;
            for (const auto& p : r) out.push_back({co * p[0] + si * p[1], -si * p[0] + co * p[1]});
            return out;
        };
        std::vector<Ring> holes;
        for (const Ring& h : c.holes) holes.push_back(rotate(h));
        GEOSGeometry* g = geos.polygon(rotate(c.geos_outer.empty() ? c.outline : c.geos_outer), holes);
        // The segments the kernel sent, rotated back, grouped by their line i (y' = i d).
        const auto coords = coordinates();
        ASSERT_EQ(coords.size() % 2, 0u);
        std::map<long, std::vector<std::array<double, 2>>> lines;
        std::map<long, bool> left_to_right;
        for (std::size_t i = 0; i < coords.size(); i += 2) {
            ASSERT_EQ(coords[i][0], 1.0);
            ASSERT_EQ(coords[i + 1][0], 3.0);
            const double xa = co * coords[i][1] + si * coords[i][2], ya = -si * coords[i][1] + co * coords[i][2];
            const double xb = co * coords[i + 1][1] + si * coords[i + 1][2];
            const long line = std::lround(ya / 0.01);
            EXPECT_NEAR(ya, line * 0.01, 1e-5);
            lines[line].push_back({std::min(xa, xb), std::max(xa, xb)});
            left_to_right[line] = xb >= xa;
        }
        ASSERT_FALSE(lines.empty());
        // The strokes zig-zag: the direction changes from one scan line to the next,
        // also across lines without a crossing.
        for (const auto& [i, ltr] : left_to_right)
            for (const auto& [j, other] : left_to_right) EXPECT_EQ(ltr == other, (i - j) % 2 == 0) << i << " " << j;
        // Every line through the polygon, except lines through a vertex (where the
        // half-open rule and GEOS's closed boundary differ by design).
        const Ring rotated = rotate(c.outline);
        double ymin = 1e9, ymax = -1e9;
        for (const auto& p : rotated) {
            ymin = std::min(ymin, p[1]);
            ymax = std::max(ymax, p[1]);
        }
        int max_pieces = 0;
        for (long i = std::lround(std::floor(ymin / 0.01)); i <= std::lround(std::ceil(ymax / 0.01)); ++i) {
            const double y = i * 0.01;
            bool through_vertex = false;
            for (const auto& p : rotated) through_vertex = through_vertex || std::fabs(p[1] - y) < 1e-5;
            if (through_vertex) continue;
            std::vector<std::array<double, 2>> pieces = lines.count(i) ? lines[i] : std::vector<std::array<double, 2>>{};
            std::sort(pieces.begin(), pieces.end());
            max_pieces = std::max(max_pieces, static_cast<int>(pieces.size()));
            // Adjacent pieces (a slit splits one) are one piece for GEOS.
            std::vector<std::array<double, 2>> merged;
            for (const auto& p : pieces) {
                if (!merged.empty() && std::fabs(merged.back()[1] - p[0]) < 1e-6) merged.back()[1] = p[1];
                else merged.push_back(p);
            }
            const auto expected = geos.line_pieces(g, y, -10.0, 10.0);
            ASSERT_EQ(merged.size(), expected.size()) << "line " << i;
            for (std::size_t p = 0; p < merged.size(); ++p) {
                EXPECT_NEAR(merged[p][0], expected[p][0], 1e-6) << "line " << i;
                EXPECT_NEAR(merged[p][1], expected[p][1], 1e-6) << "line " << i;
            }
        }
        if (std::string(c.name) == "comb") {
            EXPECT_GT(max_pieces, 10);  // more than 20 crossings a line
        }
        EXPECT_TRUE(reports().empty());
        GEOSGeom_destroy_r(geos.h, g);
    }
}

TEST_F(Areas, TheHatchStartsLeftToRightAtTheHighestLineAndGoesDown) {
    open_picture(0);
    polygon(square_ring(0.0, 0.0, 1.0, 0.055), 6);  // 0 degrees: horizontal lines
    const auto c = coordinates();
    ASSERT_GE(c.size(), 4u);
    EXPECT_NEAR(c[0][2], 0.05, 1e-6);  // the highest line not above the top
    EXPECT_NEAR(c[1][2], 0.05, 1e-6);
    EXPECT_LT(c[0][1], c[1][1]);
    EXPECT_NEAR(c[2][2], 0.04, 1e-6);
    EXPECT_GT(c[2][1], c[3][1]);
}

// --- pattern runs --------------------------------------------------------------------

TEST_F(Areas, PatternRunsAreAnchoredToTheRaster) {
    open_picture(0);
    ZelgPackageState& s = graphics::zelg_state();
    s.fillParam[3] = 7.0f;  // a 4 x 4 pattern
    G1FSPN(10.2f, 13.7f, 5.0f);
    const auto calls = device().order_calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].orderWord, 11 + 16 * 6 + 256 * (2 + 4));
    EXPECT_EQ(calls[0].orderData[1], 10);
    EXPECT_EQ(calls[0].orderData[2], 5);
    const std::int32_t row = 4 - (5 % 4);  // 3: pattern rows count from the top
    for (std::int32_t k = 0; k < 4; ++k) {
        const std::int32_t column = (10 + k) % 4;
        EXPECT_EQ(calls[0].orderData[static_cast<std::size_t>(3 + k)],
                  s.fillPatternCell[7][static_cast<std::size_t>((row - 1) * 4 + column + 1)])
            << k;
    }
    device().calls.clear();
    G1FSPN(0.0f, 300.0f, 2.0f);  // raster points 0..299
    const auto runs = device().order_calls();
    ASSERT_EQ(runs.size(), 3u);
    const std::int32_t counts[] = {117, 117, 66};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(runs[k].orderWord >> 8, 2 + counts[k]);
        EXPECT_EQ(runs[k].orderData[1], 117 * static_cast<std::int32_t>(k));
    }
}

TEST_F(Areas, SoftwarePatternFillBracketsItsRunsOnADeviceWithoutSpans) {
    open_picture(2 | 32);  // takes raster runs, prefers patterns
    device().description = {1.0f, 1.0f, 1.0f, 1.0f, 0.01f, 1.0f, 1.0f};
    polygon(square_ring(0.1, 0.1, 0.3, 0.3), 5);
    const auto s = stream();
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(stream_of("12/0"), (std::vector<std::string>{"12/0 1", "12/0 0"}));
    EXPECT_GT(stream_of("11/6").size(), 10u);  // one run a raster row of the 20 covered
}

}  // namespace
