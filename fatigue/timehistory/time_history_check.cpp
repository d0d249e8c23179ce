// fatigue/timehistory/time_history_check.cpp
//
// TVTIME: the window, the stress series of every load case and check point, the
// rainflow damage per load case, the reported values, and the outputs.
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

}  // namespace

std::int32_t TVTIME(engine::TimeHistoryMemberCall& call) {
    fatigue::RunStateCommon& s = fatigue::run_state();
    if (call.run_start) {
        check_state().notes = RunNotes{};
        check_state().cases.clear();
        check_state().times = CheckTimes{};
    }
    using Clock = std::chrono::steady_clock;
    auto seconds_since = [](Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); };
    struct Total {
        Clock::time_point start = Clock::now();
        ~Total() {
            check_state().times.total_s += std::chrono::duration<double>(Clock::now() - start).count();
            ++check_state().times.members;
        }
    } total;
    const std::string run = trim(text_setting("RUN NAME", 8));
    const bool dump_lines = fatigue::is_on(s.dump.TimeStressDump);
    const bool range_blocks = fatigue::is_on(s.dump.TimeStressRanges);
    std::int32_t sorted = 0;
    HXGEIC("STRESS RANGE SORTED", sorted);
    float user_years = 0.0f, scaling = 0.0f;
    HXGERC("DURATION TIME FATIGUE DAMAGE", user_years);
    HXGERC("STRESS SCALING FACTOR", scaling);
    if (scaling == 0.0f) scaling = 1.0f;

    const fatigue::TimeHistoryArrays& a = fatigue::time_history_arrays();
    const std::span<const float> rows = fatigue_commands::time_history_cases();
    const std::int32_t nlc = std::max(call.nwdir, 0);
    const std::int32_t NSTEP = a.TimeLoadCases.allocated() ? a.TimeLoadCases.extent(0).count : 0;
    if (nlc < 1 || rows.size() < static_cast<std::size_t>(kRows * nlc) || !a.TimeLoadCases.allocated() ||
        a.TimeLoadCases.extent(1).count < nlc) {
        check_failure("The time-series data of the time-history load cases of run " + run +
                      " are not in memory: FILE TRANSFER the time-domain results file again.");
        return 1;
    }
    bool defined = true;
    const std::vector<Window> w = engine::time_windows(rows, nlc, NSTEP, defined);
    run_messages(run, w, defined, nlc);

    // The element and its check points.
    std::int32_t nsp = 0, type = 0;
    std::array<std::int32_t, 10> per_point{};
    TVMemberInfo(call.member_record, nsp, type, per_point);
    if (call.member_type == 0) call.member_type = type;
    const std::string kind = call.check_points;
    const bool centre = kind.find("CENT-") != std::string::npos;
    std::int32_t code = 2, P = 0, count = 0;
    std::array<std::int32_t, fatigue::kLayoutIndices> indices{};
    TVCheckPointLayout(kind, call.member_type, code, s.CHKSID.view(), P, count, indices);
    const CheckPoints cp = check_points(call, centre, s.CHKSID.view());
    const bool halves = call.element_kind == 2 && (kind.substr(0, 8) == "MID-PLAN" || kind.substr(0, 8) == "MEMBRANE");
    // Result points: the element's, and room for every label and series point.
    std::int32_t npt = std::max(nsp, 1);
    for (std::int32_t j = 0; j < cp.N; ++j)
        npt = std::max({npt, cp.labels[static_cast<std::size_t>(j)], cp.series[static_cast<std::size_t>(j)]});
    const bool few = cp.N <= 2;

    // Work arrays of the call.
    std::int32_t room = 0;
    for (const Window& x : w) room = std::max(room, x.n);
    CheckState st;
    std::vector<std::int32_t> step_records;
    std::vector<double> damage, exposure_s;  // (load case, check point), (load case)
    std::vector<std::int64_t> cycles;
    std::vector<std::vector<float>> ranges;  // (load case, check point)
    std::vector<float> values, range_buffer;
    try {
        st.nlc = nlc;
        st.npt = npt;
        st.room = static_cast<std::size_t>(room);
        st.series.assign(st.room * static_cast<std::size_t>(nlc) * static_cast<std::size_t>(npt), 0.0f);
        step_records.assign(st.room * static_cast<std::size_t>(nlc), 0);
        damage.assign(static_cast<std::size_t>(nlc * 8), 0.0);
        cycles.assign(static_cast<std::size_t>(nlc * 8), 0);
        ranges.assign(static_cast<std::size_t>(nlc * 8), {});
        exposure_s.assign(static_cast<std::size_t>(nlc), 1.0);
        values.assign(st.room, 0.0f);
        range_buffer.assign(st.room + 2, 0.0f);
    } catch (const std::bad_alloc&) {
        memory_failure();
        return -6;
    }

    // The stress series.
    engine::ResultCaseCache& cases = check_state().cases;
    const std::string object = engine::element_object(call.member_name, call.element);
    engine::StressPointRequest request;
    request.element = call.element;
    request.member_type = call.member_type;
    request.kind = kind;
    request.record = call.member_record;
    request.read_out = 1;
    request.k_factors = call.k_factors;
    request.scaling = scaling;
    request.object = object;
    engine::StressRecordReader reader;
    engine::PointStresses ps;
    std::string reason;
    std::int32_t calls = 0, wnl_flag = 0;
    float sector = 0.0f;
    std::vector<float> wnl_dirs(3 * static_cast<std::size_t>(std::max(P, 10)), 0.0f);
    // The search constants of the fatigue stress by the weld normal line method.
    const std::array<std::int32_t, 5> divisions{5, 3, 3, 4, 1};
    std::array<float, 5> angle_steps{};
    angle_steps[0] = 2.0f * std::numbers::pi_v<float> / 5.0f;
    for (std::size_t i = 1; i < 5; ++i) angle_steps[i] = angle_steps[i - 1] / static_cast<float>(divisions[i]);
    const Clock::time_point reading = Clock::now();
    for (std::int32_t l = 1; l <= nlc; ++l) {
        const Window& x = w[static_cast<std::size_t>(l - 1)];
        for (std::int32_t k = 1; k <= x.n; ++k) {
            ++check_state().times.records;
            const std::int32_t i = x.i1 + (k - 1) * x.m;
            const std::int32_t record = a.TimeLoadCases.values()[static_cast<std::size_t>(i - 1) +
                                                                 static_cast<std::size_t>(NSTEP) * static_cast<std::size_t>(l - 1)];
            const engine::ResultCase& rc = cases.get(record);
            if (rc.status == -1) {
                check_failure("No result case for time step " + std::to_string(i) + " of load case " + std::to_string(l) +
                              " of run " + run + ".");
                return -1;
            }
            step_records[static_cast<std::size_t>(k - 1) + st.room * static_cast<std::size_t>(l - 1)] = record;
            if (reader.read(rc, call.element, nullptr, object, reason) != 0) {
                check_failure(reason);
                return 1;
            }
            ++calls;
            request.axes = calls == 1;
            if (engine::extract_point_stresses(request, reader.record(), rc.number, rc.complex, reader.codes(), 1, calls,
                                               ps, reason) != 0) {
                check_failure(reason);
                return 1;
            }
            if (calls == 1 && s.WNLON) TVWNLR(P, kind, call.member_name, ps.axes, wnl_flag, sector, wnl_dirs);
            const std::size_t NV = static_cast<std::size_t>(ps.NV);
            const std::size_t step = ps.complex != 0 ? 2 : 1;  // a complex record: its real parts
            for (std::int32_t j = 1; j <= cp.N; ++j) {
                const std::int32_t q = cp.series[static_cast<std::size_t>(j - 1)];
                std::array<float, 6> t{};
                const std::size_t at = NV * static_cast<std::size_t>(std::max(q, 1) - 1);
                const std::size_t other = NV * static_cast<std::size_t>(std::max(q, 1) - 1 + std::max(P, 0) / 2);
                for (std::size_t v = 0; v < 6; ++v) {
                    const std::size_t a1 = at + v * step, a2 = other + v * step;
                    const float x1 = a1 < ps.points.size() ? ps.points[a1] : 0.0f;
                    const float x2 = a2 < ps.points.size() ? ps.points[a2] : 0.0f;
                    t[v] = halves ? 0.5f * (x1 + x2) : x1;
                }
                float sigma = 0.0f;
                if (wnl_flag != 0) {
                    const std::size_t wq = 3 * static_cast<std::size_t>(std::clamp(q, 1, std::max(P, 1)) - 1);
                    std::array<float, 3> dir{0.0f, 0.0f, 0.0f};
                    if (wq + 2 < wnl_dirs.size()) dir = {wnl_dirs[wq], wnl_dirs[wq + 1], wnl_dirs[wq + 2]};
                    std::array<float, 3> principal{};
                    std::array<double, 9> directions{};
                    float phase = 0.0f;
                    std::int32_t index = 1, fst = 0;
                    TVTSFC(1, 0, 5, divisions, angle_steps, sector, dir, t, sigma, principal, directions, phase, index,
                           fst);
                } else {
                    sigma = sample_fatigue_stress(t, call.element_kind == 2);
                }
                st.at(k, l, q) = sigma;
            }
        }
    }

    check_state().times.reading_s += seconds_since(reading);

    // The damage of each load case and check point over the exposure time.
    SnCurveSegments seg{};
    for (std::int32_t l = 1; l <= nlc; ++l) {
        const Window& x = w[static_cast<std::size_t>(l - 1)];
        const double T = exposure(call.time_option, x.length, call.fatigue_life, user_years);
        exposure_s[static_cast<std::size_t>(l - 1)] = T;
        for (std::int32_t j = 1; j <= cp.N; ++j) {
            const std::size_t e = static_cast<std::size_t>(8 * (l - 1) + j - 1);
            const std::int32_t q = cp.series[static_cast<std::size_t>(j - 1)];
            for (std::int32_t k = 1; k <= x.n; ++k) values[static_cast<std::size_t>(k - 1)] = st.at(k, l, q);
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
            rfcdam(std::span<const float>(values.data(), static_cast<std::size_t>(x.n)), x.n, static_cast<float>(x.dTm),
                   nseg, seg, f, D, nr, 1, range_buffer, npeak, nzup, rst);
            check_state().times.rainflow_s += seconds_since(counting);
            if (rst != 0) return 1;
            damage[e] = static_cast<double>(D) * T;
            // Cycles over the exposure time in 64 bits: the counted cycles per second
            // of the window times T.
            const double rate = x.length > 0.0 ? static_cast<double>(nr) / x.length : 0.0;
            const double c = rate * T;
            cycles[e] = c < 9.0e18 ? static_cast<std::int64_t>(c) : std::numeric_limits<std::int64_t>::max();
            try {
                ranges[e].assign(range_buffer.begin(), range_buffer.begin() + nr);
            } catch (const std::bad_alloc&) {
                memory_failure();
                return -6;
            }
        }
    }

    // The reported values of the check points: the worst load case of each.
    call.point_damage.assign(static_cast<std::size_t>(cp.N), 0.0f);
    call.point_cycles.assign(static_cast<std::size_t>(cp.N), 0);
    for (std::int32_t j = 1; j <= cp.N; ++j) {
        std::size_t best = static_cast<std::size_t>(j - 1);
        for (std::int32_t l = 2; l <= nlc; ++l) {
            const std::size_t e = static_cast<std::size_t>(8 * (l - 1) + j - 1);
            if (damage[e] > damage[best] || (std::isnan(damage[e]) && !std::isnan(damage[best]))) best = e;
        }
        call.point_damage[static_cast<std::size_t>(j - 1)] = static_cast<float>(damage[best]);
        call.point_cycles[static_cast<std::size_t>(j - 1)] = cycles[best];
    }
    // The point each check point is reported under: its series point with more than
    // two check points, its label with one or two.
    auto reported_point = [&](std::int32_t j) {
        return few ? cp.labels[static_cast<std::size_t>(j - 1)] : cp.series[static_cast<std::size_t>(j - 1)];
    };
    auto check_point_of = [&](std::int32_t p) {
        for (std::int32_t j = 1; j <= cp.N; ++j)
            if (reported_point(j) == p) return j;
        return 0;
    };
    // The worst: over the result points with more than two check points (point 1 when
    // all are 0), over the check points with one or two.
    {
        float worst = -std::numeric_limits<float>::max();
        std::int32_t loc = 1, worst_j = 0;
        if (few) {
            for (std::int32_t j = 1; j <= cp.N; ++j) {
                const float d = call.point_damage[static_cast<std::size_t>(j - 1)];
                if (d > worst || (std::isnan(d) && !std::isnan(worst))) {
                    worst = d;
                    worst_j = j;
                }
            }
            loc = worst_j > 0 ? cp.labels[static_cast<std::size_t>(worst_j - 1)] : 1;
        } else {
            for (std::int32_t p = 1; p <= npt; ++p) {
                const std::int32_t j = check_point_of(p);
                const float d = j > 0 ? call.point_damage[static_cast<std::size_t>(j - 1)] : 0.0f;
                if (d > worst || (std::isnan(d) && !std::isnan(worst))) {
                    worst = d;
                    loc = p;
                    worst_j = j;
                }
            }
        }
        call.worst_damage = worst_j > 0 || !few ? worst : 0.0f;
        call.worst_cycles = worst_j > 0 ? call.point_cycles[static_cast<std::size_t>(worst_j - 1)] : 0;
        call.worst_position = loc;
    }

    // The time-stress lines, then one blank line in every open file.
    const std::string last_case = [&] {
        for (std::int32_t l = nlc; l >= 1; --l) {
            const Window& x = w[static_cast<std::size_t>(l - 1)];
            if (x.n > 0)
                return cases.get(step_records[static_cast<std::size_t>(x.n - 1) + st.room * static_cast<std::size_t>(l - 1)])
                    .name;
        }
        return std::string(8, ' ');
    }();
    if (dump_lines) {
        std::vector<float> stresses(static_cast<std::size_t>(cp.N));
        for (engine::TimeStressFile& f : call.stress_files)
            for (std::int32_t l = 1; l <= nlc; ++l) {
                const Window& x = w[static_cast<std::size_t>(l - 1)];
                for (std::int32_t k = 1; k <= x.n; ++k) {
                    for (std::int32_t j = 1; j <= cp.N; ++j)
                        stresses[static_cast<std::size_t>(j - 1)] = st.at(k, l, cp.series[static_cast<std::size_t>(j - 1)]);
                    const engine::ResultCase& rc =
                        cases.get(step_records[static_cast<std::size_t>(k - 1) + st.room * static_cast<std::size_t>(l - 1)]);
                    f.write(time_stress_line(call.element_number, rc.name, static_cast<float>(x.time(k)), stresses,
                                             f.separator));
                }
            }
    }
    for (engine::TimeStressFile& f : call.stress_files) f.write("");

    // The range blocks of every load case and result point.
    if (range_blocks) {
        try {
            for (std::int32_t l = 1; l <= nlc; ++l)
                for (std::int32_t p = 1; p <= npt; ++p) {
                    const std::int32_t j = check_point_of(p);
                    const std::size_t e = static_cast<std::size_t>(8 * (l - 1) + std::max(j, 1) - 1);
                    RangeBlock b;
                    b.element = call.element_number;
                    b.last_case = last_case;
                    b.point = p;
                    if (j > 0) b.ranges = ranges[e];
                    b.sorted = sorted != 0;
                    b.window_length = w[static_cast<std::size_t>(l - 1)].length;
                    b.exposure = exposure_s[static_cast<std::size_t>(l - 1)];
                    b.damage = j > 0 ? damage[e] : 0.0;
                    write_range_block(call.stress_files, b);
                }
        } catch (const std::bad_alloc&) {
            memory_failure();
            return -6;
        }
    }

    // The damage records of every load case.
    if (call.result_file != 0) {
        const std::vector<std::int32_t>& refs = fatigue::wave_direction_data().time_history_series;
        std::string name = trim(call.member_name);
        std::vector<PointDamageEntry> entries(static_cast<std::size_t>(npt));
        for (std::int32_t l = 1; l <= nlc && !call.damage_file_failed; ++l) {
            const Window& x = w[static_cast<std::size_t>(l - 1)];
            std::int32_t result_case = 0, reference = 0;
            if (refs.size() >= static_cast<std::size_t>(2 * l)) {
                result_case = refs[static_cast<std::size_t>(2 * l - 2)];
                reference = refs[static_cast<std::size_t>(2 * l - 1)];
                call.damage_reference = reference;
            }
            const float direction = a.TimeDirAngle.allocated() && l <= a.TimeDirAngle.extent(0).count
                                        ? a.TimeDirAngle.values()[static_cast<std::size_t>(l - 1)]
                                        : 0.0f;
            const double T = exposure_s[static_cast<std::size_t>(l - 1)];
            const std::array<DamageRecordHeader, 6> header{
                DamageRecordHeader{1, static_cast<float>(x.n)}, DamageRecordHeader{2, static_cast<float>(x.dTm)},
                DamageRecordHeader{3, static_cast<float>(x.time(1))}, DamageRecordHeader{4, direction},
                DamageRecordHeader{6, static_cast<float>(call.time_option)}, DamageRecordHeader{7, static_cast<float>(T)}};
            for (std::int32_t p = 1; p <= npt; ++p) {
                PointDamageEntry& e = entries[static_cast<std::size_t>(p - 1)];
                e = PointDamageEntry{};
                e.code = p <= 8 ? cp.labels[static_cast<std::size_t>(p - 1)] : 0;
                e.point = p;
                if (const std::int32_t j = check_point_of(p); j > 0) {
                    const std::size_t at = static_cast<std::size_t>(8 * (l - 1) + j - 1);
                    e.damage = static_cast<float>(damage[at]);
                    e.cycles = cycles[at];
                }
            }
            std::int32_t dst = 0;
            TVTimeDamageRecords(result_case, reference, call.element_number, call.result_file, 3, call.member_type, name,
                                npt, l, header, entries, dst);
            if (dst != 0) call.damage_file_failed = true;
        }
    }
    return 0;
}
