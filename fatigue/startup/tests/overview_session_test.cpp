// fatigue/startup/tests/overview_session_test.cpp
//
// Sessions on a generated plate with an element run, a hot spot, named sets, weld
// normal lines and K-factors made by the input commands: PRINT RUN-OVERVIEW of each
// overview and of all, and PRINT BXN-FILE-LOAD-CASES, in the narrow layout, the wide
// layout and to the semicolon file. Each print file is compared line by line with
// its expected file (the banner page and the date line masked), and the journal of
// the session replays to the same files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "fatigue/commands/element_selection_command.hpp"
#include "fatigue/reports/overview_support.hpp"
#include "framecheck/selections/member_selections.hpp"
#include "plate_session_fixture.hpp"

namespace {

interface::ModelOptions plate() {
    interface::ModelOptions o;
    o.nx = 6;
    o.ny = 4;
    o.directions = 2;
    o.frequencies = 3;
    o.wdresref = true;
    return o;
}

const std::string kModelCommands =
    std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves +
    "SELECT SET ELEMENTS 'A' INCLUDE ELEMENT 5003\n"
    "SELECT SET ELEMENTS 'A' INCLUDE ELEMENT 5004\n"
    "SELECT SET ELEMENTS 'EMPTY' INCLUDE ELEMENT 5003\n"
    "SELECT SET ELEMENTS 'EMPTY' EXCLUDE ELEMENT 5003\n"
    "SELECT ELEMENTS INCLUDE GROUP 5001 5003 1\n"
    "ASSIGN K-FACTORS CURRENT 1 1.5 1.2 1 1\n"
    "CREATE WELD-NORMAL-LINE INCLUDE 'W1' 'first line, a description that runs over the forty-eight characters of a narrow line' NODES 1001 1002 90\n"
    "CREATE WELD-NORMAL-LINE INCLUDE 'W2' 'second' COORDINATES CURRENT-SUPERELEMENT 0 0 0 0 2 0 0\n"
    "ASSIGN WELD-NORMAL-LINE ON W1 ELEMENT CURRENT\n"
    "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE 'H1' 'first hot spot, its description longer than the fifty-five characters' NODE 1001 5001 NODE 1002 5001 "
    "NODE 1003 5002 SKIP CURRENT-SUPERELEMENT\n"
    "ASSIGN WELD-NORMAL-LINE ON W2 HOTSPOT ( H1 )\n"
    "SELECT ELEMENTS INCLUDE ALL\n"
    "RUN FATIGUE-CHECK R1 'first run, with a run text longer than fifty characters' ELEMENT-FATIGUE-CHECK YES ALL\n"
    "SELECT ELEMENTS EXCLUDE ELEMENT 5024\n";

const std::string kOverviews =
    "PRINT RUN-OVERVIEW RUNS\n"
    "PRINT RUN-OVERVIEW HOTSPOTS\n"
    "PRINT RUN-OVERVIEW ELEMENTS\n"
    "PRINT RUN-OVERVIEW NAMED-ELEMENT-SETS\n"
    "PRINT RUN-OVERVIEW WELD-NORMAL-LINES\n"
    "PRINT RUN-OVERVIEW APPLIED-K-FACTORS\n"
    "PRINT RUN-OVERVIEW WAVE-DIRECTION-DATA\n"
    "PRINT RUN-OVERVIEW LONG-TERM-PROBABILITIES\n"
    "PRINT RUN-OVERVIEW ELEMENT-MATERIAL-DATA\n"
    "PRINT BXN-FILE-LOAD-CASES\n";

// A folder holding the generated plate as plate.BXN. The conversion runs once, before
// the first session of the test program (a conversion cannot follow a session).
std::filesystem::path plate_in(const std::string& name) {
    static const std::filesystem::path source = [] {
        const auto f = model_session::folder("overview_plate");
        model_session::write_results_file(f, "plate", plate());
        return f;
    }();
    const auto folder = model_session::folder(name);
    std::filesystem::copy_file(source / "plate.BXN", folder / "plate.BXN",
                               std::filesystem::copy_options::overwrite_existing);
    return folder;
}

// A session in this test program starts with no member selection and no grid kept
// from an earlier session, as a new program does.
void fresh_selections() {
    framecheck::reset_selections();
    fatigue_commands::reset_element_selection();
    fatigue_reports::overview::reset_grid_memory();
}

// The records of a print file from its first page on, the date line masked.
std::vector<std::string> pages(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    bool started = false;
    for (std::string l; std::getline(in, l);) {
        const std::size_t page = l.find("PAGE:");
        if (!started && page == std::string::npos) continue;
        if (started && l == "1") break;  // the closing banner page of the file
        started = true;
        if (page != std::string::npos && l.find("SUB PAGE:") == std::string::npos)
            l = " PAGE LINE " + l.substr(page);
        l.erase(l.find_last_not_of(' ') + 1);
        out.push_back(l);
    }
    return out;
}

std::vector<std::string> expected_lines(const std::string& name) {
    const std::filesystem::path file = std::filesystem::path(TARVIK_SOURCE_DIR) / "fatigue/startup/tests/data" / name;
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

void compare(const std::vector<std::string>& got, const std::string& expected_name) {
    SCOPED_TRACE(expected_name);
    if (std::getenv("TARVIK_SHOW_PRINT")) {
        std::printf("==== %s\n", expected_name.c_str());
        for (const auto& l : got) std::printf("%s\n", l.c_str());
    }
    const auto expected = expected_lines(expected_name);
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "line " << i + 1;
}

struct Layout {
    const char* file;          // print file name
    const char* set_print;     // the SET PRINT command
    const char* extension;     // of the file written
    const char* expected;      // expected file
};

constexpr Layout kLayouts[] = {
    {"NARROW", "SET PRINT FILE 60 24 './' 'NARROW' PORTRAIT\n", ".LIS", "overview_narrow.lis"},
    {"WIDE", "SET PRINT FILE 60 24 './' 'WIDE' LANDSCAPE\n", ".LIS", "overview_wide.lis"},
    {"SEMI", "SET PRINT CSV-FILE 60 24 './' 'SEMI' LANDSCAPE\n", ".csv", "overview_semicolon.lis"},
    {"ALL", "SET PRINT FILE 60 24 './' 'ALL' PORTRAIT\n", ".LIS", "overview_all.lis"},
};

TEST(OverviewSession, EveryOverviewInEveryLayoutAsExpected) {
    const auto folder = plate_in("overview_session");
    std::string session = kModelCommands;
    for (const Layout& l : kLayouts)
        session += std::string(l.set_print) + (std::string(l.file) == "ALL" ? "PRINT RUN-OVERVIEW ALL\n" : kOverviews);
    session += "FILE EXIT\n";
    fresh_selections();
    const auto s = model_session::run(folder, "PLATE", "NEW", session);
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    for (const Layout& l : kLayouts) compare(pages(folder / (std::string(l.file) + l.extension)), l.expected);
    EXPECT_TRUE(model_session::has(s.output, "Print Run Overview All finished"));
    EXPECT_TRUE(model_session::has(s.output, "BXN file load cases completed."));

    // The journal's commands on a fresh model print the same files.
    std::string commands;
    std::istringstream in(s.journal);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '%') commands += line + "\n";
    EXPECT_TRUE(model_session::has(commands, "PRINT RUN-OVERVIEW ALL")) << commands;
    const auto replay = model_session::folder("overview_replay");
    std::filesystem::copy_file(folder / "plate.BXN", replay / "plate.BXN",
                               std::filesystem::copy_options::overwrite_existing);
    fresh_selections();
    const auto r = model_session::run(replay, "PLATE", "NEW", commands + "FILE EXIT\n");
    ASSERT_EQ(r.exit_status, 0) << r.output;
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.file);
        EXPECT_EQ(pages(replay / (std::string(l.file) + l.extension)),
                  pages(folder / (std::string(l.file) + l.extension)));
    }
}

}  // namespace

namespace {

// The results print lists its rows in the same order before the overviews, and after
// PRINT RUN-OVERVIEW ALL run with the "selected elements" priority remembered, which
// leaves the ordering by usage factor to the print that asks for it.
TEST(OverviewSession, ResultsPrintKeepsItsOrderAcrossTheOverviews) {
    const auto folder = plate_in("overview_order");
    const std::string print = "PRINT FATIGUE-CHECK-RESULTS R1 ELEMENT WORST-USAGE-FACTOR FULL ABOVE 0.0 0.5 0.5 0.8\n";
    const std::string session = std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves +
                                "SELECT ELEMENTS INCLUDE ALL\n"
                                "RUN FATIGUE-CHECK R1 'first run' ELEMENT-FATIGUE-CHECK YES ALL\n"
                                "SET PRINT FILE 60 24 './' 'FIRST' PORTRAIT\n" +
                                print +
                                "SET PRINT FILE 60 24 './' 'SELECTED' PORTRAIT\n"
                                "PRINT FATIGUE-CHECK-RESULTS R1 ELEMENT SELECTED-ELEMENTS FULL ABOVE 0.0 0.5 0.5 0.8\n"
                                "PRINT RUN-OVERVIEW ALL\n"
                                "SET PRINT FILE 60 24 './' 'AGAIN' PORTRAIT\n" +
                                print + "FILE EXIT\n";
    fresh_selections();
    const auto s = model_session::run(folder, "PLATE", "NEW", session);
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    const auto first = pages(folder / "FIRST.LIS");
    ASSERT_GT(first.size(), 20u);
    EXPECT_EQ(pages(folder / "AGAIN.LIS"), first);
    EXPECT_TRUE(model_session::has(s.output, "Print Run Overview All finished"));
}

}  // namespace
