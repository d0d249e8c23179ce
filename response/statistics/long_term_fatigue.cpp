// response/statistics/long_term_fatigue.cpp
//
// The cell damage of a long-term fatigue analysis.
#include "response/statistics/long_term_fatigue.hpp"

#include "response/statistics/sea_state_kernels.hpp"

namespace response {

void cell_damage_rate(float R, float Hs, float Tr, bool hs_dependent, float tol_tz, std::span<const float> snpar,
                      std::string_view tail1, std::string_view tail2, double& rate, std::int32_t& status) {
    // Significant amplitude 2 sqrt(m0) over the Rayleigh-scale of ranges 2 sqrt(2 m0).
    const float q = hs_dependent ? 0.70710677f * R : 0.70710677f * R * Hs;
    const float cycles = Tr >= tol_tz ? 1.0f / Tr : 0.0f;
    RSDAMS(q, 2.0f, cycles, snpar, tail1, tail2, rate, status);
}

}  // namespace response
