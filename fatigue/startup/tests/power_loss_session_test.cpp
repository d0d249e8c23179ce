// fatigue/startup/tests/power_loss_session_test.cpp
//
// The model database of a session through a power loss at any of its syncs. A kill
// leaves what the program wrote; a power loss leaves of each file what its syncs made
// durable and any part of the rest. The session of a user (the transfer of a small
// generated model, its wave data, a run with saved results, the deletion of that run,
// a run stopped by the user's interrupt, whose work is rolled back, and a run after it,
// the exit) runs with the power-loss simulation of the fault-injection layer on: at
// every sync the states the model file, its journal, the command journal (.JNL) and
// the two journals' names can be left in are each written into a folder of their own
// and recovered as the next start does. Each must give the model of the last commit
// point before the sync or of the one in progress, byte for byte, never a refused
// journal, never a completed command undone; and a command journal that holds every
// committed command but at most the last.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "model_session_support.hpp"
#include "plate_session_fixture.hpp"
#include "storage/kernel/commit_points.hpp"
#include "storage/kernel/fault_injection.hpp"
#include "storage/kernel/rollback_journal.hpp"
#include "storage/tests/power_loss_record.hpp"
#include "toolkit/linemode/journal.hpp"

namespace {

using model_session::has;

const std::string kSession = std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves +
    "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.25\n"
    "ASSIGN WAVE-DIRECTION-PROBABILITY 180 0.75\n"
    "SELECT ELEMENTS INCLUDE ALL\n"
    "RUN FATIGUE-CHECK FIRST 'first run' ELEMENT-FATIGUE-CHECK YES ALL\n"
    "DELETE RUN ( FIRST )\n"
    "RUN FATIGUE-CHECK STOPPED 'stopped run' ELEMENT-FATIGUE-CHECK YES ALL\n"
    "RUN FATIGUE-CHECK SECOND 'second run' ELEMENT-FATIGUE-CHECK YES ALL\n"
    "FILE EXIT\n";

// The session with the simulation on, and the end of the program as one more boundary.
struct Simulated {
    storage_test::PowerLossRecord record;
    model_session::Session session;
    std::filesystem::path model;
};

Simulated simulate(const std::string& name, const std::string& input, std::uint64_t seed, int samples) {
    const auto folder = model_session::folder("power_loss_" + name);
    interface::ModelOptions o;
    o.nx = 2;
    o.ny = 1;
    o.directions = 2;
    o.frequencies = 3;
    model_session::write_results_file(folder, "plate", o);
    const auto commands = folder / "PL.JNL";
    storage_test::PowerLossRecord record(folder / "PL.MOD", model_session::folder("power_loss_" + name + "_state"), seed,
                                         samples, commands);
    const auto s = model_session::run(folder, "PL", "NEW", input, [&] {
        platform::SystemFacts facts = platform::system_facts_override();
        facts.processor_seconds = 1.0;
        platform::set_system_facts(facts);
        // The command journal's syncs, of its lines and of its name, as the simulation
        // must know them.
        auto& journal = linemode::journal_state();
        journal.synced = [commands] { storage::note_file_synced(commands.string()); };
        journal.folder_synced = [commands] { storage::note_folder_synced(commands.string()); };
        model_session::stop_runs_named("STOPPED");
    });
    record.finish();
    return {std::move(record), s, folder / "PL.MOD"};
}

}  // namespace

TEST(PowerLossSession, EveryStateAPowerLossCanLeaveRecoversToTheModelBeforeOrAfterTheCommandInProgress) {
    const Simulated sim = simulate("short", kSession, 20270101, 6);
    const storage_test::PowerLossRecord& r = sim.record;
    ASSERT_EQ(sim.session.exit_status, 0) << sim.session.output;
    ASSERT_TRUE(has(sim.session.output, "Run FIRST completed.")) << sim.session.output;
    ASSERT_TRUE(has(sim.session.output, "Run attempt STOPPED failed!!.")) << sim.session.output;
    ASSERT_TRUE(has(sim.session.output, "Run SECOND completed.")) << sim.session.output;
    ASSERT_GE(r.commits().size(), 8u);
    // More than the two states of all and none of the unsynced writes, at each boundary.
    EXPECT_GT(r.outcomes().size(), 3 * static_cast<std::size_t>(r.boundaries())) << r.boundaries();
    // The model at the end is that of the last commit point, and opens.
    const std::vector<std::byte> end = storage_test::read_bytes(sim.model);
    EXPECT_TRUE(storage_test::PowerLossRecord::model_of(end) == r.commits().back().model);
    const std::string listing = r.listing_of(end);
    EXPECT_TRUE(has(listing, "directory 1")) << listing;
    EXPECT_FALSE(has(listing, "does not open") || has(listing, "stopped")) << listing;
    const std::vector<std::string> faults = r.faults();
    EXPECT_TRUE(faults.empty()) << faults.size() << " of " << r.outcomes().size() << " states:\n"
                                << storage_test::PowerLossRecord::first_lines(faults);
}
