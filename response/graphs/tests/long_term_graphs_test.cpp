// response/graphs/tests/long_term_graphs_test.cpp
//
// The long-term response graphs against the stored results: the curves of DISLTP
// per body, result, direction and Froude number with the all-directions entry, the
// five levels of a fitted distribution, DISLTH at one level without the all-directions
// entry, DISLTS per section with a missing section, and the refusals and statuses.
#include <gtest/gtest.h>

#include "response/graphs/long_term_graphs.hpp"
#include "response/graphs/tests/graphs_fixture.hpp"

namespace {

using response_graphs_test::GraphsTest;

// Each test stores results with long_term, calls DISLTP, DISLTH or DISLTS, and reads the outcome
// from three places: the recording graph, the lines shown and the status. The status starts at -7,
// which no test expects, so a routine that left it untouched would be noticed.
class LongTermGraphs : public GraphsTest {
protected:
    // LTR1 of the current data set: directions 0 and 90 and the all-directions entry.
    void three_entries(float scale = 1.0f) {
        // 361 degrees is the key of the all-directions entry, a value outside the range of real
        // directions. The scale changes the 90 degree values only, which is enough to tell the
        // results of two bodies apart.
        long_term("LTR1", "RESPONSE", 0.0f, 0.0f, {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7});
        long_term("LTR1", "RESPONSE", 90.0f, 0.0f, {1, 2, 3}, {10 * scale, 20 * scale, 30 * scale}, 0.0f);
        long_term("LTR1", "RESPONSE", 361.0f, 0.0f, {1, 2, 3, 4, 5, 6}, {5, 6, 7, 8, 9, 9.5f}, 0.0f);
    }
    static std::vector<std::string> list(std::initializer_list<const char*> l) { return {l.begin(), l.end()}; }
};

TEST_F(LongTermGraphs, ProbabilityCurvesPerResultDirectionAndTheAllDirectionsEntry) {
    three_entries();
    const auto names = list({"LTR1", "NONE"});
    const std::vector<float> dirs = {0.0f, 90.0f, 45.0f};
    std::int32_t status = -7;
    // The all-directions curve is added after the listed directions without being asked for. Two
    // names with three directions and that entry could give eight curves; NONE and 45 degrees are
    // not stored, so three remain, and the gaps do not touch the status.
    DISLTP({false, 1}, 0, {}, 2, names, 3, dirs, 0, {}, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(graph->labels(), list({"LTR1  Dir=0.0", "LTR1  Dir=90.0", "LTR1  All Inc."}));
    // Seven levels of an unfitted result, the stored three of a fitted one (parameter
    // 5 zero), five of the fitted all-directions entry.
    EXPECT_EQ(graph->curves[0].x.size(), 7u);
    EXPECT_EQ(graph->curves[1].y, (std::vector<float>{10, 20, 30}));
    // The sixth stored level, with the value 9.5, must not appear here.
    EXPECT_EQ(graph->curves[2].x, (std::vector<float>{1, 2, 3, 4, 5}));
    EXPECT_EQ(graph->axis_titles["X"], "-Log10(Prob)");
    EXPECT_EQ(graph->axis_titles["Y"], "Response");
    EXPECT_EQ(graph->legend_title, "Response Variable");
    EXPECT_EQ(graph->title_lines[5], "Long Term Response");
    EXPECT_EQ(graph->draws, 1);
    EXPECT_TRUE(shown_.empty()) << shown_.front();  // missing results and directions say nothing
}

TEST_F(LongTermGraphs, BodiesAndFroudeNumbersInTheLabels) {
    three_entries();
    go(3);
    // BARGE holds the same result name with doubled 90 degree values, so a curve read from the
    // wrong directory shows at once: 20, 40, 60 against 10, 20, 30 for SHIP.
    three_entries(2.0f);
    go(2);
    const auto bodies = list({"SHIP", "TUG", "BARGE"});
    const auto names = list({"LTR1"});
    // A zero in the Froude list counts as given, so the labels carry Fro=0.00, which they lack
    // when the count is 0.
    const std::vector<float> dirs = {90.0f}, froudes = {0.0f};
    std::int32_t status = -7;
    // TUG stands between two bodies that exist, to show that the loop goes on after it and that
    // the status stays 0. The true in the first argument selects the slamming texts checked below.
    DISLTP({true, 1}, 3, bodies, 1, names, 1, dirs, 1, froudes, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(graph->labels(), list({"SHIP:  LTR1  Dir=90.0  Fro=0.00", "SHIP:  LTR1  All Inc.  Fro=0.00",
                                     "BARGE:  LTR1  Dir=90.0  Fro=0.00", "BARGE:  LTR1  All Inc.  Fro=0.00"}));
    EXPECT_EQ(graph->curves[2].y, (std::vector<float>{20, 40, 60}));
    EXPECT_TRUE(shown("Cannot find a body named: TUG"));
    EXPECT_EQ(graph->legend_title, "Specific Point");
    EXPECT_EQ(graph->title_lines[5], "Long Term Slamming Response");
    // The last body visited was BARGE in directory 3, so the routine must have put the caller's
    // directory back.
    EXPECT_EQ(current(), 2);
}

TEST_F(LongTermGraphs, CurvesLeftOutAreCountedAndNothingDrawnIsMinusOne) {
    three_entries();
    const auto names = list({"LTR1"});
    const std::vector<float> dirs = {0.0f, 90.0f};
    // With room for one curve, direction 0 fills the graph; 90 degrees and the all-directions
    // entry are both refused, which makes the status 2.
    graph->most_curves = 1;
    std::int32_t status = -7;
    DISLTP({false, 1}, 0, {}, 1, names, 2, dirs, 0, {}, status);
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(shown("Too many curves. Display of LTR1  Dir=90.0 ignored"));
    shown_.clear();
    const auto none = list({"NONE"});
    // The graph still holds the curve of the first call and the status still holds 2, yet the
    // result is -1: only curves added by this call count.
    DISLTP({false, 1}, 0, {}, 1, none, 2, dirs, 0, {}, status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(shown("No long term response is displayed"));
    graph->draw_status = 1;
    DISLTH({false, 2}, 0, {}, 1, names, 2.0f, 0, {}, status);
    EXPECT_EQ(status, -1);
}

TEST_F(LongTermGraphs, DirectionCurveAtOneLevelLeavesOutTheAllDirectionsEntry) {
    long_term("LTR1", "RESPONSE", 0.0f, 0.0f, {1, 2, 3}, {1, 2, 3});
    long_term("LTR1", "RESPONSE", 45.0f, 0.0f, {1, 3}, {7, 8});  // no level 2
    long_term("LTR1", "RESPONSE", 90.0f, 0.0f, {1, 2}, {4, 5});
    // This entry has the requested level too, with the value 9, so a point at 361 would appear if
    // the entry were not left out.
    long_term("LTR1", "RESPONSE", 361.0f, 0.0f, {1, 2}, {9, 9});
    long_term("LTR1", "RESPONSE", 90.0f, 0.2f, {2}, {6});
    const auto names = list({"LTR1"});
    const std::vector<float> froudes = {0.0f, 0.2f};
    std::int32_t status = -7;
    DISLTH({false, 2}, 0, {}, 1, names, 2.0f, 2, froudes, status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(graph->labels(), list({"LTR1  Fro=0.00", "LTR1  Fro=0.20"}));
    // The level is looked up among the stored ones and not interpolated: 45 degrees holds levels 1
    // and 3 but gives no point at 2.
    EXPECT_EQ(graph->curves[0].x, (std::vector<float>{0, 90}));
    EXPECT_EQ(graph->curves[0].y, (std::vector<float>{2, 5}));
    // One direction is enough: a curve of a single point is still drawn.
    EXPECT_EQ(graph->curves[1].x, (std::vector<float>{90}));
    EXPECT_EQ(graph->axis_titles["X"], "Wave Direction");
    EXPECT_EQ(graph->title_lines[6], "Probability level: 2.0000");
}

TEST_F(LongTermGraphs, SectionalDiagramPerDirectionWithAMissingSection) {
    // The character name[4] is the section digit, giving 10 for section 1 and 30 for the others at
    // level 2. SECL43 lies above the range 1 to 3 requested below and must stay out of the curves.
    for (const char* name : {"SECL13", "SECL33", "SECL43"}) {
        long_term(name, "RESPONSE", 0.0f, 0.0f, {1, 2}, {1, name[4] == '1' ? 10.0f : 30.0f});
        long_term(name, "RESPONSE", 30.0f, 0.0f, {1, 2}, {1, 5.0f});
    }
    long_term("SECL23", "RESPONSE", 0.0f, 0.0f, {1}, {1});  // level 2 not stored
    const std::vector<float> dirs = {0.0f, 30.0f};
    std::int32_t status = -7;
    DISLTS(0, {}, 3, 2.0f, 2, dirs, 1, 3, 0, {}, status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(graph->labels(), (std::vector<std::string>{"Dir=0.0", "Dir=30.0"}));
    // Section 2 is stored without the requested level, so it leaves no point and the curve runs
    // straight from section 1 to 3.
    EXPECT_EQ(graph->curves[0].x, (std::vector<float>{1, 3}));
    EXPECT_EQ(graph->curves[0].y, (std::vector<float>{10, 30}));
    EXPECT_EQ(graph->axis_titles["X"], "Section number");
    EXPECT_EQ(graph->axis_titles["Y"], "Shear force in Z direction");
    EXPECT_EQ(graph->title_lines[5], "Long Term Response, Sectional Force Diagram");
    EXPECT_EQ(graph->title_lines[6], "Shear force in Z direction for probability level 2.0000");
    EXPECT_EQ(graph->legend_title, "");
}

TEST_F(LongTermGraphs, SectionalDiagramRefusals) {
    // A result that could be drawn is stored first, so each -1 below comes from the arguments and
    // not from missing data.
    long_term("SECL13", "RESPONSE", 0.0f, 0.0f, {1, 2}, {1, 2});
    const std::vector<float> dirs = {0.0f};
    struct Case {
        std::int32_t component, lower, upper;
        const char* message;
    };
    // A reversed range such as 3 to 1 gets no message of its own; it holds no section, so the
    // routine ends as for any graph without curves. Component and section limits are refused with
    // the offending numbers in the text.
    const Case cases[] = {
        {3, 3, 1, "No long term response is displayed"},
        {7, 1, 3, "the component runs from 1 to 6, not 7"},
        {0, 1, 3, "the component runs from 1 to 6, not 0"},
        {3, 1, 1000, "the sections run from 0 to 999, not 1 to 1000"},
    };
    for (const Case& c : cases) {
        shown_.clear();
        std::int32_t status = -7;
        DISLTS(0, {}, c.component, 2.0f, 1, dirs, c.lower, c.upper, 0, {}, status);
        EXPECT_EQ(status, -1) << c.message;
        EXPECT_TRUE(shown(c.message)) << c.message;
        EXPECT_EQ(graph->draws, 0) << c.message;
    }
}

}  // namespace
