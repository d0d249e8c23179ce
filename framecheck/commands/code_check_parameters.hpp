// framecheck/commands/code_check_parameters.hpp
//
// FCSDEF: the DEFINE commands of the frame code check. Each action group shows its
// settings on update ("...+Upd") and stores them on accept ("...+Acc"); an accept
// stores all of its items or, when one is refused, none. "Def+THD" texts go to the
// damage-to-file command of the input commands, texts that contain "Def+FST" to the
// fatigue-stress time-series file dialog.
#pragma once
#include <cstdint>
#include <string_view>

void FCSDEF(std::string_view ACTION, std::int32_t& STATUS);

namespace framecheck_commands {
// Forgets the memory-only values (the flags, the print values and what the last
// updates read), as at program start, and unbinds the label-mode setter.
void reset_parameter_command();
}  // namespace framecheck_commands
