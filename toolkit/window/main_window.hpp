// toolkit/window/main_window.hpp
//
// The main window of the window interface, written against the window layer: its
// creation and place on the screen, the tool-bar buttons, the read-only text area that
// echoes every message and typed command, the command panel in which line-mode commands
// are typed, the title, and the handling of the notices of its own controls. The menu
// bar built from the item tree, with its lazy pull-downs, is MenuBarModel. Line mode,
// the file dialog and the program's end are reached through hooks, so that the logic
// runs on the recording window system without a display.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/window/main_window_layout.hpp"
#include "window/layer/window_system.hpp"

struct Item;  // an item of the tree (toolkit/core/items.hpp)

namespace toolkit {

// Identifiers of the main window's controls that have no fixed number of their own.
inline constexpr std::int32_t kMainTextArea = 996;
inline constexpr std::int32_t kCommandList = 997;
// Characters the main window's text area keeps near.
inline constexpr std::size_t kMainTextLimit = 10000;

// The status-list button's tooltip: "Status List for " and the program name, or
// "BREXO Status Lists" for an empty name and for BREXO MANAGER.
std::string status_list_tip(std::string_view program_name);

struct MainWindowHooks {
    // Runs one line of command text through line mode; answers the next prompt.
    std::function<std::string(std::string_view)> run_line;
    // The alternatives of the current prompt and the position of its default (-1: none).
    std::function<std::vector<std::string>()> alternatives;
    std::function<std::int32_t()> default_alternative;
    // Whether a command input file is open.
    std::function<bool()> command_file_open;
    // Whether a line-mode dialog is pending (the current line-mode item is not the menu bar).
    std::function<bool()> line_dialog_pending;
    // Whether an interrupt of the running command is pending.
    std::function<bool()> interrupt_pending;
    // Whether the application state of that name is set.
    std::function<bool(std::string_view)> app_state;
    // The file-open dialog for a command input file (title, filters, folder); "" when none is chosen.
    std::function<std::string(std::string_view folder)> choose_command_file;
    // The user asked to close the main window.
    std::function<void()> close;
    // The command input line or the text area gained the focus (it becomes the
    // clipboard target).
    std::function<void(std::int32_t id)> focus_edit;
};

class MainWindow {
public:
    MainWindow(window_layer::WindowSystem& system, MainWindowHooks hooks);

    // Creates the main window by the screen and measures nothing: the units are given
    // (the initial ones unless set_units is called first).
    void create(std::string_view program_name);
    void set_units(const LayoutUnits& units) { units_ = units; }
    // The contents: the command-mode toggle, the status-list button (unless the program
    // is STATUS), the command-file buttons, cut, copy and paste, and the text area.
    void build_contents();
    // Lays the controls out for the present states (also after a size change).
    void lay_out();

    // Appends the text to the text area, with a line end when it has none.
    void echo(std::string_view text);
    // While a command runs: the windows are painted and take their size changes, at
    // most every tenth of a second (the messages echoed and the interface's tick, which
    // long work in the model gives, call it).
    void keep_painted();
    // The title: the program title, two blanks and the suffix (the title alone when the
    // suffix is blank).
    void set_title(std::string_view program_title, std::string_view suffix);
    // Runs one line of command text as if typed in the command panel.
    void execute_command_line(bool refresh, std::string_view text);
    // Switches command mode, building the panel the first time.
    void toggle_command_mode();
    // The main window takes the keys (a dialog that had them has closed): typing goes
    // on in the command input line when command mode is on.
    void take_keys();
    // Handles a notice of the main window; false when it is not the main window's.
    bool handle(const window_layer::Notice& notice);

    window_layer::Handle window() const { return window_; }
    bool command_mode() const { return command_mode_; }
    bool panel_built() const { return panel_built_; }
    const std::string& text_area() const { return text_; }
    const MainLayout& layout() const { return layout_; }
    ControlIdentifiers& identifiers() { return identifiers_; }

    // ---- The embedded graphics window ------------------------------------------------
    // The screen driver makes its graphics window as a child of the main window and
    // hands it over (a User notice kHandOverMessage with the window in `control`). The
    // first window handed over becomes the graphics area: the main window grows to
    // make room for a square area on the screen, lays it out above the text area, and
    // watches the window for picks (a left press and release that counts_as_pick
    // calls UxGraPointPicked with y measured from the bottom). Later hand-overs are
    // ignored while it lives; once it is destroyed the area goes and the next window
    // handed over is taken.
    // Takes the window as the graphics area; false when it is ignored.
    bool take_graphics_window(window_layer::Handle graphics);
    window_layer::Handle graphics_window() const { return graphics_; }

private:
    void build_panel();
    void refresh_prompt(std::string_view prompt);
    void echo_and_execute(std::string_view line, bool refresh);
    void command_list_chosen();
    bool state(std::string_view name) const;

    window_layer::WindowSystem& system_;
    MainWindowHooks hooks_;
    LayoutUnits units_;
    ControlIdentifiers identifiers_;
    window_layer::Handle window_ = 0;
    std::string program_name_;
    WindowRect client_;
    MainLayout layout_;
    std::string text_;
    std::string prompt_ = "#";
    std::vector<std::string> list_lines_;
    std::string command_folder_;
    std::int32_t bitmap_width_ = 24, bitmap_height_ = 22;  // the tool-bar bitmaps' size
    bool status_button_ = true;
    bool command_mode_ = false;
    bool panel_built_ = false;
    bool focus_moved_ = false;  // the input line's next focus comes from the text area's
    std::chrono::steady_clock::time_point last_painted_{};  // the last painting while a command ran
    bool file_open_ = false;
    std::int32_t list_needs_ = 0;  // the width the command list's longest keyword needed so far

    // The embedded graphics window (0: none) and the left press being watched.
    void place_graphics_window();
    void graphics_notice(const window_layer::Notice& notice);
    window_layer::Handle graphics_ = 0;
    window_layer::Point press_{};
    std::int32_t press_keys_ = 0;  // 0: no left press; 1 plain, 2 Shift, 3 Ctrl
};

// The menu bar built from the item tree. Pull-downs get their entries lazily, when
// they are about to open; every entry takes an identifier from the counter. A
// pull-down inside a pull-down is a cascading sub-menu: an entry of its parent that
// gets its own entries, by the same rules, when it is about to open.
struct MenuEntry {
    Item* item = nullptr;
    std::int32_t id = 0;
    std::string label;
    bool separator = false;
    bool checked = false;
    bool enabled = true;
    bool cascade = false;            // a pull-down inside the pull-down
    std::vector<MenuEntry> entries;  // of a cascade, in the order of its item's children
};

struct PullDownMenu {
    Item* item = nullptr;
    std::string label;
    bool enabled = true;
    std::vector<MenuEntry> entries;  // in the order of the item's children
};

struct MenuHooks {
    std::function<bool(Item&)> active;      // active in the current state
    std::function<bool(Item&)> toggled_on;  // a toggle button's value is "ON"
    // The pull-down's update callback; false when it refuses.
    std::function<bool(Item&)> update;
};

class MenuBarModel {
public:
    MenuBarModel(ControlIdentifiers& identifiers, MenuHooks hooks);
    // Makes a pop-up entry for every active pull-down of the menu bar.
    void build(Item& menu_bar);
    // The pull-down at that position is about to open: fire its update callback, give
    // every active child without an entry its entry at its place, delete the entries
    // of children no longer active, and refresh the sensitivity.
    void about_to_open(std::size_t position);
    // The same for the cascade whose entry has the identifier; false when there is no
    // such cascade.
    bool about_to_open_cascade(std::int32_t id);
    // The item whose entry has the identifier (nullptr when none).
    Item* find(std::int32_t id) const;
    // The entry with the identifier, in any pull-down or cascade (nullptr when none).
    const MenuEntry* entry(std::int32_t id) const;
    const std::vector<PullDownMenu>& pull_downs() const { return pull_downs_; }

private:
    // The pull-down item's entries after its update callback (false: it refused and
    // the entries stay as they were).
    bool fill(Item& pull_down, std::vector<MenuEntry>& entries);

    ControlIdentifiers& identifiers_;
    MenuHooks hooks_;
    std::vector<PullDownMenu> pull_downs_;
};

}  // namespace toolkit
