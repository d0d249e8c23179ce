// toolkit/linemode/start_dialog.hpp
//
// The journal-and-database start dialog and the line-mode run. The definition
// declares one BrexoJnl (journal) or BrexoDbs (database) item; the toolkit builds
// the start dialog under it (prefix, name, device, status New/Old, OK and Cancel).
// In line mode the dialog is answered from the arguments PREFIX, NAME and STATUS or
// by typed input; then the journal is opened, the application started, the
// argument COMMAND-FILE read, and the endless input loop runs until the input ends.
#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

struct Item;

// Builds the start dialog under a BrexoJnl or BrexoDbs item; answers the dialog.
Item* UxJnlDbsBuild(Item* item);
// Passes an attribute of the BrexoJnl/BrexoDbs item on (ActTxt, CbkUpd, CbkAcc,
// UpperCase); 1 when taken.
std::int32_t UxSetBrexoJnlDbsAttrib(Item* item, std::int32_t code, std::string_view value);
// Prefix and name without extension; the item's default name without a dialog.
std::string UxJnlDbsFilename(Item* item);
// "New" or "Old".
std::string UxJnlDbsStatus(Item* item);
void UxJnlDbsSetStatus(std::string_view text);

[[noreturn]] void UxTtyLineModeRun();
// 1 when the start dialog was completed, 0 when input ended or the program must stop.
std::int32_t UxTtyStartArgs(Item* dialog);
[[noreturn]] void UxTtyInputLoop(std::string prompt);

namespace linemode {

// The start dialog's state.
struct StartDialogState {
    Item* start_item = nullptr;   // the BrexoJnl or BrexoDbs item
    Item* dialog = nullptr;
    bool upper_case = false;      // UpperCase given: ".JNL" and upper-case patterns
    bool arguments_given = false; // PREFIX, NAME or STATUS given
    bool answering = false;       // the dialog is being answered
    std::string default_name;     // the item's default name
};
StartDialogState& start_dialog_state();
void reset_start_dialog();

// The default journal extension: ".JNL" with UpperCase, else ".jnl".
std::string journal_extension();

// Where the input loop reads lines when no parent program is linked (standard
// input unless replaced); lines are read whole whatever their length.
void set_terminal_input(std::FILE* input);
// Whether the input loop reads from a terminal: standard input (or its replacement)
// is one, or the lines come from a parent program.
bool input_is_terminal();
// Reads one line whole (without its newline); none at the end of the input, and
// none when a termination signal broke the wait off. An interrupt signal at the
// prompt asks for the line again.
std::optional<std::string> read_terminal_line(std::string_view prompt);
// The next line of the input loop after the prompt: from the parent program when one
// is linked, else as read_terminal_line.
std::optional<std::string> receive(const std::string& prompt);
// After a termination signal (SIGTERM): says so and ends the program in order with
// exit status 128 + the signal's number; nothing otherwise. Called between commands.
void end_if_terminated();

// The end of the input loop's input: a command left unfinished is said and is not
// done (a failed command of batch input), batch input gets the hint of a forgotten
// FILE EXIT, and the program ends in order after the END OF INPUT banner.
[[noreturn]] void end_of_input();

// The end-of-input marker of a parent program (35 characters).
std::string_view end_of_input_marker();

// Says, as an error, why the start dialog ends without being completed (the reason
// follows "The journal file dialog" or "The database file dialog").
void start_not_completed(std::string_view why);

// After a completed start dialog whose OK routine is not installed (its accept was
// refused): a warning that the run goes on without it (without a database file for
// a database start dialog).
void report_missing_start_routine();

}  // namespace linemode
