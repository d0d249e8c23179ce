// graphics/drivers/penplotter/penplotter_orders.cpp
//
// The pen-plotter order processor: the mapping, pen moves written as one absolute
// point and then relative lists, line types, markers (pen strokes below model 7476,
// symbol labels from it on), arcs and labels.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graphics/drivers/marker_strokes.hpp"
#include "graphics/drivers/penplotter/penplotter_state.hpp"
#include "graphics/kernel/package_state.hpp"

namespace {

constexpr std::int32_t kLabelTerminator = 7;
// Indexed by marker number, in the alternate character set: marker 2 is written as H, and a number
// outside 0 to 14 as O.
constexpr std::string_view kMarkerSymbols = "OCHDEAFBLGIJKNM";

std::int32_t clamp_value(std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, -kPenValueLimit, kPenValueLimit)); }

// HP-GL pattern of the pattern index 3..8 of a line type.
std::int32_t hpgl_pattern(std::int32_t index) {
    // Callers must pass 3 to 8. Index 5 gives pattern 5, and 6 gives pattern 3.
    static constexpr std::array<std::int32_t, 9> kPatterns = {0, 0, 0, 1, 2, 5, 3, 4, 6};
    return kPatterns[static_cast<std::size_t>(index)];
}

// L holds the pattern index in its last digit and the length in the digits before it. 43 is
// pattern 1 with length 4; 143 on a model from 7550 on is the same with a minus sign before the
// pattern. Last digits 0, 1, 2 and 9 give a bare LT, a solid line.
void line_type_instruction(PenPlotterState& d, std::int32_t L) {
    std::int32_t t = L / 10;
    std::int32_t i = L % 10;
    if (i < 3 || i > 8) i = 1;
    bool fixed = false;
    if (t >= 10 && d.model >= 7550) {
        t -= 10;
        fixed = true;
    }
    pen_instruction("LT");
    if (i != 1) {
        const std::int32_t n = hpgl_pattern(i);
        if (fixed) d.out.text("-");
        pen_integer(n);
        d.out.text(",");
        float length = 0.0f;
        if (t > 0) {
            length = static_cast<float>(t);
        } else {
            // No length in L: type 5 with a base dash of 1.623 and scale 1 is pattern 5, which is
            // doubled to 3.246 when the dash option is 0.
            length = d.baseDash * d.dashScale;
            if (i == 3) length /= 2.0f;
            if ((n == 4 || n == 5 || n == 6) && d.dashOption == 0) length *= 2.0f;
        }
        PLTNUM(length);
    }
    // pen_order compares against this scale to see whether the pattern in force has become
    // outdated.
    d.lastDashScale = d.dashScale;
    d.lineTypeCur = L;
}

// The result is still a real number; pen_coordinate cuts it to whole plotter units when it is
// sent.
PenPoint map_point(const PenPlotterState& d, const ZelgPackageState& s) {
    return {s.orderReal(1) * d.scaleX + d.offsetX, s.orderReal(2) * d.scaleY + d.offsetY};
}

// An instruction of two reals, "XXa,b".
void instruction_pair(std::string_view mnemonic, float a, float b) {
    pen_instruction(mnemonic);
    PLTNUM(a);
    pen_state().out.text(",");
    PLTNUM(b);
}

// The character size (SI), when either value differs from the size in force by more
// than 0.01; markers and labels share it.
void send_size(PenPlotterState& d, float width, float height) {
    if (std::fabs(width - d.lastWidth) <= 0.01f && std::fabs(height - d.lastHeight) <= 0.01f) return;
    instruction_pair("SI", width, height);
    d.lastWidth = width;
    d.lastHeight = height;
}

// Moves are held back until something is drawn, so of several moves in a row only the last reaches
// the plotter.
void send_pending_move(PenPlotterState& d) {
    if (!d.movePending) return;
    PLTPEN(pen_coordinate(d.pendingMove.x), pen_coordinate(d.pendingMove.y), 0);
    d.movePending = false;
}

// Plotter units of a dot's stroke: 0.3 mm, the width of a common plotter pen.
constexpr std::int32_t kDotUnits = 12;

void draw(PenPlotterState& d, PenPoint p) {
    const std::int32_t x = pen_coordinate(p.x), y = pen_coordinate(p.y);
    if (d.lineTypeReq % 10 == 2) {
        if (d.lineTypeCur != 1) {
            pen_instruction("LT");
            d.lineTypeCur = 1;
        }
        // A dotted line shows only its end points: the pen goes there raised and is lowered on the
        // spot. A pending move is dropped, as the start of the line is not needed. The bare LT
        // before this keeps a dash pattern from applying to the dot.
        PLTPEN(x, y, 0);
        PLTPEN(x, y, 1);
        d.movePending = false;
    } else {
        // A dot (a draw back to the point moved to, as the stroke font's decimal
        // points): a stroke as long as a pen is wide, since a reader skips a line of no
        // length.
        const bool dot = d.movePending && pen_coordinate(d.pendingMove.x) == x && pen_coordinate(d.pendingMove.y) == y;
        // Clears movePending, which the test for a dot reads, so that test has to come first.
        send_pending_move(d);
        if (d.lineTypeReq != d.lineTypeCur) line_type_instruction(d, d.lineTypeReq);
        PLTPEN(dot ? clamp_value(static_cast<std::int64_t>(x) + kDotUnits) : x, y, 1);
    }
    // The position is the requested point even after a dot, while PLTPEN remembers where the pen
    // really is. After a dot at 100 the pen stands at 112, and a draw to 200 is sent as a step of
    // 88.
    d.current = p;
}

void marker(PenPlotterState& d, std::int32_t number) {
    const std::int32_t x = pen_coordinate(d.current.x), y = pen_coordinate(d.current.y);
    if (d.model < 7476) {
        if (number > 8 || number < 0) number = 0;
        if (d.lineTypeCur != 1) {
            pen_instruction("LT");
            d.lineTypeCur = 1;
        }
        // The strokes lie on a grid around the centre: size 80 gives h = 40 and step = 20, so
        // column 2 falls on x itself. Size 5, the smallest that pen_order lets through, still
        // gives a step of 1.
        const std::int32_t h = static_cast<std::int32_t>(std::trunc(d.markerSize)) / 2;
        const std::int32_t step = h / 2;
        auto strokes = [&](std::int32_t shape) {
            // The shared marker strokes, the column read as x and the row as y.
            for (std::uint8_t code : graphics::marker_strokes(shape)) {
                const std::int64_t px = static_cast<std::int64_t>(x) - h + graphics::marker_column(code) * step;
                const std::int64_t py = static_cast<std::int64_t>(y) - h + graphics::marker_row(code) * step;
                PLTPEN(clamp_value(px), clamp_value(py), graphics::marker_draws(code) ? 1 : 0);
            }
        };
        // Marker 8 is shapes 3 and 4 drawn over each other.
        if (number == 8) {
            strokes(3);
            strokes(4);
        } else {
            strokes(number);
        }
        // The pen stands at the last stroke: the next line starts at the centre.
        d.pendingMove = d.current;
        d.movePending = true;
        return;
    }
    // From here on the marker is a label, which is written at the pen position, so the pen has to
    // be brought there first.
    send_pending_move(d);
    auto& out = d.out;
    // The symbols are in the alternate set. text() switches back with SS when it finds this flag.
    if (!d.alternateSelected) {
        pen_instruction("SA");
        d.alternateSelected = true;
    }
    // The height is 4/3 of the width: 0.3 cm wide gives 0.4 cm high.
    send_size(d, d.markerSize, d.markerSize * 5.0f / 3.75f);
    // The direction and slant of an earlier text would tilt the symbol. The new values are
    // recorded so that text() sends its own again when they differ.
    if (d.lastRise != 0.0f) {
        pen_instruction("DI20.0,.0");
        d.lastRun = 20.0f;
        d.lastRise = 0.0f;
    }
    if (d.lastSlant != 0.0f) {
        pen_instruction("SL");
        d.lastSlant = 0.0f;
    }
    pen_instruction("LB");
    const std::size_t k = (number >= 0 && number < static_cast<std::int32_t>(kMarkerSymbols.size()))
                              ? static_cast<std::size_t>(number)
                              : 0;
    out.put(kMarkerSymbols[k]);
    out.put_raw(kLabelTerminator);
    // The driver does not follow where a label leaves the pen, so the next point must be absolute.
    d.coordinateMode = 1;
    d.pendingMove = d.current;
    d.movePending = true;
}

void arc(PenPlotterState& d, std::int32_t direction) {
    // The 7440 draws arcs only if its option says so. Of the others, the models from 7471 on do,
    // which leaves out the 7470.
    const bool draws_arcs = d.model == 7440 ? d.arcs7440 : d.model >= 7471;
    if (!draws_arcs) {
        // No arc on this plotter: the end point becomes the position, pen up.
        d.current = d.endPoint;
        d.pendingMove = d.endPoint;
        d.movePending = true;
        return;
    }
    send_pending_move(d);
    // The dotted type has no pattern to send, so an arc under it is drawn with the line type in
    // force.
    if (d.lineTypeReq != d.lineTypeCur && d.lineTypeReq % 10 != 2) line_type_instruction(d, d.lineTypeReq);
    // AA draws from where the pen stands, so the pen is lowered in place rather than through
    // PLTPEN, which would add a point.
    if (d.penState != 1) {
        pen_instruction("PD");
        d.penState = 1;
    }
    // The chord a from the start to the end and b from the start to the centre: the
    // angle between them is half of what the arc does not sweep (a full circle has
    // no chord and sweeps 360 degrees).
    float ax = d.endPoint.x - d.current.x, ay = d.endPoint.y - d.current.y;
    float bx = d.referencePoint.x - d.current.x, by = d.referencePoint.y - d.current.y;
    // Differences below one plotter unit count as none. Rounding in the end point of a full circle
    // would otherwise turn it into a tiny arc.
    if (std::fabs(ax) < 1.0f) ax = 0.0f;
    if (std::fabs(ay) < 1.0f) ay = 0.0f;
    if (std::fabs(bx) < 1.0f) bx = 0.0f;
    if (std::fabs(by) < 1.0f) by = 0.0f;
    if (std::fabs(bx) >= 1.0f || std::fabs(by) >= 1.0f) {
        const float dot = ax * bx + ay * by;
        const float cross = ax * by - bx * ay;
        // A quarter circle from (100,0) to (0,100) about (0,0): a is (-100,100) and b is (-100,0),
        // so dot and cross are both 10000, the angle is 45 and the sweep 90. Direction 1 makes it
        // -270, the other way round. Without a chord dot is 0, and -90 gives the full 360.
        const float angle = dot == 0.0f ? -90.0f : std::atan(cross / dot) * 57.29578f;
        float sweep = (90.0f - angle) * 2.0f;
        if (direction == 1 && sweep != 360.0f) sweep -= 360.0f;
        const float cx = d.referencePoint.x, cy = d.referencePoint.y;
        // Below model 7476 the centre must lie within the range of 16-bit integers. Otherwise a
        // straight line to the end point takes the place of the arc.
        if (d.model >= 7476 || (std::fabs(cx) <= 32767.0f && std::fabs(cy) <= 32767.0f)) {
            // The chord angle in degrees shrinks as the radius grows: 5 up to a radius of 1600
            // units, 2 at 4000.
            const float chord = std::min(5.0f, 8000.0f / std::hypot(bx, by));
            pen_instruction("AA");
            pen_integer(pen_coordinate(cx));
            d.out.text(",");
            pen_integer(pen_coordinate(cy));
            d.out.text(",");
            PLTNUM(sweep);
            d.out.text(",");
            PLTNUM(chord);
            d.out.text(";");
        } else {
            PLTPEN(pen_coordinate(d.endPoint.x), pen_coordinate(d.endPoint.y), 1);
        }
    }
    d.current = d.endPoint;
    // The plotter works out the end from a centre cut to whole units, so it may miss this point
    // slightly. The next point is therefore sent as absolute.
    d.lastX = pen_coordinate(d.endPoint.x);
    d.lastY = pen_coordinate(d.endPoint.y);
    d.coordinateMode = 1;
}

void text(PenPlotterState& d, const ZelgPackageState& s, std::int32_t n) {
    auto& out = d.out;
    if (n > 0) {
        if (!d.controlOn) PLTONF(1);
        PLTPAG();
        // A set outside 0 to 10 is sent as set 0. The request itself is remembered, not the set
        // used, so an unknown one is not sent again with each text.
        if (d.charSetReq != d.charSetSent) {
            const std::int32_t set = (d.charSetReq >= 0 && d.charSetReq <= 10) ? d.charSetReq : 0;
            pen_instruction("CS");
            pen_integer(d.nationalSets[static_cast<std::size_t>(set)]);
            d.charSetSent = d.charSetReq;
        }
        // Goes straight to the start of the text, which replaces a move still pending.
        PLTPEN(pen_coordinate(d.current.x), pen_coordinate(d.current.y), 0);
        d.movePending = false;
        if (d.model >= 7550 && d.alternateSelected) {
            pen_instruction("SS");
            d.alternateSelected = false;
        }
        // Three points describe the text: the current one is its start, endPoint the end of the
        // base line (v) and referencePoint gives height and slant (u). The orders that set them
        // must come before the text order.
        const float vx = d.endPoint.x - d.current.x, vy = d.endPoint.y - d.current.y;
        const float ux = d.referencePoint.x - d.current.x, uy = d.referencePoint.y - d.current.y;
        const float L = std::hypot(vx, vy);
        // A base line under one unit gives no direction and would be a divisor near zero. Nothing
        // is written then, but the position still moves on.
        if (L >= 1.0f) {
            const float cross = vx * uy - vy * ux;
            // 400 plotter units are one centimetre. A base line of 4000 units with 10 characters
            // gives each 400 units, so 1 cm times the width factor. The height comes from the
            // distance of the reference point from the base line.
            send_size(d, d.charWidthFactor * L / static_cast<float>(n) / 400.0f,
                      d.charHeightFactor * std::fabs(cross / L) / 400.0f);
            float run = 0.0f, rise = 0.0f;
            graphics::hpgl_direction(vx, vy, run, rise);
            if (std::fabs(run - d.lastRun) > 1.0f || std::fabs(rise - d.lastRise) > 1.0f) {
                instruction_pair("DI", run, rise);
                d.lastRun = run;
                d.lastRise = rise;
            }
            if (d.model >= 7550) {
                // An HP-GL character cell is 1.5 widths wide and 2 heights high, and ES stretches
                // it. With a width factor of 0.5 the spacing is 0.33, and 1.5 * 1.33 * 0.5 = 1, so
                // each character still takes its share of the base line. Factors of 2/3 and 1/2
                // need no extra space.
                const float spacing = 2.0f / (3.0f * d.charWidthFactor) - 1.0f;
                const float line = 1.0f / (2.0f * d.charHeightFactor) - 1.0f;
                if (spacing != d.lastSpacing || line != d.lastLine) {
                    instruction_pair("ES", spacing, line);
                    d.lastSpacing = spacing;
                    d.lastLine = line;
                }
            }
            // The tangent of the slant: v = (1000,0) with u = (500,500) gives 1, a slant of 45
            // degrees, and an upright u gives 0. A cross product of 0 has no height to slant and
            // counts as upright.
            const float tangent = cross != 0.0f ? (vx * ux + vy * uy) / cross : 0.0f;
            if (tangent != d.lastSlant) {
                pen_instruction("SL");
                // Below 0.01 the bare SL stands, which switches the slant off.
                if (std::fabs(tangent) >= 0.01f) PLTNUM(tangent);
                d.lastSlant = tangent;
            }
            pen_instruction("LB");
            for (std::int32_t i = 0; i < n; ++i) {
                // Two characters to a word, the high byte first: characters 0 and 1 are in word 1,
                // character 2 begins word 2. The mask leaves seven bits.
                const std::int32_t word = s.orderData(i / 2 + 1);
                pen_label_character(((i % 2 == 0) ? (word >> 8) : word) & 127);
            }
            // Without the terminator the plotter would write the instructions that follow as text.
            out.put_raw(kLabelTerminator);
            d.coordinateMode = 1;
        }
    }
    // The label (or one of no characters) leaves the position at its end.
    d.current = d.endPoint;
    d.pendingMove = d.endPoint;
    d.movePending = true;
}

void picture(PenPlotterState& d, std::int32_t n) {
    if (n > 0) {
        // Opening a picture sends nothing by itself. It sets line type, dash scale and pen back to
        // 1 and marks page and pen as due; PLTPAG acts on that at the first drawing order.
        if (!d.mappingValid) pen_compute_mapping();
        d.coordinateMode = 1;
        d.lineTypeReq = 1;
        d.dashScale = 1.0f;
        d.penReq = 1;
        d.pagePending = true;
        d.penPending = true;
        d.openPicture = n;
        return;
    }
    if (!d.controlOn) PLTONF(1);
    // The semicolon ends the instruction, so the pen is raised now and does not rest on the paper
    // until the next picture.
    pen_instruction("PU;");
    d.penState = 0;
    if (d.unit == 1) PLTONF(0);
    else d.out.flush();
    d.openPicture = 0;
}

void colour(PenPlotterState& d, std::int32_t k) {
    const bool asks = d.model == 7470 && !d.oneWay;
    // With 8 pens, pen 9 becomes pen 1. A 7470 that can be asked keeps the high number, since
    // PLTPAG uses it to recognise that a pen has to be mounted.
    d.penReq = (k > d.pens && !asks) ? 1 : k;
    d.penPending = true;
    d.pagePending = true;
}

}  // namespace

std::int32_t pen_coordinate(float value) {
    // Only NaN differs from itself; it becomes 0. The range is limited as a double before the
    // cast, because converting a value beyond the integer range is undefined.
    if (!(value == value)) return 0;
    const double t = std::trunc(static_cast<double>(value));
    return static_cast<std::int32_t>(std::clamp(t, -static_cast<double>(kPenValueLimit), static_cast<double>(kPenValueLimit)));
}

void pen_integer(std::int64_t value) { pen_state().out.integer(clamp_value(value)); }

void PLTNUM(float value) {
    pen_state().out.real(std::clamp(value, -static_cast<float>(kPenValueLimit), static_cast<float>(kPenValueLimit)));
}

void pen_instruction(std::string_view text) {
    PenPlotterState& d = pen_state();
    // An instruction ends an open list of relative points. Mode 2 makes the next point begin with
    // PR again, where a bare comma would attach it to this instruction.
    if (d.coordinateMode == 0) d.coordinateMode = 2;
    d.out.text(text);
}

// coordinateMode tells how the next point is written: 1 as PA with absolute values, 2 as a new PR
// list, 0 as a continuation of that list. With the pen already down, the points 100,100 then
// 150,120 then 150,200 go out from mode 1 as PA100,100PR50,20,0,80.
void PLTPEN(std::int32_t x, std::int32_t y, std::int32_t pen) {
    PenPlotterState& d = pen_state();
    auto& out = d.out;
    const std::int32_t wanted = pen == 0 ? 0 : 1;
    if (wanted != d.penState) {
        // The pen change goes through pen_instruction, so it also closes an open list before the
        // point is written.
        pen_instruction(wanted == 0 ? "PU" : "PD");
        d.penState = wanted;
    }
    // A step beyond the eight digits (between far points clamped to them) is sent as
    // the absolute point, so the pen still stands where the drawing puts it.
    const std::int64_t dx = static_cast<std::int64_t>(x) - d.lastX, dy = static_cast<std::int64_t>(y) - d.lastY;
    if (std::max(std::llabs(dx), std::llabs(dy)) > kPenValueLimit) d.coordinateMode = 1;
    if (d.coordinateMode == 1) {
        out.text("PA");
        pen_integer(x);
        out.text(",");
        pen_integer(y);
        d.coordinateMode = 2;
    } else {
        out.text(d.coordinateMode == 2 ? "PR" : ",");
        pen_integer(dx);
        out.text(",");
        pen_integer(dy);
        d.coordinateMode = 0;
    }
    // The base of the next relative step. Code that moves the pen in another way must set it or
    // set coordinateMode to 1.
    d.lastX = x;
    d.lastY = y;
}

void pen_compute_mapping() {
    PenPlotterState& d = pen_state();
    const auto& w = d.window;
    const auto& v = d.viewport;
    // In both arrays an even index is an extent and the odd one after it a position, x before y.
    // Window extent 10 at 5, viewport extent 0.5 at 0.5 and 7600 units with origin 0 give scale
    // 380 and offset 1900: window 5 lands on 3800, window 15 on 7600.
    d.scaleX = v[0] / w[0] * d.unitsX;
    d.scaleY = v[2] / w[2] * d.unitsY;
    d.offsetX = d.originX - w[1] * d.scaleX + v[1] * d.unitsX;
    d.offsetY = d.originY - w[3] * d.scaleY + v[3] * d.unitsY;
    d.mappingValid = true;
}

void pen_order() {
    PenPlotterState& d = pen_state();
    const ZelgPackageState& s = graphics::zelg_state();
    const std::int32_t word = s.orderWord();
    // The low four bits are the group, the next four the subtype, the rest a parameter. 792 = 3 *
    // 256 + 16 + 8 is group 8, subtype 1, parameter 3: line type 3.
    const std::int32_t group = word & 15;
    const std::int32_t subtype = (word >> 4) & 15;
    const std::int32_t parameter = word >> 8;
    switch (group) {
        case 4:
            if (subtype == 6) {
                if (d.model < 7476) {
                    d.markerSize = s.orderReal(1) * d.unitsX;
                    // Written as a negation so that NaN also falls back to the default size.
                    if (!(d.markerSize >= 5.0f)) d.markerSize = 80.0f;
                } else {
                    // descReal[3] is the unit length in metres, so the size comes out in
                    // centimetres: 0.02 with a unit of 0.19 m is 0.38 cm.
                    d.markerSize = s.orderReal(1) * 100.0f * d.descReal[3];
                    if (!(d.markerSize >= 0.1f)) d.markerSize = 0.3f;
                }
            } else if (subtype == 7) {
                // The smaller plotters get no ES, so nothing could make up for another character
                // width and their factor stays as it was.
                if (d.model >= 7550) d.charWidthFactor = s.orderReal(1);
                d.charHeightFactor = s.orderReal(2);
            } else if (subtype == 8 || subtype == 9) {
                // Only stored: a new viewport enters the mapping when that is next computed, as
                // the window order below does.
                for (std::int32_t i = 0; i < 4; ++i) d.viewport[static_cast<std::size_t>(i)] = s.orderReal(i + 1);
            } else if (subtype == 10 || subtype == 11) {
                for (std::int32_t i = 0; i < 4; ++i) d.window[static_cast<std::size_t>(i)] = s.orderReal(i + 1);
                pen_compute_mapping();
            }
            break;
        case 5: {
            if (subtype > 11) break;
            if (!d.controlOn) PLTONF(1);
            // Has to come before map_point, since a new page can change the limits and with them
            // the mapping.
            PLTPAG();
            if (!d.mappingValid) pen_compute_mapping();
            const PenPoint p = map_point(d, s);
            if (subtype == 5) {
                d.endPoint = p;
            } else if (subtype == 9) {
                d.referencePoint = p;
            } else if (subtype <= 2) {
                // The move is only noted, but current changes at once, because markers, arcs and
                // texts start from it.
                d.pendingMove = p;
                d.movePending = true;
                d.current = p;
            } else if (subtype == 3) {
                draw(d, p);
            }
            break;
        }
        case 7:
            if (subtype == 1) text(d, s, parameter);
            break;
        case 8:
            if (subtype == 0) {
                if (!d.controlOn) PLTONF(1);
                PLTPAG();
                marker(d, parameter);
            } else if (subtype == 1) {
                // Only the request is noted; LT is sent when the next line needs it, so a type
                // that is changed again before any drawing costs nothing.
                d.lineTypeReq = parameter;
            } else if (subtype == 4) {
                if (parameter <= 254) {
                    // The page change is carried out by PLTPAG at the next order that draws.
                    d.newPages = parameter / 10 + 1;
                    d.pagePending = true;
                }
            } else if (subtype == 8 || subtype == 9) {
                if (!d.controlOn) PLTONF(1);
                PLTPAG();
                arc(d, parameter);
            } else if (subtype == 12) {
                d.charSetReq = parameter;
            }
            break;
        case 10:
            // The picture number takes all bits above the group, the subtype's included: word 26
            // opens picture 1, and word 10, number 0, closes it.
            picture(d, word >> 4);
            break;
        case 11:
            if (subtype == 0) colour(d, s.orderData(1));
            break;
        case 12:
            if (subtype == 3) {
                // The parameter is in tenths: 15 is a scale of 1.5, and 0 stands for 1.
                d.dashScale = parameter == 0 ? 1.0f : static_cast<float>(parameter) / 10.0f;
                // A pattern in force was sent with the old scale. -1 matches no request, so the
                // next line sends LT again; solid lines have no length to renew.
                if (d.dashScale != d.lastDashScale && d.lineTypeCur > 2) d.lineTypeCur = -1;
            }
            break;
        default:
            break;
    }
}
