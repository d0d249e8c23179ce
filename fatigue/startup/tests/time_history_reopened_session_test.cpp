// fatigue/startup/tests/time_history_reopened_session_test.cpp
//
// The time-history check on a model opened again: a model transferred in one session
// and opened in the next (without a new FILE TRANSFER) takes the time window and runs
// the check as the session that transferred it does, with the same damages and the
// same time-stress file and damage records; a window defined before the exit holds in the next session.
// The file carries node and element texts and named sets.
#include <gtest/gtest.h>

#include <string>

#include "time_history_model_fixture.hpp"

namespace {

using namespace th_session;
using model_session::lines_with;

interface::ModelOptions two_cases_with_texts() {
    interface::ModelOptions o = model({series(0.0, 32, 0.5, {constant(3.0e7), sine(1.0e8, 4.0)}),
                                       series(90.0, 24, 0.25, {sine(6.0e7, 1.0), random(2.0e7, 7)})});
    o.nx = 2;
    o.point_gain = 0.05;
    o.texts = true;
    o.named_sets = true;
    return o;
}

constexpr char kWindow[] = "DEFINE TIME-HISTORY-FATIGUE-TIME UNIT-YEAR 1 10.5 1\n";
constexpr char kDumpAndRun[] = "DEFINE FATIGUE-RESULTS-DUMP 'TH' NEW OFF ALL-HOTSPOTS SORTED\n"
                               "DEFINE FATIGUE-DAMAGE-TO-FILE ON BREXO-FORMAT './' 'thd' BXF-FORMATTED\n"
                               "RUN FATIGUE-CHECK R1 'again' ELEMENT-FATIGUE-CHECK NO ALL\n";

struct Outcome {
    std::map<std::string, Usage> usage;
    std::string stress_file, damage_file;
};
Outcome outcome(const std::filesystem::path& folder) {
    return {usages(folder), read_file(folder / "THDmp.TMS"), read_file(folder / "thd.BXF")};
}

void expect_same(const Outcome& a, const Outcome& b) {
    ASSERT_EQ(a.usage.size(), b.usage.size());
    for (const auto& [name, u] : a.usage) {
        ASSERT_TRUE(b.usage.count(name)) << name;
        EXPECT_EQ(u.damage, b.usage.at(name).damage) << name;
        EXPECT_EQ(u.cycles, b.usage.at(name).cycles) << name;
        EXPECT_EQ(u.position, b.usage.at(name).position) << name;
    }
    EXPECT_EQ(a.stress_file, b.stress_file);
    // The damage records carry the result cases of the series' time steps.
    EXPECT_EQ(a.damage_file, b.damage_file);
}

TEST(TimeHistoryReopened, TheWindowAndTheRunAsAfterTheTransfer) {
    const auto fresh = write_model("th_reopen_fresh", two_cases_with_texts());
    const auto s = run(fresh, opening() + kWindow + kDumpAndRun);
    ASSERT_TRUE(has(s.output, "Run R1 completed.")) << s.output;
    const Outcome want = outcome(fresh);
    ASSERT_EQ(want.usage.size(), 2u);
    EXPECT_GT(want.usage.begin()->second.damage, 0.0f);

    struct Case {
        const char* name;
        std::string first, second;  // the commands of the two sessions
    };
    const Case cases[] = {
        {"window after opening", opening(), std::string(kWindow) + kDumpAndRun},
        {"window before the exit", opening() + kWindow, kDumpAndRun},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = write_model("th_reopen", two_cases_with_texts());
        const auto first = run(folder, c.first);
        ASSERT_EQ(first.exit_status, 0) << first.output;
        const auto second = run(folder, c.second, {}, "OLD");
        ASSERT_EQ(second.exit_status, 0) << second.output;
        EXPECT_TRUE(has(second.output, "Run R1 completed.")) << second.output;
        EXPECT_FALSE(has(second.output, "No time window is defined")) << second.output;
        EXPECT_EQ(lines_with(second.output, "Run R1: 2 time-history load cases").size(), 1u);
        expect_same(outcome(folder), want);
    }
}

}  // namespace
