// services/utility/text_trim.cpp
//
// The trim and padding rules of the blank-padded texts.
#include "services/utility/text_trim.hpp"

#include <algorithm>

namespace services {
namespace {

// The characters are compared directly instead of asking the C library, so the result does not
// depend on the locale.
bool is_white(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == '\0';
}

}  // namespace

std::int32_t trimmed_length(std::string_view text) noexcept {
    return static_cast<std::int32_t>(trim_trailing(text).size());
}

std::string_view trim_trailing(std::string_view text) noexcept {
    // The result is a view into the caller's characters and lives only as long as they do.
    std::size_t n = text.size();
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0')) --n;
    return text.substr(0, n);
}

std::string_view trim_keep_first(std::string_view text) noexcept {
    // The limit of 1 keeps the first character even when it is blank; an empty text stays empty.
    // NULs are not dropped here.
    std::size_t n = text.size();
    while (n > 1 && text[n - 1] == ' ') --n;
    return text.substr(0, n);
}

std::string_view trim_trailing_white(std::string_view text) noexcept {
    std::size_t n = text.size();
    while (n > 0 && is_white(text[n - 1])) --n;
    return text.substr(0, n);
}

std::string_view trim_white(std::string_view text) noexcept {
    // Trimming the end first leaves a text of white space empty, and the search from the front
    // then stops at once.
    text = trim_trailing_white(text);
    std::size_t first = 0;
    while (first < text.size() && is_white(text[first])) ++first;
    return text.substr(first);
}

bool copy_padded(std::span<char> target, std::string_view source) noexcept {
    const std::size_t n = std::min(target.size(), source.size());
    std::copy_n(source.data(), n, target.data());
    std::fill(target.begin() + static_cast<std::ptrdiff_t>(n), target.end(), ' ');
    // Losing blanks is no loss: "ABC  " into 3 characters gives false, "ABCD" gives true.
    return trim_trailing(source).size() > target.size();
}

void blank(std::span<char> target) noexcept { std::fill(target.begin(), target.end(), ' '); }

}  // namespace services
