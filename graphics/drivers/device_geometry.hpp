// graphics/drivers/device_geometry.hpp
//
// Geometry shared by the drivers that draw on pixel devices themselves (the screen
// and the printer): the mapping of window and viewport rectangles onto device pixels,
// the layout of a text along its baseline and up vectors, the unpacking of the
// characters of a text order with the national character set, and the strokes of a
// marker symbol. Device coordinates here have the origin at the lower-left corner and
// y upwards.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <span>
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

}  // namespace graphics
