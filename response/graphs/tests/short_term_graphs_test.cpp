// response/graphs/tests/short_term_graphs_test.cpp
//
// The short-term response and speed-reduction graphs: the curves drawn are the
// stored values, labelled with body, number or name and title; missing, empty and
// surplus curves are reported one by one and counted in the status; the limit of 7
// curves spans the bodies; a call without any drawable curve fails.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "environment/library/function_table.hpp"
#include "response/graphs/short_term_graphs.hpp"
#include "response/graphs/tests/graphs_fixture.hpp"
#include "response/stores/result_stores.hpp"

namespace {

using response_graphs_test::GraphsTest;

// Three texts of 72 characters.
std::string texts3(const std::string& a, const std::string& b, const std::string& c) {
    // The slots start at 0, 72 and 144. Replacing as many characters as the text has keeps the
    // length at 216, provided each text fits its 72 characters. A longer first or second text
    // would have its tail overwritten by the next slot, and a longer third one would lengthen the
    // string.
    std::string t(3 * 72, ' ');
    t.replace(0, a.size(), a);
    t.replace(72, b.size(), b);
    t.replace(144, c.size(), c);
    return t;
}

// The helpers write to the stores the graphs read from, so a test compares the drawn curves with
// what it stored itself. Of the three texts, the first ends up in the curve label, the second on
// the X axis and the third on the Y axis.
class StoredCurveGraphs : public GraphsTest {
protected:
    // Short-term response NUMBER of the current data set with POINTS values (none:
    // created but not calculated).
    static void short_term(std::int32_t number, std::int32_t points) {
        // The number is right-aligned in five characters, so 10 gives "ISR   10". It may have at
        // most five digits: the subtraction is unsigned and would wrap round for more.
        std::string name = "ISR" + std::string(5 - std::to_string(number).size(), ' ') + std::to_string(number);
        std::string type = "SHO-TRM-RESP    ";
        std::string text = texts3("Title " + std::to_string(number), "Hs (m)", "Response " + std::to_string(number));
        std::array<std::int32_t, 2> scales{1, 1};
        std::vector<float> par = {1.0f};
        std::int32_t n = 1, st = 0;
        QVFUNC("PUT", name, type, text, scales, n, par, st);
        // A failed ASSERT leaves this helper, not the test that called it. It also requires the
        // helper to return void.
        ASSERT_EQ(st, 0);
        // Stopping here leaves a record without values, the state the graphs report as "has not
        // been calculated".
        if (points == 0) return;
        std::vector<float> x, y;
        for (std::int32_t i = 0; i < points; ++i) {
            x.push_back(1.0f + static_cast<float>(i));
            // The offset of half the number makes each curve recognisable: number 5 starts at 2.5
            // and rises by 1 per point.
            y.push_back(static_cast<float>(number) * 0.5f + static_cast<float>(i));
        }
        QVFUNV(name, points, x, y, st);
        ASSERT_EQ(st, 0);
    }
    // A speed-reduction curve (kept in the COMMON area) of POINTS Hs and Froude values.
    static void speed_curve(const std::string& name, std::int32_t points) {
        std::string text = texts3("Speed of " + name, "Significant wave height", "Froude number");
        std::vector<float> hs, fro;
        // Four points give Hs 0, 2, 4, 6 and Froude numbers falling from 0.30 to 0.24.
        for (std::int32_t i = 0; i < points; ++i) {
            hs.push_back(2.0f * static_cast<float>(i));
            fro.push_back(0.3f - 0.02f * static_cast<float>(i));
        }
        // An empty curve still passes vectors with one element; the count n, which stays 0, is
        // what marks it as empty.
        if (points == 0) hs = fro = {0.0f};
        std::int32_t n = points, st = 0;
        RSSPDA("PUT", name, text, n, hs, fro, st);
        ASSERT_EQ(st, 0);
    }
    // Body names are padded with blanks to 17 characters. A longer name would wrap the unsigned
    // subtraction.
    static std::vector<std::string> bodies(std::initializer_list<const char*> names) {
        std::vector<std::string> b;
        for (const char* n : names) b.push_back(std::string(n) + std::string(17 - std::string(n).size(), ' '));
        return b;
    }
};

TEST_F(StoredCurveGraphs, ShortTermResponsesAreDrawnAsStoredUpToSeven) {
    // Number 4 is left out and 6 is created without values; the other eight get five points each,
    // one curve more than the limit allows.
    for (std::int32_t k = 1; k <= 10; ++k)
        if (k != 4) short_term(k, k == 6 ? 0 : 5);
    const std::vector<std::int32_t> numbers = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    std::int32_t status = 0;
    DISSTR(0, {}, 10, numbers, status);
    // 4 missing, 6 not calculated, 10 over the limit.
    EXPECT_EQ(status, 3);
    // Neither 4 nor 6 uses up a place, so 9 is still drawn as the seventh curve. With no bodies
    // given, the labels carry no body prefix.
    EXPECT_EQ(graph->labels(), (std::vector<std::string>{"1:  Title 1", "2:  Title 2", "3:  Title 3", "5:  Title 5",
                                                          "7:  Title 7", "8:  Title 8", "9:  Title 9"}));
    const auto* five = graph->curve("5:  Title 5");
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->x, (std::vector<float>{1, 2, 3, 4, 5}));
    // 5 * 0.5 + i. Halves are exact in binary, so the floats can be compared for equality.
    EXPECT_EQ(five->y, (std::vector<float>{2.5f, 3.5f, 4.5f, 5.5f, 6.5f}));
    EXPECT_EQ(five->type, "Points");
    EXPECT_TRUE(shown("Short term response      4 does not exist"));
    EXPECT_TRUE(shown("Short term response      6 has not been calculated."));
    EXPECT_TRUE(shown("Too many curves. Display of short term response     10 ignored"));
    EXPECT_EQ(graph->axis_titles["X"], "Hs (m)");
    // Number 10 is stored as well, but being refused it must not replace this title.
    EXPECT_EQ(graph->axis_titles["Y"], "Response 9");  // the last curve fetched
    EXPECT_EQ(graph->title_lines[5], "Short Term Response");
    EXPECT_EQ(graph->draws, 1);
    EXPECT_EQ(current(), 2);
}

TEST_F(StoredCurveGraphs, TheLimitCountsTheCurvesOfAllBodies) {
    // The same five numbers are stored in two data sets, with three points in the first and two in
    // data set 3, so the size of a curve tells which one it was read from.
    for (std::int32_t k = 1; k <= 5; ++k) short_term(k, 3);
    go(3);
    for (std::int32_t k = 1; k <= 5; ++k) short_term(k, 2);
    go(2);
    const std::vector<std::int32_t> numbers = {1, 2, 3, 4, 5};
    const auto b = bodies({"SHIP", "TUG", "BARGE"});
    std::int32_t status = 0;
    DISSTR(3, b, 5, numbers, status);
    // SHIP's five curves and BARGE's first two fill the seven places. BARGE's 3, 4 and 5 make up
    // the 3, so the unknown body TUG gets a message but adds nothing to the status.
    EXPECT_EQ(status, 3);
    ASSERT_EQ(graph->curves.size(), 7u);
    EXPECT_EQ(graph->curves[0].label, "SHIP:  1:  Title 1");
    EXPECT_EQ(graph->curves[5].label, "BARGE:  1:  Title 1");
    EXPECT_EQ(graph->curves[5].x.size(), 2u);  // the barge's own values
    EXPECT_TRUE(shown("Cannot find a body named: TUG"));
    // The message runs on into a second line of the message window.
    EXPECT_TRUE(shown("Too many curves. Display of short term response      3 in body BARGE"));
    EXPECT_EQ(current(), 2);
}

TEST_F(StoredCurveGraphs, NothingDrawableFailsAfterReportingEachCurve) {
    short_term(2, 0);
    const std::vector<std::int32_t> numbers = {1, 2};
    std::int32_t status = 0;
    DISSTR(0, {}, 2, numbers, status);
    // Both curves are reported, yet the status is -1 and not 2: the failure replaces the count
    // when nothing can be drawn.
    EXPECT_EQ(status, -1);
    EXPECT_EQ(graph->draws, 0);
    EXPECT_TRUE(shown("Short term response      1 does not exist"));
    EXPECT_TRUE(shown("Short term response      2 has not been calculated."));
    EXPECT_TRUE(shown("No short term response is displayed"));

    std::vector<std::string> names = {"NOCURVE"};
    // Here the names come before their count, the reverse of the order DISSTR takes.
    DISSPD(0, {}, names, 1, status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(shown("No Speed-reduction curve is displayed"));
}

TEST_F(StoredCurveGraphs, SpeedReductionCurvesEmptyOnesDoNotCountTowardsTheLimit) {
    std::vector<std::string> names;
    // The list becomes SPEED1, SPEED2, EMPTY, SPEED3 and so on to SPEED8. If EMPTY in third place
    // counted towards the limit, SPEED7 would be refused too.
    for (std::int32_t k = 1; k <= 8; ++k) {
        speed_curve("SPEED" + std::to_string(k), 4);
        names.push_back("SPEED" + std::to_string(k));
        if (k == 2) {
            speed_curve("EMPTY", 0);
            names.push_back("EMPTY");
        }
    }
    names.push_back("A-MUCH-LONGER-CURVE-NAME");
    std::int32_t status = 0;
    DISSPD(0, {}, names, static_cast<std::int32_t>(names.size()), status);
    EXPECT_EQ(status, 3);  // empty, missing, eighth
    ASSERT_EQ(graph->curves.size(), 7u);
    // The third curve drawn is SPEED3, although EMPTY stands third in the list.
    EXPECT_EQ(graph->curves[2].label, "SPEED3: Speed of SPEED3");
    EXPECT_EQ(graph->curves[0].x, (std::vector<float>{0, 2, 4, 6}));
    // 0.3 - 0.02 * 3, compared with a tolerance because neither factor is exact in binary.
    EXPECT_NEAR(graph->curves[0].y[3], 0.24f, 1e-6);
    EXPECT_TRUE(shown("Speed-reduction curve EMPTY has not been calculated."));
    EXPECT_TRUE(shown("Speed curve A-MUCH-LONGER-CURVE-NAME does not exist"));
    EXPECT_TRUE(shown("Too many curves. Display of Speed-reduction curve SPEED8 ignored"));
    EXPECT_EQ(graph->axis_titles["X"], "Significant wave height");
    EXPECT_EQ(graph->axis_titles["Y"], "Froude number");
    EXPECT_EQ(graph->title_lines[5], "Speed-reduction curve");
    EXPECT_EQ(graph->draws, 1);
}

TEST_F(StoredCurveGraphs, SpeedReductionCurvesOfTwoBodiesAndAFailedDrawing) {
    // Stored once, without changing the data set: the COMMON area serves both bodies, so the same
    // curve appears under each body's label.
    speed_curve("CALM", 3);
    std::vector<std::string> names = {"CALM"};
    // Makes the fake report a failed drawing. The curves have been handed over by then, so the
    // labels are filled although the status is -1.
    graph->draw_status = 1;
    std::int32_t status = 0;
    DISSPD(2, bodies({"SHIP", "BARGE"}), names, 1, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(graph->labels(), (std::vector<std::string>{"SHIP: CALM: Speed of CALM", "BARGE: CALM: Speed of CALM"}));
}

}  // namespace
