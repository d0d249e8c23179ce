// fatigue/model/model_hooks.hpp
//
// Crossings from the fatigue model up to routines of folders above it, bound at
// start-up by the registration unit: the save and restore of the run state in a
// run record and the rebuild of a run's wave environment (both of the run engine)
// and the model node check of the displays (the census declares its own crossing
// for the append of a member to the run's member list), and the notice to the input
// commands that the superelement of an incomplete transfer was replaced. Until a crossing is bound
// it answers as a model without runs needs: the run-state and environment
// crossings do nothing and answer 0; an unbound node check is not called.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace fatigue {

struct ModelHooks {
    // TVRESV: "Get" restores the run state from the RUN record at the address, "PUT"
    // stores it there; status 0 done.
    std::function<void(std::string_view mode, std::int32_t address, std::int32_t& status)> run_state;
    // TVGENV: rebuilds the current run's wave environment ("NON": in memory only).
    std::function<void(std::string_view mode, std::int32_t& status)> wave_environment;
    // TVNODC: the model's node count and a window cube x-, x+, y-, y+, z-, z+.
    std::function<void(std::span<float> window, std::int32_t& status)> node_check;
    // A new transfer removed the superelement of a transfer that did not complete:
    // the modules above forget the sets and records they kept of it.
    std::function<void()> model_replaced;
};

// The one set of crossings of the program.
ModelHooks& model_hooks();
// Unbinds every crossing (tests).
void reset_model_hooks();

// The crossings as the fatigue model calls them (the unbound answers above).
void TVRESV(std::string_view mode, std::int32_t address, std::int32_t& status);
void TVGENV(std::string_view mode, std::int32_t& status);

}  // namespace fatigue
