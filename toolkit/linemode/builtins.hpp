// toolkit/linemode/builtins.hpp
//
// The built-in constants, functions and procedure of programming mode, the power
// routine of "**" and the random generator (three 32-bit state words, seeded
// through the C library's srand and rand).
#pragma once
#include <cstdint>

// Installs the constants, functions and procedure, and seeds the random generator
// from the clock.
void UxBuiltinInstall();

namespace linemode {

// base**exponent; error 1001 for a negative base with a fractional exponent.
double builtin_power(double base, double exponent, std::int32_t& error);
// Seeds the generator as setseed(x) does (0: from the clock).
void random_seed(std::int32_t seed);
// One uniform number in [0, 1).
double random_uniform();
// The built-ins by name, for tests: null when unknown.
using BuiltinCall = double (*)(const double* args, std::int32_t count, std::int32_t& error);
BuiltinCall builtin_function(const char* name);

}  // namespace linemode
