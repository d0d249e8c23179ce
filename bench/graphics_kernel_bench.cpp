// bench/graphics_kernel_bench.cpp
//
// Speed of the graphics package's drawing path: 10^6 line segments through a
// perspective transformation with clipping on, to a counting driver and to the
// neutral plot file (whose megabytes per second are reported too); 10^5 stroke
// characters in fixed pitch and in proportional style 2; the software hatch of 10^3
// concave polygons of 10^3 vertices each.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "graphics/drivers/driver_table.hpp"
#include "graphics/drivers/neutral/neutral_driver.hpp"
#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/kernel/segments.hpp"
#include "graphics/kernel/transformations.hpp"
#include "platform/recio/record_io.hpp"

namespace {

// The binding in start_package, NITDEV and RLSDEV all use this one number, so the device that is
// opened is the one whose entry counts.
constexpr std::int32_t kCountingType = 90;
constexpr std::int32_t kNeutralUnit = 57;

// The count is returned by reference, so the driver entry can raise it and a benchmark can set it
// back to zero between pictures.
std::int64_t& orders_seen() {
    static std::int64_t n = 0;
    return n;
}

// A driver that only counts the orders it is sent.
void counting_entry(std::int32_t& kind) {
    // Calls of another kind, and calls of kind 2 with a zero order word, leave the count alone.
    if (kind == 2 && graphics::zelg_state().orderWord() != 0) ++orders_seen();
}

// The counting entry is bound after install_drivers, so that the installation cannot overwrite its
// slot. Each iteration runs this again and starts from a freshly set up package.
void start_package() {
    graphics::install_drivers();
    graphics::bind_driver_entry(graphics::slot_of_type(kCountingType), &counting_entry);
    ZELG();
}

// A view with rotation, perspective and a window smaller than the drawing, so that
// clipping has work to do.
void set_view() {
    // The first four limits cut x and y at 0.8 while the zig-zag reaches 1 in both, so part of the
    // drawing falls outside.
    const std::array<float, 6> window = {-0.8f, 0.8f, -0.8f, 0.8f, -5.0f, 5.0f};
    WINDW3(window);
    ROTAD(30.0f, 1);
    ROTAD(20.0f, 2);
    PERS(2.0f, 3.0f, 4.0f);
    CLICTL(1);
}

// Draws n segments of a zig-zag over -1..1.
void draw_segments(std::int64_t n) {
    for (std::int64_t i = 0; i < n; ++i) {
        // t climbs from -1 at i = 0 through 0 at i = 500 to 0.998 at i = 999, then starts again at
        // -1.
        const float t = static_cast<float>(i % 1000) / 500.0f - 1.0f;
        // The last argument is 0 where t jumps back to -1, so that the jump is not drawn as a
        // line. For n = 1000000 that makes 1000 starting points and 999000 drawn segments.
        PNTC3(t, (i & 1) ? -1.0f : 1.0f, 0.2f * t, (i % 1000) == 0 ? 0 : 1);
    }
}

void BM_SegmentsToCountingDriver(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    for (auto _ : state) {
        start_package();
        NITDEV(kCountingType);
        set_view();
        OPNPIC(1);
        // The count is cleared after the picture is opened, so orders from the device and view
        // set-up are left out; those sent by CLSPIC and RLSDEV are still included.
        orders_seen() = 0;
        draw_segments(n);
        CLSPIC();
        RLSDEV(kCountingType);
        benchmark::DoNotOptimize(orders_seen());
    }
    state.counters["segments_per_s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
    // Each iteration clears the count, so this is the last iteration's total over n and not a sum
    // over the iterations.
    state.counters["orders_per_segment"] = static_cast<double>(orders_seen()) / static_cast<double>(n);
}
BENCHMARK(BM_SegmentsToCountingDriver)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SegmentsToNeutralPlotFile(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    const std::string path = (std::filesystem::temp_directory_path() / "tarvik_bench.neu").string();
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        start_package();
        // The neutral driver is reset before the unit is opened and named to it, so that no state
        // of the previous iteration carries over.
        graphics::reset_neutral_driver();
        platform::OpenSpec spec;
        spec.name = path;
        // Replacing the file makes its final size the output of one iteration, not of all three.
        spec.status = platform::FileStatus::kReplace;
        spec.form = platform::FileForm::kUnformatted;
        if (platform::open_unit(kNeutralUnit, spec) != 0) {
            state.SkipWithError("cannot open the plot file");
            return;
        }
        // NITOPT takes a span, so the unit number needs a variable with an address; it is handed
        // over before NITDEV starts device 13.
        const std::int32_t option = kNeutralUnit;
        NITOPT(std::span<const std::int32_t>(&option, 1), 1);
        NITDEV(13);
        set_view();
        OPNPIC(1);
        draw_segments(n);
        CLSPIC();
        RLSDEV(13);
        if (platform::close_unit(kNeutralUnit) != 0 || graphics::neutral_write_status() != 0) {
            state.SkipWithError("writing the plot file failed");
            return;
        }
        // The size is read after the unit is closed, when buffered output has reached the file.
        bytes = std::filesystem::file_size(path);
    }
    std::filesystem::remove(path);
    state.counters["segments_per_s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["MB_per_s"] = benchmark::Counter(static_cast<double>(bytes) / 1.0e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SegmentsToNeutralPlotFile)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StrokeCharacters(benchmark::State& state) {
    const std::int32_t style = static_cast<std::int32_t>(state.range(0));
    constexpr std::int64_t kCharacters = 100000;
    std::string line;
    // The 58 codes from 'A' to 'z' include the six signs between the two alphabets; a line of 100
    // characters runs through them once and then again from 'A' to 'j'.
    for (int c = 0; c < 100; ++c) line.push_back(static_cast<char>('A' + c % 58));
    for (auto _ : state) {
        start_package();
        NITDEV(kCountingType);
        OPNPIC(1);
        TXFONT(1);
        TXATRB(style);
        TXPAIR(0.005f, 0.01f);
        for (std::int64_t i = 0; i < kCharacters / 100; ++i) {
            // The line height cycles through 90 values from 0 to 0.979, so the 1000 lines stay
            // below 1 and later ones overwrite earlier ones.
            PNTC2(0.0f, static_cast<float>(i % 90) * 0.011f, 0);
            TXTOUT(line, static_cast<std::int32_t>(line.size()));
        }
        CLSPIC();
        RLSDEV(kCountingType);
    }
    state.counters["characters_per_s"] =
        benchmark::Counter(static_cast<double>(kCharacters), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_StrokeCharacters)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SoftwareHatch(benchmark::State& state) {
    constexpr int kPolygons = 1000, kVertices = 1000;
    // The fixed seed gives the same polygons in each run of the program, and they are built before
    // the timed loop.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> radius(0.2f, 0.45f);
    std::vector<std::vector<float>> xs(kPolygons), ys(kPolygons);
    for (int p = 0; p < kPolygons; ++p) {
        for (int v = 0; v < kVertices; ++v) {  // a concave star outline about the centre
            const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(v) / kVertices;
            // Even vertices lie on the outer radius 0.45 and odd ones at a random radius from 0.2,
            // which makes the notches. About the centre 0.5 the outline stays between 0.05 and
            // 0.95.
            const float r = (v % 2 == 0) ? 0.45f : radius(rng);
            xs[static_cast<std::size_t>(p)].push_back(0.5f + r * std::cos(a));
            ys[static_cast<std::size_t>(p)].push_back(0.5f + r * std::sin(a));
        }
    }
    std::int64_t segments = 0;
    for (auto _ : state) {
        start_package();
        NITDEV(kCountingType);  // no device hatching: the software fill
        OPNPIC(1);
        orders_seen() = 0;
        for (int p = 0; p < kPolygons; ++p)
            PLYTBR(xs[static_cast<std::size_t>(p)], ys[static_cast<std::size_t>(p)], kVertices, 3 + p % 8);
        CLSPIC();
        RLSDEV(kCountingType);
        // A separate hatch line takes two orders, a move and a draw, hence the halving.
        segments = orders_seen() / 2;
    }
    state.counters["hatch_segments_per_s"] =
        benchmark::Counter(static_cast<double>(segments), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["hatch_segments"] = static_cast<double>(segments);
}
BENCHMARK(BM_SoftwareHatch)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
