// fatigue/model/wave_direction_grouping.hpp
//
// TVDIRL groups the result cases of RES into wave directions at the end of FILE
// TRANSFER: it decides the check type that the results allow when "FATIGUE CHECK"
// is "AUTO", writes one FWD record per direction for the stochastic check (or one
// DWD record for the deterministic and time-history checks), fills the direction
// and frequency data of the run state and of memory, and collects the static basic
// load components.
#pragma once
#include <cstdint>

// STATUS 0; 1 nothing usable or a limit exceeded; -6 a work array could not be
// allocated. On a non-zero status "FATIGUE CHECK" becomes "NONE".
void TVDIRL(std::int32_t& STATUS);

namespace fatigue {
inline constexpr std::int32_t kMaxWaveDirections = 36;
inline constexpr std::int32_t kMaxFrequencies = 360;
inline constexpr std::int32_t kMaxWaveHeights = 10;
inline constexpr std::int32_t kMaxHeightSteps = 36;
inline constexpr float kDirectionTolerance = 0.00017453292f;
// The key of a direction record: degrees x 100, rounded, + 36000.
std::int32_t direction_key(float radians);
}  // namespace fatigue
