// bench/hidden_display_bench.cpp
//
// Speed of the model display in the drawing library: a plate of n x n four-node
// shells (10,000 and 100,000 elements), each element drawn by KTDELE into a 3-D
// display on the PostScript driver, as a wire frame and as a hidden-surface display
// (recorded in the primitive store, sorted by depth, drawn in grey shades). Each
// reports milliseconds per display (the time per iteration), the plot-file bytes per
// display and, for the hidden display, the records in the store and the store's
// peak size in megabytes (its records with their arrays, the key and record arrays)
// just before the sorted replay; and the pick structure of the 10,000 elements built
// on a screen that keeps segments (records in the store, picture buffer size).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/drawing_bench_support.hpp"
#include "drawing/displays.hpp"
#include "drawing/element_drawing.hpp"
#include "drawing/hidden_display.hpp"
#include "drawing/library_state.hpp"
#include "drawing/picking.hpp"
#include "drawing/plot_files.hpp"
#include "drawing/views.hpp"
#include "graphics/drivers/driver_table.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/segment_store.hpp"

namespace {

constexpr std::int32_t kPostScriptDevice = 90;
using drawing_bench::kKeepingScreen;
using drawing_bench::Plate;
using drawing_bench::plate;

std::filesystem::path folder() {
    static const std::filesystem::path f = drawing_bench::folder("hidden_display_bench");
    return f;
}

void start(std::int32_t n, std::int32_t device = kPostScriptDevice) {
    drawing_bench::start_plate_display(device, folder(), "model" + std::to_string(n), n);
}

// One display of the plate: its store's records and words just before the replay.
void draw_once(const Plate& p, bool hidden, std::int64_t& records, std::size_t& bytes) {
    std::int32_t status = 0;
    KTBDRW(status);
    KTBDIS("3D", "M", status);
    if (hidden) KTSHID("ON", 1.0f, status);
    std::vector<float> element(12);
    const std::vector<std::int32_t> nodes = {1, 2, 3, 4};
    for (std::int32_t k = 0; k < p.n * p.n; ++k) {
        std::copy(p.xyz.begin() + 12 * k, p.xyz.begin() + 12 * (k + 1), element.begin());
        KTDELE(k + 1, 4, nodes, element, 24, status);
    }
    if (hidden) {
        records = drawing::store_record_count();
        bytes = drawing_bench::store_bytes();
        KTBHID();
    }
    KTEDIS(status);
    KTEDRW(status);
}

void run(benchmark::State& state, bool hidden) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    start(n);
    const Plate p = plate(n);
    std::int64_t records = 0;
    std::size_t bytes = 0;
    for (auto _ : state) draw_once(p, hidden, records, bytes);
    const double iterations = static_cast<double>(state.iterations());
    KTEXIT();
    const auto file = folder() / ("model" + std::to_string(n) + std::string(drawing::plot_file_extension(kPostScriptDevice)));
    state.counters["elements"] = static_cast<double>(n) * n;
    if (std::filesystem::exists(file))
        state.counters["bytes_per_display"] = static_cast<double>(std::filesystem::file_size(file)) / iterations;
    if (hidden) {
        state.counters["store_records"] = static_cast<double>(records);
        state.counters["store_peak_MB"] = static_cast<double>(bytes) / 1.0e6;
    }
}

// The pick structure of the plate on the keeping screen: recorded with the element
// and node identifiers, sorted and replayed into the kept segment.
void BM_PickStructure(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    start(n, kKeepingScreen);
    const Plate p = plate(n);
    std::int64_t records = 0;
    std::size_t buffer = 0;
    for (auto _ : state) {
        const drawing_bench::PickBuild b = drawing_bench::build_pick_structure(p);
        records = b.records;
        buffer = b.buffer_words;
    }
    KTEXIT();
    state.counters["elements"] = static_cast<double>(n) * n;
    state.counters["store_records"] = static_cast<double>(records);
    state.counters["picture_buffer_MB"] = static_cast<double>(buffer) * 4.0 / 1.0e6;
}

void BM_WireFrame(benchmark::State& state) { run(state, false); }
void BM_HiddenSurface(benchmark::State& state) { run(state, true); }

BENCHMARK(BM_WireFrame)->Arg(100)->Arg(317)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HiddenSurface)->Arg(100)->Arg(317)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickStructure)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
