// response/commands/workability_worker.hpp
//
// CREWOR, the create worker of CREATE WORKABILITY: it reads the analysis' name and
// text, the response variables with one allowable level each and the wave
// directions, refuses a selection it cannot analyse before anything is built, builds
// the wave environment of the directions in workability mode (RSENVD), runs the
// workability analysis (RSWORK) and removes the temporary wave spectra again.
//
// Answers: 0 done; 1 refused or failed with nothing stored. A failure after the
// analysis stored records answers 0 and marks the command failed, so that its
// journal replays the same work.
#pragma once
#include <cstdint>
#include <string_view>

void CREWOR(std::string_view ACTION, std::int32_t& STATUS);

namespace response {
// Binds CREWOR as the workability worker of CREATE.
void bind_workability_worker();
}  // namespace response
