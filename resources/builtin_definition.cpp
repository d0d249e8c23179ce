// resources/builtin_definition.cpp
//
// Compiles the definition text into the program: menu_definition.inc holds the text
// as one raw string literal whose first line opens the literal on the same line as
// the text's first line, so the file's line numbers are the text's line numbers.
#include "resources/builtin_definition.hpp"

#include <vector>

namespace resources {
namespace {

constexpr std::string_view kText =
#include "resources/menu_definition.inc"
    ;

std::vector<std::string_view> split_lines() {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < kText.size()) {
        std::size_t end = kText.find('\n', start);
        if (end == std::string_view::npos) end = kText.size();
        lines.push_back(kText.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::span<const std::string_view> builtin_definition_lines() {
    static const std::vector<std::string_view> lines = split_lines();
    return lines;
}

}  // namespace resources
