// fatigue/engine/time_history_setup.hpp
//
// The set-up of a time-history run: in place of a wave environment, the run's wave
// directions become the time-history load cases, each with its time axis, its
// load-case references and its angle, read from the deterministic wave-direction
// table DWD (DWD.ANG, DWD.RES and the time key data DWD.TIM: first time, last
// time, time step, number of steps, ...). The time-history check works on these
// arrays.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "fatigue/model/work_arrays.hpp"

namespace fatigue {

struct TimeHistoryArrays {
    WorkArray<float, 2> TimeAxis;              // (NSTEP, NWDIR) time of each step of each direction
    WorkArray<float, 2> TimeWork;              // (NSTEP, NWDIR) work series of the check, 0
    WorkArray<float, 1> TimeDirAngle;          // (NWDIR) angle of each direction, degrees
    WorkArray<std::int32_t, 2> TimeLoadCases;  // (NSTEP, NWDIR) load-case references of each direction
};
TimeHistoryArrays& time_history_arrays();

}  // namespace fatigue

// NWDIR (set) the number of time-history directions, NSTEP (returned) the number of
// time steps ("TIME NOF STEPS"). STATUS 0 done, 1 no time steps (the line "No time
// steps. Time fatigue check aborted" waits in the message buffer for the failure
// message of the run) or a load case whose window holds fewer than two time steps
// (reported), -6 the arrays could not be allocated.
void FTGTIM(std::int32_t& NWDIR, std::int32_t& NSTEP, std::int32_t& STATUS);

namespace engine {

// The window of one time-history load case on its stored series: rows 9 and 10 of
// the load case's time-series row (15 reals per load case) give its first and last
// step i1, i2 on its own grid (DEFINE TIME-HISTORY-FATIGUE-TIME puts the same times
// on every series), row 11 of the first load case's row the step interval m, rows
// 1, 3 and 4 of its own row its first time t0, its step dT and its stored steps. The
// window is clamped to steps 1 to the smaller of the stored steps and the run's step
// count NSTEP; a model without a window (rows 9 and 10 both 0) takes the whole
// series. n samples of step dTm = m dT are taken; n dTm is the window's length.
struct TimeWindow {
    std::int32_t i1 = 1, i2 = 0, m = 1, n = 0;
    double t0 = 0.0, dT = 0.0, dTm = 0.0;
    double length = 0.0;   // n dTm, seconds
    bool cut = false;      // a defined window was clamped
    // Time of sample k (from 1).
    double time(std::int32_t k) const {
        return t0 + (static_cast<double>(i1 - 1) + static_cast<double>(k - 1) * m) * dT;
    }
};
// The windows of the NLC load cases; DEFINED false when the model has no window.
std::vector<TimeWindow> time_windows(std::span<const float> rows, std::int32_t nlc, std::int32_t NSTEP, bool& defined);
// True when the window of every one of the NLC load cases of the model's time-history
// case table holds at least two time steps, the fewest that rainflow counting can
// count a cycle in; each load case with fewer is reported by its number, its
// direction and its window. True without a check when the table is not in memory
// (the check of a member reports that).
bool windows_hold_steps(std::int32_t nlc, std::int32_t NSTEP);
// The time steps that the windows of the NLC load cases take, summed over the load
// cases (each on its own series); 0 when the table is not in memory.
std::int64_t window_steps(std::int32_t nlc, std::int32_t NSTEP);

}  // namespace engine
