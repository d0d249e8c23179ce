// toolkit/core/entry.hpp
//
// The program's entry into the toolkit: called by main() with the command line.
#pragma once

namespace toolkit {

// Runs the program on its command line; answers the process exit status.
// Fatal stops leave it through platform::ProgramStop.
int run_program(int argc, char** argv);

}  // namespace toolkit
