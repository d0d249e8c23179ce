// environment/library/spectrum_moments.hpp
//
// Resampling of a tabulated function onto the equidistant frequency grid of a
// spectral calculation, and the trapezoid-rule spectral moments of a spectrum. The
// four resampling routines share one forward walk over grid and data and differ only
// in what they store at a grid point. Arrays are 1-based in the design; here they are
// spans whose element 0 is the design's element 1. No state is kept.
#pragma once
#include <cstdint>
#include <span>

// S(J) = W(J) * y(G(J))^2: a response spectrum from a transfer-function amplitude
// table (X, Y) and the wave spectrum W on the grid G.
void QVRSPC(std::int32_t NX, std::span<const float> X, std::span<const float> Y, std::int32_t NG,
            std::span<const float> G, std::span<const float> W, std::span<float> S);
// S(J) = W(J) * y(G(J)).
void QVRSPW(std::int32_t NX, std::span<const float> X, std::span<const float> Y, std::int32_t NG,
            std::span<const float> G, std::span<const float> W, std::span<float> S);
// S(J) = y(G(J)).
void QVRSPL(std::int32_t NX, std::span<const float> X, std::span<const float> Y, std::int32_t NG,
            std::span<const float> G, std::span<float> S);
// S(J) = y(G(J)), interpolated in double precision from the ordinates YD.
void QVINTD(std::int32_t NX, std::span<const float> X, std::span<const double> YD, std::int32_t NG,
            std::span<const float> G, std::span<float> S);

namespace environment {
// The interpolated amplitudes y(G(J)) that QVRSPC weights and squares, found by the
// same walk (0 where it sets none): QVRSPC's S(J) is W(J) * Y(J) * Y(J), evaluated
// left to right. Lets a caller that weighs one amplitude table by many spectra on
// one grid walk it once.
void grid_amplitudes(std::int32_t NX, std::span<const float> X, std::span<const float> Y, std::int32_t NG,
                     std::span<const float> G, std::span<float> A);
}  // namespace environment

// Moments of order 0, 1, 2 and 4 of S over the abscissae F, weighted by powers of Q,
// by the trapezoid rule; HS = 4 sqrt(M0), TZ = 2 pi sqrt(M0/M2) and the spectral
// width EPS.
void QVSMOM(std::int32_t N, std::span<const float> F, std::span<const float> Q,
            std::span<const float> S, float& M0, float& M1, float& M2, float& M4, float& HS,
            float& TZ, float& EPS);
