// fatigue/engine/capacity_check.hpp
//
// The database capacity of a run's results: TVCAPC "pre" estimates before the run
// whether the results of every element or hot spot fit into the results
// directories and how many are safe to store unchecked; "run" checks, element by
// element beyond that count, that the next one still fits; "pos" and "del" report
// the use of the directories after a run and after a deletion.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// MODE "pre", "run", "pos" or "del". STATUS 0 when everything fits; "pre": 1 when the
// database is too small (reported); "run": the number of directories that cannot
// take the next element (reported).
void TVCAPC(std::string_view MODE, std::int32_t& STATUS);

namespace engine {
// The number of elements (read-out points) that the last "pre" found safe.
std::int32_t safe_element_count();
// The number of check objects processed so far in the current run (the drivers
// count them; "run" and the storage's capacity checks read it).
std::int32_t& processed_count();
// The words that the last "pre" estimate expected the run to add to the directories
// of FS1, FS2 and PCS.
std::array<std::int64_t, 3>& last_estimate();
// Forgets the estimate's memory (tests).
void reset_capacity_check();
}  // namespace engine
