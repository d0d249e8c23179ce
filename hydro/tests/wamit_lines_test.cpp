// hydro/tests/wamit_lines_test.cpp
//
// The free-format reading of WAMIT lines: separators, Fortran exponents, a read
// continued on the next lines with the rest of the last line dropped, blank lines,
// the end of the file, and what is not numbers; a line read on its own.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "hydro/tests/wamit_fixture.hpp"
#include "hydro/wamit_lines.hpp"

namespace {

using hydro::LineRead;
using wamit_test::WamitTest;

class Lines : public WamitTest {};

TEST_F(Lines, ReadsOfThreeNumbers) {
    struct Case {
        std::string text;
        std::vector<LineRead> reads;
        std::vector<std::array<double, 3>> values;  // of each read of values
        std::vector<std::int64_t> lines;             // the line number after each read
    };
    const Case cases[] = {
        {"1 2 3\n4,5,6\n", {LineRead::kValues, LineRead::kValues, LineRead::kEnd}, {{1, 2, 3}, {4, 5, 6}}, {1, 2, 2}},
        {"1.5D+01 -2E-1 3\n", {LineRead::kValues}, {{15, -0.2, 3}}, {1}},
        // A line of fewer numbers continues; the rest of the next line is dropped.
        {"1\n2 3 99 98\n7 8 9\n", {LineRead::kValues, LineRead::kValues}, {{1, 2, 3}, {7, 8, 9}}, {2, 3}},
        {"\n   \n1 2 3\n", {LineRead::kValues, LineRead::kEnd}, {{1, 2, 3}}, {3, 3}},
        {"1 2 3 4 5\n", {LineRead::kValues, LineRead::kEnd}, {{1, 2, 3}}, {1, 1}},
        {"1 2\n", {LineRead::kBad}, {}, {1}},          // the end of the file inside a read
        {"1 two 3\n", {LineRead::kBad}, {}, {1}},
        {"1 2 nan\n", {LineRead::kBad}, {}, {1}},
        {"1 2 1E39\n", {LineRead::kBad}, {}, {1}},
        {"", {LineRead::kEnd}, {}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        put(36, "lines.txt", c.text);
        hydro::WamitFile file(36);
        std::size_t got = 0;
        for (std::size_t k = 0; k < c.reads.size(); ++k) {
            std::array<double, 3> v{};
            EXPECT_EQ(file.read(v), c.reads[k]) << k;
            if (c.reads[k] == LineRead::kValues) {
                EXPECT_EQ(v, c.values[got++]) << k;
            }
            EXPECT_EQ(file.line(), c.lines[k]) << k;
        }
        platform::close_unit(36);
    }
}

TEST_F(Lines, ALineReadOnItsOwnCountsItsNumbers) {
    put(36, "alone.txt", "-1 1 2 0.5\n\n10 1 2 0.5 0.25 77\nx 1\n");
    hydro::WamitFile file(36);
    std::array<double, 5> v{};
    std::int32_t n = 0;
    EXPECT_EQ(file.read_alone(v, n), LineRead::kValues);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(v, (std::array<double, 5>{-1, 1, 2, 0.5, 0}));
    EXPECT_EQ(file.read_alone(v, n), LineRead::kValues);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(file.line(), 3);
    EXPECT_EQ(file.read_alone(v, n), LineRead::kBad);
    EXPECT_EQ(file.read_alone(v, n), LineRead::kEnd);
    std::int32_t io = 0;
    ASSERT_TRUE(file.rewind(io));
    EXPECT_EQ(file.count_lines(), 4);
    EXPECT_NE(file.name().find("alone.txt"), std::string::npos);
}

}  // namespace
