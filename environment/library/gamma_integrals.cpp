// environment/library/gamma_integrals.cpp
//
// QVGAMA: shift to z >= 5 and the Stirling series. QVGAMI: the series of the lower
// part for X <= 5, a 20-point Gauss-Laguerre quadrature for 5 < X <= 25 and the
// asymptotic expansion above. The range test on X^(A-1) e^-X guards the quadrature
// and the expansion, where it can overflow or underflow; for small X the series
// gives Gamma(A) minus the lower part, which stays finite (about Gamma(A) as X goes
// to 0), so it is not tested there.
#include "environment/library/gamma_integrals.hpp"

#include <array>
#include <cmath>

#include "environment/library/gauss_rules.hpp"


void QVGAMA(double A, double& G, std::int32_t& IERR) {
    if (A < 1e-38) {
        IERR = 1;
        return;
    }
    if (A > 34.0) {
        IERR = 2;
        return;
    }
    IERR = 0;
    double p = 1.0, z = A;
    while (z < 5.0) {
        p *= z;
        z += 1.0;
    }
    const double r = 1.0 / z;
    const double r2 = r * r;
    const double l = (z - 0.5) * std::log(z) - z +
                     r * (0.08333333333333333 +
                          r2 * (-0.002777777777777778 +
                                r2 * (0.0007936507936507937 + r2 * (-0.0005952380952380953 + r2 / 1188.0))));
    G = 2.506628274631 * std::exp(l) / p;
}

void QVGAMI(double A, double X, double& G, std::int32_t& IERR) {
    if (A <= 0.0) {
        IERR = 1;
        return;
    }
    if (X <= 0.0) {
        IERR = 2;
        return;
    }
    const double e = A - 1.0;
    if (X <= 5.0) {
        double t = 1.0, s = 1.0;
        for (std::int32_t k = 1; k <= 200; ++k) {
            t = t * X / (k + A);
            s += t;
            if (std::fabs(t / s) < 1e-4 || t < 1e-35) break;
        }
        double gamma_a = 0.0;
        std::int32_t flag = 0;
        QVGAMA(A, gamma_a, flag);
        if (flag != 0) {
            IERR = flag + 5;
            return;
        }
        IERR = 0;
        G = gamma_a - s * std::exp(A * std::log(X)) * std::exp(-X) / A;
        return;
    }
    const double f = X - e * std::log(X);
    if (f > 85.0 || f < -85.0) {
        G = 0.0;
        IERR = 3;
        return;
    }
    IERR = 0;
    if (X > 25.0) {
        G = std::exp(-f) * (1.0 + e / X + e * (e - 1.0) / (X * X) + e * (e - 1.0) * (e - 2.0) / (X * X * X));
        return;
    }
    const auto& rule = environment::gauss_rule<6, 20>();  // Gauss-Laguerre, weight e^-u
    double s = 0.0;
    for (std::size_t i = 0; i < 20; ++i) {
        const double g = std::log(rule.weight[i]) + e * std::log(rule.node[i] + X);
        if (g > 85.0) {
            G = 0.0;
            IERR = 3;
            return;
        }
        s += std::exp(g);
    }
    G = std::exp(-X) * s;
}
