// graphics/graphs/contours.cpp
//
// Contour plots: PLOCON draws the contour lines of a matrix of heights at equally
// spaced levels, the matrix filling the page rectangle of the two axes, with the
// level written along each contour where it fits.
//
// Tracing. The matrix is divided into at most 8 x 8 blocks with the range of their
// defined heights, so that a level only looks at the blocks it passes through. A node
// within a small tolerance of the level is moved off it to its own side, so no piece
// of contour degenerates. Cells are visited block by block, row by row within a
// block; every cell edge that the level crosses and that no contour has passed yet
// starts a contour, which runs from cell to cell through the other crossed edge of
// each cell (a saddle pairs the edges around the corners that differ from the
// centre's side) until it comes back to its start (closed), reaches the border or a
// cell with an undefined node; an open contour is then completed from its start in
// the other direction. Each passed edge is flagged, two bits per node (the edge to
// the right and the edge above), so every piece is traced once.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "graphics/graphs/graph_internal.hpp"
#include "graphics/graphs/graph_module.hpp"
#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/error_reports.hpp"

namespace {

using graphs::graph_state;
using graphs::GraphState;

std::size_t at(std::int64_t i) { return static_cast<std::size_t>(i); }

constexpr float kUndefinedFactor = 0.9f;

// The tracing context of one call.
struct Tracer {
    std::span<const float> m;
    std::int32_t nx = 0, ny = 0;
    std::span<std::int32_t> flags;
    std::span<std::int32_t> points;  // three arrays of d reals each (x, y, running length)
    std::int64_t capacity = 0;
    std::int64_t count = 0;
    float level = 0, tolerance = 0, undefined = 0;
    float x0 = 0, y0 = 0, sx = 0, sy = 0;  // page of node (0, 0) and of one step

    float value(std::int32_t i, std::int32_t j) const { return m[at(i) + at(j) * at(nx)]; }
    bool undefined_node(std::int32_t i, std::int32_t j) const { return value(i, j) >= undefined; }
    float adjusted(std::int32_t i, std::int32_t j) const {
        const float v = value(i, j);
        if (std::fabs(v - level) < tolerance) return v >= level ? level + tolerance : level - tolerance;
        return v;
    }
    std::int32_t sign(std::int32_t i, std::int32_t j) const {
        if (undefined_node(i, j)) return 10;
        return adjusted(i, j) >= level ? 1 : -1;
    }
    // Edge e of node (i, j): 0 to the right (i+1, j), 1 above (i, j+1).
    bool crossed(std::int32_t i, std::int32_t j, std::int32_t e) const {
        const std::int32_t a = sign(i, j), b = e == 0 ? sign(i + 1, j) : sign(i, j + 1);
        return a * b == -1;
    }
    bool flagged(std::int32_t i, std::int32_t j, std::int32_t e) const {
        return ((graphs::internal::node_state(flags, static_cast<std::int64_t>(j) * nx + i) >> e) & 1) != 0;
    }
    void flag(std::int32_t i, std::int32_t j, std::int32_t e) {
        const std::int64_t node = static_cast<std::int64_t>(j) * nx + i;
        graphs::internal::set_node_state(flags, node, graphs::internal::node_state(flags, node) | (1 << e));
    }
    float real(std::int64_t array, std::int64_t k) const {
        return std::bit_cast<float>(points[at(array * capacity + k)]);
    }
    void set_real(std::int64_t array, std::int64_t k, float v) {
        points[at(array * capacity + k)] = std::bit_cast<std::int32_t>(v);
    }
    void store(std::int32_t i, std::int32_t j, std::int32_t e) {
        if (count >= capacity) {
            GRARGN(8);
            G1ERRS(714, static_cast<std::int32_t>(capacity));
        }
        const std::int32_t i2 = e == 0 ? i + 1 : i, j2 = e == 0 ? j : j + 1;
        const float ha = adjusted(i, j), hb = adjusted(i2, j2);
        const float f = (level - ha) / (hb - ha);
        const float xa = x0 + static_cast<float>(i) * sx, ya = y0 + static_cast<float>(j) * sy;
        const float xb = x0 + static_cast<float>(i2) * sx, yb = y0 + static_cast<float>(j2) * sy;
        set_real(0, count, xa + (xb - xa) * f);
        set_real(1, count, ya + (yb - ya) * f);
        ++count;
    }
};

// An edge by its node and direction.
struct Edge {
    std::int32_t i, j, e;
    bool operator==(const Edge&) const = default;
};

// The four edges of cell (ci, cj): bottom, right, top, left.
std::array<Edge, 4> cell_edges(std::int32_t ci, std::int32_t cj) {
    return {Edge{ci, cj, 0}, Edge{ci + 1, cj, 1}, Edge{ci, cj + 1, 0}, Edge{ci, cj, 1}};
}

// The exit edge of the cell entered through the edge, or false when the contour ends.
bool exit_edge(const Tracer& t, std::int32_t ci, std::int32_t cj, const Edge& entry, Edge& out) {
    if (t.undefined_node(ci, cj) || t.undefined_node(ci + 1, cj) || t.undefined_node(ci, cj + 1) ||
        t.undefined_node(ci + 1, cj + 1))
        return false;
    const auto edges = cell_edges(ci, cj);
    std::int32_t entry_index = -1, crossings = 0;
    for (std::int32_t k = 0; k < 4; ++k) {
        if (edges[at(k)] == entry) entry_index = k;
        if (t.crossed(edges[at(k)].i, edges[at(k)].j, edges[at(k)].e)) ++crossings;
    }
    if (entry_index < 0) return false;
    if (crossings == 4) {
        // Corners 0 (ci, cj), 1 (ci+1, cj), 2 (ci+1, cj+1), 3 (ci, cj+1); edge k joins
        // corners k and k+1. The isolated corner of the entry edge is the one whose
        // side differs from the centre's; the exit is its other edge.
        const float mean = (t.value(ci, cj) + t.value(ci + 1, cj) + t.value(ci + 1, cj + 1) + t.value(ci, cj + 1)) / 4.0f;
        const std::int32_t centre = mean >= t.level ? 1 : -1;
        const std::array<std::array<std::int32_t, 2>, 4> corner = {{{ci, cj}, {ci + 1, cj}, {ci + 1, cj + 1}, {ci, cj + 1}}};
        const std::int32_t c0 = entry_index, c1 = (entry_index + 1) % 4;
        const std::int32_t isolated = t.sign(corner[at(c0)][0], corner[at(c0)][1]) != centre ? c0 : c1;
        const std::int32_t other = isolated == c0 ? (entry_index + 3) % 4 : (entry_index + 1) % 4;
        out = edges[at(other)];
        return true;
    }
    for (std::int32_t k = 0; k < 4; ++k) {
        if (k == entry_index) continue;
        if (t.crossed(edges[at(k)].i, edges[at(k)].j, edges[at(k)].e)) {
            out = edges[at(k)];
            return true;
        }
    }
    return false;
}

// The cell on the far side of the edge from the cell (ci, cj); false at the border.
bool across(const Tracer& t, const Edge& edge, std::int32_t ci, std::int32_t cj, std::int32_t& ni, std::int32_t& nj) {
    if (edge.e == 0) {
        ni = edge.i;
        nj = edge.j == cj ? cj - 1 : edge.j;
    } else {
        nj = edge.j;
        ni = edge.i == ci ? ci - 1 : edge.i;
    }
    return ni >= 0 && nj >= 0 && ni < t.nx - 1 && nj < t.ny - 1;
}

// Follows the contour from the start edge into the cell; true when it closed.
bool follow(Tracer& t, const Edge& start, std::int32_t ci, std::int32_t cj) {
    Edge entry = start;
    for (;;) {
        Edge next{};
        if (!exit_edge(t, ci, cj, entry, next)) return false;
        if (next == start) {
            t.store(start.i, start.j, start.e);
            return true;
        }
        if (t.flagged(next.i, next.j, next.e)) return false;
        t.flag(next.i, next.j, next.e);
        t.store(next.i, next.j, next.e);
        std::int32_t ni = 0, nj = 0;
        if (!across(t, next, ci, cj, ni, nj)) return false;
        ci = ni;
        cj = nj;
        entry = next;
    }
}

// The two cells beside an edge (a cell outside the matrix is given as -1).
void cells_of(const Tracer& t, const Edge& edge, std::array<std::array<std::int32_t, 2>, 2>& cells) {
    if (edge.e == 0)
        cells = {{{edge.i, edge.j}, {edge.i, edge.j - 1}}};
    else
        cells = {{{edge.i, edge.j}, {edge.i - 1, edge.j}}};
    for (auto& c : cells)
        if (c[0] < 0 || c[1] < 0 || c[0] >= t.nx - 1 || c[1] >= t.ny - 1) c = {-1, -1};
}

// Text of the level and its page width plus one character height.
struct LevelLabel {
    std::string text;
    float width = 0;
};

LevelLabel level_label(float level, float h) {
    std::int32_t f = 1, w = 1, d = 0;
    NICFMT(level, level, level, f, w, d);
    std::array<char, 30> field{};
    GRNTXT(level, f, w, d, field);
    LevelLabel label;
    std::size_t first = 0;
    while (first < field.size() && field[first] == ' ') ++first;
    label.text.assign(field.data() + first, field.size() - first);
    float length = 0;
    std::int32_t lines = 1;
    graphs::internal::measure_text(label.text, length, lines);
    label.width = length + h;
    return label;
}

// Draws one traced contour with its labels.
void draw_contour(Tracer& t, bool closed, std::int32_t pen, bool labels, bool several_levels, float step, float h,
                  float a4) {
    const GraphState& g = graph_state();
    const std::int64_t n = t.count;
    if (n < 2) return;
    auto X = [&](std::int64_t k) -> float { return t.real(0, k); };
    auto Y = [&](std::int64_t k) -> float { return t.real(1, k); };
    t.set_real(2, 0, 0.0f);
    for (std::int64_t k = 1; k < n; ++k)
        t.set_real(2, k, t.real(2, k - 1) + std::hypot(X(k) - X(k - 1), Y(k) - Y(k - 1)));
    auto R = [&](std::int64_t k) -> float { return t.real(2, k); };
    const float total = R(n - 1);
    if (g.contour_receiver != nullptr) {
        std::vector<float> xs(at(n)), ys(at(n));
        for (std::int64_t k = 0; k < n; ++k) {
            xs[at(k)] = X(k);
            ys[at(k)] = Y(k);
        }
        g.contour_receiver(xs, ys, t.level, closed);
    }
    const std::int32_t draw_pen = pen > 0 ? pen : 0;
    GRPLOT(X(0), Y(0), 0);
    LevelLabel label;
    float M = 0, S = 0, f0 = 0;
    bool labelling = labels;
    if (labelling) {
        label = level_label(t.level, h);
        M = label.width;
        S = std::min(std::max(0.8f - M, M), total);
        f0 = closed ? 0.0f : std::max(0.2f * total - M / 2.0f, M);
    }
    float since = 0.0f;       // running length where the run toward the next label began
    float target = f0;        // run needed before the next label is tried
    const float box_height = h * (a4 + 0.5f);
    for (std::int64_t k = 0; k < n; ++k) {
        if (k > 0) GRPLOT(X(k), Y(k), draw_pen);
        if (!labelling || R(k) - since < target) continue;
        const float left = total - R(k);
        if (left <= (closed ? M : M / 2.0f + f0)) {
            labelling = false;
            continue;
        }
        // Contours lying too close for their labels.
        if (several_levels) {
            const auto ci = std::clamp(static_cast<std::int32_t>((X(k) - t.x0) / t.sx), 0, t.nx - 2);
            const auto cj = std::clamp(static_cast<std::int32_t>((Y(k) - t.y0) / t.sy), 0, t.ny - 2);
            auto component = [&](std::int32_t a1, std::int32_t b1, std::int32_t a2, std::int32_t b2, std::int32_t a3,
                                 std::int32_t b3, std::int32_t a4i, std::int32_t b4, float size) {
                if (t.undefined_node(a1, b1) || t.undefined_node(a2, b2) || t.undefined_node(a3, b3) ||
                    t.undefined_node(a4i, b4))
                    return 0.0f;
                return std::max(std::fabs(t.value(a2, b2) - t.value(a1, b1)), std::fabs(t.value(a4i, b4) - t.value(a3, b3))) /
                       size;
            };
            const float gx = component(ci, cj, ci + 1, cj, ci, cj + 1, ci + 1, cj + 1, std::fabs(t.sx));
            const float gy = component(ci, cj, ci, cj + 1, ci + 1, cj, ci + 1, cj + 1, std::fabs(t.sy));
            const float gradient = std::hypot(gx, gy);
            if (gradient > 0.0f && std::fabs(step) / gradient < box_height) continue;
        }
        // The chord from point k to M further on.
        std::int64_t j = k + 1;
        while (j < n && std::hypot(X(j) - X(k), Y(j) - Y(k)) < M) ++j;
        if (j >= n) {
            labelling = false;
            continue;
        }
        const float chord = std::hypot(X(j) - X(k), Y(j) - Y(k));
        if (chord < 0.95f * (R(j) - R(k))) continue;
        if (!closed && total - R(j) < f0) continue;
        float ex = X(j), ey = Y(j);
        for (int part = 1; part <= 5; ++part) {
            const float f = 0.2f * static_cast<float>(part);
            const float px = X(j - 1) + (X(j) - X(j - 1)) * f, py = Y(j - 1) + (Y(j) - Y(j - 1)) * f;
            if (std::hypot(px - X(k), py - Y(k)) >= M) {
                ex = px;
                ey = py;
                break;
            }
        }
        const float dx = ex - X(k), dy = ey - Y(k);
        const float dl = std::hypot(dx, dy);
        if (dl <= 0.0f) continue;
        ex = X(k) + dx / dl * M;
        ey = Y(k) + dy / dl * M;
        const float mx = 0.5f * (X(k) + ex), my = 0.5f * (Y(k) + ey);
        float angle = std::atan2(dy, dx);
        if (dx < 0.0f) angle += 3.14159265f;
        // The box, widened by half a character height, within the page of the axes.
        const float ux = dx / dl, uy = dy / dl;
        const float hw = M / 2.0f + h / 2.0f, hh = box_height / 2.0f + h / 2.0f;
        bool fits = true;
        for (const float su : {-1.0f, 1.0f})
            for (const float sv : {-1.0f, 1.0f}) {
                const float cx = mx + su * hw * ux - sv * hh * uy, cy = my + su * hw * uy + sv * hh * ux;
                if (cx < g.page_lower[1] || cx > g.page_upper[1] || cy < g.page_lower[2] || cy > g.page_upper[2])
                    fits = false;
            }
        if (!fits) continue;
        // Place it: the line breaks for the label and goes on from the chord's end.
        GRPLOT(mx, my, 0);
        CHROTR(angle);
        TXTOUT(label.text, static_cast<std::int32_t>(label.text.size()));
        GRPLOT(ex, ey, 0);
        GRPLOT(X(j), Y(j), draw_pen);
        since = R(j - 1) + std::hypot(ex - X(j - 1), ey - Y(j - 1));
        target = S;
        k = j;
    }
}

}  // namespace

void graphs::bind_contour_receiver(ContourReceiver bound) { graph_state().contour_receiver = bound; }

void PLOCON(std::span<const float> matrix, std::int32_t nx, std::int32_t ny, float first, float last, float step,
            std::int32_t pen, std::span<std::int32_t> work, std::int32_t work_size) {
    GR3ENT(740);
    GraphState& g = graph_state();
    GRARGN(2);
    nx = G1CHKI(nx, 1, 1000);
    GRARGN(3);
    ny = G1CHKI(ny, 1, 1000);
    if (matrix.size() < static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny)) {
        GRARGN(1);
        G1ERRS(113, nx * ny);
    }
    if (last - first < 0.0f || !((last - first) / step < 1000.0f)) {
        G1ERRS(152, 1000);
        GREXIT();
        return;
    }
    if (nx < 2 || ny < 2) {
        // Nothing to contour: the page placement needs two columns and two rows.
        G1ERRS(732, nx < 2 ? nx : ny);
        GREXIT();
        return;
    }
    const std::int32_t bc = nx / 8 < 4 ? 5 : nx / 8 + 1;
    const std::int32_t br = ny / 8 < 4 ? 5 : ny / 8 + 1;
    const std::int32_t nbx = (nx - 2) / bc + 1, nby = (ny - 2) / br + 1;
    const std::int64_t flag_words = (static_cast<std::int64_t>(nx) * ny + 15) / 16;
    const std::int64_t used = flag_words + 2 * nbx * nby;
    const std::int64_t size = std::min<std::int64_t>(work_size, static_cast<std::int64_t>(work.size()));
    const std::int64_t d = (size - used + 1) / 3;
    if (d < 4) {
        G1ERRS(712, work_size);
        GREXIT();
        return;
    }
    Tracer t;
    t.m = matrix;
    t.nx = nx;
    t.ny = ny;
    t.flags = work.first(at(flag_words));
    std::span<std::int32_t> blocks = work.subspan(at(flag_words), at(2 * nbx * nby));
    t.points = work.subspan(at(used), at(3 * d));
    t.capacity = d;
    t.undefined = kUndefinedFactor * g.undefined;
    t.x0 = g.page_lower[1];
    t.y0 = g.page_lower[2];
    t.sx = (g.page_upper[1] - g.page_lower[1]) / static_cast<float>(nx - 1);
    t.sy = (g.page_upper[2] - g.page_lower[2]) / static_cast<float>(ny - 1);
    PNTC3(g.page_lower[1], g.page_lower[2], 0.0f, 0);

    // The range of each block and of the whole matrix.
    auto block_real = [&](std::int64_t k) { return std::bit_cast<float>(blocks[at(k)]); };
    auto set_block = [&](std::int64_t k, float v) { blocks[at(k)] = std::bit_cast<std::int32_t>(v); };
    float P = 1.0e30f, Q = -1.0e30f;
    for (std::int32_t by = 0; by < nby; ++by) {
        for (std::int32_t bx = 0; bx < nbx; ++bx) {
            float lo = 1.0e30f, hi = -1.0e30f;
            for (std::int32_t j = by * br; j <= std::min(ny - 1, (by + 1) * br); ++j)
                for (std::int32_t i = bx * bc; i <= std::min(nx - 1, (bx + 1) * bc); ++i) {
                    if (t.undefined_node(i, j)) continue;
                    lo = std::min(lo, t.value(i, j));
                    hi = std::max(hi, t.value(i, j));
                }
            set_block(2 * (by * nbx + bx), lo);
            set_block(2 * (by * nbx + bx) + 1, hi);
            P = std::min(P, lo);
            Q = std::max(Q, hi);
        }
    }
    if (!(1.1f * (Q - P) > 0.0f) || Q < first || P > last) {
        GREXIT();
        return;
    }
    t.tolerance = 2.0e-4f * 1.1f * (Q - P);
    graphs::internal::read_text_attributes();
    const float h = g.text[1], a4 = g.text[3];
    const float saved_angle = g.text[7], saved_h = g.text[8], saved_v = g.text[9];
    const bool labels = true;  // label choice -2: labels on, the format chosen per level
    TXTVEC(0.5f, 0.5f * a4);

    std::vector<float> levels;
    for (std::int32_t k = 0; k < 1000; ++k) {
        const float level = first + static_cast<float>(k) * step;
        if (level > Q || level > last + 0.001f * step) break;
        if (level >= P) levels.push_back(level);
    }
    const bool several = levels.size() > 1;
    for (const float level : levels) {
        t.level = level;
        std::fill(t.flags.begin(), t.flags.end(), 0);
        for (std::int32_t by = 0; by < nby; ++by) {
            for (std::int32_t bx = 0; bx < nbx; ++bx) {
                if (block_real(2 * (by * nbx + bx)) > level || block_real(2 * (by * nbx + bx) + 1) < level) continue;
                const std::int32_t jend = by == nby - 1 ? ny - 1 : (by + 1) * br - 1;
                const std::int32_t iend = bx == nbx - 1 ? nx - 1 : (bx + 1) * bc - 1;
                for (std::int32_t j = by * br; j <= jend; ++j) {
                    for (std::int32_t i = bx * bc; i <= iend; ++i) {
                        for (std::int32_t e = 0; e < 2; ++e) {
                            if ((e == 0 && i >= nx - 1) || (e == 1 && j >= ny - 1)) continue;
                            if (!t.crossed(i, j, e) || t.flagged(i, j, e)) continue;
                            const Edge start{i, j, e};
                            std::array<std::array<std::int32_t, 2>, 2> cells{};
                            cells_of(t, start, cells);
                            t.flag(i, j, e);
                            t.count = 0;
                            t.store(i, j, e);
                            bool closed = false;
                            if (cells[0][0] >= 0) closed = follow(t, start, cells[0][0], cells[0][1]);
                            if (!closed && cells[1][0] >= 0) {
                                // Reverse what was traced and go on from the start the other way.
                                for (std::int64_t a = 0, b = t.count - 1; a < b; ++a, --b) {
                                    for (std::int64_t r = 0; r < 2; ++r) {
                                        const float va = t.real(r, a), vb = t.real(r, b);
                                        t.set_real(r, a, vb);
                                        t.set_real(r, b, va);
                                    }
                                }
                                follow(t, start, cells[1][0], cells[1][1]);
                            }
                            draw_contour(t, closed, pen, labels, several, step, h, a4);
                        }
                    }
                }
            }
        }
    }
    CHROTR(saved_angle);
    TXTVEC(saved_h, saved_v);
    GREXIT();
}
