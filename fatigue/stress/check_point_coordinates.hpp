// fatigue/stress/check_point_coordinates.hpp
//
// Where an element's fatigue check points lie: TVCPOS gives their global
// coordinates for the run's check-point kind (stress points, corner nodes, corner
// points moved to the shell surfaces, surface points, mid-plane points), optionally
// in the system of the highest superelement; TVCOEX moves stress-point coordinates
// to the element surfaces with the extrapolation the stresses undergo; TVCTRM reads
// the superelement transformation in single precision. The prints and the VTF
// export call TVCPOS per element.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "fatigue/stress/stress_point_grid.hpp"

// Statuses of TVCPOS beside the failing read's own.
inline constexpr std::int32_t kCposNoElement = -21;    // GELMNT1 could not be read
inline constexpr std::int32_t kCposNoCoordinate = -22; // a GCOORD record could not be read
inline constexpr std::int32_t kCposNoTable = -23;      // type 32 with an unknown layout digit and no earlier table

// Coordinates (3 per point) of the check points of element ElemNo (internal) for
// Kind; NodeValues: the second value of the GNODE record of each corner entry;
// CornerPositions (up to 10) the element's corner-entry table, NCorner its count.
// RefSystem "HIGHEST-SUPERELEMENT" reports them in the top superelement's system.
// Status 0 or the failure.
void TVCPOS(std::int32_t ElemNo, std::string_view Kind, std::int32_t StressPointAlt, std::string_view RefSystem,
            std::span<float> Coords, std::span<std::int32_t> NodeValues, std::span<std::int32_t> CornerPositions,
            std::int32_t& NCorner, std::int32_t& Status);

// T and its inverse (4 x 4 by columns) from the interface file's RSUPTRAN; both the
// identity without one. Status 0, a read status or the inversion's status.
void TVCTRM(std::span<float, 16> T, std::span<float, 16> TInv, std::int32_t& Status);

// Moves the coordinates (3 per stress point, by stress-point number) of the stress
// points at the two ends of each grid line through the thickness to the surfaces,
// for Kind "SURF-PNT" on shells, hexahedra and prisms. Status 0, -2 for a type in
// no family, or the failing step's status.
void TVCOEX(std::int32_t ElemNo, std::int32_t ElemType, std::string_view Kind, std::int32_t StressPointAlt,
            const fatigue::StressPointGrid& grid, std::int32_t NPoints, std::span<float> Coords, std::int32_t& Status);

namespace fatigue {
// The corner-entry table of an element type: for each result point (by number, from
// 1) the position in the element's node list of the node it lies at. Type 32 takes
// the table of its layout of result points (8, 6 or 2 of them). False for a type
// without a table.
bool corner_entry_table(std::int32_t type, std::int32_t result_points, std::array<std::int32_t, 10>& table,
                        std::int32_t& count);
// Forgets the kept transformation, corner table and matrices (tests, a new run).
void reset_check_point_coordinates();
}  // namespace fatigue
