// response/graphs/graph_frame.hpp
//
// What the graph routines of the response-statistics displays share: the calls they
// make of the drawing library's graph interface (one class, so that tests can put a
// recording fake behind every graph routine), the body loop over data sets, the
// Froude list, the curve labels and their number formats, the hand-over of curves to
// the graph store with the status rule (+1 for each curve left out), and the end of a
// graph (axis, legend and heading texts, then the drawing, or the routine's message
// that nothing is displayed).
//
// Every routine runs in the caller's open graph display ("KAVENTOR GRAPH", begun by
// PCDISF). Texts of user data reach the library through drawing::escaped_text; the
// messages quote them as typed.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace response_graphs {

// Fixed axis limits of a graph axis.
struct AxisLimits {
    bool fixed = false;
    float low = 0.0f;
    float high = 0.0f;
    float step = 0.0f;
};

// The drawing library's graph interface as the graph routines use it. Statuses are
// the library's (0 done). The program uses LibraryGraph (the drawing library itself).
class GraphInterface {
public:
    virtual ~GraphInterface() = default;
    // A new numeric data set of the values (KTGADD with identifier -1).
    virtual std::int32_t add_data_set(std::span<const float> values, std::int32_t& identifier) = 0;
    // A graph record of the X, Y and Z sets (-1: none) with the label (KTGLAB).
    virtual std::int32_t make_curve(std::int32_t x_set, std::int32_t y_set, std::int32_t z_set,
                                    std::string_view label, std::int32_t& record) = 0;
    // Adds the record to the graph as a curve of the type (KTOCUR "ADD").
    virtual std::int32_t add_curve(std::int32_t record, std::string_view curve_type) = 0;
    // Title of the axis "X", "Y" or "Z" (KTOATI "PUT").
    virtual void put_axis_title(std::string_view axis, std::string_view title) = 0;
    // Title line 1..8 (KTOTIT).
    virtual void put_title_line(std::int32_t line, std::string_view text) = 0;
    virtual std::string title_line(std::int32_t line) = 0;
    // The legend title (KTOLTI "PUT").
    virtual void put_legend_title(std::string_view text) = 0;
    // Fixed limits of an axis (KTOALM).
    virtual AxisLimits axis_limits(std::string_view axis) = 0;
    virtual void put_axis_limits(std::string_view axis, const AxisLimits& limits) = 0;
    // The plot texts of the graph (KTOPTX "PUT").
    virtual void put_plot_texts(std::span<const std::string> lines) = 0;
    // Contour levels of the last curve added (KTOCON "PUT").
    virtual void put_contour_levels(float low, float high, float step) = 0;
    // Graph adjustment mode "Adjust" or "Fixed" (KTOGAD "PUT").
    virtual void put_adjust(std::string_view mode) = 0;
    // The display calls of two-graph displays: viewport of a GRAPH display (KTSVPT),
    // end of the open display (KTEDIS), initiate (KTIDIS) and begin (KTBDIS).
    virtual std::int32_t set_viewport(std::string_view display, const std::array<float, 4>& viewport) = 0;
    virtual std::int32_t end_display() = 0;
    virtual std::int32_t initiate_display(std::string_view display) = 0;
    virtual std::int32_t begin_display(std::string_view display) = 0;
    // Draws the graph (KTDGRA).
    virtual std::int32_t draw() = 0;
};

// The interface the graph routines use now.
GraphInterface& graph_interface();
// Binds the interface the graph routines use (nullptr: the drawing library) and
// answers the one bound before (nullptr for the drawing library).
GraphInterface* bind_graph_interface(GraphInterface* graph);

// The display every response graph is drawn in, and the upper one of two-graph displays.
inline constexpr std::string_view kGraphDisplay = "KAVENTOR GRAPH";
inline constexpr std::string_view kPhaseDisplay = "PHASE";
// Characters of a curve label and of a title line.
inline constexpr std::size_t kLabelLength = 60;
// Most Froude numbers a graph takes.
inline constexpr std::int32_t kMaxFroudes = 10;

// The Froude numbers of a graph: the ones given (at most 10), or one 0.0 when none
// were given, which then appears in no label.
struct FroudeList {
    std::vector<float> values;
    bool given = false;
};
FroudeList froude_list(std::int32_t count, std::span<const float> values);

// The body loop: VISIT runs once per body found, with its data set current and its
// name trimmed, in the order given; a body that is not found gets "Cannot find a body
// named:" and its name (severity 1) and is skipped. A count of 0 runs VISIT once with
// an empty name in the data set current at the call. The caller keeps the directory
// it must restore (a DirectoryBracket).
void for_each_body(std::int32_t count, std::span<const std::string> bodies,
                   const std::function<void(std::string_view body)>& visit);

// A curve label or heading built part by part: each part without its trailing
// blanks after the given number of blanks, the whole cut to its length.
class LabelText {
public:
    explicit LabelText(std::size_t length = kLabelLength) : length_(length) {}
    LabelText& add(std::int32_t blanks, std::string_view part);
    // The label with its body part: the name and ":" (nothing without a body).
    LabelText& body(std::string_view body);
    const std::string& text() const { return text_; }

private:
    std::size_t length_;
    std::string text_;
};

// A value written with DECIMALS decimals into a field of WIDTH characters (asterisks
// when it does not fit) and left-adjusted, trailing blanks dropped.
std::string fixed_text(float value, std::int32_t decimals, std::int32_t width = 10);
// A value in the free format ("Pretty", left-adjusted).
std::string free_text(float value);

// Adds "in body" and the body's name to the message being built (nothing without a
// body), as the per-curve messages of the graphs name the body of a left-out curve.
void message_in_body(std::string_view body);

// Switches messages of star level 4 and below off while a store is read, so that a
// missing object only leaves a curve out, and on again at the end of the scope.
class QuietFetch {
public:
    QuietFetch();
    ~QuietFetch();
    QuietFetch(const QuietFetch&) = delete;
    QuietFetch& operator=(const QuietFetch&) = delete;
};

// Texts of a graph, written before it is drawn. An empty legend or line 6 is not
// written.
struct GraphTexts {
    std::string x_axis;
    std::string y_axis;
    std::string legend;
    std::string line5;
    std::string line6;
};

// The curves of one graph and the status of its routine.
class GraphCurves {
public:
    explicit GraphCurves(std::int32_t& status);
    // Hands the curve to the graph store: a data set per component (Z may be empty),
    // the curve with its label (escaped), added with the curve type. False when any
    // step was refused (nothing is reported).
    bool add(std::span<const float> x, std::span<const float> y, std::string_view label,
             std::string_view curve_type = "Points", std::span<const float> z = {});
    // The same; a refusal gives "Too many curves. Display of", the label and "ignored"
    // (severity 1) and raises the status by one.
    bool add_or_report(std::span<const float> x, std::span<const float> y, std::string_view label);
    // A refused curve that the routine reports itself: the status goes up by one.
    void left_out() { ++status_; }
    std::int32_t count() const { return count_; }
    // With curves: the texts and the drawing (a failed drawing sets the status to -1);
    // without: NOTHING (severity 2) and the status -1.
    void finish(const GraphTexts& texts, std::string_view nothing);

private:
    std::int32_t& status_;
    std::int32_t count_ = 0;
};

// Fixes the limits of an axis unless the user fixed them: used where all values are
// (nearly) the same, so that the graph still has a range.
void limits_unless_fixed(std::string_view axis, float low, float high, float step);

// The abscissa conversion of the graphs for the "ABSCISSA AXIS" kinds 2 (period) and
// 3 (wave length): converts X and reverses X and every ordinate list with it, so that
// the abscissa rises; other kinds leave the values as they are.
void convert_abscissa(std::int32_t kind, float depth, std::vector<float>& x,
                      std::initializer_list<std::vector<float>*> ordinates);

// The text of a sectional force or moment component 1..6 (empty outside).
std::string_view component_text(std::int32_t component);
// The name of the sectional result of a section and component: "SECL", the section
// and the component run together; empty when it does not fit 8 characters.
std::string sectional_name(std::int32_t section, std::int32_t component);
// Highest section number whose name still fits.
inline constexpr std::int32_t kMaxSection = 999;
// The text of COMPONENT for a sectional force diagram of the sections LOWER to
// UPPER; empty (after the message, STATUS -1) when the component is not 1..6 or a
// section lies outside 0..kMaxSection.
std::string_view sectional_component(std::int32_t component, std::int32_t lower, std::int32_t upper,
                                     std::int32_t& status);

// Reads an integer setting of the module (0 when it cannot be read).
std::int32_t integer_setting(std::string_view key);

}  // namespace response_graphs
