// graphics/graphs/curves.cpp
//
// The data-plotting layer of the graph module: a table of values drawn against the
// two current axes as a polyline, as marker symbols or as bars (outlined, hatched or
// filled), and the coordinate services the other graph routines use: millimetres in
// a coordinate system, plot to page and back, and the undefined value. Undefined
// values (at or above 1.0E30) are skipped: a polyline breaks there, a marker or a bar
// with an undefined coordinate is not drawn. Curves, markers and bars are clipped to
// the box of the two current axes (their page limits): a graph with fixed axis limits
// shows the part of its data that lies between them and leaves the labels, titles
// and frame round the axes clear.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "graphics/graphs/graph_internal.hpp"
#include "graphics/graphs/graph_module.hpp"
#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/error_reports.hpp"
#include "graphics/kernel/transformations.hpp"

namespace {

using graphs::graph_state;
using graphs::GraphState;
using graphs::internal::Fill;

std::size_t at(std::int32_t i) { return static_cast<std::size_t>(i); }

// A stroke of a base symbol in symbol units (80 units = the marker size).
struct Stroke {
    bool closed;
    std::vector<std::array<std::int8_t, 2>> points;
};

const std::array<std::vector<Stroke>, 25>& base_symbols() {
    static const std::array<std::vector<Stroke>, 25> symbols = {{
        {{true, {{-20, -20}, {-20, 20}, {20, 20}, {20, -20}}}},
        {{true, {{-34, -20}, {34, -20}, {0, 40}}}},
        {{true, {{-40, -40}, {40, -40}, {40, 40}, {-40, 40}}}},
        {{true, {{0, -40}, {40, 0}, {0, 40}, {-40, 0}}}},
        {{true, {{-37, -15}, {-28, -28}, {-15, -37}, {0, -40}, {15, -37}, {28, -28}, {37, -15}, {40, 0},
                 {37, 15}, {28, 28}, {15, 37}, {0, 40}, {-15, 37}, {-28, 28}, {-37, 15}, {-40, 0}}}},
        {{true, {{0, -25}, {40, 0}, {0, 25}, {-40, 0}}}},
        {{true, {{25, 0}, {0, 40}, {-25, 0}}}},
        {{false, {{0, -40}, {0, 40}}}, {false, {{-40, 0}, {40, 0}}}},
        {{false, {{-40, -40}, {40, 40}}}, {false, {{-40, 40}, {40, -40}}}},
        {{false, {{-34, -20}, {0, 0}, {34, -20}}}, {false, {{0, 0}, {0, 40}}}},
        {{false, {{-20, -20}, {20, 20}}}, {false, {{-20, 20}, {20, -20}}}},
        {{false, {{-28, -28}, {28, 28}}}, {false, {{-28, 28}, {28, -28}}}},
        {{false, {{-40, 0}, {40, 0}}}, {false, {{0, 25}, {0, -25}}}},
        {{true, {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}}},
        {{true, {{23, 0}, {0, 40}, {-23, 0}}}},
        {{true, {{-23, 0}, {-34, -20}, {34, -20}, {23, 0}}}},
        {{true, {{40, 0}, {40, 40}, {-40, 40}, {-40, 0}}}},
        {{true, {{-40, -40}, {40, -40}, {0, 0}, {40, 40}, {-40, 40}, {0, 0}}}},
        {{true, {{28, 28}, {15, 37}, {0, 40}, {-15, 37}, {-28, 28}, {0, 0}, {-28, -28}, {-15, -37}, {0, -40},
                 {15, -37}, {28, -28}, {0, 0}}}},
        {{true, {{-34, -20}, {0, -20}, {0, 40}}}},
        {{true, {{0, -20}, {34, -20}, {0, 40}}}},
        {{true, {{40, 0}, {0, 25}, {-40, 0}}}},
        {{true, {{40, 0}, {0, 40}, {-40, 0}}}},
        {{true, {{40, 0}, {37, 15}, {28, 28}, {15, 37}, {0, 40}, {-15, 37}, {-28, 28}, {-37, 15}, {-40, 0}}}},
        {},
    }};
    return symbols;
}

// Code of each shape 0..89: first component div 100, second mod 100.
constexpr std::array<std::int16_t, 90> kShapeCodes = {
    0,    1,    51,   7,    8,    2,    3,    4,    708,  703,  700,  901,  5951, 1205, 3730, 702,  703,  704,
    904,  5904, 800,  901,  5951, 5,    30,   802,  1003, 1104, 104,  5104, 1300, 1301, 1351, 1305, 1330, 1302,
    1303, 1304, 504,  3004, 0,    1,    51,   5,    30,   2,    3,    4,    1702, 4202, 0,    1401, 6551, 2105,
    630,  1602, 2203, 2304, 1804, 4304, 0,    1501, 6451, 7105, 5630, 6602, 7203, 7304, 104,  5104, 0,    1901,
    7051, 8105, 9630, 9102, 9703, 9804, 504,  3004, 0,    2001, 6951, 3105, 4630, 4102, 4703, 4804, 502,  3002};

float page_per_mm() {
    float x = 1.0f, y = 1.0f;
    MMLENG("PAGE", x, y, 4);
    return x;
}

// The page rectangle of a bar (counter-clockwise from the lower left).
void bar_rectangle(std::int32_t kind, float p, float b, float v, float w, std::array<float, 4>& rx,
                   std::array<float, 4>& ry) {
    if (kind == 1) {
        rx = {p - w / 2, p + w / 2, p + w / 2, p - w / 2};
        ry = {b, b, v, v};
    } else {
        rx = {b, v, v, b};
        ry = {p - w / 2, p - w / 2, p + w / 2, p + w / 2};
    }
}

// The box of the two current axes in page coordinates (x0 <= x1, y0 <= y1).
struct AxesBox {
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

AxesBox axes_box() {
    const GraphState& g = graph_state();
    AxesBox b{std::min(g.page_lower[1], g.page_upper[1]), std::max(g.page_lower[1], g.page_upper[1]),
              std::min(g.page_lower[2], g.page_upper[2]), std::max(g.page_lower[2], g.page_upper[2])};
    // A point on an axis line counts as inside, whatever the rounding of its scaling.
    const double tx = 1.0e-6 * std::max(b.x1 - b.x0, 1.0e-30), ty = 1.0e-6 * std::max(b.y1 - b.y0, 1.0e-30);
    b.x0 -= tx;
    b.x1 += tx;
    b.y0 -= ty;
    b.y1 += ty;
    return b;
}

bool inside(const AxesBox& b, double x, double y) { return x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1; }

// Outcode of a point against the box: 1 left, 2 right, 4 below, 8 above.
std::int32_t outcode(const AxesBox& box, double x, double y) {
    return (x < box.x0 ? 1 : 0) | (x > box.x1 ? 2 : 0) | (y < box.y0 ? 4 : 0) | (y > box.y1 ? 8 : 0);
}

// The part of the segment a-b inside the box, in place; false when none of it is, or
// when an end is not a finite number. An end outside is moved onto the side it lies
// beyond, that side's coordinate taken exactly, so that an end very far off does not
// take the precision of the end that is near.
bool clip_segment(const AxesBox& box, double& ax, double& ay, double& bx, double& by) {
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) return false;
    std::int32_t ca = outcode(box, ax, ay), cb = outcode(box, bx, by);
    for (int pass = 0; pass < 8; ++pass) {
        if ((ca | cb) == 0) return true;
        if ((ca & cb) != 0) return false;
        const bool first = ca != 0;
        const std::int32_t c = first ? ca : cb;
        double& x = first ? ax : bx;
        double& y = first ? ay : by;
        const double ox = first ? bx : ax, oy = first ? by : ay;
        if ((c & 12) != 0) {
            const double edge = (c & 4) != 0 ? box.y0 : box.y1;
            x = ox + (x - ox) * ((edge - oy) / (y - oy));
            y = edge;
        } else {
            const double edge = (c & 1) != 0 ? box.x0 : box.x1;
            y = oy + (y - oy) * ((edge - ox) / (x - ox));
            x = edge;
        }
        (first ? ca : cb) = outcode(box, x, y);
    }
    return (ca | cb) == 0;
}

// Draws the segment a-b with the pen, clipped to the box. `at_a` says whether the pen
// already stands at a (the end of the last piece drawn); answers whether it stands at
// b afterwards.
bool draw_clipped(const AxesBox& box, double ax, double ay, double bx, double by, std::int32_t pen, bool at_a) {
    const double ox = ax, oy = ay, ex = bx, ey = by;
    if (!clip_segment(box, ax, ay, bx, by)) return false;
    if (!at_a || ax != ox || ay != oy) GRPLOT(static_cast<float>(ax), static_cast<float>(ay), 0);
    GRPLOT(static_cast<float>(bx), static_cast<float>(by), pen);
    return bx == ex && by == ey;
}

// The part of a closed polygon inside the box (the polygon clipped at each side in
// turn); fewer than three corners when nothing of it is inside.
void clip_polygon(const AxesBox& box, std::vector<float>& px, std::vector<float>& py) {
    struct Side {
        bool vertical;  // a side of constant x
        double at;
        bool keep_above;  // inside where the coordinate is at least `at`
    };
    const Side sides[] = {{true, box.x0, true}, {true, box.x1, false}, {false, box.y0, true}, {false, box.y1, false}};
    for (const Side& side : sides) {
        std::vector<float> qx, qy;
        const std::size_t n = px.size();
        auto inside_side = [&](std::size_t i) {
            const double v = side.vertical ? px[i] : py[i];
            return side.keep_above ? v >= side.at : v <= side.at;
        };
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t j = (i + 1) % n;
            const bool a = inside_side(i), b = inside_side(j);
            if (a) {
                qx.push_back(px[i]);
                qy.push_back(py[i]);
            }
            if (a != b) {
                const double ai = side.vertical ? px[i] : py[i], bj = side.vertical ? px[j] : py[j];
                const double t = (side.at - ai) / (bj - ai);
                qx.push_back(static_cast<float>(side.vertical ? side.at : px[i] + t * (px[j] - px[i])));
                qy.push_back(static_cast<float>(side.vertical ? py[i] + t * (py[j] - py[i]) : side.at));
            }
        }
        px = std::move(qx);
        py = std::move(qy);
        if (px.size() < 3) return;
    }
}

// Draws one component (base symbol turned by a quarter turn) of a marker, clipped to
// the box when one is given and the marker reaches beyond it.
void draw_component(std::int32_t component, bool filled, float x, float y, float unit, const AxesBox* clip) {
    const std::int32_t base = component % 25;
    const std::int32_t quarter = component / 25;
    GraphState& g = graph_state();
    const double reach = 40.0 * std::fabs(static_cast<double>(unit));
    if (clip != nullptr && inside(*clip, x - reach, y - reach) && inside(*clip, x + reach, y + reach)) clip = nullptr;
    for (const Stroke& stroke : base_symbols()[at(base)]) {
        std::vector<float> px, py;
        for (const auto& p : stroke.points) {
            float u = p[0], v = p[1];
            float tu = u, tv = v;
            if (quarter == 1) {
                tu = v;
                tv = -u;
            } else if (quarter == 2) {
                tu = -u;
                tv = -v;
            } else if (quarter == 3) {
                tu = -v;
                tv = u;
            }
            px.push_back(x + tu * unit);
            py.push_back(y + tv * unit);
        }
        const auto n = static_cast<std::int32_t>(px.size());
        // The strokes of a marker that reaches beyond the box: each side as far as it
        // lies inside.
        const auto clipped_outline = [&](bool closed) {
            bool at_point = false;
            const std::size_t sides = closed ? px.size() : px.size() - 1;
            for (std::size_t k = 0; k < sides; ++k) {
                const std::size_t e = (k + 1) % px.size();
                at_point = draw_clipped(*clip, px[k], py[k], px[e], py[e], 1, at_point);
            }
        };
        if (!stroke.closed) {
            if (clip != nullptr) clipped_outline(false);
            else GRPOLY(px, py, n, false, 1);
            continue;
        }
        if (filled) {
            std::vector<float> fx = px, fy = py;
            if (clip != nullptr) clip_polygon(*clip, fx, fy);
            if (fx.size() >= 3) {
                const std::int32_t l1 = g.hatch_lines, l2 = g.hatch_lines2;
                const float w1 = g.hatch_width, w2 = g.hatch_width2;
                g.hatch_lines = 1;
                g.hatch_width = 0.0f;
                g.hatch_lines2 = 0;
                g.hatch_width2 = 0.0f;
                const std::array<std::int32_t, 1> ring = {1};
                // The fill's status only tells where it stopped; the outline follows anyway.
                (void)GRHACH(fx, fy, static_cast<std::int32_t>(fx.size()), ring, 0, fx[0], fy[0],
                             g.marker_fill_spacing * page_per_mm(), 0.0f, 1);
                g.hatch_lines = l1;
                g.hatch_width = w1;
                g.hatch_lines2 = l2;
                g.hatch_width2 = w2;
            }
        }
        if (clip != nullptr) clipped_outline(true);
        else GRPOLY(px, py, n, true, 1);
    }
}

// The size (page units) a marker is drawn at: the character size's when below 0,
// and bounded to the page, the largest a drawing can show.
float drawn_marker_size(float size) {
    if (size < 0.0f) size = graphs::internal::marker_size();
    float ndc_x = 1.0f, ndc_y = 1.0f;
    MMLENG("NDC", ndc_x, ndc_y, 3);
    const float page = ndc_x > 0.0f ? page_per_mm() / ndc_x : size;
    return size <= page ? size : page;  // a size that is not a number too
}

// Draws a marker of the given code at (x, y) of the size drawn_marker_size gives,
// clipped to the box when one is given.
void draw_marker(std::int32_t marker, float x, float y, float size, const AxesBox* clip) {
    std::int32_t shape = 0;
    bool filled = false;
    if (marker < 0) {
        shape = 0;
    } else {
        const std::int32_t s = marker % 100;
        if (s >= 90) {
            filled = marker >= 100;
        } else {
            shape = s;
            filled = s > 39 || (marker >= 100 && s <= 7);
        }
    }
    const std::int32_t code = kShapeCodes[at(shape)];
    const std::int32_t first = code / 100, second = code % 100;
    const float unit = size / 80.0f;
    if (first == 0) {
        draw_component(second, filled, x, y, unit, clip);
    } else {
        draw_component(first, filled, x, y, unit, clip);
        draw_component(second, false, x, y, unit, clip);
    }
}

// Lines between polls of the user's interrupt in the drawing loops.
constexpr std::int32_t kPollEvery = 512;

// True when the user has asked to stop: the loop that asks draws no more.
bool interrupted(std::int32_t count) { return count % kPollEvery == kPollEvery - 1 && graphs::drawing_interrupted(); }

std::int32_t bar_kind(std::int32_t axis, std::int32_t argument) {
    GRARGN(argument);
    const std::int32_t magnitude = std::abs(axis);
    const std::int32_t kind = magnitude >= 1 && magnitude <= 3 ? magnitude : 0;
    return G1CHKI(kind == 0 ? axis : kind, 1, 2);
}

}  // namespace

float GRGETV(std::int32_t coordinate, std::span<const float> table, std::int32_t i) {
    GraphState& g = graph_state();
    const float raw = table[at(i - 1)];
    g.raw_value[at(coordinate)] = raw;
    if (raw >= g.undefined) return raw;
    const std::int32_t kind = g.coordinate_kind[at(coordinate)];
    if (kind == 1 || kind == 2) return raw * g.scale[at(kind)] + g.offset[at(kind)];
    return raw;
}

void GRPEND() {
    GraphState& g = graph_state();
    GRPLOT(0.0f, 0.0f, -1);
    float x = 0, y = 0, z = 0;
    graphs::internal::current_point(x, y, z);
    GRPLOT(g.page_upper[1], y, 0);
}

void PLOTAB(std::span<const float> x, std::span<const float> y, std::int32_t n, std::int32_t pen) {
    GRENTR(621);
    GRARGN(3);
    n = G1CHKI(n, 1, 10000);
    GraphState& g = graph_state();
    GRSCAL();
    const AxesBox box = axes_box();
    bool have_last = false, at_last = false;
    double lx = 0.0, ly = 0.0;
    for (std::int32_t i = 1; i <= n; ++i) {
        if (interrupted(i)) break;
        const float px = GRGETV(1, x, i);
        const float py = GRGETV(2, y, i);
        if (g.raw_value[1] < g.undefined && g.raw_value[2] < g.undefined) {
            if (have_last) at_last = draw_clipped(box, lx, ly, px, py, pen, at_last);
            have_last = true;
            lx = px;
            ly = py;
        } else {
            have_last = at_last = false;
        }
    }
    GRPEND();
    GREXIT();
}

void PLOMAR(std::span<const float> x, std::span<const float> y, std::int32_t n, std::int32_t marker) {
    GRENTR(624);
    GRARGN(3);
    n = G1CHKI(n, 1, 10000);
    GRARGN(4);
    marker = G1CHKI(marker, -255, 255);
    GraphState& g = graph_state();
    GRSCAL();
    const AxesBox box = axes_box();
    // Every marker of the call has the default size, found once.
    const float size = drawn_marker_size(-1.0f);
    float lx = 0.5f, ly = 0.5f;
    for (std::int32_t i = 1; i <= n; ++i) {
        if (interrupted(i)) break;
        const float px = GRGETV(1, x, i);
        const float py = GRGETV(2, y, i);
        if (g.raw_value[1] < g.undefined && g.raw_value[2] < g.undefined && inside(box, px, py)) {
            draw_marker(marker, px, py, size, &box);
            lx = px;
            ly = py;
        }
    }
    GRPLOT(lx, ly, 0);
    GRPEND();
    GREXIT();
}

float graphs::internal::marker_size() {
    float m = 0.0f;
    CHSINQ(m);
    float mm = 3.0f;
    if (m != 0.0f) {
        float nx = 1.0f, ny = 1.0f;
        MMLENG("NDC", nx, ny, 3);
        mm = m / nx;
    }
    return mm * page_per_mm();
}

void graphs::internal::GRMARK(std::int32_t marker, float x, float y, float& size, bool /*blank*/) {
    size = drawn_marker_size(size);
    draw_marker(marker, x, y, size, nullptr);
}

void graphs::internal::GRBARS(std::span<const float> positions, std::span<const float> bases,
                              std::span<const float> values, std::int32_t n, float width, float angle,
                              std::int32_t kind, std::int32_t fill_code) {
    GraphState& g = graph_state();
    GRSCAL();
    const std::int32_t other = kind == 1 ? 2 : 1;
    const float w = width * g.scale[at(kind)];
    g.coordinate_kind = {0, kind, other, other};
    float spacing = 0.0f;
    if (fill_code == -1) {
        spacing = g.bar_hatch_spacing >= 0.0f ? g.bar_hatch_spacing * page_per_mm() : -g.bar_hatch_spacing * w;
    }
    const AxesBox box = axes_box();
    for (std::int32_t i = 1; i <= n; ++i) {
        const float p = GRGETV(1, positions, i);
        const float b = GRGETV(2, bases, i);
        const float v = GRGETV(3, values, i);
        if (g.raw_value[1] >= g.undefined || g.raw_value[2] >= g.undefined || g.raw_value[3] >= g.undefined)
            continue;
        std::array<float, 4> rx{}, ry{};
        bar_rectangle(kind, p, b, v, w, rx, ry);
        // The bar's part inside the axes' box; its fill is the fill of that rectangle.
        const double x0 = std::max<double>(std::min(rx[0], rx[2]), box.x0);
        const double x1 = std::min<double>(std::max(rx[0], rx[2]), box.x1);
        const double y0 = std::max<double>(std::min(ry[0], ry[2]), box.y0);
        const double y1 = std::min<double>(std::max(ry[0], ry[2]), box.y1);
        if (!(x0 <= x1 && y0 <= y1)) continue;
        std::array<float, 4> cx = {static_cast<float>(x0), static_cast<float>(x1), static_cast<float>(x1),
                                   static_cast<float>(x0)};
        std::array<float, 4> cy = {static_cast<float>(y0), static_cast<float>(y0), static_cast<float>(y1),
                                   static_cast<float>(y1)};
        Fill fill;
        if (fill_code == -1) {
            fill.kind = Fill::Kind::kHatch;
            fill.angle = angle;
            fill.spacing = spacing;
            fill.reference_x = (cx[0] + cx[2]) / 2.0f;
            fill.reference_y = (cy[0] + cy[2]) / 2.0f;
        } else if (fill_code >= 1) {
            fill.kind = Fill::Kind::kPolygon;
            fill.code = fill_code;
        }
        const std::array<std::int32_t, 1> ring = {1};
        if (x0 < x1 && y0 < y1) fill_area(fill, cx, cy, 4, ring, 0);
        if (fill_code == 1) continue;
        // The outline: the sides of the whole bar, each as far as it lies in the box.
        std::array<float, 4> sx = {p + w / 2, p - w / 2, p - w / 2, p + w / 2};
        std::array<float, 4> sy = {b, b, v, v};
        if (kind != 1) {
            sx = {v, b, b, v};
            sy = {p - w / 2, p - w / 2, p + w / 2, p + w / 2};
        }
        bool at = false;
        for (std::size_t k = 0; k < 4; ++k) {
            const std::size_t e = (k + 1) % 4;
            at = draw_clipped(box, sx[k], sy[k], sx[e], sy[e], graph_state().outline_pen, at);
        }
    }
    g.coordinate_kind = {0, 1, 2, 3};
}

void GRBAR1(float x0, float y0, float width, float height, std::int32_t /*colour*/, std::int32_t fill) {
    if (fill == 1) return;
    const std::array<float, 4> x = {x0 + width, x0, x0, x0 + width};
    const std::array<float, 4> y = {y0, y0, y0 + height, y0 + height};
    GRPOLY(x, y, 4, true, graph_state().outline_pen);
}

void HACBAR(std::span<const float> positions, std::span<const float> bases, std::span<const float> values,
            std::int32_t n, float width, float angle, std::int32_t axis) {
    GRENTR(627);
    GRARGN(4);
    n = G1CHKI(n, 1, 100);
    const std::int32_t kind = bar_kind(axis, 7);
    std::int32_t code = 0;
    float radians = 0.0f;
    if (angle >= 0.0f) {
        code = -1;
        radians = (kind == 2 ? angle + 90.0f : angle) * graphs::internal::kDegree;
    }
    graphs::internal::GRBARS(positions, bases, values, n, width, radians, kind, code);
    GREXIT();
}

void PLOBAR(std::span<const float> positions, std::span<const float> bases, std::span<const float> values,
            std::int32_t n, float width, std::int32_t axis) {
    GRENTR(626);
    bar_kind(axis, 6);
    HACBAR(positions, bases, values, n, width, -1.0f, axis);
    GREXIT();
}

void FILBAR(std::span<const float> positions, std::span<const float> bases, std::span<const float> values,
            std::int32_t n, float width, std::int32_t fill, std::int32_t axis) {
    GRENTR(682);
    GRARGN(4);
    n = G1CHKI(n, 1, 100);
    GRARGN(6);
    fill = G1CHKI(fill, 1, 8191);
    const std::int32_t kind = bar_kind(axis, 7);
    graphs::internal::GRBARS(positions, bases, values, n, width, 0.0f, kind, fill);
    GREXIT();
}

void UNDEF(float& value) {
    GRENTR(646);
    value = graph_state().undefined;
    GREXIT();
}

void PLOPAG(float x, float y, float& page_x, float& page_y) {
    GRENTR(650);
    GRSCAL();
    const GraphState& g = graph_state();
    page_x = x * g.scale[1] + g.offset[1];
    page_y = y * g.scale[2] + g.offset[2];
    GREXIT();
}

void PAGPLO(float x, float y, float& plot_x, float& plot_y) {
    GRENTR(651);
    GRSCAL();
    const GraphState& g = graph_state();
    plot_x = (x - g.offset[1]) / g.scale[1];
    plot_y = (y - g.offset[2]) / g.scale[2];
    GREXIT();
}

void MMLENG(std::string_view name, float& x, float& y, std::int32_t length) {
    GRENTR(699);
    const std::int32_t word = GRKEYW("PLOPAGWINNDC", 4, name, 3, length);
    if (word == 0) {
        GRARGN(1);
        G1ERRS(682, -1);
        GREXIT();
        return;
    }
    std::array<std::int32_t, 1> ints{};
    std::array<float, 4> reals{};
    DEVESC(ints, 0, reals, 4);
    const float metre = reals[3];
    float lx = 1.0f, ly = 1.0f;
    if (word <= 2) {
        float dx = 1.0f, dy = 1.0f;
        if (word == 1) {
            float ax = 0, ay = 0, bx = 0, by = 0;
            PLOPAG(1.0f, 1.0f, bx, by);
            PLOPAG(0.0f, 0.0f, ax, ay);
            dx = bx - ax;
            dy = by - ay;
        }
        const std::array<std::array<float, 2>, 3> points = {{{0.0f, 0.0f}, {dx, 0.0f}, {0.0f, dy}}};
        std::array<std::array<float, 3>, 3> ndc{};
        for (std::size_t i = 0; i < 3; ++i) {
            float tx = 0, ty = 0, tz = 0;
            TRFPNT(points[i][0], points[i][1], 0.0f, tx, ty, tz);
            NDCWND(tx, ty, tz, ndc[i][0], ndc[i][1], ndc[i][2]);
        }
        lx = std::hypot(ndc[1][0] - ndc[0][0], ndc[1][1] - ndc[0][1]);
        ly = std::hypot(ndc[2][0] - ndc[0][0], ndc[2][1] - ndc[0][1]);
    } else if (word == 3) {
        std::array<float, 3> a{}, b{};
        NDCWND(0.0f, 0.0f, 0.0f, a[0], a[1], a[2]);
        NDCWND(1.0f, 1.0f, 0.0f, b[0], b[1], b[2]);
        lx = b[0] - a[0];
        ly = b[1] - a[1];
    }
    x = lx == 0.0f || metre == 0.0f ? 1000000.0f : 0.001f / metre / lx;
    y = ly == 0.0f || metre == 0.0f ? 1000000.0f : 0.001f / metre / ly;
    GREXIT();
}
