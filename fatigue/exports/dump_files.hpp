// fatigue/exports/dump_files.hpp
//
// TVPDMP: the dump file (DMP) and the exceedance file (PEX) of one stored run, for the
// elements or hot spots that the dump print command chose, or, at the end of a run
// with saved results, for all points of the run. The run is the one the run state
// names (its record, check type and name); its environment and record are read
// back, every chosen point is looked up among the run's analysed points, and each
// matching entry's stored results are written position by position in the stored
// form of the dump sections (fatigue/engine/dump_sections.hpp). The files are opened
// within the call and closed on every way out.
#pragma once
#include <cstdint>

// Writes the dump. STATUS as the design has it: left as it came after the early stops
// without a status of their own, -1 for a run without analysed points, 1 when a
// list could not be allocated, the callee's status of a failed file opening or
// closing. Returns true when the dump was written to its end (its completion
// message issued), false when it was refused for its input (no print option, no
// hot spot, no element selected) or failed; points that are not in the run are
// reported and passed over.
bool TVPDMP(std::int32_t& STATUS);

namespace fatigue_exports {
// The seconds spent in TVPDMP since the program started (for the benchmark; nothing
// depends on it).
double& dump_print_seconds();
}  // namespace fatigue_exports
