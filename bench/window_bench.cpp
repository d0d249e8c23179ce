// bench/window_bench.cpp
//
// The screen driver's order interpreter over the recording window system (no display):
// 1,000,000 draw orders in polylines of 50 points and 10,000 filled polygons of 8
// vertices; and the Qt backend on the offscreen platform painting 100,000 polyline
// segments and 10,000 polygons into a hidden 1280 x 1024 surface's backing image.
// Counters: orders (or segments, polygons) per second; the Qt line case also reports
// the time per 1000 segments.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "graphics/drivers/screen/screen_driver.hpp"
#include "graphics/kernel/package_state.hpp"
#include "window/layer/tests/recording_window_system.hpp"
#include "window/qt/qt_window_system.hpp"

namespace {

// Times two paths: orders handed to the screen driver through the shared package state, and direct
// polyline and polygon calls on the Qt window system. The helpers fill the order fields of that
// state and then call WSDRV, which gets only the kind as its argument. RecordedScreen has to exist
// before an order is sent, because it resets the driver, binds the window system and begins the
// picture. The Qt cases share one window system, but each makes its own surface outside the timed
// loop.
ZelgPackageState& package() { return graphics::zelg_state(); }

void order(std::int32_t word, float x, float y) {
    ZelgPackageState& s = package();
    s.orderWord() = word;
    s.setOrderReal(1, x);
    s.setOrderReal(2, y);
    // The length counts the order word as well as the two reals, so it is 3 here and 1 in
    // simple().
    s.orderLength = 3;
    std::int32_t kind = 2;
    WSDRV(kind);
}

void simple(std::int32_t word) {
    package().orderWord() = word;
    package().orderLength = 1;
    std::int32_t kind = 2;
    WSDRV(kind);
}

// A screen of one window 1001 x 801 pixels on the recording window system.
struct RecordedScreen {
    window_test::RecordingWindowSystem ws;
    RecordedScreen() {
        // The library may run a benchmark function several times while it settles the iteration
        // count, so each run starts from a reset driver.
        graphics::reset_screen_driver();
        window_layer::bind_window_system(&ws);
        ZelgPackageState& s = package();
        // Ten of the sixteen options are given and the rest are zero. The package array is filled
        // from index 1, so o[3] = 1001 lands in initOptions[4].
        const std::array<std::int32_t, 16> o = {0, 0, 0, 1001, 0, 801, 1, 1, 0, 15};
        for (std::size_t i = 0; i < o.size(); ++i) s.initOptions[i + 1] = o[i];
        s.controlWord = 16 * 256;
        std::int32_t kind = 4;
        WSDRV(kind);
        simple(10 + 16);  // begin picture
    }
    // The destructor body runs before ws is destroyed, so the binding is dropped while the object
    // still exists.
    ~RecordedScreen() { window_layer::bind_window_system(nullptr); }
};

void BM_ScreenDriverPolylines(benchmark::State& state) {
    RecordedScreen screen;
    constexpr int kDraws = 1'000'000;
    constexpr int kPoints = 50;
    std::int64_t orders = 0;
    for (auto _ : state) {
        // Without this the recorded calls would pile up from one pass to the next.
        screen.ws.calls.clear();
        for (int i = 0; i < kDraws; ++i) {
            const float t = static_cast<float>(i % kPoints) / kPoints;
            // Word 21 goes out at the head of each run of 50, and the first word 53 then repeats
            // its point (0, 0.3). The counter adds kDraws, so it counts the draws and not these
            // 20,000 starts per pass.
            if (i % kPoints == 0) order(5 + 16, t, 0.3f);
            order(5 + 48, t, 0.3f + 0.2f * t);
        }
        orders += kDraws;
        benchmark::DoNotOptimize(screen.ws.calls.size());
    }
    state.counters["orders_per_second"] = benchmark::Counter(static_cast<double>(orders), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScreenDriverPolylines)->Unit(benchmark::kMillisecond);

void BM_ScreenDriverPolygons(benchmark::State& state) {
    RecordedScreen screen;
    constexpr int kPolygons = 10'000;
    std::int64_t orders = 0;
    for (auto _ : state) {
        screen.ws.calls.clear();
        for (int p = 0; p < kPolygons; ++p) {
            const float x = static_cast<float>(p % 100) / 100.0f;
            simple(8 + 16 * 11 + 256 * 1);
            order(5 + 16, x, 0.2f);
            for (int v = 0; v < 8; ++v) order(5 + 48, x + 0.005f * (v % 3), 0.2f + 0.004f * v);
            simple(8 + 16 * 11);
            // One opening word, one start, eight draws and one closing word make 11, so a pass
            // adds 110,000 orders.
            orders += 11;
        }
        benchmark::DoNotOptimize(screen.ws.calls.size());
    }
    state.counters["orders_per_second"] = benchmark::Counter(static_cast<double>(orders), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScreenDriverPolygons)->Unit(benchmark::kMillisecond);

window_layer::WindowSystem* qt_system() {
    static std::unique_ptr<window_layer::WindowSystem> system = [] {
        // Qt reads this variable when its application object is created, so it has to be set
        // before the window system is opened.
        if (!window_qt::display_available()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        std::string reason;
        return window_qt::open_qt_window_system(reason);
    }();
    return system.get();
}

void BM_QtBackingImageSegments(benchmark::State& state) {
    window_layer::WindowSystem* ws = qt_system();
    window_layer::SurfaceSpec spec;
    spec.size = {1280, 1024};
    spec.hidden = true;
    const window_layer::Handle s = ws->create_surface(spec);
    constexpr int kSegments = 100'000;
    constexpr int kPerLine = 50;
    std::vector<window_layer::Point> line(kPerLine + 1);
    const window_layer::Pen pen{{200, 30, 30}, window_layer::LineStyle::Solid, 1};
    std::int64_t segments = 0;
    for (auto _ : state) {
        for (int k = 0; k < kSegments / kPerLine; ++k) {
            // The remainders keep the points inside the surface, and a line jumps across it where
            // they wrap: for k = 5 the last x is 35 + 1250 = 1285, which becomes 5.
            for (int i = 0; i <= kPerLine; ++i) line[static_cast<std::size_t>(i)] = {(k * 7 + i * 25) % 1280, (k * 13 + i * i) % 1024};
            ws->draw_polyline(s, line, pen);
        }
        segments += kSegments;
    }
    ws->destroy_surface(s);
    state.counters["segments_per_second"] =
        benchmark::Counter(static_cast<double>(segments), benchmark::Counter::kIsRate);
    // Seconds per thousand segments (the milliseconds are this times 1000).
    state.counters["s_per_1000_segments"] = benchmark::Counter(
        static_cast<double>(segments) / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_QtBackingImageSegments)->Unit(benchmark::kMillisecond);

void BM_QtBackingImagePolygons(benchmark::State& state) {
    window_layer::WindowSystem* ws = qt_system();
    window_layer::SurfaceSpec spec;
    spec.size = {1280, 1024};
    spec.hidden = true;
    const window_layer::Handle s = ws->create_surface(spec);
    constexpr int kPolygons = 10'000;
    std::vector<window_layer::Point> polygon(8);
    std::int64_t polygons = 0;
    for (auto _ : state) {
        for (int k = 0; k < kPolygons; ++k) {
            // The vertex offsets reach at most 37 and 59, so the largest coordinates are 1199 + 37
            // = 1236 and 949 + 59 = 1008, and no polygon leaves the surface.
            const int x = (k * 37) % 1200, y = (k * 53) % 950;
            for (int v = 0; v < 8; ++v) polygon[static_cast<std::size_t>(v)] = {x + (v * 11) % 40, y + (v * 17) % 60};
            ws->fill_polygon(s, polygon, {30, 30, 200}, {0, 0, 0});
        }
        polygons += kPolygons;
    }
    ws->destroy_surface(s);
    state.counters["polygons_per_second"] =
        benchmark::Counter(static_cast<double>(polygons), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_QtBackingImagePolygons)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
