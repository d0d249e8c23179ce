// bench/long_term_bench.cpp
//
// The level loop of a long-term response of one variable (the second phase, after
// the short-term tables are filled): 36 directions of 625 sea states each (25
// periods), ten response levels per direction, the band check and the Weibull fit
// per direction, and the combination of the directions with a fit (RSLTAL, GETRSP)
// or without one (RSLTCB on the directions' exceedance tables). The short-term tables
// are filled here with a smooth made-up response, so that only the kernels are
// timed; the memory of those tables is reported as a counter.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "response/statistics/long_term_distributions.hpp"
#include "response/statistics/short_term_distributions.hpp"
#include "services/messages/message_bridge.hpp"
#include "services/messages/message_module.hpp"

namespace {

constexpr std::int32_t kDirections = 36, kCells = 625, kLevels = 10;

// Messages of the kernels are counted, not shown: a sound scene issues none.
std::int64_t g_messages = 0;
void start_messages() {
    services::reset_message_module();
    TALVUN(0, 5, 2);
    services::MessageBridge bridge;
    bridge.show = [](std::int32_t kind, std::int32_t, std::string_view) {
        if (kind >= 0) ++g_messages;
        return kind;
    };
    bridge.queue = [](std::int32_t, std::string_view) {};
    services::bind_message_bridge(std::move(bridge));
}

struct Scene {
    response::ShortTermResponseTables tables;
    std::vector<float> hs, probability;
    Scene() : hs(kCells), probability(kCells) {
        for (std::int32_t d = 1; d <= kDirections; ++d)
            for (std::int32_t s = 1; s <= kCells; ++s) {
                const std::size_t at = response::ShortTermResponseTables::at(s, d);
                const float period = 1.0f + static_cast<float>((s - 1) % 25) * 0.12f;
                tables.SigResponse[at] = 0.5f + 0.4f * std::sin(0.1f * d + 0.3f * period);
                tables.MeanPeriod[at] = period;
            }
        for (std::int32_t s = 0; s < kCells; ++s) {
            hs[s] = 0.5f + static_cast<float>(s / 25) * 0.5f;
            probability[s] = 1.0f / kCells;
        }
    }
};

// One direction's long-term exceedances of its levels and its mean response period.
float direction_exceedances(const Scene& sc, const response::ShortTermInputs& in, std::int32_t d, float scale,
                            std::vector<float>& X, std::vector<double>& q) {
    std::int32_t status = 0;
    INIRSP(sc.tables, in, d, 1, kLevels, 12.5f, scale, X, status);
    q.assign(kLevels, 0.0);
    double rate = 0.0;
    float par[3];
    for (std::int32_t s = 1; s <= kCells; ++s) {
        float period = 0.0f;
        STDPAR(sc.tables, in, d, s, 1, sc.hs[static_cast<std::size_t>(s - 1)], par, period);
        if (!(period > 0.0f)) continue;
        const double w = sc.probability[static_cast<std::size_t>(s - 1)] / period;
        for (std::int32_t j = 0; j < kLevels; ++j) {
            const float f = CDFSTD(X[static_cast<std::size_t>(j)], par, 1);
            if (f < -1.0f) break;
            if (f >= 0.0f) q[static_cast<std::size_t>(j)] += w * f;
        }
        rate += w;
    }
    for (double& v : q) v /= rate;
    return static_cast<float>(1.0 / rate);
}

void BM_LongTermLevelLoopWithFit(benchmark::State& state) {
    start_messages();
    g_messages = 0;
    const Scene sc;
    response::ShortTermInputs in;
    in.char_length = 100.0f;
    std::vector<float> X(kLevels), rows(4 * kDirections), T(kDirections), P(kDirections, 1.0f / kDirections);
    std::vector<double> q;
    for (auto _ : state) {
        float xmax = 0.0f;
        for (std::int32_t d = 1; d <= kDirections; ++d) {
            float scale = 1.0f;
            bool redo = true;
            std::int32_t status = 0;
            for (int pass = 0; pass < 5 && redo; ++pass) {
                T[static_cast<std::size_t>(d - 1)] = direction_exceedances(sc, in, d, scale, X, q);
                CHCKPR(X, q, kLevels, 0.0f, 1, 1e-9f, 1e-7f, scale, redo, status);
            }
            xmax = std::max(xmax, X[kLevels - 1]);
            FITLTD(X, q, kLevels, 0.0f, 1, std::span<float>(rows).subspan(static_cast<std::size_t>(d - 1) * 4, 4));
        }
        std::vector<float> all(4), levels(10);
        float Tall = 0.0f;
        RSLTAL(rows, T, P, kDirections, xmax, kLevels, 1, 1, all, Tall);
        const std::vector<float> lnq{-9.2f, -13.8f, -18.4f};
        GETRSP(all, std::vector<float>{Tall}, 1, lnq, 3, 1, std::vector<std::int32_t>{1}, 1.0f, levels);
        benchmark::DoNotOptimize(levels.data());
    }
    state.counters["messages"] = static_cast<double>(g_messages);
    state.counters["tables_MB"] = 6.0 * response::ShortTermResponseTables::kSeaStates *
                                  response::ShortTermResponseTables::kDirections * sizeof(float) / 1e6;
}
BENCHMARK(BM_LongTermLevelLoopWithFit)->Unit(benchmark::kMillisecond);

void BM_LongTermLevelLoopWithoutFit(benchmark::State& state) {
    start_messages();
    g_messages = 0;
    const Scene sc;
    response::ShortTermInputs in;
    in.char_length = 100.0f;
    std::vector<float> X(kLevels), levels((kDirections + 1) * kLevels), exps(kDirections * kLevels),
        T(kDirections), P(kDirections, 1.0f / kDirections);
    std::vector<double> q;
    for (auto _ : state) {
        float xmax = 0.0f;
        for (std::int32_t d = 1; d <= kDirections; ++d) {
            T[static_cast<std::size_t>(d - 1)] = direction_exceedances(sc, in, d, 1.0f, X, q);
            xmax = std::max(xmax, X[kLevels - 1]);
            for (std::int32_t j = 0; j < kLevels; ++j) {
                const std::size_t at = static_cast<std::size_t>(d - 1) * kLevels + static_cast<std::size_t>(j);
                levels[at] = X[static_cast<std::size_t>(j)];
                const double qj = q[static_cast<std::size_t>(j)];
                exps[at] = qj > 0.0 ? static_cast<float>(-std::log10(qj)) : 38.0f;
            }
        }
        float Tall = 0.0f;
        std::int32_t status = 0;
        RSLTCB(levels, exps, T, P, kDirections, xmax, kLevels, std::vector<std::int32_t>{2, 4, 6},
               std::vector<float>{3.0f, 5.0f, 7.0f}, 3, Tall, status);
        benchmark::DoNotOptimize(levels.data());
    }
    state.counters["messages"] = static_cast<double>(g_messages);
}
BENCHMARK(BM_LongTermLevelLoopWithoutFit)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
