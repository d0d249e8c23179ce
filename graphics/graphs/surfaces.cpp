// graphics/graphs/surfaces.cpp
//
// Surface plots with hidden-line removal: PLOMA3 draws a matrix of heights as a mesh
// of lines along its rows and columns seen from the view of view3d.cpp, M3GRID draws
// grid lines on the walls of the surrounding box, M3LIN draws a line in the surface's
// space with the same hidden-line test, and M3TRN makes the view current for a
// caller's own 3-D points.
//
// Visibility. Every point is classified by following the straight line from it
// toward the eye: where that line crosses a grid line of the matrix (x = x_i or
// y = y_j) its height is compared with the surface's height there (linear between the
// two neighbouring nodes, an undefined node counting as the z lower limit), and at
// the point itself with the bilinear height of its cell. A point whose line passes
// both above and below the surface is hidden (state 0); otherwise it is visible from
// below (state 2) when the line passed below anywhere, else from above (state 1).
// Crossings within 0.01 of a grid step of the point are not compared (the point's own
// grid line). A segment is drawn through the transition table of its end states and
// the line mode; where the state changes along it, ten bisection steps find the
// change. When the walls block, a border grid line crossed within the z range counts
// as passing below a surface (the line meets the wall); wall blocking 1 makes the
// selected walls that face the eye block.
//
// The node states live in the caller's work array, two bits per node, so that M3GRID
// and M3LIN can follow the PLOMA3 of the same surface. All drawing goes through the
// final view matrix, which puts the surface in the page box its axes are drawn on.
#include <algorithm>
#include <array>
#include <cmath>

#include "graphics/graphs/graph_internal.hpp"
#include "graphics/graphs/graph_module.hpp"
#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/error_reports.hpp"
#include "graphics/kernel/transformations.hpp"

namespace {

using graphs::graph_state;
using graphs::GraphState;
using graphs::ThreeDState;
using graphs::internal::node_state;
using graphs::internal::set_node_state;

std::size_t at(std::int64_t i) { return static_cast<std::size_t>(i); }

using Point = std::array<float, 3>;

// The surface of the call: its matrix and its node states.
struct Surface {
    std::span<const float> matrix;
    std::int32_t nx = 0, ny = 0;
    std::span<std::int32_t> work;
};

// Action for (new state b, previous state c, line mode m).
constexpr std::int32_t kTransition[3][3][3] = {
    {{0, 0, 0}, {1, 1, 0}, {2, 0, 2}},
    {{1, 1, 0}, {3, 3, 0}, {-2, 1, 2}},
    {{2, 0, 2}, {-1, 1, 2}, {3, 0, 3}},
};

float height(const Surface& s, std::int32_t i, std::int32_t j) {
    const float v = s.matrix[at(i) + at(j) * at(s.nx)];
    const ThreeDState& t = graph_state().three;
    return v >= graph_state().undefined ? t.zlow : v;
}

// Cell index (from 0) of a coordinate, within 0..n-2.
std::int32_t cell(float v, float lower, float reciprocal, std::int32_t n) {
    const auto c = static_cast<std::int32_t>(std::floor((v - lower) * reciprocal));
    return std::clamp(c, 0, n - 2);
}

float surface_height(const Surface& s, float x, float y) {
    const ThreeDState& t = graph_state().three;
    const std::int32_t i = cell(x, t.xmin, t.rdx, s.nx), j = cell(y, t.ymin, t.rdy, s.ny);
    const float u = (x - (t.xmin + static_cast<float>(i) * t.dx)) * t.rdx;
    const float v = (y - (t.ymin + static_cast<float>(j) * t.dy)) * t.rdy;
    const float a = height(s, i, j) + (height(s, i, j + 1) - height(s, i, j)) * v;
    const float b = height(s, i + 1, j) + (height(s, i + 1, j + 1) - height(s, i + 1, j)) * v;
    return a + (b - a) * u;
}

// Compares the line's height with the surface's along one family of grid lines.
void walk(const Surface& s, const Point& p, const Point& d, bool along_x, bool& above, bool& below) {
    const ThreeDState& t = graph_state().three;
    const std::int32_t axis = along_x ? 0 : 1;
    const float delta = d[at(axis)];
    if (std::fabs(delta) <= 1.0e-6f) return;
    const float lower = along_x ? t.xmin : t.ymin, step = along_x ? t.dx : t.dy;
    const std::int32_t n = along_x ? s.nx : s.ny;
    const float limit_t = t.parallel || t.eye[3] <= 0.0f ? 1.0e30f : 1.0f / t.eye[3];
    const float position = (p[at(axis)] - lower) / step;
    std::int32_t i = delta > 0.0f ? static_cast<std::int32_t>(std::floor(position)) + 1
                                  : static_cast<std::int32_t>(std::ceil(position)) - 1;
    for (i = std::clamp(i, -1, n); i >= 0 && i < n; i += delta > 0.0f ? 1 : -1) {
        const float gx = lower + static_cast<float>(i) * step;
        if (std::fabs(gx - p[at(axis)]) < 0.01f * step) continue;
        const float tt = (gx - p[at(axis)]) / delta;
        if (tt <= 0.0f) continue;
        if (tt > limit_t) break;
        const float other = p[at(1 - axis)] + tt * d[at(1 - axis)];
        const float olow = along_x ? t.ymin : t.xmin, ohigh = along_x ? t.ymax : t.xmax;
        if (other < olow - 1.0e-6f * (ohigh - olow) || other > ohigh + 1.0e-6f * (ohigh - olow)) break;
        const float h = p[2] + tt * d[2];
        if ((d[2] > 0.0f && h > t.zhigh) || (d[2] < 0.0f && h < t.zlow)) break;
        const float ostep = along_x ? t.dy : t.dx;
        const std::int32_t on = along_x ? s.ny : s.nx;
        const std::int32_t j = cell(other, olow, 1.0f / ostep, on);
        const float f = (other - (olow + static_cast<float>(j) * ostep)) / ostep;
        const float h0 = along_x ? height(s, i, j) : height(s, j, i);
        const float h1 = along_x ? height(s, i, j + 1) : height(s, j + 1, i);
        const float sh = h0 + (h1 - h0) * f;
        if (h > sh + t.ztol) above = true;
        if (h < sh - t.ztol) below = true;
        if (t.walls_block && (i == 0 || i == n - 1)) {
            const std::int32_t wall = along_x ? (i == 0 ? 1 : 2) : (i == 0 ? 3 : 4);
            if (t.blocking_wall[at(wall)] && h >= t.zlow && h <= t.zhigh) below = true;
        }
    }
}

std::int32_t classify(const Surface& s, const Point& p) {
    const ThreeDState& t = graph_state().three;
    Point d{};
    for (std::size_t k = 0; k < 3; ++k) d[k] = t.eye[k] - t.eye[3] * p[k];
    bool above = false, below = false;
    const float sh = surface_height(s, p[0], p[1]);
    if (p[2] > sh + t.ztol) above = true;
    if (p[2] < sh - t.ztol) below = true;
    walk(s, p, d, true, above, below);
    walk(s, p, d, false, above, below);
    if (above && below) return 0;
    return below ? 2 : 1;
}

void line_to(const Point& p, std::int32_t pen) { PNTC3(p[0], p[1], p[2], pen); }

Point mix(const Point& a, const Point& b, float f) {
    return {a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f, a[2] + (b[2] - a[2]) * f};
}

// The point where the state changes on a-b, a keeping its state.
Point crossing(const Surface& s, const Point& a, const Point& b, std::int32_t state_a) {
    float lo = 0.0f, hi = 1.0f;
    for (int k = 0; k < 10; ++k) {
        const float mid = 0.5f * (lo + hi);
        if (classify(s, mix(a, b, mid)) == state_a)
            lo = mid;
        else
            hi = mid;
    }
    return mix(a, b, 0.5f * (lo + hi));
}

// State of a new point: the stored state of a node where it still holds.
std::int32_t state_of(const Surface& s, const Point& n) {
    const ThreeDState& t = graph_state().three;
    const float fi = (n[0] - t.xmin) * t.rdx, fj = (n[1] - t.ymin) * t.rdy;
    const float ri = std::round(fi), rj = std::round(fj);
    if (std::fabs(fi - ri) < 1.0e-4f && std::fabs(fj - rj) < 1.0e-4f && ri >= 0 && rj >= 0 && ri < static_cast<float>(s.nx) &&
        rj < static_cast<float>(s.ny) &&
        static_cast<std::size_t>((static_cast<std::int64_t>(rj) * s.nx + static_cast<std::int64_t>(ri)) / 16) <
            s.work.size()) {
        const auto i = static_cast<std::int32_t>(ri), j = static_cast<std::int32_t>(rj);
        const float h = height(s, i, j);
        const std::int32_t stored = node_state(s.work, static_cast<std::int64_t>(j) * s.nx + i);
        const float scale = std::max(std::fabs(h), std::fabs(t.zhigh - t.zlow));
        if (std::fabs(n[2] - h) <= 1.0e-5f * scale) return stored;
        if (stored == (n[2] > h ? 1 : 2)) return stored;
    }
    return classify(s, n);
}

// The hidden-line segment routine: from the previous point to n with the pen.
void segment(const Surface& s, const Point& n, std::int32_t pen) {
    ThreeDState& t = graph_state().three;
    if (!t.hidden_lines) {
        line_to(n, pen);
        t.previous = n;
        return;
    }
    const std::int32_t b = state_of(s, n);
    const std::int32_t c = t.previous_state;
    const Point r = t.previous;
    if (pen == 0) {
        if (b == 1 || b == 2) line_to(n, 0);
    } else {
        const std::int32_t action = kTransition[b][c][std::clamp(t.line_mode, 0, 2)];
        if (action == 0) {
            line_to(n, 0);
        } else if (action == 3) {
            line_to(n, pen);
        } else if (action > 0) {
            if (action == b) {
                line_to(crossing(s, n, r, b), 0);
                line_to(n, pen);
            } else {
                line_to(crossing(s, r, n, c), pen);
            }
        } else {
            // Two crossings: the part in the previous point's state first, then the
            // part in the new point's state.
            line_to(crossing(s, r, n, c), pen);
            line_to(crossing(s, n, r, b), 0);
            line_to(n, pen);
        }
    }
    t.previous = n;
    t.previous_state = b;
}

// One mesh line along a row (along_x) or a column, in the given direction.
void mesh_line(const Surface& s, std::int32_t fixed, bool along_x, bool forward, std::int32_t pen) {
    const ThreeDState& t = graph_state().three;
    const std::int32_t n = along_x ? s.nx : s.ny;
    auto node = [&](std::int32_t k) { return along_x ? std::array<std::int32_t, 2>{k, fixed} : std::array<std::int32_t, 2>{fixed, k}; };
    auto position = [&](std::int32_t k, float z) {
        const auto ij = node(k);
        return Point{t.xmin + static_cast<float>(ij[0]) * t.dx, t.ymin + static_cast<float>(ij[1]) * t.dy, z};
    };
    auto value = [&](std::int32_t k) {
        const auto ij = node(k);
        return s.matrix[at(ij[0]) + at(ij[1]) * at(s.nx)];
    };
    const float undefined = graph_state().undefined;
    std::int32_t k = forward ? 0 : n - 1;
    const std::int32_t stride = forward ? 1 : -1;
    segment(s, position(k, value(k) < undefined ? value(k) : t.zlow), 0);
    for (std::int32_t step = 1; step < n; ++step) {
        const std::int32_t next = k + stride;
        const float a = value(k), b = value(next);
        const bool da = a < undefined, db = b < undefined;
        if (da && db) {
            segment(s, position(next, b), pen);
        } else if (da) {
            segment(s, position(k, t.zlow), pen);
            segment(s, position(next, t.zlow), pen);
        } else if (db) {
            segment(s, position(next, t.zlow), pen);
            segment(s, position(next, b), pen);
        } else {
            segment(s, position(next, t.zlow), pen);
        }
        k = next;
    }
}

void compose_view() {
    ThreeDState& t = graph_state().three;
    if (!t.view_valid) GR3VEW();
    BGNTRN();
    MODTRN(0);
    COMP(t.final_view);
}

// A line in the surface's space cut at the grid lines (M3LIN's work).
void surface_line(const Surface& s, const Point& to, std::int32_t pen) {
    ThreeDState& t = graph_state().three;
    if (pen == 0 || pen == 2 || !t.hidden_lines) {
        segment(s, to, pen);
        return;
    }
    const Point from = t.previous;
    std::vector<float> cuts = {0.0f, 1.0f};
    for (std::int32_t axis = 0; axis < 2; ++axis) {
        const float a = from[at(axis)], b = to[at(axis)];
        if (a == b) continue;
        const float lower = axis == 0 ? t.xmin : t.ymin, step = axis == 0 ? t.dx : t.dy;
        const std::int32_t n = axis == 0 ? s.nx : s.ny;
        for (std::int32_t i = 0; i < n; ++i) {
            const float f = (lower + static_cast<float>(i) * step - a) / (b - a);
            if (f > 0.0f && f < 1.0f) cuts.push_back(f);
        }
    }
    std::sort(cuts.begin(), cuts.end());
    const float length = std::sqrt((to[0] - from[0]) * (to[0] - from[0]) + (to[1] - from[1]) * (to[1] - from[1]) +
                                   (to[2] - from[2]) * (to[2] - from[2]));
    const float per_x = std::fabs(to[0] - from[0]) > 0.0f ? length * t.dx / std::fabs(to[0] - from[0]) : 1.0e30f;
    const float per_y = std::fabs(to[1] - from[1]) > 0.0f ? length * t.dy / std::fabs(to[1] - from[1]) : 1.0e30f;
    const float per_step = std::min(per_x, per_y);
    for (std::size_t k = 1; k < cuts.size(); ++k) {
        const Point end = mix(from, to, cuts[k]);
        const Point begin = mix(from, to, cuts[k - 1]);
        const std::int32_t before = t.previous_state;
        const std::int32_t after = classify(s, end);
        if (before == after || per_step >= 1.0e29f) {
            segment(s, end, pen);
            continue;
        }
        const float piece = length * (cuts[k] - cuts[k - 1]);
        const std::int32_t parts =
            std::min(10, 1 + static_cast<std::int32_t>(std::trunc(10.0f * piece / per_step)));
        for (std::int32_t p = 1; p <= parts; ++p)
            segment(s, mix(begin, end, static_cast<float>(p) / static_cast<float>(parts)), pen);
    }
}

// M3GRID and M3LIN follow the PLOMA3 of the same surface: its matrix and its node
// states (a programming error otherwise, which ends the program).
void check_surface(std::span<const float> matrix, std::int32_t nx, std::span<const std::int32_t> work) {
    const ThreeDState& t = graph_state().three;
    const auto nodes = static_cast<std::size_t>(std::max(nx, 0)) * static_cast<std::size_t>(std::max(t.ny, 0));
    if (!t.surface_present || nx != t.nx || matrix.size() < nodes || work.size() < (nodes + 15) / 16) {
        GRARGN(7);
        G1ERRS(113, nx);
    }
}

}  // namespace

void PLOMA3(std::span<const float> matrix, std::int32_t nx, std::int32_t ny, float xmin, float xmax, float ymin,
            float ymax, std::span<std::int32_t> work, std::int32_t work_size) {
    GR3ENT(700);
    GraphState& g = graph_state();
    ThreeDState& t = g.three;
    GRARGN(2);
    nx = G1CHKI(nx, 2, 1000);
    GRARGN(3);
    ny = G1CHKI(ny, 2, 1000);
    if (!(xmin < xmax)) {
        GRARGN(4);
        G1ERRS(114, 0);
    }
    if (!(ymin < ymax)) {
        GRARGN(6);
        G1ERRS(114, 0);
    }
    if (matrix.size() < static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny)) {
        GRARGN(1);
        G1ERRS(114, nx * ny);
    }
    const std::int32_t needed = (nx * ny + 15) / 16;
    if (work_size < needed || static_cast<std::int64_t>(work.size()) < needed) {
        GRARGN(9);
        G1ERRS(714, needed);
    }
    t.xmin = xmin;
    t.xmax = xmax;
    t.ymin = ymin;
    t.ymax = ymax;
    t.nx = nx;
    t.ny = ny;
    t.dx = (xmax - xmin) / static_cast<float>(nx - 1);
    t.dy = (ymax - ymin) / static_cast<float>(ny - 1);
    t.rdx = 1.0f / t.dx;
    t.rdy = 1.0f / t.dy;
    if (!g.value_changed[1]) {
        g.value_lower[1] = xmin;
        g.value_upper[1] = xmax;
        g.defined[1] = true;
    }
    if (!g.value_changed[2]) {
        g.value_lower[2] = ymin;
        g.value_upper[2] = ymax;
        g.defined[2] = true;
    }
    if (g.value_changed[3]) {
        t.zlow = g.value_lower[3];
        t.zhigh = g.value_upper[3];
        t.zstep = g.step[3];
    } else {
        float f = 1.0e30f, e = -1.0e30f;
        for (std::int64_t k = 0; k < static_cast<std::int64_t>(nx) * ny; ++k) {
            const float v = matrix[at(k)];
            if (v >= g.undefined) continue;
            f = std::min(f, v);
            e = std::max(e, v);
        }
        if (f > e) f = e = 0.0f;  // no defined height: the floor at 0
        if (e - f < g.tolerance) e = std::max(1.001f * f, f + 0.001f * (xmax - xmin));
        float lo = 0, hi = 0, step = 0;
        NICLAB(f, e, 5, lo, hi, step);
        g.value_lower[3] = lo;
        g.value_upper[3] = hi;
        g.step[3] = step;
        g.defined[3] = true;
        t.zlow = lo;
        t.zhigh = hi;
        t.zstep = step;
        for (std::size_t k = 1; k <= 2; ++k) {
            if (g.value_changed[k]) continue;
            float l = 0, u = 0, st = 0;
            NICLAB(g.value_lower[k], g.value_upper[k], 5, l, u, st);
            g.step[k] = st;
        }
    }
    t.ztol = 1.0e-4f * (t.zhigh - t.zlow);
    GR3VEW();
    t.hidden_lines = true;
    t.line_mode = 0;
    BGNTRN();
    MODTRN(0);
    COMP(t.final_view);
    const Surface s{matrix, nx, ny, work};
    for (std::int32_t j = 0; j < ny; ++j) {
        for (std::int32_t i = 0; i < nx; ++i) {
            const float v = matrix[at(i) + at(j) * at(nx)];
            const Point p = {xmin + static_cast<float>(i) * t.dx, ymin + static_cast<float>(j) * t.dy,
                             v < g.undefined ? v : t.zlow};
            set_node_state(work, static_cast<std::int64_t>(j) * nx + i, classify(s, p));
        }
    }
    t.previous_state = 0;
    for (std::int32_t j = 0; j < ny; ++j) mesh_line(s, j, true, j % 2 == 0, t.surface_pen);
    for (std::int32_t i = 0; i < nx; ++i) mesh_line(s, i, false, i % 2 == 0, t.surface_pen);
    ENDTRN();
    t.surface_present = true;
    GREXIT();
}

void M3TRN() {
    GR3ENT(706);
    ThreeDState& t = graph_state().three;
    if (!t.view_valid) GR3VEW();
    MODTRN(0);
    COMP(t.final_view);
    GREXIT();
}

void M3LIN(float x, float y, float z, std::int32_t pen, std::span<const float> matrix, std::int32_t nx,
           std::span<std::int32_t> work) {
    GR3ENT(708);
    ThreeDState& t = graph_state().three;
    check_surface(matrix, nx, work);
    const Surface s{matrix, nx, t.ny, work};
    compose_view();
    surface_line(s, {x, y, z}, pen);
    ENDTRN();
    GREXIT();
}

void M3GRID(std::int32_t options, std::int32_t x_subdivisions, std::int32_t y_subdivisions,
            std::int32_t z_subdivisions, std::int32_t line_mode, std::int32_t wall_blocking,
            std::span<const float> matrix, std::int32_t nx, std::span<std::int32_t> work) {
    GR3ENT(713);
    GraphState& g = graph_state();
    ThreeDState& t = g.three;
    GRARGN(1);
    options = G1CHKI(options, 0, 127);
    std::array<std::int32_t, 4> sub = {0, x_subdivisions, y_subdivisions, z_subdivisions};
    for (std::int32_t k = 1; k <= 3; ++k) {
        GRARGN(k + 1);
        sub[at(k)] = G1CHKI(sub[at(k)], -100, 100);
    }
    GRARGN(5);
    line_mode = G1CHKI(line_mode, 0, 2);
    GRARGN(6);
    wall_blocking = G1CHKI(wall_blocking, 0, 2);
    check_surface(matrix, nx, work);
    if (!t.view_valid) GR3VEW();
    // Walls: 1 x = xmin, 2 x = xmax, 3 y = ymin, 4 y = ymax.
    std::array<bool, 5> selected{};
    for (std::int32_t w = 1; w <= 4; ++w) selected[at(w)] = (options & (1 << (w - 1))) != 0;
    if ((options & 15) == 0) selected = {false, true, true, true, true};
    const std::array<float, 4> scale = {0.0f, t.view_scale_set[1] ? t.view_scale[1] : 1.0f,
                                        t.view_scale_set[2] ? t.view_scale[2] : 1.0f, 1.0f};
    auto eye_offset = [&](std::int32_t j, float v) { return scale[at(j)] * (t.eye[at(j - 1)] - v * t.eye[3]); };
    std::array<bool, 5> faces_eye{};
    faces_eye[1] = eye_offset(1, t.xmin) < 0.0f;
    faces_eye[2] = eye_offset(1, t.xmax) > 0.0f;
    faces_eye[3] = eye_offset(2, t.ymin) < 0.0f;
    faces_eye[4] = eye_offset(2, t.ymax) > 0.0f;
    for (std::int32_t w = 1; w <= 4; ++w) {
        if ((options & 32) != 0 && faces_eye[at(w)]) selected[at(w)] = false;
        if ((options & 64) != 0 && !faces_eye[at(w)]) selected[at(w)] = false;
    }
    const std::int32_t saved_mode = t.line_mode;
    const bool saved_block = t.walls_block;
    const std::array<bool, 5> saved_walls = t.blocking_wall;
    t.line_mode = line_mode;
    t.walls_block = wall_blocking != 0;
    for (std::int32_t w = 1; w <= 4; ++w)
        t.blocking_wall[at(w)] = wall_blocking == 2 || (wall_blocking == 1 && selected[at(w)] && faces_eye[at(w)]);
    if (wall_blocking == 1) {
        bool any = false;
        for (std::int32_t w = 1; w <= 4; ++w) any = any || t.blocking_wall[at(w)];
        t.walls_block = any;
    }
    const Surface s{matrix, nx, t.ny, work};
    compose_view();
    const float zlo = g.value_lower[3], zhi = g.value_upper[3];
    for (std::int32_t k = 1; k <= 3; ++k) {
        const std::int32_t sk = sub[at(k)];
        const float lo = g.value_lower[at(k)], up = g.value_upper[at(k)], step = g.step[at(k)];
        if (sk == 0 || !(step > 0.0f) || !(up > lo)) continue;
        std::vector<float> values;
        float multiple = (std::ceil(lo / step - 0.001f) - 1.0f) * step;
        bool done = false;
        for (std::int32_t guard = 0; !done && guard < 100000; ++guard, multiple += step) {
            const std::int32_t count = std::abs(sk);
            for (std::int32_t c = 0; c < count; ++c) {
                const float v = sk > 0 ? multiple + static_cast<float>(c) * step / static_cast<float>(sk)
                                       : multiple + step * std::log10(1.0f + static_cast<float>(c) * 9.0f /
                                                                                 static_cast<float>(count));
                if (v > up + 1.0e-6f) {
                    done = true;
                    break;
                }
                if (v >= lo - 1.0e-6f) values.push_back(v);
            }
        }
        bool forward = true;
        for (const float v : values) {
            if (k == 1 || k == 2) {
                // Vertical lines on the walls across the other horizontal direction.
                for (std::int32_t w = k == 1 ? 3 : 1; w <= (k == 1 ? 4 : 2); ++w) {
                    if (!selected[at(w)]) continue;
                    const float fixed = (w == 1) ? t.xmin : (w == 2) ? t.xmax : (w == 3) ? t.ymin : t.ymax;
                    const Point a = k == 1 ? Point{v, fixed, forward ? zlo : zhi} : Point{fixed, v, forward ? zlo : zhi};
                    const Point b = k == 1 ? Point{v, fixed, forward ? zhi : zlo} : Point{fixed, v, forward ? zhi : zlo};
                    segment(s, a, 0);
                    segment(s, b, 1);
                    forward = !forward;
                }
            } else {
                for (std::int32_t w = 1; w <= 4; ++w) {
                    if (!selected[at(w)]) continue;
                    Point a{}, b{};
                    if (w <= 2) {
                        const float x = w == 1 ? t.xmin : t.xmax;
                        a = {x, forward ? t.ymin : t.ymax, v};
                        b = {x, forward ? t.ymax : t.ymin, v};
                    } else {
                        const float y = w == 3 ? t.ymin : t.ymax;
                        a = {forward ? t.xmin : t.xmax, y, v};
                        b = {forward ? t.xmax : t.xmin, y, v};
                    }
                    surface_line(s, a, 0);
                    surface_line(s, b, 1);
                    forward = !forward;
                }
            }
        }
    }
    ENDTRN();
    t.line_mode = saved_mode;
    t.walls_block = saved_block;
    t.blocking_wall = saved_walls;
    GREXIT();
}
