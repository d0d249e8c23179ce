// fatigue/reports/tests/column_layouts_test.cpp
//
// The column sets of the three layouts for every combination of the options: the
// column count of the one-line layout, and the slot and line counts of the stacked
// layouts; the texts computed into the descriptions.
#include <gtest/gtest.h>

#include "fatigue/reports/column_layouts.hpp"
#include "reports_fixture.hpp"
#include "services/print/print_tables.hpp"

namespace {

using fatigue_reports::FatigueLayout;
using fatigue_reports::LayoutOptions;

// Runs one of the layout functions TVPRL1, TVPRL2 or TVPRL3 on a newly defined print table and
// checks the FatigueLayout it fills in. A case's Options pass through options_of into
// LayoutOptions, and lay adds the table, calls the layout, closes the definition and deletes the
// table again. The description texts are checked directly, without a table.
class ColumnLayouts : public reports_test::ReportsDatabase {
protected:
    // Takes the options by value, because it enters the table here and the layout may rewrite the
    // format; the caller's copy stays as it was.
    template <class Layout>
    FatigueLayout lay(Layout layout, LayoutOptions o) {
        std::int32_t st = 0, table = 0;
        bool existed = false;
        // A table left under this name would make the definition below report that it existed. The
        // status is overwritten unread by the next call.
        PTDELN("FATIGUE ", st);
        PTDEFB("FATIGUE ", 3, table, existed, st);
        EXPECT_FALSE(existed);
        // Has to come before the layout call, which finds the table only through the options.
        o.table = table;
        FatigueLayout l;
        layout(o, l);
        PTCOLE(table, st);
        EXPECT_EQ(st, 0);
        PTDEFE(table, st);
        EXPECT_EQ(st, 0);
        PTDELN("FATIGUE ", st);
        // Copied after the layout has run, so that a test can see whether the layout replaced the
        // requested format.
        format_ = o.format;
        return l;
    }
    std::string format_;
};

// The last two members have defaults, so a case names them only when it departs from the full
// format or from element class 2.
struct Options {
    const char* points;
    bool wss, weibull, wnl;
    const char* format = "FULL   ";
    std::int32_t element_class = 2;
};

// Leaves the table unset, which lay fills in; without wss the priority is MWL.
LayoutOptions options_of(const Options& c) {
    LayoutOptions o;
    o.check_points = c.points;
    o.priority = c.wss ? "WSS" : "MWL";
    o.weibull = c.weibull;
    o.weld_lines = c.wnl;
    o.format = c.format;
    o.element_class = c.element_class;
    return o;
}

// The counts add up from a base of 20 for HOTSPOTS, 17 for STRS-PNT and 18 for CORN-PNT, plus 6
// for wss, 3 for weibull and 1 for wnl. With all three options HOTSPOTS gives 20 + 6 + 3 + 1 = 30.
TEST_F(ColumnLayouts, OneLineLayoutColumnCounts) {
    struct Case {
        Options o;
        std::int32_t columns;
    };
    const Case cases[] = {
        {{"HOTSPOTS", false, false, false}, 20}, {{"HOTSPOTS", false, true, false}, 23},
        {{"HOTSPOTS", true, false, false}, 26},  {{"HOTSPOTS", false, false, true}, 21},
        {{"HOTSPOTS", true, true, true}, 30},    {{"STRS-PNT", false, false, false}, 17},
        {{"CORN-PNT", false, false, false}, 18}, {{"STRS-PNT", true, false, false}, 23},
        {{"STRS-PNT", false, true, true}, 21},   {{"CORN-PNT", true, true, true}, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.o.points) + (c.o.wss ? " wss" : "") + (c.o.weibull ? " weibull" : "") +
                     (c.o.wnl ? " wnl" : ""));
        auto o = options_of(c.o);
        // Asks for the summary on purpose: this layout is expected to turn it into the full format
        // and keep all its columns.
        o.format = "SUMMARY";
        const FatigueLayout l = lay(TVPRL3, o);
        EXPECT_EQ(l.slot_count, c.columns);
        EXPECT_EQ(l.per_line, c.columns);
        EXPECT_EQ(l.lines, 1);
        EXPECT_EQ(format_.substr(0, 4), "FULL");
    }
}

// In each case the slots equal lines times columns per line. TVPRL2 stays at 3 per line and grows
// by a line for wss and for weibull, so HOTSPOTS goes from 4 lines to 6. TVPRL1 has 7 per line for
// HOTSPOTS and otherwise 5, or 6 once wss or weibull is on. The summary keeps one line.
TEST_F(ColumnLayouts, StackedLayoutsSlotAndLineCounts) {
    struct Case {
        bool narrow;  // TVPRL2, else TVPRL1
        Options o;
        std::int32_t slots, lines, per_line;
    };
    const Case cases[] = {
        {true, {"HOTSPOTS", false, false, false}, 12, 4, 3},
        {true, {"HOTSPOTS", false, false, false, "SUMMARY"}, 3, 1, 3},
        {true, {"HOTSPOTS", true, false, false}, 15, 5, 3},
        {true, {"HOTSPOTS", false, true, false}, 15, 5, 3},
        {true, {"HOTSPOTS", true, true, false}, 18, 6, 3},
        {true, {"STRS-PNT", false, false, false}, 9, 3, 3},
        {true, {"STRS-PNT", true, false, false}, 12, 4, 3},
        {true, {"STRS-PNT", false, true, false}, 12, 4, 3},
        {true, {"CORN-PNT", false, false, true}, 12, 4, 3},
        {true, {"CORN-PNT", false, false, true, "FULL   ", 1}, 9, 3, 3},
        {false, {"HOTSPOTS", false, false, false}, 14, 2, 7},
        {false, {"HOTSPOTS", false, false, true}, 21, 3, 7},
        {false, {"HOTSPOTS", true, true, false}, 21, 3, 7},
        {false, {"HOTSPOTS", true, true, false, "SUMMARY"}, 7, 1, 7},
        {false, {"STRS-PNT", false, false, false}, 10, 2, 5},
        {false, {"STRS-PNT", false, false, true}, 10, 2, 5},
        {false, {"CORN-PNT", false, false, true}, 15, 3, 5},
        {false, {"STRS-PNT", true, false, false}, 12, 2, 6},
        {false, {"STRS-PNT", false, true, false}, 12, 2, 6},
        {false, {"STRS-PNT", true, true, false}, 18, 3, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.narrow ? "TVPRL2 " : "TVPRL1 ") + c.o.points + (c.o.wss ? " wss" : "") +
                     (c.o.weibull ? " weibull" : "") + (c.o.wnl ? " wnl" : "") + " " + c.o.format);
        const FatigueLayout l = c.narrow ? lay(TVPRL2, options_of(c.o)) : lay(TVPRL1, options_of(c.o));
        EXPECT_EQ(l.slot_count, c.slots);
        EXPECT_EQ(l.lines, c.lines);
        EXPECT_EQ(l.per_line, c.per_line);
        for (std::int32_t k = 0; k < l.slot_count; ++k) {
            EXPECT_EQ(l.by_column[static_cast<std::size_t>(k)][0], k / l.per_line + 1) << k;
            // A positive second entry shows that the slot was filled, so the stack has no gaps.
            EXPECT_GT(l.by_column[static_cast<std::size_t>(k)][1], 0) << k;
        }
    }
}

TEST_F(ColumnLayouts, DescriptionTexts) {
    EXPECT_EQ(fatigue_reports::status_description(true, 1.0f),
              "= PASS or FAIL: *FAIL = UsageFactor >   1.0");
    EXPECT_EQ(fatigue_reports::status_description(false, 0.5f),
              "= PASS or FAIL: *FAIL* = UsageFactor >  0.5");
    // The limit starts at character 40 with either marker: the shorter *FAIL is made up for by one
    // more blank after the > sign.
    EXPECT_EQ(fatigue_reports::status_description(false, 1.0f).substr(40), "1.0");
    EXPECT_EQ(fatigue_reports::weld_line_description(1), "Sector Angle of Weld Normal Line. Area Stress Method.");
    EXPECT_EQ(fatigue_reports::weld_line_description(0), "Sector Angle of Weld Normal Line. Sector Stress Method.");
    // A method code other than 0 and 1 gives no method text, only two trailing blanks.
    EXPECT_EQ(fatigue_reports::weld_line_description(7), "Sector Angle of Weld Normal Line.  ");
}

}  // namespace
