// fatigue/reports/tests/runs_table_test.cpp
//
// PRINT RUN: one block per run in the order of the run names, the kind of check
// from the run's usage-factor rows, the real number of checked points, and the
// answer of a model without runs.
#include <gtest/gtest.h>

#include "fatigue/reports/print_command.hpp"
#include "fatigue/reports/runs_table.hpp"
#include "reports_fixture.hpp"

namespace {

using reports_test::ReportsDatabase;
using reports_test::UseRow;

// Adds nothing to the database fixture; it gives these tests a suite name of their own.
class RunsTable : public ReportsDatabase {};

TEST_F(RunsTable, ModelWithoutRunsSaysSoInTheTableAndTheMessages) {
    std::int32_t st = -1;
    // A model without runs is no error: the status is 0, the table says that there are none, and
    // the message tells the user how to make one.
    TVPRIU("Pri+Run+Acc", st);
    EXPECT_EQ(st, 0);
    EXPECT_TRUE(on_screen("* No runs are executed or all runs are deleted."));
    EXPECT_TRUE(said("No Runs exist. To perform a fatigue check, use command: RUN FATIGUE-CHECK and then select "
                     "the type of check to be executed."));
    EXPECT_TRUE(said("Print Run finished"));
}

// Runs come in the order of the name key (right-adjusted names: shorter first).
TEST_F(RunsTable, EachRunGetsItsBlockWithItsOwnCounts) {
    add_member("11", 24, 10);
    add_member("12", 24, 10);
    // The text has 61 x's and 11 more characters, 72 in total, which just fills the field. The
    // table shows the first 61, so nothing of CUT_AFTER_61 may appear.
    const std::int32_t b = add_run("BETA", "HOTSPOTS", 1, false, std::string(61, 'x') + "CUT_AFTER_61");
    const std::int32_t a = add_run("ALPHA", "STRS-PNT", 2);
    // A run without usage-factor rows still gets its block, with ELEMENT as the kind and 0
    // checked.
    add_run("GAMMA", "STRS-PNT", 0, true, "No rows");
    add_use({.member = "11", .usage = 1.5f, .key = 30, .run = a});
    add_use({.member = "12", .usage = 0.5f, .key = 10, .run = a});
    // Member 12 has a second row in ALPHA. Rows are counted and not members, so the block shows 3
    // checked for two members. The 2 failed is the number given to add_run.
    add_use({.member = "12", .usage = 1.1f, .key = 20, .run = a});
    add_use({.member = "11", .usage = 1.2f, .key = 25, .run = b, .points = "HOTSPOTS"});
    std::int32_t st = -1;
    TVPRRN(st);
    ASSERT_EQ(st, 0);
    const std::vector<std::string> expected = {
        "Current selection of executed Runs",
        "**********************************",
        "",
        "Run Name : BETA",
        "Run Text : " + std::string(61, 'x'),
        "Run Type : HOTSPOT FATIGUE CHECK",
        "Part results saved : NO",
        "",
        "Number of hotspots and interpolation points checked : 1",
        "Number of hotspots and interpolation points failed  : 1",
        "-----------------------------------------------------",
        "",
        "Run Name : ALPHA",
        "Run Text : First run",
        "Run Type : ELEMENT FATIGUE CHECK",
        "Part results saved : YES",
        "",
        "Number of elements checked ........................ : 3",
        "Number of elements failed ......................... : 2",
        "-----------------------------------------------------",
        "",
        "Run Name : GAMMA",
        "Run Text : No rows",
        "Run Type : ELEMENT FATIGUE CHECK",
        "Part results saved : YES",
        "",
        "Number of elements checked ........................ : 0",
        "Number of elements failed ......................... : 0",
        "-----------------------------------------------------",
        "",
    };
    const auto lines = screen();
    // The comparison starts at the heading and skips what the page puts above it. From there the
    // lines must follow one another without gaps.
    auto at = std::find(lines.begin(), lines.end(), expected.front());
    ASSERT_NE(at, lines.end());
    for (std::size_t i = 0; i < expected.size(); ++i, ++at) {
        // Stops the test before the iterator is read past the end when the print is shorter than
        // expected.
        ASSERT_NE(at, lines.end()) << i;
        EXPECT_EQ(*at, expected[i]) << i;
    }
}

TEST_F(RunsTable, TwoCallsPrintTheSame) {
    add_member("11", 24, 10);
    const std::int32_t a = add_run("ALPHA", "STRS-PNT", 1);
    add_use({.member = "11", .usage = 1.5f, .key = 30, .run = a});
    std::int32_t st = -1;
    TVPRRN(st);
    const auto first = screen();
    // Cleared so that the second print is compared alone. Counts or positions carried over from
    // the first call would show as a difference.
    screen_.clear();
    TVPRRN(st);
    EXPECT_EQ(screen(), first);
}

TEST_F(RunsTable, WithoutModelTheWarningAndStatusOne) {
    // Set after SetUp, which has put the unit there. The records are untouched, so the refusal
    // comes from this value alone.
    fatigue::run_state().DBSUNI = 0;
    std::int32_t st = 0;
    TVPRRN(st);
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(said("WARNING - The database containing the BXN file data has not been opened. Use commands FILE "
                     "OPEN and FILE TRANSFER to read .BXN file."));
    // The warning goes to the messages; not even the heading of the table may have been printed.
    EXPECT_TRUE(screen().empty());
}

}  // namespace
