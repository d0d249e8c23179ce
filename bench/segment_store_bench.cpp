// bench/segment_store_bench.cpp
//
// Speed of the kept segments: 10^4 segments of 50 primitives (48 lines and two
// markers in a group) stored in one picture buffer by a storing device, with every
// fifth segment deleting an earlier one, so that the buffer is compacted; a
// regeneration of all of them; 10^3 pick searches over them. Reported: segments
// stored per second (each is replayed to the device when it closes, as a storing
// device needs), orders replayed per second, the mean time of a pick search, the
// buffer words used per primitive and the compactions.
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

#include "graphics/drivers/driver_table.hpp"
#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/input_requests.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/kernel/segment_replay.hpp"
#include "graphics/kernel/segment_store.hpp"
#include "graphics/kernel/segments.hpp"
#include "graphics/kernel/stored_segments.hpp"
#include "graphics/plotfile/plot_files.hpp"

namespace {

constexpr std::int32_t kType = 72;
constexpr std::int32_t kSegments = 10000;
constexpr std::int32_t kPrimitives = 50;
constexpr std::int32_t kBufferWords = 1400000;

struct BenchDevice {
    std::int64_t orders = 0;
    std::array<float, 4> pick{};
};

BenchDevice& device() {
    static BenchDevice d;
    return d;
}

// A storing device (device kind 4) that redraws a removed segment itself, counts
// the orders it is given and leaves picking to the package.
void storing_entry(std::int32_t& kind) {
    ZelgPackageState& s = graphics::zelg_state();
    if (kind == 2) {
        if (s.orderWord() != 0) ++device().orders;
        return;
    }
    if (kind != 4) return;
    switch (s.controlWord % 256) {
        case 64:
            s.controlData(4) = 4;
            s.controlData(5) = 32;
            s.controlData(6) = 1;
            break;
        case 72:
            s.orderBuffer[0] = -1;
            for (std::int32_t i = 0; i < 4; ++i) s.setReplyReal(i + 1, device().pick[static_cast<std::size_t>(i)]);
            break;
        default: break;
    }
}

struct Store {
    std::vector<std::int32_t> buffer;
    std::vector<std::int32_t> live;
    std::int32_t compactions = 0;
    std::int64_t primitives = 0;
};

void start(Store& store) {
    graphics::reset_package();
    graphics::reset_word_registry();
    graphics::install_drivers();
    graphics::bind_driver_entry(graphics::slot_of_type(kType), &storing_entry);
    graphics::bind_kept_segments();
    ZELG();
    NITDEV(kType);
    store.buffer.assign(kBufferWords, 0);
    store.live.clear();
    store.compactions = 0;
    NITBUF(store.buffer, kBufferWords);
    PICATR(1);
}

void draw_segment(std::int32_t number, std::mt19937& rng) {
    std::uniform_real_distribution<float> at(0.0f, 1.0f);
    OPNPIC(number);
    BGNGRP(number % 4000 + 1);
    for (std::int32_t k = 0; k < kPrimitives - 2; ++k) {
        const float x = at(rng), y = at(rng);
        PNTC2(x, y, 0);
        PNTC2(x + 0.01f, y + 0.01f, 1);
    }
    for (std::int32_t k = 0; k < 2; ++k) {
        PNTC2(at(rng), at(rng), 0);
        MRKDRW(1);
    }
    ENDGRP();
    CLSPIC();
    PICCTL(number, 1);
}

// Stores the segments, deleting an earlier one after every fifth.
void fill(Store& store, std::mt19937& rng) {
    for (std::int32_t n = 1; n <= kSegments; ++n) {
        const std::int32_t garbage = store.buffer[4];
        draw_segment(n, rng);
        if (garbage > 0 && store.buffer[4] == 0) ++store.compactions;
        store.live.push_back(n);
        if (n % 5 == 0) {
            const std::size_t k = std::uniform_int_distribution<std::size_t>(0, store.live.size() - 2)(rng);
            G1SEGS(3, store.live[k]);
            store.live.erase(store.live.begin() + static_cast<long>(k));
        }
    }
    store.primitives = static_cast<std::int64_t>(store.live.size()) * kPrimitives;
}

void BM_StoreSegmentsWithDeletions(benchmark::State& state) {
    Store store;
    std::mt19937 rng(1);
    for (auto _ : state) {
        start(store);
        fill(store, rng);
    }
    // Live record words and the directory (the allocation offset in word n - 2).
    const std::int32_t used = store.buffer[1] - 9 - store.buffer[4] - store.buffer[kBufferWords - 3];
    state.counters["segments/s"] = benchmark::Counter(static_cast<double>(kSegments), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["words/primitive"] = static_cast<double>(used) / static_cast<double>(store.primitives);
    state.counters["compactions"] = store.compactions;
}

void BM_RegenerateAll(benchmark::State& state) {
    Store store;
    std::mt19937 rng(2);
    start(store);
    fill(store, rng);
    std::int64_t orders = 0;
    for (auto _ : state) {
        device().orders = 0;
        G2REGN();
        orders = device().orders;
    }
    state.counters["orders/s"] = benchmark::Counter(static_cast<double>(orders), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PickSearches(benchmark::State& state) {
    Store store;
    std::mt19937 rng(3);
    start(store);
    fill(store, rng);
    std::uniform_real_distribution<float> at(0.0f, 1.0f);
    std::int64_t found = 0;
    for (auto _ : state) {
        for (int k = 0; k < 1000; ++k) {
            device().pick = {at(rng), at(rng), 0.002f, 0.002f};
            std::array<std::int32_t, 10> codes{};
            std::int32_t count = 0;
            REQCHR(3, 10, codes, count);
            found += count > 0;
        }
    }
    state.counters["us/pick"] = benchmark::Counter(1000.0 * static_cast<double>(state.iterations()) * 1.0e-6,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["hits"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_StoreSegmentsWithDeletions)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RegenerateAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickSearches)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
