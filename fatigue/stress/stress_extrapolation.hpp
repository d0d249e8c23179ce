// fatigue/stress/stress_extrapolation.hpp
//
// Extrapolation of the stresses that the results give at an element's stress points
// to its fatigue check points: through the thickness to the two surfaces
// (TVExtrapolateSurfaces), from the outermost stress points to the corners
// (TVGPNO picks them, TVExtrapolateCorners applies the ExtrapolationMatrix) and to
// the five centre points (TVCNTS). TVEXCO drives them for one element and result
// case; the check-point stress routine calls it.
//
// Values: every stress point carries NV = NC x NP values, NC components of NP parts
// (1 real, 2 real and imaginary): component c, part p of stress point s is value
// (s - 1) NV + (c - 1) NP + p (from 1). A stress record (StressVector) has its
// length in word 1, the internal element number in word 3, the stress-point
// alternative in word 4, the element type in word 5 and the values from word 6.
//
// Module state: the grid and matrices of the element set up last, and the matrices
// kept by element type, stress-point alternative, face argument and level
// coordinates, so that a run over elements of one layout builds them once.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "fatigue/stress/extrapolation_matrices.hpp"
#include "fatigue/stress/stress_point_grid.hpp"

namespace fatigue {
// Centre points: 0 mid-plane (also the membrane value), 1 lower stress-point level,
// 2 upper level, 3 bottom surface, 4 top surface; 12 values each.
using CentrePointValues = std::array<float, 5 * 12>;
inline constexpr std::int32_t kCentreValues = 12;
}  // namespace fatigue

// The outermost stress points of the grid in the order of the ExtrapolationMatrix
// (count 2, 8, 6 or 4; -1 for a shape without corners, list untouched).
void TVGPNO(std::int32_t type, const fatigue::StressPointGrid& grid, std::span<std::int32_t, 8> list,
            std::int32_t& count);

// output (NWords - 5 values) := the values of record, the first and last level of
// every grid line in the thickness direction replaced by SurfaceMatrix times the
// pair; face 1 (I), 2 (J) or another (K) chooses the direction of types 20 and 21.
void TVExtrapolateSurfaces(std::int32_t type, std::int32_t NC, std::int32_t complexFlag, std::int32_t face,
                           const fatigue::StressPointGrid& grid, std::span<const float, 4> surface,
                           std::int32_t NWords, std::span<const float> record, std::span<float> output,
                           std::int32_t& status);

// output := values, with the values of each layer's C selected stress points
// replaced by the ExtrapolationMatrix times them (each corner value in the slot of
// the stress point nearest to that corner). layers 1 for solids, 2 for shells.
void TVExtrapolateCorners(std::int32_t type, std::int32_t NC, std::int32_t complexFlag, std::int32_t layers,
                          std::int32_t count, std::span<const std::int32_t> list, std::span<const float, 64> matrix,
                          std::int32_t NWords, std::span<const float> values, std::span<float> output,
                          std::int32_t& status);

// The five centre points of an element (see CentrePointValues).
void TVCNTS(std::int32_t element, std::int32_t alternative, std::int32_t type, std::string_view kind,
            std::int32_t NC, std::int32_t complexFlag, std::int32_t face, const fatigue::StressPointGrid& grid,
            std::int32_t layoutTotal, std::span<const std::int32_t> layout, std::int32_t NWords,
            std::span<const float> record, std::span<const float, 4> surface, fatigue::CentrePointValues& centre,
            std::int32_t& status);

// Check-point stresses of the element in record for kind: "SURF-PNT" the surfaces,
// the centre kinds ("CENT-STRS", "CENT-SURF", "CENT-MIDP", "CENT-MEMB") their
// centre points (NV becomes NP x NC on return, values per point), any other kind
// the corners. list/count: the selected stress points (for the hot-spot
// interpolation). face is in and out (the centre kinds set it). status 0, -1 bad
// element number or type, -2 unsupported type, or a failing step's status.
void TVEXCO(std::int32_t element, std::int32_t& NV, std::int32_t complexFlag, std::string_view kind,
            std::int32_t& face, std::int32_t NWords, std::span<const float> record, std::span<std::int32_t, 8> list,
            std::int32_t& count, std::span<float> output, std::int32_t& status);

namespace fatigue {
// Forgets the set-up and the kept matrices (tests, a new file).
void reset_stress_extrapolation();
// Forgets the grid and level coordinates of the element set up last, so that its
// next call reads them again (TVGLB calls it when it sets an element up; the kept
// matrices stay, keyed by their layout).
void forget_extrapolation_element();
// Number of matrix builds since the last reset (tests).
std::int32_t extrapolation_matrix_builds();
}  // namespace fatigue
