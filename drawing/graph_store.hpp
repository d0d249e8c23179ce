// drawing/graph_store.hpp
//
// The graph data store, the graph records and the options of the graph displays. A
// caller stores its numbers as numbered data sets, ties them into graph records (one
// per curve: which set gives X, Y, Z, labels and bar widths, and a legend) and adds
// the records as curves to a graph display, whose options (axes, titles, curve line
// types and markers) it sets before the graph is drawn. Beside the graph options live
// two per-display factors of element drawing.
//
// Built so far: the store, the record table and the option storage with their
// defaults, the record reset (KTKCUR) and the set deletion (KTDOBJ); the adders,
// readers and option routines come with the graph issues.
#pragma once
#include <array>
#include <cstdint>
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
    std::array<float, 3> limits{};  // minimum, maximum, step (not set by default)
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
