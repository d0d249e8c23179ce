// drawing/picking.hpp
//
// Picking in the graphics window. While a 3-D display is drawn with picking on
// (KTSPIK), its segments and polygons go into the primitive store of the hidden
// display with their object identifiers; KTBPCK sorts them by depth and replays
// them, nearest first, into picture segment 101 kept in a picture buffer that the
// library lends the graphics package, each primitive inside nested groups that
// spell its identifier. A pick in the window answers the segment and group path of
// what was hit; KTGPKL turns the path back into the identifier. KTGPCK asks for a
// picked point and marks it with a small cross. Devices that take no picks (DUMMY,
// every plot device) leave picking off.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace drawing {

inline constexpr std::int32_t kPickSegment = 101;
inline constexpr std::int32_t kGroupBase = 3999;               // group numbers 1..3999 per level
inline constexpr std::int32_t kGroupBlock = 3999 * 3999;       // 15992001

// State of picking.
struct KoltraPickState {
    std::int32_t pick_state = 0;               // 0 off, 1 recording, -1 off with records waiting
    std::vector<std::int32_t> picture_buffer;  // empty when not allocated
    bool buffer_lent = false;                  // registered with the graphics package
    bool first_switch_on = true;               // cleared by the first successful switch-on
};

KoltraPickState& pick_state();
void reset_pick_state();
// Gives the picture buffer back to the graphics package and frees it.
void release_pick_buffer();
// Whether the current device takes picks (not DUMMY, not a plot device).
bool device_takes_picks();

// The group path of an identifier (outermost first; empty for 0).
std::vector<std::int32_t> group_path(std::int32_t id);
// The identifier of a pick's codes: the segment, then the group numbers.
std::int32_t identifier_of_pick(const std::vector<std::int32_t>& codes);

}  // namespace drawing

// Switches picking on ("ON") or off (anything else). Status 1 while the hidden
// display is on or waiting, -1 when the store cannot be set up, else 0.
void KTSPIK(std::string_view mode, std::int32_t& status);
// Builds the pick structure from the recorded primitives: sorted by depth and drawn
// nearest first into the pick segment.
void KTBPCK();
// The identifier of the last pick: hit 1 and id when want > 0 and the pick named
// an identifier; hit 0 otherwise (pick_x and pick_y are not used).
void KTGPKL(float pick_x, float pick_y, std::int32_t want, std::int32_t& hit, std::int32_t& id);

// Asks for one point picked in the graphics window (kind "None": any point) and
// marks it with a small cross. x and y receive its normalised device coordinates;
// code 0 for a point, -1 when nothing was picked (the user cancelled, the command
// input's point was refused, or the current device takes no picks and the input gave
// none), and then x and y are unchanged. The point comes from the command input when
// it holds one (toolkit/linemode/picked_points.hpp). Another kind is reported as not
// implemented after the pick.
void KTGPCK(std::string_view kind, float& x, float& y, std::int32_t& code);
