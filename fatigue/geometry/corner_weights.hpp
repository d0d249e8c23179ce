// fatigue/geometry/corner_weights.hpp
//
// Corner interpolation weights: for a point of known natural coordinates in an
// element, the weights with which values at the corners of the element taken as a
// volume combine linearly into the value at the point. Hexahedra and quadrilateral
// shells have 8 corners in the order (xi, eta, zeta) = (-1, -1, -1), (+1, -1, -1),
// (-1, +1, -1), (+1, +1, -1), then the same at zeta = +1 (xi fastest); triangular
// prisms and shells 6 (the bottom corners at L1, L2, L3 = 1, then the top ones);
// tetrahedra their 4 corners.
#pragma once
#include <cstdint>
#include <span>

// NATURAL (4 values): (xi, eta, zeta, -) for hexahedra and quadrilateral shells,
// (L1, L2, zeta, L3) for prisms and triangular shells, (L1, L2, L3, L4) for
// tetrahedra. WEIGHTS (8 values) receives the weights, unused entries 0; a type
// outside the library gives 8 zeros. Each weight within 1e-5 of 0, +-0.5 or +-1 is
// set to that value; points outside the element give weights outside 0 to 1.
void TVSHPT(std::int32_t type, std::span<const double> natural, std::span<double> weights);
