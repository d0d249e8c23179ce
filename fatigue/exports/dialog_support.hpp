// fatigue/exports/dialog_support.hpp
//
// Small helpers that the export commands' dialogs share: the upper-case form of an
// entered name and of a stress component, setting or clearing application flags and
// states by name, the record of a named run, and the reading and checking of the
// stress components chosen in a dialog list.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace fatigue_exports {

std::string upper_text(std::string_view text);

// The name of a stress component as the tables hold it: trimmed, lower case with an
// upper-case first letter ("sp1" gives "Sp1").
std::string component_case(std::string_view text);

// WHAT is "SetAppFlag", "ClrAppFlag", "SetAppState" or "ClrAppState".
void set_app_names(std::string_view what, std::initializer_list<std::string> names);

// Asks the toolkit to fill the named lists again when the update under way is done
// (an update's answer 0 refills every list whose identifier holds the integer 1).
void refill_after_update(std::initializer_list<std::string_view> lists);

// The record of the run of that name (trimmed) in the run table; 0 after the message
// that the run does not exist.
std::int32_t existing_run_record(const std::string& name);

// One piece of a message: appended after its number of blanks (the first piece
// starts the line); a piece marked `entry` stands for the entered text, trimmed.
struct MessagePiece {
    std::int32_t blanks = 0;
    std::string_view text;
    bool entry = false;
};

// What a dialog says when its stress components do not pass, each message issued
// with severity 2, and which names it takes.
struct ComponentCheckTexts {
    std::vector<MessagePiece> none;     // nothing chosen, or the list could not be read
    std::vector<MessagePiece> illegal;  // an entry that is none of the ten components
    bool alternatives = false;          // the components' alternative forms ("S1p") are accepted
};

// Reads the stress components chosen in the dialog list KEY (at most ten entries of
// three characters) and appends each by its canonical name ("Sp1"). False after the
// messages: nothing chosen, or one message per entry that names no component.
bool read_chosen_components(std::string_view key, const ComponentCheckTexts& texts, std::vector<std::string>& names);

}  // namespace fatigue_exports
