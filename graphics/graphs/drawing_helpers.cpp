// graphics/graphs/drawing_helpers.cpp
//
// Numeric helpers of the drawing library's drawing routines: a strided copy of
// double-precision coordinates, an integer fill, a stable radix sort of non-negative
// keys with their companions (the pick structures), the plane through a point normal
// to a direction (the element drawing), and the range of a strided real vector (the
// curves of a graph). None of them draws or checks through the graphics package.
#include <algorithm>
#include <array>
#include <cmath>

#include "graphics/graphs/graph_module.hpp"

namespace {

std::size_t at(std::int64_t i) { return static_cast<std::size_t>(i); }

// Index (from 0) of element i (from 1) of a strided vector of n elements.
std::int64_t strided(std::int32_t n, std::int32_t i, std::int32_t increment) {
    const std::int64_t first = increment < 0 ? static_cast<std::int64_t>(1 - n) * increment : 0;
    return first + static_cast<std::int64_t>(i - 1) * increment;
}

// One stable counting pass by the hexadecimal digit at the shift.
void distribute(std::span<const std::int32_t> keys, std::span<const std::int32_t> comp, std::span<std::int32_t> out_keys,
                std::span<std::int32_t> out_comp, std::int32_t n, std::uint32_t shift) {
    std::array<std::int32_t, 17> start{};
    for (std::int32_t i = 0; i < n; ++i) ++start[((static_cast<std::uint32_t>(keys[at(i)]) >> shift) & 15u) + 1];
    for (std::size_t d = 1; d < start.size(); ++d) start[d] += start[d - 1];
    for (std::int32_t i = 0; i < n; ++i) {
        const auto d = (static_cast<std::uint32_t>(keys[at(i)]) >> shift) & 15u;
        const auto to = at(start[d]++);
        out_keys[to] = keys[at(i)];
        out_comp[to] = comp[at(i)];
    }
}

}  // namespace

void KTDCPY(std::int32_t n, std::span<const double> x, std::int32_t incx, std::span<double> y, std::int32_t incy) {
    for (std::int32_t i = 1; i <= n; ++i) y[at(strided(n, i, incy))] = x[at(strided(n, i, incx))];
}

void KTISET(std::int32_t n, std::int32_t value, std::span<std::int32_t> array) {
    if (n < 1) return;
    std::fill_n(array.begin(), std::min<std::size_t>(array.size(), at(n)), value);
}

void KTRSRT(std::int32_t n, std::span<std::int32_t> keys, std::span<std::int32_t> companions,
            std::span<std::int32_t> work_keys, std::span<std::int32_t> work_companions, std::int32_t& status) {
    status = 0;
    if (n <= 0) return;
    std::int32_t largest = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        if (keys[at(i)] < 0) {
            status = -1;
            return;
        }
        largest = std::max(largest, keys[at(i)]);
    }
    // Two passes per round, to the work arrays and back, while digits remain.
    std::uint32_t shift = 0;
    do {
        distribute(keys, companions, work_keys, work_companions, n, shift);
        distribute(work_keys, work_companions, keys, companions, n, shift + 4);
        shift += 8;
    } while (shift < 32 && (static_cast<std::uint32_t>(largest) >> shift) != 0);
}

void KTPLAN(std::span<const float, 3> a, std::span<const float, 3> b, float tolerance, bool& flag,
            std::span<float, 4> plane) {
    const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (length >= tolerance && length > 0.0f) {
        flag = true;
        plane[0] = dx / length;
        plane[1] = dy / length;
        plane[2] = dz / length;
        plane[3] = plane[0] * a[0] + plane[1] * a[1] + plane[2] * a[2];
    } else {
        flag = false;
        std::fill(plane.begin(), plane.end(), 0.0f);
    }
}

float KTSMIN(std::int32_t n, std::span<const float> x, std::int32_t increment) {
    if (n <= 0) return 0.0f;
    if (increment < 1) return x[0];
    float v = x[0];
    for (std::int32_t i = 1; i < n; ++i) v = std::min(v, x[at(static_cast<std::int64_t>(i) * increment)]);
    return v;
}

float KTSMAX(std::int32_t n, std::span<const float> x, std::int32_t increment) {
    if (n <= 0) return 0.0f;
    if (increment < 1) return x[0];
    float v = x[0];
    for (std::int32_t i = 1; i < n; ++i) v = std::max(v, x[at(static_cast<std::int64_t>(i) * increment)]);
    return v;
}
