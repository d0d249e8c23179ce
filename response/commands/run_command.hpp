// response/commands/run_command.hpp
//
// PCRUNF, the RUN command of the response-statistics part: the equations of motion
// of the current body (or coupled bodies) solved for chosen wave directions at
// specified frequencies or at the frequencies of the excitation forces; and RSTROP,
// the accept routine of the transfer-options dialog (not registered: the options
// keep their initial values unless a caller runs it).
//
// PCRUNF answers 0 when the solution is done; 1 when a value cannot be read or the
// solution failed before a direction was stored; 0 with the command marked failed
// when directions were stored before the solution failed, so that its journal
// replays the same work.
#pragma once
#include <cstdint>
#include <string_view>

void PCRUNF(std::string_view ACTION, std::int32_t& STATUS);
void RSTROP(std::string_view ACTION, std::int32_t& STATUS);
