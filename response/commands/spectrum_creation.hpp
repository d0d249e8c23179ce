// response/commands/spectrum_creation.hpp
//
// The wave-spectrum workers of CREATE WAVE-SPECTRUM. Each reads its values from the
// dialog, evaluates the spectrum on the 201-point frequency grid of the data set that
// is current (from its "LOWER FREQ" to its "UPPER FREQ") and stores it as a function
// record of directory 1, where the analyses find it by name. The parametric kinds
// (General Gamma, JONSWAP, Pierson Moskowitz, Torsethaugen, Ochi Hubble, ISSC) make
// one spectrum ("Single", code 3), a series over a range of periods ("Full Range",
// 1) or one spectrum per period class of a scatter diagram ("Scatter Diagram", 2);
// the members of a series have unit Hs, are named by the first four characters of
// the name and a running number, and have the description with the period as their
// text. The two tabulated kinds store the user's table (one-dimensional, or per
// heading for a directional spectrum).
//
// Answers: 0 done; 1 refused (a value that cannot be read or is out of range, a
// name in use, a spectrum whose numbers single precision cannot hold: nothing
// created, and none of a series), with nothing stored. A series some of whose
// members were created before a member failed answers 0 and marks the command
// failed, so that its journal replays the same work. The directory that was
// current on entry is current again on every way out.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// General Gamma, JONSWAP (FORM 1 "Hs Tz", 2 "Alpha OmegaP"; 0 for a scatter
// diagram), Pierson Moskowitz, Torsethaugen, Ochi Hubble and ISSC with the range
// alternative; the user-specified one- and two-dimensional spectra.
void RSCWGG(std::int32_t RANGE, std::int32_t& STATUS);
void RSCWJS(std::int32_t RANGE, std::int32_t FORM, std::int32_t& STATUS);
void RSCWPM(std::int32_t RANGE, std::int32_t& STATUS);
void RSCWTH(std::int32_t RANGE, std::int32_t& STATUS);
void RSCWOH(std::int32_t RANGE, std::int32_t& STATUS);
void RSCWIS(std::int32_t RANGE, std::int32_t& STATUS);
void RSCWUS(std::int32_t& STATUS);
void RSCWU2(std::int32_t& STATUS);

namespace response {

// The stored record of a wave spectrum: name, type, text, parameters and values.
struct SpectrumRecord {
    std::string name, type, text;
    std::vector<float> parameters, frequencies, ordinates;
};
// Stores the record in the current directory's function table; false when refused.
bool store_spectrum(const SpectrumRecord& record);
// What a record to store stands for: a whole spectrum, or one heading of a
// directional spectrum (which may hold no energy while the others do).
enum class SpectrumWhole { kWhole, kHeading };
// True when the spectrum can be kept as single-precision numbers: its parameters,
// frequencies and ordinates finite, and the spectral moments m0 = (Hs / 4)^2 and
// m2 = m0 (2 pi / T)^2 that its significant wave height and period (parameters 2 and
// 3) stand for, and the moments of its ordinates by the trapezoid rule, normal
// positive single-precision numbers (a spectrum whose energy single precision cannot
// hold, holds only as zeros, or that lies wholly beyond the frequency grid). A heading
// of a directional spectrum needs only to be within single precision. Otherwise the
// refusal is issued with the values: "Wave spectrum NAME is not OUTCOME: ...".
bool storable_spectrum(const SpectrumRecord& record, std::string_view outcome,
                       SpectrumWhole whole = SpectrumWhole::kWhole);
// The spectral moments of a tabulated spectrum (frequencies ascending): its values
// resampled linearly onto 201 equally spaced frequencies from the first to the last,
// and Hs = 4 sqrt(m0), Tz = 2 pi sqrt(m0 / m2) of them by the trapezoid rule.
void tabulated_statistics(std::span<const float> frequencies, std::span<const float> densities, float& hs,
                          float& tz);
// The pairs ordered by ascending frequency.
void sort_pairs(std::vector<float>& frequencies, std::vector<float>& densities);

}  // namespace response
