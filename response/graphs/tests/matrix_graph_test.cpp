// response/graphs/tests/matrix_graph_test.cpp
//
// The global matrix graph against a stored added-mass matrix: terms at every
// frequency, constant terms on their fixed ranges, invalid terms reported, periods in
// rising order with their values, and the selections that cannot be read.
#include <gtest/gtest.h>

#include <cmath>

#include "response/graphs/matrix_graph.hpp"
#include "response/graphs/tests/graphs_fixture.hpp"

namespace {

using response_graphs_test::GraphsTest;

// SetUp stores one matrix per frequency, show() asks DISMAT for terms of SHIP and returns the
// status, and the tests read the curves from the recording graph. A term is a two-digit number,
// row then column, so 12 means (1,2).
class MatrixGraph : public GraphsTest {
protected:
    // The added mass of SHIP at 0.5, 1.0 and 2.0 rad/s: term 11 constant 5, term 22
    // zero, term 33 constant -2, every other term f (10 r + c).
    void SetUp() override {
        GraphsTest::SetUp();
        std::string text = stores_test::lines3("added mass of the ship");
        // Offset 72 is the start of the second 72-character line, whose unit comes back as the Y
        // axis title. The 144 characters passed below are the first two lines.
        text.replace(72, 10, "tonnes    ");
        std::vector<float> par = {0.0f};
        std::int32_t npar = 1, st = 0;
        RSMACA("PUT", "SHIP", response::kAddedMass, std::span<char>(text.data(), 144), par, npar, st);
        ASSERT_EQ(st, 0);
        for (const float f : frequencies_) {
            std::vector<float> m(36);
            // The terms are stored column by column: (1,2) lands at index 6 and (2,1) at index 1.
            // Their values 12 f and 21 f differ, so an exchange of row and column would show.
            for (int r = 1; r <= 6; ++r)
                for (int c = 1; c <= 6; ++c) m[static_cast<std::size_t>((c - 1) * 6 + r - 1)] = f * float(10 * r + c);
            // Indices 0, 7 and 14 are the diagonal terms (1,1), (2,2) and (3,3). They get the same
            // value at every frequency, which makes their curves flat.
            m[0] = 5.0f;
            m[7] = 0.0f;
            m[14] = -2.0f;
            RSMADS("SHIP", response::kAddedMass, f, 6, 6, m, st);
            ASSERT_EQ(st, 0);
        }
        shown_.clear();
    }
    std::int32_t show(std::vector<std::int32_t> terms) {
        const std::vector<std::string> selections = {"SHIP"};
        std::int32_t status = -7;
        DISMAT(1, selections, response::kAddedMass, static_cast<std::int32_t>(terms.size()), terms, status);
        return status;
    }
    // Initialised with the object and thus ready when SetUp loops over it; it also serves as the
    // expected abscissa.
    const std::vector<float> frequencies_ = {0.5f, 1.0f, 2.0f};
};

TEST_F(MatrixGraph, TermsAgainstFrequencyWithTheirTexts) {
    // 17 and 70 split into (1,7) and (7,0), each with an index outside 1 to 6. They are reported
    // one by one while the valid terms are still drawn in the order asked, and the status stays 0.
    EXPECT_EQ(show({12, 17, 70, 21}), 0);
    ASSERT_EQ(graph->labels(), (std::vector<std::string>{"(1,2) SHIP", "(2,1) SHIP"}));
    EXPECT_EQ(graph->curves[0].x, frequencies_);
    EXPECT_EQ(graph->curves[0].y, (std::vector<float>{6.0f, 12.0f, 24.0f}));
    EXPECT_EQ(graph->curves[1].y, (std::vector<float>{10.5f, 21.0f, 42.0f}));
    EXPECT_TRUE(shown("Cannot display Added Mass Of The Ship (1,7) for SHIP"));
    EXPECT_TRUE(shown("Cannot display Added Mass Of The Ship (7,0) for SHIP"));
    EXPECT_EQ(graph->axis_titles["X"], "Angular Frequency (rad/s)");
    EXPECT_EQ(graph->axis_titles["Y"], "tonnes");
    EXPECT_EQ(graph->legend_title, "Matrix Element");
    EXPECT_EQ(graph->title_lines[5], "Added Mass Of The Ship");
    EXPECT_EQ(graph->limits.count("Y"), 0u);  // varying terms keep the automatic range
}

TEST_F(MatrixGraph, ConstantTermsGetARangeUnlessTheUserFixedOne) {
    struct Case {
        std::int32_t term;
        response_graphs::AxisLimits limits;
    };
    // A flat curve has no height to scale an axis by. Zero gets -1 to 1; another constant gets the
    // range between 0 and twice its value in ten steps, so 5 gives 0 to 10 by 1 and -2 gives -4 to
    // 0 by 0.4.
    const Case cases[] = {{22, {true, -1.0f, 1.0f, 0.25f}}, {11, {true, 0.0f, 10.0f, 1.0f}},
                          {33, {true, -4.0f, 0.0f, 0.4f}}};
    for (const Case& c : cases) {
        // The range set for one term stays in the fake and would pass for a range fixed by the
        // user at the next call, so it has to be cleared first.
        graph->limits.clear();
        EXPECT_EQ(show({c.term}), 0);
        const response_graphs::AxisLimits got = graph->limits["Y"];
        EXPECT_TRUE(got.fixed) << c.term;
        EXPECT_FLOAT_EQ(got.low, c.limits.low) << c.term;
        EXPECT_FLOAT_EQ(got.high, c.limits.high) << c.term;
        EXPECT_FLOAT_EQ(got.step, c.limits.step) << c.term;
    }
    graph->limits.clear();
    // Term 11 would get 0 to 10 by itself; the low end staying at 3 shows that the user's range
    // wins.
    graph->limits["Y"] = {true, 3.0f, 7.0f, 2.0f};
    EXPECT_EQ(show({11}), 0);
    EXPECT_FLOAT_EQ(graph->limits["Y"].low, 3.0f);
}

TEST_F(MatrixGraph, PeriodsRiseWithTheirValues) {
    // Option 2 asks for periods. The value at 2.0 rad/s, 12 x 2 = 24, belongs to the shortest
    // period and so comes first.
    HXCHIC("ABSCISSA AXIS", 2);
    EXPECT_EQ(show({12}), 0);
    ASSERT_EQ(graph->curves.size(), 1u);
    const auto& c = graph->curves[0];
    const double pi = 3.14159265358979;
    ASSERT_EQ(c.x.size(), 3u);
    EXPECT_NEAR(c.x[0], 2 * pi / 2.0, 1e-4);
    EXPECT_NEAR(c.x[2], 2 * pi / 0.5, 1e-4);
    EXPECT_EQ(c.y, (std::vector<float>{24.0f, 12.0f, 6.0f}));
    EXPECT_EQ(graph->axis_titles["X"], "Wave period (seconds)");
}

TEST_F(MatrixGraph, SelectionsThatCannotBeReadAndNothingDrawn) {
    // The two selections fail differently: TUGBOAT is no body, while BARGE is one but has no added
    // mass stored. The first failure does not stop the second from being tried.
    const std::vector<std::string> selections = {"TUGBOAT", "BARGE"};
    const std::vector<std::int32_t> terms = {11};
    std::int32_t status = -7;
    DISMAT(2, selections, response::kAddedMass, 1, terms, status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(shown("Cannot identify body selection: TUGBOAT"));
    EXPECT_TRUE(shown("Cannot access matrix data for BARGE"));
    EXPECT_TRUE(shown("No matrix element is displayed"));
    EXPECT_EQ(graph->draws, 0);
    EXPECT_EQ(current(), 2);
    shown_.clear();
    // Here the curve is accepted and the draw itself fails, which has its own message but the same
    // -1 as an empty graph.
    graph->draw_status = 1;
    EXPECT_EQ(show({12}), -1);
    EXPECT_TRUE(shown("Display of matrix elements failed"));
}

}  // namespace
