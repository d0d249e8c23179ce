// response/statistics/workability_sums.hpp
//
// The sums of a workability analysis for one wave direction: the share of the
// scatter diagram's probability in which one response variable stays within its
// allowable significant level, and, after all variables, the share in which every
// variable does. A sea state is workable for a variable when the level is not below
// Hs times the variable's significant response per unit Hs (SigResponse of the
// short-term tables). Shares are probabilities (0..1), not percentages.
#pragma once
#include <cstdint>
#include <vector>

#include "response/statistics/short_term_distributions.hpp"

namespace response {

// The sea states of one direction, in the order of the short-term tables.
struct WorkabilitySeaStates {
    std::vector<float> hs, probability;
};

// The workable share of direction dir for a variable of the level; clears the flag of
// every sea state that the variable makes unworkable (flags hold one entry per sea
// state, set before the first variable).
double workable_share(const ShortTermResponseTables& tables, std::int32_t dir, const WorkabilitySeaStates& seas,
                      float level, std::vector<char>& workable);

// The share of the sea states whose flag is still set: workable for every variable.
double combined_workable_share(const WorkabilitySeaStates& seas, const std::vector<char>& workable);

}  // namespace response
