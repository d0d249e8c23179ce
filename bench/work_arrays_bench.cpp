// bench/work_arrays_bench.cpp
//
// The run's work arrays as the drivers use them: one call of each set routine per
// element with unchanged counts (TVALL2 and TVALL4, which every element of a run
// calls; TVALL2 resets its words each time) and a rebuild after a change of the
// number of check points. Counts of a large stochastic run: 36 directions, 30
// frequencies, 7500 sea states, 8 check points. Items are calls.
#include <benchmark/benchmark.h>

#include "fatigue/model/run_state.hpp"
#include "fatigue/model/work_arrays.hpp"

namespace {

void large_run(std::int32_t points) {
    fatigue::RunStateCommon& s = fatigue::run_state();
    s.NWDIR = 36;
    s.NPDIR = 36;
    s.NFREQ = 30;
    s.NWFREQ = 201;
    s.NCELL = 7500;
    s.NSPROW = 400;
    s.NPOS = points;
}

void BM_UnchangedCountsPerElement(benchmark::State& state) {
    fatigue::reset_run_result_arrays();
    large_run(8);
    std::int32_t st = 0;
    TVALL2(st);
    TVALL4(st);
    for (auto _ : state) {
        TVALL2(st);
        TVALL4(st);
        benchmark::DoNotOptimize(st);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UnchangedCountsPerElement);

void BM_RebuildForAnotherPointCount(benchmark::State& state) {
    fatigue::reset_run_result_arrays();
    std::int32_t points = 8, st = 0;
    for (auto _ : state) {
        points = points == 8 ? 4 : 8;
        large_run(points);
        TVALL2(st);
        TVALL4(st);
        TVALL5(1, st);
        benchmark::DoNotOptimize(st);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RebuildForAnotherPointCount);

}  // namespace

BENCHMARK_MAIN();
