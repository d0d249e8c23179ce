// bench/plot_drivers_bench.cpp
//
// Speed of the plot-file drivers POSTSCRIPT (90), HPGL-2 (93) and HPGL-7550 (80, one
// way): one drawing of 10^6 draws in polylines of 1000 points, 10^4 texts of 20
// characters in device characters and 10^3 filled polygons of 200 vertices, through the
// graphics package into a temporary file. Reported per driver: orders per second (the
// orders the driver interpreted) and megabytes written per second.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "graphics/drivers/driver_table.hpp"
#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/kernel/segments.hpp"
#include "graphics/kernel/transformations.hpp"
#include "graphics/plotfile/plot_files.hpp"

namespace {

// A function-local static, because the driver entry is bound as a plain function pointer and
// cannot carry a capture. run_driver zeroes it for each drawing and reads it after the plot file
// is closed.
std::int64_t& orders_seen() {
    static std::int64_t n = 0;
    return n;
}
// Must hold the driver's own entry before counting_entry is bound, since that calls through it
// without a null check.
ZelgDriverEntry& real_entry() {
    static ZelgDriverEntry e = nullptr;
    return e;
}
// Counts the orders on their way to the driver.
void counting_entry(std::int32_t& kind) {
    // Only calls of kind 2 with a non-zero order word count; every call is still forwarded, so the
    // driver's output is unaffected.
    if (kind == 2 && graphics::zelg_state().orderWord() != 0) ++orders_seen();
    real_entry()(kind);
}

void drawing() {
    const std::array<float, 4> window = {0.0f, 1.0f, 0.0f, 1.0f};
    WINDW(window);
    OPNPIC(1);
    for (int line = 0; line < 1000; ++line) {
        const float y = 0.001f * static_cast<float>(line);
        PNTC2(0.0f, y, 0);
        // Odd points lie 0.0005 higher, half the spacing of the lines, so the zigzags never meet.
        // Each line gives 999 draws after its starting point, 999,000 in all.
        for (int i = 1; i < 1000; ++i)
            PNTC2(0.001f * static_cast<float>(i), y + 0.0005f * static_cast<float>(i % 2), 1);
    }
    TXFONT(0);
    TXPAIR(0.01f, 0.02f);
    const std::string text = "Usage factor 0.8421 ";
    for (int t = 0; t < 10000; ++t) {
        // Ten rows of 1000 overlapping texts: t = 1234 is column 234 of row 1, at x = 0.2606, y =
        // 0.11.
        PNTC2(0.05f + 0.0009f * static_cast<float>(t % 1000), 0.02f + 0.09f * static_cast<float>(t / 1000), 0);
        TXTOUT(text, static_cast<std::int32_t>(text.size()));
    }
    std::vector<float> x(200), y(200);
    for (int p = 0; p < 1000; ++p) {
        const float cx = 0.1f + 0.0008f * static_cast<float>(p), cy = 0.5f;
        for (int k = 0; k < 200; ++k) {
            const double a = 2.0 * 3.14159265358979 * k / 200.0;
            // Alternating radii make a star of 100 points. The centres run from 0.1 to 0.8992, so
            // with radius 0.05 each star stays inside the window.
            const float r = (k % 2 == 0) ? 0.05f : 0.03f;
            x[static_cast<std::size_t>(k)] = cx + r * static_cast<float>(std::cos(a));
            y[static_cast<std::size_t>(k)] = cy + r * static_cast<float>(std::sin(a));
        }
        PLYTBR(x, y, 200, 1);
    }
    CLSPIC();
}

void run_driver(benchmark::State& state, std::int32_t device, std::vector<std::int32_t> options) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("tarvik_plot_bench_" + std::to_string(::getpid()))).string();
    graphics::install_drivers();
    const std::int32_t slot = graphics::slot_of_type(device % 100);
    // The entry is read before it is replaced; in the other order counting_entry would call itself
    // without end.
    real_entry() = graphics::driver_entry(slot);
    graphics::bind_driver_entry(slot, &counting_entry);
    std::int64_t bytes = 0, orders = 0;
    for (auto _ : state) {
        ZELG();
        const std::int32_t handle = PLTFIL(device % 100, path);
        if (handle < 0) {
            state.SkipWithError("cannot open the plot file");
            break;
        }
        // A fresh copy for each drawing, as the handle goes in front; inserting into options
        // itself would pile up old handles.
        std::vector<std::int32_t> opts = options;
        opts.insert(opts.begin(), handle);
        NITOPT(opts, static_cast<std::int32_t>(opts.size()));
        orders_seen() = 0;
        NITDEV(device);
        drawing();
        RLSDEV(device);
        // Closed before the size is read, so that the bytes counted include what closing writes.
        if (ZGCLOS(handle) != 0) {
            state.SkipWithError("writing the plot file failed");
            break;
        }
        orders += orders_seen();
        bytes += static_cast<std::int64_t>(std::filesystem::file_size(path));
    }
    // Reached after a failed drawing too, since the breaks leave only the loop.
    graphics::bind_driver_entry(slot, real_entry());
    std::filesystem::remove(path);
    // Without UseRealTime a rate counter divides by processor time, so time spent waiting for the
    // disk does not lower it.
    state.counters["orders_per_s"] = benchmark::Counter(static_cast<double>(orders), benchmark::Counter::kIsRate);
    state.counters["MB_per_s"] = benchmark::Counter(static_cast<double>(bytes) / 1.0e6, benchmark::Counter::kIsRate);
    state.counters["MB_a_drawing"] = static_cast<double>(bytes) / 1.0e6 / static_cast<double>(state.iterations());
}

// The lists leave out the file handle, which run_driver puts first.
void PostScript(benchmark::State& state) { run_driver(state, 90, {0, 1, 1, 0, 0, 0, 10, 10}); }
void Hpgl2(benchmark::State& state) { run_driver(state, 93, {0, 0, 0, 1}); }
void Hpgl7550OneWay(benchmark::State& state) { run_driver(state, 80, {0, 1}); }

BENCHMARK(PostScript)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(Hpgl2)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(Hpgl7550OneWay)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
