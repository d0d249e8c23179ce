// bench/point_check_bench.cpp
//
// Kernels of the stochastic check of one element: 8 check points, 36 wave headings of
// 30 frequencies, the "ZRV-NA" diagram on every heading (36 x 197 = 7092 cells) with
// cos^2 spreading and Pierson-Moskowitz rows, a bilinear S-N curve. The full chain of
// a position (moments, cell sums, damage) in closed form and with rainflow counting,
// its parts alone (the moments of a position; the closed-form damage of the cells),
// and the phase search of the fatigue stress alone (through the arguments, on a grid
// prepared once, and as the plain search of full evaluations for comparison). Counters: check points per second
// and ns per cell (a cell is one sea state at one check point).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "environment/library/scatter_diagrams.hpp"
#include "fatigue/engine/point_check.hpp"
#include "fatigue/engine/tests/synthetic_environment.hpp"
#include "fatigue/stress/fatigue_component.hpp"
#include "fatigue/stress/principal_stresses.hpp"

namespace {

struct Element {
    engine_test::SyntheticEnvironment env;
    std::vector<std::vector<float>> tf;
    std::vector<float> curve{3.0f, 52.6017e6f, 0.0f, 30.164f, 5.0f, 0.0f, 0.0f, 45.606f, 0.0f, 0.0f};

    static engine_test::EnvironmentSpec spec() {
        engine_test::EnvironmentSpec s;
        s.directions = 36;
        s.dir_prob.assign(36, 1.0f / 36.0f);
        s.freq = engine_test::frequencies(30, 0.15f, 2.4f);
        std::vector<engine_test::Cell> cells;
        for (const auto& c : environment::north_atlantic_cells()) cells.push_back({c.hs, c.tz, c.value / 100000.0f});
        s.diagrams = {cells};
        s.spreading_power = 2;
        return s;
    }
    Element() : env(spec()) {
        for (int p = 0; p < 8; ++p)
            tf.push_back(engine_test::sdof_transfer_functions(env, 2e6f * (1.0f + 0.1f * p), 0.8f + 0.05f * p, 0.2f * p));
    }
};

Element& element() {
    static Element e;
    return e;
}

void counters(benchmark::State& state, double points) {
    const double cells = points * element().env.env.ncell;
    state.counters["points/s"] = benchmark::Counter(points, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["ns/cell"] = benchmark::Counter(cells * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                                     benchmark::Counter::kInvert);
}

void run_chain(benchmark::State& state, bool rainflow) {
    Element& e = element();
    const engine::PreparedSpectra prepared(e.env.env);
    engine::PointCheckSettings s;
    s.rainflow = rainflow;
    s.rainflow_time_step = 0.2f;
    s.rainflow_steps = 14;
    s.rainflow_seed = 123456;
    const engine::PositionCurve curve(e.curve, s.life, false, true);  // prepared as the run prepares it
    engine::PointWork work;
    engine::PositionResults res;
    engine::SpectralFlags flags;
    engine::MessageList messages;
    for (auto _ : state) {
        for (int p = 0; p < 8; ++p) {
            engine::check_position(prepared, e.tf[p], curve, 1.0f, nullptr, s, "EL", p + 1, flags, res, work, messages);
            benchmark::DoNotOptimize(res.damage);
        }
        messages.clear();
    }
    counters(state, 8);
}

void BM_ElementClosedForm(benchmark::State& state) { run_chain(state, false); }
BENCHMARK(BM_ElementClosedForm)->Unit(benchmark::kMillisecond);

void BM_ElementRainflow(benchmark::State& state) { run_chain(state, true); }
BENCHMARK(BM_ElementRainflow)->Unit(benchmark::kMillisecond)->Iterations(1);

// The moments of the 8 positions alone (every row and heading: one matrix product each).
void BM_ElementMoments(benchmark::State& state) {
    Element& e = element();
    const engine::PreparedSpectra prepared(e.env.env);
    engine::ResponseMoments m;
    engine::SpectralFlags flags;
    engine::MessageList messages;
    std::int32_t st = 0;
    for (auto _ : state) {
        for (int p = 0; p < 8; ++p) {
            engine::TVSPMO(prepared, 0, e.tf[p], e.tf[p], false, flags, m, messages, st);
            benchmark::DoNotOptimize(m.resp.data());
        }
    }
    counters(state, 8);
}
BENCHMARK(BM_ElementMoments)->Unit(benchmark::kMillisecond);

// The closed-form damage of the cells alone, on the moments of the chain: from the
// curve's table of gamma terms (as the run forms it), and in the direct form.
void element_damage(benchmark::State& state, bool tabulated) {
    Element& e = element();
    const engine::PreparedSpectra prepared(e.env.env);
    engine::PointCheckSettings s;
    const engine::PositionCurve curve(e.curve, s.life, false, tabulated);
    engine::PointWork work;
    engine::SpectralFlags flags;
    engine::MessageList messages;
    std::vector<engine::PositionResults> res(8);
    for (int p = 0; p < 8; ++p)
        engine::check_position(prepared, e.tf[p], curve, 1.0f, nullptr, s, "EL", p + 1, flags, res[p], work, messages);
    for (auto _ : state) {
        float total = 0.0f;
        for (int p = 0; p < 8; ++p)
            for (std::size_t c = 0; c < res[p].m0.size(); ++c) {
                std::int32_t st = 0;
                total += curve.closed.damage(res[p].m0[c], res[p].m2[c], res[p].m4[c], st, messages);
            }
        benchmark::DoNotOptimize(total);
    }
    counters(state, 8);
}
void BM_ElementDamage(benchmark::State& state) { element_damage(state, true); }
BENCHMARK(BM_ElementDamage)->Unit(benchmark::kMillisecond);
void BM_ElementDamageDirect(benchmark::State& state) { element_damage(state, false); }
BENCHMARK(BM_ElementDamageDirect)->Unit(benchmark::kMillisecond);

// Preparing the table of a curve (once per curve and run).
void BM_DamageTablePreparation(benchmark::State& state) {
    Element& e = element();
    for (auto _ : state) {
        const engine::PositionCurve curve(e.curve, 20.0f, false, true);
        benchmark::DoNotOptimize(curve.closed.prepared());
    }
}
BENCHMARK(BM_DamageTablePreparation)->Unit(benchmark::kMillisecond);

// The run's phase grid (72, 24, 8, 2, 2 degrees) and 64 complex tensors of 1e6 scale,
// plane (SZZ, SZX, SYZ zero) or not.
constexpr std::int32_t kGridCounts[5] = {5, 3, 3, 4, 1};
constexpr float kGridSteps[5] = {1.2566371f, 0.41887903f, 0.13962634f, 0.034906585f, 0.034906585f};
std::vector<std::vector<float>> search_tensors(bool plane) {
    std::vector<std::vector<float>> tensors;
    for (int k = 0; k < 64; ++k) {
        std::vector<float> t(12);
        for (int j = 0; j < 12; ++j) t[j] = std::sin(0.7f * k + 1.3f * j) * 1e6f;
        if (plane)
            for (int j : {4, 5, 8, 9, 10, 11}) t[j] = 0.0f;
        tensors.push_back(t);
    }
    return tensors;
}

// The phase search of the fatigue stress of a complex tensor on the run's grid
// (72, 24, 8, 2, 2 degrees): transfer-function values per second.
void BM_PhaseSearch(benchmark::State& state) {
    const std::span<const std::int32_t> n(kGridCounts);
    const std::span<const float> h(kGridSteps);
    const std::vector<std::vector<float>> tensors = search_tensors(false);
    const float wnl[3] = {0, 0, 0};
    std::size_t k = 0;
    for (auto _ : state) {
        float value = 0, phase = 0;
        float principal[3];
        double dirs[9];
        std::int32_t index = 0, status = 0;
        TVFSTC(0, 1, 5, n, h, 0.0f, std::span<const float, 3>(wnl), tensors[k++ & 63], value,
               std::span<float, 3>(principal), std::span<double, 9>(dirs), phase, index, status);
        benchmark::DoNotOptimize(value);
    }
    state.counters["values/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PhaseSearch);

// The same search on a grid prepared once (the form a run can hold for all its points).
void BM_PhaseSearchPrepared(benchmark::State& state) {
    const fatigue::PhaseGrid grid(5, std::span<const std::int32_t>(kGridCounts), std::span<const float>(kGridSteps));
    const std::vector<std::vector<float>> tensors = search_tensors(false);
    const float wnl[3] = {0, 0, 0};
    std::size_t k = 0;
    for (auto _ : state) {
        float value = 0, phase = 0;
        float principal[3];
        double dirs[9];
        std::int32_t index = 0, status = 0;
        fatigue::fatigue_stress(grid, false, 0, 1, 0.0f, std::span<const float, 3>(wnl), tensors[k++ & 63], value,
                                std::span<float, 3>(principal), std::span<double, 9>(dirs), phase, index, status);
        benchmark::DoNotOptimize(value);
    }
    state.counters["values/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PhaseSearchPrepared);

// The search as the run calls it (fatigue_stress_of, the amplitude alone) on plane
// stresses (the check points of shells: SZZ, SZX, SYZ zero) and on three-dimensional
// ones: transfer-function values per second and ns per value.
void phase_search_as_run(benchmark::State& state, bool plane) {
    const std::span<const std::int32_t> n(kGridCounts);
    const std::span<const float> h(kGridSteps);
    const std::vector<std::vector<float>> tensors = search_tensors(plane);
    const float wnl[3] = {0, 0, 0};
    std::size_t k = 0;
    for (auto _ : state) {
        float value = 0, phase = 0;
        float principal[3];
        double dirs[9];
        std::int32_t index = 0, status = 0;
        fatigue::fatigue_stress_of(fatigue::SearchOutputs::value, false, 0, 1, 5, n, h, 0.0f,
                                   std::span<const float, 3>(wnl), tensors[k++ & 63], value,
                                   std::span<float, 3>(principal), std::span<double, 9>(dirs), phase, index, status);
        benchmark::DoNotOptimize(value);
    }
    state.counters["values/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["ns/value"] = benchmark::Counter(1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
}
void BM_PhaseSearchPlaneAsRun(benchmark::State& state) { phase_search_as_run(state, true); }
BENCHMARK(BM_PhaseSearchPlaneAsRun);
void BM_PhaseSearchSolidAsRun(benchmark::State& state) { phase_search_as_run(state, false); }
BENCHMARK(BM_PhaseSearchSolidAsRun);

// For comparison on the same machine and load: the plain search, TVPRIN in full at
// each of the 20 phases of the grid.
void BM_PhaseSearchFullEvaluations(benchmark::State& state) {
    const std::span<const std::int32_t> n(kGridCounts);
    const std::span<const float> h(kGridSteps);
    const std::vector<std::vector<float>> tensors = search_tensors(false);
    std::size_t k = 0;
    for (auto _ : state) {
        const std::vector<float>& T = tensors[k++ & 63];
        float value = -1.0f;
        double best = 0.0;
        std::array<double, 3> kept{};
        std::array<double, 9> kept_dirs{};
        auto eval = [&](double phi) {
            const double c = std::cos(phi), sn = std::sin(phi);
            std::array<double, 6> s{};
            for (std::size_t q = 0; q < 6; ++q) s[q] = T[2 * q] * c - T[2 * q + 1] * sn;
            std::array<double, 3> p{};
            std::array<double, 9> d{};
            TVPRIN(s, p, d);
            if (std::abs(p[0]) > value) {
                value = static_cast<float>(std::abs(p[0]));
                best = phi;
                kept = p;
                kept_dirs = d;
            }
        };
        for (int c = 1; c <= n[0]; ++c) eval((c - 1) * static_cast<double>(h[0]));
        for (int l = 2; l <= 5; ++l) {
            const double start = best - static_cast<double>(h[l - 2]) / 2.0;
            for (int m = 0; m <= n[l - 1]; ++m) eval(start + m * static_cast<double>(h[l - 1]));
        }
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(kept_dirs);
    }
    state.counters["values/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PhaseSearchFullEvaluations);

}  // namespace

BENCHMARK_MAIN();
