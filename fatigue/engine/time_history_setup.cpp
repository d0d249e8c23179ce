// fatigue/engine/time_history_setup.cpp
//
// FTGTIM: the time axes, load-case references and angles of the directions of a
// time-history run.
#include "fatigue/engine/time_history_setup.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "fatigue/engine/point_stresses.hpp"
#include "fatigue/engine/run_environment_reads.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/model/wave_direction_data.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/settings/settings_access.hpp"

namespace fatigue {
// Prepares the load cases of a time-history run and works out which stored steps each of them may
// use. FTGTIM sizes the shared arrays from the run's settings, fills them from the direction
// records and then has windows_hold_steps test the windows. That test and window_steps both get
// their windows from time_windows, which works on the time-series table of the wave-direction data
// and not on the arrays filled here. The arrays sit in one static object, so a later FTGTIM call
// replaces what an earlier one left.
TimeHistoryArrays& time_history_arrays() {
    static TimeHistoryArrays arrays;
    return arrays;
}
}  // namespace fatigue

namespace {
// The enumerators index the name list in dwd_fields, so both must keep the same order.
enum Dwd : std::size_t { kAng, kRes, kTim };
storage::FieldHandles& dwd_fields() {
    static storage::FieldHandles h{"DWD.ANG", "DWD.RES", "DWD.TIM"};
    return h;
}
}  // namespace

void FTGTIM(std::int32_t& NWDIR, std::int32_t& NSTEP, std::int32_t& STATUS) {
    using namespace fatigue;
    STATUS = 0;
    NSTEP = 0;
    std::int32_t cases = 0, directions = 0;
    HXGEIC("TIME NOF STEPS", NSTEP);
    HXGEIC("TIME HISTORY LOAD CASES", cases);
    HXGEIC("WAVE DIRECTIONS TIME", directions);
    NWDIR = directions;
    // This return comes before the arrays are released, so they still hold whatever an earlier run
    // left; a caller must go by STATUS and not by their contents.
    if (NSTEP < 1) {
        MSGPUT("No time steps. Time fatigue check aborted");
        NWDIR = cases;
        run_state().NWDIR = NWDIR;
        STATUS = 1;
        return;
    }
    // At least one direction is kept, so a run with no load cases still gets arrays with one
    // column.
    NWDIR = std::max(cases, 1);
    run_state().NWDIR = NWDIR;
    auto& a = time_history_arrays();
    a.TimeAxis.release();
    a.TimeWork.release();
    a.TimeDirAngle.release();
    a.TimeLoadCases.release();
    if (!a.TimeAxis.allocate({upto(NSTEP), upto(NWDIR)}) || !a.TimeWork.allocate({upto(NSTEP), upto(NWDIR)}) ||
        !a.TimeDirAngle.allocate({upto(NWDIR)}) || !a.TimeLoadCases.allocate({upto(NSTEP), upto(NWDIR)})) {
        // The chain above stops at the first allocation that fails. Dropping all four arrays
        // leaves none of them sized without the others.
        a = TimeHistoryArrays{};
        MSGPUT("/FTGTIM/ ERROR IN MEMORY ALLOCATION");
        MSGPUT(" ");
        MSGUSE(2);
        STATUS = -6;
        return;
    }
    // The loops below may fill only part of each array. Directions without a record, and steps
    // past a direction's own series, keep these zeros.
    for (float& v : a.TimeAxis.values()) v = 0.0f;
    for (float& v : a.TimeWork.values()) v = 0.0f;
    for (float& v : a.TimeDirAngle.values()) v = 0.0f;
    for (std::int32_t& v : a.TimeLoadCases.values()) v = 0;

    response::DirectoryBracket bracket;
    bracket.switch_to(1);
    auto& h = dwd_fields();
    h.ensure();
    const std::vector<std::int32_t> records = envread::records_of(h.table());
    // Records are matched to load cases by position: the d-th record fills column d, and records
    // beyond NWDIR are ignored.
    const std::int32_t walk = std::min<std::int32_t>(NWDIR, static_cast<std::int32_t>(records.size()));
    for (std::int32_t d = 1; d <= walk; ++d) {
        const std::int32_t rec = records[static_cast<std::size_t>(d - 1)];
        const float angle = envread::real_of(h, kAng, rec);
        const std::vector<std::int32_t> refs = envread::integers_of(h, kRes, rec, NSTEP);
        for (std::int32_t i = 1; i <= static_cast<std::int32_t>(refs.size()); ++i)
            a.TimeLoadCases(i, d) = refs[static_cast<std::size_t>(i - 1)];
        std::vector<float> time = envread::reals_of(h, kTim, rec, 15);
        // Padding to 15 values keeps the indexing below valid for a short record. A missing step
        // count then reads as 0 and leaves the time axis at zero.
        time.resize(15, 0.0f);
        const std::int32_t steps =
            std::min(static_cast<std::int32_t>(std::lround(time[3])), NSTEP);
        // With first time 10, step 0.5 and 4 stored steps the axis is 10, 10.5, 11, 11.5; with
        // NSTEP 3 it ends at 11.
        for (std::int32_t i = 1; i <= steps; ++i) a.TimeAxis(i, d) = time[0] + static_cast<float>(i - 1) * time[2];
        // The stored angle is in radians: 1.5708 becomes 90 degrees.
        a.TimeDirAngle(d) = angle * 57.29578f;
    }
    // This must follow the loop above, because the report prints the angles from TimeDirAngle.
    if (!engine::windows_hold_steps(NWDIR, NSTEP)) STATUS = 1;
}

namespace engine {

// A table with fewer than 15 reals per load case counts as absent. Windows of 3 and 5 samples give
// 8, summed in 64 bits.
std::int64_t window_steps(std::int32_t nlc, std::int32_t NSTEP) {
    const auto& series = fatigue::wave_direction_data().time_series;
    if (nlc < 1 || !series.allocated() || series.values().size() < static_cast<std::size_t>(15 * nlc)) return 0;
    bool defined = true;
    std::int64_t steps = 0;
    for (const TimeWindow& w : time_windows(series.values(), nlc, NSTEP, defined)) steps += std::max(w.n, 0);
    return steps;
}

// The loop does not stop at the first short window, so one call reports every load case that needs
// attention. The max with 0 keeps a negative count from turning into a huge unsigned size.
bool windows_hold_steps(std::int32_t nlc, std::int32_t NSTEP) {
    const auto& series = fatigue::wave_direction_data().time_series;
    if (!series.allocated() || series.values().size() < static_cast<std::size_t>(15 * std::max(nlc, 0))) return true;
    const std::span<const float> rows = series.values();
    bool defined = true;
    const std::vector<TimeWindow> windows = time_windows(rows, nlc, NSTEP, defined);
    const fatigue::TimeHistoryArrays& a = fatigue::time_history_arrays();
    std::string run(8, ' ');
    HXGETC("RUN NAME", run);
    bool all = true;
    for (std::int32_t l = 1; l <= nlc; ++l) {
        const TimeWindow& w = windows[static_cast<std::size_t>(l - 1)];
        if (w.n >= 2) continue;
        all = false;
        // The angle serves only the message, so 0 stands in when the direction array is missing or
        // shorter than the case list.
        const float angle = a.TimeDirAngle.allocated() && l <= a.TimeDirAngle.extent(0).count ? a.TimeDirAngle.values()[static_cast<std::size_t>(l - 1)] : 0.0f;
        const std::size_t row = static_cast<std::size_t>(15 * (l - 1));
        MSGPUT("Time-history load case " + std::to_string(l) + " (" + number_text(angle) + "\u00b0) of run " +
               std::string(services::trim_white(run)) + ":");
        if (defined) {
            MSGADD(1, "the time window");
            MSILFT(1, rows[row + 6], "Pretty", 6);
            MSGADD(1, "s to");
            MSILFT(1, rows[row + 7], "Pretty", 6);
            MSGADD(1, "s holds");
        } else {
            MSGADD(1, "its stored series holds");
        }
        MSGINT(1, w.n);
        MSGADD(1, w.n == 1 ? "time step of the series," : "time steps of the series,");
        MSGADD(1, "and at least two are needed to count a cycle.");
        MSGUSE(2);
    }
    return all;
}

// Each window is first read or defaulted, then clamped, and only then counted, since the count
// relies on both limits lying on the stored series.
std::vector<TimeWindow> time_windows(std::span<const float> rows, std::int32_t nlc, std::int32_t NSTEP, bool& defined) {
    constexpr std::int32_t kRows = 15;
    auto cell = [&](std::int32_t l, std::int32_t r) {
        const std::size_t i = static_cast<std::size_t>(kRows * (l - 1) + r - 1);
        return i < rows.size() ? rows[i] : 0.0f;
    };
    // The value is clamped before the cast because converting a float outside the 32-bit range to
    // an integer is undefined.
    const auto whole = [](float v) { return static_cast<std::int32_t>(std::trunc(std::clamp(v, -2.0e9f, 2.0e9f))); };
    // The interval of the first load case applies to all of them. The floor of 1 also prevents a
    // division by zero in the sample count.
    const std::int32_t m = std::max(1, whole(cell(1, 11)));
    defined = !(whole(cell(1, 9)) == 0 && whole(cell(1, 10)) == 0);
    std::vector<TimeWindow> w(static_cast<std::size_t>(std::max(nlc, 0)));
    for (std::int32_t l = 1; l <= nlc; ++l) {
        TimeWindow& x = w[static_cast<std::size_t>(l - 1)];
        const std::int32_t limit = std::min(std::max(0, whole(cell(l, 4))), NSTEP);
        // The first and last step of the window on the load case's own grid.
        x.m = defined ? m : 1;
        x.i1 = defined ? whole(cell(l, 9)) : 1;
        x.i2 = defined ? whole(cell(l, 10)) : limit;
        if (x.i1 < 1) {
            x.i1 = 1;
            x.cut = true;
        }
        if (x.i2 > limit) {
            x.i2 = limit;
            x.cut = true;
        }
        // With i1 3, i2 10 and m 3 the count is 7 / 3 + 1 = 3, for steps 3, 6 and 9. A window that
        // starts after the last stored step ends up with i2 below i1 and counts 0.
        x.n = x.i2 >= x.i1 ? (x.i2 - x.i1) / x.m + 1 : 0;
        x.t0 = cell(l, 1);
        x.dT = cell(l, 3);
        x.dTm = x.m * x.dT;
        // Three samples 1.5 s apart give 4.5 s, one interval more than the 3 s between the first
        // and the last sample.
        x.length = x.n * x.dTm;
    }
    return w;
}

}  // namespace engine
