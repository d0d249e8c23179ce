// resources/builtin_definition.hpp
//
// The program's built-in menu and dialog definition: the text of the definition
// language compiled into the program, delivered as an array of lines with the same
// numbering as the text file resources/menu_definition.inc (line 1 is the first).
#pragma once
#include <span>
#include <string_view>

namespace resources {

// The lines of the built-in definition, without line ends.
std::span<const std::string_view> builtin_definition_lines();

}  // namespace resources
