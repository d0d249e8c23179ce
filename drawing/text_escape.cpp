// drawing/text_escape.cpp
//
// The doubling of the text generator's control character in texts of user data.
#include "drawing/text_escape.hpp"

#include "drawing/library_state.hpp"
#include "services/utility/text_trim.hpp"

namespace drawing {

std::string escaped_text(std::string_view text) {
    const std::string_view trimmed = services::trim_trailing(text);
    const char control = library_state().text_escape_character;
    std::string out;
    out.reserve(trimmed.size() + 4);
    for (char c : trimmed) {
        out.push_back(c);
        if (c == control) out.push_back(c);
    }
    return out;
}

}  // namespace drawing
