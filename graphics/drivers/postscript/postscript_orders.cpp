// graphics/drivers/postscript/postscript_orders.cpp
//
// The PostScript driver's order interpreter: the window-to-drawing mapping, the path
// buffer written as compact relative paths (ZgS, ZgV, ZgR, Zg2), attributes sent only
// when they change, markers, arcs, pictures and the colour table. Texts, fills and
// images are handed to their units.
//
// The bounding box follows the ink: a draw widens it by both ends of the segment plus
// half the line width in force, and at a vertex of a mitered stroke by the miter tip.
// Lines towards far points are cut at the far limit, so that what the file holds and
// the box stay within it.
#include <algorithm>
#include <cmath>

#include "graphics/drivers/far_points.hpp"
#include "graphics/drivers/postscript/postscript_state.hpp"

namespace {

constexpr double kDegrees = 57.29577951308232;
// Bounds the points gathered in one unstroked path. psPathTotal is tested before a piece is
// written, so a path can pass 501 by that piece before it is stroked.
constexpr std::int32_t kPathTotalLimit = 501;

std::size_t at(std::int32_t i) { return static_cast<std::size_t>(i); }

// The viewport and the window each hold scale x, centre x, scale y, centre y, so a window centre
// lands on the viewport centre times psScale. With v = {1, 0.5}, w = {2, 0} and scale S, psMapX is
// 0.5 S and psOffsetX is 0.5 S, so x = 0 lands at 0.5 S and x = 1 at S.
void compute_mapping(PsDriverState& d) {
    const auto& v = d.psViewport;
    const auto& w = d.psWindow;
    d.psMapX = v[0] / w[0] * d.psScale;
    d.psMapY = v[2] / w[2] * d.psScale;
    d.psOffsetX = v[1] * d.psScale - w[1] * d.psMapX;
    d.psOffsetY = v[3] * d.psScale - w[3] * d.psMapY;
    d.psMapReady = true;
}

std::int32_t count_of(const PsDriverState& d) { return static_cast<std::int32_t>(d.psPointX.size()); }

void clear_points(PsDriverState& d) {
    d.psPointX.clear();
    d.psPointY.clear();
}

void push_point(PsDriverState& d, double x, double y) {
    d.psPointX.push_back(x);
    d.psPointY.push_back(y);
}

// The miter tip of the vertex (x, y) between the last segment and the one towards
// (nx, ny), when the page joins with miters and the angle is within the limit.
void widen_by_join(PsDriverState& d, double x, double y, double nx, double ny, double half) {
    const double ex = nx - x, ey = ny - y;
    const double out = std::hypot(ex, ey);
    // A draw of no length has no direction; the direction of the segment before it is kept for the
    // next join.
    if (out == 0.0) return;
    if (d.segmentKnown && d.psLineJoin == 0 && half > 0.0) {
        const double inx = d.segmentDX, iny = d.segmentDY;
        // The bisector of the outer angle and the half angle between the segments.
        const double ax = -inx + ex / out, ay = -iny + ey / out;
        // The vector (ax, ay) points into the corner, so the tip lies the other way. Coming in
        // along (1, 0) and leaving along (0, 1) gives (-1, 1), cosine 0 and sine_half 0.707; the
        // reach is 1.414 half and the tip (x + half, y - half). A straight continuation gives alen
        // 0, a full reversal sine_half 0, and neither widens the box.
        const double alen = std::hypot(ax, ay);
        const double cosine = -(inx * ex + iny * ey) / out;  // cos of the inner angle
        const double sine_half = std::sqrt(std::max(0.0, (1.0 - cosine) / 2.0));
        if (alen > 1e-12 && sine_half > 0.0 && 1.0 / sine_half <= d.psMiterLimit) {
            const double reach = half / sine_half;
            d.psBox.widen(x - ax / alen * reach, y - ay / alen * reach);
        }
    }
    d.segmentKnown = true;
    d.segmentDX = ex / out;
    d.segmentDY = ey / out;
}

// PostScript strokes a path with the graphics state at the time of the stroke, so this and the two
// functions below end pending output before the new attribute is written. While a fill is open
// ps_close_pending does nothing; the attribute then goes out ahead of the collected polygon.
void send_if_colour_differs(PsDriverState& d) {
    if (d.psColourWanted != d.psColourSent) {
        ps_close_pending();
        PSATTR(1);
    }
}

void send_if_line_type_differs(PsDriverState& d) {
    // The dash length matters for types above 2 only, because PSATTR writes it for those alone.
    if (d.psLineTypeWanted != d.psLineTypeSent || (d.psLineTypeWanted > 2 && d.psDashWanted != d.psDashSent)) {
        ps_close_pending();
        PSATTR(2);
    }
}

// A difference within the tolerance leaves the old width in force in the file; ps_half_width
// therefore measures ink by the sent width, not the wanted one.
void send_if_width_differs(PsDriverState& d, float tolerance) {
    if (std::fabs(d.psLineWidthWanted - d.psLineWidthSent) > tolerance) {
        ps_close_pending();
        PSATTR(3);
    }
}

// The current point held within the far limit: the first vertex of a fill polygon.
double near_x(const PsDriverState& d) { return graphics::bound_coordinate(d.psCurrentX, kPsFarLimit); }
double near_y(const PsDriverState& d) { return graphics::bound_coordinate(d.psCurrentY, kPsFarLimit); }

// Adds one vertex. psContinuity 0 means that the line goes on from the last point, already in the
// buffer or at the end of an arc; any other value makes the current point a new start. The caller
// widens psBox by the end point, this function by the start and the join.
void draw_to(PsDriverState& d, double x, double y) {
    const double rx = ps_round(x), ry = ps_round(y);
    if (d.psFillStyle != 0) {
        // The position before the first draw becomes the polygon's first vertex. Later moves
        // inside the fill add none, since just the targets of draws are pushed.
        if (d.psPointX.empty()) {
            push_point(d, ps_round(near_x(d)), ps_round(near_y(d)));
            // Solid fill, style 1, needs no box; PSFILL uses it to lay out pattern cells.
            if (d.psFillStyle > 1) d.psFillBox.widen(near_x(d), near_y(d));
        }
        push_point(d, rx, ry);
        if (d.psFillStyle > 1) d.psFillBox.widen(x, y);
        return;
    }
    if (d.psContinuity == 0) {
        if (d.psStrokePending) {
            // An arc has left its path open in the file. Mode 1 carries on from there, and the
            // pushed point serves only as the base for the first relative step.
            d.psStrokePending = false;
            d.psPathMode = 1;
            clear_points(d);
            push_point(d, ps_round(d.psCurrentX), ps_round(d.psCurrentY));
        } else if (count_of(d) >= kPsPathPoints) {
            // PSPATH empties the buffer, so its last point is saved to become the first of the
            // next piece.
            const double kx = d.psPointX.back(), ky = d.psPointY.back();
            // Line type 2 is written without a flag, so its path cannot be left open; each full
            // buffer is ended and the next piece starts with absolute coordinates.
            const bool open = d.psPathTotal < kPathTotalLimit && d.psLineTypeSent != 2;
            PSPATH(open ? 0 : 1);
            d.psPathMode = open ? 1 : 0;
            clear_points(d);
            push_point(d, kx, ky);
            if (!open) d.segmentKnown = false;
        }
    } else {
        std::int32_t next = 0;
        if (count_of(d) < 2) {
            if (d.psStrokePending) {
                ps_text("ZgE^");
                d.psStrokePending = false;
            } else if (d.psImagePending) {
                ps_text("PxE^");
                d.psImagePending = false;
            }
        } else {
            const bool open = d.psPathTotal < kPathTotalLimit && d.psLineTypeSent != 2;
            PSPATH(open ? 0 : 1);
            // Mode 2 keeps the strokes in one path and gives the new start relative to the last
            // written end: from (10, 20) to (15, 18) is the step 5, -2. It relies on psPathEndX
            // and psPathEndY from the piece just written.
            next = open ? 2 : 0;
        }
        d.psPathMode = next;
        clear_points(d);
        push_point(d, ps_round(d.psCurrentX), ps_round(d.psCurrentY));
        d.segmentKnown = false;
    }
    push_point(d, rx, ry);
    // Must follow PSPATH, which sets psContinuity to 2 when it ends a path.
    d.psContinuity = 0;
    const double half = ps_half_width();
    d.psBox.widen(d.psCurrentX, d.psCurrentY, half);
    widen_by_join(d, d.psCurrentX, d.psCurrentY, x, y, half);
}

// A draw from the current point to (x, y), within the far limit: a fill polygon's
// vertex is held within it, a line's part beyond it is left out, and where the line
// comes back from beyond it, it starts anew where it crosses it.
void draw_bounded(PsDriverState& d, double x, double y) {
    if (d.psFillStyle != 0) {
        x = graphics::bound_coordinate(x, kPsFarLimit);
        y = graphics::bound_coordinate(y, kPsFarLimit);
        draw_to(d, x, y);
        d.psBox.widen(x, y);
        return;
    }
    const auto part = graphics::bound_segment(d.psCurrentX, d.psCurrentY, x, y, kPsFarLimit);
    if (!part) {
        d.psContinuity = 2;
        d.segmentKnown = false;
        return;
    }
    if (part->start_moved) {
        d.psContinuity = 2;
        d.segmentKnown = false;
        // draw_to takes its start from the current point, so the crossing must be stored there
        // first; point_order later replaces it with the order's own end point.
        d.psCurrentX = part->x0;
        d.psCurrentY = part->y0;
    }
    draw_to(d, part->x1, part->y1);
    d.psBox.widen(part->x1, part->y1, ps_half_width());
}

void point_order(PsDriverState& d, ZelgPackageState& s, std::int32_t kind) {
    // The mapping is worked out late, because a new viewport merely marks it stale.
    if (!d.psMapReady) compute_mapping(d);
    const double x = static_cast<double>(s.orderReal(1) * d.psMapX + d.psOffsetX);
    const double y = static_cast<double>(s.orderReal(2) * d.psMapY + d.psOffsetY);
    // Kinds 5 and 9 draw nothing; they store the end point and the centre that a following arc
    // order reads.
    if (kind == 5) {
        d.psTextEndX = x;
        d.psTextEndY = y;
        return;
    }
    if (kind == 9) {
        d.psAuxX = x;
        d.psAuxY = y;
        return;
    }
    if (kind > 3) return;
    if (kind == 3) {
        draw_bounded(d, x, y);
    } else {
        // Inside a fill a move keeps psContinuity, as the polygon does not use it.
        if (d.psFillStyle == 0) {
            d.psContinuity = 2;
            d.segmentKnown = false;
        }
        d.psBox.widen(x, y);
    }
    // The uncut point is stored even when it lies beyond the far limit, so that the next line is
    // cut along its true direction: after a draw to (20000000, 0), one back to (0, 0) starts at
    // (10000000, 0).
    d.psCurrentX = x;
    d.psCurrentY = y;
}

void marker(PsDriverState& d, std::int32_t type) {
    ps_close_pending();
    if (type < 0 || type > 8) type = 0;
    const double x = near_x(d), y = near_y(d);
    PSWINT(type);
    PSWREA(d.psMarkerSize, 1);
    PSWREA(x, 1);
    PSWREA(y, 1);
    ps_text("Mark^");
    d.psContinuity = 2;
    d.segmentKnown = false;
    // The symbol spans the marker size about the point; its lines are a tenth of the
    // size wide (a dot: the size), and its joins are round.
    const double reach = static_cast<double>(d.psMarkerSize) * 1.05;
    d.psBox.widen(x, y, reach);
}

// Angle of (dx, dy) in degrees, 0 <= a < 360 (above 359.995 counts as 0).
double angle_of(double dx, double dy) {
    double a = std::atan2(dy, dx) * kDegrees;
    if (a < 0.0) a += 360.0;
    if (a > 359.995 || a >= 360.0) a = 0.0;
    return a;
}

// Whether the arc from a1 to a2 (counter-clockwise, degrees) passes the direction q.
bool passes(double a1, double a2, double q) {
    // Both differences are brought to 0 or above, so arcs across 0 degrees work. From 350 to 20
    // the span is 30; direction 0 is 10 away and passed, direction 90 is 100 away and not.
    double span = a2 - a1;
    while (span < 0.0) span += 360.0;
    double off = q - a1;
    while (off < 0.0) off += 360.0;
    while (off >= 360.0) off -= 360.0;
    return off <= span;
}

// Draws about the centre (psAuxX, psAuxY) from the current point to (psTextEndX, psTextEndY).
// newflag 0 tells GcA that the arc goes on with the path left open before it, 1 that it begins its
// own; whatever is pending is first left open or ended to match.
void arc(PsDriverState& d, std::int32_t direction) {
    std::int32_t newflag = 1;
    if (count_of(d) >= 2) {
        newflag = d.psContinuity == 2 ? 1 : 0;
        PSPATH(newflag);
    } else if (d.psStrokePending) {
        if (d.psContinuity == 2) {
            ps_text("ZgE^");
            d.psStrokePending = false;
            newflag = 1;
        } else {
            newflag = 0;
        }
    } else if (d.psImagePending) {
        ps_text("PxE^");
        d.psImagePending = false;
    }
    const double cx = d.psAuxX, cy = d.psAuxY;
    const double sx = d.psCurrentX, sy = d.psCurrentY;
    const double ex = d.psTextEndX, ey = d.psTextEndY;
    // The start lies less than one unit from the centre in both x and y.
    if (std::fabs(sx - cx) < 1.0 && std::fabs(sy - cy) < 1.0) {
        // Nothing to draw. A path left open for the arc is stroked later; the next
        // draw starts afresh at the end point.
        if (newflag == 0) d.psStrokePending = true;
        d.psCurrentX = ex;
        d.psCurrentY = ey;
        d.psContinuity = 2;
        d.segmentKnown = false;
        return;
    }
    const double r = std::hypot(sx - cx, sy - cy);
    const double a1 = angle_of(sx - cx, sy - cy);
    double a2 = 0.0;
    const double half = ps_half_width();
    // A start and an end less than 2 units apart in x and y mean a whole circle, which would
    // otherwise come out as a sweep of almost nothing.
    const bool full = std::fabs(ex - sx) < 2.0 && std::fabs(ey - sy) < 2.0;
    if (full) {
        a2 = a1 + 360.0;
        d.psBox.widen(cx - r, cy - r, half);
        d.psBox.widen(cx + r, cy + r, half);
    } else {
        a2 = angle_of(ex - cx, ey - cy);
        double lo = a1, hi = a2;
        // Direction 1 runs clockwise, while passes() counts counter-clockwise, so the ends change
        // places. From 10 to 350 clockwise is tested as 350 to 10, which passes direction 0 alone.
        if (direction == 1) std::swap(lo, hi);
        d.psBox.widen(sx, sy, half);
        d.psBox.widen(ex, ey, half);
        // An arc is widest at its two ends or where it crosses an axis direction, so these four
        // points complete the box.
        const double qs[4] = {0.0, 90.0, 180.0, 270.0};
        const double px[4] = {cx + r, cx, cx - r, cx};
        const double py[4] = {cy, cy + r, cy, cy - r};
        for (int k = 0; k < 4; ++k)
            if (passes(lo, hi, qs[k])) d.psBox.widen(px[k], py[k], half);
    }
    PSWREA(cx, 1);
    PSWREA(cy, 1);
    PSWREA(r, 1);
    PSWREA(a1, 1);
    PSWREA(a2, 1);
    PSWINT(direction);
    PSWINT(newflag);
    ps_text("GcA^");
    // An arc counts towards the path limit as one point per 5 degrees; a full circle adds 72.
    d.psPathTotal += static_cast<std::int32_t>(std::fabs(a2 - a1) / 5.0);
    d.psCurrentX = ex;
    d.psCurrentY = ey;
    // The arc is not stroked yet: a draw that follows joins on to it, and psStrokePending makes
    // sure that ZgE is written if none does. Its end direction is not recorded, so that join gets
    // no miter tip.
    d.psContinuity = 0;
    d.psStrokePending = true;
    d.segmentKnown = false;
}

// A value other than 0 opens a picture and puts the default attributes in force, writing those
// that differ; 0 ends it, stroking what is pending before the flush.
void picture(PsDriverState& d, std::int32_t value) {
    if (value != 0) {
        if (!d.psMapReady) compute_mapping(d);
        d.psLineTypeWanted = 1;
        d.psLineWidthWanted = d.psBaseWidth;
        d.psDashWanted = 1.0f;
        d.psColourWanted = 1;
        send_if_colour_differs(d);
        send_if_line_type_differs(d);
        send_if_width_differs(d, 0.0f);
        d.psPathMode = -1;
        d.psPathTotal = 0;
    } else {
        ps_close_pending();
        ps_flush();
    }
}

void colour_table(PsDriverState& d, ZelgPackageState& s) {
    const std::int32_t first = s.orderData(1);
    if (first >= 256 || first < 0) return;
    // The length counts the order word and the first index, then three words per colour: length 8
    // gives (8 - 2) / 3 = 2 entries, in words 2 to 4 and 5 to 7.
    const std::int32_t n = (s.orderLength - 2) / 3;
    const std::int32_t last = std::min(first + n - 1, 255);
    for (std::int32_t i = first; i <= last; ++i) {
        const std::int32_t k = 2 + 3 * (i - first);
        const std::int32_t r = s.orderData(k), g = s.orderData(k + 1), b = s.orderData(k + 2);
        if (d.psColourMode) {
            d.psRed[at(i)] = r;
            d.psGreen[at(i)] = g;
            d.psBlue[at(i)] = b;
        } else {
            // In grey mode psRed holds the weighted sum, 0 to 25500 for components of 0 to 255.
            // PSATTR divides it by 25500 and the cell encoder by 200, so white gives 1.00 and 127.
            d.psRed[at(i)] = 30 * r + 59 * g + 11 * b;
        }
    }
    // The colour in force has been redefined: pending lines are stroked with the old value, then
    // the same index is sent again with the new one.
    if (d.psColourSent >= first && d.psColourSent <= last) {
        const std::int32_t current = d.psColourSent;
        d.psColourSent = kPsUnsent;
        ps_close_pending();
        d.psColourWanted = current;
        PSATTR(1);
        ps_flush();
    }
    // User patterns are written with their colours encoded, so each must be written again at its
    // next use.
    d.psUserPatternDefined.fill(false);
}

void pen_order(PsDriverState& d, std::int32_t kind, std::int32_t v) {
    switch (kind) {
        case 0:
            marker(d, v);
            break;
        case 1:
            d.psLineTypeWanted = v > 9 ? 1 : v;
            send_if_line_type_differs(d);
            break;
        case 2:
            // Two ranges meet at the base width: 64 gives half of it, 128 the base itself and 255
            // gives 12. The floor of 0.01 keeps the width above 0, as ps_half_width takes a sent
            // width of 0 for unset.
            if (v < 128) d.psLineWidthWanted = std::max(0.01f, d.psBaseWidth * static_cast<float>(v) / 128.0f);
            else d.psLineWidthWanted = d.psBaseWidth + static_cast<float>(v - 128) * (12.0f - d.psBaseWidth) / 127.0f;
            send_if_width_differs(d, 0.1f);
            break;
        // The fill ends first because ps_close_pending returns at once while one is open; its
        // polygon is then painted on the page it belongs to.
        case 4:
            // No page ends inside a path, a fill or an image block.
            if (d.psFillStyle != 0) ps_fill_order(0);
            ps_close_pending();
            if (d.psImageOpen) ps_image_end();
            PSENDP(v);
            break;
        case 8:
        case 9:
            arc(d, v);
            break;
        case 11:
            ps_fill_order(v);
            break;
        case 12:
            d.psCharSet = std::min(v, 11);
            break;
        case 13:
            d.psFont = (v > 19 || v < 0) ? 0 : v;
            break;
        default:
            break;
    }
}

}  // namespace

// Rounds to tenths. Steps are differences of rounded points, so their errors do not add up: 0,
// 0.14, 0.28, 0.42 become 0, 0.1, 0.3, 0.4 and the steps still sum to 0.4, where three steps of
// 0.14 rounded singly would give 0.3.
double ps_round(double v) { return std::trunc(10.0 * v + 0.5) / 10.0; }

double ps_half_width() {
    const PsDriverState& d = ps_state();
    // Before the first width is sent the sent value is -1, and the wanted one stands in.
    const float w = d.psLineWidthSent > 0.0f ? d.psLineWidthSent : d.psLineWidthWanted;
    return static_cast<double>(w) / 2.0;
}

// The sent values are set to ones that no wanted value equals, so the first picture writes colour,
// line type and width. Line type 999 also counts as above 2, which makes PSATTR begin with Lt1.
void ps_reset_orders() {
    PsDriverState& d = ps_state();
    d.psViewport = {1.0f, 0.5f, 1.0f, 0.5f};
    d.psWindow = {1.0f, 0.5f, 1.0f, 0.5f};
    d.psMapReady = false;
    d.psBaseWidth = kPsBaseWidth;
    d.psLineWidthWanted = kPsBaseWidth;
    d.psLineWidthSent = -1.0f;
    d.psLineTypeWanted = 1;
    d.psLineTypeSent = 999;
    d.psDashWanted = 1.0f;
    d.psDashSent = -1.0f;
    d.psColourWanted = 1;
    d.psColourSent = kPsUnsent;
    d.psMarkerSize = kPsMarkerDefault;
    clear_points(d);
    d.psPathMode = -1;
    d.psPathTotal = 0;
    d.psContinuity = 2;
    d.psStrokePending = false;
    d.psImagePending = false;
    d.segmentKnown = false;
    d.psFillStyle = 0;
    d.psFillExtension = 0;
    d.psImageOpen = false;
    d.psJustify = 0.0f;
    d.psTextWidthFactor = 0.7f;
    d.psTextHeightFactor = 0.5f;
    d.psFont = 0;
    d.psLastFont = -1;
    d.psLastAngle = 0.0f;
    d.patternOpen.fill(false);
    d.psCurrentX = d.psCurrentY = 0.0;
}

// Ends whichever is open: buffered points, an arc's unstroked path or a block of pixel rows. Draws
// and arcs deal with the others before they start their own, so one branch is enough.
void ps_close_pending() {
    PsDriverState& d = ps_state();
    if (d.psFillStyle != 0) return;  // the polygon is painted at the fill's end
    if (count_of(d) >= 2) {
        PSPATH(1);
    } else if (d.psStrokePending) {
        ps_text("ZgE^");
        d.psStrokePending = false;
        d.psContinuity = 2;
    } else if (d.psImagePending) {
        ps_text("PxE^");
        d.psImagePending = false;
    }
}

// Writes points first to last as steps; the next piece of the same path starts again at last.
// Modes 0 and 10 begin at an absolute point, 1 and 11 carry on, 2 begins relative to the previous
// end; 10 and 11 belong to fills.
void ps_write_piece(std::size_t first, std::size_t last, std::int32_t flag, std::int32_t mode) {
    PsDriverState& d = ps_state();
    auto& x = d.psPointX;
    auto& y = d.psPointY;
    if (mode == 0 || mode == 10) {
        PSWREA(x[first], 1);
        PSWREA(y[first], 1);
        ps_text("ZgS^");
    }
    if (d.psLineTypeSent != 2 || mode >= 10) PSWINT(flag);
    // The steps go out backwards because PostScript operands form a stack, which leaves the first
    // step nearest the top. Points (0, 0), (5, 0), (5, 3) with flag 1 and mode 0 give 0 0 ZgS,
    // then 1, 0 3, 5 0, 2 ZgV.
    for (std::size_t i = last; i > first; --i) {
        PSWREA(x[i] - x[i - 1], 1);
        PSWREA(y[i] - y[i - 1], 1);
        ps_break_after(63);
    }
    PSWINT(static_cast<std::int64_t>(last - first));
    if (mode == 2) {
        ps_break_after(60);
        PSWREA(x[first] - d.psPathEndX, 1);
        PSWREA(y[first] - d.psPathEndY, 1);
        ps_text("ZgR^");
    } else if (mode == 0 || mode == 1) {
        ps_text(d.psLineTypeSent == 2 ? "Zg2^" : "ZgV^");
    } else {
        ps_text("ZgP^");
    }
    d.psPathEndX = x[last];
    d.psPathEndY = y[last];
}

// Writes the buffered points and empties the buffer. Flag 1 ends the path and resets its state;
// after flag 0 the path stays open and the caller sets the mode of the next piece.
void PSPATH(std::int32_t flag) {
    PsDriverState& d = ps_state();
    const std::int32_t n = count_of(d);
    if (n < 1) return;
    auto& x = d.psPointX;
    auto& y = d.psPointY;
    // A short solid segment with butt caps is made at least one line width long.
    if (d.psLineTypeSent == 1 && n == 2 && d.psLineCap == 0 && (d.psPathMode == 0 || d.psPathMode == 2)) {
        const double w = d.psLineWidthSent > 0.0f ? d.psLineWidthSent : d.psLineWidthWanted;
        const double dx = x[1] - x[0], dy = y[1] - y[0];
        if (std::fabs(dx) < 0.09 && std::fabs(dy) < 0.09) {
            // A dot becomes a level dash centred on the point: width 2 runs from x - 1 to x + 1.
            x[0] = x[0] - std::trunc(5.0 * w) / 10.0;
            x[1] = x[0] + std::trunc(10.0 * w) / 10.0;
            y[1] = y[0];
        } else {
            const double L = std::hypot(dx, dy);
            if (L < w) {
                // Here 1 - w / L is negative, so both ends move outwards: dx = 1 with width 3
                // gives sx = -1, and the segment grows from 1 to 3.
                const double sx = std::trunc(5.0 * dx * (1.0 - w / L)) / 10.0;
                const double sy = std::trunc(5.0 * dy * (1.0 - w / L)) / 10.0;
                x[0] += sx;
                y[0] += sy;
                x[1] -= sx;
                y[1] -= sy;
            }
        }
    }
    ps_write_piece(0, static_cast<std::size_t>(n - 1), flag, d.psPathMode < 0 ? 0 : d.psPathMode);
    d.psPathTotal += n;
    clear_points(d);
    if (flag == 1) {
        d.psPathMode = -1;
        d.psPathTotal = 0;
        d.psContinuity = 2;
    }
}

// Writes one attribute, 1 colour, 2 line type, 3 width, and records it as sent. It does not end
// pending output; callers do that first.
void PSATTR(std::int32_t what) {
    PsDriverState& d = ps_state();
    if (what == 1) {
        const std::int32_t c = std::clamp(d.psColourWanted, 0, 255);
        d.psColourSent = d.psColourWanted = c;
        if (d.psColourMode) {
            PSWREA(d.psRed[at(c)] / 255.0, 2);
            PSWREA(d.psGreen[at(c)] / 255.0, 2);
            PSWREA(d.psBlue[at(c)] / 255.0, 2);
            ps_text("RGB^");
        } else {
            PSWREA(d.psRed[at(c)] / 25500.0, 2);
            ps_text("Gv^");
        }
    } else if (what == 2) {
        const std::int32_t t = d.psLineTypeWanted, s = d.psLineTypeSent;
        // Line type 2 is drawn with cap 1 and the others with psLineCap, so the cap is switched on
        // entering and on leaving type 2, unless psLineCap is 1 already.
        if (d.psLineCap != 1) {
            if (s == 2 && t != 2) {
                PSWINT(d.psLineCap);
                ps_text("SlC^");
            }
            if (t == 2 && s != 2) ps_text("1 SlC^");
        }
        if (t < 3 && s > 2) ps_text("Lt1^");
        if (t > 2) {
            // Type 6 shares number 4 with type 4 at half the length: with a dash factor of 1 it
            // writes 4 15, type 4 writes 4 30.
            if (t == 6) {
                PSWINT(4);
                PSWINT(static_cast<std::int64_t>(15.0f * d.psDashWanted));
            } else {
                PSWINT(t);
                PSWINT(static_cast<std::int64_t>(30.0f * d.psDashWanted));
            }
            ps_text("Ldef^");
        }
        d.psLineTypeSent = t;
        d.psDashSent = d.psDashWanted;
    } else if (what == 3) {
        d.psLineWidthSent = d.psLineWidthWanted;
        PSWREA(d.psLineWidthSent, 2);
        ps_text("SlW^");
    }
}

void PSORDR() {
    PsDriverState& d = ps_state();
    ZelgPackageState& s = graphics::zelg_state();
    // The word holds the group in bits 0 to 3, the kind in bits 4 to 7 and the value above: 792 is
    // 3 * 256 + 1 * 16 + 8, so group 8, kind 1, line type 3. Groups and kinds without a case are
    // ignored.
    const std::int32_t word = s.orderWord();
    const std::int32_t group = word & 15;
    const std::int32_t kind = (word >> 4) & 15;
    const std::int32_t v = word >> 8;
    switch (group) {
        case 4:
            if (kind == 4) {
                d.psJustify = s.orderReal(1);
            } else if (kind == 6) {
                d.psMarkerSize = 0.5f * s.orderReal(1) * d.psScale;
                // Written as a negation so that a size that is not a number also gets the default.
                if (!(d.psMarkerSize >= 3.0f)) d.psMarkerSize = kPsMarkerDefault;
            } else if (kind == 7) {
                d.psTextWidthFactor = s.orderReal(1);
                d.psTextHeightFactor = s.orderReal(2);
            } else if (kind == 8 || kind == 9) {
                for (std::int32_t i = 0; i < 4; ++i) d.psViewport[at(i)] = s.orderReal(i + 1);
                // The mapping waits for the next window, point or picture order, so a viewport
                // followed by its window is worked out once, from both.
                d.psMapReady = false;
            } else if (kind == 10 || kind == 11) {
                for (std::int32_t i = 0; i < 4; ++i) d.psWindow[at(i)] = s.orderReal(i + 1);
                compute_mapping(d);
            }
            break;
        case 5:
            point_order(d, s, kind);
            break;
        case 7:
            if (kind == 1) PSTEXT(v);
            break;
        case 8:
            pen_order(d, kind, v);
            break;
        case 10:
            // The picture value takes all bits above the group, kind included.
            picture(d, word >> 4);
            break;
        case 11:
            if (kind == 0) {
                const std::int32_t c = s.orderData(1);
                d.psColourWanted = (c >= 0 && c < 256) ? c : 1;
                send_if_colour_differs(d);
            } else if (kind == 1) {
                colour_table(d, s);
            } else if (kind == 2) {
                ps_pattern_cells();
            } else if (kind == 4) {
                ps_image_start();
            } else if (kind == 5) {
                ps_image_end();
            } else if (kind == 6) {
                // Words 1 and 2 are the position and the cells start at word 3, so a length of 13
                // brings 10 cells.
                PSROWS(s.orderData(1), s.orderData(2), 3, s.orderLength - 3);
            }
            break;
        case 12:
            if (kind == 1) {
                // ps_fill_order adds 128 times this to a pattern value: v = 8 gives 2, and pattern
                // 130 becomes 386.
                d.psFillExtension = v / 4;
            } else if (kind == 2) {
                // The width comes in tenths of the base width: 15 gives 1.5 times the base, and 0
                // the thinnest line, 0.01.
                d.psLineWidthWanted = v == 0 ? 0.01f : d.psBaseWidth * static_cast<float>(v) / 10.0f;
                send_if_width_differs(d, 0.0f);
            } else if (kind == 3) {
                d.psDashWanted = v == 0 ? 1.0f : static_cast<float>(v) / 10.0f;
                // For types 1 and 2 the factor is just kept; it is written once a type above 2 is
                // chosen.
                if (d.psDashWanted != d.psDashSent && d.psLineTypeWanted > 2) {
                    ps_close_pending();
                    PSATTR(2);
                }
            }
            break;
        default:
            break;
    }
}
