// fatigue/commands/shell_constants.hpp
//
// TVSDEF: DEFINE SHELL-FATIGUE-CONSTANTS (target life, failure level, exceedance
// levels, accumulate run, default S-N curve, shell K-factors, unit length and stress
// scaling) and the default-setting dialogs that only a menu definition file offers
// (general defaults, stress table presentation, units and a few kept values). An
// accept that refuses writes no setting at all.
#pragma once
#include <cstdint>
#include <string_view>

void TVSDEF(std::string_view ACTION, std::int32_t& STATUS);

namespace fatigue_commands {
// The kind (RUN.TYP, 16 characters) of the run named (right-adjusted in 8) in the
// current directory; false when the RUN table has no such run.
bool run_kind(std::string_view name, std::string& kind);
// The refusals of an accumulate run (severity 1): a run of that name does not exist,
// or it is a run of another kind than FATIGUE; both say the run is reset to NONE.
void report_unknown_accumulate_run(std::string_view name);
void report_not_fatigue_run(std::string_view name, std::string_view kind);
// Forgets the kept phase-angle count and the kept print values (tests).
void reset_shell_constants();
}  // namespace fatigue_commands
