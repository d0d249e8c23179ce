// fatigue/exports/dialog_support.hpp
//
// Small helpers that the export commands' dialogs share: the upper-case form of an
// entered name and of a stress component, and setting or clearing application flags and states by name.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace fatigue_exports {

std::string upper_text(std::string_view text);

// The name of a stress component as the tables hold it: trimmed, lower case with an
// upper-case first letter ("sp1" gives "Sp1").
std::string component_case(std::string_view text);

// WHAT is "SetAppFlag", "ClrAppFlag", "SetAppState" or "ClrAppState".
void set_app_names(std::string_view what, std::initializer_list<std::string> names);

}  // namespace fatigue_exports
