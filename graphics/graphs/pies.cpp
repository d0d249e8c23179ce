// graphics/graphs/pies.cpp
//
// Pie charts: DEFPIE places a pie, PIEDEF defines its segments from values (end
// angles over the absolute values, rounded percentages with an optional
// largest-remainder correction to 100), PIESET sets its options by keyword, and
// HACSEG (hatched) and FILSEG (colour-filled) draw one segment each with its label,
// leader arrow, label box and frame. PLARRW draws the arrows.
//
// Label placement, where the rules leave the arithmetic open:
// - an upright inside label: the box is centred on the middle direction and pushed
//   out along it until its corner farthest out touches the circle of the radius less
//   the inside distance; it fits when every corner then lies in the segment at least
//   0.99 inside distances from both sides;
// - a rotated inside label: the box lies along the middle direction with its outer
//   corners on that circle; it fits when half its height is inside the circle, its
//   inner edge stays an inside distance from the centre and (segments narrower than
//   pi) its corners keep an inside distance from the sides;
// - an outside label: the leader runs from the tip (the arc point one arrow unit out)
//   radially by its first length to the knee, then horizontally (labels right and
//   left) or vertically (above and below) by its second length, or to the column of a
//   justified side; the box's edge facing the pie is centred on the leader's end.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "graphics/graphs/graph_internal.hpp"
#include "graphics/graphs/graph_module.hpp"
#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/error_reports.hpp"
#include "graphics/kernel/transformations.hpp"

namespace {

using graphs::graph_state;
using graphs::GraphState;
using graphs::PieOptions;
using graphs::internal::Fill;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// Each keyword takes six characters, blank padded, and its position is the case number in PIESET:
// INS is 1, BOXPOS is 28. A new keyword goes at the end, with the count raised, or every later
// case shifts.
constexpr std::string_view kKeywords =
    "INS   ROT   EXP   BOXDI ARROW ANG   JUS   DAT   PER   PRE   TEXTCOBOXCO FRAMECTEXTBOFRAMEBSUM   "
    "OUTLINPIEDI ARRCOLSEGBLADFORM PFORM TEXTJUDEF   ARRLENBOXWI ARRSIZBOXPOS";
constexpr std::int32_t kKeywordCount = 28;

// Turns the package's signed integers into indices. A negative argument would wrap to a huge
// index, so callers keep it at zero or above.
std::size_t at(std::int32_t i) { return static_cast<std::size_t>(i); }

// Fills the options on first use. Any state other than 1 triggers the fill, which is how the DEF
// keyword forces a reset by setting 2.
void ensure_options() {
    GraphState& g = graph_state();
    if (g.pie_options_state != 1) {
        g.pie = PieOptions{};
        g.pie.percent_suffix.fill(' ');
        g.pie.percent_suffix[0] = '%';
        g.pie.data_suffix.fill(' ');
        g.pie.prefix.fill(' ');
        g.pie_options_state = 1;
    }
}

// The text after the first blank of the keyword text, when there is a blank.
void set_suffix(std::string_view keyword, std::int32_t length, std::array<char, 20>& target, std::int32_t& size) {
    // The shorter of the view and the stated length counts; a negative length gives an empty text,
    // which has no blank.
    const std::string_view text = keyword.substr(0, std::min<std::size_t>(keyword.size(), at(std::max(length, 0))));
    const std::size_t blank = text.find(' ');
    // A keyword without a blank leaves the stored suffix alone, so it can be switched on or off
    // without retyping the text. "DAT kg" stores "kg" with size 2, "DAT  kg" keeps the second
    // blank and stores size 3, and a blank at the very end stores an empty suffix.
    if (blank == std::string_view::npos) return;
    const std::string_view rest = text.substr(blank + 1);
    target.fill(' ');
    size = static_cast<std::int32_t>(std::min<std::size_t>(rest.size(), target.size()));
    std::copy_n(rest.begin(), size, target.begin());
}

// A missing entry reads as zero, so PIESET can be called with empty spans for keywords that need
// no values.
std::int32_t ivalue_of(std::span<const std::int32_t> v, std::size_t i) { return i < v.size() ? v[i] : 0; }
float rvalue_of(std::span<const float> v, std::size_t i) { return i < v.size() ? v[i] : 0.0f; }

// GRARGN names the argument that the range check is about; ivalue is the second argument of
// PIESET.
std::int32_t checked(std::int32_t value, std::int32_t low, std::int32_t high) {
    GRARGN(2);
    return G1CHKI(value, low, high);
}

// Writes the number into a field of 30 characters and drops the leading blanks, so that it joins
// the label text directly. Format code 0 is raised to 1 before the call.
std::string number_text(float value, const std::array<std::int32_t, 3>& format) {
    std::array<char, 30> field{};
    GRNTXT(value, std::max(format[0], 1), format[1], format[2], field);
    std::size_t first = 0;
    while (first < field.size() && field[first] == ' ') ++first;
    return std::string(field.data() + first, field.size() - first);
}

// A box by its centre, its half sizes and its axes (e1 along the text).
struct Box {
    float cx = 0, cy = 0, hw = 0, hh = 0;
    float e1x = 1, e1y = 0, e2x = 0, e2y = 1;
    // Corners follow each other around the box, starting at minus e1, minus e2. corner_y must keep
    // the same order, because the pairs serve as a polygon ring for the frame, the box fill and
    // the hole in the hatching.
    std::array<float, 4> corner_x() const {
        return {cx - hw * e1x - hh * e2x, cx + hw * e1x - hh * e2x, cx + hw * e1x + hh * e2x,
                cx - hw * e1x + hh * e2x};
    }
    std::array<float, 4> corner_y() const {
        return {cy - hw * e1y - hh * e2y, cy + hw * e1y - hh * e2y, cy + hw * e1y + hh * e2y,
                cy - hw * e1y + hh * e2y};
    }
};

// Distance of the point (relative to the pie centre) from the side ray of the angle.
float side_distance(float px, float py, float angle) {
    const float dx = std::cos(angle), dy = std::sin(angle);
    const float along = px * dx + py * dy;
    // Behind the centre the nearest point of the ray is the centre itself. For angle 0 the point
    // (3, 4) has distance 4, but (-3, 4) has distance 5.
    return along >= 0.0f ? std::fabs(dx * py - dy * px) : std::hypot(px, py);
}

// Whether the point lies within the angle range start..start + span.
bool in_sector(float px, float py, float start, float span) {
    float a = std::atan2(py, px) - start;
    a = std::fmod(a, kTwoPi);
    // fmod keeps the sign of its first operand, so a negative difference needs one more turn. With
    // start 5.5 and a point at 0.2 the difference -5.3 becomes 0.983, which lies inside a span of
    // 1.2.
    if (a < 0.0f) a += kTwoPi;
    return a <= span + 1.0e-6f;
}

// Tests the corners against the two sides only, not against the arc: both callers have already
// fitted the box to the circle. The factor scales the required distance, so that a caller can
// allow for rounding.
bool corners_in_segment(const Box& box, float cx, float cy, float start, float span, float distance, float factor) {
    const auto xs = box.corner_x(), ys = box.corner_y();
    for (std::size_t i = 0; i < 4; ++i) {
        const float px = xs[i] - cx, py = ys[i] - cy;
        if (!in_sector(px, py, start, span)) return false;
        if (side_distance(px, py, start) < factor * distance) return false;
        if (side_distance(px, py, start + span) < factor * distance) return false;
    }
    return true;
}

void draw_closed(const std::array<float, 4>& x, const std::array<float, 4>& y, std::int32_t pen) {
    GRPOLY(x, y, 4, true, pen);
}

void select_colour(std::int32_t colour) { COLSEL(colour); }

}  // namespace

// Only stores the placement. The segment table of PIEDEF holds angles and no coordinates, so the
// same pie can be placed again without redefining it.
void DEFPIE(float x, float y, float radius) {
    GRENTR(660);
    GraphState& g = graph_state();
    g.pie_x = x;
    g.pie_y = y;
    g.pie_radius = radius;
    GREXIT();
}

// Builds the table that GRPSEG reads: end angles, value format and percentages. The values must
// hold at least n entries. The options for formats and for the sum of 100 are used here, so they
// have to be set before this call.
void PIEDEF(std::span<const float> values, std::int32_t n) {
    GRENTR(665);
    ensure_options();
    GraphState& g = graph_state();
    GRARGN(2);
    n = G1CHKI(n, 1, graphs::kMaxPieSegments);
    g.pie_count = n;
    float total = 0.0f;
    for (std::int32_t i = 0; i < n; ++i) total += std::fabs(values[at(i)]);
    // A total near zero would make the divisions below meaningless. The count of 0 makes later
    // segment calls report error 662 and draw nothing until a valid definition follows.
    if (total < g.tolerance) {
        g.pie_count = 0;
        G1ERRS(113, n);
        GREXIT();
        return;
    }
    g.value_per_radian = total / kTwoPi;
    g.end_angle[0] = 0.0f;
    for (std::int32_t i = 1; i <= n; ++i) {
        const float v = values[at(i - 1)];
        // The sign of a stored end angle marks a negative value, so it is taken off before adding
        // on. Values 1, -2, 1 give pi/2, -3pi/2 and 2pi.
        float e = std::fabs(g.end_angle[at(i - 1)]) + std::fabs(v) / g.value_per_radian;
        // The last end is set to the full turn exactly, so that accumulated rounding leaves no gap
        // before the first segment.
        if (i == n) e = kTwoPi;
        g.end_angle[at(i)] = v < 0.0f ? -e : e;
    }
    // The value format: chosen per value, or as given.
    if (g.pie.data_format[0] == 0) {
        std::array<std::int32_t, 3> f{1, 1, 0};
        for (std::int32_t i = 0; i < n; ++i) {
            const float v = values[at(i)];
            std::int32_t fm = 1, w = 1, d = 0;
            NICFMT(v, v, v, fm, w, d);
            // Taking the largest of each part gives one common format, so all the values of the
            // pie are written alike.
            f = {std::max(f[0], fm), std::max(f[1], w), std::max(f[2], d)};
        }
        g.value_format = f;
    } else {
        g.value_format = g.pie.data_format;
    }
    // Rounded percentages, corrected to add up to exactly 100 when asked.
    const std::int32_t d = g.pie.percent_format[0] == 0 ? 1 : g.pie.percent_format[2];
    // Percentages are held as whole numbers of the last decimal: with one decimal f is 10 and 33.3
    // percent is 333.
    const float f = std::pow(10.0f, static_cast<float>(d));
    std::array<std::int32_t, graphs::kMaxPieSegments + 1> k{}, r{};
    std::array<bool, graphs::kMaxPieSegments + 1> corrected{};
    std::int64_t sum = 0;
    for (std::int32_t i = 1; i <= n; ++i) {
        const float x = std::fabs(values[at(i - 1)]) / total * 100.0f * f;
        k[at(i)] = static_cast<std::int32_t>(std::trunc(x + 0.5f));
        // The remainder in thousandths of that last decimal: positive where the percentage was
        // rounded down, negative where it was rounded up.
        r[at(i)] = static_cast<std::int32_t>(std::trunc((x - static_cast<float>(k[at(i)])) * 1000.0f));
        sum += k[at(i)];
    }
    if (g.pie.sum_to_100) {
        // The surplus over 100 percent in units of the last decimal. Three equal values with one
        // decimal give 3 x 333 = 999, so e is -1.
        const auto e = static_cast<std::int64_t>(sum - static_cast<std::int64_t>(std::llround(100.0 * f)));
        const std::int32_t sign = e > 0 ? 1 : -1;
        for (std::int64_t c = 0; c < std::llabs(e); ++c) {
            std::int32_t best = 0;
            std::int32_t best_value = 10000;
            for (std::int32_t i = 1; i <= n; ++i) {
                if (corrected[at(i)]) continue;
                // With a surplus the smallest remainder wins, that is the value rounded up the
                // most; with a deficit the sign turns this into the largest remainder. The strict
                // comparison gives ties to the earlier segment, so three equal values become 33.4,
                // 33.3 and 33.3.
                const std::int32_t v = sign * r[at(i)];
                if (v < best_value) {
                    best_value = v;
                    best = i;
                }
            }
            // Each segment is corrected at most once; when none is left the loop ends, even if a
            // difference remains.
            if (best == 0) break;
            k[at(best)] -= sign;
            corrected[at(best)] = true;
        }
    }
    for (std::int32_t i = 1; i <= n; ++i) g.percentage[at(i)] = static_cast<float>(k[at(i)]) / f;
    GREXIT();
}

void PIESET(std::string_view keyword, std::span<const std::int32_t> ivalue, std::span<const float> rvalue,
            std::int32_t length) {
    GRENTR(666);
    ensure_options();
    GraphState& g = graph_state();
    PieOptions& o = g.pie;
    // The result is the keyword's position in the table, counted from 1. A value outside the
    // table's range reaches the default branch and is reported as error 682.
    const std::int32_t word = GRKEYW(kKeywords, kKeywordCount, keyword, 6, length);
    const std::int32_t iv = ivalue_of(ivalue, 0);
    const float rv = rvalue_of(rvalue, 0);
    switch (word) {
        case 1: o.inside = checked(iv, 0, 2); break;
        case 2: o.rotate = checked(iv, 0, 1) == 1; break;
        case 3:
            o.explode = checked(iv, 0, 1) == 1;
            // Switching the explosion off also clears the distance, so an old one cannot return
            // later.
            o.explode_distance = o.explode ? rv : 0.0f;
            break;
        case 4: o.box_margin = rv; break;
        case 5: o.arrow = checked(iv, 0, 2); break;
        case 6:
            o.angle_mode = checked(iv, 0, 3);
            // The angle is replaced along with the mode: a call that gives only the mode sets the
            // start angle to 0.
            o.start_angle = rv;
            break;
        case 7:
            o.justify = checked(iv, 0, 1) == 1;
            o.column_distance = rv;
            break;
        case 8:
            o.show_data = checked(iv, 0, 1) == 1;
            set_suffix(keyword, length, o.data_suffix, o.data_suffix_length);
            break;
        case 9:
            o.show_percent = checked(iv, 0, 1) == 1;
            set_suffix(keyword, length, o.percent_suffix, o.percent_suffix_length);
            break;
        case 10: set_suffix(keyword, length, o.prefix, o.prefix_length); break;
        case 11: o.text_colour = checked(iv, -1, 32767); break;
        case 12: o.box_colour = checked(iv, -8191, 32767); break;
        case 13: o.frame_colour = checked(iv, -1, 32767); break;
        case 14: o.text_box = checked(iv, 0, 1) == 1; break;
        case 15: o.frame_box = checked(iv, 0, 1) == 1; break;
        case 16: o.sum_to_100 = checked(iv, 0, 1) == 1; break;
        case 17: o.outline_colour = checked(iv, -1, 32767); break;
        case 18: {
            const std::int32_t which = checked(iv, 0, 2);
            // 0 sets both distances, 1 only the inside one and 2 only the outside one.
            if (which != 2) o.inside_distance = rv;
            if (which != 1) o.outside_distance = rv;
            break;
        }
        case 19: o.arrow_colour = checked(iv, -1, 32767); break;
        case 20: o.segment_blank = checked(iv, 0, 1) == 1; break;
        case 21:
        case 22: {
            // The two format keywords share the parsing. Code 0 stays in the data format, where
            // PIEDEF then chooses one itself, but for percentages it is replaced at once by {2, 3,
            // 1}. The limit of 4 decimals keeps the power of ten in PIEDEF at 10000 or less.
            std::array<std::int32_t, 3> f = {checked(iv, 0, 3), ivalue_of(ivalue, 1), ivalue_of(ivalue, 2)};
            if (word == 22) {
                GRARGN(2);
                f[2] = G1CHKI(f[2], 0, 4);
                if (f[0] == 0) f = {2, 3, 1};
                o.percent_format = f;
            } else {
                o.data_format = f;
            }
            break;
        }
        case 23: o.text_justification = checked(iv, 0, 5); break;
        case 24:
            // Any state but 1 makes ensure_options refill the options in place, so the reference o
            // stays valid.
            g.pie_options_state = 2;
            ensure_options();
            break;
        case 25:
            o.arrow_length_mode = checked(iv, 0, 3);
            // A length of zero means "not given": GRPSEG then uses its own multiple of the arrow
            // unit.
            o.arrow_lengths = {std::max(rv, 0.0f), std::max(rvalue_of(rvalue, 1), 0.0f)};
            break;
        case 26:
            o.box_width_mode = checked(iv, 0, 2);
            o.box_width = rv;
            break;
        case 27: o.arrow_size = rv > 0.0f ? rv : 0.3f; break;
        case 28: o.box_position = checked(iv, 0, 2); break;
        default:
            GRARGN(1);
            G1ERRS(682, -1);
            break;
    }
    GREXIT();
}

// Writes n arc points followed by the centre, so count is n + 1 and the maximum includes the
// centre. With a maximum of at least 4, x and y need room for that many points.
void GRARCP(float cx, float cy, float radius, float start, float span, std::int32_t maximum, std::span<float> x,
            std::span<float> y, std::int32_t& count) {
    // The package answers no circle resolution ("below 2"), so the number of points
    // per circle always comes from the chord tolerance: 30 x 1.0E-5 of the window width.
    std::array<float, 6> window{};
    WNDINQ(window);
    const float t = 30.0f * 1.0e-5f * std::fabs(window[1] - window[0]);
    std::int32_t per_circle = 0;
    if (t <= 0.0f) {
        per_circle = maximum;
    } else if (t <= radius / 2.0f) {
        // The chord may leave the arc by at most t. Half its angle has the cosine (radius - t) /
        // radius, and b is the tangent of that angle; pi over the angle gives the chords in a
        // circle. Window width 1 and radius 0.2 give t = 0.0003, b = 0.0548 and 58 points.
        const float b = std::sqrt((2.0f * radius - t) * t) / (radius - t);
        if (b <= 0.4816f) per_circle = static_cast<std::int32_t>(std::trunc(kPi / std::atan(b) + 0.9999f));
    }
    // The limit 0.4816 above is about the tangent of pi/7, so coarser cases skip the division and
    // get 7 points per circle here, as do radii below twice the tolerance.
    if (per_circle < 8) per_circle = 7;
    auto n = static_cast<std::int32_t>(std::trunc(std::fabs(span) * static_cast<float>(per_circle) / 6.2832f + 0.99999f));
    // At least 3 points keep the divisor n - 1 below from being zero, and one place is kept for
    // the centre. A quarter circle at 58 per turn gives 15 points.
    n = std::clamp(n, 3, std::max(maximum - 1, 3));
    for (std::int32_t i = 0; i < n; ++i) {
        // Dividing by n - 1 puts the first and the last point on the two sides of the segment.
        const float a = start + span * static_cast<float>(i) / static_cast<float>(n - 1);
        x[at(i)] = cx + radius * std::cos(a);
        y[at(i)] = cy + radius * std::sin(a);
    }
    x[at(n)] = cx;
    y[at(n)] = cy;
    count = n + 1;
}

void PLARRW(float tail_x, float tail_y, float tip_x, float tip_y, float size, float width, bool filled) {
    GRENTR(694);
    GraphState& g = graph_state();
    // Refreshes g.text, whose second entry scales the head below.
    graphs::internal::read_text_attributes();
    float mmx = 1.0f, mmy = 1.0f;
    MMLENG("PAGE", mmx, mmy, 4);
    const float dist = std::hypot(tip_x - tail_x, tip_y - tail_y);
    const float length = std::max(dist, 0.1f * mmx);
    float head = size * g.text[1];
    // A short arrow is all head: the head shrinks to the length, and the shaft is then left out
    // further down.
    if (length <= head) head = length;
    // When tail and tip coincide there is no direction to divide out, and the arrow points to the
    // right.
    const float ux = dist > 0.0f ? (tip_x - tail_x) / dist : 1.0f;
    const float uy = dist > 0.0f ? (tip_y - tail_y) / dist : 0.0f;
    const float w = 0.5f * width * head;
    const float bx = tip_x - head * ux, by = tip_y - head * uy;
    // The tip and the two ends of the head's base. For an arrow from (0, 0) to (10, 0) with head 3
    // and width 1 these are (10, 0), (7, 1.5) and (7, -1.5).
    std::array<float, 3> hx = {tip_x, bx - w * uy, bx + w * uy};
    std::array<float, 3> hy = {tip_y, by + w * ux, by - w * ux};
    if (filled) {
        const std::array<std::int32_t, 1> ring = {1};
        const float spacing = g.marker_fill_spacing * mmx;
        // The status only tells where the hatching stopped; the outline follows anyway.
        (void)GRHACH(hx, hy, 3, ring, 0, hx[0], hy[0], spacing, std::atan2(uy, ux) + kPi / 2.0f, 1);
    }
    GRPOLY(hx, hy, 3, true, g.outline_pen);
    if (length > head) {
        // The shaft starts at the base of the head, not at the tip, so it does not show inside an
        // unfilled head.
        const std::array<float, 2> sx = {bx, tail_x}, sy = {by, tail_y};
        GRPOLY(sx, sy, 2, false, g.outline_pen);
    }
    GREXIT();
}

// The common part of HACSEG and FILSEG, which do the entry and exit calls around it. All geometry
// is settled before anything is drawn, because a label inside a hatched segment needs its hole
// before the hatching starts. A negative segment number draws the label alone.
void graphs::internal::GRPSEG(std::int32_t segment, std::string_view label, std::int32_t length, const Fill& fill,
                              bool colour_fill) {
    GraphState& g = graph_state();
    ensure_options();
    // This is a reference, not a copy: the box width stored further down in g.pie is also seen
    // through o.
    const PieOptions& o = g.pie;
    if (g.pie_count == 0) {
        G1ERRS(662, 0);
        return;
    }
    GRARGN(1);
    const std::int32_t s = std::abs(segment);
    if (segment == 0 || s > g.pie_count) G1ERRS(113, segment);
    read_text_attributes();
    const float ch = g.text[1], a4 = g.text[3];
    // Copied now because the text angle and justification are changed for the label and put back
    // at the end, and PLARRW reads g.text anew in between.
    const float saved_angle = g.text[7], saved_h = g.text[8], saved_v = g.text[9];
    const std::int32_t default_colour = current_colour();

    // 1. Angles.
    float a0 = o.start_angle * kDegree;
    const float first_span = std::fabs(g.end_angle[1]);
    // Mode 2 puts the middle of the first segment at the start angle, mode 3 its end. With a start
    // of 90 degrees and a first segment of 60, the pie begins at 60 or at 30 degrees.
    if (o.angle_mode == 2) a0 -= first_span / 2.0f;
    if (o.angle_mode == 3) a0 -= first_span;
    const float start = a0 + std::fabs(g.end_angle[at(s - 1)]);
    const float span = std::fabs(g.end_angle[at(s)]) - std::fabs(g.end_angle[at(s - 1)]);
    const float middle = start + span / 2.0f;
    const float c = std::cos(middle), sn = std::sin(middle);
    // 2. Side of an outside label: 1 right, 2 top, 3 left, 4 bottom.
    std::int32_t side = 0;
    // Position 0 gives right or left, 1 top or bottom, and 2 follows the larger component. A
    // middle of 60 degrees gives right, top and top.
    if (o.box_position == 0 || (o.box_position == 2 && std::fabs(c) > std::fabs(sn)))
        side = c >= 0.0f ? 1 : 3;
    else
        side = sn >= 0.0f ? 2 : 4;
    // 3. Exploded centre.
    const float px = g.pie_x + (o.explode ? o.explode_distance : 0.0f) * c;
    // From here on the shifted centre counts, so that label, leader and arc move together with the
    // segment.
    const float py = g.pie_y + (o.explode ? o.explode_distance : 0.0f) * sn;
    const float radius = g.pie_radius;

    // 4. The label text.
    std::string text(label.substr(0, at(trimmed_length(label, length))));
    text.append(o.prefix.data(), at(o.prefix_length));
    if (o.show_data) {
        // The value is worked back from the angle, so it appears without its sign.
        text += number_text(span * g.value_per_radian, g.value_format);
        text.append(o.data_suffix.data(), at(o.data_suffix_length));
    }
    if (o.show_percent) {
        text += number_text(g.percentage[at(s)], o.percent_format);
        text.append(o.percent_suffix.data(), at(o.percent_suffix_length));
    }
    // Cut before measuring, so that the box fits the text that is really drawn.
    if (text.size() > 120) text.resize(120);
    const bool has_label = !text.empty();

    // 5. The label box.
    float text_length = 0;
    std::int32_t lines = 1;
    if (has_label) measure_text(text, text_length, lines);
    // Mode 1 takes the width of this segment's text as the minimum for the segments after it, by
    // switching itself to mode 2. The order of drawing therefore decides which label sets the
    // width.
    if (o.box_width_mode == 1) {
        g.pie.box_width_mode = 2;
        g.pie.box_width = text_length;
    } else if (o.box_width_mode == 2) {
        text_length = std::max(text_length, o.box_width);
    }
    const float margin = o.box_margin * ch;
    // Lines stand one ch apart and the last adds its own height a4 * ch: three lines take (2 + a4)
    // * ch.
    const float block = static_cast<float>(lines - 1) * ch + a4 * ch;
    const float bw = text_length + 2.0f * margin, bh = block + 2.0f * margin;
    // The lower limit keeps both distances above zero for a positive ch, and with them the arrow
    // unit derived from dout.
    const float din = std::max(o.inside_distance, 0.01f) * ch;
    const float dout = std::max(o.outside_distance, 0.01f) * ch;

    Box box;
    box.hw = bw / 2.0f;
    box.hh = bh / 2.0f;
    float text_angle = 0.0f;
    if (o.rotate) {
        // On the left half the text is turned by half a turn, so that it does not stand on its
        // head: a middle of 150 degrees gives 330.
        text_angle = c >= 0.0f ? middle : middle + kPi;
        text_angle = std::fmod(text_angle, kTwoPi);
        box.e1x = std::cos(text_angle);
        box.e1y = std::sin(text_angle);
        box.e2x = -box.e1y;
        box.e2y = box.e1x;
    }
    // 6. Inside placement.
    bool inside = false, draw_label = has_label;
    if (has_label && o.inside >= 1) {
        const float rr = radius - din;
        if (o.rotate) {
            if (box.hh < rr) {
                // How far out the box may reach while its outer corners, hh to each side, stay on
                // the circle rr. With rr 5 and hh 3 this is 4; a width of 2.5 then gives the inner
                // edge 1.5 and the centre 2.75.
                const float outer = std::sqrt(rr * rr - box.hh * box.hh);
                const float inner = outer - bw;
                const float mid = (outer + inner) / 2.0f;
                box.cx = px + mid * c;
                box.cy = py + mid * sn;
                // From a span of pi upwards the side test is not needed: the box lies wholly ahead
                // of the centre, within a quarter turn of the middle direction.
                inside = inner >= din && (span >= kPi || corners_in_segment(box, px, py, start, span, din, 1.0f));
            }
        } else {
            float t = 1.0e30f;
            bool possible = true;
            for (const float ox : {-box.hw, box.hw}) {
                for (const float oy : {-box.hh, box.hh}) {
                    const float ou = ox * c + oy * sn;
                    // Solves for the shift t along the middle direction that brings this corner
                    // onto the circle rr. A negative value means that the corner's line misses the
                    // circle, so the box is too large.
                    const float disc = ou * ou - (ox * ox + oy * oy) + rr * rr;
                    if (disc < 0.0f) {
                        possible = false;
                        continue;
                    }
                    // The smallest shift is the one at which the first corner touches. With middle
                    // 0, hw 2, hh 3 and rr 5 the corners give 2 and 6; shift 2 puts a corner at
                    // (4, 3), exactly 5 from the centre.
                    t = std::min(t, -ou + std::sqrt(disc));
                }
            }
            if (possible && t > 0.0f && t < 1.0e29f) {
                box.cx = px + t * c;
                box.cy = py + t * sn;
                inside = corners_in_segment(box, px, py, start, span, din, 0.99f);
            }
        }
        // Mode 2 allows inside labels only, so one that does not fit is dropped. In mode 1 it
        // moves outside.
        if (!inside && o.inside == 2) draw_label = false;
    }
    // 7. Outside placement.
    const float unit = std::min(ch / 8.0f, dout / 8.0f);
    float tip_x = 0, tip_y = 0, knee_x = 0, knee_y = 0, end_x = 0, end_y = 0;
    if (draw_label && !inside) {
        tip_x = px + (radius + unit) * c;
        tip_y = py + (radius + unit) * sn;
        float radial = o.arrow_length_mode == 2 ? 2.0f * unit : 6.0f * unit;
        // A given first length takes precedence in every mode; the second one counts in mode 3
        // only.
        if (o.arrow_lengths[0] > 0.0f) radial = o.arrow_lengths[0];
        const float second = o.arrow_length_mode == 3 ? o.arrow_lengths[1] : 0.0f;
        knee_x = tip_x + radial * c;
        knee_y = tip_y + radial * sn;
        end_x = knee_x;
        end_y = knee_y;
        if (o.rotate) {
            // The box continues along the middle direction from the knee, so end and knee stay
            // equal and no second leader line is drawn.
            box.cx = knee_x + box.hw * c;
            box.cy = knee_y + box.hw * sn;
        } else if (side == 1 || side == 3) {
            const float sign = side == 1 ? 1.0f : -1.0f;
            end_x = knee_x + sign * second;
            if (o.justify) {
                // A column inside the pie is not accepted. With the default leader the knee is at
                // most 7 units beyond the arc, so 8 units keep the column outside it.
                const float column = o.column_distance > radius ? o.column_distance : radius + 8.0f * unit;
                end_x = px + sign * column;
            }
            box.cx = end_x + sign * box.hw;
            box.cy = end_y;
        } else {
            const float sign = side == 2 ? 1.0f : -1.0f;
            end_y = knee_y + sign * second;
            box.cx = end_x;
            box.cy = end_y + sign * box.hh;
        }
    }
    // Only hatching needs a hole in the segment; in a colour-filled one the box can be painted
    // over the fill later.
    const bool cut_out = inside && fill.kind == Fill::Kind::kHatch && o.text_box && draw_label;

    // 8.1 The segment.
    if (segment > 0) {
        std::array<float, 86> ax{}, ay{};
        std::int32_t n = 0;
        // The smaller maximum leaves room for the four box corners: at most 76 + 4 points, within
        // the arrays of 86.
        GRARCP(px, py, radius, start, span, cut_out ? 76 : 80, ax, ay, n);
        std::int32_t extra = 0;
        std::array<std::int32_t, 1> ring = {1};
        if (cut_out) {
            const auto bx = box.corner_x(), by = box.corner_y();
            // Ring starts count from 1, so the hole begins at n + 1.
            ring[0] = n + 1;
            for (std::size_t i = 0; i < 4; ++i) {
                ax[at(n) + i] = bx[i];
                ay[at(n) + i] = by[i];
            }
            extra = 1;
        }
        const std::int32_t total = n + 4 * extra;
        fill_area(fill, std::span<float>(ax).first(at(total)), std::span<float>(ay).first(at(total)), total, ring, extra);
        const bool filled = fill.kind != Fill::Kind::kNone;
        const std::int32_t outline = (o.outline_colour == -1 || !filled) ? default_colour : o.outline_colour;
        const bool skip = colour_fill && fill.code == 1 && outline == default_colour;
        if (!skip) {
            if (outline != default_colour) select_colour(outline);
            // Only the first n points are joined, which keeps the corners of the hole out of the
            // outline.
            GRPOLY(ax, ay, n, true, g.outline_pen);
            if (outline != default_colour) select_colour(default_colour);
        }
    }
    if (draw_label) {
        // 8.2 The leader.
        if (!inside && o.arrow != 0) {
            const std::int32_t colour = o.arrow_colour == -1 ? default_colour : o.arrow_colour;
            if (colour != default_colour) select_colour(colour);
            if (end_x != knee_x || end_y != knee_y) {
                const std::array<float, 2> lx = {end_x, knee_x}, ly = {end_y, knee_y};
                GRPOLY(lx, ly, 2, false, 1);
            }
            // The tail is at the knee and the tip at the arc, so the arrow points towards the pie.
            PLARRW(knee_x, knee_y, tip_x, tip_y, o.arrow_size, 1.0f, o.arrow == 1);
            if (colour != default_colour) select_colour(default_colour);
        }
        auto bx = box.corner_x(), by = box.corner_y();
        // 8.3 The box fill (colour-filled segments).
        if (o.text_box && colour_fill) {
            Fill box_fill;
            box_fill.kind = Fill::Kind::kPolygon;
            bool draw = true;
            // A positive colour is selected and filled with code 1; a value below -2 is itself a
            // fill code, so -5 fills with code 5. 0 fills nothing. -1 and -2 repeat the segment's
            // fill for an outside box and leave an inside one unfilled.
            if (o.box_colour > 0) {
                select_colour(o.box_colour);
                box_fill.code = 1;
            } else if (o.box_colour < -2) {
                box_fill.code = -o.box_colour;
            } else if (o.box_colour == 0 || inside) {
                draw = false;
            } else {
                box_fill.code = fill.code;
            }
            const std::array<std::int32_t, 1> ring = {1};
            if (draw) fill_area(box_fill, bx, by, 4, ring, 0);
            if (o.box_colour > 0) select_colour(default_colour);
        }
        // 8.4 The frame.
        if (o.frame_box) {
            const std::int32_t colour = o.frame_colour == -1 ? default_colour : o.frame_colour;
            if (colour != default_colour) select_colour(colour);
            draw_closed(bx, by, 1);
            if (colour != default_colour) select_colour(default_colour);
        }
        // 8.5 The text, line by line from the box's anchor.
        std::int32_t colour = o.text_colour == -1 ? default_colour : o.text_colour;
        // Text in the default colour would vanish against a fill of the same number, so the next
        // colour is taken: 7 on fill code 7 becomes 8.
        if (o.text_colour == -1 && colour_fill && colour == fill.code) colour += 1;
        if (colour != default_colour) select_colour(colour);
        if (o.rotate) CHROTR(text_angle);
        std::int32_t j = o.text_justification == 0 ? 2 : o.text_justification;
        // 4 and 5 depend on the half of the pie: 4 aligns the lines at the edge away from the pie,
        // 5 at the edge facing it.
        if (j == 4) j = c >= 0.0f ? 3 : 1;
        if (j == 5) j = c >= 0.0f ? 1 : 3;
        const float hj = j == 1 ? 0.0f : j == 3 ? 1.0f : 0.5f;
        TXTVEC(hj, 0.0f);
        // The anchor must match the justification given to TXTVEC: left text starts one margin
        // from the left edge, right text ends one margin from the right edge.
        const float lx = j == 1 ? -box.hw + margin : j == 3 ? box.hw - margin : 0.0f;
        // The package's text control character, in the low byte of the second integer.
        std::array<std::int32_t, 2> ints{};
        std::array<float, 1> reals{};
        TXTINQ(ints, 2, reals, 0);
        const char control = static_cast<char>(ints[1] & 255);
        std::vector<std::string> pieces;
        std::string current;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == control && i + 1 < text.size() && (text[i + 1] == 'N' || text[i + 1] == 'n')) {
                pieces.push_back(current);
                current.clear();
                ++i;
                continue;
            }
            current.push_back(text[i]);
            // The character after a control character is copied with it, so it cannot start a new
            // control pair. With $ as control, "AB$nCD" splits into two lines, but "A$$nB" stays
            // one.
            if (text[i] == control && i + 1 < text.size()) current.push_back(text[++i]);
        }
        pieces.push_back(current);
        // The first baseline. Each line goes one ch lower, which puts the last baseline one margin
        // above the bottom edge, provided that the pieces number the same as the lines measured
        // before.
        float ly = box.hh - margin - a4 * ch;
        for (const std::string& piece : pieces) {
            const float ax = box.cx + lx * box.e1x + ly * box.e2x;
            const float ay = box.cy + lx * box.e1y + ly * box.e2y;
            GRPLOT(ax, ay, 0);
            // An empty piece writes nothing but still takes up its line.
            if (!piece.empty()) TXTOUT(piece, static_cast<std::int32_t>(piece.size()));
            ly -= ch;
        }
        // 8.6 Restore.
        if (colour != default_colour) select_colour(default_colour);
        if (o.rotate) CHROTR(saved_angle);
        TXTVEC(saved_h, saved_v);
    }
}

void HACSEG(std::int32_t segment, std::string_view label, float angle, std::int32_t length) {
    GRENTR(667);
    GraphState& g = graph_state();
    Fill fill;
    // A negative angle leaves the fill at its defaults and computes no hatching.
    if (angle >= 0.0f) {
        float mx = 1.0f, my = 1.0f;
        MMLENG("PAGE", mx, my, 4);
        fill.kind = Fill::Kind::kHatch;
        fill.angle = angle * graphs::internal::kDegree;
        // A distance of zero or more is scaled by the page factor; a negative one is a fraction of
        // the radius, so -0.1 with radius 50 gives 5.
        fill.spacing = g.hatch_distance >= 0.0f ? g.hatch_distance * mx : -g.hatch_distance * g.pie_radius;
        fill.reference_first_point = true;
    }
    graphs::internal::GRPSEG(segment, label, length, fill, false);
    GREXIT();
}

void FILSEG(std::int32_t segment, std::string_view label, std::int32_t fill_code, std::int32_t length) {
    GRENTR(668);
    GRARGN(3);
    // The code is checked before it enters the fill, because GRPSEG also uses it for the label box
    // and compares it with the text colour.
    fill_code = G1CHKI(fill_code, 1, 8191);
    Fill fill;
    fill.kind = Fill::Kind::kPolygon;
    fill.code = fill_code;
    graphs::internal::GRPSEG(segment, label, length, fill, true);
    GREXIT();
}
