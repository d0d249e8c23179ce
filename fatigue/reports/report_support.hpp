// fatigue/reports/report_support.hpp
//
// What the fatigue print reports share: the entry checks of a print command (the
// model database's data directory must be the one opened with the model, and it
// must hold a superelement), field access by name in the current directory, the
// number texts of the result tables and the plain message helpers.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fatigue/commands/command_support.hpp"

namespace fatigue_reports {

// The directory of the transferred model in the model database.
inline constexpr std::int32_t kModelDirectory = 2;

// True when directory slot 2 of the data storage holds directory 2 of the model
// database file that the run state recorded when the model was opened.
bool model_present();
// The three-line warning of a print command without a model (severity 2).
void warn_no_model();
// The entry checks of a print command: the model-present check and the superelement
// check in directory 2. True (status 0) when the command may go on, with directory 2
// current; the caller brackets the directory. False with status 1 (no model) or the
// superelement check's status.
bool print_entry(std::int32_t& status);

// A field of the current directory by name; table and id 0 when missing. The field
// and its single-value readers are the input commands' own.
using Field = fatigue_commands::Field;
Field field(std::string_view name);

// Values of a record's field; blank texts and zeros when missing.
using fatigue_commands::integer_of;
using fatigue_commands::real_of;
using fatigue_commands::text_of;
// At most n values of an array field (zeros beyond what is stored).
std::vector<float> reals_of(const Field& f, std::int32_t record, std::int32_t n);
std::vector<std::int32_t> integers_of(const Field& f, std::int32_t record, std::int32_t n);
// Number of records of the field's table (0 when the table is missing).
std::int32_t record_count(const Field& f);
// Every record of the field's table in storage order.
using fatigue_commands::records_of;
// The records of the table in falling order of the integer key field, records of
// equal keys in the reverse of their storage order; the key tree and its sorting are
// left as they are.
std::vector<std::int32_t> records_by_falling_key(const Field& key);

// The records of a table by the text of a key field (length characters), built by one
// walk of the table: a print that looks up every row's member uses it in place of a
// search per row. The first record of a key wins, as a key search finds it.
std::unordered_map<std::string, std::int32_t> records_by_text(const Field& key, std::int32_t length);

// What read(record) gives for each of the records, read once each in the order of
// their addresses, that is of their pages in the file. A print in key order visits
// the rows of a table at random; once the tables outgrow the storage kernel's work
// area, nearly every row would read its page again. The prints read their rows this
// way first and then walk the copies in print order.
template <class Row, class Read>
std::unordered_map<std::int32_t, Row> read_in_file_order(std::vector<std::int32_t> records, Read read) {
    std::sort(records.begin(), records.end());
    records.erase(std::unique(records.begin(), records.end()), records.end());
    std::unordered_map<std::int32_t, Row> rows;
    rows.reserve(records.size());
    for (const std::int32_t rec : records) rows.emplace(rec, read(rec));
    return rows;
}

// The text without trailing blanks; without leading and trailing blanks.
std::string rtrim(std::string_view text);
std::string trim(std::string_view text);
// The text cut or blank-padded to n characters.
std::string padded(std::string_view text, std::size_t n);
// The text right-adjusted in n characters.
std::string right_adjusted(std::string_view text, std::size_t n);

// A real value written left-adjusted by REATXT in the edit format (for example
// "(F10.3)") or the style "Pretty" with that many significant digits, into a text of
// width characters; the used part.
std::string real_text(float value, std::string_view format, std::int32_t digits, std::int32_t width);
// The integer left-adjusted (INTXT2).
std::string integer_text(std::int32_t value, std::int32_t width = 12);
// The number text cut after its last character that is neither "0" nor a blank;
// when that character is the decimal point, the character after it is kept too.
std::string trimmed_number(std::string_view text);

// Issues one message made of the lines at the severity.
void say_lines(const std::vector<std::string>& lines, std::int32_t severity);
void say(const std::string& line, std::int32_t severity);
inline void say(const char* line, std::int32_t severity) { say(std::string(line), severity); }

}  // namespace fatigue_reports
