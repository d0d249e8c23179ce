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
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/window/controls.hpp"
#include "toolkit/window/dialogs.hpp"
#include "toolkit/window/main_window_layout.hpp"
#include "window/layer/window_system.hpp"

struct Item;

namespace toolkit {

class MainWindow;
class MenuBarModel;
struct ListControls;

struct ItemWindows {
    window_layer::WindowSystem* system = nullptr;
    MainWindow* main = nullptr;
    window_layer::Handle main_window = 0;
    LayoutUnits units;
    // The dialog font of the screen (the one the controls show their texts in),
    // chosen once at the start.
    window_layer::Font dialog_font{window_layer::FontFamily::Sans, false, false, 13, 0};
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

    // ---- Dialog windows and the value controls ----
    // The window side of each item that has controls: the dialog window they are in,
    // the label control, the extra controls (browse button), the companion directory
    // field, the marks of attached boxes and of edited fields.
    struct ControlWindow {
        window_layer::Handle dialog = 0;
        std::int32_t label = 0;
        std::int32_t browse = 0;
        Item* companion = nullptr;
        bool disabled = false;        // disabled while an attached box is open
        bool edited = false;          // a field's text was edited since it was last checked
        std::string last_text;        // a field's text when it last changed
        std::vector<std::string> alternatives;  // an option menu's entries (their labels)
        std::vector<Item*> alternative_items;
    };
    std::map<const Item*, ControlWindow> control_windows;
    // Each dialog window's item and its rectangle on the screen.
    std::map<window_layer::Handle, Item*> dialog_items;
    std::map<window_layer::Handle, WindowRect> dialog_rects;
    // The controls each attached box disabled (by the box).
    std::map<const Item*, std::vector<Item*>> disabled_by;

    // ---- The list types' controls ----
    // What the list types keep past the item's own control (labels, filter and column
    // fields, buttons, the matrix's rows), by item (list_windows.hpp).
    std::map<const Item*, std::shared_ptr<ListControls>> list_controls;

    // The field or text edit that cut, copy and paste act on (0: none).
    window_layer::Handle clipboard_dialog = 0;
    std::int32_t clipboard_control = 0;

    // ---- Menus ----
    // The menu bar made from the item tree (its pull-downs, entries and identifiers).
    std::shared_ptr<MenuBarModel> menus;
    Item* menu_bar = nullptr;
};

// The shared state; empty (no system) until the window interface starts.
ItemWindows& item_windows();
// Binds the window system and the main window; the defaults follow the system.
void start_item_windows(window_layer::WindowSystem& system, MainWindow* main, window_layer::Handle main_window,
                        const LayoutUnits& units);
// Back to the empty state (tests).
void reset_item_windows();
// Whether the item is a dialog level: a dialog box or an attached dialog box.
bool is_dialog_level(const Item* item);

// Fills the item's window slots by its type; with `tree`, every item below it too.
void install_window_slots(Item& item, bool tree);

// The families of item types; each fills the slots of the types it knows and answers
// whether it knew the type.
bool install_dialog_window_slots(Item& item);   // DialogBox, AttDialogBox
bool install_control_window_slots(Item& item);  // fields, labels, buttons, choices, final buttons
bool install_list_window_slots(Item& item);     // ListBox, MListBox, Matrix, PFListBox, Selection, TextEdit
bool install_menu_window_slots(Item& item);     // MenuBar, PullDown, MenuButton, ToolBar, menu entries

// ---- Menus ----
// The menu notices of the main window: a pull-down about to open gets its entries, a
// chosen entry fires its item. False for a notice that is not a menu's.
bool handle_menu_notice(const window_layer::Notice& notice);
// Sends the model's pull-downs and their entries to the window's menu bar.
void show_menu_bar();
// The command of a menu entry's item: a menu button fires and opens its dialog child,
// a push button runs its click handling, a toggle button flips.
void menu_command(Item& item);

// ---- Dialog windows and the value controls ----------------------------------------------
// Shared by the families of item types (the list controls use them too).

// The window the item's controls are in: its dialog box's (0 while it has none).
window_layer::Handle dialog_window_of(const Item& item);
// The item's window record (made empty on first use).
ItemWindows::ControlWindow& control_window(const Item& item);
// A position in layout units (columns, rows) as dialog pixels.
window_layer::Point unit_point(double x, double y);
// The item's label position (PosLab), (1, 1) when it has none.
UnitPoint label_place(const Item& item);

// The label control: a static text with the item's label at `at` (units), as wide as
// the larger of its extent and its length in characters, one row high; hidden until
// shown. Answers its identifier (0 when it could not be made).
std::int32_t create_label_control(Item& item, UnitPoint at);
// Makes the input field's controls (edit, label, browse button) in its dialog and
// fills its slots; answers the edit control's identifier (0 when none was made).
// Filter fields, column fields and value fields of the list types use it too.
std::int32_t create_field_control(Item& field);

// The common rule of update sensitivity: available in the current state, the controls
// are shown, enabled by the item's sensitivity (and the attached-box mark) and feed
// the size tracker; otherwise they are hidden. Answers whether they were shown.
bool refresh_controls(Item& item, const std::vector<std::int32_t>& controls);
void hide_controls(Item& item, const std::vector<std::int32_t>& controls);
// The item's own controls: its control, its label and its extra controls.
std::vector<std::int32_t> own_controls(const Item& item);

// Binds an event of the item's control to a handler taking the item; binds the help
// key and forwards the role's keys.
using ItemHandler = void (*)(Item& item, EventRecord& event);
void bind_item_event(Item& item, std::int32_t control, ControlRole role, EventKind kind, ItemHandler handler);
void bind_help_key(Item& item, std::int32_t control, ControlRole role);

// Default push buttons: the button made the default of its dialog level and applied to
// the dialog; the level's default set again (on) or the dialog's cleared (off), so that
// Return in a matrix or prompt-list field does not press it; the default pressed.
void make_default_button(Item& button);
void restore_or_clear_default(Item& item, bool on);
void press_default_button(Item& item);

// Opening and closing dialogs from the item tree; the dialog by name (the toolkit's
// open-dialog and update-dialog requests) and the binding of those requests.
void open_dialog_window(Item& dialog);
void close_dialog_window(Item& item);
void open_dialog_named(std::string_view name);
void update_dialog_named(std::string_view name);
void bind_dialog_window_hooks();
// Writes the command completed by the fired item to the journal as the line-mode
// command that does the same (the firing's journal hook in the window interface).
void log_window_action(Item& item);

// Grows the item's dialog to at least the needed client size (a list control that
// grew), pulled onto the screen.
void grow_dialog(Item& item, std::int32_t width, std::int32_t height);
// The item's control rectangle relative to its dialog's window (the dialog's own
// rectangle for a dialog box; empty when the item has no dialog window or control).
WindowRect control_rectangle(const Item& item);

// The dispatch of a notice that is not the main window's: a control's event to its
// binding, a dialog's close request to its close. Answers the event result (0: not
// handled).
std::int32_t dispatch_dialog_notice(const window_layer::Notice& notice);

// In effect: active, and in the current alternative of every radio box and option
// menu between the item and its dialog level.
bool item_in_effect(Item& item);
// The nearest transparent radio button above the item becomes its box's current
// alternative, as if clicked (unless it already is).
void radio_follow(Item& item);
// The field or text edit becomes the target of cut, copy and paste.
void set_clipboard_target(Item& item);
// The help key: the item's own help, then the built-in help of its type (kind 110).
void help_for_item(Item& item);

}  // namespace toolkit
