// fatigue/engine/wave_environment_rules.hpp
//
// The rules of the wave data that the pre-run check and the wave environment of a
// run both apply: which wave directions are main directions, when two angles are one
// direction, and the points of the equidistant wave-frequency grid.
#pragma once
#include <cstdint>

namespace fatigue {

// The main-direction rule: probability greater than 2^-23.
inline constexpr float kMainDirectionProbability = 1.1920929e-7f;
constexpr bool is_main_direction(float probability) { return probability > kMainDirectionProbability; }

inline constexpr std::int32_t kWaveGridPoints = 201;        // points of WaveFreq (NWFREQ)
inline constexpr float kDirectionTolerance = 1.7453292e-4f;  // 0.01 degree: two angles are one direction

}  // namespace fatigue
