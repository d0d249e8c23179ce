// graphics/graphs/axes.cpp
//
// Page placement and the 2-D axes of a graph: page intervals, axis ranges with nice
// limits and steps, the current axis and its axis matrix (axis-local to page), axis
// lines with tick marks, tick labels of linear and logarithmic axes with their
// number formats, grids and axis titles. The position of an axis grows with every
// item drawn on it and is saved per side and kind, so a second axis on the same side
// lies outside the first one's annotations.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "graphics/graphs/graph_internal.hpp"
#include "graphics/graphs/graph_module.hpp"
#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/error_reports.hpp"
#include "graphics/kernel/number_helpers.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/kernel/transformations.hpp"

namespace {

using graphs::graph_state;
using graphs::GraphState;
using graphs::internal::read_text_attributes;

// This is 30.6 degrees, with a sine of about 0.51 and a cosine of about 0.86.
constexpr float kTilt = 0.5340708f;  // 0.17 pi

// The arrays by kind and side are indexed from 1, so kind and side go in unchanged. A negative
// number would turn into a huge index; the callers check the range or take the absolute value
// first.
std::size_t at(std::int32_t i) { return static_cast<std::size_t>(i); }

// Checks the axis number (argument position given) and returns its kind.
std::int32_t checked_kind(std::int32_t axis, std::int32_t argument) {
    // The argument position is set before the check, so that a message names the right argument.
    // The sign of the axis number is dropped here, as it tells the side and not the kind.
    GRARGN(argument);
    return G1CHKI(std::abs(axis), 1, 3);
}

float pow10(std::int32_t p) { return std::pow(10.0f, static_cast<float>(p)); }

// The page edge at a side of the kind's axis: the page interval of the other kind.
float edge_of(const GraphState& g, std::int32_t kind, std::int32_t side) {
    // An x axis lies at a y coordinate and a y axis at an x coordinate, hence the other kind. With
    // a y interval of 2 to 8 the x axis of side 1 lies at 2 and that of side 2 at 8.
    const std::size_t other = kind == 1 ? 2 : 1;
    return side == 2 ? g.page_upper[other] : g.page_lower[other];
}

// The axis matrix of a 2-D axis of the kind whose line lies at the perpendicular
// page coordinate e.
void build_axis_matrix(GraphState& g, std::int32_t kind, float e) {
    // In the local system u runs along the axis and v across it. For a y axis at e = 3 with the
    // page lower limit 1, the local point (2, 0.5) becomes x = 3 - 0.5 = 2.5 and y = 2 + 1 = 3, so
    // a positive v leads to the left.
    ZelgMatrix& m = g.axis_matrix;
    m.fill(0.0f);
    m[10] = m[15] = 1.0f;
    if (kind == 1) {
        m[0] = 1.0f;   // x = u + page lower
        m[5] = 1.0f;   // y = v + e
        m[12] = g.page_lower[1];
        m[13] = e;
    } else {
        m[1] = 1.0f;   // y = u + page lower (element (2,1))
        m[4] = -1.0f;  // x = e - v (element (1,2))
        m[12] = e;
        m[13] = g.page_lower[2];
    }
}

// Makes the axis current (the work of SELAX without its prologue).
void select_axis(std::int32_t n) {
    GraphState& g = graph_state();
    // Keeps the position of the axis that is being left, so that its annotations can be continued
    // later. A free axis has side 0 and is not kept.
    if (g.current_kind != 0 && g.current_side != 0)
        g.saved_position[at(g.current_side)][at(g.current_kind)] = g.position;
    GRARGN(1);
    const std::int32_t magnitude = std::abs(n);
    if (magnitude < 1 || magnitude > 2) G1ERRS(113, n);
    const std::int32_t kind = magnitude;
    // The sign chooses the side: 2 is the y axis at the lower x limit, -2 the one at the upper
    // limit.
    const std::int32_t side = n >= 0 ? 1 : 2;
    g.current_kind = kind;
    g.current_side = side;
    // Annotations must grow away from the graph. Below the x axis of side 1 this is -1, above that
    // of side 2 it is +1. For y axes the signs are swapped, because the axis matrix turns a
    // positive v to the left.
    g.direction = (kind == 1) == (side == 1) ? -1.0f : 1.0f;
    g.position = g.saved_position[at(side)][at(kind)];
    build_axis_matrix(g, kind, edge_of(g, kind, side));
    // The data of the axis are copied into the current values, which the tick, label, grid and
    // title code works with. They depend on the page intervals and scaling, so AXIS calls GRSCAL
    // before it selects.
    const auto k = at(kind);
    g.cur_lower = g.value_lower[k];
    g.cur_upper = g.value_upper[k];
    g.cur_step = g.step[k];
    g.cur_first = g.first_tick[k];
    g.cur_ticks = g.tick_count[k];
    g.cur_first_offset = g.first_offset[k];
    g.cur_page_step = g.page_step[k];
    g.cur_length = g.page_upper[k] - g.page_lower[k];
    // Tells draw_labels that the simple choice of the tilt by kind applies, without looking at the
    // axis matrix.
    g.two_d = 1;
}

// Composes the axis matrix into the package's transformation (pushed first).
void compose_axis() {
    // Opens a transformation level that the caller must close with ENDTRN; GRAXDR, draw_labels and
    // AXTIT do so after their last drawing call.
    BGNTRN();
    MODTRN(0);
    COMP(graph_state().axis_matrix);
}

// The text of a value with the number format, from its first non-blank character.
std::string value_text(float value, std::int32_t format, std::int32_t width, std::int32_t decimals) {
    // The field is right-aligned, so the text has blanks in front: 12.5 with one decimal leaves 26
    // of them. They are dropped because the labels are measured and centred by their visible text.
    std::array<char, 30> field{};
    GRNTXT(value, format, width, decimals, field);
    std::size_t first = 0;
    while (first < field.size() && field[first] == ' ') ++first;
    return std::string(field.data() + first, field.size() - first);
}

// Page direction of an axis-local displacement through the axis matrix.
std::array<float, 2> page_direction(const ZelgMatrix& m, float du, float dv) {
    // The difference of two transformed points cancels the shift of the matrix. Each is divided by
    // its fourth coordinate first, because the matrix may contain a perspective.
    const std::array<float, 4> a = {0, 0, 0, 1}, b = {du, dv, 0, 1};
    std::array<float, 4> pa{}, pb{};
    G1MVEC(a, m, pa);
    G1MVEC(b, m, pb);
    return {pb[0] / pb[3] - pa[0] / pa[3], pb[1] / pb[3] - pa[1] / pa[3]};
}

// How far labels of the lengths reach past the position in the text attitude given
// by the sine and cosine of its rotation (the growth of the position).
float label_growth(float sine, float cosine, float a4, float ch, float dir, const std::vector<float>& lengths) {
    // The result has the sign of dir and contains half a character height as a gap. Horizontal
    // labels of height 0.2 with a4 = 1 and dir = -1 give -0.1 - 0.2 = -0.3.
    const float c = ch * dir;
    if (std::fabs(sine) < 0.05f) return 0.5f * c + a4 * c;
    if (std::fabs(cosine) < 0.05f) {
        // The check for an empty list is needed, since max_element then returns the end, which
        // must not be read.
        const float longest = lengths.empty() ? 0.0f : *std::max_element(lengths.begin(), lengths.end());
        return 0.5f * c + longest * dir;
    }
    float largest = 0.0f;
    // The extent of a tilted label is made up of its length and its height. With length 1, height
    // 0.2, a4 = 1 and a tilt of 30.6 degrees it is about 0.51 + 0.17 = 0.68.
    for (const float l : lengths) largest = std::max(largest, l * std::fabs(sine) + a4 * ch * std::fabs(cosine));
    return 0.5f * c + largest * dir;
}

void draw_labels(std::int32_t format, std::int32_t width, std::int32_t decimals, bool logarithmic) {
    GraphState& g = graph_state();
    if (g.current_kind == 0) G1ERRS(633, 0);
    read_text_attributes();
    // Alignment and rotation are changed for the labels and put back at the end, so the settings
    // of the calling program survive.
    const float saved_h = g.text[8], saved_v = g.text[9], saved_angle = g.text[7];
    const std::int32_t count = g.cur_ticks;
    // A negative number of ticks is treated as none; without the max the conversion to an unsigned
    // size would ask for a huge vector.
    std::vector<float> values(static_cast<std::size_t>(std::max(count, 0)));
    if (logarithmic) {
        // On a logarithmic axis the first tick is an exponent. With -1 and a rising axis the
        // labels are 0.1, 1, 10 and so on; with a falling axis each is a tenth of the one before.
        float v = std::pow(10.0f, std::round(g.cur_first));
        for (auto& x : values) {
            x = v;
            v *= g.cur_step < 0.0f ? 0.1f : 10.0f;
        }
    } else {
        // Multiplying by the index instead of adding the step again and again keeps rounding
        // errors from piling up along the axis.
        for (std::size_t i = 0; i < values.size(); ++i) values[i] = g.cur_first + static_cast<float>(i) * g.cur_step;
    }
    // Set by AXANOT. With 5 ticks, choice 0 labels 1 to 5, choice 1 labels 2 to 5, choice 2 labels
    // 1 to 4 and choice 3 labels 2 to 4. Choice 4 takes labels 1 to 4 and moves them half a step,
    // into the gaps between the ticks.
    const std::int32_t choice = g.annotation[at(g.current_kind)];
    std::int32_t from = 1, to = count;
    float shift = 0.0f;
    if (choice == 1 || choice == 3) from = 2;
    if (choice == 2 || choice == 3 || choice == 4) to = count - 1;
    if (choice == 4) shift = 0.5f * g.cur_page_step;

    const float ch = g.text[1];
    const float cw = g.text[0];
    bool tilted = false;
    // The labels are tilted only if the text is horizontal so far; a rotation chosen by the caller
    // is respected. The first and last labels stand for all of them: if the wider one plus a
    // character width reaches the tick distance, neighbours would touch.
    if (std::fabs(g.text[4]) < 0.05f && count >= 1) {
        float w1 = 0, w2 = 0;
        std::int32_t lines = 1;
        graphs::internal::measure_text(value_text(values.front(), format, width, decimals), w1, lines);
        graphs::internal::measure_text(value_text(values.back(), format, width, decimals), w2, lines);
        tilted = std::max(w1, w2) + cw >= std::fabs(g.cur_page_step);
    }
    float delta = 0.0f;
    if (tilted) {
        if (g.two_d == 1) {
            delta = g.current_kind == 1 ? kTilt : -kTilt;
        } else if (g.current_kind == 3) {
            const auto d = page_direction(g.axis_matrix, 0.0f, 1.0f);
            // Labels of a third axis are turned by a right angle, to the side that depends on
            // where the axis points across the page; the other axes of a 3-D graph get the small
            // tilt below, its sign taken from their slope on the page.
            delta = d[0] > 0.0f ? std::numbers::pi_v<float> / 2.0f : -std::numbers::pi_v<float> / 2.0f;
        } else {
            const auto d = page_direction(g.axis_matrix, 1.0f, 0.0f);
            delta = (d[0] > 0.0f) == (d[1] > 0.0f) ? -kTilt : kTilt;
        }
    }
    // A logarithmic axis of many decades labels every k-th decade (the decades whose
    // exponent k divides), k the least that keeps neighbouring labels a character height
    // and a quarter apart across their baselines; its ticks stay.
    std::int32_t every = 1;
    // When the labels get tilted their text was horizontal before, so the tilt alone gives the
    // angle to the axis.
    const float across = tilted ? std::fabs(std::sin(delta)) : std::fabs(g.text[4]);
    if (logarithmic && across >= 0.05f && std::fabs(g.cur_page_step) > 0.0f) {
        // With a character height of 0.2, a decade of 0.1 and a sine of 0.51 this is 0.25 / 0.051,
        // about 4.9, so one decade in five is labelled. The small subtraction before rounding up
        // keeps 2.00005 at 2.
        const float needed = 1.25f * ch / (std::fabs(g.cur_page_step) * across);
        every = std::max(1, static_cast<std::int32_t>(std::ceil(needed - 1.0e-4f)));
    }
    const auto first_exponent = static_cast<std::int32_t>(std::round(g.cur_first));
    const std::int32_t exponent_step = g.cur_step < 0.0f ? -1 : 1;
    std::vector<std::int32_t> shown;  // the tick number of each label
    std::vector<std::string> texts;
    std::vector<float> lengths;
    for (std::int32_t i = from; i <= to; ++i) {
        // The test asks for a remainder other than zero, which also works for negative exponents.
        // With every = 3 and exponents from -4 up, the labels stand at -3, 0, 3 and so on,
        // wherever the axis begins.
        if (every > 1 && (first_exponent + (i - 1) * exponent_step) % every != 0) continue;
        shown.push_back(i);
        texts.push_back(value_text(values[at(i - 1)], format, width, decimals));
        float w = 0;
        std::int32_t lines = 1;
        graphs::internal::measure_text(texts.back(), w, lines);
        lengths.push_back(w);
    }
    const float dir = g.direction;
    // With a LabelRoom alive the work ends here, before the position moves or a transformation
    // level is opened.
    if (g.label_measure.on) {
        // Measured only: the room as drawn (tilted when they would be) and upright.
        const float a4 = g.text[3];
        const float upright = label_growth(g.text[4], g.text[5], a4, ch, dir, lengths);
        const float angle = saved_angle + delta;
        g.label_measure.upright = upright;
        g.label_measure.drawn = tilted ? label_growth(std::sin(angle), std::cos(angle), a4, ch, dir, lengths) : upright;
        return;
    }
    compose_axis();
    if (tilted) {
        CHROTR(saved_angle + delta);
        // The rotation changes the sine and cosine in the text attributes, which decide the
        // placement below, so they must be read again.
        read_text_attributes();
    }
    const float c = ch * dir;
    const float a4 = g.text[3];
    // A quarter of a character height separates the labels from the tick ends.
    g.position += 0.25f * ch * dir;
    const float sine = g.text[4], cosine = g.text[5];
    auto place = [&](std::size_t idx, float perpendicular) {
        // The place follows from the tick number and not from the index in the list, so labels
        // stay at their own ticks when others are left out.
        const std::int32_t i = shown[idx];
        const float u = g.cur_first_offset + static_cast<float>(i - 1) * g.cur_page_step + shift;
        PNTC3(u, perpendicular, 0.0f, 0);
        TXTOUT(texts[idx], static_cast<std::int32_t>(texts[idx].size()));
    };
    if (std::fabs(sine) < 0.05f) {
        TXTVEC(0.5f, a4 * 0.5f);
        for (std::size_t i = 0; i < texts.size(); ++i) place(i, g.position + a4 * 0.5f * c);
    } else if (std::fabs(cosine) < 0.05f) {
        // Upright text starts at the axis if it runs away from it and ends there if it runs
        // towards it; either way the labels meet the axis side in one line.
        TXTVEC(dir * sine > 0.0f ? 0.0f : 1.0f, a4 * 0.5f);
        for (std::size_t i = 0; i < texts.size(); ++i) place(i, g.position);
    } else {
        TXTVEC(0.5f, a4 * 0.5f);
        // Each label is centred at half of its own extent, so its near edge keeps the same
        // distance from the axis whether it is short or long.
        for (std::size_t i = 0; i < texts.size(); ++i)
            place(i, g.position + 0.5f * dir * (lengths[i] * std::fabs(sine) + a4 * ch * std::fabs(cosine)));
    }
    // The same function serves the measuring branch, so the room a LabelRoom reports agrees with
    // what is drawn here.
    g.position += label_growth(sine, cosine, a4, ch, dir, lengths);
    ENDTRN();
    if (tilted) CHROTR(saved_angle);
    TXTVEC(saved_h, saved_v);
}

// Grid lines of the current axis: mode 1 linear with the fraction 1/k of a step,
// mode 2 decade subdivisions with the fraction 9/k.
void draw_grid(float fraction, std::int32_t k, std::int32_t pen, std::int32_t mode) {
    GraphState& g = graph_state();
    if (g.current_kind == 0) G1ERRS(633, 0);
    const std::int32_t kind = g.current_kind;
    const std::size_t other = kind == 1 ? 2 : 1;
    const float lower_o = g.page_lower[other];
    const float w = g.page_upper[other] - g.page_lower[other];
    const float limit = g.cur_length + 0.001f;
    const float step = g.cur_page_step;
    // A step of zero would leave the loop below at the same place.
    if (step == 0.0f) return;
    const std::size_t ok = other <= 2 ? other : 1;
    // Line across the other kind's interval at axis coordinate u, from t0 to t1.
    auto line = [&](float u, float t0, float t1, std::int32_t p) {
        const float along = g.page_lower[at(kind)] + u;
        if (kind == 1) {
            PNTC2(along, t0, 0);
            PNTC2(along, t1, p);
        } else {
            PNTC2(t0, along, 0);
            PNTC2(t1, along, p);
        }
    };
    auto dots = [&](float u, bool reverse) {
        const std::int32_t n = g.tick_count[ok];
        for (std::int32_t i = 0; i < n; ++i) {
            // The tick numbers are run through backwards on alternate rows, so the pen goes to and
            // fro instead of returning to the start.
            const std::int32_t j = reverse ? n - 1 - i : i;
            const float t = lower_o + g.first_offset[ok] + static_cast<float>(j) * g.page_step[ok];
            const float along = g.page_lower[at(kind)] + u;
            const float px = kind == 1 ? along : t;
            const float py = kind == 1 ? t : along;
            if (pen == 2) {
                // A move and a line to the same point set a dot.
                PNTC2(px, py, 0);
                PNTC2(px, py, 1);
            } else {
                float size = -1.0f;
                graphs::internal::GRMARK(3, px, py, size, false);
            }
        }
    };
    bool forward = w > 0.0f;  // start at the far edge when w > 0
    // Begins one step before the first tick, so subdivisions between the start of the axis and
    // that tick are drawn too. What lies off the axis is dropped by the check further down.
    float a = g.cur_first_offset - step;
    // Works for both signs of the step. The guard ends the loop if the step is so small that
    // adding it no longer changes a.
    for (std::int32_t guard = 0; (step > 0.0f ? a <= limit : a >= -limit) && guard < 100000; ++guard) {
        for (std::int32_t j = 1; j <= k; ++j) {
            const float s = static_cast<float>(j - 1) * fraction;
            float u = a;
            if (mode == 1) {
                u = a + s * step;
            } else if (j > 1) {
                // The subdivisions stand at the logarithms of equally spaced values. With 9 lines
                // the fraction is 1 and the lines lie at 1 to 9 times the decade; the second is at
                // log10(2), about 0.30 of a step. On a falling axis the place is mirrored, giving
                // 0.70.
                const float l = std::log10(1.0f + s);
                u = a + (g.cur_step < 0.0f ? 1.0f - l : l) * step;
            }
            const bool inside = step > 0.0f ? (u >= 0.0f && u <= limit) : (u <= 0.0f && u >= -limit);
            if (!inside) continue;
            if (pen == 2 || pen == -1) {
                dots(u, !forward);
                forward = !forward;
            } else {
                if (forward)
                    line(u, lower_o + w, lower_o, pen);
                else
                    line(u, lower_o, lower_o + w, pen);
                // Pen 1 draws to and fro. Other line pens keep their direction, so their lines
                // begin at the same edge.
                if (pen == 1) forward = !forward;
            }
        }
        a += step;
    }
}

// AXLAB and AXGLAB: the checks of the format and decimals, then the labels.
void label_routine(std::int32_t number, std::int32_t format, std::int32_t width, std::int32_t decimals,
                   bool logarithmic) {
    GRENTR(number);
    GRARGN(1);
    format = G1CHKI(format, 1, 3);
    // Format 1 writes whole numbers, so the decimals are neither used nor checked for it.
    if (format >= 2) {
        GRARGN(3);
        decimals = G1CHKI(decimals, 0, 29);
    }
    draw_labels(format, width, decimals, logarithmic);
    GREXIT();
}

// AXGRD (mode 1, fraction 1/k) and AXGGRD (mode 2, fraction 9/k); pen 0 draws nothing.
void grid_routine(std::int32_t number, std::int32_t lines, std::int32_t pen, std::int32_t mode) {
    GRENTR(number);
    GRARGN(1);
    lines = G1CHKI(lines, 1, 100);
    GRARGN(2);
    pen = G1CHKI(pen, -1, 255);
    // With 3 lines in mode 2 the fraction is 3 and the lines stand at 1, 4 and 7 times the decade;
    // in mode 1 they divide the step into thirds.
    if (pen != 0) draw_grid((mode == 1 ? 1.0f : 9.0f) / static_cast<float>(lines), lines, pen, mode);
    GREXIT();
}

// Nice limits and step over a..b from the interval length d (> 0, normal): the step
// is 1, 2 or 5 times a power of ten near d, and the limits are the multiples of the
// step that enclose a..b (within 2.0E-5 of a step), never inside it.
template <typename T>
struct NiceScale {
    T lower, upper, step;
};
template <typename T>
NiceScale<T> nice_scale(T a, T b, T d) {
    // Truncation rounds towards zero, so below 1 the exponent is lowered by one: 0.3 gives 0 and
    // then -1. For 0.1 it becomes -2, the mantissa is 10, and the factor 10 brings the step back
    // to 0.1.
    auto p = static_cast<std::int32_t>(std::trunc(std::log10(d)));
    if (d < T(1)) p -= 1;
    const T base = std::pow(T(10), static_cast<T>(p));
    const T m = d / base;
    // The bounds are the square roots of 2, 10 and 50, the geometric middles between 1, 2, 5 and
    // 10. An interval of 1.88 thus gets the step 2.
    const T factor = m < T(1.414214) ? T(1) : m < T(3.162278) ? T(2) : m < T(7.071068) ? T(5) : T(10);
    const T step = base * factor;
    const T as = a / step;
    T l = std::floor(as);
    // A start that lies a hair below a multiple is taken as that multiple: 2.99999 steps give 3
    // and not 2. Otherwise rounding noise would add an empty interval.
    if (as > l + T(1) - T(2.0e-5)) l += T(1);
    const T bs = b / step;
    T u = bs >= T(-1) ? std::trunc(bs) + T(1) : std::trunc(bs);
    // An end that is a multiple already gets no extra interval: 3.0 steps first give 4 and are set
    // back to 3, while 3.4 stays at 4.
    if (std::fabs(T(1) + bs - u) < T(2.0e-5)) u -= T(1);
    // The tolerance above may have put a limit slightly inside the range; min and max move it back
    // to the data.
    return {std::min(l * step, a), std::max(u * step, b), step};
}

// Also false for a step that has shrunk to zero and for values that are not numbers.
bool finite_scale(const NiceScale<float>& s) {
    return std::isfinite(s.lower) && std::isfinite(s.upper) && std::isfinite(s.step) && s.step > 0.0f;
}

}  // namespace

// The whole graph state is copied before measuring is switched on, so the copy still has the old
// setting. The destructor writes it back, which undoes changes made to the graph state during the
// measurement.
graphs::LabelRoom::LabelRoom() : saved_(graph_state()) { graph_state().label_measure = {true, 0.0f, 0.0f}; }

graphs::LabelRoom::~LabelRoom() { graph_state() = saved_; }

float graphs::LabelRoom::beyond_upright() const {
    const GraphState::LabelMeasure& m = graph_state().label_measure;
    // With 0.78 for the tilted labels and 0.30 for upright ones the result is 0.48. The magnitudes
    // are compared because the growth carries the sign of the direction, and the result is zero if
    // tilting needs no more room.
    return std::max(0.0f, std::fabs(m.drawn) - std::fabs(m.upright));
}

void DEFPAG(float lower, float upper, std::int32_t axis) {
    GRENTR(600);
    const std::int32_t kind = checked_kind(axis, 3);
    GraphState& g = graph_state();
    // Written as a negation so that limits which are not numbers are reported too.
    if (!(lower < upper)) {
        G1ERRS(623, axis);
    }
    g.page_lower[at(kind)] = lower;
    g.page_upper[at(kind)] = upper;
    g.page_changed[at(kind)] = true;
    g.scaled = false;
    // The position has to be saved before the current axis is given up below. Afterwards no axis
    // is current, and labels, grids or titles report error 633 until one is selected.
    if (g.current_kind != 0 && g.current_side != 0)
        g.saved_position[at(g.current_side)][at(g.current_kind)] = g.position;
    g.current_kind = 0;
    GREXIT();
}

void DEFAX(float lower, float upper, float step, std::int32_t axis) {
    GRENTR(601);
    const std::int32_t kind = checked_kind(axis, 4);
    GraphState& g = graph_state();
    // The sign of the step must match the direction: 0 to 10 needs a positive step, 10 to 0 a
    // negative one. Equal limits are refused.
    const bool bad = lower == upper || (lower < upper && !(step > 0.0f)) || (lower > upper && !(step < 0.0f));
    if (bad) G1ERRS(623, axis);
    g.value_lower[at(kind)] = lower;
    g.value_upper[at(kind)] = upper;
    g.step[at(kind)] = step;
    GRAXCH(kind);
    GREXIT();
}

void SELAX(std::int32_t axis) {
    GRENTR(603);
    select_axis(axis);
    GREXIT();
}

void AXANOT(std::string_view keyword, std::int32_t axis) {
    GRENTR(605);
    const std::int32_t kind = checked_kind(axis, 2);
    // The five words have three letters each, and their order fixes the choice used by
    // draw_labels: BOT is 0, LAS 1, FIR 2, NON 3 and CEN 4. An unknown word leaves the setting as
    // it was.
    const std::int32_t word = GRKEYW("BOTLASFIRNONCEN", 5, keyword, 3, static_cast<std::int32_t>(keyword.size()));
    if (word == 0) {
        GRARGN(1);
        G1ERRS(682, -1);
    } else {
        graph_state().annotation[at(kind)] = word - 1;
    }
    GREXIT();
}

void AXIS(std::int32_t mode, std::int32_t axis) {
    GRENTR(610);
    GraphState& g = graph_state();
    GRSCAL();
    GRARGN(1);
    mode = G1CHKI(mode, -3, 3);
    // A negative mode sets up the axis without drawing it, and 3 means the same as 0, which makes
    // -3 the undrawn form of mode 0.
    std::int32_t m = std::abs(mode);
    if (m == 3) m = 0;
    select_axis(axis);
    const std::int32_t kind = g.current_kind;
    const std::int32_t side = g.current_side;
    float perpendicular = edge_of(g, kind, side);
    // Mode 2 adds an axis outside the annotations of an earlier one on the same side. If there is
    // none, the error is reported and the axis is treated as the first.
    if (m == 2 && !g.axis_placed[at(side)][at(kind)]) {
        GRARGN(1);
        G1ERRS(642, mode);
        m = 1;
    }
    if (m == 1) {
        // The axis goes back to the page edge: the position becomes 0 and earlier annotations of
        // this side no longer count.
        g.axis_placed[at(side)][at(kind)] = true;
        g.position = 0.0f;
    } else if (m == 0) {
        // Mode 0 puts the axis through the current point. Side 0 keeps select_axis from storing
        // its position over that of a regular axis, while the direction still follows the sign of
        // the axis number.
        float x = 0, y = 0, z = 0;
        graphs::internal::current_point(x, y, z);
        perpendicular = kind == 1 ? y : x;
        g.current_side = 0;
        g.position = 0.0f;
    }
    // Built again, since select_axis has placed the line at the page edge and mode 0 may have
    // moved it.
    build_axis_matrix(g, kind, perpendicular);
    if (mode >= 0) graphs::internal::GRAXDR();
    GREXIT();
}

void graphs::internal::GRAXDR() {
    GraphState& g = graph_state();
    read_text_attributes();
    // A tick is half a character height long and points away from the graph.
    const float h = 0.5f * g.direction * g.text[1];
    compose_axis();
    const float p = g.position;
    const std::array<float, 2> ax = {0.0f, g.cur_length}, ay = {p, p};
    GRPOLY(ax, ay, 2, false, g.axis_pen);
    for (std::int32_t i = 1; i <= g.cur_ticks; ++i) {
        const float u = g.cur_first_offset + static_cast<float>(i - 1) * g.cur_page_step;
        const std::array<float, 2> tx = {u, u}, ty = {p, p + h};
        GRPOLY(tx, ty, 2, false, g.axis_pen);
    }
    ENDTRN();
    // The position moves to the ends of the ticks, so labels, titles or a further axis start
    // beyond them.
    g.position = p + h;
}

void AXLAB(std::int32_t format, std::int32_t width, std::int32_t decimals) {
    label_routine(611, format, width, decimals, false);
}

void AXGLAB(std::int32_t format, std::int32_t width, std::int32_t decimals) {
    label_routine(613, format, width, decimals, true);
}

void AXALAB() {
    GRENTR(672);
    GraphState& g = graph_state();
    if (g.current_kind == 0) G1ERRS(633, 0);
    std::int32_t f = 1, w = 1, d = 0;
    // The second value lies one step past the last tick: 6 ticks from 0 with step 2 give 12,
    // although the last label is 10. The format therefore has room for somewhat more than is
    // shown.
    NICFMT(g.cur_first, g.cur_first + static_cast<float>(g.cur_ticks) * g.cur_step, g.cur_step, f, w, d);
    AXLAB(f, w, d);
    GREXIT();
}

void AXXLAB() {
    GRENTR(673);
    GraphState& g = graph_state();
    if (g.current_kind == 0) G1ERRS(633, 0);
    std::int32_t f = 1, w = 1, d = 0;
    // The values passed are exponents, which NIGFMT raises to powers of ten itself.
    NIGFMT(g.cur_first, g.cur_first + static_cast<float>(g.cur_ticks) * g.cur_step, f, w, d);
    AXGLAB(f, w, d);
    GREXIT();
}

void AXGRD(std::int32_t lines, std::int32_t pen) { grid_routine(617, lines, pen, 1); }

void AXGGRD(std::int32_t lines, std::int32_t pen) { grid_routine(618, lines, pen, 2); }

void AXTIT(std::string_view text, std::int32_t length) {
    GRENTR(614);
    GraphState& g = graph_state();
    if (g.current_kind == 0) G1ERRS(633, 0);
    read_text_attributes();
    const float cosine = g.text[5], sine = g.text[4];
    // A title may run along the axis or across it; angles between are refused, as the placement
    // below knows just these two cases.
    if (std::fabs(cosine) > 0.05f && std::fabs(cosine) < 0.95f) {
        G1ERRS(651, 0);
        GREXIT();
        return;
    }
    const float width0 = g.text[0], height0 = g.text[1], saved_h = g.text[8], saved_v = g.text[9];
    if (g.title_size != 1.0f) {
        TXPAIR(width0 * g.title_size, height0 * g.title_size);
        read_text_attributes();
    }
    // At least one character is kept, so an empty or blank text is not measured with length 0.
    const std::int32_t n = std::max(graphs::internal::trimmed_length(text, length), 1);
    const std::string_view title = text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(n)));
    float L = 0;
    std::int32_t k = 1;
    graphs::internal::measure_text(title, L, k);
    const float ch = g.text[1];
    const float a4 = g.text[3];
    const float dir = g.direction;
    const float c = ch * dir;
    const float p = g.position + 0.25f * c;
    const float km1 = static_cast<float>(k - 1);
    float ax = g.cur_length, ay = p, hj = 0, vj = 0;
    // A title along the axis ends at the far end of the axis, and the position grows by the height
    // of its k lines.
    if (std::fabs(sine) < 0.5f) {
        ay = p + 0.5f * (a4 + km1) * c;
        hj = g.cur_length * cosine < 0.0f ? 0.0f : 1.0f;
        vj = (a4 - km1) * 0.5f;
        g.position = p + (a4 + km1) * c;
    } else {
        // A title across the axis starts or ends at the current position, depending on which way
        // it runs, and the position grows by its length L.
        hj = dir * sine > 0.0f ? 0.0f : 1.0f;
        vj = sine * g.cur_length < 0.0f ? a4 : -km1;
        g.position = p + L * dir;
    }
    compose_axis();
    TXTVEC(hj, vj);
    PNTC3(ax, ay, 0.0f, 0);
    TXTOUT(title, static_cast<std::int32_t>(title.size()));
    ENDTRN();
    g.position += 0.5f * c;
    // The title size is put back so that later labels get the normal size again.
    if (g.title_size != 1.0f) TXPAIR(width0, height0);
    TXTVEC(saved_h, saved_v);
    GREXIT();
}

void MIMATB(std::span<const float> values, std::int32_t n, std::int32_t stride, float& minimum, float& maximum) {
    GRENTR(640);
    GRARGN(2);
    n = G1CHKI(n, 1, 10000);
    const float undefined = graph_state().undefined;
    // If no value counts, these start values are returned, with the minimum above the maximum.
    minimum = 1.0e30f;
    maximum = -1.0e30f;
    const std::int32_t s = std::max(stride, 1);
    for (std::int32_t i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i) * static_cast<std::size_t>(s);
        // Stops at the end of the data, so a count or stride that is too large does not read past
        // it.
        if (k >= values.size()) break;
        const float v = values[k];
        // Values from the undefined mark upwards are gaps in the data. A value that is not a
        // number does not change the result either, since the comparisons in min and max fail for
        // it.
        if (v >= undefined) continue;
        minimum = std::min(minimum, v);
        maximum = std::max(maximum, v);
    }
    GREXIT();
}

void NICLAB(float a, float b, std::int32_t n, float& nice_lower, float& nice_upper, float& step) {
    GRENTR(642);
    GRARGN(3);
    n = G1CHKI(n, 1, 1000);
    if (!(a < b)) {
        GRARGN(1);
        G1ERRS(113, 0);
    }
    // For 0.3 to 9.7 with 5 intervals this is 1.88, which leads to step 2 and limits 0 and 10.
    const float d = (b - a) / static_cast<float>(n);
    NiceScale<float> scale{};
    if (std::isnormal(d)) scale = nice_scale(a, b, d);
    // isnormal fails for zero, subnormal and infinite intervals. The second test catches results
    // that overflow or vanish although the interval itself was normal.
    if (!std::isnormal(d) || !finite_scale(scale)) {
        // A range wider than the largest real (its interval count overflows) or finer
        // than the smallest normal one: worked out in double precision and brought
        // back inside the reals, the limits still enclosing the range.
        const NiceScale<double> wide = nice_scale<double>(a, b, (static_cast<double>(b) - a) / n);
        constexpr double kLargest = std::numeric_limits<float>::max();
        constexpr double kSmallest = std::numeric_limits<float>::denorm_min();
        scale.lower = static_cast<float>(std::max(wide.lower, -kLargest));
        scale.upper = static_cast<float>(std::min(wide.upper, kLargest));
        scale.step = static_cast<float>(std::clamp(wide.step, kSmallest, kLargest));
    }
    nice_lower = scale.lower;
    nice_upper = scale.upper;
    step = scale.step;
    GREXIT();
}

void NIGLAB(float a, float b, float& lower, float& upper) {
    GRENTR(643);
    if (!(a < b)) {
        GRARGN(1);
        G1ERRS(113, 0);
    }
    // Limits within 1.0E-5 of a whole number are taken as that number, so 2.000004 gives the lower
    // limit 2; otherwise the range is widened, 1.3 to 1 and 3.7 to 4.
    const float ra = std::round(a), rb = std::round(b);
    lower = std::fabs(a - ra) < 1.0e-5f ? ra : std::floor(a);
    upper = std::fabs(b - rb) < 1.0e-5f ? rb : std::ceil(b);
    GREXIT();
}

void NICFMT(float w1, float w2, float w3, std::int32_t& format, std::int32_t& width, std::int32_t& decimals) {
    GRENTR(644);
    GraphState& g = graph_state();
    // The step comes first because its exponent becomes the reference; a limit smaller than the
    // step by a power of ten or more then adds no digits. The reference is kept in the graph
    // state, so a step of zero leaves the last one in force.
    const std::array<float, 3> order = {w3, w2, w1};
    std::int32_t max_decimals = 0, max_int = 0, max_r = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const float x = order[i];
        const float ax = std::fabs(x);
        if (ax < 1.0e-30f) continue;
        // The small addition protects powers of ten: a logarithm that comes out just below 3 for
        // 1000 still gives the exponent 3.
        const auto p = static_cast<std::int32_t>(std::floor(std::log10(ax) + 1.0e-4f));
        if (i == 0) g.format_reference = p;
        if (p < g.format_reference) continue;
        const float m = ax / pow10(p);
        // Finds how many significant digits the value needs, at most 5. For 0.25 the exponent is
        // -1 and the mantissa 2.5; two digits make it whole, so r = 2 and the decimals are 2 + 1 -
        // 1 = 2.
        std::int32_t r = 5;
        for (std::int32_t k = 1; k <= 5; ++k) {
            const float scaled = m * pow10(k - 1);
            const float frac = scaled - std::floor(scaled);
            const float t = 1.0e-4f * pow10(k - 1);
            if (frac < t || frac > 1.0f - t) {
                r = k;
                break;
            }
        }
        max_decimals = std::max(max_decimals, r - p - 1);
        max_int = std::max(max_int, std::max(p + 1, 1) + (x < 0.0f ? 1 : 0));
        max_r = std::max(max_r, r);
    }
    std::int32_t w = max_int;
    if (w1 < 0.0f) w = std::max(w, 1);
    // Plain notation may be up to five characters wider than the significant digits. From 0 to 10
    // with step 2.5 there are two digits before the point and one after, so format 2 with width 4
    // is chosen; steps of a million exceed the limit 6 and get format 3.
    const std::int32_t limit = max_r + 5;
    if (w <= limit && max_decimals <= 0) {
        format = 1;
        width = std::max(w, 1);
        decimals = 0;
    } else if (w <= limit && w + max_decimals + 1 <= limit) {
        format = 2;
        width = std::max(w, 1) + max_decimals + 1;
        decimals = max_decimals;
    } else {
        format = 3;
        width = (limit == 6 ? 7 : limit) + (w1 < 0.0f ? 1 : 0);
        decimals = std::max(max_r - 1, 1);
    }
    GREXIT();
}

void NIGFMT(float lower, float upper, std::int32_t& format, std::int32_t& width, std::int32_t& decimals) {
    GRENTR(645);
    const float a = std::pow(10.0f, lower), b = std::pow(10.0f, upper);
    // The lowest value also serves as the step, which makes its exponent the reference and keeps
    // its decimals. For -1 to 2 the values 0.1 and 100 give format 2, width 5 and one decimal.
    NICFMT(a, b, a, format, width, decimals);
    GREXIT();
}

void DEFAXA(std::span<const float> values, std::int32_t n, std::int32_t axis) {
    GRENTR(670);
    GRARGN(2);
    // The sign of n carries the direction of the axis: a negative count means the same data on a
    // falling axis, with the limits exchanged and the step negative.
    const std::int32_t count = G1CHKI(std::abs(n), 1, 10000);
    const std::int32_t kind = checked_kind(axis, 3);
    float lo = 0, hi = 0;
    MIMATB(values, count, 1, lo, hi);
    float nl = 0, nu = 0, step = 0;
    NICLAB(lo, hi, 5, nl, nu, step);
    GraphState& g = graph_state();
    if (n > 0) {
        g.value_lower[at(kind)] = nl;
        g.value_upper[at(kind)] = nu;
        g.step[at(kind)] = step;
    } else {
        g.value_lower[at(kind)] = nu;
        g.value_upper[at(kind)] = nl;
        g.step[at(kind)] = -step;
    }
    GRAXCH(kind);
    GREXIT();
}

void DEFAXX(std::span<const float> values, std::int32_t n, std::int32_t axis) {
    GRENTR(671);
    GRARGN(2);
    const std::int32_t count = G1CHKI(std::abs(n), 1, 10000);
    const std::int32_t kind = checked_kind(axis, 3);
    float lo = 0, hi = 0;
    MIMATB(values, count, 1, lo, hi);
    float dl = 0, du = 0;
    // The data are exponents already, so the limits become whole decades and the step is one
    // decade, up or down.
    NIGLAB(lo, hi, dl, du);
    GraphState& g = graph_state();
    g.value_lower[at(kind)] = n > 0 ? dl : du;
    g.value_upper[at(kind)] = n > 0 ? du : dl;
    g.step[at(kind)] = n > 0 ? 1.0f : -1.0f;
    GRAXCH(kind);
    GREXIT();
}

void GRNTXT(float value, std::int32_t format, std::int32_t width, std::int32_t decimals, std::span<char, 30> field) {
    // The value is written right-aligned into the whole field; the width decides only
    // whether a fixed-point value between -1 and 1 keeps the zero before its point.
    std::fill(field.begin(), field.end(), ' ');
    const std::span<char> all(field);
    if (format == 1) {
        const float r = std::round(value);  // half away from zero
        // The bound lies just below the largest 32-bit integer, 2147483647, so the conversion
        // further down cannot overflow. The negated comparison also sends a value that is not a
        // number to the asterisks.
        if (!(std::fabs(r) < 2.1e9f)) {
            std::fill(field.begin(), field.end(), '*');
            return;
        }
        G1ITXT(static_cast<std::int32_t>(r), 10, all);
        return;
    }
    if (format == 3) {
        G1RTXT(value, 'E', decimals, all);
        return;
    }
    const std::int32_t first = G1RTXT(value, 'F', decimals, all);
    if (first < 0) return;  // asterisks
    std::string text(field.begin() + first, field.end());
    // With width 3 and 2 decimals there is no room for the zero, and 0.50 becomes .50; the line
    // below does the same behind a minus sign, so -0.50 with width 4 becomes -.50.
    if (value > 0.0f && value < 1.0f && width - decimals == 1 && text.rfind("0.", 0) == 0) text.erase(0, 1);
    if (value < 0.0f && value > -1.0f && width - decimals == 2 && text.rfind("-0.", 0) == 0) text.erase(1, 1);
    // The field is blanked again because the shortened text would leave the old first character
    // standing in front of it.
    std::fill(field.begin(), field.end(), ' ');
    std::copy(text.begin(), text.end(), field.end() - static_cast<std::ptrdiff_t>(text.size()));
}
