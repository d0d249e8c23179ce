// fatigue/startup/tests/time_history_session_test.cpp
//
// DEFINE TIME-HISTORY-FATIGUE-TIME on a transferred time-history model: a generated
// plate whose one wave direction has 201 time-step cases, 0 to 100 s by 0.5 s. FILE
// TRANSFER leaves the series' time-case table; the command places the executed
// window on the saved instants (rows 7 to 10 of the table read back after the
// session), and the journal replays to the same window.
#include <gtest/gtest.h>

#include <vector>

#include "menu_file_session.hpp"

namespace {

using model_session::has;
using model_session::run_in;

// The steps start at 0 s, so the last of the 201 falls at 200 x 0.5 = 100 s. The tests below work
// out their expected times and step numbers from these options.
interface::ModelOptions series() {
    interface::ModelOptions o;
    o.nx = 2;
    o.ny = 1;
    o.directions = 1;
    o.time_steps = 201;
    o.time_step = 0.5;
    return o;
}

// The folder is set up on the first call and is the same for the whole suite.
const std::filesystem::path& files() {
    static const std::filesystem::path f = model_session::folder("time_history_files");
    return f;
}

// Rows 1 to 12 of the first case of the table, as the session left it.
std::vector<float> first_case() {
    // This refers to the program's own table, not to a copy, so it is read as soon as a session
    // ends. A table that is not allocated gives an empty vector, which the size checks of the
    // tests catch before they index it. Row r of the table is element r - 1 of the result.
    auto& t = fatigue::wave_direction_data().time_series;
    std::vector<float> rows;
    if (!t.allocated()) return rows;
    for (std::int32_t r = 1; r <= 12; ++r) rows.push_back(t(r, 1));
    return rows;
}

class TimeHistorySession : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        model_session::write_results_file(files(), "plate", series());
        interface::ModelOptions waves = series();
        // Without time steps the same plate becomes a file of wave cases.
        waves.time_steps = 0;
        model_session::write_results_file(files(), "waves", waves);
    }
    // The copy is named plate.BXN whichever file is taken, so the same open and transfer commands
    // serve both.
    std::filesystem::path fresh(const std::string& name, const std::string& file = "plate") const {
        const auto f = model_session::folder(name);
        std::filesystem::copy_file(files() / (file + ".BXN"), f / "plate.BXN",
                                   std::filesystem::copy_options::overwrite_existing);
        return f;
    }
};

TEST_F(TimeHistorySession, TheTransferFillsTheSeriesRows) {
    std::vector<float> rows;
    const auto s = run_in(fresh("time_history_rows"), "NEW",
                          std::string(model_session::kOpenAndTransfer) + "FILE EXIT\n",
                          [&] { rows = first_case(); });
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_TRUE(has(s.output, "Fatigue check type is set to ........ : TIME HISTORY"));
    ASSERT_EQ(rows.size(), 12u);
    // Elements 0 to 3 are start, end, step and number of steps: 0 s, 100 s, 0.5 s and 201.
    EXPECT_EQ(rows[0], 0.0f);
    EXPECT_EQ(rows[1], 100.0f);
    EXPECT_EQ(rows[2], 0.5f);
    EXPECT_EQ(rows[3], 201.0f);
}

TEST_F(TimeHistorySession, ATransferOfWaveCasesLeavesNoSeriesRows) {
    // Rows that an earlier time-history transfer of the program run left behind.
    bool left = true;
    // The last callback allocates the table before the session, and the one before it looks at the
    // table afterwards. The flag starts as true, so a look that never happens fails the test too.
    const auto s = run_in(
        fresh("time_history_then_waves", "waves"), "NEW", std::string(model_session::kOpenAndTransfer) + "FILE EXIT\n",
        [&] { left = fatigue::wave_direction_data().time_series.allocated(); },
        [] { ASSERT_TRUE(fatigue::wave_direction_data().time_series.allocate({fatigue::upto(15), fatigue::upto(1)})); });
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_TRUE(has(s.output, "Fatigue check type is set to ........ : STOCHASTIC"));
    EXPECT_FALSE(left);
}

TEST_F(TimeHistorySession, TheWindowLandsOnTheSavedInstants) {
    struct Case {
        const char* start;
        const char* end;
        float first_time, last_time;
        float first, last;
    };
    // A start moves up and an end moves down to a saved instant: 10.2 becomes 10.5 (step 10.5 /
    // 0.5 + 1 = 22), and 50.4 becomes 50.0 (step 101) although 50.5 is nearer. A start only just
    // past an instant stays on it: 10.004 becomes 10.0, step 21. The window 0 to 100 is left as it
    // is.
    for (const Case& c : {Case{"10.2", "50.0", 10.5f, 50.0f, 22, 101}, Case{"10.004", "50.4", 10.0f, 50.0f, 21, 101},
                          Case{"0.0", "100.0", 0.0f, 100.0f, 1, 201}}) {
        SCOPED_TRACE(std::string(c.start) + " " + c.end);
        std::vector<float> rows;
        const auto s = run_in(fresh("time_history_window"), "NEW",
                              std::string(model_session::kOpenAndTransfer) +
                                  "DEFINE TIME-HISTORY-FATIGUE-TIME USER-TIME 2.0 " + c.start + " " + c.end + " 1\n"
                                  "FILE EXIT\n",
                              [&] { rows = first_case(); });
        SCOPED_TRACE(s.output);
        EXPECT_EQ(s.exit_status, 0);
        EXPECT_TRUE(has(s.journal, "DEFINE TIME-HISTORY-FATIGUE-TIME")) << s.journal;
        // A window off the saved instants is said to have moved.
        EXPECT_EQ(has(s.output, "Time range changed to:"), c.first_time != 0.0f) << s.output;
        ASSERT_EQ(rows.size(), 12u);
        EXPECT_FLOAT_EQ(rows[6], c.first_time);
        EXPECT_FLOAT_EQ(rows[7], c.last_time);
        EXPECT_EQ(rows[8], c.first);
        EXPECT_EQ(rows[9], c.last);
        EXPECT_EQ(rows[10], 1.0f);
    }
}

TEST_F(TimeHistorySession, JournalReplaysToTheSameWindow) {
    std::vector<float> first_rows, replay_rows;
    const auto first = run_in(fresh("time_history_journal"), "NEW",
                              std::string(model_session::kOpenAndTransfer) +
                                  "DEFINE TIME-HISTORY-FATIGUE-TIME USER-TIME 2.0 10.2 50.4 3\nFILE EXIT\n",
                              [&] { first_rows = first_case(); });
    ASSERT_EQ(first.exit_status, 0) << first.output;
    // The journal brings its own open and transfer commands, so the new folder needs only the
    // results file.
    const auto replay = run_in(fresh("time_history_replay"), "NEW", first.journal + "FILE EXIT\n",
                               [&] { replay_rows = first_case(); });
    SCOPED_TRACE(replay.output);
    EXPECT_EQ(replay.exit_status, 0);
    // Two sessions that both left no table would compare equal; the size check rules that out.
    ASSERT_EQ(first_rows.size(), 12u);
    // The last word of the command is 3 here and not 1, so a replay that dropped it would show.
    EXPECT_EQ(first_rows[10], 3.0f);
    EXPECT_EQ(replay_rows, first_rows);
}

}  // namespace
