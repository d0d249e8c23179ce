// services/utility/text_trim.hpp
//
// The trim and padding rules for the fixed-length, blank-padded texts of the
// numeric code, kept in one place so that no module re-writes them inline:
//  - trimmed_length: trailing blanks and NUL characters do not count;
//  - trim_keep_first: trailing blanks dropped, but the first character always stays
//    (the rule at the crossing into the toolkit);
//  - trim_white: leading and trailing white space (blank, tab, CR, LF, FF, VT, NUL)
//    dropped.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace services {

// Length of the text without trailing blanks and NUL characters (0 when none is left).
std::int32_t trimmed_length(std::string_view text) noexcept;

// The text without its trailing blanks and NULs.
std::string_view trim_trailing(std::string_view text) noexcept;

// The text without trailing blanks; a text of blanks only keeps its first character.
std::string_view trim_keep_first(std::string_view text) noexcept;

// The text without trailing white space and NUL characters.
std::string_view trim_trailing_white(std::string_view text) noexcept;

// The text without leading and trailing white space and NUL characters.
std::string_view trim_white(std::string_view text) noexcept;

// Blank-padded copy of source into target (cut at its size); true when characters
// other than trailing blanks and NULs were cut off.
bool copy_padded(std::span<char> target, std::string_view source) noexcept;

// Fills the whole target with blanks.
void blank(std::span<char> target) noexcept;

// The read-only view of a filled text.
inline std::string_view view_of(std::span<const char> text) noexcept {
    return std::string_view(text.data(), text.size());
}

}  // namespace services
