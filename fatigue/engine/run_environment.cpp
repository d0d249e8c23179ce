// fatigue/engine/run_environment.cpp
//
// TVGENV: the wave environment of a fatigue run, built from the wave directions,
// wave statistics and functions of the model database (PUT, NON) or rebuilt from the
// run's ENV record (GET), and kept in memory for the checks, prints and displays.
// An environment that was built for the same operation, run and model-change count
// is answered from memory.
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

void memory_failure(std::int32_t& status) {
    MSGPUT("/TVGENV/ ERROR IN MEMORY ALLOCATION");
    MSGPUT(" ");
    MSGUSE(2);
    status = -6;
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

// A fault of the wave data: the environment-error flag and status -1.
void wave_fault(std::int32_t& enverr, std::int32_t& status) {
    enverr = 1;
    status = -1;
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

struct RowShapeData {
    std::string type;
    std::vector<float> par;
    std::string text;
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

void TVGENV(std::string_view OPER, std::int32_t REPORT, std::int32_t& ENVERR, std::int32_t& STATUS) {
    using namespace fatigue;
    STATUS = 0;
    ENVERR = 0;
    auto& state = run_state();
    auto& env = run_environment();
    auto& tables = sea_state_tables();
    std::string op(OPER.substr(0, std::min<std::size_t>(3, OPER.size())));
    const bool report = (REPORT & 1) != 0;

    response::DirectoryBracket bracket;
    bracket.switch_to(2);
    auto& rf = run_fields();
    rf.ensure();
    state.NRUNS = 0;
    if (rf.table() > 0) RQNREC(rf.table(), state.NRUNS);
    const std::string run_name = right_adjusted(state.RUNNAM.view(), 8);
    const std::int32_t run_rec = rf.table() > 0 ? find_by_name(rf, 0, run_name, 8) : 0;
    bracket.switch_to(1);
    auto& fw = fwd();
    auto& fu = fun();
    auto& ef = env_fields();
    fw.ensure();
    wst().ensure();
    fu.ensure();
    ef.ensure();

    StatisticsReads diagrams;  // nothing below writes the wave statistics
    if (op == "GET" && run_rec == 0) op = "NON";
    std::int32_t env_rec = 0;
    if (op == "GET") {
        env_rec = find_by_name(ef, kEnvNam, run_name, 8);
        if (env_rec == 0) op = "NON";  // a run without a stored environment is built from the wave data
    }
    const std::string cache_run = op == "GET" ? run_name : std::string();
    const std::uint64_t change = storage::model_change_count();
    const std::string settings = settings_key();
    if (op != "PUT" && env.valid && env.cached_operation == op && env.cached_run == cache_run &&
        env.cached_change == change && env.cached_settings == settings) {
        const StateSnapshot& s = snapshot();
        state.NWDIR = s.sizes[0];
        state.NPDIR = s.sizes[1];
        state.NFREQ = s.sizes[2];
        state.NWFREQ = s.sizes[3];
        state.NCELL = s.sizes[4];
        state.NCELLA = s.sizes[5];
        state.NPAIR = s.sizes[6];
        state.NSPROW = s.sizes[7];
        state.MAXCEL = s.sizes[8];
        state.SAMEWS = s.SAMEWS;
        state.EQFREQ = s.EQFREQ;
        if (op == "GET") state.CURREC = run_rec;
        return;
    }
    env.valid = false;
    if (op == "GET") state.CURREC = run_rec;

    // Sizes.
    if (op == "GET") {
        std::vector<std::int32_t> nsz = integers_of(ef, kEnvNsz, env_rec, 9);
        nsz.resize(9, 0);
        state.NWDIR = nsz[0];
        state.NPDIR = nsz[1];
        state.NFREQ = nsz[2];
        state.NWFREQ = nsz[3];
        state.NCELL = nsz[4];
        state.NCELLA = nsz[5];
        state.NPAIR = nsz[6];
        state.NSPROW = nsz[7];
        state.MAXCEL = nsz[8];
        if (!ensure(env.ProbDirAngle, {range(0, state.NWDIR)}) || !ensure(env.ProbDirProb, {range(0, state.NWDIR)}))
            return memory_failure(STATUS);
    } else {
        std::int32_t st = 0;
        pre_run_check(report ? 1 : 0, st, diagrams);
        if (st != 0) {
            STATUS = st;
            if (st == -1) ENVERR = 1;
            return;
        }
    }
    if (state.NWDIR == 0 || state.NFREQ == 0) {
        MSGPUT("TVGENV: No wave data found.");
        MSGUSE(2);
        return wave_fault(ENVERR, STATUS);
    }
    const std::int32_t nwdir = state.NWDIR, nfreq = state.NFREQ;
    const std::int32_t npair_cap = std::max(state.NPAIR, 1), nrow_cap = std::max(state.NSPROW, 1);
    const std::int32_t ncell_cap = std::max(state.NCELLA, 1);

    // Arrays.
    bool ok = ensure(env.DirAngle, {upto(nwdir)}) && ensure(env.DirAngleDeg, {upto(nwdir)}) &&
              ensure(env.DirProb, {upto(nwdir)}) && ensure(env.ActiveDirectionIndex, {upto(nwdir)}) &&
              ensure(env.DirStatName, {upto(nwdir)}) && ensure(env.CoverageFaultAngle, {upto(nwdir)}) &&
              ensure(env.SpreadWeights, {upto(nwdir)}) && ensure(env.DirResponseRef, {upto(nfreq), upto(nwdir)}) &&
              ensure(env.DirSpreadMatrix, {upto(nwdir), upto(nwdir)}) &&
              ensure(env.DirCoverage, {upto(5), upto(nwdir)}) && ensure(env.ActiveDirectionNumber, {upto(nwdir)}) &&
              ensure(env.PairAngle, {upto(npair_cap)}) && ensure(env.PairSpreadName, {upto(npair_cap)}) &&
              ensure(env.PairWeights, {upto(nwdir), upto(npair_cap)}) &&
              ensure(env.ScatterHs, {upto(kMaxDiagramCells)}) && ensure(env.ScatterPeriod, {upto(kMaxDiagramCells)}) &&
              ensure(env.ScatterProb, {upto(kMaxDiagramCells)}) &&
              ensure(env.SpreadUserAngle, {upto(kMaxUserSpreadPoints)}) &&
              ensure(env.SpreadUserWeight, {upto(kMaxUserSpreadPoints)}) && ensure(env.RowPeriod, {upto(nrow_cap)}) &&
              ensure(env.RowHs, {upto(nrow_cap)}) && ensure(env.RowShape, {upto(nrow_cap)}) &&
              ensure(env.CellRow, {upto(ncell_cap)}) && ensure(env.CellPair, {upto(ncell_cap)}) &&
              ensure(env.CellDir, {upto(ncell_cap)}) && ensure(env.CellHs, {upto(ncell_cap)}) &&
              ensure(env.SeaStateProbability, {upto(ncell_cap)}) && ensure(env.TFFreq, {upto(nfreq)}) &&
              ensure(env.TFFreqD, {range(0, nfreq)}) && ensure(env.WaveFreq, {upto(kWaveGridPoints)});
    if (!ok) return memory_failure(STATUS);
    fill(env.ActiveDirectionIndex, 0);
    fill(env.ActiveDirectionNumber, 0);
    fill(env.ProbDirAngle, 0.0f);
    fill(env.ProbDirProb, 0.0f);
    fill(env.CoverageFaultAngle, 0.0f);
    fill(env.DirResponseRef, 0);
    fill(env.PairWeights, 0.0f);

    const std::vector<std::int32_t> directions = records_of(fw.table());
    auto read_direction = [&](std::int32_t d, std::int32_t rec) {
        const float angle = real_of(fw, kFwdAng, rec);
        env.DirAngle(d) = angle;
        env.DirAngleDeg(d) = angle * kToDegrees;
        std::vector<std::int32_t> res = integers_of(fw, kFwdRes, rec, nfreq);
        for (std::int32_t j = 1; j <= static_cast<std::int32_t>(res.size()); ++j)
            env.DirResponseRef(j, d) = res[static_cast<std::size_t>(j - 1)];
    };

    if (op == "GET") {
        // The stored arrays of the run.
        std::vector<float> prd = reals_of(ef, kEnvPrd, env_rec, nwdir);
        prd.resize(static_cast<std::size_t>(nwdir), 0.0f);
        for (std::int32_t d = 1; d <= nwdir; ++d) env.DirProb(d) = prd[static_cast<std::size_t>(d - 1)];
        auto copy_reals = [&](std::size_t f, fatigue::WorkArray<float, 1>& a, std::int32_t n) {
            std::vector<float> v = reals_of(ef, f, env_rec, n);
            v.resize(static_cast<std::size_t>(n), 0.0f);
            for (std::int32_t i = 1; i <= n; ++i) a(i) = v[static_cast<std::size_t>(i - 1)];
        };
        auto copy_ints = [&](std::size_t f, fatigue::WorkArray<std::int32_t, 1>& a, std::int32_t n) {
            std::vector<std::int32_t> v = integers_of(ef, f, env_rec, n);
            v.resize(static_cast<std::size_t>(n), 0);
            for (std::int32_t i = 1; i <= n; ++i) a(i) = v[static_cast<std::size_t>(i - 1)];
        };
        auto copy_names = [&](std::size_t f, fatigue::WorkArray<Name8, 1>& a, std::int32_t n) {
            std::string buffer(static_cast<std::size_t>(std::max(n, 0)) * 8, ' ');
            std::int32_t nval = 0, ncent = 8;
            if (n > 0 && ef.has(f))
                RQXCA1(storage::JGET, ef.table(), env_rec, ef.field(f), storage::TextArray{buffer, 8}, n, nval, ncent);
            for (std::int32_t i = 1; i <= n; ++i) a(i) = name8(buffer.substr(static_cast<std::size_t>(i - 1) * 8, 8));
        };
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
        // A stored cell must name a row, a pair and a direction of the stored sizes;
        // a damaged record is refused rather than read past its arrays.
        bool sound = state.NCELL <= state.NCELLA && state.NWFREQ == kWaveGridPoints &&
                     state.NPDIR <= nwdir && state.NCELL >= 0 && state.NPAIR >= 0 && state.NSPROW >= 0;
        for (std::int32_t i = 1; sound && i <= state.NCELL; ++i)
            sound = env.CellRow(i) >= 1 && env.CellRow(i) <= state.NSPROW && env.CellPair(i) >= 1 &&
                    env.CellPair(i) <= state.NPAIR && env.CellDir(i) >= 1 && env.CellDir(i) <= nwdir;
        if (!sound) {
            MSGPUT("The stored wave environment of run");
            piece(trimmed(run_name.substr(std::min(run_name.find_first_not_of(' '), run_name.size()))));
            piece("is damaged and cannot be used.");
            MSGUSE(2);
            return wave_fault(ENVERR, STATUS);
        }
        state.SAMEWS = true;
        std::int32_t k = 0;
        std::string first_name;
        const std::int32_t reference =
            state.REFDIR >= 1 && state.REFDIR <= static_cast<std::int32_t>(directions.size()) ? state.REFDIR : 1;
        for (std::int32_t d = 1; d <= std::min<std::int32_t>(nwdir, static_cast<std::int32_t>(directions.size()));
             ++d) {
            const std::int32_t rec = directions[static_cast<std::size_t>(d - 1)];
            read_direction(d, rec);
            if (is_main_direction(env.DirProb(d))) {
                ++k;
                env.ActiveDirectionIndex(d) = k;
                env.ActiveDirectionNumber(k) = d;
                env.ProbDirAngle(k) = env.DirAngle(d);
                env.ProbDirProb(k) = env.DirProb(d);
                const std::string name = str(env.DirStatName(d));
                if (k == 1) first_name = name;
                else if (name != first_name) state.SAMEWS = false;
            }
            if (d == reference) build_frequencies(direction_frequencies(rec));
        }
    } else {
        // The directions, their cells, rows and pairs from the wave data.
        state.NWDIR = static_cast<std::int32_t>(directions.size());
        if (state.NWDIR == 0) {
            MSGPUT("No frequency wave directions found.");
            piece("Cannot perform a fatigue analysis");
            MSGUSE(2);
            return wave_fault(ENVERR, STATUS);
        }
        state.NCELL = state.NCELLA = state.NSPROW = state.NPAIR = state.MAXCEL = 0;
        double probability_sum = 0.0;
        std::int32_t k = 0;
        state.SAMEWS = true;
        state.COSSPR = state.OTHSPR = false;
        env.RowPeriod(1) = 0.0f;
        env.PairAngle(1) = 0.0f;
        env.RowShape(1) = name8("$NULL");
        env.PairSpreadName(1) = name8("$NULL");
        std::string previous_stat;
        std::int32_t first_count = -1;
        for (std::int32_t d = 1; d <= nwdir; ++d) {
            const std::int32_t rec = directions[static_cast<std::size_t>(d - 1)];
            env.DirProb(d) = 0.0f;
            read_direction(d, rec);
            const float p = real_of(fw, kFwdPrb, rec);
            const std::vector<float> omega = direction_frequencies(rec);
            const auto count = static_cast<std::int32_t>(omega.size());
            const float degrees = env.DirAngleDeg(d);
            if (d == 1) {
                first_count = count;
                build_frequencies(omega);
            } else if (count != first_count) {
                MSGPUT("Number of wave frequencies must be the");
                piece("same for all wave directions,");
                piece("but is varying,");
                MSGINT(1, count);
                piece("for direction");
                real_piece(degrees, 2);
                piece("degrees and");
                MSGINT(1, first_count);
                piece("for previous.");
                MSGUSE(2);
                return wave_fault(ENVERR, STATUS);
            }
            const std::string stat = text_of(fw, kFwdSta, rec, 8);
            env.DirStatName(d) = name8(stat);
            if (!is_main_direction(p)) continue;
            if (is_none(stat)) {
                if (report) {
                    MSGPUT("Wave statistics have not been assigned to");
                    piece("wave direction");
                    real_piece(degrees, 2);
                    piece(". Cannot perform a fatigue analysis.");
                    MSGUSE(2);
                }
                return wave_fault(ENVERR, STATUS);
            }
            auto& ws = wst();
            const std::int32_t srec = find_by_name(ws, kWstNam, stat, 8);
            if (srec == 0) {
                if (report) {
                    MSGPUT("Wave statistics with name");
                    piece(trimmed(stat));
                    piece("does not exist, but is referred from");
                    piece("direction");
                    real_piece(degrees, 2);
                    piece(". Cannot perform a fatigue analysis.");
                    MSGUSE(2);
                }
                return wave_fault(ENVERR, STATUS);
            }
            const std::string type = text_of(ws, kWstTyp, srec, 16);
            const std::string head = type.substr(0, 4);
            if (head != "SCAT" && head != "HSTP" && head != "ISSC" && head != "ALL-") {
                if (report) {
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
                return wave_fault(ENVERR, STATUS);
            }
            if (k > 0 && stat != previous_stat) state.SAMEWS = false;
            previous_stat = stat;
            env.DirProb(d) = p;
            ++k;
            env.ActiveDirectionIndex(d) = k;
            env.ActiveDirectionNumber(k) = d;
            env.ProbDirAngle(k) = env.DirAngle(d);
            env.ProbDirProb(k) = p;
            probability_sum += p;
            const std::vector<float>& hs = diagrams.reals(kWstHsi, srec, kMaxDiagramCells);
            const std::vector<float>& tz = diagrams.reals(kWstTzi, srec, kMaxDiagramCells);
            const std::vector<float>& pr = diagrams.reals(kWstPrb, srec, kMaxDiagramCells);
            const auto n = static_cast<std::int32_t>(std::min({hs.size(), tz.size(), pr.size()}));
            for (std::int32_t c = 1; c <= n; ++c) {
                env.ScatterHs(c) = hs[static_cast<std::size_t>(c - 1)];
                env.ScatterPeriod(c) = tz[static_cast<std::size_t>(c - 1)];
                env.ScatterProb(c) = pr[static_cast<std::size_t>(c - 1)];
            }
            state.MAXCEL = std::max(state.MAXCEL, n);
            float unit_length = 1.0f;
            HXGERC("UNIT LEN FACTOR", unit_length);
            const std::vector<std::string>& spc = diagrams.texts(kWstSpc, srec, n, 8);
            const std::vector<std::string>& spr = diagrams.texts(kWstSpr, srec, n, 8);
            const std::string stat_trim = trimmed(stat);
            const bool standard = stat_trim == "ZRV-WW" || stat_trim == "ZRV-NA";
            std::int32_t last_pair = 0;  // the pair of the cell before, with its spreading
            std::string last_spread;
            for (std::int32_t c = 1; c <= n; ++c) {
                state.NCELL += 1;
                state.NCELLA = state.NCELL;
                if (state.NCELL > kMaxCells) {
                    MSGPUT("Total number of seastates when summed");
                    piece("over all wave directions is too large.");
                    piece("Number must be less than");
                    MSGINT(1, kMaxCells);
                    piece(", or about");
                    MSGINT(1, kMaxCells / nwdir);
                    piece("seastates in each scatter diagram when");
                    MSGINT(1, nwdir);
                    piece("directions.");
                    piece("Cannot perform a fatigue analysis.");
                    MSGUSE(2);
                    return wave_fault(ENVERR, STATUS);
                }
                const std::string shape =
                    c <= static_cast<std::int32_t>(spc.size()) ? spc[static_cast<std::size_t>(c - 1)] : std::string(8, ' ');
                const std::string spread =
                    c <= static_cast<std::int32_t>(spr.size()) ? spr[static_cast<std::size_t>(c - 1)] : std::string(8, ' ');
                float h = env.ScatterHs(c);
                if (standard) h *= unit_length;
                const float t = env.ScatterPeriod(c);
                std::int32_t row = 0;
                for (std::int32_t r = 1; r <= state.NSPROW; ++r)
                    if (std::fabs(t - env.RowPeriod(r)) < 0.001f * t && env.RowShape(r).view() == shape) {
                        row = r;
                        break;
                    }
                if (row == 0) {
                    if (state.NSPROW >= env.RowPeriod.extent(0).count) {
                        MSGPUT("/TVGENV/ more spectrum rows than the pre-run check counted");
                        MSGUSE(2);
                        return wave_fault(ENVERR, STATUS);
                    }
                    row = ++state.NSPROW;
                    env.RowPeriod(row) = t;
                    env.RowHs(row) = h;
                    env.RowShape(row) = name8(shape);
                }
                const auto matches = [&](std::int32_t q) {
                    return std::fabs(env.PairAngle(q) - env.DirAngle(d)) < kDirectionTolerance &&
                           env.PairSpreadName(q).view() == spread;
                };
                // The first pair that matches. The cell before, of this direction and
                // spreading, found it already when it matches: no pair before it
                // matched, and pairs are only added after it.
                std::int32_t pair = last_pair > 0 && spread == last_spread && matches(last_pair) ? last_pair : 0;
                for (std::int32_t q = 1; pair == 0 && q <= state.NPAIR; ++q)
                    if (matches(q)) pair = q;
                if (pair == 0) {
                    if (state.NPAIR + 1 > kMaxSpreadingPairs) {
                        MSGPUT("Total number of wave directions/wave");
                        piece("spreading functions too large. Number");
                        piece("of different pairs must be less than");
                        MSGINT(1, kMaxSpreadingPairs);
                        piece(". Cannot perform a fatigue analysis.");
                        MSGUSE(2);
                        return wave_fault(ENVERR, STATUS);
                    }
                    if (state.NPAIR >= env.PairAngle.extent(0).count) {
                        MSGPUT("/TVGENV/ more spreading pairs than the pre-run check counted");
                        MSGUSE(2);
                        return wave_fault(ENVERR, STATUS);
                    }
                    pair = ++state.NPAIR;
                    env.PairAngle(pair) = env.DirAngle(d);
                    env.PairSpreadName(pair) = name8(spread);
                }
                last_pair = pair;
                last_spread = spread;
                const std::int32_t i = state.NCELL;
                env.CellRow(i) = row;
                env.CellPair(i) = pair;
                env.CellDir(i) = d;
                env.CellHs(i) = h;
                env.SeaStateProbability(i) = p * env.ScatterProb(c);
            }
        }
        state.NPDIR = k;
        if (op == "PUT") {
            if (probability_sum < 0.001) {
                MSGPUT("Sum of wave direction probabilities is zero.");
                MSGPUT("Cannot perform a fatigue analysis.");
                MSGPUT(" ");
                MSGUSE(2);
                return wave_fault(ENVERR, STATUS);
            }
            if (std::fabs(probability_sum - 1.0) > 0.001) {
                MSGPUT("Sum of wave direction probabilities is");
                real_piece(static_cast<float>(probability_sum), 5);
                piece("usually be 1.000. Apply results with");
                piece("care");
                MSGPUT(" ");
                MSGUSE(1);
            }
        }
    }

    // The cells of each spectrum row.
    const std::int32_t nrow = state.NSPROW, ncell = state.NCELL;
    if (nrow > kMaxSpectrumRows) {
        MSGPUT("Number of spectrum rows (pairs of period and spectrum shape)");
        MSGINT(1, nrow);
        piece("is too large.");
        piece("Number must not exceed");
        MSGINT(1, kMaxSpectrumRows);
        piece(". Cannot perform a fatigue analysis.");
        MSGUSE(2);
        return wave_fault(ENVERR, STATUS);
    }
    std::vector<std::int32_t> row_count(static_cast<std::size_t>(nrow) + 1, 0);
    for (std::int32_t i = 1; i <= ncell; ++i) {
        const std::int32_t r = env.CellRow(i);
        if (r >= 1 && r <= nrow) ++row_count[static_cast<std::size_t>(r)];
    }
    const std::int32_t widest = nrow > 0 ? *std::max_element(row_count.begin() + 1, row_count.end()) : 0;
    if (widest > kMaxCellsPerRow) {
        MSGPUT("Number of sea states of one spectrum row");
        MSGINT(1, widest);
        piece("is too large.");
        piece("Number must not exceed");
        MSGINT(1, kMaxCellsPerRow);
        piece(". Cannot perform a fatigue analysis.");
        MSGUSE(2);
        return wave_fault(ENVERR, STATUS);
    }
    // The spectrum tables hold the rows found, not the pre-run check's bound (a row
    // for every cell), which would make every build clear megabytes nobody reads.
    const std::int32_t rows = std::max(nrow, 1);
    ok = ensure(tables.RowCount, {upto(rows)}) && ensure(tables.RowName, {upto(rows)}) &&
         ensure(tables.RowCellHs, {upto(rows), upto(std::max(widest, 1))}) &&
         ensure(tables.RowCells, {upto(rows), upto(std::max(widest, 1))}) &&
         ensure(tables.CellFunction, {upto(ncell_cap)}) && ensure(env.CellSpectrumIndex, {upto(ncell_cap)}) &&
         ensure(env.WaveSpectra, {upto(kWaveGridPoints), upto(rows)}) &&
         ensure(env.GamExpL, {upto(rows)}) && ensure(env.GamExpN, {upto(rows)}) &&
         ensure(env.GamCoefA, {upto(rows)}) && ensure(env.GamCoefB, {upto(rows)}) &&
         ensure(env.GamTailUpper, {range(0, kGammaMoments), range(0, kGammaDegrees), upto(rows)}) &&
         ensure(env.GamTailLower, {range(0, kGammaMoments), range(0, kGammaDegrees), upto(rows)}) &&
         ensure(env.GamInterval, {upto(kGammaIntervalRows), upto(nfreq), upto(rows)});
    if (!ok) return memory_failure(STATUS);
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

    // The shape of each row, read once; Torsethaugen rows take one spectrum per cell.
    std::vector<RowShapeData> shapes(static_cast<std::size_t>(nrow) + 1);
    std::int32_t hsdp_cells = 0;
    for (std::int32_t r = 1; r <= nrow; ++r) {
        RowShapeData& s = shapes[static_cast<std::size_t>(r)];
        const std::string name = str(env.RowShape(r));
        const std::int32_t rec = find_by_name(fu, kFunNam, name, 8);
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
        for (std::int32_t w = 1; w <= tables.RowCount(r); ++w)
            if (std::find(heights.begin(), heights.end(), tables.RowCellHs(r, w)) == heights.end())
                heights.push_back(tables.RowCellHs(r, w));
        hsdp_cells += static_cast<std::int32_t>(heights.size());
    }
    if (!ensure(env.CellSpectra, {upto(kWaveGridPoints), upto(std::max(hsdp_cells, 1))})) return memory_failure(STATUS);
    fill(env.CellSpectra, 0.0f);

    std::int32_t hsdp_column = 0;
    float gravity = 9.81f;
    bool gravity_read = false;
    auto shape_fault = [&](const std::string& name, float period) {
        MSGPUT("Wave spectrum shape");
        piece(trimmed(name));
        piece("gives no spectrum for the sea states of period");
        real_piece(period, 5);
        piece(". Cannot perform a fatigue analysis.");
        MSGUSE(2);
        wave_fault(ENVERR, STATUS);
    };
    for (std::int32_t r = 1; r <= nrow; ++r) {
        RowShapeData& s = shapes[static_cast<std::size_t>(r)];
        const float t = env.RowPeriod(r), h = env.RowHs(r);
        const std::string name = str(env.RowShape(r));
        s.par.resize(7, 0.0f);
        const auto& p = s.par;
        env.GamExpL(r) = env.GamExpN(r) = 0.0;
        env.GamCoefA(r) = env.GamCoefB(r) = 0.0;
        std::span<float> column = env.WaveSpectra.values().subspan(static_cast<std::size_t>(r - 1) * kWaveGridPoints,
                                                                     kWaveGridPoints);
        const std::span<const float> grid = env.WaveFreq.values();
        float hs = 1.0f, period = t, alpha = 0.0f, wp = 0.0f;
        std::int32_t ierr = 0;
        bool gamma_form = false;
        double tz_gamma = t;
        if (s.type == "WAV-SHA-JONSWAP") {
            QVWSPC(2, kWaveGridPoints, grid, column, hs, period, alpha, wp, 0.0f, p[1], p[2], p[3], 1.0f, ierr);
        } else if (s.type == "WAV-SHA-OCHIHUBB") {
            float hs_out = 0.0f, tz_out = 0.0f;
            QVOCHI(kWaveGridPoints, grid, 1.0f, t, p[1], h > 0.0f ? p[2] / h : 0.0f, p[3], p[4], hs_out, tz_out, column,
                   ierr);
        } else if (s.type == "WAV-SHA-TORS") {
            tables.RowName(r) = name8("HSDP");
            if (!gravity_read) {
                HXGERC("GRAVITY", gravity);
                gravity_read = true;
            }
            const std::int32_t code = s.text.substr(0, 10) == "Full      " ? 3 : 5;
            std::vector<std::pair<float, std::int32_t>> done;  // height and column of the row's spectra
            for (std::int32_t w = 1; w <= tables.RowCount(r); ++w) {
                const std::int32_t cell = tables.RowCells(r, w);
                float cell_hs = tables.RowCellHs(r, w), tz = t, a = 0.0f, peak = kTwoPi / t;
                const auto known = std::find_if(done.begin(), done.end(),
                                                [&](const auto& e) { return e.first == cell_hs; });
                if (known != done.end()) {
                    env.CellSpectrumIndex(cell) = known->second;
                } else {
                    std::span<float> out = env.CellSpectra.values().subspan(
                        static_cast<std::size_t>(hsdp_column) * kWaveGridPoints, kWaveGridPoints);
                    std::int32_t e = 0;
                    QVWSPC(code, kWaveGridPoints, grid, out, cell_hs, tz, a, peak, 0.0f, 0.0f, 0.0f, 0.0f, gravity, e);
                    if (e == -1) return shape_fault(name, t);
                    env.CellSpectrumIndex(cell) = ++hsdp_column;
                    done.emplace_back(cell_hs, hsdp_column);
                }
                std::string fname = "L" + std::to_string(nwdir + 1) + "_" + std::to_string(cell);
                tables.CellFunction(cell) = name8(fname.substr(0, 8));
            }
        } else if (s.type == "WAV-SHA-GAMMA") {
            QVGSPC(kWaveGridPoints, grid, 1.0f, t, p[1], p[2], column, ierr);
            env.GamExpL(r) = p[1];
            env.GamExpN(r) = p[2];
            gamma_form = true;
        } else if (s.type == "WAV-SHA-PM") {
            env.GamExpL(r) = 5.0;
            env.GamExpN(r) = 4.0;
            QVWSPC(1, kWaveGridPoints, grid, column, hs, period, alpha, wp, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, ierr);
            gamma_form = true;
        } else if (s.type == "WAV-SHA-ISSC") {
            env.GamExpL(r) = 5.0;
            env.GamExpN(r) = 4.0;
            QVWSPC(4, kWaveGridPoints, grid, column, hs, period, alpha, wp, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, ierr);
            tz_gamma = static_cast<double>(kIsscZeroCrossing) * static_cast<double>(t);
            gamma_form = true;
        } else {
            MSGPUT("Unknown spectrum shape type.");
            piece(". Pierson-Moskowitz shape assumed.");
            MSGUSE(2);
            env.GamExpL(r) = 5.0;
            env.GamExpN(r) = 4.0;
            QVWSPC(1, kWaveGridPoints, grid, column, hs, period, alpha, wp, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, ierr);
            gamma_form = true;
        }
        if (ierr == -1) return shape_fault(name, t);
        if (!gamma_form) continue;
        double a = 0.0, b = 0.0;
        QVGPAR(tz_gamma, env.GamExpL(r), env.GamExpN(r), a, b);
        if (!(b > 0.0)) return shape_fault(name, t);
        env.GamCoefA(r) = a;
        env.GamCoefB(r) = b;
        const std::size_t tail = static_cast<std::size_t>(kGammaMoments + 1) * (kGammaDegrees + 1);
        const std::size_t interval = static_cast<std::size_t>(kGammaIntervalRows) * static_cast<std::size_t>(nfreq);
        gamma_rows().tables(nfreq, env.GamExpL(r), env.GamExpN(r), env.TFFreqD.values(), b,
                            env.GamTailUpper.values().subspan(static_cast<std::size_t>(r - 1) * tail, tail),
                            env.GamTailLower.values().subspan(static_cast<std::size_t>(r - 1) * tail, tail),
                            env.GamInterval.values().subspan(static_cast<std::size_t>(r - 1) * interval, interval));
    }

    // The spreading pairs.
    std::vector<float> weights(static_cast<std::size_t>(nwdir));
    for (std::int32_t q = 1; q <= state.NPAIR; ++q) {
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
        for (std::int32_t f = 1; f <= nwdir; ++f) env.PairWeights(f, q) = weights[static_cast<std::size_t>(f - 1)];
    }

    if (op == "PUT") {
        // Spacing of the directions.
        const float tol = kDirectionTolerance;
        if (nwdir < 2) {
            state.EQSPAC = true;
        } else {
            const float s = std::fabs(env.DirAngle(2) - env.DirAngle(1));
            bool equal = true;
            for (std::int32_t j = 2; j <= nwdir && equal; ++j)
                if (std::fabs(std::fabs(env.DirAngle(j) - env.DirAngle(j - 1)) - s) > tol) equal = false;
            if (equal && std::fabs(kTwoPi - std::fabs(env.DirAngle(nwdir) - env.DirAngle(1)) - s) > tol) equal = false;
            state.EQSPAC = equal;
        }
        // Cosine coverage and the spreading matrix of each main direction.
        state.NBADDR = state.NCOSDR = state.NSTDIR = 0;
        constexpr float kPi = 3.14159265f;
        auto& ws = wst();
        for (std::int32_t m = 1; m <= nwdir; ++m) {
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
            const std::int32_t rec = directions[static_cast<std::size_t>(m - 1)];
            const std::string stat = text_of(fw, kFwdSta, rec, 8);
            const std::int32_t srec = is_none(stat) ? 0 : find_by_name(ws, kWstNam, stat, 8);
            for (std::int32_t f = 1; f <= nwdir; ++f) env.DirSpreadMatrix(f, m) = srec == 0 ? -1.0f : (f == m ? 1.0f : 0.0f);
            if (srec != 0) {
                state.NSTDIR += 1;
                const std::int32_t cells = static_cast<std::int32_t>(diagrams.reals(kWstTzi, srec, 10000).size());
                const std::vector<std::string>& spr = diagrams.texts(kWstSpr, srec, cells, 8);
                Spreading previous;
                for (const std::string& name : spr) {
                    if (is_none(name)) continue;
                    std::string type;
                    Spreading read;
                    if (!read_spreading(name, read, type)) continue;
                    if (read.known) previous = read;
                    std::fill(weights.begin(), weights.end(), 0.0f);
                    spread_weights(previous, env.DirAngle(m), weights);
                    for (std::int32_t f = 1; f <= nwdir; ++f)
                        env.DirSpreadMatrix(f, m) = weights[static_cast<std::size_t>(f - 1)];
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
                if (env.DirCoverage(2, m) != 0 && env.DirCoverage(3, m) != 0 &&
                    env.DirCoverage(4, m) == env.DirCoverage(5, m)) {
                    env.DirCoverage(1, m) = 0;
                } else {
                    state.NBADDR += 1;
                    env.CoverageFaultAngle(m) = env.DirAngle(m);
                }
            }
        }

        // The ENV record of the run (a stale record of the same name is replaced).
        if (ef.table() > 0) {
            const std::int32_t old = find_by_name(ef, kEnvNam, run_name, 8);
            if (old > 0) DEDELV(ef.table(), old);
            const std::int32_t npair = state.NPAIR;
            const std::int32_t sizes[12] = {nwdir, npair, npair, nrow, nrow, nrow, ncell, ncell, ncell, ncell, ncell, nwdir};
            const std::int32_t ids[12] = {ef.field(kEnvPrd), ef.field(kEnvAng), ef.field(kEnvSpr), ef.field(kEnvSpc),
                                          ef.field(kEnvTzc), ef.field(kEnvHsc), ef.field(kEnvKtz), ef.field(kEnvKdi),
                                          ef.field(kEnvKmw), ef.field(kEnvHss), ef.field(kEnvPrs), ef.field(kEnvWds)};
            std::int32_t rec = 0, ierr = 0;
            DEVREC(ef.table(), 12, sizes, ids, rec, ierr);
            if (ierr != 0 || rec <= 0) {
                MSGPUT("TVGENV: RQ database error in creating new record");
                piece("for environmental data. Directory");
                MSGINT(1, 1);
                MSGUSE(2);
                STATUS = -1;
                return;
            }
            state.NCELLA = state.NCELL;
            std::string key = run_name;
            std::int32_t n8 = 8;
            RQXC1(storage::JPUT, ef.table(), rec, ef.field(kEnvNam), key, n8);
            std::array<std::int32_t, 9> nsz = environment_counts(state);
            std::int32_t nval = 9;
            RQXIA1(storage::JPUT, ef.table(), rec, ef.field(kEnvNsz), nsz, 9, nval);
            auto put_reals = [&](std::size_t f, fatigue::WorkArray<float, 1>& a, std::int32_t n) {
                if (n < 1) return;
                std::int32_t nv = n;
                RQXRA1(storage::JPUT, ef.table(), rec, ef.field(f), a.values().first(static_cast<std::size_t>(n)), n, nv);
            };
            auto put_ints = [&](std::size_t f, fatigue::WorkArray<std::int32_t, 1>& a, std::int32_t n) {
                if (n < 1) return;
                std::int32_t nv = n;
                RQXIA1(storage::JPUT, ef.table(), rec, ef.field(f), a.values().first(static_cast<std::size_t>(n)), n, nv);
            };
            auto put_names = [&](std::size_t f, fatigue::WorkArray<Name8, 1>& a, std::int32_t n) {
                if (n < 1) return;
                std::string buffer;
                for (std::int32_t i = 1; i <= n; ++i) buffer += str(a(i));
                std::int32_t nv = n, nc = 8;
                RQXCA1(storage::JPUT, ef.table(), rec, ef.field(f), storage::TextArray{buffer, 8}, n, nv, nc);
            };
            put_reals(kEnvPrd, env.DirProb, nwdir);
            put_reals(kEnvAng, env.PairAngle, npair);
            put_names(kEnvSpr, env.PairSpreadName, npair);
            put_names(kEnvSpc, env.RowShape, nrow);
            put_reals(kEnvTzc, env.RowPeriod, nrow);
            put_reals(kEnvHsc, env.RowHs, nrow);
            put_ints(kEnvKtz, env.CellRow, ncell);
            put_ints(kEnvKdi, env.CellPair, ncell);
            put_ints(kEnvKmw, env.CellDir, ncell);
            put_reals(kEnvHss, env.CellHs, ncell);
            put_reals(kEnvPrs, env.SeaStateProbability, ncell);
            put_names(kEnvWds, env.DirStatName, nwdir);
        }
    }

    if (op != "GET") state.NCELLA = state.NCELL;
    StateSnapshot& s = snapshot();
    s.sizes = environment_counts(state);
    s.SAMEWS = state.SAMEWS;
    s.EQFREQ = state.EQFREQ;
    env.valid = true;
    env.cached_operation = op;
    env.cached_run = cache_run;
    env.cached_change = change;
    env.cached_settings = settings;
    env.builds += 1;
}
