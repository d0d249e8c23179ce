// graphics/drivers/national_sets.hpp
//
// Driver data shared by the drivers that write characters in a code page of their
// own (screen, printer, SVG): the national character sets 2 to 11, each replacing
// the twelve characters with codes 35 36 64 91 92 93 94 96 123 124 125 126 (number
// sign, dollar, at sign, brackets, backslash, circumflex, grave accent, braces,
// vertical bar, tilde) by codes of Windows code page 1252. Sets 0 and 1 replace
// nothing.
#pragma once
#include <cstdint>

namespace graphics {

// The code that stands for the character code in the national character set.
std::int32_t national_character(std::int32_t code, std::int32_t set);

}  // namespace graphics
