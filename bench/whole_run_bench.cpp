// bench/whole_run_bench.cpp
//
// The whole fatigue run of the program on a generated model: 4-node shells with 36
// wave directions x 30 frequencies of single-degree-of-freedom transfer functions,
// "ZRV-NA" (197 cells) on every direction, an element run at "STRS-PNT" in closed
// form with and without saving the results. The program runs in line mode on a
// command file that opens and transfers the ".BXN" file, assigns the wave data,
// selects all elements and runs the check; the time of the transfer alone is
// measured apart and reported, so that the run's own time is the difference.
// Counters: check points per second and nanoseconds per check point and sea-state
// cell of the run. The default model has 10^3 elements (TARVIK_BENCH_ELEMENTS sets
// another count; 10^4 is the size run by hand). The thread count of the run is the
// program's (TARVIK_THREADS).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "interface/bxf_conversion.hpp"
#include "interface/model_generator.hpp"

#ifndef TARVIK_PROGRAM
#define TARVIK_PROGRAM "tarvik"
#endif

namespace {

constexpr int kDirections = 36, kFrequencies = 30, kCells = 197;

int element_count() {
    const char* e = std::getenv("TARVIK_BENCH_ELEMENTS");
    const int n = e ? std::atoi(e) : 1000;
    return n > 0 ? n : 1000;
}

const std::filesystem::path& folder() {
    static const std::filesystem::path f = [] {
        auto p = std::filesystem::temp_directory_path() / ("tarvik_whole_run_" + std::to_string(element_count()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return f;
}

// The model's ".BXN" file, written on first use.
bool model_ready() {
    static const bool ready = [] {
        const auto bxn = folder() / "model.BXN";
        if (std::filesystem::exists(bxn)) return true;
        interface::ModelOptions o;
        const int n = element_count();
        o.nx = static_cast<std::int32_t>(std::ceil(std::sqrt(static_cast<double>(n))));
        o.ny = (n + o.nx - 1) / o.nx;
        o.directions = kDirections;
        o.frequencies = kFrequencies;
        const std::string bxf = (folder() / "model.BXF").string();
        if (interface::write_bxf(o, bxf) != 0) return false;
        std::string report;
        if (interface::convert_bxf_to_bxn(bxf, bxn.string(), report, 1, interface::superelement_reference(o)) != 0)
            return false;
        std::filesystem::remove(bxf);
        return true;
    }();
    return ready;
}

std::string commands(bool run, bool save) {
    std::string c = "FILE OPEN BXN-DIRECT-ACCESS './' 'model'\nFILE TRANSFER 1 MODEL LOADS 'None'\n";
    if (run) {
        for (int d = 0; d < kDirections; ++d) {
            char angle[32], probability[32];
            std::snprintf(angle, sizeof angle, "%.1f", 10.0 * d);
            std::snprintf(probability, sizeof probability, "%.6f", 1.0 / kDirections);
            c += std::string("ASSIGN WAVE-DIRECTION-PROBABILITY ") + angle + " " + probability + "\n";
            c += std::string("ASSIGN WAVE-STATISTICS ") + angle + " ZRV-NA\n";
        }
        c += "SELECT ELEMENTS INCLUDE ALL\n";
        c += std::string("RUN FATIGUE-CHECK R1 'bench' ELEMENT-FATIGUE-CHECK ") + (save ? "YES" : "NO") + " ALL\n";
    }
    return c + "FILE EXIT\n";
}

// Runs the program once in the folder; seconds of wall time, negative on failure.
double run_program(bool run, bool save) {
    const auto dir = folder();
    for (const char* ext : {".MOD", ".JNL", ".MLG"}) std::filesystem::remove(dir / (std::string("BENCH") + ext));
    std::ofstream(dir / "input.txt") << commands(run, save);
    const std::string cmd = "cd '" + dir.string() + "' && " + TARVIK_PROGRAM +
                            " -L /NAME=BENCH /STATUS=NEW < input.txt > output.txt 2>&1";
    const auto t0 = std::chrono::steady_clock::now();
    const int rc = std::system(cmd.c_str());
    const auto t1 = std::chrono::steady_clock::now();
    if (rc != 0) return -1.0;
    return std::chrono::duration<double>(t1 - t0).count();
}

void WholeRun(benchmark::State& state) {
    const bool save = state.range(0) != 0;
    if (!model_ready()) {
        state.SkipWithError("the model could not be generated");
        return;
    }
    const double transfer = run_program(false, false);
    double total = 0.0;
    for (auto _ : state) {
        const double t = run_program(true, save);
        if (t < 0.0) {
            state.SkipWithError("the program failed; see output.txt in the benchmark folder");
            return;
        }
        total += t;
        state.SetIterationTime(t);
    }
    const double per_run = total / static_cast<double>(state.iterations()) - transfer;
    const double points = static_cast<double>(element_count()) * 8.0;   // stress points of a 4-node shell
    state.counters["transfer_s"] = transfer;
    state.counters["run_s"] = per_run;
    state.counters["points_per_s"] = per_run > 0.0 ? points / per_run : 0.0;
    state.counters["ns_per_cell"] = per_run > 0.0 ? per_run * 1e9 / (points * kCells * kDirections) : 0.0;
}
BENCHMARK(WholeRun)->Arg(0)->Arg(1)->ArgName("save")->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
