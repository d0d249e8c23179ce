// graphics/graphs/surface_matrices.cpp
//
// Regular matrices of heights for the surface and contour plots: IRRMAT interpolates
// a grid with irregular spacing bilinearly (positions outside the input range are
// extrapolated from the end intervals), PTSMAT spreads scattered points over the
// nodes of a window around each point by inverse-distance weighting (a node that no
// point reaches is undefined). The matrix is column-major with leading dimension mx;
// element (i, j) lies at x = xmin + (i - 1) dx, y = ymin + (j - 1) dy.
//
// Both check their sizes and the rectangle before any division (error 11, severity
// 3): at least 2 columns and rows of output, for IRRMAT at least 2 input values per
// direction, strictly increasing, a rectangle that is not empty, and arrays as long
// as the sizes say. The drawing
// library checks the user's data before it gets here.
#include <algorithm>
#include <cmath>

#include "graphics/graphs/graph_module.hpp"
#include "graphics/kernel/error_reports.hpp"

namespace {

using graphs::graph_state;

std::size_t at(std::int64_t i) { return static_cast<std::size_t>(i); }

void require(bool good, std::int32_t argument, std::int32_t value) {
    if (good) return;
    GRARGN(argument);
    G1ERRS(113, value);
}

bool increasing(std::span<const float> v, std::int32_t n) {
    for (std::int32_t i = 1; i < n; ++i)
        if (!(v[at(i)] > v[at(i - 1)])) return false;
    return true;
}

// The input interval (1-based) of each of the m output positions from lower in steps d.
void assign_intervals(std::span<const float> v, std::int32_t nv, float lower, float d, std::int32_t m,
                      std::span<std::int32_t> out) {
    out[0] = 1;
    std::int32_t assigned = 1, i = 1;
    float u = lower + d;
    while (assigned < m - 1) {
        if (u < v[at(i)] || i + 1 == nv) {
            out[at(assigned)] = i;
            ++assigned;
            u += d;
        } else {
            ++i;
        }
    }
    out[at(m - 1)] = nv - 1;
}

}  // namespace

void IRRMAT(std::span<const float> x, std::int32_t nx, std::span<const float> y, std::int32_t ny,
            std::span<const float> z, std::span<float> matrix, std::int32_t mx, std::int32_t my,
            std::span<std::int32_t> work, float xmin, float xmax, float ymin, float ymax) {
    GR3ENT(731);
    require(nx >= 2 && increasing(x, nx), 2, nx);
    require(ny >= 2 && increasing(y, ny), 4, ny);
    require(mx >= 2, 7, mx);
    require(my >= 2, 8, my);
    require(xmin < xmax, 10, 0);
    require(ymin < ymax, 12, 0);
    // Arrays shorter than their sizes say are a programming error too.
    require(x.size() >= static_cast<std::size_t>(nx) && y.size() >= static_cast<std::size_t>(ny) &&
                z.size() >= at(nx) * at(ny), 5, nx * ny);
    require(matrix.size() >= at(mx) * at(my), 6, mx * my);
    require(work.size() >= at(mx) + at(my), 9, mx + my);
    const float dx = (xmax - xmin) / static_cast<float>(mx - 1);
    const float dy = (ymax - ymin) / static_cast<float>(my - 1);
    assign_intervals(x, nx, xmin, dx, mx, work.first(at(mx)));
    assign_intervals(y, ny, ymin, dy, my, work.subspan(at(mx), at(my)));
    auto zat = [&](std::int32_t i, std::int32_t j) { return z[at(i - 1) + at(j - 1) * at(nx)]; };
    for (std::int32_t r = 1; r <= my; ++r) {
        const std::int32_t j = work[at(mx + r - 1)];
        const float v = ymin + static_cast<float>(r - 1) * dy;
        const float t = (v - y[at(j - 1)]) / (y[at(j)] - y[at(j - 1)]);
        for (std::int32_t c = 1; c <= mx; ++c) {
            const std::int32_t i = work[at(c - 1)];
            const float u = xmin + static_cast<float>(c - 1) * dx;
            const float s = (u - x[at(i - 1)]) / (x[at(i)] - x[at(i - 1)]);
            const float a = zat(i, j) + (zat(i, j + 1) - zat(i, j)) * t;
            const float b = zat(i + 1, j) + (zat(i + 1, j + 1) - zat(i + 1, j)) * t;
            matrix[at(c - 1) + at(r - 1) * at(mx)] = a + (b - a) * s;
        }
    }
    GREXIT();
}

void PTSMAT(std::span<const float> x, std::span<const float> y, std::span<const float> z, std::int32_t n,
            std::span<float> matrix, std::int32_t mx, std::int32_t my, std::span<float> work, float xmin,
            float xmax, float ymin, float ymax) {
    GR3ENT(730);
    require(mx >= 2, 6, mx);
    require(my >= 2, 7, my);
    require(xmin < xmax, 9, 0);
    require(ymin < ymax, 11, 0);
    require(x.size() >= at(std::max(n, 0)) && y.size() >= at(std::max(n, 0)) && z.size() >= at(std::max(n, 0)), 4, n);
    require(matrix.size() >= at(mx) * at(my), 5, mx * my);
    require(work.size() >= at(mx) * at(my), 8, mx * my);
    const graphs::ThreeDState& t = graph_state().three;
    const float undefined = graph_state().undefined;
    const float dx = (xmax - xmin) / static_cast<float>(mx - 1);
    const float dy = (ymax - ymin) / static_cast<float>(my - 1);
    const std::size_t size = at(mx) * at(my);
    std::fill_n(matrix.begin(), size, 0.0f);
    std::fill_n(work.begin(), size, 0.0f);
    for (std::int32_t k = 0; k < n; ++k) {
        const float zk = z[at(k)];
        if (zk >= undefined) continue;
        const auto cx = static_cast<std::int32_t>(std::trunc((x[at(k)] - xmin) / dx));
        const auto cy = static_cast<std::int32_t>(std::trunc((y[at(k)] - ymin) / dy));
        const std::int32_t i0 = std::max(1, cx - t.window_half_x + 2), i1 = std::min(mx, cx + t.window_half_x + 1);
        const std::int32_t j0 = std::max(1, cy - t.window_half_y + 2), j1 = std::min(my, cy + t.window_half_y + 1);
        for (std::int32_t j = j0; j <= j1; ++j) {
            for (std::int32_t i = i0; i <= i1; ++i) {
                const float gx = (xmin + static_cast<float>(i - 1) * dx - x[at(k)]) / dx;
                const float gy = (ymin + static_cast<float>(j - 1) * dy - y[at(k)]) / dy;
                const float d = std::sqrt(gx * gx + gy * gy);
                const float w = d < 0.005f ? 1000000.0f : 1.0f / std::pow(d, t.distance_power);
                const std::size_t e = at(i - 1) + at(j - 1) * at(mx);
                work[e] += w;
                matrix[e] += w * zk;
            }
        }
    }
    for (std::size_t e = 0; e < size; ++e) matrix[e] = work[e] != 0.0f ? matrix[e] / work[e] : undefined;
    GREXIT();
}
