// fatigue/reports/tests/overview_print_test.cpp
//
// The run overviews on a hand-made model database: the names per line of the name
// grid in each layout (a line never passes 131 characters), a hot spot referring to
// the highest superelement, the K-factors of a Show button's call, the reading of the
// interface file's load-case cards (a group count bounded by the values the record
// holds, the analysis-type texts) and the Show buttons of the input dialogs, each
// printing its own overview on the screen and leaving PRINT DESTIN as it was.
#include <gtest/gtest.h>

#include <algorithm>

#include "fatigue/commands/check_point_commands.hpp"
#include "fatigue/commands/deletion_commands.hpp"
#include "fatigue/commands/factor_assignment.hpp"
#include "fatigue/commands/weld_lines.hpp"
#include "fatigue/reports/overview_print.hpp"
#include "fatigue/reports/overview_support.hpp"
#include "framecheck/selections/member_selections.hpp"
#include "reports_fixture.hpp"
#include "toolkit/core/callbacks.hpp"

namespace {

namespace ov = fatigue_reports::overview;

class Overviews : public reports_test::ReportsDatabase {
protected:
    void SetUp() override {
        ReportsDatabase::SetUp();
        framecheck::reset_selections();
        ov::reset_grid_memory();
        // A screen as wide as the wide layout's lines.
        std::int32_t index = 0, st = 0;
        PRSDST("SCREEN", index, st);
        PTTXTL(index, 5000, 140, st);
        select("SCREEN");
    }

    // A hot spot with its three points.
    std::int32_t add_hotspot(const std::string& name, const std::string& reference,
                             const std::array<std::array<double, 3>, 3>& points) {
        const std::int32_t t = table_of("HOT.NME");
        std::int32_t rec = 0, ierr = 0;
        DEVREC(t, 0, {}, {}, rec, ierr);
        EXPECT_EQ(ierr, 0);
        put_text("HOT.NME", rec, name, 15);
        put_text("HOT.TXT", rec, "a hot spot", 72);
        put_text("HOT.STA", rec, "ACTIVE", 15);
        put_text("HOT.REF", rec, reference, 72);
        const char* coordinates[3] = {"HOT.COH", "HOT.COI", "HOT.COJ"};
        const char* elements[3] = {"HOT.ELH", "HOT.ELI", "HOT.ELJ"};
        for (int p = 0; p < 3; ++p) {
            put_text(elements[p], rec, "11", 15);
            std::vector<double> x(points[static_cast<std::size_t>(p)].begin(), points[static_cast<std::size_t>(p)].end());
            std::int32_t n = 3, nv = 3;
            RQXDA1(storage::JPUT, table_of(coordinates[p]), rec, field_of(coordinates[p]), x, n, nv);
        }
        return rec;
    }

    // The screen lines from the first that holds the text on.
    std::vector<std::string> from(const std::string& first) const {
        const auto lines = screen();
        auto at = std::find(lines.begin(), lines.end(), first);
        return at == lines.end() ? std::vector<std::string>{} : std::vector<std::string>(at, lines.end());
    }
};

// The names per line of the element grid by layout, for 100 names of 4 characters.
TEST_F(Overviews, GridNamesPerLineFollowTheLayoutAndNeverPass131Characters) {
    for (int n = 1001; n <= 1100; ++n) add_member(std::to_string(n), 24, 4);
    HXCHIC("ELEMENTS SO FAR", 100);
    struct Case {
        std::int32_t orient, destin;
        std::size_t per_line;
    };
    // Narrow 73/5; PRINT ORIENT 1 131/5; 3 on the screen 132/5; 3 elsewhere 100, broken
    // at 131 characters; another value keeps the count of the grid before (here the
    // one of PRINT ORIENT 3 elsewhere, then the narrow one).
    const Case cases[] = {{2, 1, 14}, {1, 1, 26}, {3, 1, 26}, {3, 2, 26}, {5, 2, 26}, {2, 1, 14}, {0, 1, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "orient " << c.orient << " destin " << c.destin);
        HXCHIC("PRINT ORIENT", c.orient);
        HXCHIC("PRINT DESTIN", c.destin);
        screen_.clear();
        std::int32_t st = -1;
        TVPRIU("Pri+OvE+Acc", st);
        const auto lines = from("*****************************");
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[1].substr(0, 10), "1001 1002 ");
        EXPECT_EQ((lines[1].size() + 1) / 5, c.per_line) << lines[1];
        for (const auto& l : lines) EXPECT_LE(l.size(), 131u);
        EXPECT_TRUE(on_screen("Number of elements in selection = 100"));
    }
}

TEST_F(Overviews, HotspotOfTheHighestSuperelementKeepsStoredDistances) {
    add_hotspot("HS1", "HIGHEST-SUPERELEMENT", {{{0.0, 0.0, 0.0}, {3.0, 4.0, 0.0}, {0.0, 0.0, 2.0}}});
    std::int32_t st = -1;
    TVPRIU("Pri+OvH+Acc", st);
    const auto lines = from("Hotspot: HS1                                                  (ACTIVE  )");
    ASSERT_GE(lines.size(), 6u) << testing::PrintToString(screen());
    EXPECT_EQ(lines[2], "Pnt   X-coord.     Y-coord.     Z-coord.    DistToHotS Element  CoordRef");
    // Without a transformation on the interface file the points are printed as stored,
    // with a note; the distances are those of the stored coordinates.
    EXPECT_NE(lines[4].find("5.0000E+00 11       HiLevSup"), std::string::npos) << lines[4];
    EXPECT_NE(lines[5].find("2.0000E+00 11       HiLevSup"), std::string::npos) << lines[5];
    EXPECT_TRUE(said("Print Run Overview Hotspots finished"));
}

TEST_F(Overviews, ShowButtonKfactorsListOnlyTheCurrentSelection) {
    const std::int32_t member = add_member("11", 24, 4);
    put_reals("MEM.KFC", member, {1.5f, 1.2f, 1.1f});
    const std::int32_t run = add_run("ALPHA", "STRS-PNT");
    add_use({.member = "11", .usage = 0.5f, .key = 1, .run = run, .scf = {2.0f, 2.0f, 2.0f}});
    HXCHIC("ELEMENTS SO FAR", 1);
    std::int32_t st = -1;
    TVPRIU("Ass+Fat+Mem+STy+Sho+Upd", st);
    EXPECT_TRUE(on_screen("Assigned K-factors of current element selection:"));
    EXPECT_FALSE(on_screen("Element fatigue check:"));
    EXPECT_TRUE(on_screen("Current      11        1.5000E+00   1.2000E+00   1.1000E+00"));
    screen_.clear();
    TVPRIU("Pri+OvK+Acc", st);
    EXPECT_TRUE(on_screen("K-factors of executed runs and assignments to elements of current selection:"));
    EXPECT_TRUE(on_screen("ALPHA        11        2.0000E+00   2.0000E+00   2.0000E+00"));
}

TEST(OverviewLoadCases, CardValuesAreReadWithinTheRecord) {
    struct Case {
        const char* what;
        bool wave;  // a WDRESREF card
        std::vector<double> values;
        ov::LoadCaseRow want;
    };
    const double pi = 3.1415927;
    const Case cases[] = {
        {"frequency case", false, {13, 7, 0, 107, 2, 1, 2, 5, 3, pi, 7, 4, 0.8}, {7, 0, 107, 2, 3, 4, 0, 180.0, 0.8}},
        {"static case", false, {10, 1, 2, 100, 0, 0, 1, 10, 9, 0.0}, {1, 2, 100, 0, 9, 0, 0, 0.0, 0.0}},
        // A count of 40 groups in a record that holds one: only that one is read.
        {"count beyond the record", false, {10, 3, 0, 103, 1, 0, 40, 5, 2, pi / 2}, {3, 0, 103, 1, 2, 0, 0, 90.0, 0.0}},
        {"negative count", false, {10, 3, 0, 103, 1, 0, -4, 5, 2, pi / 2}, {3, 0, 103, 1, 0, 0, 0, 0.0, 0.0}},
        {"wave frequency", true, {10, 5, 0, 2, 1, 2, pi, 2, 3, 1.2}, {5, 0, 0, 0, 2, 3, 0, 180.0, 1.2}},
        {"time instant", true, {7, 6, 0, 1, 3, 4, 2.5}, {6, 0, 0, 0, 4, 0, 0, 0.0, 0.0, 0.0, 2.5}},
        {"wave count beyond the record", true, {7, 6, 0, 9, 4, 2, 1.1}, {6, 0, 0, 0, 0, 0, 2, 0.0, 0.0, 1.1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ov::LoadCaseRow got = c.wave ? ov::wdresref_row(c.values) : ov::rdresref_row(c.values);
        EXPECT_EQ(got.ilc, c.want.ilc);
        EXPECT_EQ(got.rno, c.want.rno);
        EXPECT_EQ(got.elc, c.want.elc);
        EXPECT_EQ(got.icalty, c.want.icalty);
        EXPECT_EQ(got.iref, c.want.iref);
        EXPECT_EQ(got.frequency_id, c.want.frequency_id);
        EXPECT_EQ(got.encounter_id, c.want.encounter_id);
        EXPECT_NEAR(got.direction, c.want.direction, 1e-4);
        EXPECT_NEAR(got.frequency, c.want.frequency, 1e-6);
        EXPECT_NEAR(got.encounter, c.want.encounter, 1e-6);
        EXPECT_NEAR(got.time, c.want.time, 1e-6);
    }
}

TEST(OverviewLoadCases, AnalysisTypeTexts) {
    const std::pair<int, const char*> cases[] = {
        {-1, "Unknown"}, {-30, "Unknown"}, {0, "Static Linear"}, {3, "Forced Linear Arbitrary  Time"},
        {7, "Forced LinearNon-Harm. Frequency"}, {9, "Linear Buckling"}, {10, "Combined Result Case"},
        {12, "Combined Result Case"}};
    for (const auto& [icalty, text] : cases) EXPECT_STREQ(ov::analysis_type(icalty), text) << icalty;
}

// The Show buttons of the input dialogs reach the print command by name.
TEST_F(Overviews, ShowButtonsOfTheInputDialogsPrintTheirOverviewOnTheScreen) {
    UxCbkInstall(&TVPRIU, "TVPRIU");
    add_member("11", 24, 4);
    add_hotspot("HS1", "CURRENT-SUPERELEMENT", {{{0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {2.0, 0.0, 0.0}}});
    HXCHIC("ELEMENTS SO FAR", 1);
    using Routine = void (*)(std::string_view, std::int32_t&);
    struct Case {
        Routine routine;
        const char* action;
        int flag;             // the one overview flag set
        const char* heading;  // a heading of that overview
    };
    const Case cases[] = {
        {&TVHOTS, "Cre+Hot+Sho+Upd", 2, "Current selection of Hotspots"},
        {&TVDELU, "Del+Hot+Sho+Upd", 2, "Current selection of Hotspots"},
        {&TVDELU, "Del+Wld+Sho+Upd", 5, "Current selection of Weld Normal (WN) lines:"},
        {&TVWLDC, "Cre+Wld+Nrml+Sho+Upd", 5, "Current selection of Weld Normal (WN) lines:"},
        {&TVWLDA, "Ass+Wld+Nrml+Sho+Upd", 5, "Current selection of Weld Normal (WN) lines:"},
        {&TVMSCF, "Ass+Fat+Mem+Sho+Upd", 6, "K-factors (SCFs) of the elements"},
        {&TVMSCF, "Ass+Fat+Mem+STy+Sho+Upd", 6, "K-factors (SCFs) of the elements"},
    };
    for (const std::int32_t destin : {2, 3}) {
        HXCHIC("PRINT DESTIN", destin);
        HXCHIC("PRINT ORIENT", 1);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.action << " destin " << destin);
            select(destin == 2 ? "FILE" : "CSVFILE");
            screen_.clear();
            shown_.clear();
            std::int32_t st = -1;
            c.routine(c.action, st);
            EXPECT_EQ(st, 0);
            fatigue_reports::OverviewSelection want{};
            want[static_cast<std::size_t>(c.flag - 1)] = true;
            EXPECT_EQ(fatigue_reports::last_overview_request().flags, want);
            EXPECT_TRUE(on_screen(c.heading));
            // The narrow, plain layout on the screen, and no closing message.
            EXPECT_FALSE(on_screen(";"));
            EXPECT_FALSE(said("Print Run Overview"));
            std::int32_t kept = 0;
            HXGEIC("PRINT DESTIN", kept);
            EXPECT_EQ(kept, destin);
            // The next overview goes to the destination of PRINT DESTIN again.
            screen_.clear();
            TVPRIU("Pri+OvR+Acc", st);
            EXPECT_FALSE(on_screen("Current selection of executed Runs"));
        }
    }
}

}  // namespace

namespace {

using OverviewSettings = Overviews;

TEST_F(OverviewSettings, LongTermDataOfTheRunsAndOfTheCurrentSettings) {
    const std::int32_t on = add_run("WEI", "STRS-PNT");
    add_run("OFF", "STRS-PNT");
    add_run("HOT", "HOTSPOTS");
    // The long-term probability switch saved on (stored inverted), Weibull fit.
    put_ints("RUN.IRZ", on, {20, 50, 100, 0});
    std::vector<std::int32_t> logicals(100, 1);
    logicals[84] = 0;
    put_ints("RUN.LRS", on, logicals);
    put_ints("RUN.SPE", on, {3, 4, 0, 6, 0});
    put_int("RUN.WBL", on, 1);
    auto& rs = fatigue::run_state();
    rs.SPEXON = true;
    rs.WBLOPT = 2;
    rs.stress_range_exponents = {2, 5, 0, 0, 0};
    std::int32_t st = -1;
    TVPRIU("Pri+OvP+Acc", st);
    const std::vector<std::string> expected = {
        "Long Term Probability Data of Executed Runs:",
        "********************************************",
        "             Status  Curve fit  Probability    Print of Weibull parameters",
        "RunName      On/Off  method     exponents      in fatigue results table",
        std::string(74, '-'),
        "WEI          On      Weibull    3 4            Yes",
        "OFF          Off                               No",
        "",
        "Current settings:",
        "-----------------",
        "Status On/Off        : On",
        "Curve fit method     : Numerical",
        "Probability exponents: 2 5",
        "Weibull parameters   : Will not be printed in the fatigue results table",
    };
    const auto lines = from(expected.front());
    ASSERT_GE(lines.size(), expected.size()) << testing::PrintToString(screen());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << i;
    rs.SPEXON = false;
    screen_.clear();
    TVPRIU("Pri+OvP+Acc", st);
    EXPECT_TRUE(on_screen("Status On/Off     : Off"));
}

TEST_F(OverviewSettings, NothingToShowGivesItsNote) {
    struct Case {
        const char* action;
        const char* note;
    };
    const Case cases[] = {
        {"Pri+OvR+Acc", "* No runs are executed or all runs are deleted."},
        {"Pri+OvH+Acc", "* No hotspots have been created"},
        {"Pri+OvE+Acc", "* No elements have been selected"},
        {"Pri+OvS+Acc", "* No named sets are present"},
        {"Pri+OvW+Acc", "* No lines have been created"},
        {"Pri+OvK+Acc", "* No elements in current element selection"},
        {"Pri+OvD+Acc", "* No environmental data present"},
        {"Pri+OvP+Acc", "* No runs are executed or all runs are deleted."},
        {"Pri+OvM+Acc", "* No elements have been selected"},
    };
    for (const Case& c : cases) {
        screen_.clear();
        std::int32_t st = -1;
        TVPRIU(c.action, st);
        EXPECT_EQ(st, 0);
        EXPECT_TRUE(on_screen(c.note)) << c.action << "\n" << testing::PrintToString(screen());
    }
}

}  // namespace

namespace {

TEST_F(OverviewSettings, UnknownDestinationPrintsNothingAndSaysWhy) {
    services::reset_print_module();
    std::int32_t st = -1, index = 0;
    PTINIT(0, st);
    PRDDST("SCREEN", 6, 1, index, st);
    select("SCREEN");
    HXCHIC("PRINT DESTIN", 2);  // FILE, which this print module does not know
    screen_.clear();
    TVPRIU("Pri+OvR+Acc", st);
    // Nothing printed: the print fails and does not say it finished.
    EXPECT_EQ(st, 1);
    EXPECT_FALSE(on_screen("Current selection of executed Runs"));
    EXPECT_TRUE(said("Error return from subroutine PTFIND called in TVPROW. Failed to get print device unit "
                     "number. Input device name = FILE Error message:"))
        << said();
    EXPECT_FALSE(said("Print Run Overview Runs finished"));
}

}  // namespace
