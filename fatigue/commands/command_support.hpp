// fatigue/commands/command_support.hpp
//
// What the fatigue input commands share: the common entry of every command routine
// (the model's data directory must be open and hold a superelement), their
// standard reports, field access by name in the current directory and the texts of
// element and set names (right-adjusted in 8 characters).
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fatigue_commands {

// The directory of the transferred model in the model database.
inline constexpr std::int32_t kModelDirectory = 2;

// True when the model database's data directory 2 is open on its unit.
bool model_directory_open();

// The common entry: status 0 and true when the command may go on. Without an open
// model directory it issues the three-line warning (severity 2); when the database
// holds no superelement the superelement check reports it; both answer status 1 and
// false. The caller's current directory is current again on return.
bool command_entry(std::int32_t& status);

// "<ROUTINE> Action not implemented:" and the action text (severity 1).
void report_not_implemented(std::string_view routine, std::string_view action);
// "<ROUTINE> Error from WenLox  ISTAT:" and the status (severity 2).
void report_toolkit_error(std::string_view routine, std::int32_t istat);
// "<ROUTINE> Error from RQ" (severity 2).
void report_storage_error(std::string_view routine);
// Hands the action text to the print command TVPRIU by name; while no such routine
// is registered the registry reports the name and the call is refused (status 1).
void hand_to_print(std::string_view action, std::int32_t& status);
// Issues one message line at the severity.
void say(std::string_view text, std::int32_t severity = 0);

// Settings taken before a command writes them, for a refusal to put back.
class SettingsKept {
public:
    // Keeps the text setting of the key at the length, or the integer setting.
    void text(std::string_view key, std::size_t length);
    void integer(std::string_view key);
    // Writes every kept value back.
    void put_back() const;

private:
    struct Kept {
        std::string key, text;
        std::int32_t value = 0;
        bool is_text = false;
    };
    std::vector<Kept> kept_;
};

// A field of the current directory by name ("MEM.NAM"); table and id 0 when missing.
struct Field {
    std::int32_t table = 0, id = 0;
    bool exists() const { return table > 0 && id > 0; }
};
Field field(std::string_view name);

// Every record of the field's table in storage order.
std::vector<std::int32_t> records_of(const Field& f);
// Values of a record's field; blank texts, zeros or empty vectors when missing.
std::string text_of(const Field& f, std::int32_t record, std::int32_t length);
// The same into the text (as many characters as it holds), which is left as it is when
// the field or the record is missing.
void read_text(const Field& f, std::int32_t record, std::span<char> text);
std::int32_t integer_of(const Field& f, std::int32_t record);
float real_of(const Field& f, std::int32_t record);
std::vector<float> reals_of(const Field& f, std::int32_t record);
std::vector<std::int32_t> integers_of(const Field& f, std::int32_t record);
std::vector<std::string> texts_of(const Field& f, std::int32_t record, std::int32_t width);

// The text cut or blank-padded to the length, right-adjusted (trailing blanks moved
// to the front).
std::string right_adjusted(std::string_view text, std::size_t length);
// The number written right-adjusted in 8 characters (an element name).
std::string element_name(std::int32_t number);
// The text without leading and trailing blanks.
std::string trimmed(std::string_view text);
// The Only/Include/Exclude action of a creating accept: from the action text
// ("...+Only+Acc" and the like), else from the dialog's radio box of that key.
std::string selection_action(std::string_view action, std::string_view radio_key);

}  // namespace fatigue_commands
