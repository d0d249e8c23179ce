// graphics/drivers/postscript/postscript_driver.hpp
//
// The PostScript driver, device type 90 (the plot device POSTSCRIPT): it turns the
// graphics package's orders into one Encapsulated PostScript file made of a header of
// document-structuring comments, the driver's own procedure set (the prolog), pages of
// calls of that procedure set, and a trailer with the bounding box and the page count.
//
// The file is opened by the caller (PLTFIL) before NITDEV and named by its handle in
// initialisation option 1 (no handle: standard output); the driver only writes, through
// ZGWRIT, and never closes it. Write failures are latched by the plot-file services and
// reported by ZGCLOS; the driver itself reports no errors (the status request answers 0).
//
// Options of the initialise request (initOptions 1..10): 1 the file handle; 2 = 1 the
// page end also shows the page; 3 = 1 colour (else grey); 4 the paper form (0 A4
// landscape, 1 A4 portrait, 2 A3 landscape, other A3 portrait; above 3 counts as 0);
// 5 the resolution in dots per inch (0: 150); 6 and 7 the width and height in mm of
// the page the drawing is made for (both above 0 replace the form's paper; the
// drawable area is the page less its margins); 8 and 9 the margins in mm along the
// short and the long edge (defaults 20 and 25 points); 10 the ISO paper the page lies
// on (10 A0, 1 to 5 A1 to A5; any other value: the form's paper, A4 for forms 0 and 1
// and A3 for the others). The page lies in the paper's lower left corner, portrait,
// or turned a quarter counter-clockwise about the paper's own width, landscape, so
// that it keeps its margins from the paper's bottom and right edges whatever the
// paper.
//
// What this driver guarantees beyond the page descriptions: the trailer's bounding box
// holds all ink (strokes widened by half the line width in force and their miter tips,
// markers by their half size and half their line width, arcs and texts by half the
// line width), an empty drawing has the box "0 0 0 0"; the header holds the same box,
// written into a field reserved for it when the file can be rewritten in place (a pipe
// or a device keeps "(atend)"), and a landscape page is turned a quarter
// counter-clockwise and says "%%Orientation: Landscape", so that viewers show it
// upright; every page starts from the matrix the file started with; numbers keep all
// their digits, and lines towards points beyond the far limit (10^7 units) are cut
// there; fill polygons are collected whole and painted once, their pattern cells kept
// within the paper; pending output is closed
// before a page changes; orders after the trailer are ignored until the next
// initialisation.
#pragma once
#include <cstdint>

// The driver entry of device type 90: kind 2 interprets the order in the order buffer,
// kind 4 performs the control request; every other kind does nothing.
void PSDRVR(std::int32_t& kind);

namespace graphics {

// Forgets the driver state (no file begun). For tests.
void reset_postscript_driver();

}  // namespace graphics
