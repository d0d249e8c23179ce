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

PairSpectrumPlan plan_pair_spectrum(std::string_view shape_type, std::string_view shape_text, float period,
                                    bool peak_periods) {
    const auto trimmed = [](std::string_view t) {
        while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
        return t;
    };
    const std::string_view type = trimmed(shape_type);
    PairSpectrumPlan plan;
    plan.period = period;
    if (type == "WAV-SHA-TORS") {
        plan.kind = PairSpectrumKind::kPerCell;
        plan.code = shape_text.starts_with("Full") ? 3 : 5;
        plan.recordType = std::string(type);
        plan.parameterCount = 6;
    } else if (type == "WAV-SHA-JONSWAP" || type == "WAV-SHA-ISSC" || type == "WAV-SHA-PM") {
        plan.kind = PairSpectrumKind::kEvaluated;
        if (type == "WAV-SHA-JONSWAP") {
            plan.code = peak_periods ? 22 : 2;
            plan.parameterCount = 9;
        } else if (type == "WAV-SHA-ISSC") {
            plan.code = 4;
            plan.parameterCount = 4;
        } else {
            plan.code = 1;
            plan.parameterCount = 4;
            if (peak_periods) plan.period = period / kPeakToZeroCrossing;
        }
        plan.recordType = std::string(type);
        plan.recordType.replace(4, 3, "SPC");
    } else if (type == "WAV-SPC-GAMMA") {
        plan.kind = PairSpectrumKind::kParameters;
        plan.recordType = std::string(type);
        plan.parameterCount = 6;
    }
    return plan;
}

bool direction_probabilities_complete(double probability_sum) {
    if (probability_sum < 0.001) {
        MSGPUT("Sum of wave direction probabilities is zero. Cannot");
    } else if (std::fabs(probability_sum - 1.0) > 0.001) {
        MSGPUT("Sum of wave direction probabilities is $$$$$F$$$$ Cannot");
        MSIREA(static_cast<float>(probability_sum));
    } else {
        return true;
    }
    MSGPUT("calculate long term response for all directions included");
    MSGUSE(1);
    return false;
}

}  // namespace response
