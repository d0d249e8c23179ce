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
// (display_peak_MB). The line-mode display device takes no picks, so the pick
// structure is measured apart (PickStructure): the same plates of 10,000 and 100,000
// shells drawn with their identifiers by the drawing library on a screen that keeps
// its segments, the records sorted and replayed into the kept pick segment; it
// reports seconds per build, the records in the store, the store's peak size just
// before the build and the picture buffer's size.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "bench/drawing_bench_support.hpp"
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

void PickStructure(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(std::lround(std::sqrt(static_cast<double>(state.range(0)))));
    drawing_bench::start_plate_display(drawing_bench::kKeepingScreen, drawing_bench::folder("fatigue_display_bench"),
                                       "pick" + std::to_string(n), n);
    const drawing_bench::Plate p = drawing_bench::plate(n);
    drawing_bench::PickBuild b;
    for (auto _ : state) b = drawing_bench::build_pick_structure(p);
    KTEXIT();
    state.counters["elements"] = static_cast<double>(n) * n;
    state.counters["store_records"] = static_cast<double>(b.records);
    state.counters["store_peak_MB"] = static_cast<double>(b.store_bytes) / 1.0e6;
    state.counters["picture_buffer_MB"] = static_cast<double>(b.buffer_words) * 4.0 / 1.0e6;
}

}  // namespace

BENCHMARK(PickStructure)->Arg(10000)->Arg(100489)->ArgName("elements")->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK(Display)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->ArgNames({"elements", "hidden"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

BENCHMARK_MAIN();
