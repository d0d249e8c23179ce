// bench/numerics_bench.cpp
//
// Kernels of the numerical library that the fatigue and spectrum computations call
// per point: the gamma and incomplete gamma functions, a Gauss rule, the complex
// factorisation and solve, the small real inverse and the sorting permutation.
#include <benchmark/benchmark.h>

#include <complex>
#include <cstdint>
#include <random>
#include <vector>

#include "numerics/complex_linear.hpp"
#include "numerics/gamma_functions.hpp"
#include "numerics/gauss_quadrature.hpp"
#include "numerics/incomplete_gamma.hpp"
#include "numerics/matrix_routines.hpp"
#include "numerics/sorting.hpp"

namespace {

void BM_Dgamma(benchmark::State& state) {
    double x = 0.37;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DGAMMA(x));
        x = x > 150.0 ? 0.37 : x * 1.3;
    }
}
BENCHMARK(BM_Dgamma);

// Gamma(1 + m/h, x) over the orders and arguments of a closed-form damage sum.
void BM_Dgamic(benchmark::State& state) {
    const std::vector<double> orders = {1.5, 2.0, 2.5, 3.0, 4.0, 5.0};
    const std::vector<double> args = {0.05, 0.4, 0.9, 1.5, 4.0, 12.0};
    for (auto _ : state) {
        double sum = 0.0;
        for (double a : orders)
            for (double x : args) sum += DGAMIC(a, x);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 36);
}
BENCHMARK(BM_Dgamic);

void BM_GaussLaguerre(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    std::vector<double> b(n), t(n), w(n), endpts = {0.0, 0.0};
    for (auto _ : state) {
        std::int32_t ierr = 0;
        GAUSSQ(6, n, 0.5, 0.0, 0, endpts, b, t, w, ierr);
        benchmark::DoNotOptimize(w.data());
    }
}
BENCHMARK(BM_GaussLaguerre)->Arg(8)->Arg(32);

void BM_ComplexFactorSolve(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    std::mt19937 gen(1);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::vector<std::complex<float>> a0(static_cast<std::size_t>(n * n)), b0(n);
    for (auto& v : a0) v = {u(gen), u(gen)};
    for (auto& v : b0) v = {u(gen), u(gen)};
    std::vector<std::int32_t> ipvt(n);
    std::vector<std::complex<float>> z(n);
    for (auto _ : state) {
        auto a = a0;
        auto b = b0;
        float rcond = 0.0f;
        CGECO(a, n, n, ipvt, rcond, z);
        CGESL(a, n, n, ipvt, b, 0);
        benchmark::DoNotOptimize(b.data());
    }
}
BENCHMARK(BM_ComplexFactorSolve)->Arg(6)->Arg(60);

void BM_RealInverse(benchmark::State& state) {
    constexpr std::int32_t n = 6;
    std::vector<float> a(n * n), ainv(n * n), w(n * (n + 2));
    std::vector<std::int32_t> indx(n);
    for (std::int32_t i = 0; i < n * n; ++i) a[i] = static_cast<float>((i * 7) % 11) - 5.0f;
    for (std::int32_t i = 0; i < n; ++i) a[i * n + i] += 20.0f;
    for (auto _ : state) {
        std::int32_t ierr = 0;
        MXINVR(a, n, ainv, w, indx, ierr);
        benchmark::DoNotOptimize(ainv.data());
    }
}
BENCHMARK(BM_RealInverse);

// Descending sorting permutation of stress ranges, as a range list of counted
// cycles is ordered.
void BM_SortingPermutation(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    std::mt19937 gen(5);
    std::uniform_real_distribution<float> u(0.0f, 200.0f);
    std::vector<float> x(static_cast<std::size_t>(n));
    for (auto& v : x) v = u(gen);
    std::vector<std::int32_t> perm(static_cast<std::size_t>(n));
    for (auto _ : state) {
        IXSRTR(-n, x, perm);
        benchmark::DoNotOptimize(perm.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SortingPermutation)->Arg(1000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
