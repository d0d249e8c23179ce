// fatigue/startup/tests/time_history_window_session_test.cpp
//
// Time windows that hold nothing to count: DEFINE TIME-HISTORY-FATIGUE-TIME refuses
// a start that is not below the end and keeps the window it had; a run whose load
// case holds fewer than two time steps in the window (a window after the end of
// its series, a window of one step) fails, naming the load case and the window,
// instead of passing with no damage. Beside them the window that holds the series'
// periods still gives its damage, and a constant stress in a window with steps
// gives damage 0. The sessions are batch input, so that a refusal ends the program
// with exit status 1.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "time_history_model_fixture.hpp"

namespace {

using namespace th_session;

constexpr double kA = 1.0e8;
constexpr char kRun[] = "RUN FATIGUE-CHECK R1 'window' ELEMENT-FATIGUE-CHECK NO ALL\n";
// The window of the series' 32 s: eight periods of 4 s, each counted as a range of
// 2A, over one second.
constexpr char kWholeWindow[] = "DEFINE TIME-HISTORY-FATIGUE-TIME UNIT-TIME 0 31.5 1\n";
const double kWholeDamage = 8.0 * std::pow(2 * kA, 3.0) / 1.0e12 / 32.0;

TEST(TimeHistoryWindow, AWindowWithoutTwoStepsIsRefusedOrFailsTheRun) {
    // A sine of 4 s sampled every 0.5 s over 32 s; the second model has a second
    // series of the same steps that starts at 100 s.
    const auto one = model({series(0.0, 64, 0.5, {sine(kA, 4.0)})});
    const auto two = model({series(0.0, 64, 0.5, {sine(kA, 4.0)}), series(90.0, 64, 0.5, {sine(kA, 4.0)}, 100.0)});
    struct Case {
        const char* name;
        interface::ModelOptions model;
        std::string window;           // the DEFINE after the whole window of the series
        std::string message;          // what the session says
        int exit_status;
        double damage;                // of the element, when the run completes; < 0: no run
    };
    const Case cases[] = {
        {"the series' window", one, "", "Run R1 completed.", 0, kWholeDamage},
        {"start after end", one, "DEFINE TIME-HISTORY-FATIGUE-TIME UNIT-YEAR 20 10 1\n",
         "the Time Start 20.0 is not below the Time End", 1, kWholeDamage},
        {"start equal to end", one, "DEFINE TIME-HISTORY-FATIGUE-TIME UNIT-YEAR 10 10 1\n",
         "the Time Start 10.0 is not below the Time End", 1, kWholeDamage},
        // Both series' bounds are used: 100 s to 131.5 s, after the end of the first.
        {"a window after the history's end", two, "DEFINE TIME-HISTORY-FATIGUE-TIME UNIT-TIME 40 50 1\n",
         "Time-history load case 1 (0.0\u00b0) of run R1: the time window 100.0 s to 131.5 s holds 0 time steps", 1,
         -1.0},
        {"a window of one step", one, "DEFINE TIME-HISTORY-FATIGUE-TIME UNIT-TIME 10 10.1 1\n",
         "Time-history load case 1 (0.0\u00b0) of run R1: the time window 10.0 s to 10.0 s holds 1 time step", 1,
         -1.0},
    };
    const BatchInput batch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = write_model("th_window", c.model);
        const auto s = run(folder, opening() + kWholeWindow + c.window + kRun);
        EXPECT_EQ(s.exit_status, c.exit_status) << s.output;
        // Messages are folded at 80 columns: the words are looked for one line apart.
        std::string flat;
        for (const std::string& line : model_session::lines_with(s.output, ""))
            flat += line.substr(std::min(line.find_first_not_of(" *"), line.size())) + " ";
        EXPECT_TRUE(has(flat, c.message)) << s.output;
        const auto u = usages(folder);
        if (c.damage < 0.0) {
            EXPECT_TRUE(has(s.output, "Run attempt R1 failed!!.")) << s.output;
            EXPECT_TRUE(u.empty());
            continue;
        }
        EXPECT_TRUE(has(s.output, "Run R1 completed.")) << s.output;
        ASSERT_EQ(u.size(), 1u);
        EXPECT_NEAR(u.begin()->second.damage, c.damage, 2e-5 * c.damage);
    }
}

// A constant stress over a window that holds its steps counts no cycle: damage 0,
// and the run completes.
TEST(TimeHistoryWindow, ConstantStressInAWindowWithStepsGivesNoDamage) {
    const BatchInput batch;
    const auto folder = write_model("th_constant", model({series(0.0, 64, 0.5, {constant(3.0e8)})}));
    const auto s = run(folder, opening() + kWholeWindow + kRun);
    EXPECT_EQ(s.exit_status, 0) << s.output;
    EXPECT_TRUE(has(s.output, "Run R1 completed.")) << s.output;
    const auto u = usages(folder);
    ASSERT_EQ(u.size(), 1u);
    EXPECT_EQ(u.begin()->second.damage, 0.0f);
}

}  // namespace
