// bench/graph_bench.cpp
//
// Speed of the graph module's heavy routines, drawn to a counting null driver:
// hidden-line surface plots (PLOMA3) of a smooth two-peak surface on 50 x 50,
// 200 x 200 and 1000 x 1000 matrices, a contour plot (PLOCON) of 20 levels on a
// 400 x 400 noisy field, and the hatching (GRHACH) of an 80-point polygon at a
// spacing of 1/200 of its size. Each reports milliseconds per plot (the time per
// iteration) and the orders sent per plot.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "graphics/drivers/driver_table.hpp"
#include "graphics/graphs/graph_module.hpp"
#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/kernel/segments.hpp"

namespace {

// The device type that the counting entry is bound to; binding, NITDEV and RLSDEV must all use the
// same number.
constexpr std::int32_t kCountingType = 90;

// The count runs on for the life of the process and is not reset between benchmarks, so callers
// note it before their loop and report the difference.
std::int64_t& orders_seen() {
    static std::int64_t n = 0;
    return n;
}

// Counts a call only when kind is 2 and the order word is not zero; every call returns without
// drawing, so the time measured holds no output work.
void counting_entry(std::int32_t& kind) {
    if (kind == 2 && graphics::zelg_state().orderWord() != 0) ++orders_seen();
}

// The counting entry is bound before NITDEV initialises the device, and the picture is opened
// last, once the device exists.
void start() {
    graphics::install_drivers();
    graphics::bind_driver_entry(graphics::slot_of_type(kCountingType), &counting_entry);
    ZELG();
    graphs::reset_graph_module();
    NITDEV(kCountingType);
    OPNPIC(1);
}

// Undoes start() in reverse: the picture is closed while its device is still there.
void stop() {
    CLSPIC();
    RLSDEV(kCountingType);
}

// Fills an n x n matrix with i running fastest, element (i, j) at i + j * n. Both indices map onto
// -2 to 2, so for n = 50 index 0 gives -2 and 49 gives 2; n must be at least 2, or the division by
// n - 1 is by zero. The peaks stand near (0.6, 0) and (-0.8, 0.7), the second lower and narrower.
std::vector<float> two_peaks(std::int32_t n) {
    std::vector<float> m(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (std::int32_t j = 0; j < n; ++j)
        for (std::int32_t i = 0; i < n; ++i) {
            const float x = static_cast<float>(i) / static_cast<float>(n - 1) * 4 - 2;
            const float y = static_cast<float>(j) / static_cast<float>(n - 1) * 4 - 2;
            m[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(n)] =
                std::exp(-((x - 0.6f) * (x - 0.6f) + y * y)) +
                0.7f * std::exp(-((x + 0.8f) * (x + 0.8f) + (y - 0.7f) * (y - 0.7f)) / 0.5f);
        }
    return m;
}

void BM_SurfacePlot(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    const std::vector<float> m = two_peaks(n);
    // The work array grows with the matrix: 2,600 words for n = 50 and 1,000,100 for n = 1000.
    std::vector<std::int32_t> work(static_cast<std::size_t>(n) * static_cast<std::size_t>(n) + 100);
    start();
    for (int k = 1; k <= 3; ++k) DEFPAG(0.12f, 0.88f, k);
    VUAND(50, 40, 0.04f);
    // Taken after the setup, so that orders sent while opening the picture are left out of the
    // figure.
    const std::int64_t before = orders_seen();
    for (auto _ : state) {
        PLOMA3(m, n, n, -2, 2, -2, 2, work, static_cast<std::int32_t>(work.size()));
        benchmark::ClobberMemory();
    }
    state.counters["orders_per_plot"] =
        static_cast<double>(orders_seen() - before) / static_cast<double>(state.iterations());
    stop();
}
// One plot per repetition; each repetition runs the whole function again, with its own start() and
// stop(), and the spread of the three shows the noise.
BENCHMARK(BM_SurfacePlot)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_ContourPlot(benchmark::State& state) {
    const std::int32_t n = 400;
    std::vector<float> m = two_peaks(n);
    // A fixed seed, so every run contours the same noisy field and the order counts can be
    // compared.
    std::mt19937 random(400);
    std::normal_distribution<float> noise(0.0f, 0.02f);
    for (float& v : m) v += noise(random);
    std::vector<std::int32_t> work(2000000);
    start();
    DEFPAG(0.15f, 0.85f, 1);
    DEFPAG(0.15f, 0.85f, 2);
    const std::int64_t before = orders_seen();
    for (auto _ : state) {
        // Levels from 0.05 to 1.0 in steps of 0.05 make the 20 levels; the noise deviation of 0.02
        // is a good part of a step, which roughens the contours.
        PLOCON(m, n, n, 0.05f, 1.0f, 0.05f, 1, work, static_cast<std::int32_t>(work.size()));
        benchmark::ClobberMemory();
    }
    state.counters["orders_per_plot"] =
        static_cast<double>(orders_seen() - before) / static_cast<double>(state.iterations());
    stop();
}
BENCHMARK(BM_ContourPlot)->Unit(benchmark::kMillisecond);

void BM_Hatching(benchmark::State& state) {
    // A star-shaped 80-point polygon of size about 0.6, hatched every 0.003.
    std::vector<float> x(80), y(80);
    // The radius swings between 0.3 * 0.85 = 0.255 and 0.3 * 1.15 = 0.345 in seven lobes around
    // (0.5, 0.5), so the outline stays within 0 to 1. The last point, i = 79, does not repeat the
    // first.
    for (std::size_t i = 0; i < x.size(); ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / 80.0f;
        const float r = 0.3f * (1.0f + 0.15f * std::sin(7.0f * a));
        x[i] = 0.5f + r * std::cos(a);
        y[i] = 0.5f + r * std::sin(a);
    }
    const std::array<std::int32_t, 1> ring = {1};
    start();
    const std::int64_t before = orders_seen();
    for (auto _ : state) {
        benchmark::DoNotOptimize(GRHACH(x, y, 80, ring, 0, 0.5f, 0.5f, 0.6f / 200.0f, 0.5f, 1));
    }
    state.counters["orders_per_plot"] =
        static_cast<double>(orders_seen() - before) / static_cast<double>(state.iterations());
    stop();
}
BENCHMARK(BM_Hatching)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
