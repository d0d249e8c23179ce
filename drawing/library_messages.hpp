// drawing/library_messages.hpp
//
// How the drawing library words its messages: a first text starts a message line,
// further texts are appended after one blank, each without its trailing blanks.
#pragma once
#include <initializer_list>
#include <string_view>

namespace drawing {

// Starts a message line with the parts.
void message_line(std::initializer_list<std::string_view> parts);
// Appends the parts to the last message line.
void message_append(std::initializer_list<std::string_view> parts);

}  // namespace drawing
