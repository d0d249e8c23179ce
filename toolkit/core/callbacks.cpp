// toolkit/core/callbacks.cpp
//
// The callback registry: entries in order of first registration (only appended, so a
// walk in progress stays valid while a routine registers further routines), the
// calls by name with their trace, and the trampolines.
#include "toolkit/core/callbacks.hpp"

#include "toolkit/core/hooks.hpp"

#include <cstdio>
#include <deque>

#include "services/environment/system_services.hpp"
#include "toolkit/core/entry.hpp"
#include "toolkit/core/output.hpp"
#include "toolkit/core/strings.hpp"
#include "toolkit/core/text_format.hpp"

namespace toolkit {
namespace {

struct CallbackRegistry {
    std::deque<CallbackEntry> entries;  // deque: entry addresses stay valid on append
    std::int32_t trace_level = 0;
    bool in_callback = false;
    std::function<void()> command_end;  // run when an outermost routine has returned
};

CallbackRegistry& registry() {
    static CallbackRegistry r;
    return r;
}

std::string upper95(std::string_view s) { return UxStrUpper(s.substr(0, 95)); }

CallbackEntry* find(std::string_view name) {
    auto& r = registry();
    const std::string wanted = upper95(name);
    for (std::size_t k = 0; k < r.entries.size(); ++k) {
        CallbackEntry& e = r.entries[k];
        if (e.name == name) return &e;
        if (e.kind == 1 && upper95(e.name) == wanted) return &e;
    }
    return nullptr;
}

}  // namespace

std::size_t callback_count() { return registry().entries.size(); }
const CallbackEntry& callback_at(std::size_t index) { return registry().entries.at(index); }
void reset_callbacks() { registry() = CallbackRegistry{}; }

void bind_command_end(std::function<void()> action) { registry().command_end = std::move(action); }

}  // namespace toolkit

void AIRGCB(std::int32_t kind, CallbackRoutine routine, std::string_view name) {
    const std::string copy = CF77StrFromF77(name);
    if (UxCbkInstall(routine, copy, kind) == -99) {
        UxMessageBox(0, toolkit::format_text("OUT OF MEMORY when attempting to install %s\n",
                                             copy.c_str()),
                     0);
    }
}

std::int32_t UxCbkInstall(CallbackRoutine routine, std::string_view name, std::int32_t kind) {
    if (name.empty()) return 1;
    if (CallbackEntry* e = toolkit::find(name)) {
        e->routine = routine;
        e->kind = kind;
        return 0;
    }
    try {
        toolkit::registry().entries.push_back(CallbackEntry{std::string(name), kind, routine});
    } catch (const std::bad_alloc&) {
        return -99;
    }
    return 0;
}

std::int32_t UxCbkInstall(CbkNumericRoutine routine, std::string_view name) {
    return UxCbkInstall(UxRoutineOf(routine), name, 1);
}

std::int32_t UxCbkInstall(CbkToolkitRoutine routine, std::string_view name) {
    return UxCbkInstall(UxRoutineOf(routine), name, 2);
}

CallbackRoutine UxCbkFind(std::string_view name) {
    const CallbackEntry* e = toolkit::find(name);
    return e ? e->routine : nullptr;
}

const CallbackEntry* UxCbkFindEntry(std::string_view name) { return toolkit::find(name); }

std::int32_t UxCbkKindOf(CallbackRoutine routine) {
    for (const auto& e : toolkit::registry().entries)
        if (e.routine == routine) return e.kind;
    return 0;
}

std::int32_t UxCbkCall(std::string_view name, std::optional<std::string_view> action_text,
                       std::int32_t& status) {
    const CallbackEntry* e = toolkit::find(name);
    if (!e || !e->routine) return 1;
    // The routine's form is that of the entry found: the same address registered
    // under two kinds is never called with the other kind's arguments.
    switch (e->kind) {
        case 1:
            reinterpret_cast<CbkNumericRoutine>(e->routine)(action_text ? *action_text : " ",
                                                            status);
            return 0;
        case 2:
            reinterpret_cast<CbkToolkitRoutine>(e->routine)(action_text, status);
            return 0;
        default:
            return 1;
    }
}

std::int32_t UxCallByName(std::optional<std::string_view> name,
                          std::optional<std::string_view> action_text) {
    auto& r = toolkit::registry();
    std::int32_t status = 0;
    const std::string n = name ? std::string(*name) : std::string();
    const std::string t = action_text ? std::string(*action_text) : std::string();
    if (r.trace_level == 2) {
        const std::string line = toolkit::format_text("Calling: %s(%s)\n", n.c_str(), t.c_str());
        toolkit::issue_message(toolkit::kChannelInformation, line);
        if (toolkit::interface_is_window()) std::fputs(line.c_str(), stdout);
    }
    const bool outer = r.in_callback;
    r.in_callback = true;
    std::int32_t called = 1;
    // The wait cursor stands while the outermost routine runs.
    const auto& busy = toolkit::hooks().busy_cursor;
    const bool cursor = !outer && name && busy;
    if (cursor) busy(true);
    if (name) {
        try {
            called = UxCbkCall(*name, action_text, status);
        } catch (...) {
            r.in_callback = outer;
            if (cursor) busy(false);
            throw;
        }
    }
    r.in_callback = outer;
    if (cursor) busy(false);
    // Every command's work is done by routines the toolkit calls from no other
    // routine: when one of them returns, its command (or the part of it that was
    // answered) is over, before its answer is taken and journalled.
    if (!outer && called == 0 && r.command_end) r.command_end();
    if (called != 0) {
        const std::string line =
            name ? toolkit::format_text("Unknown: %s(%s). Not installed.\n", n.c_str(), t.c_str())
                 : toolkit::format_text("Unknown: (NULL)(%s). Not installed.\n", t.c_str());
        toolkit::issue_message(toolkit::kChannelWarning, line);
        if (toolkit::interface_is_window() && r.trace_level >= 1) std::fputs(line.c_str(), stdout);
        return status;
    }
    if (r.trace_level >= 1 && status != 0) {
        const std::string line = toolkit::format_text("Call of: %s(%s) returned status = %d\n",
                                                      n.c_str(), t.c_str(), status);
        toolkit::issue_message(toolkit::kChannelError, line);
        if (toolkit::interface_is_window()) std::fputs(line.c_str(), stdout);
    }
    return status;
}

void UxCallF77(CallbackRoutine routine, std::string_view action_text, std::int32_t& status) {
    if (routine) reinterpret_cast<CbkNumericRoutine>(routine)(action_text, status);
}

void UxCallC(CallbackRoutine routine, std::optional<std::string_view> action_text,
             std::int32_t& status) {
    if (routine) reinterpret_cast<CbkToolkitRoutine>(routine)(action_text, status);
}

void UxCallUser(CallbackRoutine routine, void* user_data, std::string_view text) {
    if (routine) reinterpret_cast<CbkUserRoutine>(routine)(user_data, text);
}

void UxCallF77Txt(CallbackRoutine routine, std::string_view a, std::string_view b,
                  std::span<char> result) {
    if (routine) reinterpret_cast<CbkTextsRoutine>(routine)(a, b, result);
}

std::int32_t UxCbkTraceLevel() { return toolkit::registry().trace_level; }
void UxCbkTraceLevelSet(std::int32_t level) { toolkit::registry().trace_level = level; }
bool UxCbkInCallback() { return toolkit::registry().in_callback; }
