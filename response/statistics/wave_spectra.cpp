// response/statistics/wave_spectra.cpp
//
// The wave spectra of directory 1 for the response analyses.
#include "response/statistics/wave_spectra.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "environment/library/function_table.hpp"
#include "environment/library/sorting_and_waves.hpp"
#include "environment/library/spectral_statistics.hpp"
#include "environment/library/spectrum_moments.hpp"
#include "environment/library/table_access.hpp"
#include "response/directories/directory_bracket.hpp"
#include "response/statistics/data_set_settings.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_trim.hpp"

namespace {

using services::trim_trailing;

// Reads a spectrum in two steps that share one WaveSpectrum. fetch_spectrum resets it and fills
// the name, type, parameters and directional flag; fetch_ordinates then relies on that name, flag
// and type to choose the reader and decide on resampling. The functions that read directory 1
// switch to it through a bracket local to the call, and report failure by returning false.
constexpr std::int32_t kMaxValues = 201;

std::string key8(std::string_view name) {
    std::string k(name.substr(0, std::min<std::size_t>(name.size(), 8)));
    k.resize(8, ' ');
    return k;
}

void cannot_find(std::string_view name) {
    MSGPUT("Cannot find wavespectrum:");
    MSGADD(1, trim_trailing(name));
    MSGUSE(1);
}

}  // namespace

namespace response {

// The type is held padded to 16 characters, so it is trimmed before the comparison.
bool WaveSpectrum::gamma() const { return trim_trailing(type) == "WAV-SPC-GAMMA"; }
bool WaveSpectrum::user() const { return trim_trailing(type) == "WAV-SPC-USER"; }

bool fetch_spectrum(std::string_view name, bool directional_first, WaveSpectrum& spectrum) {
    spectrum = WaveSpectrum{};
    spectrum.name = key8(name);
    DirectoryBracket bracket;
    if (bracket.switch_to(1) != 0) return false;
    std::string type(16, ' '), text(3 * 72, ' ');
    std::array<std::int32_t, 2> scales{};
    std::array<float, 10> par{};
    // Status starts at 1 so that the function table is searched when no directional lookup was
    // asked for; a directional lookup that succeeds sets it to 0 and skips that search.
    std::int32_t npar = 10, status = 1;
    if (directional_first) {
        QVDWCC("GET", spectrum.name, type, text, scales, npar, par, status);
        spectrum.directional = status == 0;
    }
    if (status != 0) {
        if (QVRCEX("FUN.NAM", " ", spectrum.name) == 0) {
            cannot_find(spectrum.name);
            return false;
        }
        // The directional lookup may have changed the count, so it is set back to the size of par
        // before the second read.
        npar = 10;
        QVFUNC("GET", spectrum.name, type, text, scales, npar, par, status);
        if (status != 0) {
            cannot_find(spectrum.name);
            return false;
        }
    }
    spectrum.type = type;
    // The clamp keeps the copy inside the ten-value array whatever count came back: 12 would copy
    // 10, and -1 none.
    spectrum.parameters.assign(par.begin(), par.begin() + std::clamp(npar, 0, 10));
    return true;
}

bool fetch_ordinates(WaveSpectrum& spectrum, float heading) {
    DirectoryBracket bracket;
    if (bracket.switch_to(1) != 0) return false;
    std::vector<float> f(kMaxValues, 0.0f), s(kMaxValues, 0.0f);
    std::int32_t n = 0, status = 0;
    if (spectrum.directional) {
        QVGDWS(spectrum.name, heading, n, f, s, status);
    } else {
        QVFUNF(spectrum.name, n, f, s, status);
    }
    if (status != 0 || n < 1) {
        cannot_find(spectrum.name);
        return false;
    }
    // Cutting the buffers to n values makes f.back() below the last frequency read, not a trailing
    // zero of the 201-value buffer.
    f.resize(static_cast<std::size_t>(n));
    s.resize(static_cast<std::size_t>(n));
    // One point spans no interval to resample, so a user spectrum with n = 1 keeps its single
    // value.
    if (spectrum.user() && n >= 2) {
        std::vector<float> grid(kGridPoints), values(kGridPoints);
        QVLINS(std::fabs(f.back()), std::fabs(f.front()), grid, kGridPoints);
        QVRSPL(n, f, s, kGridPoints, grid, values);
        f = std::move(grid);
        s = std::move(values);
    }
    spectrum.frequencies = std::move(f);
    spectrum.ordinates = std::move(s);
    return true;
}

bool spreading_exists(std::string_view name) {
    DirectoryBracket bracket;
    if (bracket.switch_to(1) != 0) return false;
    std::string type(16, ' '), text(3 * 72, ' ');
    std::array<std::int32_t, 2> scales{};
    std::array<float, 10> par{};
    std::int32_t npar = 9, status = 0;
    QVFUNC("GET", key8(name), type, text, scales, npar, par, status);
    return status == 0;
}

bool closed_form_applies(const WaveSpectrum& spectrum, std::span<const float> f, std::int32_t n) {
    // The range check on n comes first because the scan below steps n places into f; f must hold
    // at least n values.
    if (!spectrum.gamma() || spectrum.parameters.size() < 6 || n < 1 || n > kSpectralMaxFrequencies) return false;
    return std::all_of(f.begin(), f.begin() + n, [](float w) { return w > 0.0f; });
}

}  // namespace response
