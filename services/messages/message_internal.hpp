// services/messages/message_internal.hpp
//
// What the files of the message module share among themselves and nothing else
// calls: the non-fatal report pair, emptying the buffer, the unit of the fatal
// reports and the fatal-stop sequence.
#pragma once
#include <cstdint>
#include <string_view>

namespace services {

struct MessageBridge;
// The hooks of the calling thread that stand in for the bridge (nullptr: none).
void set_thread_bridge(const MessageBridge* hooks);

// A non-fatal misuse report: the "NO ABORT" call followed by the report.
void report_nonfatal(std::string_view routine, std::string_view text, std::int32_t value);
// Line count 0, search position 1.
void empty_buffer();
// The second standard unit (STDUNT), to which fatal reports are written.
std::int32_t fatal_report_unit();
// The standard units back to 5 and 6.
void reset_standard_units();
// WINDUP, WALK and STOPRG with exit code 1.
[[noreturn]] void fatal_stop_sequence();

}  // namespace services
