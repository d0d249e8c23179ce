// fatigue/commands/dump_definition.hpp
//
// TVDUMP: DEFINE FATIGUE-RESULTS-DUMP. Names the dump and exceedance files of the
// next run, new or appended, and sets the dump print words 0 to 17 of the run state
// (DumpPrintOptions). The accept reads every item before it writes a setting or a
// word: a refused accept changes nothing.
#pragma once
#include <cstdint>
#include <string_view>

void TVDUMP(std::string_view ACTION, std::int32_t& STATUS);

namespace fatigue_commands {
// Forgets the stress-level count kept from the last accept (tests).
void reset_dump_definition();
}  // namespace fatigue_commands
