// numerics/error_package.hpp
//
// The error state of the special functions: one process-wide error number, a
// recovery mode and the last saved message, with the routines that report into it
// (SETERR), read and set it (I8SAVE, ERROFF) and print it (E9RINT, EPRINT).
//
// Every report is written as records of the error-message unit, which here are the
// lines of one plain-text message of the message module. The recovery mode starts
// at 2 and nothing in the program changes it, so every SETERR report - errors and
// warnings alike - prints its message and ends the program through the program stop
// with exit status 1 (a failure, never 0).
//
// Work that must not stop the program for a numerical error (the checks of a fatigue
// run) runs with the failures trapped: there a report that would stop the program
// ends that work instead, and its records are handed to the one who trapped it.
// The error state is kept per thread, so that checks running side by side have
// their own.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The error state of the special functions (one instance per thread).
struct SpecialFunctionErrors {
    std::int32_t error_number = 0;        // 0: no error pending; else the last error reported
    std::int32_t recovery_mode = 2;       // 1: recoverable errors only set the number; 2: all stop
    std::array<char, 72> saved_message{}; // first 72 characters of the last saved message
    std::int32_t saved_number = 0;        // error number belonging to the saved message
};

// Reports error NERR with the message MESSG of NMESSG characters; IOPT 1 marks a
// recoverable error, 2 a fatal one. Returns only for a recoverable error in
// recovery mode 1; otherwise prints and ends the program (exit status 1), or, where
// the failures are trapped, ends the trapped work.
void SETERR(std::string_view messg, std::int32_t nmessg, std::int32_t nerr, std::int32_t iopt);

// Returns item ISW (1 error number, 2 recovery mode) as it was on entry; when SET is
// true stores IVALUE as its new value.
std::int32_t I8SAVE(std::int32_t isw, std::int32_t ivalue, bool set);

// Clears the pending error.
void ERROFF();

// SAVE true: keeps NERR and the first 72 characters of MESSG (blank-padded) as the
// saved message. SAVE false: prints the saved message when an error is pending.
// NW is not used.
void E9RINT(std::string_view messg, std::int32_t nw, std::int32_t nerr, bool save);

// Prints the saved message when an error is pending.
void EPRINT();

namespace numerics {

// The error state of the calling thread.
SpecialFunctionErrors& special_function_errors();

// Runs the work with the stopping reports of this thread trapped: the first one ends
// the work at once, and its message records are answered (the error state is then
// cleared); nothing when the work ran to its end. Trapping may nest.
std::optional<std::vector<std::string>> run_trapping_failures(const std::function<void()>& work);

// Puts the error state back to its start values (for tests).
void reset_special_function_errors();

// Adds one record of the error-message unit to the message being built.
void write_error_record(std::string_view record);

// Shows the records written since the last issue as one plain-text message.
void issue_error_records();

}  // namespace numerics
