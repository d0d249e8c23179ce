// hydro/panel_pressures.hpp
//
// WAMIT's body panel-pressure file (".5p"): RW1PAP matches every line against the
// result references and reports the largest first panel index; it stores nothing,
// since nothing in the system reads panel pressures of a WAMIT run. The tank step
// after it, RW1PAP_TNK, has nothing to do (the count of tanks it would work over is
// set nowhere).
//
// A line: period T, heading (degrees), first and second panel index, modulus,
// phase, real and imaginary part of the pressure.
#pragma once
#include <cstdint>
#include <string_view>

#include "hydro/worker_support.hpp"

// Matches the lines of the file open on UNIT; PANELS the largest first panel index
// (0 for an empty file). STATUS 0, or -1 after the abort message when a line matches
// no reference or is not numbers.
void RW1PAP(std::int32_t UNIT, std::string_view CARD, const hydro::Matching& MATCH, std::int32_t& PANELS,
            std::int32_t& STATUS);
// The tank pressures of the files PREFIX + NAME: none; STATUS 0.
void RW1PAP_TNK(std::int32_t UNIT, std::string_view PREFIX, std::string_view NAME, std::string_view CARD,
                const hydro::Matching& MATCH, std::int32_t PANELS, std::int32_t& STATUS);
