// services/utility/text_routines.hpp
//
// The text-handling routines (WORMEL): measuring, changing, searching, converting and
// assembling the fixed-length blank-padded texts of the numeric code. Texts that a
// routine fills are std::span<char> over a blank-padded buffer (its size is the
// declared length); read-only texts are std::string_view. Pure routines: no state.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Length without trailing blanks and NUL characters.
std::int32_t TXTLEN(std::string_view text);
// Position (from 1) of the first character that is neither blank nor NUL; length + 1 if none.
std::int32_t TXTFNB(std::string_view text);
// Case and justification in place: "Upper", "Lower", "Left", "Right", "Center", "Initial".
void TXTADJ(std::span<char> text, std::string_view option);
// Finds the word in the list (case-free, abbreviations, "-"-separated parts): the item
// number (from 1), 0 for no match, minus the number of matches when ambiguous.
std::int32_t TXTFND(std::string_view word, std::span<const std::string_view> list, std::int32_t n);
std::int32_t TXTFND(std::string_view word, std::span<const std::string> list, std::int32_t n);
// The n-th item of the text, items separated by runs of the separator; status -1 when
// the text has fewer items.
void TXTWRD(std::string_view text, std::int32_t n, std::string_view separator, std::span<char> item,
            std::int32_t& status);
// Wildcard match of the text (its first text_length characters) against the pattern.
bool TXTSUB(std::string_view text, std::int32_t text_length, std::string_view pattern,
            std::int32_t pattern_length);
// Writes the added text after the last non-blank character and that many blanks.
void TXTPAD(std::span<char> text, std::int32_t nblanks, std::string_view added);
// Mode "Append": appends after that many blanks when the new length fits the capacity.
void TXTAPP(std::span<char> text, std::string_view mode, std::int32_t nblanks, std::string_view added,
            std::int32_t capacity, std::int32_t& new_length);
// Blanks the text after position, writes the added text after that many further blanks
// and advances the position by the blanks + advance.
void TXTCLR(std::span<char> text, std::int32_t& position, std::int32_t nblanks, std::string_view added,
            std::int32_t advance);
// Writes the integer after the last non-blank character and that many blanks; returns
// the text's former trimmed length.
std::int32_t TXTJUS(std::span<char> text, std::int32_t nblanks, std::int32_t value);
// The integer's digits placed by justification "L", "R", "C" or "Z" within width.
void INTXT2(std::int32_t value, std::string_view justification, std::span<char> text, std::int32_t width,
            std::int32_t& length);
// Single-precision value to text: format "Pretty" (free) or a parenthesised edit format.
void REATXT(float value, std::string_view justification, std::string_view format, std::int32_t digits,
            std::span<char> text, std::int32_t width, std::int32_t& length);
// Double-precision value to text, as REATXT.
void DBLTXT(double value, std::string_view justification, std::string_view format, std::int32_t digits,
            std::span<char> text, std::int32_t width, std::int32_t& length);
// Text to real: status 0, -3 without a digit, or the read error number.
float TXTREA(std::string_view text, std::int32_t& status);
// Text to double, as TXTREA.
double DTXREA(std::string_view text, std::int32_t& status);
// Text to integer: status -1 beyond the integer range, -2 when a fraction was dropped.
std::int32_t TXTINN(std::string_view text, std::int32_t& status);

namespace services {
// A real as the text module writes it (REATXT, left-adjusted in width characters),
// without the blanks: for the values that messages show.
std::string real_as_text(float value, std::string_view format = "Pretty", std::int32_t digits = 6,
                         std::int32_t width = 16);
}  // namespace services
