// fatigue/geometry/shell_thickness.hpp
//
// The plate thickness of a thick shell at the in-plane stations of its stress
// points, interpolated from the nodal thicknesses, in single precision as the
// stress records hold them.
#pragma once
#include <cstdint>
#include <span>

// SCQS28 (type 28): the stations (xi, eta) = (a, a), (-a, a), (a, -a), (-a, -a),
// a = 1/sqrt(3), written to RESULT 1..4 and again to 5..8. SCTS26 (type 26): the
// stations (2/3, 1/6, 1/6) and its two rotations, written to RESULT 1..3 and again
// to 4..6. KIND 2 interpolates quadratically from all nodes; any other value is
// replaced by 1 (linear from the corner nodes). Other types write nothing.
void TVGTHK(std::int32_t type, std::int32_t& kind, std::span<const float> thickness,
            std::span<float> result);
