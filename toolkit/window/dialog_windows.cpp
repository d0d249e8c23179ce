// toolkit/window/dialog_windows.cpp
//
// The window slots of dialog boxes and attached dialog boxes.
#include "toolkit/window/item_windows.hpp"

namespace toolkit {

bool install_dialog_window_slots(Item&) { return false; }

}  // namespace toolkit
