// fatigue/stress/phase_levels.cpp
//
// Level evaluations of the phase search on pairs of phases, through the kernels that
// TVPRIN itself runs (principal_kernel.hpp), and the bounds that let the search trust
// them.
#include "fatigue/stress/phase_levels.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "fatigue/stress/principal_kernel.hpp"

namespace fatigue {

namespace {

constexpr double kUnit = 0x1p-53;  // unit roundoff of double precision

// cos(arccos(x) / 3) as a polynomial in u = 2 w - 1, w = sqrt((1 + x) / 2): in w the
// function is analytic on [0, 1] (its branch point lies at w = -1), and the
// Chebyshev interpolant of 14 terms is within 3e-13 of it. The interpolant is formed
// once, in long double, at the Chebyshev points and turned into powers of u (whose
// coefficients fall off as (2 / 5.8)^k, so the powers lose nothing), summed by
// Estrin's scheme: few dependent steps.
struct CosineThird {
    static constexpr int kTerms = 14;
    double a[kTerms];
    CosineThird() {
        const long double pi = std::numbers::pi_v<long double>;
        long double c[kTerms];
        for (int k = 0; k < kTerms; ++k) {
            long double sum = 0.0L;
            for (int j = 0; j < kTerms; ++j) {
                const long double theta = pi * (static_cast<long double>(j) + 0.5L) / kTerms;
                const long double w = 0.5L + 0.5L * std::cos(theta);
                sum += std::cos(2.0L * std::acos(w) / 3.0L) * std::cos(static_cast<long double>(k) * theta);
            }
            c[k] = (k == 0 ? 1.0L : 2.0L) * sum / kTerms;
        }
        // Powers of u: T_k = 2 u T_(k-1) - T_(k-2).
        long double t0[kTerms] = {1.0L}, t1[kTerms] = {0.0L, 1.0L}, power[kTerms] = {};
        for (int i = 0; i < kTerms; ++i) power[i] = c[0] * t0[i] + (kTerms > 1 ? c[1] * t1[i] : 0.0L);
        for (int k = 2; k < kTerms; ++k) {
            long double t2[kTerms] = {};
            for (int i = 0; i < kTerms; ++i) t2[i] = (i > 0 ? 2.0L * t1[i - 1] : 0.0L) - t0[i];
            for (int i = 0; i < kTerms; ++i) {
                power[i] += c[k] * t2[i];
                t0[i] = t1[i];
                t1[i] = t2[i];
            }
        }
        for (int i = 0; i < kTerms; ++i) a[i] = static_cast<double>(power[i]);
    }
};
const CosineThird kCosineThird;

// Bound of |polynomial - cos(arccos(x) / 3)|: the interpolation error, the rounding
// of w and of the sum, and the error of the library's arccos and cos against which it
// stands (a unit or two each), with a wide margin.
constexpr double kCosineThirdError = 1.0e-12;

template <typename T>
T cosine_third(T x) {
    const T w = kernel::square_root((x + 1.0) * 0.5);
    const T u = 2.0 * w - 1.0;
    const double* a = kCosineThird.a;
    const T u2 = u * u, u4 = u2 * u2, u8 = u4 * u4;
    const T q0 = a[0] + a[1] * u, q1 = a[2] + a[3] * u, q2 = a[4] + a[5] * u, q3 = a[6] + a[7] * u,
            q4 = a[8] + a[9] * u, q5 = a[10] + a[11] * u, q6 = a[12] + a[13] * u;
    const T r0 = q0 + q1 * u2, r1 = q2 + q3 * u2, r2 = q4 + q5 * u2;
    const T s0 = r0 + r1 * u4, s1 = r2 + q6 * u4;
    return s0 + s1 * u8;
}
static_assert(CosineThird::kTerms == 14, "cosine_third sums 14 terms");

using kernel::Pair;

inline Pair splat(double v) { return Pair{v, v}; }
inline Pair load_pair(const double* p) { return Pair{p[0], p[1]}; }
inline Pair maximum(Pair a, Pair b) {
#if defined(__SSE2__)
    return (Pair)_mm_max_pd((__m128d)a, (__m128d)b);
#else
    return Pair{a[0] > b[0] ? a[0] : b[0], a[1] > b[1] ? a[1] : b[1]};
#endif
}
inline Pair clamp_unit(Pair x) {
    return kernel::choose(x < splat(-1.0), splat(-1.0), kernel::choose(splat(1.0) < x, splat(1.0), x));
}

// The real and imaginary parts of the six components, each in both lanes.
struct Components {
    Pair re[6], im[6];
    explicit Components(std::span<const float> S) {
        for (std::size_t k = 0; k < 6; ++k) {
            re[k] = splat(S[2 * k]);
            im[k] = splat(S[2 * k + 1]);
        }
    }
};

}  // namespace

void plane_level(std::span<const float> S, const double* c, const double* s, std::size_t count, double* value,
                 double* bound) {
    // On the stress itself: scaling it as TVPRIN does would change the value by a few
    // units in the last place, and its floor (components below 1e-8 t set to 0) by less
    // than 3e-8 t, both far inside the bound. Below TVPRIN's scale floor (where it
    // scales by 1 and floors every component) the bound is infinite; a value that is
    // not finite makes it a NaN (v - v), so that nothing is decided on it.
    const Components k(S);
    const Pair inf = splat(std::numeric_limits<double>::infinity());
    for (std::size_t m = 0; m < count; m += 2) {
        const Pair cp = load_pair(c + m), sp = load_pair(s + m);
        const Pair x0 = k.re[0] * cp - k.im[0] * sp, x1 = k.re[1] * cp - k.im[1] * sp, x3 = k.re[3] * cp - k.im[3] * sp;
        const Pair t = maximum(maximum(kernel::absolute(x0), kernel::absolute(x1)), kernel::absolute(x3));
        const Pair p = (x0 + x1) * 0.5, q = (x0 - x1) * 0.5;
        const Pair v1 = p + kernel::square_root(q * q + x3 * x3);
        const Pair v = kernel::choose(v1 < splat(0.0), splat(0.0), v1);
        const Pair b = kernel::choose(t < splat(1.0e-29), inf, 1.0e-6 * t) + (v1 - v1);
        value[m] = v[0];
        value[m + 1] = v[1];
        bound[m] = b[0];
        bound[m + 1] = b[1];
    }
}

void solid_level(std::span<const float> S, const double* c, const double* s, std::size_t count, double* value,
                 double* bound) {
    // The invariants of the stress itself (one division), the largest root
    // m + 2 R cos(arccos(x) / 3) with x = J3 / (2 R^3), the cosine from the series. The
    // bound holds where R is at least 0.05 t: both this form and the cubic are then
    // within 1e-6 t of the exact root (their worst is near a double root, where the
    // angle is ill-conditioned); lanes of smaller R, or of a value that is not finite,
    // get no bound (the close form decides them).
    const Components k(S);
    const Pair inf = splat(std::numeric_limits<double>::infinity());
    for (std::size_t m = 0; m < count; m += 2) {
        const Pair cp = load_pair(c + m), sp = load_pair(s + m);
        Pair x[6];
        for (std::size_t i = 0; i < 6; ++i) x[i] = k.re[i] * cp - k.im[i] * sp;
        Pair t = kernel::absolute(x[0]);
        for (std::size_t i = 1; i < 6; ++i) t = maximum(t, kernel::absolute(x[i]));
        const Pair mean = (x[0] + x[1] + x[2]) * (1.0 / 3.0);
        const Pair da = x[0] - mean, db = x[1] - mean, dc = x[2] - mean, d = x[3], e = x[4], f = x[5];
        const Pair J2 = 0.5 * (da * da + db * db + dc * dc) + d * d + e * e + f * f;
        const Pair J3 = da * (db * dc - f * f) - d * (d * dc - f * e) + e * (d * f - db * e);
        const Pair R = kernel::square_root(J2 * (1.0 / 3.0));
        const Pair q = clamp_unit(J3 / (2.0 * R * R * R));
        const Pair v = mean + 2.0 * R * cosine_third(q);
        const Pair b = kernel::choose(R >= 0.05 * t, 4.0e-6 * t, inf) + (v - v);
        value[m] = v[0];
        value[m + 1] = v[1];
        bound[m] = b[0];
        bound[m + 1] = b[1];
    }
}

bool plane_transfer_function(std::span<const float> S) {
    return S.size() >= 12 && S[4] == 0.0f && S[5] == 0.0f && S[8] == 0.0f && S[9] == 0.0f && S[10] == 0.0f &&
           S[11] == 0.0f;
}

void close_value(std::span<const double, 6> stress, double& value, double& bound) {
    static const double cos_sixth_pi = std::cos(std::numbers::pi / 6.0);
    const double in[6] = {stress[0], stress[1], stress[2], stress[3], stress[4], stress[5]};
    double scaled[6];
    const auto f = kernel::cubic_form(in, scaled);
    const double g = f.trigonometric ? cosine_third(f.x) : cos_sixth_pi;
    value = (2.0 * f.R * g + f.third) * f.t;
    // 2R times the series' error, the roundings of 2 R g + third (and of the cubic's
    // choice of the second root where the two meet) and of the products with t, twice
    // over: the cubic's x, R and third are these to the last bit.
    bound = 2.0 * (f.t * (2.0 * f.R * kCosineThirdError + 32.0 * kUnit * (std::abs(f.third) + 2.0 * f.R)) +
                   4.0 * kUnit * std::abs(value));
    if (!std::isfinite(value)) bound = std::numeric_limits<double>::infinity();
}

}  // namespace fatigue
