// response/statistics/long_term_fatigue.hpp
//
// The damage of one sea-state cell in a long-term fatigue analysis: the short-term
// stress response of the cell (significant response R, zero up-crossing period Tr)
// taken as Rayleigh-distributed amplitudes, so that the Weibull scale of the ranges is
// q = 0.70710677 R Hs (R per unit Hs for unit-height spectra; R itself for an
// Hs-dependent spectrum) with shape 2, at the cycle rate 1 / Tr, against the S-N curve
// through the closed-form sea-state damage.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace response {

// Damage per unit time of the cell; 0 when Tr is below tol_tz. status is RSDAMS's.
void cell_damage_rate(float R, float Hs, float Tr, bool hs_dependent, float tol_tz, std::span<const float> snpar,
                      std::string_view tail1, std::string_view tail2, double& rate, std::int32_t& status);

}  // namespace response
