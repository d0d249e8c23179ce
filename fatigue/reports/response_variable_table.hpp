// fatigue/reports/response_variable_table.hpp
//
// The response-variable table: the values of first-order transfer functions of the
// current data set as the print table "RESVAR", one row per frequency, one direction
// and Froude number at a time. The abscissa follows the setting ABSCISSA AXIS (1 the
// angular frequency, 2 the wave period, 4 the encounter frequency, another value the
// wave length); the wide layout (PRINT ORIENT 1) adds the two other abscissa
// quantities of the same wave frequency and the variable's description. A complex
// variable prints its real and imaginary parts, amplitude and phase; a real one only
// its amplitude. A "GENERAL-RESPONSE" variable prints its stored abscissa.
#pragma once
#include <cstdint>
#include <string_view>

// PHASE 1 opens the table, 2 prints the variable NAME for DIRECTION (degrees) and
// FROUDE, 3 closes the table. STATUS 0; -1 when the user stopped the output or the
// phase is not 1 to 3; the fetch status of a variable or entry that is missing.
void TVPRVR(std::int32_t PHASE, std::string_view NAME, float DIRECTION, float FROUDE, std::int32_t& STATUS);
