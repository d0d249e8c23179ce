// graphics/drivers/neutral/neutral_driver.hpp
//
// The neutral plot file driver, device type 13 (BREXO-NEUTRAL): a pen plotter on
// paper 80 units wide and 80 high that writes a device-neutral stream of pen
// commands for plotting later. It maps window coordinates onto the paper, makes the
// dashed line types itself, strokes texts with the kernel's fixed-pitch stroke font
// and draws markers from the shared marker table, so the file holds only straight
// pen moves.
//
// The file: an unformatted sequential file on a record unit (opened by the caller
// before NITDEV and named as the first initialisation option, or the device
// variant; unit 1 becomes 13), of records of 200 single-precision reals (800 bytes
// framed by their length). The commands are triples x, y, code packed across record
// ends: start (0, unit, 6), move (x, y, 3), draw (x, y, 2), select pen (pen, 0, 12),
// new frame (0, 0, 16), end of plot (0, 0, 999). After the end command the last
// record is filled with zero triples, two end records of -1 .. -200 follow, and the
// unit is stepped back over the last one, so that a stream that follows on the same
// unit replaces the second end record (the record layer ends the file at a write
// after a backspace).
//
// Line types: 1, 0 and 6 and above solid; 2 a dot at the end of each draw; 3, 4 and
// 5 dashed patterns (paper units, times the dash scale), continued across draws.
// A failed record write is latched (neutral_write_status) and the stream goes on;
// the caller's close reports it.
#pragma once
#include <array>
#include <cstdint>

namespace graphics {

// The driver entry of device type 13.
void neutral_driver_entry(std::int32_t& kind);

// The first failed record write of the current stream (a record-layer status), 0
// when every write succeeded.
std::int32_t neutral_write_status();

// Forgets the driver state (no stream open). For tests.
void reset_neutral_driver();

}  // namespace graphics

// The record writer of the neutral stream.
// Starts the stream on a unit with the start command (x, unit, 6); see the header.
void CSTINI(float x, std::int32_t unit);
// Appends the command; a code of 32 or more ends the stream.
void CSTPNT(float x, float y, float code);
// Appends the select-pen command (value, 0, 12).
void CSTC12(float value);
// Appends the new-frame command (0, 0, 16).
void CSTC16();
