// response/statistics/long_term_fatigue.hpp
//
// The long-term fatigue damage of a stress response variable over the wave
// environment that RSENVD has built (RSLTFA), and the damage of one sea-state cell
// that it sums (cell_damage_rate): the short-term
// stress response of the cell (significant response R, zero up-crossing period Tr)
// taken as Rayleigh-distributed amplitudes, so that the Weibull scale of the ranges is
// q = 0.70710677 R Hs (R per unit Hs for unit-height spectra; R itself for an
// Hs-dependent spectrum) with shape 2, at the cycle rate 1 / Tr, against the S-N curve
// through the closed-form sea-state damage.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace response {

// Damage per unit time of the cell; 0 when Tr is below tol_tz. status is RSDAMS's.
void cell_damage_rate(float R, float Hs, float Tr, bool hs_dependent, float tol_tz, std::span<const float> snpar,
                      std::string_view tail1, std::string_view tail2, double& rate, std::int32_t& status);

}  // namespace response

// The long-term fatigue of the variable NAME (also the result's name) against the
// S-N curve SNCURVE (directory 1) over the NDIR directions DIRS (degrees, the list
// given to RSENVD) with their wave statistics names STATISTICS: per Froude number of
// the transfer function (one pass, the speed reduced per sea state and stored as
// Froude number 0, when SPEEDRED is 1) and direction the damage per unit time of
// every cell weighted by its probability, summed over the cells and, weighted by the
// direction probabilities, into one total per pass. The result's text is TEXT.
// STATUS 0, or -1 after a message (a drift force, a missing S-N curve, transfer
// function or spectrum, a failed damage or store); the result is then not kept.
void RSLTFA(std::string_view TEXT, std::string_view NAME, std::string_view SNCURVE, std::int32_t NDIR,
            std::span<const float> DIRS, std::span<const std::string> STATISTICS, std::int32_t SPEEDRED,
            std::int32_t& STATUS);
