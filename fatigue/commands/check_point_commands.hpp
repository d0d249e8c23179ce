// fatigue/commands/check_point_commands.hpp
//
// TVHOTS: CREATE FATIGUE-CHECK-POINTS. Its element check chooses where element runs
// check their elements (the settings "FATIGUE CHECK POINTS", "ELEMENT CHECK
// POSITION", "FATIGUE CHECK SIDE" and "COORD REF SYSTEM") and refills its dialog from
// the newest element run.
#pragma once
#include <cstdint>
#include <string_view>

void TVHOTS(std::string_view ACTION, std::int32_t& STATUS);

namespace fatigue_commands {

// The both-sides flag of the element check: true when the last element check chose
// both sides of the shells, false after any other choice and after a hot-spot accept.
bool& both_sides_flag();

// The stored position value of a check-position alternative ("Element corners" gives
// "CORN-PNT"); an unknown alternative counts as "Element stress points".
std::string_view check_position_value(std::string_view alternative);

}  // namespace fatigue_commands
