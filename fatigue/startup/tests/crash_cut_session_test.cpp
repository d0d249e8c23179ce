// fatigue/startup/tests/crash_cut_session_test.cpp
//
// The model database of a session cut short at any of the steps that decide what its
// file holds. The session of a user (the transfer of a small generated model, its
// wave data, a run with saved results, a second run, the exit; and a second session
// that goes on with the deletion of the first run and a run stopped by the user's
// interrupt, whose work is rolled back) is run once uncut, the
// model file copied at every commit point with the counts of page writes, journal
// writes and syncs made so far. Then, in a forked child each time, the same session
// is cut at the N-th page write, journal write or sync (the process ends there at
// once, as a killed program does), for N sampled over the whole session. After each
// cut the model file must open, hold exactly what it held at the last commit point
// before the cut (byte for byte, and a listing of every table with its record count
// and records compared with that commit's), and, once the first run is in it, print
// that run as the uncut session did.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model_session_support.hpp"
#include "plate_session_fixture.hpp"
#include "storage/kernel/commit_points.hpp"
#include "storage/kernel/fault_injection.hpp"
#include "storage/kernel/kernel_services.hpp"
#include "storage/kernel/rollback_journal.hpp"
#include "storage/tests/database_listing.hpp"

namespace {

using model_session::has;

const std::string kSession = std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves +
    "SELECT ELEMENTS INCLUDE ALL\n"
    "RUN FATIGUE-CHECK FIRST 'first run' ELEMENT-FATIGUE-CHECK YES ALL\n"
    "RUN FATIGUE-CHECK SECOND 'second run' ELEMENT-FATIGUE-CHECK YES ALL\n"
    "FILE EXIT\n";

// The session with the removals: the first run deleted, then a run stopped.
const std::string kRemovalSession = kSession.substr(0, kSession.rfind("FILE EXIT")) +
    "DELETE RUN ( FIRST )\n"
    "RUN FATIGUE-CHECK STOPPED 'stopped run' ELEMENT-FATIGUE-CHECK YES ALL\n"
    "FILE EXIT\n";

// The print of a run, from a model started again.
std::string print_of(const std::string& run) {
    return "SET PRINT FILE 60 24 './' 'print' LANDSCAPE\n"
           "PRINT FATIGUE-CHECK-RESULTS " + run + " ELEMENT WORST-USAGE-FACTOR FULL ABOVE 0 : : :\n"
           "FILE EXIT\n";
}

// The session of the test in the folder, with the processor time fixed too (the run
// record keeps it), so that every session writes the same words.
model_session::Session run_session(const std::filesystem::path& folder, const std::string& status,
                                   const std::string& input, const std::function<void()>& bind = {}) {
    return model_session::run(folder, "CUT", status, input, [&] {
        platform::SystemFacts facts = platform::system_facts_override();
        facts.processor_seconds = 1.0;
        platform::set_system_facts(facts);
        if (bind) bind();
    });
}

// One commit point of the uncut session.
struct Commit {
    storage::FaultCounts counts;   // calls made when it was complete
    std::vector<char> bytes;       // the model file then
    std::string listing;
    std::string first_print;       // the print of the first run from it; empty without that run
};

// The lines of the second listing that the first lacks, and the other way round.
std::string listing_difference(const std::string& a, const std::string& b) {
    const auto lines = [](const std::string& t) {
        std::vector<std::string> out;
        std::istringstream in(t);
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    };
    const std::vector<std::string> la = lines(a), lb = lines(b);
    std::string d;
    for (const auto& l : la)
        if (std::find(lb.begin(), lb.end(), l) == lb.end()) d += "- " + l + "\n";
    for (const auto& l : lb)
        if (std::find(la.begin(), la.end(), l) == la.end()) d += "+ " + l + "\n";
    return d;
}

// The runs a listing's RUN table holds.
int runs_in(const std::string& listing) {
    const std::size_t at = listing.find(" RUN: ");
    return at == std::string::npos ? 0 : std::atoi(listing.c_str() + at + 6);
}

std::vector<char> bytes_of(const std::filesystem::path& p) {
    std::vector<char> bytes(static_cast<std::size_t>(std::filesystem::file_size(p)));
    std::ifstream(p, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

std::int64_t count_of(const storage::FaultCounts& c, storage::FaultPoint p) {
    switch (p) {
        case storage::FaultPoint::kPageWrite: return c.page_writes;
        case storage::FaultPoint::kJournalWrite: return c.journal_writes;
        case storage::FaultPoint::kSync: break;
    }
    return c.syncs;
}

// The print of a run from the model file as it is (on a copy of it, in a folder of
// its own); empty when the model has no such run.
std::string run_print(const std::filesystem::path& model, const std::filesystem::path& results, const std::string& run) {
    const auto folder = model_session::folder("crash_cut_print");
    std::filesystem::copy_file(model, folder / "CUT.MOD");
    std::filesystem::copy_file(results, folder / "plate.BXN");
    const auto s = run_session(folder, "OLD", print_of(run));
    if (!has(s.output, "Element fatigue results printed for run " + run)) return {};
    return lmtest::read_file(folder / "print.LIS");
}

std::string first_run_print(const std::filesystem::path& model, const std::filesystem::path& results) {
    return run_print(model, results, "FIRST");
}

// The uncut session, its commit points and the print of its first run; shared by the
// cuts of a test.
struct Reference {
    std::filesystem::path folder;
    std::vector<Commit> commits;
    storage::FaultCounts total;
    std::string first_print;  // from the model at the session's end
    std::string second_print;
};

// The session of the reference: the plain one or the one with the removals (whose
// stopped run is bound to the interrupt in every session of it).
const std::string& session_of(bool removals) { return removals ? kRemovalSession : kSession; }
std::function<void()> binding_of(bool removals) {
    if (!removals) return {};
    return [] { model_session::stop_runs_named("STOPPED"); };
}

Reference make_reference(bool removals) {
        Reference ref;
        ref.folder = model_session::folder(removals ? "crash_cut_removal_reference" : "crash_cut_reference");
        interface::ModelOptions o;
        o.nx = 2;
        o.ny = 1;
        o.directions = 2;
        o.frequencies = 3;
        model_session::write_results_file(ref.folder, "plate", o);
        std::vector<storage::FaultCounts> counts;
        std::vector<std::filesystem::path> copies;
        storage::reset_fault_counts();
        const auto s = run_session(ref.folder, "NEW", session_of(removals), [&] {
            if (removals) model_session::stop_runs_named("STOPPED");
            storage::set_commit_observer([&](std::int32_t unit) {
                counts.push_back(storage::fault_counts());
                copies.push_back(ref.folder / ("commit" + std::to_string(copies.size()) + ".MOD"));
                std::filesystem::copy_file(storage::recfile::file_name(unit), copies.back());
            });
        });
        storage::set_commit_observer({});
        ref.total = storage::fault_counts();
        EXPECT_EQ(s.exit_status, 0) << s.output;
        EXPECT_TRUE(has(s.output, "Run SECOND completed.")) << s.output;
        if (removals) {
            EXPECT_TRUE(has(s.output, "Run FIRST deleted")) << s.output;
            EXPECT_TRUE(has(s.output, "Run attempt STOPPED failed!!.")) << s.output;
        }
        const auto results = ref.folder / "plate.BXN";
        ref.first_print = first_run_print(ref.folder / "CUT.MOD", results);
        ref.second_print = run_print(ref.folder / "CUT.MOD", results, "SECOND");
        for (std::size_t k = 0; k < copies.size(); ++k) {
            Commit c;
            c.counts = counts[k];
            c.bytes = bytes_of(copies[k]);
            c.listing = storage_test::database_listing(copies[k]);
            c.first_print = first_run_print(copies[k], results);
            std::filesystem::remove(copies[k]);
            ref.commits.push_back(std::move(c));
        }
        return ref;
}

const Reference& reference(bool removals = false) {
    static const Reference plain = make_reference(false);
    if (!removals) return plain;
    static const Reference with_removals = make_reference(true);
    return with_removals;
}

class CrashCutSession : public ::testing::Test {
protected:
    // A cut process leaves the system's cache as it is: the device need not wait.
    static void SetUpTestSuite() { storage::make_syncs(false); }
    static void TearDownTestSuite() { storage::make_syncs(true); }
    void SetUp() override {
        const Reference& ref = reference();
        // Every commit point opens; the first run, once committed, prints as at the
        // end of the uncut session, at every later commit point too.
        ASSERT_GE(ref.commits.size(), 10u);
        ASSERT_TRUE(has(ref.first_print, "Run: FIRST")) << ref.first_print;
        bool first = false;
        for (std::size_t k = 0; k < ref.commits.size(); ++k) {
            const Commit& c = ref.commits[k];
            EXPECT_FALSE(has(c.listing, "does not open") || has(c.listing, "stopped")) << k << ": " << c.listing;
            first = first || !c.first_print.empty();
            if (first) {
                EXPECT_EQ(c.first_print, ref.first_print) << "commit point " << k;
            }
        }
        EXPECT_TRUE(first);
    }

    // Cuts the session at each of the calls given for the point and checks the model:
    // byte for byte and by its listing that of the last commit point before the cut,
    // whose print of the first run SetUp compared with the uncut session's.
    void cut_at(storage::FaultPoint point, const std::vector<std::int64_t>& cuts, bool removals = false) {
        const Reference& ref = reference(removals);
        const auto folder = model_session::folder(std::string("crash_cut_") +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::copy_file(ref.folder / "plate.BXN", folder / "plate.BXN");
        std::map<std::int64_t, int> reached;  // cuts per commit point
        for (const std::int64_t n : cuts) {
            SCOPED_TRACE("cut at call " + std::to_string(n));
            for (const char* name : {"CUT.MOD", "CUT.MOD-journal", "CUT.MOD.bak", "CUT.MOD.bak-journal", "CUT.JNL"})
                std::filesystem::remove(folder / name);
            std::fflush(nullptr);
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                storage::reset_fault_counts();
                storage::arm_fault_cut(point, n);
                const auto s = run_session(folder, "NEW", session_of(removals), binding_of(removals));
                ::_exit(s.exit_status == 0 ? 0 : 3);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == storage::kCutExitStatus) << status;

            // The last commit point complete before the cut. The last sync of a commit
            // point makes its emptied journal last through a power loss; a kill at it
            // comes after the journal was emptied, so for a kill the commit point is
            // complete.
            std::int64_t last = -1;
            for (std::size_t k = 0; k < ref.commits.size(); ++k) {
                const std::int64_t calls = count_of(ref.commits[k].counts, point);
                if (calls < n || (point == storage::FaultPoint::kSync && calls == n)) last = static_cast<std::int64_t>(k);
            }
            ++reached[last];
            const auto model = folder / "CUT.MOD";
            const storage::journal::Recovery r = storage::journal::recover(model.string());
            ASSERT_TRUE(r.verdict == storage::journal::Verdict::kNone || r.verdict == storage::journal::Verdict::kStale ||
                        r.applied)
                << r.reason;
            if (last < 0) {
                // Cut before the new model's first commit point: nothing of it stays.
                EXPECT_EQ(std::filesystem::file_size(model), 0u);
                continue;
            }
            const Commit& c = ref.commits[static_cast<std::size_t>(last)];
            // The command journal never says more than the model holds: a run it
            // reports completed is in the model.
            const std::string journal = lmtest::read_file(folder / "CUT.JNL");
            const int reported = (has(journal, "Run FIRST completed.") ? 1 : 0) + (has(journal, "Run SECOND completed.") ? 1 : 0) -
                                 (has(journal, "Run FIRST deleted") ? 1 : 0);
            EXPECT_LE(reported, runs_in(c.listing)) << "commit point " << last;
            EXPECT_TRUE(bytes_of(model) == c.bytes) << "not the file of commit point " << last;
            const std::string listing = storage_test::database_listing(model);
            EXPECT_TRUE(listing == c.listing) << "commit point " << last << ":\n" << listing_difference(c.listing, listing);
        }
        // The cuts came between every two commit points of the session (or, for cuts in
        // its last commands, after each of their commit points).
        EXPECT_GE(reached.size(), removals ? std::size_t{2} : ref.commits.size() / 2);
    }

    // N spread evenly over 1 .. total, at most count of them (every one when fewer),
    // and the first call of the point after each commit point of the session, so that
    // the cuts come between every two commit points however unevenly the calls fall.
    static std::vector<std::int64_t> spread(storage::FaultPoint point, std::int64_t count, bool removals = false) {
        const Reference& ref = reference(removals);
        const std::int64_t total = count_of(ref.total, point);
        std::vector<std::int64_t> out;
        if (total <= count) {
            for (std::int64_t n = 1; n <= total; ++n) out.push_back(n);
            return out;
        }
        for (std::int64_t k = 0; k < count; ++k) out.push_back(1 + k * (total - 1) / (count - 1));
        for (const Commit& c : ref.commits)
            if (count_of(c.counts, point) < total) out.push_back(count_of(c.counts, point) + 1);
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }
};

}  // namespace

TEST_F(CrashCutSession, CutAtAPageWriteLeavesTheModelOfTheLastCommitPoint) {
    cut_at(storage::FaultPoint::kPageWrite, spread(storage::FaultPoint::kPageWrite, 150));
}

TEST_F(CrashCutSession, CutAtAJournalWriteLeavesTheModelOfTheLastCommitPoint) {
    cut_at(storage::FaultPoint::kJournalWrite, spread(storage::FaultPoint::kJournalWrite, 75));
}

TEST_F(CrashCutSession, CutAtASyncLeavesTheModelOfTheLastCommitPoint) {
    cut_at(storage::FaultPoint::kSync, spread(storage::FaultPoint::kSync, 75));
}

// The session with the removals: a cut in the deletion of a run or in the roll-back of
// a stopped run leaves the model of the commit point before it or of its own.
TEST_F(CrashCutSession, ACutInADeletionOrARollBackLeavesTheModelOfTheLastCommitPoint) {
    for (const storage::FaultPoint point :
         {storage::FaultPoint::kPageWrite, storage::FaultPoint::kJournalWrite, storage::FaultPoint::kSync}) {
        SCOPED_TRACE(static_cast<int>(point));
        // The calls of the point from the commit point of the second run on: the
        // deletion, the stopped run and the end.
        const Reference& ref = reference(true);
        ASSERT_GE(ref.commits.size(), 3u);
        const std::int64_t from = count_of(ref.commits[ref.commits.size() - 3].counts, point) + 1;
        const std::int64_t to = count_of(ref.total, point);
        std::vector<std::int64_t> cuts;
        for (std::int64_t n = from; n <= to; n += std::max<std::int64_t>(1, (to - from) / 60)) cuts.push_back(n);
        cut_at(point, cuts, true);
    }
}

// A kill in the work a RUN does after the commit of its own results: the next start
// names that work as the end of the run, not the run, and both runs print as the uncut
// session's do.
TEST_F(CrashCutSession, AKillAfterARunsOwnCommitNamesTheEndOfTheRun) {
    const Reference& ref = reference();
    ASSERT_TRUE(has(ref.second_print, "Run: SECOND")) << ref.second_print;
    const auto folder = model_session::folder("crash_cut_after_run_commit");
    std::filesystem::copy_file(ref.folder / "plate.BXN", folder / "plate.BXN");
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        bool armed = false;
        const auto s = run_session(folder, "NEW", kSession, [&] {
            // The first commit point of the second RUN is that of its results: the
            // process ends at the next sync after it.
            storage::set_commit_observer([&](std::int32_t unit) {
                const auto& command = storage::kernel_hooks().command_in_progress;
                if (armed || !command || !has(command(), "RUN FATIGUE-CHECK SECOND") ||
                    std::filesystem::path(storage::recfile::file_name(unit)).filename() != "CUT.MOD")
                    return;
                armed = true;
                storage::arm_fault_cut(storage::FaultPoint::kSync, 1);
            });
        });
        ::_exit(s.exit_status == 0 ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == storage::kCutExitStatus) << status;

    const auto results = folder / "plate.BXN";
    const auto start = run_session(folder, "OLD", print_of("SECOND"));
    EXPECT_EQ(start.exit_status, 0) << start.output;
    EXPECT_TRUE(has(start.output, "that command was:")) << start.output;
    EXPECT_TRUE(has(start.output, "the end of RUN FATIGUE-CHECK SECOND, after its results were committed")) << start.output;
    EXPECT_FALSE(has(start.output, "  RUN FATIGUE-CHECK SECOND 'second run'")) << start.output;
    EXPECT_EQ(lmtest::read_file(folder / "print.LIS"), ref.second_print);
    EXPECT_EQ(run_print(folder / "CUT.MOD", results, "FIRST"), ref.first_print);
}
