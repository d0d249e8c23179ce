// bench/fatigue_display_bench.cpp
//
// DISPLAY SUPERELEMENT of generated models of 10,000 and 100,000 four-node shells
// (one wave direction and one frequency, so that the interface file stays small),
// drawn as a wire frame and in the hidden-surface presentation, each display drawn
// once on the line-mode display device and once more by PLOT on the PostScript
// driver. Every case is the program itself in a child process (bench/program_child),
// so that its peak memory is its own; a run that only opens and transfers the model
// is subtracted, and the rest divided by the two drawings.
//
// Counters: seconds per display (display_s), the PostScript file's size (ps_MB), the
// program's peak memory (peak_MB) and its growth over the transfer-only run
// (display_peak_MB). The hidden display's primitive store and the pick structure are
// not built by this program yet (the hidden surface is drawn as a wire frame, and the
// line-mode device takes no picks), so their records and memory are not reported.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "bench/program_child.hpp"
#include "interface/bxf_conversion.hpp"
#include "interface/model_generator.hpp"

namespace {

std::filesystem::path folder(int elements) {
    auto p = std::filesystem::temp_directory_path() / ("tarvik_display_bench_" + std::to_string(elements));
    std::filesystem::create_directories(p);
    return p;
}

// The model's ".BXN" file, written on first use.
bool model_ready(int elements) {
    static std::map<int, bool> ready;
    if (auto it = ready.find(elements); it != ready.end()) return it->second;
    const auto bxn = folder(elements) / "model.BXN";
    bool ok = std::filesystem::exists(bxn);
    if (!ok) {
        interface::ModelOptions o;
        o.nx = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(elements))));
        o.ny = (elements + o.nx - 1) / o.nx;
        o.directions = 1;
        o.frequencies = 1;
        const std::string bxf = (folder(elements) / "model.BXF").string();
        std::string report;
        ok = interface::write_bxf(o, bxf) == 0 &&
             interface::convert_bxf_to_bxn(bxf, bxn.string(), report, 1, interface::superelement_reference(o)) == 0;
        std::filesystem::remove(bxf);
    }
    return ready[elements] = ok;
}

bench_support::ChildRun run(int elements, const std::string& display) {
    const auto dir = folder(elements);
    std::filesystem::remove(dir / "MODEL.MOD");
    std::filesystem::remove(dir / "MODEL.JNL");
    std::filesystem::remove(dir / "DISPLAY.PS");
    std::ofstream(dir / "input.txt") << "FILE OPEN BXN-DIRECT-ACCESS './' 'model'\n"
                                        "FILE TRANSFER 1 MODEL LOADS 'None'\n"
                                     << display << "FILE EXIT\n";
    return bench_support::run_program_child(dir, {"tarvik", "-L", "/NAME=MODEL", "/STATUS=NEW"});
}

void Display(benchmark::State& state) {
    const int elements = static_cast<int>(state.range(0));
    const bool hidden = state.range(1) != 0;
    if (!model_ready(elements)) {
        state.SkipWithError("model not written");
        return;
    }
    const std::string display = std::string("SET PLOT ON './' 'DISPLAY' POSTSCRIPT A4\n") +
                                (hidden ? "DISPLAY PRESENTATION HIDDEN-SURFACE 1.0\n"
                                        : "DISPLAY PRESENTATION WIREFRAME 1.0\n") +
                                "DISPLAY SUPERELEMENT\nPLOT\n";
    double seconds = 0.0, peak = 0.0, base_peak = 0.0;
    for (auto _ : state) {
        const bench_support::ChildRun base = run(elements, "");
        const bench_support::ChildRun shown = run(elements, display);
        if (!base.ok || !shown.ok) {
            state.SkipWithError("the program failed");
            return;
        }
        seconds += (shown.seconds - base.seconds) / 2.0;
        peak = shown.peak_mb;
        base_peak = base.peak_mb;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["display_s"] = seconds / n;
    state.counters["peak_MB"] = peak;
    state.counters["display_peak_MB"] = peak - base_peak;
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(folder(elements) / "DISPLAY.PS", ec);
    state.counters["ps_MB"] = ec ? 0.0 : static_cast<double>(bytes) / 1.0e6;
}

}  // namespace

BENCHMARK(Display)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->ArgNames({"elements", "hidden"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

BENCHMARK_MAIN();
