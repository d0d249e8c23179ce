// fatigue/startup/tests/hotspot_print_session_test.cpp
//
// Sessions from a new model to the printed hot-spot results: FILE OPEN and FILE
// TRANSFER of a generated plate that is the second level of a superelement tree,
// wave statistics, two hot spots (one reported in the highest superelement's system,
// one with a weld normal line), the Weibull parameters, RUN FATIGUE-CHECK of the hot
// spots and PRINT FATIGUE-CHECK-RESULTS in each page orientation, priority and range,
// to the print file and the semicolon file. Each print is compared line by line with
// its expected file (the banner page and the date line masked); the journal of a
// session replays to the same print.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "plate_session_fixture.hpp"

namespace {

interface::ModelOptions plate() {
    interface::ModelOptions o;
    o.nx = 2;
    o.ny = 2;
    o.directions = 2;
    o.frequencies = 8;
    o.two_level = true;
    o.level_coordinates = true;
    return o;
}

const std::string kHotspotRun =
    std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves +
    "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE 'H1' 'hot spot at the first corner' NODE 1001 5001 "
    "NODE 1002 5001 NODE 1003 5002 SKIP CURRENT-SUPERELEMENT\n"
    "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE 'H2' 'hot spot on the far edge' NODE 1007 5003 "
    "NODE 1008 5003 NODE 1009 5004 SKIP TOP-LEVEL-SUPERELEMENT\n"
    "CREATE WELD-NORMAL-LINE INCLUDE 'W1' 'first' NODES 1001 1002 90\n"
    "ASSIGN WELD-NORMAL-LINE ON W1 HOTSPOT ( H1 )\n"
    "DEFINE WEIBULL-PARAMETERS ON\n"
    "RUN FATIGUE-CHECK R1 'hot spot run' HOTSPOT-FATIGUE-CHECK YES ALL\n";

// The records of a print file from its first page on, the page lines' dates and
// program version masked.
std::vector<std::string> pages(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    bool started = false;
    for (std::string l; std::getline(in, l);) {
        const std::size_t page = l.find("PAGE:");
        const bool page_line = page != std::string::npos &&
                               (l.find("DATE:") != std::string::npos || l.find("PROGRAM:") != std::string::npos);
        if (!started && !page_line) continue;
        started = true;
        if (page_line) l = " DATE LINE" + l.substr(page - 1);
        l.erase(l.find_last_not_of(' ') + 1);
        out.push_back(l);
    }
    return out;
}

std::vector<std::string> lines_of(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

void compare_with_expected(const std::vector<std::string>& got, const std::string& name) {
    const std::filesystem::path expected_file =
        std::filesystem::path(TARVIK_SOURCE_DIR) / "fatigue/startup/tests/data" / name;
    if (std::getenv("TARVIK_SHOW_PRINT")) {
        std::ofstream out(std::filesystem::path(std::getenv("TARVIK_SHOW_PRINT")) / name);
        for (const auto& l : got) out << l << "\n";
    }
    const std::vector<std::string> expected = lines_of(expected_file);
    ASSERT_FALSE(expected.empty()) << expected_file;
    ASSERT_EQ(got.size(), expected.size()) << name;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << name << " line " << i + 1;
}

class HotspotPrintSession : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        files_ = model_session::folder("hotspot_print_files");
        model_session::write_results_file(files_, "plate", plate());
        interface::ModelOptions alternatives = plate();
        alternatives.two_level = false;
        alternatives.second_alternative = true;
        model_session::write_results_file(files_, "alternatives", alternatives);
    }
    model_session::Session run(const std::string& folder_name, const std::string& commands) {
        folder_ = model_session::folder(folder_name);
        std::filesystem::copy_file(files_ / "plate.BXN", folder_ / "plate.BXN",
                                   std::filesystem::copy_options::overwrite_existing);
        return model_session::run(folder_, "PLATE", "NEW", commands + "FILE EXIT\n");
    }
    static std::filesystem::path files_;
    std::filesystem::path folder_;
};
std::filesystem::path HotspotPrintSession::files_;

struct PrintCase {
    const char* name;        // expected file
    const char* settings;    // the SET PRINT line
    const char* print;       // the PRINT FATIGUE-CHECK-RESULTS arguments after the run name
    const char* file;        // the file written
};

// Each orientation, priority, sort target and range to the print file or the
// semicolon file.
TEST_F(HotspotPrintSession, HotspotRunPrintedAsExpected) {
    const PrintCase cases[] = {
        {"hotspot_print_wide.lis", "SET PRINT FILE 60 24 './' 'RESULTS' LANDSCAPE\n",
         "HOTSPOT WORST-USAGE-FACTOR HOTSPOTS FULL ABOVE 0.0 0.5 0.5 0.8", "RESULTS.LIS"},
        {"hotspot_print_narrow.lis", "SET PRINT FILE 60 24 './' 'RESULTS' PORTRAIT\n",
         "HOTSPOT WORST-USAGE-FACTOR HOTSPOTS-AND-INTERPOLATION-POINTS FULL BETWEEN 0.0 0.5 30000 100000",
         "RESULTS.LIS"},
        {"hotspot_print_line.lis", "SET PRINT FILE 60 24 './' 'RESULTS' WIDEANDLONG\n",
         "HOTSPOT WORST-SEA-STATE HOTSPOTS FULL ABOVE 10 0.5 0.5 0.8", "RESULTS.LIS"},
        {"hotspot_print_stored.lis", "SET PRINT FILE 60 24 './' 'RESULTS' PORTRAIT\n",
         "HOTSPOT SELECTED-HOTSPOTS HOTSPOTS SUMMARY BELOW 0.0 100000 0.5 0.8", "RESULTS.LIS"},
        {"hotspot_print_sea_wide.lis", "SET PRINT FILE 60 24 './' 'RESULTS' LANDSCAPE\n",
         "HOTSPOT WORST-SEA-STATE HOTSPOTS-AND-INTERPOLATION-POINTS FULL ABOVE 0.0 0.5 0.5 0.8", "RESULTS.LIS"},
        {"hotspot_print_none.lis", "SET PRINT FILE 60 24 './' 'RESULTS' LANDSCAPE\n",
         "HOTSPOT WORST-USAGE-FACTOR HOTSPOTS FULL ABOVE 1.0E9 0.5 0.5 0.8", "RESULTS.LIS"},
        {"hotspot_print_semicolon.csv", "SET PRINT CSV-FILE 60 24 './' 'RESULTS' LANDSCAPE\n",
         "HOTSPOT WORST-USAGE-FACTOR HOTSPOTS FULL ABOVE 0.0 0.5 0.5 0.8", "RESULTS.csv"},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = run(std::string("hotspot_print_") + c.name,
                           kHotspotRun + c.settings + "PRINT FATIGUE-CHECK-RESULTS R1 " + c.print + "\n");
        SCOPED_TRACE(s.output);
        EXPECT_EQ(s.exit_status, 0);
        if (std::getenv("TARVIK_SHOW_PRINT")) std::printf("%s\n", s.output.c_str());
        compare_with_expected(pages(folder_ / c.file), c.name);
    }
}

// The journal of a hot-spot session, run on a fresh model, prints the same file.
TEST_F(HotspotPrintSession, JournalReplaysToTheSamePrint) {
    const auto s = run("hotspot_print_journal", kHotspotRun + "SET PRINT FILE 60 24 './' 'RESULTS' PORTRAIT\n" +
                                                    "PRINT FATIGUE-CHECK-RESULTS R1 HOTSPOT WORST-USAGE-FACTOR "
                                                    "HOTSPOTS-AND-INTERPOLATION-POINTS FULL BETWEEN 0.0 0.5 30000 100000\n");
    ASSERT_EQ(s.exit_status, 0) << s.output;
    const auto first = pages(folder_ / "RESULTS.LIS");
    compare_with_expected(first, "hotspot_print_narrow.lis");
    EXPECT_NE(s.journal.find("PRINT FATIGUE-CHECK-RESULTS"), std::string::npos) << s.journal;
    std::string commands;
    std::istringstream in(s.journal);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '%') commands += line + "\n";
    const auto r = run("hotspot_print_replay", commands);
    ASSERT_EQ(r.exit_status, 0) << r.output;
    EXPECT_EQ(pages(folder_ / "RESULTS.LIS"), first);
}

// A model with a hot-spot run and an element run: each print takes its kind and its
// priority from the run named on the line, whichever kind was printed before, and the
// dialog offers the words of that run's kind. The journal replays to the same files.
TEST_F(HotspotPrintSession, BothKindsOfRunPrintInEitherOrder) {
    const std::string hot = "PRINT FATIGUE-CHECK-RESULTS R1 HOTSPOT WORST-USAGE-FACTOR HOTSPOTS FULL ABOVE 0.0 0.5 0.5 0.8\n";
    const std::string element = "PRINT FATIGUE-CHECK-RESULTS R2 ELEMENT WORST-SEA-STATE FULL ABOVE 0.0 0.5 0.5 0.8\n";
    auto to = [](const char* name) { return std::string("SET PRINT FILE 60 24 './' '") + name + "' LANDSCAPE\n"; };
    const auto s = run("both_kinds_print",
                       kHotspotRun +
                           "SELECT ELEMENTS INCLUDE ALL\n"
                           "RUN FATIGUE-CHECK R2 'element run' ELEMENT-FATIGUE-CHECK YES ALL\n" +
                           to("HOTFIRST") + hot + to("ELEAFTER") + element + to("ELEFIRST") + element +
                           to("HOTAFTER") + hot);
    SCOPED_TRACE(s.output);
    ASSERT_EQ(s.exit_status, 0);
    EXPECT_FALSE(model_session::has(s.output, "does not match alternative list"));
    for (const char* file : {"HOTFIRST.LIS", "HOTAFTER.LIS"}) {
        SCOPED_TRACE(file);
        compare_with_expected(pages(folder_ / file), "hotspot_print_wide.lis");
    }
    for (const char* file : {"ELEFIRST.LIS", "ELEAFTER.LIS"}) {
        SCOPED_TRACE(file);
        compare_with_expected(pages(folder_ / file), "both_kinds_element_print.lis");
    }
    std::string commands;
    std::istringstream in(s.journal);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '%') commands += line + "\n";
    const auto first = folder_;
    const auto r = run("both_kinds_print_replay", commands);
    ASSERT_EQ(r.exit_status, 0) << r.output;
    for (const char* file : {"HOTFIRST.LIS", "HOTAFTER.LIS", "ELEFIRST.LIS", "ELEAFTER.LIS"})
        EXPECT_EQ(pages(folder_ / file), pages(first / file)) << file;
}

// The element results of a run whose coordinates are reported in the highest
// superelement's system (the hot-spot input chose that system) print the check
// points' coordinates transformed.
TEST_F(HotspotPrintSession, ElementRunPrintsCoordinatesInTheHighestSuperelement) {
    const auto s = run("element_print_highest",
                       std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves +
                           "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE 'H2' 'hot spot on the far edge' "
                           "NODE 1007 5003 NODE 1008 5003 NODE 1009 5004 SKIP TOP-LEVEL-SUPERELEMENT\n"
                           "SELECT ELEMENTS INCLUDE ALL\n"
                           "RUN FATIGUE-CHECK R2 'element run' ELEMENT-FATIGUE-CHECK YES ALL\n"
                           "SET PRINT FILE 60 24 './' 'RESULTS' LANDSCAPE\n"
                           "PRINT FATIGUE-CHECK-RESULTS R2 ELEMENT WORST-USAGE-FACTOR FULL ABOVE 0.0 0.5 0.5 0.8\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    if (std::getenv("TARVIK_SHOW_PRINT")) std::printf("%s\n", s.output.c_str());
    compare_with_expected(pages(folder_ / "RESULTS.LIS"), "element_print_highest.lis");
}

// Elements whose stress points are defined in the second alternative get their
// coordinates as well: the element table reads each element's own definition.
TEST_F(HotspotPrintSession, ElementsOfTheSecondStressPointAlternativePrintTheirCoordinates) {
    const auto folder = model_session::folder("element_print_alternatives");
    std::filesystem::copy_file(files_ / "alternatives.BXN", folder / "plate.BXN",
                               std::filesystem::copy_options::overwrite_existing);
    const auto s = model_session::run(folder, "PLATE", "NEW",
                                      std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves +
                                          "SELECT ELEMENTS INCLUDE ALL\n"
                                          "RUN FATIGUE-CHECK R1 'element run' ELEMENT-FATIGUE-CHECK YES ALL\n"
                                          "SET PRINT FILE 60 24 './' 'RESULTS' WIDEANDLONG\n"
                                          "PRINT FATIGUE-CHECK-RESULTS R1 ELEMENT WORST-USAGE-FACTOR FULL ABOVE 0.0 0.5 "
                                          "0.5 0.8\nFILE EXIT\n");
    ASSERT_EQ(s.exit_status, 0) << s.output;
    std::set<std::string> elements;
    for (const std::string& l : pages(folder / "RESULTS.LIS")) {
        if (l.rfind(" 500", 0) != 0) continue;
        std::istringstream in(l);
        std::string word;
        std::vector<std::string> words;
        while (in >> word) words.push_back(word);
        elements.insert(words[0]);
        // The three coordinates follow the S-N curve name in the one-line layout.
        const auto curve = std::find(words.begin(), words.end(), "ZRVC-I");
        ASSERT_NE(curve, words.end()) << l;
        ASSERT_GE(words.end() - curve, 4) << l;
        for (int k = 1; k <= 3; ++k) EXPECT_NE(curve[k].find('E'), std::string::npos) << l;
    }
    EXPECT_EQ(elements, (std::set<std::string>{"5001", "5002", "5003", "5004"}));
}

}  // namespace
