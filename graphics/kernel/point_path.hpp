// graphics/kernel/point_path.hpp
//
// The one point path of the graphics package: every line, text stroke, marker
// position and area outline goes through it. A caller stores a point in `point` and a
// pen code in `penCode` (0 move, 1..255 draw with that line kind); the path
// transforms the point with the current 4 x 4 transformation (homogeneous), clips the
// segment from the previous point against the window (first in depth by the
// homogeneous coordinate, then against the window box) and emits the move, draw and
// pen orders. Moves are lazy: a move only marks the pen up, and the next visible draw
// first sends a move to its start, so consecutive moves cost nothing.
//
// pointKind: 0 absolute, 1 relative (a displacement from lastPoint, transformed as a
// direction with w = 0); the text generator uses 2 (the order 5/5, end of a device
// text baseline) and 3 (the order 5/9, its up point, which does not move lastPoint).
//
// clipResult after a draw: 0 inside, 1 start moved, 2 end moved, 3 both, 4 rejected.
#pragma once
#include <cstdint>
#include <span>

// The common point routine of PNTC3, PNTC2 and PNTC2R: the caller has stored x, y, z
// in `point` and the pen code in `penCode`; relative 0 is an absolute point.
void G1PNTC(std::int32_t routineNumber, std::int32_t relative);
// Transforms, clips and outputs `point` with `penCode` and `pointKind`.
void G1TPNT();
// Clips segStart-segEnd against the depth limit and the window; sets clipResult.
void G1ZCLP();
// Outcode of the point against the window: 1 x < xmin, 2 x > xmax, 4 y < ymin,
// 8 y > ymax, and unless the window is 2-D 16 z < zmin, 32 z > zmax.
std::int32_t G1OUTC(std::span<const float, 3> p);
// Moves the end p of the segment p-q onto the window plane named by the highest set
// bit of the outcode.
void G1CLPB(std::span<float, 3> p, std::span<const float, 3> q, std::int32_t outcode);
