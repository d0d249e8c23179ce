// Tests of what the graph routines share: the axis scaling, the keyword matcher, the
// prologue and epilogue in the package's call counting and error report, and the
// rectangle routine.
#include <gtest/gtest.h>

#include "graphics/graphs/graph_module.hpp"
#include "graphics/graphs/tests/graph_test_support.hpp"

namespace {

using graph_test::GraphTest;

// The drawing library's names are the same functions.
static_assert(&GRAXPS == &DEFPAG && &GRLINE == &PLOTAB && &GRMARK == &PLOMAR && &GRBARS == &FILBAR);
static_assert(&GRPSEG == &HACSEG && &GRAXDR == &AXIS && &GRUNIT == &MMLENG && &SCOPY == &KTDCPY);
static_assert(&VPLANE == &KTPLAN && &RXSRTW == &KTRSRT && &IFILL == &KTISET && &KTAMAX == &KTSMAX);

class GraphFrame : public GraphTest {};

struct ScalingCase {
    float lower, upper, step;
    float first_tick;
    std::int32_t ticks;
};

TEST_F(GraphFrame, ScalingFindsTheFirstTickWithinItsTolerance) {
    const ScalingCase cases[] = {
        {0.00001f, 1.0f, 0.2f, 0.0f, 6},   // within 1.0E-4 of a step past 0 counts as 0
        {0.00005f, 1.0f, 0.2f, 0.2f, 5},
        {0.1f, 1.0f, 0.2f, 0.2f, 5},
        {10.0f, 0.0f, -2.0f, 10.0f, 6},    // a reversed axis
        {-3.0f, 5.0f, 1.0f, -3.0f, 9},
    };
    for (const ScalingCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.lower) + " " + std::to_string(c.step));
        DEFAX(c.lower, c.upper, c.step, 1);
        DEFAX(0.0f, 1.0f, 0.5f, 2);
        GRSCAL();
        const graphs::GraphState& g = graphs::graph_state();
        EXPECT_NEAR(g.first_tick[1], c.first_tick, 1e-6f);
        EXPECT_EQ(g.tick_count[1], c.ticks);
        EXPECT_NEAR(g.first_offset[1], g.scale[1] * (c.first_tick - c.lower), 1e-6f);
    }
}

TEST(GraphKeywords, KeyMatchesWhenItBeginsWithTheWord) {
    const std::string_view table = "BOTLASFIRNONCEN";
    struct Case {
        std::string_view key;
        std::int32_t word;
    } cases[] = {{"LAST", 2}, {"last", 2}, {"CENTRE", 5}, {"LA", 0}, {"X", 0}, {"Both", 1}, {"NONE", 4}};
    for (const Case& c : cases)
        EXPECT_EQ(GRKEYW(table, 5, c.key, 3, static_cast<std::int32_t>(c.key.size())), c.word) << c.key;
    // A word shorter than its width ends at its first blank.
    EXPECT_EQ(GRKEYW("INS   BOXDI ", 2, "BOXDIST", 6, 7), 2);
    EXPECT_EQ(GRKEYW("INS   BOXDI ", 2, "INSIDE", 6, 6), 1);
    EXPECT_EQ(GRKEYW("INS   BOXDI ", 2, "INSIDE", 6, 2), 0);  // the given length counts
}

TEST_F(GraphFrame, TopLevelRoutineCountsAsOnePackageCall) {
    plain_axes();
    const std::int32_t before = graphics::zelg_state().errorRecord.callCounter;
    const std::array<float, 4> x = {1, 2, 3, 4}, y = {0.1f, 0.5f, 0.2f, 0.9f};
    PLOMAR(x, y, 4, 5);  // many package routines inside
    EXPECT_EQ(graphics::zelg_state().errorRecord.callCounter, before + 1);
    AXIS(1, 1);
    EXPECT_EQ(graphics::zelg_state().errorRecord.callCounter, before + 2);
    EXPECT_EQ(graphs::graph_state().depth, 0);
}

TEST_F(GraphFrame, SixthNestedRoutineEndsTheProgramWithError16) {
    for (int i = 0; i < 5; ++i) GRENTR(600 + i);
    EXPECT_EQ(stop_status([] { GRENTR(610); }), 1);
    ASSERT_FALSE(reports().empty());
    EXPECT_EQ(reports().back()[0], 16);
    EXPECT_EQ(reports().back()[1], 3);
    EXPECT_EQ(reports().back()[5], 5);
}

TEST_F(GraphFrame, EpilogueWithoutPrologueEndsTheProgramWithError16) {
    EXPECT_EQ(stop_status([] { GREXIT(); }), 1);
    ASSERT_FALSE(reports().empty());
    EXPECT_EQ(reports().back()[0], 16);
    EXPECT_EQ(reports().back()[1], 3);
}

TEST_F(GraphFrame, UndefinedVerticalAxisEndsTheFirstScalingWithError61) {
    DEFAX(0.0f, 1.0f, 0.5f, 1);
    const std::array<float, 2> x = {0.0f, 1.0f}, y = {0.0f, 1.0f};
    EXPECT_EQ(stop_status([&] { PLOTAB(x, y, 2, 1); }), 1);
    ASSERT_FALSE(reports().empty());
    EXPECT_EQ(reports().back()[0], 61);
    EXPECT_EQ(reports().back()[1], 3);
    EXPECT_EQ(reports().back()[3], 621);  // the routine that scaled
    EXPECT_EQ(reports().back()[5], 2);
}

TEST_F(GraphFrame, RectangleStartsAndEndsAtTheMiddleOfItsFirstEdge) {
    PLOREC(0.2f, 0.6f, 0.3f, 0.5f, 1);
    const auto p = picture();
    ASSERT_EQ(p.lines.size(), 1u);
    const auto& pts = p.lines[0].points;
    ASSERT_EQ(pts.size(), 6u);
    EXPECT_FLOAT_EQ(pts.front().x, 0.4f);
    EXPECT_FLOAT_EQ(pts.front().y, 0.3f);
    EXPECT_FLOAT_EQ(pts.back().x, 0.4f);
    EXPECT_FLOAT_EQ(pts[2].x, 0.6f);
    EXPECT_FLOAT_EQ(pts[2].y, 0.5f);
}

TEST_F(GraphFrame, RectangleWithPen0DrawsNothingAndPen300EndsTheProgram) {
    PLOREC(0.2f, 0.6f, 0.3f, 0.5f, 0);
    EXPECT_TRUE(picture().lines.empty());
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(stop_status([] { PLOREC(0.2f, 0.6f, 0.3f, 0.5f, 300); }), 1);
    ASSERT_FALSE(reports().empty());
    EXPECT_EQ(reports().back()[0], 11);
    EXPECT_EQ(reports().back()[3], 676);
    EXPECT_EQ(reports().back()[4], 5);
    EXPECT_EQ(reports().back()[5], 300);
}

TEST_F(GraphFrame, StateIsInitialisedOnceAndInheritedByLaterGraphs) {
    AXANOT("LAST", 1);
    DEFPAG(0.2f, 0.7f, 1);
    // A second graph keeps the annotation choice and the page interval.
    DEFAX(0.0f, 1.0f, 0.5f, 1);
    EXPECT_EQ(graphs::graph_state().annotation[1], 1);
    EXPECT_FLOAT_EQ(graphs::graph_state().page_lower[1], 0.2f);
    // The first 3-D routine adds its state and sets the shared settings afresh, but
    // keeps the page intervals and axis definitions.
    VUSCA(2.0f, 3);
    EXPECT_EQ(graphs::graph_state().annotation[1], 0);
    EXPECT_FLOAT_EQ(graphs::graph_state().page_lower[1], 0.2f);
    EXPECT_TRUE(graphs::graph_state().defined[1]);
    EXPECT_TRUE(graphs::graph_state().three.view_scale_set[3]);
}

}  // namespace
