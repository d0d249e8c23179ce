// environment/commands/environment_displays.hpp
//
// The graph work behind the environment module's DISPLAY command: the set-up of the
// module's graph display "OKLAV GRAPH" (with "OKLAV PHASE", created beside it and
// never drawn on), the graphs of earthquake spectra, of wave spectra, of one wave
// spreading function and of S-N curves, and the lookup of a record's type by its
// name. Every graph is drawn by the drawing library's graph functions on logarithmic
// or linear axes with titles, a parameter block and the drawing frame; the device is
// the display device or, with the display destination "File", the plot device and
// its plot file.
//
// The command routine QVCDIS calls QVDBEG before every accepted display and, when it
// succeeded, ends the display and the drawing afterwards (envcmd::finish_display).
// The drawing itself begins only when a graph routine draws a graph that can be drawn
// (envcmd::draw_graph): a display refused before then, for want of names, data or
// drawable values, leaves the device and its plot file as they were;
// bind_display_routines binds these routines to the command routine's display hooks
// at start-up. Statuses of the display routines: 0 everything drawn; a positive count
// of names skipped with a message; -1 nothing could be displayed or the drawing
// failed. Arithmetic is single precision.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The type (16 characters) of the record of the table ("FUN", "SNC", "WST" or any
// other) with the name (blank-padded to 8 characters). Status 0, 1 no such record,
// -1 the fields cannot be resolved. Works in the current directory.
void QVGTYP(std::string_view TABLE, std::string_view NAME, std::span<char> TYPE, std::int32_t& STATUS);
// Sets up the environment graph display: creates the two displays once, initialises
// them, reads the settings and selects "OKLAV GRAPH" for the graph data. Status 0, 1
// on failure.
void QVDBEG(std::int32_t& STATUS);
// Draws the named earthquake spectra (both axes logarithmic).
void QVDEQS(std::int32_t COUNT, std::span<const std::string> NAMES, std::int32_t& STATUS);
// Draws the named wave spectra against the abscissa of the setting "ABSCISSA AXIS"
// (1 angular frequency, 2 period, 3 deep-water wave length), with the block of
// their parameters (one spectrum) or of the parameters they share.
void QVDWSP(std::int32_t COUNT, std::span<const std::string> NAMES, std::int32_t& STATUS);
// Draws one wave spreading function: the cosine-power points at the spacing (in
// degrees) with the sector weights the wave environment uses, or the user points.
void QVDWSF(std::string_view NAME, float SPACING, std::int32_t& STATUS);
// Draws the named S-N curves (number of cycles against stress range, logarithmic),
// a stochastic curve shown alone with its stochastic-mean curve, and the parameter
// block of a single curve.
void QVDSNC(std::int32_t COUNT, std::span<const std::string> NAMES, std::int32_t& STATUS);

namespace envcmd {

// Draws the graph of "OKLAV GRAPH", beginning the drawing when it can be drawn
// (WHILE_DRAWN sets the curve styles once its display is being drawn); the status
// given, or -1 when the graph was refused or the drawing failed.
std::int32_t draw_graph(std::int32_t status, const std::function<void()>& while_drawn = {});
// Ends the display and the drawing that a graph routine began (nothing when none).
void finish_display();
// Binds the display routines to the display hooks of QVCDIS.
void bind_display_routines();
// Forgets the creation of the displays and the resolved fields (tests).
void reset_environment_displays();

// The points of an S-N curve from its ten parameter words (M0, S0, logN0, logA0, M1,
// S1, logN1, logA1, M2, logA2), in the order of the polyline: cycles and stresses.
void sn_curve_points(const std::array<float, 10>& words, std::vector<float>& cycles, std::vector<float>& stresses);
// Forgets the resolved fields of the S-N curve display (tests).
void reset_sn_curve_display();

}  // namespace envcmd
