// fatigue/reports/add_fatigues.hpp
//
// TVPRAD, the command routine of PRINT ADD-RUN-FATIGUES (dialog TvPriAddFat, offered
// only by a menu definition file): it proposes run factors and a design life for the
// runs chosen, checks the runs of an accept (one check kind, one check-point
// position for element runs) and records the choice. The added fatigues themselves
// are written to the VTF file only, so a table print says that no table is printed,
// and the VTF choice is recorded in the run state's VTF options.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fatigue_reports {
// The runs and factors of the last accepted selection.
struct AddedRuns {
    std::vector<std::string> names;
    std::vector<float> factors;
    std::string print_type = "Table Print";
};
AddedRuns& added_runs();

// A wave direction given in degrees looked up among stored directions (radians, with
// their probabilities): each is taken in hundredths of a degree (halves away from
// zero, 0 below 0.001) and matches within 0.0001; the first match wins. position is
// the 1-based position, -2 when the match has probability 0, -1 without a match;
// degrees the compared value of the match.
struct DirectionMatch {
    std::int32_t position = -1;
    float degrees = 0.0f;
};
DirectionMatch match_direction(float given, const std::vector<float>& radians, const std::vector<float>& probabilities);
}  // namespace fatigue_reports

void TVPRAD(std::string_view ACTION, std::int32_t& STATUS);
