// services/utility/numeric_utilities.hpp
//
// Small routines of the data-storage kernel, the message module, the run engine, the
// print module and the drawing library: packing texts into integer words and back,
// sorting an integer vector with a companion, writing an integer into a column range,
// processor time and a few one-liners.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// Packs the text into count words, 4 characters (7 bits each) per word, first highest.
void TXTINT(std::span<std::int32_t> words, std::string_view text, std::int32_t count);
// Unpacks count words into the text (blanked first).
void INTTXT(std::span<char> text, std::span<const std::int32_t> words, std::int32_t count);
// Stable insertion sort of values(1..n); bit 0 of order: 1 ascending, 0 descending;
// bit 0 of carry: permute companion(1..n) alike.
void IVPAIR(std::span<std::int32_t> values, std::span<std::int32_t> companion, std::int32_t n,
            std::int32_t order, std::int32_t carry);
// Writes value right-justified into columns first..last of text ("*" when it does not fit).
void STARLN(std::span<char> text, std::int32_t first, std::int32_t last, std::int32_t value);
// t becomes the processor time used, in hundredths of a second, minus t on entry.
void CPUSEC(std::int32_t& t);
// i becomes 0.
void CLRINT(std::int32_t& i);
// Position (from 1) of the first character neither blank nor NUL; -1 when none.
std::int32_t FSTNBL(std::string_view text);
// Does nothing.
void NOOP01();
