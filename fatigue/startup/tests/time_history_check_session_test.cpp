// fatigue/startup/tests/time_history_check_session_test.cpp
//
// RUN FATIGUE-CHECK of the time-history check on generated time-domain files whose
// histories are given by formula, against the closed forms: a sampled sine of
// amplitude A with k whole periods in the window counts k ranges of 2A, about a mean
// above A and fully reversed alike, over the whole series, half of it and every
// second step; two blocks of two amplitudes on a two-slope curve; a stress scaling
// factor; the K-factors; the exposure-time options with the one-second floor; and
// more cycles than 32 bits count. Damage and cycles are read from the usage rows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "time_history_model_fixture.hpp"

namespace {

using namespace th_session;

constexpr double kYear = 31536000.0;

// Miner's damage of k cycles of range S on the curve of slope m and log a.
double miner(double k, double S, double m, double log_a) { return k * std::pow(S, m) / std::pow(10.0, log_a); }

struct Expected {
    double damage = 0.0;
    double cycles = 0.0;
};

void expect_usage(const std::filesystem::path& folder, const Expected& e, const std::string& output) {
    const auto u = usages(folder);
    ASSERT_EQ(u.size(), 1u) << output;
    const Usage& x = u.begin()->second;
    EXPECT_NEAR(x.damage, e.damage, 2e-5 * e.damage) << output;
    EXPECT_NEAR(x.cycles, e.cycles, 2e-6 * e.cycles + 0.5) << output;
}

// A sine of amplitude 100 MPa and period 4 s sampled every 0.5 s over 32 s: eight
// whole periods of eight samples, peaks and troughs among the samples.
constexpr double kA = 1.0e8;

TEST(TimeHistoryClosedForms, WholePeriodsOfASineCountTheirRanges) {
    struct Case {
        const char* name;
        double mean;
        const char* window;    // DEFINE TIME-HISTORY-FATIGUE-TIME after the option
        double periods;        // whole periods in the window
        double seconds;        // n dTm, the window's length
        double m = 3.0;        // the curve's slope
    };
    const Case cases[] = {
        {"about a mean above the amplitude", 3.0e8, "0 31.5 1", 8, 32.0},
        {"fully reversed on a shell", 0.0, "0 31.5 1", 8, 32.0},
        {"half the series", 0.0, "0 15.5 1", 4, 16.0},
        {"every second step", 0.0, "0 31.5 2", 8, 32.0},
        {"a slope of 2, every second step", 1.0e8, "0 31.5 2", 8, 32.0, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = write_model("th_sine", model({series(0.0, 64, 0.5, {constant(c.mean), sine(kA, 4.0)})}));
        const auto s = run(folder, opening(c.m, 12.0) + kRangeDump + "DEFINE TIME-HISTORY-FATIGUE-TIME UNIT-YEAR " +
                                       c.window + "\nRUN FATIGUE-CHECK R1 'sine' ELEMENT-FATIGUE-CHECK NO ALL\n");
        ASSERT_TRUE(has(s.output, "Run R1 completed.")) << s.output;
        // One year, at the window's rate: k (2A)^m / a per n dTm seconds.
        expect_usage(folder, {miner(c.periods, 2 * kA, c.m, 12.0) * kYear / c.seconds, c.periods * kYear / c.seconds},
                     s.output);
        // Every check point's block lists the k ranges of 2A.
        const auto b = blocks(folder / "THDmp.TMS");
        ASSERT_FALSE(b.empty());
        for (const Block& x : b) {
            if (x.ranges.empty()) continue;
            EXPECT_EQ(x.cycles, static_cast<std::int64_t>(c.periods)) << x.point;
            for (double r : x.ranges) EXPECT_NEAR(r, 2 * kA, 1e-6 * kA) << x.point;
            EXPECT_NEAR(x.length, c.seconds, 1e-3 * c.seconds);
            EXPECT_NEAR(x.period, c.seconds / c.periods, 1e-3 * c.seconds);
        }
    }
}

// Two blocks about one mean: n1 = 5 cycles of 300 MPa above the knee at 200 MPa of a
// curve of slopes 3 and 5, then n2 = 7 cycles of 100 MPa below it, each block of
// whole periods starting at the mean.
TEST(TimeHistoryClosedForms, TwoBlocksOnATwoSlopeCurve) {
    const double S1 = 3.0e8, S2 = 1.0e8, knee = 2.0e8, log_n = 7.0;
    // 16 samples per period of 8 s, 0.5 s apart: blocks of 80 and 112 steps.
    const std::int32_t n1 = 5, n2 = 7, per = 16;
    const double phase = -std::acos(-1.0) / 2;  // a sine, starting at the mean
    const auto folder = write_model(
        "th_blocks", model({series(0.0, per * (n1 + n2), 0.5,
                                   {constant(5.0e8), block(S1 / 2, 8.0, 1, per * n1, phase),
                                    block(S2 / 2, 8.0, per * n1 + 1, 0, phase)})}));
    const std::string curve = "CREATE SN-CURVE TWO USER 'two slopes' 3 2e8 7 ARBITRARY-TAIL 5 ALIGNED-WITH-SECOND\n"
                              "ASSIGN SN-CURVE ALL TWO\n";
    const auto s = run(folder, opening() + curve + kRangeDump + "DEFINE TIME-HISTORY-FATIGUE-TIME UNIT-TIME 0 95.5 1\n" +
                                   "RUN FATIGUE-CHECK R1 'blocks' ELEMENT-FATIGUE-CHECK NO ALL\n");
    ASSERT_TRUE(has(s.output, "Run R1 completed.")) << s.output;
    // log a1 = log N0 + 3 log S0, log a2 = log a1 + (5 - 3) log S0.
    const double log_a1 = log_n + 3.0 * std::log10(knee), log_a2 = log_a1 + 2.0 * std::log10(knee);
    const double window = per * (n1 + n2) * 0.5;
    // Per second of the window, over one second.
    const double damage = (miner(n1, S1, 3.0, log_a1) + miner(n2, S2, 5.0, log_a2)) / window;
    expect_usage(folder, {damage, static_cast<double>(n1 + n2) / window}, s.output);
    const auto b = blocks(folder / "THDmp.TMS");
    ASSERT_FALSE(b.empty());
    ASSERT_EQ(b.front().ranges.size(), static_cast<std::size_t>(n1 + n2));
    for (std::size_t k = 0; k < b.front().ranges.size(); ++k)
        EXPECT_NEAR(b.front().ranges[k], k < static_cast<std::size_t>(n1) ? S1 : S2, 1e-6 * S1) << k;
}

// The factors on the stresses: the stress scaling factor and the K-factors of the
// stochastic check, whose shell default is 1.5 on membrane stress.
TEST(TimeHistoryClosedForms, ScalingFactorAndKFactorsScaleTheStresses) {
    struct Case {
        const char* name;
        std::string commands;
        double factor;   // on the stresses
    };
    const Case cases[] = {
        {"scaling factor 2", "DEFINE SHELL-FATIGUE-CONSTANTS : : : : : : : : : : 2\n", 2.0},
        {"scaling factor 0.5", "DEFINE SHELL-FATIGUE-CONSTANTS : : : : : : : : : : 0.5\n", 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = write_model("th_scaled", model({series(0.0, 64, 0.5, {sine(kA, 4.0)})}));
        const auto s = run(folder, opening() + c.commands + "DEFINE TIME-HISTORY-FATIGUE-TIME UNIT-TIME 0 31.5 1\n" +
                                       "RUN FATIGUE-CHECK R1 'scaled' ELEMENT-FATIGUE-CHECK NO ALL\n");
        ASSERT_TRUE(has(s.output, "Run R1 completed.")) << s.output;
        expect_usage(folder, {miner(8, 2 * kA * c.factor, 3.0, 12.0) / 32.0, 8.0 / 32.0}, s.output);
    }
    // Without K-factors of its own the shell takes those of "SHELL SCF".
    const auto folder = write_model("th_kfactors", model({series(0.0, 64, 0.5, {sine(kA, 4.0)})}));
    std::string open = opening();
    open.replace(open.find("ASSIGN K-FACTORS ALL 1 1 1 1 1\n"), 31, "");
    const auto s = run(folder, open + "DEFINE TIME-HISTORY-FATIGUE-TIME UNIT-TIME 0 31.5 1\n" +
                                   "RUN FATIGUE-CHECK R1 'scf' ELEMENT-FATIGUE-CHECK NO ALL\n");
    ASSERT_TRUE(has(s.output, "Run R1 completed.")) << s.output;
    expect_usage(folder, {miner(8, 2 * kA * 1.5, 3.0, 12.0) / 32.0, 8.0 / 32.0}, s.output);
}

// The exposure time of each option: 0 one second, 1 the window's length n dTm
// (never below one second), 2 a year, 3 the fatigue life (20 years: 630720000 s),
// 4 the user's years.
TEST(TimeHistoryClosedForms, ExposureTimeOptions) {
    struct Case {
        const char* option;
        const char* window;
        double periods, seconds;   // whole periods in the window and its length
        double exposure;
    };
    const Case cases[] = {
        {"UNIT-TIME", "0 31.5 1", 8, 32.0, 1.0},
        {"TIME-SERIES-DURATION", "0 31.5 1", 8, 32.0, 32.0},
        // Two periods of 0.125 s in a window of 0.25 s: one second, not 0.25.
        {"TIME-SERIES-DURATION", "0 0.21875 1", 2, 0.25, 1.0},
        {"UNIT-YEAR", "0 31.5 1", 8, 32.0, kYear},
        {"TARGET-FATIGUE-LIFE", "0 31.5 1", 8, 32.0, 630720000.0},
        {"USER-TIME 2.5", "0 31.5 1", 8, 32.0, 2.5 * kYear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.window);
        // The short window samples a sine of 0.125 s every 1/32 s.
        const bool short_window = c.seconds < 1.0;
        const auto folder = write_model(
            "th_exposure", model({series(0.0, 64, short_window ? 0.03125 : 0.5, {sine(kA, short_window ? 0.125 : 4.0)})}));
        const auto s = run(folder, opening() + kRangeDump + "DEFINE TIME-HISTORY-FATIGUE-TIME " + c.option + " " +
                                       c.window + "\nRUN FATIGUE-CHECK R1 'exposure' ELEMENT-FATIGUE-CHECK NO ALL\n");
        ASSERT_TRUE(has(s.output, "Run R1 completed.")) << s.output;
        expect_usage(folder,
                     {miner(c.periods, 2 * kA, 3.0, 12.0) * c.exposure / c.seconds, c.periods * c.exposure / c.seconds},
                     s.output);
        const auto b = blocks(folder / "THDmp.TMS");
        ASSERT_FALSE(b.empty());
        EXPECT_NEAR(b.front().duration, c.exposure, 1e-3 * c.exposure);
    }
}

// About five counted cycles a second over a life of 20 years are more cycles than 32
// bits hold: the stored count is the rate times the exposure time.
TEST(TimeHistoryClosedForms, CyclesBeyondThirtyTwoBits) {
    // A period of 0.2 s sampled every 0.05 s: 40 periods in 8 s.
    const auto folder = write_model("th_cycles", model({series(0.0, 160, 0.05, {sine(kA, 0.2)})}));
    const auto s = run(folder, opening() + "DEFINE TIME-HISTORY-FATIGUE-TIME TARGET-FATIGUE-LIFE 0 7.95 1\n"
                                           "RUN FATIGUE-CHECK R1 'cycles' ELEMENT-FATIGUE-CHECK NO ALL\n");
    ASSERT_TRUE(has(s.output, "Run R1 completed.")) << s.output;
    const double cycles = 40.0 / 8.0 * 630720000.0;
    ASSERT_GT(cycles, 2147483648.0);
    const auto u = usages(folder);
    ASSERT_EQ(u.size(), 1u);
    EXPECT_NEAR(u.begin()->second.cycles, cycles, 1e-7 * cycles);
}

}  // namespace
