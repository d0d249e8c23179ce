// bench/power_loss_bench.cpp
//
// A long session through a power loss at every one of its syncs. The program itself
// runs in a child process (line mode on a command file) on a generated model: FILE
// OPEN and FILE TRANSFER of TARVIK_BENCH_SHELLS (16) shells (36 directions x 4
// frequencies), the 72 ASSIGN commands of the wave data of the 36 directions, a run
// with saved results, a second run, the deletion of the first and FILE EXIT. The
// fault-injection layer's power-loss simulation is on: at every sync the states the
// model file, its journal and the journal's name can be left in (all, none and
// TARVIK_BENCH_SAMPLES (8) random mixtures of the writes since each file's last sync)
// are recovered as the next start does. Each must be the model of the last commit
// point before the sync or of the one in progress. The benchmark reports the session's
// seconds, its commit points, boundaries and states, and the states that were
// neither (faults: 0, or the benchmark fails and power_loss_faults.txt in its folder
// lists them).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/program_child.hpp"
#include "bench/session_commands.hpp"
#include "storage/tests/power_loss_record.hpp"

namespace {

constexpr int kDirections = 36, kFrequencies = 4;

std::filesystem::path folder() {
    auto p = std::filesystem::temp_directory_path() / "tarvik_power_loss";
    std::filesystem::create_directories(p);
    return p;
}

void PowerLossSession(benchmark::State& state) {
    const int shells = bench_support::count_from_environment("TARVIK_BENCH_SHELLS", 16);
    const int samples = bench_support::count_from_environment("TARVIK_BENCH_SAMPLES", 8);
    const auto dir = folder();
    if (!bench_support::write_plate_model(dir / "model.BXN", shells, kDirections, kFrequencies, false)) {
        state.SkipWithError("the model could not be generated");
        return;
    }
    for (const char* ext : {".MOD", ".JNL", ".MLG", ".MOD-journal"})
        std::filesystem::remove(dir / (std::string("BENCH") + ext));
    std::ofstream(dir / "input.txt") << "FILE OPEN BXN-DIRECT-ACCESS './' 'model'\nFILE TRANSFER 1 MODEL LOADS 'None'\n"
                                     << bench_support::wave_data_assignments(kDirections)
                                     << "SELECT ELEMENTS INCLUDE ALL\n"
                                        "RUN FATIGUE-CHECK FIRST 'first run' ELEMENT-FATIGUE-CHECK YES ALL\n"
                                        "RUN FATIGUE-CHECK SECOND 'second run' ELEMENT-FATIGUE-CHECK NO ALL\n"
                                        "DELETE RUN ( FIRST )\n"
                                        "FILE EXIT\n";
    const auto figures = dir / "figures.txt";
    std::filesystem::remove(figures);
    std::unique_ptr<storage_test::PowerLossRecord> record;
    bench_support::ChildRun child;
    for (auto _ : state) {
        child = bench_support::run_program_child(
            dir, {"tarvik", "-L", "/NAME=BENCH", "/STATUS=NEW"},
            [&] {
                record->finish();
                const std::vector<std::string> faults = record->faults();
                std::ofstream(dir / "power_loss_faults.txt") << storage_test::PowerLossRecord::first_lines(faults, 50);
                std::ofstream(figures) << record->commits().size() << " " << record->boundaries() << " "
                                       << record->outcomes().size() << " " << faults.size() << "\n";
            },
            [&] {
                record = std::make_unique<storage_test::PowerLossRecord>(dir / "BENCH.MOD", dir / "states", 20270102,
                                                                         samples);
            });
        state.SetIterationTime(child.seconds);
    }
    long long commits = 0, boundaries = 0, states = 0, faults = -1;
    if (std::ifstream in(figures); !(in >> commits >> boundaries >> states >> faults) || !child.ok) {
        state.SkipWithError("the program failed; see output.txt in the benchmark folder");
        return;
    }
    state.counters["commit_points"] = static_cast<double>(commits);
    state.counters["boundaries"] = static_cast<double>(boundaries);
    state.counters["states"] = static_cast<double>(states);
    state.counters["faults"] = static_cast<double>(faults);
    if (faults != 0) state.SkipWithError("states that are neither model; see power_loss_faults.txt");
}

BENCHMARK(PowerLossSession)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
