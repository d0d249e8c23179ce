// fatigue/engine/spectral_integration.cpp
//
// TVINTP and TVSPCL. The interval polynomials do not depend on the spectrum exponent
// n, only the tail does; tail_polynomial gives the tail alone for callers that form
// the interval columns once per direction.
#include "fatigue/engine/spectral_integration.hpp"

#include <cmath>

#include "fatigue/model/run_state.hpp"
#include "services/messages/fatal_stops.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"

namespace {

constexpr std::int32_t kMaxOrder = 3;  // MXPOL

inline double& coef(std::span<double> C, std::int32_t j, std::int32_t i) {
    return C[static_cast<std::size_t>(j + 4 * i)];
}
inline double coef(std::span<const double> C, std::int32_t j, std::int32_t i) {
    return C[static_cast<std::size_t>(j + 4 * i)];
}

// A quotient whose zero divisor gives 0 when the frequencies may repeat.
inline double quot(double num, double den, bool tested) {
    // With tested set, a repeated frequency drops its term instead of spreading infinities or
    // NaNs; without it the frequencies must be distinct.
    if (tested && den == 0.0) return 0.0;
    return num / den;
}

[[noreturn]] void stop_two(const char* l1, std::int32_t v1, const char* l2, std::int32_t v2, const char* l3,
                           bool terminated, const char* routine) {
    MSGPUT(l1);
    MSIINT(v1);
    MSGPUT(l2);
    MSIINT(v2);
    MSGPUT(l3);
    if (terminated) MSGPUT("Program execution terminated.");
    SYSERR(routine);
}

// Adds the quadratic through (xa, ya), (xb, yb), (xc, yc) divided by `scale` to the
// coefficients (c0, c1, c2).
void add_quadratic(double xa, double ya, double xb, double yb, double xc, double yc, double scale, bool tested,
                   double& c0, double& c1, double& c2) {
    // Lagrange form: each quotient is the leading coefficient of one point's basis polynomial.
    // Through (0,0), (1,1) and (2,4) at scale 1 they are 0, -1 and 2, so c2 = 1, c1 = 0 and c0 =
    // 0, which is x squared.
    const double ta = quot(ya, scale * (xa - xb) * (xa - xc), tested);
    const double tb = quot(yb, scale * (xb - xa) * (xb - xc), tested);
    const double tc = quot(yc, scale * (xc - xa) * (xc - xb), tested);
    c2 += ta + tb + tc;
    c1 += -(ta * (xb + xc) + tb * (xa + xc) + tc * (xa + xb));
    c0 += ta * xb * xc + tb * xa * xc + tc * xa * xb;
}

}  // namespace

namespace engine {

void tail_from_powers(std::int32_t iorder, bool tested, double wn_pow, double u1, double u2, double y1, double y2,
                      double& c1, double& c2) {
    c1 = 0.0;
    c2 = 0.0;
    if (iorder == 1) {
        // u = 0 stands for infinite frequency, where the tail must vanish, so the line runs from
        // the origin to y2 at u2; wn_pow is 1 / u2, which makes this its slope.
        c1 = y2 * wn_pow;
        return;
    }
    double c0 = 0.0;
    add_quadratic(0.0, 0.0, u1, y1, u2, y2, 1.0, tested, c0, c1, c2);
}

void tail_polynomial(double xn, std::int32_t iorder, std::int32_t n, bool tested, std::span<const double> W,
                     std::span<const double> Y, double& c1, double& c2) {
    const auto w = [&](std::int32_t i) { return W[static_cast<std::size_t>(i)]; };
    const auto y = [&](std::int32_t i) { return Y[static_cast<std::size_t>(i)]; };
    c1 = 0.0;
    c2 = 0.0;
    // Order 1 returns before W(n-1) is used: with n = 1 that is the origin, and u1 would be
    // infinite for a positive xn. For w(n) = 2, xn = 4 and y(n) = 3, c1 is 48, which gives back 3
    // at u = 1/16.
    if (iorder == 1) {
        c1 = y(n) * std::pow(w(n), xn);
        return;
    }
    const double u1 = 1.0 / std::pow(w(n - 1), xn);
    const double u2 = 1.0 / std::pow(w(n), xn);
    double c0 = 0.0;
    add_quadratic(0.0, 0.0, u1, y(n - 1), u2, y(n), 1.0, tested, c0, c1, c2);
}

void interpolate_squared_amplitudes(double xn, std::int32_t iorder, std::int32_t n, std::int32_t capacity,
                                    bool tested, std::span<double> W, std::span<double> Y, std::span<double> C) {
    if (n > capacity)
        stop_two(" TO MANY FREQUENCIES $$$", n, " WHILE ARRAY LIMITATION IS $$$", capacity,
                 " REMEDY : CHANGE MXOMG IN TVINTP", true, "TVINTP");
    if (iorder > kMaxOrder)
        stop_two(" TO HIGH ORDER OF INTERPOLATION $$", iorder, " WHILE   ARRAY   LIMITATION  IS $$", kMaxOrder,
                 " REMEDY : CHANGE MXPOL IN TVINTP", true, "TVINTP");
    if (iorder < 1) {
        MSGPUT(" ORDER OF INTERPOLATION $$");
        MSIINT(iorder);
        MSGPUT(" <= 0 has no meaning ");
        MSGPUT("Program execution terminated.");
        SYSERR("TVINTP");
    }
    // Order 3 passes the limit above, since C has four rows, but neither branch below forms
    // cubics, so it is stopped here.
    if (iorder == 3) {
        MSGPUT(" QUBIC SPLINES IS NOT INCLUDED");
        MSGPUT("Program execution terminated.");
        SYSERR("TVINTP");
    }
    // Element 0 of the caller's arrays is overwritten: the amplitude is taken as zero at zero
    // frequency, and interval 1 is built on this point.
    W[0] = 0.0;
    Y[0] = 0.0;
    // The quadratics need two frequencies; a single one is interpolated linearly.
    if (n < 2) iorder = 1;
    const auto w = [&](std::int32_t i) { return W[static_cast<std::size_t>(i)]; };
    const auto y = [&](std::int32_t i) { return Y[static_cast<std::size_t>(i)]; };
    if (iorder == 1) {
        coef(C, 0, 1) = 0.0;
        coef(C, 1, 1) = quot(y(1), w(1), tested);
        for (std::int32_t i = 2; i <= n; ++i) {
            // Line through both ends of interval i. Points (1, 2) and (3, 8) give d = -2, slope -6
            // / -2 = 3 and constant (1 * 8 - 2 * 3) / -2 = -1.
            const double d = w(i - 1) - w(i);
            coef(C, 1, i) = quot(y(i - 1) - y(i), d, tested);
            coef(C, 0, i) = quot(w(i - 1) * y(i) - y(i - 1) * w(i), d, tested);
        }
    } else {
        // Interval 1: through the origin and the first two points.
        double c0 = 0.0, c1 = 0.0, c2 = 0.0;
        add_quadratic(w(0), y(0), w(1), y(1), w(2), y(2), 1.0, tested, c0, c1, c2);
        coef(C, 0, 1) = c0;
        coef(C, 1, 1) = c1;
        coef(C, 2, 1) = c2;
        for (std::int32_t i = 2; i <= n - 1; ++i) {
            c0 = c1 = c2 = 0.0;
            // add_quadratic adds onto c0, c1 and c2, so two calls at scale 2 leave the mean of two
            // quadratics, one reaching a point back and one a point ahead. Both pass through
            // W(i-1) and W(i), so the curve stays continuous.
            add_quadratic(w(i - 2), y(i - 2), w(i - 1), y(i - 1), w(i), y(i), 2.0, tested, c0, c1, c2);
            add_quadratic(w(i - 1), y(i - 1), w(i), y(i), w(i + 1), y(i + 1), 2.0, tested, c0, c1, c2);
            coef(C, 0, i) = c0;
            coef(C, 1, i) = c1;
            coef(C, 2, i) = c2;
        }
        if (n >= 2) {
            c0 = c1 = c2 = 0.0;
            // No frequency follows the last interval, so one quadratic serves at full weight. With
            // n = 2 it is the same one as in interval 1, and the differencing below leaves column
            // 1 zero.
            add_quadratic(w(n - 2), y(n - 2), w(n - 1), y(n - 1), w(n), y(n), 1.0, tested, c0, c1, c2);
            coef(C, 0, n) = c0;
            coef(C, 1, n) = c1;
            coef(C, 2, n) = c2;
        }
    }
    double t1 = 0.0, t2 = 0.0;
    tail_polynomial(xn, iorder, n, tested, W, Y, t1, t2);
    coef(C, 0, n + 1) = 0.0;
    coef(C, 1, n + 1) = t1;
    if (iorder == 2) coef(C, 2, n + 1) = t2;
    // Summation by parts: the integral up to each frequency then multiplies only the change of
    // polynomial there. For n = 3 the columns become p1 - p2, p2 - p3 and p3. The loop must run
    // upward, since column i needs column i+1 before that one is differenced; column n stays whole
    // because the tail is a polynomial in another variable.
    for (std::int32_t i = 1; i <= n - 1; ++i)
        for (std::int32_t j = 0; j <= iorder; ++j) coef(C, j, i) -= coef(C, j, i + 1);
}

double gamma_moment(std::int32_t k, std::int32_t kmax, double xl, double xn, std::int32_t iorder, std::int32_t n,
                    std::int32_t capacity, double a, double b, std::span<const double> C,
                    std::span<const double> GTU, std::span<const double> GTL, std::span<const double> GI) {
    if (k < 0 || k > kmax) {
        MSGPUT(" REQUESTED SPECTRAL MOMENT CANNOT BE CALCULATED");
        MSGPUT(" REQUESTED SPECTRAL MOMENT IS $$");
        MSIINT(k);
        SYSERR("TVSPCL");
    }
    if (n > capacity)
        stop_two(" TO MANY FREQUENCIES $$$", n, " WHILE ARRAY LIMITATION IS $$$", capacity,
                 " REMEDY : CHANGE MXOMG IN TVSPCL", false, "TVSPCL");
    if (iorder > kMaxOrder)
        stop_two(" TO HIGH ORDER OF INTERPOLATION $$", iorder, " WHILE   ARRAY   LIMITATION  IS $$", kMaxOrder,
                 " REMEDY : CHANGE MXPOL IN TVSPCL", false, "TVSPCL");
    const std::int32_t p = iorder;
    // With t = B w^-n, a factor w^j in the integrand brings out B^(j/n), held in bpow, and a
    // factor u^j brings out B^-j, held in binvpow.
    const double b1 = std::pow(b, 1.0 / xn);
    const double bpow[4] = {1.0, b1, b1 * b1, b1 * b1 * b1};
    const double binv = 1.0 / b;
    const double binvpow[4] = {1.0, binv, binv * binv, binv * binv * binv};
    double si = 0.0;
    for (std::int32_t i = 1; i <= n; ++i)
        for (std::int32_t j = 0; j <= p; ++j) {
            const double c = coef(C, j, i);
            if (c == 0.0) continue;  // skips table entries that no term uses
            // GI has eight rows per frequency, and moment 4 at order 3 would take index 7, the
            // last of them.
            si += c * bpow[j] * GI[static_cast<std::size_t>((k + j) + 8 * (i - 1))];
        }
    double st = 0.0;
    for (std::int32_t j = 0; j <= p; ++j) {
        const double c = coef(C, j, n + 1);
        if (c == 0.0) continue;
        // Beyond W(N) the variable t runs from 0 to B W(N)^-n, so the tail takes the complete
        // gamma value less the incomplete one.
        st += c * binvpow[j] * (GTU[static_cast<std::size_t>(k + 5 * j)] - GTL[static_cast<std::size_t>(k + 5 * j)]);
    }
    // The factor shared by all terms after the change of variable from w to t.
    return a * (1.0 / xn) * std::pow(b, (k + 1 - xl) / xn) * (st + si);
}

}  // namespace engine

void TVINTP(double XN, std::int32_t IORDER, std::int32_t N, std::span<double> W, std::span<double> Y,
            std::span<double> C) {
    const fatigue::RunStateCommon& rs = fatigue::run_state();
    engine::interpolate_squared_amplitudes(XN, IORDER, N, rs.NFREQ, rs.EQFREQ, W, Y, C);
}

void TVSPCL(double& RESULT, std::int32_t K, std::int32_t KMAX, double XL, double XN, std::int32_t IORDER,
            std::int32_t N, double A, double B, std::span<const double> C, std::span<const double> GTU,
            std::span<const double> GTL, std::span<const double> GI) {
    // An order below 1 leaves RESULT as the caller had it; gamma_moment makes no such test itself.
    if (IORDER < 1) return;
    RESULT = engine::gamma_moment(K, KMAX, XL, XN, IORDER, N, fatigue::run_state().NFREQ, A, B, C, GTU, GTL, GI);
}
