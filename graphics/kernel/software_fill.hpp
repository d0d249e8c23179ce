// graphics/kernel/software_fill.hpp
//
// The software area fill, for devices that cannot hatch or pattern-fill an area
// themselves: hatching becomes parallel line segments (moves and draws that zig-zag
// across the area, spacing fillParam[8] at the style's angle), pattern filling
// becomes horizontal runs in the device raster, as solid spans (11/8) or as runs of
// pattern cell values (11/6, at most 117 values an order, the cells anchored to the
// raster). Both are one scan-line algorithm with the half-open crossing rule; the
// crossings of one line are a growable list, so no outline has too many.
#pragma once
#include <cstdint>
#include <vector>

#include "graphics/kernel/package_state.hpp"

// Fills the polygon of n vertices: kind 1 hatching (window coordinates; the tables
// are rotated in place), kind 0 pattern raster (device raster coordinates).
void G1FSCN(std::int32_t kind, std::vector<float>& x, std::vector<float>& y, std::vector<float>& z, std::int32_t n);
// Sends the pattern cells of the raster run from x1 to x2 on row y.
void G1FSPN(float x1, float x2, float y);
// The matrix from window coordinates to the raster of the current device.
void G1FRST(ZelgMatrix& matrix);

namespace graphics {

// Asks the current device for its description (no integers, seven reals) and
// answers its raster step in x and in y in normalised units (the fifth and the
// seventh real; the seventh is the fifth when the device gives more than 0.99).
void device_raster_step(float& x, float& y);

}  // namespace graphics
