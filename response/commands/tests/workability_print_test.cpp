// response/commands/tests/workability_print_test.cpp
//
// RSPWOR against expected files: twelve directions printed in two blocks of six
// (PRINT ORIENT 2), totals above 1 under "Occurence" and the others under
// "Probability", the stored shares shown as percentages, the combination under
// "Combined" after its dash row; a single variable without "Combined" and all the
// directions in one block (PRINT ORIENT 3); a missing analysis fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "environment/library/tests/screen_print.hpp"
#include "response/commands/tests/commands_fixture.hpp"
#include "response/commands/workability_print.hpp"
#include "response/stores/result_stores.hpp"

namespace {

std::vector<std::string> expected_file(const std::string& name) {
    std::vector<std::string> out;
    std::ifstream in(std::filesystem::path(TARVIK_SOURCE_DIR) / "response/commands/tests/data" / name);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

class WorkabilityPrint : public commands_test::CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        env_test::start_screen_print(screen_);
    }
    void TearDown() override {
        env_test::stop_screen_print();
        CommandsTest::TearDown();
    }
    static void orient(std::int32_t value) {
        std::int32_t st = 0;
        HXCRIC("PRINT ORIENT", value, " ", st);
        HXCHIC("PRINT ORIENT", value);
    }
    void expect_print(const std::string& file) {
        if (std::getenv("TARVIK_SHOW_PRINT"))
            for (const auto& l : screen_) std::printf("print| %s\n", l.c_str());
        const auto expected = expected_file(file);
        ASSERT_FALSE(expected.empty()) << file;
        ASSERT_EQ(screen_.size(), expected.size()) << file;
        for (std::size_t i = 0; i < screen_.size(); ++i) EXPECT_EQ(screen_[i], expected[i]) << file << " line " << i + 1;
    }
    // An analysis of N directions 0, 30, ... with the scatter diagrams NS1, NS2, ...;
    // direction k has the total 1000 + 250 k, every third one a probability 0.35.
    static void analysis(const std::string& name, std::int32_t n, const std::vector<std::string>& variables) {
        std::string text = "Workability of the ship in the northern North Sea, all seasons of the year";
        text.resize(72, ' ');
        std::vector<float> dirs, occ;
        std::vector<std::string> scatters;
        for (std::int32_t k = 0; k < n; ++k) {
            dirs.push_back(30.0f * float(k));
            occ.push_back(k % 3 == 2 ? 0.35f : 1000.0f + 250.0f * float(k));
            scatters.push_back("NS" + std::to_string(k + 1));
        }
        std::int32_t count = n, st = 0;
        RSWACA("PUT", name, text, count, dirs, scatters, occ, st);
        ASSERT_EQ(st, 0);
        float level = 1.5f;
        for (const std::string& v : variables) {
            std::vector<float> shares;
            for (std::int32_t k = 0; k < n; ++k) shares.push_back(1.0f - 0.05f * float(k) - (v == "PITCH" ? 0.1f : 0.0f));
            if (v == "WAA_COMB")
                for (std::int32_t k = 0; k < n; ++k) shares[k] = 0.5f - 0.025f * float(k);
            RSWADS(name, v, level, n, shares, st);
            ASSERT_EQ(st, 0);
            level += 0.5f;
        }
    }
    std::vector<std::string> screen_;
};

TEST_F(WorkabilityPrint, TwelveDirectionsInTwoBlocksWithTheCombination) {
    orient(2);
    analysis("WORK1", 12, {"HEAVE", "PITCH", "WAA_COMB"});
    std::int32_t st = 9;
    RSPWOR("WORK1", st);
    EXPECT_EQ(st, 0);
    expect_print("workability_two_blocks.txt");
}

TEST_F(WorkabilityPrint, SingleVariableAllDirectionsInOneBlock) {
    orient(3);
    analysis("WORK2", 4, {"HEAVE"});
    std::int32_t st = 9;
    RSPWOR("WORK2", st);
    EXPECT_EQ(st, 0);
    expect_print("workability_one_block.txt");
    // An analysis that is not there prints nothing and fails.
    screen_.clear();
    shown_.clear();
    RSPWOR("NOSUCH", st);
    EXPECT_EQ(st, -1);
    EXPECT_TRUE(screen_.empty());
    EXPECT_TRUE(shown_line("Workability analysis named NOSUCH   does not exist"));
}

}  // namespace
