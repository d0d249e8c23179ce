// bench/environment_bench.cpp
//
// Benchmarks of the environment library's kernels: rainflow counting of a long
// random series, the random-phase simulation of a stress series and the trapezoid
// moments of many response spectra.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "environment/library/rainflow.hpp"
#include "environment/library/spectrum_formulas.hpp"
#include "environment/library/spectrum_moments.hpp"
#include "environment/library/time_simulation.hpp"

namespace {

// Rainflow counting and damage of a 10^7-point random series; reports cycles/s.
void BM_RainflowCounting(benchmark::State& state) {
    // A std::int32_t holds the registered argument of 10,000,000 with room to spare; a count above
    // 2,147,483,647 would not survive this cast.
    const std::int32_t n = static_cast<std::int32_t>(state.range(0));
    // The fixed seed gives the same series in every run, so timings of different builds compare
    // like with like.
    std::mt19937 gen(42);
    std::normal_distribution<float> dist(0.0f, 50e6f);
    std::vector<float> x(static_cast<std::size_t>(n));
    for (auto& v : x) v = dist(gen);
    SnCurveSegments seg{};
    seg[0] = 30.65f;
    seg[1] = 3.0f;
    seg[2] = 46.42f;
    seg[3] = 5.0f;
    seg[4] = 7.64e7f;
    // Summed over all iterations, because a kIsRate counter is divided by the elapsed time of the
    // whole loop, not of one pass.
    std::int64_t cycles = 0;
    for (auto _ : state) {
        // Declared inside the loop so that each call starts from zeros and nr holds the cycles of
        // one call only when it is added to the sum.
        float damage = 0;
        std::int32_t nr = 0, npeak = 0, nzup = 0, st = 0;
        rfcdam(x, n, 0.2f, 2, seg, 1.0f, damage, nr, 0, {}, npeak, nzup, st);
        benchmark::DoNotOptimize(damage);
        cycles += nr;
    }
    state.counters["cycles/s"] = benchmark::Counter(static_cast<double>(cycles), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RainflowCounting)->Arg(10000000)->Unit(benchmark::kMillisecond);

// One simulation of 2^NPOW steps from a Pierson-Moskowitz spectrum of 201 points.
void BM_TimeSimulation(benchmark::State& state) {
    const std::int32_t npow = static_cast<std::int32_t>(state.range(0));
    std::vector<float> w(201), s(201);
    // Evenly spaced from 0.1 to 0.1 + 0.01 * 200 = 2.1. The spectrum is computed from these once,
    // outside the timed loop.
    for (int i = 0; i < 201; ++i) w[static_cast<std::size_t>(i)] = 0.1f + 0.01f * i;
    float hs = 4.0f, t = 8.0f, alpha = 0, wp = 0;
    std::int32_t ierr = 0;
    QVWSPC(1, 201, w, s, hs, t, alpha, wp, 0, 0, 0, 0, 9.81f, ierr);
    const std::size_t nt = std::size_t{1} << npow;
    // Two elements longer than the series: for npow = 14 there are 16384 steps and 16386 elements.
    // Allocated once, so the loop does not time the allocation.
    std::vector<float> c(nt + 2), ph(nt + 2), sa(nt + 2);
    for (auto _ : state) {
        environment::simulate_stress_series(s, w, 201, 123456, npow, 0.2f, c, ph, sa);
        benchmark::DoNotOptimize(c.data());
    }
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(nt) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TimeSimulation)->Arg(14)->Arg(20)->Unit(benchmark::kMillisecond);

// Spectral moments of 10^5 response spectra of 60 frequencies.
void BM_SpectralMoments(benchmark::State& state) {
    const int count = 100000, nf = 60;
    // All spectra lie in one block of 6,000,000 floats, spectrum k starting at element k * 60.
    std::vector<float> w(nf), spectra(static_cast<std::size_t>(count) * nf);
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> dist(0.0f, 1.0f);
    // The frequencies run from 0.05 to 0.05 + 0.04 * 59 = 2.41.
    for (int i = 0; i < nf; ++i) w[static_cast<std::size_t>(i)] = 0.05f + 0.04f * i;
    for (auto& v : spectra) v = dist(gen);
    for (auto _ : state) {
        float acc = 0;
        for (int k = 0; k < count; ++k) {
            // A view into the block, so no values are copied inside the timed loop.
            std::span<const float> s(spectra.data() + static_cast<std::size_t>(k) * nf, nf);
            float m0, m1, m2, m4, hs, tz, eps;
            QVSMOM(nf, w, w, s, m0, m1, m2, m4, hs, tz, eps);
            // Folding results of each call into acc, which is handed to DoNotOptimize after the
            // pass, keeps the calls from being discarded as unused.
            acc += m0 + m2;
        }
        benchmark::DoNotOptimize(acc);
    }
    state.counters["spectra/s"] =
        benchmark::Counter(static_cast<double>(count) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpectralMoments)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
