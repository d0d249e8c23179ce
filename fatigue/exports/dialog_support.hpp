// fatigue/exports/dialog_support.hpp
//
// Small helpers that the export commands' dialogs share: the upper-case form of an
// entered name and of a stress component, setting or clearing application flags and states by name, and the
// record of a named run.
#pragma once

#include <cstdint>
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

// The record of the run of that name (trimmed) in the run table; 0 after the message
// that the run does not exist.
std::int32_t existing_run_record(const std::string& name);

}  // namespace fatigue_exports
