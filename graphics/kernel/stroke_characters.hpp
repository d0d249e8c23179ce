// graphics/kernel/stroke_characters.hpp
//
// Stroke characters: with text font 1 the package draws characters itself as short
// moves and draws, either fixed-pitch characters from the byte-coded stroke table
// (proportional style 0, the default) or proportional Hershey glyphs of the seven
// styles chosen with TXATRB 1..7 (glyph_tables.hpp). Strokes are scaled by the
// character cell (textAttr[2] width w, [3] line height h, [4] and [5] the glyph
// ratios), rotated by the text angle and passed to the point path as displacements
// (G1TVEC), so the transformation and clipping apply as to any line.
#pragma once
#include <cstdint>
#include <span>

inline constexpr std::int32_t kGlyphMaxPoints = 68;   // points of one proportional glyph
inline constexpr std::int32_t kGlyphArraySize = 104;  // size of G1PRGL's output arrays

// Strokes one fixed-pitch character at the current position; textPenOffset then
// holds the pen position relative to the character origin.
void G1STRK(std::int32_t code);
// One proportional glyph of style textAttr[19]: advance = w * width / 21 and, unless
// widthOnly, its points (rotated, scaled, relative to the character origin) with pen
// codes (1 draw, 0 move); count <= 68. The arrays hold at least 104 entries.
void G1PRGL(std::int32_t code, bool widthOnly, std::span<float> xs, std::span<float> ys,
            std::span<std::int32_t> pens, std::int32_t& count, float& advance);
// Width of the current chunk: the sum of the proportional advances when textAttr[21]
// is 1 and a style is chosen, else count * w.
void G1PRWD(float& width);
// Draws the current chunk with proportional glyphs.
void G1PRCH();
