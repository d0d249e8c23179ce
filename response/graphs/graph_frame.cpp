// response/graphs/graph_frame.cpp
//
// The shared frame of the response-statistics graphs and the drawing library's side
// of their graph interface.
#include "response/graphs/graph_frame.hpp"

#include <algorithm>
#include <numeric>

#include "drawing/displays.hpp"
#include "drawing/graph_drawing.hpp"
#include "drawing/graph_store.hpp"
#include "drawing/text_escape.hpp"
#include "environment/library/sorting_and_waves.hpp"
#include "platform/edits/fortran_edits.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_routines.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/settings/settings_access.hpp"

namespace response_graphs {

namespace {

// Returns exactly length characters: longer text is cut, shorter text is filled with blanks. "Fn"
// at length 4 gives "Fn" and two blanks. The title methods below need this because they hand the
// library a text field of the fixed label length.
std::string padded(std::string_view text, std::size_t length) {
    std::string t(text.substr(0, std::min(text.size(), length)));
    t.resize(length, ' ');
    return t;
}

// The drawing library itself.
class LibraryGraph final : public GraphInterface {
public:
    std::int32_t add_data_set(std::span<const float> values, std::int32_t& identifier) override {
        std::int32_t st = 0;
        // Preset so that the caller sees -1 unless KTGADD assigns an identifier.
        identifier = -1;
        KTGADD(identifier, static_cast<std::int32_t>(values.size()), values, st);
        return st;
    }
    // A z_set of -1 stands for a curve without a third data set; GraphCurves::add passes it when
    // its z is empty.
    std::int32_t make_curve(std::int32_t x_set, std::int32_t y_set, std::int32_t z_set, std::string_view label,
                            std::int32_t& record) override {
        std::int32_t st = 0;
        KTGLAB(x_set, y_set, z_set, -1, label, record, st);
        return st;
    }
    std::int32_t add_curve(std::int32_t record, std::string_view curve_type) override {
        std::int32_t st = 0;
        KTOCUR("ADD", record, curve_type, st);
        return st;
    }
    void put_axis_title(std::string_view axis, std::string_view title) override {
        std::string t = padded(title, kLabelLength);
        KTOATI("PUT", axis, t);
    }
    void put_title_line(std::int32_t line, std::string_view text) override {
        std::string t = padded(text, kLabelLength);
        KTOTIT("PUT", line, t);
    }
    std::string title_line(std::int32_t line) override {
        // The library gets a blank field of full label length to write into. The trailing blanks
        // are trimmed afterwards, so a blank title line comes back as an empty string.
        std::string t(kLabelLength, ' ');
        KTOTIT("GET", line, t);
        return std::string(services::trim_trailing(t));
    }
    void put_legend_title(std::string_view text) override {
        std::string t = padded(text, kLabelLength);
        KTOLTI("PUT", t);
    }
    AxisLimits axis_limits(std::string_view axis) override {
        AxisLimits l;
        KTOALM("GET", axis, l.fixed, l.low, l.high, l.step);
        return l;
    }
    void put_axis_limits(std::string_view axis, const AxisLimits& limits) override {
        // KTOALM serves both GET and PUT through the same modifiable arguments, so the caller's
        // const limits are copied first.
        AxisLimits l = limits;
        KTOALM("PUT", axis, l.fixed, l.low, l.high, l.step);
    }
    void put_plot_texts(std::span<const std::string> lines) override {
        std::vector<std::string> texts(lines.begin(), lines.end());
        auto n = static_cast<std::int32_t>(texts.size());
        KTOPTX("PUT", n, texts);
    }
    void put_contour_levels(float low, float high, float step) override { KTOCON("PUT", low, high, step); }
    void put_adjust(std::string_view mode) override {
        std::string m(mode);
        KTOGAD("PUT", m);
    }
    std::int32_t set_viewport(std::string_view display, const std::array<float, 4>& viewport) override {
        std::int32_t st = 0;
        KTSVPT("GRAPH", display, viewport, st);
        return st;
    }
    // Before the drawing has begun there is no display to end, and a display to
    // begin is only selected: the drawing and its display begin when the first
    // graph is drawn (draw).
    std::int32_t end_display() override {
        if (!drawing::drawing_is_open()) return 0;
        std::int32_t st = 0;
        KTEDIS(st);
        return st;
    }
    std::int32_t initiate_display(std::string_view display) override {
        std::int32_t st = 0;
        KTIDIS("GRAPH", display, st);
        return st;
    }
    std::int32_t begin_display(std::string_view display) override {
        std::int32_t st = 0;
        if (drawing::drawing_is_open()) KTBDIS("GRAPH", display, st);
        else KTSDIS("GRAPH", display, st);
        return st;
    }
    std::int32_t draw() override {
        std::int32_t st = 0;
        drawing::draw_graph_display(st);
        return st;
    }
};

// The frame's one state: the interface the graph routines use.
struct GraphFrameState {
    LibraryGraph library;
    // Not owned. Null means that the library member above is in use.
    GraphInterface* bound = nullptr;
};

// A function-local static is built at the first call, so the state exists whenever a graph routine
// first asks for it, whatever the start-up order.
GraphFrameState& frame_state() {
    static GraphFrameState state;
    return state;
}

}  // namespace

// Callers here ask again at each use, so a new binding takes effect from their next call. A
// reference kept across bind_graph_interface would still point to the former interface.
GraphInterface& graph_interface() {
    GraphFrameState& s = frame_state();
    return s.bound != nullptr ? *s.bound : s.library;
}

// Returns the binding it replaces, null if the library was in use; passing that value back
// restores the earlier state. The caller keeps ownership, and the object must live as long as it
// is bound.
GraphInterface* bind_graph_interface(GraphInterface* graph) {
    GraphFrameState& s = frame_state();
    GraphInterface* before = s.bound;
    s.bound = graph;
    return before;
}

// The count is limited to 0..kMaxFroudes and then to the values present: a count of 5 with two
// values takes two. With nothing to take, the list still holds the single value 0.0, so a loop
// over it runs once; given is set only when values were really taken.
FroudeList froude_list(std::int32_t count, std::span<const float> values) {
    FroudeList list;
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(std::clamp(count, 0, kMaxFroudes)), values.size());
    if (n == 0) {
        list.values = {0.0f};
        return list;
    }
    list.values.assign(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n));
    list.given = true;
    return list;
}

// With no bodies chosen, visit runs once with an empty name, which LabelText::body and
// message_in_body treat as "no body to mention". Otherwise RSBDIR is called for each name before
// its visit; a body it rejects is reported and skipped, and the remaining ones are still visited.
void for_each_body(std::int32_t count, std::span<const std::string> bodies,
                   const std::function<void(std::string_view body)>& visit) {
    if (count <= 0) {
        visit({});
        return;
    }
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(count), bodies.size());
    for (std::size_t k = 0; k < n; ++k) {
        const std::string_view name = services::trim_trailing(bodies[k]);
        std::int32_t st = 0;
        RSBDIR(name, st);
        if (st != 0) {
            MSGPUT("Cannot find a body named:");
            MSGADD(1, name);
            MSGUSE(1);
            continue;
        }
        visit(name);
    }
}

// The cut comes after each append, so the text never exceeds length_ however many calls are
// chained. With a length of 10, "Heave" followed by add(1, "motion") becomes "Heave moti". A
// negative blank count adds no blanks.
LabelText& LabelText::add(std::int32_t blanks, std::string_view part) {
    text_.append(static_cast<std::size_t>(std::max(blanks, 0)), ' ');
    text_ += services::trim_trailing(part);
    if (text_.size() > length_) text_.resize(length_);
    return *this;
}

LabelText& LabelText::body(std::string_view body) {
    if (!body.empty()) add(0, body).add(0, ":");
    return *this;
}

// The number is edited into a field of the given width, at least 1, and then stripped of its
// padding: 1.5 with 2 decimals and width 8 gives "1.50". The width must leave room for the sign
// and the point.
std::string fixed_text(float value, std::int32_t decimals, std::int32_t width) {
    std::string field(static_cast<std::size_t>(std::max(width, 1)), ' ');
    platform::edit_f(field, value, decimals);
    return std::string(services::trim_white(field));
}

std::string free_text(float value) {
    // The buffer length and the 18 passed to REATXT must stay equal.
    std::string number(18, ' ');
    std::int32_t length = 0;
    REATXT(value, "Left", "Pretty", 6, number, 18, length);
    return std::string(services::trim_white(number));
}

// Extends a message already started, so it belongs between MSGPUT and MSGUSE.
void message_in_body(std::string_view body) {
    if (body.empty()) return;
    MSGADD(1, "in body");
    MSGADD(1, body);
}

// The constructor and destructor form a pair: the "ON" call follows when the object leaves its
// scope, early returns included. The object must therefore be a named local that lives across the
// fetches.
QuietFetch::QuietFetch() { MSGLVL("OFF", 4); }
QuietFetch::~QuietFetch() { MSGLVL("ON", 4); }

GraphCurves::GraphCurves(std::int32_t& status) : status_(status) {}

// Each step needs the identifier from the one before: data sets, then the record joining them,
// then the curve in the graph. The first failure ends the call with false, and count_ rises only
// after the last step, so finish counts complete curves only. The status is left alone here.
bool GraphCurves::add(std::span<const float> x, std::span<const float> y, std::string_view label,
                      std::string_view curve_type, std::span<const float> z) {
    GraphInterface& g = graph_interface();
    std::int32_t x_set = -1, y_set = -1, z_set = -1, record = -1;
    if (g.add_data_set(x, x_set) != 0) return false;
    if (g.add_data_set(y, y_set) != 0) return false;
    if (!z.empty() && g.add_data_set(z, z_set) != 0) return false;
    if (g.make_curve(x_set, y_set, z_set, drawing::escaped_text(label), record) != 0) return false;
    if (g.add_curve(record, curve_type) != 0) return false;
    ++count_;
    return true;
}

// A curve that cannot be added costs only itself: the user is told which label was dropped, and
// finish can still draw those already added.
bool GraphCurves::add_or_report(std::span<const float> x, std::span<const float> y, std::string_view label) {
    if (add(x, y, label)) return true;
    MSGPUT("Too many curves. Display of");
    MSGADD(1, label);
    MSGADD(1, "ignored");
    MSGUSE(1);
    left_out();
    return false;
}

// Called once the curves are added. Without any curve it issues the given message, sets the status
// to -1 and leaves titles and drawing untouched. Success does not write the status, so the caller
// must have set it beforehand.
void GraphCurves::finish(const GraphTexts& texts, std::string_view nothing) {
    if (count_ == 0) {
        MSGPUT(nothing);
        MSGUSE(2);
        status_ = -1;
        return;
    }
    GraphInterface& g = graph_interface();
    g.put_axis_title("X", drawing::escaped_text(texts.x_axis));
    g.put_axis_title("Y", drawing::escaped_text(texts.y_axis));
    if (!texts.legend.empty()) g.put_legend_title(texts.legend);
    g.put_title_line(5, drawing::escaped_text(texts.line5));
    if (!texts.line6.empty()) g.put_title_line(6, drawing::escaped_text(texts.line6));
    if (g.draw() != 0) status_ = -1;
}

// Limits already fixed take precedence. Those put here are marked fixed too, so a second call for
// the same axis keeps the first call's limits.
void limits_unless_fixed(std::string_view axis, float low, float high, float step) {
    GraphInterface& g = graph_interface();
    if (g.axis_limits(axis).fixed) return;
    g.put_axis_limits(axis, AxisLimits{true, low, high, step});
}

// Only kinds 2 and 3 convert; any other leaves x and the ordinates as they are. QVCAXR changes x
// in place and may reorder it, so the ordinates must follow the same order to stay paired with
// their abscissas.
void convert_abscissa(std::int32_t kind, float depth, std::vector<float>& x,
                      std::initializer_list<std::vector<float>*> ordinates) {
    if (kind != 2 && kind != 3) return;
    std::vector<std::int32_t> order(x.size());
    std::iota(order.begin(), order.end(), 0);
    QVCAXR(kind, depth, static_cast<std::int32_t>(x.size()), x, order);
    for (std::vector<float>* y : ordinates) {
        // An ordinate that is null or differs in length from x is skipped and keeps its old order.
        if (y == nullptr || y->size() != x.size()) continue;
        std::vector<float> moved(y->size());
        // Entry i takes the value from old position order[i]: with order 2, 1, 0 the ordinates 10,
        // 20, 30 become 30, 20, 10. A separate vector is needed, since writing in place would
        // overwrite values still to be read.
        for (std::size_t i = 0; i < order.size(); ++i) moved[i] = (*y)[static_cast<std::size_t>(order[i])];
        *y = std::move(moved);
    }
}

std::string_view component_text(std::int32_t component) {
    static constexpr std::array<std::string_view, 6> kTexts = {
        "Axial force in X direction",    "Shear force in Y direction",  "Shear force in Z direction",
        "Torsional moment about X axis", "Bending moment about Y axis", "Bending moment about Z axis"};
    // Components count from 1 and the table from 0, so 4 gives the torsional moment. Outside 1 to
    // 6 the result is empty, which sectional_component uses as its range test.
    if (component < 1 || component > 6) return {};
    return kTexts[static_cast<std::size_t>(component - 1)];
}

// Section 12 with component 5 gives "SECL125". The section is not padded, but the component is
// always one digit, so the last digit is the component and no two pairs share a name. Out of range
// gives an empty name.
std::string sectional_name(std::int32_t section, std::int32_t component) {
    if (section < 0 || section > kMaxSection || component < 1 || component > 6) return {};
    return "SECL" + std::to_string(section) + std::to_string(component);
}

// Returns the component's text, or reports the error, sets status to -1 and returns empty. On
// success status is not written.
std::string_view sectional_component(std::int32_t component, std::int32_t lower, std::int32_t upper,
                                     std::int32_t& status) {
    const std::string_view text = component_text(component);
    if (text.empty()) {
        MSGPUT("Sectional force diagram: the component runs from 1 to 6, not");
        MSGINT(1, component);
        MSGUSE(2);
        status = -1;
        return {};
    }
    // An upper below lower means an empty range and passes unchecked. Otherwise lower <= upper, so
    // testing lower against 0 and upper against kMaxSection covers both ends.
    if (upper >= lower && (lower < 0 || upper > kMaxSection)) {
        MSGPUT("Sectional force diagram: the sections run from 0 to 999, not");
        MSGINT(1, lower);
        MSGADD(1, "to");
        MSGINT(1, upper);
        MSGUSE(2);
        status = -1;
        return {};
    }
    return text;
}

std::int32_t integer_setting(std::string_view key) {
    // Stays 0 if HXGEIC does not write a value.
    std::int32_t value = 0;
    HXGEIC(key, value);
    return value;
}

}  // namespace response_graphs
