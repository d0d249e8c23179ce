// fatigue/displays/result_values.hpp
//
// TVPCCR gathers the stored results of one run for the fatigue result display: it
// finds the run, checks that it has results to show and hands every USE record of
// the run, in stored order, to TVDRES.
#pragma once
#include <cstdint>
#include <string_view>

#include "fatigue/displays/result_display.hpp"

// RUN_NAME the run (8 characters, right-adjusted here). STATUS 0 drawn (also when the
// run does not exist: reported), -1 when the run has nothing to display, otherwise
// the first non-zero status of TVDRES.
void TVPCCR(std::string_view RUN_NAME, const fatigue_displays::ResultChoice& CHOICE, std::int32_t& STATUS);
