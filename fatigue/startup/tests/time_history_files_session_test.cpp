// fatigue/startup/tests/time_history_files_session_test.cpp
//
// The time-stress lines and rainflow range blocks of time-history runs against
// expected files: both dump switches on eight check points of two elements whose
// numbers pass 99999, over times that pass 100000 s, with a second load case of a
// single range; the range switch alone, unsorted, on one check point with the ".csv"
// copy of a run printed to a semicolon file; the time-stress lines alone, which the
// worst-point choice writes for every check point as the all-points choice does,
// with the damage dump's line of the element.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "time_history_model_fixture.hpp"

namespace {

using namespace th_session;

std::vector<std::string> lines_of(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

std::filesystem::path expected_file(const std::string& name) {
    return std::filesystem::path(TARVIK_SOURCE_DIR) / "fatigue/startup/tests/data" / name;
}

void expect_same(const std::filesystem::path& got, const std::string& want) {
    SCOPED_TRACE(want);
    // TARVIK_WRITE_EXPECTED=folder keeps the files written, for a person to read.
    if (const char* keep = std::getenv("TARVIK_WRITE_EXPECTED"))
        std::filesystem::copy_file(got, std::filesystem::path(keep) / want,
                                   std::filesystem::copy_options::overwrite_existing);
    const auto a = lines_of(got), b = lines_of(expected_file(want));
    ASSERT_FALSE(b.empty());
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "line " << i + 1;
}

constexpr double kA = 1.0e8;

TEST(TimeHistoryFiles, BothSwitchesOnEightPointsOfTwoElements) {
    // Two 4-node shells numbered 99999 and 100000, stresses growing by 10 % per
    // stress point and by 50 % from the first element to the second. The first load
    // case: eight steps of 1 s from 99996 s, two whole periods of a sine of 100 MPa
    // about 20 MPa (two equal ranges); the second: one period of 50 MPa in four steps.
    interface::ModelOptions o = model({series(0.0, 8, 1.0, {constant(2.0e7), sine(kA, 4.0)}, 99996.0),
                                       series(90.0, 4, 1.0, {sine(kA / 2, 4.0)})});
    o.nx = 2;
    o.element_offset = 99998;
    o.point_gain = 0.1;
    o.element_gain = 0.5;
    const auto folder = write_model("th_files_both", o);
    const auto s = run(folder, opening() + "DEFINE FATIGUE-RESULTS-DUMP 'TH' NEW OFF ALL-HOTSPOTS SORTED\n"
                                           "RUN FATIGUE-CHECK R1 'both' ELEMENT-FATIGUE-CHECK NO ALL\n");
    ASSERT_TRUE(has(s.output, "Run R1 completed.")) << s.output;
    EXPECT_EQ(s.exit_status, 0);
    expect_same(folder / "THDmp.TMS", "th_both_switches.tms");
    EXPECT_FALSE(std::filesystem::exists(folder / "THDmp.DMP"));
    EXPECT_FALSE(std::filesystem::exists(folder / "THDmp.csv"));
}

TEST(TimeHistoryFiles, RangesAloneOnOnePointWithTheSemicolonCopy) {
    // The top side's centre of one shell; the history's ranges in the order counted
    // differ from their sorted order; the second load case has a single range.
    interface::ModelOptions o = model({series(0.0, 16, 0.5, {sine(kA, 4.0), sine(kA / 4, 1.0)}),
                                       series(90.0, 4, 0.5, {sine(kA / 2, 2.0)})});
    o.level_coordinates = true;
    const auto folder = write_model("th_files_ranges", o);
    const auto s = run(folder, opening() + "SET PRINT CSV-FILE 60 24 './' 'RESULTS' LANDSCAPE\n"
                                           "CREATE FATIGUE-CHECK-POINTS ELEMENT-CHECK CENTRE-STRESS-POINTS +Z-SIDE "
                                           "CURRENT-SUPERELEMENT\n"
                                           "DEFINE FATIGUE-RESULTS-DUMP 'TH' NEW OFF OFF UNSORTED\n"
                                           "RUN FATIGUE-CHECK R1 'ranges' ELEMENT-FATIGUE-CHECK NO ALL\n");
    ASSERT_TRUE(has(s.output, "Run R1 completed.")) << s.output;
    EXPECT_EQ(s.exit_status, 0);
    expect_same(folder / "THDmp.TMS", "th_ranges_alone.tms");
    expect_same(folder / "THDmp.csv", "th_ranges_alone.csv");
}

TEST(TimeHistoryFiles, TimeStressLinesAloneAndTheDamageLine) {
    interface::ModelOptions o = model({series(0.0, 8, 0.25, {sine(kA, 1.0)})});
    o.point_gain = 0.1;
    const auto folder = write_model("th_files_worst", o);
    const auto s = run(folder, opening() + "DEFINE FATIGUE-RESULTS-DUMP 'TH' NEW ON WORST-HOTSPOT OFF\n"
                                           "RUN FATIGUE-CHECK R1 'worst' ELEMENT-FATIGUE-CHECK NO ALL\n");
    ASSERT_TRUE(has(s.output, "Run R1 completed.")) << s.output;
    expect_same(folder / "THDmp.TMS", "th_time_stress_alone.tms");
    expect_same(folder / "THDmp.DMP", "th_time_stress_alone.dmp");
}

// A time-history run whose results are saved writes its time-history files as it
// goes on and no dump of stored results; PRINT FATIGUE-RESULTS-DUMP of it finds no
// dump section on (the stochastic sections of a time-history model cannot be asked
// for) and is refused, the run's files left as they were.
TEST(TimeHistoryFiles, TheDumpPrintOfATimeHistoryRunIsRefused) {
    const auto folder = write_model("th_files_saved", model({series(0.0, 16, 0.5, {sine(kA, 4.0)})}));
    const BatchInput batch;
    const auto s = run(folder, opening() + kRangeDump +
                                   "RUN FATIGUE-CHECK R1 'saved' ELEMENT-FATIGUE-CHECK YES ALL\n"
                                   "PRINT FATIGUE-RESULTS-DUMP R1 ELEMENT DEFAULT\n");
    ASSERT_TRUE(has(s.output, "Run R1 completed.")) << s.output;
    EXPECT_FALSE(has(s.output, "at its end failed")) << s.output;
    EXPECT_TRUE(has(s.output, "No print options turned on. Use command DEFINE FATIGUE-RESULTS-DUMP")) << s.output;
    EXPECT_EQ(s.exit_status, 1);
    EXPECT_TRUE(s.open_units.empty());
    EXPECT_FALSE(blocks(folder / "THDmp.TMS").empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "THDmp.TMS.bak"));
    EXPECT_FALSE(std::filesystem::exists(folder / "RESDmp.lis"));
}

}  // namespace
