// toolkit/linemode/tokens.hpp
//
// Tokens of a line-mode input line. Every command of the menu and dialog tree is
// typed as a stream of words; the tokenizer turns a line into tokens one at a time
// (numbers, quoted texts, names, the default marks ":" and ";", help requests,
// abort marks, inserted commands, comments, "$" expressions, "!" operating-system
// commands, "@" command files, LOOP and END, parentheses). The item types take
// tokens through their line-mode input; the command handler dispatches the rest.
// The token record and its kinds are the item-type interface's (item_types.hpp).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/items/item_types.hpp"

// The next token of text from position rest on; rest moves past it. Runs an
// operating-system command ("!" and the rest of the line) at once and drops it.
UxTtyToken UxTtyTokenize(std::string_view text, std::size_t& rest);

namespace linemode {

// The alternative name of a label: trimmed, upper case, inner blanks as "-".
std::string alternative_name(std::string_view label);
// Whether the token is a value or word that an item's input may take.
bool token_is_value(const UxTtyToken& token);

}  // namespace linemode
