// fatigue/reports/check_point_positions.hpp
//
// The check-point coordinates of the element results print, read from the
// interface file with TVCPOS of the stress extraction. The start-up binds this
// routine to the element table's positions hook.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace fatigue_reports {

// Coordinates (X, Y, Z) and node numbers of the check points of the element
// (internal element number) for the kind and reference system; surface is the usage
// record's surface code. False, with nothing returned, when TVCPOS fails.
bool interface_check_point_positions(std::int32_t element, std::int32_t type, const std::string& kind,
                                     std::int32_t surface, const std::string& reference_system,
                                     std::vector<std::array<float, 3>>& points, std::vector<std::int32_t>& nodes);

}  // namespace fatigue_reports
