// numerics/machine_constants.hpp
//
// Machine constants of the numerical-analysis library (module PIVEN): three small
// tables looked up by index. The integer table keeps its historical entries 11-16
// (24/-127/127 and 56/-127/127), which nothing reads but which are part of the
// interface; the real tables are fixed bit patterns, so every machine sees exactly
// the same thresholds. Many other parts use R1MACH as their "zero" threshold.
#pragma once
#include <cstdint>
#include <span>

// Integer machine constant I (1..16). Any other index writes the record
// "1ERROR    1 IN I1MACH - I OUT OF BOUNDS" and ends the program with exit status 1.
std::int32_t I1MACH(std::int32_t i);

// Single-precision machine constant I (1..5): 1 smallest positive magnitude
// (bits 0x00800001), 2 largest magnitude (2**127), 3 smallest relative spacing
// (2**-24), 4 largest relative spacing (2**-23), 5 log10(2). Outside 1..5: 0.
float R1MACH(std::int32_t i);

// Double-precision machine constant I (1..5), in the same order as R1MACH, as the
// fixed bit patterns of the library (a few units off the exact IEEE limits).
// Outside 1..5: 0.
double D1MACH(std::int32_t i);

// Version routine of the numerical-analysis library: module "PIVEN", blank
// subtitle, version "5.4-06", blank update and further text, the build date.
void VERSION_11(std::span<char> module_name, std::span<char> subtitle, std::span<char> version,
                std::span<char> impl_update, std::span<char> further_text,
                std::span<char> version_date);
