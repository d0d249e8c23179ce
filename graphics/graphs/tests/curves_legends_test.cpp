// Tests of polylines, markers, bars, the millimetre service and the legend entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "graphics/graphs/graph_module.hpp"
#include "graphics/graphs/tests/graph_test_support.hpp"

namespace {

using graph_test::GraphTest;
using graph_test::Pt;

constexpr float kU = 1.0e30f;

class GraphCurves : public GraphTest {
protected:
    // 0.2 m per normalised unit: 0.005 page units per millimetre on the identity window.
    void sized_device() { device().description = {1.0f, 1.0f, 1.0f, 0.2f}; }
    float px(float x) const { return 0.15f + 0.07f * x; }  // x axis 0..10 on 0.15..0.85
    float py(float y) const { return 0.15f + 0.7f * y; }    // y axis 0..1
};

TEST_F(GraphCurves, PolylineBreaksAtUndefinedValues) {
    plain_axes();
    const std::array<float, 4> x = {1, 2, 3, 4}, y = {0.1f, kU, 0.2f, 0.3f};
    PLOTAB(x, y, 4, 1);
    const auto p = picture();
    ASSERT_EQ(p.lines.size(), 1u);
    ASSERT_EQ(p.lines[0].points.size(), 2u);
    EXPECT_NEAR(p.lines[0].points[0].x, px(3), 1e-6f);
    EXPECT_NEAR(p.lines[0].points[1].x, px(4), 1e-6f);
    EXPECT_NEAR(p.lines[0].points[1].y, py(0.3f), 1e-6f);
    // The current point is left at the right page limit at the last height.
    float cx = 0, cy = 0, cz = 0;
    PNTINQ(cx, cy, cz);
    EXPECT_FLOAT_EQ(cx, 0.85f);
    EXPECT_NEAR(cy, py(0.3f), 1e-6f);
}

TEST_F(GraphCurves, MarkersWithoutADefinedPointLeaveThePointAtTheRightMiddle) {
    plain_axes();
    const std::array<float, 2> x = {1, kU}, y = {kU, 0.5f};
    PLOMAR(x, y, 2, 5);
    EXPECT_TRUE(picture().lines.empty());
    float cx = 0, cy = 0, cz = 0;
    PNTINQ(cx, cy, cz);
    EXPECT_FLOAT_EQ(cx, 0.85f);
    EXPECT_FLOAT_EQ(cy, 0.5f);
}

// Outlines (closed polylines), open strokes and hatch lines of one marker.
struct MarkerParts {
    std::vector<float> closed_extents;  // half the width of each closed outline, in symbol units
    std::size_t open = 0;
    std::size_t hatch = 0;
};

TEST_F(GraphCurves, MarkerTableChoosesShapeFillAndComponents) {
    sized_device();
    plain_axes();
    CHSIZE(0.0f);
    const float size = 3.0f * 0.005f, unit = size / 80.0f;
    struct Case {
        std::int32_t marker;
        std::vector<float> closed;  // half widths of the outlines in symbol units
        std::size_t open;
        bool filled;
    } cases[] = {
        {100, {20}, 0, true},      // small square, filled
        {1, {34}, 0, false},       // triangle
        {41, {34}, 0, true},
        {101, {34}, 0, true},
        {9, {40}, 2, false},       // plus with the diamond outline
        {109, {40}, 2, false},     // shapes 8 to 39 are never filled
        {48, {40, 40}, 0, true},   // filled hourglass, large square on top
        {-3, {20}, 0, false},
        {95, {20}, 0, false},
        {195, {20}, 0, true},
    };
    for (const Case& c : cases) {
        forget();
        const std::array<float, 1> x = {5}, y = {0.5f};
        PLOMAR(x, y, 1, c.marker);
        const auto p = picture();
        std::vector<float> closed;
        std::size_t open = 0, hatch = 0;
        for (const auto& l : p.lines) {
            const bool is_closed = l.points.size() > 2 && graph_test::distance(l.points.front(), l.points.back()) < 1e-7f;
            if (is_closed) {
                float hw = 0;
                for (const Pt& q : l.points) hw = std::max(hw, std::fabs(q.x - px(5)));
                closed.push_back(std::round(hw / unit));
            } else if (l.points.size() == 2 && l.points[0].y == l.points[1].y && c.filled) {
                ++hatch;
            } else {
                ++open;
            }
        }
        SCOPED_TRACE(c.marker);
        EXPECT_EQ(closed, c.closed);
        if (c.filled) {
            EXPECT_GT(hatch, 0u);
        } else {
            EXPECT_EQ(open, c.open);
        }
    }
}

TEST_F(GraphCurves, MarkerOfSizeZeroIsThreeMillimetresWide) {
    sized_device();
    plain_axes();
    CHSIZE(0.0f);
    const std::array<float, 1> x = {5}, y = {0.5f};
    PLOMAR(x, y, 1, 5);  // the large square
    const auto p = picture();
    ASSERT_EQ(p.lines.size(), 1u);
    float lo = 1, hi = 0;
    for (const Pt& q : p.lines[0].points) {
        lo = std::min(lo, q.x);
        hi = std::max(hi, q.x);
    }
    EXPECT_NEAR(hi - lo, 3.0f * 0.005f, 1e-6f);
    // A set marker size (normalised units) is taken as it is: 0.02 is 0.02 page units.
    forget();
    CHSIZE(0.02f);
    PLOMAR(x, y, 1, 5);
    lo = 1, hi = 0;
    const auto q2 = picture();
    ASSERT_EQ(q2.lines.size(), 1u);
    for (const Pt& q : q2.lines[0].points) {
        lo = std::min(lo, q.x);
        hi = std::max(hi, q.x);
    }
    EXPECT_NEAR(hi - lo, 0.02f, 1e-6f);
}

TEST_F(GraphCurves, MillimetresOfTheNamedSystems) {
    sized_device();
    plain_axes();
    float x = -7, y = -7;
    MMLENG("PA", x, y, 2);  // too short for PAG
    EXPECT_EQ(x, -7);
    ASSERT_FALSE(reports().empty());
    EXPECT_EQ(reports().back()[0], 68);
    EXPECT_EQ(reports().back()[1], 2);
    MMLENG("page", x, y, 4);
    EXPECT_NEAR(x, 0.005f, 1e-7f);
    EXPECT_NEAR(y, 0.005f, 1e-7f);
    MMLENG("PLOT", x, y, 4);  // one plot unit is 0.07 page units in x, 0.7 in y
    EXPECT_NEAR(x, 0.005f / 0.07f, 1e-5f);
    EXPECT_NEAR(y, 0.005f / 0.7f, 1e-6f);
    MMLENG("NDC", x, y, 3);
    EXPECT_NEAR(x, 0.005f, 1e-7f);
}

TEST_F(GraphCurves, FilledBarsWithFillIndex1HaveNoOutline) {
    plain_axes();
    const std::array<float, 2> pos = {2, 6}, base = {0, 0}, val = {0.5f, 0.8f};
    FILBAR(pos, base, val, 2, 1.0f, 1, 1);
    auto p = picture();
    EXPECT_EQ(p.polygons.size(), 2u);
    EXPECT_TRUE(p.lines.empty());
    forget();
    FILBAR(pos, base, val, 2, 1.0f, 2, 1);
    p = picture();
    ASSERT_EQ(p.polygons.size(), 2u);
    EXPECT_EQ(p.polygons[0].code, 2);
    ASSERT_EQ(p.lines.size(), 2u);
    // The outline of the first bar: from x 1.5 to 2.5, from the base to the value.
    float lo = 1, hi = 0, top = 0;
    for (const Pt& q : p.lines[0].points) {
        lo = std::min(lo, q.x);
        hi = std::max(hi, q.x);
        top = std::max(top, q.y);
    }
    EXPECT_NEAR(lo, px(1.5f), 1e-6f);
    EXPECT_NEAR(hi, px(2.5f), 1e-6f);
    EXPECT_NEAR(top, py(0.5f), 1e-6f);
}

TEST_F(GraphCurves, HatchedBarsOnTheVerticalAxisTurnTheAngleBy90) {
    sized_device();
    plain_axes();
    const std::array<float, 1> pos = {0.5f}, base = {1}, val = {9};
    HACBAR(pos, base, val, 1, 0.4f, 45.0f, 2);
    std::size_t hatch = 0;
    for (const auto& s : picture().segments()) {
        const float dx = s[1].x - s[0].x, dy = s[1].y - s[0].y;
        if (std::fabs(dx) < 1e-7f || std::fabs(dy) < 1e-7f) continue;  // the outline
        EXPECT_NEAR(std::atan2(dy, dx), dx > 0 ? -0.785398f : 2.356194f, 1e-3f);  // 135 degrees
        ++hatch;
    }
    EXPECT_GT(hatch, 3u);
}

TEST_F(GraphCurves, BarBelowItsBaseIsDrawnDownwards) {
    plain_axes();
    const std::array<float, 1> pos = {4}, base = {0.6f}, val = {0.2f};
    PLOBAR(pos, base, val, 1, 2.0f, 1);
    const auto p = picture();
    ASSERT_EQ(p.lines.size(), 1u);
    float lo = 1, hi = 0;
    for (const Pt& q : p.lines[0].points) {
        lo = std::min(lo, q.y);
        hi = std::max(hi, q.y);
    }
    EXPECT_NEAR(lo, py(0.2f), 1e-6f);
    EXPECT_NEAR(hi, py(0.6f), 1e-6f);
    // A bar with an undefined coordinate is not drawn.
    forget();
    const std::array<float, 1> undefined = {kU};
    PLOBAR(pos, undefined, val, 1, 2.0f, 1);
    EXPECT_TRUE(picture().lines.empty());
}

TEST_F(GraphCurves, PlotAndPageConversionsAreInverse) {
    plain_axes();
    float x = 0, y = 0, u = 0, v = 0;
    PLOPAG(5, 0.5f, x, y);
    EXPECT_NEAR(x, 0.5f, 1e-6f);
    EXPECT_NEAR(y, 0.5f, 1e-6f);
    PAGPLO(x, y, u, v);
    EXPECT_NEAR(u, 5, 1e-5f);
    EXPECT_NEAR(v, 0.5f, 1e-6f);
    UNDEF(u);
    EXPECT_EQ(u, kU);
}

class GraphLegends : public GraphTest {
protected:
    static constexpr float kW = 0.0125f, kH = 0.025f;
    void at(float x, float y) { PNTC2(x, y, 0); }
};

TEST_F(GraphLegends, CurveEntryWithPen0AndNoMarkerIsTheTextAlone) {
    at(0.3f, 0.6f);
    forget();
    TABLEG(0, -1, "Curve", 5);
    const auto p = picture();
    EXPECT_TRUE(p.lines.empty());
    ASSERT_EQ(p.texts.size(), 1u);
    EXPECT_NEAR(p.texts[0].start.x, 0.3f + 4 * kW, 1e-6f);
    EXPECT_NEAR(p.texts[0].start.y, 0.6f, 1e-6f);
    // The next entry starts 1.5 line heights lower at the same x.
    float cx = 0, cy = 0, cz = 0;
    PNTINQ(cx, cy, cz);
    EXPECT_NEAR(cx, 0.3f, 1e-6f);
    EXPECT_NEAR(cy, 0.6f - 1.5f * kH, 1e-6f);
    // Two lines of text move it one line further.
    TABLEG(1, 3, "A*NB", 4);
    PNTINQ(cx, cy, cz);
    EXPECT_NEAR(cy, 0.6f - 1.5f * kH - 2.5f * kH, 1e-6f);
}

TEST_F(GraphLegends, CurveEntryDrawsItsLineSampleAndMarker) {
    at(0.3f, 0.6f);
    forget();
    TABLEG(2, -1, "L", 1);
    auto p = picture();
    ASSERT_EQ(p.lines.size(), 1u);
    EXPECT_EQ(p.lines[0].pen, 2);
    EXPECT_NEAR(p.lines[0].points[0].x, 0.3f + kW, 1e-6f);
    EXPECT_NEAR(p.lines[0].points[1].x, 0.3f + 3 * kW, 1e-6f);
    EXPECT_NEAR(p.lines[0].points[1].y, 0.6f + kW / 2, 1e-6f);
    at(0.3f, 0.6f);
    forget();
    TABLEG(1, 5, "M", 1);
    p = picture();
    ASSERT_EQ(p.lines.size(), 2u);  // the marker's square, then the three-point line
    EXPECT_EQ(p.lines[1].points.size(), 3u);
    EXPECT_NEAR(p.lines[1].points[2].x, 0.3f + 3.5f * kW, 1e-6f);
}

// The legend's sample of a curve's marker keeps to its line (1.5 character heights),
// however large the curve's markers are.
TEST_F(GraphLegends, TheSampleMarkerStaysWithinItsLineWhateverTheMarkerSize) {
    for (const float size : {0.01f, 100.0f, 1.0e30f}) {
        SCOPED_TRACE(size);
        CHSIZE(size);
        at(0.3f, 0.6f);
        forget();
        TABLEG(1, 5, "M", 1);
        const auto p = picture();
        ASSERT_EQ(p.lines.size(), 2u);
        float lo = 1, hi = 0;
        for (const Pt& q : p.lines[0].points) lo = std::min(lo, q.y), hi = std::max(hi, q.y);
        EXPECT_LE(hi - lo, 1.5f * kH + 1e-6f);
        EXPECT_NEAR((hi + lo) / 2, 0.6f + kW / 2, 1e-6f);
    }
}

TEST_F(GraphLegends, BarEntryWithoutHatchIsAnOutlinedBox) {
    at(0.3f, 0.6f);
    forget();
    BARLEG(0.0f, -1.0f, "Bars", 4);
    const auto p = picture();
    ASSERT_EQ(p.lines.size(), 1u);
    float x0 = 1, x1 = 0, y0 = 1, y1 = 0;
    for (const Pt& q : p.lines[0].points) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    EXPECT_NEAR(x1 - x0, 2 * kW, 1e-6f);  // two character widths wide
    EXPECT_NEAR(y1 - y0, kW, 1e-6f);      // and one high
    EXPECT_NEAR(x0, 0.3f + kW, 1e-6f);
    ASSERT_EQ(p.texts.size(), 1u);
    EXPECT_NEAR(p.texts[0].start.x, 0.3f + 4 * kW, 1e-6f);
    // Hatched, the box is hatched and still outlined.
    at(0.3f, 0.6f);
    forget();
    device().description = {1.0f, 1.0f, 1.0f, 0.02f};  // 0.05 page units per mm: two lines
    BARLEG(0.1f, 45.0f, "Bars", 4);
    EXPECT_GT(picture().lines.size(), 1u);
}

TEST_F(GraphLegends, FilledEntryOutlinesOnlyOtherFillIndexes) {
    at(0.3f, 0.6f);
    forget();
    FILLEG(0.0f, 1, "Filled", 6);
    auto p = picture();
    EXPECT_EQ(p.polygons.size(), 1u);
    EXPECT_TRUE(p.lines.empty());
    at(0.3f, 0.6f);
    forget();
    FILLEG(0.0f, 2, "Filled", 6);
    p = picture();
    EXPECT_EQ(p.polygons.size(), 1u);
    EXPECT_EQ(p.lines.size(), 1u);
}

TEST_F(GraphLegends, RotatedTextIsWrittenUprightAndTheRotationRestored) {
    CHROTD(30.0f);
    TXTVEC(0.5f, 0.5f);
    at(0.3f, 0.6f);
    forget();
    TABLEG(1, -1, "Upright", 7);
    const auto p = picture();
    ASSERT_EQ(p.texts.size(), 1u);
    EXPECT_NEAR(p.texts[0].end.y, p.texts[0].start.y, 1e-6f);
    EXPECT_NEAR(p.texts[0].start.x, 0.3f + 4 * kW, 1e-6f);  // not shifted by the alignment
    EXPECT_NEAR(graphics::zelg_state().textAttr[12], 30.0f * 0.0174533f, 1e-5f);
    EXPECT_FLOAT_EQ(graphics::zelg_state().textAttr[13], 0.5f);
}

}  // namespace

namespace {

// Whether every drawn point lies in the axes' box of plain_axes (page 0.15..0.85).
bool inside_axes(const graph_test::Picture& p) {
    for (const graph_test::Polyline& l : p.lines)
        for (const Pt& q : l.points)
            if (q.x < 0.15f - 1e-5f || q.x > 0.85f + 1e-5f || q.y < 0.15f - 1e-5f || q.y > 0.85f + 1e-5f) return false;
    return true;
}

// The hatch lines of a picture: the segments at 45 degrees.
std::size_t hatch_segments(const graph_test::Picture& p) {
    std::size_t n = 0;
    for (const auto& s : p.segments()) {
        const float dx = s[1].x - s[0].x, dy = s[1].y - s[0].y;
        if (std::fabs(std::fabs(dx) - std::fabs(dy)) < 1e-4f * std::hypot(dx, dy) && dx != 0.0f) ++n;
    }
    return n;
}

}  // namespace

// Data beyond fixed axis limits: each kind of drawing keeps to the axes' box and still
// draws the part inside it.
TEST_F(GraphCurves, CurvesMarkersAndBarsAreClippedToTheAxesBox) {
    struct Case {
        const char* what;
        void (*draw)();
    };
    static const std::array<float, 4> x = {-5, 3, 7, 25}, y = {-2, 0.5f, 0.6f, 4};
    static const std::array<float, 3> pos = {-3, 5, 12}, base = {0, -1, 0}, val = {0.5f, 9, 0.5f};
    const Case cases[] = {
        {"polyline", [] { PLOTAB(x, y, 4, 1); }},
        {"markers", [] { PLOMAR(x, y, 4, 2); }},
        // Markers of any size: each stroke as far as it lies in the box, the fill of a
        // filled one too (a size beyond the page is drawn as large as the page).
        {"markers of a size far beyond the page", [] { CHSIZE(1.0e30f); PLOMAR(x, y, 4, 8); }},
        {"filled markers larger than the box", [] { CHSIZE(2.0f); PLOMAR(x, y, 4, 105); }},
        {"outlined bars", [] { PLOBAR(pos, base, val, 3, 4.0f, 1); }},
        {"hatched bars", [] { HACBAR(pos, base, val, 3, 4.0f, 45.0f, 1); }},
        {"filled bars", [] { FILBAR(pos, base, val, 3, 4.0f, 2, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plain_axes();
        c.draw();
        const auto p = picture();
        EXPECT_FALSE(p.lines.empty());
        EXPECT_TRUE(inside_axes(p));
        for (const graph_test::Polygon& f : p.polygons)
            for (const Pt& q : f.points) {
                EXPECT_GE(q.x, 0.15f - 1e-5f);
                EXPECT_LE(q.x, 0.85f + 1e-5f);
                EXPECT_GE(q.y, 0.15f - 1e-5f);
                EXPECT_LE(q.y, 0.85f + 1e-5f);
            }
    }
}

// A hatched bar a billion times taller than its axis is hatched as the rectangle it
// shows: the same hatch lines as the bar that ends at the axis top, not a line for
// every 2 mm of the whole bar.
TEST_F(GraphCurves, ABarFarTallerThanTheAxisIsHatchedAsItsClippedRectangle) {
    sized_device();
    const std::array<float, 1> pos = {5}, base = {0};
    std::size_t reference = 0;
    for (const float top : {1.0f, 1.0e9f, 1.0e30f * 0.5f}) {
        SCOPED_TRACE(top);
        plain_axes();
        const std::array<float, 1> val = {top};
        HACBAR(pos, base, val, 1, 4.0f, 45.0f, 1);
        const auto p = picture();
        EXPECT_TRUE(inside_axes(p));
        if (top == 1.0f) reference = hatch_segments(p);
        EXPECT_EQ(hatch_segments(p), reference);
    }
    EXPECT_GT(reference, 10u);
}

// The drawing loops ask the interrupt poll and stop when the user has interrupted.
TEST_F(GraphCurves, AnInterruptStopsTheHatchingAndTheCurve) {
    static std::int32_t polls = 0;
    graphs::graph_state().interrupt_poll = [] {
        ++polls;
        return true;
    };
    sized_device();
    plain_axes();
    // 0.7 page units of bar at 0.01 mm spacing would be 14,000 lines.
    HACREP(1, 0.0f, 0, 0.0f);
    graphs::graph_state().bar_hatch_spacing = 0.01f;
    const std::array<float, 1> pos = {5}, base = {0}, val = {1};
    HACBAR(pos, base, val, 1, 10.0f, 0.0f, 1);
    EXPECT_GT(polls, 0);
    EXPECT_LT(picture().lines.size(), 1000u);
    forget();
    polls = 0;
    std::vector<float> cx(10000), cy(10000);
    for (std::size_t i = 0; i < cx.size(); ++i) {
        cx[i] = 10.0f * static_cast<float>(i) / 10000.0f;
        cy[i] = static_cast<float>(i % 2);
    }
    PLOTAB(cx, cy, 10000, 1);
    EXPECT_GT(polls, 0);
    EXPECT_LT(picture().segments().size(), 1000u);
}
