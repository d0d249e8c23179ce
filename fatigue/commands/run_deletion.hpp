// fatigue/commands/run_deletion.hpp
//
// TVDRUN: the deletion of one fatigue run with everything that belongs to it, its
// rows of the usage-factor table, its saved results, the element set named after it
// and its run record; the current run then becomes the last run left (none when no
// run is left). The run executor calls it for a run that failed, through the hook
// that the registration binds.
#pragma once
#include <cstdint>
#include <string_view>

// NAME: 8 characters, right-adjusted. STATUS: that of the last service called.
void TVDRUN(std::string_view NAME, std::int32_t& STATUS);
