// environment/library/spectral_statistics.hpp
//
// Spectral moments of order 0, 1 and 2 of a response to a wave spectrum of the
// general gamma form S = A w^-P1 exp(-B w^-P2), integrated in closed form: the
// response table is interpolated linearly, ramped to zero at zero frequency and given
// the tail H(NF) (W(NF)/w)^P2 above the table, and each moment is a sum of incomplete
// gamma terms. Tables (double precision, column-major as in the design):
//   GA(j, k) = Gamma((P1-1-j)/P2 + k), GI(j, k) = Gamma((P1-1-j)/P2 + k, B W(NF)^-P2),
//     j = 0..2, k = 0..3, element (j, k) at [j + 3k] (GA(j, 0) = 0);
//   GW(q, i) = Gamma((P1-q)/P2, B W(i)^-P2), q = 1..6, i = 1..NF, at [(q-1) + 6(i-1)];
//   COEF(p, i): coefficient of w^p on interval i (0 = [0, W(1)], NF = the tail,
//     whose w^-P2 coefficient is COEF(1, NF)), at [p + 4i].
#pragma once
#include <cstdint>
#include <span>

inline constexpr std::int32_t kSpectralMaxFrequencies = 60;  // MXOMG

// MOM(1..3) = R^2 m0, R^2 m1, R^2 m2 of the response table (F, H) of NF points under
// the unit-height gamma spectrum of zero-crossing period T and exponents P1, P2.
// STATUS 0; 1 (with the frequency-limit lines, moments 0) when NF exceeds 60.
void QVSPST(std::int32_t NF, std::span<const float> F, std::span<const float> H, float R, float T,
            float P1, float P2, std::span<float> MOM, std::int32_t& STATUS);
// Fills GA, GI and GW; stops the program when a limit is exceeded.
void GAMMAF(std::int32_t MMAX, std::int32_t NF, std::int32_t NPOL, double P1, double P2,
            std::span<const double> W, double B, std::span<double> GA, std::span<double> GI,
            std::span<double> GW);
// Interpolation coefficients of the table (W(0..NF), Y(0..NF), W(0) = Y(0) = 0).
void INTP(double P2, std::int32_t NPOL, std::int32_t NF, std::span<const double> W,
          std::span<const double> Y, std::span<double> COEF);
// M = the N-th moment from the tables.
void SPCLL(double& M, std::int32_t N, std::int32_t MMAX, double P1, double P2, std::int32_t NPOL,
           std::int32_t NF, double A, double B, std::span<const double> COEF, std::span<const double> GA,
           std::span<const double> GI, std::span<const double> GW);
