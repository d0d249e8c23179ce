// environment/library/scatter_diagrams.hpp
//
// The two standard scatter diagrams that every new model database receives as wave
// statistics in table WST: "ZRV-NA" (North Atlantic, 197 cells) and "ZRV-WW" (world
// wide trade, 142 cells), every cell with the Pierson-Moskowitz shape "PDPM1" and no
// spreading. The cells are held as constants (scatter_diagram_data.cpp) in the
// stored order: ascending Tz, then ascending Hs.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace environment {

// One cell: significant wave height (m), zero up-crossing period (s) and its value
// (occurrences per 100000 for "ZRV-NA", probability for "ZRV-WW").
struct ScatterCell {
    float hs, tz, value;
};
std::span<const ScatterCell> north_atlantic_cells();
std::span<const ScatterCell> world_wide_cells();

// A diagram as it is stored: name, text, type, the three parameters (numbers of Hs
// and Tz classes, sum of the probabilities) and the per-cell arrays.
struct ScatterDiagram {
    std::string name, text, type;
    std::vector<float> hs, tz, prb;
    float n_hs = 0.0f, n_tz = 0.0f, total = 0.0f;
};

// The two diagrams, "ZRV-NA" first, with the probabilities of "ZRV-NA" divided by
// 100000 and the class counts and total computed as the installer stores them.
std::vector<ScatterDiagram> standard_scatter_diagrams();

// Number of distinct values: a value is new when it differs from every value counted
// so far by more than 0.001.
std::int32_t count_classes(std::span<const float> values);

}  // namespace environment

// Stores "ZRV-NA", "ZRV-WW" and the shape "PDPM1" into the current directory; STATUS
// 0, or 1 when a diagram exists already or has no cells (reported).
void QVSTSD(std::int32_t& STATUS);

namespace environment {
void reset_scatter_handles();
// Stores the diagram as a wave-statistics record of the current directory, every cell
// with the shape "PDPM1" and no spreading; status 1 (after a message) when it has no
// cells or the record cannot be made. The name is not looked up first.
void store_scatter_record(const ScatterDiagram& d, std::int32_t& status);
// Reports "Wave statistics ... already exists" and answers true when a record of the
// diagram's name is stored.
bool scatter_diagram_exists(const ScatterDiagram& d);
// Stores the spectrum shape "PDPM1" of type "WAV-SHA-PM" unless it is stored.
void ensure_pm_shape();
}  // namespace environment
