// toolkit/window/control_windows.cpp
//
// The window slots of fields, labels, push buttons, toggles, radio boxes, option menus and final buttons.
#include "toolkit/window/item_windows.hpp"

namespace toolkit {

bool install_control_window_slots(Item&) { return false; }

}  // namespace toolkit
