// response/statistics/response_spectra.hpp
//
// RSCRSP: the response spectra of one response variable (auto spectra) or the
// co-spectra of two (cross spectra), for every Froude number of the variable's
// transfer function, every wave spectrum and every main wave direction that the
// transfer function has, in long-crested or short-crested seas. Each is a function
// record of the current data set's function table, "RES-SPC-AUTO" named "IRS" or
// "RES-SPC-CROSS" named "IRC" with its number from the data set's counter
// ("MAX_RE_SPEC", "MAX_CO_SPEC"), holding the ordinates at the wave spectrum's
// frequencies and ten parameters:
//   1 the number of frequencies; 2 to 8 the statistics (below); 9 the water depth of
//   the transfer function; 10 the Froude number.
// Statistics of an auto spectrum, long-crested: from a tabulated wave spectrum the
// trapezoid moments over the encounter frequencies m0, m1, m2, m4, then 4 sqrt(m0),
// 2 pi sqrt(m0 / m2) and sqrt(1 - m2^2 / (m0 m4)); from a gamma spectrum the
// closed-form moments m0, m1, m2 over the wave frequencies, 0, 4 sqrt(m0),
// 2 pi sqrt(m0 / m2), sqrt(1 - m1^2 / (m0 m2)). Short-crested (a spreading function
// or a directional spectrum): the weighted sums of positions 2 to 5 over the
// contributing headings, then 4 sqrt, 2 pi sqrt(m0 / m2) and sqrt(1 - m1^2 / (m0 m2))
// of the sums. A cross spectrum: m0 of the co-spectrum, its normalised value
// m0xy / sqrt(m0x m0y), m0x, m0y, and 0 at 6 to 8.
// Wave spectra and spreading functions are read from directory 1.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// OPTION 1 auto spectra of NAME1, 2 cross spectra of NAME1 and NAME2; the NDIR main
// directions DIRS (degrees), the NSPEC wave spectra SPECTRA (each entry's first 8
// characters the name), the spreading function ("NONE" for a long-crested sea).
// STATUS 0; -1 on an error (an illegal option, a missing spreading function or
// transfer function, unequal lists of the two variables, a failed store, the 99999th
// spectrum of the data set), with the records created before it kept. A drift-force
// variable is refused with a message and STATUS 0. A main direction that the
// variable's values do not cover makes nothing and is passed over without a word;
// LACKING, when given, receives those directions (each once, in the order given), so
// that the caller can say why a command made nothing.
void RSCRSP(std::int32_t OPTION, std::string_view NAME1, std::string_view NAME2, std::int32_t NDIR,
            std::int32_t NSPEC, std::span<const float> DIRS, std::span<const std::string> SPECTRA,
            std::string_view SPREADING, std::int32_t& STATUS, std::vector<float>* LACKING = nullptr);
