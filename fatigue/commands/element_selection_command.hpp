// fatigue/commands/element_selection_command.hpp
//
// TVSELE: SELECT ELEMENTS and SELECT SET ELEMENTS. It keeps named sets of elements
// (sets of MEM records of the model directory), makes the set it edits the current
// element set (the member selection's current set) and counts it into the setting
// "ELEMENTS SO FAR", which the element run and the assignment commands read. It also
// fills the list "ElementSet" with the names of the element sets.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The command routine: action texts with "+Fil", "+Nam", "+Upd" or "+Acc" (first
// match wins). STATUS 0 done, 1 refused, 2 no memory. As the pick routine of the
// element-name fields (an action text ending "+Pck") it hands the pick to the member
// pick FCXMEM through the callback registry.
void TVSELE(std::string_view ACTION, std::int32_t& STATUS);

namespace fatigue_commands {

// What TVSELE keeps from one call to the next.
struct ElementSelectionState {
    std::int32_t own_set = 0;          // the set last resolved (0 none)
    std::string own_name = " DEFAULT"; // its name, right-adjusted in 8
    std::string mode;                  // the selection mode of the last accept
    std::string option;                // the option text of the last accept
    std::array<float, 6> box{};        // the volume bounds of the last accept
};
ElementSelectionState& element_selection_state();
void reset_element_selection();

// The element count of the set (members, or the complement's count) as the
// selection counts it; 0 for no set.
std::int32_t element_count_of(std::int32_t set);

}  // namespace fatigue_commands
