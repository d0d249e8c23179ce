// toolkit/tests/picked_points_test.cpp
//
// Picked points in the command language: the numbers queued on the command's line
// are taken as X and Y of each point, a word, a default or a number outside 0 to 1
// refuses the request, ".." cancels it; the points a device delivered are rounded to
// the journal's four decimals, to the value line mode reads back from that text;
// the kept coordinates end the command's journal line, before the messages the
// command gave.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>

#include "toolkit/core/items.hpp"
#include "toolkit/linemode/command_handling.hpp"
#include "toolkit/linemode/journal.hpp"
#include "toolkit/linemode/picked_points.hpp"

namespace {

class PickedPoints : public ::testing::Test {
protected:
    void SetUp() override {
        linemode::reset_line_state();
        linemode::reset_journal();
        toolkit::firing_state().picked_points.clear();
    }
    void TearDown() override {
        linemode::reset_line_state();
        linemode::reset_journal();
        toolkit::firing_state().picked_points.clear();
    }
    static void queue(std::string_view line) { linemode::queue_text_tokens(line); }
};

TEST_F(PickedPoints, TheNumbersOnTheLineAreThePointsAndAreKeptAsTyped) {
    queue("0.25 .3 1 0 NEXT");
    std::array<float, 4> xy{};
    EXPECT_EQ(linemode::read_picked_points(2, xy, true), linemode::kPointsGiven);
    EXPECT_EQ(xy, (std::array<float, 4>{0.25f, 0.3f, 1.0f, 0.0f}));
    EXPECT_EQ(toolkit::firing_state().picked_points, (TextList{"0.25", ".3", "1", "0"}));
    // The rest of the line is left for the command input.
    ASSERT_EQ(linemode::line_state().tokens.size(), 1u);
    EXPECT_EQ(linemode::line_state().tokens.front().typed, "NEXT");
}

TEST_F(PickedPoints, WithoutNumbersTheDeviceThatTakesPicksIsAsked) {
    std::array<float, 2> xy{7.0f, 7.0f};
    EXPECT_EQ(linemode::read_picked_points(1, xy, true), linemode::kPointsNotGiven);
    EXPECT_EQ(xy, (std::array<float, 2>{7.0f, 7.0f}));
    EXPECT_TRUE(toolkit::firing_state().picked_points.empty());
}

TEST_F(PickedPoints, WordsDefaultsAndNumbersOutsideTheRangeAreRefusedAndCancelIsNoPoint) {
    const char* const lines[] = {"0.5 WIDE", "0.5 1.0001", "-0.5 0.5", "0.5 'text'", "0.5 :", "0.5 ..", "0.5 ;"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        linemode::reset_line_state();
        toolkit::firing_state().picked_points.clear();
        queue(line);
        std::array<float, 2> xy{7.0f, 7.0f};
        EXPECT_EQ(linemode::read_picked_points(1, xy, true), linemode::kPointsRefused);
        // Nothing is kept for the journal.
        EXPECT_TRUE(toolkit::firing_state().picked_points.empty());
    }
}

TEST_F(PickedPoints, APickedPointIsRoundedToTheValueItsJournalTextGivesInLineMode) {
    const float picked[] = {0.123456f, 0.99996f, 0.0f, 1.0f, 0.33335f, 0.5f};
    for (float v : picked) {
        SCOPED_TRACE(v);
        toolkit::firing_state().picked_points.clear();
        std::array<float, 2> xy{v, 1.0f - v};
        linemode::record_picked_points(xy);
        const TextList& kept = toolkit::firing_state().picked_points;
        ASSERT_EQ(kept.size(), 2u);
        char text[32];
        std::snprintf(text, sizeof text, "%.4f", static_cast<double>(v));
        EXPECT_EQ(kept[0], text);
        // The journal's texts read back as line mode reads the command gives the values used.
        linemode::reset_line_state();
        queue(kept[0] + " " + kept[1]);
        std::array<float, 2> replayed{};
        ASSERT_EQ(linemode::read_picked_points(1, replayed, false), linemode::kPointsGiven);
        EXPECT_EQ(replayed, xy);
    }
}

TEST_F(PickedPoints, APointPickedBeyondTheEdgeIsKeptWithinTheRange) {
    std::array<float, 4> xy{1.00004f, -0.00002f, 1.2f, 0.5f};
    linemode::record_picked_points(xy);
    EXPECT_EQ(xy, (std::array<float, 4>{1.0f, 0.0f, 1.0f, 0.5f}));
    EXPECT_EQ(toolkit::firing_state().picked_points, (TextList{"1.0000", "0.0000", "1.0000", "0.5000"}));
}

TEST_F(PickedPoints, TheKeptCoordinatesEndTheCommandsLineBeforeItsMessages) {
    UxJnlAdd(kJnlWord, "VIEW", nullptr);
    UxJnlAdd(kJnlWord, "PAN", nullptr);
    UxJnlAdd(kJnlComment, "%       Mark point 1 of 2 within graphics display.", nullptr);
    std::array<float, 4> xy{0.25f, 0.5f, 0.75f, 0.125f};
    linemode::record_picked_points(xy);
    linemode::journal_picked_points(nullptr);
    EXPECT_TRUE(toolkit::firing_state().picked_points.empty());
    EXPECT_EQ(linemode::compose_pending(true),
              "VIEW PAN 0.2500 0.5000 0.7500 0.1250\n%       Mark point 1 of 2 within graphics display.\n");
}

}  // namespace
