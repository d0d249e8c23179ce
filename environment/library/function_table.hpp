// environment/library/function_table.hpp
//
// Access to the function table FUN (wave spectra, spectrum shapes, spreading
// functions, response spectra): the control data of a named function (QVFUNC), its
// abscissae and ordinates (QVFUNV to store, QVFUNF to fetch). The routines serve the
// model's own directory and the response-statistics directories alike: their field
// handles are resolved again whenever the current directory has changed.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// OPT "PUT" stores, any other text fetches, the type TYP, the three texts TXT (three
// texts of TXT.size()/3 characters), the axis scales SCL(2) and NPAR parameters PAR
// of the function NAM. NPAR in: the number to store, or the capacity when fetching;
// out: the smaller of that and the number held. A function whose parameter room is
// too small for a PUT is made anew with room for all of them, its other data kept.
// IERR 0, or -1 (with a message) when a fetch names a missing function.
void QVFUNC(std::string_view OPT, std::string_view NAM, std::span<char> TYP, std::span<char> TXT,
            std::span<std::int32_t> SCL, std::int32_t& NPAR, std::span<float> PAR, std::int32_t& IERR);
// Stores N abscissae and ordinates of the function NAM (replacing what it held);
// IERR 0, or -1 when the function does not exist.
void QVFUNV(std::string_view NAM, std::int32_t N, std::span<const float> FRQ, std::span<const float> AMP,
            std::int32_t& IERR);
// Fetches at most 201 abscissae and ordinates of the function NAME and their number;
// STATUS 0, or -1 (N untouched) when there is no such function.
void QVFUNF(std::string_view NAME, std::int32_t& N, std::span<float> FRQ, std::span<float> AMP,
            std::int32_t& STATUS);

// Prints the function NAM as a paged table "DMPSPC": KIND 1 wave spectrum, 2 and 3
// response spectrum or function, 4 cross, 5 auto, 6 and above response spectrum of a
// numbered response object; LAYOUT 1 (screen) three pairs a row, 2 and 3 (files) one.
// IERR 0, or -1 when KIND is 4 or more and NAM holds no object number.
void QVPRFN(std::int32_t KIND, std::int32_t LAYOUT, std::string_view NAM, std::int32_t& IERR);
