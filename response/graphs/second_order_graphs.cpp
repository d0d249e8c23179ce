// response/graphs/second_order_graphs.cpp
//
// DISRC2 and DISRV2.
#include "response/graphs/second_order_graphs.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "environment/library/sorting_and_waves.hpp"
#include "numerics/table_lookup.hpp"
#include "platform/edits/fortran_edits.hpp"
#include "response/directories/directory_bracket.hpp"
#include "response/graphs/graph_frame.hpp"
#include "response/stores/transfer_functions.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/settings/settings_access.hpp"

namespace response_graphs {

// Turns stored second-order amplitudes into graphs. One path draws the grid of a direction pair
// directly, as a surface or as contours. The other first checks that the entries form a full
// rectangle of frequency pairs, then cuts a line through it by interpolation and adds that line as
// a curve. Both read the control record before the values, because it supplies the axis label and
// the water depth for converting frequencies. The amplitude order matters throughout: the first
// frequency runs fastest, so the value at indices i and j lies at j * n1 + i.
FrequencyGrid analyse_grid(std::span<const float> w1, std::span<const float> w2, float tolerance) {
    FrequencyGrid g;
    const std::size_t n = std::min(w1.size(), w2.size());
    if (n == 0) return g;
    const auto near = [&](float a, float b) { return std::fabs(a - b) <= tolerance; };
    g.w1.push_back(w1[0]);
    // The first block ends where its opening w1 value comes back. With w1 = 0.5, 0.6, 0.7, 0.5,
    // 0.6, 0.7 the list stops at three values. The first value is pushed beforehand, so n1 is at
    // least 1 and the division below is defined.
    for (std::size_t i = 1; i < n && !near(w1[i], w1[0]); ++i) g.w1.push_back(w1[i]);
    const std::size_t n1 = g.w1.size(), n2 = n / n1;
    // The division drops a remainder, so an unfinished last block shows up here: 7 entries with n1
    // = 3 give n2 = 2, and 6 is not 7.
    g.complete = n1 * n2 == n;
    for (std::size_t b = 0; b < n2; ++b) {
        const std::size_t at = b * n1;
        g.w2.push_back(w2[at]);
        // Inside a block w2 must stay at the block's first value, and w1 must repeat the first
        // block's list position by position. A mismatch clears the flag but the scan goes on, so
        // both lists still get filled.
        for (std::size_t i = 0; i < n1; ++i) {
            if (!near(w2[at + i], w2[at])) g.complete = false;
            if (b > 0 && !near(w1[at + i], g.w1[i])) g.complete = false;
        }
    }
    return g;
}

// With one frequency held, the other is the abscissa and IABSC is not consulted. With the
// difference or sum held, IABSC 1 or 2 names a direction; otherwise a held difference is drawn
// against the sum and a held sum against the difference.
std::string_view cut_suffix(std::int32_t ifix, std::int32_t iabsc) {
    if (ifix == 1) return " for second direction";
    if (ifix == 2) return " for first direction";
    if (iabsc == 1) return " for first direction";
    if (iabsc == 2) return " for second direction";
    return ifix == 3 ? " for sum" : " for difference";
}

std::optional<Cut> cut_grid(const FrequencyGrid& grid, std::span<const float> amplitudes, std::int32_t ifix,
                            float f, std::int32_t iabsc) {
    // What each point of the cut is: the abscissa, the frequency it interpolates at,
    // and whether it runs along w1 (the block of a w2) or along w2 (the column of a w1).
    enum class Along { w1, w2 };
    struct Plan {
        Along along;  // the list the points walk: each w2 (interpolating along w1) or each w1
        float x_scale, x_shift;  // abscissa = x_scale * own + x_shift
        float at_scale, at_shift;  // target = at_scale * own + at_shift
    };
    // Stays empty for a pair of codes that none of the branches lists, such as IFIX 3 with IABSC
    // 3, which would plot the held difference against itself.
    std::optional<Plan> plan;
    // A zero at_scale makes the target the constant f: every point interpolates at the held
    // frequency. The other plans solve w1 - w2 = f or w1 + w2 = f for the frequency that is not
    // walked. Example for IFIX 3, IABSC 4, f = 0.2: at w1 = 0.7 the target w2 is 0.7 - 0.2 = 0.5
    // and the abscissa is 2 * 0.7 - 0.2 = 1.2, which is the sum.
    if (ifix == 1) plan = Plan{Along::w1, 1, 0, 0, f};
    else if (ifix == 2) plan = Plan{Along::w2, 1, 0, 0, f};
    else if (ifix == 3 && iabsc == 1) plan = Plan{Along::w2, 1, 0, 1, -f};
    else if (ifix == 3 && iabsc == 2) plan = Plan{Along::w1, 1, 0, 1, f};
    else if (ifix == 3 && iabsc == 4) plan = Plan{Along::w2, 2, -f, 1, -f};
    else if (ifix == 4 && iabsc == 1) plan = Plan{Along::w2, 1, 0, -1, f};
    else if (ifix == 4 && iabsc == 2) plan = Plan{Along::w1, 1, 0, -1, f};
    else if (ifix == 4 && iabsc == 3) plan = Plan{Along::w2, 2, -f, -1, f};
    if (!plan) return std::nullopt;
    Cut cut;
    const std::size_t n1 = grid.w1.size(), n2 = grid.w2.size();
    // The indexing below reaches n1 * n2 - 1, so a shorter amplitude list is reported as a failed
    // cut instead of being read past its end.
    if (amplitudes.size() < n1 * n2) {
        cut.failed = true;
        return cut;
    }
    // Points at each w2 interpolate along w1 in that w2's block; points at each w1
    // interpolate along w2 in that w1's column.
    const bool at_each_w2 = plan->along == Along::w1;
    const std::vector<float>& own = at_each_w2 ? grid.w2 : grid.w1;
    const std::vector<float>& list = at_each_w2 ? grid.w1 : grid.w2;
    std::vector<float> line(list.size());
    for (std::size_t p = 0; p < own.size(); ++p) {
        // Collects the amplitudes along the interpolated direction into one contiguous table. For
        // a fixed w2 they lie side by side; for a fixed w1 they are n1 apart, so with n1 = 3
        // column 1 takes entries 1, 4, 7 and so on.
        for (std::size_t j = 0; j < list.size(); ++j)
            line[j] = at_each_w2 ? amplitudes[p * n1 + j] : amplitudes[j * n1 + p];
        float value = 0.0f;
        std::int32_t istat = 0;
        TBLEXT("CONST", "CONST", static_cast<std::int32_t>(list.size()), list, line,
               plan->at_scale * own[p] + plan->at_shift, value, istat);
        // One failed interpolation gives up the whole cut. The points gathered so far stay in it,
        // so a caller has to look at the flag before using x and y.
        if (istat < 0) {
            cut.failed = true;
            return cut;
        }
        cut.x.push_back(plan->x_scale * own[p] + plan->x_shift);
        cut.y.push_back(value);
    }
    return cut;
}

}  // namespace response_graphs

namespace {

using namespace response_graphs;

constexpr std::size_t kMostEntries = 2500;

// A direction in a field of 6 characters with one decimal, left-adjusted.
std::string direction_text(float direction) { return fixed_text(direction, 1, 6); }

// The second-order values of one direction pair.
struct Entries {
    std::vector<float> w1, w2, amplitude;
    float largest = 0.0f;
};

// Leaves the output untouched when the fetch reports an error or finds no entries, and fills it
// completely otherwise.
bool fetch_entries(std::string_view name, float dir1, float dir2, Entries& e) {
    std::vector<float> w1(kMostEntries), w2(kMostEntries), re(kMostEntries), im(kMostEntries);
    std::int32_t n = 0, st = 0;
    RS2TDF(name, dir1, dir2, 0.0f, n, w1, w2, re, im, st);
    if (st != 0 || n <= 0) return false;
    // The four buffers have room for kMostEntries values, so the count is capped before it is used
    // as a range.
    const auto count = static_cast<std::size_t>(std::min<std::int32_t>(n, kMostEntries));
    e.w1.assign(w1.begin(), w1.begin() + static_cast<std::ptrdiff_t>(count));
    e.w2.assign(w2.begin(), w2.begin() + static_cast<std::ptrdiff_t>(count));
    e.amplitude.resize(count);
    e.largest = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        // The stored value is a real and an imaginary part; the graphs show its modulus, for
        // example 5 for the parts 3 and 4.
        e.amplitude[i] = std::hypot(re[i], im[i]);
        e.largest = std::max(e.largest, e.amplitude[i]);
    }
    return true;
}

// The second-order control record: text line 2 (the abscissa label), complex flag
// and water depth.
struct Control {
    std::string abscissa_label;
    std::int32_t complex = 0;
    float depth = 0.0f;
};

// The text buffer holds three lines of 72 characters one after the other, so the second line
// starts at offset 72. The label is set only on success.
bool fetch_control(std::string_view name, Control& c) {
    std::string type(16, ' '), text(3 * 72, ' ');
    std::int32_t st = 0;
    RS2TCA("GET", name, type, text, c.complex, c.depth, st);
    if (st != 0) return false;
    c.abscissa_label = std::string(services::trim_trailing(std::string_view(text).substr(72, 72)));
    return true;
}

std::string frequency_title(std::int32_t abscissa, std::string_view label) {
    if (abscissa == 2) return "Wave period (seconds)";
    if (abscissa == 3) return "Wave length (m)";
    return std::string(label);
}

// The label of a direction pair: the body part, the name and both directions.
std::string pair_label(std::string_view body, std::string_view name, float dir1, float dir2) {
    LabelText label;
    label.body(body).add(body.empty() ? 0 : 2, name);
    label.add(2, "Dir1=" + direction_text(dir1)).add(2, "Dir2=" + direction_text(dir2));
    return label.text();
}

constexpr std::string_view kHeading = "Amplitude of Second order Response Variable";

}  // namespace

void DISRC2(std::string_view KIND, std::string_view BODY, std::string_view NAME, float DIR1, float DIR2, float LOW,
            float HIGH, float STEP, std::int32_t& STATUS) {
    STATUS = 0;
    // Opened before RSBDIR changes the current directory, so that the caller's directory can be
    // restored on every return path.
    response::DirectoryBracket bracket;
    const std::int32_t abscissa = integer_setting("ABSCISSA AXIS");
    const std::string_view body = services::trim_trailing(BODY);
    const std::string_view name = services::trim_trailing(NAME);
    const std::string_view kind = services::trim_trailing(KIND);
    // The first character alone decides, and it must be a capital. The flags steer the scaling and
    // the contour levels, while the whole word is handed on to the curve.
    const bool surface = !kind.empty() && kind[0] == 'S';
    const bool contour = !kind.empty() && kind[0] == 'C';
    if (!body.empty()) {
        std::int32_t st = 0;
        RSBDIR(body, st);
        if (st != 0) {
            MSGPUT("Cannot find a body named:");
            MSGADD(1, body);
            MSGUSE(1);
            STATUS = -1;
            return;
        }
    }
    Control control;
    Entries e;
    if (!fetch_control(name, control) || !fetch_entries(name, DIR1, DIR2, e)) {
        STATUS = -1;  // the store has said why
        return;
    }
    std::string z_title = "Amplitude";
    // Surfaces with large values are drawn in thousands: a peak of 2500000 becomes 2500 and the
    // axis title says so. Contour graphs keep the stored scale, so LOW, HIGH and STEP are compared
    // with unscaled amplitudes.
    if (surface && e.largest >= 1.0e6f) {
        for (float& a : e.amplitude) a *= 0.001f;
        e.largest *= 0.001f;
        z_title = "Amplitude / 1000";
    }
    // Setting 1 plots the stored frequencies as they are. Other settings convert each frequency on
    // its own, using the water depth from the control record, so this has to follow fetch_control.
    if (abscissa != 1) {
        for (float& w : e.w1) w = QVCABS(abscissa, w, control.depth);
        for (float& w : e.w2) w = QVCABS(abscissa, w, control.depth);
    }
    GraphCurves curves(STATUS);
    if (!curves.add(e.w1, e.w2, "", kind, e.amplitude)) {
        STATUS = -1;
        return;
    }
    GraphInterface& g = graph_interface();
    if (contour) {
        // The product is positive only when the step leads from LOW towards HIGH. 0 to 10 by 2
        // gives 20 and passes, as does 10 to 0 by -2; a zero step, equal limits or 0 to 10 by -2
        // are refused.
        if ((HIGH - LOW) * STEP <= 0.0f) {
            MSGPUT("Contour levels are unusable:");
            MSGPUT("Min: " + free_text(LOW) + "  Max: " + free_text(HIGH) + "  Step: " + free_text(STEP));
            MSGUSE(2);
            STATUS = -1;
            return;
        }
        g.put_contour_levels(LOW, HIGH, STEP);
    }
    // Amplitudes that are practically zero leave no useful range to scale the axis by, so it gets
    // 0 to 1 in steps of 0.25 unless limits are already fixed.
    if (e.largest <= 1.0e-4f) limits_unless_fixed("Z", 0.0f, 1.0f, 0.25f);
    const std::string title = frequency_title(abscissa, control.abscissa_label);
    g.put_axis_title("Z", z_title);
    // Both horizontal axes carry frequencies converted in the same way, so they share one title.
    curves.finish({title, title, "", std::string(kHeading), pair_label(body, name, DIR1, DIR2)}, "");
}

void DISRV2(std::int32_t BODY_COUNT, std::span<const std::string> BODIES, std::int32_t NAME_COUNT,
            std::span<const std::string> NAMES, std::int32_t COUNT1, std::span<const float> DIRS1,
            std::int32_t COUNT2, std::span<const float> DIRS2, std::int32_t IFIX, float F, std::int32_t IABSC,
            std::int32_t& STATUS) {
    STATUS = 0;
    response::DirectoryBracket bracket;
    float tolerance = 0.0f;
    HXGERC("TOLERANCE FR", tolerance);
    const std::int32_t abscissa = integer_setting("ABSCISSA AXIS");
    // Keeps the loops inside the lists: a count of 5 with 3 names gives 3, and -2 gives 0. The
    // negative case is removed before the cast, which would otherwise turn it into a huge unsigned
    // number.
    const auto bounded = [](std::int32_t count, std::size_t size) {
        return std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), size);
    };
    const std::size_t names = bounded(NAME_COUNT, NAMES.size());
    const std::size_t count1 = bounded(COUNT1, DIRS1.size()), count2 = bounded(COUNT2, DIRS2.size());
    GraphCurves curves(STATUS);
    std::string last_label;  // text line 2 of the last control record fetched
    float last_largest = 0.0f;
    // Set once the cut choice proves illegal. The loop conditions test it, so the loops over names
    // and directions run out at once, for the remaining bodies too.
    bool illegal = false;
    for_each_body(BODY_COUNT, BODIES, [&](std::string_view body) {
        for (std::size_t k = 0; k < names && !illegal; ++k) {
            const std::string_view name = services::trim_trailing(NAMES[k]);
            Control control;
            {
                // The inner block limits the quiet period to the fetch, so the messages further
                // down are put after it has ended. A name without a control record is passed over
                // without a call to left_out.
                QuietFetch quiet;
                if (!fetch_control(name, control)) continue;
            }
            last_label = control.abscissa_label;
            if (control.complex != 1) {
                MSGPUT(std::string(name) + " does not contain complex data. Graph display ignored.");
                MSGUSE(1);
                continue;
            }
            for (std::size_t i = 0; i < count1 && !illegal; ++i) {
                // Every first direction is combined with every second one: 2 and 3 directions give
                // 6 pairs for a name in one body.
                for (std::size_t j = 0; j < count2 && !illegal; ++j) {
                    const float dir1 = DIRS1[i], dir2 = DIRS2[j];
                    Entries e;
                    {
                        QuietFetch quiet;
                        if (!fetch_entries(name, dir1, dir2, e)) continue;
                    }
                    last_largest = e.largest;
                    const std::string pair = "at Dir1 =" + direction_text(dir1) + "   and Dir2 =" +
                                             direction_text(dir2) + ". Graph display ignored.";
                    const FrequencyGrid grid = analyse_grid(e.w1, e.w2, tolerance);
                    // The cut indexes the amplitudes as a full rectangle, so a grid with gaps must
                    // not reach cut_grid.
                    if (!grid.complete) {
                        MSGPUT(std::string(name) + " does not contain all frequency combinations  " + pair);
                        MSGUSE(1);
                        continue;
                    }
                    if (grid.w1.size() > kMostGridFrequencies || grid.w2.size() > kMostGridFrequencies) {
                        // The message spells out the limit, so the text has to change together
                        // with kMostGridFrequencies.
                        MSGPUT(std::string(name) + " has more than 208 frequencies of one direction  " + pair);
                        MSGUSE(1);
                        continue;
                    }
                    // The names go into the message whole, the directions in fields
                    // of 5 characters.
                    const auto refused = [&] {
                        std::string line = "Too many curves. Display of " + std::string(name) + " " +
                                           platform::edit_f(dir1, 5, 1) + " " + platform::edit_f(dir2, 5, 1);
                        if (!body.empty()) line += " in body " + std::string(body);
                        MSGPUT(line + " ignored");
                        MSGUSE(1);
                        curves.left_out();
                    };
                    if (curves.count() >= kMostSecondOrderCurves) {
                        refused();
                        continue;
                    }
                    std::optional<Cut> cut = cut_grid(grid, e.amplitude, IFIX, F, IABSC);
                    // An illegal choice depends on the arguments and not on the data, so it would
                    // recur for each pair; it is reported once and ends the search.
                    if (!cut) {
                        MSGPUT("DISRV2 called with illegal value of IFIX: " + std::to_string(IFIX) +
                               " and/or IABSC: " + std::to_string(IABSC));
                        MSGUSE(2);
                        illegal = true;
                        continue;
                    }
                    if (cut->failed) {
                        MSGPUT(std::string(name) + " has fewer than two or unordered frequencies to interpolate  " +
                               pair);
                        MSGUSE(1);
                        continue;
                    }
                    // Conversion comes after the cut because the held sum or difference is a
                    // relation between frequencies and does not hold between periods or wave
                    // lengths.
                    convert_abscissa(abscissa, control.depth, cut->x, {&cut->y});
                    if (!curves.add(cut->x, cut->y, pair_label(body, name, dir1, dir2))) refused();
                }
            }
        }
    });
    if (illegal) {
        STATUS = -1;
        return;
    }
    if (curves.count() > 0 && last_largest <= 1.0e-4f) limits_unless_fixed("Y", 0.0f, 1.0f, 0.25f);
    // Ordered by IFIX 1 to 4. An illegal IFIX can still arrive here when no grid got as far as
    // cut_grid, so the clamp keeps the index within 0 to 3; an IFIX of 9, for example, reads the
    // last entry.
    static constexpr std::array<std::string_view, 4> kFixed = {"(First direction)", "(Second direction)",
                                                               "(Difference)", "(Sum)"};
    const std::string line6 = "Fixed frequency: " + free_text(F) + " " +
                              std::string(kFixed[static_cast<std::size_t>(std::clamp(IFIX, 1, 4) - 1)]);
    curves.finish({frequency_title(abscissa, last_label) + std::string(cut_suffix(IFIX, IABSC)), "Amplitude", "",
                   std::string(kHeading), line6},
                  "No Second order response variable is displayed");
}
