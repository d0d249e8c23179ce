// response/statistics/long_term_tables.hpp
//
// The responses of one wave direction in a long-term response without Weibull fit:
// the direction's fine table of response levels and their long-term probabilities of
// exceedance per cycle is read, by interpolation in -log10 Q, at the probability
// levels 10^-k of the L_T_PROBABILITY setting and at the return periods of the
// RETURN PERIOD setting (years, turned into Q = T / (R * 3.1536e7) with the
// direction's mean response period T).
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace response {

// The axis of the direction's record (the K exponents, then the R return periods) and
// the responses in the same order, levels times normalisation. All probabilities 0:
// every response 0. status 0, or RSTINT's.
void direction_responses_without_fit(std::span<const float> levels, std::span<const float> probabilities,
                                     float mean_period, float normalisation, std::span<const std::int32_t> exponents,
                                     std::span<const float> return_periods, std::vector<float>& axis,
                                     std::vector<float>& responses, std::int32_t& status);

}  // namespace response
