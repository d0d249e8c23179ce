// response/statistics/long_term_response.cpp
//
// RSLTRE and RSLTRS: one driver for both, the fit and the table reading being the
// only steps apart.
#include "response/statistics/long_term_response.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "numerics/machine_constants.hpp"
#include "response/statistics/direction_environment.hpp"
#include "response/statistics/long_term_distributions.hpp"
#include "response/statistics/long_term_tables.hpp"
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

// Derives long-term response levels from short-term statistics, direction by direction, and stores
// them per Froude number. After setup, each pass of run calls phase_one, which fills the
// short-term tables for all directions, then phase_two, which turns them into exceedance
// probabilities per level, then store_pass. The order matters: phase_two reads what phase_one
// left, and store_pass reads results_. The tables returned here and the phase times are static
// objects shared by successive runs and reset at the start of each, so a caller sees the state of
// the latest run.
ShortTermResponseTables& long_term_tables() {
    static ShortTermResponseTables tables;
    return tables;
}

namespace {
// The writable access stays inside this unnamed namespace; other code gets the const reference of
// long_term_phase_times.
LongTermPhaseTimes& phase_times() {
    static LongTermPhaseTimes times;
    return times;
}
}  // namespace

const LongTermPhaseTimes& long_term_phase_times() { return phase_times(); }

}  // namespace response

namespace {

using services::trim_trailing;
using namespace response;

// The refusal text in select spells out the number 12, so both must change together.
constexpr std::int32_t kMaxFroudes = 12;
// Bounds the search for a suitable level range in phase_two; the last allowed pass is accepted
// without a further check.
constexpr std::int32_t kMaxLevelPasses = 5;
// Number of levels to which the distribution is fitted. RSLTAL receives the same number for the
// combination of all directions.
constexpr std::int32_t kFitLevels = 10;
// Without a fit the responses are read from the level table itself, which therefore needs far more
// levels than a fit does.
constexpr std::int32_t kTableLevels = 1000;
// Turns a level given as -log10(Q) into ln(Q), the form GETRSP is given.
constexpr float kLn10 = 2.302585f;

// The relative motion and velocity of a slamming point.
constexpr std::string_view kRelativeMotion = "SLAM__RM";
constexpr std::string_view kRelativeVelocity = "SLAM__RV";

// One transfer function as the run reads it.
struct Variable {
    std::string name;
    std::vector<float> directions, froudes;
    std::string type;
    // kind selects the branch of normalisation_factor, while scale multiplies the significant
    // response before it enters the tables. RSTYPE sets both.
    std::int32_t kind = 0;
    float scale = 1.0f;
};

// What phase 2 leaves per direction.
struct DirectionResult {
    // Doubles as the loop counter of phase_two, so it ends as the number of level ranges tried,
    // and it is written to the stored record.
    std::int32_t passes = 0;
    // The switch for the long-term distribution model, 2 for slamming and otherwise taken from the
    // direction's tables.
    std::int32_t iswltd = 1;
    float mean_period = 0.0f;  // 1 / F
    // The first value is the scale of the distribution and the only one carrying the response's
    // unit. It stays zero for a direction without a fit.
    std::array<float, 4> parameters{};
    // levels and probabilities run in parallel, nlev_ entries each once phase_two has succeeded.
    // The levels are normalised; factor_ is applied only when responses are formed.
    std::vector<float> levels;
    std::vector<double> probabilities;
};

// The normalisation of the levels back to the response's unit, by kind.
float normalisation_factor(std::int32_t kind, float rho, float g, float L) {
    // With L = 130, B is 20, so kind 6 gives 338000 rho and kind 7 a further factor of 130. Kind 4
    // with g = 9.81 and L = 100 gives about 31.3.
    const float B = L / 6.5f;
    switch (kind) {
        case 0: return 10000.0f * g;
        case 1: case 8: case 9: return L;
        case 2: case 3: return 1.0f;
        case 4: return std::sqrt(g * L);
        case 5: return g;
        case 6: return rho * B * L * L;
        case 7: return rho * B * L * L * L;
        default: return 1.0f;
    }
}

// The name is supplied right after the first line, so the placeholder $$$$$$$$ has to stand in
// that line and in no later one.
void fail_with(std::initializer_list<std::string_view> lines, std::string_view name, std::int32_t& status) {
    bool first = true;
    for (const std::string_view l : lines) {
        MSGPUT(l);
        if (first) MSITXT(name);
        first = false;
    }
    MSGUSE(2);
    status = -1;
}

// Serves one run: setup appends to exponents_ and fills the cache, and nothing resets them
// afterwards. The request is held by reference and must outlive the object.
class LongTermRun {
public:
    LongTermRun(const LongTermRequest& r, bool fit) : r_(r), fit_(fit), nlev_(fit ? kFitLevels : kTableLevels) {}

    void run(std::int32_t& status);

private:
    bool setup(std::int32_t& status);
    bool select(std::string_view name, Variable& v, std::int32_t& status);
    bool phase_one(float froude, std::int32_t& status);
    bool phase_two(std::int32_t n, float froude, std::int32_t& status);
    bool sea_state(std::int32_t n, std::int32_t cell, float froude, const SpreadingSetup* setup,
                   std::span<float> parstd, float& tz, std::int32_t& status);
    bool store_pass(std::int32_t pass, float froude, std::int32_t& status);
    // False (the refusal reported, what earlier passes stored of the result deleted)
    // when one of the values about to be stored is not finite in single precision.
    bool finite(std::span<const float> values, std::string_view what, std::int32_t& status);
    bool store_fitted(float froude, std::int32_t& status);
    bool store_tables(float froude, std::int32_t& status);
    std::string heading() const;
    bool spreading_for(std::int32_t n, std::string_view spreading, const SpreadingSetup*& setup,
                       std::int32_t& status);
    // Directions are numbered from 1 here, as in the direction environment; results_ is indexed
    // from 0.
    float direction(std::int32_t n) const { return r_.directions[static_cast<std::size_t>(n - 1)]; }
    std::int32_t direction_count() const { return static_cast<std::int32_t>(r_.directions.size()); }

    const LongTermRequest& r_;
    const bool fit_;
    const std::int32_t nlev_;
    ShortTermResponseTables& tables_ = long_term_tables();
    ShortTermInputs inputs_;
    // Holds at least one value after a successful setup, all positive and at most ten. phase_two
    // relies on this when it reads back().
    std::vector<std::int32_t> exponents_;
    Variable motion_, velocity_;  // the variable (motion_) or the two slamming variables
    // Scales applied to the significant motion and velocity. Without slamming only rm_ is used.
    float rm_ = 1.0f, rv_ = 1.0f;
    std::int32_t kind_ = 0;
    float factor_ = 1.0f;
    // Smallest positive normal float, the threshold below which a period or a cycle rate counts as
    // zero.
    float tiny_ = 0.0f;
    // One slot per direction plus a spare one. The slots are overwritten on each Froude number, so
    // store_pass must run before the next pass.
    std::vector<DirectionResult> results_;
    bool stored_ = false;  // the result's control record is stored
    // Set by phase_two for each direction, so the heading speaks for the last direction treated.
    std::string last_spreading_ = "NONE";
    // The spreading set-ups of the current direction, by spreading name.
    std::int32_t setup_direction_ = 0;
    // spreading_for hands out pointers into this vector. They hold until the next set-up is added
    // or the direction changes, so callers use them before asking for another.
    std::vector<std::pair<std::string, SpreadingSetup>> setups_;
    // Speed reduction: the reduced-speed statistics of the current direction's cells.
    std::vector<std::array<float, 2>> reduced_;
    // The transfer functions, spectra and encounter frequencies of the run, read once.
    SeaStateCache cache_;
};

// Loads the lists, type, kind and scale of one transfer function into v. On failure status is -1
// and v may be filled in part, so the caller has to stop.
bool LongTermRun::select(std::string_view name, Variable& v, std::int32_t& status) {
    v.name = name_key(name);
    std::vector<float> dirs(kMaxEntries), froudes(kMaxEntries);
    std::int32_t nd = 0, nf = 0, st = 0;
    RSTRIX(v.name, nd, dirs, nf, froudes, st);
    if (st != 0) return status = -1, false;
    if (nf > kMaxFroudes) {
        fail_with({"Response variable $$$$$$$$ has more than 12 Froude numbers.",
                   "No long term response is created for it"},
                  trim_trailing(v.name), status);
        return false;
    }
    // The buffers were sized to kMaxEntries for RSTRIX; cutting them to nd and nf lets later code
    // take the counts from size().
    dirs.resize(static_cast<std::size_t>(nd));
    froudes.resize(static_cast<std::size_t>(nf));
    v.directions = dirs;
    v.froudes = froudes;
    std::string type(16, ' '), text(3 * 72, ' ');
    std::int32_t cpx = 0;
    float depth = 0.0f;
    RSTRCA("GET", v.name, type, text, cpx, depth, st);
    if (st != 0) return status = -1, false;
    v.type = std::string(trim_trailing(type));
    RSTYPE(v.name, type, r_.rho, r_.gravity, r_.char_length, v.kind, v.scale);
    return true;
}

// Gathers what stays the same for all passes. The levels are checked before a transfer function is
// read, and nothing is stored here, so a refusal at this stage leaves no result to delete.
bool LongTermRun::setup(std::int32_t& status) {
    tiny_ = R1MACH(1);
    keep_environment_spectra(cache_);
    // The tables are shared between runs and would otherwise still hold entries of an earlier one.
    tables_.clear();
    reset_speed_reduction_reports();
    // The probability levels: the leading positive values of L_T_PROBABILITY.
    std::array<std::int32_t, 10> values{};
    std::int32_t n = 0, more = 0;
    HXGEIA("L_T_PROBABILITY", 10, 1, n, values, more);
    if (more < 0) return status = -1, false;
    // Reading stops at the first value that is not positive: 1, 2, 4, 0, 8 gives the three levels
    // 1, 2 and 4. The clamp keeps the index inside the array whatever count comes back.
    for (std::int32_t i = 0; i < std::clamp(n, 0, 10) && values[static_cast<std::size_t>(i)] > 0; ++i)
        exponents_.push_back(values[static_cast<std::size_t>(i)]);
    if (exponents_.empty()) {
        MSGPUT("The setting L_T_PROBABILITY holds no positive probability level.");
        MSGPUT("No long term response is created");
        MSGUSE(2);
        return status = -1, false;
    }
    if (r_.slamming == 1) {
        if (!select(kRelativeMotion, motion_, status) || !select(kRelativeVelocity, velocity_, status)) return false;
        rm_ = motion_.scale;
        rv_ = velocity_.scale;
        // phase_one evaluates both slamming variables with the lists in motion_, so the velocity's
        // directions and Froude numbers are put there and govern the whole run.
        motion_.directions = velocity_.directions;
        motion_.froudes = velocity_.froudes;
        kind_ = 0;
    } else {
        if (!select(r_.name, motion_, status)) return false;
        rm_ = motion_.scale;
        kind_ = motion_.kind;
    }
    const std::string& type = r_.slamming == 1 ? velocity_.type : motion_.type;
    if (type == "DRIFT-FORCE" || type == "MEAN-DRIFT-FORCE") {
        MSGPUT("Cannot create long term response for drift forces");
        MSGUSE(0);
        return false;
    }
    // run reads froudes[0] even with speed reduction, where a single pass is made regardless of
    // the list's length, so an empty list must stop here.
    if (motion_.froudes.empty()) {
        fail_with({"Response variable $$$$$$$$ has no Froude number to analyse.",
                   "No long term response is created for it"},
                  trim_trailing(r_.slamming == 1 ? kRelativeVelocity : std::string_view(motion_.name)), status);
        return false;
    }
    factor_ = normalisation_factor(kind_, r_.rho, r_.gravity, r_.char_length);
    inputs_.ISLAM = r_.slamming == 1 ? 1 : 0;
    inputs_.speed_reduction = r_.speed_reduction == 1 ? 1 : 0;
    inputs_.gravity = r_.gravity;
    inputs_.char_length = r_.char_length;
    inputs_.v_threshold = r_.threshold;
    inputs_.slam_coef = r_.slamming_coefficients;
    inputs_.depths = r_.point_values;
    // The extra slot lets store_fitted form its reference for the all-directions entry, at index
    // ndir, without leaving the vector.
    results_.assign(static_cast<std::size_t>(direction_count() + 1), DirectionResult{});
    return true;
}

// Gives the set-up of a spreading for direction n, building it with RSSPRW on first use. A null
// setup together with a true return means long-crested sea; a failure is a false return with
// status -1.
bool LongTermRun::spreading_for(std::int32_t n, std::string_view spreading, const SpreadingSetup*& setup,
                                std::int32_t& status) {
    setup = nullptr;
    if (trim_trailing(spreading) == "NONE") return true;
    // A set-up is built around the main direction, so those of another direction cannot be reused.
    if (setup_direction_ != n) {
        setups_.clear();
        setup_direction_ = n;
    }
    const std::string key = name_key(spreading);
    for (const auto& [name, s] : setups_)
        if (name == key) return setup = &s, true;
    SpreadingSetup s;
    std::int32_t st = 0;
    RSSPRW(direction(n), static_cast<std::int32_t>(motion_.directions.size()), motion_.directions, key, s, st);
    if (st != 0) return status = -1, false;
    setups_.emplace_back(key, std::move(s));
    setup = &setups_.back().second;
    return true;
}

// Fills the tables with the response per unit Hs and the scaled mean period. Slamming entries are
// indexed by spectrum pair, others by cell, and sea_state must look them up the same way. With
// speed reduction the tables hold the statistics at the first Froude number, and INIRSP still
// receives them.
bool LongTermRun::phase_one(float froude, std::int32_t& status) {
    // Makes the periods dimensionless: with g = 9.81 and L = 98.1 the factor is about 0.316, so a
    // period of 10 becomes 3.16.
    const float time_scale = std::sqrt(r_.gravity / r_.char_length);
    const DirectionEnvironment& env = direction_environment();
    for (std::int32_t n = 1; n <= direction_count(); ++n) {
        const DirectionTables& t = env.at(n);
        // Evaluates one variable in one spectrum and spreading. The result is tested before it is
        // returned, so that a number that is not finite does not reach the shared tables.
        const auto evaluate = [&](std::string_view variable, std::string_view spectrum, std::string_view spreading,
                                  SeaStateResult& result) {
            const SpreadingSetup* setup = nullptr;
            if (!spreading_for(n, spreading, setup, status)) return false;
            SeaStateRequest q;
            q.variable = variable;
            q.main_direction = direction(n);
            q.froude = froude;
            q.directions = motion_.directions;
            q.spectrum = spectrum;
            q.spreading = spreading;
            q.setup = setup;
            q.cache = &cache_;
            std::int32_t st = 0;
            RSSEAS(q, result, st);
            if (st != 0) return status = -1, false;
            char degrees[24];
            std::snprintf(degrees, sizeof degrees, "%g", direction(n));
            const float values[2] = {result.significant, result.mean_period};
            return finite(values, "short term response in a sea state of wave direction " + std::string(degrees),
                          status);
        };
        for (std::int32_t k = 1; k <= t.pairCount; ++k) {
            const std::size_t ki = static_cast<std::size_t>(k - 1);
            const bool hs_dependent = trim_trailing(t.pairSpectrum[ki]) == kHsDependentPair;
            if (r_.slamming == 1) {
                // Slamming keeps one entry per pair, valid for any Hs. A spectrum whose shape
                // changes with Hs has no such common entry.
                if (hs_dependent) {
                    MSGPUT("Long term slamming cannot use the Hs-dependent wave spectrum shape");
                    MSGPUT("of wave direction $$$$$F$$");
                    MSIREA(direction(n));
                    MSGUSE(2);
                    return status = -1, false;
                }
                // Motion and velocity are evaluated in the same spectrum and spreading, since they
                // are stored as one entry describing one sea state.
                SeaStateResult m, v;
                if (!evaluate(kRelativeMotion, t.pairSpectrum[ki], t.directionSpreading, m) ||
                    !evaluate(kRelativeVelocity, t.pairSpectrum[ki], t.directionSpreading, v))
                    return false;
                // The index is the pair number k, not a cell number.
                const std::size_t at = ShortTermResponseTables::at(k, n);
                tables_.SigResponse[at] = rm_ * m.significant;
                tables_.MeanPeriod[at] = time_scale * m.mean_period;
                tables_.SigResponsePrev[at] = tables_.MeanPeriodPrev[at] = 0.0f;
                tables_.SigVelocity[at] = rv_ * v.significant;
                tables_.SigVelocityPrev[at] = 0.0f;
                continue;
            }
            // Cells of one unit spectrum and one spreading share their statistics.
            std::vector<std::pair<std::string, SeaStateResult>> done;
            for (const std::int32_t c : t.pairCells[ki]) {
                const std::size_t ci = static_cast<std::size_t>(c - 1);
                const std::string& spreading = t.cellSpreading[ci];
                SeaStateResult result;
                bool found = false;
                // Cells of an Hs-dependent pair each name their own spectrum, so a matching
                // spreading alone would not make their statistics equal.
                if (!hs_dependent)
                    for (const auto& [s, res] : done)
                        if (s == spreading) {
                            result = res;
                            found = true;
                        }
                if (!found) {
                    if (!evaluate(motion_.name, hs_dependent ? t.cellSpectrum[ci] : t.pairSpectrum[ki], spreading,
                                  result))
                        return false;
                    if (!hs_dependent) done.emplace_back(spreading, result);
                }
                // The index is the cell number here, even when several cells received the same
                // shared result.
                const std::size_t at = ShortTermResponseTables::at(c, n);
                const float hs = t.cellHs[ci];
                tables_.SigResponsePrev[at] = tables_.MeanPeriodPrev[at] = 0.0f;
                // The tables hold the response per unit Hs. An Hs-dependent result already
                // contains the wave height and is divided by it: 6 at Hs 3 becomes 2. A cell with
                // Hs 0 gets 0 instead of a division by zero.
                tables_.SigResponse[at] =
                    hs_dependent ? (hs > 0.0f ? rm_ * result.significant / hs : 0.0f) : rm_ * result.significant;
                tables_.MeanPeriod[at] = time_scale * result.mean_period;
            }
        }
    }
    return true;
}

// Delivers the short-term distribution parameters and the mean period of one cell. With speed
// reduction and no slamming they come from RSSRED through reduced_, otherwise STDPAR derives them
// from the tables of phase_one.
bool LongTermRun::sea_state(std::int32_t n, std::int32_t cell, float froude, const SpreadingSetup* setup,
                            std::span<float> parstd, float& tz, std::int32_t& status) {
    const DirectionTables& t = direction_environment().at(n);
    const std::size_t ci = static_cast<std::size_t>(cell - 1);
    const float hs = t.cellHs[ci];
    if (inputs_.speed_reduction == 1 && r_.slamming == 0) {
        // The reduced-speed statistics of the cell, once per direction.
        std::array<float, 2>& kept = reduced_[ci];
        // A negative period marks a cell not yet evaluated; phase_two sets the mark anew for each
        // direction. Later level passes over the same cell then find the values kept and skip
        // RSSRED.
        if (kept[1] < 0.0f) {
            const std::int32_t pair = t.cellPair[ci];
            const bool hs_dependent =
                trim_trailing(t.pairSpectrum[static_cast<std::size_t>(pair - 1)]) == kHsDependentPair;
            SeaStateRequest q;
            q.variable = motion_.name;
            q.main_direction = direction(n);
            q.froude = froude;
            q.directions = motion_.directions;
            q.spectrum = hs_dependent ? t.cellSpectrum[ci] : t.pairSpectrum[static_cast<std::size_t>(pair - 1)];
            // Must be the direction's spreading, because the set-up passed in was built for that
            // one in phase_two.
            q.spreading = t.directionSpreading;
            q.setup = setup;
            q.cache = &cache_;
            SeaStateResult result;
            std::int32_t st = 0;
            RSSRED(q, hs, motion_.froudes, static_cast<std::int32_t>(motion_.froudes.size()), result, st);
            if (st != 0) return status = -1, false;
            const float rs = hs_dependent ? (hs > 0.0f ? result.significant / hs : 0.0f) : result.significant;
            // The wave height is multiplied back, the length scaled out and the result divided by
            // 2 sqrt(2). A response of 2 per unit Hs with rm_ = 1, Hs = 3 and L = 100 gives 6 /
            // 100 / 2.828427, about 0.0212.
            kept = {rm_ * rs * hs / r_.char_length / 2.828427f, result.mean_period};
        }
        parstd[0] = kept[0];
        parstd[1] = kept[1];
        parstd[2] = 0.0f;
        tz = kept[1];
        return true;
    }
    // Follows the indexing of phase_one: the pair number for slamming, the cell number otherwise.
    const std::int32_t entry = r_.slamming == 1 ? t.cellPair[ci] : cell;
    const std::int32_t iswstd = r_.slamming == 1 ? 2 : t.modelIntegers[2];
    STDPAR(tables_, inputs_, n, entry, iswstd, hs, parstd, tz);
    return true;
}

// Builds the long-term exceedance probabilities of direction n by summing the cells at each level,
// and repeats with another level range while CHCKPR asks for it. With fit_ set, the distribution
// is then fitted to the accepted table. On success levels and probabilities have nlev_ entries,
// also for a direction without any response.
bool LongTermRun::phase_two(std::int32_t n, float froude, std::int32_t& status) {
    const DirectionTables& t = direction_environment().at(n);
    DirectionResult& d = results_[static_cast<std::size_t>(n - 1)];
    // Clears what the previous Froude number left, so that a return before the fit shows zero
    // parameters.
    d = DirectionResult{};
    const bool slamming = r_.slamming == 1;
    const std::int32_t iswstd = slamming ? 2 : t.modelIntegers[2];
    const std::int32_t iswltd = slamming ? 2 : t.modelIntegers[1];
    d.iswltd = iswltd;
    // The last level of the setting is used, not the largest, so the order in which the levels are
    // given matters.
    const std::int32_t kmax = exponents_.back();
    // Probability band that the level table should reach. With a last level of 8 it is 1e-8 down
    // to 1e-10, and for slamming 1e-6 down to 1e-7.
    float pmax = static_cast<float>(std::pow(10.0, -kmax) * (slamming ? 100.0 : 1.0));
    // Reached for slamming with a last level of 1 or 2, where the factor 100 gives 10 or 1. The
    // band then becomes 0.1 down to 0.01.
    if (pmax >= 1.0f) pmax = 0.1f;
    const float pmin = pmax / (slamming ? 10.0f : 100.0f);
    last_spreading_ = t.directionSpreading;
    if (r_.speed_reduction == 1) {
        MSGPUT("Speed Reduction is inferred. Wave direction: $$$$F$$$");
    } else {
        MSGPUT("Forward speed $$$F$$$$ and wave direction $$$$F$$$");
        MSIREA(froude);
    }
    MSIREA(direction(n));
    MSGUSE(0);
    // A direction without sea states (one that never occurs) keeps zero parameters.
    if (t.cellCount == 0) {
        d.passes = 1;
        d.iswltd = slamming ? 2 : 1;
        // Full-length zero lists let the storing code read this direction like the others. Its
        // mean period stays 0.
        d.levels.assign(static_cast<std::size_t>(nlev_), 0.0f);
        d.probabilities.assign(static_cast<std::size_t>(nlev_), 0.0);
        return true;
    }
    const SpreadingSetup* setup = nullptr;
    if (inputs_.speed_reduction == 1 && !slamming) {
        if (!spreading_for(n, t.directionSpreading, setup, status)) return false;
        // The period -1 marks each cell as not yet evaluated, which is what sea_state tests.
        reduced_.assign(static_cast<std::size_t>(t.cellCount), {0.0f, -1.0f});
    }
    const std::size_t nl = static_cast<std::size_t>(nlev_);
    std::vector<float> levels(nl);
    std::vector<double> sums(nl);
    // The cells' probabilities: a scatter diagram's own, or a parametric model's (PRSEAS).
    const std::vector<float> probability = cell_probabilities(n, r_.char_length);
    // Lives outside the loop because it carries the correction: CHCKPR adjusts it and the next
    // INIRSP spreads the levels accordingly.
    float range = 1.0f;
    std::array<float, 3> parstd{};
    for (d.passes = 1;; ++d.passes) {
        // A new range means new levels, so sums of the previous pass cannot be kept.
        std::fill(sums.begin(), sums.end(), 0.0);
        double F = 0.0;
        std::int32_t st = 0;
        INIRSP(tables_, inputs_, n, iswstd, nlev_, t.maxHs, range, levels, st);
        if (st < 0) return status = -1, false;
        for (std::int32_t g = 1; g <= t.cellCount; ++g) {
            const float p = probability[static_cast<std::size_t>(g - 1)];
            float tz = 0.0f;
            if (!sea_state(n, g, froude, setup, parstd, tz, status)) return false;
            // Written as a negated comparison so that a NaN period is passed over too. It also
            // keeps the division by tz below from overflowing.
            if (!(tz > tiny_)) continue;
            // Weighting by p / tz counts response cycles, not time. Two cells with p = 0.5 and
            // periods 5 and 10 weigh 0.1 and 0.05. With exceedances 0.03 and 0.06 the sum 0.006
            // over F = 0.15 gives 0.04, and the mean period 1 / F is about 6.67.
            const float weight = p / tz;
            bool skip = false;
            for (std::size_t k = 0; k < nl; ++k) {
                // Negative returns are codes, not probabilities. Below -4 the whole run ends,
                // below -1 the cell's remaining levels are dropped and it does not count in F, and
                // from -1 up to 0 just this level is passed over.
                const float q = CDFSTD(levels[k], parstd, iswstd);
                if (q < -4.0f) return status = -1, false;
                if (q < -1.0f) {
                    skip = true;
                    break;
                }
                if (q < 0.0f) continue;
                sums[k] += static_cast<double>(q * weight);
            }
            if (!skip) F += static_cast<double>(p) / static_cast<double>(tz);
        }
        // No cell contributed cycles, so dividing by F is impossible. The direction gets zero
        // levels and returns before the fit, which would have nothing to work on.
        if (!(static_cast<float>(F) > tiny_)) {
            d.levels.assign(nl, 0.0f);
            d.probabilities.assign(nl, 0.0);
            d.passes = std::min(d.passes, kMaxLevelPasses);
            return true;
        }
        for (double& s : sums) s /= F;
        const float xlimit = slamming ? parstd[1] : 0.0f;
        d.mean_period = static_cast<float>(1.0 / F);
        // Saved before the range is checked, so the last allowed pass leaves a usable table even
        // if its range would have been refused.
        d.levels = levels;
        d.probabilities = sums;
        if (d.passes >= kMaxLevelPasses) break;
        bool redo = false;
        CHCKPR(levels, sums, nlev_, xlimit, iswltd, pmin, pmax, range, redo, st);
        if (st < 0) return status = -1, false;
        if (!redo) break;
    }
    if (!fit_) return true;
    const float xlimit = slamming ? parstd[1] : 0.0f;
    // The fit sees only the last accepted table, after the level range has settled.
    FITLTD(d.levels, d.probabilities, nlev_, xlimit, iswltd, d.parameters);
    // A fit that failed leaves no scale: no level may be read from it.
    if (!(d.parameters[0] > 0.0f)) {
        MSGPUT("The Weibull fit of wave direction $$$$$F$$ has failed.");
        MSIREA(direction(n));
        MSGPUT("No long term response is stored for this pass");
        MSGUSE(2);
        return status = -1, false;
    }
    return true;
}

// Composes the first text line of the stored result. With a fit the name part is brought to 33
// characters, so the remark on the sea starts in column 34; without a fit it follows the trimmed
// name directly.
std::string LongTermRun::heading() const {
    const bool slamming = r_.slamming == 1;
    std::string h = slamming ? "Long term slamming in: " : "Long term response for: ";
    if (fit_) {
        h += name_key(r_.name);
        h.resize(33, ' ');
    } else {
        h += trim_trailing(r_.name);
        h += ' ';
    }
    h += trim_trailing(last_spreading_) != "NONE" ? "using short crested sea" : "using long crested sea";
    return h;
}

// Stores one record per direction, computed from the fitted parameters, and one for all directions
// combined where that is possible. The combination takes the last row of rows, which is why the
// arrays are one longer than the list of directions.
bool LongTermRun::store_fitted(float froude, std::int32_t& status) {
    const std::int32_t ndir = direction_count();
    const std::size_t K = exponents_.size();
    const DirectionEnvironment& env = direction_environment();
    std::vector<float> rows(static_cast<std::size_t>(ndir + 1) * 4, 0.0f), periods(static_cast<std::size_t>(ndir + 1)),
        probabilities(static_cast<std::size_t>(ndir));
    std::vector<std::int32_t> kinds(static_cast<std::size_t>(ndir + 1));
    float top = 0.0f;
    for (std::int32_t k = 0; k < ndir; ++k) {
        const DirectionResult& d = results_[static_cast<std::size_t>(k)];
        std::copy(d.parameters.begin(), d.parameters.end(), rows.begin() + 4 * k);
        periods[static_cast<std::size_t>(k)] = d.mean_period;
        probabilities[static_cast<std::size_t>(k)] = env.at(k + 1).directionProbability;
        kinds[static_cast<std::size_t>(k)] = d.iswltd;
        // The highest level reached in any direction. It is handed to RSLTAL so that the combined
        // fit can cover the range of all of them.
        if (!d.levels.empty()) top = std::max(top, d.levels.back());
    }
    std::int32_t entries = ndir;
    // A combination makes sense only when the direction probabilities describe the whole
    // environment. Otherwise entries stays at ndir and no combined record is written.
    if (env.probabilitiesComplete == 1) {
        std::int32_t iswltd = r_.slamming == 1 ? 2 : results_.front().iswltd;
        float tall = 0.0f;
        std::array<float, 4> all{};
        RSLTAL(rows, periods, probabilities, ndir, top, kFitLevels, iswltd, iswltd, all, tall);
        // Without a usable combined period the extra row stays unused and only the directions are
        // stored.
        if (tall > tiny_) {
            std::copy(all.begin(), all.end(), rows.begin() + 4 * ndir);
            periods[static_cast<std::size_t>(ndir)] = tall;
            kinds[static_cast<std::size_t>(ndir)] = iswltd;
            entries = ndir + 1;
        }
    }
    std::vector<float> lnq(K), axis(K);
    for (std::size_t j = 0; j < K; ++j) {
        axis[j] = static_cast<float>(exponents_[j]);
        // A level of 8 becomes ln(Q) of about -18.42.
        lnq[j] = -axis[j] * kLn10;
    }
    // Ten places are reserved per entry however many levels are in use, so entry k starts at 10 k.
    // This fits because exponents_ holds at most ten values.
    std::vector<float> responses(static_cast<std::size_t>(entries) * 10, 0.0f);
    GETRSP(rows, periods, entries, lnq, static_cast<std::int32_t>(K), 1, kinds, factor_, responses);
    for (std::int32_t k = 0; k < entries; ++k) {
        const bool all = k == ndir;
        const DirectionResult& d = results_[static_cast<std::size_t>(k)];
        const float* p = rows.data() + 4 * k;
        // The layouts differ: nine values for a direction, ending in its model switch, and eight
        // for the combination, with zeros in place of probability and pass count. Only the scale
        // p[0] is multiplied by factor_, since the other parameters are stored as fitted.
        std::vector<float> record;
        if (all)
            record = {factor_, 0.0f, 0.0f, periods[static_cast<std::size_t>(k)], p[0] * factor_, p[1], p[2], p[3]};
        else
            record = {factor_, probabilities[static_cast<std::size_t>(k)], float(d.passes), d.mean_period,
                      p[0] * factor_, p[1], p[2], p[3], float(d.iswltd)};
        std::int32_t nprob = static_cast<std::int32_t>(K), npar = static_cast<std::int32_t>(record.size()), st = 0;
        const std::span<const float> levels = std::span<const float>(responses).subspan(static_cast<std::size_t>(k) * 10, K);
        if (!finite(record, "stored record", status) || !finite(levels, "list of response levels", status)) return false;
        // The direction 361 identifies the combined entry and cannot be confused with a heading of
        // 0 to 360 degrees.
        RSLTDS(r_.name, all ? 361.0f : direction(k + 1), froude, nprob, axis, levels, npar, record, st);
        if (st != 0) return status = -1, false;
    }
    return true;
}

// Stores responses taken from the level tables, for the probability levels and for the return
// periods. Each direction is written first while its row is copied into level_rows and exp_rows;
// the combination of all directions then works on these rows together.
bool LongTermRun::store_tables(float froude, std::int32_t& status) {
    const std::int32_t ndir = direction_count();
    const std::size_t K = exponents_.size();
    const DirectionEnvironment& env = direction_environment();
    // The return periods: the leading positive values of RETURN PERIOD, at most K.
    std::array<float, 5> periods{};
    std::int32_t n = 0, more = 0;
    HXGERA("RETURN PERIOD", 5, 1, n, periods, more);
    std::vector<float> returns;
    for (std::int32_t i = 0; i < std::clamp(n, 0, 5) && periods[static_cast<std::size_t>(i)] > 0.0f; ++i)
        returns.push_back(periods[static_cast<std::size_t>(i)]);
    // In the combination each return period takes the place of one probability level in targets,
    // so there can be no more of them than K.
    if (returns.size() > K) returns.resize(K);
    const std::size_t nl = static_cast<std::size_t>(nlev_);
    // Row k starts at k * nl. The extra row at ndir receives the output of RSLTCB.
    std::vector<float> level_rows(static_cast<std::size_t>(ndir + 1) * nl, 0.0f), exp_rows(level_rows.size(), 0.0f);
    std::vector<float> means(static_cast<std::size_t>(ndir)), probabilities(static_cast<std::size_t>(ndir));
    float top = 0.0f;
    for (std::int32_t k = 0; k < ndir; ++k) {
        const DirectionResult& d = results_[static_cast<std::size_t>(k)];
        std::vector<float> levels = d.levels, q(nl, 0.0f);
        // Guarantees nl values, so the copy below cannot run past the end of a shorter list.
        levels.resize(nl, 0.0f);
        for (std::size_t i = 0; i < nl && i < d.probabilities.size(); ++i) q[i] = static_cast<float>(d.probabilities[i]);
        for (std::size_t i = 0; i < nl; ++i) {
            level_rows[static_cast<std::size_t>(k) * nl + i] = levels[i];
            // Stores -log10(Q): 1e-3 becomes 3. A probability of zero has no logarithm and is
            // entered as 0.
            exp_rows[static_cast<std::size_t>(k) * nl + i] = q[i] > 0.0f ? std::log(q[i]) / -2.3025851f : 0.0f;
        }
        if (!d.levels.empty()) top = std::max(top, d.levels.back());
        means[static_cast<std::size_t>(k)] = d.mean_period;
        probabilities[static_cast<std::size_t>(k)] = env.at(k + 1).directionProbability;
        std::vector<float> axis, responses;
        std::int32_t st = 0;
        direction_responses_without_fit(levels, q, d.mean_period, factor_, exponents_, returns, axis, responses, st);
        if (st != 0) return status = -1, false;
        // The four parameter places stay zero because nothing was fitted, but the record keeps the
        // same nine positions as in store_fitted.
        const std::vector<float> record = {factor_, probabilities[static_cast<std::size_t>(k)], float(d.passes),
                                           d.mean_period, 0.0f, 0.0f, 0.0f, 0.0f, float(d.iswltd)};
        std::int32_t nprob = static_cast<std::int32_t>(axis.size()), npar = 9;
        if (!finite(record, "stored record", status) || !finite(responses, "list of response levels", status))
            return false;
        RSLTDS(r_.name, direction(k + 1), froude, nprob, axis, responses, npar, record, st);
        if (st != 0) return status = -1, false;
    }
    if (env.probabilitiesComplete != 1) return true;
    // All directions: the combination reads at most five levels a call.
    std::vector<float> axis, responses(K + returns.size(), 0.0f);
    for (const std::int32_t e : exponents_) axis.push_back(static_cast<float>(e));
    axis.insert(axis.end(), returns.begin(), returns.end());
    float tall = 0.0f;
    // Seven levels are handled as a call for five followed by one for two.
    for (std::size_t first = 0; first < K; first += 5) {
        const std::size_t m = std::min<std::size_t>(5, K - first);
        std::vector<float> targets(m, 0.0f);
        std::int32_t st = 0;
        // The return periods need the combined mean period: a first call gives it.
        RSLTCB(level_rows, exp_rows, means, probabilities, ndir, top, nlev_,
               std::span<const std::int32_t>(exponents_).subspan(first, m), targets, static_cast<std::int32_t>(m),
               tall, st);
        if (st != 0) return status = -1, false;
        for (std::size_t j = 0; j < m; ++j) {
            // The answers to the probability levels stand at the start of the extra row and must
            // be taken now, before the second call works on the same rows.
            responses[first + j] = level_rows[static_cast<std::size_t>(ndir) * nl + j] * factor_;
            // The target is the level exceeded once in the return period: a mean period of 10
            // seconds and 20 years give about 6.3e7 cycles, hence a target of about 7.80. Without
            // a positive period the target stays 0.
            if (first + j < returns.size() && tall > 0.0f)
                targets[j] = static_cast<float>(
                    -std::log10(double(tall) / (double(returns[first + j]) * double(kSecondsPerYear))));
        }
        // The second call is needed only when this block of five still covers a return period.
        if (first < returns.size() && tall > 0.0f) {
            RSLTCB(level_rows, exp_rows, means, probabilities, ndir, top, nlev_,
                   std::span<const std::int32_t>(exponents_).subspan(first, m), targets,
                   static_cast<std::int32_t>(m), tall, st);
            if (st != 0) return status = -1, false;
            // The answers to targets start five places into the extra row, behind those for the
            // probability levels.
            for (std::size_t j = 0; j < m && first + j < returns.size(); ++j)
                responses[K + first + j] = level_rows[static_cast<std::size_t>(ndir) * nl + 5 + j] * factor_;
        }
    }
    const std::vector<float> record = {factor_, 0.0f, 0.0f, tall, 0.0f, 0.0f, 0.0f, 0.0f};
    std::int32_t nprob = static_cast<std::int32_t>(axis.size()), npar = 8, st = 0;
    if (!finite(record, "stored record", status) || !finite(responses, "list of response levels", status))
        return false;
    RSLTDS(r_.name, 361.0f, froude, nprob, axis, responses, npar, record, st);
    if (st != 0) return status = -1, false;
    return true;
}

// Finds the first value that is infinite or NaN and names it in the message. An empty list passes.
// Callers return at once on false, since status is already -1 and the result may be gone.
bool LongTermRun::finite(std::span<const float> values, std::string_view what, std::int32_t& status) {
    const auto wrong = std::find_if(values.begin(), values.end(), [](float v) { return !std::isfinite(v); });
    if (wrong == values.end()) return true;
    MSGPUT(std::string(r_.slamming == 1 ? "Long term slamming in " : "Long term response for ") +
           std::string(trim_trailing(r_.name)) + " is not stored:");
    MSGPUT("its " + std::string(what) + " holds " + not_finite_text(*wrong) + ",");
    MSGPUT("a number that is not finite in single precision.");
    MSGUSE(2);
    if (stored_) {
        std::int32_t st = 0;
        // The class name must match the type under which store_pass wrote the control record.
        RSDELF(r_.slamming == 1 ? "SLAMMING" : "RESPONSE", r_.name, st);
    }
    status = -1;
    return false;
}

// Checks the results of all directions before writing any of them, so a bad value in the last
// direction stops the pass before the first is stored.
bool LongTermRun::store_pass(std::int32_t pass, float froude, std::int32_t& status) {
    for (std::int32_t k = 0; k < direction_count(); ++k) {
        const DirectionResult& d = results_[static_cast<std::size_t>(k)];
        // The probabilities are tested as floats, the precision in which they are stored, because
        // a conversion from double can itself leave the finite range.
        const std::vector<float> q(d.probabilities.begin(), d.probabilities.end());
        char degrees[24];
        std::snprintf(degrees, sizeof degrees, "%g", direction(k + 1));
        const std::string of = " of wave direction " + std::string(degrees);
        const float period[1] = {d.mean_period};
        if (!finite(d.levels, "list of levels" + of, status) || !finite(q, "list of probabilities" + of, status) ||
            !finite(d.parameters, "distribution" + of, status) || !finite(period, "mean period" + of, status))
            return false;
    }
    // One control record serves all Froude numbers; later passes only add their entries to it.
    if (pass == 1) {
        std::string type = r_.slamming == 1 ? "SLAMMING" : "RESPONSE";
        type.resize(16, ' ');
        std::string text(3 * 72, ' ');
        const std::string h = heading();
        // The text is three lines of 72 characters: the heading at 0, the axis name at 72 and the
        // response title at 144. A longer heading is cut so that it does not run into the second
        // line.
        text.replace(0, std::min<std::size_t>(72, h.size()), h.substr(0, 72));
        text.replace(72, 7, "-Log(Q)");
        text.replace(144, 18, "Long term response");
        std::int32_t st = 0;
        RSLTCA("PUT", r_.name, type, text, st);
        if (st != 0) return status = -1, false;
        // From here on finite has something to delete if a later value is refused.
        stored_ = true;
    }
    const float stored = r_.speed_reduction == 1 ? 0.0f : froude;
    return fit_ ? store_fitted(stored, status) : store_tables(stored, status);
}

// Carries the passes through in order and stops at the first step that returns false. The times
// are added after a step has finished, so after a failure they cover completed steps only.
void LongTermRun::run(std::int32_t& status) {
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double>(b - a).count();
    };
    LongTermPhaseTimes& times = phase_times();
    times = LongTermPhaseTimes{};
    status = 0;
    if (!setup(status)) return;
    // With speed reduction the speed is found per sea state, so a single pass is made whatever the
    // number of Froude numbers.
    const std::int32_t passes = r_.speed_reduction == 1 ? 1 : static_cast<std::int32_t>(motion_.froudes.size());
    for (std::int32_t pass = 1; pass <= passes; ++pass) {
        const float froude = motion_.froudes[static_cast<std::size_t>(pass - 1)];
        const Clock::time_point start = Clock::now();
        if (!phase_one(froude, status)) return;
        const Clock::time_point middle = Clock::now();
        times.short_term += seconds(start, middle);
        for (std::int32_t n = 1; n <= direction_count(); ++n)
            if (!phase_two(n, froude, status)) return;
        if (!store_pass(pass, froude, status)) return;
        times.levels += seconds(middle, Clock::now());
    }
}

}  // namespace

// The temporary object lives until run returns, and REQUEST outlives it, as the stored reference
// requires.
void RSLTRE(const response::LongTermRequest& REQUEST, std::int32_t& STATUS) {
    LongTermRun(REQUEST, true).run(STATUS);
}

// Takes the same path without the distribution fit, using 1000 levels in place of 10 and ending in
// store_tables.
void RSLTRS(const response::LongTermRequest& REQUEST, std::int32_t& STATUS) {
    LongTermRun(REQUEST, false).run(STATUS);
}
