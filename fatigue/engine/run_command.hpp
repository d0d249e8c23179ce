// fatigue/engine/run_command.hpp
//
// TVRUNC: the command routine of the dialog "Fatigue Check" (RUN FATIGUE-CHECK). The
// fill action puts the current run name, description, check kind and save answer
// into the dialog; the run action checks the model, the name and the request,
// checks the wave environment of a stochastic run, stores the run settings, saves
// the element selection under the run name and hands over to the run executor. It
// ends every run request with the line that tells whether the run completed.
#pragma once
#include <cstdint>
#include <string_view>

// ACTION "Run+Fat+Upd", "Run+Fat+Acc" or "Run+Acc". STATUS 0 carried out, 1 refused
// or failed.
void TVRUNC(std::string_view ACTION, std::int32_t& STATUS);

namespace engine {
// True after a run that stopped on the database capacity (counted for the exit status).
bool run_capacity_stop_mark();
void clear_run_command();
}  // namespace engine
