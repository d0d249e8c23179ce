// fatigue/reports/tests/print_dispatch_test.cpp
//
// The dispatch of the print command: the overview flag that each overview action and
// each Show button of the input dialogs sets, the menu button Print > Run served by
// its first seven characters, and an update without runs that touches nothing.
#include <gtest/gtest.h>

#include "fatigue/reports/overview_print.hpp"
#include "fatigue/reports/print_command.hpp"
#include "reports_fixture.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using PrintDispatch = reports_test::ReportsDatabase;

// The numbers in the table count from 1. The action goes straight to TVPRIU, also for the Show
// buttons, so the mapping is tested without the input dialogs' own routines.
TEST_F(PrintDispatch, EachOverviewActionSetsItsFlags) {
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"Pri+OvR+Acc", {1}},           {"Pri+OvH+Acc", {2}},          {"Pri+OvE+Acc", {3}},
        {"Pri+OvS+Acc", {4}},           {"Pri+OvW+Acc", {5}},          {"Pri+OvK+Acc", {6}},
        {"Pri+OvD+Acc", {7}},           {"Pri+OvP+Acc", {8}},          {"Pri+OvA+Acc", {10}},
        {"Pri+OvM+Acc", {11}},          {"Pri+OvL+Acc", {12}},         {"Cre+Hot+Sho+Upd", {2}},
        {"Del+Hot+Sho+Upd", {2}},       {"Ass+Wld+Nrml+Sho+Upd", {5}}, {"Cre+Wld+Nrml+Sho+Upd", {5}},
        {"Del+Wld+Sho+Upd", {5}},       {"Pri+Dmp+Sho+Upd", {3}},      {"Ass+Fat+Mem+Sho+Upd", {6}},
        {"Ass+Fat+Mem+STy+Sho+Upd", {6}},
    };
    for (const auto& [action, flags] : cases) {
        // Starting at -1 makes the check for 0 prove that the call set the status itself.
        std::int32_t st = -1;
        TVPRIU(action, st);
        EXPECT_EQ(st, 0) << action;
        const auto& r = fatigue_reports::last_overview_request();
        EXPECT_EQ(r.action, action);
        // The whole selection is compared, so a flag set in excess fails as well as a missing one.
        // For Pri+OvA+Acc the 10 becomes index 9, and the other entries must stay false.
        fatigue_reports::OverviewSelection want{};
        for (int f : flags) want[static_cast<std::size_t>(f - 1)] = true;
        EXPECT_EQ(r.flags, want) << action;
    }
}

// No run is added here, so the print has only its note to give; that still counts as success, with
// status 0 and the closing message.
TEST_F(PrintDispatch, PrintRunIsServedByItsFirstSevenCharacters) {
    std::int32_t st = -1;
    TVPRIU("Pri+Run+Acc", st);
    EXPECT_EQ(st, 0);
    EXPECT_TRUE(on_screen("* No runs are executed or all runs are deleted."));
    EXPECT_TRUE(said("Print Run finished"));
}

TEST_F(PrintDispatch, UpdateWithoutRunsLeavesTheDialogAlone) {
    std::int32_t st = -1;
    TVPRIU("Pri+Fcf+Upd", st);
    EXPECT_EQ(st, 0);
    float v = 0.0f;
    // The read has to fail: a status of 0 would mean that the update had put a value in the field
    // Above.
    XSGREA("Above", v, st);
    EXPECT_NE(st, 0);  // nothing was put
}

TEST_F(PrintDispatch, WithoutModelEveryActionIsRefused) {
    // With DBSUNI at 0 a dialog print, an overview and a run print must all end with status 1. The
    // status starts at 0 below so that a call leaving it untouched fails the test.
    fatigue::run_state().DBSUNI = 0;
    for (const char* action : {"Pri+Fcf+Acc", "Pri+OvR+Acc", "Pri+Run+Acc"}) {
        std::int32_t st = 0;
        TVPRIU(action, st);
        EXPECT_EQ(st, 1) << action;
    }
    EXPECT_TRUE(said("WARNING - The database containing the BXN file"));
}

}  // namespace

namespace {

// Two runs that differ in what the overview reports: ALPHA has a usage row for element 11 and is
// listed as ELEMENTS and Yes, EMPTY has none and is listed as NONE and No.
class RunsOverview : public reports_test::ReportsDatabase {
protected:
    void SetUp() override {
        ReportsDatabase::SetUp();
        add_member("11", 21, 8);
        // The record number is kept because add_use ties its row to the run through it.
        const std::int32_t a = add_run("ALPHA", "STRS-PNT", 1, true, "Element run");
        add_run("EMPTY", "STRS-PNT", 0, false, "No rows");
        add_use({.member = "11", .usage = 1.5f, .key = 30, .run = a});
    }
};

TEST_F(RunsOverview, RunsWithCheckKindSavedFlagAndTheNoneNote) {
    std::int32_t st = -1;
    TVPRIU("Pri+OvR+Acc", st);
    EXPECT_EQ(st, 0);
    const std::vector<std::string> expected = {
        "Current selection of executed Runs",
        "**********************************",
        "                    Part",
        "                    results",
        "Run name  Check of  saved   Run text",
        "------------------------------------",
        "ALPHA     ELEMENTS  Yes     Element run",
        "EMPTY     NONE      No      No rows",
        "",
        "** Check of = NONE --> No fatigue analysis performed since no elements or",
        "                       hotspots are available!!!",
    };
    const auto lines = screen();
    // The heading is searched for, so lines printed before it do not matter. From there the lines
    // must follow one another exactly; lines after the last expected one are not checked.
    auto at = std::find(lines.begin(), lines.end(), expected.front());
    ASSERT_NE(at, lines.end());
    for (std::size_t i = 0; i < expected.size(); ++i, ++at) {
        // Stops the test before the iterator is read past the end when the screen holds too few
        // lines.
        ASSERT_NE(at, lines.end());
        EXPECT_EQ(*at, expected[i]) << i;
    }
    EXPECT_TRUE(said("Print Run Overview Runs finished"));
}

TEST_F(RunsOverview, ShowButtonPrintsOnTheScreenAndKeepsTheDestination) {
    HXCHIC("PRINT DESTIN", 2);
    select("FILE");
    std::int32_t st = -1;
    TVPRIU("Del+Hot+Sho+Upd", st);
    EXPECT_EQ(st, 0);
    EXPECT_FALSE(said("Print Run Overview"));
    std::int32_t destin = 0;
    HXGEIC("PRINT DESTIN", destin);
    EXPECT_EQ(destin, 2);
    // The next print goes to the file again, not to the screen.
    screen_.clear();
    // The stored number alone does not show where output goes, so a second overview is printed:
    // its heading on the screen would mean that the button's switch to the screen had stayed in
    // force.
    TVPRIU("Pri+OvR+Acc", st);
    EXPECT_FALSE(on_screen("Current selection of executed Runs"));
}

}  // namespace
