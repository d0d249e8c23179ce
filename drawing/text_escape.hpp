// drawing/text_escape.hpp
//
// Texts of user data (names, descriptions, legends, titles, the company name) reach
// the graphics package's text generator, which reads its control character (the
// library's text escape character, "@" by default, KTOESC) as the start of a control
// sequence: "@." would end the text early, "@N" break the line and "@X" raise a
// graphics error. Every text of user data is passed through escaped_text before it is
// drawn, which doubles each control character so that the generator draws it as it
// was typed. Texts the library composes with a control sequence on purpose are not
// passed through it.
#pragma once
#include <string>
#include <string_view>

namespace drawing {

// The text without its trailing blanks, each control character doubled.
std::string escaped_text(std::string_view text);

}  // namespace drawing
