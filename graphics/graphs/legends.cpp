// graphics/graphs/legends.cpp
//
// Legend entries: a small sample of how a curve or a bar series is drawn, followed by
// its text, at the package's current point. Each entry leaves the current point at
// the start of the next line (the text's line count plus half a line lower), so that
// successive entries stack downwards. Text rotation and justification are set to 0
// for the entry and restored after it.
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "graphics/graphs/graph_internal.hpp"
#include "graphics/graphs/graph_module.hpp"
#include "graphics/kernel/attributes.hpp"

namespace {

using graphs::graph_state;
using graphs::GraphState;

struct LegendFrame {
    float x0 = 0, y0 = 0, w = 0, h = 0;
    float angle = 0, hj = 0, vj = 0;
};

LegendFrame begin_legend() {
    GraphState& g = graph_state();
    graphs::internal::read_text_attributes();
    LegendFrame f;
    f.w = g.text[0];
    f.h = g.text[1];
    f.angle = g.text[7];
    f.hj = g.text[8];
    f.vj = g.text[9];
    if (f.angle != 0.0f) CHROTR(0.0f);
    if (f.hj != 0.0f || f.vj != 0.0f) TXTVEC(0.0f, 0.0f);
    float z = 0;
    graphs::internal::current_point(f.x0, f.y0, z);
    return f;
}

// Writes the text at (x, y), moves to the next legend line and restores the text
// attributes.
void end_legend(const LegendFrame& f, float x, float y, std::string_view text, std::int32_t length) {
    GRPLOT(x, y, 0);
    const auto n = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max(length, 0))));
    TXTOUT(text, n);
    float width = 0;
    std::int32_t lines = 1;
    graphs::internal::measure_text(text.substr(0, static_cast<std::size_t>(n)), width, lines);
    GRPLOT(f.x0, f.y0 - (static_cast<float>(lines) + 0.5f) * f.h, 0);
    if (f.angle != 0.0f) CHROTR(f.angle);
    if (f.hj != 0.0f || f.vj != 0.0f) TXTVEC(f.hj, f.vj);
}

float box_size(float size, const LegendFrame& f) { return size < 0.001f ? 2.0f * f.w : size; }

}  // namespace

void TABLEG(std::int32_t pen, std::int32_t marker, std::string_view text, std::int32_t length) {
    GRENTR(631);
    GRARGN(1);
    pen = G1CHKI(pen, 0, 255);
    GRARGN(2);
    marker = G1CHKI(marker, -255, 255);
    const LegendFrame f = begin_legend();
    const float w = f.w;
    if (marker < 0) {
        const std::array<float, 2> x = {f.x0 + w, f.x0 + 3 * w}, y = {f.y0 + w / 2, f.y0 + w / 2};
        GRPOLY(x, y, 2, false, pen);
    } else {
        // The sample marker stays within its legend line, however large the curve's.
        float size = std::min(graphs::internal::marker_size(), 1.5f * f.h);
        graphs::internal::GRMARK(marker, f.x0 + 2 * w, f.y0 + w / 2, size, false);
        const std::array<float, 3> x = {f.x0 + w / 2, f.x0 + 2 * w, f.x0 + 3.5f * w};
        const std::array<float, 3> y = {f.y0, f.y0 + w / 2, f.y0};
        GRPOLY(x, y, 3, false, pen);
    }
    end_legend(f, f.x0 + 4 * w, f.y0, text, length);
    GREXIT();
}

void BARLEG(float size, float angle, std::string_view text, std::int32_t length) {
    GRENTR(632);
    GraphState& g = graph_state();
    const LegendFrame f = begin_legend();
    const float s = box_size(size, f);
    std::array<float, 4> x = {f.x0 + s / 2, f.x0 + 1.5f * s, f.x0 + 1.5f * s, f.x0 + s / 2};
    std::array<float, 4> y = {f.y0, f.y0, f.y0 + s / 2, f.y0 + s / 2};
    if (angle >= 0.0f) {
        float px = 1.0f, py = 1.0f;
        MMLENG("PAGE", px, py, 4);
        const float spacing = g.bar_hatch_spacing >= 0.0f ? g.bar_hatch_spacing * px : -g.bar_hatch_spacing * s;
        const std::array<std::int32_t, 1> ring = {1};
        // The status only tells where the hatching stopped; the outline follows anyway.
        (void)GRHACH(x, y, 4, ring, 0, f.x0 + s, f.y0 + s / 4, spacing, angle * 0.017453f, 1);
    }
    GRBAR1(x[0], y[0], s, s / 2, 0, angle >= 0.0f ? -1 : 0);
    end_legend(f, f.x0 + 2 * s, f.y0, text, length);
    GREXIT();
}

void FILLEG(float size, std::int32_t fill, std::string_view text, std::int32_t length) {
    GRENTR(635);
    GRARGN(2);
    fill = G1CHKI(fill, 1, 8191);
    const LegendFrame f = begin_legend();
    const float s = box_size(size, f);
    std::array<float, 4> x = {f.x0 + s / 2, f.x0 + 1.5f * s, f.x0 + 1.5f * s, f.x0 + s / 2};
    std::array<float, 4> y = {f.y0, f.y0, f.y0 + s / 2, f.y0 + s / 2};
    PLYTBR(x, y, 4, fill);
    GRBAR1(x[0], y[0], s, s / 2, 0, fill);
    end_legend(f, f.x0 + 2 * s, f.y0, text, length);
    GREXIT();
}
