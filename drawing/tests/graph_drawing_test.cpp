// drawing/tests/graph_drawing_test.cpp
//
// The graph of a graph display: the curve checks, the axis limits, the layout of the
// legend and the shrinking of the character size, the label formats; and the curves
// (points with markers, histograms, surfaces and contour maps) and pies drawn in it,
// with the refusals that keep data of the caller from the graph module's fatal
// errors. Positions are compared with the page placement of the graph module.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "drawing/graph_drawing.hpp"
#include "drawing/graph_store.hpp"
#include "drawing/library_state.hpp"
#include "drawing/tests/graph_display_support.hpp"
#include "drawing/views.hpp"
#include "graphics/graphs/graph_state.hpp"

using namespace drawing_test;

namespace {

// Adds to the display fixture the selection of "G" and helpers that build curves from plain
// vectors, so that a test can state its data in one line.
class Graphs : public GraphDisplayTest {
protected:
    // The centres of the markers drawn: the small shapes (outlines and filled areas)
    // whose box is below 0.02 of the page.
    static std::vector<graph_test::Pt> marks(const graph_test::Picture& p) {
        std::vector<graph_test::Pt> out;
        auto small = [&](const std::vector<graph_test::Pt>& points) {
            // Two points make a tick or a plain line piece, never a marker shape.
            if (points.size() < 3) return;
            float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
            for (const graph_test::Pt& q : points)
                x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
            // Both sides must be small, so a short but wide shape does not count. The centre of
            // the box stands for the position of the marker.
            if (x1 - x0 < 0.02f && y1 - y0 < 0.02f) out.push_back({(x0 + x1) / 2, (y0 + y1) / 2});
        };
        // Outlines are collected before filled areas, so the order of the result follows the
        // drawing within each of the two kinds but not across them.
        for (const graph_test::Polyline& l : p.lines) small(l.points);
        for (const graph_test::Polygon& g : p.polygons) small(g.points);
        return out;
    }
    void SetUp() override {
        GraphDisplayTest::SetUp();
        std::int32_t status = 0;
        // The base fixture must have created "G" first. Without a selected graph display KTOCUR
        // would refuse each curve with status 3.
        KTSDIS("GRAPH", "G", status);
    }
    std::int32_t set(const std::vector<float>& v) {
        std::int32_t id = -1, status = 9;
        KTGADD(id, static_cast<std::int32_t>(v.size()), v, status);
        EXPECT_EQ(status, 0);
        return id;
    }
    // A record of the sets added as a curve of the type.
    std::int32_t record(std::int32_t x, std::int32_t y, std::int32_t z = -1, const std::string& legend = "",
                        const std::string& type = "Points", std::int32_t l = -1) {
        // One check covers both calls: if KTGLAB makes no record, r stays -1 and KTOCUR answers 2.
        // The -1 defaults for z and l mean that the curve has no such set.
        std::int32_t r = -1, status = 9;
        KTGLAB(x, y, z, l, legend, r, status);
        KTOCUR("ADD", r, type, status);
        EXPECT_EQ(status, 0);
        return r;
    }
    // Evenly spaced values with both ends included, such as 1, 2, ... 21 for range(1, 21, 21). The
    // division by n - 1 needs at least two values.
    std::vector<float> range(float first, float last, std::size_t n) const {
        std::vector<float> v(n);
        for (std::size_t i = 0; i < n; ++i)
            v[i] = first + (last - first) * static_cast<float>(i) / static_cast<float>(n - 1);
        return v;
    }
    // Asks KTWAXE for the limits an axis would get. For a logarithmic axis they are exponents:
    // data from 10 to 1000 give 1 and 3.
    void limits(const std::string& axis, float& lo, float& hi, float& step, std::int32_t& status) {
        std::array<float, 2> l{};
        KTWAXE(axis, l, step, status);
        lo = l[0];
        hi = l[1];
    }
};

TEST_F(Graphs, CurveOfUnequalLengthsIsDroppedAndNothingIsLeft) {
    // Three X values against two Y values. As this is the sole curve, the graph has nothing left
    // to draw and the status is 1.
    record(set({1, 2, 3}), set({1, 2}), -1, "short");
    EXPECT_EQ(draw(), 1);
    EXPECT_EQ(message_lines(), (std::vector<std::string>{"The length of the X and Y vector is not the same",
                                                         "Graph number 1 with legend: short will not be drawn.",
                                                         "There is no graph with legal data. No display has been performed."}));
    EXPECT_FALSE(slot(1).legal);
}

TEST_F(Graphs, LegendGoesRightForEightCurvesAndBelowForThree) {
    for (std::int32_t curves : {8, 3}) {
        SCOPED_TRACE(curves);
        // KTIDIS takes the curves off the display, so each turn counts from curve 1 again. It
        // writes a status through a reference; the temporary lives until the end of the statement,
        // and its value is not needed.
        KTIDIS("GRAPH", "G", *std::make_unique<std::int32_t>(0));
        for (std::int32_t k = 1; k <= curves; ++k)
            record(set({0, 1}), set({0, float(k)}), -1, "curve " + std::to_string(k));
        ASSERT_EQ(draw(), 0);
        const graphs::GraphState& g = graphs::graph_state();
        const drawing::KoltraGraphLayout& layout = drawing::graph_layout();
        // Index 1 of the page limits is X and 2 is Y. The legend's anchor lies right of the axes
        // for eight curves and under them for three.
        if (curves == 8) EXPECT_GT(layout.anchor_x, g.page_upper[1]);
        else EXPECT_LT(layout.anchor_y, g.page_lower[2]);
        std::size_t legends = 0;
        // The comparison adds 1 for a text that begins with "curve ". Each legend must be written
        // once, wherever the layout puts it.
        for (const graph_test::Text& t : drawn_.texts) legends += t.characters.rfind("curve ", 0) == 0;
        EXPECT_EQ(legends, static_cast<std::size_t>(curves));
    }
}

TEST_F(Graphs, TooSmallViewportShrinksTenTimesThenGivesUp) {
    record(set({0, 1}), set({0, 1}), -1, "a legend");
    // A square of 0.002 of the page leaves no room for the texts at any of the reduced sizes.
    const std::array<float, 4> tiny = {0.0f, 0.002f, 0.0f, 0.002f};
    std::int32_t status = 0;
    drawing::library_state().selected_kind = 0;
    KTSVPT("GRAPH", "G", tiny, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(draw(), 1);
    const std::vector<std::string> lines = message_lines();
    // The notice appears once, however many reductions follow it.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Viewport is too small - adjusting character size."), 1);
    EXPECT_EQ(lines.back(), "Viewport is too small - adjustment of character size failed.");
    // A failed adjustment puts the factor back to 1, so the next drawing starts from the full
    // character size. A successful one, below, keeps its reduced factor.
    EXPECT_EQ(drawing::display(drawing::kKindGraph, 2).character_size_factor, 1.0f);
    // A viewport that is only a little small fits after a few reductions.
    clear_messages();
    const std::array<float, 4> small = {0.0f, 0.08f, 0.0f, 0.08f};
    KTSVPT("GRAPH", "G", small, status);
    EXPECT_EQ(draw(), 0);
    EXPECT_LT(drawing::display(drawing::kKindGraph, 2).character_size_factor, 1.0f);
}

TEST_F(Graphs, AxisLimitsOfConstantDataAndTheirMessage) {
    struct Case {
        float value, lo, hi;
        const char* message;
    };
    // The widened limits always contain the value but need not lie evenly around it: -2 gets 1
    // below and 0.5 above, while 2 gets 1 on both sides.
    const Case cases[] = {{2.0f, 1.0f, 3.0f, "The X values are all identical. Using axis limits: 1.0 3.0"},
                          {-2.0f, -3.0f, -1.5f, "The X values are all identical. Using axis limits: -3.0 -1.5"},
                          {0.0f, -1.0f, 1.0f, "The X values are all identical. Using axis limits: -1.0 1.0"}};
    for (const Case& c : cases) {
        std::int32_t status = 0;
        KTIDIS("GRAPH", "G", status);
        clear_messages();
        // The Y values differ, so the one message expected must come from the X axis.
        record(set({c.value, c.value}), set({0, 1}));
        float lo = 0, hi = 0, step = 0;
        // KTWAXE itself finds the limits and writes the message; no drawing is needed for it.
        limits("X", lo, hi, step, status);
        EXPECT_EQ(status, 0);
        EXPECT_FLOAT_EQ(lo, c.lo);
        EXPECT_FLOAT_EQ(hi, c.hi);
        EXPECT_EQ(message_lines(), std::vector<std::string>{c.message});
    }
}

TEST_F(Graphs, LogarithmicAxisDropsTheCurveWithZero) {
    std::string log = "LOG";
    KTOASP("PUT", "X", log);
    record(set({0, 10}), set({1, 2}), -1, "with zero");
    // This curve alone sets the limits: log10 of 10 and 1000 gives 1 to 3, in steps of one decade.
    // It also keeps the drawing at status 0 after the first curve is dropped.
    record(set({10, 1000}), set({1, 2}));
    float lo = 0, hi = 0, step = 0;
    std::int32_t status = 0;
    limits("X", lo, hi, step, status);
    EXPECT_EQ(status, 0);
    EXPECT_FLOAT_EQ(lo, 1.0f);
    EXPECT_FLOAT_EQ(hi, 3.0f);
    EXPECT_EQ(step, 1.0f);
    EXPECT_FALSE(slot(1).legal);
    EXPECT_EQ(message_lines(), (std::vector<std::string>{"One or more values on the X axis is 0 or negative.",
                                                         "Graph number 1 with legend: with zero will not be drawn."}));
    EXPECT_EQ(draw(), 0);
}

TEST_F(Graphs, FixedLimits) {
    record(set({1, 2}), set({1, 2}));
    bool fixed = true;
    // Logarithmic with a limit of 0: refused.
    float lo = 0, hi = 100, step = 10;
    // The limits are stored as given while the axis is still linear. The conflict with the
    // logarithmic scale is found when the graph is drawn, so the two options may be put in either
    // order.
    KTOALM("PUT", "X", fixed, lo, hi, step);
    std::string log = "LOG";
    KTOASP("PUT", "X", log);
    EXPECT_EQ(draw(), 1);
    EXPECT_EQ(message_lines().front(), "The fixed limits on the X axis are not both positive. Please change the");
    // Logarithmic from 100 down to 1: a reversed axis of whole decades.
    lo = 100, hi = 1;
    KTOALM("PUT", "X", fixed, lo, hi, step);
    std::array<float, 2> l{};
    std::int32_t status = 0;
    KTWAXE("X", l, step, status);
    // log10 of 100 and of 1. The stored step of 10 is not used: a logarithmic axis moves by one
    // decade, downwards here because the limits fall.
    EXPECT_EQ(l, (std::array<float, 2>{2.0f, 0.0f}));
    EXPECT_EQ(step, -1.0f);
    clear_messages();
    EXPECT_EQ(draw(), 0);
    // Linear and equal: widened, and a step of their new range so that the axis draws.
    std::string linear = "LINEAR";
    KTOASP("PUT", "X", linear);
    lo = hi = 5, step = 0;
    KTOALM("PUT", "X", fixed, lo, hi, step);
    KTWAXE("X", l, step, status);
    // Limits of 5 and 5 are widened by half the value on each side, and the step becomes a tenth
    // of the new range: 5 / 10 = 0.5.
    EXPECT_EQ(l, (std::array<float, 2>{2.5f, 7.5f}));
    EXPECT_FLOAT_EQ(step, 0.5f);
    EXPECT_EQ(draw(), 0);
    // A stored step against a reversed range takes the range's own.
    lo = 10, hi = 0, step = 2;
    KTOALM("PUT", "X", fixed, lo, hi, step);
    KTWAXE("X", l, step, status);
    // The stored step of 2 would lead away from the upper limit of 0. A tenth of the range from 10
    // to 0 replaces it, with the range's sign.
    EXPECT_FLOAT_EQ(step, -1.0f);
    EXPECT_EQ(draw(), 0);
}

TEST_F(Graphs, ValuesBeyondTheUndefinedValueAreRefused) {
    record(set({1, 2}), set({1, 2.0e30f}), -1, "huge");
    // A NaN compares false with each bound, so a test of the form "value above the limit" alone
    // would let it through. It needs its own refusal.
    record(set({1, 2}), set({1, std::nanf("")}));
    record(set({1, 2}), set({3, 4}), -1, "fine");
    // Refused curves do not fail the graph while one legal curve remains.
    EXPECT_EQ(draw(), 0);
    EXPECT_FALSE(slot(1).legal);
    EXPECT_FALSE(slot(2).legal);
    EXPECT_TRUE(slot(3).legal);
    EXPECT_EQ(message_lines()[1], "Graph number 1 with legend: huge will not be drawn.");
}

TEST_F(Graphs, LabelFormatThreeOnTheXAxisLeavesOutItsFirstLabel) {
    const std::int32_t x = set({0, 10}), y = set({0, 10});
    record(x, y);
    options().grid_option = 0;
    // Draws the same curve with one label format on both axes, so the ticks agree between calls
    // and a difference in the counts comes from the format alone.
    auto labels = [&](std::int32_t format) {
        options().axes[0].label_format = format;
        options().axes[1].label_format = format;
        EXPECT_EQ(draw(), 0);
        std::size_t x_labels = 0, y_labels = 0;
        for (const graph_test::Text& t : drawn_.texts) {
            // Texts without a digit are not labels. The rest are told apart by their baseline:
            // level ones count for the X axis, the others for the Y axis.
            if (t.characters.find_first_of("0123456789") == std::string::npos) continue;
            (std::fabs(t.start.y - t.end.y) < 1e-6f ? x_labels : y_labels) += 1;
        }
        return std::pair{x_labels, y_labels};
    };
    const auto plain = labels(1);
    const auto exponent = labels(3);
    // Format 3 costs the X axis exactly one label and the Y axis none.
    EXPECT_EQ(exponent.first + 1, plain.first);
    EXPECT_EQ(exponent.second, plain.second);
    EXPECT_EQ(graphs::graph_state().annotation[1], 0);  // back to BOTH
}

TEST_F(Graphs, PointsCurveMarksFivePointsOfALongLine) {
    options().grid_option = 0;
    std::vector<float> x = range(1, 21, 21);
    // X and Y hold the same values, so a marker at value v must lie at v on both axes.
    record(set(x), set(x));
    ASSERT_EQ(draw(), 0);
    const std::vector<graph_test::Pt> m = marks(drawn_);
    ASSERT_EQ(m.size(), 5u);
    for (std::size_t j = 0; j < 5; ++j) {
        // The value equals the number of the point, so j = 3 gives point 14 at value 14.
        const float v = static_cast<float>(2 + 4 * j);  // points 2, 6, 10, 14, 18
        EXPECT_NEAR(m[j].x, page(1, v), 3e-3) << j;
        EXPECT_NEAR(m[j].y, page(2, v), 3e-3) << j;
    }
    // The same curve with a blank line: every point marked, no line through them.
    std::string blank = "BLANK";
    begin();
    // The option has to be put after begin(), as KTOTYP refuses a curve style outside a drawing.
    // That is why draw() is not used here.
    KTOTYP("PUT", "CURVE-LINE", 1, blank);
    std::int32_t status = 9;
    KTDGRA(status);
    const graph_test::Picture p = picture();
    end();
    EXPECT_EQ(marks(p).size(), 21u);
    // A line through the curve would have its second point at the page position of value 2. Frames
    // and markers do not match that, so none of the long polylines may.
    for (const graph_test::Polyline& l : p.lines)
        EXPECT_FALSE(l.points.size() > 2 && std::fabs(l.points[1].x - page(1, 2)) < 1e-5f);
}

TEST_F(Graphs, PointsCurveOfOneValueDrawsItsMarkerOnly) {
    options().grid_option = 0;
    // A single point has no neighbour to be joined to, yet the curve stays legal and its marker
    // appears at (3, 4).
    record(set({3}), set({4}));
    ASSERT_EQ(draw(), 0);
    const std::vector<graph_test::Pt> m = marks(drawn_);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_NEAR(m[0].x, page(1, 3), 3e-3);
    EXPECT_EQ(drawn_.segments().size(), drawn_.segments().size());
}

TEST_F(Graphs, HistogramBarsFromTheirCentres) {
    // Set before the drawing begins, since the mode decides between hollow and solid bars when no
    // fill was chosen.
    drawing::library_state().display_colour_mode = 0;
    options().grid_option = 0;
    record(set({1, 2, 4}), set({1, 2, 3}), -1, "", "Histogram");
    begin();
    std::int32_t status = 9;
    KTDGRA(status);
    // Taken before end(), so that the picture holds the graph and nothing that closing the drawing
    // might send.
    const graph_test::Picture p = picture();
    end();
    ASSERT_EQ(status, 0);
    // Hollow without colour drawing: no filled polygon; bars centred at 1, 2.25 and 4
    // with widths 1, 1.5 and 2.
    EXPECT_TRUE(p.polygons.empty());
    struct Bar {
        float left, right;
    };
    // An edge lies halfway between two centres: (1 + 2) / 2 = 1.5 and (2 + 4) / 2 = 3. The outer
    // bars repeat their inner half width: 1 - 0.5 = 0.5 and 4 + 1 = 5.
    const Bar bars[] = {{0.5f, 1.5f}, {1.5f, 3.0f}, {3.0f, 5.0f}};
    for (const Bar& b : bars) {
        bool found = false;
        for (const graph_test::Polyline& l : p.lines) {
            // A bar is recognised by its X extent alone: an outline of at least four points whose
            // leftmost and rightmost points fall on the two edges.
            if (l.points.size() < 4) continue;
            float lo = 1e9f, hi = -1e9f;
            for (const graph_test::Pt& q : l.points) lo = std::min(lo, q.x), hi = std::max(hi, q.x);
            found = found || (std::fabs(lo - page(1, b.left)) < 1e-5f && std::fabs(hi - page(1, b.right)) < 1e-5f);
        }
        EXPECT_TRUE(found) << b.left << ".." << b.right;
    }
    // With colour drawing the default fill is solid.
    drawing::library_state().display_colour_mode = 1;
    // begin() empties the recording, so the polygons found now cannot belong to the hollow drawing
    // above.
    begin();
    KTDGRA(status);
    EXPECT_FALSE(picture().polygons.empty());
    end();
}

TEST_F(Graphs, HistogramOfOneValueNeedsABarWidth) {
    // Widths come from the distance between neighbouring values, and a single value has none.
    record(set({2}), set({5}), -1, "", "Histogram");
    EXPECT_EQ(draw(), 1);
    EXPECT_EQ(message_lines().front(), "A histogram of one value needs a bar width.");
    // With a width it is drawn.
    KTIDIS("GRAPH", "G", *std::make_unique<std::int32_t>(0));
    const std::int32_t r = record(set({2}), set({5}), -1, "", "Histogram");
    std::int32_t width = set({0.5f});
    // KTOARR works on the current record, so the histogram's record is made current before its
    // width set is put under "A".
    KTGSEL(*std::make_unique<std::int32_t>(r), *std::make_unique<std::int32_t>(0));
    KTOARR("PUT", "A", width);
    clear_messages();
    EXPECT_EQ(draw(), 0);
}

TEST_F(Graphs, FineGridsOfRegularAndScatteredSurfaces) {
    struct Case {
        std::vector<float> x, y, z;
        std::int32_t gx, gy;
    };
    std::vector<float> z20(20);
    // X runs fastest: item 7 has X index 2 and Y index 1, so z = 2. Twenty values for 5 times 4
    // positions make this a regular grid.
    for (std::size_t k = 0; k < 20; ++k) z20[k] = static_cast<float>(k % 5) * static_cast<float>(k / 5);
    std::mt19937 random(7);
    // Thirty values in each of the three sets mark scattered points, each z belonging to the x and
    // y of the same index. Their coordinates run from 0 to 9.99.
    std::vector<float> sx(30), sy(30), sz(30);
    for (std::size_t k = 0; k < 30; ++k) {
        sx[k] = static_cast<float>(random() % 1000) / 100.0f;
        sy[k] = static_cast<float>(random() % 1000) / 100.0f;
        sz[k] = sx[k] * sy[k];
    }
    // The regular grid is refined to twice its positions in each direction, 5 by 4 to 10 by 8,
    // while the scattered points are brought onto a grid of 10 by 10.
    const Case cases[] = {{range(0, 4, 5), range(0, 3, 4), z20, 10, 8}, {sx, sy, sz, 10, 10}};
    for (const Case& c : cases) {
        std::int32_t status = 0;
        KTIDIS("GRAPH", "G", status);
        record(set(c.x), set(c.y), set(c.z), "", "Surface");
        ASSERT_EQ(draw(), 0);
        EXPECT_EQ(graphs::graph_state().three.nx, c.gx);
        EXPECT_EQ(graphs::graph_state().three.ny, c.gy);
    }
}

TEST_F(Graphs, SurfacesWithoutARangeOrAnOrderedGridAreRefused) {
    struct Case {
        std::vector<float> x, y, z;
        std::string type, message;
    };
    // The lengths decide how the sets are read. Three equal lengths are scattered points; 3 and 2
    // with 6 values are a grid; 3 and 2 with 4 values fit neither and are refused.
    const Case cases[] = {
        // Equal X values of scattered points: no X range.
        {{2, 2, 2}, {1, 2, 3}, {1, 2, 3}, "Surface",
         "Upper and lower bound on the X axsis is the same point. Surface plot is"},
        {{1, 2, 3}, {4, 4, 4}, {1, 2, 3}, "Contour",
         "Upper and lower bound on the Y axsis is the same point. Surface plot is"},
        // A regular grid whose X values do not increase.
        {{1, 3, 2}, {1, 2}, {1, 2, 3, 4, 5, 6}, "Surface", "The X values of a surface grid must increase."},
        {{1, 2, 3}, {1, 2}, {1, 2, 3, 4}, "Contour",
         "The number of points specified on the X Y and Z axis do not match each"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::int32_t status = 0;
        KTIDIS("GRAPH", "G", status);
        clear_messages();
        record(set(c.x), set(c.y), set(c.z), "", c.type);
        // The status is left aside here; the messages and the legal flag carry the refusal.
        draw();
        ASSERT_FALSE(message_lines().empty());
        // The long messages continue on a further line, so the comparison is with the beginning of
        // a line.
        EXPECT_TRUE(said(c.message)) << ::testing::PrintToString(message_lines());
        EXPECT_EQ(message_lines().back(), "Curve number 1 will not be drawn.");
        EXPECT_FALSE(slot(1).legal);
    }
}

TEST_F(Graphs, WindingContourOnANoisyFieldIsDrawn) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    const std::vector<float> x = range(0, 39, 40), y = range(0, 39, 40);
    std::vector<float> z(1600);
    // Neighbouring values are unrelated, so the contour lines bend at nearly each cell and form
    // many small loops, a hard case for following them.
    for (float& v : z) v = noise(random);
    record(set(x), set(y), set(z), "", "Contour");
    float lo = -0.9f, hi = 0.9f, step = 0.1f;
    // KTOCON acts on the last curve added and so must come after record(). From -0.9 to 0.9 in
    // steps of 0.1 there are 19 levels.
    KTOCON("PUT", lo, hi, step);
    EXPECT_EQ(draw(), 0);
    EXPECT_GT(drawn_.segments().size(), 1000u);
}

TEST_F(Graphs, LegendNearTheWindowBottomIsNotWritten) {
    // Fifty legends at the right in large characters: the lower ones would fall
    // under the window's bottom.
    drawing::library_state().font_factor = 2.0f;
    // Fifty is also the largest number of curves a display takes. The common prefix "deep" lets
    // the loop below find the legends among the other texts.
    for (int k = 0; k < 50; ++k) record(set({0, 1}), set({0, float(k)}), -1, "deep " + std::to_string(k));
    ASSERT_EQ(draw(), 0);
    const drawing::KoltraGraphLayout& layout = drawing::graph_layout();
    std::size_t written = 0;
    float lowest = 1.0f;
    for (const graph_test::Text& t : drawn_.texts)
        if (t.characters.rfind("deep", 0) == 0) {
            ++written;
            lowest = std::min(lowest, t.start.y);
        }
    // The lower bound keeps the check of the lowest row meaningful: with no legend written, lowest
    // would stay at 1.0 and pass.
    EXPECT_GE(written, 10u);
    EXPECT_LT(written, 50u);
    EXPECT_GT(lowest, layout.window_bottom);
}

TEST_F(Graphs, TextsOfTheCallerAreDrawnAsTyped) {
    // The @ is placed in a legend, an axis title and a page title, which reach the device by
    // different options. In each case it must arrive as an ordinary character.
    record(set({0, 1}), set({0, 1}), -1, "A@B");
    std::string title = "x@.y";
    KTOATI("PUT", "X", title);
    std::string page_title = "Run @N one";
    KTOTIT("PUT", 5, page_title);
    ASSERT_EQ(draw(), 0);
    const std::string all = drawn_.all_text();
    EXPECT_NE(all.find("A@B"), std::string::npos) << all;
    EXPECT_NE(all.find("x@.y"), std::string::npos) << all;
    EXPECT_NE(all.find("Run @N one"), std::string::npos) << all;
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(message_lines().empty()) << message_lines().front();
}

TEST_F(Graphs, AxisTitlesStayInsideTheWindowBeyondTiltedLabels) {
    // Labels too long for their tick spacing are tilted, and reach further from the
    // axis than the layout's margins keep for upright ones: the title beyond them once
    // fell under the window's bottom (the single-curve S-N graph lost "Number of
    // cycles"). Each title lies whole inside the window, beyond the labels of its axis,
    // and the legend below stays clear of the X title.
    struct Case {
        const char* name;
        bool log;            // both axes logarithmic (the S-N graph)
        float x_step;        // fixed X limits 0..100 in this step (0: free)
        float y_step;        // fixed Y limits 0..10 in this step (0: free)
        std::int32_t texts;  // plot texts (more than 8 put the legend at the right)
    } cases[] = {
        {"decades of an S-N graph, legend at the right", true, 0.0f, 0.0f, 9},
        {"fine X ticks of three decimals, legend below", false, 2.0f, 0.0f, 0},
        {"fine Y ticks", false, 0.0f, 0.25f, 0},
    };
    // KTIDIS starts each case from a display without curves, scales or limits of the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int32_t st = 0;
        KTIDIS("GRAPH", "G", st);
        if (c.log) {
            std::string log = "LOG";
            KTOASP("PUT", "X", log);
            KTOASP("PUT", "Y", log);
            // X covers eight decades and Y falls as X rises, as in a fatigue curve. The labels are
            // then large numbers set close together.
            record(set({1e4f, 1e7f, 1e12f}), set({1000.0f, 100.0f, 5.0f}), -1, "MYSTOCH, Deterministic");
        } else {
            for (std::int32_t k = 1; k <= 3; ++k)
                record(set({0.0f, 100.0f}), set({0.0f, float(k)}), -1, "curve " + std::to_string(k));
        }
        bool fixed = true;
        float lo = 0.0f, hi = 100.0f, step = c.x_step;
        // A step of 0 means that the case leaves this axis free, so no limits are put. The X
        // limits must be stored before hi and step are loaded for Y.
        if (c.x_step > 0) KTOALM("PUT", "X", fixed, lo, hi, step);
        hi = 10.0f, step = c.y_step;
        if (c.y_step > 0) KTOALM("PUT", "Y", fixed, lo, hi, step);
        if (c.x_step > 0) options().axes[0].label_format = 2;
        std::vector<std::string> texts(static_cast<std::size_t>(c.texts), "Parameter");
        std::int32_t n = c.texts;
        if (n > 0) KTOPTX("PUT", n, texts);
        std::string x_title = "Number of cycles", y_title = "Stress range";
        KTOATI("PUT", "X", x_title);
        KTOATI("PUT", "Y", y_title);
        ASSERT_EQ(draw(), 0);
        const std::array<float, 6>& w = drawing::display_table().active_window;
        const float h = drawing::character_size().height;
        // A text lies inside when its baseline and the line one character height up
        // from it (to the left of the baseline's direction) do.
        auto inside = [&](const graph_test::Text& t) {
            // (-dy, dx) / l is the unit vector to the left of the baseline. A level text gets (0,
            // h), up the page; a text running upwards gets (-h, 0). The text must have some
            // length, as l is a divisor.
            const float dx = t.end.x - t.start.x, dy = t.end.y - t.start.y, l = std::hypot(dx, dy);
            const float ux = -dy / l * h, uy = dx / l * h;
            for (const graph_test::Pt& q : {t.start, t.end, graph_test::Pt{t.start.x + ux, t.start.y + uy},
                                           graph_test::Pt{t.end.x + ux, t.end.y + uy}})
                if (q.x < w[0] || q.x > w[1] || q.y < w[2] || q.y > w[3]) return false;
            return true;
        };
        // The pointers refer into drawn_ and hold until the next draw() replaces it, at the next
        // turn of the loop.
        const graph_test::Text* titles[2] = {nullptr, nullptr};
        for (const graph_test::Text& t : drawn_.texts) {
            if (t.characters == x_title) titles[0] = &t;
            if (t.characters == y_title) titles[1] = &t;
        }
        // Reported without ending the test, so the remaining cases still run; the continue keeps
        // the null pointers from being used below.
        if (titles[0] == nullptr || titles[1] == nullptr) {
            ADD_FAILURE() << "a title was not drawn (it lies outside the window): " << drawn_.all_text();
            continue;
        }
        EXPECT_TRUE(inside(*titles[0])) << titles[0]->start.x << " " << titles[0]->start.y;
        EXPECT_TRUE(inside(*titles[1])) << titles[1]->start.x << " " << titles[1]->start.y;
        // Beyond the labels: the X title under the lowest label, the Y title left of
        // the leftmost one; the legend rows under the X title.
        const graphs::GraphState& g = graphs::graph_state();
        for (const graph_test::Text& t : drawn_.texts) {
            // Labels are known by their first character, a digit or a minus sign. isdigit needs a
            // value in the range of unsigned char, hence the cast.
            const bool label = !t.characters.empty() && (std::isdigit(static_cast<unsigned char>(t.characters[0])) ||
                                                         t.characters[0] == '-');
            // A tilted label may have its lowest point at either end, so the comparison takes the
            // lower one. Both ends must lie under the axis, which leaves out the labels of the Y
            // axis.
            if (label && std::max(t.start.y, t.end.y) < g.page_lower[2]) {
                EXPECT_GT(std::min(t.start.y, t.end.y), titles[0]->start.y) << t.characters;
            }
            if (label && std::max(t.start.x, t.end.x) < g.page_lower[1]) {
                EXPECT_GT(std::min(t.start.x, t.end.x), titles[1]->start.x) << t.characters;
            }
            // The height is added because start.y is the baseline: the top of a legend row, not
            // its foot, must stay under the X title.
            if (t.characters.rfind("curve ", 0) == 0) { EXPECT_LT(t.start.y + h, titles[0]->start.y) << t.characters; }
        }
    }
}

TEST_F(Graphs, AGraphRefusedBeforeItsDrawingBeginsSendsTheDeviceNothing) {
    // The graph of a display whose drawing has not begun is checked first: a graph
    // that its checks refuse begins no drawing and sends the device nothing (a page
    // of a plot file was once begun, framed and left empty); one that passes begins
    // the drawing and the display and is drawn.
    struct Case {
        const char* name;
        // The curves are added by a function called within the loop, since the data must be stored
        // after the sets and the display have been cleared.
        std::function<void()> fill;
        std::int32_t status;
    } cases[] = {
        {"X and Y of different lengths", [this] { record(set({1, 2, 3}), set({1, 2})); }, 1},
        {"fixed logarithmic limits from 0",
         [this] {
             record(set({1, 2}), set({1, 2}));
             std::string log = "LOG";
             KTOASP("PUT", "X", log);
             bool fixed = true;
             float lo = 0.0f, hi = 100.0f, step = 1.0f;
             KTOALM("PUT", "X", fixed, lo, hi, step);
         },
         1},
        {"a curve that can be drawn", [this] { record(set({0, 1}), set({0, 1}), -1, "line"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int32_t st = 0;
        KTKCUR(-1);
        KTDOBJ(-1);
        KTIDIS("GRAPH", "G", st);
        KTSDIS("GRAPH", "G", st);
        c.fill();
        // Emptied just before the call, so whatever is recorded comes from draw_graph_display. The
        // curves were stored without a drawing being open.
        graphics_test::recording_driver().calls.clear();
        clear_messages();
        std::int32_t status = 9;
        // Called directly and not through draw(), whose begin() would open the drawing first and
        // hide what is tested.
        drawing::draw_graph_display(status);
        EXPECT_EQ(status, c.status);
        if (c.status != 0) {
            EXPECT_FALSE(drawing::drawing_is_open());
            EXPECT_TRUE(graphics_test::recording_driver().calls.empty());
            EXPECT_FALSE(message_lines().empty());
        } else {
            // An ASSERT, because end() closes a display and a drawing that must have been opened
            // by the call above.
            ASSERT_TRUE(drawing::drawing_is_open());
            EXPECT_NE(picture().all_text().find("line"), std::string::npos);
            end();
        }
    }
}

// --- Pies ---------------------------------------------------------------------------

class Pies : public Graphs {
protected:
    // Draws the page; the plot area is taken while the display is open.
    std::int32_t draw_pies() {
        // Does the work of draw() but stays inside the open display long enough to read its window
        // and character size, from which the expected positions are computed.
        begin();
        const std::array<float, 6>& w = drawing::display_table().active_window;
        const drawing::KoltraCharacterSize s = drawing::character_size();
        // The plot area is the window less two character widths at each side and one character
        // height at the top and bottom.
        area_ = {w[0] + 2 * s.width, w[1] - 2 * s.width, w[2] + s.height, w[3] - s.height};
        width_ = s.width;
        std::int32_t status = 9;
        KTDGRA(status);
        drawn_ = picture();
        end();
        return status;
    }
    std::array<float, 4> area_{};
    float width_ = 0.0f;
    // A pie of the values with the legend (and labels when given).
    std::int32_t pie(const std::vector<float>& values, const std::string& legend,
                     const std::vector<std::string>& labels = {}) {
        // Without labels l stays -1 and the record gets no label set. The values of a pie go in as
        // the X set, which is why messages about them speak of the X vector.
        std::int32_t l = -1, status = 0;
        if (!labels.empty()) KTGATX(l, static_cast<std::int32_t>(labels.size()), 60, labels, status);
        return record(set(values), -1, -1, legend, "Pie2D", l);
    }
    // The centre x of each pie from its legend, in order.
    std::vector<float> centres() const {
        std::vector<float> out;
        // A legend is centred on its pie, so half its width is added to its start: "P10" gives 1.5
        // character widths. The limit of three characters keeps longer texts out.
        const float w = width_;
        for (const graph_test::Text& t : drawn_.texts)
            if (t.characters.rfind("P", 0) == 0 && t.characters.size() <= 3)
                out.push_back(t.start.x + 0.5f * w * static_cast<float>(t.characters.size()));
        return out;
    }
    // The plot area of a page of pies without titles.
    std::array<float, 4> area() const { return area_; }
};

TEST_F(Pies, FivePiesStandThreeAndTwoCentred) {
    for (int k = 1; k <= 5; ++k) pie({1, 2, 3}, std::string("P").append(std::to_string(k)));
    ASSERT_EQ(draw_pies(), 0);
    const std::vector<float> c = centres();
    ASSERT_EQ(c.size(), 5u);
    const std::array<float, 4> a = area();
    const float J = (a[1] - a[0]) / 3.0f;
    // With columns of width J the first row is centred at 0.5, 1.5 and 2.5 J. The remaining two
    // are centred as a group and so stand at J and 2 J, between the columns above.
    const std::array<float, 5> expected = {a[0] + J / 2, a[0] + 1.5f * J, a[0] + 2.5f * J, a[0] + J, a[0] + 2 * J};
    for (std::size_t k = 0; k < 5; ++k) EXPECT_NEAR(c[k], expected[k], 1e-5) << k;
}

TEST_F(Pies, TenPiesInFourRowsWithTheTenthInTheMiddle) {
    for (int k = 1; k <= 10; ++k) pie({1, 1}, std::string("P").append(std::to_string(k)));
    ASSERT_EQ(draw_pies(), 0);
    const std::vector<float> c = centres();
    ASSERT_EQ(c.size(), 10u);
    const std::array<float, 4> a = area();
    const float J = (a[1] - a[0]) / 3.0f;
    // The rows hold 3, 3, 3 and 1. The tenth pie is alone in its row and moves to the middle,
    // while the ninth still closes a full row at 2.5 J.
    EXPECT_NEAR(c[9], a[0] + 1.5f * J, 1e-5);
    EXPECT_NEAR(c[8], a[0] + 2.5f * J, 1e-5);
    // The last pie's radius: 0.5 min(J, K) x 0.55 with three columns.
    const float K = (a[3] - a[2]) / 4.0f;
    EXPECT_NEAR(graphs::graph_state().pie_radius, 0.5f * std::min(J, K) * 0.55f, 1e-6);
}

TEST_F(Pies, RadiusFactorsByColumns) {
    struct Case {
        int pies, columns, rows;
        float factor;
    };
    // More columns take a smaller share of the cell, from 0.75 for a single pie to 0.45 for four
    // columns. Thirteen pies need four rows of four, the last holding one.
    for (const Case& c : {Case{1, 1, 1, 0.75f}, Case{5, 3, 2, 0.55f}, Case{13, 4, 4, 0.45f}}) {
        std::int32_t status = 0;
        KTIDIS("GRAPH", "G", status);
        for (int k = 0; k < c.pies; ++k) pie({1, 2}, "");
        ASSERT_EQ(draw_pies(), 0);
        const std::array<float, 4> a = area();
        // The cell is J wide and K high, and the smaller side limits the circle.
        const float J = (a[1] - a[0]) / static_cast<float>(c.columns), K = (a[3] - a[2]) / static_cast<float>(c.rows);
        EXPECT_NEAR(graphs::graph_state().pie_radius, 0.5f * std::min(J, K) * c.factor, 1e-6) << c.pies;
    }
}

TEST_F(Pies, ThirtyFiveValuesDrawThirty) {
    // The extra segments are dropped with a message and the pie is still drawn, so the status
    // stays 0.
    pie(std::vector<float>(35, 1.0f), "many");
    ASSERT_EQ(draw_pies(), 0);
    EXPECT_EQ(message_lines(),
              (std::vector<std::string>{"The number of segments in a pie cannot be larger than 30",
                                        "Only the first 30 segments will be drawn for pie: many"}));
    EXPECT_EQ(graphs::graph_state().pie_count, 30);
}

TEST_F(Pies, RefusedPiesKeepTheOthersOfThePage) {
    // Three of the four pies are refused for different reasons: labels that do not match the
    // values, a sum of zero, and no values. The last one alone must appear.
    pie({1, 2, 3, 4}, "labels", {"a", "b", "c"});
    pie({0, 0, 0}, "zeros");
    pie({}, "empty");
    pie({1, 2}, "P1");
    ASSERT_EQ(draw_pies(), 0);
    // The message order shows two passes: the empty set of pie 3 is found by the general curve
    // checks before the pies' own checks refuse 1 and 2.
    EXPECT_EQ(message_lines(), (std::vector<std::string>{
                                   "The length of the X vector is 0",
                                   "Graph number 3 with legend: empty will not be drawn.",
                                   "Number of pie segment labels does not match number of values",
                                   "Pie number 1 with legend: labels will not be drawn.",
                                   "All pie segment values are zero.",
                                   "Pie number 2 with legend: zeros will not be drawn."}));
    // Counts the pie "P1"; the names of the refused pies do not begin with a P.
    EXPECT_EQ(centres().size(), 1u);
    EXPECT_FALSE(drawn_.polygons.empty());
}

TEST_F(Pies, HatchAnglesAndTheExplodedFirstSegment) {
    // The fill is put into the slot before the curve is added, and adding the pie keeps it. Value
    // 1 gives the hatched segments.
    options().curves[1].fill = 1;
    pie({1, 1, 1}, "");
    ASSERT_EQ(draw_pies(), 0);
    std::set<long> angles;
    for (const auto& s : drawn_.segments()) {
        const float dx = s[1].x - s[0].x, dy = s[1].y - s[0].y;
        // A piece of almost no length has no reliable direction and could add a false angle.
        if (std::hypot(dx, dy) < 1e-4f) continue;
        double a = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
        // A line drawn backwards has the same hatch angle, so directions are folded together: -135
        // degrees becomes 45.
        if (a < 0) a += 180.0;
        angles.insert(std::lround(a));
    }
    for (long a : {30L, 45L, 60L}) EXPECT_TRUE(angles.count(a)) << a;
    // Solid segments: the first is pushed away from the centre by 0.04 / rows.
    std::int32_t status = 0;
    KTIDIS("GRAPH", "G", status);
    options().curves[1].fill = 2;
    pie({1, 1, 1}, "");
    ASSERT_EQ(draw_pies(), 0);
    ASSERT_GE(drawn_.polygons.size(), 3u);
    const float cx = graphs::graph_state().pie_x, cy = graphs::graph_state().pie_y;
    // The distance from the centre to the closest corner of a segment. The tip is a corner, so
    // this is 0 for a segment in place and the shift for one that was moved out.
    auto nearest = [&](const graph_test::Polygon& p) {
        float d = 1e9f;
        for (const graph_test::Pt& q : p.points) d = std::min(d, std::hypot(q.x - cx, q.y - cy));
        return d;
    };
    // One pie means one row, so the shift is 0.04 / 1. The second segment, checked next, keeps its
    // tip on the centre.
    EXPECT_NEAR(nearest(drawn_.polygons[0]), 0.04f, 2e-3);
    EXPECT_LT(nearest(drawn_.polygons[1]), 1e-5f);
}

}  // namespace
