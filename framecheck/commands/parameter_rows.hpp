// framecheck/commands/parameter_rows.hpp
//
// The rows of the code-check parameter groups: one dialog field and the setting it
// shows and stores. Most groups are nothing but a table of rows, shown by update
// and taken by accept top to bottom; the groups with checks of their own take
// their special fields themselves and their plain rows through these routines.
//
// Alternatives are written as short tables. What update puts for a code:
// "0:Off|1:On|*:Split" (the text after "*:" for any other code). What accept stores
// for a text: "OFF:0|ON:1|*:2", where "NON*:0" compares only the first characters
// ("begins with NON") and "*:n" is the code of any other text; a table without "*"
// leaves the setting unchanged for a text it does not list.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "framecheck/commands/parameter_settings.hpp"

namespace framecheck_commands {

enum class RowKind {
    Real,      // a real setting, as stored
    Degrees,   // a real setting in radians, shown and taken in degrees
    Integer,   // an integer setting, as stored
    Switch,    // an integer setting 0 or 1 shown as a logical field
    Choice,    // an integer setting shown as the text of an alternative
    Position,  // one position of a real array setting
};

struct Row {
    std::string_view field;  // dialog identifier
    RowKind kind;
    std::string_view key;    // setting
    std::string_view shown = {};     // Choice: update's table
    std::string_view taken = {};     // Choice: accept's table
    std::int32_t position = 0;       // Position: from 1
    std::int32_t length = 0;         // Position: the array's number of values
    std::string_view stored_as = {}; // accept stores under this key when given
};

// The text update puts for the code by the table ("" when the table has none).
std::string shown_text(std::string_view table, std::int32_t code);
// The code accept stores for the text (trailing blanks ignored); false when the
// table lists no such text and has no code for any other.
bool taken_code(std::string_view table, std::string_view text, std::int32_t& code);

// Update: every row's setting put into its field.
void show_rows(std::span<const Row> rows, Exchanges& exchanges);
// Accept: every row's field taken into the stores. A position row adds its whole
// array (the stored values with the taken ones over them) once, after its last row.
void take_rows(std::span<const Row> rows, Exchanges& exchanges, Stores& stores);

}  // namespace framecheck_commands
