// graphics/drivers/hpgl2/hpgl2_driver.hpp
//
// The HP-GL/2 driver, device type 93 (the plot device HPGL-2): HP-GL/2 wrapped in PCL 5
// for a page printer, or bare for an HP-GL/2 plotter. Lines go out as polyline-encoded
// (PE) relative coordinates, texts as labels in the device's fonts sized and turned to
// the package's geometry, colours as pen definitions (or grey levels on a monochrome
// device), areas as polygons filled with FP.
//
// The file is opened by the caller (PLTFIL) before NITDEV and named by its handle in
// initialisation option 1 (no handle: standard output); the driver only writes, through
// ZGWRIT, and reports nothing: write failures are latched by the plot-file services and
// reported by ZGCLOS.
//
// Options of the initialise request (initOptions 1..8): 1 the file handle; 2 the paper
// source of the wrapper (0 main tray, else manual feed); 3 = 0 the PCL 5 wrapper (else
// bare HP-GL/2); 4 the paper code (10 A0, 1 A1, 2 A2, 3 A3, else A4); 5 the colour mode
// (0 grey shading, 1 and 3 colour with 256 pens, 2 eight pens without fills); 6 and 7
// the paper width and height in mm (both above 0 replace the paper code); 8 above 0
// turns the drawing by 90 degrees.
//
// Beyond the plain translation: plotter coordinates are clamped to -2^30 .. 2^30-1 (the
// range HP-GL/2 takes) and written with all their digits; the wrapper's page size code
// follows the picture frame (the smallest of A5, A4 and A3 that holds it, with a
// warning when it does not fit A3 either); no page ends inside PE data or a path; a label of no characters
// writes nothing and moves the current point to its end.
#pragma once
#include <cstdint>

// The driver entry of device type 93: kind 2 interprets the order in the order buffer,
// kind 4 performs the control request; kinds 1 and 3 do nothing.
void HG2DRV(std::int32_t& kind);

namespace graphics {

// Forgets the driver state (every field zero, as at program start). For tests.
void reset_hpgl2_driver();

}  // namespace graphics
