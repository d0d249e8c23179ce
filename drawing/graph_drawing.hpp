// drawing/graph_drawing.hpp
//
// Drawing the graph of the selected graph display while it is being drawn (between
// KTBDIS and KTEDIS): KTDGRA checks the curves, works out the axis limits (KTWAXE),
// lays out the plot area, legend, plot texts and page titles inside the display
// window (shrinking the character size when they do not fit), defines and draws the
// axes through the graph module, then draws every legal curve (KTDCUR) or every pie
// (KTWPIE) and frames the legend.
//
// No data of the caller reaches a fatal error of the graph module: a curve that the
// module could not draw is refused here with a message naming it ("... will not be
// drawn.") and the graph is drawn without it. The checks beyond the axis and length
// checks: a histogram of one value needs a bar width; values must be finite and below
// the module's undefined value (1.0E30); a surface or contour needs an X and a Y range
// and, as a regular grid, at least two strictly increasing X and Y values; a pie needs
// a value that is not zero. Texts of the caller (titles, legends, plot texts, axis
// titles, labels) are drawn as typed (escaped_text). Arithmetic is single precision.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace drawing {

// What the layout of the graph being drawn leaves for its curves: the legend anchor
// (the first legend line) and the bottom of the display window.
struct KoltraGraphLayout {
    float anchor_x = 0.0f;
    float anchor_y = 0.0f;
    float window_bottom = 0.0f;
};
KoltraGraphLayout& graph_layout();

// Issues the message in the buffer with the tail that names a curve ("Graph
// number", "Curve number" or "Pie number" and the slot, its legend when there is one,
// "will not be drawn."), at level 2, and clears the curve's legal flag.
void refuse_curve(std::string_view word, std::int32_t slot);

// Whether a drawing is open (begun by KTBDRW and not yet ended by KTEDRW).
bool drawing_is_open();

// Draws the graph of the selected graph display, on a drawing that begins only once
// the graph can be drawn. Inside an open drawing this is KTDGRA. Otherwise the graph
// is checked first (its curves, the axis limits, a curve left to draw, a surface's
// extent; their messages issued), and only a graph that passes begins the drawing
// (KTBDRW) and opens the display (KTBDIS): a refused display leaves the device and
// its plot file as they were. Status 0 drawn; 1 refused (messages printed); 3 no
// graph display is selected; -1 the drawing or the display could not begin (nothing
// is left open). Whenever drawing_is_open() afterwards, the caller ends the display
// and the drawing (KTEDIS, KTEDRW). WHILE_DRAWN, when given, runs once the display is
// being drawn and before its graph: it sets what only a display being drawn takes
// (the curve styles of KTOTYP).
void draw_graph_display(std::int32_t& status, const std::function<void()>& while_drawn = {});

}  // namespace drawing

// Draws the graph of the graph display being drawn. Status 3 when no graph display is
// being drawn, 1 when the graph could not be drawn (messages printed), 0 when done.
void KTDGRA(std::int32_t& status);
// Axis limits (log10 values on a logarithmic axis) and tick step of the selected
// graph display for the axis "X", "Y" or "Z". Status 0 or 1.
void KTWAXE(std::string_view axis, std::span<float, 2> limits, float& step, std::int32_t& status);
// Draws the curve showing the record. Status 3 when no graph display is being drawn,
// 2 when the record is not a legal curve of the display, 1 when it could not be drawn,
// 0 when drawn (also for curve types that draw nothing here).
void KTDCUR(std::int32_t record, std::int32_t& status);
// Draws the pie of the record in its cell of the plot area. Status 3, 2, 1 or 0 as
// KTDCUR.
void KTWPIE(std::int32_t record, float left, float right, float top, float bottom, std::int32_t& status);
