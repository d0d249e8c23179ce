// environment/library/wave_directions.hpp
//
// The headings of the frequency-domain wave directions (table FWD) in degrees, in
// the key order of FWD.DIR, for dialogs, lists and prints; and the switching off of
// the key sorting of the usage-factor table USE at the start of a run.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// N headings (at most NMAX) in degrees, rounded to 0.01; NOVER the number that did
// not fit.
void QVFWDA(std::int32_t NMAX, std::int32_t& N, std::span<float> DIRS, std::int32_t& NOVER);
// QVMUSE("MEMBER", "OFF"): the key USE.INT is no longer kept sorted.
void QVMUSE(std::string_view KIND, std::string_view SWITCH);

namespace environment {
void reset_wave_direction_handles();
}  // namespace environment
