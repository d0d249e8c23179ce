// fatigue/stress/principal_stresses.cpp
//
// TVPRIN solves the characteristic cubic of the scaled tensor by the trigonometric
// method and takes the directions from TVPrincipalDirections; TVSTPS weights a
// stress range by the sign of the static stress it rides on.
#include "fatigue/stress/principal_stresses.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "fatigue/stress/principal_kernel.hpp"
#include "fatigue/stress/tensor_rotation.hpp"

namespace fatigue {

namespace {

// The common first part of principal_values and largest_principal: the scaled tensor
// (s), its scale (t) and the trigonometric form of the roots of its characteristic
// cubic, r = third + 2 R cos(phi + shift). Both callers run this one routine (and the
// level evaluations of the phase search its kernel), so the largest root is the same
// to the last bit whichever of them forms it.
struct CubicForm {
    double t = 1.0, R = 0.0, third = 0.0, phi = 0.0;
};

inline CubicForm cubic_form(std::span<const double, 6> stress, std::array<double, 6>& s) {
    const double in[6] = {stress[0], stress[1], stress[2], stress[3], stress[4], stress[5]};
    double out[6];
    const auto terms = kernel::cubic_form(in, out);
    for (std::size_t i = 0; i < 6; ++i) s[i] = out[i];
    CubicForm f;
    f.t = terms.t;
    f.R = terms.R;
    f.third = terms.third;
    f.phi = terms.trigonometric ? std::acos(terms.x) / 3.0 : std::numbers::pi / 6.0;
    return f;
}

}  // namespace

void principal_values(std::span<const double, 6> stress, PrincipalValues& values, std::span<double, 3> principal) {
    const CubicForm f = cubic_form(stress, values.scaled);
    const double R = f.R, phi = f.phi, third = f.third, t = f.t, p3 = std::numbers::pi / 3.0;
    double r1 = 2.0 * R * std::cos(phi) + third;
    double r2 = -2.0 * R * std::cos(phi + p3) + third;
    double r3 = -2.0 * R * std::cos(phi - p3) + third;
    if (r1 < r2) std::swap(r1, r2);
    if (r1 < r3) std::swap(r1, r3);
    if (r2 < r3) std::swap(r2, r3);
    values.lambda = {r1, r2, r3};
    values.scale = t;
    principal[0] = r1 * t;
    principal[1] = r2 * t;
    principal[2] = r3 * t;
}

double largest_principal(std::span<const double, 6> stress) {
    std::array<double, 6> s;
    const CubicForm f = cubic_form(stress, s);
    const double R = f.R, phi = f.phi, third = f.third, p3 = std::numbers::pi / 3.0;
    // The root at phi - pi/3 never exceeds the one at phi (2 R cos(phi) >= 0 >=
    // -2 R cos(phi - pi/3) for phi in [0, pi/3], and rounding keeps the order). The
    // root at phi + pi/3 can exceed it only where the two meet, at phi = pi/3: below
    // pi/3 - 1e-6 the two cosines differ by more than 1.7e-6, far beyond their
    // rounding, so the sorted first root is the root at phi.
    double r1 = 2.0 * R * std::cos(phi) + third;
    if (phi > p3 - 1.0e-6) {
        const double r2 = -2.0 * R * std::cos(phi + p3) + third;
        if (r1 < r2) r1 = r2;
    }
    return r1 * f.t;
}

bool first_principal_within(std::span<const double, 6> stress, double T) {
    // The bounds are relative to the largest component t, where every entry scaled by
    // t is at most 1 and the roots at most 3 in magnitude (the work is done unscaled,
    // with the bounds scaled by t, t^2 and t^3). The margin delta t covers, with a wide
    // reserve, what separates principal_values' first root from the exact largest
    // eigenvalue: the components it sets to zero below 1e-8 t (3e-8 t at most), its
    // rounding, and the trigonometric form's loss near a double root (about
    // sqrt(eps / R) t in all, below 5e-7 t for R >= 0.1 t; R the deviatoric radius
    // sqrt(J2 / 3)). Nearer to hydrostatic no answer is given.
    constexpr double kDelta = 1.0e-5;
    constexpr double kPolynomialError = 1.0e-11;  // bound of the rounding of p and p' here
    if (!(T > 0.0)) return false;
    double t = 0.0;
    for (double v : stress) t = std::max(t, std::abs(v));
    if (!(t >= 1.0e-90) || !(t <= 1.0e90)) return false;
    const double a = stress[0], b = stress[1], c = stress[2], d = stress[3], e = stress[4], f = stress[5];
    const double upper = T - kDelta * t;
    if (!(upper > 0.0)) return false;
    // Every eigenvalue lies within the Frobenius norm (and so does the first root of
    // the trigonometric form: |mean| + 2 R <= the norm).
    const double frobenius2 = a * a + b * b + c * c + 2.0 * (d * d + e * e + f * f);
    if (frobenius2 * (1.0 + 1.0e-12) < upper * upper) return true;
    const double third = (a + b + c) * (1.0 / 3.0);
    const double six_j2 = (a - b) * (a - b) + (b - c) * (b - c) + (c - a) * (c - a) + 6.0 * (d * d + e * e + f * f);
    if (!(six_j2 >= 0.18 * t * t)) return false;  // R^2 = J2 / 3 >= 0.01 t^2
    // p(x) = det(x I - S): for x at or above the mean (the inflection), p(x) > 0 and
    // p'(x) > 0 together mean x lies above the largest eigenvalue; p(x) < 0 anywhere
    // means x lies below it.
    const double p_error = kPolynomialError * t * t * t, dp_error = kPolynomialError * t * t;
    auto p = [&](double x) {
        const double xa = x - a, xb = x - b, xc = x - c;
        return xa * (xb * xc - f * f) - d * (d * xc + e * f) - e * (d * f + e * xb);
    };
    auto dp = [&](double x) {
        const double xa = x - a, xb = x - b, xc = x - c;
        return xb * xc - f * f + xa * xc - e * e + xa * xb - d * d;
    };
    if (!(upper > third + 1.0e-9 * t) || !(p(upper) > p_error) || !(dp(upper) > dp_error)) return false;
    const double lower = -upper;
    return third > lower + 1.0e-9 * t || p(lower) < -p_error;
}

void principal_directions(const PrincipalValues& values, std::span<double, 9> directions) {
    const auto& s = values.scaled;
    std::array<double, 9> S = {s[0], s[3], s[4], s[3], s[1], s[5], s[4], s[5], s[2]};
    TVPrincipalDirections(S, values.lambda, directions);
}

}  // namespace fatigue

void TVPRIN(std::span<const double, 6> stress, std::span<double, 3> principal, std::span<double, 9> directions) {
    fatigue::PrincipalValues values;
    fatigue::principal_values(stress, values, principal);
    fatigue::principal_directions(values, directions);
}

void TVSTPS(std::span<const float, 6> staticStress, float stressRange, float compressionWeight, float tensionWeight,
            float& factor) {
    std::array<double, 6> s{};
    for (std::size_t i = 0; i < 6; ++i) s[i] = staticStress[i];
    std::array<double, 3> p{};
    std::array<double, 9> dirs{};
    TVPRIN(s, p, dirs);
    double S = p[0];
    for (std::size_t k = 1; k < 3; ++k) {
        if (std::abs(p[k]) > std::abs(S)) S = p[k];
    }
    const double half = stressRange / 2.0f;
    const double lower = std::min(S - half, 0.0), upper = std::max(S + half, 0.0);
    const double total = std::abs(lower) + upper;
    factor = total > 0.0 ? static_cast<float>((tensionWeight * upper + compressionWeight * std::abs(lower)) / total)
                         : 1.0f;
}
