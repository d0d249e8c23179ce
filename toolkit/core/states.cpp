// toolkit/core/states.cpp
//
// The current state, application states, flags, the requests of the running call
// and the availability tests of items.
#include "toolkit/core/states.hpp"

#include "toolkit/buffers/data_buffer.hpp"
#include "toolkit/buffers/dialog_values.hpp"
#include "toolkit/core/hooks.hpp"
#include "toolkit/core/items.hpp"
#include "toolkit/core/values.hpp"

namespace toolkit {
namespace {
bool contains(const TextList& list, std::string_view name) {
    return UxStrArrayFind(name, list) >= 0;
}
bool any_in(const TextList& names, const TextList& set) {
    for (const auto& n : names)
        if (contains(set, n)) return true;
    return false;
}
}  // namespace

AppStates& app_states() {
    static AppStates s;
    return s;
}

void reset_states() { app_states() = AppStates{}; }

void collect_tested_names(Item& root) {
    auto& s = app_states();
    s.tested_states.clear();
    s.tested_app_states.clear();
    s.tested_flags.clear();
    s.toolbar_flags.clear();
    s.toolbar_states = {"NoLinemodeToolbar", "NoClipboardToolbar"};
    int added = 0;
    // Children of push buttons and menu buttons are not searched; a tool bar's names
    // also count as tool-bar names.
    auto visit = [&](auto&& self, Item& item, bool in_toolbar) -> void {
        for (const auto& n : item.if_state) UxListAddUnique(s.tested_states, n, 0, added);
        for (const auto& n : item.if_app_state) {
            UxListAddUnique(s.tested_app_states, n, 0, added);
            if (in_toolbar) UxListAddUnique(s.toolbar_states, n, 0, added);
        }
        for (const auto& n : item.if_flag) {
            UxListAddUnique(s.tested_flags, n, 0, added);
            if (in_toolbar) UxListAddUnique(s.toolbar_flags, n, 0, added);
        }
        if (item.type == kPushButton || item.type == kMenuButton) return;
        for (Item* c = item.first_child; c; c = c->next)
            self(self, *c, in_toolbar || item.type == kToolBar);
    };
    visit(visit, root, root.type == kToolBar);
}

}  // namespace toolkit

using toolkit::app_states;

void UxSetState(std::string_view name, std::int32_t refresh) {
    auto& s = app_states();
    if (s.current && toolkit::equal_no_case(*s.current, name)) return;
    s.current = std::string(name);
    auto& h = toolkit::hooks();
    if (refresh && h.menu_bar_refresh) h.menu_bar_refresh();
    if (h.tool_bar_refresh) h.tool_bar_refresh();
}

namespace {
void change(TextList& set, const TextList& names, bool add, const TextList& tested,
            const TextList& toolbar, std::int32_t refresh) {
    TextList changed;
    for (const auto& n : names) {
        int done = 0;
        if (add) UxListAddUnique(set, n, 0, done);
        else UxListDelete(set, n, 0, done);
        if (done) changed.push_back(n);
    }
    auto& h = toolkit::hooks();
    if (refresh && toolkit::any_in(changed, tested) && h.menu_bar_refresh) h.menu_bar_refresh();
    if (toolkit::any_in(changed, toolbar) && h.tool_bar_refresh) h.tool_bar_refresh();
}
}  // namespace

void UxAppStateSet(const TextList& names, std::int32_t refresh) {
    auto& s = app_states();
    change(s.app_states, names, true, s.tested_app_states, s.toolbar_states, refresh);
}
void UxAppStateClear(const TextList& names, std::int32_t refresh) {
    auto& s = app_states();
    change(s.app_states, names, false, s.tested_app_states, s.toolbar_states, refresh);
}
void UxAppFlagSet(const TextList& names, std::int32_t refresh) {
    auto& s = app_states();
    change(s.flags, names, true, s.tested_flags, s.toolbar_flags, refresh);
}
void UxAppFlagClear(const TextList& names, std::int32_t refresh) {
    auto& s = app_states();
    change(s.flags, names, false, s.tested_flags, s.toolbar_flags, refresh);
}

namespace {
// Adds the name to one request list and removes it from the opposite one (removing
// that list's key when it becomes empty).
void request(std::string_view name, std::string_view add_key, std::string_view remove_key) {
    if (name.empty() || UxStrBlank(name)) return;
    TextList add = UxAiGetTexts(add_key);
    int added = 0;
    UxListAddUnique(add, name, 0, added);
    if (added) UxAiPutTexts(add_key, add);
    TextList remove = UxAiGetTexts(remove_key);
    int removed = 0;
    UxListDelete(remove, name, 0, removed);
    if (removed) {
        if (remove.empty()) UxValueRemove(remove_key);
        else UxAiPutTexts(remove_key, remove);
    }
}
}  // namespace

void UxRequestSetAppState(std::string_view name) { request(name, "SetAppState", "ClrAppState"); }
void UxRequestClearAppState(std::string_view name) { request(name, "ClrAppState", "SetAppState"); }
void UxRequestSetAppFlag(std::string_view name) { request(name, "SetAppFlag", "ClrAppFlag"); }
void UxRequestClearAppFlag(std::string_view name) { request(name, "ClrAppFlag", "SetAppFlag"); }

std::int32_t UxStateAllows(const Item& item) {
    const auto& s = app_states();
    if (item.if_state.empty()) return 1;
    if (!s.current || toolkit::equal_no_case(*s.current, "None")) return 1;
    return toolkit::contains(item.if_state, *s.current) ? 1 : 0;
}

std::int32_t UxAppStateAllows(const Item& item) {
    if (item.if_app_state.empty()) return 1;
    return toolkit::any_in(item.if_app_state, app_states().app_states) ? 1 : 0;
}

std::int32_t UxFlagAllows(const Item& item) {
    if (item.if_flag.empty()) return 1;
    return toolkit::any_in(item.if_flag, app_states().flags) ? 1 : 0;
}

std::int32_t UxValidateStateOf(std::string_view ident) {
    const std::string key = "UxValidate_" + std::string(ident);
    if (UxValueGiven(key)) {
        std::int32_t v = 0;
        if (UxAiGetInt(key, v) == 0) return v;
    }
    return UxValueGiven(ident) ? -1 : 0;
}

std::int32_t UxItemValid(Item& item) {
    if (!UxStateAllows(item) || !UxAppStateAllows(item) || !UxFlagAllows(item)) return 0;
    if (!item.validate) return 1;
    if (!item.ident.empty()) {
        item.validate_state = UxValidateStateOf(item.ident.front());
        if (item.type == kDialogBox && item.parent) item.parent->validate_state = item.validate_state;
    }
    return item.validate_state == -1 ? 1 : 0;
}

std::int32_t UxItemActive(Item& item) {
    if (!UxFlagAllows(item) || item.insensitive) return 0;
    return (item.validate && item.validate_state != -1) ? 0 : 1;
}

std::int32_t UxItemAvailable(Item& item) {
    if (item.obsolete && !app_states().show_obsolete) return 0;
    if (!UxStateAllows(item) || !UxAppStateAllows(item) || !UxFlagAllows(item)) return 0;
    return (item.validate && item.validate_state != -1) ? 0 : 1;
}

void UxValidateStore(const Item& item) {
    if (item.ident.empty()) return;
    (void)UxAiPutInt("UxValidate_" + item.ident.front(), item.validate_state);
}
