// toolkit/core/arguments.hpp
//
// Command-line arguments and the argument file. The program is started with named
// arguments ("/" name, optionally "=" value), the line-mode switch -L and up to three
// positional words; more may come from an argument file. They are parsed against the
// table of 34 known arguments, stored in the order given, and answered by name
// (abbreviations allowed). Parsing never stops the program: errors are counted and
// reported as "Cmd.Line: " lines on standard output.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Argument value types.
enum : std::int32_t {
    kArgSwitch = 1, kArgKeyword = 2, kArgFile = 3, kArgText = 4, kArgInteger = 5, kArgReal = 6,
};

// One row of the table of known arguments.
struct KnownArgument {
    std::string_view name;                 // upper case, the full spelling
    bool negatable;                        // "NO" + name accepted
    std::int32_t type;                     // kArgSwitch ... kArgReal
    std::vector<std::string> keywords;     // allowed keywords (type 2)
    std::int32_t store_index = -1;         // index in the given-argument store
};

// One given argument.
struct GivenArgument {
    std::string name;                 // full table name, or the free name as written
    std::int32_t type = 0;
    std::int32_t int_value = 0;       // keyword index, switch value or integer
    double real_value = 0;
    std::optional<std::string> text;
};

// Stores element 0 as EXECUTABLE, parses the other elements joined by blanks and,
// with a program name, reads its argument file; answers the number of errors.
std::int32_t UxArgParse(std::optional<std::string_view> program,
                        const std::vector<std::string>& argv);
std::int32_t UxArgParseLine(std::string_view text);
// Errors, -1 when there is no argument file.
std::int32_t UxArgFileRead(std::string_view program);
std::int32_t SetKnownArg(std::int32_t index, std::int32_t negated,
                         std::optional<std::string_view> value);
void UxArgSet(std::string_view name, std::optional<std::string_view> value);
// 1 given, 0 not.
std::int32_t UxArgGiven(std::string_view name);
// Status 0 found, 1 not given or without a text, 2 ambiguous.
std::optional<std::string> UxArgText(std::string_view name, std::int32_t& status);
// Status as UxArgText; -1 when the text is not a whole number.
std::int32_t UxArgInt(std::string_view name, std::int32_t& status);
std::int32_t UxArgFlag(std::string_view name, std::int32_t& status);
void UxArgSetPointer(std::string_view name, std::intptr_t value);

namespace toolkit {
// The table of known arguments (34 rows).
std::vector<KnownArgument>& known_arguments();
// The given arguments in the order first given.
const std::vector<GivenArgument>& given_arguments();
// Argument-information level: 0 NONE, 1 ERROR, 2 ALL.
std::int32_t arg_info_level();
// Empties the store and resets the table (tests).
void reset_arguments();
}  // namespace toolkit
