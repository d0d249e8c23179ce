// response/statistics/short_term_response.cpp
//
// RSSTRE and the period of a sea state.
#include "response/statistics/short_term_response.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "environment/library/spectrum_moments.hpp"
#include "environment/library/text_helpers.hpp"
#include "response/statistics/data_set_settings.hpp"
#include "response/statistics/result_records.hpp"
#include "response/statistics/sea_state_response.hpp"
#include "response/statistics/spectrum_kernel.hpp"
#include "response/statistics/wave_spectra.hpp"
#include "response/stores/store_support.hpp"
#include "response/stores/transfer_functions.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_trim.hpp"

namespace {
using services::trim_trailing;
}  // namespace

namespace response {

// True means that the spectrum was read, not that a period was found: when neither the record nor
// the moments give one, tz stays 0.
bool sea_state_period(std::string_view spectrum, float& tz) {
    tz = 0.0f;
    WaveSpectrum s;
    // The ordinates must load even when the stored period makes them unnecessary, so a failure to
    // get them fails the whole request.
    if (!fetch_spectrum(spectrum, false, s) || !fetch_ordinates(s, 0.0f)) return false;
    // The period of the whole sea state, as the spectrum's record holds it (the
    // moments of the ordinates on the data set's grid miss the spectrum's tails beyond
    // the grid and give a longer period).
    const float own = s.parameters.size() >= 3 ? s.parameters[2] : 0.0f;
    if (own > 0.0f && std::isfinite(own)) {
        // The stored period of this type is a mean period and is converted; for the other types
        // the value is taken as it stands.
        tz = trim_trailing(s.type) == "WAV-SPC-ISSC" ? kZeroCrossingPerMeanPeriod * own : own;
        return true;
    }
    float m0 = 0, m1 = 0, m2 = 0, m4 = 0, hs = 0, t = 0, eps = 0;
    QVSMOM(static_cast<std::int32_t>(s.frequencies.size()), s.frequencies, s.frequencies, s.ordinates, m0, m1, m2, m4,
           hs, t, eps);
    // With m0 = 1 and m2 = 0.617 the period is 8 s. The test on m2 keeps a spectrum without energy
    // from dividing by zero.
    if (m2 > 0.0f && m0 / m2 >= 0.0f) tz = 6.2831855f * std::sqrt(m0 / m2);
    return true;
}

}  // namespace response

// Stores one record per covered main direction and Froude number, with one point per spectrum: its
// period and the significant response from RSSEAS. The first failure stops both loops, but records
// stored before it remain and are counted.
void RSSTRE(std::string_view NAME, std::int32_t NDIR, std::int32_t NSPEC, std::span<const float> DIRS,
            std::span<const std::string> SPECTRA, std::string_view SPREADING, std::int32_t& STATUS,
            std::vector<float>* LACKING) {
    STATUS = 0;
    if (LACKING != nullptr) LACKING->clear();
    const std::string name = response::name_key(NAME), spreading = response::name_key(SPREADING);
    const bool short_crested = trim_trailing(spreading) != "NONE";
    const std::int32_t directory = response::current_directory();
    // New records are numbered on from the data set's last one: a counter of 12 makes the next
    // record number 13.
    std::int32_t counter = response::data_set_integer("MAX_ST_RESP", directory, 0);
    const response::MatchTolerances tol = response::match_tolerances();
    std::string type(16, ' '), text(3 * 72, ' ');
    std::int32_t cpx = 0, status = 0;
    float depth = 0.0f;
    RSTRCA("GET", name, type, text, cpx, depth, status);
    if (status != 0) {
        STATUS = -1;
        return;
    }
    std::vector<float> dirs(response::kMaxEntries), froudes(10000);
    std::int32_t nd = 0, nf = 0;
    RSTRIX(name, nd, dirs, nf, froudes, status);
    if (status != 0) {
        STATUS = -1;
        return;
    }
    // Cut to the directions found, because requests pass the whole vector as the variable's
    // directions.
    dirs.resize(static_cast<std::size_t>(nd));
    const std::string_view t = trim_trailing(type);
    // Drift coefficients act linearly on the spectrum, so RSSEAS returns the mean value 2 m0 for
    // them; the ordinate label below follows the same flag.
    const bool drift = t == "DRIFT-FORCE" || t == "MEAN-DRIFT-FORCE";
    // Negative counts become 0 and counts beyond the lists are cut to their length, which keeps
    // the indexing below in range.
    const std::int32_t nspec = std::clamp<std::int32_t>(NSPEC, 0, static_cast<std::int32_t>(SPECTRA.size()));
    const std::int32_t ndir = std::clamp<std::int32_t>(NDIR, 0, static_cast<std::int32_t>(DIRS.size()));
    // The sea states' periods, once per call.
    std::vector<float> periods(static_cast<std::size_t>(nspec), 0.0f);
    // Runs before anything is stored, so an unreadable spectrum ends the call without leaving
    // records or changing the counter.
    for (std::int32_t k = 0; k < nspec; ++k)
        if (!response::sea_state_period(SPECTRA[static_cast<std::size_t>(k)], periods[static_cast<std::size_t>(k)])) {
            STATUS = -1;
            return;
        }
    response::CreatedReport report("short term response");
    bool failed = false;
    for (std::int32_t m = 0; m < ndir && !failed; ++m) {
        const float main = DIRS[static_cast<std::size_t>(m)];
        // The set-up belongs to one main direction. It lives outside the Froude loop because each
        // request only points to it.
        response::SpreadingSetup setup;
        if (short_crested) {
            RSSPRW(main, nd, dirs, spreading, setup, status);
            if (status != 0) {
                failed = true;
                break;
            }
        }
        // An uncovered direction is skipped and not treated as a failure: STATUS can still be 0,
        // and callers learn of the gap only through LACKING, which names a repeated direction
        // once.
        if (!response::main_direction_covered(main, dirs, nd, tol.direction, short_crested ? &setup : nullptr)) {
            if (LACKING != nullptr && std::find(LACKING->begin(), LACKING->end(), main) == LACKING->end())
                LACKING->push_back(main);
            continue;
        }
        for (std::int32_t f = 0; f < nf && !failed; ++f) {
            const float froude = froudes[static_cast<std::size_t>(f)];
            // Filled completely before a record is made, so a spectrum that fails leaves no
            // partial curve.
            std::vector<float> values(static_cast<std::size_t>(nspec));
            for (std::int32_t k = 0; k < nspec; ++k) {
                response::SeaStateRequest request;
                request.variable = name;
                request.main_direction = main;
                request.froude = froude;
                request.directions = dirs;
                request.spectrum = SPECTRA[static_cast<std::size_t>(k)];
                request.spreading = spreading;
                request.setup = short_crested ? &setup : nullptr;
                request.linear = drift;
                response::SeaStateResult result;
                RSSEAS(request, result, status);
                if (status != 0) {
                    failed = true;
                    break;
                }
                values[static_cast<std::size_t>(k)] = result.significant;
            }
            if (failed) break;
            std::array<char, 72> description{};
            // The first and last spectrum names describe the range in the record's text. The test
            // on nspec is needed since front() is undefined for an empty list.
            const std::string_view first = nspec > 0 ? std::string_view(SPECTRA.front()).substr(0, 8) : "";
            const std::string_view last =
                nspec > 0 ? std::string_view(SPECTRA[static_cast<std::size_t>(nspec - 1)]).substr(0, 8) : "";
            RSDTXT(name, "", main, first, last, spreading, froude, description);
            const std::string record_text(description.data(), description.size());
            // Checked before the name is generated, so no record gets a number above the limit.
            if (counter + 1 > response::kMaxResultRecords) {
                MSGPUT("Warning: Total number of response spectrum ");
                MSGPUT("cannot be more than 99999");
                MSGUSE(2);
                counter = response::kMaxResultRecords;
                failed = true;
                break;
            }
            std::array<char, 8> record_name{};
            RGENAM(6, counter + 1, record_name, status);
            response::ResultRecord r;
            r.name.assign(record_name.data(), record_name.size());
            r.type = "SHO-TRM-RESP";
            r.text = record_text;
            r.x_label = "Zero upcrossing period (s)";
            r.y_label = drift ? "Expected value (unit per HS*HS)" : "Significant response (unit per HS)";
            r.parameters = {static_cast<float>(nspec)};
            // Points keep the order of SPECTRA and are not sorted by period. The vector is copied
            // because each later record uses the same periods.
            r.abscissae = periods;
            r.ordinates = values;
            r.what = "Short term response";
            // The status is that of RGENAM; it is tested first so that nothing is stored under a
            // name that could not be made.
            if (status != 0 || !response::store_result_record(r)) {
                failed = true;
                break;
            }
            // Advanced only after a successful store, so a failed one leaves no gap in the
            // numbering.
            ++counter;
            report.add(counter, record_text);
        }
    }
    // Written after a failure as well: otherwise the next call would reuse the numbers of records
    // already stored.
    if (!response::put_data_set_integer("MAX_ST_RESP", directory, counter)) failed = true;
    report.issue();
    if (failed) STATUS = -1;
}
