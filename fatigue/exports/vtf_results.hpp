// fatigue/exports/vtf_results.hpp
//
// The values of one element in a VTF output: TVVTFR takes the part of a check
// point's result that belongs to one wave direction, sea state or frequency into
// the element's part-damage vector; TVVTFV fills the element's value vector (one
// value per check point) by the VTF parameter code and picks its governing point;
// TVVTRS writes them into the output's *RESULTS block: one value per element, or
// one value per element node spread from the check points onto the nodes (mid-side
// nodes the mean of their corners), the second shell surface to the scratch file.
//
// An element's results come from its check during a run (values written while the
// run goes on) or from the stored results of a run (the Print and a run that saves
// its results); VtfElementData holds either.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "fatigue/engine/point_check.hpp"
#include "fatigue/engine/results_storage.hpp"

namespace fatigue_exports {

// The values of an element that the VTF output may write, whatever their source.
struct VtfElementData {
    std::int32_t member = 0;                       // MEM record
    std::int32_t index = 0;                        // position in the run's member list (from 1)
    std::int32_t npos = 0;                         // check points
    std::int32_t result_points = 0;                // result points of the element type's layout
    std::array<std::int32_t, 8> points{};          // result-point number of each check point
    std::vector<float> usage, cycles;              // per check point
    std::vector<const engine::PositionResults*> parts;  // per check point (part damage), may be empty
    // Principal stress of each check point at the chosen frequency, per main
    // direction (NPDIR values a point).
    std::vector<float> principal;
    std::vector<float> thickness;                  // thickness correction per check point
    std::array<float, 3> k_factors{};              // axial, bending, shear
    const engine::StoredComponent* component = nullptr;  // long-term data of the VTF component
};

// The value vector of TVVTFV: one value per check point, at most 12.
struct VtfValueVector {
    std::array<float, 12> values{};
    std::int32_t governing = 1;   // the governing point, from 1
};

// The main direction (1..NPDIR) of the run whose angle is DEGREES by the direction
// rule of the VTF command (hundredths of a degree); 0 when none.
std::int32_t vtf_main_direction(float degrees);

}  // namespace fatigue_exports

// Sets entry POINT (from 1) of the part-damage vector from the element's results,
// when the VTF output writes point results of part damage; leaves it otherwise.
void TVVTFR(std::int32_t POINT, const fatigue_exports::VtfElementData& ELEMENT, std::span<float> PARTS);
// Fills the value vector of the element and writes it (TVVTRS). PARAMETER_INDEX is
// the long-term parameter's position in the output (1 computes the element's
// long-term values, later ones select from them). STATUS 0, or the long-term
// routine's or TVVTRS's failure.
void TVVTFV(const fatigue_exports::VtfElementData& ELEMENT, std::int32_t PARAMETER_INDEX, float DESIGN_LIFE,
            std::span<const float> PARTS, fatigue_exports::VtfValueVector& VECTOR, std::int32_t& STATUS);
// Writes the element's values into the *RESULTS block. STATUS 0, or -1 when the
// element cannot be read from the interface file (nothing written).
void TVVTRS(const fatigue_exports::VtfElementData& ELEMENT, float DESIGN_LIFE, fatigue_exports::VtfValueVector& VECTOR,
            std::int32_t& STATUS);
