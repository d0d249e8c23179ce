// drawing/graph_drawing.cpp
//
// The layout and axes of a graph display (KTDGRA) and its axis limits (KTWAXE), in
// named steps: the checks that may refuse the graph before anything is drawn, then
// the layout, the scales, the room for tilted labels, the titles, the legend, the
// axes and the curves. draw_graph_display runs the checks before it begins a
// drawing, so that a refused graph touches no device.
#include "drawing/graph_drawing.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "drawing/colours.hpp"
#include "drawing/displays.hpp"
#include "drawing/graph_store.hpp"
#include "drawing/library_messages.hpp"
#include "drawing/library_state.hpp"
#include "drawing/text_escape.hpp"
#include "drawing/views.hpp"
#include "graphics/graphs/graph_module.hpp"
#include "graphics/kernel/attributes.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_routines.hpp"
#include "services/utility/text_trim.hpp"

namespace drawing {

KoltraGraphLayout& graph_layout() {
    static KoltraGraphLayout layout;
    return layout;
}

namespace {

KoltraGraphOptions& options() {
    return graph_state().options.at(static_cast<std::size_t>(library_state().selected_number));
}

std::string_view legend_of(std::int32_t record) {
    const KoltraGraphRecords& r = graph_state().records;
    if (record < 1 || record >= r.next_free || record > kMaxGraphRecords) return {};
    return services::trim_trailing(services::view_of(r.records[static_cast<std::size_t>(record)].legend));
}

}  // namespace

void refuse_curve(std::string_view word, std::int32_t slot) {
    KoltraCurveSlot& curve = options().curves.at(static_cast<std::size_t>(slot));
    MSGPUT(word);
    MSGINT(1, slot);
    const std::string_view legend = legend_of(curve.graph_record);
    if (!legend.empty()) message_append({"with legend:", legend});
    message_append({"will not be drawn."});
    MSGUSE(2);
    curve.legal = false;
}

}  // namespace drawing

using namespace drawing;

namespace {

// The module's undefined value: values at or above it are never drawn.
constexpr float kUndefined = 1.0e30f;

bool drawable(float v) { return std::isfinite(v) && std::fabs(v) < kUndefined; }

// The curve check of the graph kind (step 2 of the graph drawing).
void check_curves(KoltraGraphOptions& o, bool xy_graph) {
    for (std::int32_t k = 1; k <= o.curve_count; ++k) {
        KoltraCurveSlot& c = o.curves[static_cast<std::size_t>(k)];
        if (!c.legal) continue;
        const KoltraGraphRecord& r = graph_state().records.records.at(static_cast<std::size_t>(c.graph_record));
        const std::int32_t nx = KTGLEN(r.x_set);
        if (nx == 0) {
            MSGPUT("The length of the X vector is 0");
            refuse_curve("Graph number", k);
        } else if (xy_graph && nx != KTGLEN(r.y_set)) {
            message_line({"The length of the X and Y vector is not", "the same"});
            refuse_curve("Graph number", k);
        } else if (c.curve_type == 2 && nx == 1 && KTGLEN(r.a_set) == 0) {
            MSGPUT("A histogram of one value needs a bar width.");
            refuse_curve("Graph number", k);
        }
    }
}

// The length of a text without trailing blanks, as a real.
float length_of(std::span<const char> text) {
    return static_cast<float>(services::trimmed_length(services::view_of(text)));
}

// Writes the text (of the caller: escaped) at the window point.
void write_at(float x, float y, std::string_view text) {
    const std::string escaped = escaped_text(text);
    if (escaped.empty()) return;
    PNTC2(x, y, 0);
    TXTOUT(escaped, static_cast<std::int32_t>(escaped.size()));
}

// The labels of the current axis by its label format; x_axis true for the X axis
// (which gets the label positions of format 3).
void axis_labels(const KoltraAxisOptions& a, bool x_axis) {
    const bool log = a.logarithmic;
    switch (a.label_format) {
        case 0:
            if (log) GRLGDF();
            else GRLNDF();
            break;
        case 1:
            if (log) GRLGLB(1, 8, 0);
            else GRLNLB(1, 8, 0);
            break;
        case 2:
            if (log) GRLGLB(2, 8, 3);
            else GRLNLB(2, 8, 3);
            break;
        default:
            if (x_axis) GRLPOS("LAST", 1);
            if (log) GRLGLB(3, 8, 1);
            else GRLNLB(3, 8, 1);
            if (x_axis && !log) GRLPOS("BOTH", 1);
            break;
    }
}

void axis_grid(const KoltraAxisOptions& a, std::int32_t grid) {
    if (grid == 0) return;
    if (a.logarithmic) GRLGGR(9, grid);
    else GRLNGR(1, grid);
}

void axis_title(const KoltraAxisOptions& a) {
    const std::string title = escaped_text(services::view_of(a.title));
    GRAXTT(title, static_cast<std::int32_t>(title.size()));
}

}  // namespace

void KTWAXE(std::string_view axis, std::span<float, 2> limits, float& step, std::int32_t& status) {
    const char letter = axis.empty() ? ' ' : axis[0];
    if (letter != 'X' && letter != 'Y' && letter != 'Z') {
        message_line({"KTWAXE called with illegal AXIS value:", axis});
        MSGUSE(5);
        status = 1;
        return;
    }
    status = 0;
    const std::string name(1, letter);
    KoltraGraphOptions& o = options();
    const KoltraAxisOptions& a = o.axes[static_cast<std::size_t>(letter - 'X')];
    limits[0] = a.limits[0];
    limits[1] = a.limits[1];
    if (a.fixed_limits) {
        if (!drawable(limits[0]) || !drawable(limits[1])) {
            message_line({"The fixed limits on the", name, "axis are too large", "to be drawn."});
            MSGUSE(2);
            status = 1;
            return;
        }
        if (a.logarithmic) {
            if (limits[0] <= 0.0f || limits[1] <= 0.0f) {
                message_line({"The fixed limits on the", name, "axis are not", "both positive. Please change the limits or",
                              "select a linear axis."});
                MSGUSE(2);
                status = 1;
                return;
            }
            // A reversed axis runs from the larger decade down.
            step = limits[0] > limits[1] ? -1.0f : 1.0f;
            limits[0] = std::log10(limits[0]);
            limits[1] = std::log10(limits[1]);
        } else if (a.limits[2] > 0.0f) {
            step = a.limits[2];
        } else {
            message_line({"The step between ticks on the", name, "axis is not",
                          "positive. A default value has been used."});
            MSGUSE(2);
            step = (limits[1] - limits[0]) * 0.1f;
        }
    } else {
        bool counted = false;
        float lo = 0.0f, hi = 0.0f;
        for (std::int32_t k = 1; k <= o.curve_count; ++k) {
            KoltraCurveSlot& c = o.curves[static_cast<std::size_t>(k)];
            if (!c.legal) continue;
            float mn = 0.0f, mx = 0.0f;
            std::int32_t st = 0;
            KTGRNG(name, c.graph_record, mn, mx, st);
            if (st != 0) {
                message_line({"Internal storage confusion. Cannot find ID", "for", name, "vector in graph number"});
                MSGINT(1, k);
                MSGUSE(5);
                status = 1;
                return;
            }
            if (!drawable(mn) || !drawable(mx)) {
                message_line({"One or more values on the", name, "axis is not", "finite or too large."});
                refuse_curve("Graph number", k);
                continue;
            }
            if (a.logarithmic && mn <= 0.0f) {
                message_line({"One or more values on the", name, "axis is 0 or", "negative."});
                refuse_curve("Graph number", k);
                continue;
            }
            lo = counted ? std::min(lo, mn) : mn;
            hi = counted ? std::max(hi, mx) : mx;
            counted = true;
        }
        if (counted) {
            limits[0] = lo;
            limits[1] = hi;
        }
        if (a.logarithmic) {
            if (limits[0] > 0.0f) limits[0] = std::log10(limits[0]);
            if (limits[1] > 0.0f) limits[1] = std::log10(limits[1]);
            step = 1.0f;
        } else {
            step = (limits[1] - limits[0]) * 0.1f;
        }
    }
    if (limits[0] == limits[1]) {
        const float v = limits[0];
        if (v < 0.0f) limits[0] = 1.5f * v, limits[1] = 0.75f * v;
        else if (v > 0.0f) limits[0] = 0.5f * v, limits[1] = 1.5f * v;
        else limits[0] = -1.0f, limits[1] = 1.0f;
        message_line({"The", name, "values are all identical.", "Using axis limits: "});
        MSILFT(1, limits[0], "Pretty", 0);
        MSILFT(1, limits[1], "Pretty", 0);
        MSGUSE(1);
    }
    // A fixed axis needs a step of the sign of its range: equal limits widened above
    // kept a step of 0, and a stored step may point against a reversed range.
    if (a.fixed_limits && !(step * (limits[1] - limits[0]) > 0.0f)) step = (limits[1] - limits[0]) * 0.1f;
}

namespace {

// What KTDGRA works out for one drawing of the selected graph display; it lives only
// during the call (the legend anchor is kept in graph_layout() for KTDCUR).
struct GraphPage {
    KoltraDisplay* display = nullptr;
    KoltraGraphOptions* options = nullptr;
    std::int32_t foreground = 0;  // the library's default colour
    float saved_size = 1.0f;      // the display's character-size factor on entry
    bool surface = false, contour = false, pie = false, xy_graph = false;
    std::array<std::array<float, 2>, 3> limits{};  // of the X, Y and Z axes (KTWAXE)
    std::array<float, 3> steps{};
    float wl = 0.0f, wr = 0.0f, wb = 0.0f, wt = 0.0f;  // the display window
    float w = 0.0f, h = 0.0f;                          // the character width and height
    std::int32_t n = 0;                                // legend lines
    float t = 0.0f, u = 0.0f;                          // legend width, plot-text width
    std::vector<std::string> titles;                   // the page titles, centred
    std::size_t v = 0;                                 // the longest title's length
    float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;  // the plot area
    float title_y = 0.0f;                              // y of the first title line
    float x_space = 0.0f;                              // room kept for the X title
    std::int32_t position = 0;                         // legend: 3 below, 4 right, 0 none
    float layout_size = 1.0f;                          // the character size the layout settled on
    float x_label_room = 0.0f;                         // the bottom raised for tilted X labels
    float y_label_room = 0.0f;                         // the left edge moved for tilted Y labels

    std::int32_t axis_count() const { return surface ? 3 : 2; }
};

// The graph kind from the curve type of slot 1.
void classify(GraphPage& p) {
    const KoltraGraphOptions& o = *p.options;
    const std::int32_t kind = o.curve_count >= 1 ? o.curves[1].curve_type : 1;
    p.surface = kind == 11;
    p.contour = kind == 12;
    p.pie = kind == 5;
    p.xy_graph = !p.surface && !p.contour && !p.pie;
}

// The axis limits of every axis the graph has; false when one of them refuses it.
bool work_out_limits(GraphPage& p) {
    if (p.pie) return true;
    static constexpr std::array<std::string_view, 3> kAxes = {"X", "Y", "Z"};
    for (std::size_t k = 0; k < static_cast<std::size_t>(p.axis_count()); ++k) {
        std::int32_t st = 0;
        KTWAXE(kAxes[k], p.limits[k], p.steps[k], st);
        if (st != 0) return false;
    }
    return true;
}

// Whether a curve is left to draw; the refusal message when none is.
bool any_legal_curve(const KoltraGraphOptions& o) {
    for (std::int32_t k = 1; k <= o.curve_count; ++k)
        if (o.curves[static_cast<std::size_t>(k)].legal) return true;
    message_line({"There is no graph with legal data.", "No display has been performed."});
    MSGUSE(2);
    return false;
}

// Legend lines, legend width and plot-text width (x/y graphs only).
void size_legend(GraphPage& p) {
    if (!p.xy_graph) return;
    const KoltraGraphOptions& o = *p.options;
    if (length_of(o.line_title) > 0.0f) {
        p.n = 1;
        p.t = length_of(o.line_title) * p.w;
    }
    for (std::int32_t k = 1; k <= o.curve_count; ++k) {
        const KoltraCurveSlot& c = o.curves[static_cast<std::size_t>(k)];
        const float l = static_cast<float>(legend_of(c.graph_record).size());
        if (!c.legal || l == 0.0f) continue;
        ++p.n;
        p.t = std::max(p.t, (l + 4.0f) * p.w);
    }
    for (std::int32_t k = 1; k <= o.plot_text_count; ++k)
        p.u = std::max(p.u, length_of(o.plot_texts[static_cast<std::size_t>(k)]) * p.w);
}

// The non-blank page titles, each centred in the width of the longest.
void collect_titles(GraphPage& p) {
    const KoltraLibraryState& s = library_state();
    for (std::int32_t k = 1; k <= kUserTitles; ++k) {
        const std::string_view title = services::trim_trailing(services::view_of(s.user_titles[static_cast<std::size_t>(k)]));
        if (title.empty()) continue;
        p.titles.emplace_back(title);
        p.v = std::max(p.v, title.size());
    }
    for (std::string& title : p.titles) {
        title.resize(p.v, ' ');
        TXTADJ(title, "Center");
    }
}

// The room the page titles take below the window top, in character heights.
float title_room(const GraphPage& p) {
    return p.titles.empty() ? 0.0f : 1.25f * (static_cast<float>(p.titles.size()) + 1.5f);
}

// The plot area of a page of pies: the window less a margin, and the titles.
void lay_out_pies(GraphPage& p) {
    p.left = p.wl + 2.0f * p.w;
    p.right = p.wr - 2.0f * p.w;
    p.bottom = p.wb + p.h;
    p.top = p.wt - p.h - title_room(p) * p.h;
    p.title_y = p.wt - 2.0f * p.h;
}

// One attempt of the layout of an x/y, contour or surface graph at the current
// character size: places the X and the Y axis on the page; false when the plot area
// does not fit the window.
bool place_axes(GraphPage& p) {
    const KoltraGraphOptions& o = *p.options;
    const bool adjust = o.adjust_mode == 1;
    const bool x_title_blank = length_of(o.axes[0].title) == 0.0f;
    const bool y_title_blank = length_of(o.axes[1].title) == 0.0f;
    const float texts = static_cast<float>(std::max(o.plot_text_count, p.n));
    const float w = p.w, h = p.h;
    p.left = p.wl + ((adjust && y_title_blank) ? 2.0f : 4.0f) * h;
    p.right = p.wr - 5.0f * w;
    if (p.position == 4) p.right = adjust ? p.wr - 5.0f * w - std::max(p.t, p.u) - 4.0f * w : p.wr - 26.0f * w;
    if (!(p.right > p.left)) return false;
    GRAXPS(p.left, p.right, 1);
    p.top = p.wt - 2.0f * h;
    p.title_y = p.top - h;
    p.top -= title_room(p) * h;
    if (!adjust || !x_title_blank) {
        p.x_space = h;
        p.bottom = p.wb + 3.0f * h;
        if (p.position == 3) p.bottom += adjust ? (texts + 2.0f) * h : 9.0f * h;
    } else {
        p.x_space = 0.0f;
        p.bottom = p.wb + 2.0f * h;
        if (p.position == 3) p.bottom += (texts + 2.0f) * h;
    }
    if (!(p.bottom < p.top)) return false;
    GRAXPS(p.bottom, p.top, 2);
    return true;
}

// The layout loop: the axes placed, the character size shrunk by 0.8 while the plot
// area does not fit (at most 10 times). False (messages issued, the saved size back)
// when it never fits.
bool lay_out_axes(GraphPage& p) {
    const KoltraGraphOptions& o = *p.options;
    if (p.n > 0 || o.plot_text_count > 0) p.position = (p.n > 7 || o.plot_text_count > 8) ? 4 : 3;
    for (std::int32_t attempt = 0;; ++attempt) {
        if (place_axes(p)) break;
        if (attempt == 0) {
            message_line({"Viewport is too small -", "adjusting character size."});
            MSGUSE(1);
        }
        if (attempt == 10) {
            message_line({"Viewport is too small -", "adjustment of character size failed."});
            MSGUSE(2);
            KTSCHS("ABSOLUTE", p.saved_size);
            return false;
        }
        KTSCHS("ABSOLUTE", p.display->character_size_factor * 0.8f);
        const KoltraCharacterSize size = character_size();
        p.w = size.width;
        p.h = size.height;
        p.t *= 0.8f;
        p.u *= 0.8f;
    }
    p.layout_size = p.display->character_size_factor;
    return true;
}

// The scale of each axis: fixed, logarithmic or automatic limits.
void scale_axes(GraphPage& p) {
    for (std::int32_t k = 0; k < p.axis_count(); ++k) {
        const KoltraAxisOptions& a = p.options->axes[static_cast<std::size_t>(k)];
        std::array<float, 2>& lim = p.limits[static_cast<std::size_t>(k)];
        if (a.fixed_limits) GRAXFX(lim[0], lim[1], p.steps[static_cast<std::size_t>(k)], k + 1);
        else if (a.logarithmic) GRAXLG(lim, 2, k + 1);
        else GRAXAU(lim, 2, k + 1);
    }
}

// How much further than upright labels the labels of the axis (0 X, 1 Y) reach
// from it as the axes are placed now: measured by the graph module, nothing drawn.
float extra_label_room(const GraphPage& p, std::int32_t k) {
    const graphs::LabelRoom room;
    GRAXDR(-1, k + 1);
    axis_labels(p.options->axes[static_cast<std::size_t>(k)], k == 0);
    return room.beyond_upright();
}

// The layout's margins keep room for upright labels and the axis title beyond them.
// Labels that the graph module tilts (too long for their tick spacing) reach further,
// and would push the title off the page: the plot area gives them that room, the
// bottom raised for the X labels and the left edge moved for the Y labels, and the
// axes are placed again; the room only grows, so this ends when it stops growing
// (a shorter axis may tilt the labels of the other one). A plot area that would
// vanish keeps the layout as it is.
void make_room_for_labels(GraphPage& p) {
    const float bottom = p.bottom, left = p.left;
    for (std::int32_t pass = 0; pass < 4; ++pass) {
        const float x_room = std::max(p.x_label_room, extra_label_room(p, 0));
        const float y_room = std::max(p.y_label_room, extra_label_room(p, 1));
        if (x_room == p.x_label_room && y_room == p.y_label_room) return;
        if (!(bottom + x_room < p.top) || !(left + y_room < p.right)) return;
        p.x_label_room = x_room;
        p.y_label_room = y_room;
        p.bottom = bottom + x_room;
        p.left = left + y_room;
        GRAXPS(p.left, p.right, 1);
        GRAXPS(p.bottom, p.top, 2);
    }
}

// Whether every axis of a surface has an extent; the message when one has none.
bool surface_has_extent(const GraphPage& p) {
    static constexpr std::array<std::string_view, 3> kNames = {"X", "Y", "Z"};
    for (std::size_t k = 0; k < 3; ++k) {
        if (std::fabs(p.limits[k][1] - p.limits[k][0]) != 0.0f) continue;
        message_line({"Upper and lower bound on the", kNames[k], "axsis is the",
                      "same point. Surface plot is therefore not", "possible"});
        MSGUSE(1);
        return false;
    }
    return true;
}

// The 3-D scales and view of a surface; false (message issued) when one of its
// axes has no extent.
bool set_surface_view(const GraphPage& p) {
    if (!surface_has_extent(p)) return false;
    const float dx = std::fabs(p.limits[0][1] - p.limits[0][0]);
    const float dy = std::fabs(p.limits[1][1] - p.limits[1][0]);
    const float dz = std::fabs(p.limits[2][1] - p.limits[2][0]);
    GR3DSC(dx / dy, 2);
    GR3DSC(0.5f * dx / dz, 3);
    GR3DVW(50.0f, 40.0f, 1.0f / (5.0f * std::sqrt(dx * dx + dy * dy + dz * dz)));
    return true;
}

// The page titles, a quarter larger than the layout's characters.
void write_titles(const GraphPage& p) {
    if (p.titles.empty()) return;
    KTSCHS("RELATIVE", 1.25f);
    const KoltraCharacterSize large = character_size();
    float y = p.title_y;
    for (const std::string& title : p.titles) {
        write_at(0.5f - 0.5f * large.width * static_cast<float>(p.v), y, title);
        y -= large.height;
    }
    KTSCHS("ABSOLUTE", p.layout_size);
}

// Every legal pie of the page in its cell of the plot area.
void draw_pies(const GraphPage& p) {
    const KoltraGraphOptions& o = *p.options;
    for (std::int32_t k = 1; k <= o.curve_count; ++k) {
        const KoltraCurveSlot& c = o.curves[static_cast<std::size_t>(k)];
        if (!c.legal || c.curve_type != 5) continue;
        std::int32_t st = 0;
        KTWPIE(c.graph_record, p.left, p.right, p.top, p.bottom, st);
    }
}

// The legend anchor, the line title and the boxed plot texts.
void place_legend(const GraphPage& p) {
    const KoltraGraphOptions& o = *p.options;
    const float w = p.w, h = p.h;
    KoltraGraphLayout& g = graph_layout();
    g.window_bottom = p.wb;
    if (p.position == 4) {
        g.anchor_x = p.right + 3.0f * w;
        g.anchor_y = p.top - h;
    } else {
        g.anchor_x = p.wl + 3.0f * w;
        g.anchor_y = p.bottom - p.x_label_room - 3.5f * h - p.x_space;
    }
    if (p.position == 0) return;
    write_at(g.anchor_x, g.anchor_y, services::view_of(o.line_title));
    if (o.plot_text_count == 0) return;
    float x = g.anchor_x, y = g.anchor_y;
    if (p.position == 4) {
        if (p.n >= 1) y = g.anchor_y - static_cast<float>(p.n + 1) * 1.1f * h;
    } else {
        x = p.wr - p.u - 3.0f * w;
    }
    GRRECT(x - w, x + p.u + w, y - (static_cast<float>(o.plot_text_count) - 0.5f) * h, y + h, 1);
    for (std::int32_t k = 1; k <= o.plot_text_count; ++k) {
        write_at(x, y, services::view_of(o.plot_texts[static_cast<std::size_t>(k)]));
        y -= h;
    }
}

// The axes with their labels, grids and titles.
void draw_axes(const GraphPage& p) {
    const KoltraGraphOptions& o = *p.options;
    KTWSCO(0, p.foreground);
    const std::int32_t grid = p.surface ? 0 : o.grid_option;
    for (std::int32_t k = 0; k < p.axis_count(); ++k) {
        const KoltraAxisOptions& a = o.axes[static_cast<std::size_t>(k)];
        if (p.surface) {
            GR3DAX(k + 1);
        } else {
            KTSCHS("RELATIVE", 1.0f);
            GRAXDR(1, k + 1);
        }
        // The labels read along their axis, as the layout's margins reserve for them.
        axis_labels(a, k == 0);
        axis_grid(a, grid);
        KTSCHS("ABSOLUTE", p.layout_size);
        axis_title(a);
    }
}

// Every legal curve in slot order.
void draw_curves(const KoltraGraphOptions& o) {
    for (std::int32_t k = 1; k <= o.curve_count; ++k) {
        const KoltraCurveSlot& c = o.curves[static_cast<std::size_t>(k)];
        if (!c.legal) continue;
        std::int32_t st = 0;
        KTDCUR(c.graph_record, st);
    }
}

// The box round the legend lines.
void frame_legend(const GraphPage& p) {
    KTWSCO(0, p.foreground);
    if (p.n == 0) return;
    const KoltraGraphLayout& g = graph_layout();
    GRRECT(g.anchor_x - p.w, g.anchor_x + p.t + p.w,
           g.anchor_y - (static_cast<float>(p.n) - 0.5f) * 1.05f * p.h, g.anchor_y + p.h, 1);
}

// The page of the selected graph display, before anything is worked out.
GraphPage page_of_selected_display() {
    GraphPage p;
    p.display = selected_display();
    p.options = &options();
    p.foreground = colours().table.foreground;
    return p;
}

// The checks that refuse a graph before anything is drawn (messages issued): the
// curves, the axis limits and a curve left to draw.
bool graph_passes_checks(GraphPage& p) {
    classify(p);
    check_curves(*p.options, p.xy_graph);
    return work_out_limits(p) && any_legal_curve(*p.options);
}

// Draws the checked graph into the display being drawn: status 0, or 1 when the
// layout does not fit or a surface has no extent.
void draw_checked_graph(GraphPage& p, std::int32_t& status) {
    status = 0;
    KTWSCO(0, p.foreground);
    TXATRB(p.display->text_font);
    p.saved_size = p.display->character_size_factor;

    const std::array<float, 6>& win = display_table().active_window;
    p.wl = win[0], p.wr = win[1], p.wb = win[2], p.wt = win[3];
    const KoltraCharacterSize size = character_size();
    p.w = size.width;
    p.h = size.height;
    size_legend(p);
    collect_titles(p);
    p.layout_size = p.display->character_size_factor;

    if (p.pie) {
        lay_out_pies(p);
        write_titles(p);
        draw_pies(p);
        KTWSCO(0, p.foreground);
        return;
    }
    if (!lay_out_axes(p)) {
        status = 1;
        return;
    }
    scale_axes(p);
    if (!p.surface) make_room_for_labels(p);
    if (p.surface && !set_surface_view(p)) {
        status = 1;
        return;
    }
    write_titles(p);
    place_legend(p);
    draw_axes(p);
    draw_curves(*p.options);
    frame_legend(p);
}

}  // namespace

bool drawing::drawing_is_open() { return library_state().drawing_state >= 0; }

void drawing::draw_graph_display(std::int32_t& status, const std::function<void()>& while_drawn) {
    if (drawing_is_open()) {
        if (while_drawn) while_drawn();
        return KTDGRA(status);
    }
    status = 3;
    if (KTWCHK("Selected GRA", false, true, "KTDGRA")) return;
    GraphPage p = page_of_selected_display();
    if (!graph_passes_checks(p) || (p.surface && !surface_has_extent(p))) {
        status = 1;
        return;
    }
    const std::string name(services::trim_trailing(services::view_of(p.display->name)));
    std::int32_t st = 0;
    KTBDRW(st);
    if (st != 0) {
        status = -1;
        return;
    }
    KTBDIS("GRAPH", name, st);
    if (st != 0) {
        KTEDRW(st);
        status = -1;
        return;
    }
    if (while_drawn) while_drawn();
    draw_checked_graph(p, status);
}

void KTDGRA(std::int32_t& status) {
    status = 3;
    if (KTWCHK("Drawing GRA", false, true, "KTDGRA")) return;
    GraphPage p = page_of_selected_display();
    if (!graph_passes_checks(p)) {
        status = 1;
        return;
    }
    draw_checked_graph(p, status);
}
