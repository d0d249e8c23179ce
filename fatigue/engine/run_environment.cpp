// fatigue/engine/run_environment.cpp
//
// The one wave environment of the program and its cell tables.
#include "fatigue/engine/run_environment.hpp"

namespace fatigue {

RunEnvironment& run_environment() {
    static RunEnvironment environment;
    return environment;
}

SeaStateTables& sea_state_tables() {
    static SeaStateTables tables;
    return tables;
}

void reset_run_environment() {
    run_environment() = RunEnvironment{};
    sea_state_tables() = SeaStateTables{};
}

}  // namespace fatigue
