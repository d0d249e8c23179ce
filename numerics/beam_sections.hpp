// numerics/beam_sections.hpp
//
// General properties of standard beam cross-sections from their dimensions, in
// single precision. Each routine takes the section's input array (dimensions in any
// consistent unit, then the two shear factors, dimensionless multipliers of the
// computed shear areas) and fills the output array in this order:
//   1 area                          9 shear area for shear along y
//   2 torsional moment of inertia  10 shear area for shear along z
//   3 moment of inertia about y    11 shear-centre offset along y from the centroid
//   4 moment of inertia about z    12 shear-centre offset along z from the centroid
//   5 product of inertia           13 static moment about y
//   6 torsional section modulus    14 static moment about z
//   7 smallest section modulus, y  15 y distance of the centroid from the reference edge
//   8 smallest section modulus, z  16 z distance of the centroid from the reference edge
// z is the section's height direction, y its width direction. SPPIPE fills only
// positions 1-14.
//
// The inputs are not checked. Zero (degenerate) dimensions give a defined result:
// every property whose formula is left undefined by them (a division by zero, 0/0)
// is returned as 0, so no output is ever NaN or infinite.
#pragma once
#include <span>

// Solid trapezoidal bar (a rectangle when both widths are equal): 1 h (height),
// 2 b1 (width at the reference edge), 3 b2 (width at the opposite edge), 4 fy, 5 fz.
void SPBARM(std::span<const float> input, std::span<float> output);

// Unsymmetric I section: 1 H, 2 tw (web thickness), 3 bt (top flange width), 4 ct
// (part of the top flange on the positive y side of the web centre line), 5 tt (top
// flange thickness), 6 bb, 7 cb, 8 tb (the same for the bottom flange), 9 fy, 10 fz.
void SPUSYI(std::span<const float> input, std::span<float> output);

// Circular tube: 1 not used, 2 D (outer diameter), 3 t (wall thickness), 4 fy, 5 fz.
void SPPIPE(std::span<const float> input, std::span<float> output);

// Angle (L) section: 1 H, 2 tw (thickness of the vertical leg), 3 bf (flange width),
// 4 tf (flange thickness), 5 fy, 6 fz, 7 mirror flag (mirrored when >= 0.5), 8 r
// (root radius).
void SPLSEC(std::span<const float> input, std::span<float> output);

// I or H section with unequal flanges: 1 H, 2 tw, 3 bt (top flange width), 4 tt (top
// flange thickness), 5 bb, 6 tb (bottom flange), 7 fy, 8 fz.
void SPIORH(std::span<const float> input, std::span<float> output);

// Channel section: 1 H, 2 tw (web thickness), 3 bf (flange width), 4 tf (flange
// thickness), 5 fy, 6 fz, 7 not used, 8 mirror flag (mirrored when >= 0.5).
void SPCHAN(std::span<const float> input, std::span<float> output);

// Box section with two webs: 1 H, 2 tw (thickness of each web), 3 tt (top flange
// thickness), 4 tb (bottom flange thickness), 5 B (width), 6 fy, 7 fz.
void SPBOX(std::span<const float> input, std::span<float> output);
