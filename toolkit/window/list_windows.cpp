// toolkit/window/list_windows.cpp
//
// The window slots of the list types, the matrix, the selection and the text edit.
#include "toolkit/window/item_windows.hpp"

namespace toolkit {

bool install_list_window_slots(Item&) { return false; }

}  // namespace toolkit
