// graphics/graphs/graph_state.hpp
//
// The state record of the graph module: one object for the program run, shared by
// every graph routine (page placement, axes, labels, curves, bars, markers, hatching,
// legends, pies and the 3-D part). It is created by the first numbered graph routine
// and never reset, so each graph inherits every setting it does not redefine. Its
// one accessor is graphs::graph_state(); tests start clean with reset_graph_module().
//
// Coordinates are single-precision reals: plot coordinates are axis values (the
// decade exponent on a logarithmic axis), page coordinates are the window
// coordinates of the current display. Indices of per-kind arrays are the axis kinds
// 1..3 (word 0 unused); per-side arrays use sides 1 and 2.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "graphics/kernel/package_state.hpp"

namespace graphs {

inline constexpr float kUndefined = 1.0e30f;  // values at or above it are missing
inline constexpr std::int32_t kStackDepth = 5;  // nested graph routines at most
inline constexpr std::int32_t kMaxPieSegments = 30;

// First-use flag of the module: nothing initialised, 2-D state, 3-D state.
enum class FirstUse : std::int32_t { kNone = 0, kTwoD = 1, kThreeD = 2 };

// Options of the pie routines (keywords of width 6, set by PIESET).
struct PieOptions {
    std::int32_t inside = 1;           // INS: 0 never, 1 when it fits else outside, 2 fits else none
    bool rotate = false;               // ROT
    bool explode = false;              // EXP
    float explode_distance = 0.0f;
    float box_margin = 0.5f;           // BOXDI, character heights
    std::int32_t arrow = 1;            // ARROW: 0 none, 1 filled head, 2 open head
    std::int32_t angle_mode = 1;       // ANG: 0..3
    float start_angle = 0.0f;          // degrees
    bool justify = false;              // JUS
    float column_distance = 0.0f;
    bool show_data = false;            // DAT
    std::array<char, 20> data_suffix{};  // blank-padded
    std::int32_t data_suffix_length = 0;
    bool show_percent = true;          // PER
    std::array<char, 20> percent_suffix{};
    std::int32_t percent_suffix_length = 1;  // "%"
    std::array<char, 20> prefix{};
    std::int32_t prefix_length = 0;
    std::int32_t text_colour = -1;     // TEXTCO
    std::int32_t box_colour = 0;       // BOXCO
    std::int32_t frame_colour = -1;    // FRAMEC
    bool text_box = true;              // TEXTBO
    bool frame_box = true;             // FRAMEB
    bool sum_to_100 = false;           // SUM
    std::int32_t outline_colour = -1;  // OUTLIN
    float inside_distance = 1.0f;      // PIEDI 1
    float outside_distance = 1.0f;     // PIEDI 2
    std::int32_t arrow_colour = -1;    // ARRCOL
    bool segment_blank = true;         // SEGBLA (kept, draws nothing)
    std::array<std::int32_t, 3> data_format{0, 0, 0};     // DFORM: format 0..3, width, decimals
    std::array<std::int32_t, 3> percent_format{2, 3, 1};  // PFORM
    std::int32_t text_justification = 2;                  // TEXTJU 0..5
    std::int32_t arrow_length_mode = 0;                   // ARRLEN 0..3
    std::array<float, 2> arrow_lengths{0.0f, 0.0f};
    std::int32_t box_width_mode = 0;                      // BOXWI 0..2
    float box_width = 0.0f;
    float arrow_size = 0.3f;                              // ARRSIZ, character heights
    std::int32_t box_position = 0;                        // BOXPOS 0..2
};

// The 3-D state of the surface and contour plots and the view.
struct ThreeDState {
    bool hidden_lines = true;       // hidden-line removal
    std::int32_t line_mode = 0;     // 0 states 1 and 2, 1 only state 1, 2 only state 2
    std::int32_t surface_pen = 1;
    bool surface_present = false;
    std::int32_t projection = 0;    // 0 none set, 1 perspective, 2 parallel
    std::array<float, 3> eye_vector{};             // set by VUANG
    std::array<float, 4> view_scale{0, 1, 1, 1};   // [1..3]
    std::array<bool, 4> view_scale_set{};          // [1..3]
    bool view_valid = false;
    std::array<float, 4> eye{};     // x, y, z, weight (weight 0: a direction)
    ZelgMatrix model_to_view{};
    ZelgMatrix final_view{};
    bool parallel = true;
    float page_scale = 1.0f;        // u, the uniform page scale of the box
    // Placement of the last surface (or contour plot).
    float xmin = 0, ymin = 0, xmax = 1, ymax = 1, dx = 1, dy = 1, rdx = 1, rdy = 1;
    std::int32_t nx = 0, ny = 0;
    float zlow = 0, zhigh = 1, zstep = 1, ztol = 0;
    bool walls_block = false;
    std::array<bool, 5> blocking_wall{};  // [1..4]: x = xmin, x = xmax, y = ymin, y = ymax
    std::array<float, 3> previous{};      // previous 3-D point of the hidden-line routines
    std::int32_t previous_state = 0;
    std::int32_t window_half_x = 2, window_half_y = 2;  // point-matrix window
    float distance_power = 2.0f;
};

// The module's state record.
struct GraphState {
    FirstUse first_use = FirstUse::kNone;
    // Per axis kind 1..3.
    std::array<float, 4> page_lower{0, 0.15f, 0.15f, 0.15f};
    std::array<float, 4> page_upper{0, 0.85f, 0.85f, 0.85f};
    std::array<float, 4> value_lower{};
    std::array<float, 4> value_upper{};
    std::array<float, 4> step{};
    std::array<bool, 4> defined{};
    std::array<bool, 4> value_changed{};
    std::array<bool, 4> page_changed{false, true, true, true};
    bool scaled = false;
    // Scaling results, kinds 1 and 2.
    std::array<float, 3> scale{}, offset{}, first_tick{}, first_offset{}, page_step{};
    std::array<std::int32_t, 3> tick_count{};
    ZelgMatrix plot_to_page{};
    // The current axis.
    std::int32_t current_kind = 0;  // 0: none
    std::int32_t current_side = 0;  // 1, 2; 0: nothing is saved for it
    float cur_lower = 0, cur_upper = 0, cur_step = 0, cur_first = 0, cur_length = 0;
    float cur_first_offset = 0, cur_page_step = 0;
    std::int32_t cur_ticks = 0;
    float position = 0;   // perpendicular offset of the next item from the axis line
    float direction = 1;  // sign of the label direction in axis-local coordinates
    ZelgMatrix axis_matrix{};
    std::int32_t two_d = 1;
    std::array<std::array<float, 3>, 3> saved_position{};  // [side][kind]
    std::array<std::array<bool, 3>, 3> axis_placed{};      // [side][kind]
    std::array<std::int32_t, 4> annotation{};              // 0 both .. 4 centre
    std::array<std::int32_t, 3> title_placement{};
    float title_size = 1.0f;
    std::array<float, 10> text{};  // width, height, a3, a4, sin, cos, a7, angle, hjust, vjust
    std::int32_t axis_pen = 1;
    float undefined = kUndefined;
    float tolerance = 1.0e-6f;
    std::int32_t format_reference = 0;  // reference exponent kept by NICFMT
    // While the room of labels is measured (graphs::LabelRoom): the label routines
    // draw nothing and leave here how far their labels would reach past the position,
    // as drawn and as upright (untilted) labels.
    struct LabelMeasure {
        bool on = false;
        float drawn = 0.0f, upright = 0.0f;
    } label_measure{};
    // Pies.
    float pie_x = 0.5f, pie_y = 0.5f, pie_radius = 0.35f;
    std::int32_t pie_flags = 0;
    std::int32_t pie_count = 0;
    float value_per_radian = 0;
    std::array<float, kMaxPieSegments + 1> end_angle{};
    std::array<float, kMaxPieSegments + 1> percentage{};  // [1..count]
    std::array<std::int32_t, 3> value_format{1, 1, 0};
    PieOptions pie{};
    std::int32_t pie_options_state = 0;  // 0 never initialised, 1 initialised
    float hatch_distance = 2.0f;         // millimetres between pie hatch lines
    // Hatching.
    std::int32_t hatch_lines = 1;
    float hatch_width = 0.0f;
    std::int32_t hatch_lines2 = 0;
    float hatch_width2 = 0.0f;
    // Curves, bars, markers.
    float bar_hatch_spacing = 2.0f;  // millimetres
    std::int32_t outline_pen = 1;
    float marker_fill_spacing = 0.3f;  // millimetres
    std::array<std::int32_t, 4> coordinate_kind{0, 1, 2, 3};
    std::array<float, 4> raw_value{};
    float last_x = 0.5f, last_y = 0.5f;  // last point of GRPLOT
    // Routine-number stack.
    std::array<std::int32_t, kStackDepth + 1> stack{};
    std::int32_t depth = 0;
    std::int32_t outer_call = 0;
    ThreeDState three{};
    // Asks whether the user has interrupted (true: the drawing loop at hand stops);
    // bound by the drawing library to the program's interrupt poll, none in tests.
    bool (*interrupt_poll)() = nullptr;
    // Receiver of every traced contour (checks of the tracer); none in the program.
    void (*contour_receiver)(std::span<const float> x, std::span<const float> y, float level, bool closed) = nullptr;
};

// The module's state.
GraphState& graph_state();
// True when the interrupt poll says the user has interrupted.
bool drawing_interrupted();
// Back to the state before the first graph routine of the run. For tests.
void reset_graph_module();

}  // namespace graphs
