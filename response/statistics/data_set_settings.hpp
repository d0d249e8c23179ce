// response/statistics/data_set_settings.hpp
//
// The per-data-set settings of the response-statistics part as the analyses read
// them: the array settings of 50 places ("LOWER FREQ", "UPPER FREQ", "CHAR LENGTH",
// "FORWARD SPEED", the running counters of the created spectra and short-term
// responses) whose place is the number of the data set's directory, and the 201-point
// frequency grid of a data set. The current directory is the data set unless a
// routine is given another directory.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace response {

// Points of the frequency grid of a data set.
inline constexpr std::int32_t kGridPoints = 201;

// The number of the current directory (0 when there is none).
std::int32_t current_directory();
// The place of the data set's directory in a real or integer array setting; the
// fallback when the key or the place is missing.
float data_set_real(std::string_view key, std::int32_t directory, float fallback);
std::int32_t data_set_integer(std::string_view key, std::int32_t directory, std::int32_t fallback);
// Writes the place of the data set's directory; false when the store refused it.
bool put_data_set_integer(std::string_view key, std::int32_t directory, std::int32_t value);
// True when the current data set has forward speeds ("FORWARD SPEED" at its place at
// least 1).
bool has_forward_speed();
// The 201 angular frequencies from the data set's "LOWER FREQ" to its "UPPER FREQ",
// both ends included.
std::array<float, kGridPoints> frequency_grid(std::int32_t directory);

}  // namespace response
