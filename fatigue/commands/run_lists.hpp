// fatigue/commands/run_lists.hpp
//
// The runs of the model for the dialogs: TVCLRS lists the names of the runs of one
// kind, TVNRUN counts them, and TVFENV copies values of the current wave environment
// (directions, frequencies, sea states) into a list vector.
//
// Run kinds: "Exe" every run, "SEx" results saved, "SEr" saved with long-term
// stress, "Ele" element runs, "SEl" saved element runs, "SEt" saved element runs
// with long-term stress, "Hot", "SHo", "SHt" the same for hot-spot runs. Any other
// code selects no run. The results count as saved when logical 10 of RUN.LRS is
// true (stored as anything but 1), long-term stress when logical 91 is.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The names (left-adjusted, the NAMES' own length) of the runs of the kind in reverse
// storage order, at most CAPACITY; the rest blank. STATUS 0 (also for an empty table).
void TVCLRS(std::string_view KIND, std::int32_t CAPACITY, std::int32_t& COUNT, std::span<std::string> NAMES,
            std::int32_t& STATUS);
// The number of runs of the kind; the long-term kinds "SEr", "SEt" and "SHt" count 0.
void TVNRUN(std::string_view KIND, std::int32_t& COUNT, std::int32_t& STATUS);

namespace fatigue_commands {
// Whether the RUN record (directory 2 current) holds saved results.
bool run_results_saved(std::int32_t run_record);
}  // namespace fatigue_commands

// MODE "GET": restores from the record of the current run (CURREC) the run-state
// fields that its long-term stress lists show: the block sizes, the component count
// (integer 3), the ten integers after position p (p = integer 4), logical 81 and the
// component names (texts 69 to 78), each through the slot of the save-slot table that
// holds that position. Any other mode, or no current run, changes nothing.
void TVLRUN(std::string_view MODE, std::int32_t& STATUS);

// Values of the current environment: "Wav" every direction and "WaU"/"WaR" the used
// ones (degrees, REALS), "Frq" the angular frequencies (REALS), "Sea"/"SeW" the
// sea-state numbers (INTEGERS). COUNT the values written, LEFT_OUT those that did
// not fit in CAPACITY (reported).
void TVFENV(std::string_view KIND, std::int32_t CAPACITY, std::int32_t& COUNT, std::span<float> REALS,
            std::span<std::int32_t> INTEGERS, std::int32_t& LEFT_OUT);
