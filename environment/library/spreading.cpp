// environment/library/spreading.cpp
//
// Cosine-power spreading weights by the reduction formula for integrals of powers of
// the cosine, and the matching of the run's headings to a main wave direction.
#include "environment/library/spreading.hpp"

#include <cmath>
#include <vector>

#include "environment/library/text_helpers.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"

namespace {

// Gives the headings of a run their weights for one main wave direction. QVMRDR folds the headings
// about that direction and settles a long-crested sea at once; otherwise it sorts the relative
// angles, weighs them in sorted order and returns the weights to the caller's order through the
// permutation. A failed match puts out a message and sets IERR to -1, but the weights are still
// written.
constexpr float kHalfPi = 1.57079637f;
constexpr float kTwoPi = 6.28318548f;

// Integral of cos^n from 0 to x.
double cos_power_integral(std::int32_t n, double x) {
    const double c = std::cos(x);
    const double i1 = std::sin(x);
    // Even powers build up from the integral of cos^0, which is x, and odd ones from that of
    // cos^1, which is sin x; steps of 2 keep the parity. For n = 2 and x = pi/2 the result is
    // pi/4.
    double ip = (n % 2 == 0) ? x : i1;
    for (std::int32_t p = (n % 2 == 0) ? 2 : 3; p <= n; p += 2) {
        double cp = 1.0;
        for (std::int32_t k = 0; k < p - 1; ++k) cp *= c;
        ip = (double(p) - 1.0) / p * ip + cp * i1 / p;
    }
    return ip;
}

// The relative angle folded into (-pi/2 - tol, 3 pi/2 - tol].
float fold(float r, float tol) {
    // The shift by tol keeps a heading at -90 degrees in the forward half despite rounding, and
    // brings one at 270 degrees to -90. A relative angle of 350 degrees becomes -10.
    const float hi = 3.0f * kHalfPi - tol;
    const float lo = -kHalfPi - tol;
    if (r > hi) r -= kTwoPi;
    if (r < lo) r += kTwoPi;
    if (r > hi || r < lo) {
        // More than one turn away: reduce modulo 2 pi first.
        double d = std::fmod(double(r) - lo, double(kTwoPi));
        // fmod keeps the sign of its dividend, so a remainder not above 0 is moved up one turn.
        if (d <= 0.0) d += kTwoPi;
        r = static_cast<float>(lo + d);
        if (r > hi) r = hi;
    }
    return r;
}

void mismatch(std::int32_t matches, std::int32_t npts, float ang0, std::int32_t& ierr) {
    MSGPUT("Error in correspondence relative and main wave directions");
    MSGPUT("Only $$$$ of $$$$ matches for main direction $$$$$F$$$");
    MSIINT(matches);
    MSIINT(npts);
    MSIREA(ang0 * 57.2957764f);
    MSGUSE(2);
    ierr = -1;
}

}  // namespace

void QVSPRW(std::int32_t N, std::span<float> THETA, std::int32_t COUNT, std::span<float> WEIGHTS,
            float& TOTAL) {
    TOTAL = 0.0f;
    if (COUNT < 1) return;
    const std::int32_t n = N < 0 ? 0 : N;
    for (std::int32_t i = 0; i < COUNT; ++i) {
        if (THETA[i] < -kHalfPi) THETA[i] = -kHalfPi;
        if (THETA[i] > kHalfPi) THETA[i] = kHalfPi;
    }
    double total = 0.0;
    for (std::int32_t i = 0; i < COUNT; ++i) {
        // The outer sectors reach to -pi/2 and pi/2, so the sectors cover the whole half circle.
        // With N = 0, angles of -45, 0 and 45 degrees get sectors of 67.5, 45 and 67.5 degrees,
        // hence weights 0.375, 0.25 and 0.375.
        const double a = i == 0 ? -double(kHalfPi) : THETA[i] - (double(THETA[i]) - THETA[i - 1]) / 2.0;
        const double b = i == COUNT - 1 ? double(kHalfPi) : THETA[i] + (double(THETA[i + 1]) - THETA[i]) / 2.0;
        const double w = std::fabs(cos_power_integral(n, b) - cos_power_integral(n, a));
        WEIGHTS[i] = static_cast<float>(w);
        total += w;
    }
    TOTAL = static_cast<float>(total);
    for (std::int32_t i = 0; i < COUNT; ++i)
        WEIGHTS[i] = total > 0.0 ? static_cast<float>(WEIGHTS[i] / total) : 0.0f;
}

void QVMRDR(std::int32_t NPTS, std::int32_t NPOW, std::span<const float> X, std::span<const float> Y,
            std::int32_t NDIR, std::span<const float> ANG, float ANG0, float TOL, std::span<float> W,
            std::int32_t& IERR) {
    IERR = 0;
    const std::size_t ndir = NDIR > 0 ? static_cast<std::size_t>(NDIR) : 0;
    std::vector<float> rel(ndir);
    std::int32_t nfwd = 0;
    for (std::size_t i = 0; i < ndir; ++i) {
        rel[i] = fold(ANG[i] - ANG0, TOL);
        if (rel[i] < kHalfPi + TOL) ++nfwd;
    }
    if (NPTS == 1) {
        std::int32_t matches = 0;
        for (std::size_t i = 0; i < ndir; ++i) {
            const bool hit = std::fabs(rel[i]) < TOL;
            W[i] = hit ? 1.0f : 0.0f;
            if (hit) ++matches;
        }
        // Two headings that both match are as much an error as none.
        if (matches != 1) mismatch(matches, NPTS, ANG0, IERR);
        return;
    }
    std::vector<std::int32_t> perm(ndir);
    QVSRTP(1, NDIR, rel, perm);
    std::vector<float> weight(ndir, 0.0f);
    if (NPTS == 0) {
        float total = 0.0f;
        // After the ascending sort the forward headings are the first nfwd, so the others keep
        // weight 0.
        QVSPRW(NPOW, rel, nfwd, weight, total);
    } else {
        std::int32_t matches = 0;
        for (std::size_t k = 0; k < ndir; ++k) {
            for (std::int32_t h = 0; h < NPTS; ++h) {
                if (std::fabs(rel[k] - X[h]) < TOL) {
                    weight[k] = Y[h];
                    ++matches;
                }
            }
        }
        if (matches != NPTS) mismatch(matches, NPTS, ANG0, IERR);
    }
    for (std::size_t k = 0; k < ndir; ++k) W[static_cast<std::size_t>(perm[k] - 1)] = weight[k];
}
