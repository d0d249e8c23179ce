// response/statistics/long_term_tables.cpp
//
// Responses of a direction from its long-term table.
#include "response/statistics/long_term_tables.hpp"

#include <cmath>

#include "response/statistics/long_term_distributions.hpp"

namespace response {

// Builds a table of -log10 Q against scaled level and a list of targets on that same scale, then
// leaves the reading to RSTINT. Axis, targets and responses share one order, so entry K + j
// belongs to return period j.
void direction_responses_without_fit(std::span<const float> levels, std::span<const float> probabilities,
                                     float mean_period, float normalisation, std::span<const std::int32_t> exponents,
                                     std::span<const float> return_periods, std::vector<float>& axis,
                                     std::vector<float>& responses, std::int32_t& status) {
    status = 0;
    const std::size_t K = exponents.size(), R = return_periods.size();
    axis.clear();
    for (const std::int32_t k : exponents) axis.push_back(static_cast<float>(k));
    axis.insert(axis.end(), return_periods.begin(), return_periods.end());
    // Sized and zeroed before the early return below, which then leaves a complete record with
    // status 0.
    responses.assign(K + R, 0.0f);
    bool any = false;
    std::vector<float> x(levels.size()), y(levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const float q = probabilities[i];
        // Dividing the natural logarithm by -ln 10 gives -log10 Q, so 0.001 becomes 3; a zero
        // probability has no finite logarithm and gets 0.
        x[i] = q > 0.0f ? std::log(q) / -2.3025851f : 0.0f;
        y[i] = levels[i] * normalisation;
        any = any || q > 0.0f;
    }
    // No level is ever exceeded: no table to read, every response 0.
    if (!any) return;
    const std::int32_t n = static_cast<std::int32_t>(levels.size());
    std::vector<float> targets(K + R);
    for (std::size_t j = 0; j < K; ++j) targets[j] = static_cast<float>(exponents[j]);
    for (std::size_t j = 0; j < R; ++j) {
        // A 10 s mean period and a 1 year return period give Q = 3.17e-7, hence a target near 6.5.
        const double q = static_cast<double>(mean_period) / (static_cast<double>(return_periods[j]) * kSecondsPerYear);
        targets[K + j] = mean_period > 0.0f ? static_cast<float>(-std::log10(q)) : 0.0f;
    }
    RSTINT(x, y, n, targets, responses, static_cast<std::int32_t>(targets.size()), status);
}

}  // namespace response
