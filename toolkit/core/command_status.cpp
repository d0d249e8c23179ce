// toolkit/core/command_status.cpp
//
// The failure count of a batch run. Whether the present input is batch input is
// line mode's knowledge; it answers through the hook commands_from_batch_input.
#include "toolkit/core/command_status.hpp"

#include "toolkit/core/hooks.hpp"

namespace toolkit {

CommandStatus& command_status() {
    static CommandStatus s;
    return s;
}

void mark_command_failure() {
    const auto& batch = hooks().commands_from_batch_input;
    if (batch && batch()) ++command_status().failures;
}

std::int32_t command_failures() { return command_status().failures; }

std::int32_t final_exit_status(std::int32_t status) {
    return status == 0 && command_status().failures > 0 ? 1 : status;
}

void reset_command_status() { command_status() = CommandStatus{}; }

}  // namespace toolkit
