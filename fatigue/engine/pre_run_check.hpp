// fatigue/engine/pre_run_check.hpp
//
// The lists that the pre-run check of the wave environment (TVENVP, declared and
// defined with the environment in run_environment.*) builds at every call: the pairs of
// spectrum name and cell period and the distinct pairs of spreading name and
// direction angle. Their lengths are the capacities NSPROW and NPAIR with which the
// environment of a run sizes its arrays. The environment's build runs the check with
// its own reads of the wave statistics, which both make, and the arrays of the main
// directions that the check fills. The check knows nothing of the environment
// itself: the environment's build calls it, never the other way round.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "fatigue/model/work_arrays.hpp"

namespace fatigue {

struct PreRunLists {
    struct SpectrumEntry {
        std::string name;  // spectrum-shape name, 8 characters
        float period = 0.0f;
    };
    struct SpreadingEntry {
        std::string name;  // spreading-function name, 8 characters
        float angle = 0.0f;  // direction angle, radians
    };
    std::vector<SpectrumEntry> spectra;
    std::vector<SpreadingEntry> spreadings;
    std::int32_t last_nwdir = -1;  // NWDIR of the previous call (direction lists' extent)
};
PreRunLists& pre_run_lists();

namespace envread {
class StatisticsReads;
}
// The arrays (0:NWDIR) of the main directions' angles and probabilities, which the
// check (re)allocates when the number of directions changed and fills.
struct MainDirectionArrays {
    WorkArray<float, 1>& angle;
    WorkArray<float, 1>& probability;
};
// TVENVP, reading the wave statistics through the caller's reads.
void pre_run_check(std::int32_t SWITCH, std::int32_t& STATUS, envread::StatisticsReads& diagrams,
                   MainDirectionArrays main_dirs);

}  // namespace fatigue
