// drawing/graph_store.hpp
//
// The graph data store, the graph records and the options of the graph displays. A
// caller stores its numbers as numbered data sets, ties them into graph records (one
// per curve: which set gives X, Y, Z, labels and bar widths, and a legend) and adds
// the records as curves to a graph display, whose options (axes, titles, curve line
// types and markers) it sets before the graph is drawn. Beside the graph options live
// two per-display factors of element drawing.
//
// Store operations report through their status only (0 done, 1 no room, 2 unknown
// identifier) and print nothing. The option routines take an option text whose first
// character selects the operation (G/g get, P/p put, and for some further letters);
// another first character prints the routine's unimplemented-option message. The
// routines of the curves and options of the selected graph display first demand
// that a graph display is selected (KTWCHK "Selected GRA") and do nothing otherwise.
// The store also offers an adder of text sets (KTGATX), from which labelled pies take
// their segment labels.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drawing {

inline constexpr std::int32_t kMaxDataSets = 100;
inline constexpr std::int32_t kNumberPoolWords = 20000;
inline constexpr std::int32_t kTextPoolCharacters = 80000;
inline constexpr std::int32_t kMaxGraphRecords = 100;
inline constexpr std::int32_t kMaxCurves = 50;
inline constexpr std::int32_t kMaxPlotTexts = 20;
inline constexpr std::int32_t kNumericSet = 1;
inline constexpr std::int32_t kTextSet = 2;

// One data set of the store.
struct KoltraDataSet {
    std::int32_t identifier = 0;  // caller-visible set number
    std::int32_t length = 0;      // number of items
    std::int32_t width = 0;       // characters per item of a text set; 0 for numbers
    std::int32_t kind = 0;        // 1 numeric, 2 text
    std::int32_t start = 0;       // first position in its pool (1-based)
};

// The graph data store (one per program).
struct KoltraGraphDataStore {
    std::int32_t set_count = 0;
    std::int32_t words_used = 0;
    std::int32_t characters_used = 0;
    std::int32_t next_identifier = 1;
    std::array<KoltraDataSet, kMaxDataSets + 1> sets{};  // [1..100], in creation order
    std::vector<std::int32_t> number_pool = std::vector<std::int32_t>(kNumberPoolWords + 1, 0);  // [1..20000]
    std::vector<char> text_pool = std::vector<char>(kTextPoolCharacters + 1, ' ');               // [1..]
};

// One graph record.
struct KoltraGraphRecord {
    std::int32_t x_set = -1;
    std::int32_t y_set = -1;
    std::int32_t z_set = -1;
    std::int32_t l_set = -1;  // labels (a text set)
    std::int32_t a_set = -1;  // bar widths
    std::array<char, 60> legend{};
};

// The graph record table.
struct KoltraGraphRecords {
    std::int32_t next_free = 1;
    std::int32_t current = 0;
    std::array<KoltraGraphRecord, kMaxGraphRecords + 1> records{};  // [1..100]
};

// One curve slot of a graph display.
struct KoltraCurveSlot {
    std::int32_t graph_record = -1;
    bool legal = true;
    std::int32_t colour = -1;     // -1 automatic
    std::int32_t marker = -1;     // -1..7
    std::int32_t line_type = -1;  // -1..5
    std::int32_t fill = -1;       // -1..2
    std::int32_t curve_type = 1;  // 1 Points, 2 Histogram, 3 Bar2D, 4 Bar3D, 5 Pie2D, 11 Surface, 12 Contour
    std::array<float, 3> contour_levels{0.0f, 0.2f, 1.0f};  // minimum, maximum, step
};

// Options of one axis of a graph display.
struct KoltraAxisOptions {
    bool logarithmic = false;
    bool fixed_limits = false;
    std::array<float, 3> limits{0.0f, 1.0f, 0.1f};  // minimum, maximum, step
    std::int32_t label_format = 0;
    bool title_locked = false;
    std::array<char, 60> title{};
};

// Options of one graph display (its text font is the display's own, displays.hpp).
struct KoltraGraphOptions {
    std::int32_t curve_count = 0;
    std::int32_t adjust_mode = 1;     // 1 Adjust, 0 Fixed
    std::int32_t grid_option = 3;     // 0 no grid
    bool markers_on = true;
    float marker_size_factor = 2.0f;
    std::int32_t legend_position = -1;  // -1 automatic
    std::array<char, 60> line_title{};
    std::array<std::array<char, 26>, kMaxPlotTexts + 1> plot_texts{};  // [1..20]
    std::int32_t plot_text_count = 0;
    std::array<KoltraAxisOptions, 3> axes{};  // X, Y, Z
    std::array<char, 60> pie_exploded_segment{};
    bool pie_labels_visible = true;
    bool pie_label_values = false;
    bool pie_percent_first = true;
    std::array<char, 26> pie_label_prefix{};
    std::int32_t pie_labels_inside = 1;
    std::int32_t pie_labels_rotated = 0;
    std::array<KoltraCurveSlot, kMaxCurves + 1> curves{};  // [1..50]
};

// Element drawing factors of one display: shrink and node-label position, 0..1.
struct KoltraElementFactors {
    float shrink = 1.0f;
    float node_label = 1.0f;
};

// Graph state of the library.
struct KoltraGraphState {
    KoltraGraphDataStore store{};
    KoltraGraphRecords records{};
    std::array<KoltraGraphOptions, 7> options{};  // [graph display number 1..6]
    std::array<std::array<KoltraElementFactors, 7>, 4> element_factors{};  // [kind 1..3][number 1..6]
};

KoltraGraphState& graph_state();
void reset_graph_state();

// Sets every option of a graph display and its 50 curve slots to the defaults.
void set_graph_option_defaults(std::int32_t number);

}  // namespace drawing

// Graph-record reset: an identifier below 0 resets the record table; other values
// are refused with a message.
void KTKCUR(std::int32_t identifier);
// Deletes a data set: an identifier below 0 empties the store, another deletes the
// first set with that identifier (nothing when there is none).
void KTDOBJ(std::int32_t identifier);

// --- Data store and graph records -------------------------------------------------------

// Adds a numeric set (identifier < 1; the new identifier is returned) or replaces the
// values of the numeric set of that identifier. Status 0, 1 no room, 2 no such set.
void KTGADD(std::int32_t& identifier, std::int32_t n, std::span<const float> values, std::int32_t& status);
// Adds a text set of count items of width characters (each text cut or blank-padded);
// the new identifier is returned. Status 0, or 1 when the text pool or the slots are full.
void KTGATX(std::int32_t& identifier, std::int32_t count, std::int32_t width, std::span<const std::string> texts,
            std::int32_t& status);
// Number of items of the set (0 when no set has the identifier).
std::int32_t KTGLEN(std::int32_t identifier);
// Copies up to count numbers of a numeric set from item first (below 1 counts as 1);
// count returns the number copied. Status 0, or 2 when no numeric set has it.
void KTGGET(std::int32_t identifier, std::int32_t first, std::int32_t& count, std::span<float> values,
            std::int32_t& status);
// The same for a text set: each text blanked, then min(set width, its size)
// characters. Status 4 when the items are wider than the texts (copied all the same),
// 2 when no text set has the identifier.
void KTGGTX(std::int32_t identifier, std::int32_t first, std::int32_t& count, std::span<std::string> texts,
            std::int32_t& status);
// Record number < 0 creates a graph record (the number is returned) and makes it the
// current one; >= 0 makes an existing record current (status 1 when it does not exist).
void KTGSEL(std::int32_t& record, std::int32_t& status);
// The set of a component ("X", "Y", "Z", "A..." widths, "L..." labels) of the current
// graph record: "G..." gets it (-1 when there is no current record), "P..." puts an
// existing set.
void KTOARR(std::string_view option, std::string_view component, std::int32_t& set);
// The legend of the current graph record: "G..." gets, "P..." puts.
void KTOLEG(std::string_view option, std::span<char> legend);
// Creates a graph record of the sets above 0 with the legend.
void KTGLAB(std::int32_t x_set, std::int32_t y_set, std::int32_t z_set, std::int32_t l_set, std::string_view legend,
            std::int32_t& record, std::int32_t& status);
// Stores n points as an X and a Y set, makes a record of them with the legend and adds
// it as a curve of the type to the selected graph display; each step returns on a
// non-zero status.
void KTGRPR(std::int32_t n, std::span<const float> x, std::span<const float> y, std::string_view legend,
            std::string_view curve_type, std::int32_t& x_set, std::int32_t& y_set, std::int32_t& record,
            std::int32_t& status);

// --- Curves and options of the selected graph display ----------------------------------

// "A..." adds the record as the next curve with the curve type. Status 3 no graph
// display selected, 2 no such record, 1 the display holds 50 curves, 0 done.
void KTOCUR(std::string_view option, std::int32_t record, std::string_view curve_type, std::int32_t& status);
// Curve type of the curve showing the record: "Points", "Histogram", "Bar2D", "Bar3D",
// "Pie2D", "Surface", "Contour" (one unambiguous abbreviation, any case).
void KTOCTY(std::string_view option, std::int32_t record, std::span<char> curve_type);
// Contour levels of the last curve added (minimum, maximum, step).
void KTOCON(std::string_view option, float& minimum, float& maximum, float& step);
// Styles by name: "PUT" puts, anything else gets; objects "TEXT" (the display's font),
// "CURVE-LINE", "CURVE-MARKER", "CURVE-FILL" (of the curve showing record key).
void KTOTYP(std::string_view option, std::string_view object, std::int32_t key, std::span<char> value);
// Adjust mode: "Adjust" or "Fixed".
void KTOGAD(std::string_view option, std::span<char> mode);
// Axis title ("X", "Y", anything else Z): get, put, "L..." lock, "U..." unlock.
void KTOATI(std::string_view option, std::string_view axis, std::span<char> title);
// Line title (written above the legend).
void KTOLTI(std::string_view option, std::span<char> text);
// Page title 1..8 (shared by all graph displays; no state check).
void KTOTIT(std::string_view option, std::int32_t number, std::span<char> text);
// Fixed limits of an axis with minimum, maximum and tick step.
void KTOALM(std::string_view option, std::string_view axis, bool& fixed, float& minimum, float& maximum,
            float& step);
// Axis scale: "LOG" or "LINEAR" (a second character I or i means linear).
void KTOASP(std::string_view option, std::string_view axis, std::span<char> scale);
// Plot texts (at most 20 of 26 characters): put count texts, or get up to count.
void KTOPTX(std::string_view option, std::int32_t& count, std::span<std::string> texts);
// Element shrink factor and node-label position factor of the selected display, 0..1.
void KTOSRK(std::string_view option, float& factor);
void KTOSLP(std::string_view option, float& factor);

// --- Readers for drawing -------------------------------------------------------------------

// Value range of the component "X", "Y" or "Z" of the curve showing the record in the
// selected graph display (histogram bars included, bar-like Y ranges including 0).
// Status 0, 1 for a text set, 2 when there is no such curve or set.
void KTGRNG(std::string_view component, std::int32_t record, float& minimum, float& maximum, std::int32_t& status);
// The automatic marker and line type of the curve with the ordinal (a negative style
// is the automatic one).
void KTGDMK(std::int32_t ordinal, std::int32_t& marker);
void KTGDLT(std::int32_t ordinal, std::int32_t& line_type);
