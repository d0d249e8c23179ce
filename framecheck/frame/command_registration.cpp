// framecheck/frame/command_registration.cpp
//
// QVRGCM. The six environment command routines are registered here, each in its
// place, as their module joins the program: the assign, create, delete, display,
// print and list commands.
#include "framecheck/frame/command_registration.hpp"

void QVRGCM() {
    // QVCASS: assign commands of the environment.
    // QVCCRE: create commands.
    // QVCDEL: delete commands.
    // QVCDIS: display commands.
    // QVCPRI: print commands.
    // QVCLST: list fill of the environment lists.
}
