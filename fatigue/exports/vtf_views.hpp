// fatigue/exports/vtf_views.hpp
//
// The closing blocks of a VTF output: TVVTFB writes, per surface pass, the
// *GLVIEWSCALAR block that presents the pass's *RESULTS block (its %NAME line says
// which parameter, check point kind and surface, wave direction, sea state,
// frequency or level it shows; its %DESCRIPTION which kind of result), and the
// geometry block that lists every element block of the file. For shell results on
// both surfaces the second pass first copies the second surface's *RESULTS block
// from the scratch file.
//
// The %NAME line is built from VtfNameInputs alone, so every row of the naming
// rules can be checked without a file. The run label holds the whole run name and
// the whole element-block counter and its closing quote, so the line names the
// right element block and stays well formed.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace fatigue_exports {

struct VtfNameInputs {
    bool element_results = false;   // else element fatigue-point results
    bool accumulated_damage = false, part_damage = false, by_direction = false, by_sea_state = false;
    bool long_term = false;
    std::int32_t code = 0;          // VTF parameter code
    bool shell_elements = false;
    std::string check_position;     // "STRS-PNT", ..., "CENT-MEMB"
    std::int32_t pass = 2;          // 2 bottom, 3 top
    std::string run_name;           // trailing blanks dropped
    std::int32_t element_block = 0;
    std::string component;          // long-term stress component, 3 characters
    bool global_system = false;     // "/Glb", else "/Loc"
    bool by_exponent = true;        // probability exponent, else return period
    float exponent = 0.0f, period = 0.0f;
    bool exponent_fit = true, period_fit = true;  // Weibull fit, else numerical
    std::string direction_text;     // long-term direction: "All" or as entered
    std::int32_t direction_number = 0;
    float direction_degrees = 0.0f;
    std::int32_t sea_state = 0;
    float frequency = 0.0f;
};

// The position name of a shell check position on a pass ("ShlBot", ...); empty
// when no position is named (not point results on shells).
std::string vtf_position_name(const VtfNameInputs& in);
// The whole %NAME line of a *GLVIEWSCALAR block ("%NAME " and the name); "%NAME "
// alone for a parameter that has no name under the chosen result kind.
std::string vtf_scalar_name(const VtfNameInputs& in);
// The %DESCRIPTION line.
std::string vtf_scalar_description(const VtfNameInputs& in);

// The name inputs of the current output, from the run state and the writers' state.
VtfNameInputs current_name_inputs(std::int32_t pass, std::string_view check_position);

}  // namespace fatigue_exports

// The scalar and geometry blocks of one surface pass (2 the first, 3 the second, or
// 3 for a single pass of the top surface). STATUS 0; 1 when the superelement cannot
// be selected (nothing written) or the scratch file holds fewer lines than the
// second surface's block.
void TVVTFB(std::int32_t PASS, std::string_view CHECK_POSITION, std::int32_t& STATUS);
