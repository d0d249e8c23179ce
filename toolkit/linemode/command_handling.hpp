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
//
// This is the one reader of the command input: every word a command takes (typed, from
// a command file, from the journal, a point picked in the graphics window) comes
// through it. Its rules, each a case of toolkit/tests/command_input_rules_test.cpp:
//   - A line end accepts nothing: a command left short takes the next line's words.
//   - ":" takes the default of one answer; where there is none a field is left empty
//     (as by ' ') and any other item refuses the command ("There is no default value
//     at: ..."). An empty line typed at the prompt is ":" where a default exists, and
//     asks the question again where none does.
//   - ";" takes the default of every answer left, each answer without one as ":", to
//     the end of the command: it never leaves a command waiting for the next line.
//   - '' and ' ' leave an answer empty: an empty text, a number or a name without a
//     value. A command whose routine asks for a value left so and refuses without a
//     word of its own is refused naming it ("No input to: Hs.", toolkit core); a
//     command that does without it takes it (the dialog's journal form of a field
//     left empty).
//   - "?" lists what may be typed and leaves the command open; at a list without
//     entries it says the list is empty. ".." drops the command.
//   - A word of a list is matched by abbreviation; in a list of numbers a word that
//     reads as a number is matched by its value only, and refused naming the entries
//     when none has it (lists.cpp).
//   - A point request takes the numbers on the command's line, then prompted lines
//     that begin with a number; a line that does not is left unread for the command
//     reader and the request is cancelled (picked_points.cpp).
//   - A mistake in the words ends batch input (the command file given at start, input
//     that is not a terminal) with the input-file error; at a terminal, as in the
//     window's command panel, it is said and the question asked again. The end of
//     batch input says that FILE EXIT was not given; a command left unfinished there
//     is not done and fails.
//   - An interrupt still pending at the prompt had nothing to interrupt: it is said and
//     forgotten (start_dialog.cpp).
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
    bool state_refused = false;           // the last word named a command the state does not allow
    std::optional<std::string> unread_line;  // a line of the input read ahead and left to be read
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
// The alternatives the item has but does not offer under the application's present
// states and flags (IfAppState, IfFlag); otherwise as offered ones.
std::vector<Alternative> alternatives_not_valid_now(Item& item);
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
