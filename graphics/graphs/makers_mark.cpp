// graphics/graphs/makers_mark.cpp
//
// The maker's mark of a drawing: its box (ZRVSIZ), its two colours (KTMCOL) and the
// mark itself (KTMDRW), 22 filled shapes on a grid of 376 by 588 units.
//
// The mark is this project's own: a rounded blue panel carrying a T-beam (the
// flange and the web, drawn in the third colour, so that on paper they read as cut
// out of the panel) with its two weld fillets in green at the joint and two columns
// of seven bolt holes, standing over three blue waves: a welded structure at sea.
// The outlines are straight segments and cubic Bezier curves in grid units; the grid
// runs from (8, 12) to (384, 600).
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "graphics/graphs/graph_module.hpp"
#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/colour_table.hpp"
#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/segments.hpp"
#include "services/messages/fatal_stops.hpp"

namespace {

// One outline command: M move, L line, C cubic curve through three control points.
struct PathCommand {
    char op;
    std::array<float, 6> v;
};

struct MarkShape {
    std::int32_t colour;  // 1, 2 or 3
    std::vector<PathCommand> path;
};

constexpr float kCircle = 0.5523f;  // control distance of a quarter circle per radius

std::vector<PathCommand> hole(float cx, float cy, float r) {
    const float k = kCircle * r;
    return {{'M', {cx + r, cy}},
            {'C', {cx + r, cy + k, cx + k, cy + r, cx, cy + r}},
            {'C', {cx - k, cy + r, cx - r, cy + k, cx - r, cy}},
            {'C', {cx - r, cy - k, cx - k, cy - r, cx, cy - r}},
            {'C', {cx + k, cy - r, cx + r, cy - k, cx + r, cy}}};
}

std::vector<PathCommand> wave(float b) {
    return {{'M', {8, b}},
            {'L', {8, b + 30}},
            {'C', {70, b + 58, 126, b + 2, 196, b + 30}},
            {'C', {266, b + 58, 322, b + 2, 384, b + 30}},
            {'L', {384, b}},
            {'C', {322, b - 28, 266, b + 28, 196, b}},
            {'C', {126, b - 28, 70, b + 28, 8, b}}};
}

const std::vector<MarkShape>& mark_shapes() {
    static const std::vector<MarkShape> shapes = [] {
        std::vector<MarkShape> s;
        // The panel, rounded at its corners.
        s.push_back({1,
                     {{'M', {48, 200}},
                      {'L', {344, 200}},
                      {'C', {366, 200, 384, 218, 384, 240}},
                      {'L', {384, 560}},
                      {'C', {384, 582, 366, 600, 344, 600}},
                      {'L', {48, 600}},
                      {'C', {26, 600, 8, 582, 8, 560}},
                      {'L', {8, 240}},
                      {'C', {8, 218, 26, 200, 48, 200}}}});
        // The flange and the web of the beam.
        s.push_back({3, {{'M', {68, 500}}, {'L', {324, 500}}, {'L', {324, 548}}, {'L', {68, 548}}}});
        s.push_back({3, {{'M', {172, 260}}, {'L', {220, 260}}, {'L', {220, 500}}, {'L', {172, 500}}}});
        // The two weld fillets, concave.
        s.push_back({2, {{'M', {172, 500}}, {'L', {140, 500}}, {'C', {158, 496, 168, 486, 172, 468}}}});
        s.push_back({2, {{'M', {220, 500}}, {'L', {220, 468}}, {'C', {224, 486, 234, 496, 252, 500}}}});
        // Two columns of bolt holes.
        for (int column = 0; column < 2; ++column)
            for (int i = 0; i < 7; ++i)
                s.push_back({3, hole(column == 0 ? 60.0f : 332.0f, 262.0f + 34.0f * static_cast<float>(i), 10.0f)});
        // Three waves under the panel.
        for (float b : {150.0f, 90.0f, 30.0f}) s.push_back({1, wave(b)});
        return s;
    }();
    return shapes;
}

}  // namespace

void ZRVSIZ(std::string_view anchor, float x, float y, std::string_view dimension, float size, float& x1, float& x2,
            float& y1, float& y2) {
    auto trim = [](std::string_view t) {
        while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.remove_suffix(1);
        return t;
    };
    anchor = trim(anchor);
    dimension = trim(dimension);
    float width = 0, height = 0;
    if (dimension == "W" || dimension == "w") {
        width = size;
        height = size * 588.0f / 376.0f;
    } else if (dimension == "H" || dimension == "h") {
        width = size * 376.0f / 588.0f;
        height = size;
    } else {
        SYSERR("ZRVSIZ");
    }
    if (anchor == "UL") {
        x1 = x, x2 = x + width, y1 = y - height, y2 = y;
    } else if (anchor == "UR") {
        x1 = x - width, x2 = x, y1 = y - height, y2 = y;
    } else if (anchor == "LL") {
        x1 = x, x2 = x + width, y1 = y, y2 = y + height;
    } else if (anchor == "LR") {
        x1 = x - width, x2 = x, y1 = y, y2 = y + height;
    } else if (anchor == "C") {
        x1 = x - width / 2, x2 = x + width / 2, y1 = y - height / 2, y2 = y + height / 2;
    } else {
        SYSERR("ZRVSIZ");
    }
}

void KTMCOL(std::int32_t first, std::int32_t second) {
    const std::array<float, 1> r1 = {0.048f}, g1 = {0.254f}, b1 = {0.603f};
    const std::array<float, 1> r2 = {0.273f}, g2 = {0.605f}, b2 = {0.137f};
    COLHLS(first, r1, g1, b1, 1);
    COLHLS(second, r2, g2, b2, 1);
}

void KTMDRW(float x1, float x2, float y1, float y2, std::int32_t first, std::int32_t second, std::int32_t third) {
    const float sx = (x2 - x1) / 376.0f, sy = (y2 - y1) / 588.0f;
    // Point tolerance from the device's resolution. A device that reports none (the
    // inquiry's default answer of 1.0) would give half the page, which would reduce
    // every shape to a point: the tolerance is held to half a grid unit of the box.
    std::array<std::int32_t, 1> ints{};
    std::array<float, 7> reals{};
    DEVESC(ints, 0, reals, 7);
    float tolerance = 0.5f * std::min(reals[4], reals[6]);
    tolerance = std::min(tolerance, 0.5f * std::min(std::fabs(sx), std::fabs(sy)));
    const std::array<std::int32_t, 4> colours = {0, first, second, third};
    for (const MarkShape& shape : mark_shapes()) {
        std::vector<float> px, py;
        auto add = [&](float g, float h) {
            const float x = x1 + (g - 8.0f) * sx, y = y1 + (h - 12.0f) * sy;
            if (!px.empty() && std::fabs(x - px.back()) <= tolerance && std::fabs(y - py.back()) <= tolerance) return;
            px.push_back(x);
            py.push_back(y);
        };
        float cg = 0, ch = 0;
        for (const PathCommand& c : shape.path) {
            if (c.op == 'M' || c.op == 'L') {
                add(c.v[0], c.v[1]);
                cg = c.v[0];
                ch = c.v[1];
            } else {
                for (int i = 1; i <= 10; ++i) {
                    const float t = 0.1f * static_cast<float>(i), s = 1.0f - t;
                    const float g = s * s * s * cg + 3 * t * s * s * c.v[0] + 3 * t * t * s * c.v[2] + t * t * t * c.v[4];
                    const float h = s * s * s * ch + 3 * t * s * s * c.v[1] + 3 * t * t * s * c.v[3] + t * t * t * c.v[5];
                    add(g, h);
                }
                cg = c.v[4];
                ch = c.v[5];
            }
        }
        // A closing point equal to the first one adds nothing to a filled polygon.
        if (px.size() > 1 && std::fabs(px.back() - px.front()) <= tolerance &&
            std::fabs(py.back() - py.front()) <= tolerance) {
            px.pop_back();
            py.pop_back();
        }
        if (px.size() < 3) continue;  // too small on this device to be drawn
        OPNPIC(1);
        COLSEL(colours[static_cast<std::size_t>(shape.colour)]);
        PLYTBR(px, py, static_cast<std::int32_t>(px.size()), 1);
        CLSPIC();
    }
}
