// environment/library/spectrum_formulas.cpp
//
// The wave spectrum formulas. The single-precision constants are those the spectra
// are defined with (2 pi as 6.28318548, the Pierson-Moskowitz and ISSC factors); the
// exponentials and powers are evaluated in double and stored in single precision.
#include "environment/library/spectrum_formulas.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "environment/library/gauss_rules.hpp"
#include "environment/library/spectrum_moments.hpp"
#include "numerics/gamma_functions.hpp"
#include "numerics/gauss_quadrature.hpp"
#include "numerics/incomplete_gamma.hpp"

namespace environment {

// Hands out a reference to one function-local object, so what jonswap_integrals stores through it
// is still there on the next call. It starts with valid false, which forces the first call to
// integrate.
JonswapCache& jonswap_cache() {
    static JonswapCache cache;
    return cache;
}

}  // namespace environment

namespace {

constexpr float kTwoPi = 6.28318548f;
constexpr double kTwoPiD = 6.283185307179586;

// The finiteness test also turns away +infinity, which the comparison alone would accept; NaN
// fails as well.
bool positive(float v) { return std::isfinite(v) && v > 0.0f; }

// Writes nothing for n of zero or less; otherwise s must hold at least n elements.
void clear(std::int32_t n, std::span<float> s) {
    for (std::int32_t i = 0; i < n; ++i) s[i] = 0.0f;
}


// The JONSWAP normalising integrals I0 and I2 (reused while the shape stays).
void jonswap_integrals(float gamma, float siga, float sigb, double& i0, double& i2) {
    auto& cache = environment::jonswap_cache();
    // All three shape parameters must agree within 1e-5 for the stored integrals to be reused. The
    // integrals depend on nothing else, so a change of height, period or g alone never causes a
    // new integration.
    const bool same = cache.valid && std::fabs(gamma - cache.gamma) < 1e-5f &&
                      std::fabs(siga - cache.siga) < 1e-5f && std::fabs(sigb - cache.sigb) < 1e-5f;
    if (!same) {
        const auto& rule = environment::gauss_rule<1, 60>();  // Gauss-Legendre on [-1, 1]
        // With ln(gamma) at hand, gamma^r can be written as exp(r ln(gamma)) and joined with the
        // other exponential in a single call.
        const double lng = static_cast<double>(std::log(gamma));
        double s0 = 0.0, s2 = 0.0;
        for (std::size_t k = 0; k < 60; ++k) {
            // Maps the nodes from [-1, 1] to x = w/wp in [0.6, 4.0]: -1 gives 0.6 and +1 gives
            // 4.0. Below 0.6 the factor exp(-1.25/x^4) is under 1e-4, so that part is left out.
            const double x = 1.7 * rule.node[k] + 2.3;
            const double sigma = x < 1.0 ? siga : sigb;
            const double f = std::exp(lng * std::exp(-(x - 1.0) * (x - 1.0) / (2.0 * sigma * sigma)) -
                                      1.25 / (x * x * x * x));
            s0 += rule.weight[k] * f / std::pow(x, 5);
            // The second moment carries an extra x^2, which turns x^-5 into x^-3.
            s2 += rule.weight[k] * f / std::pow(x, 3);
        }
        // 1.7 is the half-length of [0.6, 4.0], the Jacobian of the mapping. The added constant
        // equals the integral from 4 to infinity with the peak factor taken as 1: 0.2 (1 -
        // exp(-1.25/256)) = 0.000974. The constant for I2 is the same tail with x^-3. Changing the
        // interval means changing both constants.
        cache.i0 = 1.7 * s0 + 0.00097418218998737152;
        cache.i2 = 1.7 * s2 + 0.031199211875597637;
    }
    cache.valid = true;
    cache.gamma = gamma;
    cache.siga = siga;
    cache.sigb = sigb;
    i0 = cache.i0;
    i2 = cache.i2;
}

void jonswap(std::int32_t icode, std::int32_t n, std::span<const float> freq, std::span<float> spec,
             float& hs, float& t, float& alpha, float& wp, float gamma, float siga, float sigb,
             float g, std::int32_t& ierr) {
    bool valid = positive(gamma) && positive(siga) && positive(sigb) && positive(g);
    // Code 12 takes alpha and wp as input and computes hs and t, so only the inputs are checked.
    // An alpha of 0 is accepted and yields hs = 0 and a zero spectrum.
    if (icode == 12) valid = valid && std::isfinite(alpha) && alpha >= 0.0f && positive(wp);
    else valid = valid && positive(hs) && positive(t);
    if (!valid) {
        clear(n, spec);
        ierr = -1;
        return;
    }
    double i0 = 0.0, i2 = 0.0;
    jonswap_integrals(gamma, siga, sigb, i0, i2);
    const float ri0 = static_cast<float>(i0);
    const float ri2 = static_cast<float>(i2);
    if (icode == 2) {
        // With m0 = alpha g^2 I0 / wp^4 and m2 = alpha g^2 I2 / wp^2, Tz = 2 pi sqrt(m0/m2)
        // becomes (2 pi / wp) sqrt(I0/I2), solved here for wp.
        wp = (kTwoPi / t) * std::sqrt(ri0 / ri2);
        // 9.8696 is pi^2. Setting m0 = hs^2/16 and replacing wp by its expression in Tz leaves
        // alpha = (pi^2 hs / (g Tz^2))^2 I0 / I2^2.
        const float q = 9.86960506f * hs / (g * t * t);
        alpha = q * q * ri0 / (ri2 * ri2);
    } else if (icode == 12) {
        // This is hs = 4 sqrt(m0) with m0 = alpha g^2 I0 / wp^4.
        hs = 4.0f * g * std::sqrt(alpha * ri0) / (wp * wp);
        t = kTwoPi * std::sqrt(ri0 / ri2) / wp;
    } else {  // 22: T is Tp on entry, Tz on return
        // wp has to be taken from t before t is overwritten, and the alpha formula below needs the
        // new t, so the order of these statements matters. For gamma = 1, sqrt(I0/I2) is about
        // 0.710, so Tp = 10 s returns Tz of about 7.10 s.
        wp = kTwoPi / t;
        t = (kTwoPi / wp) * std::sqrt(ri0 / ri2);
        const float q = 9.86960506f * hs / (g * t * t);
        alpha = q * q * ri0 / (ri2 * ri2);
    }
    const double k = static_cast<double>(g * g * alpha);
    const double lng = static_cast<double>(std::log(gamma));
    for (std::int32_t i = 0; i < n; ++i) {
        const double om = freq[i];
        const double w = om / wp;
        // The negated comparison also catches NaN. Nothing is lost below 0.1, where exp(-1.25/w^4)
        // is at most exp(-12500) and underflows to 0, and the guard keeps zero frequency out of
        // the divisions.
        if (!(w >= 0.1)) {
            spec[i] = 0.0f;
            continue;
        }
        const double sigma = w < 1.0 ? siga : sigb;
        const double r = std::exp(-(w - 1.0) * (w - 1.0) / (2.0 * sigma * sigma));
        // exp(lng * r) is the peak enhancement gamma^r: r is 1 at w = 1, giving the full factor
        // gamma, and falls towards 0 away from the peak.
        spec[i] = static_cast<float>(std::exp(lng * r - 1.25 / (w * w * w * w)) * k / std::pow(om, 5));
    }
}

// S = K x^-5 exp(-c x^-4) with x = omega / ref, zero below x = 0.1.
void pm_shape(std::int32_t n, std::span<const float> freq, std::span<float> spec, double k,
              double ref, double c) {
    for (std::int32_t i = 0; i < n; ++i) {
        const double x = freq[i] / ref;
        // As in jonswap, this zeroes low, zero, negative and NaN frequencies before the division
        // by x^5.
        if (!(x >= 0.1)) {
            spec[i] = 0.0f;
            continue;
        }
        const double x4 = x * x * x * x;
        spec[i] = static_cast<float>(k / (x4 * x) * std::exp(-c / x4));
    }
}

// A_gamma of a Torsethaugen peak.
double peak_gamma_factor(double gamma) {
    // The fit raises ln(gamma) to a fractional power, which would be NaN for gamma below 1, hence
    // the separate branch. Both branches give 1 at gamma = 1; gamma = 3.3 gives about 0.715.
    if (gamma > 1.0) return (1.0 + 1.1 * std::pow(std::log(gamma), 1.19)) / gamma;
    return 1.0 / gamma;
}

// The Torsethaugen spectrum of codes 3 and 5.
void torsethaugen(std::int32_t icode, std::int32_t n, std::span<const float> freq,
                  std::span<float> spec, float hs, float& t, float wp, float g) {
    const float tp = kTwoPi / wp;
    float hs1, tp1, gam1, n1, m1, g01, hs2, tp2, gam2, n2, m2, g02;
    std::int32_t st = 0;
    if (icode == 3) QVTorsFull(hs, tp, g, hs1, tp1, gam1, n1, m1, g01, hs2, tp2, gam2, n2, m2, g02, st);
    else QVTorsSimplified(hs, tp, g, hs1, tp1, gam1, n1, m1, g01, hs2, tp2, gam2, n2, m2, g02, st);
    // QVTorsPeak adds to its output, so spec must start at zero.
    clear(n, spec);
    // The second peak gets its own buffer because code 3 scales each peak to its own height before
    // they are summed.
    std::vector<float> work(static_cast<std::size_t>(std::max(n, 0)), 0.0f);
    const bool analytic = icode == 5;
    float tz = 0.0f;
    QVTorsPeak(analytic, hs1, tp1, gam1, n1, m1, g01, n, freq, spec, st);
    QVTorsPeak(analytic, hs2, tp2, gam2, n2, m2, g02, n, freq, work, st);
    // Code 3 asks for raw shapes, so the two peaks have no common scale until each is normalised
    // here. Code 5 receives ordinates already scaled by height and period.
    if (!analytic) {
        // An empty peak (no height or period) is skipped rather than normalised.
        if (positive(hs1) && positive(tp1)) QVNormSpectrum(n, freq, hs1, tp1, spec, tz, st);
        if (positive(hs2) && positive(tp2)) QVNormSpectrum(n, freq, hs2, tp2, work, tz, st);
    }
    for (std::int32_t i = 0; i < n; ++i) spec[i] += work[static_cast<std::size_t>(i)];
    if (!analytic) {
        QVNormSpectrum(n, freq, hs, tp, spec, t, st);
    } else {
        // For code 5 only the Tz of the sum is wanted. QVNormSpectrum scales its array in place,
        // so it works on a copy and spec keeps its analytic ordinates.
        for (std::int32_t i = 0; i < n; ++i) work[static_cast<std::size_t>(i)] = spec[i];
        QVNormSpectrum(n, freq, hs, tp, work, t, st);
    }
}

}  // namespace

// Each code reads some of HS, T, ALPHA and WP and overwrites others, so a caller that reuses the
// same variables must reset them. A second call with code 22, for example, would take the returned
// Tz as Tp.
void QVWSPC(std::int32_t ICODE, std::int32_t N, std::span<const float> FREQ, std::span<float> SPEC,
            float& HS, float& T, float& ALPHA, float& WP, float /*X9*/, float GAMMA, float SIGA,
            float SIGB, float G, std::int32_t& IERR) {
    switch (ICODE) {
        case 1: {
            if (!positive(HS) || !positive(T)) {
                clear(N, SPEC);
                IERR = -1;
                return;
            }
            WP = 4.46106148f / T;
            // 0.3125 is 5/16. The integral of x^-5 exp(-1.25 x^-4) is 1/5, so m0 = k WP / 5 =
            // HS^2/16, the definition of HS.
            const float k = 0.3125f * HS * HS / WP;
            ALPHA = G * G / k;
            pm_shape(N, FREQ, SPEC, k, WP, 1.25);
            return;
        }
        case 4: {
            if (!positive(HS) || !positive(T)) {
                clear(N, SPEC);
                IERR = -1;
                return;
            }
            const float omega1 = kTwoPi / T;
            // The shape x^-5 exp(-c x^-4) peaks at x^4 = 4c/5; with c = 0.44347 that is x =
            // 0.7718, the ratio of WP to omega1.
            WP = 0.771771431f * omega1;
            // The factor is c/4 with the c passed below: m0 = k omega1 / (4c) = HS^2/16.
            const float k = 0.110867657f * HS * HS / omega1;
            ALPHA = G * G / k;
            pm_shape(N, FREQ, SPEC, k, omega1, 0.443470627);
            return;
        }
        case 2:
        case 12:
        case 22: jonswap(ICODE, N, FREQ, SPEC, HS, T, ALPHA, WP, GAMMA, SIGA, SIGB, G, IERR); return;
        case 3:
        case 5:
        case 6: {
            if (!positive(HS) || !positive(WP) || !positive(G)) {
                clear(N, SPEC);
                IERR = -1;
                return;
            }
            IERR = 0;
            if (ICODE != 6) {
                torsethaugen(ICODE, N, FREQ, SPEC, HS, T, WP, G);
                return;
            }
            const float tp = kTwoPi / WP;
            // Code 6 evaluates on an equidistant grid rebuilt from the first and last frequency,
            // so FREQ must be evenly spaced for the ordinates to belong to its entries. Ten points
            // from 0.2 to 2.0 give h = 0.2; a single point gives h = 0.
            const float h = N > 1 ? (FREQ[N - 1] - FREQ[0]) / static_cast<float>(N - 1) : 0.0f;
            QVTorsSpectrum(G, 1, N, N > 0 ? FREQ[0] : 0.0f, h, SPEC, HS, tp);
            // The normalisation serves only to obtain T, so it scales a copy and SPEC stays as
            // evaluated.
            std::vector<float> copy(SPEC.begin(), SPEC.begin() + std::max(N, 0));
            std::int32_t st = 0;
            QVNormSpectrum(N, FREQ, HS, tp, copy, T, st);
            return;
        }
        // An unknown code leaves SPEC untouched, unlike invalid parameters, which clear it.
        default: IERR = -1; return;
    }
}

void QVOCHI(std::int32_t N, std::span<const float> FREQ, float HS1, float TP1, float LAM1,
            float HS2, float TP2, float LAM2, float& HS, float& TZ, std::span<float> SPEC,
            std::int32_t& IERR) {
    IERR = 0;
    // A part with a height needs a period and a shape factor in range; a part of zero
    // height is empty. Shape factors above 100 would overflow the gamma function.
    auto part_valid = [](float h, float tp, float lam) {
        if (!std::isfinite(h) || h < 0.0f) return false;
        // For zero height the period and shape factor are not looked at, so they may hold
        // anything.
        return h == 0.0f || (positive(tp) && positive(lam) && lam <= 100.0f);
    };
    if (!part_valid(HS1, TP1, LAM1) || !part_valid(HS2, TP2, LAM2) || (HS1 == 0.0f && HS2 == 0.0f)) {
        clear(N, SPEC);
        HS = 0.0f;
        TZ = 0.0f;
        IERR = -1;
        return;
    }
    const std::size_t n = static_cast<std::size_t>(std::max(N, 0));
    std::vector<float> wind(n, 0.0f), x(n, 0.0f);
    double m0 = 0.0, m2 = 0.0;
    const float hs[2] = {HS1, HS2}, tp[2] = {TP1, TP2}, lam[2] = {LAM1, LAM2};
    for (int part = 0; part < 2; ++part) {
        // The first part is written straight into SPEC and the second into wind; they are added
        // only after both have supplied their moments.
        std::span<float> out = part == 0 ? SPEC.first(n) : std::span<float>(wind);
        for (std::size_t i = 0; i < n; ++i) out[i] = 0.0f;
        // An empty part keeps its zeros, and the logarithm of a zero height is never taken.
        if (hs[part] == 0.0f) continue;
        const double wpj = kTwoPiD / tp[part];
        const double l = lam[part];
        // The upper incomplete gamma function with lower limit 0 is the complete Gamma(l).
        const double gam = DGAMIC(l, 0.0);
        // c = l + 1/4 puts the maximum of x^-(4l+1) exp(-c x^-4) exactly at x = 1, that is at the
        // peak frequency 2 pi / tp.
        const double c = (4.0 * l + 1.0) / 4.0;
        // Logarithm of hs^2 c^l / (4 Gamma(l) wpj), the factor that gives the part a zeroth moment
        // of hs^2/16. Working with logarithms keeps c^l and the powers of xi from overflowing or
        // underflowing on their own when l is large.
        const double lnfac = std::log(double(hs[part]) * hs[part] / (4.0 * gam * wpj)) + l * std::log(c);
        for (std::size_t i = 0; i < n; ++i) {
            const double xi = FREQ[i] / wpj;
            x[i] = static_cast<float>(xi);
            if (!(xi > 0.0)) continue;
            const double lx = std::log(xi);
            out[i] = static_cast<float>(std::exp(lnfac - (4.0 * l + 1.0) * lx - c * std::exp(-4.0 * lx)));
        }
        float p0, p1, p2, p4, h, t, e;
        QVSMOM(N, x, x, out, p0, p1, p2, p4, h, t, e);
        // QVSMOM works on xi = omega/wpj, so returning to omega brings one wpj from d(omega) for
        // m0 and two more from omega^2 for m2. The two parts have different wpj, so their moments
        // can be summed only after this conversion.
        m0 += wpj * p0;
        m2 += wpj * wpj * wpj * p2;
    }
    // HS and TZ follow from the summed moments rather than from HS1 and HS2 directly.
    HS = static_cast<float>(4.0 * std::sqrt(std::max(m0, 0.0)));
    TZ = m2 > 0.0 ? static_cast<float>(kTwoPiD * std::sqrt(m0 / m2)) : 0.0f;
    for (std::size_t i = 0; i < n; ++i) SPEC[i] += wind[i];
}

void QVGSPC(std::int32_t N, std::span<const float> FREQ, float HS, float TZ, float L, float NEXP,
            std::span<float> SPEC, std::int32_t& IERR) {
    IERR = 0;
    // The second moment integrates omega^(2-L) times the exponential up to infinity and converges
    // only for L > 3; the same condition keeps both gamma function arguments above 0.
    if (!positive(HS) || !positive(TZ) || !positive(NEXP) || !std::isfinite(L) || !(L > 3.0f) ||
        (L - 1.0f) / NEXP > 170.0f) {
        clear(N, SPEC);
        IERR = -1;
        return;
    }
    const float gam1 = static_cast<float>(DGAMIC((double(L) - 1.0) / NEXP, 0.0));
    const float gam3 = static_cast<float>(DGAMIC((double(L) - 3.0) / NEXP, 0.0));
    const double omz = kTwoPi / TZ;
    const double lg1 = std::log(double(gam1)), lg3 = std::log(double(gam3));
    // Logarithm of A, found by solving m0 = HS^2/16 and Tz = 2 pi sqrt(m0/m2) for A and B. With L
    // = 5 and NEXP = 4 the gamma values are 1 and sqrt(pi), so A = HS^2 omz^4 / (4 pi) and B =
    // omz^4 / pi, and m0 = A/(4B) gives HS^2/16 back.
    const double lna = std::log(0.0625 * HS * HS * NEXP) + (L - 1.0) * std::log(omz) +
                       ((L - 3.0) / 2.0) * lg1 - ((L - 1.0) / 2.0) * lg3;
    const double b = std::exp(NEXP * std::log(omz) + (NEXP / 2.0) * (lg1 - lg3));
    for (std::int32_t i = 0; i < N; ++i) {
        const double om = FREQ[i];
        // Zero, negative and NaN frequencies have no usable logarithm and get a zero ordinate.
        if (!(om > 0.0)) {
            SPEC[i] = 0.0f;
            continue;
        }
        const double lo = std::log(om);
        SPEC[i] = static_cast<float>(std::exp(lna - L * lo - b * std::exp(-NEXP * lo)));
    }
}

void QVGPAR(double TZ, double L, double NEXP, double& A, double& B) {
    A = 0.0;
    B = 0.0;
    // A and B are already 0 at this point, so returning early delivers the documented zeros. The
    // negated tests reject NaN too.
    if (!(TZ > 0.0) || !(NEXP > 0.0) || !(L > 3.0) || (L - 1.0) / NEXP > 170.0) return;
    const double g1 = DGAMMA((L - 1.0) / NEXP);
    const double g3 = DGAMMA((L - 3.0) / NEXP);
    // The 1/16 comes from m0 = HS^2/16 with HS^2 left out, so a caller multiplies A by HS^2; B
    // does not depend on the height.
    double h = NEXP / 16.0;
    if (g1 > 0.0 && g3 > 0.0) h *= std::exp(((L - 3.0) / 2.0) * std::log(g1) - ((L - 1.0) / 2.0) * std::log(g3));
    else h *= std::pow(g1, (L - 3.0) / 2.0) / std::pow(g3, (L - 1.0) / 2.0);
    const double omz = kTwoPiD / TZ;
    A = std::pow(omz, L - 1.0) * h;
    B = std::pow(omz, NEXP) * std::pow(g1 / g3, NEXP / 2.0);
}

namespace {

// Period limits of a sea state and the position of its peak period between them. tf separates the
// two branches of the peak models; eps_l runs from 0 at tf to 1 at tl, and eps_u from 0 at tf to 1
// at 25 s.
struct SeaLimits {
    float tf, tl, eps_l, eps_u;
};

// Nothing is clamped, so the eps of the branch not taken is negative. For hs = 8 and tp = 10: tf =
// 13.2, tl = 5.66, eps_l = 0.424 and eps_u = -0.271.
SeaLimits sea_limits(float hs, float tp) {
    SeaLimits s{};
    s.tf = 6.6f * std::cbrt(hs);
    s.tl = 2.0f * std::sqrt(hs);
    // Denominators that vanish (seas far outside the model's range) give eps = 1.
    s.eps_l = s.tf - s.tl != 0.0f ? (s.tf - tp) / (s.tf - s.tl) : 1.0f;
    s.eps_u = 25.0f - s.tf != 0.0f ? (tp - s.tf) / (25.0f - s.tf) : 1.0f;
    return s;
}

// Normalising factor G0(N, M) of a Torsethaugen peak.
float peak_g0(float n, float m) {
    // G0 is the reciprocal of the integral of f^-n exp(-(n/m) f^-m) over all f > 0, so a peak
    // without enhancement has unit area. For n = m = 4 it is 4 / Gamma(0.75) = 3.264, which
    // QVTorsSimplified uses rounded to 3.26.
    const double a = (double(n) - 1.0) / m;
    return static_cast<float>(m * std::pow(double(n) / m, a) / DGAMIC(a, 0.0));
}

}  // namespace

void QVTorsFull(float HS, float TP, float G, float& HS1, float& TP1, float& GAM1, float& N1,
                float& M1, float& G01, float& HS2, float& TP2, float& GAM2, float& N2, float& M2,
                float& G02, std::int32_t& STATUS) {
    STATUS = 0;
    const SeaLimits s = sea_limits(HS, TP);
    const float n = 0.5f * std::sqrt(HS) + 3.2f;
    N1 = N2 = n;
    M1 = 4.0f;
    TP1 = TP;
    GAM2 = 1.0f;
    G01 = peak_g0(n, 4.0f);
    // Up to tf the main peak is steepened by its own height HS1 and period TP; above tf the other
    // branch takes the total HS and tf instead and raises the result with eps_u.
    if (TP <= s.tf) {
        const float q = s.eps_l / 0.5f;
        const float rw = 0.7f + 0.3f * std::exp(-q * q);
        HS1 = rw * HS;
        GAM1 = 35.0f * (1.0f + 3.5f * std::exp(-HS)) *
               static_cast<float>(std::pow(double(kTwoPi) * HS1 / (double(G) * TP * TP), 0.857));
        // The heights combine as squares, HS1^2 + HS2^2 = HS^2, so the two peaks share the total
        // energy. The max guards the root against a slightly negative argument from rounding.
        HS2 = std::sqrt(std::max(1.0f - rw * rw, 0.0f)) * HS;
        TP2 = s.tf + 2.0f;
        M2 = 4.0f;
        // Both peaks have the same n and m = 4 here, so the factor need not be computed again; the
        // other branch changes M2 and must recompute it.
        G02 = G01;
    } else {
        const float q = s.eps_u / 0.3f;
        const float rs = 0.6f + 0.4f * std::exp(-q * q);
        HS1 = rs * HS;
        GAM1 = 35.0f * (1.0f + 3.5f * std::exp(-HS)) *
               static_cast<float>(std::pow(double(kTwoPi) * HS / (double(G) * s.tf * s.tf), 0.857)) *
               (1.0f + 6.0f * s.eps_u);
        HS2 = std::sqrt(std::max(1.0f - rs * rs, 0.0f)) * HS;
        M2 = 4.0f * (1.0f - 0.7f * std::exp(-HS / 3.0f));
        G02 = peak_g0(n, M2);
        const float s4 = 0.08f * (1.0f - std::exp(-HS / 3.0f));
        // TP2 solves G02 HS2^2 / 16 * TP2^(1-n) * 0.4^-n = s4, which makes the power-law tail of
        // the second peak equal s4 at a frequency of 0.4 Hz. n is at least 3.2, so the exponent
        // -1/(n-1) stays finite.
        const double base = 16.0 * s4 * std::pow(0.4, double(n)) / (double(G02) * HS2 * HS2);
        // A peak without height has no period (it is skipped).
        TP2 = HS2 > 0.0f ? static_cast<float>(std::pow(base, -1.0 / (double(n) - 1.0))) : 0.0f;
    }
}

// Splits the energy as QVTorsFull does, but with fixed exponents of 4 and no height correction in
// GAM1. For HS = 8 and TP = 10, below tf = 13.2: rw = 0.846, HS1 = 6.77, HS2 = 4.26 and TP2 =
// 15.2.
void QVTorsSimplified(float HS, float TP, float G, float& HS1, float& TP1, float& GAM1, float& N1,
                      float& M1, float& G01, float& HS2, float& TP2, float& GAM2, float& N2,
                      float& M2, float& G02, std::int32_t& STATUS) {
    STATUS = 0;
    const SeaLimits s = sea_limits(HS, TP);
    N1 = M1 = N2 = M2 = 4.0f;
    G01 = G02 = 3.26f;
    GAM2 = 1.0f;
    TP1 = TP;
    if (TP <= s.tf) {
        const float q = 2.0f * s.eps_l;
        const float rw = 0.7f + 0.3f * std::exp(-q * q);
        HS1 = rw * HS;
        GAM1 = 35.0f * static_cast<float>(std::pow(double(kTwoPi) * HS1 / (double(G) * TP * TP), 0.857));
        HS2 = std::sqrt(std::max(1.0f - rw * rw, 0.0f)) * HS;
        TP2 = s.tf + 2.0f;
    } else {
        const float q = s.eps_u / 0.3f;
        const float rs = 0.6f + 0.4f * std::exp(-q * q);
        HS1 = rs * HS;
        GAM1 = 35.0f * static_cast<float>(std::pow(double(kTwoPi) * HS / (double(G) * s.tf * s.tf), 0.857)) *
               (1.0f + 6.0f * s.eps_u);
        HS2 = std::sqrt(std::max(1.0f - rs * rs, 0.0f)) * HS;
        // At TP just above tf, rs tends to 1, so HS2 and with it TP2 go to 0; the code that uses
        // the peaks must accept an empty second peak.
        TP2 = 6.6f * std::cbrt(HS2);
    }
}

void QVTorsPeak(bool ANALYTIC, float HSJ, float TPJ, float GAMJ, float NJ, float MJ, float G0J,
                std::int32_t N, std::span<const float> W, std::span<float> S, std::int32_t& STATUS) {
    STATUS = 0;
    if (!positive(HSJ) || !positive(TPJ) || !positive(GAMJ) || !positive(MJ)) return;
    double ag = peak_gamma_factor(GAMJ);
    // HSJ^2/16 is the zeroth moment of the peak, and TPJ / (2 pi) converts a density over f =
    // omega/omega_p to one over omega.
    double e = double(HSJ) * HSJ * TPJ / (16.0 * kTwoPiD);
    if (!ANALYTIC) ag = e = 1.0;
    const double lng = std::log(double(GAMJ));
    // The two forms of the exponent coincide when NJ = MJ, as for the simplified model, where both
    // are f^-4.
    const bool general = GAMJ > 1.0f || !ANALYTIC;
    for (std::int32_t i = 0; i < N; ++i) {
        const double f = W[i] * double(TPJ) / kTwoPiD;
        if (!(f > 0.0)) continue;
        const double sigma = f < 1.0 ? 0.07 : 0.09;
        const double lf = std::log(f);
        const double shape = general ? (double(NJ) / MJ) * std::exp(-double(MJ) * lf)
                                     : std::exp(-double(NJ) * lf);
        const double peak = lng * std::exp(-(f - 1.0) * (f - 1.0) / (2.0 * sigma * sigma));
        // Adds to S rather than assigning, so the caller clears the array and can accumulate
        // several peaks.
        S[i] += static_cast<float>(ag * e * G0J * std::exp(-double(NJ) * lf - shape + peak));
    }
}

void QVNormSpectrum(std::int32_t N, std::span<const float> W, float HS, float TP, std::span<float> S,
                    float& TZ, std::int32_t& STATUS) {
    STATUS = 0;
    const float wp = kTwoPi / TP;
    std::vector<float> x(static_cast<std::size_t>(std::max(N, 0)));
    // Moments are taken over x = omega/wp; TP must therefore be nonzero, which the callers here
    // check beforehand.
    for (std::int32_t i = 0; i < N; ++i) x[static_cast<std::size_t>(i)] = W[i] / wp;
    float m0, m1, m2, m4, hsx, tz, eps;
    QVSMOM(N, x, x, S, m0, m1, m2, m4, hsx, tz, eps);
    // For an all-zero spectrum this and the replacement of hsx below avoid divisions by zero: TZ
    // becomes 0 when m0 is 0, and S is multiplied by a finite factor and stays zero.
    if (m2 <= 0.0f) m2 = 1e-6f;
    // With omega = wp x, 2 pi sqrt(m0/m2) reduces to TP times the root of the dimensionless ratio.
    // The scaling of S cancels in it, so TZ can be taken before S is scaled.
    TZ = TP * std::sqrt(std::max(m0, 0.0f) / m2);
    if (hsx <= 0.0f) hsx = 1.0f;
    // The squared ratio corrects the height; the division by wp accounts for d(omega) = wp dx.
    const float scale = (HS / hsx) * (HS / hsx) / wp;
    for (std::int32_t i = 0; i < N; ++i) S[i] *= scale;
}

void QVTorsSpectrum(float G, std::int32_t MODE, std::int32_t N, float W1, float H,
                    std::span<float> S, float HS, float TP) {
    // Clearing comes before the parameter check, so invalid input leaves a zero spectrum; there is
    // no status argument to report it.
    clear(N, S);
    if (!positive(HS) || !positive(TP) || !positive(G)) return;
    const float tl = 2.0f * std::sqrt(HS);
    const float tf = 6.6f * std::cbrt(HS);
    // Outside the range from tl to 25 s both values stay at 1 instead of being extrapolated.
    float eps_l = 1.0f, eps_u = 1.0f;
    if (TP > tl && TP < 25.0f) {
        eps_l = (tf - TP) / (tf - tl);
        eps_u = (TP - tf) / (25.0f - tf);
    }
    float hs1, tp1, gam1, hs2, tp2;
    if (TP > tf) {
        const float q = eps_u / 0.3f;
        const float rs = 0.6f + 0.4f * std::exp(-q * q);
        hs1 = rs * HS;
        tp1 = TP;
        gam1 = 35.0f * static_cast<float>(std::pow(double(kTwoPi) * HS / (double(G) * tf * tf), 6.0 / 7.0)) *
               (1.0f + 6.0f * eps_u);
        hs2 = std::sqrt(std::max(1.0f - rs * rs, 0.0f)) * HS;
        tp2 = 6.6f * std::cbrt(hs2);
    } else {
        const float q = 2.0f * eps_l;
        const float rw = 0.7f + 0.3f * std::exp(-q * q);
        hs1 = rw * HS;
        tp1 = TP;
        gam1 = 35.0f * static_cast<float>(std::pow(double(kTwoPi) * hs1 / (double(G) * TP * TP), 6.0 / 7.0));
        hs2 = std::sqrt(std::max(1.0f - rw * rw, 0.0f)) * HS;
        tp2 = tf + 2.0f;
    }
    const bool angular = MODE == 1;
    double f1 = double(hs1) * hs1 * tp1 / 16.0 * 3.26 * peak_gamma_factor(gam1);
    // The density is formed per Hz; per rad/s it is smaller by 2 pi, so that the area under the
    // curve is the same in both modes.
    if (angular) f1 /= kTwoPiD;
    const double fp1 = angular ? kTwoPiD / tp1 : 1.0 / tp1;
    const double lng = std::log(double(gam1));
    for (std::int32_t i = 0; i < N; ++i) {
        // Each abscissa is computed from the index rather than by repeated addition, so rounding
        // does not build up along the grid.
        const double u = double(W1) + double(i) * H;
        if (!(u > 0.0)) continue;
        const double f = u / fp1;
        const double sigma = f <= 1.0 ? 0.07 : 0.09;
        const double q4 = std::exp(-4.0 * std::log(f));
        const double z = (f - 1.0) / sigma;
        S[i] += static_cast<float>(f1 * q4 * std::exp(-q4 + lng * std::exp(-0.5 * z * z)));
    }
    // hs2 = 0 in the upper branch gives tp2 = 0; leaving here avoids dividing by it below.
    if (!(tp2 >= 1e-12f)) return;
    double f2 = double(hs2) * hs2 * tp2 / 16.0 * 3.26;
    if (angular) f2 /= kTwoPiD;
    const double fp2 = angular ? kTwoPiD / tp2 : 1.0 / tp2;
    for (std::int32_t i = 0; i < N; ++i) {
        const double u = double(W1) + double(i) * H;
        if (!(u > 0.0)) continue;
        const double q = std::exp(-4.0 * std::log(u / fp2));
        // For q above 50 the term q exp(-q) is below 1e-20 and is dropped. The test also keeps an
        // infinite q at very low frequencies from producing infinity times zero, which is NaN.
        // This peak has no enhancement factor.
        if (q <= 50.0) S[i] += static_cast<float>(f2 * q * std::exp(-q));
    }
}
