// graphics/drivers/svg/svg_driver.cpp
//
// The SVG driver entry: the control requests, the document life cycle, and the
// orders turned into path elements, filled paths with their pattern and gradient
// definitions, symbols, arcs and texts.
#include "graphics/drivers/svg/svg_driver.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "graphics/drivers/far_points.hpp"
#include "graphics/drivers/national_sets.hpp"
#include "graphics/drivers/svg/svg_state.hpp"
#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/plotfile/plot_files.hpp"
#include "services/messages/message_module.hpp"

namespace {

// Turns the package's graphics orders into SVG text. svg_driver_entry passes orders to interpret
// and control requests to control, and both work on the one state held by svg::state(). Drawn
// points are collected in that state and written by SVGPTH in batches, while texts, symbols and
// arcs are written at once. The values with "in_force" in their names belong to the element being
// built, so SVGEND must finish that element before one of them changes. Initialisation comes
// first, the first picture then opens the document, and a close order with 255 ends it.
constexpr std::int32_t kSvgType = 95;
constexpr std::int32_t kDriverError = 232;  // error 23, severity 2
constexpr std::string_view kDefaultTitle = "ZELG-F SVG";
constexpr std::array<std::int32_t, 24> kDescription = {0, 0, 0,  0,  0, 0, 0, 0,   0, 1, 1, 0,
                                                       33, 20, 1, 4, 0, 255, 1, 2, 0, 0, 0, 0};
// initialise copies these into the first 16 places of the colour table. A picture starts with
// colour 1, which is black here.
constexpr std::array<std::array<std::int32_t, 3>, 16> kDefaultColours = {{
    {255, 255, 255}, {0, 0, 0},     {255, 0, 0},     {0, 255, 0},    {0, 0, 255},    {0, 255, 255},
    {255, 0, 255},   {255, 255, 0}, {219, 147, 112}, {35, 107, 142}, {255, 127, 0},  {219, 112, 219},
    {204, 127, 50},  {204, 50, 50}, {142, 35, 107},  {165, 42, 42},
}};

// size times the character height gives the font-size. width tells how wide the font runs against
// the nominal character width and is used for alignment and for the answer to control function 11.
// spacing scales the letter spacing.
struct Font {
    std::string_view family;
    double size, width, spacing;
    bool bold, outline;
};
// The place in this table is the font number of the font order, so rows must keep their order.
// text() writes row 3 in italics by its number, as a row has no flag for it.
constexpr std::array<Font, 20> kFonts = {{
    {"Courier New, Courier", 1.63997, 0.99, 1.43, false, false},
    {"Arial, Helvetica", 1.3997, 0.791, 1.1, false, false},
    {"Times New Roman, Times", 1.5103, 0.782, 1.1, false, false},
    {"Times New Roman, Times", 1.5103, 0.782, 1.05, false, false},
    {"Arial, Helvetica", 1.3997, 0.791, 1.1, true, false},
    {"Garamond", 1.60183, 0.78, 1.1, false, false},
    {"Times New Roman, Times", 1.5103, 0.782, 1.1, true, false},
    {"Arial, Helvetica", 1.3997, 0.791, 1.1, true, true},
    {"Verdana", 1.38444, 0.882, 1.15, false, false},
    {"Georgia", 1.43936, 0.816, 1.1, false, false},
    {"Palatino Linotype", 1.46072, 0.757, 1.1, false, false},
    {"Garamond", 1.60183, 0.78, 1.18, true, false},
    {"Verdana", 1.38444, 0.993, 1.3, true, false},
    {"Georgia", 1.43936, 0.921, 1.21, true, false},
    {"Palatino Linotype", 1.46072, 0.757, 1.1, true, false},
    {"Georgia", 1.43936, 0.921, 1.21, true, true},
    {"Times New Roman, Times", 1.5103, 0.782, 1.1, true, true},
    {"Verdana", 1.38444, 0.993, 1.3, true, true},
    {"Monotype Corsiva", 1.75439, 0.791, 1.1, false, false},
    {"Wingdings", 1.33486, 1.15, 1.5, false, false},
}};

// Drawn on a grid of 8 by 8. Places 3 to 6 are closed shapes that define_hatch fills, and the rest
// are strokes, so moving an entry also means changing the test there.
constexpr std::array<std::string_view, 12> kHatches = {
    "M1 1l5 5M1 6l5 -5", "M0 4h8m-4 -4v8", "M0 0l8 8m-8 0l8 -8", "M1 1h5v5h-5z", "M1 4l3 3l3 -3l-3 -3z",
    "M0 8h8l-4 -8z",     "M0 0 v8l8 -4z",  "M-1 1l5 5l5 -5",     "M1 -1l5 5l-5 5",
    "M0 4h2v2h4v-4h-4v2m4 0h2m-4 2v2m0 -6v-2", "M0 2h2v-2M0 5h2v3M5 0v2h3M5 8v-3h3M2 2l3 3M2 5l3 -3",
    "M1 4l3 3v2v-2l3 -3h2h-2l-3 -3v-2v2l-3 3h-2"};

// Symbols 1 to 8, each drawn around the origin within -2 to 2. The width of 4 is why symbol()
// scales by a quarter of the marker size.
constexpr std::array<std::string_view, 8> kSymbols = {
    "m0 -2l2 4h-4z",          "m0 2l2 -4h -4z", "m-2 0h4m-2 2v-4", "m-2 -2l4 4m-4 0l4 -4", "m-2 -2h4v4h-4z",
    "m-2 0l2 2 2 -2 -2 -2z",  "m-1 -2h2l1 1v2l-1 1h-2l-1 -1v-2z", "m-2 0h4m-2 2v-4m2 0l-4 4m4 0l-4 -4"};

ZelgPackageState& package() { return graphics::zelg_state(); }

// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2.
std::int64_t round_half_up(double v) { return static_cast<std::int64_t>(std::floor(v + 0.5)); }

// The point held within the far limit, before any of its coordinates becomes an integer.
SvgPoint near(SvgPoint p) {
    // C++ does not define the conversion of a double outside the integer's range, so coordinates
    // are bounded before round_half_up sees them.
    return {graphics::bound_coordinate(p.x, kSvgFarLimit), graphics::bound_coordinate(p.y, kSvgFarLimit)};
}
// Device y grows upwards and SVG y downwards, so y is taken from the device height: with a height
// of 10000, y 2500 becomes 7500.
SvgIntPoint file_point(const SvgDriverState& d, SvgPoint p) {
    p = near(p);
    return {round_half_up(p.x), d.device_height - round_half_up(p.y)};
}
// Unlike file_point this keeps y upwards. Collected points stay in this form, and point_xy and
// step turn y round as they write.
SvgIntPoint device_int(SvgPoint p) {
    p = near(p);
    return {round_half_up(p.x), round_half_up(p.y)};
}

// Scale and offset from window to device. The window's second value lands on the viewport's second
// value: with viewport 0.5, 0.5 and window 10, 10 in x, sx is 0.05 units and ox is 0, so x 10 maps
// to 0.5 and x 20 to 1.0 times kSvgUnits. The window extents w[0] and w[2] are divisors and must
// not be zero.
void compute_mapping(SvgDriverState& d) {
    const auto& v = d.viewport;
    const auto& w = d.window;
    d.sx = static_cast<double>(v[0]) / w[0] * kSvgUnits;
    d.sy = static_cast<double>(v[2]) / w[2] * kSvgUnits;
    d.ox = v[1] * kSvgUnits - w[1] * d.sx;
    d.oy = v[3] * kSvgUnits - w[3] * d.sy;
    d.mapping_valid = true;
}

void point_xy(const SvgDriverState& d, SvgIntPoint p) {
    SVGINT(p.x, true);
    SVGINT(d.device_height - p.y, false);
}

// A step from a to b, y reversed: v, h or l.
void step(SvgIntPoint a, SvgIntPoint b) {
    // Steps are relative, so a must be the point where the path stands in the file. From (100,
    // 200) to (100, 250) this writes v-50.
    const std::int64_t dx = b.x - a.x, dy = b.y - a.y;
    if (dx == 0) {
        SVGSTR("v");
        SVGINT(-dy, false);
    } else if (dy == 0) {
        SVGSTR("h");
        SVGINT(dx, false);
    } else {
        SVGSTR("l");
        SVGINT(dx, true);
        SVGINT(-dy, false);
    }
}

std::int32_t dot_width(const SvgDriverState& d) {
    // Round and square caps add half the line width at each end by themselves, so the dot's own
    // stroke can be as short as 1.
    if (d.line_cap != 0) return 1;
    return std::max<std::int32_t>(static_cast<std::int32_t>(d.width_in_force), 1);
}

// Writes the start of a stroked path up to its last style attribute. The d attribute must follow
// from the caller. Attribute values are left open on the way, and the next attribute's text begins
// with the quote that closes them.
void stroked_opening(SvgDriverState& d, std::int32_t w) {
    SVGSTR("<path fill=\"none\" stroke=");
    // With the base width the colour's value is left open (the picture group's width
    // applies) and the next double quote closes it.
    const bool base = std::fabs(d.width_in_force - d.base_width) < 1e-9;
    svg::colour_value(d.colour_in_force);
    if (!base) {
        SVGSTR("\" stroke-width=\"");
        SVGREA(d.width_in_force, 1);
    }
    const std::int32_t t = d.line_type_in_force;
    // Type 2 is missing here because SVGPTH draws its dots as separate short strokes.
    if (t >= 3 && t <= 5) {
        svg::soft_break(60);
        SVGSTR("\" stroke-dasharray=\"");
        const std::int32_t dash = static_cast<std::int32_t>(d.dash_scale_in_force * d.dash_unit);
        std::vector<std::int32_t> values;
        if (t == 3) values = {w, dash - w};
        else if (t == 4) values = {dash, dash};
        else values = {dash, dash / 2 - w / 2, w, dash / 2 - w + w / 2};
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i > 0) SVGSTR(",");
            SVGINT(values[i], false);
        }
    }
    // Cap 0 is SVG's default, butt, and needs no attribute.
    if (d.line_cap != 0) {
        svg::soft_break(60);
        SVGSTR("\"");
        SVGSTR(d.line_cap == 1 ? " stroke-linecap=\"round" : " stroke-linecap=\"square");
    }
    // Closes whichever value was left open last: colour, width, dash pattern or cap.
    SVGSTR("\"");
    // Join 0 with a miter limit of 4 is SVG's default, so only another limit is written.
    if (d.line_join == 0 && std::fabs(d.miter_limit - 4.0) > 1e-9) {
        svg::soft_break(60);
        SVGSTR(" stroke-miterlimit=\"");
        SVGREA(d.miter_limit, 2);
        SVGSTR("\"");
    } else if (d.line_join == 1 || d.line_join == 2) {
        svg::soft_break(60);
        SVGSTR(d.line_join == 1 ? " stroke-linejoin=\"round" : " stroke-linejoin=\"bevel");
        SVGSTR("\"");
    }
    // From here on SVGEND knows that there is an element to close, even if no further point
    // arrives.
    d.opening_written = true;
}

// Writes the collected points as path data; with close also ends the element.
void SVGPTH(bool close) {
    // kind tells how the batch joins what is already written: 0 opens a stroked element, 1 goes on
    // from the last point, 2 starts a new subpath in the same element, 10 starts the data of a
    // filled path whose opening fill() wrote, and 11 goes on with that data. With 1 and 11 the
    // first point is in the file already and is not written again.
    SvgDriverState& d = svg::state();
    std::vector<SvgIntPoint>& p = d.points;
    const std::int32_t w = dot_width(d);
    const bool dots = d.line_type_in_force == 2;
    // A line of no length paints nothing with butt caps, so it becomes a level stroke as long as
    // the line is wide: x 100 with w 20 runs from 90 to 110.
    if (d.line_type_in_force == 1 && p.size() == 2 && (d.kind == 0 || d.kind == 2) && p[0].x == p[1].x &&
        p[0].y == p[1].y) {
        p[0].x -= w / 2;
        p[1].x = p[0].x + w;
    }
    if (d.kind == 0) stroked_opening(d, w);
    if (!p.empty()) {
        if (d.kind == 0 || d.kind == 10) {
            svg::soft_break(60);
            SVGSTR(" d=\"M");
            // With dots the M waits for its coordinates, which the loop below writes at the start
            // of the first dot.
            if (!dots) point_xy(d, p[0]);
        } else if (d.kind == 2) {
            svg::soft_break(60);
            // After an arc the new subpath starts at an absolute position. Otherwise it is a step
            // from last_written, which must therefore match the last point in the file.
            if (d.path_open) {
                SVGSTR("M");
                point_xy(d, p[0]);
            } else {
                SVGSTR("m");
                SVGINT(p[0].x - d.last_written.x, true);
                SVGINT(-(p[0].y - d.last_written.y), false);
            }
        }
        SvgIntPoint previous = p[0];
        for (std::size_t i = 1; i < p.size(); ++i) {
            if (dots) {
                if (i == 1 && d.kind == 0) {
                    // Each dot is centred on its point: it starts w/2 before it and runs w to the
                    // right. Only points after the first get one.
                    SVGINT(p[i].x - w / 2, true);
                    SVGINT(d.device_height - p[i].y, false);
                } else {
                    SVGSTR("m");
                    SVGINT(p[i].x - previous.x - w / 2, true);
                    SVGINT(-(p[i].y - previous.y), false);
                }
                SVGSTR("h");
                SVGINT(w, false);
                // Where the pen stands after the dot. For w 5 at x 100 the dot runs from 98 to
                // 103, which is 100 + (5 - 2), and the next step counts from there.
                previous = {p[i].x + (w - w / 2), p[i].y};
            } else {
                step(previous, p[i]);
                previous = p[i];
            }
            svg::soft_break(63);
        }
        // Counts over all batches of the element, as draw_to uses it to decide when to begin a new
        // one.
        d.written_points += static_cast<std::int32_t>(p.size());
        d.last_written = p.back();
        d.path_open = false;
    } else if (d.kind == 0 || d.kind == 10) {
        // A filled area that got no points still needs its d attribute, as the closing text below
        // starts with that attribute's closing quote.
        SVGSTR(" d=\"");
    }
    p.clear();
    if (close) {
        SVGSTR("\" />^");
        // Back to the state of no open element: the next draw sees pen_state 2 and starts from the
        // current point.
        d.kind = 0;
        d.written_points = 0;
        d.pen_state = 2;
        d.opening_written = false;
        d.path_open = false;
    }
}

// Ends whatever element is open.
void SVGEND() {
    SvgDriverState& d = svg::state();
    // A filled path goes through SVGPTH even with fewer than two points, because its d attribute
    // may not be written yet. A stroked one with a single leftover point is only closed. When
    // nothing is open nothing is written, so callers may call this at any time.
    if (d.points.size() >= 2 || (d.opening_written && (d.kind == 10 || d.kind == 11))) {
        SVGPTH(true);
    } else if (d.opening_written) {
        SVGSTR("\" />^");
        d.opening_written = false;
    } else if (d.text_open) {
        SVGSTR("^</text>^</g>^");
    }
    d.points.clear();
    d.path_open = false;
    d.text_open = false;
    d.kind = 0;
    d.written_points = 0;
}

void report(std::string_view first, std::string_view name, std::string_view last) {
    MSGPUT(std::string(first) + std::string(name) + std::string(last));
    MSGUSE(2);
}

// Makes the device write nothing from now on and answers error 23 at the next
// status request.
void fail_output(SvgDriverState& d) {
    d.silent = true;
    // The status request, control function 4, hands this out once and then clears it.
    d.reply = kDriverError;
    d.line.clear();
}

std::int32_t open_by_name(SvgDriverState& d) {
    ZelgPackageState& s = package();
    // Whatever PLTFIL leaves in the package's error record is undone, since a failed opening is
    // reported here by message and through the driver's own status.
    const ZelgErrorRecord saved = s.errorRecord;
    const std::int32_t handle = PLTFIL(kSvgType, d.file_name);
    s.errorRecord = saved;
    if (handle < 0) {
        report("SVG: cannot open ", d.file_name, ".");
        fail_output(d);
    }
    return handle;
}

void close_named(SvgDriverState& d) {
    // A silent device has no file to close.
    if (d.silent) return;
    const std::int32_t status = ZGCLOS(d.handle);
    if (status != 0) {
        // Keeps the first failure, so a later frame's file cannot hide it from svg_close_status.
        if (d.close_status == 0) d.close_status = status;
        report("SVG: writing ", d.file_name, " failed.");
        d.reply = kDriverError;
    }
}

// The attributes in force forgotten, so that the next element that uses one writes it.
void forget_attributes_in_force(SvgDriverState& d) {
    // Values that the orders never set: colours are 0 to 255 and line types 0 to 5, so the next
    // comparison is sure to find a difference.
    d.colour_in_force = -1;
    d.line_type_in_force = 999;
    d.width_in_force = -1.0;
    d.dash_scale_in_force = -1.0;
}

// A negative code only sets the count of documents back, 255 ends the last document, and another
// code starts the next one. The count tells whether there is an earlier document to close first.
void SVGOPN(std::int32_t code) {
    SvgDriverState& d = svg::state();
    if (code < 0) {
        d.documents = 0;
        return;
    }
    ++d.documents;
    if (d.documents > 1) {
        if (d.group_open) {  // a frame that ends inside a picture still ends as a document
            SVGEND();
            SVGSTR("</g>^");
            d.group_open = false;
        }
        if (code != 255 && !d.opened_by_name) {
            // Without a file of its own to advance to, the next frame stays in this
            // document, its pictures more groups of it: one output holds one document
            // (an XML file holds one root), and its definitions stay valid for them.
            forget_attributes_in_force(d);
            return;
        }
        if (d.line_length > 0) SVGSTR("^");
        svg::document_closing();
    }
    // Closing stops here, with no new document opened.
    if (code == 255) {
        if (d.opened_by_name) close_named(d);
        d.opened_by_name = false;
        return;
    }
    if (d.documents > 1 && d.opened_by_name) {
        close_named(d);
        d.file_name = graphics::next_svg_name(d.file_name);
        // Once the device is silent no further file is opened. If the opening fails,
        // opened_by_name is cleared so that no later call closes or advances a file.
        const std::int32_t handle = d.silent ? -1 : open_by_name(d);
        if (handle < 0) d.opened_by_name = false;
        else d.handle = handle;
    }
    d.line_length = 0;
    svg::document_opening();
    // Pattern, gradient and picture identifiers hold only within one document, so a new one must
    // define again what it uses.
    d.hatches.clear();
    d.gradients.clear();
    d.picture_ids.clear();
    forget_attributes_in_force(d);
}

void initialise(SvgDriverState& d, ZelgPackageState& s) {
    // Option k lies in control data 6 + k, so the answers stored in 4 to 6 further down do not
    // overwrite an option.
    auto option = [&](std::int32_t k) { return s.controlData(6 + k); };
    const std::int32_t variant = s.controlData(1) % 128;
    // Everything from an earlier use is dropped, so all values below must be set after this line.
    d = SvgDriverState{};
    d.handle = option(1) > 0 ? option(1) : std::max(variant, 1);
    // The two option texts, whole: a name cut short would write another file.
    std::array<std::int32_t, 2> lengths{};
    std::array<std::string, 2> names;
    G1DOPT({}, 0, {}, 0, lengths, names, 2);
    for (std::int32_t k = 1; k <= 2; ++k) {
        // The whole text, up to 255 characters, replaces the one from G1DOPT where there is one.
        // The lengths from G1DOPT still decide below whether an option counts as given.
        const std::string whole = graphics::option_text_whole(k);
        if (!whole.empty()) names[static_cast<std::size_t>(k - 1)] = whole.substr(0, 255);
    }
    const std::string first = lengths[0] > 0 ? names[0] : std::string();
    // Handle 1 stands for no output chosen: the file is then opened by the name in the first
    // option, and without a name the device goes silent. Any other handle is used as it comes.
    if (d.handle == 1 && !first.empty()) {
        d.opened_by_name = true;
        d.file_name = first + ".svg";
        const std::int32_t handle = open_by_name(d);
        if (handle < 0) d.opened_by_name = false;
        else d.handle = handle;
    } else if (d.handle == 1) {
        MSGPUT("SVG: no file name given; nothing is written.");
        MSGUSE(2);
        fail_output(d);
    }
    d.title = lengths[1] > 0 ? names[1] : std::string(kDefaultTitle);
    d.character_set = s.controlData(3) & 255;
    d.background = option(2);
    for (std::size_t i = 0; i < kDefaultColours.size(); ++i) d.colours[i] = kDefaultColours[i];
    s.controlData(4) = 0;
    s.controlData(5) = 0;
    s.controlData(6) = 33;
    d.paper_width = option(6);
    d.paper_height = option(7);
    // If either side is missing, both are replaced, giving a square of 150.
    if (d.paper_width <= 0 || d.paper_height <= 0) d.paper_width = d.paper_height = 150;
    // The short side of the paper spans kSvgUnits. Paper of 300 by 150 gives ratios 2 and 1 and a
    // device height of kSvgUnits.
    d.short_side = std::min(d.paper_width, d.paper_height);
    d.width_ratio = static_cast<double>(d.paper_width) / d.short_side;
    d.height_ratio = static_cast<double>(d.paper_height) / d.short_side;
    d.device_height = round_half_up(d.height_ratio * kSvgUnits);
    d.units_per_mm = kSvgUnits / d.short_side;
    d.base_width = 0.2 * d.units_per_mm;
    d.dash_unit = 2.0 * d.units_per_mm;
    // The option counts tenths of a millimetre: 25 gives the same 2.5 mm tile as the default 0.
    d.tile_size = option(5) == 0 ? 2.5 * d.units_per_mm : 0.1 * option(5) * d.units_per_mm;
    d.width = d.base_width;
    d.marker_size = 3.0 * d.units_per_mm;
    SVGOPN(-1);
    // The document is only opened by the first picture, so a run without pictures writes none.
    d.document_pending = true;
}

void inquiry(const SvgDriverState& d, ZelgPackageState& s) {
    // The caller says how many whole numbers and reals it wants. The limits keep the copies inside
    // the tables, and a count of zero or less copies nothing.
    const std::int32_t n = std::min(s.controlData(1), 24);
    for (std::int32_t i = 0; i < n; ++i) s.orderBuffer[static_cast<std::size_t>(i)] = kDescription[static_cast<std::size_t>(i)];
    const std::int32_t m = std::min(s.controlData(3), 6);
    // The fourth value is the short side in metres, the fifth one step of the 8 by 8 hatch grid as
    // a fraction of the short side.
    const std::array<double, 6> reals = {d.width_ratio, d.height_ratio, 10000.0, d.short_side * 0.001,
                                         d.tile_size * 0.125 / kSvgUnits, 50.0};
    for (std::int32_t i = 1; i <= m; ++i) s.setReplyReal(i, static_cast<float>(reals[static_cast<std::size_t>(i - 1)]));
}

void control(SvgDriverState& d, ZelgPackageState& s) {
    // The low six bits hold the function less one, so a control word of 3 asks for function 4.
    const std::int32_t function = (s.controlWord & 63) + 1;
    switch (function) {
        case 1: initialise(d, s); break;
        case 2: inquiry(d, s); break;
        case 4:
            s.controlData(1) = d.reply;
            // A failure is answered once, and the next request gets 0 unless something failed
            // again.
            d.reply = 0;
            break;
        case 8:
            SVGEND();
            d.pen_state = 2;
            SVGFLU();
            break;
        case 11: {
            // The two reals are scaled to the width of the font in force, so the answer changes
            // with the font order.
            const double factor = kFonts[static_cast<std::size_t>(d.font)].width;
            s.setControlReal(2, static_cast<float>(s.controlReal(2) * factor));
            s.setControlReal(3, static_cast<float>(s.controlReal(3) * factor));
            break;
        }
        default: break;
    }
}

void line_end_styles(SvgDriverState& d, ZelgPackageState& s) {
    const std::int32_t request = s.controlData(1);
    s.controlData(1) = 0;
    // Points already collected take their cap and join when they are written, so they must go out
    // before the styles change.
    SVGEND();
    if (s.controlData(2) <= 0) return;
    // Values outside 0 to 2 move to the nearest end, as stroked_opening knows only these three.
    const std::int32_t value = std::clamp(s.orderBuffer[0], 0, 2);
    if (request == 2335) {
        d.line_cap = value;
    } else if (request == 2336) {
        d.line_join = value;
        if (s.controlData(4) > 0) d.miter_limit = s.replyReal(1);
    }
}

void draw_to(SvgDriverState& d, SvgPoint p);

// A draw to p within the far limit: a filled area's vertex is held within it (by
// device_int), a line's part beyond it is left out, and where the line comes back from
// beyond it, it starts anew where it crosses it; the current point stays p.
void draw(SvgDriverState& d, SvgPoint p) {
    if (d.fill_style < 1) {
        const auto part = graphics::bound_segment(d.current.x, d.current.y, p.x, p.y, kSvgFarLimit);
        if (!part) {
            d.current = p;
            d.pen_state = 2;
            return;
        }
        if (part->start_moved) {
            // pen_state 2 makes draw_to begin a new subpath at the crossing, so no stroke joins it
            // to the last point before the line left the limit.
            d.current = {part->x0, part->y0};
            d.pen_state = 2;
        }
        draw_to(d, {part->x1, part->y1});
        // draw_to has set the current point to the end of the visible part. The true end is put
        // back so that the next line keeps its direction.
        d.current = p;
        return;
    }
    draw_to(d, p);
}

void draw_to(SvgDriverState& d, SvgPoint p) {
    const SvgIntPoint q = device_int(p);
    if (d.fill_style >= 1) {
        // A full batch is written out to keep the list short. Its last point is kept as the first
        // of the next batch, where kind 11 makes SVGPTH step on from it.
        if (static_cast<std::int32_t>(d.points.size()) >= kSvgBatchPoints) {
            const SvgIntPoint last = d.points.back();
            SVGPTH(false);
            d.kind = 11;
            d.points.push_back(last);
        }
        d.points.push_back(q);
        d.current = p;
        return;
    }
    // A dotted element is never continued, because its first dot takes its coordinates right after
    // the M of a new element.
    const bool may_continue = d.line_type_in_force != 2;
    // 0 means that the line goes on from the last collected point, so only the new point has to be
    // added.
    if (d.pen_state == 0) {
        if (static_cast<std::int32_t>(d.points.size()) >= kSvgBatchPoints) {
            const SvgIntPoint last = d.points.back();
            if (d.written_points < kSvgElementPoints && may_continue) {
                SVGPTH(false);
                d.kind = 1;
            } else {
                // The element has reached its limit or may not continue. The next one begins with
                // the same point, so the line shows no gap.
                SVGPTH(true);
                d.kind = 0;
            }
            d.points.push_back(last);
        }
    } else {
        // With fewer than two points there is no line to write: an open element or text is closed
        // and the single point dropped.
        if (d.points.size() < 2) {
            if (d.opening_written) SVGSTR("\" />^");
            else if (d.text_open) SVGSTR("^</text>^</g>^");
            d.opening_written = false;
            d.path_open = false;
            d.text_open = false;
            d.points.clear();
            d.kind = 0;
            d.written_points = 0;
        } else if (d.written_points < kSvgElementPoints && may_continue) {
            // Separate lines with the same attributes share one path element, each as a subpath of
            // its own.
            SVGPTH(false);
            d.kind = 2;
        } else {
            SVGPTH(true);
            d.kind = 0;
        }
        // A new subpath needs its starting point, which the last move or draw left in current.
        d.points.push_back(device_int(d.current));
    }
    d.points.push_back(q);
    d.current = p;
    d.text_open = false;
    d.pen_state = 0;
}

void define_hatch(SvgDriverState& d, std::int32_t style) {
    // Each pattern is defined once per document. SVGOPN empties the set when a new document
    // starts.
    if (!d.hatches.insert(style).second) return;
    const std::int32_t q = style - 128;
    const std::int32_t hatch = q % 12;
    std::int32_t t = q / 12, a = 1;
    // The quotient numbers the colour pairs with b below a: 0 is (1, 0), 1 is (2, 0), 2 is (2, 1),
    // 3 is (3, 0). Style 155 gives q 27, so hatch 3 and quotient 2: a square in colour 2 on a
    // ground of colour 1.
    while (t >= a) {
        t -= a;
        ++a;
    }
    const std::int32_t b = t;
    SVGSTR("<defs><pattern id=\"p");
    SVGINT(style, false);
    SVGSTR("\" patternUnits=\"userSpaceOnUse\" stroke-width=\"1\"^");
    SVGSTR("x=\"0\" y=\"0\" width=\"");
    SVGINT(round_half_up(d.tile_size), false);
    SVGSTR("\" height=\"");
    SVGINT(round_half_up(d.tile_size), false);
    SVGSTR("\" viewBox=\"0 0 8 8\" >^<path fill=");
    SVGCOL(b);
    // The ground covers the whole 8 by 8 cell, and the viewBox stretches the cell to the tile
    // size.
    SVGSTR(" d=\"M0 0h8v8h-8z\" />^");
    SVGSTR("<path fill=");
    if (hatch <= 2 || hatch >= 7) SVGSTR("\"none\" stroke=");
    SVGCOL(a);
    SVGSTR(" d=\"");
    SVGSTR(kHatches[static_cast<std::size_t>(hatch)]);
    SVGSTR("\" />^</pattern></defs>^");
}

void define_gradient(SvgDriverState& d, std::int32_t style) {
    // Each fill code has its own definition, so every reference finds the one it names.
    if (!d.gradients.insert(style).second) return;
    // The style packs the end colour in bits 0 to 3, the start colour in bits 4 to 7, the middle
    // flag in bit 8 and the direction from bit 10. Style 1315 is direction 1 with start 2, end 3
    // and the flag set, so the stops are colours 2, 3, 2.
    const std::int32_t start = (style >> 4) & 15, end = style & 15;
    const bool middle = ((style >> 8) & 1) != 0;
    const std::int32_t kind = std::min((style >> 10) & 7, 5);
    if (kind == 5) {
        SVGSTR("<defs><radialGradient id=\"rg");
        SVGINT(style, false);
        SVGSTR("\" cx=\"50%\" cy=\"50%\" r=\"60%\">^");
        SVGSTR("<stop offset=\"0%\" stop-color=");
    } else {
        SVGSTR("<defs><linearGradient id=\"lg");
        SVGINT(style, false);
        // Without these attributes the gradient runs left to right. 2 runs from bottom to top, 3
        // from top left to bottom right and 4 from bottom left to top right.
        if (kind == 2) SVGSTR("\" x2=\"0%\" y1=\"100%\" y2 = \"0%");
        else if (kind == 3) SVGSTR("\" y2=\"100%");
        else if (kind == 4) SVGSTR("\" y1=\"100%\" y2 = \"0%");
        SVGSTR("\">^<stop offset=\"5%\" stop-color=");
    }
    SVGCOL(start);
    SVGSTR(" />^");
    if (middle) {
        SVGSTR("<stop offset=\"50%\" stop-color=");
        SVGCOL(end);
        SVGSTR(" />^");
    }
    SVGSTR(kind == 5 ? "<stop offset=\"100%\" stop-color=" : "<stop offset=\"95%\" stop-color=");
    // With a middle stop the end colour sits in the centre and the start colour comes back at the
    // far end.
    SVGCOL(middle ? start : end);
    SVGSTR(kind == 5 ? " />^</radialGradient></defs>^" : " />^</linearGradient></defs>^");
}

void fill(SvgDriverState& d, std::int32_t p) {
    // While an area is open, the next fill order ends it, whatever its parameter.
    if (d.fill_style >= 1) {
        SVGEND();
        d.fill_style = 0;
        d.pen_state = 2;
        return;
    }
    if (p <= 0) return;
    if (p >= 2 && p <= 127) {
        d.fill_style = 0;
        return;
    }
    // The extension, set by an order of its own, carries the higher part of the style: extension 6
    // with parameter 255 gives 1023, the last hatch.
    const std::int32_t style = p == 1 ? 1 : d.fill_extension * 128 + p;
    if (style < 1) return;
    d.fill_style = style;
    // The open element must end before the definitions are written, or they would land inside its
    // tag. SVGEND also sets kind to 0, so kind 10 has to come after it.
    SVGEND();
    d.kind = 10;
    if (style >= 128 && style <= 1023) define_hatch(d, style);
    else if (style >= 1024) define_gradient(d, style);
    SVGSTR("<path fill=");
    if (style == 1) {
        SVGCOL(d.colour_in_force);
        SVGSTR(" stroke=");
        SVGCOL(d.colour_in_force);
    } else {
        // The prefixes p, rg and lg and the limits must match the identifiers that define_hatch
        // and define_gradient write, or the area refers to nothing.
        SVGSTR(style <= 1023 ? "\"url(#p" : (std::min((style >> 10) & 7, 5) == 5 ? "\"url(#rg" : "\"url(#lg"));
        SVGINT(style, false);
        SVGSTR(")\"");
    }
    d.opening_written = true;
}

void symbol(SvgDriverState& d, std::int32_t s) {
    // Numbers without a symbol give the filled dot, whose radius is 1 mm whatever the marker size.
    if (s > 8 || s < 0) s = 0;
    SVGEND();
    const SvgIntPoint c = file_point(d, d.current);
    if (s == 0) {
        SVGSTR("<circle cx=\"");
        SVGINT(c.x, false);
        SVGSTR("\" cy=\"");
        SVGINT(c.y, false);
        SVGSTR("\" r=\"");
        SVGREA(d.units_per_mm, 1);
        SVGSTR("\" stroke=\"none\" fill=");
        SVGCOL(d.colour_in_force);
        SVGSTR(" />^");
    } else {
        const double scale = 0.25 * d.marker_size;
        SVGSTR("<g transform=\"translate(");
        SVGINT(c.x, true);
        SVGINT(c.y, false);
        SVGSTR(") scale(");
        SVGREA(scale, 1);
        SVGSTR(")\" >^<path fill=\"none\" stroke=");
        SVGCOL(d.colour_in_force);
        SVGSTR(" stroke-width=\"");
        // The group's scale also enlarges the stroke, so the width is divided by it: base width 20
        // at scale 100 is written as 0.2 and shows as 20.
        SVGREA(d.base_width / scale, 1);
        SVGSTR("\" d=\"");
        SVGSTR(kSymbols[static_cast<std::size_t>(s - 1)]);
        SVGSTR("\" />^</g>^");
    }
    d.pen_state = 2;
}

double angle_of(double dx, double dy) {
    double a = std::atan2(dy, dx) * 180.0 / 3.14159265358979323846;
    if (a < 0.0) a += 360.0;
    // A tiny negative angle would end up just under 360. text() cuts angles to whole degrees, so a
    // level line would then be turned by 359.
    if (a >= 359.995) a = 0.0;
    return a;
}

void arc(SvgDriverState& d, std::int32_t direction) {
    // The arc runs from the current point to the end point around the reference point, so the
    // orders that set the last two must come first. Direction 0 turns counterclockwise.
    const SvgPoint S = near(d.current), C = near(d.reference), E = near(d.end_point);
    if (d.text_open) {
        SVGSTR("^</text>^</g>^");
        d.text_open = false;
    }
    const SvgIntPoint s_int = device_int(S);
    // Lines already collected are written without closing, so that the arc joins their path.
    if (d.points.size() >= 2) SVGPTH(false);
    else d.points.clear();
    if (!d.opening_written) {
        d.kind = 0;
        stroked_opening(d, dot_width(d));
        svg::soft_break(60);
        SVGSTR(" d=\"M");
        point_xy(d, s_int);
        // Together with pen_state this shows whether the path already stands at the arc's start.
        // If it does not, an M moves it there.
        d.last_written = s_int;
    } else if (d.pen_state == 2 || d.last_written.x != s_int.x || d.last_written.y != s_int.y) {
        svg::soft_break(60);
        SVGSTR("M");
        point_xy(d, s_int);
        d.last_written = s_int;
    }
    const double dx = S.x - C.x, dy = S.y - C.y;
    // A radius under one unit on both axes draws no arc, and the path just takes the end point as
    // its new position.
    if (std::fabs(dx) >= 1.0 || std::fabs(dy) >= 1.0) {
        const std::int64_t r = round_half_up(std::hypot(dx, dy));
        const double a1 = angle_of(dx, dy);
        double a2 = angle_of(E.x - C.x, E.y - C.y);
        // Brings the end angle to the side the arc turns to. From 350 to 10 with direction 0 the
        // end becomes 370, a sweep of 20.
        if (direction == 0) {
            if (a2 < a1) a2 += 360.0;
        } else if (a2 > a1) {
            a2 -= 360.0;
        }
        const bool full = std::fabs(E.x - S.x) <= 2.0 && std::fabs(E.y - S.y) <= 2.0;
        const double sweep_angle = std::fabs(a2 - a1);
        const bool large = full || sweep_angle > 181.0;
        // SVG leaves out an arc whose ends coincide, and near a half circle rounded ends do not
        // fix the centre well. Both cases are split at the point a quarter turn from the start.
        // The rest is then 270 degrees for a full circle, which needs the large flag, and about 90
        // for a half, which does not.
        const bool two_parts = full || (sweep_angle >= 179.0 && sweep_angle <= 181.0);
        svg::soft_break(60);
        SVGSTR(" A");
        SVGINT(r, true);
        SVGINT(r, true);
        SVGREA(a1, 1);
        SVGSTR(" ");
        if (two_parts) {
            const SvgPoint I = direction == 0 ? SvgPoint{C.x - dy, C.y + dx} : SvgPoint{C.x + dy, C.y - dx};
            SVGSTR("0 ");
            SVGINT(direction == 1 ? 1 : 0, true);
            point_xy(d, device_int(I));
            SVGSTR(" ");
            SVGINT(r, true);
            SVGINT(r, true);
            SVGREA(a1, 1);
            SVGSTR(" ");
        }
        SVGINT(large ? 1 : 0, true);
        SVGINT(direction == 1 ? 1 : 0, true);
        point_xy(d, device_int(E));
    }
    d.points.clear();
    // The end is kept as the only collected point. With kind 1 and pen_state 0 a following line
    // goes on from it in the same path.
    d.points.push_back(device_int(E));
    d.last_written = device_int(E);
    d.path_open = true;
    d.kind = 1;
    d.current = E;
    d.pen_state = 0;
}

void text(SvgDriverState& d, const ZelgPackageState& s, std::int32_t n) {
    const SvgPoint S = near(d.current), end = near(d.end_point), up = near(d.reference);
    const double vx = end.x - S.x, vy = end.y - S.y;
    const double ux = up.x - S.x, uy = up.y - S.y;
    const double L = std::hypot(vx, vy);
    // Set before the size check, so a text too small to write still moves the current point.
    d.current = d.end_point;
    // The base line from the current point to the end point is shared by n characters, and the
    // reference point gives the upward direction. A base of 1000 with 10 characters has pitch 100.
    // With the reference point 200 straight above the start and a box of 0.7 by 0.5, cw is 70 and
    // h is 100, so ratio below is 1.
    const double pitch = n > 0 && L > 0.0 ? L / n : 0.0;
    const double cw = d.character_box[0] * pitch;
    const double cross = vx * uy - vy * ux;
    const double h = L > 0.0 ? cross / L * d.character_box[1] : 0.0;
    // Written with ! so that a value that is not a number is refused too. Past this point L and
    // cross are not zero, so the divisions below hold.
    if (n < 1 || !(cw >= 1.0) || !(h >= 1.0)) {
        SVGEND();
        d.pen_state = 2;
        return;
    }
    const Font& font = kFonts[static_cast<std::size_t>(d.font)];
    const std::int32_t angle = static_cast<std::int32_t>(angle_of(vx, vy));
    const double slant = std::atan((ux * vx + uy * vy) / cross) * 180.0 / 3.1415;
    const double ratio = (cw / h) / 0.7;
    const bool scaled = std::fabs(ratio - 1.0) > 0.01;
    const double size = font.size * h;
    const SvgOpenText now{angle, slant, ratio, d.font, size, d.character_box[0]};
    const SvgOpenText& o = d.open_text;
    // A text that follows on without a move goes into the open text element if its shape matches.
    // Colour is not compared, because a change of colour runs SVGEND, which ends the text.
    const bool append = d.pen_state == 1 && d.text_open && o.angle == now.angle && o.slant == now.slant &&
                        std::fabs(o.ratio - ratio) <= 0.01 && o.font == now.font &&
                        std::fabs(o.size - size) <= 0.1 && o.box_width == now.box_width;
    if (!append) {
        SVGEND();
        const double f = d.alignment;
        SvgPoint origin = S;
        std::string_view anchor;
        if (f != 0.0) {
            // The length of the run without the gap behind its last character: 1000 - 100 + 70
            // gives 970. g is the part of it that the font's own width leaves over, and the
            // alignment shares it out. At 0.5 the origin is the middle of the run, at 1 its end.
            const double lc = L - pitch + cw;
            const SvgPoint e{vx * lc / L, vy * lc / L};
            const SvgPoint g{e.x - font.width * e.x, e.y - font.width * e.y};
            if (f < 0.25) {
                origin = {S.x + f * g.x, S.y + f * g.y};
            } else if (f <= 0.75) {
                origin = {S.x + e.x / 2 + (f - 0.5) * g.x, S.y + e.y / 2 + (f - 0.5) * g.y};
                anchor = "middle";
            } else {
                origin = {S.x + e.x - (1 - f) * g.x, S.y + e.y - (1 - f) * g.y};
                anchor = "end";
            }
        }
        SVGSTR("<g transform=\"translate(");
        SVGINT(static_cast<std::int64_t>(std::trunc(origin.x)), true);
        SVGINT(d.device_height - static_cast<std::int64_t>(std::trunc(origin.y)), false);
        if (angle > 0.1) {
            SVGSTR(") rotate(");
            // SVG turns clockwise and the angle here is counterclockwise, hence the minus. The
            // transforms act on the text from the last to the first, so their order must stay.
            SVGREA(-angle, 1);
        }
        if (std::fabs(slant) > 0.1) {
            SVGSTR(") skewX(");
            SVGREA(-slant, 1);
        }
        if (scaled) {
            SVGSTR(") scale(");
            SVGREA(ratio, 3);
            SVGSTR(",1");
        }
        SVGSTR(")\" >^<text x=\"0\" y=\"0\" font-family=\"");
        SVGSTR(font.family);
        SVGSTR("\"^font-size=\"");
        SVGINT(round_half_up(size), false);
        if (font.bold) SVGSTR("\" font-weight=\"bold");
        if (d.font == 3) SVGSTR("\" font-style=\"italic");
        if (std::fabs(d.character_box[0] - 0.7f) > 0.01f) {
            SVGSTR("\" letter-spacing=\"");
            // 0.7 is the nominal width of a box. A box of 0.6 at pitch 100 and ratio 1 in font 0
            // spaces the letters by 0.1 * 1.43 * 100 = 14.3. The division by ratio makes up for
            // the horizontal scale.
            SVGREA((0.7 - d.character_box[0]) * font.spacing * pitch / ratio, 2);
        }
        if (!anchor.empty()) {
            SVGSTR("\" text-anchor=\"");
            SVGSTR(anchor == "middle" ? "middle" : "end");
        }
        SVGSTR("\"^fill=");
        // Outline fonts are drawn hollow only without horizontal scaling. Otherwise the colour
        // below becomes the fill.
        if (font.outline && !scaled) {
            SVGSTR("\"none\" stroke-width=\"");
            SVGREA(d.width_in_force / ratio, 1);
            SVGSTR("\" stroke=");
        }
        SVGCOL(d.colour_in_force);
        SVGSTR(" >^");
        d.open_text = now;
    }
    for (std::int32_t i = 0; i < n; ++i) {
        // Each data word holds two characters, the high byte first.
        const std::int32_t word = s.orderData(i / 2 + 1);
        const std::int32_t code = (i % 2 == 0 ? word >> 8 : word) & 255;
        const std::int32_t national = code <= 128 ? graphics::national_character(code, d.character_set) : code;
        if (national != code) SVGCHR(national);
        else svg::text_character(code);
    }
    // An aligned text is placed by its whole length, so it is closed at once. Only a text with
    // alignment 0 stays open, and pen_state 1 lets the next one join it.
    if (d.alignment == 0.0f) {
        d.text_open = true;
        d.pen_state = 1;
    } else {
        SVGSTR("^</text>^</g>^");
        d.text_open = false;
        d.pen_state = 2;
    }
}

void picture(SvgDriverState& d, std::int32_t n) {
    if (n > 0) {
        if (d.document_pending) {
            SVGOPN(1);
            d.document_pending = false;
        }
        if (!d.mapping_valid) compute_mapping(d);
        // Every picture starts from the same attributes, and the width equals the one written on
        // its group, so stroked_opening can leave the width out.
        d.line_type = d.line_type_in_force = 1;
        d.dash_scale = d.dash_scale_in_force = 1.0;
        d.colour = d.colour_in_force = 1;
        d.width = d.width_in_force = d.base_width;
        d.kind = 0;
        d.written_points = 0;
        SVGSTR("<g id=\"picture");
        SVGINT(n, false);
        // Picture numbers may repeat within a document; identifiers may not.
        if (!d.picture_ids.insert(n).second) {
            // The second picture 5 becomes picture5_2 and the third picture5_3. The set holds them
            // as -5002 and -5003, negative so that they do not meet plain picture numbers.
            std::int32_t k = 2;
            while (!d.picture_ids.insert(-(n * 1000 + k)).second) ++k;
            SVGSTR("_");
            SVGINT(k, false);
        }
        SVGSTR("\" stroke-width=\"");
        SVGREA(d.base_width, 1);
        SVGSTR("\">^");
        d.group_open = true;
    } else {
        // The open element lies inside the group and must end first. The group is closed only if
        // one is open, so an end without a beginning writes no stray tag.
        SVGEND();
        if (d.group_open) SVGSTR("</g>^");
        d.group_open = false;
        SVGFLU();
    }
}

void interpret(SvgDriverState& d, ZelgPackageState& s) {
    const std::int32_t word = s.orderWord();
    // Group in bits 0 to 3, subtype in bits 4 to 7, parameter above: 0x0318 is group 8, subtype 1,
    // parameter 3, which asks for line type 3.
    const std::int32_t group = word & 15;
    const std::int32_t subtype = (word >> 4) & 15;
    const std::int32_t parameter = word >> 8;
    auto real = [&](std::int32_t i) { return s.orderReal(i); };
    switch (group) {
        case 4:
            if (subtype == 4) {
                d.alignment = real(1);
            } else if (subtype == 6) {
                d.marker_size = real(1) * kSvgUnits;
                // A size under half a millimetre brings back the default of 3 mm.
                if (d.marker_size < 0.5 * d.units_per_mm) d.marker_size = 3.0 * d.units_per_mm;
            } else if (subtype == 7) {
                d.character_box = {real(1), real(2)};
            } else if (subtype == 8 || subtype == 9) {
                d.viewport = {real(1), real(2), real(3), real(4)};
                // The old mapping stays in use until the next window order or the next picture
                // computes it anew.
                d.mapping_valid = false;
            } else if (subtype == 10 || subtype == 11) {
                d.window = {real(1), real(2), real(3), real(4)};
                compute_mapping(d);
            }
            break;
        case 5: {
            const SvgPoint p{real(1) * d.sx + d.ox, real(2) * d.sy + d.oy};
            // End and reference point are only stored, for the arc or text order that comes after
            // them.
            if (subtype == 5) {
                d.end_point = p;
            } else if (subtype == 9) {
                d.reference = p;
            } else if (subtype <= 2) {
                d.current = p;
                // Inside a filled area draw_to adds points without looking at pen_state, so a move
                // leaves it alone.
                if (d.fill_style < 1) d.pen_state = 2;
            } else if (subtype == 3) {
                draw(d, p);
            }
            break;
        }
        case 7:
            if (subtype == 1) text(d, s, word / 256);
            break;
        case 8:
            switch (subtype) {
                case 0: symbol(d, parameter); break;
                case 1: {
                    const std::int32_t t = parameter > 5 || parameter < 0 ? 1 : parameter;
                    d.line_type = t;
                    if (t != d.line_type_in_force) {
                        // The open element is written with the old type, so it must end before the
                        // new one comes into force. The other attribute orders keep the same
                        // sequence.
                        SVGEND();
                        d.line_type_in_force = t;
                        d.dash_scale_in_force = d.dash_scale;
                    }
                    break;
                }
                case 2: {
                    // Up to 128 the width is a share of the base width, 64 giving half of it.
                    // Above that it grows evenly to 12 at 255.
                    const double w = parameter < 128
                                         ? std::max(d.base_width * parameter / 128.0, 0.01)
                                         : d.base_width + (parameter - 128) * (12.0 - d.base_width) / 127.0;
                    d.width = w;
                    // A difference of up to 0.1 keeps the open element and its width.
                    if (std::fabs(w - d.width_in_force) > 0.1) {
                        SVGEND();
                        d.width_in_force = w;
                    }
                    break;
                }
                case 4:
                    if (parameter == 255) {
                        SVGEND();
                        SVGOPN(255);
                    } else {
                        // The new frame is only marked here. Its document opens with the next
                        // picture, so an order with no picture after it starts nothing.
                        d.document_pending = true;
                    }
                    break;
                case 8:
                case 9: arc(d, parameter); break;
                case 11: fill(d, parameter); break;
                case 12: d.character_set = std::min(parameter, 11); break;
                case 13: d.font = parameter > 19 || parameter < 0 ? 0 : parameter; break;
                default: break;
            }
            break;
        case 10: picture(d, word >> 4); break;
        case 11:
            if (subtype == 0) {
                const std::int32_t c = s.orderData(1);
                d.colour = c >= 256 || c < 0 ? 1 : c;
                if (d.colour != d.colour_in_force) {
                    SVGEND();
                    d.colour_in_force = d.colour;
                }
            } else if (subtype == 1) {
                const std::int32_t first = s.orderData(1);
                if (first > 255 || first < 0) break;
                // Each colour takes three data words after the first index, and an incomplete
                // triple is dropped. Length 8 from index 20 sets colours 20 and 21, and entries
                // past 255 are left out.
                const std::int32_t last = std::min(first + (s.orderLength - 2) / 3 - 1, 255);
                for (std::int32_t i = first; i <= last; ++i) {
                    const std::int32_t k = 2 + 3 * (i - first);
                    d.colours[static_cast<std::size_t>(i)] = {s.orderData(k), s.orderData(k + 1), s.orderData(k + 2)};
                }
                if (d.colour_in_force >= first && d.colour_in_force <= last) SVGEND();
            }
            break;
        case 12:
            if (subtype == 1) {
                d.fill_extension = word >> 10;
            } else if (subtype == 2) {
                // Tenths of the base width: 10 is the base width itself and 25 is two and a half
                // times it. 0 asks for a hair line.
                const double w = parameter == 0 ? 0.01 : d.base_width * parameter / 10.0;
                d.width = w;
                if (w != d.width_in_force) {
                    SVGEND();
                    d.width_in_force = w;
                }
            } else if (subtype == 3) {
                d.dash_scale = parameter == 0 ? 1.0 : parameter / 10.0;
                // Solid and dotted lines do not use the scale, so it waits in dash_scale until a
                // line type order brings it into force.
                if (d.dash_scale != d.dash_scale_in_force && d.line_type > 2) {
                    SVGEND();
                    d.dash_scale_in_force = d.dash_scale;
                    d.line_type_in_force = d.line_type;
                }
            }
            break;
        default:
            break;
    }
}

}  // namespace

SvgDriverState& svg::state() {
    // Built on first use and shared by the whole driver, so there is one SVG output at a time.
    static SvgDriverState driver;
    return driver;
}

namespace graphics {

void svg_driver_entry(std::int32_t& kind) {
    SvgDriverState& d = svg::state();
    ZelgPackageState& s = package();
    if (kind == 2) {
        // Order word 0 asks whether the device is present. Leaving it unchanged tells that it is,
        // where a stub would answer -1.
        if (s.orderWord() != 0) interpret(d, s);
    } else if (kind == 4) {
        if ((s.controlWord & 63) + 1 == 10) line_end_styles(d, s);
        else control(d, s);
    }
}

std::string next_svg_name(const std::string& name) {
    constexpr std::string_view kSuffix = ".svg";
    std::string stem = name;
    // The suffix is matched in lower case only. Any other ending counts as part of the name.
    if (stem.size() >= kSuffix.size() && stem.compare(stem.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0)
        stem.resize(stem.size() - kSuffix.size());
    const char c = stem.empty() ? ' ' : stem.back();
    // The last character counts up through 0 to 9, A to Z and a to z: plot1 gives plot2, plot9
    // gives plotA, plotZ gives plota and plotz gives plotz0. A name with nothing before the suffix
    // becomes 0.svg.
    if (c >= '0' && c <= '8') stem.back() = static_cast<char>(c + 1);
    else if (c == '9') stem.back() = 'A';
    else if (c >= 'A' && c <= 'Y') stem.back() = static_cast<char>(c + 1);
    else if (c == 'Z') stem.back() = 'a';
    else if (c >= 'a' && c <= 'y') stem.back() = static_cast<char>(c + 1);
    else stem.push_back('0');  // after "z", or not a letter or digit: one character more
    return stem + std::string(kSuffix);
}

// The first failed closing since the driver was last initialised or reset, or 0 if there was none.
std::int32_t svg_close_status() { return svg::state().close_status; }

// This also forgets the close status and any collected points, so the status must be read before
// the reset.
void reset_svg_driver() { svg::state() = SvgDriverState{}; }

}  // namespace graphics
