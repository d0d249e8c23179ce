// bench/stress_bench.cpp
//
// The per-point kernels of the stress extraction as the run engine calls them for
// every check point, result case and wave direction: the fatigue stress component
// over the phase grid of a complex stress (36 steps, then two refining levels), the
// principal stresses of one tensor, and the corner extrapolation of an 8-node brick
// with complex values. Items per second are check points (or tensors) per second.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "fatigue/stress/extrapolation_matrices.hpp"
#include "fatigue/stress/fatigue_component.hpp"
#include "fatigue/stress/principal_stresses.hpp"
#include "fatigue/stress/stress_extrapolation.hpp"

namespace {

std::vector<std::array<float, 12>> complex_stresses(std::size_t n) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-100.0f, 100.0f);
    std::vector<std::array<float, 12>> s(n);
    for (auto& a : s)
        for (float& v : a) v = u(rng);
    return s;
}

void BM_FatigueStressComponent(benchmark::State& state) {
    const auto stresses = complex_stresses(1024);
    const std::array<std::int32_t, 3> n = {36, 10, 10};
    const std::array<float, 3> h = {std::numbers::pi_v<float> / 18, std::numbers::pi_v<float> / 180,
                                    std::numbers::pi_v<float> / 1800};
    const std::array<float, 3> w = {1, 0, 0};
    std::size_t k = 0;
    for (auto _ : state) {
        float value = 0, phase = 0;
        std::array<float, 3> p{};
        std::array<double, 9> d{};
        std::int32_t index = 0, status = 0;
        TVFSTC(0, 1, 3, n, h, 45.0f, w, stresses[k++ & 1023], value, p, d, phase, index, status);
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FatigueStressComponent);

void BM_PrincipalStresses(benchmark::State& state) {
    const auto stresses = complex_stresses(1024);
    std::size_t k = 0;
    for (auto _ : state) {
        const auto& s = stresses[k++ & 1023];
        const std::array<double, 6> t = {s[0], s[1], s[2], s[3], s[4], s[5]};
        std::array<double, 3> p{};
        std::array<double, 9> d{};
        TVPRIN(t, p, d);
        benchmark::DoNotOptimize(p);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrincipalStresses);

void BM_BrickCornerExtrapolation(benchmark::State& state) {
    const float g = static_cast<float>(1.0 / std::sqrt(3.0));
    std::array<float, 64> E{};
    std::array<float, 4> S{};
    std::int32_t st = 0;
    TVEXPM(21, 3, 8, 2, 2, 2, std::array<float, 3>{-g, g, 0}, std::array<float, 3>{-g, g, 0},
           std::array<float, 2>{-g, g}, 0, E, S, st);
    std::vector<float> values(8 * 12, 1.0f), out(values.size());
    const std::array<std::int32_t, 8> list = {1, 2, 3, 4, 5, 6, 7, 8};
    for (auto _ : state) {
        TVExtrapolateCorners(21, 6, 1, 1, 8, list, E, static_cast<std::int32_t>(values.size()) + 5, values, out, st);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_BrickCornerExtrapolation);

}  // namespace

BENCHMARK_MAIN();
