// services/environment/system_services.hpp
//
// System services for the numeric code: what its record-I/O run time does not offer.
// User, computer and operating-system texts, process id, environment variables, file
// renaming, error texts, command-line argument values, operating-system commands,
// message boxes, heap blocks for growable arrays, the message module from the
// toolkit's side, and calls of routines installed by name in the toolkit's callback
// registry (version routines, optional hooks).
//
// Word-array texts hold one character in the low byte of each word; on entry the
// length is the capacity in characters, on return the number stored.
//
// Growable arrays are blocks of a block store reached by an integer handle (0 = no
// block), with bounds-checked access; the "offset" of the routines below is that
// handle.
//
// The toolkit lies above these services: the callback registry, the argument table
// and the wildcard match are reached through services::ToolkitServices, bound by the
// toolkit at start-up. Without a binding no routine is installed, no argument is
// given and the wildcard match answers -99.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// ---- System texts (word-array texts) ------------------------------------------------
// Login name of the user; a single blank when none is known.
void UxUserNameF(std::span<std::int32_t> text, std::int32_t& length);
// Computer (host) name, at most 50 characters; a single blank when none is known.
void UxComputerNameF(std::span<std::int32_t> text, std::int32_t& length);
// Processor type number as decimal digits (see system_services.cpp for the mapping).
void UxCpuTypeF(std::span<std::int32_t> text, std::int32_t& length);
// Operating-system text: system name, release and build.
void UxOsTextF(std::span<std::int32_t> text, std::int32_t& length);
// A stable 31-bit computer identifier; 0 when none can be derived. list is not read.
void UxAdapterIdF(std::int32_t& identifier, std::span<const std::int32_t> list);
// Process id with the top bit cleared.
void UxPidF(std::int32_t& pid);
// Value of an environment variable; length 0 for names of 80 or more characters or
// an unset variable.
void UxGetEnvF(std::span<const std::int32_t> name, std::int32_t name_length,
               std::span<std::int32_t> value, std::int32_t& value_length);
// Account text of the run; always length 0.
void UxAccountF(std::span<std::int32_t> text, std::int32_t& length);
// At most length characters of the run time's text for the error number, NUL-filled.
void UxStrError(std::int32_t error_number, std::span<char> text, std::int32_t length);
// Renames a file (word-array names): -2 a length above 255, 1 the old file does not
// exist, 0 renamed (a file of the new name removed first), -1 failed.
void UxRenameF(std::span<const std::int32_t> old_name, std::int32_t old_length,
               std::span<const std::int32_t> new_name, std::int32_t new_length, std::int32_t& status);
// Ends the process with the exit code (through the program stop).
[[noreturn]] void UxExitF(std::int32_t code);

// ---- Argument values (blank-padded names) -------------------------------------------
// Integer value of a command-line argument; status 0, 1 not given, 2 unknown name, -99.
void UxArgIntF(std::string_view name, std::int32_t& value, std::int32_t& status);
// Value of a switch argument; statuses as UxArgIntF.
void UxArgFlagF(std::string_view name, std::int32_t& value, std::int32_t& status);
// Text value, blank-padded; status -4 when cut, -99 when the name cannot be converted.
void UxArgTextF(std::string_view name, std::span<char> text, std::int32_t& status);

// ---- Processes, time and user messages ----------------------------------------------
// Runs the operating-system command (sh -c with the text as one argument) without
// waiting; finished children are reaped.
void UxSystemF(std::string_view command);
// t becomes 100 times the seconds since the first call, minus t on entry.
void UxElapsed(std::int32_t& t);
// Message box without owner and with an OK button; in line mode the caption and the
// text are written to standard error. Kinds 100, 101, 102 (after a beep), 110.
void UxMessageBox(std::int32_t kind, std::string_view text, std::int32_t length);

// ---- Message module from the toolkit (terminated strings; null or empty: nothing) ---
void UxErrMsg(const char* text);
void UxMsgAddC(std::int32_t blanks, const char* text);
void UxMsgIntC(std::int32_t blanks, std::int32_t value);

// ---- Heap blocks for the numeric code's arrays --------------------------------------
// Allocates n words (zeroed); offset names the block, 0 when the allocation fails.
void UxAllocWords(std::int32_t n, std::int32_t& offset);
// Resizes to n words keeping the contents (offset 0: allocates); status 0, or 9999 on
// failure with the old block and offset kept. n <= 0 frees the block (offset 0).
void UxReallocWords(std::int32_t n, std::int32_t& offset, std::int32_t& status);
// Frees the word block and sets offset to 0 (offset 0: nothing).
void UxFreeWords(std::int32_t& offset);
// Allocates size bytes (zeroed); offset 0 when the allocation fails.
void UxAllocBytes(std::int32_t size, std::int32_t& offset);
// Frees the byte block and sets offset to 0.
void UxFreeBytes(std::int32_t& offset);

namespace services {

// The words of a word block (empty for 0 or an unknown offset). Loops take the span
// once; it stays valid until the block is resized or freed.
std::span<std::int32_t> word_block(std::int32_t offset);
// The bytes of a byte block (empty for 0 or an unknown offset).
std::span<std::uint8_t> byte_block(std::int32_t offset);
// Word index (from 1) of a word block; an index outside the block, or an unknown
// block, is an internal error (SYSERR "UXWORD").
std::int32_t& word_at(std::int32_t offset, std::int64_t index);
// Byte index (from 1) of a byte block, checked as word_at ("UXBYTE").
std::uint8_t& byte_at(std::int32_t offset, std::int64_t index);
// Frees every block (for tests).
void reset_block_store();

// A routine installed in the toolkit's callback registry, as the numeric code holds
// it: an opaque handle, null for none.
using InstalledRoutine = const void*;

// The toolkit's side of the named calls, the argument table and the wildcard match.
struct ToolkitServices {
    // The routine installed under the exact name, or null.
    std::function<InstalledRoutine(std::string_view name)> find_routine;
    // Calls the routine with the text and the value by its registry kind (kind 1 with
    // the text as it is; kind 2 with a terminated copy copied back); answers 0, or 1
    // when the kind is neither.
    std::function<std::int32_t(InstalledRoutine routine, std::span<char> text, std::int32_t* value)>
        call_text;
    // Calls a version routine with its six texts.
    std::function<void(InstalledRoutine routine, const std::array<std::span<char>, 6>& texts)> call_six;
    // Argument values: status 0, 1 not given, 2 unknown name.
    std::function<std::int32_t(std::string_view name, std::int32_t& value)> arg_int;
    std::function<std::int32_t(std::string_view name, std::int32_t& value)> arg_flag;
    std::function<std::int32_t(std::string_view name, std::string& value)> arg_text;
    // The toolkit's wildcard match: 1 when the text matches the pattern.
    std::function<std::int32_t(std::string_view text, std::string_view pattern, std::int32_t mode)> str_match;
    // A message box of the window interface; empty in line mode (standard error).
    std::function<void(std::int32_t kind, std::string_view caption, std::string_view text)> message_box;
};

// Binds the toolkit's services; replaces any earlier binding.
void bind_toolkit_services(ToolkitServices services);
// Removes the binding.
void unbind_toolkit_services();

}  // namespace services

// ---- Routines called by name ---------------------------------------------------------
// The installed routine of that exact name: status 0 found, 1 not installed, -99.
void UxFindRoutineF(std::string_view name, services::InstalledRoutine& routine, std::int32_t& status);
// Calls the routine with the text and the value; the status cell is set.
void UxCallTxtIntF(services::InstalledRoutine routine, std::span<char> text, std::int32_t& value);
// Calls the routine with the text alone; the status cell is set.
void UxCallTxtF(services::InstalledRoutine routine, std::span<char> text);
// Calls the routine with six texts; status cell 0, or 1 when routine is none.
void UxCallSixF(services::InstalledRoutine routine, const std::array<std::span<char>, 6>& texts);
// Operation 1 copies the status cell into value, 2 sets it from value.
void STSCEL(std::int32_t operation, std::int32_t& value);
// Calls the optional hook of that name with text and value (status cell 1 when none).
void GETVRI(std::string_view name, std::span<char> text, std::int32_t& value);
// Calls the optional hook of that name with the text (status cell 1 when none).
void GETVRT(std::string_view name, std::span<char> text);
// Calls the named version routine with six texts; blanks them when it is not installed.
void GETVRC(std::string_view name, std::span<char> module_name, std::span<char> subtitle,
            std::span<char> version, std::span<char> update, std::span<char> further,
            std::span<char> date);
// One text of a version routine, chosen by kind: P, S, V, I, R or D.
void GETVRS(std::string_view routine_name, std::string_view kind, std::span<char> text);
// The item ("PROGRAM", "VERSION", ...) of the named version routine without trailing
// blanks; none when either name is absent or the routine is not installed.
std::optional<std::string> UxVersionText(const char* routine_name, const char* item_name);
// The toolkit's wildcard match (result 1 match, 0 none, -99 unavailable).
void UxStrMatchF(std::string_view text, std::string_view pattern, std::int32_t mode, std::int32_t& result);
