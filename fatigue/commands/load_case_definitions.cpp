// fatigue/commands/load_case_definitions.cpp
//
// The wide-band, static-load-case, time-history-time and damage-to-file branches of
// TVDFPA. The static load case is checked against the "RDRESREF" records of the
// interface file: only a static case (fifth value 0) can be switched on.
#include "fatigue/commands/load_case_definitions.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "fatigue/commands/command_support.hpp"
#include "fatigue/commands/long_term_definitions.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/model/wave_direction_data.hpp"
#include "femdb/record_reading.hpp"
#include "femdb/record_words.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace fatigue_commands {
namespace {

using fatigue::is_on;

// The holder is a function-local static, so it is built on first use and bind_damage_to_file can
// be called at any time. Until a command is bound it tests false, which damage_to_file relies on.
DamageToFileCommand& damage_command() {
    static DamageToFileCommand c;
    return c;
}

// Reads the chosen alternative of a dialog field into a 40-character blank buffer and trims it, so
// that callers can compare it with the exact option text. The status is dropped: a caller sees
// only the text, and a text that matches no option selects nothing.
std::string alternative_of(std::string_view key) {
    std::string v(40, ' ');
    std::int32_t st = 0;
    XSGALT(key, v, st);
    return trimmed(v);
}

// The number as the messages write it: integer format of width 8, left-adjusted.
std::string number_text(std::int32_t n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%8d", n);
    return trimmed(buf);
}

constexpr std::int32_t kRecordWords = 500;

// Reads RDRESREF record ref; false on a failed read (negative status). found: the
// record exists; reference and is_static from its values.
bool read_case(std::int32_t ref, bool& found, std::int32_t& reference, bool& is_static) {
    std::array<Word32, kRecordWords> buf{};
    const std::array<std::int32_t, 1> key{ref};
    std::int32_t nw = 0, ierr = 0;
    GRES73("RDRESREF", nw, key, 1, buf, kRecordWords, ierr);
    if (ierr < 0) return false;
    // The record counts as found only with at least five values, because the static mark is read
    // from the fifth, buf[4]. A positive ierr means not found, which is no failure: the function
    // still returns true and leaves reference and is_static as the caller set them.
    found = ierr == 0 && nw >= 5;
    if (!found) return true;
    reference = static_cast<std::int32_t>(femdb::int_of(buf[1]));
    is_static = femdb::int_of(buf[4]) == 0;
    return true;
}

void report_read_failure() {
    say(" ", 0);
    MSGPUT("Error reading result case");
    MSGADD(1, "information from RDRESREF cards in");
    MSGADD(1, "subroutine Tvdfpa.");
    MSGUSE(2);
}

void report_refused(const std::string& load_case, std::string_view why, const std::vector<std::int32_t>& statics) {
    say(" ", 0);
    MSGPUT("Command DEFINE STATIC-LOAD-CASE:");
    MSGADD(1, "The result case reference number");
    MSGADD(1, load_case);
    MSGADD(1, why);
    MSGPUT("Reference numbers of static load cases:");
    for (std::int32_t s : statics) MSGADD(1, number_text(s));
    MSGUSE(1);
}

// Steps 3.3 to 3.7: whether the static load case of the run state may be on.
void check_static_case() {
    auto& rs = fatigue::run_state();
    const std::string load_case = number_text(rs.StaticLoadCase);
    response::DirectoryBracket bracket;
    (void)bracket.switch_to(kModelDirectory);
    std::array<std::int32_t, 6> refs{};
    std::int32_t nrec = 0, nref = 0, ierr = 0;
    GNRC73("RDRESREF", nrec, refs, nref, ierr);
    // A failed count is treated like an empty table and ends in the same message.
    if (ierr != 0) nrec = 0;
    if (nrec <= 0) {
        say(" ", 0);
        MSGPUT("No RDRESREF cards found on the interface");
        MSGADD(1, " file.");
        MSGUSE(2);
        return;
    }
    // First pass: gathers the reference of each static case before the chosen one is judged, since
    // a refusal lists them all. A reference carried by several records is kept once, in record
    // order: static 3, non-static 4, static 3 gives just 3.
    std::vector<std::int32_t> statics;
    for (std::int32_t r = 1; r <= nrec; ++r) {
        bool found = false, is_static = false;
        std::int32_t reference = 0;
        if (!read_case(r, found, reference, is_static)) {
            report_read_failure();
            return;
        }
        if (found && is_static && std::find(statics.begin(), statics.end(), reference) == statics.end())
            statics.push_back(reference);
    }
    if (statics.empty()) {
        rs.StaticLoadCaseOn = fatigue::kFalseWord;
        say(" ", 0);
        MSGPUT("Command DEFINE STATIC-LOAD-CASE:");
        MSGADD(1, "The interface file does not contain");
        MSGADD(1, "static load cases.");
        MSGUSE(1);
        return;
    }
    // Second pass: the first record that carries the chosen reference decides, and later records
    // with the same reference are not looked at.
    for (std::int32_t r = 1; r <= nrec; ++r) {
        bool found = false, is_static = false;
        std::int32_t reference = 0;
        if (!read_case(r, found, reference, is_static)) {
            report_read_failure();
            return;
        }
        if (!found || reference != rs.StaticLoadCase) continue;
        if (is_static) {
            rs.StaticLoadCaseOn = fatigue::kTrueWord;
            set_flags({"StaLcOn"}, true);
        } else {
            rs.StaticLoadCaseOn = fatigue::kFalseWord;
            report_refused(load_case, "is not a static load case.", statics);
        }
        return;
    }
    // Reached only when no record carries the chosen reference. The list of static cases is not
    // empty here, as that case returned above.
    rs.StaticLoadCaseOn = fatigue::kFalseWord;
    report_refused(load_case, "is not found on the interface file.", statics);
}

}  // namespace

void wide_band_update() {
    std::int32_t st = 0;
    XSPALT("WidBanCor", is_on(fatigue::run_state().WideBandCorrection) ? "On" : "Off", st);
}

// A text other than "On" or "Off" leaves the correction as it was.
void wide_band_accept() {
    const std::string v = alternative_of("WidBanCor");
    if (v == "On") fatigue::run_state().WideBandCorrection = fatigue::kTrueWord;
    else if (v == "Off") fatigue::run_state().WideBandCorrection = fatigue::kFalseWord;
}

void static_case_update() {
    std::int32_t st = 0;
    XSPALT("StaStr", is_on(fatigue::run_state().StaticLoadCaseOn) ? "On" : "Off", st);
}

void static_case_accept() {
    auto& rs = fatigue::run_state();
    const std::string v = alternative_of("StaStr");
    if (v == "Off") {
        rs.StaticLoadCaseOn = fatigue::kFalseWord;
        set_flags({"StaLcOn"}, false);
    } else if (v == "On") {
        std::int32_t st = 0;
        // The two ways of applying the static load have their own dialog fields. Adding static and
        // dynamic loads (method 1) reads the case and factor from the "Add" fields and leaves the
        // two reduction limits alone; method 0 reads its own case and factor and both limits.
        if (alternative_of("StaApp") == "Add static and dynamic loads") {
            rs.StaticAddMethod = 1;
            XSGINT("StaLcAdd", rs.StaticLoadCase, st);
            XSGREA("StaLoaFacAdd", rs.StaticLoadFactor, st);
        } else {
            rs.StaticAddMethod = 0;
            XSGINT("StaLc", rs.StaticLoadCase, st);
            XSGREA("StaLoaFac", rs.StaticLoadFactor, st);
            XSGREA("FacLimCom", rs.ReductionLimitCompression, st);
            XSGREA("FacLimTen", rs.ReductionLimitTension, st);
        }
        // The check takes the case number from the run state, so it must follow the reads above.
        // It may switch the static case off again although the dialog says "On".
        check_static_case();
    }
    // Copied last, so that the long-term state gets the outcome of the check and not merely the
    // dialog's choice.
    rs.long_term.StaticCaseOn = rs.StaticLoadCaseOn;
}

void bind_damage_to_file(DamageToFileCommand command) { damage_command() = std::move(command); }

void damage_to_file(std::string_view action, std::int32_t& status) {
    if (damage_command()) {
        damage_command()(action, status);
        return;
    }
    say("DEFINE FATIGUE-DAMAGE-TO-FILE is not available in this version.", 1);
    status = 1;
}

// The span is a view of the stored table, not a copy: what fatigue_time writes through it changes
// the series data directly. It is empty when no series are allocated.
std::span<float> time_history_cases() {
    auto& series = fatigue::wave_direction_data().time_series;
    if (!series.allocated()) return {};
    return series.values();
}

namespace {

// Values held per series. The rows used here are 1 and 2 for the start and end of the series, 3
// for its time step, 7 and 8 for the window times, 9 and 10 for the window steps, 11 for the step
// interval and 12 for the "TSSL" value.
constexpr std::int32_t kRows = 15;

// The series c counts from 0 but the row counts from 1: series 1, row 7 is element 15 * 1 + 7 - 1
// = 21. Nothing is range-checked, so callers keep c below the number of series.
float& cell(std::span<float> t, std::int32_t c, std::int32_t row) {
    return t[static_cast<std::size_t>(kRows * c + row - 1)];
}

void put_pretty(std::string_view label, float value) {
    MSGPUT(label);
    MSILFT(1, value, "Pretty", 6);
}

// The time read checked against every series, in real times (a series that ends at
// 131.5 s keeps its last instants); the series bound replaces it outside.
float checked_time(std::span<float> t, std::int32_t cases, float value, bool start) {
    for (std::int32_t c = 0; c < cases; ++c) {
        const float t0 = cell(t, c, 1), t1 = cell(t, c, 2);
        // Both bounds belong to the series, so a time equal to t0 or t1 is kept.
        if (t0 > value || value > t1) {
            MSGPUT(start ? "Warning! Start time" : "Warning! End time");
            MSILFT(1, value, "Pretty", 6);
            MSGADD(1, "is outside range of time series");
            MSILFT(1, t0, "Pretty", 6);
            MSGADD(1, "-");
            MSILFT(1, t1, "Pretty", 6);
            MSGADD(0, start ? ". Start time" : ". End time");
            MSILFT(1, start ? t0 : t1, "Pretty", 6);
            MSGADD(1, "is used.");
            MSGUSE(1);
            // The replaced value is what the next series is tested against. A start of 5 with
            // series running 0 to 100 and 10 to 100 passes the first and becomes 10 at the second.
            value = start ? t0 : t1;
        }
    }
    return value;
}

// The window rows of every series (7 to 12) stored with its direction record, so
// that the model opened again keeps the window.
void store_window(std::span<const float> t, std::int32_t cases) {
    response::DirectoryBracket bracket;
    if (bracket.switch_to(1) != 0) return;
    const Field tim = field("DWD.TIM");
    if (!tim.exists()) return;
    const std::vector<std::int32_t> records = records_of(tim);
    // Series and direction records are paired by position, and the loop stops at the shorter of
    // the two.
    for (std::int32_t c = 0; c < cases && static_cast<std::size_t>(c) < records.size(); ++c) {
        // The stored row is read first and only rows 7 to 12 are overwritten, so the other values
        // stay as they are on the record. A shorter row is filled up with zeros.
        std::vector<float> row = reals_of(tim, records[static_cast<std::size_t>(c)]);
        row.resize(kRows, 0.0f);
        for (std::int32_t r = 7; r <= 12; ++r) row[static_cast<std::size_t>(r - 1)] = t[static_cast<std::size_t>(kRows * c + r - 1)];
        std::int32_t n = kRows;
        RQXRA1(storage::JPUT, tim.table, records[static_cast<std::size_t>(c)], tim.id, row, kRows, n);
    }
}

}  // namespace

void fatigue_time(std::string_view action, std::int32_t& STATUS) {
    const std::span<float> t = time_history_cases();
    // Without one complete series there is nothing to show or accept, and STATUS keeps the
    // caller's value.
    if (t.size() < static_cast<std::size_t>(kRows)) return;
    const std::int32_t cases = std::max<std::int32_t>(static_cast<std::int32_t>(t.size()) / kRows, 1);
    // The position in this table is the option number kept under "FATIGUE TIME OPTION", so
    // reordering the texts would change the meaning of stored models. Position 4, "User Time", is
    // also tested by number below.
    constexpr std::array<std::string_view, 5> kOptions{"Unit Time", "Time Series Duration", "Unit Year",
                                                       "Target Fatigue Life", "User Time"};
    std::int32_t st = 0;
    if (action.find("+Upd") != std::string_view::npos) {
        std::int32_t option = 0;
        HXGEIC("FATIGUE TIME OPTION", option);
        if (option < 0 || option > 4) option = 0;
        XSPALT("FatExpTim", kOptions[static_cast<std::size_t>(option)], st);
        if (option == 4) {
            float years = 0.0f;
            HXGERC("DURATION TIME FATIGUE DAMAGE", years);
            XSPREA("UsrTim", years, st);
        }
        // The dialog has one window, taken from the first series; other series may differ slightly
        // after the snapping to their own steps.
        XSPREA("TRS", cell(t, 0, 7), st);
        XSPREA("TRE", cell(t, 0, 8), st);
        const std::int32_t interval = static_cast<std::int32_t>(std::trunc(cell(t, 0, 11)));
        XSPINT("TSI", interval > 0 ? interval : 1, st);
        XSPREA("TSSL", cell(t, 0, 12), st);
        return;
    }
    if (action.find("+Acc") == std::string_view::npos) return;
    const std::string chosen = alternative_of("FatExpTim");
    std::int32_t option = 0;
    for (std::size_t k = 0; k < kOptions.size(); ++k)
        if (chosen == kOptions[k]) option = static_cast<std::int32_t>(k);
    float years = 0.0f;
    // Starts as a failure, so that the duration is stored further down only when "User Time" is
    // chosen and its field was read. The other options leave the stored duration alone.
    std::int32_t years_status = 1;
    if (option == 4) XSGREA("UsrTim", years, years_status);
    float start_read = 0.0f, end_read = 0.0f;
    XSGREA("TRS", start_read, st);
    XSGREA("TRE", end_read, st);
    // A window that ends where it starts, or before, holds no cycle: refused before
    // anything of the definition is stored.
    if (!(start_read < end_read)) {
        MSGPUT("Time History Fatigue Time: the Time Start");
        MSILFT(1, start_read, "Pretty", 6);
        MSGADD(1, "is not below the Time End");
        MSILFT(1, end_read, "Pretty", 6);
        MSGADD(0, ";");
        MSGPUT("the time window is unchanged.");
        MSGUSE(1);
        STATUS = 1;
        return;
    }
    if (years_status == 0) HXCHRC("DURATION TIME FATIGUE DAMAGE", years);
    HXCHIC("FATIGUE TIME OPTION", option);

    // The order of the two times was tested as typed; only now are they brought inside the series,
    // each with its own warning.
    const float s = checked_time(t, cases, start_read, true);
    const float e = checked_time(t, cases, end_read, false);
    // The window lands on the time steps of each series' own grid: its first and last
    // step (rows 9 and 10) and their times (rows 7 and 8), so that series of
    // different time steps cover the same times.
    bool snapped = false;
    for (std::int32_t c = 0; c < cases; ++c) {
        // One hundredth of a step is allowed for rounding, so that a time typed on a grid point is
        // not pushed to the neighbouring one.
        const double t0 = cell(t, c, 1), dt = cell(t, c, 3), tolerance = 0.01 * dt;
        // The start goes up to the next grid point and the end goes down. With t0 = 0 and dt =
        // 0.5, a start of 1.2 gives n = 3, hence time 1.5 and step 4; an end of 10.2 gives m = 21,
        // hence time 10.0 and step 21. Steps count from 1 at t0. A step size that is not positive
        // gives step 1 for both.
        const double n = dt > 0 ? std::trunc((s - t0 + dt - tolerance) / dt) : 0.0;
        const double m = dt > 0 ? std::trunc((e - t0 + dt + tolerance) / dt) : 1.0;
        cell(t, c, 7) = static_cast<float>(t0 + n * dt);
        cell(t, c, 9) = static_cast<float>(n + 1);
        cell(t, c, 8) = static_cast<float>(t0 + (m - 1) * dt);
        cell(t, c, 10) = static_cast<float>(m);
        // Compared with the times as typed, so a time replaced by a series bound is reported too.
        // One differing series is enough.
        snapped = snapped || cell(t, c, 7) != start_read || cell(t, c, 8) != end_read;
    }
    std::int32_t interval_read = 1;
    XSGINT("TSI", interval_read, st);
    const std::int32_t interval_asked = interval_read < 2 ? 1 : interval_read;
    // The interval may not exceed the steps between the first series' window ends: steps 4 to 21
    // leave 17, so an interval of 20 becomes 17. That one value then goes to all series.
    std::int32_t span = static_cast<std::int32_t>(cell(t, 0, 10) - cell(t, 0, 9));
    if (span < 1) span = 1;
    const std::int32_t interval = std::min(interval_asked, span);
    for (std::int32_t c = 0; c < cases; ++c) cell(t, c, 11) = static_cast<float>(interval);
    HXCHIC("TIME STEP INTERVAL", interval);
    float tssl = 0.0f;
    XSGREA("TSSL", tssl, st);
    if (st == 0)
        for (std::int32_t c = 0; c < cases; ++c) cell(t, c, 12) = tssl;
    // Must come after rows 7 to 12 are all set, since it copies them from the table to the
    // records.
    store_window(t, cases);
    // The interval is compared with the number as read, so raising a 0 to 1 is reported just like
    // a reduction.
    if (snapped || interval != interval_read) {
        MSGPUT("Time History Fatigue Time: Range" + std::string(26, ' ') + "values do not");
        MSGPUT("coincide with saved time instants.");
        MSGPUT("Time range changed to:");
        put_pretty("    Time Range Start   =", cell(t, 0, 7));
        put_pretty("    Time Range End     =", cell(t, 0, 8));
        MSGPUT("    Time Step Interval =");
        MSGINT(1, interval);
        MSGUSE(1);
    }
}

}  // namespace fatigue_commands
