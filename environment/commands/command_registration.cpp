// environment/commands/command_registration.cpp
//
// QVRGCM. The six environment command routines, each in its place.
#include "environment/commands/command_registration.hpp"

#include "environment/commands/command_dispatch.hpp"
#include "environment/library/environment_tables.hpp"
#include "toolkit/core/callbacks.hpp"

void QVRGCM() {
    // The writes of the run-input tables of a model opened as it is move the
    // model-change count from the start.
    environment::register_run_input_tables();
    AIRGCB(1, UxRoutineOf(QVCASS), "QVCASS");
    AIRGCB(1, UxRoutineOf(QVCCRE), "QVCCRE");
    AIRGCB(1, UxRoutineOf(QVCDEL), "QVCDEL");
    AIRGCB(1, UxRoutineOf(QVCDIS), "QVCDIS");
    AIRGCB(1, UxRoutineOf(QVCPRI), "QVCPRI");
    AIRGCB(1, UxRoutineOf(QVCLST), "QVCLST");
}
