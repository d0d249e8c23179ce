// bench/graph_drawing_bench.cpp
//
// Speed of the drawing library's graph drawing (KTDGRA with its layout, axes, curves
// and the drawing frame of KTBDRW .. KTEDRW): one graph display with 50 curves of 200
// points each (Points with markers), a 100 x 100 surface and a 100 x 100 contour map,
// each drawn to a counting null driver, to the neutral plot file and to the PostScript
// driver, the plot files written into a temporary folder. Each reports milliseconds per drawing (the time per iteration),
// the orders sent per drawing (null driver) or the bytes written per drawing (plot
// file).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/drawing_bench_support.hpp"
#include "drawing/device_list.hpp"
#include "drawing/displays.hpp"
#include "drawing/graph_drawing.hpp"
#include "drawing/graph_store.hpp"
#include "drawing/library_state.hpp"
#include "drawing/plot_files.hpp"
#include "graphics/drivers/driver_table.hpp"
#include "graphics/graphs/graph_state.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/package_state.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_trim.hpp"

namespace {

// The counting null driver stands in the screen's slot (a display device, no file).
constexpr std::int32_t kNullDevice = 72;
constexpr std::int32_t kNeutralDevice = 13;
constexpr std::int32_t kPostScriptDevice = 90;

std::int64_t& orders_seen() {
    static std::int64_t n = 0;
    return n;
}

void counting_entry(std::int32_t& kind) {
    if (kind == 2 && graphics::zelg_state().orderWord() != 0) ++orders_seen();
}

std::filesystem::path folder() {
    static const std::filesystem::path f = drawing_bench::folder("graph_drawing_bench");
    return f;
}

// The library started with the graph display "B" on the device; the plot file (when
// the device is a plot device) in the temporary folder.
void start(std::int32_t device) {
    drawing_bench::start_library(device, folder(), "graph" + std::to_string(device), [] {
        graphics::bind_driver_entry(graphics::slot_of_type(kNullDevice), &counting_entry);
    });
    std::int32_t status = 0;
    KTNDIS("GRAPH", "B", status);
}

void stop() { KTEXIT(); }

void add_curve(const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& z,
               const std::string& type) {
    std::int32_t xs = -1, ys = -1, zs = -1, record = -1, status = 0;
    KTGADD(xs, static_cast<std::int32_t>(x.size()), x, status);
    KTGADD(ys, static_cast<std::int32_t>(y.size()), y, status);
    if (!z.empty()) KTGADD(zs, static_cast<std::int32_t>(z.size()), z, status);
    KTGLAB(xs, ys, zs, -1, type, record, status);
    std::int32_t selected = 0;
    KTSDIS("GRAPH", "B", selected);
    KTOCUR("ADD", record, type, status);
}

void curves() {
    for (int k = 0; k < 50; ++k) {
        std::vector<float> x(200), y(200);
        for (int i = 0; i < 200; ++i) {
            x[static_cast<std::size_t>(i)] = static_cast<float>(i);
            y[static_cast<std::size_t>(i)] = std::sin(0.05f * static_cast<float>(i) + 0.3f * static_cast<float>(k)) +
                                             0.1f * static_cast<float>(k);
        }
        add_curve(x, y, {}, "Points");
    }
}

void field(const std::string& type) {
    std::vector<float> x(100), y(100), z(10000);
    for (int i = 0; i < 100; ++i) x[static_cast<std::size_t>(i)] = y[static_cast<std::size_t>(i)] = 0.04f * static_cast<float>(i) - 2.0f;
    for (int j = 0; j < 100; ++j)
        for (int i = 0; i < 100; ++i) {
            const float a = x[static_cast<std::size_t>(i)], b = y[static_cast<std::size_t>(j)];
            z[static_cast<std::size_t>(j * 100 + i)] = std::exp(-((a - 0.6f) * (a - 0.6f) + b * b)) +
                                                       0.7f * std::exp(-((a + 0.8f) * (a + 0.8f) + (b - 0.7f) * (b - 0.7f)) / 0.5f);
        }
    add_curve(x, y, z, type);
    if (type == "Contour") {
        float lo = 0.05f, hi = 1.0f, step = 0.05f;
        KTOCON("PUT", lo, hi, step);
    }
}

// One drawing of the graph display.
void draw_once() {
    std::int32_t status = 0;
    KTBDRW(status);
    KTBDIS("GRAPH", "B", status);
    KTDGRA(status);
    if (status != 0) std::fprintf(stderr, "graph not drawn: %d\n", status);
    KTEDIS(status);
    KTEDRW(status);
}

void run(benchmark::State& state, std::int32_t device, void (*content)()) {
    start(device);
    content();
    const std::int64_t before = orders_seen();
    for (auto _ : state) draw_once();
    const double n = static_cast<double>(state.iterations());
    stop();
    if (device == kNullDevice) {
        state.counters["orders_per_drawing"] = static_cast<double>(orders_seen() - before) / n;
    } else {
        const std::string extension(drawing::plot_file_extension(device));
        const auto file = folder() / ("graph" + std::to_string(device) + extension);
        state.counters["bytes_per_drawing"] = static_cast<double>(std::filesystem::file_size(file)) / n;
    }
}

void BM_FiftyCurves(benchmark::State& state) { run(state, static_cast<std::int32_t>(state.range(0)), curves); }
void BM_Surface(benchmark::State& state) {
    run(state, static_cast<std::int32_t>(state.range(0)), [] { field("Surface"); });
}
void BM_Contour(benchmark::State& state) {
    run(state, static_cast<std::int32_t>(state.range(0)), [] { field("Contour"); });
}

void devices(benchmark::internal::Benchmark* b) {
    b->Arg(kNullDevice)->Arg(kNeutralDevice)->Arg(kPostScriptDevice)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_FiftyCurves)->Apply(devices);
BENCHMARK(BM_Surface)->Apply(devices);
BENCHMARK(BM_Contour)->Apply(devices);

}  // namespace

BENCHMARK_MAIN();
