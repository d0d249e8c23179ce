// drawing/tests/graph_store_test.cpp
//
// The graph data store's deletion, the record reset and the option defaults of a
// graph display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/graph_store.hpp"
#include "drawing/tests/drawing_test_support.hpp"

using namespace drawing_test;

namespace {

using GraphStore = DrawingTest;

// Puts numeric sets of the given lengths into the store as an adder would: in
// creation order, back to back, with values 100 * identifier + item.
void fill_numeric(const std::vector<std::int32_t>& lengths) {
    drawing::KoltraGraphDataStore& s = drawing::graph_state().store;
    for (std::int32_t length : lengths) {
        // The count is raised before it is used as an index, so sets occupy slots from 1 and the
        // count is also the last used slot.
        drawing::KoltraDataSet& set = s.sets[static_cast<std::size_t>(++s.set_count)];
        // The start is taken before words_used grows: lengths 2, 3 and 4 give starts 1, 3 and 6.
        set = {s.next_identifier++, length, 0, drawing::kNumericSet, s.words_used + 1};
        for (std::int32_t i = 1; i <= length; ++i)
            s.number_pool[static_cast<std::size_t>(s.words_used + i)] = 100 * set.identifier + i;
        s.words_used += length;
    }
}

TEST_F(GraphStore, DeletingASetClosesItsGapInThePoolAndTheSlots) {
    fill_numeric({2, 3, 4});
    // Set 2 holds words 3 to 5. Without it the four words of set 3 move from 6..9 to 3..6 and its
    // entry from slot 3 to slot 2, while its identifier stays 3.
    KTDOBJ(2);
    const drawing::KoltraGraphDataStore& s = drawing::graph_state().store;
    ASSERT_EQ(s.set_count, 2);
    EXPECT_EQ(s.words_used, 6);
    EXPECT_EQ(s.sets[2].identifier, 3);
    EXPECT_EQ(s.sets[2].start, 3);
    EXPECT_EQ(s.number_pool[3], 301);
    EXPECT_EQ(s.number_pool[6], 304);
    EXPECT_EQ(s.sets[1].start, 1);
    EXPECT_EQ(s.number_pool[2], 102);
    KTDOBJ(42);  // unknown: nothing happens
    EXPECT_EQ(s.set_count, 2);
    // Deleting a single set does not wind the counter back; only the deletion of everything below
    // restarts it at 1.
    EXPECT_EQ(s.next_identifier, 4);
    KTDOBJ(-1);
    EXPECT_EQ(s.set_count, 0);
    EXPECT_EQ(s.words_used, 0);
    EXPECT_EQ(s.next_identifier, 1);
}

TEST_F(GraphStore, TextSetsMoveOnlyTheTextPool) {
    fill_numeric({2});
    drawing::KoltraGraphDataStore& s = drawing::graph_state().store;
    // Two text sets of 2 items of 3 characters.
    for (const char* text : {"AAABBB", "CCCDDD"}) {
        drawing::KoltraDataSet& set = s.sets[static_cast<std::size_t>(++s.set_count)];
        // The start of a text set counts characters in a separate pool, so these two begin at 1
        // and 7 whatever the numeric set holds.
        set = {s.next_identifier++, 2, 3, drawing::kTextSet, s.characters_used + 1};
        for (std::size_t i = 0; i < 6; ++i) s.text_pool[static_cast<std::size_t>(s.characters_used) + 1 + i] = text[i];
        s.characters_used += 6;
    }
    // Both kinds share one identifier sequence: the numeric set took 1, so 2 is "AAABBB".
    KTDOBJ(2);
    EXPECT_EQ(s.characters_used, 6);
    EXPECT_EQ(s.sets[2].identifier, 3);
    EXPECT_EQ(s.sets[2].start, 1);
    EXPECT_EQ(std::string(&s.text_pool[1], 6), "CCCDDD");
    EXPECT_EQ(s.words_used, 2);
    EXPECT_EQ(s.sets[1].start, 1);
}

TEST_F(GraphStore, RecordResetAcceptsOnlyANegativeIdentifier) {
    // Both values differ from the reset state (1 and 0), so a refused call and a completed reset
    // can be told apart.
    drawing::graph_state().records.next_free = 5;
    drawing::graph_state().records.current = 4;
    KTKCUR(3);
    EXPECT_EQ(drawing::graph_state().records.next_free, 5);
    EXPECT_EQ(message_lines(),
              std::vector<std::string>{"KTKCUR currently only supports an ID input value less than 0"});
    KTKCUR(-1);
    EXPECT_EQ(drawing::graph_state().records.next_free, 1);
    EXPECT_EQ(drawing::graph_state().records.current, 0);
}

TEST_F(GraphStore, OptionDefaultsOfAGraphDisplay) {
    drawing::KoltraGraphOptions& o = drawing::graph_state().options[4];
    // Non-default values are planted first, to show that the call overwrites a used display.
    o.curve_count = 7;
    o.curves[3].graph_record = 12;
    o.axes[0].title_locked = true;
    drawing::set_graph_option_defaults(4);
    EXPECT_EQ(o.curve_count, 0);
    EXPECT_EQ(o.adjust_mode, 1);
    EXPECT_EQ(o.grid_option, 3);
    EXPECT_TRUE(o.markers_on);
    EXPECT_EQ(o.marker_size_factor, 2.0f);
    EXPECT_EQ(o.legend_position, -1);
    EXPECT_FALSE(o.axes[0].title_locked);
    // The title is compared by explicit length, as a blank-padded array rather than a terminated
    // string.
    EXPECT_EQ(std::string(o.axes[2].title.data(), 2), "Z ");
    EXPECT_EQ(o.curves[3].graph_record, -1);
    EXPECT_EQ(o.curves[50].curve_type, 1);
    EXPECT_EQ(o.curves[50].contour_levels[1], 0.2f);
    EXPECT_TRUE(o.pie_labels_visible);
    EXPECT_EQ(o.pie_labels_inside, 1);
    EXPECT_EQ(o.line_title[59], ' ');
}

}  // namespace
