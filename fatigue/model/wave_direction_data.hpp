// fatigue/model/wave_direction_data.hpp
//
// The wave-direction data of the current model in memory, beside the run work
// arrays: the direction angles, the angular frequencies and the result-case
// references of the frequency-domain directions (filled by the transfer's grouping
// and, for an old model, from the FWD records), the time-series rows and time-step
// case lists of a time-history model, and the list of the static basic load
// components. The run engine reads them.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "fatigue/model/work_arrays.hpp"

namespace fatigue {

// One node of the static component list: one external load-case identification.
struct StaticComponent {
    std::int32_t identification = 0;        // RES.ERS of its cases
    std::array<std::int32_t, 6> slot{};     // slot number k+1 when present, else 0
    std::array<float, 6> value{};           // the component's value
    std::array<std::int32_t, 6> load_case{};  // RES.IRS of the case that gave it
    std::array<char, 16> text{};            // blank
};

struct WaveDirectionData {
    WorkArray<float, 1> angles;             // direction angles (radians), NWDIR
    WorkArray<float, 1> frequencies;        // angular frequencies (rad/s), NFREQ
    WorkArray<std::int32_t, 2> references;  // result-case record addresses, NFREQ x NWDIR
    std::int32_t built_directions = 0;      // the counts the three were last allocated for
    std::int32_t built_frequencies = 0;

    WorkArray<float, 2> time_series;        // 15 values per direction (time history): the
                                            // time-history case table that DEFINE
                                            // TIME-HISTORY-FATIGUE-TIME windows; released
                                            // by a transfer of another kind
    WorkArray<std::int32_t, 2> time_cases;  // record addresses per step and direction
    std::array<float, 201> spectral_grid{}; // the frequency arrays of 201 entries
    std::array<float, 201> spectral_weights{};

    std::vector<std::int32_t> time_history_series;  // two integers per time series
    // The external loads of the last transfer, in the order found: the kept nodes
    // (slots 1, 2 and 3 present) and their count. The long-term distribution
    // commands offer and assign them; empty in a program run without a transfer.
    std::vector<StaticComponent> static_components;
    std::int32_t static_component_count = 0;

    bool complex_frequency_cases = false;   // a frequency case has complex flag 1
    bool deterministic_flag_1 = false;      // the two flags of the deterministic grouping
    bool deterministic_flag_2 = false;
    bool common_frequencies = false;        // all directions have the same frequencies
    bool two_frequencies = false;           // a wave case's extra value differs from its frequency
    std::int32_t previous_directions = -1;  // the counts of the last grouping of the program run
    std::int32_t previous_frequencies = -1;
};

// The one set of the program.
WaveDirectionData& wave_direction_data();

// The result-case references of one time series from the RES records of its
// time-step cases in step order (directory 1 current): the reference number of its
// first case and that of the last case with a name of its own (the first when none
// has one). Zeros for no records.
std::array<std::int32_t, 2> series_references(std::span<const std::int32_t> records);
// Releases everything (tests).
void reset_wave_direction_data();

}  // namespace fatigue
