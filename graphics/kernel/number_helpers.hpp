// graphics/kernel/number_helpers.hpp
//
// Small helpers without prologue shared by the package and the drivers: reals and
// integers written into fixed-length text (the graph module's labels), access to
// the fixed-pitch stroke font (for the stroke generator and the drivers that stroke
// characters themselves) and two bit helpers. They report trouble only through
// their results.
#pragma once
#include <cstdint>
#include <span>

// Writes the value right-aligned into the blank-filled text with d decimals: style
// "E" or "e" as [-]m.ddd followed by the style, the exponent sign and two digits,
// any other style as [-]iii.ddd. Returns the index (from 0) of the first character
// written, or -1 (the text all "*") when the number does not fit or is not finite.
std::int32_t G1RTXT(float value, char style, std::int32_t decimals, std::span<char> text);
// Writes the integer right-aligned in the base 2..16 (digits 0-9, A-F). Returns the
// index of the first character, -1 (all "*") when it does not fit, -2 for a base
// outside 2..16 (the text is left as it is).
std::int32_t G1ITXT(std::int32_t value, std::int32_t base, std::span<char> text);
// Byte position of the first stroke byte of the character in the fixed-pitch font;
// codes below 32 count as 32, and the twelve national positions are resolved in the
// national character set (a set outside 1..11 counts as set 2).
std::int32_t G1CWID(std::int32_t code, std::int32_t set);
// Byte b (from 0) of the fixed-pitch stroke data (0, an end, beyond the data).
std::int32_t G1SFNT(std::int32_t b);
// The word with bit (taken modulo 32) cleared or set.
std::int32_t G1BCLR(std::int32_t word, std::int32_t bit);
std::int32_t G1BSET(std::int32_t word, std::int32_t bit);
