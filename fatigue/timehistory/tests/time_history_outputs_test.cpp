// fatigue/timehistory/tests/time_history_outputs_test.cpp
//
// The lines of the time-history check's output, field by field: the time-stress line
// (its positions for one and eight check points, a time beyond the field, an element
// number beyond five digits, the CSV separator) and the range block (sorted and
// unsorted, one range, none, its summary lines); and the fatigue stress of a sample.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "fatigue/timehistory/time_history_check.hpp"
#include "fatigue/timehistory/time_history_outputs.hpp"

namespace {

using timehistory::range_block_lines;
using timehistory::RangeBlock;
using timehistory::time_stress_line;

// The text of positions from..to (from 1) of a line.
std::string at(const std::string& line, std::size_t from, std::size_t to) {
    return from - 1 < line.size() ? line.substr(from - 1, to - from + 1) : std::string();
}

TEST(TimeStressLine, FieldsStandWhereTheHeadingNumbersThePoints) {
    const std::vector<float> eight = {1.0f, -2.0f, 3.5e8f, -4.25e-3f, 0.0f, 6.0f, 7.0f, 8.0f};
    const std::string line = time_stress_line(5001, "     101", 12.5f, eight, ' ');
    // "5001" from 2, the name after one blank (L = 14), the time in 19..28.
    EXPECT_EQ(at(line, 1, 14), " 5001      101");
    EXPECT_EQ(at(line, 19, 28), "   12.5000");
    for (std::size_t j = 1; j <= 8; ++j) EXPECT_EQ(line[11 * j + 33 - 2], ' ') << j;
    EXPECT_EQ(at(line, 44, 53), " 1.000E+00");
    EXPECT_EQ(at(line, 55, 64), "-2.000E+00");
    EXPECT_EQ(at(line, 66, 75), " 3.500E+08");
    EXPECT_EQ(at(line, 77, 86), "-4.250E-03");
    EXPECT_EQ(line.size(), 130u);  // the eighth field ends at 130
    EXPECT_EQ(time_stress_line(5001, "     101", 12.5f, std::vector<float>{1.0f}, ' ').size(), 53u);
}

TEST(TimeStressLine, SeparatorsOfTheCsvFile) {
    const std::string line = time_stress_line(7, "LC1     ", 1.0f, std::vector<float>{1.0f, 2.0f}, ';');
    // "7;LC1" from 2 (L = 6), ";" at L + 1 and L + 15, between the stresses at 11j + 43.
    EXPECT_EQ(at(line, 1, 7), " 7;LC1;");
    EXPECT_EQ(line[20], ';');
    EXPECT_EQ(line[54 - 1], ';');
    EXPECT_EQ(line.find(';', 55), std::string::npos);
    // A blank name leaves the separators next to each other.
    EXPECT_EQ(at(time_stress_line(7, "        ", 1.0f, std::vector<float>{1.0f}, ';'), 1, 4), " 7;;");
}

TEST(TimeStressLine, LargeTimesAndElementNumbers) {
    const std::string late = time_stress_line(5001, "     101", 100000.0f, std::vector<float>{1.0f}, ' ');
    EXPECT_EQ(at(late, 19, 28), "**********");
    const std::string big = time_stress_line(123456, "     101", 1.0f, std::vector<float>{1.0f}, ' ');
    EXPECT_EQ(at(big, 1, 7), " 123456");
}

RangeBlock block(std::span<const float> ranges, bool sorted) {
    RangeBlock b;
    b.element = 5001;
    b.last_case = "     256";
    b.point = 3;
    b.ranges = ranges;
    b.sorted = sorted;
    b.window_length = 128.0;
    b.exposure = 631152000.0;
    b.damage = 0.125;
    return b;
}

TEST(RangeBlock, SortedBlockListsTheRangesFromTheLargest) {
    const std::vector<float> ranges = {2.0e8f, 5.0e8f, 1.0e8f, 4.0e8f};
    const auto lines = range_block_lines(block(ranges, true), ' ');
    ASSERT_EQ(lines.size(), 12u + 4u);
    EXPECT_EQ(lines[0], "Rainflow counting stress ranges sorted:");
    EXPECT_EQ(lines[1].substr(0, 43), "Printed for selected stress points Pos:  3 ");
    EXPECT_EQ(lines[1].size(), 132u);
    EXPECT_EQ(lines[2], std::string(44, '-'));
    EXPECT_EQ(lines[3], "Element     LCs  Pos  Range order  Stress Range");
    EXPECT_EQ(lines[4], " 5001       256   3      1        5.00000000E+08");
    EXPECT_EQ(lines[5], " 5001       256   3      2        4.00000000E+08");
    EXPECT_EQ(lines[7], " 5001       256   3      4        1.00000000E+08");
    EXPECT_EQ(lines[8], std::string(132, ' '));
    EXPECT_EQ(lines[9].substr(0, 36), "Number of stress cycles:           4");
    EXPECT_EQ(lines[10].substr(0, 43), "-Time series length:              1.280E+02");
    EXPECT_EQ(lines[11].substr(0, 43), "-Fatigue duration:                6.312E+08");
    EXPECT_EQ(lines[12].substr(0, 43), "-Fatigue damage:                  1.250E-01");
    // The window's seconds per counted cycle.
    EXPECT_EQ(lines[13].substr(0, 43), "-Mean zero upcrossing period:     3.200E+01");
    for (std::size_t k : {9u, 10u, 11u, 12u, 13u}) EXPECT_EQ(lines[k].size(), 132u) << k;
    EXPECT_EQ(lines[14], "");
    EXPECT_EQ(lines[15], std::string(44, '-'));
}

TEST(RangeBlock, UnsortedSingleAndEmptyBlocks) {
    const std::vector<float> two = {2.0e8f, 5.0e8f};
    auto lines = range_block_lines(block(two, false), ';');
    EXPECT_EQ(lines[0], "Rainflow counting stress ranges unsorted:");
    EXPECT_EQ(lines[3], "Element ;  LCs ; Pos ; Stress Range");
    EXPECT_EQ(lines[4], " 5001;      256;  3   ;  2.00000000E+08");
    EXPECT_EQ(lines[5], " 5001;      256;  3   ;  5.00000000E+08");
    // One counted range is one cycle, listed.
    const std::vector<float> one = {3.0e8f};
    lines = range_block_lines(block(one, true), ' ');
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[4], " 5001       256   3      1        3.00000000E+08");
    EXPECT_EQ(lines[6].substr(0, 36), "Number of stress cycles:           1");
    // No cycle: no rows, the count 0 and a period of 0.
    lines = range_block_lines(block({}, true), ' ');
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[5].substr(0, 36), "Number of stress cycles:           0");
    EXPECT_EQ(lines[9].substr(0, 43), "-Mean zero upcrossing period:     0.000E+00");
    // The element number beyond five digits fills its field with stars.
    RangeBlock big = block(one, true);
    big.element = 123456;
    EXPECT_EQ(range_block_lines(big, ' ')[4].substr(0, 5), "*****");
}

TEST(SampleFatigueStress, SignedPrincipalStressOfLargestMagnitude) {
    struct Case {
        const char* name;
        std::array<float, 6> s;  // SXX, SYY, SZZ, SXY, SZX, SYZ
        bool shell;
        float value;
    };
    for (const Case& c : {
             Case{"tension", {100, 0, 0, 0, 0, 0}, true, 100.0f},
             // A compressed shell keeps its sign: a fully reversed stress has its full range.
             Case{"compression", {-100, 0, 0, 0, 0, 0}, true, -100.0f},
             Case{"small compression", {-0.5f, 0, 0, 0, 0, 0}, true, -0.5f},
             Case{"biaxial", {30, -80, 0, 0, 0, 0}, true, -80.0f},
             Case{"pure shear", {0, 0, 0, 50, 0, 0}, true, 50.0f},
             // A shell takes its in-plane stresses only.
             Case{"out of plane", {10, 0, 500, 0, 0, 0}, true, 10.0f},
             Case{"solid out of plane", {10, 0, -500, 0, 0, 0}, false, -500.0f},
             Case{"zero", {0, 0, 0, 0, 0, 0}, true, 0.0f},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(timehistory::sample_fatigue_stress(c.s, c.shell), c.value, 1e-4f * std::max(1.0f, std::fabs(c.value)));
    }
}

}  // namespace
