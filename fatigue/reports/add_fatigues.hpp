// fatigue/reports/add_fatigues.hpp
//
// TVPRAD, the command routine of PRINT ADD-RUN-FATIGUES (dialog TvPriAddFat, offered
// only by a menu definition file): it proposes run factors and a design life for the
// runs chosen, checks the runs of an accept (one check kind, one check-point
// position for element runs) and records the choice. The added fatigues themselves
// are written to the VTF file only, so a table print says that no table is printed,
// and the VTF choice is recorded in the run state's VTF options.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fatigue_reports {
// The runs and factors of the last accepted selection.
struct AddedRuns {
    std::vector<std::string> names;
    std::vector<float> factors;
    std::string print_type = "Table Print";
};
AddedRuns& added_runs();
}  // namespace fatigue_reports

void TVPRAD(std::string_view ACTION, std::int32_t& STATUS);
