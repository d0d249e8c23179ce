// toolkit/core/hooks.hpp
//
// Where the later toolkit modules plug into the start-up and the firing steps: the
// definition reader, line mode, the journal, lists, help, the window layer. Each hook
// is empty until its module binds it; an empty hook does nothing (or answers the
// neutral value said at the hook). The modules bind their hooks once, before UxInit
// (see toolkit::bind_hooks).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "toolkit/core/strings.hpp"

struct Item;

namespace toolkit {

struct ToolkitHooks {
    // ---- Start-up (UxInit, UxRootNew) ----
    // Sets up the message output on the standard streams (the output queue binds
    // itself and the message bridge here).
    std::function<void()> message_output_setup;
    // The journal's comment-block writer given to the message output.
    std::function<void()> journal_comment_hook_setup;
    // Offers a help file name; answers whether it was found.
    std::function<bool(std::string_view name)> help_file_find;
    // Reads the menu and dialog definition into the main window; answers the menu bar.
    std::function<Item*(Item& main_window)> read_definition;
    // Builds the help menu.
    std::function<void(Item& menu_bar)> help_menu_setup;
    // Installs the programming-mode symbols.
    std::function<void()> programming_mode_setup;
    // Makes the menu bar the base of the line-mode command path.
    std::function<void(Item* menu_bar)> command_path_setup;
    // Line mode: the pager's page options with the program name.
    std::function<void(std::string_view program)> pager_setup;

    // ---- Event handlers (UxStart) ----
    // The line-mode run; never returns (ends through UxExit).
    std::function<void()> line_mode_run;
    // The window event loop.
    std::function<void()> window_run;
    // Opens the window system on a display and binds it; false when none can be
    // opened (the run then stays in line mode).
    std::function<bool()> window_open;

    // ---- Journal ----
    std::function<void()> journal_close;
    // Logs the pending command with finish and writes it.
    std::function<void(Item& item)> journal_write_command;
    // The element "#" followed by the text, then the command is written.
    std::function<void(std::string_view text)> journal_replace;
    std::function<void(std::string_view path, std::int32_t overwrite)> journal_open_path;

    // ---- Line mode ----
    // Whether the commands now come from a command file or from input that is not a
    // terminal (a failed command then counts against the exit status).
    std::function<bool()> commands_from_batch_input;
    // Whether a line-mode command is unfinished.
    std::function<bool()> line_command_unfinished;
    // Whether line mode finds no further input item for the item (it completes).
    std::function<bool(Item& item)> line_no_further_input;
    // Whether the item's dialog is on the line-mode command path.
    std::function<bool(Item& dialog)> dialog_on_command_path;
    // Whether the push button's first child is still offered in line mode.
    std::function<bool(Item& button)> first_child_offered;
    // The form in which line mode types an item's label (the label as it is when
    // line mode has not bound its own form).
    std::function<std::string(const Item& item)> typed_label;
    // A picked value handed to line mode as typed input.
    std::function<void(std::string_view value)> pick_to_line_mode;

    // ---- Lists, dialogs, items ----
    // Refills the lists after an accept: the item's UpdateList and every list whose
    // Ident holds the integer 1.
    std::function<void(Item& item)> refill_lists;
    // Updates a named dialog that exists, is active and visible.
    std::function<void(std::string_view dialog)> update_dialog;
    // Whether the item's control stands in a dialog that is open now (a list it shows
    // is then filled again at once after an accept that changed it). Empty: every item
    // whose control exists counts as shown.
    std::function<bool(const Item& item)> item_shown;
    // Opens (fires) a dialog by name.
    std::function<void(std::string_view dialog)> open_dialog;
    // The application-default refresh of an item after its value was read back.
    std::function<void(Item& item)> app_default_refresh;
    // A picked value given to the armed item (input field or list box); answers
    // false for a type that cannot take it.
    std::function<bool(Item& item, std::string_view value)> pick_value_to_item;
    // Shows the item's HelpKey topics; answers -1 on failure.
    std::function<std::int32_t(Item& item)> help_show_key;

    // ---- Window layer and output ----
    std::function<void(std::string_view title)> set_title;
    // The printer selection of the window layer.
    std::function<void()> printer_select;
    std::function<void()> menu_bar_refresh;   // menu bar sensitivity
    std::function<void()> tool_bar_refresh;
    // The wait cursor (true) while a routine called by name runs, the arrow after it.
    std::function<void(bool busy)> busy_cursor;
    // An item was made (after start-up too): the window interface fills its window slots.
    std::function<void(Item& item)> item_made;
    std::function<void()> pager_reset;
    std::function<void(std::string_view text)> interrupt_begin;
    std::function<void()> interrupt_end;
};

ToolkitHooks& hooks();
// Replaces every hook (tests, and the program's one binding at start-up).
void bind_hooks(ToolkitHooks bound);

}  // namespace toolkit
