// numerics/incomplete_gamma.cpp
//
// The complementary incomplete gamma function and its kernels.
#include "numerics/incomplete_gamma.hpp"

#include <cmath>
#include <cstdint>

#include "numerics/error_package.hpp"
#include "numerics/gamma_functions.hpp"
#include "numerics/machine_constants.hpp"

namespace {

constexpr double kEuler = 0.5772156649015329;

// Per-routine limits, each set on the first call of its owner (eps = 0 marks unset).
struct IncompleteGammaLimits {
    double eps = 0.0;
    double sqeps = 0.0;
    double alneps = 0.0;
    double bot = 0.0;
};
// Every routine keeps its own record and fills only the fields it uses; D9LGIC, for example, sets
// eps alone.
IncompleteGammaLimits g_dgamic;
IncompleteGammaLimits g_d9lgic;
IncompleteGammaLimits g_d9lgit;
IncompleteGammaLimits g_d9gmit;
IncompleteGammaLimits g_d9gmic;

double half_spacing() { return 0.5 * D1MACH(3); }

// Integer part toward zero, as a double.
double dint(double x) { return std::trunc(x); }

// abs(a) with the sign of b (the sign of b = 0 counts as +).
double dsign(double a, double b) { return b >= 0.0 ? std::fabs(a) : -std::fabs(a); }

// Sums a continued fraction as the series s = 1 + p1 + p2 + ..., p_k = r_k p_(k-1), with
// each ratio r_k = next_ratio(k, r_(k-1)) (r_0 = 0), until a term falls below eps times
// the sum; answers false when that did not happen within the given number of terms.
template <typename NextRatio>
bool sum_fraction(std::int32_t terms, double eps, double& s, NextRatio&& next_ratio) {
    double r = 0.0;
    double p = 1.0;
    s = p;
    for (std::int32_t k = 1; k <= terms; ++k) {
        r = next_ratio(static_cast<double>(k), r);
        p = r * p;
        s = s + p;
        // The test uses s without its magnitude, so a sum at or below 0 never counts as converged.
        if (std::fabs(p) < eps * s) return true;
    }
    return false;
}

}  // namespace

double D9LGIC(double a, double x, double alx) {
    if (g_d9lgic.eps == 0.0) g_d9lgic.eps = half_spacing();
    const double eps = g_d9lgic.eps;
    // DGAMIC calls this only for x >= 1 and a < x, which keeps xpa above 1 for the division and
    // the logarithm at the end.
    const double xpa = x + 1.0 - a;
    const double xma = x - 1.0 - a;
    double s = 0.0;
    const bool converged = sum_fraction(300, eps, s, [&](double fk, double r) {
        const double t = fk * (a - fk) * (1.0 + r);
        return -t / ((xma + 2.0 * fk) * (xpa + 2.0 * fk) + t);
    });
    if (!converged)
        SETERR("D9LGIC  NO CONVERGENCE IN 300 TERMS OF CONTINUED FRACTION", 57, 1, 2);
    // Gives ln Gamma(a, x). For a = 1 the first ratio is 0, so s = 1 and xpa = x, and the result
    // is ln x - x - ln x = -x, as Gamma(1, x) = exp(-x) requires.
    return a * alx - x + std::log(s / xpa);
}

double D9LGIT(double a, double x, double algap1) {
    if (g_d9lgit.eps == 0.0) {
        g_d9lgit.eps = half_spacing();
        g_d9lgit.sqeps = std::sqrt(D1MACH(4));
    }
    const double eps = g_d9lgit.eps;
    if (x <= 0.0 || a < x) SETERR("D9LGIT  X SHOULD BE GT 0.0 AND LE A", 35, 2, 2);

    const double ax = a + x;
    const double a1x = ax + 1.0;
    double s = 0.0;
    const bool converged = sum_fraction(200, eps, s, [&](double fk, double r) {
        const double t = (a + fk) * x * (1.0 + r);
        return t / ((ax + fk) * (a1x + fk) - t);
    });
    if (!converged)
        SETERR("D9LGIT  NO CONVERGENCE IN 200 TERMS OF CONTINUED FRACTION", 57, 3, 2);
    // 1 / hstar stands for the series 1 + x/(a+1) + x**2/((a+1)(a+2)) + ...; multiplied by exp(-x)
    // / gamma(a+1) it gives Tricomi's function, whose logarithm is returned.
    const double hstar = 1.0 - x * s / a1x;
    if (hstar < g_d9lgit.sqeps) SETERR("D9LGIT  RESULT LESS THAN HALF PRECISION", 39, 1, 1);
    return -x - algap1 - std::log(hstar);
}

double D9GMIT(double a, double x, double algap1, double sgngam, double /*alx*/) {
    if (g_d9gmit.eps == 0.0) {
        g_d9gmit.eps = half_spacing();
        g_d9gmit.bot = std::log(D1MACH(1));
    }
    const double eps = g_d9gmit.eps;
    const double bot = g_d9gmit.bot;
    if (x <= 0.0) SETERR("D9GMIT  X SHOULD BE GT 0", 24, 1, 2);

    // Nearest integer, halves away from zero (kept as a double: A may be beyond the
    // 32-bit range).
    const double ma = dint(a < 0.0 ? a - 0.5 : a + 0.5);
    const double aeps = a - ma;
    // Below -0.5 the series runs on the fractional part, and the integer part is put back
    // afterwards: a = -2.3 gives ma = -2 and ae = -0.3.
    const double ae = a < -0.5 ? aeps : a;

    double t = 1.0;
    double te = ae;
    double s = t;
    bool converged = false;
    for (std::int32_t k = 1; k <= 200; ++k) {
        const double fk = k;
        // te carries ae (-x)**k / k!, and the division by ae + k is applied to t alone, so it does
        // not build up from term to term.
        te = -x * te / fk;
        t = te / (ae + fk);
        s = s + t;
        if (std::fabs(t) < eps * std::fabs(s)) {
            converged = true;
            break;
        }
    }
    if (!converged)
        SETERR("D9GMIT  NO CONVERGENCE IN 200 TERMS OF TAYLOR-S SERIES", 54, 2, 2);

    // The sum equals gamma(a + 1) times Tricomi's function, so dividing by gamma(a + 1) finishes
    // the case without a recursion.
    if (a >= -0.5) return std::exp(-algap1 + std::log(s));

    double algs = -DLNGAM(1.0 + aeps) + std::log(s);
    s = 1.0;
    // Number of terms in the finite sum that leads from aeps down to a; a = -2.3 gives m = 1, and
    // a = -0.7 gives 0 and skips the loop.
    const std::int64_t m = static_cast<std::int64_t>(-ma - 1.0);
    t = 1.0;
    for (std::int64_t k = 1; k <= m; ++k) {
        t = x * t / (aeps - static_cast<double>(m + 1 - k));
        s = s + t;
        if (std::fabs(t) < eps * std::fabs(s)) break;
    }
    // Each step down in a brings one factor x, so -ma steps multiply the first part by x**(-ma).
    algs = -ma * std::log(x) + algs;
    // At an integer a the second part vanishes, because 1 / gamma(a + 1) is 0 there; for a = -2
    // the result is x**2.
    if (s == 0.0 || aeps == 0.0) return std::exp(algs);

    const double sgng2 = sgngam * dsign(1.0, s);
    const double alg2 = -x - algap1 + std::log(std::fabs(s));
    double result = 0.0;
    // The two parts are added as plain numbers since they can differ in sign; a part whose
    // logarithm is not above bot counts as 0, as its exponential would underflow.
    if (alg2 > bot) result = sgng2 * std::exp(alg2);
    if (algs > bot) result = result + std::exp(algs);
    return result;
}

double D9GMIC(double a, double x, double alx) {
    if (g_d9gmic.eps == 0.0) {
        g_d9gmic.eps = half_spacing();
        g_d9gmic.bot = std::log(D1MACH(1));
    }
    const double eps = g_d9gmic.eps;
    const double bot = g_d9gmic.bot;
    if (a > 0.0) SETERR("D9GMIC  A MUST BE NEAR A NEGATIVE INTEGER", 41, 2, 2);
    if (x <= 0.0) SETERR("D9GMIC  X MUST BE GT ZERO", 25, 3, 2);

    // Rounds -a to the nearest integer: a = -2.0004 gives 2.5004 and so m = 2. From here on a
    // itself is no longer used.
    const std::int64_t m = static_cast<std::int64_t>(0.5 - a);
    const double fm = static_cast<double>(m);

    double te = 1.0;
    double t = 1.0;
    double s = t;
    bool converged = false;
    for (std::int32_t k = 1; k <= 200; ++k) {
        const double fkp1 = k + 1;
        te = -x * te / (fm + fkp1);
        t = te / fkp1;
        s = s + t;
        if (std::fabs(t) < eps * s) {
            converged = true;
            break;
        }
    }
    if (!converged)
        SETERR("D9GMIC  NO CONVERGENCE IN 200 TERMS OF CONTINUED FRACTION", 57, 4, 2);

    double r = -alx - kEuler + x * s / (fm + 1.0);
    if (m == 0) return r;
    if (m == 1) return -r - 1.0 + 1.0 / x;

    te = fm;
    t = 1.0;
    s = t;
    for (std::int64_t k = 1; k <= m - 1; ++k) {
        const double fk = static_cast<double>(k);
        te = -x * te / fk;
        t = te / (fm - fk);
        s = s + t;
        if (std::fabs(t) < eps * std::fabs(s)) break;
    }
    // Adds 1 + 1/2 + ... + 1/m, the part of the logarithmic term that depends on m.
    for (std::int64_t k = 1; k <= m; ++k) r = r + 1.0 / static_cast<double>(k);

    const double sgng = (m % 2 == 1) ? -1.0 : 1.0;
    // Divides by m! through its logarithm, since DLNGAM(m + 1) = ln m!; the sign (-1)**m is
    // applied separately.
    const double alng = std::log(r) - DLNGAM(fm + 1.0);
    double result = 0.0;
    if (alng > bot) result = sgng * std::exp(alng);
    if (s != 0.0) result = result + dsign(std::exp(-fm * alx + std::log(std::fabs(s) / fm)), s);
    if (result == 0.0 && s == 0.0) SETERR("D9GMIC  RESULT UNDERFLOWS", 25, 1, 1);
    return result;
}

double DGAMIC(double a, double x) {
    if (g_dgamic.eps == 0.0) {
        g_dgamic.eps = half_spacing();
        g_dgamic.sqeps = std::sqrt(D1MACH(4));
        g_dgamic.alneps = -std::log(D1MACH(3));
        g_dgamic.bot = std::log(D1MACH(1));
    }
    const double eps = g_dgamic.eps;
    const double sqeps = g_dgamic.sqeps;
    const double alneps = g_dgamic.alneps;
    const double bot = g_dgamic.bot;

    if (x < 0.0) SETERR("DGAMIC  X IS NEGATIVE", 21, 2, 2);
    if (x <= 0.0) {
        if (a <= 0.0) SETERR("DGAMIC  X = 0 AND A LE 0 SO DGAMIC IS UNDEFINED", 47, 3, 2);
        // At x = 0 the function is gamma(a), formed as gamma(a + 1) / a in logarithms; a is
        // positive here.
        return std::exp(DLNGAM(a + 1.0) - std::log(a));
    }

    const double alx = std::log(x);
    const double sga = a != 0.0 ? dsign(1.0, a) : 1.0;
    // Rounds a to the nearest integer, so aeps is its signed distance: a = -1.9995 gives ainta =
    // -2 and aeps = 0.0005.
    const double ainta = dint(a + 0.5 * sga);
    const double aeps = a - ainta;

    bool zero_tricomi = false;
    double algap1 = 0.0;
    double sgngam = 1.0;
    double alngs = 0.0;
    double sgngs = 1.0;
    if (x < 1.0) {
        if (a <= 0.5 && std::fabs(aeps) <= 0.001) {
            double e = 2.0;
            // The general form would divide by 0 at ainta = -1, so 0 and -1 keep e = 2; ainta = -2
            // gives 2 * 4 / 3 = 2.667.
            if (-ainta > 1.0) e = 2.0 * (-ainta + 2.0) / (ainta * ainta - 1.0);
            e = e - alx * std::pow(x, -0.001);
            // Treats a as the integer itself when the estimated error is within eps. An exact
            // integer has aeps = 0 and always leaves here, which matters for a <= -1, where
            // gamma(a + 1) used below has a pole.
            if (e * std::fabs(aeps) <= eps) return D9GMIC(a, x, alx);
        }
        DLGAMS(a + 1.0, algap1, sgngam);
        const double gstar = D9GMIT(a, x, algap1, sgngam, alx);
        if (gstar == 0.0) {
            // Leaves h at 1 and avoids taking the logarithm of 0.
            zero_tricomi = true;
        } else {
            alngs = std::log(std::fabs(gstar));
            sgngs = dsign(1.0, gstar);
        }
    } else {
        if (a < x) return std::exp(D9LGIC(a, x, alx));
        sgngam = 1.0;
        // Here a >= x >= 1, so gamma(a + 1) is positive and the range test of D9LGIT is met.
        algap1 = DLNGAM(a + 1.0);
        sgngs = 1.0;
        alngs = D9LGIT(a, x, algap1);
    }

    double h = 1.0;
    if (!zero_tricomi) {
        // Uses Gamma(a, x) = gamma(a) (1 - x**a times Tricomi's function); t is the logarithm of
        // the size of the subtracted term.
        double t = a * alx + alngs;
        if (t > alneps) {
            // Gamma(a, x) is dominated by the Tricomi term.
            const double sgng = -sgngs * sga * sgngam;
            // From gamma(a) = gamma(a + 1) / a; the 1 in the bracket is too small beside the other
            // term to count.
            t = t + algap1 - std::log(std::fabs(a));
            if (t < bot) ERROFF();
            return sgng * std::exp(t);
        }
        // At or below -alneps the term is lost in rounding against 1, so h stays 1.
        if (t > -alneps) h = 1.0 - sgngs * std::exp(t);
        // An h this close to 0 comes from subtracting nearly equal numbers and keeps fewer than
        // half of the digits.
        if (std::fabs(h) < sqeps) {
            ERROFF();
            SETERR("DGAMIC  RESULT LT HALF PRECISION", 32, 1, 1);
        }
    }
    // sga * sgngam is the sign of gamma(a), and h brings the sign of the bracket; the sizes are
    // combined as logarithms so that a large gamma(a) does not overflow on the way.
    const double sgng = dsign(1.0, h) * sga * sgngam;
    const double t = std::log(std::fabs(h)) + algap1 - std::log(std::fabs(a));
    if (t < bot) ERROFF();
    return sgng * std::exp(t);
}
