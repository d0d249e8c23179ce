// response/statistics/workability.cpp
//
// RSWORK: the significant responses of every sea state of every direction, variable
// by variable, and the workability sums of each.
#include "response/statistics/workability.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include "response/statistics/direction_environment.hpp"
#include "response/statistics/sea_state_kernels.hpp"
#include "response/statistics/sea_state_response.hpp"
#include "response/statistics/workability_sums.hpp"
#include "response/stores/result_stores.hpp"
#include "response/stores/store_support.hpp"
#include "response/stores/transfer_functions.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"

namespace {

using services::trim_trailing;

// Runs a workability analysis variable by variable: responses per sea state, then the share per
// direction, then storage. RSWORK drives one WorkabilityRun, whose response tables are refilled
// for each variable while its workable flags carry over, so the combination after the loop sees
// what all variables together have left. The direction environment must already hold the sea
// states. An early return leaves STATUS at -1 and keeps what was stored before it.
constexpr std::string_view kCombined = "WAA_COMB";

// The name of a variable entry: its first 8 characters.
std::string variable_name(std::string_view entry) { return response::name_key(entry.substr(0, std::min<std::size_t>(entry.size(), 8))); }

// A record that cannot be read counts as no drift force, so the analysis goes on to the response
// calculation with that name.
bool is_drift_force(std::string_view name) {
    std::string type(16, ' '), text(3 * 72, ' ');
    std::int32_t cpx = 0, st = 0;
    float depth = 0.0f;
    RSTRCA("GET", name, type, text, cpx, depth, st);
    const std::string_view t = trim_trailing(type);
    return st == 0 && (t == "DRIFT-FORCE" || t == "MEAN-DRIFT-FORCE");
}

// Call lists once, first, because it sizes the per-direction vectors and would append to them
// again. Then for each variable call responses before shares, and combined after the last
// variable.
class WorkabilityRun {
public:
    // ndir must not exceed the length of dirs; RSWORK clips it beforehand. Only a view is kept, so
    // the caller's directions must outlive the run.
    WorkabilityRun(std::int32_t ndir, std::span<const float> dirs) : dirs_(dirs.first(static_cast<std::size_t>(ndir))) {
        response::keep_environment_spectra(cache_);
    }

    // The analysis' Froude number and directions: those of the first variable.
    bool lists(std::string_view first) {
        std::vector<float> dirs(response::kMaxEntries), froudes(response::kMaxEntries);
        std::int32_t nd = 0, nf = 0, st = 0;
        RSTRIX(first, nd, dirs, nf, froudes, st);
        // At least one Froude number is required because the first one is used for the whole
        // analysis.
        if (st != 0 || nf < 1) {
            MSGPUT("The directions and Froude numbers of response variable $$$$$$$$ cannot be read.");
            MSITXT(trim_trailing(first));
            MSGPUT("Workability analysis is terminated.");
            MSGUSE(2);
            return false;
        }
        froude_ = froudes[0];
        variable_dirs_.assign(dirs.begin(), dirs.begin() + std::clamp(nd, 0, response::kMaxEntries));
        const auto& env = response::direction_environment();
        for (std::size_t d = 0; d < dirs_.size(); ++d) {
            const response::DirectionTables& t = env.at(static_cast<std::int32_t>(d + 1));
            seas_.push_back({t.cellHs, t.cellProbability});
            // Every sea state starts as workable; the variables can then only clear flags.
            workable_.emplace_back(static_cast<std::size_t>(t.cellCount), char{1});
        }
        return true;
    }

    // SigResponse of every sea state of every direction for the variable.
    bool responses(std::string_view variable) {
        const auto& env = response::direction_environment();
        for (std::size_t d = 0; d < dirs_.size(); ++d) {
            const std::int32_t n = static_cast<std::int32_t>(d + 1);
            const response::DirectionTables& t = env.at(n);
            // The setups are looked up by spreading name alone, but their weights belong to one
            // main direction. Without this clearing, the next direction would pick up the weights
            // of the previous one.
            setups_.clear();
            for (std::int32_t k = 1; k <= t.pairCount; ++k) {
                const std::size_t ki = static_cast<std::size_t>(k - 1);
                // Cells of such a pair each use their own spectrum, so their results are neither
                // looked up nor saved for sharing.
                const bool own = trim_trailing(t.pairSpectrum[ki]) == response::kHsDependentPair;
                // The cells of one unit spectrum and one spreading share their statistics.
                std::vector<std::pair<std::string, response::SeaStateResult>> done;
                // For a shared spectrum with cells spread A, B, A, A, only the first two cells are
                // calculated; the last two copy the result of the first.
                for (const std::int32_t c : t.pairCells[ki]) {
                    const std::size_t ci = static_cast<std::size_t>(c - 1);
                    const std::string& spreading = t.cellSpreading[ci];
                    const auto same = std::find_if(done.begin(), done.end(),
                                                   [&](const auto& e) { return e.first == spreading; });
                    response::SeaStateResult result;
                    if (!own && same != done.end()) {
                        result = same->second;
                    } else {
                        // A failure leaves the tables partly refilled, so shares must not be
                        // called after a false return.
                        if (!sea_state(variable, n, own ? t.cellSpectrum[ci] : t.pairSpectrum[ki], spreading, result))
                            return false;
                        if (!own) done.emplace_back(spreading, result);
                    }
                    const float hs = t.cellHs[ci];
                    // The table holds responses per unit Hs, since the sums multiply by Hs again.
                    // A cell with its own spectrum is therefore divided: 4.5 at Hs 3 is stored as
                    // 1.5. An Hs of zero stores 0 instead of dividing by it.
                    tables_->SigResponse[response::ShortTermResponseTables::at(c, n)] =
                        own ? (hs > 0.0f ? result.significant / hs : 0.0f) : result.significant;
                }
            }
        }
        return true;
    }

    // The workable share per direction for the level; clears the flags it breaks.
    std::vector<float> shares(float level) {
        // Each share counts this variable alone, even over sea states that an earlier variable has
        // already ruled out; only the flags link the variables.
        std::vector<float> w;
        for (std::size_t d = 0; d < dirs_.size(); ++d)
            w.push_back(static_cast<float>(
                response::workable_share(*tables_, static_cast<std::int32_t>(d + 1), seas_[d], level, workable_[d])));
        return w;
    }

    // Sums the sea states whose flags are still set. With probabilities 0.4, 0.3, 0.2 and 0.1, if
    // one variable rules out the fourth and another the first, their shares are 0.9 and 0.6 but
    // the combined share is 0.5.
    std::vector<float> combined() const {
        std::vector<float> w;
        for (std::size_t d = 0; d < dirs_.size(); ++d)
            w.push_back(static_cast<float>(response::combined_workable_share(seas_[d], workable_[d])));
        return w;
    }

private:
    // The transfer functions, spectra and encounter frequencies of the analysis, read once.
    response::SeaStateCache cache_;
    bool sea_state(std::string_view variable, std::int32_t n, std::string_view spectrum, std::string_view spreading,
                   response::SeaStateResult& result) {
        const float main = dirs_[static_cast<std::size_t>(n - 1)];
        // A blank spreading name and "NONE" both mean long-crested seas: no weights are made and
        // the request carries "NONE".
        const bool short_crested = !trim_trailing(spreading).empty() && trim_trailing(spreading) != "NONE";
        const response::SpreadingSetup* setup = nullptr;
        if (short_crested && !spreading_setup(main, spreading, setup)) return false;
        std::int32_t st = 0;
        response::SeaStateRequest q;
        q.variable = variable;
        q.main_direction = main;
        q.froude = froude_;
        q.directions = variable_dirs_;
        q.spectrum = spectrum;
        q.spreading = short_crested ? spreading : std::string_view("NONE");
        q.setup = setup;
        q.cache = &cache_;
        RSSEAS(q, result, st);
        return st == 0;
    }

    // The spreading weights about the main direction, once per spreading function and
    // direction.
    bool spreading_setup(float main, std::string_view spreading, const response::SpreadingSetup*& setup) {
        const std::string key = response::name_key(spreading);
        for (const auto& [name, s] : setups_)
            if (name == key) return setup = s.get(), true;
        auto made = std::make_unique<response::SpreadingSetup>();
        std::int32_t st = 0;
        RSSPRW(main, static_cast<std::int32_t>(variable_dirs_.size()), variable_dirs_, key, *made, st);
        if (st != 0) return false;
        // The pointer is taken before ownership moves into the list. The setup itself stays in
        // place when the list grows, so the pointer holds until the list is cleared for the next
        // direction.
        setup = made.get();
        setups_.emplace_back(key, std::move(made));
        return true;
    }

    std::span<const float> dirs_;
    float froude_ = 0.0f;
    std::vector<std::pair<std::string, std::unique_ptr<response::SpreadingSetup>>> setups_;
    std::vector<float> variable_dirs_;
    std::vector<response::WorkabilitySeaStates> seas_;
    // Indexed by direction from 0, then by sea state, whereas the environment numbers its
    // directions from 1.
    std::vector<std::vector<char>> workable_;
    std::unique_ptr<response::ShortTermResponseTables> tables_ = std::make_unique<response::ShortTermResponseTables>();
};

// Reports the failure; RSWORK discards the returned false and leaves STATUS at -1.
bool store_failed(std::string_view name) {
    MSGPUT("The workability analysis $$$$$$$$ cannot be stored.");
    MSITXT(trim_trailing(name));
    MSGUSE(2);
    return false;
}

}  // namespace

void RSWORK(std::string_view NAME, std::string_view TEXT, std::int32_t NVAR, std::span<const std::string> VARS,
            std::span<const float> LEVELS, std::int32_t NDIR, std::span<const float> DIRS,
            std::span<const std::string> SCATTERS, std::span<const float> OCC, std::int32_t& STATUS) {
    STATUS = -1;
    // The count is cut to the shortest list, so NVAR = 3 with two levels analyses two variables; a
    // negative count becomes 0.
    const std::size_t nvar = std::min({static_cast<std::size_t>(std::max(NVAR, 0)), VARS.size(), LEVELS.size()});
    const std::int32_t ndir = static_cast<std::int32_t>(
        std::min({static_cast<std::size_t>(std::clamp(NDIR, 0, response::kEnvironmentDirections)), DIRS.size(),
                  SCATTERS.size(), OCC.size()}));
    if (nvar == 0) return;
    WorkabilityRun run(ndir, DIRS);
    if (!run.lists(variable_name(VARS[0]))) return;
    for (std::size_t v = 0; v < nvar; ++v) {
        const std::string name = variable_name(VARS[v]);
        // Checked before the responses are calculated, so a drift force costs no work and
        // variables ahead of it stay stored.
        if (is_drift_force(name)) {
            MSGPUT("Cannot included drift forces in a workability analysis");
            MSGUSE(0);
            return;
        }
        MSGPUT("Response variable $$$$$$$$ is analysed");
        MSITXT(trim_trailing(name));
        MSGUSE(0);
        if (!run.responses(name)) return;
        const std::vector<float> w = run.shares(LEVELS[v]);
        std::int32_t st = 0;
        // The control record is written once, and only after the first variable's responses
        // succeed, so a first variable that fails leaves no record behind.
        if (v == 0) {
            std::string text(TEXT.substr(0, std::min<std::size_t>(TEXT.size(), 72)));
            text.resize(72, ' ');
            std::vector<float> dirs(DIRS.begin(), DIRS.begin() + ndir), occ(OCC.begin(), OCC.begin() + ndir);
            std::vector<std::string> scatters;
            for (std::int32_t d = 0; d < ndir; ++d) scatters.push_back(response::name_key(SCATTERS[static_cast<std::size_t>(d)]));
            std::int32_t n = ndir;
            RSWACA("PUT", NAME, text, n, dirs, scatters, occ, st);
            if (st != 0) return void(store_failed(NAME));
        }
        RSWADS(NAME, name, LEVELS[v], ndir, w, st);
        if (st != 0) return void(store_failed(NAME));
    }
    // A single variable's combination would only repeat its own shares. The record has room for
    // one level, and the last variable's is given.
    if (nvar > 1) {
        std::int32_t st = 0;
        RSWADS(NAME, kCombined, LEVELS[nvar - 1], ndir, run.combined(), st);
        if (st != 0) return void(store_failed(NAME));
    }
    STATUS = 0;
}
