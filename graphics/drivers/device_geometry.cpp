// graphics/drivers/device_geometry.cpp
//
// Mapping, text layout, text characters and marker strokes of the pixel drivers.
#include "graphics/drivers/device_geometry.hpp"

#include <algorithm>
#include <cmath>

#include "graphics/drivers/marker_strokes.hpp"
#include "graphics/drivers/national_sets.hpp"

namespace graphics {
namespace {
// Turns window and viewport rectangles, text vectors and marker codes into the numbers a pixel
// driver draws with. No function keeps state between calls, so the driver carries results onward
// itself: layout_text gives a text's start and direction, and text_continuation takes that layout
// and the drawn width to find where a following text begins. Marker strokes come back through a
// callback, one polyline at a time.
constexpr double kPi = 3.14159265358979323846;
std::int32_t truncated(double v) { return static_cast<std::int32_t>(v); }
}  // namespace

DeviceMapping map_rectangles(const std::array<double, 4>& window, const std::array<double, 4>& viewport,
                             double scale, double vertical_scale) {
    DeviceMapping m;
    m.sx = viewport[0] / window[0] * scale;
    m.sy = viewport[2] / window[2] * vertical_scale;
    // The window centre lands on the viewport centre plus half a pixel, so truncating a positive
    // result rounds it. With window extent 2 and centre 1, viewport extent 1 and centre 0.5, and
    // scale 100, sx is 50 and ox 0.5, so x = 1 gives 50.5.
    m.ox = viewport[1] * scale + 0.5 - window[1] * m.sx;
    m.oy = 0.5 + viewport[3] * vertical_scale - window[3] * m.sy;
    return m;
}

TextLayout layout_text(DevicePoint origin, DevicePoint u, DevicePoint v, std::int32_t n,
                       const std::array<double, 2>& character_box, double alignment, bool continued,
                       std::int32_t cont_x, std::int32_t cont_y) {
    TextLayout t;
    t.length = std::max(std::hypot(u.x, u.y), 1.0);
    const double pitch = t.length / std::max(n, 1);
    const double cross = u.x * v.y - u.y * v.x;
    t.height = cross / t.length * character_box[1];
    // A mirrored up vector makes the cross product negative and one along the baseline makes it
    // zero, so neither is drawn. The test also keeps the slant division below away from zero.
    t.visible = t.height >= 1.0 && cross >= 1.0;
    if (!t.visible) return t;
    double angle = std::atan2(u.y, u.x) * 180.0 / kPi;
    if (angle < 0.0) angle += 360.0;
    if (angle > 359.995) angle = 0.0;
    if (std::fabs(u.x) < 1.0 && std::fabs(u.y) < 1.0) angle = -1.0;
    t.angle = angle;
    t.escapement = truncated(angle) * 10;
    t.slant = (u.x * v.x + u.y * v.y) / cross > 0.1 ? 1 : 0;
    if (continued) {
        t.x = cont_x;
        t.y = cont_y;
    } else {
        // For length 100, five characters and a box width of 0.8, the pitch is 20 and the spare
        // width 4, so alignment 0.5 gives f = 0.48.
        const double f = (t.length - pitch * (1.0 - character_box[0])) / t.length * alignment;
        t.x = truncated(origin.x + u.x * f);
        t.y = truncated(origin.y + u.y * f);
    }
    return t;
}

std::array<std::int32_t, 2> text_continuation(const TextLayout& layout, std::int32_t width) {
    const double r = layout.angle * kPi / 180.0;
    return {truncated(layout.x + width * std::cos(r)), truncated(layout.y + width * std::sin(r))};
}

std::vector<std::int32_t> text_characters(std::span<const std::int32_t> words, std::int32_t n, bool two_per_word,
                                          std::int32_t character_set) {
    std::vector<std::int32_t> chars;
    for (std::int32_t i = 0; i < std::max(n, 0); ++i) {
        std::int32_t c = 0;
        if (two_per_word) {
            const std::size_t k = static_cast<std::size_t>(i / 2);
            // Words missing from a short span count as 0, so the result still has n entries.
            const std::int32_t w = k < words.size() ? words[k] : 0;
            c = i % 2 == 0 ? (w >> 8) & 255 : w & 255;
        } else if (static_cast<std::size_t>(i) < words.size()) {
            c = words[static_cast<std::size_t>(i)] & 255;
        }
        if (character_set >= 2) c = national_character(c, character_set);
        chars.push_back(c);
    }
    return chars;
}

void marker_lines(std::int32_t symbol, std::int32_t x, std::int32_t y, std::int32_t half, const StrokeLine& line) {
    // The recursion ends only while kMarkerSymbols is greater than 4.
    if (symbol < 0 || symbol >= kMarkerSymbols) {
        marker_lines(3, x, y, half, line);
        marker_lines(4, x, y, half, line);
        return;
    }
    const std::int32_t h = half / 2;
    const std::int32_t x0 = x - 2 * h, y0 = y - 2 * h;
    std::vector<std::int32_t> xs, ys;
    auto flush = [&] {
        if (xs.size() >= 2) line(xs, ys);
        xs.clear();
        ys.clear();
    };
    for (std::uint8_t code : marker_strokes(symbol)) {
        // A code that does not draw lifts the pen: the polyline so far is handed over and this
        // point begins the next.
        if (!marker_draws(code)) flush();
        xs.push_back(x0 + marker_column(code) * h);
        ys.push_back(y0 + marker_row(code) * h);
    }
    flush();
}

window_layer::Font text_font(std::int32_t number, std::int32_t cell_height, std::int32_t escapement) {
    window_layer::Font f;
    // Number 13 gives face 1 (sans), bold because 13 % 8 is 5, and italic.
    const std::int32_t face = number % 4;
    f.family = face == 0 ? window_layer::FontFamily::Mono
                         : (face == 1 ? window_layer::FontFamily::Sans : window_layer::FontFamily::Serif);
    f.bold = number % 8 >= 4;
    f.italic = number >= 8;
    f.cell_height = std::max(cell_height, 1);
    f.escapement = escapement;
    return f;
}

}  // namespace graphics
