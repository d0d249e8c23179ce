// toolkit/core/command_status.hpp
//
// The failed commands of a run that reads its commands from a command file or from
// input that is not a terminal (a batch run). Such a run goes on past a failed
// command to the end of its input, but it must not end as a success: every command
// that failed there (its accept answered 1, the toolkit aborted it, or the program
// marked it failed, such as a run stopped by the database capacity) is counted, and
// the orderly end with status 0 becomes status 1. In an interactive session the user
// sees each refusal and nothing is counted.
#pragma once
#include <cstdint>

namespace toolkit {

// State of the failure count; one instance, owned by command_status.cpp.
struct CommandStatus {
    std::int32_t failures = 0;  // failed commands of the batch input so far
};
CommandStatus& command_status();

// Marks the command under way as failed: counted when the commands come from a
// command file or from input that is not a terminal, ignored in an interactive
// session. The program calls it for a command that its routine accepted but that did
// not do its work (a run stopped on the database capacity).
void mark_command_failure();
// The failed commands counted so far.
std::int32_t command_failures();
// The exit status of an orderly end asked for with status: 1 in place of 0 after a
// counted failure, otherwise status itself.
std::int32_t final_exit_status(std::int32_t status);
// Back to no failures (start of a run, tests).
void reset_command_status();

}  // namespace toolkit
