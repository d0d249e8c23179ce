// response/commands/spectrum_change.hpp
//
// CHANGE WAVE-SPECTRUM: RSWSFL fills the change dialog with the values of the
// spectrum chosen by name (its type's application state set, the other kinds'
// cleared), and the eight change workers rebuild the spectrum of their type under
// the same name, type and axis scales from the dialog's single-spectrum values on
// the data set's current 201-point frequency grid (a tabulated spectrum from the
// user's table; a directional spectrum's headings rotated). A change makes no
// series and checks no name. The results made from the spectrum before the change
// (response spectra, co-spectra, short-term responses) are not made again: the
// CHANGE command names them as out of date.
//
// Answers: 0 done; 1 refused (a missing spectrum, a value that cannot be read or is
// out of range), nothing stored; RSXWU2 answers -1 for a missing directional
// spectrum, which the CHANGE command turns into a refusal. The directory current on
// entry is current again on every way out.
#pragma once
#include <cstdint>
#include <string_view>

// Fills the dialog when ACTION ends in "Upd" (any case); 0 and nothing done for any
// other action.
void RSWSFL(std::string_view ACTION, std::int32_t& STATUS);
void RSXWGG(std::int32_t& STATUS);
void RSXWJS(std::int32_t& STATUS);
void RSXWPM(std::int32_t& STATUS);
void RSXWTH(std::int32_t& STATUS);
void RSXWOH(std::int32_t& STATUS);
void RSXWUS(std::int32_t& STATUS);
void RSXWU2(std::int32_t& STATUS);
void RSXWIS(std::int32_t& STATUS);

namespace response {
// The change worker of a spectrum type ("WAV-SPC-PM" ...); false (no call) for
// another type.
bool change_spectrum(std::string_view type, std::int32_t& status);
// Names, at severity 1, the response spectra, co-spectra and short-term responses of
// every data set whose titles name the wave spectrum (a short-term response over a
// series that holds it included), by data set and number: they keep the values of
// the spectrum before its change. Nothing when there are none.
void report_results_out_of_date(std::string_view spectrum);
}  // namespace response
