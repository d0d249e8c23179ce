// fatigue/timehistory/damage_file_dialog.hpp
//
// QVDDMF: the dialog "Fatigue Damage to File" of DEFINE FATIGUE-DAMAGE-TO-FILE (the
// "Def+THD" actions of the fatigue definitions and of the code-check parameters). It
// fills the dialog from the settings of the damage file (prefix and name, defaulted
// once from the results file's, and the formats) and stores the user's choice: the
// damage-file switch of the time-history check (engine::time_history_damage_to_file,
// in memory only, off at program start) and the settings "DAMAGE FILTYP", "FIL THD
// PRFX", "FIL THD NAME", "FIL THD EXT1", "FIL THD EXT2" and "FIL FPD NAME". A read
// of the dialog that fails stores nothing.
#pragma once
#include <cstdint>
#include <string_view>

// Serves "Def+THD+Upd" and "Def+THD+Acc" (the first 11 characters of the action
// text); any other action leaves the status as it came. Status 0, or the failing
// dialog routine's status.
void QVDDMF(std::string_view ACTION, std::int32_t& STATUS);
