// graphics/drivers/printer/printer_driver.cpp
//
// The printer driver's entry, control requests and order interpreter.
#include "graphics/drivers/printer/printer_driver.hpp"

#include <algorithm>

#include "graphics/drivers/printer/printer_services.hpp"
#include "graphics/kernel/package_state.hpp"
#include "window/layer/printer_entry.hpp"

namespace {

// Limits the vertices held for one polyline. Filled areas are exempt, because draw_to adds their
// vertices before it tests this limit.
constexpr std::int32_t kCollectorSize = 200;
constexpr std::int32_t kPrinterGone = 232;  // error 23, severity 2: the plot ends, the program goes on
// Entry i is the red, green and blue of colour i + 2, so the table covers colours 2 to 15. Colours
// 0 and 1 are not set from here.
constexpr std::array<std::array<std::int32_t, 3>, 14> kDefaultColours = {{
    {255, 0, 0},   {0, 255, 0},     {0, 0, 255},   {0, 255, 255},  {255, 0, 255},  {255, 255, 0},
    {219, 147, 112}, {35, 107, 142}, {255, 127, 0}, {219, 112, 219}, {204, 127, 50}, {204, 50, 50},
    {142, 35, 107}, {165, 42, 42},
}};

PrinterDriverState& pd() { return printer_driver_state(); }
ZelgPackageState& package() { return graphics::zelg_state(); }
// Cuts toward zero instead of rounding: 12.9 becomes pixel 12 and -0.5 becomes 0.
std::int32_t truncated(double v) { return static_cast<std::int32_t>(v); }

// Sends the collected polyline with the attributes it was collected under, not the currently
// selected ones. With fewer than two points nothing is sent, and both the lone point and pen_state
// stay as they were. After sending, pen_state 2 makes the next draw_to start again from the
// current point.
void flush() {
    PrinterDriverState& d = pd();
    if (d.xs.size() >= 2) {
        ZGPLNP(d.xs, d.ys, static_cast<std::int32_t>(d.xs.size()), d.attributes[0], d.attributes[1], d.attributes[2]);
        d.xs.clear();
        d.ys.clear();
        d.pen_state = 2;
    }
}

// Must run before draw_to replaces d.current, since the old current point becomes the first vertex
// of the new polyline.
void start_at_current(PrinterDriverState& d) {
    d.xs.assign(1, truncated(d.current.x));
    d.ys.assign(1, truncated(d.current.y));
}

void compute_mapping(PrinterDriverState& d) {
    d.mapping = graphics::map_rectangles(d.window, d.viewport, d.scale, d.scale);
    d.mapping_valid = true;
}

// Adds a line from the current point to p. Lines are only collected here; a change of colour,
// width or line type, a full collector or an earlier move sends the old polyline first. While an
// area is open, p simply becomes its next vertex and pen_state is left alone.
void draw_to(PrinterDriverState& d, graphics::DevicePoint p) {
    const std::int32_t x = truncated(p.x), y = truncated(p.y);
    if (d.fill_mode > 0) {
        d.xs.push_back(x);
        d.ys.push_back(y);
        d.current = p;
        return;
    }
    const std::int32_t held = static_cast<std::int32_t>(d.xs.size());
    // Set when the polyline has to begin again at the current point. It stays false while the new
    // vertex merely extends what is already held.
    bool anew = false;
    // All three attributes are taken over together, after flush has sent the old vertices with the
    // old values. The -1 entries left by new_page lead here too, because a selected colour is not
    // negative.
    if (d.colour != d.attributes[0] || d.width_code != d.attributes[2]) {
        flush();
        d.attributes[0] = d.colour;
        d.attributes[2] = d.width_code;
        d.attributes[1] = d.line_type;
        anew = !(held < 2 && d.pen_state == 0);
    } else if (held >= kCollectorSize) {
        flush();
        anew = true;
    } else if (d.line_type != d.attributes[1]) {
        if (held >= 2) {
            flush();
            anew = true;
        } else {
            anew = d.pen_state > 0;
        }
        d.attributes[1] = d.line_type;
    } else if (d.pen_state > 0) {
        flush();
        anew = true;
    }
    if (anew || d.xs.empty()) start_at_current(d);
    d.xs.push_back(x);
    d.ys.push_back(y);
    d.pen_state = 0;
    d.page_fresh = false;
    d.current = p;
}

// Ends the printed page only if something has marked it as used, so repeated page orders give no
// blank pages.
void new_page(PrinterDriverState& d) {
    if (!d.page_fresh) {
        ZGPPAG(0);
        if (!printer_services_state().document_open) {
            // The next page's document could not be started: the plot ends with its
            // message, and the rest of the drawing is discarded.
            d.stored_status = kPrinterGone;
            d.failed = true;
            return;
        }
    }
    d.marker_half = -1;
    // No selected colour equals -1, so the first line on the new page takes the attribute branch
    // of draw_to.
    d.attributes[0] = -1;
    d.attributes[1] = -1;
    d.page_fresh = true;
}

// Resets the line attributes for each picture. In one-colour mode drawing starts with colour 0,
// otherwise with colour 1. The mapping is recomputed only if a viewport order has made it stale.
void begin_picture(PrinterDriverState& d) {
    if (!d.mapping_valid) compute_mapping(d);
    d.line_type = 1;
    d.width_code = 0;
    d.colour = d.one_colour == 1 ? 0 : 1;
}

// Opens or closes a filled area. If one is open, any parameter closes it and prints the collected
// vertices in the colour selected now; p is then ignored. Otherwise p 0 does nothing, p 1 or
// one-colour mode opens a solid area, and values from 128 select a pattern.
void fill_style(PrinterDriverState& d, std::int32_t p) {
    if (d.fill_mode > 0) {
        if (!d.xs.empty()) ZGPPLY(d.xs, d.ys, static_cast<std::int32_t>(d.xs.size()), d.colour, d.fill_mode);
        d.xs.clear();
        d.ys.clear();
        d.fill_mode = 0;
        d.pen_state = 2;
        d.page_fresh = false;
        return;
    }
    if (p == 0) return;
    if (p == 1 || d.one_colour == 1) {
        d.fill_mode = 1;
    } else if (p < 128) {
        d.fill_mode = 0;
    } else {
        const std::int32_t s = p + 128 * d.fill_extension;
        // The pattern's position, counted from 1, must not exceed pattern_limit. With p 130 and
        // extension 1 the position is 128 + 130 - 127 = 131: it is accepted with three colours
        // (limit 144) as fill mode 258, and refused with two (limit 72).
        d.fill_mode = 128 * d.fill_extension + p - 127 <= d.pattern_limit ? s : 0;
    }
    // Lines collected before the area are printed first. The clearing below also drops a lone
    // point that flush keeps, which would otherwise become a vertex of the area.
    flush();
    if (d.fill_mode > 0) {
        d.xs.clear();
        d.ys.clear();
    }
    d.page_fresh = false;
}

void marker(PrinterDriverState& d, std::int32_t symbol) {
    flush();
    // Records what the marker strokes are drawn with, colour, line type 1 and width 0, so that
    // draw_to compares the next line against these values.
    d.attributes = {d.colour, 1, 0};
    d.xs.clear();
    d.ys.clear();
    graphics::marker_lines(symbol, truncated(d.current.x), truncated(d.current.y), d.marker_half,
                           [&d](std::span<const std::int32_t> xs, std::span<const std::int32_t> ys) {
                               ZGPLNP(xs, ys, static_cast<std::int32_t>(xs.size()), d.attributes[0], 1, 0);
                           });
    d.pen_state = 2;
    d.page_fresh = false;
}

// Prints a row of coloured cells. The position is used directly as pixels, without the window
// mapping. Cells start at order word 3, so an order length of 13 gives ten cells; a colour above
// the highest one becomes 1.
void cell_row(PrinterDriverState& d, const ZelgPackageState& s) {
    flush();
    const std::int32_t x = s.orderData(1), y = s.orderData(2);
    const std::int32_t n = std::clamp(s.orderLength - 3, 0, 116);
    if (n == 0) return;
    if (d.one_colour == 1) {
        // Both ends are included: ten cells from x 100 give a line from 100 to 109.
        const std::array<std::int32_t, 2> xs{x, x + n - 1}, ys{y, y};
        ZGPLNP(xs, ys, 2, 0, 1, 0);
        return;
    }
    std::vector<std::int32_t> cells(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t c = s.orderData(3 + i);
        cells[static_cast<std::size_t>(i)] = c > d.highest_colour ? 1 : c;
    }
    for (std::int32_t start = 0; start < n; start += kCollectorSize)
        ZGPBMP(x + start, y, std::span<const std::int32_t>(cells).subspan(static_cast<std::size_t>(start)),
               std::min(kCollectorSize, n - start));
}

void colours(PrinterDriverState& d, const ZelgPackageState& s) {
    const std::int32_t first = s.orderData(1);
    // Three words per colour follow the first index. With first 14, length 14 and highest colour
    // 15, t is 4, but last is capped at 15, so two colours and six words are used.
    const std::int32_t t = (s.orderLength - 2) / 3;
    if (first > d.highest_colour || d.highest_colour == 1 || first < 0 || t <= 0) return;
    // Lines already collected are sent before the palette changes.
    flush();
    const std::int32_t last = std::min(first + t - 1, d.highest_colour);
    std::vector<std::int32_t> triples;
    for (std::int32_t i = 0; i < 3 * (last - first + 1); ++i) triples.push_back(s.orderData(2 + i));
    ZGPPAL(first, triples, last - first + 1);
}

// Opens the printer and derives the scales from its answer. The reply words 4 to 6 are written
// before the opening, so they are set even if it fails.
void initialise(PrinterDriverState& d) {
    ZelgPackageState& s = package();
    s.controlData(4) = 4;
    s.controlData(5) = 289;
    s.controlData(6) = 35;
    const std::int32_t character_set = std::min(s.controlData(3) & 255, 11);
    ZGPINI(0, 0);
    std::array<std::int32_t, 5> r{};
    std::int32_t status = 0;
    ZGPRST(s.controlData(16), s.controlData(15), r, status);
    // Clears everything, including failed, which is how a new initialisation ends the discarding
    // of orders. Values that must survive are therefore assigned after this line.
    d = PrinterDriverState{};
    d.character_set = character_set;
    if (status != 0) {
        d.stored_status = kPrinterGone;
        d.failed = true;
        return;
    }
    // The largest pixel coordinates, one less than the sizes. For 4961 by 7016 pixels and 210 in
    // r[2], scale is 4960, width_units 1.0, height_units about 1.414 and metres_per_unit 0.21. The
    // lower bound of 1.0 keeps scale usable as a divisor.
    const double w = r[0] - 1, h = r[1] - 1;
    d.scale = std::max(std::min(w, h), 1.0);
    d.width_units = w / d.scale;
    d.height_units = h / d.scale;
    d.metres_per_unit = w > 0 ? r[2] * d.scale / w / 1000.0 : 0.0;
    d.highest_colour = r[3];
    const std::int32_t n = std::min(d.highest_colour, 26);
    // With n capped at 26 the limit is at most 24 * 26 * 27 / 2 = 8424; 15 colours give 2880.
    d.pattern_limit = 24 * n * (n + 1) / 2;
    d.description_reals = {d.width_units, d.height_units, 10000.0, d.metres_per_unit, 1.0 / d.scale, 0.1};
    ZGPFNT();
    if (d.highest_colour > 1) {
        // Loading starts at colour 2, so a highest colour of 8 loads seven entries and 15 or more
        // loads all fourteen.
        const std::int32_t count = std::min(d.highest_colour, 15) - 1;
        std::vector<std::int32_t> triples;
        for (std::int32_t i = 0; i < count; ++i)
            for (std::int32_t c : kDefaultColours[static_cast<std::size_t>(i)]) triples.push_back(c);
        ZGPPAL(2, triples, count);
    }
}

// The caller states how many integers and reals it wants; the clamps keep both copies within the
// two tables, and a negative count copies nothing.
void inquiry(const PrinterDriverState& d) {
    ZelgPackageState& s = package();
    const std::int32_t c = d.highest_colour;
    const std::array<std::int32_t, 25> description = {0, 0, 10, 0, 0, 0, 0, 4, 1, 1, 1, 0, 33, 16, 1, 3,
                                                      c == 1 ? 1 : 0, c, c == 1 ? 0 : 2, 2, 0, 0, 1, 4095, 1};
    const std::int32_t n = std::clamp(s.controlData(1), 0, 25);
    for (std::int32_t i = 0; i < n; ++i) s.orderBuffer[static_cast<std::size_t>(i)] = description[static_cast<std::size_t>(i)];
    const std::int32_t m = std::clamp(s.controlData(3), 0, 6);
    for (std::int32_t i = 1; i <= m; ++i) s.setReplyReal(i, static_cast<float>(d.description_reals[static_cast<std::size_t>(i - 1)]));
}

// Measures a text without printing it. The character count arrives negated, and a positive value
// is ignored. The end and up points go from normalised units to pixels in d.end_point and
// d.reference, where PRTTXT reads them, so earlier values there are lost. The width goes back in
// normalised units.
void text_extent(PrinterDriverState& d) {
    ZelgPackageState& s = package();
    if (s.controlData(1) > 0) return;
    const std::int32_t n = -s.controlData(1);
    d.end_point = {s.controlReal(2) * d.scale, s.controlReal(3) * d.scale};
    d.reference = {s.controlReal(4) * d.scale, s.controlReal(5) * d.scale};
    std::vector<std::int32_t> chars;
    for (std::int32_t i = 0; i < std::min(n, 80); ++i) chars.push_back(s.orderBuffer[static_cast<std::size_t>(i)]);
    const double width = PRTTXT(chars, n, false);
    s.setControlReal(2, static_cast<float>(width / d.scale));
    s.setControlReal(3, 0.0f);
}

void control(PrinterDriverState& d) {
    ZelgPackageState& s = package();
    // The cases are one above the request code: request 0 initialises and request 3 reports the
    // status.
    switch ((s.controlWord & 63) + 1) {
        case 1: initialise(d); break;
        case 2: inquiry(d); break;
        case 4:
            s.controlData(1) = d.stored_status;
            // A status is reported once; the next request reads 0 unless a new error is stored.
            d.stored_status = 0;
            break;
        case 8: if (!d.failed) flush(); break;
        case 10: if (d.picture > 0 && !d.failed) flush(); break;
        case 11: text_extent(d); break;
        default: break;
    }
}

// The printer's members of the attributes a replay keeps, in their order.
auto replay_attributes(PrinterDriverState& d) {
    // std::tie gives references to the members, so this one list serves both for keeping the
    // values and for putting them back in the same order.
    return std::tie(d.current, d.character_box[1], d.line_type, d.width_code, d.colour, d.marker_half, d.font,
                    d.character_set);
}

void replay(PrinterDriverState& d, std::int32_t subtype, std::int32_t parameter) {
    switch (subtype) {
        case 0:
            new_page(d);
            d.page_fresh = true;
            break;
        case 1:
            flush();
            begin_picture(d);
            d.pen_state = 2;
            d.page_fresh = false;
            break;
        case 2:
            if (parameter == 1) {
                d.saved.keep(replay_attributes(d));
            } else {
                flush();
                d.saved.put_back(replay_attributes(d));
                // The current point has just been replaced, so the next line must start there
                // instead of extending an older polyline.
                d.pen_state = 2;
                d.page_fresh = false;
            }
            break;
        case 3:
            // The selected colour is not changed here; begin_picture picks the matching one when
            // the next picture starts.
            d.one_colour = parameter;
            flush();
            break;
        default: break;
    }
}

// Yields 0 for thin lines and otherwise 2 to 6; the value 1 does not occur.
std::int32_t width_code(std::int32_t w) { return w <= 1 ? 0 : std::min(w, 6); }

}  // namespace

PrinterDriverState& printer_driver_state() {
    static PrinterDriverState state;
    return state;
}

void PRTDRV() {
    PrinterDriverState& d = pd();
    const ZelgPackageState& s = package();
    if (d.failed) return;  // the printer could not be opened: the drawing is discarded
    // The low four bits are the group, the next four the subtype and the rest the parameter. For
    // example 792 = 3 * 256 + 1 * 16 + 8 is group 8, subtype 1, parameter 3, which selects line
    // type 3.
    const std::int32_t word = s.orderWord();
    const std::int32_t group = word & 15;
    const std::int32_t subtype = (word >> 4) & 15;
    const std::int32_t parameter = word >> 8;
    auto real = [&](std::int32_t i) { return static_cast<double>(s.orderReal(i)); };
    switch (group) {
        case 4:
            if (subtype == 4) {
                d.alignment = real(1);
            } else if (subtype == 6) {
                // The size is converted to millimetres, and anything under 0.5 mm becomes 2.5 mm.
                // With 0.21 metres per unit and scale 4960, 2.5 mm is 59 pixels, so marker_half is
                // 29.
                double size = real(1) * d.metres_per_unit * 1000.0;
                if (size < 0.5) size = 2.5;
                d.marker_half = d.metres_per_unit > 0.0 ? truncated(size / (d.metres_per_unit * 1000.0) * d.scale) / 2 : 0;
            } else if (subtype == 7) {
                d.character_box = {real(1), real(2)};
            } else if (subtype == 8 || subtype == 9) {
                d.viewport = {real(1), real(2), real(3), real(4)};
                // A viewport alone takes effect at the next begin_picture, whereas a window order
                // recomputes the mapping at once from the viewport stored by then.
                d.mapping_valid = false;
            } else if (subtype == 10 || subtype == 11) {
                d.window = {real(1), real(2), real(3), real(4)};
                compute_mapping(d);
            }
            break;
        case 5: {
            // Points are converted to device coordinates before being stored, so the current, end
            // and up points can be compared and subtracted directly.
            const graphics::DevicePoint p{real(1) * d.mapping.sx + d.mapping.ox, real(2) * d.mapping.sy + d.mapping.oy};
            d.point = p;
            if (subtype <= 2) {
                if (d.fill_mode == 0) d.pen_state = 2;
                d.current = p;
            } else if (subtype == 3) {
                draw_to(d, p);
            } else if (subtype == 5) {
                d.end_point = p;
            } else if (subtype == 9) {
                d.reference = p;
            }
            break;
        }
        case 7:
            if (subtype == 1) {
                const std::int32_t n = word / 256;
                std::vector<std::int32_t> words;
                // Two characters share a word, so five characters need three words; at most 79
                // words are read.
                for (std::int32_t i = 1; i <= (std::max(n, 0) + 1) / 2 && i < 80; ++i) words.push_back(s.orderData(i));
                PRTTXT(words, n, true);
            }
            break;
        case 8:
            switch (subtype) {
                case 0: marker(d, parameter); break;
                case 1: d.line_type = parameter < 11 && parameter >= 0 ? parameter : 1; break;
                // Parameters up to 140 give width code 0, 141 to 166 give 2, and 255 gives 6.
                case 2: d.width_code = width_code(truncated((parameter - 115.25) / 25.5) + 1); break;
                case 4:
                    // A parameter of 255 or more ends no page but still marks it fresh, so a page
                    // order directly after it ends none either.
                    if (parameter < 255) new_page(d);
                    d.page_fresh = true;
                    break;
                case 8:
                case 9:
                    flush();
                    d.current = d.end_point;
                    d.pen_state = 2;
                    d.page_fresh = false;
                    break;
                case 11: fill_style(d, parameter); break;
                case 12: d.character_set = std::clamp(parameter, 0, 11); break;
                case 13: d.font = parameter < 16 && parameter >= 0 ? parameter : 0; break;
                default: break;
            }
            break;
        case 10: {
            // The picture number uses all bits above the group, including those read as subtype
            // elsewhere. A positive number opens a picture; otherwise the picture is closed and
            // the remaining lines are sent.
            const std::int32_t n = word >> 4;
            if (n > 0) {
                d.picture = n;
                begin_picture(d);
            } else {
                d.picture = 0;
                flush();
            }
            break;
        }
        case 11:
            if (subtype == 0) {
                // In one-colour mode colour selections are ignored, so the colour set by
                // begin_picture stays.
                if (d.one_colour == 0) {
                    const std::int32_t c = s.orderData(1);
                    d.colour = c > d.highest_colour || c < 0 ? 1 : c;
                }
            } else if (subtype == 1) {
                colours(d, s);
            } else if (subtype == 6) {
                cell_row(d, s);
            }
            break;
        case 12:
            if (subtype == 1) d.fill_extension = word / 1024;
            else if (subtype == 2) d.width_code = width_code(word / 2560);
            // Dividing the whole word by 2560 takes a tenth of the parameter: 35 gives width code
            // 3.
            break;
        case 13: replay(d, subtype, parameter); break;
        default: break;
    }
}

// Prints a text from the current point, or only measures it when draw is false. Measuring uses a
// zero origin, because text_extent supplies the end and up points as offsets, and it changes only
// last_width.
double PRTTXT(std::span<const std::int32_t> words, std::int32_t n, bool draw) {
    PrinterDriverState& d = pd();
    // Has to come before the layout: sending lines sets pen_state to 2, and the layout continues
    // the previous text only if pen_state is still 1.
    if (draw) flush();
    const graphics::DevicePoint origin = draw ? d.current : graphics::DevicePoint{};
    const graphics::TextLayout t = graphics::layout_text(
        origin, {d.end_point.x - origin.x, d.end_point.y - origin.y}, {d.reference.x - origin.x, d.reference.y - origin.y},
        n, d.character_box, d.alignment, draw && d.pen_state == 1, d.next_x, d.next_y);
    if (!t.visible) return draw ? 0.0 : d.last_width;
    const std::vector<std::int32_t> chars = graphics::text_characters(words, n, draw, d.character_set);
    // The alignment is passed in thousandths, so 0.5 becomes 500, and the height is cut to whole
    // pixels.
    const std::array<std::int32_t, 7> record = {t.x, t.y, d.colour, d.font, static_cast<std::int32_t>(t.height), 0,
                                                static_cast<std::int32_t>(1000.0 * d.alignment)};
    const std::int32_t width =
        ZGPTXT(chars, static_cast<std::int32_t>(chars.size()), record, t.escapement, draw ? 1 : 0);
    if (!draw) {
        d.last_width = width;
        return width;
    }
    // Only left-aligned text can be continued. Its follow-on position is stored and pen_state 1
    // marks it as valid until a move, line or marker changes the state.
    if (d.alignment == 0.0) {
        d.pen_state = 1;
        const std::array<std::int32_t, 2> next = graphics::text_continuation(t, width);
        d.next_x = next[0];
        d.next_y = next[1];
    } else {
        d.pen_state = 2;
    }
    d.page_fresh = false;
    d.current = d.end_point;
    return width;
}

namespace graphics {

// Routes a call by kind: 2 is an order, 3 ends the printing and 4 is a control request. Order word
// 0 is answered here without reaching PRTDRV.
void printer_driver_entry(std::int32_t& kind) {
    ZelgPackageState& s = package();
    if (kind == 2 && s.orderWord() == 0) {
        // The presence probe: present only when the default printer can be opened.
        window_layer::WindowSystem* ws = window_layer::active_window_system();
        const auto spec = ws == nullptr ? std::nullopt : window_layer::default_printer(*ws);
        // The test of spec comes first because without a window system spec is empty, and the null
        // ws is then not dereferenced. The -1 in the order word reports absence; a present printer
        // leaves it 0.
        if (!spec || !ws->printer_available(*spec)) s.orderWord() = -1;
        return;
    }
    if (kind == 2) PRTDRV();
    else if (kind == 3) ZGPEND(0);
    else if (kind == 4) control(printer_driver_state());
}

// Vertices still held in the collector are dropped, not printed.
void reset_printer_driver() {
    printer_driver_state() = PrinterDriverState{};
    ZGPINI(0, 0);
}

}  // namespace graphics
