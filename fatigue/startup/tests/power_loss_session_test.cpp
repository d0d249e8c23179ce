// fatigue/startup/tests/power_loss_session_test.cpp
//
// The model database of a session through a power loss at any of its syncs. A kill
// leaves what the program wrote; a power loss leaves of each file what its syncs made
// durable and any part of the rest. The session of a user (the transfer of a small
// generated model, its wave data, a run with saved results, the deletion of that run,
// the exit) runs with the power-loss simulation of the fault-injection layer on: at
// every sync the states the model file, its journal and the journal's name can be left
// in are each written into a folder of their own and recovered as the next start does.
// Each must give the model of the last commit point before the sync or of the one in
// progress (byte for byte; a model longer than that by records never committed is the
// same model when its listing is), never a refused journal, never a completed command
// undone.
#include <gtest/gtest.h>

#include <sys/stat.h>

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
#include "storage/tests/database_listing.hpp"

namespace {

using model_session::has;

const std::string kSession = std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves +
    "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.25\n"
    "ASSIGN WAVE-DIRECTION-PROBABILITY 180 0.75\n"
    "SELECT ELEMENTS INCLUDE ALL\n"
    "RUN FATIGUE-CHECK FIRST 'first run' ELEMENT-FATIGUE-CHECK YES ALL\n"
    "DELETE RUN ( FIRST )\n"
    "FILE EXIT\n";

std::vector<std::byte> read_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::vector<char> c((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> out(c.size());
    std::transform(c.begin(), c.end(), out.begin(), [](char x) { return static_cast<std::byte>(x); });
    return out;
}

void write_bytes(const std::filesystem::path& p, const std::vector<std::byte>& b) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// The journal of a file without a committed record names the file by its device and
// number: the journal of the session's file is made the state's copy's, as a power
// loss leaves it beside the same file.
std::vector<std::byte> as_journal_of(std::vector<std::byte> j, const std::filesystem::path& from,
                                     const std::filesystem::path& to) {
    const auto get64 = [&](std::size_t at) {
        std::uint64_t v = 0;
        for (int k = 7; k >= 0; --k) v = v << 8 | std::to_integer<std::uint64_t>(j[at + static_cast<std::size_t>(k)]);
        return v;
    };
    const auto put64 = [&](std::size_t at, std::uint64_t v) {
        for (int k = 0; k < 8; ++k) j[at + static_cast<std::size_t>(k)] = static_cast<std::byte>(v >> (8 * k));
    };
    struct stat a{}, b{};
    if (j.size() < storage::journal::kHeaderBytes || ::stat(from.c_str(), &a) != 0 || ::stat(to.c_str(), &b) != 0 ||
        get64(56) != storage::journal::checksum(std::span<const std::byte>(j).first(56)) || get64(16) != 0 ||
        get64(40) != static_cast<std::uint64_t>(a.st_dev) || get64(48) != static_cast<std::uint64_t>(a.st_ino))
        return j;
    put64(40, static_cast<std::uint64_t>(b.st_dev));
    put64(48, static_cast<std::uint64_t>(b.st_ino));
    put64(56, storage::journal::checksum(std::span<const std::byte>(j).first(56)));
    return j;
}

// A commit point of the session: the boundaries met when it was complete, the model then.
struct Commit {
    std::int64_t boundaries = 0;
    std::vector<std::byte> bytes;
};

// What the next start made of one state.
struct Outcome {
    std::int64_t boundary = 0;
    std::string choice;
    storage::journal::Recovery recovery;
    std::vector<std::byte> model;  // after the recovery
};

struct Simulated {
    std::vector<Commit> commits;
    std::vector<Outcome> outcomes;
    std::int64_t boundaries = 0;
    std::string output;
    int exit_status = -1;
};

// The session with the simulation on, and the end of the program as one more boundary.
Simulated simulate(const std::string& name, const std::string& input, std::uint64_t seed, int samples) {
    Simulated sim;
    const auto folder = model_session::folder("power_loss_" + name);
    const auto scratch = model_session::folder("power_loss_" + name + "_state");
    interface::ModelOptions o;
    o.nx = 2;
    o.ny = 1;
    o.directions = 2;
    o.frequencies = 3;
    model_session::write_results_file(folder, "plate", o);
    const auto model = folder / "PL.MOD";
    const auto check = [&](const storage::PowerLossState& s) {
        const auto state_model = scratch / "PL.MOD";
        for (const char* f : {"PL.MOD", "PL.MOD-journal"}) std::filesystem::remove(scratch / f);
        write_bytes(state_model, s.model);
        if (s.journal_present) write_bytes(scratch / "PL.MOD-journal", as_journal_of(s.journal, model, state_model));
        Outcome out;
        out.boundary = s.boundary;
        out.choice = s.choice;
        out.recovery = storage::journal::recover(state_model.string());
        out.model = read_bytes(state_model);
        sim.outcomes.push_back(std::move(out));
    };
    storage::make_syncs(false);
    const auto s = model_session::run(folder, "PL", "NEW", input, [&] {
        platform::SystemFacts facts = platform::system_facts_override();
        facts.processor_seconds = 1.0;
        platform::set_system_facts(facts);
        storage::begin_power_loss_simulation(model.string(), seed, samples, check);
        storage::set_commit_observer([&](std::int32_t) {
            sim.commits.push_back({storage::power_loss_boundaries(), read_bytes(model)});
        });
    });
    storage::set_commit_observer({});
    storage::power_loss_boundary();
    sim.boundaries = storage::power_loss_boundaries();
    storage::end_power_loss_simulation();
    storage::make_syncs(true);
    sim.output = s.output;
    sim.exit_status = s.exit_status;
    return sim;
}

// The listing of a model's bytes (a copy of them opened afresh).
std::string listing_of(const std::vector<std::byte>& bytes, const std::string& name) {
    const auto folder = model_session::folder("power_loss_listing_" + name);
    write_bytes(folder / "L.MOD", bytes);
    return storage_test::database_listing(folder / "L.MOD");
}

// Every outcome is the model before or after the commit point in progress at its
// boundary; the states that are neither are returned, one line each.
std::vector<std::string> faults_of(const Simulated& sim) {
    std::vector<std::string> faults;
    std::map<std::size_t, std::string> listings;  // of the commit points, when needed
    for (const Outcome& o : sim.outcomes) {
        const auto done = static_cast<std::size_t>(
            std::count_if(sim.commits.begin(), sim.commits.end(), [&](const Commit& c) { return c.boundaries < o.boundary; }));
        const std::string where = "boundary " + std::to_string(o.boundary) + " (" + std::to_string(done) +
                                  " commit points complete), " + o.choice + ": ";
        using storage::journal::Verdict;
        const auto& r = o.recovery;
        if (!(r.verdict == Verdict::kNone || r.verdict == Verdict::kStale || r.applied)) {
            faults.push_back(where + "the journal is refused: " + r.reason);
            continue;
        }
        // The model before the commit point in progress (none before the first), or after it.
        std::vector<std::size_t> allowed;
        if (done >= 1) allowed.push_back(done - 1);
        if (done < sim.commits.size()) allowed.push_back(done);
        bool fits = done == 0 && o.model.empty();
        for (const std::size_t k : allowed) fits = fits || o.model == sim.commits[k].bytes;
        for (const std::size_t k : allowed) {
            const std::vector<std::byte>& c = sim.commits[k].bytes;
            if (fits || o.model.size() <= c.size() || !std::equal(c.begin(), c.end(), o.model.begin())) continue;
            if (!listings.count(k)) listings[k] = listing_of(c, "commit");
            fits = listing_of(o.model, "state") == listings[k];
        }
        if (fits) continue;
        std::string text = where + "the model is that of no commit point it may be";
        for (std::size_t k = 0; k < sim.commits.size(); ++k)
            if (o.model == sim.commits[k].bytes) text += " (it is that of commit point " + std::to_string(k + 1) + ")";
        if (r.applied) text += "; the recovery undid: " + r.command;
        faults.push_back(text);
    }
    return faults;
}

std::string first_lines(const std::vector<std::string>& lines, std::size_t n = 12) {
    std::string out;
    for (std::size_t k = 0; k < std::min(n, lines.size()); ++k) out += lines[k] + "\n";
    if (lines.size() > n) out += "... and " + std::to_string(lines.size() - n) + " more\n";
    return out;
}

}  // namespace

TEST(PowerLossSession, EveryStateAPowerLossCanLeaveRecoversToTheModelBeforeOrAfterTheCommandInProgress) {
    const Simulated sim = simulate("short", kSession, 20270101, 6);
    ASSERT_EQ(sim.exit_status, 0) << sim.output;
    ASSERT_TRUE(has(sim.output, "Run FIRST completed.")) << sim.output;
    ASSERT_GE(sim.commits.size(), 8u);
    // More than the two states of all and none of the unsynced writes, at each boundary.
    EXPECT_GT(sim.outcomes.size(), 3 * static_cast<std::size_t>(sim.boundaries)) << sim.boundaries;
    // Every commit point opens.
    for (std::size_t k = 0; k < sim.commits.size(); ++k) {
        const std::string listing = listing_of(sim.commits[k].bytes, "commit");
        EXPECT_FALSE(has(listing, "does not open") || has(listing, "stopped")) << k << ": " << listing;
    }
    const std::vector<std::string> faults = faults_of(sim);
    EXPECT_TRUE(faults.empty()) << faults.size() << " of " << sim.outcomes.size() << " states:\n" << first_lines(faults);
}
