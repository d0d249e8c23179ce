// fatigue/commands/stress_lists.hpp
//
// The lists of the stress-transfer-function display's dialog: the stress component
// names (ElStrCmp, HotStrCmp) by the name set that the object shown calls for, and
// the stress-point numbers of the element shown (ElStrPnt). Both read the display's
// state in the run state (RunStateCommon::stress_display), which keeps the name set
// chosen last.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Writes the stress component names for KIND "Str" (any other kind writes nothing):
// set 3 for a hot spot, for the global system and for the element types without a set
// of their own, set 1 for types 24 and 25, set 2 for 26 and 28; while no element type
// is known the set chosen last is used again (none at first: no names). At most
// CAPACITY names of TEXT_LENGTH characters each; COUNT the names written. STATUS the
// number of names and of characters left out (0 when all fitted), each cut told in a
// message.
void TVFTXT(std::string_view KIND, std::int32_t TEXT_LENGTH, std::int32_t CAPACITY, std::int32_t& COUNT,
            std::span<std::string> NAMES, std::int32_t& STATUS);

// Puts the stress-point numbers 1 to n (at most 10) of the element shown under
// ElStrPnt, or removes its values when the element has none. STATUS 0.
void TVCLSP(std::int32_t& STATUS);

namespace fatigue_commands {
// The stress component names of a name set (1, 2 or 3); empty for another number.
std::span<const std::string_view> stress_component_names(std::int32_t set);
}  // namespace fatigue_commands
