// bench/cgm_svg_bench.cpp
//
// Speed of the CGM and SVG drivers behind the graphics kernel: 10^6 draws in
// polylines of 1000 points, 10^4 texts and 10^3 filled polygons of 200 vertices,
// written to a binary CGM, a character CGM and an SVG file. Reports the orders the
// driver interpreted per second and the megabytes written per second.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/drivers/cgm/cgm_driver.hpp"
#include "graphics/drivers/driver_table.hpp"
#include "graphics/drivers/svg/svg_driver.hpp"
#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/kernel/segments.hpp"
#include "graphics/kernel/transformations.hpp"
#include "graphics/plotfile/plot_files.hpp"

namespace {

// Sends each workload through the graphics kernel with counting_entry bound in the driver's place,
// which notes each order and hands it on to the real driver. An iteration runs the whole life of a
// plot file, from installing the drivers to closing the file, so set-up and closing are timed with
// the drawing. The order count and file size kept from the last iteration feed the counters.
constexpr std::int32_t kCgmType = 35;
constexpr std::int32_t kSvgType = 95;

struct Counted {
    std::int64_t orders = 0;
    ZelgDriverEntry entry = nullptr;
};

// The bound entry takes no argument but kind, so the count and the real driver's address reach it
// through this one shared object.
Counted& counted() {
    static Counted c;
    return c;
}

// Counts the orders on their way to the driver.
void counting_entry(std::int32_t& kind) {
    // Calls of another kind, or with a zero order word, are passed on uncounted. The test comes
    // before the forwarding because the driver receives kind by reference.
    if (kind == 2 && graphics::zelg_state().orderWord() != 0) ++counted().orders;
    counted().entry(kind);
}

// The order matters: arguments() passes 0, 1 and 2, and BM_Driver casts them back. A fourth kind
// needs a higher loop bound there and a branch of its own in draw(), whose last branch takes
// whatever is left.
enum class Work { kPolylines, kTexts, kPolygons };

void draw(Work work) {
    if (work == Work::kPolylines) {
        for (int line = 0; line < 1000; ++line) {
            for (int i = 0; i < 1000; ++i) {
                const float x = 0.05f + 0.9f * static_cast<float>(i) / 1000.0f;
                const float y = 0.05f + 0.9f * (static_cast<float>(line) + 0.5f * static_cast<float>(i % 2)) / 1000.0f;
                PNTC2(x, y, i == 0 ? 0 : 1);
            }
        }
    } else if (work == Work::kTexts) {
        TXFONT(0);
        TXPAIR(0.01f, 0.02f);
        const std::string text = "Hot spot 17: usage 0.734";
        for (int i = 0; i < 10000; ++i) {
            // A grid of 100 by 100 positions: i = 1234 gives column 34 and row 12, thus x = 0.067
            // and y = 0.158.
            PNTC2(0.05f + 0.0005f * static_cast<float>(i % 100), 0.05f + 0.009f * static_cast<float>(i / 100), 0);
            TXTOUT(text, static_cast<std::int32_t>(text.size()));
        }
    } else {
        std::vector<float> x(200), y(200);
        for (int p = 0; p < 1000; ++p) {
            // 32 polygons to a row: p = 70 falls in column 6 of row 2, centred at (0.25, 0.15).
            const float cx = 0.1f + 0.8f * static_cast<float>(p % 32) / 32.0f;
            const float cy = 0.1f + 0.8f * static_cast<float>(p / 32) / 32.0f;
            for (int i = 0; i < 200; ++i) {
                const double a = 2.0 * 3.141592653589793 * i / 200.0;
                // The radius alternates between 0.012 and 0.0156, which makes a star with 100 tips
                // instead of a convex outline.
                const float r = 0.012f * (1.0f + 0.3f * static_cast<float>(i % 2));
                x[static_cast<std::size_t>(i)] = cx + r * static_cast<float>(std::cos(a));
                y[static_cast<std::size_t>(i)] = cy + r * static_cast<float>(std::sin(a));
            }
            COLSEL(1 + p % 7);
            PLYTBR(x, y, 200, 1);
        }
    }
}

// One drawing of the work on the device (type 35 with the encoding in option 3, or 95).
void BM_Driver(benchmark::State& state) {
    const std::int32_t type = static_cast<std::int32_t>(state.range(0));
    const std::int32_t encoding = static_cast<std::int32_t>(state.range(1));
    const Work work = static_cast<Work>(state.range(2));
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "tarvik_cgm_svg_bench.out";
    std::uintmax_t bytes = 0;
    std::int64_t orders = 0;
    for (auto _ : state) {
        graphics::install_drivers();
        // Set before the binding, since counting_entry calls through this pointer and it starts
        // out null.
        counted().entry = type == kCgmType ? &graphics::cgm_driver_entry : &graphics::svg_driver_entry;
        graphics::bind_driver_entry(graphics::slot_of_type(type), &counting_entry);
        ZELG();
        const std::int32_t handle = PLTFIL(type, path.string());
        if (handle < 0) {
            state.SkipWithError("cannot open the plot file");
            return;
        }
        const std::array<std::int32_t, 8> options = {handle, 1, encoding, 0, 0, 28, 19, 1};
        NITOPT(options, type == kCgmType ? 8 : 1);
        NITDEV(type);
        // Zeroed after NITDEV, so that orders sent while the device starts are left out; those
        // from OPNPIC to RLSDEV count.
        counted().orders = 0;
        OPNPIC(1);
        draw(work);
        CLSPIC();
        RLSDEV(type);
        orders = counted().orders;
        if (ZGCLOS(handle) != 0) {
            state.SkipWithError("writing the plot file failed");
            return;
        }
        // Read only once the close has succeeded, so that the size covers all that was written.
        bytes = std::filesystem::file_size(path);
    }
    std::filesystem::remove(path);
    // The library multiplies this one iteration's count by the number of iterations before
    // dividing by the time: 999,000 orders, 3 iterations and 6 s give 499,500 per second.
    state.counters["orders_per_s"] =
        benchmark::Counter(static_cast<double>(orders), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["MB_per_s"] =
        benchmark::Counter(static_cast<double>(bytes) / 1.0e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["MB"] = static_cast<double>(bytes) / 1.0e6;
}

void arguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"type", "encoding", "work"});
    for (std::int64_t work = 0; work < 3; ++work) {
        b->Args({kCgmType, 3, work});
        b->Args({kCgmType, 2, work});
        b->Args({kSvgType, 0, work});
    }
}
BENCHMARK(BM_Driver)->Apply(arguments)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
