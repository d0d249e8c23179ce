// numerics/gamma_functions.cpp
//
// Gamma function, log-gamma and their limits, from the Chebyshev series of
// chebyshev_series.cpp.
#include "numerics/gamma_functions.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "numerics/chebyshev_series.hpp"
#include "numerics/error_package.hpp"
#include "numerics/machine_constants.hpp"

namespace {

constexpr double kLnSqrt2Pi = 0.9189385332046728;     // ln sqrt(2 pi)
constexpr double kLnSqrtPiOver2 = 0.22579135264472744;  // ln sqrt(pi/2)
constexpr double kPi = 3.141592653589793;

// Limits of DGAMMA, set on its first call (ngam = 0 marks them unset).
struct GammaLimits {
    std::int32_t ngam = 0;
    double xmin = 0.0;
    double xmax = 0.0;
    double dxrel = 0.0;
};
GammaLimits g_gamma;

// Limits of D9LGMC, set on its first call (nalgm = 0 marks them unset).
struct CorrectionLimits {
    std::int32_t nalgm = 0;
    double xbig = 0.0;
    double xmax = 0.0;
};
CorrectionLimits g_correction;

// Limits of DLNGAM, set on its first call (xmax = 0 marks them unset).
struct LogGammaLimits {
    double xmax = 0.0;
    double dxrel = 0.0;
};
LogGammaLimits g_loggamma;

// Integer part toward zero, as a double.
double dint(double x) { return std::trunc(x); }

}  // namespace

void D9GAML(double& xmin, double& xmax) {
    const double alnsml = std::log(D1MACH(1));
    // Newton's method runs on y = -x, because Stirling's form of ln abs(gamma(-y)) needs the
    // logarithm of a positive number; it looks for the y at which that form equals ln D1MACH(1).
    xmin = -alnsml;
    bool converged = false;
    for (int i = 1; i <= 10; ++i) {
        const double xold = xmin;
        const double xln = std::log(xmin);
        // The slope of the function is ln y + 0.5 / y; both parts of the quotient are multiplied
        // by y, which gives the denominator y ln y + 0.5.
        xmin = xmin - xmin * ((xmin + 0.5) * xln - xmin - 0.2258 + alnsml) / (xmin * xln + 0.5);
        if (std::fabs(xmin - xold) < 0.005) {
            converged = true;
            break;
        }
    }
    if (!converged) SETERR("D9GAML  UNABLE TO FIND XMIN", 27, 1, 2);
    // Turns y back into a negative argument and moves it inward by 0.01, twice the step at which
    // the iteration stops.
    xmin = -xmin + 0.01;

    const double alnbig = std::log(D1MACH(2));
    xmax = alnbig;
    converged = false;
    for (int i = 1; i <= 20; ++i) {
        const double xold = xmax;
        const double xln = std::log(xmax);
        xmax = xmax - xmax * ((xmax - 0.5) * xln - xmax + 0.9189 - alnbig) / (xmax * xln - 0.5);
        if (std::fabs(xmax - xold) < 0.005) {
            converged = true;
            break;
        }
    }
    if (!converged) SETERR("D9GAML  UNABLE TO FIND XMAX", 27, 2, 2);
    xmax = xmax - 0.01;
    // Keeps 1 - x from passing xmax for an allowed negative x. With xmax = 171.6145 this bound is
    // -170.6145, so an xmin of -170.5675 stands.
    xmin = std::max(xmin, 1.0 - xmax);
}

double D9LGMC(double x) {
    if (g_correction.nalgm == 0) {
        g_correction.nalgm = INITDS(ALGMCS, 15, static_cast<float>(D1MACH(3)));
        // From xbig on, 1/x**2 is no larger than D1MACH(3), so the leading term 1/(12 x) is
        // enough.
        g_correction.xbig = 1.0 / std::sqrt(D1MACH(3));
        g_correction.xmax =
            std::exp(std::min(std::log(D1MACH(2) / 12.0), -std::log(12.0 * D1MACH(1))));
    }
    if (x < 10.0) SETERR("D9LGMC  X MUST BE GE 10", 23, 1, 2);
    if (x >= g_correction.xmax) {
        SETERR("D9LGMC  X SO BIG D9LGMC UNDERFLOWS", 34, 2, 1);
        // Reached only when SETERR returns, that is for a recoverable error in recovery mode 1.
        return 0.0;
    }
    if (x < g_correction.xbig) {
        // Maps x from 10 upward onto the interval of the series: x = 10 gives the argument 1, x =
        // 20 gives t = 0.5 and the argument -0.5, and large x approaches -1.
        const double t = 10.0 / x;
        return DCSEVL(2.0 * t * t - 1.0, ALGMCS, g_correction.nalgm) / x;
    }
    return 1.0 / (12.0 * x);
}

double DGAMMA(double x) {
    if (g_gamma.ngam == 0) {
        g_gamma.ngam = INITDS(GAMCS, 42, 0.1f * static_cast<float>(D1MACH(3)));
        D9GAML(g_gamma.xmin, g_gamma.xmax);
        g_gamma.dxrel = std::sqrt(D1MACH(4));
    }
    const double y = std::fabs(x);
    if (y <= 10.0) {
        // gamma(x) from gamma(1 + y), 0 <= y < 1, and the recursion.
        std::int32_t n = static_cast<std::int32_t>(x);
        // The cast cuts toward zero, so this extra step brings yf into 0..1 for negative x: -2.5
        // gives n = -3 and yf = 0.5.
        if (x < 0.0) n = n - 1;
        const double yf = x - static_cast<double>(n);
        n = n - 1;
        double g = 0.9375 + DCSEVL(2.0 * yf - 1.0, GAMCS, g_gamma.ngam);
        if (n == 0) return g;
        if (n > 0) {
            // Climbs from gamma(1 + yf): for x = 4.5 it multiplies gamma(1.5) by 1.5, 2.5 and 3.5.
            for (std::int32_t i = 1; i <= n; ++i) g = (yf + static_cast<double>(i)) * g;
            return g;
        }
        n = -n;
        if (x == 0.0) SETERR("DGAMMA  X IS 0", 14, 4, 2);
        // At a negative integer the loop below would divide by 0: x = -3 arrives with n = 5, and x
        // + 3 is the fourth of its five divisors.
        if (x < 0.0 && x + static_cast<double>(n - 2) == 0.0)
            SETERR("DGAMMA  X IS A NEGATIVE INTEGER", 31, 4, 2);
        if (x < -0.5 && std::fabs((x - dint(x - 0.5)) / x) < g_gamma.dxrel)
            SETERR("DGAMMA  ANSWER LT HALF PRECISION BECAUSE X TOO NEAR NEGATIVE INTEGER", 68,
                   1, 1);
        // Steps down with gamma(x) = gamma(x + 1) / x: for x = -2.5, n is 4 and gamma(1.5) is
        // divided by -2.5, -1.5, -0.5 and 0.5.
        for (std::int32_t i = 1; i <= n; ++i) g = g / (x + static_cast<double>(i - 1));
        return g;
    }

    // abs(x) > 10: the asymptotic form with the correction term.
    if (x > g_gamma.xmax) SETERR("DGAMMA  X SO BIG GAMMA OVERFLOWS", 32, 3, 2);
    if (x < g_gamma.xmin) {
        SETERR("DGAMMA  X SO SMALL GAMMA UNDERFLOWS", 35, 2, 1);
        return 0.0;
    }
    const double g = std::exp((y - 0.5) * std::log(y) - y + kLnSqrt2Pi + D9LGMC(y));
    if (x > 0.0) return g;
    if (std::fabs((x - dint(x - 0.5)) / x) < g_gamma.dxrel)
        SETERR("DGAMMA  ANSWER LT HALF PRECISION, X TOO NEAR NEGATIVE INTEGER", 61, 1, 1);
    const double sinpiy = std::sin(kPi * y);
    if (sinpiy == 0.0) SETERR("DGAMMA  X IS A NEGATIVE INTEGER", 31, 4, 2);
    // The reflection formula for x = -y, where g holds gamma(y).
    return -kPi / (y * sinpiy * g);
}

double DLNGAM(double x) {
    if (g_loggamma.xmax == 0.0) {
        // Up to this bound x ln x cannot exceed D1MACH(2), since ln x is at most ln D1MACH(2).
        g_loggamma.xmax = D1MACH(2) / std::log(D1MACH(2));
        g_loggamma.dxrel = std::sqrt(D1MACH(4));
    }
    const double y = std::fabs(x);
    if (y <= 10.0) return std::log(std::fabs(DGAMMA(x)));

    if (y > g_loggamma.xmax) SETERR("DLNGAM  DABS(X) SO BIG DLNGAM OVERFLOWS", 39, 2, 2);
    if (x > 0.0) return kLnSqrt2Pi + (x - 0.5) * std::log(x) - x + D9LGMC(y);

    const double sinpiy = std::fabs(std::sin(kPi * y));
    if (sinpiy == 0.0) SETERR("DLNGAM  X IS A NEGATIVE INTEGER", 31, 3, 2);
    // The reflection formula in logarithms, ln pi - ln(y sin(pi y)) - ln gamma(y), with ln pi and
    // ln sqrt(2 pi) merged into one constant.
    const double r =
        kLnSqrtPiOver2 + (x - 0.5) * std::log(y) - x - std::log(sinpiy) - D9LGMC(y);
    if (std::fabs((x - dint(x - 0.5)) * r / x) < g_loggamma.dxrel)
        SETERR("DLNGAM  ANSWER LT HALF PRECISION BECAUSE X TOO NEAR NEGATIVE INTEGER", 68, 1,
               1);
    return r;
}

void DLGAMS(double x, double& dlgam, double& sgngam) {
    dlgam = DLNGAM(x);
    sgngam = 1.0;
    if (!(x <= 0.0)) return;
    // Below zero gamma is negative where the integer part is even: -2.5 gives k = 0 and the sign
    // -1, while -1.5 gives k = 1 and keeps +1.
    const std::int32_t k = static_cast<std::int32_t>(std::fmod(-dint(x), 2.0) + 0.1);
    if (k == 0) sgngam = -1.0;
}
