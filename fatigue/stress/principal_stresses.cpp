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

#include "fatigue/stress/tensor_rotation.hpp"

namespace {
// Both thresholds are single-precision constants widened to double.
const double kScaleFloor = static_cast<double>(1.0e-30f);
const double kComponentFloor = static_cast<double>(1.0e-8f);
}  // namespace

namespace fatigue {

void principal_values(std::span<const double, 6> stress, PrincipalValues& values, std::span<double, 3> principal) {
    double t = 0.0;
    for (double v : stress) t = std::max(t, std::abs(v));
    if (t < kScaleFloor) t = 1.0;
    std::array<double, 6>& s = values.scaled;
    for (std::size_t i = 0; i < 6; ++i) {
        s[i] = stress[i] / t;
        if (std::abs(s[i]) < kComponentFloor) s[i] = 0.0;
    }
    const double a = s[0], b = s[1], c = s[2], d = s[3], e = s[4], f = s[5];
    const double i1 = a + b + c;
    const double i2 = a * (b + c) + b * c - d * d - e * e - f * f;
    const double i3 = a * (b * c - f * f) + e * (2.0 * d * f - b * e) - c * d * d;
    const double v = -i1;
    const double A = (-v * v / 3.0 + i2) / 3.0;
    const double B = ((2.0 / 27.0) * v * v * v - i2 * v / 3.0 - i3) / 2.0;
    const double minus_a3 = -A * A * A;
    double phi = std::numbers::pi / 6.0;
    if (!(minus_a3 < kScaleFloor)) {
        const double x = std::clamp(-B / std::sqrt(minus_a3), -1.0, 1.0);
        phi = std::acos(x) / 3.0;
    }
    const double R = -A >= kScaleFloor ? std::sqrt(-A) : 0.0;
    const double third = i1 / 3.0, p3 = std::numbers::pi / 3.0;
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
