// services/environment/message_log.hpp
//
// The run's message log file (".MLG") on the standard output unit, the run's
// input file on the standard input unit, the framed banner that opens a run and
// every print file, block letters for it, and the close of these units at the
// end of a run. Texts are blank-padded.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// Opens the message log file on unit: name + ".MLG" when OUTNAME is blank, the
// file OUTNAME otherwise, nothing for "NOOPEN". A failed open is shown in
// message boxes and ends the program with exit status 1.
void OUTOPN(std::string_view name, std::int32_t unit);

// Opens the run's input file INPNAME for reading on unit (nothing when blank);
// a failed open ends the program as in OUTOPN.
void INPOPN(std::string_view spare, std::int32_t unit);

// Builds and writes the banner in the given style ("NONE", "SHORT",
// "SHORT/SMALL", "NARROW", "NARROW/SMALL", "LONG", "WIDE"); title holds up to 255
// characters in three parts of 80, 80 and 95.
void BANNER(std::int32_t unit, std::string_view program_name, std::string_view title,
            std::string_view program_id, std::string_view impl_update,
            std::string_view notes, std::string_view release_date, std::string_view style);

// Renders text in block letters 7 rows high into the seven lines, drawing with
// mark, within width columns; used is the last column filled (0 when none).
void BLKLTR(std::string_view text, char mark, std::array<std::span<char>, 7> lines,
            std::int32_t& used, std::int32_t width);

// The login name, the account text and the run-mode flag.
void USRACC(std::span<char> user, std::span<char> account, bool& batch);

// The account text of the run (80 characters, fetched once; blank here).
void ACCNAM(std::span<char> account);

// The character, upper-cased when it is a letter a-z.
void UPCHR1(char& result, char character);

// End of a run: closes the standard output unit and, when INPFILE is set, the
// standard input unit.
void ENDINP(std::string_view program_name);
