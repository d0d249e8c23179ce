// environment/library/table_access.hpp
//
// Access routines of the environment tables for the commands and computations of the
// environment, response-statistics and frame-check parts: the existence of a record
// (QVRCEX), a wave-statistics record as a scatter matrix (QVGWST), an S-N curve
// (QVGSNC), a member's name by record (QVGMEM), the directional wave spectra
// (QVDWCC, QVPDWS, QVGDWS), a right-justified text vector of a dialog (QVRJTA) and
// the sort key of a record by a text field (QVTKEY). Every routine works in the
// current directory unless it says otherwise.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// -1 (true) or 0: a record of KEYFLD's table whose NAME (blank: any) has a TYP
// beginning with TYPE (blank: any type).
std::int32_t QVRCEX(std::string_view KEYFLD, std::string_view TYPE, std::string_view NAME);

// The height and period classes (within TOLHS and TOLTZ, sorted ascending) of the
// wave statistics NAME and its scatter matrix PRB(LDP, MTZ) by (height, period
// class), cleared first. STATUS 0; -1 no such record; 1 (with a message) more
// height classes than LDP or more period classes than MTZ.
void QVGWST(std::string_view NAME, std::int32_t LDP, float TOLHS, float TOLTZ, std::int32_t& NHS, std::span<float> HS,
            std::int32_t& NTZ, std::span<float> TZ, std::span<float> PRB, std::int32_t& STATUS,
            std::int32_t MTZ = 625);

// The S-N curve NAME: type and text (blank-padded to their spans), the two option
// texts (OPT, two of OPT.size()/2), at most NPAR parameters (NPAR out: the number
// read) and the thickness triple. STATUS 0, or -1 with a message.
void QVGSNC(std::string_view NAME, std::span<char> TYP, std::span<char> TXT, std::span<char> OPT,
            std::span<float> PAR, std::int32_t& NPAR, std::span<float> THI, std::int32_t& STATUS);

// The member name of record ADDR (blank when it is no live member or, for KIND
// "C..." or "B...", its status codes rule it out).
void QVGMEM(std::int32_t ADDR, std::string_view KIND, std::span<char> NAME);

// The control data of the directional wave spectrum NAME: OP "PUT" writes them (the
// record is made when missing), another OP reads them (STATUS 1 when missing).
void QVDWCC(std::string_view OP, std::string_view NAME, std::span<char> TYP, std::span<char> TXT,
            std::span<std::int32_t> SCL, std::int32_t& NPAR, std::span<float> PAR, std::int32_t& STATUS);
// Stores (QVPDWS) or fetches (QVGDWS) the frequencies and densities of one direction
// (degrees) of the directional wave spectrum NAME; directions within the setting
// "TOLER DIR DEG" are the same. STATUS 0, or -1 with a message.
void QVPDWS(std::string_view NAME, std::int32_t NF, float DIR, std::span<const float> FRQ,
            std::span<const float> DNS, std::int32_t& STATUS);
void QVGDWS(std::string_view NAME, float DIR, std::int32_t& NF, std::span<float> FRQ, std::span<float> DNS,
            std::int32_t& STATUS);

// The text vector under KEY of the dialog data buffer, each entry right-justified.
void QVRJTA(std::string_view KEY, std::span<std::string> VALUES, std::int32_t MAXN, std::int32_t& N,
            std::int32_t& STATUS);

// The sort key of record ADDR of TABLE by its text FIELD: the first eight characters,
// lower case folded to upper case, packed four to a word. DIR is made current for
// the call when it is not.
void QVTKEY(std::int32_t DIR, std::int32_t IGNORED, std::int32_t TABLE, std::int32_t ADDR, std::int32_t FIELD,
            std::span<std::int32_t> KEY);

// The fatigue-stress time-series file of the frame code check: its dialog
// "Def+FST+Upd" / "Def+FST+Acc" and the settings it keeps.
void QVDFST(std::string_view ACTION, std::int32_t& STATUS);
namespace environment {
struct StressSeriesFile {
    bool initialised = false;
    std::string prefix, name, form, mode;  // 80, 80, 4 and 72 characters
    bool on_file = false;
    bool read = true;
};
StressSeriesFile& stress_series_file();
void reset_table_access();
}  // namespace environment
