// toolkit/definition/definition_scanner.hpp
//
// The lexical level of the definition language: where the characters come from
// (the include stack, else the main input: the MENUFILE file or the built-in text),
// the tokens, the keyword table, the numeric layout variables and the reader's
// diagnostics. Used by the reader of the constructs (definition_reader.cpp) only.
#pragma once
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/definition/definition_reader.hpp"

namespace toolkit::definition {

// Roles of the keywords.
enum class Role { kItem, kStructure, kAttribute };
// Structure keywords.
enum Structure : std::int32_t {
    kMenuBarKw, kPopUpKw, kToolBarKw, kDefineListKw, kRefCopyKw, kRefJumpKw, kBrexoDbsKw, kBrexoJnlKw,
};
// Argument kinds of the attribute keywords.
enum class ArgKind { kText, kList, kInteger, kPosition, kBounds, kRoutine, kSwitch };

struct Keyword {
    std::string_view name;
    Role role;
    std::int32_t code;        // item type, structure or attribute code
    ArgKind arg;              // attributes
    std::int32_t value_type;  // input-field keywords (Integer ... Text), else 0
};
// The keyword table, sorted by the byte values of the names.
const std::vector<Keyword>& keywords();

enum class Tok { kEnd, kText, kName, kInteger, kReal, kVariable, kKeyword, kPunct, kInclude };

struct Token {
    Tok kind = Tok::kEnd;
    std::string text;            // quoted text, name, keyword as written
    std::int64_t integer = 0;
    double real = 0;
    std::int32_t index = -1;     // variable index, or keyword index
    char punct = 0;              // punctuation and bound marks: { } ( ) , : = + - [ < ] > *
};

// One include file being read.
struct IncludeFile {
    std::string name;            // the name as opened after the search
    std::unique_ptr<std::ifstream> stream;
    std::int32_t line_count = 0; // lines read from it so far
    // The rest of the enclosing line that held the include mark, read on after it.
    std::string saved_line;
    std::size_t saved_pos = 0;
    bool saved_have = false;
};

// The scanner and its inputs.
struct ScannerState {
    std::vector<IncludeFile> includes;    // the newest is read first
    std::string main_file;                // the MENUFILE file, the bottom include (its name is
                                          // kept after it ended); empty: the built-in text
    std::vector<std::string> builtin;     // the built-in text's lines
    std::size_t builtin_next = 0;         // the next built-in line
    std::int32_t builtin_line_count = 0;  // lines of the built-in text read so far
    std::string line;                     // the current line
    std::size_t pos = 0;                  // position in the current line
    bool have_line = false;
    bool at_end = false;
    std::int32_t line_number = 1;
    bool range = false;                   // inside a bound
    std::string note;                     // the pending case note
    std::vector<std::pair<std::string, double>> variables;
    bool variables_made = false;
};
ScannerState& scanner();
void reset_scanner();
// Forgets the last error report.
void clear_last_report();

// The next token.
Token next_token();
// Makes the named file the current input with line number 1 (after the search).
void open_include(std::string_view name);
// Opens the main input: the named file, or the built-in text. A named file that
// cannot be opened is reported (with its name) and ends the program with status 1.
void open_main(std::optional<std::string_view> menu_file);

// Variables: create (-1 when full), set, get, find (-1 when none).
std::int32_t variable_create(std::string_view name, double value);
void variable_set(std::int32_t index, double value);
double variable_get(std::int32_t index);
std::int32_t variable_find(std::string_view name);

// Diagnostics.
void say_out(std::string_view text);
void say_err(std::string_view text);
void say_box(std::string_view text);
// Keeps the report as the last one, shows it and ends the program with status 1.
[[noreturn]] void report_and_stop(const std::string& text);

}  // namespace toolkit::definition
