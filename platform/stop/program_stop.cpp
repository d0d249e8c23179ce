// platform/stop/program_stop.cpp
//
// The program stop exception and its thrower.
#include "platform/stop/program_stop.hpp"

#include <utility>

namespace platform {

ProgramStop::ProgramStop(int exit_code, std::string reason)
    : exit_code_(exit_code), reason_(std::move(reason)) {
    if (reason_.empty()) reason_ = "program stop with exit status " + std::to_string(exit_code_);
}

void stop_program(int exit_code, std::string reason) {
    throw ProgramStop(exit_code, std::move(reason));
}

}  // namespace platform
