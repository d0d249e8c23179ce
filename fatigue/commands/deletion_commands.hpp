// fatigue/commands/deletion_commands.hpp
//
// TVDELU: DELETE RUN, DELETE HOTSPOT and DELETE WELD-NORMAL-LINE. Runs are deleted
// one by one through the run deletion TVDRUN; a hot spot goes with its usage rows of
// every run; a weld normal line goes with its assignments to elements and hot spots,
// or only the assignments are removed (all, those of an element selection, or those
// of named hot spots).
#pragma once
#include <cstdint>
#include <string_view>

void TVDELU(std::string_view ACTION, std::int32_t& STATUS);

namespace fatigue_commands {
// Forgets the remembered dialog choices and the first-opening flag (tests).
void reset_deletion_commands();
}  // namespace fatigue_commands
