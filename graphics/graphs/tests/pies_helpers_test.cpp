// Tests of the pie charts, the maker's mark and the drawing library's helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "graphics/graphs/graph_module.hpp"
#include "graphics/graphs/tests/graph_test_support.hpp"

namespace {

using graph_test::GraphTest;
using graph_test::Pt;

constexpr float kPi = std::numbers::pi_v<float>;

// Every pie here has its centre at (0.5, 0.5) and the radius 0.3, so a point's distance from the
// centre tells whether it lies inside the pie.
class GraphPies : public GraphTest {
protected:
    void pie(std::vector<float> values) {
        DEFPIE(0.5f, 0.5f, 0.3f);
        PIEDEF(values, static_cast<std::int32_t>(values.size()));
    }
    // Sets one option through its first integer and first real; the remaining entries are zero.
    // The whole keyword is passed with its true length, so tests that need a shorter length call
    // PIESET themselves.
    void option(std::string_view keyword, std::int32_t i, float r = 0.0f) {
        const std::array<std::int32_t, 3> iv = {i, 0, 0};
        const std::array<float, 2> rv = {r, 0.0f};
        PIESET(keyword, iv, rv, static_cast<std::int32_t>(keyword.size()));
    }
    // Segments are numbered from 1, so values[0] belongs to percentage(1).
    float percentage(std::int32_t s) const { return graphs::graph_state().percentage[static_cast<std::size_t>(s)]; }
};

// The absolute values 1, 1 and 2 add up to 4, so the segments take a quarter, a quarter and half
// of the circle and end at pi/2, pi and 2 pi.
TEST_F(GraphPies, EndAnglesFollowTheAbsoluteValues) {
    pie({1, 1, 2});
    const auto& e = graphs::graph_state().end_angle;
    EXPECT_NEAR(e[1], kPi / 2, 1e-6f);
    EXPECT_NEAR(e[2], kPi, 1e-6f);
    EXPECT_NEAR(e[3], 2 * kPi, 1e-6f);
    // A negative value gives a segment of its absolute size, its end angle negative.
    pie({1, -1, 2});
    // The minus sign only marks the segment. Its size still counts in the sum, and the next
    // segment ends at 2 pi as before.
    EXPECT_NEAR(e[2], -kPi, 1e-6f);
    EXPECT_NEAR(e[3], 2 * kPi, 1e-6f);
    FILSEG(2, "", 1, 0);
    const auto p = picture();
    ASSERT_EQ(p.polygons.size(), 1u);
    float lo = 10, hi = -10;
    for (const Pt& q : p.polygons[0].points) {
        // The centre itself has no direction, and atan2 would return a meaningless angle for it.
        if (graph_test::distance(q, {0.5f, 0.5f}) < 1e-4f) continue;
        float a = std::atan2(q.y - 0.5f, q.x - 0.5f);
        // atan2 returns values from -pi to pi, so the end of the arc at pi can come back as about
        // -pi. Adding a full turn brings it next to the other angles.
        if (a < 0.0f) a += 2 * kPi;
        lo = std::min(lo, a);
        hi = std::max(hi, a);
    }
    EXPECT_NEAR(lo, kPi / 2, 1e-4f);
    EXPECT_NEAR(hi, kPi, 1e-4f);
}

// The first segment covers a quarter of the circle. Centred on 90 degrees it runs from 45 to 135
// degrees, which are pi/4 and 3 pi/4.
TEST_F(GraphPies, CentredStartAngleCentresTheFirstSegment) {
    pie({1, 1, 2});
    option("ANG", 2, 90.0f);
    // Without the percentage there is no label to draw, and with -1.0 as third argument HACSEG
    // adds no hatch lines, so the outline is the single polyline.
    option("PERCENT", 0);
    HACSEG(1, "", -1.0f, 0);
    const auto p = picture();
    ASSERT_EQ(p.lines.size(), 1u);
    const auto& pts = p.lines[0].points;
    const float first = std::atan2(pts.front().y - 0.5f, pts.front().x - 0.5f);
    // The outline begins on the arc, and its last arc point is the third from the end, because two
    // closing points follow it.
    const float last = std::atan2(pts[pts.size() - 3].y - 0.5f, pts[pts.size() - 3].x - 0.5f);
    EXPECT_NEAR(first, kPi / 4, 1e-4f);
    EXPECT_NEAR(last, 3 * kPi / 4, 1e-4f);
}

// Each third is 33.333 percent and rounds to 33.3 at one decimal, so 0.1 is missing from 100. With
// SUM on, the missing unit goes to the first of the equal segments.
TEST_F(GraphPies, EqualThirdsAddUpTo100OnlyWithTheSumCorrection) {
    pie({1, 1, 1});
    EXPECT_FLOAT_EQ(percentage(1), 33.3f);
    EXPECT_NEAR(percentage(1) + percentage(2) + percentage(3), 99.9f, 1e-4f);
    option("SUM", 1);
    // The pie is defined again so that the percentages come from a PIEDEF call with the option in
    // force.
    pie({1, 1, 1});
    EXPECT_FLOAT_EQ(percentage(1), 33.4f);
    EXPECT_FLOAT_EQ(percentage(2), 33.3f);
    EXPECT_FLOAT_EQ(percentage(3), 33.3f);
}

// For random values at three precisions two rules must hold: the rounded percentages add up to
// exactly 100, and none is a whole unit of the last decimal or more away from its true value.
TEST_F(GraphPies, SumCorrectionIsALargestRemainderRounding) {
    std::mt19937 random(12);
    std::uniform_real_distribution<float> value(0.01f, 10.0f);
    std::uniform_int_distribution<int> count(2, 30);
    for (const std::int32_t decimals : {0, 1, 2}) {
        // The reset clears the options of the previous precision, so SUM has to be set anew before
        // each run.
        graphs::reset_graph_module();
        option("SUM", 1);
        const std::array<std::int32_t, 3> format = {2, 8, decimals};
        PIESET("PFORM", format, {}, 5);
        // Percentages are compared in units of their last decimal: with one decimal f is 10, 33.4
        // becomes 334 and the total must be 1000.
        const float f = std::pow(10.0f, static_cast<float>(decimals));
        for (int c = 0; c < 60; ++c) {
            std::vector<float> v(static_cast<std::size_t>(count(random)));
            double total = 0;
            for (float& x : v) total += x = value(random);
            pie(v);
            long sum = 0;
            for (std::size_t i = 1; i <= v.size(); ++i) {
                const float units = percentage(static_cast<std::int32_t>(i)) * f;
                // Rounding each term to a whole number first keeps single-precision errors out of
                // the sum.
                sum += std::lround(units);
                EXPECT_LT(std::fabs(units - v[i - 1] / total * 100.0 * f), 1.0) << decimals;
            }
            EXPECT_EQ(sum, std::lround(100.0f * f)) << decimals;
        }
    }
}

// The first segment is 1/41 of the circle, about 8.8 degrees or 0.046 along the arc, too narrow
// for a label of 17 characters.
TEST_F(GraphPies, LabelThatDoesNotFitInsideIsDroppedWithInside2) {
    pie({1, 40});
    option("INSIDE", 2);
    FILSEG(1, "A very long label", 2, 17);
    const auto p = picture();
    EXPECT_EQ(p.polygons.size(), 1u);  // the segment
    EXPECT_TRUE(p.texts.empty());
    // With INSIDE 1 it goes outside with its leader.
    option("INSIDE", 1);
    forget();
    FILSEG(1, "A very long label", 2, 17);
    const auto q = picture();
    ASSERT_FALSE(q.texts.empty());
    // The distance from the centre exceeds the radius, so the text starts outside the circle.
    EXPECT_GT(graph_test::distance(q.texts[0].start, {0.5f, 0.5f}), 0.3f);
    // A label that fits stands inside its segment.
    option("PERCENT", 0);
    forget();
    FILSEG(2, "Big", 2, 3);
    const auto r = picture();
    ASSERT_EQ(r.texts.size(), 1u);
    EXPECT_LT(graph_test::distance(r.texts[0].start, {0.5f, 0.5f}), 0.3f);
}

// The label's 13 characters include the two of the control sequence, which are not drawn. They
// split it into two texts, the first standing 0.025 above the second.
TEST_F(GraphPies, ControlCharacterAndNMakeTwoLinesInOneBox) {
    pie({1, 1});
    option("PERCENT", 0);
    option("INSIDE", 0);
    HACSEG(1, "First*NSecond", -1.0f, 13);
    const auto p = picture();
    ASSERT_EQ(p.texts.size(), 2u);
    EXPECT_EQ(p.texts[0].characters, "First");
    EXPECT_EQ(p.texts[1].characters, "Second");
    EXPECT_NEAR(p.texts[0].start.y - p.texts[1].start.y, 0.025f, 1e-6f);
    // Both lines lie in the one framed box (the last closed line drawn).
    const auto& frame = p.lines.back().points;
    // The limits start inverted so that the first point of the frame sets all four.
    float x0 = 1, x1 = 0, y0 = 1, y1 = 0;
    for (const Pt& q : frame) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    for (const auto& t : p.texts) {
        EXPECT_GT(t.start.y, y0);
        EXPECT_LT(t.start.y, y1);
        // The middle of the baseline is tested rather than its ends, so the check asks only that
        // the text is centred within the box.
        EXPECT_GT(t.start.x + (t.end.x - t.start.x) / 2, x0);
        EXPECT_LT(t.start.x + (t.end.x - t.start.x) / 2, x1);
    }
}

TEST_F(GraphPies, SuffixesAndPrefixFromTheTextAfterTheFirstBlank) {
    pie({1, 3});
    option("INSIDE", 0);
    // Segment 1 is a quarter of the pie, hence 25.0. The joined text would show a bar between
    // separate texts, so the expected strings also prove that prefix, value and percentage go out
    // as one text.
    auto label = [&] {
        forget();
        HACSEG(-1, "", -1.0f, 0);
        return picture().all_text();
    };
    EXPECT_EQ(label(), "25.0%");
    PIESET("PERCENT", std::array<std::int32_t, 1>{1}, {}, 7);  // nothing after a blank: as it was
    EXPECT_EQ(label(), "25.0%");
    PIESET("PERCENT pc", std::array<std::int32_t, 1>{1}, {}, 8);  // an empty suffix within the length
    // Length 8 ends just behind the blank, so the letters after it do not count and the suffix
    // becomes empty.
    EXPECT_EQ(label(), "25.0");
    PIESET("PREFIX Share ", std::array<std::int32_t, 1>{0}, {}, 13);
    EXPECT_EQ(label(), "Share 25.0");
    PIESET("DATA  kN", std::array<std::int32_t, 1>{1}, {}, 8);
    // Only the first blank separates keyword and text. The second belongs to the suffix, which is
    // why a space stands between the value 1 and kN.
    EXPECT_EQ(label(), "Share 1 kN25.0");
    // An unknown keyword is a warning and changes nothing.
    PIESET("COLOUR", std::array<std::int32_t, 1>{1}, {}, 6);
    ASSERT_FALSE(reports().empty());
    EXPECT_EQ(reports().back()[0], 68);
    EXPECT_EQ(label(), "Share 1 kN25.0");
    // DEFAULT resets every option.
    PIESET("DEFAULT", {}, {}, 7);
    option("INSIDE", 0);
    // DEFAULT also resets INSIDE, so it is set again before the label is compared.
    EXPECT_EQ(label(), "25.0%");
}

// Drawing a segment with no pie defined reports error 66 and returns without drawing. Values that
// are all zero have no total to divide by, and PIEDEF ends the program with error 11.
TEST_F(GraphPies, SegmentWithoutAPieIsAWarningAndAllZeroValuesEndTheProgram) {
    HACSEG(1, "", -1.0f, 0);
    EXPECT_TRUE(picture().lines.empty());
    ASSERT_FALSE(reports().empty());
    EXPECT_EQ(reports().back()[0], 66);
    EXPECT_EQ(reports().back()[1], 2);
    const std::array<float, 2> zero = {0, 0};
    EXPECT_EQ(stop_status([&] { PIEDEF(zero, 2); }), 1);
    EXPECT_EQ(reports().back()[0], 11);
    // The previous call was broken off midway, so the next case starts from a fresh module state.
    graphs::reset_graph_module();
    const std::vector<float> many(31, 1.0f);  // more than 30 segments
    EXPECT_EQ(stop_status([&] { PIEDEF(many, 31); }), 1);
    EXPECT_EQ(reports().back()[0], 11);
    // The report names the second argument, the number of segments, and its value 31.
    EXPECT_EQ(reports().back()[4], 2);
    EXPECT_EQ(reports().back()[5], 31);
}

// The head is drawn first, as a polyline that reaches the tip at 0.6. The shaft follows as the
// second one and runs from the head's base at 0.575 back to the tail at 0.2.
TEST_F(GraphPies, ArrowHasItsHeadAtTheTip) {
    PLARRW(0.2f, 0.5f, 0.6f, 0.5f, 1.0f, 1.0f, false);
    const auto p = picture();
    ASSERT_EQ(p.lines.size(), 2u);
    float tip = 0;
    for (const Pt& q : p.lines[0].points) tip = std::max(tip, q.x);
    EXPECT_NEAR(tip, 0.6f, 1e-6f);
    EXPECT_NEAR(p.lines[1].points[1].x, 0.2f, 1e-6f);  // the shaft to the tail
    EXPECT_NEAR(p.lines[1].points[0].x, 0.6f - 0.025f, 1e-6f);
}

class GraphHelpers : public GraphTest {};

// The mark is 376 wide for a height of 588, and the missing dimension follows from this ratio: a
// height of 58.8 gives a width of 37.6. The anchor says which point of the box lies at the given
// position, so with LR the box extends to the left and upwards. The dimension letter may be in
// either case.
TEST_F(GraphHelpers, MarkBoxAtItsAnchors) {
    struct Case {
        const char* anchor;
        const char* dimension;
        float size;
        std::array<float, 4> box;
    } cases[] = {
        {"C", "h", 588, {-188, 188, -294, 294}},
        {"LL", "W", 376, {0, 376, 0, 588}},
        {"UR", "H", 588, {-376, 0, -588, 0}},
        {"UL", "w", 376, {0, 376, -588, 0}},
        {"LR", "h", 58.8f, {-37.6f, 0, 0, 58.8f}},
    };
    for (const Case& c : cases) {
        float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        ZRVSIZ(c.anchor, 1000, 2000, c.dimension, c.size, x1, x2, y1, y2);
        // Near 1000 and 2000 neighbouring single-precision values are about 1e-4 apart, so the
        // tolerance allows a few rounding steps.
        EXPECT_NEAR(x1, 1000 + c.box[0], 1e-3f) << c.anchor;
        EXPECT_NEAR(x2, 1000 + c.box[1], 1e-3f) << c.anchor;
        EXPECT_NEAR(y1, 2000 + c.box[2], 1e-3f) << c.anchor;
        EXPECT_NEAR(y2, 2000 + c.box[3], 1e-3f) << c.anchor;
    }
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    EXPECT_NE(stop_status([&] { ZRVSIZ("C", 0, 0, "X", 1, x1, x2, y1, y2); }), -1);
    EXPECT_NE(stop_status([&] { ZRVSIZ("CC", 0, 0, "W", 1, x1, x2, y1, y2); }), -1);
}

TEST_F(GraphHelpers, RadixSortIsStableWithItsCompanions) {
    std::array<std::int32_t, 4> keys = {300, 5, 17, 5}, comp = {1, 2, 3, 4}, wk{}, wc{};
    // The status starts at a value that is not expected, so the 0 must have been written by the
    // routine.
    std::int32_t status = 7;
    KTRSRT(4, keys, comp, wk, wc, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(keys, (std::array<std::int32_t, 4>{5, 5, 17, 300}));
    // The two keys of 5 stood at positions 2 and 4 and keep that order; the companions move with
    // their keys.
    EXPECT_EQ(comp, (std::array<std::int32_t, 4>{2, 4, 3, 1}));
    std::mt19937 random(5);
    // The upper limits range from keys of four bits to the largest positive value. With 500 keys
    // from 0 to 15 most are repeated, which tests the stability thoroughly.
    for (const std::int32_t top : {15, 255, 70000, 2147483647}) {
        std::uniform_int_distribution<std::int32_t> key(0, top);
        std::vector<std::int32_t> k(500), c(500), w1(500), w2(500);
        std::vector<std::pair<std::int32_t, std::int32_t>> expected;
        for (std::size_t i = 0; i < k.size(); ++i) {
            k[i] = key(random);
            // The original index as companion makes every pair distinct, so equal keys that
            // changed places would be noticed.
            c[i] = static_cast<std::int32_t>(i);
            expected.push_back({k[i], c[i]});
        }
        std::stable_sort(expected.begin(), expected.end(), [](auto a, auto b) { return a.first < b.first; });
        KTRSRT(500, k, c, w1, w2, status);
        ASSERT_EQ(status, 0);
        for (std::size_t i = 0; i < k.size(); ++i) {
            EXPECT_EQ(k[i], expected[i].first);
            EXPECT_EQ(c[i], expected[i].second);
        }
    }
    // A negative key is refused with status -1, and the keys are left in their original order.
    keys = {3, -1, 2, 1};
    KTRSRT(4, keys, comp, wk, wc, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(keys, (std::array<std::int32_t, 4>{3, -1, 2, 1}));
}

TEST_F(GraphHelpers, RangesCopiesFillsAndPlanes) {
    const std::array<float, 5> x = {1, 9, 4, 9, 2};
    // With increment 2 the three elements are 1, 4 and 2, so both nines are skipped. A count of 0
    // gives 0.
    EXPECT_EQ(KTSMAX(3, x, 2), 4.0f);
    EXPECT_EQ(KTSMIN(3, x, 2), 1.0f);
    EXPECT_EQ(KTSMAX(0, x, 1), 0.0f);
    EXPECT_EQ(KTSMIN(5, x, 0), 1.0f);
    const std::array<double, 3> from = {1, 2, 3};
    std::array<double, 6> to{};
    KTDCPY(3, from, 1, to, -2);  // a negative increment runs from the far end
    // The first element goes to index (3 - 1) x 2 = 4, the next to 2 and the last to 0. The places
    // between keep their zeros.
    EXPECT_EQ(to, (std::array<double, 6>{3, 0, 2, 0, 1, 0}));
    std::array<std::int32_t, 4> fill = {1, 1, 1, 1};
    KTISET(3, 7, fill);
    // Only the first three elements are filled, and a count of 0 writes nothing.
    EXPECT_EQ(fill, (std::array<std::int32_t, 4>{7, 7, 7, 1}));
    KTISET(0, 9, fill);
    EXPECT_EQ(fill[0], 7);
    const std::array<float, 3> a = {1, 1, 1}, b = {1, 1, 3};
    std::array<float, 4> plane{};
    bool flag = false;
    // The points are 2 apart. This exceeds 0.5, so the plane is set: the unit normal (0, 0, 1) and
    // its product with the first point, 1. With 3.0 as the limit the distance is too short, the
    // flag is false and the plane is all zeros.
    KTPLAN(a, b, 0.5f, flag, plane);
    EXPECT_TRUE(flag);
    EXPECT_EQ(plane, (std::array<float, 4>{0, 0, 1, 1}));
    KTPLAN(a, b, 3.0f, flag, plane);
    EXPECT_FALSE(flag);
    EXPECT_EQ(plane, (std::array<float, 4>{0, 0, 0, 0}));
}

TEST_F(GraphHelpers, MarkHasItsTwentyTwoShapesInsideTheBoxInThreeColours) {
    device().description = {1, 1, 1, 1, 1.0e-4f, 1, 1.0e-4f};
    CLSPIC();
    forget();
    // The height is the width 0.2 times 588/376, about 0.313, so the box has the proportions of
    // the mark.
    const float x1 = 0.1f, x2 = 0.3f, y1 = 0.2f, y2 = 0.2f + 0.2f * 588.0f / 376.0f;
    KTMDRW(x1, x2, y1, y2, 5, 6, 7);
    const auto p = picture();
    ASSERT_EQ(p.polygons.size(), 22u);
    std::array<int, 8> colours{};
    for (const auto& poly : p.polygons) {
        ASSERT_GE(poly.points.size(), 3u);
        EXPECT_EQ(poly.code, 1);
        for (const Pt& q : poly.points) {
            EXPECT_GE(q.x, x1 - 1e-6f);
            EXPECT_LE(q.x, x2 + 1e-6f);
            EXPECT_GE(q.y, y1 - 1e-6f);
            EXPECT_LE(q.y, y2 + 1e-6f);
        }
        ++colours[static_cast<std::size_t>(poly.colour)];
    }
    // The three counts 4, 2 and 16 add up to the 22 shapes, so no shape has another colour.
    EXPECT_EQ(colours[5], 4);
    EXPECT_EQ(colours[6], 2);
    EXPECT_EQ(colours[7], 16);
    // Each shape is a picture segment of its own.
    std::size_t segments = 0;
    for (const auto& c : device().calls)
        if (c.kind == 2 && (c.orderWord & 15) == 10 && (c.orderWord >> 4) == 1) ++segments;
    EXPECT_EQ(segments, 22u);
}

TEST_F(GraphHelpers, MarkOnADeviceThatReportsNoResolutionKeepsItsShapes) {
    // The device answers nothing: the inquiry's default 1.0 would make the point
    // tolerance half the page and reduce every shape to a point.
    CLSPIC();
    forget();
    KTMDRW(0.1f, 0.3f, 0.2f, 0.2f + 0.2f * 588.0f / 376.0f, 1, 2, 3);
    const auto p = picture();
    ASSERT_EQ(p.polygons.size(), 22u);
    // The mark is only 0.2 wide, so a tolerance of half the page would collapse its outlines; each
    // one must keep at least four points.
    for (const auto& poly : p.polygons) EXPECT_GE(poly.points.size(), 4u);
}

TEST_F(GraphHelpers, MarkColoursAreDefinedInTheColourTable) {
    KTMCOL(20, 21);
    std::vector<std::string> defs = stream_of("11/1");
    ASSERT_EQ(defs.size(), 2u);
    // A result of 0 from rfind at position 0 means that the definition begins with this text. The
    // blank after the number keeps 20 from matching a longer number such as 200.
    EXPECT_EQ(defs[0].rfind("11/1 20 ", 0), 0u);
    EXPECT_EQ(defs[1].rfind("11/1 21 ", 0), 0u);
}

}  // namespace
