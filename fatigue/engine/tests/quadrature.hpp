// fatigue/engine/tests/quadrature.hpp
//
// Independent numerics of the engine's tests: adaptive Simpson quadrature, the
// interpolant of squared amplitudes written from its definition (lines or averaged
// quadratics between the frequencies, a power tail beyond the last), the Rayleigh
// damage of a stress process over a bilinear S-N curve, and the phase search of a
// complex scalar on the run's phase grid.
#pragma once
#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <vector>

namespace engine_test {

inline double simpson_step(const std::function<double(double)>& f, double a, double b, double fa, double fm, double fb,
                           double whole, double tol, int depth) {
    const double m = 0.5 * (a + b), flm = f(0.5 * (a + m)), frm = f(0.5 * (m + b));
    const double l = (m - a) / 6.0 * (fa + 4.0 * flm + fm), r = (b - m) / 6.0 * (fm + 4.0 * frm + fb);
    if (depth <= 0 || std::fabs(l + r - whole) <= 15.0 * tol) return l + r + (l + r - whole) / 15.0;
    return simpson_step(f, a, m, fa, flm, fm, l, tol / 2, depth - 1) + simpson_step(f, m, b, fm, frm, fb, r, tol / 2, depth - 1);
}
// Integral of f over [a, b] to about `rel` of its magnitude.
inline double integrate(const std::function<double(double)>& f, double a, double b, double rel) {
    double coarse = 0.0;
    for (int k = 0; k < 64; ++k) coarse += std::fabs(f(a + (b - a) * (k + 0.5) / 64.0));
    coarse *= (b - a) / 64.0;
    const double fa = f(a), fb = f(b), fm = f(0.5 * (a + b));
    return simpson_step(f, a, b, fa, fm, fb, (b - a) / 6.0 * (fa + 4.0 * fm + fb), rel * coarse + 1e-300, 30);
}

inline double lagrange(double x, double xa, double ya, double xb, double yb, double xc, double yc) {
    return ya * (x - xb) * (x - xc) / ((xa - xb) * (xa - xc)) + yb * (x - xa) * (x - xc) / ((xb - xa) * (xb - xc)) +
           yc * (x - xa) * (x - xb) / ((xc - xa) * (xc - xb));
}

// w and y with element 0 the origin.
inline double interpolant(double x, int order, double n, const std::vector<double>& w, const std::vector<double>& y) {
    const std::size_t N = w.size() - 1;
    if (x >= w[N]) {
        if (order == 1) return y[N] * std::pow(w[N] / x, n);
        const double u = std::pow(x, -n);
        return lagrange(u, 0.0, 0.0, std::pow(w[N - 1], -n), y[N - 1], std::pow(w[N], -n), y[N]);
    }
    std::size_t i = 1;
    while (x > w[i]) ++i;
    if (order == 1) return y[i - 1] + (y[i] - y[i - 1]) * (x - w[i - 1]) / (w[i] - w[i - 1]);
    if (i == 1) return lagrange(x, 0.0, 0.0, w[1], y[1], w[2], y[2]);
    if (i == N) return lagrange(x, w[N - 2], y[N - 2], w[N - 1], y[N - 1], w[N], y[N]);
    return 0.5 * (lagrange(x, w[i - 2], y[i - 2], w[i - 1], y[i - 1], w[i], y[i]) +
                  lagrange(x, w[i - 1], y[i - 1], w[i], y[i], w[i + 1], y[i + 1]));
}

// The moment of order K of the interpolant times A w^-l exp(-B w^-n) over (0, inf).
inline double gamma_spectrum_moment(int K, int order, double l, double n, double A, double B, const std::vector<double>& w,
                                    const std::vector<double>& y) {
    const auto f = [&](double x) {
        return x <= 0.0 ? 0.0 : std::pow(x, K) * interpolant(x, order, n, w, y) * A * std::pow(x, -l) * std::exp(-B * std::pow(x, -n));
    };
    const std::size_t N = w.size() - 1;
    double total = 0.0;
    for (std::size_t i = 1; i <= N; ++i) total += integrate(f, w[i - 1], w[i], 1e-12);
    const auto g = [&](double t) { return t <= 0.0 ? 0.0 : f(w[N] / t) * w[N] / (t * t); };
    return total + integrate(g, 0.0, 1.0, 1e-12);
}

// Expected damage over `years` of Rayleigh ranges of a process with moments m0, m2
// over the curve N = a1 S^-m1 above S1, a2 S^-m2 below (log10 a in the units of S).
inline double rayleigh_damage(double m0, double m2, double years, double m1, double loga1, double m2s, double loga2, double S1) {
    if (m0 <= 0.0) return 0.0;
    const double s = 2.0 * std::sqrt(2.0 * m0);
    const auto seg = [s](double m, double loga) {
        return std::function<double(double)>(
            [=](double x) { return std::exp(-x) * std::pow(s, m) * std::pow(x, m / 2.0) / std::pow(10.0, loga); });
    };
    const double x1 = (S1 / s) * (S1 / s);
    const auto pieces = [](const std::function<double(double)>& f, double a, double b) {
        double t = 0.0;
        for (double lo = a; lo < b;) {
            const double hi = std::min(b, lo < 1 ? 1.0 : 2 * lo);
            t += integrate(f, lo, hi, 1e-11);
            lo = hi;
        }
        return t;
    };
    const double d = pieces(seg(m1, loga1), x1, x1 + 200.0) + pieces(seg(m2s, loga2), 0.0, x1);
    return std::sqrt(m2 / m0) / (2.0 * 3.14159265358979323846) * years * 3.1536e7 * d;
}

// The largest |re cos(phi) - im sin(phi)| on the run's phase grid: level 1 at
// (c - 1) h1, c = 1..n1; each later level from the best phase less h(l-1)/2 in
// n(l) + 1 steps of h(l).
inline double grid_amplitude(std::complex<double> z) {
    const int n[5] = {5, 3, 3, 4, 1};
    const double h[5] = {1.2566371, 0.41887903, 0.13962634, 0.034906585, 0.034906585};
    const auto value = [&](double p) { return std::fabs(z.real() * std::cos(p) - z.imag() * std::sin(p)); };
    double best_phase = 0.0, best = -1.0;
    for (int c = 0; c < n[0]; ++c) {
        const double p = c * h[0];
        if (value(p) > best) {
            best = value(p);
            best_phase = p;
        }
    }
    for (int l = 1; l < 5; ++l) {
        const double start = best_phase - h[l - 1] / 2.0;
        for (int c = 0; c <= n[l]; ++c) {
            const double p = start + c * h[l];
            if (value(p) > best) {
                best = value(p);
                best_phase = p;
            }
        }
    }
    return best;
}

}  // namespace engine_test
