// fatigue/startup/tests/dump_print_session_test.cpp
//
// PRINT FATIGUE-RESULTS-DUMP on a transferred plate of four 4-node shells with two
// wave directions and runs whose results are saved: the print of all the run's
// elements writes the files that the end of the run wrote (also after an earlier
// print of one element), an element not in the run is named in both files, the
// refusals (no print options, an unknown run or element, an empty selection)
// touch no file and fail their command, the dump at the end of the next run is
// cancelled by a print, hot spots are dumped by name, and the journal replays.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "plate_session_fixture.hpp"

namespace {

using model_session::has;
using model_session::lines_with;

interface::ModelOptions four_shells() {
    interface::ModelOptions o;
    o.nx = 2;
    o.ny = 2;
    o.directions = 2;
    o.frequencies = 8;
    o.level_coordinates = true;
    return o;
}

const std::filesystem::path& files() {
    static const std::filesystem::path f = model_session::folder("dump_print_files");
    return f;
}

// The lines of a file, the date and time of the banners masked.
std::vector<std::string> read_lines(const std::filesystem::path& file) { return model_session::masked_lines(file); }
std::string text_of(const std::vector<std::string>& lines) {
    std::string t;
    for (const auto& l : lines) t += l + "\n";
    return t;
}

// Every section of both files, three levels.
constexpr char kDefine[] = "DEFINE FATIGUE-RESULTS-DUMP 'RES' NEW ON ON ON ON ON ON 3 ON 3\n";
constexpr char kDefineAgain[] = "DEFINE FATIGUE-RESULTS-DUMP 'RES' NEW ON ON ON ON ON ON 3 ON 3 OFF\n";
constexpr char kSaved1[] = "RUN FATIGUE-CHECK R1 'saved' ELEMENT-FATIGUE-CHECK YES ALL\n";
constexpr char kSaved2[] = "RUN FATIGUE-CHECK R2 'saved' ELEMENT-FATIGUE-CHECK YES ALL\n";
constexpr char kCompleted[] = "Dump print of fatigue results for run R1 completed";

class DumpPrintSession : public model_session::PlateSession {
protected:
    DumpPrintSession()
        : PlateSession(files(), std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves +
                                    "SELECT ELEMENTS INCLUDE ALL\n") {}
    static void SetUpTestSuite() { model_session::write_results_file(files(), "plate", four_shells()); }
    std::vector<std::string> file(const std::string& name) const { return read_lines(folder_ / name); }
    model_session::Session batch(const std::string& commands) {
        lmtest::terminal_session() = false;
        auto s = run(commands);
        lmtest::terminal_session() = true;
        return s;
    }
};

// The print of every element of the run writes what the end of the run wrote; an
// earlier print of one element leaves the end of the next run to all its elements.
TEST_F(DumpPrintSession, ThePrintOfAllElementsEqualsTheEndOfTheRun) {
    struct Case {
        const char* name;
        std::string commands;
        const char* run;
    };
    const Case cases[] = {
        {"end of the run, then the print", std::string(kDefine) + kSaved1 + "PRINT FATIGUE-RESULTS-DUMP R1 ELEMENT DEFAULT\n",
         "R1"},
        {"a print of one element before", std::string(kDefine) + kSaved1 + "PRINT FATIGUE-RESULTS-DUMP R1 ELEMENT 5001\n" +
                                              kDefineAgain + kSaved2 + "PRINT FATIGUE-RESULTS-DUMP R2 ELEMENT DEFAULT\n",
         "R2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const auto s = run(c.commands);
        SCOPED_TRACE(s.output);
        ASSERT_EQ(s.exit_status, 0);
        EXPECT_EQ(lines_with(s.output, std::string("Dump print of fatigue results for run ") + c.run + " completed").size(),
                  2u);
        for (const char* f : {"RESDmp.lis", "RESPex.lis"}) {
            SCOPED_TRACE(f);
            const auto printed = file(f), at_end = file(std::string(f) + ".bak");
            ASSERT_FALSE(printed.empty());
            EXPECT_EQ(printed, at_end);
            // Every element of the run is in it.
            const std::string t = text_of(printed);
            for (const char* e : {"5001", "5002", "5003", "5004"})
                EXPECT_TRUE(has(t, std::string(f) == "RESDmp.lis" ? std::string("Element:    ") + e : "\n " + std::string(e) + " "))
                    << e;
        }
    }
}

// An element that the run did not check: the message, and the E line in both files
// after the elements that were dumped; the print does not fail.
TEST_F(DumpPrintSession, AnElementNotInTheRunIsNamedInBothFiles) {
    const auto s = batch(std::string("SELECT ELEMENTS ONLY GROUP 5001 5003 1\n") + kSaved1 + kDefine +
                         "SELECT ELEMENTS INCLUDE ALL\nPRINT FATIGUE-RESULTS-DUMP R1 ELEMENT DEFAULT\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_TRUE(has(s.output, "Input element 5004 is not"));
    EXPECT_TRUE(s.open_units.empty());
    EXPECT_EQ(lines_with(s.output, kCompleted).size(), 1u);
    for (const char* f : {"RESDmp.lis", "RESPex.lis"}) {
        SCOPED_TRACE(f);
        const std::string t = text_of(file(f));
        const std::size_t e = t.find(" Element 5004 is not analysed in run R1");
        ASSERT_NE(e, std::string::npos) << t;
        EXPECT_LT(t.find("5003"), e);
        EXPECT_FALSE(has(t.substr(e + 10), "5004"));
    }
}

// Refusals: the command fails, no file is made or touched, and no unit is left open.
TEST_F(DumpPrintSession, RefusalsTouchNoFileAndFailTheirCommand) {
    struct Case {
        const char* name;
        std::string commands;
        const char* message;
    };
    const Case cases[] = {
        {"no print options", "DEFINE FATIGUE-RESULTS-DUMP 'RES' NEW OFF OFF OFF OFF OFF OFF OFF\n"
                             "PRINT FATIGUE-RESULTS-DUMP R1 ELEMENT DEFAULT\n",
         "No print options turned on. Use command DEFINE FATIGUE-RESULTS-DUMP"},
        {"an element that does not exist", std::string(kDefine) + "PRINT FATIGUE-RESULTS-DUMP R1 ELEMENT 7777\n",
         "Element 7777 does not exists."},
        {"an empty selection", std::string(kDefine) + "SELECT ELEMENTS EXCLUDE ALL\n"
                                                      "PRINT FATIGUE-RESULTS-DUMP R1 ELEMENT DEFAULT\n",
         "Current element selection is empty."},
        {"a run that does not exist", std::string(kDefine) + "PRINT FATIGUE-RESULTS-DUMP R7 ELEMENT DEFAULT\n",
         "R7 does not match alternative list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The files of an earlier print stand in the folder.
        const auto first = run(std::string(kSaved1) + kDefine + "PRINT FATIGUE-RESULTS-DUMP R1 ELEMENT 5002\n");
        ASSERT_EQ(first.exit_status, 0) << first.output;
        const std::string dmp = text_of(file("RESDmp.lis")), pex = text_of(file("RESPex.lis"));
        const auto s = model_session::run(folder_, "PLATE", "OLD", c.commands + "FILE EXIT\n");
        SCOPED_TRACE(s.output);
        EXPECT_TRUE(has(s.output, c.message));
        EXPECT_FALSE(has(s.output, kCompleted));
        EXPECT_EQ(text_of(file("RESDmp.lis")), dmp);
        EXPECT_EQ(text_of(file("RESPex.lis")), pex);
        EXPECT_FALSE(std::filesystem::exists(folder_ / "RESDmp.lis.bak"));
        lmtest::terminal_session() = false;
        const auto b = model_session::run(folder_, "PLATE", "OLD", c.commands + "FILE EXIT\n");
        lmtest::terminal_session() = true;
        EXPECT_EQ(b.exit_status, 1) << b.output;
        EXPECT_TRUE(s.open_units.empty());
        EXPECT_TRUE(b.open_units.empty());
    }
}

// A print while the dump at the end of the next run is asked for cancels that
// dump, and says so; the next run writes no dump.
TEST_F(DumpPrintSession, APrintCancelsTheDumpOfTheNextRun) {
    const auto s = run(std::string(kSaved1) + kDefine + "PRINT FATIGUE-RESULTS-DUMP R1 ELEMENT 5001\n" + kSaved2);
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_EQ(lines_with(s.output, "The dump at the end of the next run is cancelled;").size(), 1u);
    EXPECT_EQ(lines_with(s.output, "DEFINE FATIGUE-RESULTS-DUMP asks for it again.").size(), 1u);
    EXPECT_TRUE(has(s.output, "Run R2 completed."));
    EXPECT_TRUE(lines_with(s.output, "Dump print of fatigue results for run R2").empty());
    EXPECT_FALSE(std::filesystem::exists(folder_ / "RESDmp.lis.bak"));
}

// The journal of the prints replays to the same files.
TEST_F(DumpPrintSession, JournalReplaysToTheSameFiles) {
    const auto first = run(std::string(kSaved1) + kDefine + "PRINT FATIGUE-RESULTS-DUMP R1 ELEMENT 5003\n");
    ASSERT_EQ(first.exit_status, 0) << first.output;
    ASSERT_TRUE(has(first.journal, "PRINT FATIGUE-RESULTS-DUMP")) << first.journal;
    const auto dmp = file("RESDmp.lis"), pex = file("RESPex.lis");
    const auto again = model_session::folder("dump_print_replay");
    copy_to(again);
    const auto replay = model_session::run(again, "PLATE", "NEW", first.journal + "FILE EXIT\n");
    ASSERT_EQ(replay.exit_status, 0) << replay.output;
    EXPECT_EQ(read_lines(again / "RESDmp.lis"), dmp);
    EXPECT_EQ(read_lines(again / "RESPex.lis"), pex);
}

// Hot spots: the print of both hot spots writes what the end of the run wrote; the
// print of one names its three positions by label and element.
TEST_F(DumpPrintSession, HotSpotsAreDumpedByName) {
    const std::string hot =
        "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE 'H1' 'first' NODE 1001 5001 NODE 1002 5001 NODE 1003 5002 "
        "SKIP CURRENT-SUPERELEMENT\n"
        "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE 'H2' 'second' NODE 1007 5003 NODE 1008 5003 NODE 1009 5004 "
        "SKIP CURRENT-SUPERELEMENT\n" +
        std::string(kDefine) + "RUN FATIGUE-CHECK RH 'hot' HOTSPOT-FATIGUE-CHECK YES ALL\n";
    const auto s = run(hot + "PRINT FATIGUE-RESULTS-DUMP RH HOTSPOT ( H1 H2 )\n");
    SCOPED_TRACE(s.output);
    ASSERT_EQ(s.exit_status, 0);
    EXPECT_EQ(lines_with(s.output, "Dump print of fatigue results for run RH completed").size(), 2u);
    for (const char* f : {"RESDmp.lis", "RESPex.lis"}) {
        SCOPED_TRACE(f);
        ASSERT_FALSE(file(f).empty());
        EXPECT_EQ(file(f), file(std::string(f) + ".bak"));
    }
    SetUp();
    const auto one = run(hot + "PRINT FATIGUE-RESULTS-DUMP RH HOTSPOT ( H2 )\n");
    SCOPED_TRACE(one.output);
    ASSERT_EQ(one.exit_status, 0);
    const std::string dmp = text_of(file("RESDmp.lis"));
    EXPECT_TRUE(has(dmp, "H O T S P O T S"));
    EXPECT_FALSE(has(dmp, "Hotspot: H1 "));
    const std::pair<const char*, const char*> positions[] = {{"Hot ", "5003"}, {"t/2 ", "5003"}, {"3t/2", "5004"}};
    for (const auto& [label, element] : positions) {
        EXPECT_TRUE(has(dmp, std::string(" Hotspot: H2") + std::string(10, ' ') + "  Position: " + label +
                                 "  Element:   " + element))
            << label;
        // The damage per position.
        EXPECT_TRUE(has(dmp, std::string(" Hotspot: H2        Position: ") + label + "  Element:   " + element)) << label;
    }
}

// "Old" appends the next print after the files of the one before; the stored form's
// moments rows give resTz = 2 pi sqrt(m0/m2) and the damage fractions of each
// position's sea states, and of its directions, sum to 1.
TEST_F(DumpPrintSession, OldAppendsAndTheStoredSectionsAgreeWithTheirColumns) {
    const auto s = run(std::string(kSaved1) + kDefine + "PRINT FATIGUE-RESULTS-DUMP R1 ELEMENT 5001\n" +
                       "DEFINE FATIGUE-RESULTS-DUMP 'RES' OLD ON ON ON ON ON ON 3 ON 3 OFF\n" +
                       "PRINT FATIGUE-RESULTS-DUMP R1 ELEMENT 5002\n");
    SCOPED_TRACE(s.output);
    ASSERT_EQ(s.exit_status, 0);
    const auto dmp = file("RESDmp.lis");
    std::size_t banners = 0, first_5002 = 0, last_5001 = 0;
    for (std::size_t i = 0; i < dmp.size(); ++i) {
        if (has(dmp[i], "RUN      : R1")) ++banners;
        if (has(dmp[i], "Element:    5001")) last_5001 = i;
        if (first_5002 == 0 && has(dmp[i], "Element:    5002")) first_5002 = i;
    }
    EXPECT_EQ(banners, 2u);
    EXPECT_LT(last_5001, first_5002);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "RESDmp.lis.bak"));

    enum class In { None, Moments, Damage, Directions } in = In::None;
    std::size_t moment_rows = 0;
    std::vector<double> sums, direction_sums;
    for (const std::string& l : dmp) {
        if (l.rfind("  Sea Dir        m0", 0) == 0) {
            in = In::Moments;
            continue;
        }
        if (l.rfind("  Sea        Hs", 0) == 0) {
            in = In::Damage;
            sums.push_back(0.0);
            continue;
        }
        if (l.rfind("   Dir       Angle        Prob", 0) == 0) {
            in = In::Directions;
            direction_sums.push_back(0.0);
            continue;
        }
        if (l.find_first_not_of(' ') == std::string::npos) {
            in = In::None;
            continue;
        }
        std::istringstream row(l);
        std::vector<double> v;
        for (double x; row >> x;) v.push_back(x);
        if (in == In::Moments && v.size() == 9) {
            ++moment_rows;
            if (v[4] > 0) {
                EXPECT_NEAR(v[6], 6.2831855 * std::sqrt(v[2] / v[4]), 2e-3 * v[6]) << l;
            }
        } else if (in == In::Damage && v.size() == 7) {
            sums.back() += v[5];
        } else if (in == In::Directions && v.size() == 6) {
            direction_sums.back() += v[4];
        }
    }
    EXPECT_GT(moment_rows, 0u);
    ASSERT_FALSE(sums.empty());
    for (double f : sums) EXPECT_NEAR(f, 1.0, 2e-3);
    ASSERT_EQ(direction_sums.size(), sums.size());
    for (double f : direction_sums) EXPECT_NEAR(f, 1.0, 2e-3);
}

}  // namespace
