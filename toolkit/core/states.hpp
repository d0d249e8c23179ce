// toolkit/core/states.hpp
//
// Application states and flags: one current state, a set of application states and
// a set of flags decide which items are available (IfState, IfAppState, IfFlag, and
// Validate for a value that must have been validated). The application changes them
// by requests in the data buffer that the firing steps apply after each call.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/core/strings.hpp"

struct Item;

void UxSetState(std::string_view name, std::int32_t refresh);
void UxAppStateSet(const TextList& names, std::int32_t refresh);
void UxAppStateClear(const TextList& names, std::int32_t refresh);
void UxAppFlagSet(const TextList& names, std::int32_t refresh);
void UxAppFlagClear(const TextList& names, std::int32_t refresh);

// Requests applied after the running call ("SetAppState", "ClrAppState",
// "SetAppFlag", "ClrAppFlag" in the data buffer).
void UxRequestSetAppState(std::string_view name);
void UxRequestClearAppState(std::string_view name);
void UxRequestSetAppFlag(std::string_view name);
void UxRequestClearAppFlag(std::string_view name);

std::int32_t UxStateAllows(const Item& item);
std::int32_t UxAppStateAllows(const Item& item);
std::int32_t UxFlagAllows(const Item& item);
std::int32_t UxItemValid(Item& item);
std::int32_t UxItemActive(Item& item);
std::int32_t UxItemAvailable(Item& item);
// Writes the item's validation state under "UxValidate_" + its first Ident.
void UxValidateStore(const Item& item);
// The validation state of an identifier.
std::int32_t UxValidateStateOf(std::string_view ident);

namespace toolkit {

struct AppStates {
    std::optional<std::string> current;  // "None" counts as no state
    TextList app_states;
    TextList flags;
    TextList tested_states, tested_app_states, tested_flags;  // collected after reading
    TextList toolbar_states{"NoLinemodeToolbar", "NoClipboardToolbar"};
    TextList toolbar_flags;
    bool show_obsolete = false;
};
AppStates& app_states();
// Collects the names tested by IfState, IfAppState and IfFlag below the root.
void collect_tested_names(Item& root);
void reset_states();

}  // namespace toolkit
