// toolkit/definition/definition_reader.hpp
//
// The reader of the menu and dialog definition: the whole user interface is a text
// in the toolkit's definition language (built into the program, or the file named
// by MENUFILE, either including further files) that builds the item tree of menus,
// dialogs, fields, lists, matrices and selections. The reader runs once at start-up
// and ends the program on the first error, after the one error report format.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/hooks.hpp"
#include "toolkit/core/items.hpp"

// Reads the definition into the main window item; answers the menu bar. A definition
// that creates no menu bar ends the program with exit status 1 and no message.
Item* UxDefRead(Item& main_window);
// Opens an include file (searched under BREXO_WRK, BREXO_MAIN/inc, BREXO_OFF/inc)
// and makes it the current input with line number 1.
void UxDefIncludeOpen(std::string_view name);
// Reports an error of the definition in the one error report format and ends the
// program with exit status 1.
[[noreturn]] void UxDefError(std::optional<std::string_view> message);

namespace toolkit {

// Where the reader's diagnostics go: the texts for the standard output and error
// streams, and the texts shown in message boxes (the error report among them). In
// line mode there are no message boxes, so box texts also reach standard error.
struct DefinitionDiagnostics {
    std::function<void(std::string_view text)> out;
    std::function<void(std::string_view text)> err;
    std::function<void(std::string_view text)> box;
};
void bind_definition_diagnostics(DefinitionDiagnostics diagnostics);
// The last error report (tests).
const std::string& definition_last_report();

// Replaces the built-in definition text by the given lines (tests), or restores it.
void set_definition_text(std::optional<std::vector<std::string>> lines);

// Binds the reader and the item types into the toolkit's hooks (read_definition,
// refill_lists, pick_value_to_item).
void install_definition_hooks(ToolkitHooks& hooks);

// Puts the reader and the item types back to their start (tests).
void reset_definition();

}  // namespace toolkit
