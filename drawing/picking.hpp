// drawing/picking.hpp
//
// State of picking in the graphics window: the pick state, the library's picture
// buffer lent to the graphics package for the pick segment, and the first-switch-on
// flag. The pick routines come with the displays' pick support.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace drawing {

inline constexpr std::int32_t kPickSegment = 101;

// State of picking.
struct KoltraPickState {
    std::int32_t pick_state = 0;            // 0 off, 1 recording, -1 off with records waiting
    std::vector<std::int32_t> picture_buffer;  // empty when not allocated
    bool first_switch_on = true;            // cleared by the first successful switch-on
};

KoltraPickState& pick_state();
void reset_pick_state();
// Frees the picture buffer when it is allocated.
void release_pick_buffer();

}  // namespace drawing

// Asks for one point picked in the graphics window (kind "None": any point). x and y
// receive its window coordinates; code 0 for a point, -1 when nothing was picked
// (the user cancelled, or the current device takes no picks: every device in line
// mode), and then x and y are unchanged.
void KTGPCK(std::string_view kind, float& x, float& y, std::int32_t& code);
