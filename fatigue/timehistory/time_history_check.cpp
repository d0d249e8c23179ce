// fatigue/timehistory/time_history_check.cpp
//
// TVTIME in its steps: the settings, the windows of the load cases, the member's
// check points, the work arrays, the stress series (from the records read in the
// file's order), the rainflow damage per load case, the reported values, and the
// outputs (time-stress lines, range blocks, damage records).
#include "fatigue/timehistory/time_history_check.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <new>
#include <numbers>
#include <string>
#include <vector>

#include "environment/library/rainflow.hpp"
#include "fatigue/commands/load_case_definitions.hpp"
#include "fatigue/engine/point_stresses.hpp"
#include "fatigue/engine/result_case_attributes.hpp"
#include "fatigue/engine/run_record.hpp"
#include "fatigue/engine/time_history_setup.hpp"
#include "fatigue/model/check_point_layout.hpp"
#include "fatigue/model/member_data.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/model/setting_texts.hpp"
#include "fatigue/model/wave_direction_data.hpp"
#include "fatigue/stress/fatigue_component.hpp"
#include "fatigue/stress/principal_stresses.hpp"
#include "fatigue/stress/weld_normal_lines.hpp"
#include "fatigue/timehistory/damage_records.hpp"
#include "fatigue/timehistory/time_history_outputs.hpp"
#include "services/messages/message_module.hpp"
#include "storage/settings/settings_access.hpp"

namespace timehistory {

TimeHistoryCheckState& check_state() {
    static TimeHistoryCheckState state;
    return state;
}

float sample_fatigue_stress(std::span<const float, 6> stress, bool shell) {
    if (shell) {
        // The in-plane principal stresses c +- r; the larger in magnitude is c + r
        // for c >= 0, else c - r.
        const double sxx = stress[0], syy = stress[1], sxy = stress[3];
        const double c = 0.5 * (sxx + syy), r = std::hypot(0.5 * (sxx - syy), sxy);
        return static_cast<float>(c >= 0.0 ? c + r : c - r);
    }
    std::array<double, 6> s{};
    for (std::size_t i = 0; i < 6; ++i) s[i] = stress[i];
    fatigue::PrincipalValues values;
    std::array<double, 3> p{};
    fatigue::principal_values(s, values, p);
    // Sorted from the largest down: the first or the last is of largest magnitude.
    return static_cast<float>(std::fabs(p[0]) >= std::fabs(p[2]) ? p[0] : p[2]);
}

}  // namespace timehistory

namespace {

using namespace timehistory;

constexpr double kYear = 31536000.0;  // 365 days of 86400 s
constexpr std::int32_t kRows = 15;    // the time-series row of one load case

using fatigue::texts::trim;
using fatigue::texts::text_setting;

// One message of the words of the text, wrapped at its blanks.
void say_words(std::string_view text, std::int32_t severity) {
    const std::size_t blank = text.find(' ');
    MSGPUT(text.substr(0, blank));
    if (blank != std::string_view::npos) MSGADD(1, text.substr(blank + 1));
    MSGUSE(severity);
}

void memory_failure() {
    MSGPUT("/TVTIME/ ERROR IN MEMORY ALLOCATION");
    MSGPUT(" ");
    MSGUSE(2);
}

void check_failure(const std::string& reason) {
    MSGPUT("Error in TVTIME");
    MSGPUT(trim(reason));
    MSGUSE(2);
}

using Window = engine::TimeWindow;

// Exposure time in seconds of the option, at least 1 s.
double exposure(std::int32_t option, double window_length, float life, float user_years) {
    double T = 1.0;
    switch (option) {
        case 1: T = window_length; break;
        case 2: T = kYear; break;
        case 3: T = static_cast<double>(life) * kYear; break;
        case 4: T = static_cast<double>(user_years) * kYear; break;
        default: T = 1.0; break;
    }
    return std::max(1.0, T);
}

// The messages of a run that are given once.
void run_messages(const std::string& run, const std::vector<Window>& w, bool defined, std::int32_t nlc) {
    RunNotes& notes = check_state().notes;
    if (!defined && !notes.no_window) {
        notes.no_window = true;
        say_words("No time window is defined for run " + run +
                      " (DEFINE TIME-HISTORY-FATIGUE-TIME): the whole stored series are taken.",
                  1);
    }
    for (const Window& x : w) {
        if (!defined || !x.cut || notes.window_cut) continue;
        notes.window_cut = true;
        say_words("Time window of run " + run + " cut to steps " + std::to_string(x.i1) + " to " +
                      std::to_string(x.i2) + " of the stored series.",
                  1);
    }
    if (nlc > 1 && !notes.load_cases) {
        notes.load_cases = true;
        const fatigue::TimeHistoryArrays& a = fatigue::time_history_arrays();
        std::string list;
        for (std::int32_t l = 1; l <= nlc; ++l) {
            const float angle = a.TimeDirAngle.allocated() && l <= a.TimeDirAngle.extent(0).count
                                    ? a.TimeDirAngle.values()[static_cast<std::size_t>(l - 1)]
                                    : 0.0f;
            if (l > 1) list += ", ";
            list += std::to_string(l) + " at " + engine::number_text(angle) + "\u00b0";
        }
        say_words("Run " + run + ": " + std::to_string(nlc) + " time-history load cases (" + list +
                      "); each check point takes the damage of its worst load case, not their sum.",
                  1);
    }
}

// The check points of the member: their series point and their label (the code of
// the check-point list with the centre and top-side numbers).
struct CheckPoints {
    std::int32_t N = 0;                      // check points
    std::array<std::int32_t, 8> series{};    // point whose series the check point takes
    std::array<std::int32_t, 8> labels{};    // the list codes as reported
};

CheckPoints check_points(const engine::TimeHistoryMemberCall& call, bool centre, std::string_view side) {
    CheckPoints c;
    c.N = std::clamp<std::int32_t>(std::min<std::int32_t>(call.member_positions, static_cast<std::int32_t>(call.points.size())), 0, 8);
    const std::span<const std::int32_t> list = call.layout.empty() ? call.points : call.layout;
    for (std::size_t j = 0; j < 8 && j < list.size(); ++j) c.labels[j] = list[j];
    for (std::int32_t j = 1; j <= c.N; ++j)
        c.series[static_cast<std::size_t>(j - 1)] = j == 1 && centre ? 1 : c.labels[static_cast<std::size_t>(j - 1)];
    const std::int32_t type = call.member_type;
    if (centre) {
        c.labels[0] = 3;
        if (type == 24) c.labels[1] = 8;
        if (type == 25) c.labels[1] = 7;
        if (trim(side) == "TOP") {
            if (type == 24) c.labels[0] = 8;
            if (type == 25) c.labels[0] = 7;
        }
    }
    return c;
}


// The settings that one call reads.
struct CheckSettings {
    std::string run;               // "RUN NAME", trimmed
    bool dump_lines = false;       // the time-stress lines
    bool range_blocks = false;     // the range blocks
    std::int32_t sorted = 0;       // "STRESS RANGE SORTED"
    float user_years = 0.0f;       // "DURATION TIME FATIGUE DAMAGE"
    float scaling = 1.0f;          // "STRESS SCALING FACTOR", 0 taken as 1
};

CheckSettings read_settings(const fatigue::RunStateCommon& s) {
    CheckSettings c;
    c.run = trim(text_setting("RUN NAME", 8));
    c.dump_lines = fatigue::is_on(s.dump.TimeStressDump);
    c.range_blocks = fatigue::is_on(s.dump.TimeStressRanges);
    HXGEIC("STRESS RANGE SORTED", c.sorted);
    HXGERC("DURATION TIME FATIGUE DAMAGE", c.user_years);
    HXGERC("STRESS SCALING FACTOR", c.scaling);
    if (c.scaling == 0.0f) c.scaling = 1.0f;
    return c;
}

// The run's time-history tables and the windows of its load cases; status 1 when
// the tables are not in memory (reported).
struct LoadCases {
    std::int32_t nlc = 0;          // load cases
    std::int32_t NSTEP = 0;        // steps per column of TimeLoadCases
    std::vector<Window> windows;   // per load case
};

std::int32_t load_case_windows(const engine::TimeHistoryMemberCall& call, const std::string& run, LoadCases& lc) {
    const fatigue::TimeHistoryArrays& a = fatigue::time_history_arrays();
    const std::span<const float> rows = fatigue_commands::time_history_cases();
    lc.nlc = std::max(call.nwdir, 0);
    lc.NSTEP = a.TimeLoadCases.allocated() ? a.TimeLoadCases.extent(0).count : 0;
    if (lc.nlc < 1 || rows.size() < static_cast<std::size_t>(kRows * lc.nlc) || !a.TimeLoadCases.allocated() ||
        a.TimeLoadCases.extent(1).count < lc.nlc) {
        check_failure("The time-series data of the time-history load cases of run " + run +
                      " are not in memory: FILE TRANSFER the time-domain results file again.");
        return 1;
    }
    bool defined = true;
    lc.windows = engine::time_windows(rows, lc.nlc, lc.NSTEP, defined);
    run_messages(run, lc.windows, defined, lc.nlc);
    return 0;
}

// The result cases of every window step, load case after load case (the check's
// order), as the run's tables give them.
std::vector<const engine::ResultCase*> window_cases(const LoadCases& lc) {
    const fatigue::TimeHistoryArrays& a = fatigue::time_history_arrays();
    engine::ResultCaseCache& cases = check_state().cases;
    std::vector<const engine::ResultCase*> out;
    for (std::int32_t l = 1; l <= lc.nlc; ++l) {
        const Window& x = lc.windows[static_cast<std::size_t>(l - 1)];
        for (std::int32_t k = 1; k <= x.n; ++k) {
            const std::int32_t i = x.i1 + (k - 1) * x.m;
            const std::int32_t record = a.TimeLoadCases.values()[static_cast<std::size_t>(i - 1) +
                                                                 static_cast<std::size_t>(lc.NSTEP) * static_cast<std::size_t>(l - 1)];
            out.push_back(&cases.get(record));
        }
    }
    return out;
}

// The internal element numbers of the run's members, in the order of the check.
std::vector<std::int32_t> run_elements() {
    std::vector<std::int32_t> elements;
    for (const std::int32_t m : engine::current_run_members()) {
        if (m <= 0) continue;
        std::int32_t nsp = 0, type = 0;
        std::array<std::int32_t, 10> per_point{};
        TVMemberInfo(m, nsp, type, per_point);
        elements.push_back(per_point[0] > 0 ? per_point[0] : 1);
    }
    return elements;
}

// The start of a run: the messages given once, the times and the result cases
// afresh; the reading of the run's records set up for its windows. A call whose
// windows take other steps than the run's so far sets the reading up again.
void start_reading(const engine::TimeHistoryMemberCall& call, const LoadCases& lc) {
    TimeHistoryCheckState& state = check_state();
    if (call.run_start) state.cases.clear();
    std::size_t steps = 0;
    for (const Window& x : lc.windows) steps += static_cast<std::size_t>(std::max(x.n, 0));
    if (call.run_start || state.records.cases().size() != steps) state.records.start(run_elements(), window_cases(lc));
}

// The member: its check points, the series point of each and the result points.
struct MemberPoints {
    std::string kind;              // "FATIGUE CHECK POINTS" of the call
    CheckPoints cp;
    std::int32_t P = 0;            // points of the layout (the partner offset is P/2)
    bool halves = false;           // the mean of a shell's two surfaces
    std::int32_t npt = 1;          // result points: the element's, and every label and series point
    bool few = false;              // one or two check points
};

MemberPoints member_points(engine::TimeHistoryMemberCall& call, const fatigue::RunStateCommon& s) {
    MemberPoints m;
    std::int32_t nsp = 0, type = 0;
    std::array<std::int32_t, 10> per_point{};
    TVMemberInfo(call.member_record, nsp, type, per_point);
    if (call.member_type == 0) call.member_type = type;
    m.kind = call.check_points;
    const bool centre = m.kind.find("CENT-") != std::string::npos;
    std::int32_t code = 2, count = 0;
    std::array<std::int32_t, fatigue::kLayoutIndices> indices{};
    TVCheckPointLayout(m.kind, call.member_type, code, s.CHKSID.view(), m.P, count, indices);
    m.cp = check_points(call, centre, s.CHKSID.view());
    m.halves = call.element_kind == 2 && (m.kind.substr(0, 8) == "MID-PLAN" || m.kind.substr(0, 8) == "MEMBRANE");
    m.npt = std::max(nsp, 1);
    for (std::int32_t j = 0; j < m.cp.N; ++j)
        m.npt = std::max({m.npt, m.cp.labels[static_cast<std::size_t>(j)], m.cp.series[static_cast<std::size_t>(j)]});
    m.few = m.cp.N <= 2;
    return m;
}

// The work of one call: the series, the result case of each sample, and per load
// case and check point (8 per load case) the damage, the cycles and the ranges.
struct CheckWork {
    CheckState st;
    std::vector<const engine::ResultCase*> step_cases;  // (sample, load case)
    std::vector<double> damage, exposure_s;             // (load case, check point), (load case)
    std::vector<std::int64_t> cycles;
    std::vector<std::vector<float>> ranges;
    std::vector<float> values, range_buffer;
    const engine::ResultCase* step_case(std::int32_t k, std::int32_t l) const {
        return step_cases[static_cast<std::size_t>(k - 1) + st.room * static_cast<std::size_t>(l - 1)];
    }
};

// False when the work arrays cannot be had (reported).
bool allocate_work(const LoadCases& lc, std::int32_t npt, CheckWork& w) {
    std::int32_t room = 0;
    for (const Window& x : lc.windows) room = std::max(room, x.n);
    const auto nlc = static_cast<std::size_t>(lc.nlc);
    try {
        w.st.nlc = lc.nlc;
        w.st.npt = npt;
        w.st.room = static_cast<std::size_t>(room);
        w.st.series.assign(w.st.room * nlc * static_cast<std::size_t>(npt), 0.0f);
        w.step_cases.assign(w.st.room * nlc, nullptr);
        w.damage.assign(nlc * 8, 0.0);
        w.cycles.assign(nlc * 8, 0);
        w.ranges.assign(nlc * 8, {});
        w.exposure_s.assign(nlc, 1.0);
        w.values.assign(w.st.room, 0.0f);
        w.range_buffer.assign(w.st.room + 2, 0.0f);
    } catch (const std::bad_alloc&) {
        memory_failure();
        return false;
    }
    return true;
}

// The fatigue stress of check point j from the stresses of the points of one sample.
float check_point_stress(const MemberPoints& m, const engine::PointStresses& ps, std::int32_t j, std::int32_t wnl_flag,
                         float sector, std::span<const float> wnl_dirs, bool shell) {
    // The search constants of the fatigue stress by the weld normal line method.
    static const std::array<std::int32_t, 5> divisions{5, 3, 3, 4, 1};
    static const std::array<float, 5> angle_steps = [] {
        std::array<float, 5> a{};
        a[0] = 2.0f * std::numbers::pi_v<float> / 5.0f;
        for (std::size_t i = 1; i < 5; ++i) a[i] = a[i - 1] / static_cast<float>(divisions[i]);
        return a;
    }();
    const std::int32_t q = m.cp.series[static_cast<std::size_t>(j - 1)];
    const std::size_t NV = static_cast<std::size_t>(ps.NV);
    const std::size_t step = ps.complex != 0 ? 2 : 1;  // a complex record: its real parts
    std::array<float, 6> t{};
    const std::size_t at = NV * static_cast<std::size_t>(std::max(q, 1) - 1);
    const std::size_t other = NV * static_cast<std::size_t>(std::max(q, 1) - 1 + std::max(m.P, 0) / 2);
    for (std::size_t v = 0; v < 6; ++v) {
        const std::size_t a1 = at + v * step, a2 = other + v * step;
        const float x1 = a1 < ps.points.size() ? ps.points[a1] : 0.0f;
        const float x2 = a2 < ps.points.size() ? ps.points[a2] : 0.0f;
        t[v] = m.halves ? 0.5f * (x1 + x2) : x1;
    }
    if (wnl_flag == 0) return sample_fatigue_stress(t, shell);
    const std::size_t wq = 3 * static_cast<std::size_t>(std::clamp(q, 1, std::max(m.P, 1)) - 1);
    std::array<float, 3> dir{0.0f, 0.0f, 0.0f};
    if (wq + 2 < wnl_dirs.size()) dir = {wnl_dirs[wq], wnl_dirs[wq + 1], wnl_dirs[wq + 2]};
    std::array<float, 3> principal{};
    std::array<double, 9> directions{};
    float sigma = 0.0f, phase = 0.0f;
    std::int32_t index = 1, fst = 0;
    TVTSFC(1, 0, 5, divisions, angle_steps, sector, dir, t, sigma, principal, directions, phase, index, fst);
    return sigma;
}

// The records read ahead lie in the file's order, the records of one step of all the
// batch's elements together, so that the records of one element lie a step's records
// apart: each would be a miss of the cache (and of the page table's cache) when it is
// used. The record kAhead places on is asked into the cache while one is worked.
constexpr std::size_t kAhead = 4;

void prefetch(std::span<const float> record) {
    constexpr std::size_t kLine = 64 / sizeof(float);
    for (std::size_t w = 0; w < record.size(); w += kLine) __builtin_prefetch(record.data() + w);
}

// The stress series of every load case and check point: each window step's record
// (read ahead in the file's order, or read here when it was not) taken to the check
// points. Status 0; 1 when a record could not be read or taken to the check points,
// -1 when a step has no result case (reported).
std::int32_t read_stress_series(const engine::TimeHistoryMemberCall& call, const LoadCases& lc, const MemberPoints& m,
                                const CheckSettings& settings, CheckWork& w) {
    const fatigue::RunStateCommon& s = fatigue::run_state();
    TimeHistoryRecords& records = check_state().records;
    struct Dropped {
        TimeHistoryRecords& records;
        std::int32_t element;
        ~Dropped() { records.drop(element); }
    } dropped{records, call.element};
    const std::span<const engine::ResultCase* const> cases = records.cases();
    const auto file_start = std::chrono::steady_clock::now();
    const std::span<const std::span<const float>> held = records.records(call.element);
    check_state().times.file_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - file_start).count();

    const std::string object = engine::element_object(call.member_name, call.element);
    engine::StressPointRequest request;
    request.element = call.element;
    request.member_type = call.member_type;
    request.kind = m.kind;
    request.record = call.member_record;
    request.read_out = 1;
    request.k_factors = call.k_factors;
    request.scaling = settings.scaling;
    request.object = object;
    engine::StressRecordReader reader;
    engine::PointStresses ps;
    std::string reason;
    std::int32_t calls = 0, wnl_flag = 0;
    float sector = 0.0f;
    std::vector<float> wnl_dirs(3 * static_cast<std::size_t>(std::max(m.P, 10)), 0.0f);
    std::size_t at = 0;  // the case index of the step
    for (std::int32_t l = 1; l <= lc.nlc; ++l) {
        const Window& x = lc.windows[static_cast<std::size_t>(l - 1)];
        for (std::int32_t k = 1; k <= x.n; ++k, ++at) {
            ++check_state().times.records;
            const std::int32_t i = x.i1 + (k - 1) * x.m;
            const engine::ResultCase& rc = *cases[at];
            if (rc.status == -1) {
                check_failure("No result case for time step " + std::to_string(i) + " of load case " + std::to_string(l) +
                              " of run " + settings.run + ".");
                return -1;
            }
            w.step_cases[static_cast<std::size_t>(k - 1) + w.st.room * static_cast<std::size_t>(l - 1)] = &rc;
            if (at + kAhead < held.size()) prefetch(held[at + kAhead]);
            std::span<const float> record = at < held.size() ? held[at] : std::span<const float>();
            if (record.empty()) {
                if (reader.read(rc, call.element, nullptr, object, reason) != 0) {
                    check_failure(reason);
                    return 1;
                }
                record = reader.record();
            } else if (reader.describe(record, object, reason) != 0) {
                check_failure(reason);
                return 1;
            }
            ++calls;
            request.axes = calls == 1;
            if (engine::extract_point_stresses(request, record, rc.number, rc.complex, reader.codes(), 1, calls, ps,
                                               reason) != 0) {
                check_failure(reason);
                return 1;
            }
            if (calls == 1 && s.WNLON) TVWNLR(m.P, m.kind, call.member_name, ps.axes, wnl_flag, sector, wnl_dirs);
            for (std::int32_t j = 1; j <= m.cp.N; ++j)
                w.st.at(k, l, m.cp.series[static_cast<std::size_t>(j - 1)]) =
                    check_point_stress(m, ps, j, wnl_flag, sector, wnl_dirs, call.element_kind == 2);
        }
    }
    return 0;
}

// The damage of each load case and check point over the exposure time, by rainflow
// counting of the window's series. Status 0, 1 when the counting had no memory, -6
// when the ranges cannot be kept (both reported).
std::int32_t count_damage(const engine::TimeHistoryMemberCall& call, const LoadCases& lc, const MemberPoints& m,
                          const CheckSettings& settings, CheckWork& w) {
    using Clock = std::chrono::steady_clock;
    SnCurveSegments seg{};
    for (std::int32_t l = 1; l <= lc.nlc; ++l) {
        const Window& x = lc.windows[static_cast<std::size_t>(l - 1)];
        const double T = exposure(call.time_option, x.length, call.fatigue_life, settings.user_years);
        w.exposure_s[static_cast<std::size_t>(l - 1)] = T;
        for (std::int32_t j = 1; j <= m.cp.N; ++j) {
            const std::size_t e = static_cast<std::size_t>(8 * (l - 1) + j - 1);
            const std::int32_t q = m.cp.series[static_cast<std::size_t>(j - 1)];
            for (std::int32_t k = 1; k <= x.n; ++k) w.values[static_cast<std::size_t>(k - 1)] = w.st.at(k, l, q);
            seg.fill(0.0f);
            std::int32_t nseg = 0;
            const std::size_t sn_at = 10 * static_cast<std::size_t>(j - 1);
            if (call.sn.size() >= sn_at + 10) QVSNSG(call.sn.subspan(sn_at, 10), seg, nseg);
            const float f = static_cast<std::size_t>(j - 1) < call.thickness.size()
                                ? call.thickness[static_cast<std::size_t>(j - 1)]
                                : 1.0f;
            float D = 0.0f;
            std::int32_t nr = 0, npeak = 0, nzup = 0, rst = 0;
            const Clock::time_point counting = Clock::now();
            rfcdam(std::span<const float>(w.values.data(), static_cast<std::size_t>(x.n)), x.n, static_cast<float>(x.dTm),
                   nseg, seg, f, D, nr, 1, w.range_buffer, npeak, nzup, rst);
            check_state().times.rainflow_s += std::chrono::duration<double>(Clock::now() - counting).count();
            if (rst != 0) return 1;
            w.damage[e] = static_cast<double>(D) * T;
            // Cycles over the exposure time in 64 bits: the counted cycles per second
            // of the window times T.
            const double rate = x.length > 0.0 ? static_cast<double>(nr) / x.length : 0.0;
            const double c = rate * T;
            w.cycles[e] = c < 9.0e18 ? static_cast<std::int64_t>(c) : std::numeric_limits<std::int64_t>::max();
            try {
                w.ranges[e].assign(w.range_buffer.begin(), w.range_buffer.begin() + nr);
            } catch (const std::bad_alloc&) {
                memory_failure();
                return -6;
            }
        }
    }
    return 0;
}

// The point each check point is reported under: its series point with more than two
// check points, its label with one or two; and the check point reported under a
// result point (0: none).
std::int32_t reported_point(const MemberPoints& m, std::int32_t j) {
    return m.few ? m.cp.labels[static_cast<std::size_t>(j - 1)] : m.cp.series[static_cast<std::size_t>(j - 1)];
}
std::int32_t check_point_of(const MemberPoints& m, std::int32_t p) {
    for (std::int32_t j = 1; j <= m.cp.N; ++j)
        if (reported_point(m, j) == p) return j;
    return 0;
}

// The reported values of the check points, each its worst load case, and the worst:
// over the result points with more than two check points (point 1 when all are 0),
// over the check points with one or two.
void report_check_points(engine::TimeHistoryMemberCall& call, const LoadCases& lc, const MemberPoints& m,
                         const CheckWork& w) {
    const std::int32_t N = m.cp.N;
    call.point_damage.assign(static_cast<std::size_t>(N), 0.0f);
    call.point_cycles.assign(static_cast<std::size_t>(N), 0);
    for (std::int32_t j = 1; j <= N; ++j) {
        std::size_t best = static_cast<std::size_t>(j - 1);
        for (std::int32_t l = 2; l <= lc.nlc; ++l) {
            const std::size_t e = static_cast<std::size_t>(8 * (l - 1) + j - 1);
            if (w.damage[e] > w.damage[best] || (std::isnan(w.damage[e]) && !std::isnan(w.damage[best]))) best = e;
        }
        call.point_damage[static_cast<std::size_t>(j - 1)] = static_cast<float>(w.damage[best]);
        call.point_cycles[static_cast<std::size_t>(j - 1)] = w.cycles[best];
    }
    float worst = -std::numeric_limits<float>::max();
    std::int32_t loc = 1, worst_j = 0;
    if (m.few) {
        for (std::int32_t j = 1; j <= N; ++j) {
            const float d = call.point_damage[static_cast<std::size_t>(j - 1)];
            if (d > worst || (std::isnan(d) && !std::isnan(worst))) {
                worst = d;
                worst_j = j;
            }
        }
        loc = worst_j > 0 ? m.cp.labels[static_cast<std::size_t>(worst_j - 1)] : 1;
    } else {
        for (std::int32_t p = 1; p <= m.npt; ++p) {
            const std::int32_t j = check_point_of(m, p);
            const float d = j > 0 ? call.point_damage[static_cast<std::size_t>(j - 1)] : 0.0f;
            if (d > worst || (std::isnan(d) && !std::isnan(worst))) {
                worst = d;
                loc = p;
                worst_j = j;
            }
        }
    }
    call.worst_damage = worst_j > 0 || !m.few ? worst : 0.0f;
    call.worst_cycles = worst_j > 0 ? call.point_cycles[static_cast<std::size_t>(worst_j - 1)] : 0;
    call.worst_position = loc;
}

// The time-stress lines of every load case and sample (when asked for), then one
// blank line in every open file.
void write_time_stress_lines(engine::TimeHistoryMemberCall& call, const LoadCases& lc, const MemberPoints& m,
                             const CheckSettings& settings, const CheckWork& w) {
    if (settings.dump_lines) {
        std::vector<float> stresses(static_cast<std::size_t>(m.cp.N));
        for (engine::TimeStressFile& f : call.stress_files)
            for (std::int32_t l = 1; l <= lc.nlc; ++l) {
                const Window& x = lc.windows[static_cast<std::size_t>(l - 1)];
                for (std::int32_t k = 1; k <= x.n; ++k) {
                    for (std::int32_t j = 1; j <= m.cp.N; ++j)
                        stresses[static_cast<std::size_t>(j - 1)] =
                            w.st.at(k, l, m.cp.series[static_cast<std::size_t>(j - 1)]);
                    f.write(time_stress_line(call.element_number, w.step_case(k, l)->name, static_cast<float>(x.time(k)),
                                             stresses, f.separator));
                }
            }
    }
    for (engine::TimeStressFile& f : call.stress_files) f.write("");
}

// The range blocks of every load case and result point. False when their lists
// cannot be had (reported).
bool write_range_blocks(engine::TimeHistoryMemberCall& call, const LoadCases& lc, const MemberPoints& m,
                        const CheckSettings& settings, const CheckWork& w) {
    if (!settings.range_blocks) return true;
    // The name of the last result case read.
    std::string last_case(8, ' ');
    for (std::int32_t l = lc.nlc; l >= 1; --l) {
        const Window& x = lc.windows[static_cast<std::size_t>(l - 1)];
        if (x.n > 0) {
            last_case = w.step_case(x.n, l)->name;
            break;
        }
    }
    try {
        for (std::int32_t l = 1; l <= lc.nlc; ++l)
            for (std::int32_t p = 1; p <= m.npt; ++p) {
                const std::int32_t j = check_point_of(m, p);
                const std::size_t e = static_cast<std::size_t>(8 * (l - 1) + std::max(j, 1) - 1);
                RangeBlock b;
                b.element = call.element_number;
                b.last_case = last_case;
                b.point = p;
                if (j > 0) b.ranges = w.ranges[e];
                b.sorted = settings.sorted != 0;
                b.window_length = lc.windows[static_cast<std::size_t>(l - 1)].length;
                b.exposure = w.exposure_s[static_cast<std::size_t>(l - 1)];
                b.damage = j > 0 ? w.damage[e] : 0.0;
                write_range_block(call.stress_files, b);
            }
    } catch (const std::bad_alloc&) {
        memory_failure();
        return false;
    }
    return true;
}

// The damage records of every load case, when the damage results go to a file.
void write_damage_records(engine::TimeHistoryMemberCall& call, const LoadCases& lc, const MemberPoints& m,
                          const CheckWork& w) {
    if (call.result_file == 0) return;
    const fatigue::TimeHistoryArrays& a = fatigue::time_history_arrays();
    const std::vector<std::int32_t>& refs = fatigue::wave_direction_data().time_history_series;
    std::string name = trim(call.member_name);
    std::vector<PointDamageEntry> entries(static_cast<std::size_t>(m.npt));
    for (std::int32_t l = 1; l <= lc.nlc && !call.damage_file_failed; ++l) {
        const Window& x = lc.windows[static_cast<std::size_t>(l - 1)];
        std::int32_t result_case = 0, reference = 0;
        if (refs.size() >= static_cast<std::size_t>(2 * l)) {
            result_case = refs[static_cast<std::size_t>(2 * l - 2)];
            reference = refs[static_cast<std::size_t>(2 * l - 1)];
            call.damage_reference = reference;
        }
        const float direction = a.TimeDirAngle.allocated() && l <= a.TimeDirAngle.extent(0).count
                                    ? a.TimeDirAngle.values()[static_cast<std::size_t>(l - 1)]
                                    : 0.0f;
        const double T = w.exposure_s[static_cast<std::size_t>(l - 1)];
        const std::array<DamageRecordHeader, 6> header{
            DamageRecordHeader{1, static_cast<float>(x.n)}, DamageRecordHeader{2, static_cast<float>(x.dTm)},
            DamageRecordHeader{3, static_cast<float>(x.time(1))}, DamageRecordHeader{4, direction},
            DamageRecordHeader{6, static_cast<float>(call.time_option)}, DamageRecordHeader{7, static_cast<float>(T)}};
        for (std::int32_t p = 1; p <= m.npt; ++p) {
            PointDamageEntry& e = entries[static_cast<std::size_t>(p - 1)];
            e = PointDamageEntry{};
            e.code = p <= 8 ? m.cp.labels[static_cast<std::size_t>(p - 1)] : 0;
            e.point = p;
            if (const std::int32_t j = check_point_of(m, p); j > 0) {
                const std::size_t at = static_cast<std::size_t>(8 * (l - 1) + j - 1);
                e.damage = static_cast<float>(w.damage[at]);
                e.cycles = w.cycles[at];
            }
        }
        std::int32_t dst = 0;
        TVTimeDamageRecords(result_case, reference, call.element_number, call.result_file, 3, call.member_type, name,
                            m.npt, l, header, entries, dst);
        if (dst != 0) call.damage_file_failed = true;
    }
}

}  // namespace

std::int32_t TVTIME(engine::TimeHistoryMemberCall& call) {
    using Clock = std::chrono::steady_clock;
    if (call.run_start) {
        check_state().notes = RunNotes{};
        check_state().times = CheckTimes{};
    }
    // The time of the whole call and the count of members, however it ends.
    struct Total {
        Clock::time_point start = Clock::now();
        ~Total() {
            check_state().times.total_s += std::chrono::duration<double>(Clock::now() - start).count();
            ++check_state().times.members;
        }
    } total;
    const fatigue::RunStateCommon& s = fatigue::run_state();
    const CheckSettings settings = read_settings(s);
    LoadCases lc;
    if (load_case_windows(call, settings.run, lc) != 0) return 1;
    start_reading(call, lc);
    const MemberPoints m = member_points(call, s);
    CheckWork w;
    if (!allocate_work(lc, m.npt, w)) return -6;

    const Clock::time_point reading = Clock::now();
    const std::int32_t read = read_stress_series(call, lc, m, settings, w);
    check_state().times.reading_s += std::chrono::duration<double>(Clock::now() - reading).count();
    if (read != 0) return read;
    if (const std::int32_t counted = count_damage(call, lc, m, settings, w); counted != 0) return counted;
    report_check_points(call, lc, m, w);
    write_time_stress_lines(call, lc, m, settings, w);
    if (!write_range_blocks(call, lc, m, settings, w)) return -6;
    write_damage_records(call, lc, m, w);
    return 0;
}
