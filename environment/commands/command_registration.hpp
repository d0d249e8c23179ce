// environment/commands/command_registration.hpp
//
// QVRGCM: the registration of the environment commands with the toolkit's callback
// registry. The program's registration routine calls it last.
#pragma once

// Registers the six environment command routines by name, kind 1, in their fixed
// order: assign, create, delete, display, print and the list fill; and the
// environment's run-input tables with the storage kernel.
void QVRGCM();
