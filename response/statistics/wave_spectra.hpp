// response/statistics/wave_spectra.hpp
//
// A wave spectrum as the response analyses read it from directory 1: its control
// data (a directional spectrum's first, when asked for, else the function record's)
// and its ordinates at its own frequencies. A user-tabulated spectrum is resampled
// onto 201 equally spaced frequencies from its first to its last frequency; a
// directional one is read per heading. The caller's directory is current again
// after every call.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace response {

struct WaveSpectrum {
    std::string name;               // 8 characters
    std::string type;               // 16 characters, such as "WAV-SPC-PM"
    bool directional = false;       // a two-dimensional spectrum ("WAV-SPC-US2D")
    std::vector<float> parameters;  // at most 10
    std::vector<float> frequencies, ordinates;
    bool gamma() const;             // "WAV-SPC-GAMMA": closed-form statistics
    bool user() const;              // "WAV-SPC-USER"
};

// The control data of the spectrum named by the first 8 characters of NAME;
// DIRECTIONAL_FIRST looks among the directional spectra first. False, with "Cannot
// find wavespectrum:" and the name (severity 1), when there is none.
bool fetch_spectrum(std::string_view name, bool directional_first, WaveSpectrum& spectrum);
// The ordinates of the spectrum (of the heading in degrees for a directional one);
// false, with the same message, when they cannot be read.
bool fetch_ordinates(WaveSpectrum& spectrum, float heading);
// True when the moments of a response to the spectrum come in closed form from the
// transfer function's N frequencies F: a gamma spectrum and a table of at most 60
// frequencies, all above 0 (else the spectrum's ordinates are integrated).
bool closed_form_applies(const WaveSpectrum& spectrum, std::span<const float> f, std::int32_t n);

// True when directory 1 holds the spreading function NAME; false with the function
// table's message when it does not.
bool spreading_exists(std::string_view name);

}  // namespace response
