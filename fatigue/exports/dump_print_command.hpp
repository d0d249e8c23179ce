// fatigue/exports/dump_print_command.hpp
//
// TVDUMR: PRINT FATIGUE-RESULTS-DUMP, the dialog "Fatigue Results Dump" of the Print
// menu ("Pri+Dmp"). Its updates keep the dialog on the run chosen in its list: the
// element page (application state "ElementRun") or the hot-spot page ("HotspotRun")
// of the run's check type, the element name field, and the Show button, which the
// print command answers. Its accept makes the named run current and writes the dump
// and exceedance files of its stored results (TVPDMP) for the element selection or
// the hot spots chosen; the dump at the end of the next run is cancelled by it, as
// by an action text the routine does not serve.
#pragma once
#include <cstdint>
#include <string_view>

// STATUS 0 done; 1 refused (the dialog stays open): no model, no saved run, a run
// name that does not exist, a dump refused for its input or failed.
void TVDUMR(std::string_view ACTION, std::int32_t& STATUS);

namespace fatigue_exports {
// The routine's own state back to program start (tests).
void reset_dump_print_command();
}  // namespace fatigue_exports
