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
// message of the run), -6 the arrays could not be allocated.
void FTGTIM(std::int32_t& NWDIR, std::int32_t& NSTEP, std::int32_t& STATUS);
