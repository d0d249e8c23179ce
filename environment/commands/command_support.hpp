// environment/commands/command_support.hpp
//
// What the environment command routines share: the module-directory bracket that
// every command routine holds from its first step to its last, the report of an
// action text that a routine does not know, dialog text access with fixed lengths,
// record lookup by name in the module's tables and the name lists handed to the
// dialogs.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/schema/field_handles.hpp"

namespace envcmd {

// Enters the module's database directory (QVSDIR "QV") and leaves it (QVSDIR
// "RESET") when it goes out of scope, on every return and on a fatal stop alike.
class ModuleBracket {
public:
    ModuleBracket();
    // During the unwinding of a fatal stop a failure of the return is not passed on
    // (the stop already carries the exit); otherwise it is.
    ~ModuleBracket() noexcept(false);
    ModuleBracket(const ModuleBracket&) = delete;
    ModuleBracket& operator=(const ModuleBracket&) = delete;
    // The status of the entry; non-zero when the directory could not be entered.
    std::int32_t status() const { return status_; }

private:
    std::int32_t status_ = 0;
    int unwinding_ = 0;  // exceptions in flight when the bracket was entered
};

// "Callback to S/R <routine> is illegal. Action code:" and the action text, severity
// 5; the status becomes 1.
void illegal_callback(std::string_view routine, std::string_view action, std::int32_t& status);

// Characters 5 to 7 of an action text (the object code after the verb); blank when
// the text is shorter.
std::string object_code(std::string_view action);

// The text of a dialog value, blank-padded to length (XSGTXT / XSGALT).
std::string get_text(std::string_view key, std::size_t length, std::int32_t& status);
std::string get_alternative(std::string_view key, std::size_t length, std::int32_t& status);

// Trailing blanks dropped; padded or cut to a length.
std::string trimmed(std::string_view text);
std::string padded(std::string_view text, std::size_t length);
// Upper-case copy.
std::string upper(std::string_view text);

// Position 1..n of the text among the choices (trailing blanks ignored), 0 when none.
std::int32_t position_of(std::string_view text, const std::vector<std::string_view>& choices);

// Resolves the handles of a table's fields in the current directory; false when
// the table or one of the fields is missing.
bool ready(storage::FieldHandles& handles);

// The record whose text key (field i of the handles) equals the name, blank-padded
// to length; -1 when none.
std::int32_t find_by_name(const storage::FieldHandles& handles, std::size_t key_field, std::string_view name,
                          std::size_t length);

// Text field of a record, blank-padded to length (read), and written.
std::string read_text(const storage::FieldHandles& handles, std::size_t field, std::int32_t record,
                      std::size_t length);
void write_text(const storage::FieldHandles& handles, std::size_t field, std::int32_t record, std::string_view text,
                std::size_t length);

// The names of the key field FLD whose TYP begins with type (all for a blank type),
// at most capacity, each of length characters (QVFLNA), trailing blanks kept.
std::vector<std::string> list_names(std::string_view field, std::string_view type, std::size_t length,
                                    std::int32_t capacity = 1000);

// Puts the names as a text vector under the key (XSAPST); the toolkit's status.
std::int32_t put_names(std::string_view key, const std::vector<std::string>& names);

// The "does not exist" refusal that sets the toolkit's new-try value.
void new_try();

// Entries of a growable real or name array of a record (all that are held).
std::vector<float> read_reals(const storage::FieldHandles& handles, std::size_t field, std::int32_t record,
                              std::int32_t capacity = 1 << 20);
std::vector<std::string> read_names(const storage::FieldHandles& handles, std::size_t field, std::int32_t record,
                                    std::size_t length, std::int32_t capacity = 1 << 20);
// Writes the values from position 1 (a new array) or overwrites entries from pos.
void write_reals(const storage::FieldHandles& handles, std::size_t field, std::int32_t record,
                 const std::vector<float>& values, std::int32_t pos = 1);
void write_names(const storage::FieldHandles& handles, std::size_t field, std::int32_t record,
                 const std::vector<std::string>& names, std::size_t length, std::int32_t pos = 1);
// Number of entries held by a growable field of a record.
std::int32_t held_entries(const storage::FieldHandles& handles, std::size_t field, std::int32_t record);

// A function record of FUN as QVFUNC reads and writes it.
struct FunctionData {
    std::string name;                                      // 8 characters
    std::string type = std::string(16, ' ');               // 16
    std::string texts = std::string(3 * 72, ' ');          // three texts of 72
    std::vector<std::int32_t> scales = {0, 0};             // axis scales
    std::vector<float> parameters;                         // the parameter vector
    std::string text(std::size_t i) const { return texts.substr(72 * i, 72); }
    void set_text(std::size_t i, std::string_view t) { texts.replace(72 * i, 72, padded(t, 72)); }
};
// Fetches the function (at most capacity parameters); false (QVFUNC's message) when
// it does not exist.
bool get_function(std::string_view name, FunctionData& data, std::int32_t capacity = 20);
// True when FUN holds a function of that name.
bool function_exists(std::string_view name);
// Stores the function (created when it does not exist).
bool put_function(const FunctionData& data);

// Nearest integer, halves away from zero.
std::int32_t nearest(double value);

}  // namespace envcmd
