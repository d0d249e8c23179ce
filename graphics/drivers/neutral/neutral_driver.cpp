// graphics/drivers/neutral/neutral_driver.cpp
//
// The neutral plot file driver and its record writer.
#include "graphics/drivers/neutral/neutral_driver.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "graphics/drivers/marker_strokes.hpp"
#include "graphics/kernel/number_helpers.hpp"
#include "graphics/kernel/package_state.hpp"
#include "platform/recio/record_io.hpp"

namespace {

// Turns the kernel's orders into a stream of number triples (x, y, command code) and writes them
// in fixed records of 200 words. Orders update the driver state or reach pen_command, which first
// sends any owed frame or pen command and then stores the point through CSTPNT. Lines, dashes,
// markers and stroked text share the current point and pen_state, which tells whether a move must
// precede the next draw. CSTINI has to open the stream first, since CSTPNT drops commands while it
// is not open. An end command closes the stream with filler and end records.
constexpr float kPaperWidth = 80.0f;
constexpr float kPaperHeight = 80.0f;
constexpr std::int32_t kRecordWords = 200;
constexpr float kCodeStart = 6.0f;
constexpr float kCodeMove = 3.0f;
constexpr float kCodeDraw = 2.0f;
constexpr float kCodePen = 12.0f;
constexpr float kCodeFrame = 16.0f;
// CSTPNT ends the stream on a code of 32 or more, so the ordinary command codes must stay below
// that.
constexpr float kCodeEnd = 999.0f;
constexpr float kDotLength = 0.03f;  // paper units (centimetres): the width of a line
constexpr std::int32_t kStandardOutput = 6;

// One element of a dash pattern: its length before the dash scale and whether the
// pen is down.
struct DashElement {
    float length;
    bool down;
};
constexpr DashElement kDash3[] = {{0.02f, true}, {0.25f, false}};
constexpr DashElement kDash4[] = {{0.25f, true}, {0.25f, false}};
constexpr DashElement kDash5[] = {{0.25f, true}, {0.125f, false}, {0.0f, true}, {0.125f, false}};

std::span<const DashElement> dash_pattern(std::int32_t type) {
    if (type == 3) return kDash3;
    if (type == 4) return kDash4;
    if (type == 5) return kDash5;
    return {};
}

struct Point {
    float x = 0.0f;
    float y = 0.0f;
};

// The record writer's bookkeeping.
struct CommandStream {
    std::array<float, kRecordWords> record{};
    std::int32_t fill = 1;      // next word of the record, 1 = empty
    std::int32_t unit = 0;
    std::int32_t open = 0;      // 0 none, 1 open, 2 ended
    std::int32_t write_status = 0;
};

// The driver's one state.
struct NeutralDriverState {
    std::array<float, 4> viewport{1.0f, 1.0f, 0.5f, 0.5f};  // x extent, y extent, x centre, y centre
    std::array<float, 4> window{1.0f, 1.0f, 0.5f, 0.5f};
    // Scale and offset from window to paper, valid only while mapping_valid is set.
    float sx = 0.0f, sy = 0.0f, ox = 0.0f, oy = 0.0f, x_limit = 0.0f;
    bool mapping_valid = false;
    Point current, end_point, reference;
    std::int32_t pen_state = 0;   // 0 at the current point, 1 after a text, 2 a move is owed
    std::int32_t line_type = 1;
    // No pen chosen yet, so whatever pen from 0 to 7 an order names counts as a change.
    std::int32_t pen = -1;
    // something_owed must be set along with either of the other two flags, because pen_command
    // looks at them only when it is set.
    bool pen_owed = true, frame_owed = false, something_owed = true;
    float marker_size = 0.1f;
    float width_factor = 0.7f, height_factor = 0.5f;
    std::int32_t character_set = 2;
    float dash_scale = 1.0f;
    // A value no line type matches makes dashed_line start its pattern from the first element.
    std::int32_t dash_type = -1;
    std::int32_t dash_element = 0;
    // Length still to go in the current dash element, carried over from one connected line to the
    // next.
    float dash_left = 0.0f;
    CommandStream stream;
};

NeutralDriverState& driver() {
    static NeutralDriverState state;
    return state;
}

ZelgPackageState& package() { return graphics::zelg_state(); }

void write_out(CommandStream& c, std::span<const float> words) {
    const std::span<const std::byte> bytes = std::as_bytes(words);
    const std::int32_t status = platform::write_record(c.unit, bytes);
    // The first failure is kept; later ones do not overwrite it.
    if (status != 0 && c.write_status == 0) c.write_status = status;
}

void append_word(CommandStream& c, float value) {
    c.record[static_cast<std::size_t>(c.fill - 1)] = value;
    // The record goes out as soon as it is full, so fill is back in 1 to 200 after each call. As
    // 200 is not a multiple of 3, a command can straddle two records: the 67th has x and y in the
    // first and its code in the second.
    if (++c.fill > kRecordWords) {
        write_out(c, c.record);
        c.fill = 1;
    }
}

void append_command(CommandStream& c, float x, float y, float code) {
    append_word(c, x);
    append_word(c, y);
    append_word(c, code);
}

// Filler, the two end records and the step back over the last one.
void end_stream(CommandStream& c) {
    // Zeros are added until the record is written and fill returns to 1; an empty record gets no
    // filler.
    if (c.fill > 1) {
        while (c.fill > 1) append_word(c, 0.0f);
    }
    std::array<float, kRecordWords> end{};
    // An end record counts down from -1 to -200.
    for (std::int32_t i = 0; i < kRecordWords; ++i) end[static_cast<std::size_t>(i)] = -static_cast<float>(i + 1);
    write_out(c, end);
    write_out(c, end);
    const std::int32_t status = platform::backspace_unit(c.unit);
    if (status != 0 && c.write_status == 0) c.write_status = status;
    c.open = 2;
}

void standard_output(const std::string& line) { platform::write_line(kStandardOutput, line); }

std::string int_field(std::int32_t value, int width) {
    // The width is a minimum: short numbers are padded on the left and long ones are not cut.
    char text[32];
    std::snprintf(text, sizeof text, "%*d", width, value);
    return text;
}

void compute_mapping(NeutralDriverState& d) {
    const auto& v = d.viewport;
    const auto& w = d.window;
    d.sx = v[0] / w[0] * kPaperWidth;
    d.sy = v[1] / w[1] * kPaperHeight;
    // The offset places the window centre on the viewport centre. With the full viewport and a
    // window of extent 200 centred on 100, sx is 0.4 and ox is 40 - 40 = 0, so x = 150 lands at
    // 60.
    d.ox = v[2] * kPaperWidth - w[2] * d.sx;
    d.oy = v[3] * kPaperHeight - w[3] * d.sy;
    // The right edge is centre plus half the extent, so this is twice that edge, and at least two
    // paper widths: 160 for the default viewport.
    d.x_limit = std::max((v[0] + 2.0f * v[2]) * kPaperWidth, 2.0f * kPaperWidth);
    d.mapping_valid = true;
}

Point map_point(NeutralDriverState& d, float x, float y) {
    // Viewport orders only mark the mapping as stale; it is recomputed here at the next point.
    if (!d.mapping_valid) compute_mapping(d);
    return {x * d.sx + d.ox, y * d.sy + d.oy};
}

// Stores a move or draw command: the owed new-frame and pen commands first, the
// point clamped to the paper (y in 0..H, x at least 0).
void pen_command(NeutralDriverState& d, Point p, float code) {
    // Owing these commands until something is drawn merges repeated frame requests into one and
    // stores no pen change that draws nothing. The frame goes before the pen.
    if (d.something_owed) {
        d.something_owed = false;
        if (d.frame_owed) {
            CSTC16();
            d.frame_owed = false;
        }
        if (d.pen_owed) {
            // Pen numbers below 1, including the -1 of no choice, are stored as pen 1.
            CSTC12(static_cast<float>(std::max(d.pen, 1)));
            d.pen_owed = false;
        }
    }
    CSTPNT(std::max(p.x, 0.0f), std::clamp(p.y, 0.0f, kPaperHeight), code);
}

void dashed_line(NeutralDriverState& d, Point q) {
    const std::span<const DashElement> pattern = dash_pattern(d.line_type);
    float total = 0.0f;
    for (const DashElement& e : pattern) total += e.length * d.dash_scale;
    const float dx = q.x - d.current.x, dy = q.y - d.current.y;
    const float length = std::hypot(dx, dy);
    if (length == 0.0f) return;
    // With no positive pattern length the loop below would not advance, so the line is drawn
    // solid. The negated test catches a NaN as well.
    if (!(total > 0.0f)) {
        pen_command(d, q, kCodeDraw);
        return;
    }
    if (d.dash_type != d.line_type) {
        d.dash_type = d.line_type;
        d.dash_element = 0;
        d.dash_left = pattern[0].length * d.dash_scale;
    }
    const float ux = dx / length, uy = dy / length;
    float walked = 0.0f;
    // Each turn finishes one dash element. For type 4 at scale 1, a line of 0.6 is drawn to 0.25,
    // skipped to 0.5 and drawn to its end.
    while (d.dash_left <= length - walked) {
        walked += d.dash_left;
        const bool down = pattern[static_cast<std::size_t>(d.dash_element)].down;
        pen_command(d, {d.current.x + ux * walked, d.current.y + uy * walked}, down ? kCodeDraw : kCodeMove);
        d.dash_element = (d.dash_element + 1) % static_cast<std::int32_t>(pattern.size());
        d.dash_left = pattern[static_cast<std::size_t>(d.dash_element)].length * d.dash_scale;
    }
    const bool down = pattern[static_cast<std::size_t>(d.dash_element)].down;
    pen_command(d, q, down ? kCodeDraw : kCodeMove);
    // What the line did not use stays for the next one: in that example 0.25 - 0.1 leaves 0.15 of
    // the dash.
    d.dash_left -= length - walked;
}

void move_or_draw(NeutralDriverState& d, Point p, bool draw) {
    // The limit is current here because the caller has just mapped the point, which computes it
    // when needed.
    p.x = std::min(p.x, d.x_limit);
    // A move is only remembered, so a run of moves stores a single command, written when a draw
    // follows. It also restarts the dash pattern.
    if (!draw) {
        d.current = p;
        d.pen_state = 2;
        d.dash_type = -1;
        return;
    }
    if (d.line_type == 2) {
        pen_command(d, p, kCodeMove);
        pen_command(d, p, kCodeDraw);
    } else {
        // After a move, a text or a marker the pen is not at the current point, so it is brought
        // there before the draw.
        const bool moved = d.pen_state > 0;
        if (moved) pen_command(d, d.current, kCodeMove);
        if (moved && p.x == d.current.x && p.y == d.current.y) {
            // A dot (a draw back to the point moved to, as the stroke font's decimal
            // points): a stroke as long as a line is wide, since a plotter skips a line
            // of no length.
            pen_command(d, {p.x + kDotLength, p.y}, kCodeDraw);
        } else if (dash_pattern(d.line_type).empty()) {
            pen_command(d, p, kCodeDraw);
        } else {
            dashed_line(d, p);
        }
    }
    d.current = p;
    d.pen_state = 0;
}

void draw_marker(NeutralDriverState& d, std::int32_t symbol) {
    auto one = [&](std::int32_t which) {
        const float s = d.marker_size;
        for (std::uint8_t code : graphics::marker_strokes(which)) {
            // Grid 0 to 4 spans -s to +s around the current point: with s = 0.1, column 4 gives
            // -0.1 + 4 * 0.1 / 2 = +0.1 and column 2 the centre.
            const Point g = {d.current.x - s + static_cast<float>(graphics::marker_column(code)) * s / 2.0f,
                             d.current.y - s + static_cast<float>(graphics::marker_row(code)) * s / 2.0f};
            pen_command(d, g, graphics::marker_draws(code) ? kCodeDraw : kCodeMove);
        }
    };
    // Symbol 8 has no strokes of its own: it is the plus and the cross drawn over each other.
    // Other numbers outside the table fall back to symbol 0.
    if (symbol == 8) {
        one(3);
        one(4);
    } else {
        one(symbol >= 9 || symbol < 0 ? 0 : symbol);
    }
    // The pen stops on the marker's outline while the current point stays at its centre, so the
    // next draw needs a move.
    d.pen_state = 2;
}

// Four-bit grid steps: 0 to 10 stand as they are, 11 to 15 mean -1 to -5.
std::int32_t grid_value(std::int32_t v) { return v <= 10 ? v : 10 - v; }

// Strokes the characters of a text order from the current point to the end point.
void draw_text(NeutralDriverState& d, const ZelgPackageState& s) {
    // The bits from 8 up hold the number of characters.
    const std::int32_t n = (s.orderWord() & ~15) / 256;
    if (n < 1) return;
    const float bx = d.end_point.x - d.current.x, by = d.end_point.y - d.current.y;
    const float vx = d.reference.x - d.current.x, vy = d.reference.y - d.current.y;
    const float L = std::hypot(bx, by);
    // Twice the signed area of the triangle formed by the three points; divided by the baseline
    // length it is the text height, negative when the reference lies on the other side.
    const float cross = bx * vy - by * vx;
    // A baseline too short, or a reference point on it, gives no usable cell, and the divisions
    // below would fail. The current point then stays where it was.
    if (L < 0.01f || std::fabs(cross) < 0.0001f) return;
    const float c = bx / L, sn = by / L;
    // Sideways shift per unit of height. A baseline of (10, 0) and a reference at (1, 2) give
    // cross 20 and slant 10 / 20 = 0.5; five characters then get cells 1.4 wide and 1.0 high with
    // the default factors.
    const float slant = (vx * bx + vy * by) / cross;
    const float cell_w = L / static_cast<float>(n) * d.width_factor;
    const float cell_h = cross / L * d.height_factor;
    Point origin = d.current;
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t word = s.orderData(i / 2 + 1);
        // Two characters share a word, the first in the upper byte; each is cut to seven bits.
        const std::int32_t code = ((i % 2 == 0) ? (word >> 8) : word) & 127;
        std::int32_t position = G1CWID(code, d.character_set);
        std::array<std::int32_t, 4> returns{};
        std::int32_t depth = 0;
        std::int32_t gx = 0, gy = 0;
        bool pen_was_down = false;
        Point last_up = origin;
        // The bound stops a character whose stroke data never reaches its end.
        for (std::int32_t guard = 0; guard < 4096; ++guard) {
            const std::int32_t b = G1SFNT(position++);
            // The top bits choose the action: 0 returns from a shared stroke sequence or ends the
            // character, 1 sets x, 2 sets y, 3 sets y here and x from the next byte, 4 and above
            // call a shared sequence.
            const std::int32_t kind = b >> 5;
            if (kind == 0) {
                if (depth == 0) break;
                position = returns[static_cast<std::size_t>(--depth)];
                continue;
            }
            if (kind >= 4) {
                if (depth >= 3) break;
                // The return position skips the address byte and must be saved before position is
                // replaced.
                returns[static_cast<std::size_t>(depth++)] = position + 1;
                // The address joins the low four bits of this byte and the next byte: 131 followed
                // by 20 gives 3 * 256 + 20 = 788.
                position = G1SFNT(position) + 256 * (b & 15);
                continue;
            }
            if (kind == 1) gx = grid_value(b & 15);
            else if (kind == 2) gy = grid_value(b & 15);
            else {
                gy = grid_value(b & 15);
                gx = grid_value(G1SFNT(position++) & 15);
            }
            // A cell is 4 grid steps wide and 6 high; steps beyond that, or negative ones, reach
            // outside it.
            const float x = static_cast<float>(gx) * cell_w / 4.0f;
            const float y = static_cast<float>(gy) * cell_h / 6.0f;
            // Shears the point by the slant first, then turns it by the baseline's angle.
            const Point p = {origin.x + c * (x + slant * y) - sn * y, origin.y + sn * (x + slant * y) + c * y};
            const bool down = (b & 16) != 0;
            if (down) {
                // Pen-up points are only remembered, so one move is stored where a stroke begins,
                // however many pen-up steps came before it.
                if (!pen_was_down) pen_command(d, last_up, kCodeMove);
                pen_command(d, p, kCodeDraw);
            } else {
                last_up = p;
            }
            pen_was_down = down;
        }
        // Characters advance by an equal share of the baseline; the width factor narrows the
        // glyph, not the spacing.
        origin = {origin.x + bx / static_cast<float>(n), origin.y + by / static_cast<float>(n)};
    }
    d.current = d.end_point;
    d.pen_state = 1;
}

// Line type, character set, the stored points, the dash position and the stream are left as they
// are. The owed pen with number -1 makes the next stroke select pen 1.
void set_defaults(NeutralDriverState& d) {
    d.viewport = {1.0f, 1.0f, 0.5f, 0.5f};
    d.window = {1.0f, 1.0f, 0.5f, 0.5f};
    d.mapping_valid = false;
    d.pen = -1;
    d.pen_owed = true;
    d.something_owed = true;
    d.frame_owed = false;
    d.marker_size = 0.1f;
    d.width_factor = 0.7f;
    d.height_factor = 0.5f;
    d.dash_scale = 1.0f;
    d.pen_state = 0;
}

void interpret_order(NeutralDriverState& d, ZelgPackageState& s) {
    // Word 536 is 2 * 256 + 1 * 16 + 8: group 8, subtype 1, parameter 2, which sets line type 2.
    const std::int32_t word = s.orderWord();
    const std::int32_t group = word & 15;
    const std::int32_t subtype = (word >> 4) & 15;
    const std::int32_t parameter = word >> 8;
    auto real = [&](std::int32_t i) { return s.orderReal(i); };
    switch (group) {
        case 4:
            if (subtype == 6) {
                // The order gives the full size as a fraction of the paper width and marker_size
                // is half of it: 0.01 becomes 0.4, a marker 0.8 wide.
                const float size = real(1) * 0.5f * kPaperWidth;
                d.marker_size = size <= 0.00001f ? 0.1f : size;
            } else if (subtype == 7) {
                d.width_factor = real(1);
                d.height_factor = real(2);
            } else if (subtype == 8 || subtype == 9) {
                // The order lists extent and centre for x, then for y, while the state keeps both
                // extents first.
                d.viewport = {real(1), real(3), real(2), real(4)};
                d.mapping_valid = false;
            } else if (subtype == 10 || subtype == 11) {
                d.window = {real(1), real(3), real(2), real(4)};
                compute_mapping(d);
            }
            break;
        case 5: {
            const Point p = map_point(d, real(1), real(2));
            // Subtypes 0 and 1 move, 2 and 3 draw. The end and reference points of 4 to 11 are
            // only stored, so they must arrive before the text order that uses them.
            if (subtype <= 3) move_or_draw(d, p, subtype >= 2);
            else if (subtype <= 7) d.end_point = p;
            else if (subtype <= 11) d.reference = p;
            break;
        }
        case 7:
            if (subtype == 1) draw_text(d, s);
            break;
        case 8:
            if (subtype == 0) {
                draw_marker(d, parameter);
            } else if (subtype == 1) {
                d.line_type = parameter;
            } else if (subtype == 4) {
                // Parameter 255 asks for no new frame.
                if (parameter != 255) {
                    d.frame_owed = true;
                    d.something_owed = true;
                }
            } else if (subtype == 8 || subtype == 9) {
                d.current = d.end_point;
                d.pen_state = 2;
            } else if (subtype == 12) {
                d.character_set = parameter;
            }
            break;
        case 10:
            if ((word >> 4) != 0) {
                if (!d.mapping_valid) compute_mapping(d);
                d.line_type = 1;
                if (d.pen != 1) {
                    d.pen = 1;
                    d.pen_owed = true;
                    d.something_owed = true;
                }
            }
            break;
        case 11:
            if (subtype == 0) {
                const std::int32_t value = s.orderData(1);
                // Numbers above 7 fall back to pen 1, so 9 selects pen 1.
                const std::int32_t pen = value > 7 ? 1 : value;
                if (pen != d.pen) {
                    d.pen = pen;
                    d.pen_owed = true;
                    d.something_owed = true;
                }
            }
            break;
        default:
            break;
    }
}

void control_request(NeutralDriverState& d, ZelgPackageState& s) {
    const std::int32_t function = (s.controlWord & 63) + 1;
    if (function == 1) {  // initialise
        const std::int32_t option = s.controlData(7) != 0 ? s.controlData(7) : 1;
        // The larger of the two unit numbers wins, and unit 1 is replaced by 13; with both words
        // zero the file therefore goes to unit 13.
        std::int32_t unit = std::max(s.controlData(1) & 127, option);
        if (unit == 1) unit = 13;
        CSTINI(0.0f, unit);
        d.character_set = s.controlData(3) & 255;
        s.controlData(4) = 0;
        s.controlData(5) = 0;
        s.controlData(6) = 1;
    } else if (function == 2) {  // device description
        constexpr std::array<std::int32_t, 24> kIntegers = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                            33, 1, 0, 1, 0, 7, 0, 0, 0, 0, 0, 0};
        const std::array<float, 6> reals = {45.0f, 1.0f, 10000.0f, kPaperHeight / 100.0f, 0.0000625f, 1.0f};
        // The requested counts are clamped to the table sizes, so a larger request gets just what
        // exists.
        const std::int32_t ni = std::clamp(s.controlData(1), 0, 24);
        const std::int32_t nr = std::clamp(s.controlData(3), 0, 6);
        for (std::int32_t i = 0; i < ni; ++i) s.orderBuffer[static_cast<std::size_t>(i)] = kIntegers[static_cast<std::size_t>(i)];
        for (std::int32_t i = 1; i <= nr; ++i) s.setReplyReal(i, reals[static_cast<std::size_t>(i - 1)]);
    } else if (function == 4) {  // status
        s.controlData(1) = 0;
    } else if (function == 10) {  // input-tool escape: the dash scale
        // A scale of zero or less is accepted here and makes dashed_line draw solid lines.
        if (s.controlData(1) == 2317 && s.controlData(4) > 0) d.dash_scale = s.replyReal(1);
    }
}

}  // namespace

namespace graphics {

// Kind 2 interprets a nonzero order, 3 ends the plot file, 4 answers a control request, and other
// kinds restore the drawing defaults.
void neutral_driver_entry(std::int32_t& kind) {
    NeutralDriverState& d = driver();
    ZelgPackageState& s = package();
    switch (kind) {
        case 2:
            if (s.orderWord() != 0) interpret_order(d, s);
            break;
        case 3:
            CSTPNT(0.0f, 0.0f, kCodeEnd);
            break;
        case 4:
            control_request(d, s);
            break;
        default:
            set_defaults(d);
            break;
    }
}

// The first failing status since the stream was opened; opening a new one clears it, continuing an
// ended one on the same unit does not.
std::int32_t neutral_write_status() { return driver().stream.write_status; }

void reset_neutral_driver() { driver() = NeutralDriverState{}; }

}  // namespace graphics

void CSTINI(float x, std::int32_t unit) {
    CommandStream& c = driver().stream;
    // Bookkeeping outside its ranges is reported and replaced by a fresh stream before it is used
    // as an index.
    if (c.fill < 1 || c.fill > kRecordWords || c.open < 0 || c.open > 2) {
        standard_output(" OPEN STATUS PLOTS: INDX,IUT,IEND" + int_field(c.fill, 10) + int_field(c.unit, 10) +
                        int_field(c.open, 10));
        c = CommandStream{};
    }
    // Opening the same unit again writes no start command: an open stream goes on unchanged, an
    // ended one continues with an empty record.
    if (c.open != 0 && unit == c.unit) {
        if (c.open == 2) {
            c.open = 1;
            c.fill = 1;
        }
        return;
    }
    if (c.open == 1) {
        standard_output(" **IRREGULAR OPEN CALL ENCOUNTERED TO PLOT FILE:" + int_field(unit, 5));
        // Switching units ends the plot still open on the old one; this must happen before unit is
        // replaced, since its last records go there.
        CSTPNT(0.0f, 0.0f, kCodeEnd);
    }
    c.unit = unit;
    c.fill = 1;
    c.open = 1;
    c.write_status = 0;
    append_command(c, x, static_cast<float>(unit), kCodeStart);
}

void CSTPNT(float x, float y, float code) {
    CommandStream& c = driver().stream;
    if (c.open != 1) return;
    append_command(c, x, y, code);
    // The end command is stored first, so it comes ahead of the filler and the end records.
    if (code >= 32.0f) end_stream(c);
}

// The pen number travels in the x position of the command.
void CSTC12(float value) { CSTPNT(value, 0.0f, kCodePen); }

void CSTC16() { CSTPNT(0.0f, 0.0f, kCodeFrame); }
