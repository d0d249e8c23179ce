// graphics/drivers/printer/printer_services.cpp
//
// The printer services on the window layer.
#include "graphics/drivers/printer/printer_services.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "graphics/drivers/device_geometry.hpp"
#include "window/layer/printer_entry.hpp"

namespace {

using window_layer::Point;
using window_layer::Rgb;

// Draws lines, polygons, pixel rows and texts on the default printer through the window layer, one
// print document for each page. ZGPRST opens the printer, starts the first document and works out
// orientation, extents and margins, which page_point then uses to turn driver coordinates into
// page pixels. Everything works on one shared state, so ZGPRST must have succeeded before drawing
// has an effect. Lines, polygons and texts mark the page as dirty; ZGPPAG and ZGPEND use that mark
// to decide whether the document is printed or dropped.
constexpr std::string_view kDocumentName = "ZELG Printer";
constexpr std::size_t kTextLimit = 80;

PrinterServicesState& ps() { return printer_services_state(); }
window_layer::WindowSystem* layer() { return window_layer::active_window_system(); }

Rgb colour_of(std::int32_t index) {
    const PrinterServicesState& p = ps();
    // Negative indices pick the three special colours: -1 gives entry 0, -2 entry 1, and -3 or
    // lower entry 2. Adding 1 before the sign change also keeps the smallest integer from
    // overflowing.
    if (index < 0) return p.special[static_cast<std::size_t>(std::min(-(index + 1), 2))];
    return p.colour_table[static_cast<std::size_t>(std::min(index, 255))];
}

// A driver point on the page: lines and polygons (text = false) or texts and pixel rows.
Point page_point(std::int32_t x, std::int32_t y, bool text) {
    const PrinterServicesState& p = ps();
    // The margins were measured along the drawing's axes, which are exchanged on a turned page, so
    // texts and pixel rows swap them there. Lines and polygons use them unswapped; both ways agree
    // when the two margins are equal.
    const std::int32_t mx = text && p.orientation != 0 ? p.margin_y : p.margin_x;
    const std::int32_t my = text && p.orientation != 0 ? p.margin_x : p.margin_y;
    // With extents 2000 by 3000 and margins of 10, the driver's origin lands at (2990, 1990), the
    // lower right of the page; growing x then runs up the page and growing y runs left.
    if (p.orientation == 1) return {p.extent_y - y - mx, p.extent_x - x - my};
    if (p.orientation == -1) return {y + mx, x + my};
    return {x + mx, p.extent_y - y - my};
}

std::vector<Point> page_points(std::span<const std::int32_t> xs, std::span<const std::int32_t> ys, std::int32_t count) {
    // The count is raised to 0 before the cast, since a negative value would become a huge
    // unsigned one. The shorter of the two spans also limits the result.
    const std::size_t n = std::min({static_cast<std::size_t>(std::max(count, 0)), xs.size(), ys.size()});
    std::vector<Point> points(n);
    for (std::size_t i = 0; i < n; ++i) points[i] = page_point(xs[i], ys[i], false);
    return points;
}

bool drawable() { return ps().printer != 0 && ps().document_open && layer() != nullptr; }

// The caller must have checked the layer and stored the printer handle. On failure document_open
// stays false, so drawable() turns later drawing calls into no-ops.
bool start_document() {
    PrinterServicesState& p = ps();
    p.document_open = layer()->begin_document(p.printer, kDocumentName);
    p.page_dirty = false;
    return p.document_open;
}

// Ends the open document: printed when something was drawn, else dropped.
void finish_document() {
    PrinterServicesState& p = ps();
    if (p.document_open) layer()->end_document(p.printer, p.page_dirty);
    p.document_open = false;
    p.page_dirty = false;
}

}  // namespace

PrinterServicesState& printer_services_state() {
    static PrinterServicesState state;
    return state;
}

void ZGPINI(std::int32_t, std::int32_t) {
    PrinterServicesState& p = ps();
    // These values are saved first because assigning a fresh state would set them back to -1.
    const std::int32_t index = p.font_index, height = p.font_height, escapement = p.font_escapement;
    const std::int32_t text_colour = p.text_colour;
    p = PrinterServicesState{};
    // The font and text-colour caches live as long as the program.
    p.font_index = index;
    p.font_height = height;
    p.font_escapement = escapement;
    p.text_colour = text_colour;
}

void ZGPRST(std::int32_t colour_option, std::int32_t orientation_option, std::array<std::int32_t, 5>& results,
            std::int32_t& status) {
    // Failure is the preset answer, so each early return reports -1; status becomes 0 only after
    // the whole geometry is set.
    status = -1;
    window_layer::WindowSystem* ws = layer();
    if (ws == nullptr) return;
    const std::optional<window_layer::PrinterSpec> spec = window_layer::default_printer(*ws);
    if (!spec) return;
    window_layer::PageInfo page;
    const window_layer::Handle printer = ws->open_printer(*spec, page);
    if (printer == 0) return;
    PrinterServicesState& p = ps();
    p.printer = printer;
    // start_document reads the handle from the state, so it is stored before the call and taken
    // back if no document can be begun.
    if (!start_document()) {
        ws->close_printer(printer);
        p.printer = 0;
        return;
    }
    // Sizes in millimetres are at least 1 because they are divisors below.
    std::int32_t h_pixels = page.width, v_pixels = page.height, h_mm = std::max(page.width_mm, 1),
                 v_mm = std::max(page.height_mm, 1);
    // For 4960 pixels over 210 mm this is 23.6 / 10 * 1.5 = 3.5, cut to 3. It is taken before the
    // axes are exchanged, so it rests on the page's own horizontal density.
    p.pen_unit = std::max(1, static_cast<std::int32_t>(1.0 * h_pixels / h_mm / 10.0 * 1.5));
    p.orientation = 0;
    // Option 1 turns only a page that is wider than tall, option 2 only one that is taller than
    // wide; otherwise the drawing stays upright.
    if (orientation_option == 1 && h_mm > v_mm) p.orientation = 1;
    if (orientation_option == 2 && v_mm > h_mm) p.orientation = -1;
    if (p.orientation != 0) {
        std::swap(h_pixels, v_pixels);
        std::swap(h_mm, v_mm);
    }
    p.extent_x = h_pixels;
    p.extent_y = v_pixels;
    p.size_x_mm = h_mm;
    p.size_y_mm = v_mm;
    p.margin_x = h_pixels / h_mm;
    p.margin_y = v_pixels / v_mm;
    const std::int32_t bits = std::clamp(page.bits_per_pixel, 1, 8);
    p.colours = 1 << bits;
    // A positive option is the highest colour index wanted, capped so that indices fit the
    // 256-entry table. Option 0 gives 256 colours, and a negative one keeps the count derived from
    // the page's depth.
    if (colour_option > 0) p.colours = std::min(colour_option + 1, 256);
    else if (colour_option == 0) p.colours = std::max(p.colours, 256);  // every printer here is a raster printer
    p.palette = colour_option >= 0 && p.colours > 2;
    p.colour_table.fill(Rgb{0, 0, 0});
    p.colour_table[0] = {255, 255, 255};
    p.colour_table[1] = {0, 0, 0};
    results = {p.extent_x - 2 * p.margin_x, p.extent_y - 2 * p.margin_y, p.size_x_mm - 2, p.colours - 1,
               p.colours - 1};
    status = 0;
}

void ZGPPAG(std::int32_t) {
    if (ps().printer == 0 || layer() == nullptr) return;
    // The old document must end before the next begins, since finish_document clears the flags
    // that start_document sets.
    finish_document();
    start_document();
}

void ZGPEND(std::int32_t) {
    PrinterServicesState& p = ps();
    p.font_index = p.font_height = p.font_escapement = -1;
    if (p.printer == 0 || layer() == nullptr) return;
    // The document is ended while the handle is still valid; only then is the printer closed and
    // the handle cleared.
    finish_document();
    layer()->close_printer(p.printer);
    p.printer = 0;
}

void ZGPLNP(std::span<const std::int32_t> xs, std::span<const std::int32_t> ys, std::int32_t count,
            std::int32_t colour, std::int32_t line_type, std::int32_t width) {
    if (!drawable() || line_type == 0) return;
    std::vector<Point> points = page_points(xs, ys, std::min(count, 200));
    if (points.empty()) return;
    // Type 2 is reduced to a zero-length line at the last point.
    if (line_type == 2) points = {points.back(), points.back()};
    window_layer::Pen pen;
    pen.colour = colour_of(colour);
    pen.width = std::max(width, 1) * ps().pen_unit;
    pen.style = line_type == 3   ? window_layer::LineStyle::Dotted
                : line_type == 4 ? window_layer::LineStyle::Dashed
                : line_type == 5 ? window_layer::LineStyle::DashDot
                                 : window_layer::LineStyle::Solid;
    layer()->draw_polyline(ps().printer, points, pen);
    ps().page_dirty = true;
}

void ZGPPLY(std::span<const std::int32_t> xs, std::span<const std::int32_t> ys, std::int32_t count,
            std::int32_t colour, std::int32_t fill) {
    if (!drawable()) return;
    const std::vector<Point> points = page_points(xs, ys, count);  // every vertex
    if (points.empty()) return;
    // The second colour is the polygon's own when fill is 1, otherwise table entry 0, which ZGPRST
    // sets to white and ZGPPAL may change.
    layer()->fill_polygon(ps().printer, points, colour_of(colour), colour_of(fill == 1 ? colour : 0));
    ps().page_dirty = true;
}

void ZGPBMP(std::int32_t x, std::int32_t y, std::span<const std::int32_t> cells, std::int32_t count) {
    if (!drawable()) return;
    const std::size_t n = std::min({static_cast<std::size_t>(std::clamp(count, 0, 200)), cells.size()});
    std::vector<Rgb> row(n);
    // The mask keeps cells within 0 to 255, so a pixel can't select one of the special colours.
    for (std::size_t i = 0; i < n; ++i) row[i] = colour_of(cells[i] & 255);
    const PrinterServicesState& p = ps();
    if (p.orientation == 0) {
        layer()->draw_pixels(p.printer, {x + p.margin_x, p.extent_y - y - p.margin_y}, row);
    } else {
        // Turned pages take the row as a column of single pixels.
        for (std::size_t i = 0; i < n; ++i) {
            const Point at = page_point(x + static_cast<std::int32_t>(i), y, true);
            layer()->draw_pixels(p.printer, at, std::span<const Rgb>(&row[i], 1));
        }
    }
}

void ZGPPAL(std::int32_t first, std::span<const std::int32_t> triples, std::int32_t count) {
    PrinterServicesState& p = ps();
    for (std::int32_t i = 0; i < count; ++i) {
        const std::size_t k = static_cast<std::size_t>(3 * i);
        if (k + 2 >= triples.size()) break;
        const std::int32_t index = first + i;
        // An index outside the table skips its triple but the loop goes on: first = 254 with count
        // = 4 stores entries 254 and 255 and passes over the other two. An incomplete last triple
        // ends the loop.
        if (index < 0 || index > 255) continue;
        p.colour_table[static_cast<std::size_t>(index)] = {static_cast<std::uint8_t>(triples[k] & 255),
                                                           static_cast<std::uint8_t>(triples[k + 1] & 255),
                                                           static_cast<std::uint8_t>(triples[k + 2] & 255)};
    }
}

void ZGPFNT() {
    PrinterServicesState& p = ps();
    p.font_index = 0;
    p.font_height = 15;
    p.font_escapement = 0;
}

std::int32_t ZGPTXT(std::span<const std::int32_t> chars, std::int32_t count, const std::array<std::int32_t, 7>& record,
                    std::int32_t escapement, std::int32_t draw) {
    window_layer::WindowSystem* ws = layer();
    if (ws == nullptr) return 0;
    PrinterServicesState& p = ps();
    Point at = page_point(record[0], record[1], true);
    // Angles are in tenths of a degree, so a turned page adds or takes away 900, a quarter turn.
    const std::int32_t turned = escapement + 900 * p.orientation;
    if (p.font_index != record[3] || p.font_height != record[4] || p.font_escapement != turned) {
        p.font_index = record[3];
        p.font_height = record[4];
        p.font_escapement = turned;
    }
    const window_layer::Font font = graphics::text_font(record[3], 2 * record[4], turned);
    std::string text;
    const std::size_t n = std::min({static_cast<std::size_t>(std::max(count, 0)), chars.size(), kTextLimit});
    for (std::size_t i = 0; i < n; ++i) text.push_back(static_cast<char>(chars[i] & 255));
    const window_layer::TextMetrics m = ws->measure_text(font, text);
    // Measuring comes before this test, so a caller can ask for a text's width with no document
    // open.
    if (draw != 1 || !drawable()) return m.width;
    at.y -= m.ascent;
    // The record's last word is the share of the width to step back, in thousandths: 500 with a
    // width of 300 moves the start by 150. On a turned page the text runs vertically, so the shift
    // goes into y, with its sign taken from the orientation.
    if (p.orientation != 0) at.y += p.orientation * m.width * record[6] / 1000;
    else at.x -= m.width * record[6] / 1000;
    if (turned != 0) {
        // The ascent was taken off y as if the text were level; this turns that offset with the
        // text. At 900 the sine is 1 and the cosine practically 0, so x loses the ascent and y
        // gets it back. The integer division drops tenths: 905 counts as 90 degrees.
        const double r = (turned / 10) * 3.14159265358979323846 / 180.0;
        at.x -= static_cast<std::int32_t>(std::sin(r) * m.ascent);
        at.y += m.ascent - static_cast<std::int32_t>(std::cos(r) * m.ascent);
    }
    p.text_colour = record[2];
    ws->draw_text(p.printer, font, at, colour_of(record[2]), text);
    p.page_dirty = true;
    return m.width;
}
