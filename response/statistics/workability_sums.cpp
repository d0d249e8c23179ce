// response/statistics/workability_sums.cpp
//
// Workability sums of one direction; the probabilities are summed in double.
#include "response/statistics/workability_sums.hpp"

namespace response {

double workable_share(const ShortTermResponseTables& tables, std::int32_t dir, const WorkabilitySeaStates& seas,
                      float level, std::vector<char>& workable) {
    double share = 0.0;
    for (std::size_t s = 0; s < seas.hs.size(); ++s) {
        // The tables count sea states from 1, so entry s of the lists is row s + 1.
        const float response =
            seas.hs[s] * tables.SigResponse[ShortTermResponseTables::at(static_cast<std::int32_t>(s + 1), dir)];
        // Equality is workable: Hs 4 with 0.5 per unit Hs gives 2.0, and a level of 2.0 still adds
        // the probability. Flags are only cleared here, so what an earlier variable ruled out
        // stays ruled out.
        if (level < response) {
            workable[s] = 0;
        } else {
            share += seas.probability[s];
        }
    }
    return share;
}

double combined_workable_share(const WorkabilitySeaStates& seas, const std::vector<char>& workable) {
    double share = 0.0;
    for (std::size_t s = 0; s < seas.hs.size(); ++s)
        if (workable[s]) share += seas.probability[s];
    return share;
}

}  // namespace response
