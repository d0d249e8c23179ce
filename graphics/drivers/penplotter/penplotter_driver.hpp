// graphics/drivers/penplotter/penplotter_driver.hpp
//
// The HP-GL pen-plotter driver of device types 83 (7440), 80 (7550), 9 (7470), 18
// (7580, or 7585, 7586 and 9001 by device option 5) and 4 (7475): the kernel's orders as
// HP-GL instructions written to the plot file or port of the device (ZGWRIT), and the
// dialogue with the plotter: the device-control sequences that switch its attention on
// and off, the set-up, the queries whose replies it reads back (output options,
// status, digitised points, plotting limits, sheet-feeder state), page and pen changes,
// the device description and the escapes for speed, raw text and raw replies.
//
// Options of the initialise request (initOptions 1..6): 1 the output handle (no handle:
// the device variant, at least 1; 1 is the terminal: standard output, replies on
// standard input); 3 not 0: one-way output (no replies, no pauses); 4 the paper size
// code (types 4 and 80: 3 or 4; type 18: 0..4, negative 1); on type 83 with option 3
// set, 1 means the plotter draws arcs; 5 type 18 only: the model 7580, 7585, 7586 or
// 9001 (-7586: a 7586 without sheet feeder); 6 = 0 the dash length follows the plotting
// area.
//
// Waits are bounded: a handle that is a regular file is one-way whatever option 3
// says (a file cannot answer), and every wait for a reply (a query, the digitise wait,
// the sheet feeder) gives up after 60 s with the warning "Pen plotter does not answer;
// continuing without replies." and the driver goes on one-way; a plotter that hangs
// up is treated the same at once. Values are clamped to +-99999999, the eight digits
// HP-GL takes. Markers are drawn with the shared marker strokes, the column as x.
#pragma once
#include <cstdint>

// The driver entry of the five pen-plotter device types: kind 2 interprets the order,
// kind 3 releases the device, kind 4 performs the control request.
void PLTDRV(std::int32_t& kind);

namespace graphics {

// Forgets the driver state. For tests.
void reset_penplotter_driver();

// Whether the driver talks one-way now (set up so, or given up waiting). For tests.
bool penplotter_one_way();

}  // namespace graphics
