// response/statistics/long_term_fatigue.cpp
//
// The cell damage and RSLTFA, the long-term fatigue of a stress response variable.
#include "response/statistics/long_term_fatigue.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "environment/library/function_table.hpp"
#include "environment/library/table_access.hpp"
#include "response/directories/directory_bracket.hpp"
#include "response/statistics/direction_environment.hpp"
#include "response/statistics/result_records.hpp"
#include "response/statistics/sea_state_kernels.hpp"
#include "response/statistics/sea_state_response.hpp"
#include "response/stores/named_deletion.hpp"
#include "response/stores/result_stores.hpp"
#include "response/stores/store_support.hpp"
#include "response/stores/transfer_functions.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/settings/settings_access.hpp"

namespace response {

// Sums the fatigue damage of a stress variable over sea-state cells, wave directions and Froude
// numbers, storing results as it goes. RSLTFA first reads the S-N curve and the variable's
// directions and Froude numbers, then takes each cell's short-term response and passes it to
// cell_damage_rate. Cell rates weighted by probability form a direction's damage, and direction
// damages weighted likewise form the total of a pass. The direction tables must already be built
// for the same directions in the same order. A local guard watches STATUS and removes the stored
// result when the routine leaves with an error.
void cell_damage_rate(float R, float Hs, float Tr, bool hs_dependent, float tol_tz, std::span<const float> snpar,
                      std::string_view tail1, std::string_view tail2, double& rate, std::int32_t& status) {
    // Significant amplitude 2 sqrt(m0) over the Rayleigh-scale of ranges 2 sqrt(2 m0).
    const float q = hs_dependent ? 0.70710677f * R : 0.70710677f * R * Hs;
    // A period below tol_tz gives no cycles instead of a division by a value near zero. With
    // tol_tz 0.01, Tr = 8 gives 0.125 cycles per unit time and Tr = 0.005 gives 0.
    const float cycles = Tr >= tol_tz ? 1.0f / Tr : 0.0f;
    RSDAMS(q, 2.0f, cycles, snpar, tail1, tail2, rate, status);
}

}  // namespace response

namespace {

using services::trim_trailing;

// The S-N curve as the damage reads it.
struct SnCurve {
    // The size must stay 10, the count that fetch_curve hands to QVGSNC with this array.
    std::array<float, 10> parameters{};
    std::string tail1, tail2;
};

// Returns false when directory 1 cannot be selected or the curve cannot be read, and RSLTFA then
// stops before anything is stored. The thickness values are read because QVGSNC delivers them, but
// the damage does not use them.
bool fetch_curve(std::string_view name, SnCurve& curve) {
    response::DirectoryBracket bracket;
    if (bracket.switch_to(1) != 0) return false;
    // The texts are sized with blanks beforehand. options holds two fields of 20 characters, one
    // for each tail of the curve, which the substr calls below take apart.
    std::string type(72, ' '), text(72, ' '), options(2 * 20, ' ');
    std::array<float, 3> thickness{};
    std::int32_t n = 10, st = 0;
    QVGSNC(name, type, text, options, curve.parameters, n, thickness, st);
    curve.tail1 = options.substr(0, 20);
    curve.tail2 = options.substr(20, 20);
    return st == 0;
}

// The sea-state period of a spectrum record of directory 1: parameter 5 of an
// Hs-dependent record, else parameter 3 (0 when the record holds fewer).
bool spectrum_period(response::SeaStateCache& cache, std::string_view name, bool hs_dependent, float& period) {
    const response::WaveSpectrum* s = cache.spectrum(name);
    if (s == nullptr) return false;
    // Zero-based positions: index 4 is parameter 5, index 2 is parameter 3. A record that is too
    // short still counts as found, so the false return is left for a spectrum that does not exist.
    const std::size_t k = hs_dependent ? 4 : 2;
    period = k < s->parameters.size() ? s->parameters[k] : 0.0f;
    return true;
}

}  // namespace

void RSLTFA(std::string_view TEXT, std::string_view NAME, std::string_view SNCURVE, std::int32_t NDIR,
            std::span<const float> DIRS, std::span<const std::string> STATISTICS, std::int32_t SPEEDRED,
            std::int32_t& STATUS) {
    using namespace response;
    STATUS = 0;
    const std::string name = name_key(NAME);
    float tol_tz = 0.01f;
    HXGERC("TOLERANCE TZ", tol_tz);
    SnCurve curve;
    if (!fetch_curve(SNCURVE, curve)) {
        STATUS = -1;
        return;
    }
    // RSTRIX fills buffers of the full capacity kMaxEntries. They are cut to the returned counts
    // below, because dirs is later handed on as a whole and its size must match nd.
    std::vector<float> dirs(kMaxEntries), froudes(kMaxEntries);
    std::int32_t nd = 0, nf = 0, st = 0;
    RSTRIX(name, nd, dirs, nf, froudes, st);
    if (st != 0) {
        STATUS = -1;
        return;
    }
    dirs.resize(static_cast<std::size_t>(nd));
    froudes.resize(static_cast<std::size_t>(nf));
    const bool reduced = SPEEDRED == 1;
    // A variable without Froude numbers gives 0 passes in both cases, so froudes[0] is not read
    // from an empty list.
    const std::int32_t passes = reduced ? std::min<std::int32_t>(nf, 1) : nf;
    // The transfer functions, spectra and encounter frequencies of the analysis, read once.
    SeaStateCache cache;
    keep_environment_spectra(cache);
    // A failure after the result's record is stored deletes it again, so that no
    // result holds some directions or passes and lacks the others.
    struct PartialResult {
        // Both members are references: the destructor must see the value STATUS has on leaving,
        // not the one at construction. STATUS therefore has to be set before each early return.
        const std::string& name;
        const std::int32_t& status;
        bool stored = false;
        ~PartialResult() {
            if (!stored || status == 0) return;
            std::int32_t deleted = 0;
            RSDELF("FAT-CALC", name, deleted);
        }
    } partial{name, STATUS};
    std::vector<float> totals;
    std::string text(TEXT), sn(SNCURVE);
    text.resize(72, ' ');
    sn.resize(16, ' ');
    const DirectionEnvironment& env = direction_environment();
    // NDIR may not reach past the list: NDIR = 12 with 8 entries in DIRS gives 8 directions.
    const std::int32_t ndir = std::min<std::int32_t>(NDIR, static_cast<std::int32_t>(DIRS.size()));
    // A number that is not finite in single precision: the refusal, and the result
    // deleted again, so that nothing of it stays.
    auto finite = [&](double value, std::string_view what, float direction) {
        // The value is a double but is stored as a float, so being finite is not enough: 1e39
        // passes isfinite yet exceeds the largest float, about 3.4e38.
        if (std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max()) return true;
        char degrees[24];
        std::snprintf(degrees, sizeof degrees, "%g", direction);
        MSGPUT("Long term fatigue for " + std::string(trim_trailing(name)) + " is not stored:");
        MSGPUT("its " + std::string(what) + " of wave direction " + degrees + " is " +
               not_finite_text(value) + ",");
        MSGPUT("a number that is not finite in single precision.");
        MSGUSE(2);
        std::int32_t deleted = 0;
        RSDELF("FAT-CALC", name, deleted);
        STATUS = -1;
        return false;
    };
    for (std::int32_t i = 1; i <= passes; ++i) {
        const float froude = froudes[static_cast<std::size_t>(i - 1)];
        std::string type(16, ' '), lines(3 * 72, ' ');
        std::int32_t cpx = 0;
        float depth = 0.0f;
        RSTRCA("GET", name, type, lines, cpx, depth, st);
        if (st != 0) return void(STATUS = -1);
        const std::string_view t = trim_trailing(type);
        // On the first pass this refusal comes before the PUT below, so no record of this run
        // exists yet and the guard has nothing to delete.
        if (t == "DRIFT-FORCE" || t == "MEAN-DRIFT-FORCE") {
            MSGPUT("Cannot include drift forces in a fatigue analysis");
            MSGUSE(0);
            STATUS = -1;
            return;
        }
        MSGPUT("Response variable $$$$$$$$ is analysed");
        MSITXT(name);
        MSGUSE(0);
        std::int32_t none = 0;
        // The record is opened with zero totals, since they are known only after the last pass.
        // The TDM call at the end supplies them.
        RSFACA("PUT", name, text, sn, none, {}, st);
        // Set before st is tested, so that a PUT that failed is also followed by the deletion.
        partial.stored = true;
        if (st != 0) return void(STATUS = -1);
        double total = 0.0;
        for (std::int32_t d = 1; d <= ndir; ++d) {
            const float direction = DIRS[static_cast<std::size_t>(d - 1)];
            const DirectionTables& e = env.at(d);
            const auto cells = static_cast<std::size_t>(e.cellCount);
            // One entry per cell, kept for the direction's stored table. A direction without cells
            // leaves these empty and is stored with damage 0.
            std::vector<float> hsv(cells), tzv(cells), occ(cells), pdm(cells);
            // The set-ups depend on the main direction, so they are collected anew for each one
            // and shared by its cells that name the same spreading.
            std::vector<std::pair<std::string, SpreadingSetup>> setups;
            // The statistics of a unit spectrum and spreading, shared by the cells of a pair.
            struct Known {
                std::int32_t pair;
                std::string spreading;
                SeaStateResult result;
            };
            std::vector<Known> known;
            double damage = 0.0;
            for (std::size_t k = 0; k < cells; ++k) {
                // Pair numbers count from 1, hence the subtraction wherever pairSpectrum is
                // indexed.
                const std::int32_t pair = e.cellPair[k];
                const std::string& spreading = e.cellSpreading[k];
                const bool hs_dependent =
                    trim_trailing(e.pairSpectrum[static_cast<std::size_t>(pair - 1)]) == kHsDependentPair;
                // For an Hs-dependent pair the pair's entry is just a marker, and the real
                // spectrum is named by the cell.
                const std::string& spectrum =
                    hs_dependent ? e.cellSpectrum[k] : e.pairSpectrum[static_cast<std::size_t>(pair - 1)];
                // Stays null for the spreading NONE. The pointer refers into setups, which may
                // move its elements when it grows, so it is looked up again for each cell.
                const SpreadingSetup* setup = nullptr;
                if (trim_trailing(spreading) != "NONE") {
                    for (const auto& [s, su] : setups)
                        if (s == spreading) setup = &su;
                    if (setup == nullptr) {
                        SpreadingSetup su;
                        RSSPRW(direction, nd, dirs, spreading, su, st);
                        if (st != 0) return void(STATUS = -1);
                        setups.emplace_back(spreading, std::move(su));
                        setup = &setups.back().second;
                    }
                }
                float period = 0.0f;
                // This period goes into the stored table only. The damage uses the mean period of
                // the response.
                if (!spectrum_period(cache, spectrum, hs_dependent, period)) return void(STATUS = -1);
                const float hs = e.cellHs[k];
                SeaStateResult result;
                bool found = false;
                // Reuse holds only where the statistics do not depend on the cell's Hs. An
                // Hs-dependent spectrum differs by cell, and RSSRED takes hs itself. Otherwise two
                // cells of one pair and spreading with Hs 2 and 4 share one result: a response of
                // 5 per unit Hs gives scales of about 7.07 and 14.14.
                if (!hs_dependent && !reduced)
                    for (const Known& c : known)
                        if (c.pair == pair && c.spreading == spreading) result = c.result, found = true;
                if (!found) {
                    SeaStateRequest q;
                    q.variable = name;
                    q.main_direction = direction;
                    q.froude = froude;
                    q.directions = dirs;
                    q.spectrum = spectrum;
                    q.spreading = spreading;
                    q.setup = setup;
                    q.cache = &cache;
                    // The reduced speed depends on the sea state, so RSSRED receives hs and the
                    // whole list of Froude numbers besides the one in the request.
                    if (reduced) RSSRED(q, hs, froudes, nf, result, st);
                    else RSSEAS(q, result, st);
                    if (st != 0) return void(STATUS = -1);
                    if (!hs_dependent && !reduced) known.push_back({pair, spreading, result});
                }
                // Tested before the damage is formed, so that the message names the response at
                // fault and not a damage derived from it.
                if (!finite(result.significant, "significant response in a sea state", direction) ||
                    !finite(result.mean_period, "mean period in a sea state", direction))
                    return;
                double rate = 0.0;
                cell_damage_rate(result.significant, hs, result.mean_period, hs_dependent, tol_tz, curve.parameters,
                                 curve.tail1, curve.tail2, rate, st);
                if (st != 0) return void(STATUS = -1);
                // The sum is kept in double because the terms can be very small: a rate of 1e-9 at
                // probability 0.02 adds 2e-11.
                const double weighted = rate * static_cast<double>(e.cellProbability[k]);
                damage += weighted;
                hsv[k] = hs;
                tzv[k] = period;
                occ[k] = e.cellProbability[k];
                pdm[k] = static_cast<float>(weighted);
            }
            if (!finite(damage, "damage", direction)) return;
            // A direction beyond the end of STATISTICS is stored with an empty statistics name.
            const std::string statistics =
                static_cast<std::size_t>(d - 1) < STATISTICS.size() ? STATISTICS[static_cast<std::size_t>(d - 1)] : "";
            RSFADS(name, direction, reduced ? 0.0f : froude, statistics, e.directionProbability,
                   static_cast<float>(damage), static_cast<std::int32_t>(cells), hsv, tzv, occ, pdm, st);
            if (st != 0) return void(STATUS = -1);
            // The stored direction damage is not yet weighted by the direction's own probability;
            // that happens here. Damages of 4e-9 and 8e-9 at probabilities 0.25 and 0.75 give a
            // total of 7e-9.
            total += static_cast<double>(e.directionProbability) * damage;
        }
        totals.push_back(static_cast<float>(total));
    }
    // A variable without Froude numbers keeps an empty list of totals.
    std::int32_t n = static_cast<std::int32_t>(totals.size());
    // With no pass the loop has not opened the record, so it is opened here before TDM writes the
    // totals to it.
    if (passes == 0) RSFACA("PUT", name, text, sn, n, totals, st);
    if (st == 0) RSFACA("TDM", name, text, sn, n, totals, st);
    if (st != 0) STATUS = -1;
}
