// toolkit/window/menu_windows.cpp
//
// The window slots of the menu bar, its pull-downs and entries, and the tool bars.
#include "toolkit/window/item_windows.hpp"

namespace toolkit {

bool install_menu_window_slots(Item&) { return false; }

}  // namespace toolkit
