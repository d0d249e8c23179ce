// services/messages/fatal_stops.hpp
//
// Fatal stops of the numeric code: SYSERR on an internal error, and the small
// routines every fatal stop runs (WINDUP, WALK, STOPRG) with the pair of standard
// units (STDUNT) to which the fatal reports are written. Every fatal stop ends
// through platform::stop_program with exit status 1, so tests catch
// platform::ProgramStop instead of losing the process.
#pragma once
#include <cstdint>
#include <string_view>

// Internal error: shows the framed report and the buffered lines as an error, then
// WINDUP, WALK and STOPRG(1). Never returns.
[[noreturn]] void SYSERR(std::string_view routine);
// Writes the wind-up record to the second standard unit.
void WINDUP();
// Writes the walk-back records to the second standard unit.
void WALK();
// Ends the program with the exit code (orderly end of the units, then the stop).
[[noreturn]] void STOPRG(std::int32_t exit_code);
// Operation 1 stores the pair of standard units, 2 returns it; others do nothing.
void STDUNT(std::int32_t operation, std::int32_t& first, std::int32_t& second);
