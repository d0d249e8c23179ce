// fatigue/timehistory/time_history_outputs.hpp
//
// The text output of the time-history check of one element, written into the run's
// time-stress files (the ".TMS" text file, and the ".csv" file of "PRINT DESTIN" 3,
// which holds the same lines with ";" for each separator blank): the time-stress
// lines, one per window step of every load case with the fatigue stress of each check
// point, and the rainflow range blocks, one per load case and result point with the
// counted ranges and a short summary. Lines are at most 132 characters; a failed
// write is kept by the file (TimeStressFile) and reported when the run closes it.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fatigue/engine/time_history_branch.hpp"

namespace timehistory {

// One time-stress line: the element number from position 2, the separator and the
// case name without trailing blanks, the time (F10.4) and the stress of check point
// j (E10.3) at positions 11j + 33 to 11j + 42, the fields separated by S.
std::string time_stress_line(std::int32_t element, std::string_view case_name, float time,
                             std::span<const float> stresses, char S);

// What a range block shows.
struct RangeBlock {
    std::int32_t element = 0;          // element number
    std::string last_case;             // the name of the last result case read, 8 characters
    std::int32_t point = 0;            // result point p
    std::span<const float> ranges;     // the counted ranges, in counting order
    bool sorted = false;               // "STRESS RANGE SORTED" is not 0
    double window_length = 0.0;        // seconds
    double exposure = 0.0;             // seconds
    double damage = 0.0;               // damage of the load case at the point over the exposure
};

// The lines of a range block with the separator S. The ranges are listed by
// decreasing size when sorted (equal ranges the one counted later first), else in
// counting order; the cycle count is the number of ranges, and the mean zero
// up-crossing period the window length per counted cycle (0 when none was counted).
// Throws std::bad_alloc when the lists cannot be had.
std::vector<std::string> range_block_lines(const RangeBlock& block, char S);

// Writes the block to each file, in the order of the files.
void write_range_block(std::span<engine::TimeStressFile> files, const RangeBlock& block);

}  // namespace timehistory
