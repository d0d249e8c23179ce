// drawing/curve_drawing.cpp
//
// One curve of a graph display (KTDCUR: a line with markers, a histogram, a surface or
// a contour map, with its legend entry) and one pie of a page of pies (KTWPIE).
#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "drawing/colours.hpp"
#include "drawing/displays.hpp"
#include "drawing/graph_drawing.hpp"
#include "drawing/graph_store.hpp"
#include "drawing/library_messages.hpp"
#include "drawing/library_state.hpp"
#include "drawing/text_escape.hpp"
#include "drawing/views.hpp"
#include "graphics/graphs/graph_module.hpp"
#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/transformations.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_routines.hpp"
#include "services/utility/text_trim.hpp"

using namespace drawing;

namespace {

// The graph module's largest fine grid and its undefined value.
constexpr std::int32_t kMaxGrid = 1000;
constexpr float kUndefined = 1.0e30f;

// The selected number is used as an index at once, so both drawing routines call this only after
// KTWCHK has let them go on. It returns a reference into the stored options, not a copy.
KoltraGraphOptions& options() {
    return graph_state().options.at(static_cast<std::size_t>(library_state().selected_number));
}

const KoltraGraphRecord& record_of(std::int32_t record) {
    return graph_state().records.records.at(static_cast<std::size_t>(record));
}

// The escaped text is what the text routines receive; its length can differ from that of the
// stored legend, which KTWPIE therefore measures separately when it centres the legend.
std::string legend_text(std::int32_t record) { return escaped_text(services::view_of(record_of(record).legend)); }

// The values of a set into the array (its length); false when it cannot be read.
bool read_set(std::int32_t set, std::vector<float>& values) {
    // The count goes in as the number wanted and is compared afterwards, so a short read fails
    // even when the status is 0. An empty array succeeds without a call, which lets a curve do
    // without Y, Z or width values.
    std::int32_t count = static_cast<std::int32_t>(values.size()), status = 0;
    if (values.empty()) return true;
    KTGGET(set, 1, count, values, status);
    return status == 0 && count == static_cast<std::int32_t>(values.size());
}

bool increasing(const std::vector<float>& v) {
    // Equal neighbours fail. The test is written as a negation so that a NaN, for which every
    // comparison is false, fails too. An array of one value or none passes.
    for (std::size_t i = 1; i < v.size(); ++i)
        if (!(v[i] > v[i - 1])) return false;
    return true;
}

// A fine grid of 2 x count nodes, at most the module's largest.
std::int32_t fine(std::int32_t count) { return std::min(2 * count, kMaxGrid); }

}  // namespace

// Finds the record among the legal curves of the selected display, checks and reads its sets,
// converts logarithmic values, sets colour, text and marker attributes and then draws by curve
// type. The status tells how far it came: 3 stopped by KTWCHK, 2 not a legal curve of this
// display, 1 found but not drawn to the end, 0 finished. Each value is set before the step that
// may return, so the early returns need not set it.
void KTDCUR(std::int32_t record, std::int32_t& status) {
    status = 3;
    if (KTWCHK("Drawing GRA", false, true, "KTDCUR")) return;
    KoltraGraphOptions& o = options();
    // The curve's ordinal among the legal curves and its legend line.
    std::int32_t ordinal = 0, slot = 0;
    // Counts the legend lines above this curve's own: one for a line title and one for each
    // earlier legal curve that has a legend. With a title, a first curve with a legend and a
    // second without, the third curve gets entry 2.
    std::int32_t entry = services::trimmed_length(services::view_of(o.line_title)) > 0 ? 1 : 0;
    for (std::int32_t k = 1; k <= o.curve_count; ++k) {
        const KoltraCurveSlot& c = o.curves[static_cast<std::size_t>(k)];
        // Slots that are not legal take no ordinal: if slot 2 of three is not legal, slot 3 has
        // ordinal 2. The ordinal chooses colour, marker and line type, while messages give the
        // slot number.
        if (!c.legal) continue;
        ++ordinal;
        // This test comes before the legend count, so the curve's own legend is not counted as a
        // line above it. If a record stands in several slots, the first legal one is taken.
        if (c.graph_record == record) {
            slot = k;
            break;
        }
        if (services::trimmed_length(services::view_of(record_of(c.graph_record).legend)) > 0) ++entry;
    }
    if (slot == 0) {
        status = 2;
        return;
    }
    status = 1;
    KoltraCurveSlot& c = o.curves[static_cast<std::size_t>(slot)];
    const KoltraGraphRecord& r = record_of(record);
    const bool log_x = o.axes[0].logarithmic, log_y = o.axes[1].logarithmic, log_z = o.axes[2].logarithmic;
    static constexpr std::array<std::string_view, 2> kComponents = {"X", "Y"};
    // Refuses the curve before any set is read if a logarithmic axis would get a value without a
    // logarithm. A smallest value above 0 is enough to clear the whole axis; a range that cannot
    // be found refuses the curve as well.
    for (std::size_t a = 0; a < 2; ++a) {
        if (!o.axes[a].logarithmic) continue;
        float mn = 0.0f, mx = 0.0f;
        std::int32_t st = 0;
        KTGRNG(kComponents[a], record, mn, mx, st);
        if (st == 0 && mn > 0.0f) continue;
        const std::string text = "One or more values on the " + std::string(kComponents[a]) + " axis is 0 or";
        message_line({text, "negative."});
        return refuse_curve("Curve number", slot);
    }
    // Only X must have values for every type. Y, Z and widths may be empty here, and their lengths
    // are compared per curve type below, because a surface grid may rightly have different X and Y
    // lengths.
    const std::int32_t nx = KTGLEN(r.x_set), ny = KTGLEN(r.y_set), nz = KTGLEN(r.z_set), na = KTGLEN(r.a_set);
    if (nx == 0) {
        MSGPUT("The length of the X vector is 0");
        return refuse_curve("Curve number", slot);
    }
    std::vector<float> x, y, z, widths;
    try {
        x.resize(static_cast<std::size_t>(nx));
        y.resize(static_cast<std::size_t>(ny));
        z.resize(static_cast<std::size_t>(nz));
        widths.resize(static_cast<std::size_t>(na));
    } catch (const std::bad_alloc&) {
        MSGPUT("Not enough memory.");
        return refuse_curve("Curve number", slot);
    }
    // A set that cannot be read ends the call with status 1, before any attribute is changed or
    // anything is drawn.
    if (!read_set(r.x_set, x) || !read_set(r.y_set, y) || !read_set(r.z_set, z) || !read_set(r.a_set, widths)) return;
    // Works in place, so from here on positions, ranges, bar widths derived from X and grids are
    // all in logarithmic units: 1000 becomes 3. It must stay behind the range check above. Z is
    // converted for types 11 and 12 only, as the other types do not draw it.
    auto to_log = [](std::vector<float>& v) {
        for (float& value : v) value = std::log10(value);
    };
    if (log_x) to_log(x);
    if (log_y) to_log(y);
    if (log_z && (c.curve_type == 11 || c.curve_type == 12)) to_log(z);

    KTWSCO(-ordinal, c.colour);
    const KoltraCharacterSize size = character_size();
    TXPAIR(size.width, size.height);
    TXATRB(selected_display()->text_font);
    // With markers switched off the marker stays -1, and every marker branch below tests for a
    // value above 0, so none is drawn.
    std::int32_t marker = -1;
    if (o.markers_on) {
        marker = c.marker;
        KTGDMK(ordinal, marker);
        // A size factor of 0 or less leaves the character size as it is; otherwise the factor is
        // scaled by the unit that GRUNIT returns for NDC.
        if (marker > 0 && o.marker_size_factor > 0.0f) {
            float ux = 0.0f, uy = 0.0f;
            GRUNIT("NDC", ux, uy, 3);
            CHSIZE(ux * o.marker_size_factor);
        }
    }
    std::int32_t line_type = c.line_type;
    KTGDLT(ordinal, line_type);
    const KoltraGraphLayout& layout = graph_layout();
    // Legend lines are 1.05 character heights apart, counted down from the anchor. With anchor 10,
    // height 0.2 and entry 2 the line stands at 10 - 0.42 = 9.58.
    const float entry_y = layout.anchor_y - 1.05f * size.height * static_cast<float>(entry);
    const std::string legend = legend_text(record);
    // An entry that would come within one character height of the window's bottom is left out,
    // without a message; the curve itself is still drawn.
    const bool legend_entry = !legend.empty() && entry_y > layout.window_bottom + size.height;

    // Lines and bars pair X and Y by index and use nx as the count for both arrays, so unequal
    // lengths would read past the shorter one.
    if (c.curve_type == 1 || c.curve_type == 2) {
        if (nx != ny) {
            message_line({"The length of the X and Y vector is not the", "same"});
            return refuse_curve("Curve number", slot);
        }
    }
    if (c.curve_type == 1) {
        if (marker > 0) {
            // On a line of more than 20 points only five markers are drawn, to tell curves apart
            // without covering them. Without a line (type 0) the markers are all there is to see,
            // so every point gets one.
            if (nx > 20 && line_type != 0) {
                std::array<float, 5> mx{}, my{};
                for (std::int32_t j = 0; j < 5; ++j) {
                    // Gives 1-based positions at a tenth, three tenths and so on up to nine tenths
                    // of the points: for nx = 100 they are 10, 30, 50, 70 and 90, for nx = 21 they
                    // are 2, 6, 10, 14 and 18. With more than 20 points the result stays within 2
                    // and nx.
                    const std::int32_t i = (nx + 2 * nx * j) / 10;
                    mx[static_cast<std::size_t>(j)] = x[static_cast<std::size_t>(i - 1)];
                    my[static_cast<std::size_t>(j)] = y[static_cast<std::size_t>(i - 1)];
                }
                GRMARK(mx, my, 5, marker);
            } else {
                GRMARK(x, y, nx, marker);
            }
        }
        // A single point has no line and shows only through its marker.
        if (line_type > 0 && nx >= 2) GRLINE(x, y, nx, line_type);
        if (legend_entry) {
            PNTC2(layout.anchor_x, entry_y, 0);
            // A negative line type draws no line above, so the legend key gets 0 instead of the
            // negative number.
            GRLGLN(std::max(line_type, 0), marker, legend, static_cast<std::int32_t>(legend.size()));
        }
    } else if (c.curve_type == 2) {
        std::int32_t fill = c.fill;
        // A fill of -1 leaves the choice to the output: 2 when drawing in colour, 0 otherwise. Any
        // value other than 0 and 1 ends in the last branch, for the bars and for their legend key
        // alike.
        if (fill == -1) fill = library_state().colour_drawing ? 2 : 0;
        // The bar routines take one width per call, so the bars, whose widths may differ, are
        // drawn one at a time through arrays of one element.
        for (std::int32_t b = 0; b < nx; ++b) {
            const auto i = static_cast<std::size_t>(b);
            float centre = x[i], width = 0.0f;
            if (na > 0) {
                // When there are fewer widths than bars the last width is repeated: widths 2 and 3
                // for four bars give 2, 3, 3, 3.
                width = widths[std::min(i, widths.size() - 1)];
            } else if (b == 0) {
                width = x[1] - x[0];
            } else if (b == nx - 1) {
                // The last bar has no right neighbour, so it takes the distance to the left one
                // and stays centred on its own X.
                width = x[i] - x[i - 1];
            } else {
                // Puts the edges of an inner bar halfway to its neighbours, so that bars touch
                // even when X is unevenly spaced. For X = 0, 1, 4 the middle bar has width 2 and
                // centre 1.5, reaching from 0.5 to 2.5, which are the midpoints on either side.
                // The centre therefore need not be the X value itself.
                width = (x[i + 1] - x[i - 1]) / 2.0f;
                centre = (x[i - 1] + 2.0f * x[i] + x[i + 1]) / 4.0f;
            }
            // The base is 0 in plotted units, which on a logarithmic Y axis stands for the value
            // 1, as the tops are logarithms by now.
            const std::array<float, 1> position = {centre}, base = {0.0f}, top = {y[i]};
            if (fill == 0) GRBARH(position, base, top, 1, width, 1);
            else if (fill == 1) GRBARX(position, base, top, 1, width, 45.0f, 1);
            else GRBARS(position, base, top, 1, width, 1, 1);
        }
        if (legend_entry) {
            PNTC2(layout.anchor_x, entry_y, 0);
            const auto length = static_cast<std::int32_t>(legend.size());
            if (fill == 0) GRLGBH(0.0f, -1.0f, legend, length);
            else if (fill == 1) GRLGBH(0.0f, 45.0f, legend, length);
            else GRLGBS(0.0f, 1, legend, length);
        }
    } else if (c.curve_type == 11 || c.curve_type == 12) {
        const float xmin = KTAMIN(nx, x, 1), xmax = KTAMAX(nx, x, 1);
        const float ymin = KTAMIN(ny, y, 1), ymax = KTAMAX(ny, y, 1);
        static constexpr std::array<std::string_view, 2> kNames = {"X", "Y"};
        // Written as a negated less-than, so that a NaN bound counts as empty too. A range without
        // extent cannot be spread over a grid in either direction.
        const std::array<bool, 2> empty = {!(xmin < xmax), !(ymin < ymax)};
        for (std::size_t a = 0; a < 2; ++a) {
            if (!empty[a]) continue;
            message_line({"Upper and lower bound on the", kNames[a], "axsis is the",
                          "same point. Surface plot is therefore not", "possible"});
            return refuse_curve("Curve number", slot);
        }
        // The lengths alone decide the form of the data. If Z has one value for each pair of X and
        // Y, as with 4, 3 and 12, X and Y are the axes of a grid; otherwise, as with 50, 50 and
        // 50, the three sets are read as scattered points.
        const bool regular = nz == nx * ny;
        std::int32_t gx = 0, gy = 0;
        if (regular) {
            for (std::size_t a = 0; a < 2; ++a) {
                // Only a grid needs ordered axes; scattered points may come in any order.
                if (increasing(a == 0 ? x : y)) continue;
                const std::string text = "The " + std::string(kNames[a]) + " values of a surface grid must increase.";
                MSGPUT(text);
                return refuse_curve("Curve number", slot);
            }
            gx = fine(nx);
            gy = fine(ny);
        } else {
            if (nx != ny || nx != nz) {
                message_line({"The number of points specified on the X Y and", "Z axis do not match each other."});
                return refuse_curve("Curve number", slot);
            }
            // Scattered points have no rows or columns, so a square grid of similar density is
            // taken: 50 points give a root of 7.07, rounded to 7, and so 14 x 14 nodes.
            gx = gy = fine(static_cast<std::int32_t>(std::lround(std::sqrt(static_cast<float>(nx)))));
        }
        const std::size_t nodes = static_cast<std::size_t>(gx) * static_cast<std::size_t>(gy);
        std::vector<float> grid, scattered_work;
        std::vector<std::int32_t> interval_work, work;
        std::int64_t work_size = 0;
        if (c.curve_type == 11) {
            work_size = static_cast<std::int64_t>(nodes) + 100;
        } else {
            // Room for the three point arrays of the tracer: at least one point per
            // cell edge of the fine grid, so that no contour outgrows them.
            const std::array<float, 3>& levels = c.contour_levels;
            // The levels are used as first, last and step. The absolute value allows descending
            // levels, and the cap of 1000 bounds the room asked for: 0, 100, 10 gives 10 steps and
            // so 3000 elements on top of the nodes.
            const double steps = std::min(std::fabs(std::round(static_cast<double>((levels[1] - levels[0]) / levels[2]))), 1000.0);
            const std::int64_t by_levels = static_cast<std::int64_t>(nodes) + 300 * static_cast<std::int64_t>(steps);
            const std::int64_t edges = static_cast<std::int64_t>(gx) * (gy - 1) + static_cast<std::int64_t>(gy) * (gx - 1) + 1;
            const std::int64_t safe = static_cast<std::int64_t>((nodes + 15) / 16) + 2 * static_cast<std::int64_t>(nodes) + 3 * edges;
            // The larger estimate wins. On a 14 x 14 grid there are 196 nodes and edges is 365, so
            // safe is 13 + 392 + 1095 = 1500. Ten steps ask for 3196 and win; two steps ask for
            // 796, and 1500 is taken.
            work_size = std::max(by_levels, safe);
        }
        // Everything the gridding and drawing need is allocated before the first call, so a lack
        // of memory refuses the curve before any part of it appears. Only the work array of the
        // chosen gridding routine gets a size; the other stays empty.
        try {
            grid.resize(nodes);
            work.resize(static_cast<std::size_t>(work_size));
            if (regular) interval_work.resize(2 * static_cast<std::size_t>(gx + gy));
            else scattered_work.resize(nodes);
        } catch (const std::bad_alloc&) {
            MSGPUT("Not enough memory.");
            return refuse_curve("Curve number", slot);
        }
        // Both routines fill the same fine grid, so the drawing below differs only in how it
        // places the markers of the data points.
        if (regular) GRGRDR(x, nx, y, ny, z, grid, gx, gy, interval_work, xmin, xmax, ymin, ymax);
        else GRGRDS(x, y, z, nx, grid, gx, gy, scattered_work, xmin, xmax, ymin, ymax);
        // Fits 32 bits because each side of the grid is at most 1000: the largest possible request
        // is 8056503 elements.
        const auto size32 = static_cast<std::int32_t>(work_size);
        if (c.curve_type == 11) {
            GRSURF(grid, gx, gy, xmin, xmax, ymin, ymax, work, size32);
            // The data points are marked only when there are at most 40 of them. BGNTRN and ENDTRN
            // bracket the loop, so a return added inside it would leave the pair open.
            if (nz <= 40 && marker > 0) {
                BGNTRN();
                MODTRN(0);
                GRSURE();
                for (std::int32_t k = 0; k < nz; ++k) {
                    // Grid values of Z run along X first. With nx = 4, value k = 6 belongs to X
                    // index 2 and Y index 1. A scattered point uses the same index for all three
                    // sets.
                    const std::int32_t i = regular ? k % nx : k;
                    const std::int32_t j = regular ? k / nx : k;
                    PNTC3(x[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(j)], z[static_cast<std::size_t>(k)], 0);
                    MRKDRW(marker);
                }
                ENDTRN();
            }
            if (o.grid_option != 0) {
                // The colour set so far is the curve's; the axis grid is drawn in the foreground
                // colour instead. This comes after the surface and its markers, which need the
                // curve's colour.
                KTWSCO(0, colours().table.foreground);
                const std::int32_t cx = log_x ? -9 : 1, cy = log_y ? -9 : 1, cz = log_z ? -9 : 1;
                GR3DGR(32, cx, cy, cz, 1, 1, grid, gx, work);
                GR3DGR(64, cx, cy, cz, 2, 1, grid, gx, work);
            }
        } else {
            const std::array<float, 3>& levels = c.contour_levels;
            GRCONT(grid, gx, gy, levels[0], levels[1], levels[2], line_type, work, size32);
            if (nz <= 40 && marker > 0) {
                if (regular) {
                    // GRMARK takes one X and one Y per marker, so the two grid axes are expanded
                    // to all their pairs: 4 by 3 axis values give 12 markers.
                    std::vector<float> px, py;
                    for (std::int32_t j = 0; j < ny; ++j)
                        for (std::int32_t i = 0; i < nx; ++i) {
                            px.push_back(x[static_cast<std::size_t>(i)]);
                            py.push_back(y[static_cast<std::size_t>(j)]);
                        }
                    GRMARK(px, py, static_cast<std::int32_t>(px.size()), marker);
                } else {
                    GRMARK(x, y, nx, marker);
                }
            }
        }
    }
    // Also reached by a curve type that has no branch above: nothing is drawn for it and the call
    // still reports 0.
    status = 0;
}

// Draws one pie in its own cell of the area given. The cell follows from the number of pies on the
// display and this pie's place among them, so separate calls with the same area fit together on
// one page. The status values have the same meaning as in KTDCUR.
void KTWPIE(std::int32_t record, float left, float right, float top, float bottom, std::int32_t& status) {
    status = 3;
    if (KTWCHK("Drawing GRA", false, true, "KTWPIE")) return;
    KoltraGraphOptions& o = options();
    // Unlike the search in KTDCUR, this loop runs on after the match, because the total number of
    // pies decides the page layout. The index counts from 0, and a record found twice keeps its
    // first place.
    std::int32_t pies = 0, index = -1, slot = 0;
    for (std::int32_t k = 1; k <= o.curve_count; ++k) {
        const KoltraCurveSlot& c = o.curves[static_cast<std::size_t>(k)];
        if (!c.legal || c.curve_type != 5) continue;
        if (slot == 0 && c.graph_record == record) {
            slot = k;
            index = pies;
        }
        ++pies;
    }
    if (slot == 0) {
        status = 2;
        return;
    }
    status = 1;
    KoltraCurveSlot& c = o.curves[static_cast<std::size_t>(slot)];
    const KoltraGraphRecord& r = record_of(record);
    constexpr std::int32_t kMaxSegments = 30;
    std::int32_t segments = KTGLEN(r.x_set);
    const std::int32_t labels = KTGLEN(r.l_set);
    if (segments == 0) {
        MSGPUT("No pie segment sizes defined.");
        return refuse_curve("Pie number", slot);
    }
    // Labels are optional, but if there are any, each value needs one. The lengths are compared
    // before the cut to 30, so 35 values with 35 labels pass and the first 30 of both are used.
    if (labels > 0 && labels != segments) {
        message_line({"Number of pie segment labels does not match", "number of values"});
        return refuse_curve("Pie number", slot);
    }
    const std::string legend = legend_text(record);
    if (segments > kMaxSegments) {
        MSGPUT("The number of segments in a pie cannot be larger");
        MSGADD(1, "than");
        MSGINT(1, kMaxSegments);
        MSGPUT("Only the first");
        MSGINT(1, kMaxSegments);
        MSGADD(1, "segments will be drawn");
        if (!legend.empty()) message_append({"for pie:", services::trim_trailing(services::view_of(r.legend))});
        MSGUSE(1);
        segments = kMaxSegments;
    }
    std::vector<float> values(static_cast<std::size_t>(segments));
    std::int32_t count = segments, st = 0;
    KTGGET(r.x_set, 1, count, values, st);
    if (st != 0 || count != segments) {
        MSGPUT("Cannot access pie segment values.");
        return refuse_curve("Pie number", slot);
    }
    // Absolute values are added so that values of opposite sign cannot cancel: 3 and -3 give 6,
    // not 0. The sum must be finite, at least 1.0e-6 and below the undefined value; the negated
    // comparison also catches a NaN.
    float magnitude = 0.0f;
    for (float v : values) magnitude += std::fabs(v);
    if (!(magnitude >= 1.0e-6f) || !std::isfinite(magnitude) || magnitude >= kUndefined) {
        MSGPUT(magnitude < 1.0e-6f ? "All pie segment values are zero." : "The pie segment values are too large.");
        return refuse_curve("Pie number", slot);
    }
    // Every label starts as 60 blanks, so a pie without a label set has blank labels throughout,
    // which the search for the exploded segment relies on.
    std::vector<std::string> texts(static_cast<std::size_t>(segments), std::string(60, ' '));
    if (labels > 0) {
        std::int32_t n = std::min(labels, kMaxSegments);
        KTGGTX(r.l_set, 1, n, texts, st);
        if (st != 0 && st != 4) return;  // a numeric label set is not drawn
    }
    const KoltraCharacterSize size = character_size();
    const float w = size.width, h = size.height;
    TXPAIR(w, h);
    TXATRB(selected_display()->text_font);

    // From ten pies on there are four rows and as many columns as it takes, rounded up: 13 pies
    // give 16 / 4 = 4 columns. Cells are filled row by row from the top left.
    std::int32_t columns = 0, rows = 0;
    if (pies == 1) columns = 1, rows = 1;
    else if (pies == 2) columns = 2, rows = 1;
    else if (pies <= 4) columns = 2, rows = 2;
    else if (pies <= 6) columns = 3, rows = 2;
    else if (pies <= 9) columns = 3, rows = 3;
    else columns = (pies + 3) / 4, rows = 4;
    const float cell_w = (right - left) / static_cast<float>(columns);
    const float cell_h = (top - bottom) / static_cast<float>(rows);
    const std::int32_t column = index % columns, row = (index / columns) % rows;
    const float cell_top = top - static_cast<float>(row) * cell_h;
    float shift = 0.0f;
    // Centres an incomplete last row by half a cell for each empty place. Five pies in three
    // columns leave one place empty, so the pies with index 3 and 4 move half a cell; seven leave
    // two, so index 6 moves a whole cell; thirteen in four columns leave three, so index 12 moves
    // 1.5 cells. From 17 pies on no shift is applied. A change to the column table above must be
    // carried over here.
    const std::int32_t ci = pies, ii = index;
    if ((ci == 3 && ii == 2) || (ci == 5 && ii > 2) || (ci == 8 && ii > 5) || (ci == 11 && ii > 8) ||
        (ci == 15 && ii > 11))
        shift = cell_w / 2.0f;
    else if ((ci == 7 && ii == 6) || (ci == 10 && ii > 8) || (ci == 14 && ii > 11))
        shift = cell_w;
    else if (ci == 13 && ii == 12)
        shift = 1.5f * cell_w;
    // More columns make the pie smaller within its cell, leaving room for labels: 0.75 for one
    // column, 0.65 for two, 0.55 for three and 0.45 from four on. In a 10 x 8 cell with two
    // columns the radius is 0.5 * 8 * 0.65 = 2.6.
    const float factor = 0.75f - 0.1f * static_cast<float>(std::min(columns - 1, 3));
    const float radius = 0.5f * std::min(cell_w, cell_h) * factor;
    const float cx = left + static_cast<float>(column) * cell_w + cell_w / 2.0f + shift;
    // Lifts the pie a little above the middle of its cell, which gives the legend underneath more
    // room; a radius of 2.6 with factor 0.65 is lifted by 0.455.
    const float cy = cell_top - cell_h / 2.0f + radius * (1.0f - factor) / 2.0f;
    // The segment calls below pass only a number and a label, so centre, radius and values have to
    // be set before them.
    GRPCEN(cx, cy, radius);
    GRPVAL(values, segments);

    std::int32_t fill = c.fill;
    if (fill == -1) fill = library_state().colour_drawing ? 2 : 0;
    // The exploded segment is found by its label; a blank name is the first blank
    // label, so that a pie without labels has its first segment exploded.
    std::vector<std::string_view> names(texts.begin(), texts.end());
    const std::string_view exploded_name = services::trim_trailing(services::view_of(o.pie_exploded_segment));
    // Segments are numbered from 1 here, so 0 matches none: if the name is blank and no label is,
    // no segment is exploded.
    std::int32_t exploded = 0;
    if (exploded_name.empty()) {
        for (std::int32_t k = 0; k < segments && exploded == 0; ++k)
            if (services::trimmed_length(names[static_cast<std::size_t>(k)]) == 0) exploded = k + 1;
    } else {
        exploded = TXTFND(exploded_name, names, segments);
    }
    // Pies get smaller as rows are added, and the distance shrinks with them: 0.04 for one row,
    // 0.01 for four.
    const float distance = 0.04f / static_cast<float>(rows);

    if (!legend.empty()) {
        // The width is estimated from the unescaped legend, as one character width per character.
        // Ten characters of width 0.2 start 1.0 to the left of the centre. The line stands three
        // character heights below the pie, but no lower than the bottom of the cell.
        const float legend_length = static_cast<float>(services::trim_trailing(services::view_of(r.legend)).size());
        PNTC2(cx - 0.5f * w * legend_length, std::max(cy - radius - 3.0f * h, cell_top - cell_h), 0);
        TXTOUT(legend, static_cast<std::int32_t>(legend.size()));
    }

    // GRPOPT takes its values as arrays, so the single integer and real are wrapped here, and the
    // length passed always agrees with the keyword.
    auto option = [](std::string_view keyword, std::int32_t ivalue, float rvalue) {
        const std::array<std::int32_t, 1> i = {ivalue};
        const std::array<float, 1> r = {rvalue};
        GRPOPT(keyword, i, r, static_cast<std::int32_t>(keyword.size()));
    };
    const std::int32_t foreground = colours().table.foreground;
    option("DEFAULT", 0, 0.0f);
    // Values are shown only along with visible labels. In that case exactly one of PERCENT and
    // DATA is given 1 and the other 0, and the prefix text is sent as part of its keyword.
    if (o.pie_labels_visible && o.pie_label_values) {
        if (o.pie_percent_first) {
            option("DATA", 0, 0.0f);
            option("PERCENT", 1, 0.0f);
        } else {
            option("PERCENT", 0, 0.0f);
            option("DATA", 1, 0.0f);
        }
        const std::string_view prefix = services::trim_trailing(services::view_of(o.pie_label_prefix));
        if (!prefix.empty()) option("PREFIX " + escaped_text(prefix), 0, 0.0f);
    } else {
        option("PERCENT", 0, 0.0f);
        option("DATA", 0, 0.0f);
    }
    // The label settings of older models may hold values the pie routine has no
    // meaning for: they are held to its ranges.
    option("INSIDE", std::clamp(o.pie_labels_inside, 0, 2), 0.0f);
    option("ROTATE", std::clamp(o.pie_labels_rotated, 0, 1), 0.0f);
    option("OUTLINE", foreground, 0.0f);
    option("FRAMECOL", foreground, 0.0f);
    option("TEXTCOL", foreground, 0.0f);
    for (std::int32_t k = 1; k <= segments; ++k) {
        KTWSCO(-k, -1);
        // A hidden label is passed as an empty text of length 0; the segment itself is drawn all
        // the same.
        const std::string label = o.pie_labels_visible ? escaped_text(texts[static_cast<std::size_t>(k - 1)]) : std::string();
        const auto length = static_cast<std::int32_t>(label.size());
        // The option is sent for every segment, also to switch it off, so that the setting of the
        // exploded segment does not stay in force for those after it.
        if (k == exploded) option("EXPLODE", 1, distance);
        else option("EXPLODE", 0, 0.0f);
        if (fill == 0) {
            GRPSEG(k, label, -1.0f, length);
        } else if (fill == 1) {
            // Odd and even segments get different hatch styles, and the value passed to GRPSEG
            // rises by 15 per segment: 30, 45, 60 and so on. Neighbours thus differ in both.
            if (k % 2 == 1) GRHSTY(1, 0.0f, 1, 0.0f);
            else GRHSTY(1, 0.0f, 0, 0.0f);
            GRPSEG(k, label, 30.0f + 15.0f * static_cast<float>(k - 1), length);
        } else {
            GRPSLD(k, label, 1, length);
        }
    }
    status = 0;
}
