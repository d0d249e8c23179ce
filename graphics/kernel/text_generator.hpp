// graphics/kernel/text_generator.hpp
//
// The text generator: turns a string handed to TXTOUT (routine 145) or TXTBOX (316)
// into orders. It reads the string in chunks of at most 80 codes, interprets the
// in-band control sequences that start with the text control character textAttr[1]
// ("*" by default; the drawing library sets its own with TXCSET):
//   cc the character itself, c. end of text, cC carriage return, cN new line,
//   cU upper case (the mode at the start), cL lower case (codes 65..93 + 32), cP no
//   effect, cS the next code + 128; anything else is error 17 (severity 2) and stops
//   the text, as do three NUL codes in a row;
// places the text by the alignment pair (TXTVEC), and draws each chunk with the
// device's own characters (font 0: orders 5/9, 5/5, 7/1 and the pending attribute
// orders) or with stroke characters (font 1, stroke_characters.hpp). Everything
// goes through the point path, so transformation, clipping and the picture buffer
// apply as to lines. An aligned text leaves the current point where it was, an
// unaligned text at its end.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// Draws the text at the current point (after TXTOUT's prologue).
void G1TEXT(std::string_view text, std::int32_t length);
// Measures a text: width of its longest line (0.0 when empty) and the line count
// (1 + the number of new-line sequences). textStatus is 6 when it stopped on an error.
void G1TXMS(std::string_view text, std::int32_t length, float& width, std::int32_t& lineCount);
// Advance and up vector of the current chunk; with clipping on, the visibility of
// its box: 0 inside, 1 partly, 4 outside (left as given when clipping is off).
void G1TXBX(std::int32_t& visibility);
// Visibility of a box of n corner points in user coordinates (0, 1 or 4).
std::int32_t G1TXVS(std::span<const std::array<float, 2>> corners, std::int32_t n);
// The current chunk with device characters (font 0) or with strokes (font 1).
void G1TXHW();
void G1TXSK();
// Sends order group + 16 * subtype + 256 * n with the n values (each below 256)
// packed two to a data word, the first in bits 8-15.
void G1TXOR(std::int32_t group, std::int32_t subtype, std::span<const std::int32_t> values, std::int32_t n);
// The point path for text positions: `point` (x, y) is an absolute user position
// when pointKind is 0, else a displacement added to userPoint.
void G1TMOV();
// The same as a displacement that leaves userPoint alone (strokes and up vectors).
void G1TVEC();

namespace graphics {

// Reading position of one text call (kept between its chunks).
struct TextReader {
    std::string_view text;
    std::int32_t length = 0;
    std::int32_t position = 0;
    bool lower_case = false;
    std::int32_t nul_run = 0;
};

// Reads the next chunk into textChunk and sets textStatus.
void G1TXCH(TextReader& reader);

// Moves the pen up by the displacement (through G1TVEC; userPoint stays).
void text_pen_up(float dx, float dy);
// Advances userPoint by the advance of the current chunk.
void advance_by_chunk();

}  // namespace graphics
