// graphics/drivers/screen/screen_driver.cpp
//
// The screen driver's entry and order interpreter: the mapping, coordinate and
// attribute orders, polylines, filled areas, markers, texts, cell rows, colour
// definitions, new frames, pictures and the picture-buffer replay orders.
#include "graphics/drivers/screen/screen_driver.hpp"

#include <algorithm>
#include <cmath>

#include "graphics/drivers/device_geometry.hpp"
#include "graphics/kernel/package_state.hpp"
#include "window/layer/window_system.hpp"

namespace {

// Must equal the size of xs and ys in ScreenDriverState, because append checks its index against
// this value alone.
constexpr std::int32_t kListSize = 200;

ScreenDriverState& driver() { return screen_driver_state(); }
ZelgPackageState& package() { return graphics::zelg_state(); }

// The cast cuts towards zero, so 0.7 and -0.7 both give 0. The value must fit 32 bits, since the
// cast is undefined outside that range.
std::int32_t trunc_int(double v) { return static_cast<std::int32_t>(v); }

// The results turn an order's coordinates into pixels in WSORDR as x * sx + ox and y * sy + oy.
// They depend on both rectangles and on the scale, so a change to any of these needs a new call
// before further points are mapped.
void compute_mapping(ScreenDriverState& d) {
    const graphics::DeviceMapping m = graphics::map_rectangles(d.window_rect, d.viewport_rect, d.scale, d.vertical_scale);
    d.sx = m.sx;
    d.sy = m.sy;
    d.ox = m.ox;
    d.oy = m.oy;
    d.mapping_valid = true;
}

// Draws the list when it holds at least 2 points, leaving it as it is otherwise.
void flush_list() {
    // With fewer than 2 points neither count nor pen_state changes, so callers that need an empty
    // list also set count to 0.
    if (driver().count >= 2) WSPLIN();
}

void append(ScreenDriverState& d, std::int32_t x, std::int32_t y) {
    // A point beyond the 200th is dropped; draw_to avoids this by emptying a full list first.
    if (d.count >= kListSize) return;
    d.xs[static_cast<std::size_t>(d.count)] = x;
    d.ys[static_cast<std::size_t>(d.count)] = y;
    ++d.count;
}

// While an area is gathered, points become vertices and the polyline list is left alone. Otherwise
// the point extends the list, which first restarts at the current point if the pen changed, the
// list is full or the pen state is above 0.
void draw_to(ScreenDriverState& d, ScreenPoint p) {
    if (d.polygon_fill > 0) {
        d.polygon_xs.push_back(trunc_int(p.x));
        d.polygon_ys.push_back(trunc_int(p.y));
        d.current_point = p;
        return;
    }
    const bool pen_differs =
        d.list_pen[0] != d.colour || d.list_pen[1] != d.line_type || d.list_pen[2] != d.line_width;
    // With A and B gathered in colour 1 and the colour now 3, a draw to C sends A-B in colour 1,
    // then starts a list B, C in colour 3. A list under 2 points holds no segment yet, so a pen
    // change alone does not restart it.
    if ((pen_differs && d.count >= 2) || d.count >= kListSize || d.pen_state > 0) {
        if (d.count >= 2) ZGPLIN(d.xs, d.ys, d.count, d.list_pen[0], d.list_pen[1], d.list_pen[2]);
        d.count = 0;
        // current_point is still the previous position here, which joins the new list to the old
        // one; it may only be replaced after this step.
        append(d, trunc_int(d.current_point.x), trunc_int(d.current_point.y));
    }
    d.list_pen = {d.colour, d.line_type, d.line_width};
    append(d, trunc_int(p.x), trunc_int(p.y));
    d.pen_state = 0;
    d.current_point = p;
}

}  // namespace

void graphics::screen_end_polygon(ScreenDriverState& d) {
    const std::int32_t n = static_cast<std::int32_t>(d.polygon_xs.size());
    // polygon_fill must be read before it is cleared below. The last argument is 1 for a solid
    // fill and 0 for an extended code.
    if (n > 0) ZGPOLY(d.polygon_xs, d.polygon_ys, n, d.colour, d.polygon_fill == 1 ? 1 : 0);
    d.polygon_xs.clear();
    d.polygon_ys.clear();
    d.count = 0;
    d.polygon_fill = 0;
    // The next draw then starts a new polyline at the current point, which draw_to kept up to date
    // while gathering vertices.
    d.pen_state = 2;
}

namespace {

void fill_style(ScreenDriverState& d, std::int32_t p) {
    // While an area is open, this order only closes it; p is ignored and does not start another
    // area.
    if (d.polygon_fill > 0) {
        graphics::screen_end_polygon(d);
        return;
    }
    if (p == 0) return;
    flush_list();
    d.count = 0;
    // Value 2 is tested before the fill mode, so it starts no area even in erase or highlight
    // mode. For any other nonzero p those two modes force a solid fill.
    if (p == 2) {
        d.polygon_fill = 0;
    } else if (p == 1 || d.fill_mode == 1 || d.fill_mode == 2) {
        d.polygon_fill = 1;
    } else if (p <= 127) {
        d.polygon_fill = 0;  // hatches are drawn as outlines
    } else {
        // With extension 0 and p 128 the code is 128, and 128 - 127 = 1 is checked against the
        // limit. With extension 2 and p 130 the code is 386 and 259 is checked. Above the limit no
        // area is started.
        const std::int32_t code = d.fill_extension * 128 + p;
        d.polygon_fill = code - 127 <= d.extended_fill_limit ? code : 0;
    }
}

void marker(ScreenDriverState& d, std::int32_t symbol) {
    // The gathered polyline has to go out before list_pen is overwritten, or it would be drawn in
    // the marker's pen.
    WSPLIN();
    // WSMARK draws with list_pen, so line type 1 and width 0 keep the current line attributes out
    // of the marker.
    d.list_pen = {d.colour, 1, 0};
    const std::int32_t x = trunc_int(d.current_point.x);
    const std::int32_t y = trunc_int(d.current_point.y);
    WSMARK(symbol, x, y, d.marker_half);  // 8 and above: a plus and a cross
    d.pen_state = 2;
}

// With pixel 0.25 and scale 400, size 0.02 gives s = 5, then 5 / 250 * 400 = 8 and a half size of
// 4. Size 0 is raised to s = 2.5, which gives 4 and a half size of 2. A pixel value of 0 or less
// gives 0 and avoids the division.
void marker_size(ScreenDriverState& d, double size) {
    const double pixel = d.description[3];
    double s = size * 1000.0 * pixel;
    if (s < 0.5) s = 2.5;
    d.marker_half = pixel > 0.0 ? trunc_int(s / (1000.0 * pixel) * d.scale) / 2 : 0;
}

// Widths of 1 and below all become code 0; from 2 upwards the width is its own code.
std::int32_t width_code(std::int32_t w) { return w > 1 ? w : 0; }

void cell_row(ScreenDriverState& d, const ZelgPackageState& s) {
    flush_list();
    d.count = 0;
    const std::int32_t x = s.orderData(1);
    const std::int32_t y = s.orderData(2);
    // The order word, x and y take three of the length; the rest are cells, one colour each,
    // limited to 116.
    const std::int32_t n = std::clamp(s.orderLength - 3, 0, 116);
    if (n == 0) return;
    if (d.fill_mode == 0) {
        std::vector<std::int32_t> cells(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i) {
            const std::int32_t c = s.orderData(3 + i);
            // A colour above the device's range is replaced by colour 1.
            cells[static_cast<std::size_t>(i)] = c > d.number_of_colours ? 1 : c;
        }
        for (std::int32_t start = 0; start < n; start += kListSize)
            ZGBMAP(x + start, y, std::span<const std::int32_t>(cells).subspan(static_cast<std::size_t>(start)),
                   std::min(kListSize, n - start));
    } else {
        // Outside normal mode the cell values are ignored and the row becomes one line in the
        // window's background colour. Both ends are included: 10 cells at x = 50 run from 50 to
        // 59.
        const std::array<std::int32_t, 2> xs{x, x + n - 1};
        const std::array<std::int32_t, 2> ys{y, y};
        ZGPLIN(xs, ys, 2, d.windows[static_cast<std::size_t>(d.current_window)].background, 1, 0);
    }
}

void colour_definitions(ScreenDriverState& d, const ZelgPackageState& s) {
    const std::int32_t first = s.orderData(1);
    // Each colour takes three values after the order word and the first index; the division drops
    // an incomplete triple.
    const std::int32_t k = (s.orderLength - 2) / 3;
    if (first > d.number_of_colours || d.number_of_colours == 1 || k <= 0 || first < 0) return;
    // Lines gathered so far are drawn before the palette changes.
    flush_list();
    // With 16 as the highest colour, first 15 and k = 4, last is 16 rather than 18, so two triples
    // are passed on.
    const std::int32_t last = std::min(first + k - 1, d.number_of_colours);
    std::vector<std::int32_t> triples;
    for (std::int32_t i = 0; i < 3 * (last - first + 1); ++i) triples.push_back(s.orderData(2 + i));
    ZGPALS(first, triples, last - first + 1);
}

void new_frame(ScreenDriverState& d, std::int32_t parameter) {
    // A polyline still gathered belongs to the frame that ends.
    d.count = 0;
    d.polygon_xs.clear();
    d.polygon_ys.clear();
    d.polygon_fill = 0;
    d.pen_state = 2;
    // Below 255 the windows stay open and are only cleared; from 255 on, the whole window table is
    // reset.
    if (parameter < 255) {
        for (std::int32_t n = 1; n <= 30; ++n) {
            ScreenWindow& w = d.windows[static_cast<std::size_t>(n)];
            if (w.kind == 0) continue;
            // A window already marked clean is not cleared a second time; begin_picture removes
            // the mark.
            if (!w.clean) ZGWCLR(n);
            w.clean = true;
        }
        return;
    }
    for (std::int32_t n = 1; n <= 30; ++n) {
        ScreenWindow& w = d.windows[static_cast<std::size_t>(n)];
        // Only kinds 1 and 3 get this request; kinds 2 and 4 merely lose their table entry. The
        // third argument is 0 only for window 1 when keep_window1 is 1.
        if (w.kind == 1 || w.kind == 3) ZGWCTL(1, n, n == 1 && d.keep_window1 == 1 ? 0 : 1, 0);
        w = ScreenWindow{};
    }
    ZGDELO();
}

// Steps 3 and 4 of a begin picture: the mapped window, the pen and the colour.
void begin_picture(ScreenDriverState& d) {
    // mapped_window starts at 0, for which no window is mapped; entry 0 is a spare, and the clamp
    // keeps the index inside the table.
    ScreenWindow& mapped = d.windows[static_cast<std::size_t>(std::clamp(d.mapped_window, 0, 30))];
    if (d.current_window != d.mapped_window || mapped.clean) {
        ScreenWindow& w = d.windows[static_cast<std::size_t>(d.current_window)];
        // The size has to be read before the description and the mapping, since both build on it.
        if (w.clean) graphics::screen_refresh_window(d, d.current_window);
        graphics::screen_describe_current(d);
        d.mapped_window = d.current_window;
        compute_mapping(d);
        ZGWTOP(d.current_window);
        // From here the window counts as drawn on, so the next new frame clears it.
        w.clean = false;
    } else if (!d.mapping_valid) {
        compute_mapping(d);
    }
    d.line_type = 1;
    d.line_width = 0;
    // Erasing is drawing in the background colour; the colour order is ignored in that mode, so
    // this choice lasts for the picture.
    d.colour = d.fill_mode == 1 ? d.windows[static_cast<std::size_t>(d.current_window)].background : 1;
    if (d.fill_mode == 2) ZGFCOL(2, d.highlight_colour);
}

// The screen's members of the attributes a replay keeps, in their order.
auto replay_attributes(ScreenDriverState& d) {
    // std::tie yields references into d, so the same list serves keeping and putting back. Only
    // the second character box factor is included.
    return std::tie(d.current_point, d.character_box[1], d.line_type, d.line_width, d.colour, d.marker_half, d.font,
                    d.character_set);
}

void replay(ScreenDriverState& d, std::int32_t subtype, std::int32_t parameter, const ZelgPackageState& s) {
    switch (subtype) {
        case 0:
            for (std::int32_t n = 1; n <= 30; ++n) {
                ScreenWindow& w = d.windows[static_cast<std::size_t>(n)];
                if (w.kind == 0) continue;
                if (!w.clean) ZGWCLR(n);
                w.clean = true;
            }
            break;
        case 1: {
            flush_list();
            // begin_picture runs with picture_open at 1, and the earlier value returns afterwards,
            // so a replay does not alter whether a picture is open.
            const std::int32_t before = d.picture_open;
            d.picture_open = 1;
            begin_picture(d);
            d.picture_open = before;
            d.pen_state = 2;
            break;
        }
        case 2:
            if (parameter == 1) {
                d.saved.keep(replay_attributes(d));
            } else {
                flush_list();
                d.saved.put_back(replay_attributes(d));
                // The current point has been replaced, so the next draw must start a new polyline
                // there.
                d.pen_state = 2;
                if (d.current_window != d.mapped_window) {
                    d.mapped_window = d.current_window;
                    ZGWTOP(d.current_window);
                }
            }
            break;
        case 3:
            d.fill_mode = parameter;
            flush_list();
            break;
        case 4:
            if (parameter == 1) {
                d.fill_mode = 2;
                // The colour is only stored here; begin_picture passes it to ZGFCOL.
                d.highlight_colour = s.orderData(1);
            } else {
                d.fill_mode = 0;
                // The list goes out before ZGFCOL(0, 0), so lines gathered under the highlight are
                // drawn while its setting still holds.
                flush_list();
                ZGFCOL(0, 0);
            }
            break;
        default:
            break;
    }
}

void attribute(ScreenDriverState& d, std::int32_t subtype, const ZelgPackageState& s) {
    auto real = [&](std::int32_t i) { return static_cast<double>(s.orderReal(i)); };
    switch (subtype) {
        case 4: d.alignment = real(1); break;
        case 6: marker_size(d, real(1)); break;
        case 7: d.character_box = {real(1), real(2)}; break;
        // A viewport is only stored and marks the mapping invalid; the window order below, or the
        // next begin_picture, recomputes it.
        case 8:
        case 9: WSWNVP(real(1), real(2), real(3), real(4), 2); break;
        case 10:
        case 11:
            WSWNVP(real(1), real(2), real(3), real(4), 1);
            // Mode 3 ignores the four coordinates, hence the zeros.
            WSWNVP(0, 0, 0, 0, 3);
            break;
        default: break;
    }
}

void pen_order(ScreenDriverState& d, std::int32_t subtype, std::int32_t parameter) {
    switch (subtype) {
        case 0: marker(d, parameter); break;
        case 1: d.line_type = parameter > 10 || parameter < 0 ? 1 : parameter; break;
        // Parameter 128 gives 0.5, cut to 0, plus 1, hence code 0. Parameter 167 gives about 2.03,
        // cut to 2, plus 1, hence width 3. The first parameter to give more than code 0 is 141.
        case 2: d.line_width = width_code(trunc_int((parameter - 115.25) / 25.5) + 1); break;
        case 4: new_frame(d, parameter); break;
        case 8:
        case 9:
            // Arcs draw nothing on this device: the point moves to the arc's end.
            flush_list();
            // The end point comes from an earlier coordinate order of subtype 5, which must
            // therefore precede the arc.
            d.current_point = d.end_point;
            d.pen_state = 2;
            break;
        case 11: fill_style(d, parameter); break;
        // An out-of-range character set moves to the nearest limit, whereas an out-of-range font
        // below falls back to 0.
        case 12: d.character_set = std::clamp(parameter, 0, 11); break;
        case 13: d.font = parameter > 15 || parameter < 0 ? 0 : parameter; break;
        default: break;
    }
}

}  // namespace

ScreenDriverState& screen_driver_state() {
    static ScreenDriverState state;
    return state;
}

void WSDRV(std::int32_t& kind) {
    ZelgPackageState& s = package();
    // The reply travels in the order word itself: -1 for absent, an unchanged 0 for present. The
    // probe is never passed on to WSORDR.
    if (kind == 2 && s.orderWord() == 0) {
        // The presence probe: present only while a window layer runs.
        if (window_layer::active_window_system() == nullptr) s.orderWord() = -1;
        return;
    }
    if (kind == 2) WSORDR();
    else if (kind == 4) WSCTRL();
}

void WSORDR() {
    ScreenDriverState& d = driver();
    const ZelgPackageState& s = package();
    const std::int32_t word = s.orderWord();
    // The low four bits select the group, the next four the subtype, and the rest is the
    // parameter. Word 536 is group 8, subtype 1, parameter 2, which sets line type 2.
    const std::int32_t group = word & 15;
    const std::int32_t subtype = (word >> 4) & 15;
    const std::int32_t parameter = word >> 8;
    switch (group) {
        case 2: graphics::screen_window_orders(d, subtype, parameter); break;
        case 4: attribute(d, subtype, s); break;
        case 5: {
            // Points stay real numbers here and are cut to whole pixels only when drawn or
            // gathered, so no rounding builds up in the stored positions.
            const ScreenPoint p{s.orderReal(1) * d.sx + d.ox, s.orderReal(2) * d.sy + d.oy};
            d.last_point = p;
            if (subtype == 3) {
                draw_to(d, p);
            } else if (subtype < 3) {
                d.current_point = p;
                // During an open area a move changes only the current point; otherwise state 2
                // makes the next draw start a new list there.
                if (d.polygon_fill == 0) d.pen_state = 2;
            } else if (subtype == 5) {
                d.end_point = p;
            } else if (subtype == 9) {
                d.reference_point = p;
            }
            break;
        }
        case 7:
            if (subtype == 1) {
                const std::int32_t n = word / 256;
                std::vector<std::int32_t> words;
                // Two characters share a word, so 5 characters take (5 + 1) / 2 = 3 words; at most
                // 79 words are read.
                for (std::int32_t i = 1; i <= (std::max(n, 0) + 1) / 2 && i < 80; ++i) words.push_back(s.orderData(i));
                WSTEXT(words, n, 1);
            }
            break;
        case 8: pen_order(d, subtype, parameter); break;
        // This group does not split off a subtype: everything above the group bits is one number.
        case 10: WSBPIC(word >> 4); break;
        case 11:
            if (subtype == 0) {
                // In erase and highlight mode the colour chosen by begin_picture stays in force.
                if (d.fill_mode == 0) {
                    const std::int32_t c = s.orderData(1);
                    d.colour = c > d.number_of_colours || c < 0 ? 1 : c;
                }
            } else if (subtype == 1) {
                colour_definitions(d, s);
            } else if (subtype == 6) {
                cell_row(d, s);
            }
            break;
        case 12:
            // The extension is kept for a later fill order, where fill_style multiplies it by 128.
            // For subtype 2, parameter 35 gives 35 / 10 = 3, 15 gives 1 and so code 0, and 60 or
            // more gives 6.
            if (subtype == 1) d.fill_extension = word >> 10;
            else if (subtype == 2) d.line_width = width_code(std::min(parameter / 10, 6));
            break;
        case 13: replay(d, subtype, parameter, s); break;
        default: break;
    }
}

void WSPLIN() {
    ScreenDriverState& d = driver();
    if (d.count >= 2) ZGPLIN(d.xs, d.ys, d.count, d.list_pen[0], d.list_pen[1], d.list_pen[2]);
    // Unlike flush_list, this also discards a single gathered point and always sets the pen state.
    d.count = 0;
    d.pen_state = 2;
}

void WSWNVP(double a, double b, double c, double e, std::int32_t mode) {
    ScreenDriverState& d = driver();
    if (mode == 1) {
        d.window_rect = {a, b, c, e};
        // Until mode 3 or begin_picture recomputes the mapping, incoming points still use the old
        // factors.
        d.mapping_valid = false;
    } else if (mode == 2) {
        d.viewport_rect = {a, b, c, e};
        d.mapping_valid = false;
    } else if (mode == 3 && !d.mapping_valid) {
        compute_mapping(d);
    }
}

void WSMARK(std::int32_t symbol, std::int32_t x, std::int32_t y, std::int32_t size) {
    ScreenDriverState& d = driver();
    // The gathered list is dropped without being drawn, so the caller must draw it first and set
    // list_pen, as marker does.
    d.count = 0;
    graphics::marker_lines(symbol, x, y, size, [&d](std::span<const std::int32_t> xs, std::span<const std::int32_t> ys) {
        ZGPLIN(xs, ys, static_cast<std::int32_t>(xs.size()), d.list_pen[0], d.list_pen[1], d.list_pen[2]);
    });
}

std::array<double, 2> WSTEXT(std::span<const std::int32_t> words, std::int32_t n, std::int32_t mode) {
    ScreenDriverState& d = driver();
    const bool draw = mode == 1;
    if (draw) {
        // The list is drawn and emptied; the pen state stays, so a text continues a text.
        if (d.count >= 2) ZGPLIN(d.xs, d.ys, d.count, d.list_pen[0], d.list_pen[1], d.list_pen[2]);
        d.count = 0;
    }
    // Measuring uses the zero point as origin, so its result does not depend on the current point.
    const ScreenPoint origin = draw ? d.current_point : ScreenPoint{};
    // The end and reference points are passed as offsets from the origin. Only a drawn text in pen
    // state 1 continues from cont_x and cont_y.
    const graphics::TextLayout t = graphics::layout_text(
        {origin.x, origin.y}, {d.end_point.x - origin.x, d.end_point.y - origin.y},
        {d.reference_point.x - origin.x, d.reference_point.y - origin.y}, n, d.character_box, d.alignment,
        draw && d.pen_state == 1, d.cont_x, d.cont_y);
    std::array<double, 2> result{0.0, 0.0};
    if (!t.visible) {
        if (draw) {
            // A text that is not visible still moves the current point to its end, so later orders
            // start from the same place.
            d.pen_state = d.alignment == 0.0 ? 1 : 2;
            d.current_point = d.end_point;
        }
        return result;
    }
    const std::vector<std::int32_t> chars = graphics::text_characters(words, n, draw, d.character_set);
    ScreenTextRecord text;
    text.x = t.x;
    text.y = t.y;
    text.colour = d.colour;
    text.font = d.font;
    text.height = static_cast<std::int32_t>(t.height);
    // Fonts above 7 are slanted whatever the layout says.
    text.slant = t.slant == 1 || d.font > 7 ? 1 : 0;
    text.alignment = static_cast<std::int32_t>(d.alignment * 1000.0);
    const std::int32_t count = static_cast<std::int32_t>(chars.size());
    if (!draw) {
        // Measuring returns here, before the pen state, the continuation point or the current
        // point can change.
        result[0] = ZGTEXT(chars, count, text, t.escapement, 0);
        return result;
    }
    const std::int32_t width = ZGTEXT(chars, count, text, t.escapement, 1);
    result[0] = width;
    // Only with alignment 0 can the next text join this one; the drawn width fixes where it
    // continues.
    if (d.alignment == 0.0) {
        d.pen_state = 1;
        const std::array<std::int32_t, 2> next = graphics::text_continuation(t, width);
        d.cont_x = next[0];
        d.cont_y = next[1];
    } else {
        d.pen_state = 2;
    }
    d.current_point = d.end_point;
    return result;
}

void WSBPIC(std::int32_t n) {
    ScreenDriverState& d = driver();
    d.picture_open = n;
    // Zero or a negative number ends the picture, so what is still gathered is drawn now.
    if (n <= 0) {
        flush_list();
        return;
    }
    begin_picture(d);
}

namespace graphics {
void reset_screen_driver() {
    // The assignment replaces the contents in place, so references to the state remain valid.
    screen_driver_state() = ScreenDriverState{};
    reset_screen_windows();
}
}  // namespace graphics
