// fatigue/engine/run_executor.hpp
//
// The run executor between the run command and the drivers: it reads the run
// settings, refuses a check type it cannot carry out, builds the wave environment
// of the run (or the time-history set-up), writes the run record, checks the
// database capacity and the wave spreading, reports what will be checked, runs the
// hot-spot or the element driver and saves the run state with the run record. A
// failed run is rolled back, or deleted through the run deletion of the input commands
// (bound at start-up) where it cannot be.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "fatigue/engine/drivers.hpp"

namespace engine {

// TVDRUN: deletes the run of that name (8 characters, right-adjusted) with its usage
// rows, results and named element set. Unbound it deletes nothing.
using RunDeletion = std::function<void(std::string_view name, std::int32_t& status)>;
void bind_run_deletion(RunDeletion deletion);
// Calls the bound run deletion (status 0 when none is bound).
void delete_run(std::string_view name, std::int32_t& status);

// What the last run's drivers reported (for the run command's closing line).
const DriverOutcome& last_run_outcome();

// The start of a run: whether the model has work since its last commit point, and the
// program's state of runs beside the model (the run state and the wave environment in
// memory), for undo_failed_run.
void note_run_start();
// A run that failed leaves nothing: its unit of work is rolled back (the model files
// and the work area as at the commit point before the run, the run state and the wave
// environment as noted at its start), in a time that does not grow with what the run
// wrote. Where that cannot
// be (the model had other work since its last commit point, or the work area holds
// other directories than it did then) the run is deleted (delete_run). A roll-back that
// fails on the files ends the program: the next start undoes the run from the journal.
void undo_failed_run(std::string_view name);

}  // namespace engine

// STATUS becomes 1 when the run fails; it is left unchanged otherwise.
void TVRunFatigueCheck(std::int32_t& STATUS);
