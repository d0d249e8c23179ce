// toolkit/core/callbacks.hpp
//
// The callback registry. The toolkit never calls a command routine directly: every
// routine that a menu item, dialog, list or the toolkit itself may call is registered
// under a name, and firing calls it by name with an action text and a status.
//   kind 1: a routine of the numeric code, (action text, status); the text's length
//           is its size. Found by exact name or by the name in upper case (first 95
//           characters), so "Version_0" finds "VERSION_0".
//   kind 2: a toolkit routine, (action text or none, status); found by exact name.
// Routines of other forms (the version routines) are registered with kind 1 through
// their erased address and called by whoever looks them up by name.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// An installed routine's address, erased; cast back to its form before a call.
using CallbackRoutine = void (*)();
// Kind 1: a command routine of the numeric code.
using CbkNumericRoutine = void (*)(std::string_view action_text, std::int32_t& status);
// Kind 2: a toolkit routine.
using CbkToolkitRoutine = void (*)(std::optional<std::string_view> action_text, std::int32_t& status);

// Erases the address of any routine for registration.
template <class F>
CallbackRoutine UxRoutineOf(F* routine) {
    return reinterpret_cast<CallbackRoutine>(routine);
}

// One registered name.
struct CallbackEntry {
    std::string name;                // without trailing blanks; the key
    std::int32_t kind = 0;           // 1 numeric code, 2 toolkit
    CallbackRoutine routine = nullptr;
};

// Registration from the numeric code: the name loses its trailing blanks (a name of
// blanks keeps its first character); failures are shown in a message box.
void AIRGCB(std::int32_t kind, CallbackRoutine routine, std::string_view name);
// 0 installed or replaced, 1 name missing or empty, -99 out of memory.
std::int32_t UxCbkInstall(CallbackRoutine routine, std::string_view name, std::int32_t kind);
std::int32_t UxCbkInstall(CbkNumericRoutine routine, std::string_view name);
std::int32_t UxCbkInstall(CbkToolkitRoutine routine, std::string_view name);
// The routine installed under the name, or null.
CallbackRoutine UxCbkFind(std::string_view name);
// The entry installed under the name, or null (its address stays valid).
const CallbackEntry* UxCbkFindEntry(std::string_view name);
// Kind of the first entry holding the routine, 0 when none does.
std::int32_t UxCbkKindOf(CallbackRoutine routine);
// 0 when a routine was called, 1 when the name is not installed or of another kind.
std::int32_t UxCbkCall(std::string_view name, std::optional<std::string_view> action_text,
                       std::int32_t& status);
// The tracing call that every firing step uses; answers the routine's status (0 for
// a name that is not installed, after a warning).
std::int32_t UxCallByName(std::optional<std::string_view> name,
                          std::optional<std::string_view> action_text);

// Trampolines with fixed argument lists.
void UxCallF77(CallbackRoutine routine, std::string_view action_text, std::int32_t& status);
void UxCallC(CallbackRoutine routine, std::optional<std::string_view> action_text,
             std::int32_t& status);
using CbkUserRoutine = void (*)(void* user_data, std::string_view text);
void UxCallUser(CallbackRoutine routine, void* user_data, std::string_view text);
using CbkTextsRoutine = void (*)(std::string_view a, std::string_view b, std::span<char> result);
void UxCallF77Txt(CallbackRoutine routine, std::string_view a, std::string_view b,
                  std::span<char> result);

// Callback trace level of the debug menu: 0 Off, 1 Error, 2 All.
std::int32_t UxCbkTraceLevel();
void UxCbkTraceLevelSet(std::int32_t level);
// Set while a routine runs (graphics picks are refused meanwhile).
bool UxCbkInCallback();

namespace toolkit {
// The end of a command, bound once at start-up: run each time a routine that the
// toolkit called from no other routine has returned, before its answer is taken and
// the command journalled (the program puts the commit point of its model and the
// flushing of its session's files there). Unbound: nothing runs.
void bind_command_end(std::function<void()> action);
// Every registered entry in registration order.
std::size_t callback_count();
const CallbackEntry& callback_at(std::size_t index);
// Empties the registry (tests).
void reset_callbacks();
}  // namespace toolkit
