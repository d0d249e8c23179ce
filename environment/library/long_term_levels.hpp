// environment/library/long_term_levels.hpp
//
// Scatter diagrams built from a relation Tz = AT Tv^BT between a visual wave period
// Tv and the zero-crossing period, with a normal (MODE <= 0) or log-normal (MODE > 0)
// scatter of Tz about it of coefficient of variation V: the Tz levels with a height
// limit per level (QVLTSH), and the probability of each level for every visual
// period (QVDINT). The relation is scaled by sqrt(A/B) in both.
#pragma once
#include <cstdint>
#include <span>

// NLEV geometric levels LEV covering the relation's range widened by NSD standard
// deviations, their log step STEP and the height limits HLIM = W LEV^2 / (2 pi). A
// normal widening of one or more (NSD V >= 1) takes the log-normal lower factor, so
// that the lowest level stays positive; with fewer than two levels STEP is 0.
void QVLTSH(std::int32_t NLEV, std::int32_t NV, std::int32_t MODE, std::int32_t NSD, float B, float V,
            float W, float A, float AT, float BT, std::span<const float> TV, float& STEP,
            std::span<float> LEV, std::span<float> HLIM);

// P(j, i) (leading dimension 25) = probability of level i given visual period j;
// values of the second and later periods within eps of PZERO become 0. With V = 0
// the whole probability of each visual period falls into the level nearest to the
// relation's value (nearest in log; the lower of two as near).
void QVDINT(std::span<const float> LEV, float STEP, std::int32_t NLEV, std::span<const float> TV,
            std::int32_t NV, float AT, float BT, float V, float A, std::int32_t MODE, float B,
            float PZERO, std::span<float> P);
