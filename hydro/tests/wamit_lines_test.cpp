// hydro/tests/wamit_lines_test.cpp
//
// The free-format reading of WAMIT lines: separators, Fortran exponents, one line per
// read (a line of fewer numbers is short, never completed from the next; numbers
// beyond the read's are ignored), blank lines, the end of the file, and what is not
// numbers, each short or unreadable line noted as damage; a line read on its own;
// the WAMIT files found whatever the case of their extensions.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hydro/tests/wamit_fixture.hpp"
#include "hydro/wamit_lines.hpp"
#include "hydro/worker_support.hpp"
#include "services/messages/message_module.hpp"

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
        // A line of fewer numbers is short: the next line is a read of its own, and its
        // numbers beyond the three asked for are ignored.
        {"1\n2 3 99 98\n7 8 9\n", {LineRead::kShort, LineRead::kValues, LineRead::kValues, LineRead::kEnd},
         {{2, 3, 99}, {7, 8, 9}}, {1, 2, 3, 3}},
        {"\n   \n1 2 3\n", {LineRead::kValues, LineRead::kEnd}, {{1, 2, 3}}, {3, 3}},
        {"1 2 3 4 5\n", {LineRead::kValues, LineRead::kEnd}, {{1, 2, 3}}, {1, 1}},
        {"1 2\n", {LineRead::kShort, LineRead::kEnd}, {}, {1, 1}},
        {"1 2 /\n", {LineRead::kShort}, {}, {1}},    // a slash ends the numbers of the line
        {"1 two 3\n", {LineRead::kBad}, {}, {1}},
        {"1 2 nan\n", {LineRead::kBad}, {}, {1}},
        {"1 2 1E39\n", {LineRead::kBad}, {}, {1}},
        {"", {LineRead::kEnd}, {}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        put(36, "lines.txt", c.text);
        hydro::wamit_damage() = {};
        hydro::WamitFile file(36);
        std::size_t got = 0;
        bool damaged = false;
        for (std::size_t k = 0; k < c.reads.size(); ++k) {
            std::array<double, 3> v{};
            EXPECT_EQ(file.read(v), c.reads[k]) << k;
            if (c.reads[k] == LineRead::kValues) {
                EXPECT_EQ(v, c.values[got++]) << k;
            }
            damaged = damaged || c.reads[k] == LineRead::kShort || c.reads[k] == LineRead::kBad;
            EXPECT_EQ(file.line(), c.lines[k]) << k;
        }
        EXPECT_EQ(hydro::wamit_damage().found, damaged);
        platform::close_unit(36);
    }
}

TEST_F(Lines, AShortLineKeepsWhatItHoldsAndItsMessageNamesWhatItLacks) {
    put(36, "short.3", "10.0 0.0 1 1.2 -24.2 1.11\n10.0 0.0 2 2.3 -25.3 2.11 -1.0\n");
    hydro::WamitFile file(36);
    std::array<double, 7> v{};
    ASSERT_EQ(file.read(v), LineRead::kShort);
    EXPECT_EQ(file.count(), 6);
    EXPECT_EQ(v, (std::array<double, 7>{10, 0, 1, 1.2, -24.2, 1.11, 0}));
    hydro::detail_damaged(file, hydro::kFirstOrderFields);
    MSGUSE(2);
    EXPECT_TRUE(shown("Line 1 of "));
    EXPECT_TRUE(shown("short.3\n"));
    EXPECT_TRUE(shown("holds fewer than seven numbers."));
    EXPECT_TRUE(shown("It lacks the imaginary part."));
    messages_.clear();
    ASSERT_EQ(file.read(v), LineRead::kValues);
    EXPECT_EQ(v[6], -1.0);
    platform::close_unit(36);
    put(36, "short.1", "10.0 1 1\n");
    hydro::WamitFile matrix(36);
    std::array<double, 5> m{};
    std::int32_t n = 0;
    ASSERT_EQ(matrix.read_alone(m, n), LineRead::kValues);
    hydro::detail_short(matrix, hydro::kMatrixFields);
    MSGUSE(2);
    EXPECT_TRUE(shown("short.1\n"));
    EXPECT_TRUE(shown("holds fewer than five numbers."));
    EXPECT_TRUE(shown("It lacks the added mass and damping."));
    platform::close_unit(36);
}

TEST_F(Lines, AWamitFileIsFoundWhateverTheCaseOfItsExtensionTheSpelledFormFirst) {
    struct Case {
        std::vector<std::string> files;
        std::string asked, found;
    };
    const Case cases[] = {
        {{"set.GDF", "set.gdf"}, ".GDF", ".GDF"},
        {{"set.gdf"}, ".GDF", ".gdf"},
        {{"set.Gdf", "set.GdF"}, ".GDF", ".GdF"},
        {{"set.Gdf", "set.gdf"}, ".GDF", ".gdf"},
        {{"set.FPT"}, ".fpt", ".FPT"},
        {{"SET.gdf", "set.gdfx"}, ".GDF", ".GDF"},  // the name keeps its case; nothing found
        {{"set.3"}, ".3", ".3"},
        {{}, ".4", ".4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked + " " + c.found);
        std::filesystem::remove_all(dir_ / "find");
        std::filesystem::create_directories(dir_ / "find");
        for (const std::string& f : c.files) std::ofstream(dir_ / "find" / f) << "title\n 1.0 9.81\n";
        const std::string prefix = (dir_ / "find").string() + "/";
        EXPECT_EQ(hydro::found_extension(prefix, "set", c.asked), c.found);
        hydro::InputFile file(36, prefix, "set", c.asked);
        EXPECT_EQ(file.open(), std::filesystem::exists(dir_ / "find" / ("set" + c.found)));
        EXPECT_EQ(file.extension(), c.found);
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
