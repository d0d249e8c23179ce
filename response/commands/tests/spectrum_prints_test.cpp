// response/commands/tests/spectrum_prints_test.cpp
//
// The prints of response-spectrum statistics, cross spectra and second-order transfer
// functions, compared whole with the expected files of tests/data (set
// TARVIK_SHOW_PRINT to see a print).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "environment/library/tests/screen_print.hpp"
#include "response/commands/spectrum_prints.hpp"
#include "response/commands/tests/commands_fixture.hpp"
#include "response/stores/transfer_functions.hpp"

namespace {

std::vector<std::string> expected_file(const std::string& name) {
    std::vector<std::string> out;
    std::ifstream in(std::filesystem::path(TARVIK_SOURCE_DIR) / "response/commands/tests/data" / name);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

class SpectrumPrints : public commands_test::CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        env_test::start_screen_print(screen_);
    }
    void TearDown() override {
        env_test::stop_screen_print();
        CommandsTest::TearDown();
    }
    static void setting(const char* key, std::int32_t value) {
        std::int32_t st = 0;
        HXCRIC(key, value, " ", st);
        HXCHIC(key, value);
    }
    void expect_print(const std::string& file) {
        if (std::getenv("TARVIK_SHOW_PRINT"))
            for (const auto& l : screen_) std::printf("print| %s\n", l.c_str());
        const auto expected = expected_file(file);
        ASSERT_FALSE(expected.empty()) << file;
        ASSERT_EQ(screen_.size(), expected.size()) << file;
        for (std::size_t i = 0; i < screen_.size(); ++i) EXPECT_EQ(screen_[i], expected[i]) << file << " line " << i + 1;
    }
    // Phase 1, phase 2 for each number, phase 3; the statuses of phase 2 in order.
    static std::vector<std::int32_t> print_spectra(std::int32_t kind, const std::vector<std::int32_t>& numbers) {
        std::int32_t st = 5;
        RSPSPC(1, kind, 0, st);
        EXPECT_EQ(st, 0);
        std::vector<std::int32_t> out;
        for (std::int32_t n : numbers) {
            st = 5;
            RSPSPC(2, kind, n, st);
            out.push_back(st);
        }
        RSPSPC(3, kind, 0, st);
        return out;
    }
    std::vector<std::string> screen_;
};

// Two response spectra, the second with m0 = 0 (significant response 0); a number
// with no record fails and prints nothing for it.
TEST_F(SpectrumPrints, ResponseSpectrumStatisticsWithAZeroSpectrum) {
    setting("PRINT ORIENT", 1);
    put_function("IRS    1", "RES-SPC-AUTO", {3, 0.25f, 0.2f, 0.3f, 0.5f, 0.1f, 5.735f, 0, 0, 0}, {0.5f, 1.0f, 1.5f},
                 {0.1f, 0.2f, 0.1f});
    put_function("IRS    2", "RES-SPC-AUTO", {3, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0}, {0.5f, 1.0f, 1.5f},
                 {0.0f, 0.0f, 0.0f});
    const auto statuses = print_spectra(1, {1, 2, 3});
    ASSERT_EQ(statuses.size(), 3u);
    EXPECT_EQ(statuses[0], 0);
    EXPECT_EQ(statuses[1], 0);
    EXPECT_NE(statuses[2], 0);
    expect_print("response_spectra_wide.lis");
}

// Cross spectra in the narrow layout (no description), with the current body's line
// of a model of several bodies.
TEST_F(SpectrumPrints, CrossSpectraNarrowWithTheCurrentBody) {
    setting("PRINT ORIENT", 2);
    setting("MULTIPLE BODY", 1);
    put_function("IRC    1", "RES-SPC-CROSS", {3, 0.125f, 0.5f, 0.25f, 0.5f, 0, 0, 0, 0, 0}, {0.5f, 1.0f, 1.5f},
                 {0.1f, 0.2f, 0.1f});
    put_function("IRC    2", "RES-SPC-CROSS", {3, -0.5f, -1.0f, 0.5f, 0.5f, 0, 0, 0, 0, 0}, {0.5f, 1.0f, 1.5f},
                 {-0.1f, -0.2f, -0.1f});
    const auto statuses = print_spectra(2, {1, 2});
    EXPECT_EQ(statuses, (std::vector<std::int32_t>{0, 0}));
    expect_print("cross_spectra_narrow.lis");
}

// A phase outside 1 to 3 fails.
TEST_F(SpectrumPrints, AnUnknownPhaseFails) {
    std::int32_t st = 0;
    RSPSPC(4, 1, 1, st);
    EXPECT_EQ(st, -1);
    RSPTRF(0, "FSUM", 0, 90, 0, st);
    EXPECT_EQ(st, -1);
}

// A sum-frequency transfer function with ABSCISSA AXIS 2 and PRINT ORIENT 1: the
// periods first, the frequency and wave-length pairs at the end; the amplitude and
// phase of a value below the threshold print as 0. An unknown name fails.
TEST_F(SpectrumPrints, SecondOrderTransferFunctionByPeriods) {
    setting("PRINT ORIENT", 1);
    setting("ABSCISSA AXIS", 2);
    std::string t = "EXCIT-FOR-SUM   ", text = stores_test::lines3("Sum force");
    std::int32_t cpx = 1, st = 0;
    float depth = 0;
    RS2TCA("PUT", "FSUM", t, text, cpx, depth, st);
    ASSERT_EQ(st, 0);
    std::vector<float> w1 = {0.5f, 1.0f, 0.5f, 1.0f}, w2 = {0.5f, 0.5f, 1.0f, 1.0f}, re = {1, 0, -1, 0},
                       im = {0, 1, 0, 0};
    std::int32_t n = 4;
    RS2TDS("FSUM", 0.0f, 90.0f, 0.0f, n, w1, w2, re, im, st);
    ASSERT_EQ(st, 0);
    RSPTRF(1, "FSUM", 0, 90, 0, st);
    EXPECT_EQ(st, 0);
    RSPTRF(2, "FSUM", 0, 90, 0, st);
    EXPECT_EQ(st, 0);
    RSPTRF(2, "NONE", 0, 90, 0, st);
    EXPECT_NE(st, 0);
    RSPTRF(3, "FSUM", 0, 90, 0, st);
    expect_print("second_order_axis2_wide.lis");
}

}  // namespace
