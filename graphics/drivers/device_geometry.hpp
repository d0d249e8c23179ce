// graphics/drivers/device_geometry.hpp
//
// Geometry shared by the drivers that draw on pixel devices themselves (the screen
// and the printer): the mapping of window and viewport rectangles onto device pixels,
// the layout of a text along its baseline and up vectors, the unpacking of the
// characters of a text order with the national character set, the strokes of a
// marker symbol, and the attributes a replay keeps and puts back. Device coordinates here have the origin at the lower-left corner and
// y upwards.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <tuple>
#include <vector>

#include "window/layer/window_system.hpp"

namespace graphics {

struct DevicePoint {
    double x = 0.0;
    double y = 0.0;
};

// device = x * sx + ox, y * sy + oy, for a window rectangle and a viewport rectangle
// (x extent, x centre, y extent, y centre) and the scales (pixels per normalised unit).
struct DeviceMapping {
    double sx = 1.0, sy = 1.0, ox = 0.0, oy = 0.0;
};
DeviceMapping map_rectangles(const std::array<double, 4>& window, const std::array<double, 4>& viewport,
                             double scale, double vertical_scale);

// The layout of a text of n characters from its origin along the baseline vector u
// (end point - origin) with the up vector v (reference point - origin).
struct TextLayout {
    bool visible = false;        // height at least one pixel
    double length = 1.0;         // |u|, at least 1
    double height = 0.0;         // character height in pixels
    double angle = 0.0;          // direction in degrees [0, 360), -1 when u is below a pixel
    std::int32_t escapement = 0; // whole degrees in tenths
    std::int32_t slant = 0;      // 1 for a slanted up vector
    std::int32_t x = 0, y = 0;   // start of the text (anchor), truncated
};
// `continued` starts at (cont_x, cont_y) (a text after an unaligned text); otherwise
// the start moves along the baseline by the alignment, less the last character's
// spare width.
TextLayout layout_text(DevicePoint origin, DevicePoint u, DevicePoint v, std::int32_t n,
                       const std::array<double, 2>& character_box, double alignment, bool continued,
                       std::int32_t cont_x, std::int32_t cont_y);
// The position after a text of the width drawn from the layout's start.
std::array<std::int32_t, 2> text_continuation(const TextLayout& layout, std::int32_t width);

// The character codes of a text: two a word (bits 8-15 first) or one a word, with
// the national character set's replacements for sets 2-11.
std::vector<std::int32_t> text_characters(std::span<const std::int32_t> words, std::int32_t n, bool two_per_word,
                                          std::int32_t character_set);

// Calls `line` with each stroke polyline of a marker symbol (0-7; 8 and above give a
// plus and a cross) around (x, y): grid step half / 2 pixels, the symbol 2 x half wide.
using StrokeLine = std::function<void(std::span<const std::int32_t> xs, std::span<const std::int32_t> ys)>;
void marker_lines(std::int32_t symbol, std::int32_t x, std::int32_t y, std::int32_t half, const StrokeLine& line);

// The drawing font of a text font number 0-15 (0 Courier New, 1 Arial, 2 and 3 Times
// New Roman; 4-7 their bold faces; 8-15 the italic faces of 0-7) with the cell height
// and the escapement in tenths of a degree.
window_layer::Font text_font(std::int32_t number, std::int32_t cell_height, std::int32_t escapement);

// The attributes that the picture buffer's replay order (13/2) keeps with parameter 1
// and puts back with any other: the current point, the character height factor, the
// line type, the line width (code), the colour, the marker half size, the text font
// and the character set. A driver names its own members of them, in this order, with
// std::tie; keep copies them here, put_back into the driver.
template <typename Point>
struct ReplayAttributes {
    Point current{};
    double height_factor = 1.0;
    std::int32_t line_type = 1, line_width = 0, colour = 1, marker_half = 0, font = 0, character_set = 0;

    template <typename... Members>
    void keep(const std::tuple<Members&...>& driver) {
        std::tie(current, height_factor, line_type, line_width, colour, marker_half, font, character_set) = driver;
    }
    template <typename... Members>
    void put_back(std::tuple<Members&...> driver) const {
        driver = std::tie(current, height_factor, line_type, line_width, colour, marker_half, font, character_set);
    }
};

}  // namespace graphics
