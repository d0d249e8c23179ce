// femdb/result_status.hpp
//
// Status words of the result-file interface and the timing report. Every routine
// of the interface answers a ResultFileStatus: 0 success, 7301..7356 conditions of
// the layer (negative where a routine treats the condition as a hard error), 7399
// when all file slots are taken, other negative values passed on from the file
// store. EMSG73 turns a status into its fixed 60-character text. TIME73 writes the
// progress-line timing report on the file store's print unit, reading the clocks
// CLCK73 / WALL73 (real clock), CPUT73 / CPUS73 (processor time) and CHAN73.
#pragma once
#include <cstdint>
#include <span>
#include <string>

using ResultFileStatus = std::int32_t;

// The text of a status: the table text for |iflag| in 7301..7356, else the template
// "ERROR MESSAGE NOT DEFINED, $$$$$$$$$" with iflag right-justified in characters
// 28..36. text is blank-padded (normally 60 characters).
void EMSG73(std::int32_t iflag, std::span<char> text);
// Timing report; see result_status.cpp for the modes.
void TIME73(float& t1, float& t2, float& t3, std::int32_t mode);
// Does nothing.
void NOOP73();

// Seconds since midnight of the system clock minus start (plus 86400 when negative).
double CLCK73(double start);
// Processor time of the program minus start.
double CPUT73(double start);
// The same clocks under the names the record routines use.
double WALL73(double t0);
double CPUS73(double t0);
// No channel-time source: returns t0 unchanged.
double CHAN73(double t0);

namespace femdb {
// The status text as a string of 60 characters.
std::string status_text(std::int32_t iflag);
// Starts the timing report afresh (previous reading and day offset 0).
void reset_timing();
}  // namespace femdb
