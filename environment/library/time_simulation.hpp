// environment/library/time_simulation.hpp
//
// One realisation of a stationary Gaussian stress series from a one-sided stress
// spectrum by the random-phase method: the spectrum is sampled at the frequencies of
// the series, each frequency gets a random phase, and an inverse real fast Fourier
// transform yields the series. Pieces: table value with end rules, bisection, linear
// interpolation, random phases from a shuffled linear congruential generator, the
// complex coefficients and a multi-dimensional radix-2 transform of complex or real
// data. Arrays are 1-based in the design; spans hold element 1 at index 0.
#pragma once
#include <array>
#include <cstdint>
#include <span>

// Y = value of the table (XA, YA) of N points at X; below the table MODELOW 1
// extrapolates, 2 holds YA(1), others give YLOW; at or beyond the last abscissa
// MODEHIGH likewise with YHIGH.
void fd_sample(std::span<const float> XA, std::span<const float> YA, std::int32_t N, float X,
               float YLOW, float YHIGH, std::int32_t MODELOW, std::int32_t MODEHIGH, float& Y);
// J = bracketing index of X in the monotone table XX(1..N): 0 below, N at or beyond.
void tab_locate(std::span<const float> XX, std::int32_t N, float X, std::int32_t& J);
// Two-point linear interpolation.
float lin_interp(float X1, float Y1, float X2, float Y2, float X);
// PH(1..NH) uniform in [0, 2 pi), the generator re-initialised from -SEED.
void fd_phases(std::int32_t NH, std::int32_t SEED, std::span<float> PH);
// A + r (B - A) with r from RAN2; FLAG <= 0 re-initialises from -SEED (SEED kept).
float ran_range(float A, float B, std::int32_t FLAG, std::int32_t& SEED);
// Uniform random number in (0, 1); IDUM < 0 (or the first call) initialises.
float RAN2(std::int32_t& IDUM);
// C(i) = sqrt(SA(i) STEP (2 NH - 2) / 2) (cos PH(i), sin PH(i)).
void fd_synth(std::int32_t NH, float STEP, std::span<const float> PH, std::span<const float> SA,
              std::span<float> C);
// MODE 1: forward transform of NN real values; otherwise the inverse transform of a
// half spectrum to NN real values.
void fd_invfft(std::span<float> C, std::int32_t NN, std::int32_t MODE);
// Multi-dimensional transform of DATA in place: N(1..NDIM) lengths (powers of two),
// ISIGN +1 or -1, IFORM 1 complex, 0 real to half spectrum, -1 half spectrum to real;
// normalised by 1/sqrt(N(d)) per dimension.
void FOUR2(std::span<float> DATA, std::span<const std::int32_t> N, std::int32_t NDIM,
           std::int32_t ISIGN, std::int32_t IFORM);

// Kernels of FOUR2 on a strided complex sequence of length n (element k at
// data[2*(base + k*stride)], real part first): bit-reversed permutation with the
// scaling, the butterfly passes, and the conversion between a real sequence of 2n
// values and its half-length complex transform (isign as the transform's sign,
// forward true for real to half spectrum).
void FOURBR(std::span<float> data, std::int64_t n, std::int64_t base, std::int64_t stride, double scale);
void FOURPS(std::span<float> data, std::int64_t n, std::int64_t base, std::int64_t stride,
            std::int32_t isign);
void FOURFX(std::span<float> data, std::int64_t n, std::int64_t base, std::int32_t isign, bool forward);

namespace environment {

// State of RAN2, kept for the life of the program.
struct Ran2State {
    std::array<std::int32_t, 97> table{};
    std::int32_t iy = 0;
    bool initialised = false;
};
// The state of the calling thread.
Ran2State& ran2_state();

}  // namespace environment

namespace environment {

// Simulates NT = 2^NPOW samples at step DT of the spectrum S(1..N) given at the
// ascending angular frequencies W(1..N), with the phases of SEED: C, PH and SA are
// work arrays of NT + 2 reals each; the series is left in C(1..NT).
void simulate_stress_series(std::span<const float> S, std::span<const float> W, std::int32_t N,
                            std::int32_t SEED, std::int32_t NPOW, float DT, std::span<float> C,
                            std::span<float> PH, std::span<float> SA);

}  // namespace environment
