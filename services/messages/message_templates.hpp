// services/messages/message_templates.hpp
//
// Message templates and number texts: a message line holds runs of "$" standing for
// values ("ELEMENT NUMBER : $$$$$$", "Wave direction $$$$G$$$ is not"), filled one
// after the other by MSITXT, MSIINT, MSIREA and MSIDBL. A run may carry one format
// character (".", "E", "F" or "G") at its start or after its leading "$"; a value
// that does not fit fills its field with "*"; with no field left the value is
// appended to the last line. Also the free-format appenders (MSILFT, MSIDLF), the
// taking back of the first line (MSGGET) and the I/O error line (MSGOPR).
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// Finds the next "$" field from the search position and moves the search position
// past it. letter is 'I', 'E', 'F' or 'G', or ' ' when no field was found.
void FINDLC(std::int32_t& line, std::int32_t& column, std::int32_t& width,
            std::int32_t& decimals, char& letter);
// Puts a text into the next field (left-justified; stars when it does not fit).
void MSITXT(std::string_view text);
// Puts an integer into the next field, right-justified.
void MSIINT(std::int32_t value);
// Puts a single-precision value into the next field with the field's edit.
void MSIREA(float value);
// Puts a double-precision value into the next field with the field's edit.
void MSIDBL(double value);
// Appends a real in free format (REATXT, "Left") after that many blanks.
void MSILFT(std::int32_t nblanks, float value, std::string_view format, std::int32_t digits);
// Appends a double in free format (DBLTXT, "Left") after that many blanks.
void MSIDLF(std::int32_t nblanks, double value, std::string_view format, std::int32_t digits);
// Takes the first line out of the buffer; length -1 when the buffer is empty.
void MSGGET(std::span<char> text, std::int32_t& length);
// Adds a new line holding the text of a record I/O error number.
void MSGOPR(std::int32_t error_number);
