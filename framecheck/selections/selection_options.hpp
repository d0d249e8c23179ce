// framecheck/selections/selection_options.hpp
//
// The member-selection options of the element selection command: members with a
// section, members along a line between two joints, members inside the graphics
// window and members picked on the screen. Each walks all members in storage order
// (skipping a negative MEM.KEY) and, for every member that matches, adds it to the
// selection set ("Include", "Only") or removes it ("Exclude"), then calls the
// selection display hook FSMDIS for it. "Only" acts like "Include" here: the command
// empties the set before it calls the option. Another action changes nothing.
//
// The set being edited is (handle, directory, sub-directory) of a set of members;
// the options answer status 0 or 1 (refused, after a message).
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// "With Section": members with a segment whose section (MEM.SEC) or second section
// (MEM.SE2, when not blank) is the one named in the dialog field "Sec".
void FSMSEC(std::string_view ACTION, std::int32_t SET, std::int32_t SETDIR, std::int32_t SETSUB, std::int32_t& STATUS);
// "Line": members with exactly two joints, both within "Tolerance" (default 1.0) of
// the segment between the joints named in "Start" and "End" (the segment extended by
// the tolerance at both ends).
void QVMSJT(std::string_view ACTION, std::int32_t SET, std::int32_t SETDIR, std::int32_t SETSUB, std::int32_t& STATUS);
// "Window": once a display is established (see QVMSPK), members (two-node members and
// shell elements alike) whose joints all lie inside the window: the rectangle the
// user drags in the graphics window ("Drag a rectangle around the members in the
// graphics window."; a click that spans no area gives the whole drawing area), as the
// package converts it to window coordinates, and the joints through the current
// viewing transformation. A drag ended without a point (Escape, the right button) is
// cancelled: "Command cancelled within pick sequence." and status 1.
void QVMSMJ(std::string_view ACTION, std::int32_t SET, std::int32_t SETDIR, std::int32_t SETSUB, std::int32_t& STATUS);
// "Graphic Pick": once a display is established, asks for points ("Mark a point
// within graphic display.", "Double click when completed.") and for each point adds
// or removes the first member that the display shows within "PckTol" (normalised
// units, 0.005 when not given) of it (see element_shown_near), reporting "Member
// $$$$$$$$  selected."; the same point given twice in a row (a double click) ends the
// picking. A pick ended without a point (Escape, the right button, ".." or a refused
// number) is cancelled ("Command cancelled within pick sequence.") and one the device
// answers otherwise fails ("Error picking point."), both with status 1, so that the
// selection command puts the set back as it was.
// A display is established when the graphics package has a current device; in the
// window interface it must be the screen (the graphics window), in line mode it is
// the device a window session's displays are drawn on there (DUMMY). The points come
// through the package's pick request: the numbers on the command's line (and in line
// mode the ones it prompts for) or, in the window interface, the clicks, which the
// journal line of the command keeps. Without a display: "Graphic display must be
// established." and status 1.
void QVMSPK(std::string_view ACTION, std::int32_t SET, std::int32_t SETDIR, std::int32_t SETSUB, std::int32_t& STATUS);
// The display hook for one member just added or removed: it draws nothing (there is
// no frame-model display) and answers 0.
void FSMDIS(std::string_view ACTION, std::int32_t RECORD, std::int32_t& STATUS);

namespace framecheck {
// Adds ("Include", "Only") or removes ("Exclude") the member record in the set, then
// calls FSMDIS when display is true. Another action changes nothing.
void apply_selection_action(std::string_view action, std::int32_t set, std::int32_t setdir, std::int32_t setsub,
                            std::int32_t record, bool display);
// The first member in use (storage order) that the display shown in the graphics
// window draws within tol of the point (normalised units): a two-node member by the
// line between its joints, an element of more joints by the area its joints span
// (their convex hull, so a point inside a shell picks it), all seen through the
// current viewing transformation. 0 when none, or when no display is shown.
std::int32_t element_shown_near(const std::array<float, 2>& point, float tol);
}  // namespace framecheck
