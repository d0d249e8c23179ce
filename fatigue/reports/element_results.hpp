// fatigue/reports/element_results.hpp
//
// TVPREL fills the open table "FATIGUE" with the element results of the current run:
// the rows in the order of the priority, filtered by the usage-factor range, each
// marked " PASS" or "*FAIL", with header lines before and the counts and a closing
// line after. The check-point coordinates come from a routine of the stress
// extraction, bound at start-up; unbound (or failing) it leaves them blank.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fatigue/reports/column_layouts.hpp"

namespace fatigue_reports {

// Coordinates and node numbers of the check points of an element: element number,
// element type, check-point kind, surface indicator and reference system in; the
// points (X, Y, Z) and their node numbers out, in check-point order. False when the
// layout cannot be made.
using CheckPointPositions =
    std::function<bool(std::int32_t element, std::int32_t type, const std::string& kind, std::int32_t surface,
                       const std::string& reference_system, std::vector<std::array<float, 3>>& points,
                       std::vector<std::int32_t>& nodes)>;
void bind_check_point_positions(CheckPointPositions positions);

// The element label of a type number ("FQUS24"), blank for other types.
std::string element_type_label(std::int32_t type);
// The check-point place label of a kind (short in orientation 2); empty for a kind
// outside the table.
std::string check_place_label(std::string_view kind, bool short_label);
// The shown name of a wave spectrum.
std::string spectrum_alias_element(std::string_view name);

}  // namespace fatigue_reports

void TVPREL(fatigue_reports::ResultsRequest& request, std::int32_t& status);
