// fatigue/model/load_case_transfer.hpp
//
// TVCRES copies the result cases of the selected superelement (load cases, mode
// shapes and load combinations: RDRESREF with their names in TDRESREF, wave
// references in WDRESREF and the combinations' basic cases in RDRESCMB) into the
// load-case table RES of directory 1, hands back the list of the new records for
// the load set, and sets up the time-history settings when the file carries
// time-step cases.
#pragma once
#include <cstdint>
#include <span>

// STATUS 0; 1 no record created, a read failed or a capacity was exceeded; -1 the
// file has no RDRESREF records; -6 the time-series array could not be allocated.
void TVCRES(std::int32_t FILE, std::int32_t& COUNT, std::span<std::int32_t> RECORDS, std::int32_t& STATUS);

namespace fatigue {
inline constexpr std::int32_t kMaxResultCases = 10000;
inline constexpr std::int32_t kMaxAttributes = 19;
}  // namespace fatigue
