// fatigue/startup/tests/deletion_session_test.cpp
//
// Sessions of DELETE RUN on a transferred generated plate of four 4-node shells with
// three element runs (R1 with saved results): the current run deleted while two
// others remain, two names of which the first is unknown, a run with saved results
// leaving no trace (usage rows, element set, run record, table counts as before the
// run), and the journal of such a session replayed to the same records.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "plate_session_fixture.hpp"
#include "storage/tests/database_listing.hpp"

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

const std::string kSetUp = std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves +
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

class DeletionSession : public model_session::PlateSession {
protected:
    DeletionSession() : PlateSession(files(), kSetUp) {}
    static void SetUpTestSuite() { model_session::write_results_file(files(), "plate", plate()); }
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

// A run stopped by the user's interrupt after it wrote its run record, its element set
// and its stored environment is rolled back: the model is the one that a RUN refused
// at once (a name in use) leaves, whose dialog clears the same settings: record for
// record (the listing of every table, the runs, usage rows, sets and current run) and
// to the length of its file, the session's end saving the same run state into the
// current run; the next start finds nothing to undo.
TEST_F(DeletionSession, ARunStoppedByTheUserLeavesTheModelOfTheCommandsBeforeIt) {
    const std::string before = std::string(kRuns) + "DELETE RUN ( R3 )\n";
    // The processor time fixed: the run records keep it.
    const auto fixed_time = [] {
        platform::SystemFacts facts = platform::system_facts_override();
        facts.processor_seconds = 1.0;
        platform::set_system_facts(facts);
    };
    const auto reference = model_session::folder("deletion_before_stopped_run");
    copy_to(reference);
    const auto r = model_session::run(reference, "PLATE", "NEW",
                                      opening_ + before + "RUN FATIGUE-CHECK R1 'again' ELEMENT-FATIGUE-CHECK YES ALL\n"
                                                          "FILE EXIT\n",
                                      fixed_time);
    ASSERT_TRUE(has(r.output, "already exists and cannot be used!")) << r.output;
    const auto s = model_session::run(folder_, "PLATE", "NEW",
                                      opening_ + before +
                                          "RUN FATIGUE-CHECK STOPPED 'stopped run' ELEMENT-FATIGUE-CHECK YES ALL\n"
                                          "FILE EXIT\n",
                                      [&] {
                                          fixed_time();
                                          model_session::stop_runs_named("STOPPED");
                                      });
    platform::clear_system_facts();
    SCOPED_TRACE(s.output);
    EXPECT_TRUE(has(s.output, "The fatigue check was interrupted after"));
    EXPECT_TRUE(has(s.output, "Run attempt STOPPED failed!!."));
    const auto model = folder_ / "PLATE.MOD", expected_model = reference / "PLATE.MOD";
    EXPECT_EQ(std::filesystem::file_size(model), std::filesystem::file_size(expected_model));
    // The listing of every table but the administration record, which holds the dates
    // of the sessions.
    const auto tables = [](const std::filesystem::path& file) {
        std::istringstream in(storage_test::database_listing(file));
        std::string kept;
        for (std::string line; std::getline(in, line);)
            if (line.find(" ADM") == std::string::npos) kept += line + "\n";
        return kept;
    };
    EXPECT_TRUE(tables(model) == tables(expected_model)) << "the listings differ";
    const Contents c = contents(model), expected = contents(expected_model);
    EXPECT_EQ(c.runs, (std::vector<std::string>{"      R1", "      R2"}));
    EXPECT_EQ(c.runs, expected.runs);
    EXPECT_EQ(c.uses, expected.uses);
    EXPECT_EQ(c.set_names, expected.set_names);
    EXPECT_EQ(c.current, expected.current);
    const auto again = model_session::run(folder_, "PLATE", "OLD", "PRINT RUN\nFILE EXIT\n");
    EXPECT_FALSE(has(again.output, "was not closed;")) << again.output;
}

TEST_F(DeletionSession, AnEmptyRunListIsRefused) {
    const auto s = run("DELETE RUN ( R1 )\n");
    EXPECT_TRUE(has(s.output, "Delete executed Run: Run name list is empty")) << s.output;
}

TEST_F(DeletionSession, DeleteHotspotRemovesOnlyTheNamedHotspots) {
    const std::string hotspot = "NODE 1001 5001 NODE 1002 5001 NODE 1003 5002 SKIP CURRENT-SUPERELEMENT\n";
    const auto s = run("CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE 'H1' 'a' " + hotspot +
                       "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE 'H2' 'b' " + hotspot +
                       "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE 'H3' 'c' " + hotspot +
                       "DELETE HOTSPOT ( H1 H3 )\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_TRUE(has(s.output, "Hotspot H1 deleted."));
    EXPECT_TRUE(has(s.output, "Hotspot H3 deleted."));
    Database db(folder_ / "PLATE.MOD");
    db.open(2);
    std::vector<std::string> names;
    for (std::int32_t r : db.records("HOT.NME")) names.push_back(db.text("HOT.NME", r, 15));
    EXPECT_EQ(names, std::vector<std::string>{"H2"});
}

// The names that DELETE HOTSPOT accepts follow every create, state change and
// deletion of the session at once, in the session, in its replay and in the next
// session on the model; a name deleted before is refused and changes nothing.
TEST_F(DeletionSession, DeleteHotspotKnowsTheHotspotsOfTheMomentAndReplays) {
    const std::string points = "NODE 1001 5001 NODE 1002 5001 NODE 1003 5002 SKIP CURRENT-SUPERELEMENT\n";
    const auto create = [&](const char* action, const char* name) {
        return std::string("CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK ") + action + " '" + name + "' 'x' " + points;
    };
    const auto names = [](const std::filesystem::path& folder) {
        Database db(folder / "PLATE.MOD");
        db.open(2);
        std::vector<std::string> out;
        for (std::int32_t r : db.records("HOT.NME"))
            out.push_back(db.text("HOT.NME", r, 15) + " " + db.text("HOT.STA", r, 15));
        return out;
    };
    const auto s = run(create("INCLUDE", "H1") + create("INCLUDE", "H2") + create("EXCLUDE", "H1") +
                       "DELETE HOTSPOT ( H2 )\nDELETE HOTSPOT ( H2 )\n" + create("INCLUDE", "H3") +
                       "DELETE HOTSPOT ( H3 )\n" + create("INCLUDE", "H4") + create("ONLY", "H4"));
    SCOPED_TRACE(s.output);
    EXPECT_TRUE(has(s.output, "Hotspot H2 deleted."));
    EXPECT_TRUE(has(s.output, "Hotspot H3 deleted."));
    EXPECT_TRUE(has(s.output, "Cannot match: H2"));  // deleted a moment before
    const std::vector<std::string> expected{"H1 INACTIVE", "H4 ACTIVE"};
    EXPECT_EQ(names(folder_), expected);
    const auto again = model_session::folder("replay_of_hotspot_deletions");
    copy_to(again);
    const auto replay = model_session::run(again, "PLATE", "NEW", s.journal + "FILE EXIT\n");
    EXPECT_EQ(replay.exit_status, 0) << replay.output;
    EXPECT_EQ(names(again), expected);
    // The next session on the model: H3 is gone, H1 is there.
    const auto refused = model_session::run(folder_, "PLATE", "OLD", "DELETE HOTSPOT ( H3 )\nFILE EXIT\n");
    EXPECT_TRUE(has(refused.output, "Cannot match: H3")) << refused.output;
    EXPECT_EQ(names(folder_), expected);
    const auto next = model_session::run(folder_, "PLATE", "OLD", "DELETE HOTSPOT ( H1 )\nFILE EXIT\n");
    EXPECT_EQ(next.exit_status, 0) << next.output;
    EXPECT_EQ(names(folder_), std::vector<std::string>{"H4 ACTIVE"});
}

TEST_F(DeletionSession, DeleteWeldNormalLineClearsItsAssignmentsOnly) {
    const auto s = run(
        "CREATE WELD-NORMAL-LINE INCLUDE 'W1' 'first' NODES 1001 1002 90\n"
        "CREATE WELD-NORMAL-LINE INCLUDE 'W2' 'second' NODES 1001 1004 45\n"
        "SELECT ELEMENTS ONLY GROUP 5001 5002 1\n"
        "ASSIGN WELD-NORMAL-LINE ON W1 ELEMENT CURRENT\n"
        "ASSIGN WELD-NORMAL-LINE ON W2 ELEMENT 5003\n"
        "DELETE WELD-NORMAL-LINE DELETE-LINE ( W1 )\n"
        "DELETE WELD-NORMAL-LINE DELETE-ASSIGNMENT ELEMENT 5002\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_TRUE(has(s.output, "Weld Normal Line W1 and its assignments deleted."));
    EXPECT_TRUE(has(s.output, "The assignment of Weld Normal Line to element 5002 is deleted."));
    Database db(folder_ / "PLATE.MOD");
    db.open(2);
    std::vector<std::string> lines;
    std::int32_t w2 = 0;
    for (std::int32_t r : db.records("WNL.NME")) {
        lines.push_back(db.text("WNL.NME", r, 15));
        if (lines.back() == "W2") w2 = r;
    }
    EXPECT_EQ(lines, std::vector<std::string>{"W2"});
    std::map<std::string, std::int32_t> assigned;
    for (std::int32_t r : db.records("MEM.NAM")) assigned[db.text("MEM.NAM", r, 8)] = db.integer("MEM.WNL", r);
    EXPECT_EQ(assigned["    5001"], 0);
    EXPECT_EQ(assigned["    5002"], 0);
    EXPECT_EQ(assigned["    5003"], w2);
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
