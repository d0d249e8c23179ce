// response/commands/long_term_workers.hpp
//
// The create workers of the long-term analyses that CREATE and CHANGE hand their
// accepts to (bound at start-up through response::bind_long_term_workers):
//  - CRELTR, long-term response of response variables with or without a Weibull
//    fit, or long-term slamming in a specific point;
//  - CRELTF, long-term fatigue of stress response variables against an S-N curve.
// Each reads its dialog values, refuses a selection without directions or
// variables before anything is built, builds the wave environment of the directions
// (RSENVD), analyses the variables in order (a create skips a variable whose result
// exists, a change one whose result is missing, and deletes the old result first)
// and removes the temporary wave spectra again (the long-term fatigue keeps them
// unless it stored nothing).
//
// Answers: 0 done; 1 refused or failed with nothing stored. A failure after results
// were stored answers 0 and marks the command failed, so that its journal replays
// the same work.
#pragma once
#include <cstdint>
#include <string_view>

void CRELTR(std::string_view ACTION, std::int32_t& STATUS);
void CRELTF(std::string_view ACTION, std::int32_t& STATUS);

namespace response {
// Binds CRELTR and CRELTF as the long-term response and fatigue workers of CREATE.
void bind_long_term_analysis_workers();
}  // namespace response
