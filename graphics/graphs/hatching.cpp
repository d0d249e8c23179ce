// graphics/graphs/hatching.cpp
//
// Polygon hatching: families of parallel line segments clipped to a polygon of one
// or more rings (pie segments with a label box left free, bars, legend boxes, filled
// marker symbols and arrow heads). The polygon is turned so that the hatch lines are
// horizontal; each scan line collects its crossings with every edge of every ring,
// sorts them and draws the pieces between the 1st and 2nd, 3rd and 4th crossing, and
// so on, left to right, scan line after scan line from the bottom up. An edge crosses
// a scan line when the line separates its end points, an end point on the line
// counting as above it, so a line along a lower edge is not drawn and one along an
// upper edge is. Only the scan lines that cross the package's window are made, so a
// polygon far larger than the window costs the window's lines, not the polygon's; the
// loop stops when the user interrupts.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "graphics/graphs/graph_internal.hpp"
#include "graphics/graphs/graph_module.hpp"
#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/package_state.hpp"

namespace {

using graphs::graph_state;

constexpr std::int32_t kMaxCrossings = 40;

// The angle modulo pi, in (-pi/2, pi/2].
float fold_angle(float a) {
    const float pi = std::numbers::pi_v<float>;
    a = std::fmod(a, pi);
    if (a > pi / 2.0f) a -= pi;
    if (a <= -pi / 2.0f) a += pi;
    return a;
}

// Scan lines between polls of the user's interrupt.
constexpr std::int64_t kPollEvery = 512;

// The window corners in local (reference-centred) coordinates, or none when the
// points pass through a transformation first (the window then bounds nothing here).
struct LocalWindow {
    bool known = false;
    std::array<float, 4> x{}, y{};
};

LocalWindow local_window(float rx, float ry) {
    const ZelgPackageState& z = graphics::zelg_state();
    LocalWindow w;
    if (z.transformActive != kZelgFalse || z.windowKind == 0 || z.clipEnabled == kZelgFalse) return w;
    w.known = true;
    w.x = {z.window[0] - rx, z.window[1] - rx, z.window[1] - rx, z.window[0] - rx};
    w.y = {z.window[2] - ry, z.window[2] - ry, z.window[3] - ry, z.window[3] - ry};
    return w;
}

// One family of hatch lines on the polygon in local (reference-centred) coordinates.
std::int32_t hatch_family(const std::vector<float>& px, const std::vector<float>& py,
                          const std::vector<std::pair<std::int32_t, std::int32_t>>& rings, float spacing,
                          float angle, std::int32_t lines, float width, float rx, float ry, std::int32_t pen) {
    const float a = fold_angle(angle);
    const bool turn = std::fabs(a) > 0.001f;
    // An angle of pi/2 turns exactly, so that a line along a vertical edge stays on it.
    const float c = std::fabs(std::cos(a)) < 1.0e-7f ? 0.0f : std::cos(a), s = std::sin(a);
    std::vector<float> x(px.size()), y(py.size());
    for (std::size_t i = 0; i < px.size(); ++i) {
        // Turned by -a, so that the hatch lines become horizontal.
        x[i] = turn ? px[i] * c + py[i] * s : px[i];
        y[i] = turn ? -px[i] * s + py[i] * c : py[i];
    }
    if (x.empty()) return 0;
    float ymin = *std::min_element(y.begin(), y.end());
    float ymax = *std::max_element(y.begin(), y.end());
    const LocalWindow window = local_window(rx, ry);
    if (window.known) {
        // The scan lines that cross the window, turned as the polygon is.
        float wmin = 0.0f, wmax = 0.0f;
        for (std::size_t i = 0; i < 4; ++i) {
            const float wy = turn ? -window.x[i] * s + window.y[i] * c : window.y[i];
            wmin = i == 0 ? wy : std::min(wmin, wy);
            wmax = i == 0 ? wy : std::max(wmax, wy);
        }
        ymin = std::max(ymin, wmin - spacing);
        ymax = std::min(ymax, wmax + spacing);
        if (!(ymin <= ymax)) return 0;
    }
    std::int64_t made = 0;
    std::vector<float> cross;
    cross.reserve(kMaxCrossings + 2);
    for (std::int32_t l = 0; l < lines; ++l) {
        const float o = lines < 2 ? 0.0f
                                  : -width * spacing / 2.0f +
                                        static_cast<float>(l) * width * spacing / static_cast<float>(lines - 1);
        const auto j0 = static_cast<std::int64_t>(std::ceil((ymin - o) / spacing));
        const auto j1 = static_cast<std::int64_t>(std::floor((ymax - o) / spacing));
        for (std::int64_t j = j0; j <= j1; ++j) {
            if (++made % kPollEvery == 0 && graphs::drawing_interrupted()) return 0;
            const float yl = o + static_cast<float>(j) * spacing;
            cross.clear();
            for (const auto& [first, last] : rings) {
                for (std::int32_t i = first; i <= last; ++i) {
                    const std::int32_t k = i == last ? first : i + 1;
                    const float y1 = y[static_cast<std::size_t>(i)], y2 = y[static_cast<std::size_t>(k)];
                    if ((y1 >= yl) == (y2 >= yl)) continue;
                    const float x1 = x[static_cast<std::size_t>(i)], x2 = x[static_cast<std::size_t>(k)];
                    if (static_cast<std::int32_t>(cross.size()) >= kMaxCrossings) return -1;
                    cross.push_back(x1 + (yl - y1) * (x2 - x1) / (y2 - y1));
                }
            }
            if (cross.size() % 2 != 0) return -2;
            std::sort(cross.begin(), cross.end());
            for (std::size_t p = 0; p + 1 < cross.size(); p += 2) {
                if (cross[p + 1] - cross[p] <= 1.0e-6f * spacing) continue;  // a touch, nothing to draw
                std::array<float, 2> sx{}, sy{};
                for (std::size_t e = 0; e < 2; ++e) {
                    const float lx = cross[p + e];
                    sx[e] = (turn ? lx * c - yl * s : lx) + rx;
                    sy[e] = (turn ? lx * s + yl * c : yl) + ry;
                }
                GRPOLY(sx, sy, 2, false, pen);
            }
        }
    }
    return 0;
}

}  // namespace

void HACREP(std::int32_t lines, float width, std::int32_t lines2, float width2) {
    GRENTR(689);
    GRARGN(1);
    lines = G1CHKI(lines, 1, 9);
    GRARGN(3);
    lines2 = G1CHKI(lines2, 0, 9);
    graphs::GraphState& g = graph_state();
    g.hatch_lines = lines;
    g.hatch_width = lines != 1 ? width : 0.0f;
    g.hatch_lines2 = lines2;
    g.hatch_width2 = lines2 >= 2 ? width2 : 0.0f;
    GREXIT();
}

std::int32_t GRHACH(std::span<float> x, std::span<float> y, std::int32_t n, std::span<const std::int32_t> ring_starts,
                    std::int32_t extra_rings, float reference_x, float reference_y, float spacing, float angle,
                    std::int32_t pen) {
    if (n < 2 || !(spacing > 0.0f)) return 0;
    const graphs::GraphState& g = graph_state();
    const auto count = static_cast<std::size_t>(n);
    // Rings: the first from point 1, each extra ring from its start (1-based).
    std::vector<std::pair<std::int32_t, std::int32_t>> rings;
    std::int32_t start = 0;
    for (std::int32_t r = 0; r < extra_rings && static_cast<std::size_t>(r) < ring_starts.size(); ++r) {
        const std::int32_t next = ring_starts[static_cast<std::size_t>(r)] - 1;
        if (next - 1 > start) rings.emplace_back(start, next - 1);
        start = next;
    }
    if (n - 1 > start) rings.emplace_back(start, n - 1);
    // The polygon with the reference point as origin (the caller's arrays stay as given).
    std::vector<float> px(count), py(count);
    for (std::size_t i = 0; i < count; ++i) {
        px[i] = x[i] - reference_x;
        py[i] = y[i] - reference_y;
    }
    std::int32_t status =
        hatch_family(px, py, rings, spacing, angle, g.hatch_lines, g.hatch_width, reference_x, reference_y, pen);
    if (status == 0 && g.hatch_lines2 > 0)
        status = hatch_family(px, py, rings, spacing, angle + std::numbers::pi_v<float> / 2.0f, g.hatch_lines2,
                              g.hatch_width2, reference_x, reference_y, pen);
    return status;
}

void graphs::internal::fill_area(const Fill& fill, std::span<float> x, std::span<float> y, std::int32_t n,
                                 std::span<const std::int32_t> ring_starts, std::int32_t extra_rings) {
    if (fill.kind == Fill::Kind::kHatch) {
        const float rx = fill.reference_first_point ? x[0] : fill.reference_x;
        const float ry = fill.reference_first_point ? y[0] : fill.reference_y;
        // The status tells where the hatching stopped; the area is outlined either way.
        (void)GRHACH(x, y, n, ring_starts, extra_rings, rx, ry, fill.spacing, fill.angle, 1);
    } else if (fill.kind == Fill::Kind::kPolygon) {
        std::int32_t outer = n;
        if (extra_rings > 0 && !ring_starts.empty()) outer = std::min(n, ring_starts[0] - 1);
        if (outer >= 3) PLYTBR(x, y, outer, fill.code);
    }
}
