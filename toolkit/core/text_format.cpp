// toolkit/core/text_format.cpp
//
// Fixed-pattern formatting of toolkit texts.
#include "toolkit/core/text_format.hpp"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace toolkit {

// Formats in two passes: the first only measures, on a copy because it uses up the argument list,
// and the second writes into a buffer with one extra place for the closing NUL. An empty or failed
// result gives "".
std::string format_text(const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, pattern, copy);
    va_end(copy);
    std::string out;
    if (needed > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(needed) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), pattern, args);
        out.assign(buffer.data(), static_cast<std::size_t>(needed));
    }
    va_end(args);
    return out;
}

}  // namespace toolkit
