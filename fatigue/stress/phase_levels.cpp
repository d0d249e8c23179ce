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

using kernel::Pair;

constexpr double kUnit = 0x1p-53;  // unit roundoff of double precision

// cos(arccos(x) / 3) as a Chebyshev series in u = 2 w - 1, w = sqrt((1 + x) / 2): in w
// the function is analytic on [0, 1] (its branch point lies at w = -1), and 18 terms
// reach the rounding of double precision. The coefficients are formed once, in long
// double, by interpolation at the Chebyshev points.
struct CosineThird {
    static constexpr int kTerms = 18;
    double c[kTerms];
    CosineThird() {
        const long double pi = std::numbers::pi_v<long double>;
        for (int k = 0; k < kTerms; ++k) {
            long double sum = 0.0L;
            for (int j = 0; j < kTerms; ++j) {
                const long double theta = pi * (static_cast<long double>(j) + 0.5L) / kTerms;
                const long double w = 0.5L + 0.5L * std::cos(theta);
                sum += std::cos(2.0L * std::acos(w) / 3.0L) * std::cos(static_cast<long double>(k) * theta);
            }
            c[k] = static_cast<double>((k == 0 ? 1.0L : 2.0L) * sum / kTerms);
        }
    }
};
const CosineThird kCosineThird;

// Bound of |series - cos(arccos(x) / 3)| with the rounding of w, of the series and of
// the library's arccos and cos against which it stands (each within a unit or two).
constexpr double kCosineThirdError = 2.0e-15;

template <typename T>
T cosine_third(T x) {
    const T w = kernel::square_root((x + 1.0) * 0.5);
    const T u = 2.0 * w - 1.0;
    T b1 = kernel::broadcast(0.0, x), b2 = b1;
    for (int k = CosineThird::kTerms - 1; k >= 1; --k) {
        const T b = 2.0 * u * b1 - b2 + kCosineThird.c[k];
        b2 = b1;
        b1 = b;
    }
    return u * b1 - b2 + kCosineThird.c[0];
}

// The real stresses of two phases (lanes) of a complex stress.
void stress_pair(std::span<const float> S, Pair c, Pair s, Pair (&out)[6]) {
    for (std::size_t k = 0; k < 6; ++k) {
        out[k] = static_cast<double>(S[2 * k]) * c - static_cast<double>(S[2 * k + 1]) * s;
    }
}

// The lanes of a block: phases beyond `count` repeat the last one.
template <typename Eval>
void for_pairs(const double* c, const double* s, std::size_t count, double* value, double* bound, Eval&& eval) {
    for (std::size_t m = 0; m < count; m += 2) {
        const std::size_t m2 = m + 1 < count ? m + 1 : m;
        Pair v, b;
        eval(Pair{c[m], c[m2]}, Pair{s[m], s[m2]}, v, b);
        value[m] = v[0];
        bound[m] = b[0];
        if (m + 1 < count) {
            value[m + 1] = v[1];
            bound[m + 1] = b[1];
        }
    }
}

}  // namespace

bool plane_transfer_function(std::span<const float> S) {
    return S.size() >= 12 && S[4] == 0.0f && S[5] == 0.0f && S[8] == 0.0f && S[9] == 0.0f && S[10] == 0.0f &&
           S[11] == 0.0f;
}

void plane_level(std::span<const float> S, const double* c, const double* s, std::size_t count, double* value,
                 double* bound) {
    for_pairs(c, s, count, value, bound, [&](Pair cp, Pair sp, Pair& v, Pair& b) {
        Pair stress[6], scaled[6];
        stress_pair(S, cp, sp, stress);
        const Pair t = kernel::scaled_tensor(stress, scaled);
        v = kernel::plane_largest(scaled) * t;
        b = 1.0e-6 * t;
    });
}

void solid_level(std::span<const float> S, const double* c, const double* s, std::size_t count, double* value,
                 double* bound) {
    static const double cos_sixth_pi = std::cos(std::numbers::pi / 6.0);
    for_pairs(c, s, count, value, bound, [&](Pair cp, Pair sp, Pair& v, Pair& b) {
        Pair stress[6], scaled[6];
        stress_pair(S, cp, sp, stress);
        const auto f = kernel::cubic_form(stress, scaled);
        const Pair g = kernel::choose(f.trigonometric, cosine_third(f.x), kernel::broadcast(cos_sixth_pi, f.x));
        const Pair r1 = 2.0 * f.R * g + f.third;
        v = r1 * f.t;
        // 2R times the series' error, the roundings of 2 R g + third (and of the cubic's
        // choice of the second root where the two meet) and of the products with t,
        // twice over.
        b = 2.0 * (f.t * (2.0 * f.R * kCosineThirdError + 32.0 * kUnit * (kernel::absolute(f.third) + 2.0 * f.R)) +
                   4.0 * kUnit * kernel::absolute(v));
    });
}

double plane_largest_principal(std::span<const double, 6> stress) {
    const double in[6] = {stress[0], stress[1], stress[2], stress[3], stress[4], stress[5]};
    double s[6];
    const double t = kernel::scaled_tensor(in, s);
    return kernel::plane_largest(s) * t;
}

double plane_cubic_bound(std::span<const double, 6> stress) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double in[6] = {stress[0], stress[1], stress[2], stress[3], stress[4], stress[5]};
    double s[6];
    const auto f = kernel::cubic_form(in, s);
    const double value = kernel::plane_largest(s) * f.t;
    const double u = kUnit;
    const double R = f.R;
    // Every scaled plane stress has J2 >= 1/6, so R >= 0.2357 (its largest component is 1).
    if (!(R >= 0.2) || !std::isfinite(value)) return inf;
    // The exact roots of the scaled tensor, from the closed form (each within 4 units):
    // p + r, p - r and 0; their gaps, lowered by their errors.
    const double p = (s[0] + s[1]) * 0.5, q = (s[0] - s[1]) * 0.5, r = std::sqrt(q * q + s[3] * s[3]);
    const double slack = 8.0 * u;
    const double g12 = std::max(2.0 * r - slack, 0.0), g13 = std::max(std::abs(p + r) - slack, 0.0),
                 g23 = std::max(std::abs(p - r) - slack, 0.0);
    const double h12 = 2.0 * r + slack, h13 = std::abs(p + r) + slack, h23 = std::abs(p - r) + slack;
    // 1 - x^2 = prod of squared gaps / (108 R^6), R^2 = sum of squared gaps / 18; and
    // 1 + x >= (1 - x^2) / 2.
    const double r2_hi = (h12 * h12 + h13 * h13 + h23 * h23) / 18.0;
    const double one_plus_x = (g12 * g12 * g13 * g13 * g23 * g23) / (108.0 * r2_hi * r2_hi * r2_hi) / 2.0;
    // Error of the cubic's x from the roundings of its invariants A and B (below 25
    // units each on a scaled tensor), and of its R.
    const double dx = (25.0 / (R * R * R) + 38.0 / (R * R) + 4.0) * u;
    const double dR = 25.0 * u / (2.0 * R) + u;
    // cos(arccos(x) / 3) has slope at most 0.3 / sqrt(1 + x) + 0.15, and is Hoelder
    // continuous with exponent 1/2 and constant 0.5 where x nears -1.
    const double dg = dx <= one_plus_x / 2.0 ? (0.3 * std::sqrt(2.0) / std::sqrt(one_plus_x) + 0.15) * dx
                                             : 0.5 * std::sqrt(dx);
    // Both roots the cubic may take near a double root move by at most twice dg.
    const double scaled = 2.0 * dR + 2.0 * R * (4.0 * u + 2.0 * dg) + 9.0 * u + 2.0 * u * (2.0 * R + std::abs(f.third));
    return 2.0 * (f.t * scaled + 2.0 * u * std::abs(value));
}

}  // namespace fatigue
