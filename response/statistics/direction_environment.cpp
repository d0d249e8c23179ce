// response/statistics/direction_environment.cpp
//
// Pair grouping and temporary spectrum names of the wave environment per direction.
#include "response/statistics/direction_environment.hpp"

#include <cmath>

#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"

namespace response {

void group_cells_into_pairs(std::span<const float> periods, std::span<const std::string> shapes, float tol_tz,
                            std::string_view closing_line, CellPairs& pairs, std::int32_t& status) {
    pairs = CellPairs{};
    status = 0;
    pairs.cellPair.reserve(periods.size());
    for (std::size_t c = 0; c < periods.size(); ++c) {
        const float tz = periods[c];
        std::size_t p = 0;
        while (p < pairs.pairPeriod.size() &&
               !(std::fabs(pairs.pairPeriod[p] - tz) < tol_tz && pairs.pairShape[p] == shapes[c]))
            ++p;
        if (p == pairs.pairPeriod.size()) {
            if (static_cast<std::int32_t>(p) == kEnvironmentPairs) {
                MSGPUT("Total number of TZ-values/wave spectrum shape too large.");
                MSGPUT("Number of different pairs values must be less than $$$$$");
                MSIINT(kEnvironmentPairs);
                MSGPUT(closing_line);
                MSGUSE(2);
                status = -1;
                return;
            }
            pairs.pairPeriod.push_back(tz);
            pairs.pairShape.push_back(shapes[c]);
            pairs.pairCells.emplace_back();
        }
        pairs.cellPair.push_back(static_cast<std::int32_t>(p + 1));
        pairs.pairCells[p].push_back(static_cast<std::int32_t>(c + 1));
    }
}

std::optional<std::string> temporary_spectrum_name(char letter, std::int32_t direction, std::int32_t number) {
    std::string name{letter, '_'};
    name += std::to_string(direction);
    name += '_';
    const std::string digits = std::to_string(number);
    if (number < 1 || name.size() + digits.size() > 8) return std::nullopt;
    name += digits;
    name.resize(8, ' ');
    return name;
}

}  // namespace response
