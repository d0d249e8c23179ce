// toolkit/window/item_windows.hpp
//
// The window side of the item tree: the one state the running window interface shares
// between the main window, the dialog boxes and the controls of the item types, and
// the filling of each item's window slots (read control, show value, list changed,
// create control, update sensitivity, show or hide) by its type. The slots are filled
// only in the window interface; in line mode they stay empty.
#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "toolkit/window/dialogs.hpp"
#include "toolkit/window/main_window_layout.hpp"
#include "window/layer/window_system.hpp"

struct Item;

namespace toolkit {

class MainWindow;
struct ListControls;

struct ItemWindows {
    window_layer::WindowSystem* system = nullptr;
    MainWindow* main = nullptr;
    window_layer::Handle main_window = 0;
    LayoutUnits units;
    // One counter for the controls and menu entries made from the item tree.
    ControlIdentifiers identifiers;
    Bindings bindings;
    std::unique_ptr<DefaultButtons> defaults;
    OpenDialogs open_dialogs;
    SizeTracker tracker;
    // Set while the modal start dialog runs (the browse buttons read it).
    bool modal_start_dialog = false;
    // Set when a field's text was rejected on Return (an accept is then refused).
    bool field_error = false;
    // Set while values are read before an accept: rejected values are reported.
    bool report_errors = false;

    // The list types' controls past the item's own one (labels, filter and column
    // fields, buttons, the matrix's rows), by item (list_windows.hpp).
    std::map<const Item*, std::shared_ptr<ListControls>> list_controls;
    // The field or text edit that cut, copy and paste act on: its dialog and control.
    window_layer::Handle clipboard_dialog = 0;
    std::int32_t clipboard_control = 0;
};

// The shared state; empty (no system) until the window interface starts.
ItemWindows& item_windows();
// Binds the window system and the main window; the defaults follow the system.
void start_item_windows(window_layer::WindowSystem& system, MainWindow* main, window_layer::Handle main_window,
                        const LayoutUnits& units);
// Back to the empty state (tests).
void reset_item_windows();

// Fills the item's window slots by its type; with `tree`, every item below it too.
void install_window_slots(Item& item, bool tree);

// The families of item types; each fills the slots of the types it knows and answers
// whether it knew the type.
bool install_dialog_window_slots(Item& item);   // DialogBox, AttDialogBox
bool install_control_window_slots(Item& item);  // fields, labels, buttons, choices, final buttons
bool install_list_window_slots(Item& item);     // ListBox, MListBox, Matrix, PFListBox, Selection, TextEdit
bool install_menu_window_slots(Item& item);     // MenuBar, PullDown, MenuButton, ToolBar, menu entries

}  // namespace toolkit
