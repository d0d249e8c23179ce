// graphics/drivers/cgm/cgm_elements.cpp
//
// The element writers of the CGM driver that the order interpreter calls: attribute
// elements written only when their value changed in the picture, point lists
// (POLYLINE, POLYGON), pattern tables (order-defined and built-in), cell rows,
// circles and arcs, and texts with the attributes that make them fill the box the
// kernel laid out.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "graphics/drivers/cgm/cgm_state.hpp"

namespace {

std::int32_t encoding() { return cgm::state().out.encoding; }
// The binary and character encodings gather bytes in the output buffer and the listing writes its
// lines at once, so the checks on the buffer's size apply only when this is true.
bool bytes() { return encoding() != kCgmListing; }

// A pair of reals that is not a point list: two reals, or one point line.
void pair(float x, float y) {
    // The listing shows the two reals as one line in parentheses. The other encodings write two
    // plain reals, which leaves last_point, the reader's position in an incremental point list,
    // untouched.
    if (encoding() == kCgmListing) {
        cgm::write_point(x, y);
    } else {
        CGNUMB(x);
        CGNUMB(y);
    }
}

// Writes a whole attribute element of class 5 from header to end, so it must not be called while
// another element is open.
void int_element(std::int32_t id, std::int32_t value) {
    CGHEAD(5, id);
    cgm::write_int(value);
    CGENDE();
}

void real_element(std::int32_t id, float value) {
    CGHEAD(5, id);
    CGNUMB(value);
    CGENDE();
}

constexpr std::array<std::string_view, 5> kInteriorKeywords = {"HOLLOW", "SOLID", "PAT", "HATCH", "EMPTY"};

// Row masks of the built-in pattern shapes (first row first; bit 7 is the first cell).
constexpr std::array<std::array<std::uint8_t, 8>, 12> kShapes = {{
    {0x88, 0x50, 0x22, 0x50, 0x88, 0x00, 0x22, 0x00},
    {0xF8, 0x88, 0x88, 0x88, 0xF8, 0x00, 0x02, 0x00},
    {0x10, 0x28, 0x44, 0x92, 0x44, 0x28, 0x10, 0x01},
    {0x8F, 0x50, 0x20, 0x50, 0x8F, 0x88, 0x88, 0x88},
    {0x08, 0x08, 0x3E, 0x22, 0xE3, 0x22, 0x3E, 0x08},
    {0x1C, 0x22, 0x41, 0x80, 0x80, 0x80, 0x41, 0x22},
    {0x18, 0x24, 0x42, 0x81, 0x18, 0x24, 0x42, 0x81},
    {0x88, 0x44, 0x22, 0x11, 0x11, 0x22, 0x44, 0x88},
    {0x1F, 0x11, 0x11, 0x11, 0xF1, 0x11, 0x11, 0x11},
    {0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08},
    {0x88, 0x50, 0x20, 0x10, 0x08, 0x04, 0x02, 0x05},
    {0x11, 0x0A, 0x04, 0x08, 0x10, 0x20, 0x40, 0xA0},
}};

}  // namespace

namespace cgm {

// One gathered point makes no line, so it stays in the buffer unwritten. Two or more go out
// through CGPDAT, which also empties the buffer.
void flush_points() {
    if (cgm::state().points.count() > 1) CGPDAT();
}

// Sets the remembered attributes to the values assumed when nothing has been written yet, so that
// CGATTR and CGTEXT compare against what a reader holds at that moment.
void reset_attribute_memory() {
    CgmDriverState& d = cgm::state();
    d.written = CgmAttributeMemory{};
    // With the default set remembered here, CGATTR writes ILANGC only when a text uses another
    // set.
    d.written.character_set = d.default_character_set;
    // The colours are written at their first use in every picture, also when they are
    // the default index 1: common importers take the default colour table of the
    // standard (index 1 white) for the initial colours and would draw them white.
    d.written.line_colour = d.written.marker_colour = d.written.text_colour = d.written.fill_colour = -1;
    // So is the line width, also when it is the nominal width 1: importers that take no
    // width for a hairline would draw every line of the nominal width as one.
    d.written.line_width = -1.0f;
    // CGTEXT keeps height, spacing, expansion and orientation in a memory of its own, which has to
    // be reset together with the other attributes.
    d.text_written = CgmTextMemory{};
}

}  // namespace cgm

// Looks the name up among the integer attributes first and then among the three real ones. CLWIDT,
// CMARSZ and IPSIZ ignore the value argument and take theirs from the driver state, which is why
// callers pass 0. An unknown name writes nothing.
void CGATTR(std::string_view name, std::int32_t value) {
    CgmDriverState& d = cgm::state();
    CgmAttributeMemory& w = d.written;
    struct IntRow {
        std::string_view name;
        std::int32_t id;
        // The pointer to member names the memory field that belongs to the element, so one loop
        // serves the eleven integer attributes.
        std::int32_t CgmAttributeMemory::*field;
    };
    static constexpr std::array<IntRow, 11> kRows = {{
        {"IPLTYP", 2, &CgmAttributeMemory::line_type},
        {"IPLCOL", 4, &CgmAttributeMemory::line_colour},
        {"IMKTYP", 6, &CgmAttributeMemory::marker_type},
        {"IMKCOL", 8, &CgmAttributeMemory::marker_colour},
        {"IFONTC", 10, &CgmAttributeMemory::text_font},
        {"ILANGC", 19, &CgmAttributeMemory::character_set},
        {"ITXCOL", 14, &CgmAttributeMemory::text_colour},
        {"IFAIS", 22, &CgmAttributeMemory::interior_style},
        {"IFACI", 23, &CgmAttributeMemory::fill_colour},
        {"IHTCH", 24, &CgmAttributeMemory::hatch_index},
        {"IPATT", 25, &CgmAttributeMemory::pattern_index},
    }};
    for (const IntRow& row : kRows) {
        if (row.name != name) continue;
        if (w.*row.field == value) return;
        // Interior styles count from 1 in the driver and from 0 in the metafile: value 2 becomes
        // the integer 1, or the keyword SOLID in the listing.
        if (row.id == 22) {
            CGHEAD(5, 22);
            if (encoding() == kCgmListing && value >= 1 && value <= 5)
                cgm::write_keyword(kInteriorKeywords[static_cast<std::size_t>(value - 1)]);
            else
                cgm::write_int(value - 1);
            CGENDE();
        } else {
            int_element(row.id, value);
        }
        w.*row.field = value;
        return;
    }
    if (name == "CLWIDT") {
        // The width is compared with a small tolerance. The remembered -1 after a reset differs
        // from a width of 1, so the first line of nominal width still writes the element.
        if (std::fabs(w.line_width - d.pending_line_width) <= 0.00001f) return;
        real_element(3, d.pending_line_width);
        w.line_width = d.pending_line_width;
    } else if (name == "CMARSZ") {
        if (std::fabs(w.marker_size - d.pending_marker_size) <= 0.00001f) return;
        real_element(7, d.pending_marker_size);
        w.marker_size = d.pending_marker_size;
    } else if (name == "IPSIZ") {
        // There is no comparison here: the caller checks last_pattern_size and sets it before the
        // call. The four reals are the height vector (0, rows * uy) and the width vector (columns
        // * ux, 0). With a square of 1 and a raster of 512, a pattern of 8 by 8 cells measures
        // 0.015625 each way.
        CGHEAD(5, 33);
        CGNUMB(0.0f);
        CGNUMB(static_cast<float>(d.last_pattern_size[1]) * d.uy);
        CGNUMB(static_cast<float>(d.last_pattern_size[0]) * d.ux);
        CGNUMB(0.0f);
        CGENDE();
    }
}

// Writes the gathered points as one element and closes it. An open polygon already has its header
// from the fill order, so only a polyline gets one here.
void CGPDAT() {
    CgmDriverState& d = cgm::state();
    CgmPointBuffer& p = d.points;
    if (!p.element_opened) CGHEAD(4, 1);
    // The length goes into the header before the points, because write_points may send the buffer
    // out in the middle of the list and the header could not be changed afterwards. A point takes
    // two reals of 4 bytes, so 3 points give 24.
    if (encoding() == kCgmBinary) cgm::final_header(8 * p.count());
    cgm::write_points(p.x, p.y, true);
    CGENDE();
    p.clear();
    // State 2 makes the next draw start a new list at the pen, so a line broken by this call
    // continues without a gap.
    p.point_state = 2;
}

// One pattern table may arrive in several orders. The code holds the count of following orders
// times 256 plus a pattern number, so 259 means number 3, index 1, with another order to come. The
// first call writes the header, each call adds its cells, and the call with nothing following ends
// the element.
void CGUPAT(std::int32_t code, std::int32_t columns, std::int32_t rows, const std::int32_t* cells, std::int32_t n) {
    CgmDriverState& d = cgm::state();
    cgm::flush_points();
    const std::int32_t following = code / 256;
    const std::int32_t index = code % 256 - 2;
    // pattern_open carries the open element from one call to the next. The size is remembered only
    // for indices 1 to 8, the range of defined_sizes that the fill order reads.
    if (!d.pattern_open) {
        if (index >= 1 && index <= 8) d.defined_sizes[static_cast<std::size_t>(index)] = {columns, rows};
        d.pattern_open = true;
        CGHEAD(5, 32);
        const std::array<std::int32_t, 4> head = {index, columns, rows, 0};
        CGINTS(head.data(), 4);
        // The length covers the whole table, including cells that come with later orders: 8 bytes
        // for the four integers and 2 for each cell, so 136 for 8 by 8.
        if (encoding() == kCgmBinary)
            cgm::final_header(8 + 2 * static_cast<std::size_t>(std::max(columns, 0)) * static_cast<std::size_t>(std::max(rows, 0)));
    }
    cgm::write_index_groups(cells, n);
    if (following == 0) {
        CGENDE();
        d.pattern_open = false;
        if (bytes()) cgm::write_out_above_threshold();
    }
}

// Writes one row of n cells as a cell array of its own, placed by raster column and row.
void CGCELA(std::int32_t column, std::int32_t row, const std::int32_t* colours, std::int32_t n) {
    CgmDriverState& d = cgm::state();
    cgm::flush_points();
    if (bytes() && !d.out.buffer.empty() && static_cast<std::int32_t>(d.out.buffer.size()) + 34 > d.out.threshold)
        cgm::write_out();
    const float c = static_cast<float>(column), r = static_cast<float>(row), cn = static_cast<float>(column + n);
    CGHEAD(4, 9);
    // The corners are the start of the row, the opposite corner one raster row lower, and the end
    // of the row. For column 0, row 512 and 4 cells at 1/512 they are (0, 1), (4/512, 511/512) and
    // (4/512, 1).
    pair(c * d.ux, r * d.uy);
    pair(cn * d.ux, (r - 1.0f) * d.uy);
    pair(cn * d.ux, r * d.uy);
    const std::array<std::int32_t, 2> size = {n, 1};
    CGINTS(size.data(), 2);
    if (encoding() == kCgmBinary) {
        const std::array<std::int32_t, 2> mode = {0, 1};
        CGINTS(mode.data(), 2);
        // Three points take 24 bytes and four integers 8, which makes 32 before the cells. Four
        // cells give a length of 40. It is set now because the cell groups may send the buffer
        // out.
        cgm::final_header(32 + 2 * static_cast<std::size_t>(std::max(n, 0)));
    } else if (encoding() == kCgmCharacter) {
        const std::array<std::int32_t, 2> mode = {0, 0};
        CGINTS(mode.data(), 2);
    } else {
        cgm::write_int(0);
    }
    cgm::write_index_groups(colours, n);
    CGENDE();
}

// Draws about the reference point from the pen to the end point, so the orders that set these
// three must come first. The radius is the distance from the centre to the pen.
void CGCIRC(std::int32_t direction) {
    CgmDriverState& d = cgm::state();
    const float dx = d.pen.x - d.reference.x, dy = d.pen.y - d.reference.y;
    const float r = std::sqrt(dx * dx + dy * dy);
    cgm::flush_points();
    // When start and end coincide the figure is a full circle. It is a filled element, so it takes
    // the fill colour and the hollow style instead of the line attributes.
    if (std::fabs(d.pen.x - d.end_point.x) <= 0.00001f && std::fabs(d.pen.y - d.end_point.y) <= 0.00001f) {
        CGATTR("IFACI", d.colour_index);
        CGATTR("IFAIS", 1);
        CGHEAD(4, 12);
        pair(d.reference.x, d.reference.y);
        CGNUMB(r);
        CGENDE();
    } else {
        CGATTR("IPLTYP", d.cgm_line_type);
        CGATTR("IPLCOL", d.colour_index);
        CGATTR("CLWIDT", 0);
        // The arc element takes its start and end as vectors from the centre, not as positions.
        CgmPoint start{d.pen.x - d.reference.x, d.pen.y - d.reference.y};
        CgmPoint end{d.end_point.x - d.reference.x, d.end_point.y - d.reference.y};
        // The element has no direction parameter, so direction 1 is expressed by exchanging the
        // two vectors.
        if (direction == 1) std::swap(start, end);
        CGHEAD(4, 15);
        pair(d.reference.x, d.reference.y);
        pair(start.x, start.y);
        pair(end.x, end.y);
        CGNUMB(r);
        CGENDE();
    }
    d.pen = d.end_point;
    d.points.point_state = 2;
}

// Slots 1 to 12 are the shapes and 13 to 24 the same shapes with the colours exchanged, so slot 13
// is shape 1 inverted. The table index is slot + 8, which leaves 1 to 8 to the patterns defined by
// orders.
void CGPATT(std::int32_t slot, std::int32_t background, std::int32_t foreground) {
    cgm::flush_points();
    const bool inverted = slot > 12;
    const std::int32_t shape = std::clamp(inverted ? slot - 12 : slot, 1, 12);
    CGHEAD(5, 32);
    const std::array<std::int32_t, 4> head = {slot + 8, 8, 8, 0};
    CGINTS(head.data(), 4);
    if (encoding() == kCgmBinary) cgm::final_header(136);
    for (std::uint8_t mask : kShapes[static_cast<std::size_t>(shape - 1)]) {
        std::array<std::int32_t, 8> row{};
        for (int j = 0; j < 8; ++j) {
            const bool set = ((mask >> (7 - j)) & 1) != 0;
            // A set bit takes the foreground colour, or the background when the slot is inverted.
            // Bit 7 is tested first, so the cells run from left to right.
            row[static_cast<std::size_t>(j)] = set != inverted ? foreground : background;
        }
        cgm::write_index_groups(row.data(), 8);
    }
    CGENDE();
}

void CGTEXT(const std::int32_t* characters, std::int32_t n) {
    CgmDriverState& d = cgm::state();
    CgmTextMemory& t = d.text_written;
    cgm::flush_points();
    // The pen is the start of the text, the reference point gives the up vector and the end point
    // the base vector.
    const float ux = d.reference.x - d.pen.x, uy = d.reference.y - d.pen.y;
    const float vx = d.end_point.x - d.pen.x, vy = d.end_point.y - d.pen.y;
    const float L = std::sqrt(vx * vx + vy * vy);
    const float up = std::sqrt(ux * ux + uy * uy);
    const float c1 = d.character_box[0], c2 = d.character_box[1];
    const float h = up * c2;
    if (std::fabs(h - t.height) > 0.00001f) {
        real_element(15, h);
        t.height = h;
    }
    // A text without characters or with a base or up vector of length 0 has no
    // pitch, spacing, expansion or orientation: those elements are left as they are.
    if (n > 0 && L > 0.0f && up > 0.0f && h > 0.0f) {
        // One pitch is the base length divided by the characters, and expansion and spacing times
        // the height add up to it. With a pitch of 1, a height of 1 and c1 of 0.35, both come to
        // 0.5.
        const float p = L / static_cast<float>(n);
        const float s = (1.0f - c1 / 0.7f) * p / h;
        if (std::fabs(s - t.spacing) > 0.0001f) {
            real_element(13, s);
            t.spacing = s;
        }
        const float e = (c1 * p / 0.7f) / h;
        if (std::fabs(e - t.expansion) > 0.0001f) {
            real_element(12, e);
            t.expansion = e;
        }
        // Since h is up * c2, the first two values are the up vector divided by its own length.
        // The last two are the base vector at unit length.
        const std::array<float, 4> o = {ux * c2 / h, uy * c2 / h, vx / L, vy / L};
        bool moved = false;
        for (std::size_t i = 0; i < 4; ++i) moved = moved || std::fabs(o[i] - t.orientation[i]) > 0.0001f;
        if (moved) {
            CGHEAD(5, 16);
            for (float v : o) CGNUMB(v);
            CGENDE();
            t.orientation = o;
        }
    }
    CGATTR("ITXCOL", d.colour_index);
    CGATTR("ILANGC", d.character_set_code);
    CGATTR("IFONTC", d.text_font);
    // CGTSTR limits the count through its reference parameter, so it is given a copy.
    std::int32_t count = n;
    CGTSTR(characters, count);
    d.pen = d.end_point;
    d.points.point_state = 1;
}

// Writes a text element of at most 254 characters at the pen. The characters come two to a word,
// the first in the higher byte: 0x4142 gives A and then B. Only 7 bits of each are kept.
void CGTSTR(const std::int32_t* characters, std::int32_t& n) {
    CgmDriverState& d = cgm::state();
    n = std::clamp(n, 0, 254);
    // Sends the buffer out first when the text would push it past the threshold, so the element
    // starts in an empty buffer.
    if (bytes() && !d.out.buffer.empty() && static_cast<std::int32_t>(d.out.buffer.size()) + n + 12 > d.out.threshold)
        cgm::write_out();
    CGHEAD(4, 4);
    pair(d.pen.x, d.pen.y);
    // The flag says that the text is complete and no appended text follows. The listing names it
    // with a keyword.
    if (encoding() == kCgmBinary) cgm::put_word(1);
    else if (encoding() == kCgmCharacter) cgm::write_int(1);
    else cgm::write_keyword("FINAL");
    std::string text;
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t word = characters[i / 2];
        const std::int32_t code = (i % 2 == 0 ? word >> 8 : word) & 127;
        text.push_back(static_cast<char>(code));
    }
    cgm::write_string(text);
    CGENDE();
}
