// platform/stop/program_stop.hpp
//
// The program stop: the one way a fatal stop or an orderly end with an exit code
// leaves the program. The stopping routine writes its messages and runs its wind-up
// first, then throws ProgramStop; only main() and tests catch it. Open files are
// closed by their owners' destructors as the stack unwinds and at program exit.
//
// Before it throws, every stop runs the program's stop wind-up, bound once at
// start-up: it closes what must not be lost with the process (the model database,
// the command journal, the print file), whichever routine stopped the program.
#pragma once
#include <exception>
#include <functional>
#include <string>

namespace platform {

// Thrown by every fatal stop and by the orderly end; carries the exit status.
class ProgramStop : public std::exception {
public:
    explicit ProgramStop(int exit_code, std::string reason = {});
    int exit_code() const noexcept { return exit_code_; }
    const char* what() const noexcept override { return reason_.c_str(); }

private:
    int exit_code_;
    std::string reason_;
};

// The wind-up of every program stop, given the exit status.
using StopWindup = std::function<void(int exit_code)>;
// Binds the wind-up (an empty one: none). A stop raised while the wind-up runs
// (a fatal error while files are being closed) does not run it again.
void bind_stop_windup(StopWindup windup);

// Runs the wind-up now, for a stop that must close its own files after it; the stop
// runs it again, so a wind-up finds what it already closed closed.
void wind_up(int exit_code);

// Ends the program with the exit status: runs the wind-up, then throws ProgramStop.
// The reason is for tests and debugging only; it is never shown to the user.
[[noreturn]] void stop_program(int exit_code, std::string reason = {});

}  // namespace platform
