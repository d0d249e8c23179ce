// response/graphs/tests/graph_frame_test.cpp
//
// The frame of the response graphs: the body loop (no body, a body not found, two
// bodies in order with their data sets current), labels cut at 60 characters with
// their number formats, the Froude list, the status rule of curves refused by a full
// graph store, the end of a graph with and without curves, and the abscissa
// conversion that keeps the ordinates with their points.
#include <gtest/gtest.h>

#include <cmath>

#include "response/graphs/graph_frame.hpp"
#include "response/graphs/tests/graphs_fixture.hpp"

namespace {

using response_graphs_test::GraphsTest;

// These cases call the shared frame functions directly rather than through one of the DIS
// routines, so a failure here points at the frame itself. The fixture supplies directory 2 (SHIP)
// and directory 3 (BARGE), and GraphCurves ends in its recording fake. Messages are read back with
// shown().
class GraphFrame : public GraphsTest {};

TEST_F(GraphFrame, BodyLoopVisitsTheBodiesFoundWithTheirDataSetsCurrent) {
    struct Case {
        std::vector<std::string> bodies;
        std::vector<std::pair<std::string, std::int32_t>> visits;  // name, directory current
        bool not_found;
    };
    // An empty body list still gives one visit, with an empty name and the directory current at
    // the call. A name that is not found is reported and skipped without ending the loop, so TUG
    // and BARGE give the one visit to BARGE in directory 3.
    const Case cases[] = {
        {{}, {{"", 2}}, false},
        {{"BARGE", "SHIP"}, {{"BARGE", 3}, {"SHIP", 2}}, false},
        {{"TUG", "BARGE"}, {{"BARGE", 3}}, true},
        {{"TUG"}, {}, true},
    };
    for (const Case& c : cases) {
        // The start state is restored for each case: the empty list expects whatever directory is
        // current, and a TUG message left over from one case would satisfy shown() in the next.
        go(2);
        shown_.clear();
        std::vector<std::string> padded;
        // Names go in padded to 17 characters (SHIP gets 13 blanks) while the visits expect the
        // bare name, so the loop has to trim. A case name longer than 17 would wrap the unsigned
        // subtraction.
        for (const std::string& b : c.bodies) padded.push_back(b + std::string(17 - b.size(), ' '));
        std::vector<std::pair<std::string, std::int32_t>> visits;
        // The directory is read inside the callback, as it is current only during the visit that
        // the loop makes for this body.
        response_graphs::for_each_body(static_cast<std::int32_t>(padded.size()), padded, [&](std::string_view body) {
            visits.emplace_back(std::string(body), current());
        });
        EXPECT_EQ(visits, c.visits) << c.bodies.size();
        EXPECT_EQ(shown("Cannot find a body named: TUG"), c.not_found);
    }
}

TEST_F(GraphFrame, LabelsAndNumberFormats) {
    using response_graphs::LabelText;
    // The number given to add is the count of blanks set before the piece. Trailing blanks of a
    // piece are dropped first, so HEAVE with its three blanks still stands two blanks from
    // Dir=45.0.
    EXPECT_EQ(LabelText().body("SHIP").add(2, "HEAVE   ").add(2, "Dir=" + response_graphs::fixed_text(45.0f, 1)).text(),
              "SHIP:  HEAVE  Dir=45.0");
    EXPECT_EQ(LabelText().body("").add(0, "ROLL").add(2, "All Inc.").text(), "ROLL  All Inc.");
    // 58 letters and two blanks fill the 60 characters exactly, so the last piece is lost whole
    // and the blanks before it stay.
    EXPECT_EQ(LabelText().add(0, std::string(58, 'A')).add(2, "Fro=0.25").text(), std::string(58, 'A') + "  ");
    EXPECT_EQ(LabelText().add(0, std::string(80, 'B')).text().size(), 60u);
    struct Number {
        float value;
        std::int32_t decimals;
        const char* text;
    };
    // 0.125 is exact in binary and therefore a true tie, which goes to the even digit, 0.12. A
    // number too wide for its field comes out as ten asterisks instead of being cut.
    const Number numbers[] = {{45.0f, 1, "45.0"}, {-22.46f, 1, "-22.5"}, {0.125f, 2, "0.12"},
                              {0.13f, 2, "0.13"}, {3.0f, 4, "3.0000"}, {1.0e12f, 1, "**********"}};
    for (const Number& n : numbers) EXPECT_EQ(response_graphs::fixed_text(n.value, n.decimals), n.text) << n.value;
}

TEST_F(GraphFrame, FroudeListOfNoneIsOneZeroWrittenNowhere) {
    const std::vector<float> given = {0.1f, 0.2f};
    // The count decides, not the vector: with 0 the two values are ignored. The single zero lets a
    // loop over Froude numbers run once, and the flag given tells it from a zero that was asked
    // for.
    const auto none = response_graphs::froude_list(0, given);
    EXPECT_EQ(none.values, std::vector<float>{0.0f});
    EXPECT_FALSE(none.given);
    const auto two = response_graphs::froude_list(2, given);
    EXPECT_EQ(two.values, given);
    EXPECT_TRUE(two.given);
    const std::vector<float> twelve(12, 0.3f);
    // A list is cut at ten values, whatever count is passed.
    EXPECT_EQ(response_graphs::froude_list(12, twelve).values.size(), 10u);
}

TEST_F(GraphFrame, CurvesBeyondTheStoreAreLeftOutAndCounted) {
    std::int32_t status = 0;
    response_graphs::GraphCurves curves(status);
    const std::vector<float> x = {1.0f, 2.0f}, y = {3.0f, 4.0f};
    // 100 data sets hold 50 curves of two sets; the 51st curve's first set is the 101st.
    for (int k = 0; k < 50; ++k) ASSERT_TRUE(curves.add_or_report(x, y, "C" + std::to_string(k)));
    // Each refused curve adds one to the status, so LAST makes it 1 and AFTER 2, while count()
    // stays at the curves accepted.
    EXPECT_FALSE(curves.add_or_report(x, y, "LAST"));
    EXPECT_FALSE(curves.add_or_report(x, y, "AFTER"));
    EXPECT_EQ(status, 2);
    EXPECT_EQ(curves.count(), 50);
    EXPECT_TRUE(shown("Too many curves. Display of LAST ignored"));
    EXPECT_EQ(graph->curves.size(), 50u);
    EXPECT_EQ(graph->curves[0].type, "Points");
    curves.finish({"X title", "Y title", "Legend", "Heading", ""}, "Nothing");
    EXPECT_EQ(status, 2);
    EXPECT_EQ(graph->draws, 1);
    EXPECT_EQ(graph->axis_titles["X"], "X title");
    EXPECT_EQ(graph->legend_title, "Legend");
    EXPECT_EQ(graph->title_lines[5], "Heading");
    EXPECT_EQ(graph->title_lines.count(6), 0u);
}

TEST_F(GraphFrame, EndOfAGraphWithoutCurvesOrWithAFailedDrawing) {
    {
        std::int32_t status = 0;
        response_graphs::GraphCurves curves(status);
        // Without a curve the second argument is shown as the message, the draw is skipped and the
        // status becomes -1.
        curves.finish({"X", "Y", "", "T", ""}, "No long term response is displayed");
        EXPECT_EQ(status, -1);
        EXPECT_EQ(graph->draws, 0);
        EXPECT_TRUE(shown("No long term response is displayed"));
    }
    {
        graph->draw_status = 1;
        std::int32_t status = 0;
        response_graphs::GraphCurves curves(status);
        const std::vector<float> x = {1.0f}, y = {2.0f};
        ASSERT_TRUE(curves.add(x, y, "A@B"));
        EXPECT_EQ(graph->curves.back().label, "A@@B");  // user text drawn as typed
        curves.finish({"X", "Y", "", "T", ""}, "Nothing");
        EXPECT_EQ(status, -1);
    }
}

TEST_F(GraphFrame, PeriodsRiseWithTheirOrdinates) {
    std::vector<float> x = {0.5f, 1.0f, 2.0f}, y = {1.0f, 2.0f, 3.0f}, z = {4.0f, 5.0f, 6.0f};
    // Option 2 turns frequencies into periods, 2 pi / w. Rising frequencies give falling periods
    // (12.57, 6.28, 3.14), so the list is reversed, and each ordinate list passed by pointer is
    // reversed with it: the 1 that belonged to 0.5 rad/s ends up last, beside 12.57.
    response_graphs::convert_abscissa(2, 0.0f, x, {&y, &z});
    const double pi = 3.14159265358979;
    ASSERT_EQ(x.size(), 3u);
    EXPECT_NEAR(x[0], 2 * pi / 2.0, 1e-4);
    EXPECT_NEAR(x[2], 2 * pi / 0.5, 1e-4);
    EXPECT_EQ(y, (std::vector<float>{3.0f, 2.0f, 1.0f}));
    EXPECT_EQ(z, (std::vector<float>{6.0f, 5.0f, 4.0f}));
    std::vector<float> same = {0.5f, 1.0f}, w = {1.0f, 2.0f};
    response_graphs::convert_abscissa(1, 0.0f, same, {&w});
    EXPECT_EQ(same, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(w, (std::vector<float>{1.0f, 2.0f}));
}

TEST_F(GraphFrame, SectionalNamesAndComponents) {
    // The name is SECL, the section number and the component digit run together. A section of 1000
    // or a component of 7 gives an empty name, not one that could be looked up.
    EXPECT_EQ(response_graphs::sectional_name(12, 3), "SECL123");
    EXPECT_EQ(response_graphs::sectional_name(999, 6), "SECL9996");
    EXPECT_EQ(response_graphs::sectional_name(1000, 1), "");
    EXPECT_EQ(response_graphs::sectional_name(5, 7), "");
    EXPECT_EQ(response_graphs::component_text(4), "Torsional moment about X axis");
    EXPECT_EQ(response_graphs::component_text(0), "");
}

}  // namespace
