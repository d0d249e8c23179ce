// graphics/drivers/hpgl2/hpgl2_orders.cpp
//
// The HP-GL/2 order interpreter: the dispatch of every order, the window-to-plotter
// mapping, moves and draws through the point writer with its 7-bit polyline encoding,
// the pen state machine, pen, line type and line width (sent by the attribute flush
// only when they differ from those in force), markers, arcs and picture begin and end.
#include <algorithm>
#include <cmath>

#include "graphics/drivers/hpgl2/hpgl2_state.hpp"
#include "graphics/drivers/marker_strokes.hpp"
#include "graphics/kernel/package_state.hpp"

namespace {

// HP-GL/2 line type of each pattern d = 0..9 of a line kind code (0: solid, no number).
constexpr std::array<std::int32_t, 10> kLineTypes = {0, 0, 0, 1, 2, 5, 3, 4, 6, 8};

// Appends one relative value in the 7-bit PE encoding: the sign in the lowest bit,
// groups of five bits low first, "?".."^" continuing and "_".."~" ending a value.
void encode(graphics::HpglOutput& out, std::int64_t v) {
    // The magnitude is doubled and the sign added in bit 0, so -20 becomes 41, written as 72 (63 +
    // 9) and then 96 (95 + 1). Two clamped coordinates can lie 2^31 - 1 apart, and doubling that
    // needs the 64-bit type.
    std::int64_t u = v < 0 ? 2 * (-v) + 1 : 2 * v;
    while (u >= 32) {
        out.put(static_cast<std::int32_t>(63 + u % 32));
        u /= 32;
    }
    out.put(static_cast<std::int32_t>(95 + u));
}

// Keeps the current point twice: the real values serve the direction vectors of labels and arcs,
// the integers serve the pen commands. It leaves lastX and lastY alone, which hold the point last
// written to the output.
void set_current(Hg2DriverState& d, float x, float y) {
    d.pointRealX = x;
    d.pointRealY = y;
    d.pointX = hg2_coordinate(x);
    d.pointY = hg2_coordinate(y);
}

// Outside a fill a move writes nothing. It records the point and sets penState to 2, so of several
// moves in a row only the last is sent, by the next draw, arc or label. Inside a fill the start of
// the outline must be sent at once, because PM takes the pen position as the first point of the
// polygon.
void move(Hg2DriverState& d, float x, float y) {
    if (d.fillMode > 0) {
        // The absolute path of HG2PNT closes an open PE and lifts the pen, so PM is never read as
        // coordinate data.
        d.needAbsolute = true;
        HG2PNT(hg2_coordinate(x), hg2_coordinate(y), 0);
        d.out.text("PM");
        d.penState = 0;
    } else {
        d.penState = 2;
    }
    set_current(d, x, y);
}

// Plotter units per millimetre.
constexpr float kUnitsPerMm = 40.0f;

// Attributes go out first, since their commands close an open PE, which HG2PNT then opens again.
// For line type 2 no line is drawn: the pen travels up to the target and leaves a dot there, so
// the pending move can be skipped.
void draw(Hg2DriverState& d, float x, float y) {
    if (d.attrChanged) HG2FLS();
    const bool dots = d.lineTypeReq == 2;
    const bool moved = d.penState > 0;
    if (moved && !dots) HG2PNT(d.pointX, d.pointY, 0);
    std::int32_t tx = hg2_coordinate(x);
    const std::int32_t ty = hg2_coordinate(y);
    // A dot (a draw back to the point moved to, as the stroke font's decimal points):
    // a stroke as long as the line is wide, since a reader skips a line of no length.
    if (moved && !dots && tx == d.pointX && ty == d.pointY) {
        // With a width of 0.35 mm the stroke is 14 units long. Without it the relative step would
        // be zero and HG2PNT would write nothing.
        const float width = d.widthCur > 0.0f ? d.widthCur : d.widthDefault;
        tx += std::max(1, static_cast<std::int32_t>(std::lround(width * kUnitsPerMm)));
    }
    HG2PNT(tx, ty, dots ? 0 : 1);
    d.penState = 0;
    // The point without the added length is recorded. The next step is still right, because HG2PNT
    // measures it from lastX, which holds the lengthened end.
    set_current(d, x, y);
}

// Markers are stroked with solid lines whatever line type is requested; the request is put back
// afterwards and flagged for the next flush. HG2PNT moves the pen but not the current point, so
// penState 2 makes the next draw return to the marker's centre first.
void marker(Hg2DriverState& d, std::int32_t s) {
    const std::int32_t a = static_cast<std::int32_t>(std::trunc(d.markerSize)) / 2;
    const std::int32_t kept = d.lineTypeReq;
    if (d.lineTypeReq != 1) {
        d.lineTypeReq = 1;
        d.attrChanged = true;
    }
    if (d.attrChanged) HG2FLS();
    // Shape 8 is shapes 3 and 4 drawn over each other; a number outside 0..8 falls back to shape
    // 0.
    if (s == 8) {
        HG2MRK(3, d.pointX, d.pointY, a);
        HG2MRK(4, d.pointX, d.pointY, a);
    } else {
        HG2MRK((s >= 0 && s <= 7) ? s : 0, d.pointX, d.pointY, a);
    }
    if (kept != 1) {
        d.lineTypeReq = kept;
        d.attrChanged = true;
    }
    d.penState = 2;
}

// Draws from the current point to auxPoint5 around the centre auxPoint9, so both must have been
// set by earlier point orders. AA starts at the pen position with the pen as it is, hence the
// pending move and PD before it.
void arc(Hg2DriverState& d, std::int32_t p) {
    auto& out = d.out;
    if (d.attrChanged) HG2FLS();
    hg2_close_pe();
    if (d.penState > 0) {
        d.needAbsolute = true;
        HG2PNT(d.pointX, d.pointY, 0);
    }
    if (!d.penDown) {
        out.text("PD");
        d.penDown = true;
    }
    float ux = d.auxPoint5.x - d.pointRealX, uy = d.auxPoint5.y - d.pointRealY;
    float vx = d.auxPoint9.x - d.pointRealX, vy = d.auxPoint9.y - d.pointRealY;
    // An end within one unit of the start in both directions counts as the same point, which makes
    // a full circle.
    if (std::fabs(ux) < 1.0f && std::fabs(uy) < 1.0f) ux = uy = 0.0f;
    if (std::fabs(vx) < 1.0f) vx = 0.0f;
    if (std::fabs(vy) < 1.0f) vy = 0.0f;
    if (vx != 0.0f || vy != 0.0f) {
        const float dot = ux * vx + uy * vy;
        const float cross = ux * vy - vx * uy;
        // alpha is the angle from the chord to the centre direction, and the sweep is 180 degrees
        // less twice alpha. Start (100,0), centre (0,0), end (0,100): dot and cross are both
        // 10000, alpha is 45 and the sweep 90. A full circle has a zero chord, so dot is 0 and
        // alpha -90 gives 360.
        const float alpha = dot == 0.0f ? -90.0f : std::atan2(cross, dot) * 57.29578f;
        float sweep = 2.0f * (90.0f - alpha);
        // Parameter 1 takes the other way round, 90 becoming -270; a full circle keeps its 360.
        if (p == 1 && sweep != 360.0f) sweep -= 360.0f;
        const float r = std::hypot(vx, vy);
        // Chord angle in degrees: 5 up to a radius of 1600 units, then smaller, for instance 2 at
        // 4000. r cannot be zero here, since components below 1 were cleared and one is left.
        const float chord = std::min(5.0f, 8000.0f / r);
        out.text("AA");
        out.integer(hg2_coordinate(d.auxPoint9.x));
        out.text(",");
        out.integer(hg2_coordinate(d.auxPoint9.y));
        out.text(",");
        out.real(sweep);
        out.text(",");
        out.real(chord);
        out.text(";");
    }
    set_current(d, d.auxPoint5.x, d.auxPoint5.y);
    // AA leaves the pen at the end point without passing through HG2PNT, so the base of the next
    // relative step is set by hand.
    d.lastX = d.pointX;
    d.lastY = d.pointY;
    d.penState = 0;
}

// A positive n begins a picture with default attributes and an absolute first point; otherwise the
// picture ends with PE closed, the pen up and the buffer written out.
void picture(Hg2DriverState& d, std::int32_t n) {
    if (n > 0) {
        HG2MAP();
        d.lineTypeReq = 1;
        d.patternReq = 1.0f;
        d.penReq = d.greyIndex = 1;
        d.widthReq = d.widthDefault;
        d.attrChanged = true;
        d.needAbsolute = true;
    } else {
        hg2_close_pe();
        if (d.penDown) {
            d.out.text("PU;");
            d.penDown = false;
        }
        d.out.flush();
    }
}

// The last digit selects the pattern. Patterns 0 to 2 have no length, so their higher digits are
// dropped (51 becomes 1), while 53 is kept whole for the flush to decode. Pattern 2 marks the type
// in force as unknown, so that it is sent again.
void line_type_request(Hg2DriverState& d, std::int32_t v) {
    const std::int32_t pattern = v % 10;
    if (pattern <= 2) {
        d.lineTypeReq = pattern;
        if (pattern == 2) d.lineTypeCur = -1;
    } else {
        d.lineTypeReq = v;
    }
    if (d.lineTypeReq != d.lineTypeCur) d.attrChanged = true;
}

// The number is kept twice because the limits differ: the pen for SP, and greyIndex for the grey
// level of a solid fill in colour mode 0. A number above its limit becomes 1.
void pen_request(Hg2DriverState& d, std::int32_t p) {
    d.penReq = p <= d.penCount ? p : 1;
    d.greyIndex = p <= d.greyMax ? p : 1;
    if (d.penReq != d.penCur) d.attrChanged = true;
}

void geometry(Hg2DriverState& d, const ZelgPackageState& s, std::int32_t subtype) {
    switch (subtype) {
        case 6:
            d.markerSize = s.orderReal(1) * d.unitSize;
            // Written as a negated comparison so that a NaN size also gets the default of 80
            // units.
            if (!(d.markerSize >= 5.0f)) d.markerSize = 80.0f;
            break;
        case 7:
            d.charWidthFactor = s.orderReal(1);
            d.charHeightFactor = s.orderReal(2);
            break;
        case 8:
        case 9:
            for (std::int32_t i = 0; i < 4; ++i) d.devViewport[static_cast<std::size_t>(i)] = s.orderReal(i + 1);
            // A new viewport only marks the mapping as stale; points keep the old scale until
            // HG2MAP runs, as it does at once for a new window.
            d.mappingValid = false;
            break;
        case 10:
        case 11:
            for (std::int32_t i = 0; i < 4; ++i) d.devWindow[static_cast<std::size_t>(i)] = s.orderReal(i + 1);
            d.mappingValid = false;
            HG2MAP();
            break;
        default:
            break;
    }
}

void point(Hg2DriverState& d, const ZelgPackageState& s, std::int32_t subtype) {
    const float x = s.orderReal(1) * d.scaleX + d.offsetX;
    const float y = s.orderReal(2) * d.scaleY + d.offsetY;
    if (subtype <= 2) move(d, x, y);
    else if (subtype == 3) draw(d, x, y);
    else if (subtype == 5) d.auxPoint5 = {x, y};
    else if (subtype == 9) d.auxPoint9 = {x, y};
}

void pen_group(Hg2DriverState& d, std::int32_t subtype, std::int32_t parameter) {
    switch (subtype) {
        case 0:
            marker(d, parameter);
            break;
        case 1:
            line_type_request(d, parameter);
            break;
        case 4:
            hg2_page_end(parameter);
            break;
        case 8:
        case 9:
            arc(d, parameter);
            break;
        case 11:
            hg2_fill_order(parameter);
            break;
        case 12:
            // Stored unchecked, since the label code treats an index outside 1..11 as 1.
            d.symbolSetIndex = parameter;
            break;
        case 13:
            d.fontIndex = (parameter > 7 || parameter < 0) ? 0 : parameter;
            break;
        default:
            break;
    }
}

}  // namespace

std::int32_t hg2_coordinate(float value) {
    // NaN is the only value unequal to itself; it must be caught here because converting it to an
    // integer is undefined. The clamp runs in double, as a float cannot hold 2^30 - 1 exactly.
    // 12.9 gives 12 and -12.9 gives -12.
    if (!(value == value)) return 0;
    const double t = std::trunc(static_cast<double>(value));
    return static_cast<std::int32_t>(std::clamp(t, static_cast<double>(kHg2CoordinateMin),
                                                static_cast<double>(kHg2CoordinateMax)));
}

// Call this before writing any other command, because letters inside an open PE are read as
// coordinates. The pen position carries over, so lastX and lastY stay valid.
void hg2_close_pe() {
    Hg2DriverState& d = hg2_state();
    if (d.peOpen) {
        d.out.text(";");
        d.peOpen = false;
    }
}

// Maps window centre to viewport centre, each axis on its own. With viewport size 200 and centre
// 100, window size 100 and centre 0, and unitSize 40, the scale is 80 and the offset 4000, so
// window x 50 gives 8000. The window sizes are divisors and must not be zero.
void HG2MAP() {
    Hg2DriverState& d = hg2_state();
    if (d.mappingValid) return;
    const auto& V = d.devViewport;
    const auto& W = d.devWindow;
    d.scaleX = V[0] / W[0] * d.unitSize;
    d.scaleY = V[2] / W[2] * d.unitSize;
    d.offsetX = V[1] * d.unitSize - W[1] * d.scaleX;
    d.offsetY = V[3] * d.unitSize - W[3] * d.scaleY;
    d.mappingValid = true;
}

// Brings the pen to a point. When needAbsolute is set the travel is made with the pen up and the
// pen argument has no effect; otherwise the step is relative to the last written point, and a step
// of zero writes nothing.
void HG2PNT(std::int32_t x, std::int32_t y, std::int32_t pen) {
    Hg2DriverState& d = hg2_state();
    auto& out = d.out;
    if (d.needAbsolute) {
        hg2_close_pe();
        if (d.penDown) {
            out.text("PU");
            d.penDown = false;
        }
        out.text("PA");
        out.integer(x);
        out.text(",");
        out.integer(y);
        d.needAbsolute = false;
    } else {
        const std::int64_t dx = static_cast<std::int64_t>(x) - d.lastX;
        const std::int64_t dy = static_cast<std::int64_t>(y) - d.lastY;
        if (dx != 0 || dy != 0) {
            if (!d.peOpen) {
                out.text("PE7");
                d.peOpen = true;
            }
            if (pen == 0) {
                // "<" lifts the pen for the next pair only. "__" is a pair of zeros with the pen
                // down, which leaves it down at the new point and makes the dot of line type 2.
                out.text("<");
                encode(out, dx);
                encode(out, dy);
                out.text("__");
            } else {
                encode(out, dx);
                encode(out, dy);
            }
            d.penDown = true;
        }
    }
    d.lastX = x;
    d.lastY = y;
}

void HG2FLS() {
    Hg2DriverState& d = hg2_state();
    auto& out = d.out;
    // Cleared before the work, because the width step at the end may set it again.
    d.attrChanged = false;
    const float w0 = d.widthReq;
    if (d.penReq != d.penCur) {
        hg2_close_pe();
        out.text("SP");
        out.integer(d.penReq);
        d.penCur = d.penReq;
    }
    if (d.lineTypeReq != d.lineTypeCur || d.patternReq != d.patternCur) {
        hg2_close_pe();
        const std::int32_t pattern = d.lineTypeReq % 10;
        if (pattern == 2 || pattern == 3) {
            // Round line ends, so that very short dashes show as dots; plain LA restores the
            // default ends when a dotted pattern is left.
            out.text("LA1,4");
            d.widthReq = std::max(d.widthReq, 0.36f);
        } else if (d.lineTypeCur >= 0 && (d.lineTypeCur % 10 == 2 || d.lineTypeCur % 10 == 3)) {
            out.text("LA");
        }
        d.patternCur = d.patternReq;
        out.text("LT");
        d.lineTypeCur = d.lineTypeReq;
        if (pattern > 2) {
            // The digits above the last give the pattern length, and 10 added to them asks for the
            // adaptive form, written as a negative type. 54 gives type 2 with length 5, 154 the
            // same as type -2. A length of 0 means 5 mm times the pattern factor, flagged by ",1"
            // as millimetres; ",0" makes it relative.
            std::int32_t q = d.lineTypeReq / 10;
            const bool adaptive = q >= 10;
            if (adaptive) q -= 10;
            const std::int32_t n = kLineTypes[static_cast<std::size_t>(pattern)];
            float length = q == 0 ? 5.0f * d.patternReq : static_cast<float>(q);
            if (pattern == 3) length /= 2.0f;
            if (n == 6 || n == 8) length *= 2.0f;
            if (adaptive) out.text("-");
            out.integer(n);
            out.text(",");
            out.real(length);
            out.text(q == 0 ? ",1" : ",0");
        }
    }
    if (d.widthReq != d.widthCur) {
        hg2_close_pe();
        out.text("PW");
        out.real(d.widthReq);
        d.widthCur = d.widthReq;
    }
    if (d.widthReq != w0) {
        d.widthReq = w0;
        d.attrChanged = true;
    }
}

void HG2MRK(std::int32_t shape, std::int32_t x, std::int32_t y, std::int32_t a) {
    // The shared marker strokes, the column read as x and the row as y.
    const std::int32_t x0 = x - a, y0 = y - a, step = a / 2;
    for (std::uint8_t code : graphics::marker_strokes(shape)) {
        const std::int64_t px = static_cast<std::int64_t>(x0) + graphics::marker_column(code) * step;
        const std::int64_t py = static_cast<std::int64_t>(y0) + graphics::marker_row(code) * step;
        HG2PNT(static_cast<std::int32_t>(std::clamp<std::int64_t>(px, kHg2CoordinateMin, kHg2CoordinateMax)),
               static_cast<std::int32_t>(std::clamp<std::int64_t>(py, kHg2CoordinateMin, kHg2CoordinateMax)),
               graphics::marker_draws(code) ? 1 : 0);
    }
}

void HG2ORD() {
    ZelgPackageState& s = graphics::zelg_state();
    Hg2DriverState& d = hg2_state();
    // The order word packs group, subtype and parameter. 792 is 3 * 256 + 1 * 16 + 8: group 8,
    // subtype 1, parameter 3, a line type request. Unknown groups and subtypes are ignored.
    const std::int32_t word = s.orderWord();
    const std::int32_t group = word % 16;
    const std::int32_t subtype = (word % 256) / 16;
    const std::int32_t parameter = word / 256;
    switch (group) {
        case 4:
            geometry(d, s, subtype);
            break;
        case 5:
            point(d, s, subtype);
            break;
        case 7:
            if (subtype == 1) HG2TXT(parameter);
            break;
        case 8:
            pen_group(d, subtype, parameter);
            break;
        case 10:
            picture(d, word / 16);
            break;
        case 11:
            if (subtype == 0) {
                pen_request(d, s.orderData(1));
            } else if (subtype == 1) {
                // The order word and the first index take two words, the rest are colour triples;
                // a length of 9 gives 2, dropping the incomplete third. The upper bound keeps the
                // reads inside the order buffer.
                const std::int32_t n = std::clamp((s.orderLength - 2) / 3, 0, (kZelgOrderDataWords - 1) / 3);
                HG2COL(s.orderData(1), s.orderBuffer.data() + 2, n);
            } else if (subtype == 2) {
                hg2_raster_pattern();
            }
            break;
        case 12:
            if (subtype == 2) {
                // The parameter is in tenths of a 0.2 mm step: 25 gives 0.5 mm, capped at
                // descReal[6], and 0 gives 0.2 mm.
                const float r = static_cast<float>(parameter) / 10.0f;
                d.widthReq = r != 0.0f ? std::min(0.2f * r, d.descReal[6]) : 0.2f;
                if (d.widthReq != d.widthCur) d.attrChanged = true;
            } else if (subtype == 3) {
                d.patternReq = static_cast<float>(parameter) / 10.0f;
                if (d.patternReq == 0.0f) d.patternReq = 1.0f;
                if (d.patternReq != d.patternCur) d.attrChanged = true;
            }
            break;
        default:
            break;
    }
}
