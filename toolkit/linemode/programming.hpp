// toolkit/linemode/programming.hpp
//
// Programming mode: a calculation written between dollar signs wherever a number
// is expected in line mode. The text is compiled by a bottom-up parser into a small
// program for a stack machine and run at once; values enter the command as ordinary
// tokens. Variables can be defined and shown; built-in constants, functions and a
// procedure are installed at start-up (see builtins.hpp).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Kinds of symbols.
enum UxSymKind : std::int32_t {
    kSymKeyword = 1,
    kSymConstant,
    kSymVariable,
    kSymProcedure,
    kSymFunction,
    kSymUndefined,
};

// A built-in function: (arguments, count, error code) → value.
using UxBuiltinFunction = double (*)(const double* args, std::int32_t count, std::int32_t& error);
// A built-in procedure: (arguments, count) → error code.
using UxBuiltinProcedure = std::int32_t (*)(const double* args, std::int32_t count);

struct UxTtySymbol {
    std::string name;
    std::string description;
    std::int32_t kind = kSymUndefined;
    double value = 0;
    UxBuiltinFunction function = nullptr;
    UxBuiltinProcedure procedure = nullptr;
};

// The symbol with number n, or null (after the error message).
UxTtySymbol* UxTtySymGet(std::int32_t n);
// The newest symbol of that name (case ignored), or -1.
std::int32_t UxTtySymLookup(std::string_view name);
// The new symbol's number, or -1 when the table is full (after the message).
std::int32_t UxTtySymInstall(std::string_view name, std::string_view description, std::int32_t kind,
                             double value);
// 1 set or created, 0 the table is full, -1 the name is not a variable's.
std::int32_t UxTtySymSetVar(std::string_view name, std::string_view description, double value);
void UxTtySymShow(std::int32_t symbol);
// Lists the symbols of a kind (constant, function, procedure or variable).
void UxTtySymList(std::int32_t kind);
void DestroySymbol(std::int32_t symbol);
// Compiles and runs one "$" segment; 1 done, 0 on any error.
std::int32_t UxTtyEvaluate(std::string_view text);

namespace linemode {

struct SymbolTable {
    std::vector<UxTtySymbol> symbols;
    bool installed = false;
};
SymbolTable& symbol_table();
void reset_programming_mode();
// Installs the keyword and the built-ins once (UxBuiltinInstall).
void install_programming_mode();

}  // namespace linemode
