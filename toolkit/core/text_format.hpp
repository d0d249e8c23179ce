// toolkit/core/text_format.hpp
//
// Formatting of toolkit texts with fixed printf patterns. The pattern is always a
// literal of the code (checked by the compiler); user text only ever fills a %s.
#pragma once
#include <string>

namespace toolkit {

// The text that std::snprintf makes of the pattern and the arguments.
std::string format_text(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

}  // namespace toolkit
