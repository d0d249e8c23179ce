// environment/library/spectrum_formulas.hpp
//
// Wave spectrum ordinates S(omega) of a sea state at given angular frequencies:
// Pierson-Moskowitz, JONSWAP, ISSC and the Torsethaugen two-peak spectrum (QVWSPC),
// the Ochi-Hubble two-peak spectrum (QVOCHI), the general gamma spectrum (QVGSPC) and
// the coefficients of the gamma form (QVGPAR), with the pieces of the Torsethaugen
// model: the peak parameters of its full and simplified forms, one peak's ordinates,
// the normalisation of a spectrum to a significant wave height and the one-routine
// simplified spectrum on an equidistant grid.
//
// Units: rad/s, m, s, m/s^2, m^2 s. Invalid sea-state parameters (a height or period
// not above 0, a peak shape or exponent out of range) give a zero spectrum and the
// error status -1, never a NaN; the arithmetic of the powers is done in double so
// that no power overflows in single precision.
#pragma once
#include <cstdint>
#include <span>

// Spectrum by code: 1 Pierson-Moskowitz (HS, T = Tz); 2 JONSWAP (HS, T = Tz);
// 12 JONSWAP (ALPHA, WP); 22 JONSWAP (HS, T = Tp, replaced by Tz); 3 full and 5
// simplified Torsethaugen (HS, WP; Tz returned in T); 4 ISSC (HS, T = T1); 6 the
// simplified Torsethaugen spectrum evaluated in one routine (HS, WP; Tz in T).
// IERR: -1 for an unknown code or invalid parameters; codes 3, 5, 6 set 0; the
// others leave it unchanged when they succeed.
void QVWSPC(std::int32_t ICODE, std::int32_t N, std::span<const float> FREQ, std::span<float> SPEC,
            float& HS, float& T, float& ALPHA, float& WP, float X9, float GAMMA, float SIGA,
            float SIGB, float G, std::int32_t& IERR);

// Ochi-Hubble spectrum of a swell part (HS1, TP1, LAM1) and a wind part (HS2, TP2,
// LAM2); returns the ordinates and the HS and TZ of the sum. A part of zero height
// is empty. IERR 0, or -1 (zero spectrum) for invalid parameters.
void QVOCHI(std::int32_t N, std::span<const float> FREQ, float HS1, float TP1, float LAM1,
            float HS2, float TP2, float LAM2, float& HS, float& TZ, std::span<float> SPEC,
            std::int32_t& IERR);

// General gamma spectrum S = A omega^-L exp(-B omega^-NEXP) with the given HS and TZ.
// IERR 0, or -1 (zero spectrum) for invalid parameters.
void QVGSPC(std::int32_t N, std::span<const float> FREQ, float HS, float TZ, float L, float NEXP,
            std::span<float> SPEC, std::int32_t& IERR);

// Coefficients A (per unit HS^2) and B of the gamma form for TZ, L and NEXP. For
// parameters outside the form's range (TZ or NEXP not above 0, L not above 3) A and
// B are 0.
void QVGPAR(double TZ, double L, double NEXP, double& A, double& B);

// Parameters of the two peaks of the full Torsethaugen model; STATUS 0.
void QVTorsFull(float HS, float TP, float G, float& HS1, float& TP1, float& GAM1, float& N1,
                float& M1, float& G01, float& HS2, float& TP2, float& GAM2, float& N2, float& M2,
                float& G02, std::int32_t& STATUS);
// Parameters of the two peaks of the simplified Torsethaugen model; STATUS 0.
void QVTorsSimplified(float HS, float TP, float G, float& HS1, float& TP1, float& GAM1, float& N1,
                      float& M1, float& G01, float& HS2, float& TP2, float& GAM2, float& N2,
                      float& M2, float& G02, std::int32_t& STATUS);
// Adds one Torsethaugen peak at the N frequencies W to S; with ANALYTIC false the raw
// shape is added (to be normalised afterwards). A peak without height or period adds
// nothing. STATUS 0.
void QVTorsPeak(bool ANALYTIC, float HSJ, float TPJ, float GAMJ, float NJ, float MJ, float G0J,
                std::int32_t N, std::span<const float> W, std::span<float> S, std::int32_t& STATUS);
// Scales S so that its zeroth moment over W is HS^2/16 and returns its Tz; STATUS 0.
void QVNormSpectrum(std::int32_t N, std::span<const float> W, float HS, float TP, std::span<float> S,
                    float& TZ, std::int32_t& STATUS);
// Simplified Torsethaugen spectrum at W1, W1 + H, ...: MODE 1 angular frequencies,
// otherwise frequencies in Hz.
void QVTorsSpectrum(float G, std::int32_t MODE, std::int32_t N, float W1, float H,
                    std::span<float> S, float HS, float TP);

namespace environment {

// The JONSWAP normalising integrals with the shape they were computed for.
struct JonswapCache {
    bool valid = false;
    float gamma = 0.0f, siga = 0.0f, sigb = 0.0f;
    double i0 = 0.0, i2 = 0.0;
};
JonswapCache& jonswap_cache();

}  // namespace environment
