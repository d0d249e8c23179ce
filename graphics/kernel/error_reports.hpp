// graphics/kernel/error_reports.hpp
//
// Graphics errors and their reports. Every error the package detects (kernel,
// application routines, generators, picture buffer, drivers) goes through G1ERRS with
// a ZelgErrorCode = error number * 10 + severity. Severities 1 and 2 are reported and
// the caller goes on; 3 and 4 are reported, shut the package down (G1STOP) and end
// the program with exit status 1 through the program stop (platform::ProgramStop),
// so that the program's own wind-up still runs as the stop unwinds.
//
// The report is seven lines written with G1WLIN on the second of the two fatal-report
// units of the common services (STDUNT, unit 6 unless the program stored another).
#pragma once
#include <cstdint>
#include <string_view>

#include "graphics/kernel/package_state.hpp"

// Raises an error: records it, brings an open segment's device picture up to date,
// prints the report and, for severities 3 and 4, shuts the package down and ends
// the program. Returns only for severities below 3.
void G1ERRS(std::int32_t code, std::int32_t value);
// Prints the seven-line report of an error record.
void G1ERTX(const ZelgErrorRecord& record);
// Writes one report line: a blank, the text, a blank and the value right-aligned in
// 10 characters, on the second fatal-report unit.
void G1WLIN(std::string_view text, std::int32_t value);
