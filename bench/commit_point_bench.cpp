// bench/commit_point_bench.cpp
//
// What the commit point at the end of every command costs over a session of many
// commands. Each session is the program itself in a child process (line mode on a
// command file), on a generated model:
//   Assign:   FILE OPEN and FILE TRANSFER of 256 shells (36 directions x 30
//             frequencies), then the 72 ASSIGN commands of the wave data of the 36
//             directions;
//   Hotspots: FILE OPEN and FILE TRANSFER of the 1,024 shells of the hot-spot model,
//             then TARVIK_BENCH_HOTSPOTS (2,000) CREATE FATIGUE-CHECK-POINTS
//             HOTSPOT-CHECK commands.
// Each round runs the open and transfer alone and then the whole session, one after
// the other, so that both see the same load; the benchmark reports the medians over
// TARVIK_BENCH_ROUNDS rounds (5): base_s (open and transfer), session_s, the ratio of
// the two, the commands' own time (extra_s = session_s - base_s) and per command
// (ms_per_command), and from the last whole session the kernel's page writes,
// journal writes and syncs, the records journalled and the longest journal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/program_child.hpp"
#include "bench/session_commands.hpp"
#include "storage/kernel/commit_points.hpp"
#include "storage/kernel/fault_injection.hpp"

namespace {

constexpr int kAssignShells = 256, kHotspotShells = 1024, kDirections = 36, kFrequencies = 30;

std::filesystem::path folder(bool hotspots) {
    auto p = std::filesystem::temp_directory_path() / (hotspots ? "tarvik_commit_hotspots" : "tarvik_commit_assign");
    std::filesystem::create_directories(p);
    return p;
}

// The model's ".BXN" file, written on first use.
bool model_ready(bool hotspots) {
    const auto bxn = folder(hotspots) / "model.BXN";
    return std::filesystem::exists(bxn) ||
           bench_support::write_plate_model(bxn, hotspots ? kHotspotShells : kAssignShells, kDirections, kFrequencies,
                                            hotspots);
}

int hotspot_count() { return bench_support::count_from_environment("TARVIK_BENCH_HOTSPOTS", 2000); }

// The commands of the session after the open and transfer.
std::string session_commands(bool hotspots) {
    return hotspots ? bench_support::hotspot_creations(kHotspotShells, hotspot_count())
                    : bench_support::wave_data_assignments(kDirections);
}

int command_count(bool hotspots) { return hotspots ? hotspot_count() : 2 * kDirections; }

struct Session {
    bool ok = false;
    double seconds = 0.0;
    storage::FaultCounts counts;
    storage::JournalFigures journal;
};

// One session in a child process: the open and transfer, then the commands (or none).
Session run_session(bool hotspots, bool with_commands) {
    Session s;
    const auto dir = folder(hotspots);
    for (const char* ext : {".MOD", ".JNL", ".MLG", ".MOD-journal"})
        std::filesystem::remove(dir / (std::string("BENCH") + ext));
    std::ofstream(dir / "input.txt") << "FILE OPEN BXN-DIRECT-ACCESS './' 'model'\nFILE TRANSFER 1 MODEL LOADS 'None'\n"
                                     << (with_commands ? session_commands(hotspots) : std::string()) << "FILE EXIT\n";
    const auto figures = dir / "figures.txt";
    std::filesystem::remove(figures);
    const bench_support::ChildRun child =
        bench_support::run_program_child(dir, {"tarvik", "-L", "/NAME=BENCH", "/STATUS=NEW"}, [] {
            const storage::FaultCounts c = storage::fault_counts();
            const storage::JournalFigures j = storage::journal_figures();
            if (std::FILE* o = std::fopen("figures.txt", "w")) {
                std::fprintf(o, "%lld %lld %lld %lld %lld\n", static_cast<long long>(c.page_writes),
                             static_cast<long long>(c.journal_writes), static_cast<long long>(c.syncs),
                             static_cast<long long>(j.entries), static_cast<long long>(j.longest_bytes));
                std::fclose(o);
            }
        });
    s.ok = child.ok;
    s.seconds = child.seconds;
    long long pw = 0, jw = 0, sy = 0, en = 0, lo = 0;
    std::FILE* i = std::fopen(figures.c_str(), "r");
    if (!i || std::fscanf(i, "%lld %lld %lld %lld %lld", &pw, &jw, &sy, &en, &lo) != 5) s.ok = false;
    if (i) std::fclose(i);
    s.counts = {pw, jw, sy};
    s.journal = {lo, en};
    return s;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

void CommitPointSession(benchmark::State& state) {
    const bool hotspots = state.range(0) != 0;
    if (!model_ready(hotspots)) {
        state.SkipWithError("the model could not be generated");
        return;
    }
    const int rounds = bench_support::count_from_environment("TARVIK_BENCH_ROUNDS", 5);
    std::vector<double> base, whole;
    Session last;
    for (auto _ : state) {
        for (int r = 0; r < rounds; ++r) {
            const Session b = run_session(hotspots, false);
            last = run_session(hotspots, true);
            if (!b.ok || !last.ok) {
                state.SkipWithError("the program failed; see output.txt in the benchmark folder");
                return;
            }
            base.push_back(b.seconds);
            whole.push_back(last.seconds);
        }
        state.SetIterationTime(median(whole));
    }
    const double b = median(base), w = median(whole);
    state.counters["commands"] = command_count(hotspots);
    state.counters["base_s"] = b;
    state.counters["session_s"] = w;
    state.counters["ratio"] = b > 0.0 ? w / b : 0.0;
    state.counters["extra_s"] = w - b;
    state.counters["ms_per_command"] = 1e3 * (w - b) / command_count(hotspots);
    state.counters["page_writes"] = static_cast<double>(last.counts.page_writes);
    state.counters["journal_writes"] = static_cast<double>(last.counts.journal_writes);
    state.counters["syncs"] = static_cast<double>(last.counts.syncs);
    state.counters["journalled_records"] = static_cast<double>(last.journal.entries);
    state.counters["journal_MB"] = static_cast<double>(last.journal.longest_bytes) / (1024.0 * 1024.0);
}

BENCHMARK(CommitPointSession)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("hotspots")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
