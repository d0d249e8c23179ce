// fatigue/geometry/shell_thickness.cpp
//
// Thick-shell thickness at the stress-point stations.
#include "fatigue/geometry/shell_thickness.hpp"

#include <array>

#include "fatigue/geometry/element_library.hpp"
#include "fatigue/geometry/solid_shapes.hpp"

namespace {

constexpr double kGauss = 0.5773502691896257;  // 1 / sqrt(3)

// Weights of the quadratic triangle at a station: its own corner, the other
// corners, the two mid-sides next to its corner, the opposite mid-side.
constexpr float kOwnCorner = 0.22222225f;
constexpr float kOtherCorner = -0.1111111f;
constexpr float kNearMidSide = 0.44444448f;
constexpr float kFarMidSide = 0.11111112f;

void quadrilateral(std::int32_t kind, std::span<const float> t, std::span<float> result) {
    constexpr std::array<double, 4> xi = {kGauss, -kGauss, kGauss, -kGauss};
    constexpr std::array<double, 4> et = {kGauss, kGauss, -kGauss, -kGauss};
    // Corners first (nodes 1, 3, 5, 7), then the mid-sides (2, 4, 6, 8).
    constexpr std::array<std::size_t, 8> order = {0, 2, 4, 6, 1, 3, 5, 7};
    const std::int32_t count = kind == 2 ? 8 : 4;
    for (std::size_t s = 0; s < 4; ++s) {
        float sum = 0.0f;
        for (std::int32_t k = 1; k <= count; ++k) {
            const double n = kind == 2 ? ElemQuad8Shape(xi[s], et[s], k) : ElemQuad4Shape(xi[s], et[s], k);
            sum += static_cast<float>(n) * t[order[static_cast<std::size_t>(k - 1)]];
        }
        result[s] = sum;
        result[s + 4] = sum;
    }
}

void triangle(std::int32_t kind, std::span<const float> t, std::span<float> result) {
    for (std::size_t s = 0; s < 3; ++s) {
        const std::size_t b = (s + 1) % 3, c = (s + 2) % 3;
        float v = 0.0f;
        if (kind == 2) {
            // Mid-side nodes 4, 5, 6 lie between corners 1-2, 2-3, 3-1: the side
            // opposite corner s is the one between its two other corners.
            const std::size_t far = 3 + b;
            const std::size_t near1 = 3 + s, near2 = 3 + c;
            v = kOwnCorner * t[s] + kOtherCorner * t[b] + kOtherCorner * t[c] +
                kNearMidSide * t[near1] + kFarMidSide * t[far] + kNearMidSide * t[near2];
        } else {
            v = 2.0f / 3.0f * t[s] + 1.0f / 6.0f * (t[b] + t[c]);
        }
        result[s] = v;
        result[s + 3] = v;
    }
}

}  // namespace

void TVGTHK(std::int32_t type, std::int32_t& kind, std::span<const float> thickness,
            std::span<float> result) {
    if (kind != 2) kind = 1;
    if (type == geometry::kSCQS28) quadrilateral(kind, thickness, result);
    if (type == geometry::kSCTS26) triangle(kind, thickness, result);
}
