// fatigue/model/results_file_commands.hpp
//
// FILE OPEN and FILE TRANSFER: TVRESF connects one results interface file to the
// model database (table RIF of directory 1) and copies one superelement of it into
// a directory of its own: the program's tables, the model and its named sets, the
// SUP record, the results directories, the load cases with their load set and the
// grouping of the load cases into wave directions. A model database holds at most
// one results interface file and one superelement.
#pragma once
#include <cstdint>
#include <string_view>

// The command routine; STATUS 0 done, 1 refused (nothing journalled).
void TVRESF(std::string_view ACTION, std::int32_t& STATUS);
// Creates the RIF record of a newly opened file (texts of 72 characters); STATUS 0,
// or the store's status of the record creation.
void TVRIFS(std::int32_t INDEX, std::string_view PREFIX, std::string_view NAME, std::string_view DATE,
            std::int32_t& STATUS);

namespace fatigue {
// Forgets the listing and the load-set name of the earlier calls (tests).
void reset_results_file_commands();
}  // namespace fatigue
