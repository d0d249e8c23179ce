// fatigue/displays/stress_transfer_file.hpp
//
// The stress-transfer VTF file: the 2-D plot series that carry stress transfer
// functions to an outside result viewer. The display command opens the file through
// the VTF opener (which writes the identification and comment header lines), calls
// TVSTFC once per function, and ends the file with stress_transfer_file_end.
//
// TVSTFC groups the series into *2DPLOTSERIES blocks of one kind (stresses or phase
// angles) against one abscissa: a block starts when the file was opened new, when the
// caller's block counter moved since the last call, or when the kind or the abscissa
// changes. Series numbers run on
// across blocks and across appended requests of one program run; the first call after
// a new opening (status text "NEW" and block counter 0) starts the numbering again and
// writes the explanation lines once more.
//
// Lines are written without trailing blanks; block-header and series lines are at
// most 72 characters (a series name that is longer is cut inside its quotes, so the
// closing quote stays), description lines at most 100. A data line is one blank, the
// abscissa in F10.7 (or the shortest fixed form with 7 decimals that holds it, so that
// periods of 100 s and more stay readable), two blanks and the value: a phase angle in
// F9.3, a stress in 1PE14.6.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// Writes one transfer function as one series on UNIT. FILE_STATUS (in and out): "NEW"
// for the first function after the file was opened new, set to "OLD" when a block is
// started. BLOCK_COUNTER (in and out): blocks written to the file in this program run.
// ORIGIN 0 interface-file stress point, 1 element check point, 2 hot spot; ELEMENT the
// external element number; HOTSPOT the hot-spot name (origin 2); FRAME 0 local, 1
// global; KIND the check-point kind; POINT the point number (origins 0, 1) or the
// hot-spot point kind 1 hot spot, 2 t/2, 3 3t/2; COMPONENT (in and out) the component,
// replaced by its display name; DIRECTION degrees; ABSCISSA_NAME "Angular Frequency",
// "Frequency" or "Period"; N values of X and Y. STATUS 0, or the status of the first
// line that could not be written.
void TVSTFC(std::span<char> FILE_STATUS, std::int32_t UNIT, std::int32_t& BLOCK_COUNTER, std::int32_t ORIGIN,
            std::int32_t ELEMENT, std::string_view HOTSPOT, std::int32_t FRAME, std::string_view KIND,
            std::int32_t POINT, std::span<char> COMPONENT, float DIRECTION, std::string_view ABSCISSA_NAME,
            std::int32_t N, std::span<const float> X, std::span<const float> Y, std::int32_t& STATUS);

namespace fatigue_displays {

// Ends the stress-transfer file on UNIT: an empty line and a line of one blank.
// Status 0, or the status of the write that failed.
std::int32_t stress_transfer_file_end(std::int32_t UNIT);

// The abscissa field of a data line: F10.7, widened while the value does not fit.
std::string stress_transfer_abscissa(float x);

// Forgets the writer's state (a program start).
void reset_stress_transfer_file();

}  // namespace fatigue_displays
