// fatigue/timehistory/time_history_check.hpp
//
// TVTIME: the time-domain fatigue check of one element. Every time step of a
// time-domain analysis is a result case of the results file; for each time-history
// load case (one series per wave direction, TimeLoadCases of the run's time-history
// arrays) the check takes the element's stress record of every step of the window
// (read with the run's next elements in the file's own order, time_history_records.hpp),
// takes it to the check points through the one stress extraction of the point checks
// (point_stresses.hpp, every status examined), forms the fatigue stress of each
// check point and sample, counts the window's cycles by rainflow against the point's
// S-N curve, and scales the damage to the exposure time. It writes the time-stress
// lines and the range blocks into the run's time-stress files and, when the damage
// results are wanted on file, one damage record per load case.
//
// The window: rows 7 to 10 of each load case's time-series row (start and end time,
// first and last step on the series' own grid) and row 11 of the first (the step
// interval m), clamped to the stored steps of each series; n window samples of step
// dTm = m dT are counted, and n dTm is the window's length for the cycle rate and for
// the exposure option "Time Series Duration" (a run whose window holds fewer than two
// steps of a load case is refused before its first member, windows_hold_steps). A
// model without a window (no DEFINE TIME-HISTORY-FATIGUE-TIME since the transfer)
// takes the whole series. Damage and cycles are kept per load case; a check point
// reports the largest damage over the load cases with that case's cycles, in 64-bit
// cycle counts.
//
// The fatigue stress of a sample is the signed principal stress of largest
// magnitude (for a shell, of the two in-plane principal stresses), or, where a weld
// normal line applies, the principal stress within its sector (TVTSFC).
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "fatigue/engine/result_case_attributes.hpp"
#include "fatigue/engine/time_history_branch.hpp"
#include "fatigue/timehistory/time_history_records.hpp"

namespace timehistory {

// What the check of one element keeps for its outputs: per load case and series
// point, the window's series and its counted ranges (in counting order).
struct CheckState {
    std::int32_t nlc = 0, npt = 0;        // load cases, series points (result points)
    std::vector<std::int32_t> steps;      // window samples n per load case
    std::vector<float> times;             // (n, load case) time of each sample
    std::vector<float> series;            // (sample, load case, point)
    std::vector<std::string> case_names;  // (sample, load case), 8 characters
    std::string last_case;                // the name of the last case read
    std::size_t room = 0;                 // samples per (load case, point) in series
    std::size_t index(std::int32_t k, std::int32_t l, std::int32_t p) const {
        return static_cast<std::size_t>(k - 1) +
               room * (static_cast<std::size_t>(l - 1) + static_cast<std::size_t>(nlc) * static_cast<std::size_t>(p - 1));
    }
    float& at(std::int32_t k, std::int32_t l, std::int32_t p) { return series[index(k, l, p)]; }
    float at(std::int32_t k, std::int32_t l, std::int32_t p) const { return series[index(k, l, p)]; }
};

// The messages of a run that are given once: reset when the call says a run starts.
struct RunNotes {
    bool window_cut = false, no_window = false, load_cases = false;
};

// The time spent by the checks of a run (from the first member of the run on): the
// reading of the stress records with their extraction to the check points (and,
// within it, the reading of the file in its own order), the rainflow counting, and
// the whole calls; the records read and the members checked. For the benchmark and
// the run's figures; nothing depends on them.
struct CheckTimes {
    double reading_s = 0.0, rainflow_s = 0.0, total_s = 0.0, file_s = 0.0;
    std::int64_t records = 0, members = 0;
};

// The check's one state, set afresh when a call says a run starts: the messages
// given once per run, the run's times, the result-case attributes read once per
// run, and the run's stress records read in the file's order.
struct TimeHistoryCheckState {
    RunNotes notes;
    CheckTimes times;
    engine::ResultCaseCache cases;
    TimeHistoryRecords records;
};
TimeHistoryCheckState& check_state();

// The fatigue stress of one sample (six components SXX, SYY, SZZ, SXY, SZX, SYZ):
// the signed principal stress of largest magnitude, of the in-plane stresses for a
// shell (element kind 2).
float sample_fatigue_stress(std::span<const float, 6> stress, bool shell);

}  // namespace timehistory

// The time-history check of one member (see the file comment): status 0, 1 when a
// stress record could not be read or taken to the check points or the rainflow
// counting had no memory (reported), -1 when a time step has no result case, -6 when
// the work arrays could not be allocated. The call's results are set on status 0.
std::int32_t TVTIME(engine::TimeHistoryMemberCall& call);
