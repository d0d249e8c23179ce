// fatigue/startup/tests/run_capacity_session_test.cpp
//
// RUN FATIGUE-CHECK against the capacity of the model database on a transferred
// plate of four 4-node shells: the estimate of a run's results against the words
// the run really adds to the results directories; a results directory made too
// small for the run before it starts (the stop report, the run refused without a
// trace); the model directory filling during the run (the stop report of the run,
// the points stored so far kept and printable, the run stopped, not failed); and a
// fatigue check type that no run can do (refused without a trace).
#include <gtest/gtest.h>

#include <array>
#include <sstream>

#include "fatigue/engine/capacity_check.hpp"
#include "fatigue/engine/run_command.hpp"
#include "plate_session_fixture.hpp"

namespace {

using model_session::Database;
using model_session::has;
using model_session::lines_with;

interface::ModelOptions plate() {
    interface::ModelOptions o;
    o.nx = 2;
    o.ny = 2;
    o.directions = 2;
    o.frequencies = 8;
    return o;
}

const std::filesystem::path& files() {
    static const std::filesystem::path f = model_session::folder("run_capacity_files");
    return f;
}

constexpr char kSetUp[] = "SELECT ELEMENTS INCLUDE ALL\n";
constexpr char kSavedRun[] = "RUN FATIGUE-CHECK R1 'capacity' ELEMENT-FATIGUE-CHECK YES ALL\n";

// Capacity and words in use of a directory of the model, read outside a session.
struct Use {
    std::int32_t capacity = 0, in_use = 0;
};
Use use_of(Database& db, std::int32_t directory) {
    db.open(directory);
    std::string title(80, ' '), a(24, ' '), b(24, ' '), c(24, ' '), d(24, ' ');
    std::int32_t mxtab = 0, mxfld = 0, msdir = 0, szdir = 0, sddir = 0, nddir = 0;
    RQDIRQ(title, a, b, c, d, mxtab, mxfld, msdir, szdir, sddir, nddir);
    return {msdir, szdir};
}

// Gives a directory of the model file a new word limit (whole pages), the directory
// not open.
void limit_directory(const std::filesystem::path& model, std::int32_t directory, std::int32_t words) {
    Database db(model);
    std::string title(80, ' ');
    std::int32_t dbdir = 0, szddt = 0, msdir = 0, ierr = 0;
    RQIDTE(1, 9, directory, title, dbdir, szddt, msdir, ierr);
    ASSERT_EQ(ierr, 0);
    msdir = words;
    RQIDTE(2, 9, directory, title, dbdir, szddt, msdir, ierr);
    ASSERT_EQ(ierr, 0);
}

class RunCapacitySession : public model_session::PlateSession {
protected:
    RunCapacitySession()
        : PlateSession(files(), std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves) {}
    static void SetUpTestSuite() {
        model_session::write_results_file(files(), "plate", plate());
        interface::ModelOptions levels = plate();
        levels.level_coordinates = true;  // the hot spots extrapolate from the stress points
        model_session::write_results_file(files(), "levels", levels);
    }
    model_session::Session again(const std::string& commands) {
        return model_session::run(folder_, "PLATE", "OLD", commands + "FILE EXIT\n");
    }
    std::filesystem::path model() const { return folder_ / "PLATE.MOD"; }
    // The set-up session (its commands), then the damage directory (directory 6,
    // not in the estimate) limited to the pages in use and SPARE pages more.
    void set_up_with_damage_pages(std::int32_t spare, const std::string& commands = kSetUp) {
        const auto set_up = run(commands);
        ASSERT_EQ(set_up.exit_status, 0) << set_up.output;
        std::int32_t in_use = 0;
        {
            Database db(model());
            in_use = use_of(db, 6).in_use;
        }
        limit_directory(model(), 6, (in_use / 4096 + 1 + spare) * 4096);
    }
    using Traces = model_session::RunTraces;
    Traces traces() { return model_session::run_traces(model()); }
};

// The words that the estimate expects the run to add to the directories of FS1, FS2
// and PCS are the words the run adds, to the page.
TEST_F(RunCapacitySession, TheEstimateMatchesTheWordsTheRunAdds) {
    const auto set_up = run(kSetUp);
    ASSERT_EQ(set_up.exit_status, 0) << set_up.output;
    std::array<Use, 3> before{};
    {
        Database db(model());
        for (std::int32_t d = 0; d < 3; ++d) before[static_cast<std::size_t>(d)] = use_of(db, d + 3);
    }
    engine::last_estimate() = {-1, -1, -1};
    const auto s = again(std::string(kSetUp) + kSavedRun);
    SCOPED_TRACE(s.output);
    ASSERT_TRUE(has(s.output, "Run R1 completed."));
    const std::array<std::int64_t, 3> estimate = engine::last_estimate();
    Database db(model());
    for (std::int32_t d = 0; d < 3; ++d) {
        SCOPED_TRACE(d + 3);
        const Use after = use_of(db, d + 3);
        const std::int64_t added = after.in_use - before[static_cast<std::size_t>(d)].in_use;
        EXPECT_GT(added, 0);
        EXPECT_GE(estimate[static_cast<std::size_t>(d)], added);
        EXPECT_LE(estimate[static_cast<std::size_t>(d)] - added, 4096) << estimate[static_cast<std::size_t>(d)] << " " << added;
    }
}

// A PCS directory of one page beyond its use: the run is refused before it starts,
// with the stop report, and leaves no trace.
TEST_F(RunCapacitySession, ADirectoryTooSmallStopsTheRunBeforeItStarts) {
    const auto set_up = run(kSetUp);
    ASSERT_EQ(set_up.exit_status, 0) << set_up.output;
    std::int32_t in_use = 0;
    {
        Database db(model());
        in_use = use_of(db, 5).in_use;
    }
    limit_directory(model(), 5, (in_use / 4096 + 1) * 4096);
    const auto s = again(std::string(kSetUp) + kSavedRun);
    SCOPED_TRACE(s.output);
    for (const char* line : {"STOP OF EXECUTION !!!!   Run: R1", "Capacity of the data base is too small",
                             "Available and required saving spaces:", "Run attempt R1 failed!!."})
        EXPECT_TRUE(has(s.output, line)) << line;
    EXPECT_FALSE(has(s.output, "Performing fatigue check"));
    EXPECT_FALSE(has(s.output, "completed."));
    const auto rows = lines_with(s.output, "5-10:");
    ASSERT_EQ(rows.size(), 1u);
    const Traces t = traces();
    EXPECT_EQ(t.runs, 0u);
    EXPECT_EQ(t.uses, 0u);
    EXPECT_EQ(t.r1_sets, 0u);
}

// A refused run leaves nothing that counts against the next estimate: with room for
// one element but not for four, the run of all four is refused and the run of one
// element after it completes.
TEST_F(RunCapacitySession, ARefusedEstimateDoesNotCountAgainstTheNextRun) {
    const auto set_up = run(kSetUp);
    ASSERT_EQ(set_up.exit_status, 0) << set_up.output;
    std::int32_t in_use = 0;
    {
        Database db(model());
        in_use = use_of(db, 5).in_use;
    }
    limit_directory(model(), 5, (in_use / 4096 + 3) * 4096);
    const auto s = again(std::string(kSetUp) + kSavedRun + "SELECT ELEMENTS ONLY GROUP 5001 5001 1\n" + kSavedRun);
    SCOPED_TRACE(s.output);
    EXPECT_EQ(lines_with(s.output, "STOP OF EXECUTION !!!!   Run: R1").size(), 1u);
    EXPECT_EQ(lines_with(s.output, "Run attempt R1 failed!!.").size(), 1u);
    EXPECT_EQ(lines_with(s.output, "Run R1 completed.").size(), 1u);
    const Traces t = traces();
    EXPECT_EQ(t.runs, 1u);
    EXPECT_EQ(t.uses, 1u);
}

// The damage directory (not in the estimate) made too small during the run: the run
// stops at the first element it cannot store, keeps the elements stored before it
// with their usage rows and results, says so, and is journalled; its elements can
// be printed.
TEST_F(RunCapacitySession, ADirectoryFillingDuringTheRunStopsItAndKeepsWhatWasStored) {
    const auto set_up = run(kSetUp);
    ASSERT_EQ(set_up.exit_status, 0) << set_up.output;
    std::int32_t in_use = 0;
    {
        Database db(model());
        in_use = use_of(db, 6).in_use;
    }
    limit_directory(model(), 6, (in_use / 4096 + 2) * 4096);
    const auto s = again(std::string(kSetUp) + kSavedRun + "PRINT FATIGUE-CHECK-RESULTS R1 ELEMENT WORST-USAGE-FACTOR FULL ABOVE 0.0 0.5 0.5 0.8\n");
    SCOPED_TRACE(s.output);
    // The command answered 0 and left the failure mark of a capacity stop.
    EXPECT_TRUE(engine::run_capacity_stop_mark());
    EXPECT_FALSE(has(s.output, "failed!!."));
    EXPECT_FALSE(has(s.output, "Run R1 completed."));
    const auto stop = lines_with(s.output, "Run R1 stopped: database capacity exceeded after");
    ASSERT_EQ(stop.size(), 1u);
    const Traces t = traces();
    EXPECT_EQ(t.runs, 1u);
    EXPECT_EQ(t.r1_sets, 1u);
    ASSERT_GT(t.uses, 0u);
    ASSERT_LT(t.uses, 4u);
    EXPECT_EQ(stop[0], "Run R1 stopped: database capacity exceeded after " + std::to_string(t.uses) + " of 4 elements.");
    EXPECT_TRUE(has(s.journal, "RUN FATIGUE-CHECK R1")) << s.journal;
    // Every stored element is printed, with its damage records in place.
    Database db(model());
    db.open(6);
    EXPECT_EQ(db.records("PDS.IDT").size(), t.uses);
    db.open(3);
    EXPECT_EQ(db.records("FS1.IDT").size(), t.uses);
}

// A run stopped by the capacity of a results directory gives one count of the
// elements done: the stop line and the utilization report say the same number,
// that of the elements stored (the element whose results did not fit is not one of
// them). A stop before the first element is stored prints no note that every
// element checked has zero damage: none was checked to the end.
TEST_F(RunCapacitySession, AStoppedRunCountsTheElementsStoredOnce) {
    struct Case {
        const char* name;
        std::int32_t spare_pages;  // pages of the damage directory beyond those in use
        bool none_stored;
    };
    for (const Case& c : {Case{"some stored", 2, false}, Case{"none stored", 0, true}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        set_up_with_damage_pages(c.spare_pages);
        const auto s = again(std::string(kSetUp) + kSavedRun);
        SCOPED_TRACE(s.output);
        const Traces t = traces();
        EXPECT_EQ(t.runs, 1u);
        EXPECT_EQ(t.uses == 0, c.none_stored) << t.uses;
        EXPECT_EQ(lines_with(s.output, "Run R1 stopped: database capacity exceeded after " + std::to_string(t.uses) +
                                           " of 4 elements.").size(),
                  1u);
        const auto completed = lines_with(s.output, "Number of elements completed:");
        ASSERT_FALSE(completed.empty());
        for (const std::string& l : completed)
            EXPECT_EQ(l, "Number of elements completed:" + std::string(7 - std::to_string(t.uses).size(), ' ') +
                             std::to_string(t.uses));
        EXPECT_FALSE(has(s.output, "Are you sure"));
        EXPECT_FALSE(has(s.output, "Each element checked has zero damage"));
    }
}

// A hot-spot run stopped by the capacity counts hot spots the same way in its stop
// line and in the utilization report: the read-out points stored, three a hot spot.
TEST_F(RunCapacitySession, AStoppedHotspotRunCountsItsHotspotsOnce) {
    copy_to(folder_, "levels");
    std::string create;
    for (int h = 0; h < 6; ++h) {
        const double y = 0.25 + 0.25 * (h % 3), x = h < 3 ? 0.0 : 1.0;
        create += "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE 'H" + std::to_string(h + 1) + "' 'hot spot'";
        for (double dx : {0.9, 0.65, 0.4})
            create += " COORDINATES " + std::to_string(x + dx) + " " + std::to_string(y) + " 0 " +
                      std::to_string(h < 3 ? 5001 : 5002);
        create += " ENTER COORDINATES 1 1 1 CURRENT-SUPERELEMENT\n";
    }
    set_up_with_damage_pages(0, create);
    const auto s = again("RUN FATIGUE-CHECK R1 'capacity' HOTSPOT-FATIGUE-CHECK YES ALL\n");
    SCOPED_TRACE(s.output);
    const Traces t = traces();
    ASSERT_GT(t.uses, 0u);
    ASSERT_LT(t.uses, 18u);
    const std::string hotspots = std::to_string(t.uses / 3);
    EXPECT_EQ(lines_with(s.output, "Run R1 stopped: database capacity exceeded after " + hotspots + " of 6 hotspots.")
                  .size(),
              1u);
    EXPECT_EQ(lines_with(s.output, "Number of hotspots completed:" + std::string(7 - hotspots.size(), ' ') + hotspots)
                  .size(),
              1u);
}

// The journal of a run stopped by the capacity holds the run, and replayed on a
// fresh model of the same capacity stops it at the same element with the same
// elements stored.
TEST_F(RunCapacitySession, TheJournalOfAStoppedRunReplaysToTheSameStop) {
    const auto stopped = [&](const std::string& run_commands) {
        set_up_with_damage_pages(1);
        return again(run_commands);
    };
    const auto first = stopped(std::string(kSetUp) + kSavedRun);
    ASSERT_TRUE(has(first.output, "Run R1 stopped: database capacity exceeded after")) << first.output;
    const auto journal_start = first.journal.rfind("%% Opened");
    ASSERT_NE(journal_start, std::string::npos);
    std::string commands;
    {
        std::istringstream in(first.journal.substr(journal_start));
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '%' && line.rfind("FILE EXIT", 0) != 0) commands += line + "\n";
    }
    ASSERT_TRUE(has(commands, "RUN FATIGUE-CHECK R1")) << first.journal;
    std::vector<std::string> stored;
    {
        Database db(model());
        db.open(2);
        for (std::int32_t r : db.records("USE.MEM")) stored.push_back(db.text("USE.MEM", r, 8));
    }
    SetUp();
    const auto replay = stopped(commands);
    SCOPED_TRACE(replay.output);
    EXPECT_EQ(lines_with(replay.output, "Run R1 stopped: database capacity exceeded after"),
              lines_with(first.output, "Run R1 stopped: database capacity exceeded after"));
    Database db(model());
    db.open(2);
    std::vector<std::string> again_stored;
    for (std::int32_t r : db.records("USE.MEM")) again_stored.push_back(db.text("USE.MEM", r, 8));
    EXPECT_EQ(again_stored, stored);
    EXPECT_FALSE(stored.empty());
}

// A fatigue check type that is neither stochastic nor time history, set directly on a
// model whose wave environment is complete: the run is refused with the executor's
// two lines and leaves no trace.
TEST_F(RunCapacitySession, ACheckTypeOfNoneIsRefusedWithoutATrace) {
    const auto set_up = run(kSetUp);
    ASSERT_EQ(set_up.exit_status, 0) << set_up.output;
    {
        Database db(model());
        std::string none = "NONE";
        none.resize(80, ' ');
        HXCHTC("FATIGUE CHECK", none);
    }
    const auto s = again(std::string(kSetUp) + kSavedRun);
    SCOPED_TRACE(s.output);
    EXPECT_TRUE(has(s.output, "Cannot perform fatigue analysis by Tarvik since fatigue check type has"));
    EXPECT_TRUE(has(s.output, "been set to NONE"));
    EXPECT_TRUE(has(s.output, "Run attempt R1 failed!!."));
    EXPECT_FALSE(has(s.output, "Performing fatigue check"));
    const Traces t = traces();
    EXPECT_EQ(t.runs, 0u);
    EXPECT_EQ(t.uses, 0u);
    EXPECT_EQ(t.r1_sets, 0u);
}

}  // namespace
