// fatigue/startup/registration.hpp
//
// The program's registration routine: sets up the message module and binds every
// command routine and version routine of the program by name in the toolkit's
// callback registry. The entry point calls it first, before the program name is
// fetched and before any argument is parsed.
#pragma once
#include <cstdint>

// Answers the print pager's result, which the caller ignores.
std::int32_t TVREGI();
