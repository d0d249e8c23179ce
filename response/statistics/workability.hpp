// response/statistics/workability.hpp
//
// RSWORK, the workability analysis: for a list of response variables, each with an
// allowable significant response, the share of each wave direction's scatter
// diagram in which the variable stays within its level, and, for more than one
// variable, the share in which all of them do. It runs on the wave environment that
// RSENVD has built for the directions (workability mode) and stores a workability
// analysis (WAC/WAD) in the current data set: the control record with the analysis'
// directions, scatter diagrams and occurrences, one record per variable, and the
// combination under "WAA_COMB" with the level of the last variable.
//
// A sea state is workable for a variable when its level is not below Hs times the
// variable's significant response per unit Hs. The sea states are evaluated with the
// first Froude number of the first variable's transfer function, short-crested over
// that function's directions where the sea state has a spreading function. Shares
// are stored as probabilities (0..1).
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// NAME (8) and TEXT (72) of the analysis; NVAR variables (entries whose first 8
// characters are the name) with their levels; NDIR directions (degrees) in the order
// of the environment, with the scatter-diagram names and occurrences of each.
// STATUS 0 done; -1 failed with a message: the first variable's lists cannot be
// read, a variable is a drift force, a spreading or sea-state evaluation failed, or
// a record could not be stored. The records stored before a failure stay.
void RSWORK(std::string_view NAME, std::string_view TEXT, std::int32_t NVAR, std::span<const std::string> VARS,
            std::span<const float> LEVELS, std::int32_t NDIR, std::span<const float> DIRS,
            std::span<const std::string> SCATTERS, std::span<const float> OCC, std::int32_t& STATUS);
