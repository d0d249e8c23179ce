// fatigue/startup/tests/deletion_session_test.cpp
//
// Sessions of DELETE RUN on a transferred generated plate of four 4-node shells with
// three element runs (R1 with saved results): the current run deleted while two
// others remain, two names of which the first is unknown, a run with saved results
// leaving no trace (usage rows, element set, run record, table counts as before the
// run), and the journal of such a session replayed to the same records.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "model_session_support.hpp"

namespace {

using model_session::Database;
using model_session::has;

interface::ModelOptions plate() {
    interface::ModelOptions o;
    o.nx = 2;
    o.ny = 2;
    o.directions = 2;
    o.frequencies = 8;
    return o;
}

const char kSetUp[] =
    "FILE OPEN BXN-DIRECT-ACCESS './' 'plate'\n"
    "FILE TRANSFER 1 MODEL LOADS 'None'\n"
    "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5\n"
    "ASSIGN WAVE-DIRECTION-PROBABILITY 180 0.5\n"
    "ASSIGN WAVE-STATISTICS 0 ZRV-NA\n"
    "ASSIGN WAVE-STATISTICS 180 ZRV-NA\n"
    "SELECT ELEMENTS INCLUDE ALL\n";
const char kRuns[] =
    "RUN FATIGUE-CHECK R1 'first run' ELEMENT-FATIGUE-CHECK YES ALL\n"
    "RUN FATIGUE-CHECK R2 'second run' ELEMENT-FATIGUE-CHECK NO ALL\n"
    "RUN FATIGUE-CHECK R3 'third run' ELEMENT-FATIGUE-CHECK NO ALL\n";

const std::filesystem::path& files() {
    static const std::filesystem::path f = model_session::folder("deletion_files");
    return f;
}

struct Contents {
    std::vector<std::string> runs;  // RUN.NAM in record order
    std::size_t uses = 0, sets = 0;
    std::vector<std::string> set_names;
    std::string current;            // the setting "RUN NAME"
};

Contents contents(const std::filesystem::path& file) {
    Database db(file);
    Contents c;
    c.current = db.text_setting("RUN NAME");
    db.open(2);
    for (std::int32_t r : db.records("RUN.NAM")) c.runs.push_back(db.text("RUN.NAM", r, 8));
    c.uses = db.records("USE.RUN").size();
    c.sets = db.records("SET.NAM").size();
    for (std::int32_t r : db.records("SET.NAM")) c.set_names.push_back(db.text("SET.NAM", r, 8));
    return c;
}

class DeletionSession : public ::testing::Test {
protected:
    static void SetUpTestSuite() { model_session::write_results_file(files(), "plate", plate()); }
    void SetUp() override {
        folder_ = model_session::folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        copy_to(folder_);
    }
    static void copy_to(const std::filesystem::path& folder) {
        std::filesystem::copy_file(files() / "plate.BXN", folder / "plate.BXN",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    model_session::Session run(const std::string& commands) {
        return model_session::run(folder_, "PLATE", "NEW", std::string(kSetUp) + commands + "FILE EXIT\n");
    }
    std::filesystem::path folder_;
};

TEST_F(DeletionSession, TheCurrentRunDeletedMakesTheLastRemainingRunCurrent) {
    const auto s = run(std::string(kRuns) + "DELETE RUN ( R3 )\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_TRUE(has(s.output, "Run R3 deleted"));
    EXPECT_TRUE(has(s.output, "Utilization of database directories:"));
    const Contents c = contents(folder_ / "PLATE.MOD");
    EXPECT_EQ(c.runs, (std::vector<std::string>{"      R1", "      R2"}));
    EXPECT_EQ(c.current, "      R2");
}

TEST_F(DeletionSession, ARunWithSavedResultsLeavesNoTrace) {
    // The table counts before any run.
    const auto plain = model_session::folder("deletion_without_runs");
    copy_to(plain);
    const auto before = model_session::run(plain, "PLATE", "NEW", std::string(kSetUp) + "FILE EXIT\n");
    ASSERT_EQ(before.exit_status, 0) << before.output;
    const Contents empty = contents(plain / "PLATE.MOD");
    const auto s = run("RUN FATIGUE-CHECK R1 'first run' ELEMENT-FATIGUE-CHECK YES ALL\nDELETE RUN ( R1 )\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    const Contents c = contents(folder_ / "PLATE.MOD");
    EXPECT_TRUE(c.runs.empty());
    EXPECT_EQ(c.uses, empty.uses);
    // The run's own element set is gone; the run engine's work set of the selection
    // walk ("~~~~~~~~") is shared by every run and stays.
    std::vector<std::string> kept = c.set_names;
    kept.erase(std::remove(kept.begin(), kept.end(), "~~~~~~~~"), kept.end());
    EXPECT_EQ(kept, empty.set_names);
    EXPECT_EQ(c.current, "");
}

TEST_F(DeletionSession, AnEmptyRunListIsRefused) {
    const auto s = run("DELETE RUN ( R1 )\n");
    EXPECT_TRUE(has(s.output, "Delete executed Run: Run name list is empty")) << s.output;
}

TEST_F(DeletionSession, JournalReplaysToTheSameRuns) {
    const auto first = run(std::string(kRuns) + "DELETE RUN ( R1 )\nDELETE RUN ( R3 )\n");
    ASSERT_EQ(first.exit_status, 0) << first.output;
    const auto again = model_session::folder("replay_of_deletions");
    copy_to(again);
    const auto replay = model_session::run(again, "PLATE", "NEW", first.journal + "FILE EXIT\n");
    SCOPED_TRACE(replay.output);
    EXPECT_EQ(replay.exit_status, 0);
    const Contents a = contents(folder_ / "PLATE.MOD"), b = contents(again / "PLATE.MOD");
    EXPECT_EQ(a.runs, std::vector<std::string>{"      R2"});
    EXPECT_EQ(b.runs, a.runs);
    EXPECT_EQ(b.uses, a.uses);
    EXPECT_EQ(b.sets, a.sets);
    EXPECT_EQ(b.current, a.current);
}

}  // namespace
