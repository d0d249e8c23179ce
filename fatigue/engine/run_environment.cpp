// fatigue/engine/run_environment.cpp
//
// TVGENV: the wave environment of a fatigue run, built from the wave directions,
// wave statistics and functions of the model database (PUT, NON) or rebuilt from the
// run's ENV record (GET), and kept in memory for the checks, prints and displays.
// An environment that was built for the same operation, run and model-change count
// is answered from memory. One call is an EnvironmentBuild, whose methods are the
// steps of the build in the order its run() takes them: the run and the cache, the
// sizes (the pre-run check's, or the stored ones) and arrays, the directions and
// their cells (or the stored arrays), the spectrum rows, the spreading pairs and,
// for a run, the checks of the directions and the ENV record.
#include "fatigue/engine/run_environment.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "environment/library/function_table.hpp"
#include "environment/library/spectrum_formulas.hpp"
#include "environment/library/spectrum_soundness.hpp"
#include "environment/library/spreading.hpp"
#include "fatigue/engine/gamma_tables.hpp"
#include "fatigue/engine/pre_run_check.hpp"
#include "fatigue/engine/run_environment_reads.hpp"
#include "numerics/error_package.hpp"
#include "platform/edits/fortran_edits.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/table_definitions.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/variables/named_variables.hpp"

namespace fatigue {

RunEnvironment& run_environment() {
    static RunEnvironment environment;
    return environment;
}

SeaStateTables& sea_state_tables() {
    static SeaStateTables tables;
    return tables;
}

}  // namespace fatigue

namespace {

using namespace fatigue::envread;
using fatigue::Name8;
using fatigue::range;
using fatigue::upto;

constexpr float kToDegrees = 57.295776f;
constexpr float kTwoPi = 6.28318531f;
constexpr float kIsscZeroCrossing = 0.92044175f;

enum Env : std::size_t { kEnvNam, kEnvNsz, kEnvPrd, kEnvAng, kEnvSpr, kEnvSpc, kEnvTzc, kEnvHsc,
                         kEnvKtz, kEnvKdi, kEnvKmw, kEnvHss, kEnvPrs, kEnvWds };
storage::FieldHandles& env_fields() {
    static storage::FieldHandles h{"ENV.NAM", "ENV.NSZ", "ENV.PRD", "ENV.ANG", "ENV.SPR", "ENV.SPC", "ENV.TZC",
                                   "ENV.HSC", "ENV.KTZ", "ENV.KDI", "ENV.KMW", "ENV.HSS", "ENV.PRS", "ENV.WDS"};
    return h;
}
storage::FieldHandles& run_fields() {
    static storage::FieldHandles h{"RUN.NAM"};
    return h;
}

// What a build leaves in the run state, so that a call answered from memory has the
// same effects as a rebuild.
struct StateSnapshot {
    std::array<std::int32_t, 9> sizes{};
    bool SAMEWS = false, EQFREQ = false;
};
StateSnapshot& snapshot() {
    static StateSnapshot s;
    return s;
}
bool& equal_frequency_warned() {
    static bool warned = false;
    return warned;
}

// The gamma tables of the spectrum rows built before, by the row's exponents and
// factor B. The environment is built anew after every change of the wave data (a
// list refill after every ASSIGN), mostly with the rows it had. TVGAMF depends on
// nothing but its arguments, and it returns only when no special-function error
// was raised (in recovery mode 2 every report stops the program or the trapped
// work), so tables held are what it would write again into the cleared slices of a
// row. At most kMaxValues values are held; other frequencies empty the memo.
class GammaRowMemo {
public:
    void tables(std::int32_t nfreq, double l, double n, std::span<const double> frequencies, double b,
                std::span<double> upper, std::span<double> lower, std::span<double> interval) {
        const auto call = [&] {
            TVGAMF(fatigue::kGammaMoments, nfreq, fatigue::kGammaDegrees, 2, l, n, frequencies, b, upper, lower,
                   interval);
        };
        if (I8SAVE(2, 0, false) != 2) return call();
        if (!std::equal(frequencies.begin(), frequencies.end(), frequencies_.begin(), frequencies_.end(),
                        [](double x, double y) { return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y); })) {
            rows_.clear();
            values_ = 0;
            frequencies_.assign(frequencies.begin(), frequencies.end());
        }
        const Key key{std::bit_cast<std::uint64_t>(l), std::bit_cast<std::uint64_t>(n), std::bit_cast<std::uint64_t>(b)};
        const auto held = rows_.find(key);
        std::array<std::span<double>, 3> out{upper, lower, interval};
        if (held != rows_.end()) {
            std::size_t at = 0;
            for (std::span<double> part : out) {
                std::copy_n(held->second.begin() + static_cast<std::ptrdiff_t>(at), part.size(), part.begin());
                at += part.size();
            }
            return;
        }
        call();
        const std::size_t size = upper.size() + lower.size() + interval.size();
        if (values_ + size > kMaxValues) return;
        std::vector<double>& kept = rows_[key];
        kept.reserve(size);
        for (std::span<double> part : out) kept.insert(kept.end(), part.begin(), part.end());
        values_ += size;
    }

private:
    static constexpr std::size_t kMaxValues = std::size_t{1} << 20;
    using Key = std::array<std::uint64_t, 3>;
    std::vector<double> frequencies_;
    std::map<Key, std::vector<double>> rows_;
    std::size_t values_ = 0;
};
GammaRowMemo& gamma_rows() {
    static GammaRowMemo memo;
    return memo;
}

// (Re)allocates the array when it is not allocated with these dimensions.
template <class T, std::size_t R>
bool ensure(fatigue::WorkArray<T, R>& a, const std::array<fatigue::Extent, R>& dims) {
    bool same = a.allocated();
    for (std::size_t d = 0; same && d < R; ++d)
        same = a.lower(d) == dims[d].lower && a.extent(d).count == std::max(dims[d].count, 0);
    if (same) return true;
    return a.allocate(dims);
}
template <class T, std::size_t R>
void fill(fatigue::WorkArray<T, R>& a, const T& v) {
    for (T& x : a.values()) x = v;
}

Name8 name8(std::string_view text) {
    Name8 n;
    n.assign(text);
    return n;
}
std::string str(const Name8& n) { return std::string(n.view()); }

std::string right_adjusted(std::string_view name, std::size_t length) {
    std::string t = trimmed(name);
    const auto first = t.find_first_not_of(' ');
    t = first == std::string::npos ? std::string() : t.substr(first);
    if (t.size() >= length) return t.substr(0, length);
    return std::string(length - t.size(), ' ') + t;
}

// Frequencies of the reference direction: grid, double copy and equality check.
void build_frequencies(const std::vector<float>& omega) {
    auto& env = fatigue::run_environment();
    auto& state = fatigue::run_state();
    const std::int32_t n = state.NFREQ;
    for (std::int32_t j = 1; j <= n; ++j)
        env.TFFreq(j) = j <= static_cast<std::int32_t>(omega.size()) ? omega[static_cast<std::size_t>(j - 1)] : 0.0f;
    const float first = env.TFFreq(1), last = env.TFFreq(n);
    for (std::int32_t j = 1; j <= fatigue::kWaveGridPoints; ++j)
        env.WaveFreq(j) = first + static_cast<float>(j - 1) * (last - first) / 200.0f;
    env.WaveFreq(1) = first;
    env.WaveFreq(fatigue::kWaveGridPoints) = last;
    env.TFFreqD(0) = 0.0;
    for (std::int32_t j = 1; j <= n; ++j) env.TFFreqD(j) = static_cast<double>(env.TFFreq(j));
    std::vector<float> equal;
    for (std::int32_t i = 1; i <= n; ++i)
        for (std::int32_t j = i + 1; j <= n; ++j)
            if (env.TFFreq(i) == env.TFFreq(j)) equal.push_back(env.TFFreq(i));
    state.EQFREQ = !equal.empty();
    if (!state.EQFREQ || equal_frequency_warned()) return;
    equal_frequency_warned() = true;
    MSGPUT(" ");
    MSGUSE(0);
    MSGPUT("*** WARNING ***");
    MSGUSE(1);
    MSGPUT("Two or more wave frequencies are of");
    piece("are equal magnitude.");
    MSGPUT("Number of frequencies =");
    MSGINT(1, n);
    piece(":");
    MSGUSE(0);
    auto six_a_line = [](const std::vector<float>& values) {
        for (std::size_t i = 0; i < values.size(); i += 6) {
            std::string line;
            for (std::size_t k = i; k < std::min(values.size(), i + 6); ++k) {
                if (k > i) line += ' ';
                line += platform::edit_f(static_cast<double>(values[k]), 10, 6);
            }
            MSGPUT(line);
            MSGUSE(0);
        }
    };
    std::vector<float> all(env.TFFreq.values().begin(), env.TFFreq.values().end());
    six_a_line(all);
    MSGPUT("Equal frequencies:");
    MSGUSE(0);
    six_a_line(equal);
}

// The spreading function of a name: the points and power handed to QVMRDR.
struct Spreading {
    std::int32_t points = 1;  // 1 long-crested, 0 cosine power, above 1 user points
    std::int32_t power = 0;
    std::vector<float> angles{0.0f}, weights{1.0f};
    bool cosine = false;
    bool known = true;  // false when the type is not cosine or user
};

std::int32_t nearest(float v) { return static_cast<std::int32_t>(std::lround(v)); }

// Reads a spreading function; missing: nullopt-like (found false).
bool read_spreading(const std::string& name, Spreading& out, std::string& type) {
    auto& fu = fun();
    const std::int32_t rec = find_by_name(fu, kFunNam, name, 8);
    if (rec == 0) return false;
    type = text_of(fu, kFunTyp, rec, 16);
    const std::vector<float> par = reals_of(fu, kFunPar, rec, 3);
    const float p1 = par.empty() ? 0.0f : par[0];
    const std::string t = trimmed(type);
    if (t == "WAV-SPR-COS") {
        out = Spreading{};
        out.points = 0;
        out.power = nearest(p1);
        out.angles.clear();
        out.weights.clear();
        out.cosine = true;
    } else if (t == "WAV-SPR-USER") {
        out = Spreading{};
        const std::int32_t n = std::clamp(nearest(p1), 0, fatigue::kMaxUserSpreadPoints);
        out.angles = dynamic_reals_of(fu, kFunFrq, rec, fatigue::kMaxUserSpreadPoints);
        out.weights = dynamic_reals_of(fu, kFunAmp, rec, fatigue::kMaxUserSpreadPoints);
        const std::int32_t held = static_cast<std::int32_t>(std::min(out.angles.size(), out.weights.size()));
        out.points = std::min(n, held);
        out.angles.resize(static_cast<std::size_t>(out.points));
        out.weights.resize(static_cast<std::size_t>(out.points));
    } else {
        out.known = false;
    }
    return true;
}

// The weights of every direction for the main angle; IERR of QVMRDR.
std::int32_t spread_weights(const Spreading& s, float main_angle, std::span<float> w) {
    auto& env = fatigue::run_environment();
    auto& state = fatigue::run_state();
    std::vector<float> x = s.angles, y = s.weights;
    if (x.empty()) x.push_back(0.0f), y.push_back(0.0f);
    std::int32_t ierr = 0;
    QVMRDR(s.points, s.power, x, y, state.NWDIR, env.DirAngle.values(), main_angle, fatigue::kDirectionTolerance, w,
           ierr);
    return ierr;
}

// The settings an environment is built with, as one text: a change of "UNIT LEN
// FACTOR", "GRAVITY" or "RUN NAME" makes the environment in memory stale.
std::string settings_key() {
    float unit = 0.0f, gravity = 0.0f;
    HXGERC("UNIT LEN FACTOR", unit);
    HXGERC("GRAVITY", gravity);
    std::string run(80, ' ');
    HXGETC("RUN NAME", run);
    char text[64];
    std::snprintf(text, sizeof text, "%a %a ", static_cast<double>(unit), static_cast<double>(gravity));
    return text + run;
}

// The shape of a spectrum row as read from its function.
struct RowShapeData {
    std::string type;
    std::vector<float> par;
    std::string text;
};

// The spreading pair of a cell: the first pair of the cell's direction angle and
// spreading name, added when there is none. The cell before, of this direction and
// spreading, found it already when it matches: no pair before it matched, and pairs
// are only added after it. One search serves the cells of one direction.
class PairSearch {
public:
    // The pair found, 0 when none matches.
    std::int32_t find(fatigue::RunEnvironment& env, std::int32_t npair, std::int32_t d,
                      const std::string& spread) const {
        const auto matches = [&](std::int32_t q) {
            return std::fabs(env.PairAngle(q) - env.DirAngle(d)) < fatigue::kDirectionTolerance &&
                   env.PairSpreadName(q).view() == spread;
        };
        if (last_pair_ > 0 && spread == last_spread_ && matches(last_pair_)) return last_pair_;
        for (std::int32_t q = 1; q <= npair; ++q)
            if (matches(q)) return q;
        return 0;
    }
    // The pair of the cell just placed, found or added.
    void placed(std::int32_t pair, const std::string& spread) {
        last_pair_ = pair;
        last_spread_ = spread;
    }

private:
    std::int32_t last_pair_ = 0;
    std::string last_spread_;
};

// One call of TVGENV: its steps in the order of the build, with what they share as
// members. A step answers false when the call ends there (its status set).
class EnvironmentBuild {
public:
    EnvironmentBuild(std::string_view oper, std::int32_t report, std::int32_t& enverr, std::int32_t& status)
        : op_(oper.substr(0, std::min<std::size_t>(3, oper.size()))), report_((report & 1) != 0), enverr_(enverr),
          status_(status) {}

    void run() {
        find_run();
        if (answer_from_memory()) return;
        env_.valid = false;
        if (op_ == "GET") state_.CURREC = run_rec_;
        if (!size_environment() || !allocate_arrays()) return;
        directions_ = records_of(fw_.table());
        if (op_ == "GET" ? !read_stored_environment() : !read_wave_data()) return;
        if (!build_row_tables() || !read_row_shapes() || !form_row_spectra()) return;
        form_spreading_pairs();
        if (op_ == "PUT") {
            check_direction_spacing();
            cover_main_directions();
            if (!store_environment_record()) return;
        }
        remember();
    }

private:
    // --- Failures -------------------------------------------------------------
    // A fault of the wave data: the environment-error flag and status -1.
    bool wave_fault() {
        enverr_ = 1;
        status_ = -1;
        return false;
    }
    bool memory_failure() {
        MSGPUT("/TVGENV/ ERROR IN MEMORY ALLOCATION");
        MSGPUT(" ");
        MSGUSE(2);
        status_ = -6;
        return false;
    }

    // --- The run and the cache ------------------------------------------------
    // The run's record (the run table of directory 2), the fields of the wave data,
    // and the operation a run without a record or stored environment is built as.
    void find_run() {
        bracket_.switch_to(2);
        auto& rf = run_fields();
        rf.ensure();
        state_.NRUNS = 0;
        if (rf.table() > 0) RQNREC(rf.table(), state_.NRUNS);
        run_name_ = right_adjusted(state_.RUNNAM.view(), 8);
        run_rec_ = rf.table() > 0 ? find_by_name(rf, 0, run_name_, 8) : 0;
        bracket_.switch_to(1);
        fw_.ensure();
        wst().ensure();
        fu_.ensure();
        ef_.ensure();
        if (op_ == "GET" && run_rec_ == 0) op_ = "NON";
        if (op_ == "GET") {
            env_rec_ = find_by_name(ef_, kEnvNam, run_name_, 8);
            if (env_rec_ == 0) op_ = "NON";  // a run without a stored environment is built from the wave data
        }
        cache_run_ = op_ == "GET" ? run_name_ : std::string();
        change_ = storage::model_change_count();
        settings_ = settings_key();
    }

    // A "GET" or "NON" of the environment in memory: the run state it left.
    bool answer_from_memory() {
        if (op_ == "PUT" || !env_.valid || env_.cached_operation != op_ || env_.cached_run != cache_run_ ||
            env_.cached_change != change_ || env_.cached_settings != settings_)
            return false;
        const StateSnapshot& s = snapshot();
        put_counts(s.sizes);
        state_.SAMEWS = s.SAMEWS;
        state_.EQFREQ = s.EQFREQ;
        if (op_ == "GET") state_.CURREC = run_rec_;
        return true;
    }

    void put_counts(const std::array<std::int32_t, 9>& n) {
        state_.NWDIR = n[0];
        state_.NPDIR = n[1];
        state_.NFREQ = n[2];
        state_.NWFREQ = n[3];
        state_.NCELL = n[4];
        state_.NCELLA = n[5];
        state_.NPAIR = n[6];
        state_.NSPROW = n[7];
        state_.MAXCEL = n[8];
    }

    // What the build leaves for a call answered from memory.
    void remember() {
        if (op_ != "GET") state_.NCELLA = state_.NCELL;
        StateSnapshot& s = snapshot();
        s.sizes = environment_counts(state_);
        s.SAMEWS = state_.SAMEWS;
        s.EQFREQ = state_.EQFREQ;
        env_.valid = true;
        env_.cached_operation = op_;
        env_.cached_run = cache_run_;
        env_.cached_change = change_;
        env_.cached_settings = settings_;
        env_.builds += 1;
    }

    // --- Sizes and arrays -----------------------------------------------------
    // The counts of the environment: stored with the run ("GET"), or the pre-run
    // check's.
    bool size_environment() {
        if (op_ == "GET") {
            std::vector<std::int32_t> nsz = integers_of(ef_, kEnvNsz, env_rec_, 9);
            nsz.resize(9, 0);
            std::array<std::int32_t, 9> counts{};
            std::copy(nsz.begin(), nsz.end(), counts.begin());
            put_counts(counts);
            if (!ensure(env_.ProbDirAngle, {range(0, state_.NWDIR)}) ||
                !ensure(env_.ProbDirProb, {range(0, state_.NWDIR)}))
                return memory_failure();
        } else {
            std::int32_t st = 0;
            fatigue::pre_run_check(report_ ? 1 : 0, st, diagrams_, {env_.ProbDirAngle, env_.ProbDirProb});
            if (st != 0) {
                status_ = st;
                if (st == -1) enverr_ = 1;
                return false;
            }
        }
        if (state_.NWDIR == 0 || state_.NFREQ == 0) {
            MSGPUT("TVGENV: No wave data found.");
            MSGUSE(2);
            return wave_fault();
        }
        nwdir_ = state_.NWDIR;
        nfreq_ = state_.NFREQ;
        npair_cap_ = std::max(state_.NPAIR, 1);
        nrow_cap_ = std::max(state_.NSPROW, 1);
        ncell_cap_ = std::max(state_.NCELLA, 1);
        return true;
    }

    // The arrays of the directions, pairs, rows and cells, for the counts.
    bool allocate_arrays() {
        auto& env = env_;
        const std::int32_t nwdir = nwdir_, nfreq = nfreq_;
        const bool ok =
            ensure(env.DirAngle, {upto(nwdir)}) && ensure(env.DirAngleDeg, {upto(nwdir)}) &&
            ensure(env.DirProb, {upto(nwdir)}) && ensure(env.ActiveDirectionIndex, {upto(nwdir)}) &&
            ensure(env.DirStatName, {upto(nwdir)}) && ensure(env.CoverageFaultAngle, {upto(nwdir)}) &&
            ensure(env.SpreadWeights, {upto(nwdir)}) && ensure(env.DirResponseRef, {upto(nfreq), upto(nwdir)}) &&
            ensure(env.DirSpreadMatrix, {upto(nwdir), upto(nwdir)}) && ensure(env.DirCoverage, {upto(5), upto(nwdir)}) &&
            ensure(env.ActiveDirectionNumber, {upto(nwdir)}) && ensure(env.PairAngle, {upto(npair_cap_)}) &&
            ensure(env.PairSpreadName, {upto(npair_cap_)}) && ensure(env.PairWeights, {upto(nwdir), upto(npair_cap_)}) &&
            ensure(env.ScatterHs, {upto(fatigue::kMaxDiagramCells)}) &&
            ensure(env.ScatterPeriod, {upto(fatigue::kMaxDiagramCells)}) &&
            ensure(env.ScatterProb, {upto(fatigue::kMaxDiagramCells)}) &&
            ensure(env.SpreadUserAngle, {upto(fatigue::kMaxUserSpreadPoints)}) &&
            ensure(env.SpreadUserWeight, {upto(fatigue::kMaxUserSpreadPoints)}) &&
            ensure(env.RowPeriod, {upto(nrow_cap_)}) && ensure(env.RowHs, {upto(nrow_cap_)}) &&
            ensure(env.RowShape, {upto(nrow_cap_)}) && ensure(env.CellRow, {upto(ncell_cap_)}) &&
            ensure(env.CellPair, {upto(ncell_cap_)}) && ensure(env.CellDir, {upto(ncell_cap_)}) &&
            ensure(env.CellHs, {upto(ncell_cap_)}) && ensure(env.SeaStateProbability, {upto(ncell_cap_)}) &&
            ensure(env.TFFreq, {upto(nfreq)}) && ensure(env.TFFreqD, {range(0, nfreq)}) &&
            ensure(env.WaveFreq, {upto(fatigue::kWaveGridPoints)});
        if (!ok) return memory_failure();
        fill(env.ActiveDirectionIndex, 0);
        fill(env.ActiveDirectionNumber, 0);
        fill(env.ProbDirAngle, 0.0f);
        fill(env.ProbDirProb, 0.0f);
        fill(env.CoverageFaultAngle, 0.0f);
        fill(env.DirResponseRef, 0);
        fill(env.PairWeights, 0.0f);
        return true;
    }

    // The angle and response references of direction d.
    void read_direction(std::int32_t d, std::int32_t rec) {
        const float angle = real_of(fw_, kFwdAng, rec);
        env_.DirAngle(d) = angle;
        env_.DirAngleDeg(d) = angle * kToDegrees;
        std::vector<std::int32_t> res = integers_of(fw_, kFwdRes, rec, nfreq_);
        for (std::int32_t j = 1; j <= static_cast<std::int32_t>(res.size()); ++j)
            env_.DirResponseRef(j, d) = res[static_cast<std::size_t>(j - 1)];
    }

    // Direction d is the next main direction.
    void add_main_direction(std::int32_t d, std::int32_t k) {
        env_.ActiveDirectionIndex(d) = k;
        env_.ActiveDirectionNumber(k) = d;
        env_.ProbDirAngle(k) = env_.DirAngle(d);
        env_.ProbDirProb(k) = env_.DirProb(d);
    }

    // --- "GET": the stored arrays of the run ----------------------------------
    void copy_reals(std::size_t f, fatigue::WorkArray<float, 1>& a, std::int32_t n) {
        std::vector<float> v = reals_of(ef_, f, env_rec_, n);
        v.resize(static_cast<std::size_t>(n), 0.0f);
        for (std::int32_t i = 1; i <= n; ++i) a(i) = v[static_cast<std::size_t>(i - 1)];
    }
    void copy_ints(std::size_t f, fatigue::WorkArray<std::int32_t, 1>& a, std::int32_t n) {
        std::vector<std::int32_t> v = integers_of(ef_, f, env_rec_, n);
        v.resize(static_cast<std::size_t>(n), 0);
        for (std::int32_t i = 1; i <= n; ++i) a(i) = v[static_cast<std::size_t>(i - 1)];
    }
    void copy_names(std::size_t f, fatigue::WorkArray<Name8, 1>& a, std::int32_t n) {
        std::string buffer(static_cast<std::size_t>(std::max(n, 0)) * 8, ' ');
        std::int32_t nval = 0, ncent = 8;
        if (n > 0 && ef_.has(f))
            RQXCA1(storage::JGET, ef_.table(), env_rec_, ef_.field(f), storage::TextArray{buffer, 8}, n, nval, ncent);
        for (std::int32_t i = 1; i <= n; ++i) a(i) = name8(buffer.substr(static_cast<std::size_t>(i - 1) * 8, 8));
    }

    bool read_stored_environment() {
        auto& env = env_;
        auto& state = state_;
        const std::int32_t nwdir = nwdir_;
        std::vector<float> prd = reals_of(ef_, kEnvPrd, env_rec_, nwdir);
        prd.resize(static_cast<std::size_t>(nwdir), 0.0f);
        for (std::int32_t d = 1; d <= nwdir; ++d) env.DirProb(d) = prd[static_cast<std::size_t>(d - 1)];
        copy_reals(kEnvAng, env.PairAngle, state.NPAIR);
        copy_reals(kEnvTzc, env.RowPeriod, state.NSPROW);
        copy_reals(kEnvHsc, env.RowHs, state.NSPROW);
        copy_reals(kEnvHss, env.CellHs, state.NCELL);
        copy_reals(kEnvPrs, env.SeaStateProbability, state.NCELL);
        copy_ints(kEnvKtz, env.CellRow, state.NCELL);
        copy_ints(kEnvKdi, env.CellPair, state.NCELL);
        copy_ints(kEnvKmw, env.CellDir, state.NCELL);
        copy_names(kEnvSpr, env.PairSpreadName, state.NPAIR);
        copy_names(kEnvSpc, env.RowShape, state.NSPROW);
        copy_names(kEnvWds, env.DirStatName, nwdir);
        if (!stored_cells_sound()) {
            MSGPUT("The stored wave environment of run");
            piece(trimmed(run_name_.substr(std::min(run_name_.find_first_not_of(' '), run_name_.size()))));
            piece("is damaged and cannot be used.");
            MSGUSE(2);
            return wave_fault();
        }
        state.SAMEWS = true;
        std::int32_t k = 0;
        std::string first_name;
        const std::int32_t reference =
            state.REFDIR >= 1 && state.REFDIR <= static_cast<std::int32_t>(directions_.size()) ? state.REFDIR : 1;
        for (std::int32_t d = 1; d <= std::min<std::int32_t>(nwdir, static_cast<std::int32_t>(directions_.size()));
             ++d) {
            const std::int32_t rec = directions_[static_cast<std::size_t>(d - 1)];
            read_direction(d, rec);
            if (fatigue::is_main_direction(env.DirProb(d))) {
                add_main_direction(d, ++k);
                const std::string name = str(env.DirStatName(d));
                if (k == 1) first_name = name;
                else if (name != first_name) state.SAMEWS = false;
            }
            if (d == reference) build_frequencies(direction_frequencies(rec));
        }
        return true;
    }

    // A stored cell must name a row, a pair and a direction of the stored sizes; a
    // damaged record is refused rather than read past its arrays.
    bool stored_cells_sound() {
        auto& env = env_;
        const auto& state = state_;
        bool sound = state.NCELL <= state.NCELLA && state.NWFREQ == fatigue::kWaveGridPoints &&
                     state.NPDIR <= nwdir_ && state.NCELL >= 0 && state.NPAIR >= 0 && state.NSPROW >= 0;
        for (std::int32_t i = 1; sound && i <= state.NCELL; ++i)
            sound = env.CellRow(i) >= 1 && env.CellRow(i) <= state.NSPROW && env.CellPair(i) >= 1 &&
                    env.CellPair(i) <= state.NPAIR && env.CellDir(i) >= 1 && env.CellDir(i) <= nwdir_;
        return sound;
    }

    // --- "PUT" and "NON": the directions, cells, rows and pairs from the wave data
    bool read_wave_data() {
        auto& env = env_;
        auto& state = state_;
        state.NWDIR = static_cast<std::int32_t>(directions_.size());
        if (state.NWDIR == 0) {
            MSGPUT("No frequency wave directions found.");
            piece("Cannot perform a fatigue analysis");
            MSGUSE(2);
            return wave_fault();
        }
        state.NCELL = state.NCELLA = state.NSPROW = state.NPAIR = state.MAXCEL = 0;
        probability_sum_ = 0.0;
        main_count_ = 0;
        state.SAMEWS = true;
        state.COSSPR = state.OTHSPR = false;
        env.RowPeriod(1) = 0.0f;
        env.PairAngle(1) = 0.0f;
        env.RowShape(1) = name8("$NULL");
        env.PairSpreadName(1) = name8("$NULL");
        previous_stat_.clear();
        for (std::int32_t d = 1; d <= nwdir_; ++d)
            if (!read_wave_direction(d, directions_[static_cast<std::size_t>(d - 1)])) return false;
        state.NPDIR = main_count_;
        return op_ != "PUT" || check_probability_sum();
    }

    // Direction d: its frequencies, and when it is a main direction its statistics
    // and their cells.
    bool read_wave_direction(std::int32_t d, std::int32_t rec) {
        auto& env = env_;
        auto& state = state_;
        env.DirProb(d) = 0.0f;
        read_direction(d, rec);
        const float p = real_of(fw_, kFwdPrb, rec);
        const std::vector<float> omega = direction_frequencies(rec);
        const auto count = static_cast<std::int32_t>(omega.size());
        const float degrees = env.DirAngleDeg(d);
        if (d == 1) {
            first_count_ = count;
            build_frequencies(omega);
        } else if (count != first_count_) {
            MSGPUT("Number of wave frequencies must be the");
            piece("same for all wave directions,");
            piece("but is varying,");
            MSGINT(1, count);
            piece("for direction");
            real_piece(degrees, 2);
            piece("degrees and");
            MSGINT(1, first_count_);
            piece("for previous.");
            MSGUSE(2);
            return wave_fault();
        }
        const std::string stat = text_of(fw_, kFwdSta, rec, 8);
        env.DirStatName(d) = name8(stat);
        if (!fatigue::is_main_direction(p)) return true;
        const std::int32_t srec = statistics_of(stat, degrees);
        if (srec == 0) return wave_fault();
        if (main_count_ > 0 && stat != previous_stat_) state.SAMEWS = false;
        previous_stat_ = stat;
        env.DirProb(d) = p;
        add_main_direction(d, ++main_count_);
        probability_sum_ += p;
        return add_cells(d, srec, p, stat);
    }

    // The scatter-diagram record of the statistics that a main direction names; 0
    // (reported when asked) when it names none, a missing one or one of another type.
    std::int32_t statistics_of(const std::string& stat, float degrees) {
        if (is_none(stat)) {
            if (report_) {
                MSGPUT("Wave statistics have not been assigned to");
                piece("wave direction");
                real_piece(degrees, 2);
                piece(". Cannot perform a fatigue analysis.");
                MSGUSE(2);
            }
            return 0;
        }
        auto& ws = wst();
        const std::int32_t srec = find_by_name(ws, kWstNam, stat, 8);
        if (srec == 0) {
            if (report_) {
                MSGPUT("Wave statistics with name");
                piece(trimmed(stat));
                piece("does not exist, but is referred from");
                piece("direction");
                real_piece(degrees, 2);
                piece(". Cannot perform a fatigue analysis.");
                MSGUSE(2);
            }
            return 0;
        }
        const std::string type = text_of(ws, kWstTyp, srec, 16);
        const std::string head = type.substr(0, 4);
        if (head != "SCAT" && head != "HSTP" && head != "ISSC" && head != "ALL-") {
            if (report_) {
                MSGPUT("Wave statistics with name");
                piece(trimmed(stat));
                piece("is referred from direction");
                real_piece(degrees, 7);
                piece("and is type");
                piece(trimmed(type));
                piece("but must be SCATTER for fatigue.");
                MSGPUT("Cannot perform a fatigue analysis.");
                MSGUSE(2);
            }
            return 0;
        }
        return srec;
    }

    // The cells of the scatter diagram srec for main direction d of probability p,
    // each with its spectrum row and spreading pair.
    bool add_cells(std::int32_t d, std::int32_t srec, float p, const std::string& stat) {
        auto& env = env_;
        auto& state = state_;
        const std::vector<float>& hs = diagrams_.reals(kWstHsi, srec, fatigue::kMaxDiagramCells);
        const std::vector<float>& tz = diagrams_.reals(kWstTzi, srec, fatigue::kMaxDiagramCells);
        const std::vector<float>& pr = diagrams_.reals(kWstPrb, srec, fatigue::kMaxDiagramCells);
        const auto n = static_cast<std::int32_t>(std::min({hs.size(), tz.size(), pr.size()}));
        for (std::int32_t c = 1; c <= n; ++c) {
            env.ScatterHs(c) = hs[static_cast<std::size_t>(c - 1)];
            env.ScatterPeriod(c) = tz[static_cast<std::size_t>(c - 1)];
            env.ScatterProb(c) = pr[static_cast<std::size_t>(c - 1)];
        }
        state.MAXCEL = std::max(state.MAXCEL, n);
        float unit_length = 1.0f;
        HXGERC("UNIT LEN FACTOR", unit_length);
        const std::vector<std::string>& spc = diagrams_.texts(kWstSpc, srec, n, 8);
        const std::vector<std::string>& spr = diagrams_.texts(kWstSpr, srec, n, 8);
        const std::string stat_trim = trimmed(stat);
        const bool standard = stat_trim == "ZRV-WW" || stat_trim == "ZRV-NA";
        PairSearch pairs;
        for (std::int32_t c = 1; c <= n; ++c) {
            state.NCELL += 1;
            state.NCELLA = state.NCELL;
            if (state.NCELL > fatigue::kMaxCells) {
                MSGPUT("Total number of seastates when summed");
                piece("over all wave directions is too large.");
                piece("Number must be less than");
                MSGINT(1, fatigue::kMaxCells);
                piece(", or about");
                MSGINT(1, fatigue::kMaxCells / nwdir_);
                piece("seastates in each scatter diagram when");
                MSGINT(1, nwdir_);
                piece("directions.");
                piece("Cannot perform a fatigue analysis.");
                MSGUSE(2);
                return wave_fault();
            }
            const std::string shape =
                c <= static_cast<std::int32_t>(spc.size()) ? spc[static_cast<std::size_t>(c - 1)] : std::string(8, ' ');
            const std::string spread =
                c <= static_cast<std::int32_t>(spr.size()) ? spr[static_cast<std::size_t>(c - 1)] : std::string(8, ' ');
            float h = env.ScatterHs(c);
            if (standard) h *= unit_length;
            const std::int32_t row = row_of(env.ScatterPeriod(c), h, shape);
            if (row == 0) return wave_fault();
            const std::int32_t pair = pair_of(pairs, d, spread);
            if (pair == 0) return wave_fault();
            const std::int32_t i = state.NCELL;
            env.CellRow(i) = row;
            env.CellPair(i) = pair;
            env.CellDir(i) = d;
            env.CellHs(i) = h;
            env.SeaStateProbability(i) = p * env.ScatterProb(c);
        }
        return true;
    }

    // The spectrum row of period t and shape, added (with the cell's height) when
    // there is none; 0 (reported) when the rows are full.
    std::int32_t row_of(float t, float h, const std::string& shape) {
        auto& env = env_;
        auto& state = state_;
        for (std::int32_t r = 1; r <= state.NSPROW; ++r)
            if (std::fabs(t - env.RowPeriod(r)) < 0.001f * t && env.RowShape(r).view() == shape) return r;
        if (state.NSPROW >= env.RowPeriod.extent(0).count) {
            MSGPUT("/TVGENV/ more spectrum rows than the pre-run check counted");
            MSGUSE(2);
            return 0;
        }
        const std::int32_t row = ++state.NSPROW;
        env.RowPeriod(row) = t;
        env.RowHs(row) = h;
        env.RowShape(row) = name8(shape);
        return row;
    }

    // The spreading pair of direction d and the spreading, added when there is none;
    // 0 (reported) when the pairs are full.
    std::int32_t pair_of(PairSearch& pairs, std::int32_t d, const std::string& spread) {
        auto& env = env_;
        auto& state = state_;
        std::int32_t pair = pairs.find(env, state.NPAIR, d, spread);
        if (pair == 0) {
            if (state.NPAIR + 1 > fatigue::kMaxSpreadingPairs) {
                MSGPUT("Total number of wave directions/wave");
                piece("spreading functions too large. Number");
                piece("of different pairs must be less than");
                MSGINT(1, fatigue::kMaxSpreadingPairs);
                piece(". Cannot perform a fatigue analysis.");
                MSGUSE(2);
                return 0;
            }
            if (state.NPAIR >= env.PairAngle.extent(0).count) {
                MSGPUT("/TVGENV/ more spreading pairs than the pre-run check counted");
                MSGUSE(2);
                return 0;
            }
            pair = ++state.NPAIR;
            env.PairAngle(pair) = env.DirAngle(d);
            env.PairSpreadName(pair) = name8(spread);
        }
        pairs.placed(pair, spread);
        return pair;
    }

    // A run's probabilities of the main directions sum to 1.
    bool check_probability_sum() {
        if (probability_sum_ < 0.001) {
            MSGPUT("Sum of wave direction probabilities is zero.");
            MSGPUT("Cannot perform a fatigue analysis.");
            MSGPUT(" ");
            MSGUSE(2);
            return wave_fault();
        }
        if (std::fabs(probability_sum_ - 1.0) > 0.001) {
            MSGPUT("Sum of wave direction probabilities is");
            real_piece(static_cast<float>(probability_sum_), 5);
            piece("usually be 1.000. Apply results with");
            piece("care");
            MSGPUT(" ");
            MSGUSE(1);
        }
        return true;
    }

    // --- The spectrum rows ----------------------------------------------------
    // The cells of each spectrum row, in the tables sized to the rows found.
    bool build_row_tables() {
        auto& env = env_;
        auto& tables = tables_;
        nrow_ = state_.NSPROW;
        ncell_ = state_.NCELL;
        const std::int32_t nrow = nrow_, ncell = ncell_;
        if (nrow > fatigue::kMaxSpectrumRows) {
            MSGPUT("Number of spectrum rows (pairs of period and spectrum shape)");
            MSGINT(1, nrow);
            piece("is too large.");
            piece("Number must not exceed");
            MSGINT(1, fatigue::kMaxSpectrumRows);
            piece(". Cannot perform a fatigue analysis.");
            MSGUSE(2);
            return wave_fault();
        }
        std::vector<std::int32_t> row_count(static_cast<std::size_t>(nrow) + 1, 0);
        for (std::int32_t i = 1; i <= ncell; ++i) {
            const std::int32_t r = env.CellRow(i);
            if (r >= 1 && r <= nrow) ++row_count[static_cast<std::size_t>(r)];
        }
        const std::int32_t widest = nrow > 0 ? *std::max_element(row_count.begin() + 1, row_count.end()) : 0;
        if (widest > fatigue::kMaxCellsPerRow) {
            MSGPUT("Number of sea states of one spectrum row");
            MSGINT(1, widest);
            piece("is too large.");
            piece("Number must not exceed");
            MSGINT(1, fatigue::kMaxCellsPerRow);
            piece(". Cannot perform a fatigue analysis.");
            MSGUSE(2);
            return wave_fault();
        }
        // The spectrum tables hold the rows found, not the pre-run check's bound (a row
        // for every cell), which would make every build clear megabytes nobody reads.
        const std::int32_t rows = std::max(nrow, 1);
        using fatigue::kGammaDegrees;
        using fatigue::kGammaMoments;
        const bool ok = ensure(tables.RowCount, {upto(rows)}) && ensure(tables.RowName, {upto(rows)}) &&
                        ensure(tables.RowCellHs, {upto(rows), upto(std::max(widest, 1))}) &&
                        ensure(tables.RowCells, {upto(rows), upto(std::max(widest, 1))}) &&
                        ensure(tables.CellFunction, {upto(ncell_cap_)}) &&
                        ensure(env.CellSpectrumIndex, {upto(ncell_cap_)}) &&
                        ensure(env.WaveSpectra, {upto(fatigue::kWaveGridPoints), upto(rows)}) &&
                        ensure(env.GamExpL, {upto(rows)}) && ensure(env.GamExpN, {upto(rows)}) &&
                        ensure(env.GamCoefA, {upto(rows)}) && ensure(env.GamCoefB, {upto(rows)}) &&
                        ensure(env.GamTailUpper, {range(0, kGammaMoments), range(0, kGammaDegrees), upto(rows)}) &&
                        ensure(env.GamTailLower, {range(0, kGammaMoments), range(0, kGammaDegrees), upto(rows)}) &&
                        ensure(env.GamInterval, {upto(fatigue::kGammaIntervalRows), upto(nfreq_), upto(rows)});
        if (!ok) return memory_failure();
        fill(tables.RowCount, 0);
        fill(tables.RowName, name8(""));
        fill(tables.RowCellHs, 0.0f);
        fill(tables.RowCells, 0);
        fill(tables.CellFunction, name8(""));
        fill(env.CellSpectrumIndex, 0);
        fill(env.WaveSpectra, 0.0f);
        fill(env.GamTailUpper, 0.0);
        fill(env.GamTailLower, 0.0);
        fill(env.GamInterval, 0.0);
        for (std::int32_t i = 1; i <= ncell; ++i) {
            const std::int32_t r = env.CellRow(i);
            if (r < 1 || r > nrow) continue;
            const std::int32_t w = ++tables.RowCount(r);
            tables.RowCellHs(r, w) = env.CellHs(i);
            tables.RowCells(r, w) = i;
        }
        return true;
    }

    // The shape of each row, read once; Torsethaugen rows take one spectrum per cell
    // height, whose columns are allocated here.
    bool read_row_shapes() {
        shapes_.assign(static_cast<std::size_t>(nrow_) + 1, RowShapeData{});
        std::int32_t hsdp_cells = 0;
        for (std::int32_t r = 1; r <= nrow_; ++r) {
            RowShapeData& s = shapes_[static_cast<std::size_t>(r)];
            const std::string name = str(env_.RowShape(r));
            const std::int32_t rec = find_by_name(fu_, kFunNam, name, 8);
            if (rec == 0) {
                MSGPUT("Wave spectrum shape with name");
                piece(trimmed(name));
                piece("does not exist. Pierson-Moskowitz shape");
                piece("assumed");
                MSGUSE(1);
                s.type = "WAV-SHA-PM";
                continue;
            }
            std::string typ(16, ' '), txt(3 * 72, ' ');
            std::int32_t scl[2] = {0, 0};
            std::int32_t npar = 7, ierr = 0;
            s.par.assign(7, 0.0f);
            QVFUNC("GET", name, typ, txt, scl, npar, s.par, ierr);
            s.type = trimmed(typ);
            s.text = txt;
            if (s.type != "WAV-SHA-TORS") continue;
            // Cells of the row with the same height share one spectrum.
            std::vector<float> heights;
            for (std::int32_t w = 1; w <= tables_.RowCount(r); ++w)
                if (std::find(heights.begin(), heights.end(), tables_.RowCellHs(r, w)) == heights.end())
                    heights.push_back(tables_.RowCellHs(r, w));
            hsdp_cells += static_cast<std::int32_t>(heights.size());
        }
        if (!ensure(env_.CellSpectra, {upto(fatigue::kWaveGridPoints), upto(std::max(hsdp_cells, 1))}))
            return memory_failure();
        fill(env_.CellSpectra, 0.0f);
        return true;
    }

    bool shape_fault(const std::string& name, float period) {
        MSGPUT("Wave spectrum shape");
        piece(trimmed(name));
        piece("gives no spectrum for the sea states of period");
        real_piece(period, 5);
        piece(". Cannot perform a fatigue analysis.");
        MSGUSE(2);
        return wave_fault();
    }

    bool form_row_spectra() {
        for (std::int32_t r = 1; r <= nrow_; ++r)
            if (!form_row_spectrum(r)) return false;
        return true;
    }

    // The ordinates of row r for Hs = 1 on the wave grid, and for the shapes of the
    // gamma form their exponents, factors and gamma tables.
    bool form_row_spectrum(std::int32_t r) {
        auto& env = env_;
        RowShapeData& s = shapes_[static_cast<std::size_t>(r)];
        const float t = env.RowPeriod(r), h = env.RowHs(r);
        const std::string name = str(env.RowShape(r));
        s.par.resize(7, 0.0f);
        const auto& p = s.par;
        env.GamExpL(r) = env.GamExpN(r) = 0.0;
        env.GamCoefA(r) = env.GamCoefB(r) = 0.0;
        constexpr std::int32_t kGrid = fatigue::kWaveGridPoints;
        std::span<float> column = env.WaveSpectra.values().subspan(static_cast<std::size_t>(r - 1) * kGrid, kGrid);
        const std::span<const float> grid = env.WaveFreq.values();
        float hs = 1.0f, period = t, alpha = 0.0f, wp = 0.0f;
        std::int32_t ierr = 0;
        bool gamma_form = false;
        double tz_gamma = t;
        if (s.type == "WAV-SHA-JONSWAP") {
            QVWSPC(2, kGrid, grid, column, hs, period, alpha, wp, 0.0f, p[1], p[2], p[3], 1.0f, ierr);
        } else if (s.type == "WAV-SHA-OCHIHUBB") {
            float hs_out = 0.0f, tz_out = 0.0f;
            QVOCHI(kGrid, grid, 1.0f, t, p[1], h > 0.0f ? p[2] / h : 0.0f, p[3], p[4], hs_out, tz_out, column, ierr);
        } else if (s.type == "WAV-SHA-TORS") {
            if (!form_cell_spectra(r, s)) return false;
        } else if (s.type == "WAV-SHA-GAMMA") {
            QVGSPC(kGrid, grid, 1.0f, t, p[1], p[2], column, ierr);
            env.GamExpL(r) = p[1];
            env.GamExpN(r) = p[2];
            gamma_form = true;
        } else if (s.type == "WAV-SHA-PM") {
            env.GamExpL(r) = 5.0;
            env.GamExpN(r) = 4.0;
            QVWSPC(1, kGrid, grid, column, hs, period, alpha, wp, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, ierr);
            gamma_form = true;
        } else if (s.type == "WAV-SHA-ISSC") {
            env.GamExpL(r) = 5.0;
            env.GamExpN(r) = 4.0;
            QVWSPC(4, kGrid, grid, column, hs, period, alpha, wp, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, ierr);
            tz_gamma = static_cast<double>(kIsscZeroCrossing) * static_cast<double>(t);
            gamma_form = true;
        } else {
            MSGPUT("Unknown spectrum shape type.");
            piece(". Pierson-Moskowitz shape assumed.");
            MSGUSE(2);
            env.GamExpL(r) = 5.0;
            env.GamExpN(r) = 4.0;
            QVWSPC(1, kGrid, grid, column, hs, period, alpha, wp, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, ierr);
            gamma_form = true;
        }
        if (ierr == -1) return shape_fault(name, t);
        if (gamma_form && !gamma_tables_of_row(r, tz_gamma, name)) return false;
        return op_ != "PUT" || row_sound(r, s, name);
    }

    // A run takes a spectrum row only when the environment library's spectrum rule
    // holds for it: the row's shape at its sea state, and the moments that each of its
    // cells' heights stand for at its period (commands refuse such spectra when they
    // are assigned; a model of an earlier build may hold one). A spectrum of zeros
    // would make every damage 0 and the run a pass.
    bool row_sound(std::int32_t r, const RowShapeData& s, const std::string& name) {
        const float t = env_.RowPeriod(r);
        const std::string_view label = s.type == "WAV-SHA-ISSC"                              ? "T1"
                                       : s.type == "WAV-SHA-TORS" || s.type == "WAV-SHA-OCHIHUBB" ? "Tp"
                                                                                                : "Tz";
        if (!gravity_read_) {
            HXGERC("GRAVITY", gravity_);
            gravity_read_ = true;
        }
        const environment::SpectrumShape shape{s.type, s.par, trimmed(s.text.substr(0, std::min<std::size_t>(s.text.size(), 10)))};
        std::vector<std::string> lines = environment::sea_state_fault(shape, env_.RowHs(r), t, label, gravity_);
        for (std::int32_t w = 1; lines.empty() && w <= tables_.RowCount(r); ++w)
            lines = environment::sea_state_moment_fault(tables_.RowCellHs(r, w), t, label);
        if (lines.empty()) return true;
        MSGPUT("Wave spectrum shape");
        piece(trimmed(name));
        piece(",");
        piece(environment::shape_description(shape) + ",");
        piece("gives no spectrum that single precision holds:");
        for (const std::string& line : lines) MSGPUT(line);
        MSGPUT("Cannot perform a fatigue analysis.");
        MSGUSE(2);
        return wave_fault();
    }

    // A Torsethaugen row ("HSDP"): the spectrum of each of its cells for the cell's
    // own height, one column for the cells of one height.
    bool form_cell_spectra(std::int32_t r, const RowShapeData& s) {
        auto& env = env_;
        auto& tables = tables_;
        const float t = env.RowPeriod(r);
        tables.RowName(r) = name8("HSDP");
        if (!gravity_read_) {
            HXGERC("GRAVITY", gravity_);
            gravity_read_ = true;
        }
        constexpr std::int32_t kGrid = fatigue::kWaveGridPoints;
        const std::span<const float> grid = env.WaveFreq.values();
        const std::int32_t code = s.text.substr(0, 10) == "Full      " ? 3 : 5;
        std::vector<std::pair<float, std::int32_t>> done;  // height and column of the row's spectra
        for (std::int32_t w = 1; w <= tables.RowCount(r); ++w) {
            const std::int32_t cell = tables.RowCells(r, w);
            float cell_hs = tables.RowCellHs(r, w), tz = t, a = 0.0f, peak = kTwoPi / t;
            const auto known =
                std::find_if(done.begin(), done.end(), [&](const auto& e) { return e.first == cell_hs; });
            if (known != done.end()) {
                env.CellSpectrumIndex(cell) = known->second;
            } else {
                std::span<float> out =
                    env.CellSpectra.values().subspan(static_cast<std::size_t>(hsdp_column_) * kGrid, kGrid);
                std::int32_t e = 0;
                QVWSPC(code, kGrid, grid, out, cell_hs, tz, a, peak, 0.0f, 0.0f, 0.0f, 0.0f, gravity_, e);
                if (e == -1) return shape_fault(str(env.RowShape(r)), t);
                env.CellSpectrumIndex(cell) = ++hsdp_column_;
                done.emplace_back(cell_hs, hsdp_column_);
            }
            std::string fname(1, 'L');
            fname += std::to_string(nwdir_ + 1);
            fname += '_';
            fname += std::to_string(cell);
            tables.CellFunction(cell) = name8(fname.substr(0, 8));
        }
        return true;
    }

    // The factors and gamma tables of a row of the gamma form, through the memo of
    // the rows built before.
    bool gamma_tables_of_row(std::int32_t r, double tz_gamma, const std::string& name) {
        auto& env = env_;
        double a = 0.0, b = 0.0;
        QVGPAR(tz_gamma, env.GamExpL(r), env.GamExpN(r), a, b);
        if (!(b > 0.0)) return shape_fault(name, env.RowPeriod(r));
        env.GamCoefA(r) = a;
        env.GamCoefB(r) = b;
        using fatigue::kGammaDegrees;
        using fatigue::kGammaMoments;
        const std::size_t tail = static_cast<std::size_t>(kGammaMoments + 1) * (kGammaDegrees + 1);
        const std::size_t interval =
            static_cast<std::size_t>(fatigue::kGammaIntervalRows) * static_cast<std::size_t>(nfreq_);
        const auto at = static_cast<std::size_t>(r - 1);
        gamma_rows().tables(nfreq_, env.GamExpL(r), env.GamExpN(r), env.TFFreqD.values(), b,
                            env.GamTailUpper.values().subspan(at * tail, tail),
                            env.GamTailLower.values().subspan(at * tail, tail),
                            env.GamInterval.values().subspan(at * interval, interval));
        return true;
    }

    // --- The spreading pairs --------------------------------------------------
    // The weights of every direction for each pair; a pair whose function is
    // missing or of an unknown type is long-crested.
    void form_spreading_pairs() {
        auto& env = env_;
        std::vector<float> weights(static_cast<std::size_t>(nwdir_));
        for (std::int32_t q = 1; q <= state_.NPAIR; ++q) {
            Spreading s;
            const std::string name = str(env.PairSpreadName(q));
            if (!is_none(name)) {
                std::string type;
                Spreading read;
                if (!read_spreading(name, read, type)) {
                    MSGPUT("Wave spreading function");
                    piece(trimmed(name));
                    piece("does not exist. Long crested sea assumed");
                    MSGUSE(2);
                } else if (!read.known) {
                    MSGPUT("Unknown spreading function shape type");
                    piece(trimmed(type));
                    piece(". Long crested sea assumed.");
                    MSGUSE(2);
                } else {
                    s = read;
                }
            }
            std::fill(weights.begin(), weights.end(), 0.0f);
            if (spread_weights(s, env.PairAngle(q), weights) != 0) {
                MSGPUT("Error discretising spreading function");
                piece(trimmed(name));
                piece("for wave dir");
                real_piece(env.PairAngle(q) * kToDegrees, 2);
                MSGUSE(1);
            }
            for (std::int32_t f = 1; f <= nwdir_; ++f) env.PairWeights(f, q) = weights[static_cast<std::size_t>(f - 1)];
        }
    }

    // --- "PUT": the checks of a run and its ENV record ------------------------
    // Whether the directions are equally spaced round the circle.
    void check_direction_spacing() {
        auto& env = env_;
        const float tol = fatigue::kDirectionTolerance;
        const std::int32_t nwdir = nwdir_;
        if (nwdir < 2) {
            state_.EQSPAC = true;
            return;
        }
        const float s = std::fabs(env.DirAngle(2) - env.DirAngle(1));
        bool equal = true;
        for (std::int32_t j = 2; j <= nwdir && equal; ++j)
            if (std::fabs(std::fabs(env.DirAngle(j) - env.DirAngle(j - 1)) - s) > tol) equal = false;
        if (equal && std::fabs(kTwoPi - std::fabs(env.DirAngle(nwdir) - env.DirAngle(1)) - s) > tol) equal = false;
        state_.EQSPAC = equal;
    }

    // Cosine coverage and the spreading matrix of each main direction.
    void cover_main_directions() {
        state_.NBADDR = state_.NCOSDR = state_.NSTDIR = 0;
        for (std::int32_t m = 1; m <= nwdir_; ++m) cover_direction(m);
    }

    void cover_direction(std::int32_t m) {
        auto& env = env_;
        auto& state = state_;
        constexpr float kPi = 3.14159265f;
        const float tol = fatigue::kDirectionTolerance;
        const std::int32_t nwdir = nwdir_;
        for (std::int32_t w = 1; w <= 5; ++w) env.DirCoverage(w, m) = 0;
        env.CoverageFaultAngle(m) = 0.0f;
        for (std::int32_t j = 1; j <= nwdir; ++j) {
            float rel = env.DirAngle(j) - env.DirAngle(m);
            if (rel < 0.0f) rel += kTwoPi;
            if (std::fabs(rel - 1.5f * kPi) <= tol) env.DirCoverage(2, m) = 1;
            if (std::fabs(rel - 0.5f * kPi) <= tol) env.DirCoverage(3, m) = 1;
            if (rel >= 1.5f * kPi - tol && rel < kTwoPi) env.DirCoverage(4, m) += 1;
            else if (rel > 0.0f && rel <= 0.5f * kPi + tol) env.DirCoverage(5, m) += 1;
        }
        const std::int32_t rec = directions_[static_cast<std::size_t>(m - 1)];
        const std::string stat = text_of(fw_, kFwdSta, rec, 8);
        const std::int32_t srec = is_none(stat) ? 0 : find_by_name(wst(), kWstNam, stat, 8);
        for (std::int32_t f = 1; f <= nwdir; ++f) env.DirSpreadMatrix(f, m) = srec == 0 ? -1.0f : (f == m ? 1.0f : 0.0f);
        if (srec != 0) {
            state.NSTDIR += 1;
            std::vector<float> weights(static_cast<std::size_t>(nwdir));
            const std::int32_t cells = static_cast<std::int32_t>(diagrams_.reals(kWstTzi, srec, 10000).size());
            const std::vector<std::string>& spr = diagrams_.texts(kWstSpr, srec, cells, 8);
            Spreading previous;
            for (const std::string& name : spr) {
                if (is_none(name)) continue;
                std::string type;
                Spreading read;
                if (!read_spreading(name, read, type)) continue;
                if (read.known) previous = read;
                std::fill(weights.begin(), weights.end(), 0.0f);
                spread_weights(previous, env.DirAngle(m), weights);
                for (std::int32_t f = 1; f <= nwdir; ++f) env.DirSpreadMatrix(f, m) = weights[static_cast<std::size_t>(f - 1)];
                if (read.known && read.cosine) {
                    state.COSSPR = true;
                    state.NCOSDR += 1;
                    env.DirCoverage(1, m) = 1;
                    break;
                }
                state.OTHSPR = true;
            }
        }
        if (env.DirCoverage(1, m) == 1) {
            if (env.DirCoverage(2, m) != 0 && env.DirCoverage(3, m) != 0 && env.DirCoverage(4, m) == env.DirCoverage(5, m)) {
                env.DirCoverage(1, m) = 0;
            } else {
                state.NBADDR += 1;
                env.CoverageFaultAngle(m) = env.DirAngle(m);
            }
        }
    }

    void put_reals(std::int32_t rec, std::size_t f, fatigue::WorkArray<float, 1>& a, std::int32_t n) {
        if (n < 1) return;
        std::int32_t nv = n;
        RQXRA1(storage::JPUT, ef_.table(), rec, ef_.field(f), a.values().first(static_cast<std::size_t>(n)), n, nv);
    }
    void put_ints(std::int32_t rec, std::size_t f, fatigue::WorkArray<std::int32_t, 1>& a, std::int32_t n) {
        if (n < 1) return;
        std::int32_t nv = n;
        RQXIA1(storage::JPUT, ef_.table(), rec, ef_.field(f), a.values().first(static_cast<std::size_t>(n)), n, nv);
    }
    void put_names(std::int32_t rec, std::size_t f, fatigue::WorkArray<Name8, 1>& a, std::int32_t n) {
        if (n < 1) return;
        std::string buffer;
        for (std::int32_t i = 1; i <= n; ++i) buffer += str(a(i));
        std::int32_t nv = n, nc = 8;
        RQXCA1(storage::JPUT, ef_.table(), rec, ef_.field(f), storage::TextArray{buffer, 8}, n, nv, nc);
    }

    // The ENV record of the run (a stale record of the same name is replaced).
    bool store_environment_record() {
        auto& env = env_;
        auto& state = state_;
        if (ef_.table() <= 0) return true;
        const std::int32_t old = find_by_name(ef_, kEnvNam, run_name_, 8);
        if (old > 0) DEDELV(ef_.table(), old);
        const std::int32_t nwdir = nwdir_, npair = state.NPAIR, nrow = nrow_, ncell = ncell_;
        const std::int32_t sizes[12] = {nwdir, npair, npair, nrow, nrow, nrow, ncell, ncell, ncell, ncell, ncell, nwdir};
        const std::int32_t ids[12] = {ef_.field(kEnvPrd), ef_.field(kEnvAng), ef_.field(kEnvSpr), ef_.field(kEnvSpc),
                                      ef_.field(kEnvTzc), ef_.field(kEnvHsc), ef_.field(kEnvKtz), ef_.field(kEnvKdi),
                                      ef_.field(kEnvKmw), ef_.field(kEnvHss), ef_.field(kEnvPrs), ef_.field(kEnvWds)};
        std::int32_t rec = 0, ierr = 0;
        DEVREC(ef_.table(), 12, sizes, ids, rec, ierr);
        if (ierr != 0 || rec <= 0) {
            MSGPUT("TVGENV: RQ database error in creating new record");
            piece("for environmental data. Directory");
            MSGINT(1, 1);
            MSGUSE(2);
            status_ = -1;
            return false;
        }
        state.NCELLA = state.NCELL;
        std::string key = run_name_;
        std::int32_t n8 = 8;
        RQXC1(storage::JPUT, ef_.table(), rec, ef_.field(kEnvNam), key, n8);
        std::array<std::int32_t, 9> nsz = environment_counts(state);
        std::int32_t nval = 9;
        RQXIA1(storage::JPUT, ef_.table(), rec, ef_.field(kEnvNsz), nsz, 9, nval);
        put_reals(rec, kEnvPrd, env.DirProb, nwdir);
        put_reals(rec, kEnvAng, env.PairAngle, npair);
        put_names(rec, kEnvSpr, env.PairSpreadName, npair);
        put_names(rec, kEnvSpc, env.RowShape, nrow);
        put_reals(rec, kEnvTzc, env.RowPeriod, nrow);
        put_reals(rec, kEnvHsc, env.RowHs, nrow);
        put_ints(rec, kEnvKtz, env.CellRow, ncell);
        put_ints(rec, kEnvKdi, env.CellPair, ncell);
        put_ints(rec, kEnvKmw, env.CellDir, ncell);
        put_reals(rec, kEnvHss, env.CellHs, ncell);
        put_reals(rec, kEnvPrs, env.SeaStateProbability, ncell);
        put_names(rec, kEnvWds, env.DirStatName, nwdir);
        return true;
    }

    // --- Members --------------------------------------------------------------
    response::DirectoryBracket bracket_;  // the build works in directory 1; the caller's directory comes back
    std::string op_;                 // "PUT", "GET" or "NON" (a "GET" without a stored environment: "NON")
    const bool report_;
    std::int32_t& enverr_;
    std::int32_t& status_;
    fatigue::RunStateCommon& state_ = fatigue::run_state();
    fatigue::RunEnvironment& env_ = fatigue::run_environment();
    fatigue::SeaStateTables& tables_ = fatigue::sea_state_tables();
    storage::FieldHandles& fw_ = fwd();
    storage::FieldHandles& fu_ = fun();
    storage::FieldHandles& ef_ = env_fields();
    StatisticsReads diagrams_;       // nothing below writes the wave statistics
    std::string run_name_;           // RUNNAM right-adjusted in 8 characters
    std::int32_t run_rec_ = 0, env_rec_ = 0;
    std::string cache_run_, settings_;
    std::uint64_t change_ = 0;
    std::vector<std::int32_t> directions_;  // the FWD records in table order
    std::int32_t nwdir_ = 0, nfreq_ = 0, npair_cap_ = 1, nrow_cap_ = 1, ncell_cap_ = 1;
    std::int32_t nrow_ = 0, ncell_ = 0;
    // The reading of the wave data.
    double probability_sum_ = 0.0;
    std::int32_t main_count_ = 0, first_count_ = -1;
    std::string previous_stat_;
    // The spectrum rows.
    std::vector<RowShapeData> shapes_;
    std::int32_t hsdp_column_ = 0;
    float gravity_ = 9.81f;
    bool gravity_read_ = false;
};

}  // namespace

namespace fatigue {
void reset_run_environment() {
    run_environment() = RunEnvironment{};
    sea_state_tables() = SeaStateTables{};
    snapshot() = StateSnapshot{};
    gamma_rows() = GammaRowMemo{};
    equal_frequency_warned() = false;
}
}  // namespace fatigue

void TVENVP(std::int32_t SWITCH, std::int32_t& STATUS) {
    auto& env = fatigue::run_environment();
    StatisticsReads diagrams;
    fatigue::pre_run_check(SWITCH, STATUS, diagrams, {env.ProbDirAngle, env.ProbDirProb});
}

void TVGENV(std::string_view OPER, std::int32_t REPORT, std::int32_t& ENVERR, std::int32_t& STATUS) {
    STATUS = 0;
    ENVERR = 0;
    EnvironmentBuild(OPER, REPORT, ENVERR, STATUS).run();
}
