// services/environment/block_letters.hpp
//
// Glyphs of the banner's block letters (block_letters.cpp): the 7-row glyph set
// of BLKLTR and the 10-row lower-case letters of the product family's name.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace environment {

// One 7-row glyph of its own width; "*" marks a drawn cell.
struct Glyph {
    std::int32_t width;
    std::array<std::string_view, 7> rows;
};

// One 10-row letter of the family name "brexo".
struct FamilyGlyph {
    std::int32_t width;
    std::array<std::string_view, 10> rows;
};

// The glyph of an upper-case letter, digit, "." or blank; nullptr for others.
const Glyph* find_glyph(char character);

// The letters b, r, e, x, o in order.
std::span<const FamilyGlyph> family_glyphs();

}  // namespace environment
