// Tests of page placement, nice limits, label formats, axes, labels, grids, titles and
// the 3-D view and box axes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>

#include "graphics/graphs/graph_module.hpp"
#include "graphics/graphs/tests/graph_test_support.hpp"
#include "graphics/kernel/transformations.hpp"

namespace {

using graph_test::GraphTest;
using graph_test::Pt;

class GraphAxes : public GraphTest {};

TEST_F(GraphAxes, NiceLimitsOfThePinnedRanges) {
    struct Case {
        float a, b;
        std::int32_t n;
        float lower, upper, step;
    } cases[] = {
        {0.0f, 7.3f, 5, 0.0f, 8.0f, 2.0f},
        {-0.35f, 0.8f, 5, -0.4f, 0.8f, 0.2f},
        {-3.0f, -0.5f, 5, -3.0f, -0.5f, 0.5f},
        {-3.0f, -0.3f, 5, -3.0f, 0.5f, 0.5f},
        {5.0f, 5.01f, 5, 5.0f, 5.01f, 0.002f},
    };
    for (const Case& c : cases) {
        float lo = 0, hi = 0, step = 0;
        NICLAB(c.a, c.b, c.n, lo, hi, step);
        SCOPED_TRACE(std::to_string(c.a) + ".." + std::to_string(c.b));
        EXPECT_NEAR(lo, c.lower, 1e-6f);
        EXPECT_NEAR(hi, c.upper, 1e-6f);
        EXPECT_NEAR(step, c.step, 1e-7f);
    }
    float lo = 0, hi = 0;
    NIGLAB(-1.2f, 2.000004f, lo, hi);
    EXPECT_EQ(lo, -2.0f);
    EXPECT_EQ(hi, 2.0f);
}

TEST_F(GraphAxes, NiceLimitsOfTheWidestAndFinestRangesAreFinite) {
    // Ranges whose width overflows the reals, or whose interval underflows them:
    // the limits and the step stay finite (they once came out as NaN), the step
    // positive, and the limits enclose the range.
    constexpr float kMax = std::numeric_limits<float>::max();
    constexpr float kTiny = std::numeric_limits<float>::denorm_min();
    constexpr float kNormal = std::numeric_limits<float>::min();
    struct Case {
        float a, b;
        std::int32_t n;
    } cases[] = {
        {-3.0e38f, 3.0e38f, 5}, {-kMax, kMax, 1},        {-kMax, kMax, 1000},   {0.0f, kMax, 1},
        {3.0e38f, kMax, 5},     {-kMax, -3.0e38f, 5},     {1.4e-45f, 2.8e-45f, 5}, {kTiny, 2 * kTiny, 1000},
        {-kTiny, kTiny, 5},     {kNormal, 2 * kNormal, 5}, {-1.0e-44f, 0.0f, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " .. " << c.b << " in " << c.n);
        float lo = 0, hi = 0, step = 0;
        NICLAB(c.a, c.b, c.n, lo, hi, step);
        EXPECT_TRUE(std::isfinite(lo) && std::isfinite(hi) && std::isfinite(step)) << lo << " " << hi << " " << step;
        EXPECT_GT(step, 0.0f);
        EXPECT_LE(lo, c.a);
        EXPECT_GE(hi, c.b);
    }
    // The ordinary ranges keep their limits: -3e38 .. 3e38 in steps of 1e38.
    float lo = 0, hi = 0, step = 0;
    NICLAB(-3.0e38f, 3.0e38f, 5, lo, hi, step);
    EXPECT_FLOAT_EQ(step, 1.0e38f);
    EXPECT_FLOAT_EQ(lo, -3.0e38f);
    EXPECT_FLOAT_EQ(hi, 3.0e38f);
}

TEST_F(GraphAxes, NiceLimitsContainTheRangeWithARoundStep) {
    std::mt19937 random(47);
    std::uniform_real_distribution<float> exponent(-6.0f, 6.0f), unit(-1.0f, 1.0f);
    for (int k = 0; k < 400; ++k) {
        const float scale = std::pow(10.0f, exponent(random));
        float a = unit(random) * scale, b = unit(random) * scale;
        if (a > b) std::swap(a, b);
        if (!(b - a > 1e-6f * scale)) continue;
        float lo = 0, hi = 0, step = 0;
        NICLAB(a, b, 5, lo, hi, step);
        SCOPED_TRACE(std::to_string(a) + " " + std::to_string(b));
        EXPECT_LE(lo, a);
        EXPECT_GE(hi, b);
        const double p = std::floor(std::log10(static_cast<double>(step)) + 1e-6);
        const double mantissa = step / std::pow(10.0, p);
        EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-4 || std::fabs(mantissa - 2) < 1e-4 ||
                    std::fabs(mantissa - 5) < 1e-4)
            << mantissa;
        const float intervals = (hi - lo) / step;
        EXPECT_GE(intervals, 5.0f / 2.5f - 1e-3f);
        EXPECT_LE(intervals, 5.0f * 2.5f + 1e-3f);
    }
}

TEST_F(GraphAxes, LabelFormatsOfThePinnedValues) {
    struct Case {
        float w1, w2, w3;
        std::int32_t format, width, decimals;
    } cases[] = {
        {0, 10, 2, 1, 2, 0},
        {0, 1, 0.25f, 2, 4, 2},
        {0, 1.0e6f, 2.5e5f, 1, 7, 0},
        {0, 1.0e8f, 2.5e7f, 3, 7, 1},
    };
    for (const Case& c : cases) {
        std::int32_t f = 0, w = 0, d = 0;
        NICFMT(c.w1, c.w2, c.w3, f, w, d);
        SCOPED_TRACE(std::to_string(c.w2));
        EXPECT_EQ(f, c.format);
        EXPECT_EQ(w, c.width);
        if (c.format != 1) {
            EXPECT_EQ(d, c.decimals);
        }
    }
}

TEST_F(GraphAxes, LabelTextsOfTheThreeFormats) {
    struct Case {
        float value;
        std::int32_t format, width, decimals;
        std::string text;
    } cases[] = {
        {2.5f, 1, 3, 0, "3"},        // half away from zero
        {-2.5f, 1, 3, 0, "-3"},
        {0.25f, 2, 4, 3, ".250"},    // width - decimals = 1 drops the leading zero
        {-0.25f, 2, 4, 2, "-.25"},   // width - decimals = 2 drops the zero after the sign
        {0.25f, 2, 4, 2, "0.25"},
        {123.0f, 2, 5, 2, "123.00"},  // the width does not cut
        {1.0e30f, 2, 5, 2, std::string(30, '*')},  // too long for the field
        {25000000.0f, 3, 7, 1, "2.5E+07"},
    };
    for (const Case& c : cases) {
        std::array<char, 30> field{};
        GRNTXT(c.value, c.format, c.width, c.decimals, field);
        std::string text(field.begin(), field.end());
        text.erase(0, text.find_first_not_of(' '));
        EXPECT_EQ(text, c.text) << c.value;
    }
}

TEST_F(GraphAxes, AxisLineAndTicksOnTheBottomEdge) {
    plain_axes(0, 8, 2);
    AXIS(1, 1);
    const auto p = picture();
    // One axis line and five ticks, each a two-point polyline.
    ASSERT_EQ(p.lines.size(), 6u);
    EXPECT_FLOAT_EQ(p.lines[0].points[0].x, 0.15f);
    EXPECT_FLOAT_EQ(p.lines[0].points[1].x, 0.85f);
    EXPECT_FLOAT_EQ(p.lines[0].points[0].y, 0.15f);
    const float h = 0.5f * 0.025f;  // half the character height, downwards
    for (std::size_t i = 1; i <= 5; ++i) {
        EXPECT_NEAR(p.lines[i].points[0].x, 0.15f + 0.7f * static_cast<float>(i - 1) / 4.0f, 1e-6f);
        EXPECT_NEAR(p.lines[i].points[1].y, 0.15f - h, 1e-6f);
    }
}

TEST_F(GraphAxes, AnnotationNoneLabelsOnlyTheInnerTicks) {
    plain_axes(0, 8, 2);
    AXANOT("NON", 1);
    AXIS(1, 1);
    forget();
    AXLAB(1, 1, 0);
    const auto p = picture();
    EXPECT_EQ(p.all_text(), "2|4|6");
    for (const auto& t : p.texts) EXPECT_LT(t.start.y, 0.15f);  // below the axis
}

TEST_F(GraphAxes, AnnotationKeywordsTable) {
    struct Case {
        const char* key;
        std::string texts;
    } cases[] = {{"BOTH", "0|2|4|6|8"}, {"LAST", "2|4|6|8"}, {"first", "0|2|4|6"}, {"CENTRE", "0|2|4|6"}};
    for (const Case& c : cases) {
        plain_axes(0, 8, 2);
        AXANOT(c.key, 1);
        AXIS(1, 1);
        forget();
        AXLAB(1, 1, 0);
        EXPECT_EQ(picture().all_text(), c.texts) << c.key;
    }
    // Centred labels stand half a tick spacing right of their ticks.
    const auto p = picture();
    EXPECT_NEAR(p.texts[0].start.x + (p.texts[0].end.x - p.texts[0].start.x) / 2, 0.15f + 0.0875f, 2e-3f);
    // An unknown keyword is a warning and changes nothing.
    AXANOT("XYZ", 1);
    ASSERT_FALSE(reports().empty());
    EXPECT_EQ(reports().back()[0], 68);
    EXPECT_EQ(reports().back()[1], 2);
    EXPECT_EQ(graphs::graph_state().annotation[1], 4);
}

TEST_F(GraphAxes, LongLabelsAreTiltedAndThePositionGrowsByTheirExtent) {
    plain_axes(0, 10, 1);
    AXIS(1, 1);
    const float before = graphs::graph_state().position;
    forget();
    AXLAB(2, 9, 5);  // "10.00000" is wider than the tick spacing of 0.07
    const auto p = picture();
    ASSERT_EQ(p.texts.size(), 11u);
    const float angle = std::atan2(p.texts[3].end.y - p.texts[3].start.y, p.texts[3].end.x - p.texts[3].start.x);
    EXPECT_NEAR(angle, 0.5340708f, 1e-3f);
    // The rotation is restored.
    EXPECT_FLOAT_EQ(graphics::zelg_state().textAttr[12], 0.0f);
    const float growth = before - graphs::graph_state().position;  // downwards
    const float ch = 0.025f, longest = 8 * 0.0125f;                // "10.00000" in fixed pitch
    const float extent = longest * std::sin(0.5340708f) + 0.5f * ch * std::cos(0.5340708f);
    EXPECT_NEAR(growth, 0.25f * ch + 0.5f * ch + extent, 0.3f * ch);
    // Short labels stay upright.
    plain_axes(0, 10, 2);
    AXIS(1, 1);
    forget();
    AXLAB(1, 2, 0);
    const auto q = picture();
    EXPECT_NEAR(q.texts[1].end.y, q.texts[1].start.y, 1e-6f);
}

TEST_F(GraphAxes, DecadeGridDrawsTheLogarithmsOfTwoToNine) {
    DEFPAG(0.15f, 0.85f, 1);
    DEFPAG(0.15f, 0.85f, 2);
    DEFAX(0, 2, 1, 1);
    DEFAX(0, 1, 0.5f, 2);
    AXIS(1, 1);
    forget();
    AXGGRD(9, 1);
    std::set<long> drawn;
    for (const auto& s : picture().segments()) {
        EXPECT_FLOAT_EQ(s[0].x, s[1].x);  // vertical
        drawn.insert(std::lround((s[0].x - 0.15f) / 0.35f * 1.0e5f));
    }
    std::set<long> expected;
    for (int decade = 0; decade < 2; ++decade)
        for (int m = 1; m <= 9; ++m) expected.insert(std::lround((decade + std::log10(double(m))) * 1.0e5));
    expected.insert(200000);
    ASSERT_EQ(drawn.size(), expected.size());
    auto d = drawn.begin();
    for (long e : expected) EXPECT_NEAR(*d++, e, 2);
}

TEST_F(GraphAxes, SecondAxisWithoutAFirstIsPlacedAtTheEdgeWithError64) {
    plain_axes();
    AXIS(2, 2);
    ASSERT_FALSE(reports().empty());
    EXPECT_EQ(reports().back()[0], 64);
    EXPECT_EQ(reports().back()[1], 2);
    const auto p = picture();
    ASSERT_FALSE(p.lines.empty());
    EXPECT_FLOAT_EQ(p.lines[0].points[0].x, 0.15f);  // the left edge
    // With a first axis, the second lies outside its labels and title.
    AXLAB(1, 1, 0);
    AXTIT("Y", 1);
    const float outside = graphs::graph_state().position;
    const std::size_t before = picture().lines.size();
    AXIS(2, 2);
    const auto q = picture();
    ASSERT_GT(q.lines.size(), before);
    EXPECT_GT(outside, 0.0f);
    EXPECT_NEAR(q.lines[before].points[0].x, 0.15f - outside, 1e-6f);
    EXPECT_NEAR(q.lines[before + 1].points[1].x, 0.15f - outside - 0.5f * 0.025f, 1e-6f);  // its first tick
}

TEST_F(GraphAxes, ObliqueTitleIsRefusedWithError65) {
    plain_axes();
    AXIS(1, 1);
    CHROTD(45.0f);
    forget();
    AXTIT("Title", 5);
    EXPECT_TRUE(picture().texts.empty());
    ASSERT_FALSE(reports().empty());
    EXPECT_EQ(reports().back()[0], 65);
    EXPECT_EQ(reports().back()[1], 1);
    // Upright, the title stands at the end of the axis, right-justified.
    CHROTD(0.0f);
    AXTIT("Title", 8);
    const auto p = picture();
    ASSERT_EQ(p.texts.size(), 1u);
    EXPECT_EQ(p.texts[0].characters, "Title");
    // (the baseline ends 0.3 cell widths after the last glyph of the fixed pitch)
    EXPECT_NEAR(p.texts[0].end.x, 0.85f + 0.3f * 0.0125f, 1e-5f);
}

TEST_F(GraphAxes, LabelsAndGridsWithoutACurrentAxisEndTheProgram) {
    plain_axes();
    EXPECT_EQ(stop_status([] { AXLAB(1, 2, 0); }), 1);
    EXPECT_EQ(reports().back()[0], 63);
}

TEST_F(GraphAxes, DefinitionsWithEqualBoundsOrAWrongStepEndTheProgram) {
    EXPECT_EQ(stop_status([] { DEFAX(1, 1, 1, 1); }), 1);
    EXPECT_EQ(reports().back()[0], 62);
    graphs::reset_graph_module();
    EXPECT_EQ(stop_status([] { DEFAX(0, 1, -1, 1); }), 1);
    EXPECT_EQ(reports().back()[0], 62);
}

TEST_F(GraphAxes, NiceLimitsOfAnEmptyRangeEndTheProgram) {
    float lo = 0, hi = 0, step = 0;
    EXPECT_EQ(stop_status([&] { NICLAB(5, 5, 5, lo, hi, step); }), 1);
    EXPECT_EQ(reports().back()[0], 11);
    graphs::reset_graph_module();
    EXPECT_EQ(stop_status([&] { NIGLAB(2, 1, lo, hi); }), 1);
    EXPECT_EQ(reports().back()[0], 11);
}

// The page point of a data point through the final view.
Pt project(float x, float y, float z) {
    const auto& v = graphs::graph_state().three.final_view;
    const std::array<float, 4> p = {x, y, z, 1};
    std::array<float, 4> q{};
    G1MVEC(p, v, q);
    return {q[0] / q[3], q[1] / q[3]};
}

class GraphBoxAxes : public GraphTest {
protected:
    void box() {
        for (int k = 1; k <= 3; ++k) DEFPAG(0.15f, 0.85f, k);
        DEFAX(0, 10, 2, 1);
        DEFAX(0, 4, 1, 2);
        DEFAX(0, 1, 0.5f, 3);
        forget();
    }
};

TEST_F(GraphBoxAxes, DefaultViewPutsEachAxisOnItsEdge) {
    struct Case {
        std::int32_t n;
        std::array<float, 3> from, to;
    } cases[] = {
        {3, {0, 0, 0}, {0, 0, 1}},     // the vertical edge at the lower values of kinds 1 and 2
        {1, {0, 0, 0}, {10, 0, 0}},    // at the lower values of kinds 2 and 3
        {2, {10, 0, 0}, {10, 4, 0}},   // at the upper value of kind 1, not reversed
    };
    for (const Case& c : cases) {
        box();
        AXIS3(c.n);
        const auto p = picture();
        ASSERT_FALSE(p.lines.empty());
        const Pt a = project(c.from[0], c.from[1], c.from[2]), b = project(c.to[0], c.to[1], c.to[2]);
        SCOPED_TRACE(c.n);
        EXPECT_NEAR(p.lines[0].points.front().x, a.x, 1e-5f);
        EXPECT_NEAR(p.lines[0].points.front().y, a.y, 1e-5f);
        EXPECT_NEAR(p.lines[0].points.back().x, b.x, 1e-5f);
        EXPECT_NEAR(p.lines[0].points.back().y, b.y, 1e-5f);
        // The ticks stand at the projected tick values along the edge.
        const std::int32_t k = std::abs(c.n);
        const float step = k == 1 ? 2.0f : k == 2 ? 1.0f : 0.5f;
        std::size_t tick = 0;
        for (std::size_t i = 1; i < p.lines.size(); ++i) {
            std::array<float, 3> at = c.from;
            at[static_cast<std::size_t>(k - 1)] += step * static_cast<float>(tick++);
            const Pt e = project(at[0], at[1], at[2]);
            EXPECT_NEAR(p.lines[i].points.front().x, e.x, 1e-5f);
            EXPECT_NEAR(p.lines[i].points.front().y, e.y, 1e-5f);
        }
        EXPECT_EQ(tick, static_cast<std::size_t>(k == 1 ? 6 : k == 2 ? 5 : 3));
    }
}

TEST_F(GraphBoxAxes, NegativeViewingDistanceIsAWarning) {
    box();
    VUAND(50, 40, -1.0f);
    ASSERT_FALSE(reports().empty());
    EXPECT_EQ(reports().back()[0], 11);
    EXPECT_EQ(reports().back()[1], 2);
    EXPECT_EQ(graphs::graph_state().three.projection, 2);  // parallel
    VUANG(0.8f, 0.7f, -1.0f);
    EXPECT_EQ(reports().size(), 2u);
    EXPECT_EQ(graphs::graph_state().three.projection, 1);  // perspective
}

TEST_F(GraphBoxAxes, ZeroViewScaleIsASingularView) {
    box();
    VUSCA(0.0f, 2);
    EXPECT_EQ(stop_status([] { AXIS3(1); }), 1);
    EXPECT_EQ(reports().back()[0], 75);
    EXPECT_EQ(reports().back()[1], 4);
}

TEST_F(GraphBoxAxes, LabelsOfABoxAxisStandBesideIt) {
    box();
    AXIS3(1);
    forget();
    AXLAB(1, 2, 0);
    const auto p = picture();
    EXPECT_EQ(p.all_text(), "0|2|4|6|8|10");
    const Pt a = project(0, 0, 0);
    EXPECT_LT(p.texts[0].start.y, a.y);  // below the front edge
}

}  // namespace

namespace {

// The neighbouring labels whose boxes overlap: the labels are parallel; two overlap
// when they lie less than a character height apart across their baselines and the
// second begins before the first ends along them.
std::size_t overlapping_labels(const graph_test::Picture& p, float height) {
    std::size_t n = 0;
    for (std::size_t i = 1; i < p.texts.size(); ++i) {
        const auto& a = p.texts[i - 1];
        const auto& b = p.texts[i];
        const float dx = a.end.x - a.start.x, dy = a.end.y - a.start.y, length = std::hypot(dx, dy);
        const float ox = b.start.x - a.start.x, oy = b.start.y - a.start.y;
        const float across = std::fabs(ox * dy - oy * dx) / length, along = (ox * dx + oy * dy) / length;
        if (across < height && along < length) ++n;
    }
    return n;
}

}  // namespace

// A logarithmic axis of many decades labels every k-th decade so that no two labels
// overlap, keeping every tick; a few decades keep every label.
TEST_F(GraphAxes, ALogAxisOfManyDecadesLabelsEveryKthDecadeWithoutOverlap) {
    struct Case {
        std::int32_t axis;
        float decades;
        std::size_t least_labels, most_labels;
    };
    const Case cases[] = {
        {1, 38, 4, 20},  // x: tilted labels
        {2, 38, 4, 28},  // y: labels across the axis
        {1, 4, 5, 5},
        {2, 4, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "axis " << c.axis << ", " << c.decades << " decades");
        plain_axes(0, c.decades, 1, 0, c.decades, 1);
        AXIS(1, c.axis);
        const auto ticks = picture();
        EXPECT_EQ(ticks.lines.size(), static_cast<std::size_t>(c.decades) + 2);  // the axis line and its ticks
        forget();
        AXGLAB(3, 8, 1);
        const auto p = picture();
        ASSERT_GE(p.texts.size(), c.least_labels);
        EXPECT_LE(p.texts.size(), c.most_labels);
        EXPECT_EQ(p.texts.front().characters, "1.0E+00");
        EXPECT_EQ(overlapping_labels(p, 0.025f), 0u);  // the character height
    }
}
