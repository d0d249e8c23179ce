// fatigue/commands/weld_lines.hpp
//
// Weld normal lines: TVWLDC creates a line (a direction normal to a weld, from two
// nodes or two points, with a stress sector angle) as a WNL record and switches
// lines on and off; TVWLDA assigns a line to the members of an element selection or
// to hot spots (MEM.WNL, HOT.WNL hold the line's record), switches the use of lines
// and chooses the stress method ("WELD NORMAL LINE METHOD").
#pragma once
#include <cstdint>
#include <string_view>

void TVWLDC(std::string_view ACTION, std::int32_t& STATUS);
void TVWLDA(std::string_view ACTION, std::int32_t& STATUS);

namespace fatigue_commands {
// The stress method of the weld normal lines: 0 sector stress, 1 area stress, 2
// the method "ZRV-RP-K518_2012".
std::int32_t& weld_line_method();
// Puts the remembered description, angle and first-update flag back to their start.
void reset_weld_lines();
}  // namespace fatigue_commands
