// fatigue/displays/stress_transfer_command.hpp
//
// DISPLAY STRESS-TRANSFER-FUNCTION (dialog TVDisSTrn): the user picks stress transfer
// functions at the stress points of an element as the interface file holds them
// ("BXN File"), at the fatigue check points of an element ("Element", with a position
// kind and the local or global frame) or at hot spots and their two read-out points
// ("Hotspot"), for stress components and wave directions. On OK or Apply every chosen
// function is computed (TVDSTF) and written as one 2-D plot series into the stress-
// transfer VTF file (TVSTFC), which the VTF opener opens new or for appending.
//
// TVDIST keeps the selection between the dialog's calls in the run state's
// stress-transfer display state, so that the list fill offers the points and
// components of the chosen element and frame. A request is checked whole before
// anything is computed: a refused request writes no file and changes no setting. A
// function whose computation fails is not written; the request then tells how many
// of its functions could not be computed.
#pragma once
#include <cstdint>
#include <string_view>

// Worker of the dialog: every action text that begins with "Dis+Str". STATUS 0 done,
// 1 refused.
void TVDIST(std::string_view ACTION, std::int32_t& STATUS);

namespace fatigue_displays {
// The state of the command at a program start (tests).
void reset_stress_transfer_command();
}  // namespace fatigue_displays
