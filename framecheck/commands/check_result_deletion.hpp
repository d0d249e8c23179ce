// framecheck/commands/check_result_deletion.hpp
//
// FCDELU: DELETE of the results of one check run: its result records in the member
// or joint result table (reached through the run's result addresses), its result
// layout record and its run record. A fatigue run of this program (check type
// FATIGUE without result addresses) goes through the run deletion of the input
// commands, which removes every trace of it and sets the current run again.
#pragma once
#include <cstdint>
#include <string_view>

void FCDELU(std::string_view ACTION, std::int32_t& STATUS);
