// environment/library/spectral_statistics.cpp
//
// Closed-form moments of a response under a gamma-form spectrum. With u = B w^-P2,
// the integral of w^q S between w1 and w2 is
//   (A/P2) B^((q+1-P1)/P2) [Gamma(s, B w2^-P2) - Gamma(s, B w1^-P2)],  s = (P1-1-q)/P2,
// so every interval of the piecewise-linear response contributes two differences of
// tabulated incomplete gamma values and the tail one complete-minus-incomplete term.
#include "environment/library/spectral_statistics.hpp"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "environment/library/spectrum_formulas.hpp"
#include "numerics/gamma_functions.hpp"
#include "numerics/incomplete_gamma.hpp"
#include "services/messages/fatal_stops.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"

namespace {

// Computes moments 0 to 2 of a response under a spectrum without numerical integration. QVSPST
// copies its input to 1-based double arrays and obtains A and B from QVGPAR. GAMMAF then tabulates
// the gamma values, INTP the line coefficients, and SPCLL combines both tables for each moment, so
// all three need the same NF and P2. The lower routines stop the program on arguments beyond their
// limits, while QVSPST checks the number of frequencies first and returns a status.
constexpr std::int32_t kMaxMoment = 2;  // MXMOMT
constexpr std::int32_t kMaxPol = 3;     // MXPOL

std::size_t at(std::int32_t k) { return static_cast<std::size_t>(k); }

// Both values are supplied after the three lines, in the order of their slots. The caller decides
// whether the message ends in a stop or a refusal.
void put_frequency_lines(std::int32_t nf, std::string_view routine) {
    MSGPUT(" TO MANY FREQUENCIES $$$");
    MSGPUT(" WHILE ARRAY LIMITATION IS $$$");
    MSGPUT(std::string(" REMEDY : CHANGE MXOMG IN ") + std::string(routine));
    MSIINT(nf);
    MSIINT(kSpectralMaxFrequencies);
}

[[noreturn]] void too_many_frequencies(std::int32_t nf, std::string_view routine) {
    put_frequency_lines(nf, routine);
    SYSERR(routine);
}

[[noreturn]] void too_high_interpolation(std::int32_t npol, std::string_view routine) {
    MSGPUT(" TO HIGH ORDER OF INTERPOLATION $$");
    MSGPUT(" WHILE   ARRAY   LIMITATION  IS $$");
    MSGPUT(std::string(" REMEDY : CHANGE MXPOL IN ") + std::string(routine));
    MSIINT(npol);
    MSIINT(kMaxPol);
    SYSERR(routine);
}

}  // namespace

void GAMMAF(std::int32_t MMAX, std::int32_t NF, std::int32_t NPOL, double P1, double P2,
            std::span<const double> W, double B, std::span<double> GA, std::span<double> GI,
            std::span<double> GW) {
    if (NF > kSpectralMaxFrequencies) too_many_frequencies(NF, "GAMMAF");
    if (MMAX > kMaxMoment) {
        MSGPUT(" TO HIGH ORDER OF SPECTRAL MOMENTS $$");
        MSGPUT(" WHILE  ARRAY  LIMITATION  IS $$");
        MSGPUT(" REMEDY : CHANGE MXMOMT IN GAMMAF");
        MSIINT(MMAX);
        MSIINT(kMaxMoment);
        SYSERR("GAMMAF");
    }
    if (NPOL > kMaxPol) too_high_interpolation(NPOL, "GAMMAF");
    // Entries are addressed as j + 3 k with j up to 2 and k up to 3, so the last is 11. Those for
    // k = 0 stay zero.
    for (std::size_t k = 0; k < 12; ++k) GA[k] = GI[k] = 0.0;
    // u falls as w rises, so the tail above the last frequency covers u from 0 to this value. The
    // frequencies must be positive.
    const double xlast = B * std::pow(W[at(NF)], -P2);
    for (std::int32_t j = 0; j <= MMAX; ++j) {
        const double s = (P1 - 1.0 - j) / P2;
        for (std::int32_t k = 1; k <= NPOL; ++k) {
            // The tail response falls as w^-P2, which is u/B, and each such factor raises the
            // gamma parameter by one.
            GA[at(j + 3 * k)] = DGAMMA(s + k);
            GI[at(j + 3 * k)] = DGAMIC(s + k, xlast);
        }
    }
    // Moment N reads columns N + 1 and N + 2, because the slope term carries one more power of w;
    // MMAX 2 with NPOL 1 therefore needs four of the six columns.
    const std::int32_t qmax = MMAX + NPOL + 1;
    for (std::int32_t i = 1; i <= NF; ++i) {
        const double x = B * std::pow(W[at(i)], -P2);
        for (std::int32_t q = 1; q <= qmax; ++q) GW[at((q - 1) + 6 * (i - 1))] = DGAMIC((P1 - q) / P2, x);
    }
}

void INTP(double P2, std::int32_t NPOL, std::int32_t NF, std::span<const double> W,
          std::span<const double> Y, std::span<double> COEF) {
    if (NF > kSpectralMaxFrequencies) too_many_frequencies(NF, "INTP");
    if (NPOL < 1) {
        MSGPUT(" ORDER OF INTERPOLATION $$");
        MSGPUT(" <= 0 has no meaning ");
        MSIINT(NPOL);
        SYSERR("INTP");
    }
    if (NPOL == 3) {
        MSGPUT(" QUBIC SPLINES IS NOT INCLUDED");
        SYSERR("INTP");
    }
    if (NPOL > kMaxPol) too_high_interpolation(NPOL, "INTP");
    for (std::int32_t i = 0; i <= NF; ++i)
        for (std::int32_t p = 0; p < 4; ++p) COEF[at(p + 4 * i)] = 0.0;
    // [0, W(1)]: the line through the origin and (W(1), Y(1)).
    COEF[1] = W[1] > 0.0 ? Y[1] / W[1] : 0.0;
    // Interval i runs from W(i) to W(i+1), and equal neighbours would divide by zero. The points
    // (1, 4) and (2, 6) give d = -1, slope 2 and intercept 2.
    for (std::int32_t i = 1; i < NF; ++i) {
        const double d = W[at(i)] - W[at(i + 1)];
        COEF[at(1 + 4 * i)] = (Y[at(i)] - Y[at(i + 1)]) / d;
        COEF[at(0 + 4 * i)] = (W[at(i)] * Y[at(i + 1)] - W[at(i + 1)] * Y[at(i)]) / d;
    }
    // Makes the tail c w^-P2 meet the last point: with P2 = 4, W = 2 and Y = 3, c is 48, and at w
    // = 4 the response has fallen to 0.1875.
    COEF[at(1 + 4 * NF)] = Y[at(NF)] * std::pow(W[at(NF)], P2);
}

void SPCLL(double& M, std::int32_t N, std::int32_t MMAX, double P1, double P2, std::int32_t NPOL,
           std::int32_t NF, double A, double B, std::span<const double> COEF, std::span<const double> GA,
           std::span<const double> GI, std::span<const double> GW) {
    if (N < 0 || N > MMAX) {
        MSGPUT(" REQUESTED SPECTRAL MOMENT CANNOT BE CALCULATED");
        MSGPUT(" REQUESTED SPECTRAL MOMENT IS $$");
        MSIINT(N);
        SYSERR("SPCLL");
    }
    if (NF > kSpectralMaxFrequencies) too_many_frequencies(NF, "SPCLL");
    if (NPOL > kMaxPol) too_high_interpolation(NPOL, "SPCLL");
    // Index 0 stands for w = 0, where u is infinite and the incomplete gamma value is zero.
    auto gw = [&](std::int32_t q, std::int32_t i) { return i == 0 ? 0.0 : GW[at((q - 1) + 6 * (i - 1))]; };
    // Each extra power of w brings a factor B^(1/P2), here for the slope term.
    const double b1 = std::pow(B, 1.0 / P2);
    double sum = 0.0;
    for (std::int32_t i = 0; i < NF; ++i) {
        const double c0 = COEF[at(4 * i)], c1 = COEF[at(1 + 4 * i)];
        // The incomplete gamma value grows with w, since u falls, so upper minus lower end gives a
        // positive weight.
        sum += c0 * (gw(N + 1, i + 1) - gw(N + 1, i)) + c1 * b1 * (gw(N + 2, i + 1) - gw(N + 2, i));
    }
    // The tail is complete minus incomplete gamma. Its first product is zero with the tables of
    // GAMMAF and INTP; the second is divided by B because w^-P2 = u/B.
    sum += (GA[at(N)] - GI[at(N)]) * COEF[at(4 * NF)] + (GA[at(N + 3)] - GI[at(N + 3)]) * COEF[at(1 + 4 * NF)] / B;
    M = std::pow(B, (1.0 - P1 + N) / P2) * A / P2 * sum;
}

void QVSPST(std::int32_t NF, std::span<const float> F, std::span<const float> H, float R, float T,
            float P1, float P2, std::span<float> MOM, std::int32_t& STATUS) {
    STATUS = 0;
    // Cleared before any return, so a refusal, an empty input or an unusable spectrum leaves
    // zeros.
    for (std::size_t k = 0; k < 3; ++k) MOM[k] = 0.0f;
    // Has to precede the copying, because the arrays below have a fixed size.
    if (NF > kSpectralMaxFrequencies) {
        // Refused with the limit's lines instead of a stop of the program.
        put_frequency_lines(NF, "GAMMAF");
        MSGUSE(2);
        STATUS = 1;
        return;
    }
    if (NF < 1) return;
    std::array<double, kSpectralMaxFrequencies + 1> w{}, y{};
    for (std::int32_t i = 1; i <= NF; ++i) {
        w[at(i)] = F[at(i - 1)];
        y[at(i)] = H[at(i - 1)];
    }
    double a = 0.0, b = 0.0;
    QVGPAR(T, P1, P2, a, b);
    // Written as a negation so that a NaN also returns here, with STATUS 0.
    if (!(a > 0.0) || !(b > 0.0)) return;
    std::array<double, 12> ga{}, gi{};
    std::array<double, 6 * kSpectralMaxFrequencies> gw{};
    std::array<double, 4 * (kSpectralMaxFrequencies + 1)> coef{};
    GAMMAF(2, NF, 1, P1, P2, w, b, ga, gi, gw);
    INTP(P2, 1, NF, w, y, coef);
    for (std::int32_t n = 0; n <= 2; ++n) {
        double m = 0.0;
        SPCLL(m, n, 2, P1, P2, 1, NF, a, b, coef, ga, gi, gw);
        // H enters linearly and R squared: doubling R makes each moment four times as large. The
        // sum stays in double until this point.
        MOM[at(n)] = static_cast<float>(double(R) * R * m);
    }
}
