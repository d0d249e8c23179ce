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
// "Window": in the window interface, once a display is shown in the graphics window,
// members (two-node members and shell elements alike) whose joints all lie inside the
// window: the rectangle the user drags there (or the whole drawing area), as the
// package converts it to window coordinates, and the joints through the current
// viewing transformation. Without a display shown (always in line mode) it reports so
// and refuses.
void QVMSMJ(std::string_view ACTION, std::int32_t SET, std::int32_t SETDIR, std::int32_t SETSUB, std::int32_t& STATUS);
// "Graphic Pick": in the window interface, once a display is shown in the graphics
// window, asks for points ("Mark a point within graphic display.", "Double click when
// completed.") and for each point adds or removes the first member that the display
// shows within "PckTol" (normalised units, 0.005 when not given) of it (see
// element_shown_near), reporting "Member $$$$$$$$  selected."; the same point given
// twice in a row (a double click) ends the picking. A pick ended by Escape or the
// right button is cancelled ("Command cancelled within pick sequence.") and one the
// device cannot answer fails ("Error picking point."), both with status 1, so that
// the selection command puts the set back as it was. Without a display shown
// (always in line mode): "Graphic display must be established." and status 1.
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
