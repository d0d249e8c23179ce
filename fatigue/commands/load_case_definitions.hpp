// fatigue/commands/load_case_definitions.hpp
//
// The branches of TVDFPA for DEFINE WIDE-BAND-CORRECTION-FACTOR, STATIC-LOAD-CASE,
// TIME-HISTORY-FATIGUE-TIME and the damage-to-file texts.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace fatigue_commands {

void wide_band_update();
void wide_band_accept();
void static_case_update();
// The accept keeps status 0 on every path: a refused load case switches the static
// load off with its message, and the command is journalled.
void static_case_accept();

// The damage-to-file command that receives the "Def+THD" texts. Until it is bound
// the texts are refused with "DEFINE FATIGUE-DAMAGE-TO-FILE is not available in
// this version." and status 1.
using DamageToFileCommand = std::function<void(std::string_view action, std::int32_t& status)>;
void bind_damage_to_file(DamageToFileCommand command);
void damage_to_file(std::string_view action, std::int32_t& status);

// The time-history case table: 15 reals per time-history load case, one column
// after the other (row r of case c at 15 * c + r - 1). It is the time-series rows
// that FILE TRANSFER of a time-history model leaves in the wave-direction data (one
// case per direction), which the run's time-history set-up reads. Empty: no
// time-history data.
std::span<float> time_history_cases();
// DEFINE TIME-HISTORY-FATIGUE-TIME: update ("+Upd" in the text) or accept ("+Acc").
// An accept whose start time is not below its end time is refused (STATUS 1) and
// stores nothing.
void fatigue_time(std::string_view action, std::int32_t& STATUS);

}  // namespace fatigue_commands
