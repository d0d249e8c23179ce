// fatigue/engine/run_state_keeper.hpp
//
// The run state kept across a command that only reads runs. The prints, the result
// display, the dump and the exports of a stored run make that run the current one to
// read it: its record (CURREC), name, check kind and shell side, census, member
// counts, Weibull option and stress-range exponents come into the run state, and its
// wave environment is built. A keeper made where such a command starts puts every
// saved field of the run state back as it was when it ends, so that the definitions
// of the next run, the run whose state is held and what FILE EXIT saves are those
// from before the command. The file units the command opened or closed stay as it
// left them, and a wave environment it built is given up, so that the next command
// that needs one builds its own (the environment's flags in the state are put back
// with the rest).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace fatigue {
struct RunStateCommon;
}

namespace engine {

class RunStateKeeper {
public:
    RunStateKeeper();
    ~RunStateKeeper();
    RunStateKeeper(const RunStateKeeper&) = delete;
    RunStateKeeper& operator=(const RunStateKeeper&) = delete;

private:
    std::unique_ptr<fatigue::RunStateCommon> kept_;
    // The wave environment in memory when the keeper was made.
    bool environment_valid_ = false;
    std::int64_t environment_builds_ = 0;
    std::string environment_operation_, environment_run_;
};

}  // namespace engine
