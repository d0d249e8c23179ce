// toolkit/window/item_windows.cpp
//
// The shared state of the window interface's items and the filling of their slots.
#include "toolkit/window/item_windows.hpp"

#include "toolkit/core/items.hpp"
#include "toolkit/window/common_dialogs.hpp"
#include "toolkit/window/main_window.hpp"

namespace toolkit {

namespace {
// Holds the one state that the window interface's items share and picks which functions fill an
// item's window slots. The state is a local static, built on first use. start_item_windows binds
// it to a running window system, and reset_item_windows assigns a fresh value into the same
// object, so references handed out earlier still refer to the live state.
ItemWindows& state() {
    static ItemWindows windows;
    return windows;
}
}  // namespace

ItemWindows& item_windows() { return state(); }

void start_item_windows(window_layer::WindowSystem& system, MainWindow* main, window_layer::Handle main_window,
                        const LayoutUnits& units) {
    ItemWindows& w = state();
    w.system = &system;
    w.main = main;
    w.main_window = main_window;
    w.units = units;
    w.dialog_font = interface_font(FontRole::Dialog, system.screen());
    w.defaults = std::make_unique<DefaultButtons>(system);
}

void reset_item_windows() { state() = ItemWindows{}; }

bool is_dialog_level(const Item* item) {
    return item != nullptr && (item->type == kDialogBox || item->type == kAttDialogBox);
}

void install_window_slots(Item& item, bool tree) {
    // The families are tried in turn until one knows the type; the menu family comes last, and its
    // answer is dropped.
    if (!install_dialog_window_slots(item) && !install_control_window_slots(item) &&
        !install_list_window_slots(item))
        (void)install_menu_window_slots(item);
    if (!tree) return;
    for (Item* c = item.first_child; c != nullptr; c = c->next) install_window_slots(*c, true);
}

}  // namespace toolkit
