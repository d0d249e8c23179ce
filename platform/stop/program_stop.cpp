// platform/stop/program_stop.cpp
//
// The program stop exception, its wind-up and its thrower.
#include "platform/stop/program_stop.hpp"

#include <utility>

namespace platform {

namespace {

// The bound wind-up and whether it is running now.
struct StopState {
    StopWindup windup;
    bool winding_up = false;
};

StopState& stop_state() {
    static StopState s;
    return s;
}

}  // namespace

ProgramStop::ProgramStop(int exit_code, std::string reason)
    : exit_code_(exit_code), reason_(std::move(reason)) {
    if (reason_.empty()) reason_ = "program stop with exit status " + std::to_string(exit_code_);
}

void bind_stop_windup(StopWindup windup) { stop_state().windup = std::move(windup); }

void wind_up(int exit_code) {
    StopState& s = stop_state();
    if (!s.windup || s.winding_up) return;
    s.winding_up = true;
    try {
        s.windup(exit_code);
    } catch (...) {
        // A stop inside the wind-up ends the program with its own status.
        s.winding_up = false;
        throw;
    }
    s.winding_up = false;
}

void stop_program(int exit_code, std::string reason) {
    wind_up(exit_code);
    throw ProgramStop(exit_code, std::move(reason));
}

}  // namespace platform
