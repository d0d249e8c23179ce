// drawing/graph_drawing.cpp
//
// The layout and axes of a graph display (KTDGRA) and its axis limits (KTWAXE).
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

void KTDGRA(std::int32_t& status) {
    status = 3;
    if (KTWCHK("Drawing GRA", false, true, "KTDGRA")) return;
    status = 0;
    KoltraLibraryState& s = library_state();
    KoltraDisplay& d = *selected_display();
    KoltraGraphOptions& o = options();
    const std::int32_t foreground = colours().table.foreground;
    KTWSCO(0, foreground);
    TXATRB(d.text_font);
    const float saved_size = d.character_size_factor;

    const std::int32_t kind = o.curve_count >= 1 ? o.curves[1].curve_type : 1;
    const bool surface = kind == 11, contour = kind == 12, pie = kind == 5;
    const bool xy_graph = !surface && !contour && !pie;
    check_curves(o, xy_graph);

    std::array<std::array<float, 2>, 3> limits{};
    std::array<float, 3> steps{};
    if (!pie) {
        const std::int32_t axes = surface ? 3 : 2;
        static constexpr std::array<std::string_view, 3> kAxes = {"X", "Y", "Z"};
        for (std::int32_t k = 0; k < axes; ++k) {
            std::int32_t st = 0;
            KTWAXE(kAxes[static_cast<std::size_t>(k)], limits[static_cast<std::size_t>(k)], steps[static_cast<std::size_t>(k)], st);
            if (st != 0) {
                status = 1;
                return;
            }
        }
    }
    bool any_legal = false;
    for (std::int32_t k = 1; k <= o.curve_count; ++k) any_legal = any_legal || o.curves[static_cast<std::size_t>(k)].legal;
    if (!any_legal) {
        message_line({"There is no graph with legal data.", "No display has been performed."});
        MSGUSE(2);
        status = 1;
        return;
    }

    const std::array<float, 6>& win = display_table().active_window;
    const float wl = win[0], wr = win[1], wb = win[2], wt = win[3];
    KoltraCharacterSize size = character_size();
    float w = size.width, h = size.height;

    // Legend lines, legend width and plot-text width.
    std::int32_t n = 0;
    float t = 0.0f, u = 0.0f;
    if (xy_graph) {
        if (length_of(o.line_title) > 0.0f) {
            n = 1;
            t = length_of(o.line_title) * w;
        }
        for (std::int32_t k = 1; k <= o.curve_count; ++k) {
            const KoltraCurveSlot& c = o.curves[static_cast<std::size_t>(k)];
            const float l = static_cast<float>(legend_of(c.graph_record).size());
            if (!c.legal || l == 0.0f) continue;
            ++n;
            t = std::max(t, (l + 4.0f) * w);
        }
        for (std::int32_t k = 1; k <= o.plot_text_count; ++k)
            u = std::max(u, length_of(o.plot_texts[static_cast<std::size_t>(k)]) * w);
    }

    // The page titles, each centred in the width of the longest.
    std::vector<std::string> titles;
    std::size_t v = 0;
    for (std::int32_t k = 1; k <= kUserTitles; ++k) {
        const std::string_view title = services::trim_trailing(services::view_of(s.user_titles[static_cast<std::size_t>(k)]));
        if (title.empty()) continue;
        titles.emplace_back(title);
        v = std::max(v, title.size());
    }
    for (std::string& title : titles) {
        title.resize(v, ' ');
        TXTADJ(title, "Center");
    }
    const float l = static_cast<float>(titles.size());

    float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f, title_y = 0.0f, x_space = 0.0f;
    std::int32_t position = 0;  // legend: 3 below, 4 right, 0 none
    float layout_size = d.character_size_factor;
    if (pie) {
        left = wl + 2.0f * w;
        right = wr - 2.0f * w;
        bottom = wb + h;
        top = wt - h;
        title_y = wt - 2.0f * h;
        if (!titles.empty()) top -= 1.25f * (l + 1.5f) * h;
    } else {
        if (n > 0 || o.plot_text_count > 0) position = (n > 7 || o.plot_text_count > 8) ? 4 : 3;
        const bool adjust = o.adjust_mode == 1;
        const bool x_title_blank = length_of(o.axes[0].title) == 0.0f;
        const bool y_title_blank = length_of(o.axes[1].title) == 0.0f;
        const float texts = static_cast<float>(std::max(o.plot_text_count, n));
        for (std::int32_t attempt = 0;; ++attempt) {
            left = wl + ((adjust && y_title_blank) ? 2.0f : 4.0f) * h;
            right = wr - 5.0f * w;
            if (position == 4) right = adjust ? wr - 5.0f * w - std::max(t, u) - 4.0f * w : wr - 26.0f * w;
            bool fits = right > left;
            if (fits) {
                GRAXPS(left, right, 1);
                top = wt - 2.0f * h;
                title_y = top - h;
                if (!titles.empty()) top -= 1.25f * (l + 1.5f) * h;
                if (!adjust || !x_title_blank) {
                    x_space = h;
                    bottom = wb + 3.0f * h;
                    if (position == 3) bottom += adjust ? (texts + 2.0f) * h : 9.0f * h;
                } else {
                    x_space = 0.0f;
                    bottom = wb + 2.0f * h;
                    if (position == 3) bottom += (texts + 2.0f) * h;
                }
                fits = bottom < top;
                if (fits) {
                    GRAXPS(bottom, top, 2);
                    break;
                }
            }
            if (attempt == 0) {
                message_line({"Viewport is too small -", "adjusting character size."});
                MSGUSE(1);
            }
            if (attempt == 10) {
                message_line({"Viewport is too small -", "adjustment of character size failed."});
                MSGUSE(2);
                KTSCHS("ABSOLUTE", saved_size);
                status = 1;
                return;
            }
            KTSCHS("ABSOLUTE", d.character_size_factor * 0.8f);
            size = character_size();
            w = size.width;
            h = size.height;
            t *= 0.8f;
            u *= 0.8f;
        }
        layout_size = d.character_size_factor;

        for (std::int32_t k = 0; k < (surface ? 3 : 2); ++k) {
            const KoltraAxisOptions& a = o.axes[static_cast<std::size_t>(k)];
            std::array<float, 2>& lim = limits[static_cast<std::size_t>(k)];
            if (a.fixed_limits) GRAXFX(lim[0], lim[1], steps[static_cast<std::size_t>(k)], k + 1);
            else if (a.logarithmic) GRAXLG(lim, 2, k + 1);
            else GRAXAU(lim, 2, k + 1);
        }
        if (surface) {
            const float dx = std::fabs(limits[0][1] - limits[0][0]);
            const float dy = std::fabs(limits[1][1] - limits[1][0]);
            const float dz = std::fabs(limits[2][1] - limits[2][0]);
            static constexpr std::array<std::string_view, 3> kNames = {"X", "Y", "Z"};
            const std::array<float, 3> ranges = {dx, dy, dz};
            for (std::size_t k = 0; k < 3; ++k) {
                if (ranges[k] != 0.0f) continue;
                message_line({"Upper and lower bound on the", kNames[k], "axsis is the",
                              "same point. Surface plot is therefore not", "possible"});
                MSGUSE(1);
                status = 1;
                return;
            }
            GR3DSC(dx / dy, 2);
            GR3DSC(0.5f * dx / dz, 3);
            GR3DVW(50.0f, 40.0f, 1.0f / (5.0f * std::sqrt(dx * dx + dy * dy + dz * dz)));
        }
    }

    // Page titles, a quarter larger.
    if (!titles.empty()) {
        KTSCHS("RELATIVE", 1.25f);
        const KoltraCharacterSize large = character_size();
        float y = title_y;
        for (const std::string& title : titles) {
            write_at(0.5f - 0.5f * large.width * static_cast<float>(v), y, title);
            y -= large.height;
        }
        KTSCHS("ABSOLUTE", layout_size);
    }

    if (pie) {
        for (std::int32_t k = 1; k <= o.curve_count; ++k) {
            const KoltraCurveSlot& c = o.curves[static_cast<std::size_t>(k)];
            if (!c.legal || c.curve_type != 5) continue;
            std::int32_t st = 0;
            KTWPIE(c.graph_record, left, right, top, bottom, st);
        }
        KTWSCO(0, foreground);
        return;
    }

    // The legend anchor, the line title and the plot texts.
    KoltraGraphLayout& g = graph_layout();
    g.window_bottom = wb;
    if (position == 4) {
        g.anchor_x = right + 3.0f * w;
        g.anchor_y = top - h;
    } else {
        g.anchor_x = wl + 3.0f * w;
        g.anchor_y = bottom - 3.5f * h - x_space;
    }
    if (position != 0) {
        write_at(g.anchor_x, g.anchor_y, services::view_of(o.line_title));
        if (o.plot_text_count > 0) {
            float x = g.anchor_x, y = g.anchor_y;
            if (position == 4) {
                if (n >= 1) y = g.anchor_y - static_cast<float>(n + 1) * 1.1f * h;
            } else {
                x = wr - u - 3.0f * w;
            }
            GRRECT(x - w, x + u + w, y - (static_cast<float>(o.plot_text_count) - 0.5f) * h, y + h, 1);
            for (std::int32_t k = 1; k <= o.plot_text_count; ++k) {
                write_at(x, y, services::view_of(o.plot_texts[static_cast<std::size_t>(k)]));
                y -= h;
            }
        }
    }

    // The axes with their labels, grids and titles.
    KTWSCO(0, foreground);
    const std::int32_t grid = surface ? 0 : o.grid_option;
    for (std::int32_t k = 0; k < (surface ? 3 : 2); ++k) {
        const KoltraAxisOptions& a = o.axes[static_cast<std::size_t>(k)];
        if (surface) {
            GR3DAX(k + 1);
        } else {
            KTSCHS("RELATIVE", 1.0f);
            GRAXDR(1, k + 1);
        }
        // The labels read along their axis, as the layout's margins reserve for them.
        axis_labels(a, k == 0);
        axis_grid(a, grid);
        KTSCHS("ABSOLUTE", layout_size);
        axis_title(a);
    }

    for (std::int32_t k = 1; k <= o.curve_count; ++k) {
        const KoltraCurveSlot& c = o.curves[static_cast<std::size_t>(k)];
        if (!c.legal) continue;
        std::int32_t st = 0;
        KTDCUR(c.graph_record, st);
    }

    KTWSCO(0, foreground);
    if (n > 0) {
        GRRECT(g.anchor_x - w, g.anchor_x + t + w, g.anchor_y - (static_cast<float>(n) - 0.5f) * 1.05f * h,
               g.anchor_y + h, 1);
    }
    status = 0;
}
