// fatigue/model/results_directories.hpp
//
// Re-entering a model: the wave directions of directory 1 read into memory (TVDIRM:
// those of the table the model's check type uses, FWD for a stochastic model, DWD
// for a deterministic or time-history one), and the block of results directories that follows a
// superelement's own directory b opened or created: b+1 to b+8 for the per-point
// results (TVDSRS), b+9 for the static stresses and b+10 to b+29 for the moments of
// the ten stress components (TVDLTD). Each leaves the current directory as it
// found it.
#pragma once
#include <cstdint>
#include <string_view>

// STATUS 0; 1 no wave-direction data; -6 a work array could not be allocated.
void TVDIRM(std::int32_t& STATUS);
// MODE "OLD" opens the eight directories, any other mode creates them; STATUS 0,
// or the status of the call that failed.
void TVDSRS(std::string_view MODE, std::int32_t BASE, std::int32_t& STATUS);
// The same for the static-stress and moment directories of the superelement whose
// block TVDSRS set up last.
void TVDLTD(std::string_view MODE, std::int32_t& STATUS);

namespace fatigue {
// The wave-direction table of a check type: FWD (frequency domain) for
// "STOCHASTIC", DWD for "DETERMINISTIC", "SBM_DETERMINISTIC" and "TIME HISTORY",
// none for the others ("AUTO", "NONE").
enum class DirectionTable { kNone, kFrequency, kDeterministic };
DirectionTable direction_table_of(std::string_view check);
// The table of the model's "FATIGUE CHECK"; for a check type that names none, the
// table that holds direction records (FWD first).
DirectionTable direction_table_in_use();
// The number of wave-direction records of that table (0: the model has no wave data).
std::int32_t stored_wave_directions();
// Forgets the kept field handles and counts of TVDIRM (tests).
void reset_results_directories();
// "OLD" for the open, any other text for the creation, as the fallback uses them;
// mode "NEW" creates only the directories that the file does not hold yet.
inline constexpr std::string_view kOpenMode = "OLD";
}  // namespace fatigue
