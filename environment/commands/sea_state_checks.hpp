// environment/commands/sea_state_checks.hpp
//
// The check that the commands which bring a spectrum into the fatigue run make
// before they store anything: every sea state of a scatter diagram, with the
// spectrum shape it has or is given, meets the spectrum rule of the environment
// library (environment/library/spectrum_soundness.hpp). ASSIGN WAVE-SPECTRUM-SHAPE
// judges the cells it assigns with the new shape, CREATE and CHANGE WAVE-STATISTICS
// the cells of the new diagram with the shapes the store gives them, and ASSIGN
// WAVE-STATISTICS the cells of the diagram with the shapes they name.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "environment/library/spectrum_soundness.hpp"

namespace envcmd {

// The first cell whose sea state gives no sound spectrum: its number (1-based) and
// what is wrong, as message lines.
struct UnsoundCell {
    std::int32_t cell = 0;
    std::vector<std::string> lines;
};

// The name of a diagram type's period column: "T1" (ISSC-SCATTER), "Tp" (HSTP-SCATTER,
// ALL-PARAM-SCATTER), "Tz" otherwise.
std::string_view period_label(std::string_view diagram_type);

// The shape that the function of the name holds; a name that no function has is the
// Pierson-Moskowitz shape, as the run assumes it.
environment::SpectrumShape stored_shape(std::string_view name);

// The first of the cells (Hs, period and shape each, the three of equal length; a
// cell without a shape takes the last one given) whose spectrum is not sound, in
// order; none when all are sound. standard: a standard diagram, whose heights the run
// scales by the unit length of the model.
std::optional<UnsoundCell> first_unsound_cell(const std::vector<float>& hs, const std::vector<float>& periods,
                                              const std::vector<environment::SpectrumShape>& shapes,
                                              std::string_view label, bool standard);

}  // namespace envcmd
