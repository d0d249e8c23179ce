// response/graphs/point_plot.cpp
//
// DISSPP.
#include "response/graphs/point_plot.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "drawing/text_escape.hpp"
#include "response/graphs/graph_frame.hpp"
#include "response/stores/result_stores.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_routines.hpp"
#include "services/utility/text_trim.hpp"

namespace {

std::string padded(std::string_view text, std::size_t length) {
    std::string t(text.substr(0, std::min(text.size(), length)));
    t.resize(length, ' ');
    return t;
}

// The coordinate a plane letter takes: X, Y, anything else Z.
float coordinate(char letter, const std::array<float, 3>& xyz) {
    return letter == 'X' ? xyz[0] : letter == 'Y' ? xyz[1] : xyz[2];
}

std::string coordinate_line(char name, float value) {
    std::string number(18, ' ');
    std::int32_t length = 0;
    REATXT(value, "Right", "Pretty", 5, number, 18, length);
    std::string line(1, name);
    line += ' ';
    line += number;
    return padded(line, 20);
}

// Fixes the limits of an axis around a value unless they are fixed already.
void limits_around(std::string_view axis, float value) {
    response_graphs::limits_unless_fixed(axis, value - 10.0f, value + 10.0f, 2.0f);
}

// A step of 1, 2 or 5 times a power of ten near the interval.
float round_step(float interval) {
    const float base = std::pow(10.0f, std::floor(std::log10(interval)));
    const float m = interval / base;
    return base * (m < 1.5f ? 1.0f : m < 3.5f ? 2.0f : m < 7.5f ? 5.0f : 10.0f);
}

// Fixes the limits of an axis, unless they are fixed already, so that the points'
// coordinates from low to high lie inside them with room for their markers: a
// tenth of the range on each side (all points at one value: around it as for one
// point), rounded out to a round step of about five intervals. Free limits would end
// on the extreme coordinates, and the markers there would lie on the axis lines.
void limits_with_room(std::string_view axis, float low, float high) {
    if (!(high > low)) return limits_around(axis, low);
    const float room = 0.1f * (high - low);
    const float step = round_step((high - low + 2.0f * room) / 5.0f);
    const float lower = std::floor((low - room) / step) * step, upper = std::ceil((high + room) / step) * step;
    if (!std::isfinite(lower) || !std::isfinite(upper) || !(step > 0.0f)) return;  // the graph's own limits
    response_graphs::limits_unless_fixed(axis, lower, upper, step);
}

}  // namespace

void DISSPP(std::int32_t COUNT, std::span<const std::string> NAMES, std::string_view PLANE, std::int32_t& STATUS) {
    STATUS = 0;
    const char first = PLANE.size() > 0 ? PLANE[0] : 'X';
    const char second = PLANE.size() > 1 ? PLANE[1] : 'Y';
    std::int32_t fetched = 0;
    std::array<float, 3> one{};
    float x_low = 0.0f, x_high = 0.0f, y_low = 0.0f, y_high = 0.0f;
    std::string one_text;
    response_graphs::GraphCurves curves(STATUS);
    response_graphs::GraphInterface& g = response_graphs::graph_interface();
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(std::max(COUNT, 0)), NAMES.size());
    for (std::size_t k = 0; k < count; ++k) {
        const std::string name = padded(NAMES[k], 72);
        std::array<char, 72> text{};
        std::array<float, 3> xyz{};
        std::int32_t st = 0;
        RSSPPF(name, text, xyz, st);
        if (st != 0) continue;  // the store has said why
        ++fetched;
        one = xyz;
        one_text = std::string(services::trim_trailing(services::view_of(text)));
        const std::array<float, 1> x = {coordinate(first, xyz)};
        const std::array<float, 1> y = {coordinate(second, xyz)};
        x_low = fetched == 1 ? x[0] : std::min(x_low, x[0]);
        x_high = fetched == 1 ? x[0] : std::max(x_high, x[0]);
        y_low = fetched == 1 ? y[0] : std::min(y_low, y[0]);
        y_high = fetched == 1 ? y[0] : std::max(y_high, y[0]);
        if (!curves.add(x, y, services::trim_trailing(name))) {
            MSGPUT("Too many points. Display of $$$$$$$$ ignored");
            MSITXT(services::trim_trailing(name));
            MSGUSE(1);
            curves.left_out();
        }
    }
    if (fetched == 0) {
        MSGPUT("No Specific point is displayed");
        MSGUSE(2);
        STATUS = -1;
        return;
    }
    if (fetched == 1) {
        limits_around("X", coordinate(first, one));
        limits_around("Y", coordinate(second, one));
        const std::vector<std::string> lines = {coordinate_line('X', one[0]), coordinate_line('Y', one[1]),
                                                coordinate_line('Z', one[2])};
        g.put_plot_texts(lines);
        g.put_title_line(6, drawing::escaped_text(one_text));
    } else {
        limits_with_room("X", x_low, x_high);
        limits_with_room("Y", y_low, y_high);
    }
    g.put_axis_title("X", std::string(1, first));
    g.put_axis_title("Y", std::string(1, second));
    g.put_title_line(5, "Specific Point");
    if (g.draw() != 0) STATUS = -1;
}
