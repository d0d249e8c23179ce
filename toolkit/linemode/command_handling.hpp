// toolkit/linemode/command_handling.hpp
//
// Line-mode command handling: one input line at a time is turned into tokens, "$"
// segments are evaluated at once, and the tokens are offered one by one to the
// current item of the command path (the chain of menus, dialogs and items from the
// base of the command level down to the item waiting for input). Special tokens
// (help, abort, LOOP/END, inserted commands, command files, comments) are handled
// here; a completed command is fired and journalled, and the next prompt is built.
// The pieces of menu-like input (offered alternatives, abbreviation choice, defaults,
// the prompt and the "?" listing) live here too.
#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/strings.hpp"
#include "toolkit/linemode/tokens.hpp"

struct Item;

// Handles one input line completely; answers the next prompt.
std::string UxTtyReadLine(std::optional<std::string_view> line);
// Tokenises a whole line into the token queue; "$" segments run at once.
void UxTtyExpression(std::string_view line);
std::string UxTtyPrompt();
// The item that the token led to (chosen) and the answer code 1..6.
std::int32_t UxTtyMenuItemInput(Item& item, UxTtyToken& token, Item*& chosen);
std::optional<std::string> UxTtyDefault(Item& item);
// Texts of the list that match the pattern, as alternative names (or as typed), marked
// ones enclosed in parentheses.
TextList UxTtyListMatching(std::optional<std::string_view> pattern, const TextList& texts,
                           const std::vector<int>& marks, bool as_typed);
TextList UxTtyCurrentAlternatives(std::int32_t& default_index);
Item* UxTtyCurrentItem();
std::int32_t UxTtyFileOpen();
std::int32_t UxTtyOnPath(Item* item);

namespace linemode {

// One entry of the command path.
struct PathEntry {
    Item* item = nullptr;
    std::optional<std::string> loop;  // loop marker ("End") set by LOOP
    bool insert_base = false;         // the base of an inserted command
};

// The line-mode state.
struct LineState {
    Item* main_item = nullptr;            // the base of a new command level
    std::vector<PathEntry> path;
    std::deque<UxTtyToken> tokens;        // the token queue of the line being handled
    std::int32_t error_count = 0;         // consecutive erroneous tokens
    std::optional<std::string> continuation;
    bool abort = false;
    bool reading_file = false;            // reading a command input file
    bool startup_args = false;            // start-up arguments applied: "#" and "@" refused
    bool startup_command_file = false;    // reading the command file given at start (COMMAND-FILE)
    bool window_command_line = false;     // handling the window interface's command line
    std::int32_t nested_try = 0;          // transparent alternatives are being tried
    std::int32_t listing_depth = 0;       // nesting of alternative listings
    std::int32_t last_token_kind = -1;    // kind of the last token handled
    bool recursive_choice = false;        // the last choice was a dialog already on the path
    bool unkept_text = false;             // the last value held characters the model cannot keep
    std::uint64_t dropped = 0;            // commands dropped so far (a refused one among them)
};
LineState& line_state();
void reset_line_state();

// Makes the item the base of the command path (start-up, and the start dialog).
void set_base_item(Item* item);
// The offered alternatives of a menu-like item, each with its name.
struct Alternative {
    std::string name;
    Item* item = nullptr;    // the child as chosen (a push button stands for its dialog)
    Item* child = nullptr;   // the child itself
};
std::vector<Alternative> offered_alternatives(Item& item);
bool is_menu_like(const Item& item);
// The effective loop marker of the path entry of the item.
std::optional<std::string> loop_marker_of(Item* item);
// Appends the tokens of a text to the token queue (text statements of expressions).
void queue_text_tokens(std::string_view text);
void queue_token(UxTtyToken token);
// Shows the queued output as an error, then applies the line-interface rule: the
// first erroneous token of the line interface ends the program.
void input_error_exit();
// Whether the commands now come from batch input: the command file given at start,
// or input that is not a terminal (never a line typed in the window interface's
// command line). A failed command there is counted against the exit status and does
// not stop the reading of the command files.
bool commands_from_batch_input();
// Counts a failed command of batch input; answers whether it was batch input.
bool count_command_failure();
// Runs the Exit item's routine, then ends the program with the status.
[[noreturn]] void exit_program(std::int32_t status);

}  // namespace linemode
