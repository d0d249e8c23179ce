// fatigue/reports/table_cells.hpp
//
// What the element and the hot-spot results tables share: the lines of a print
// table, the cut of a cell text, the texts of a row's worst sea state and the test
// whether the run has one wave statistics name.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fatigue_reports {

// The text cut to n characters.
std::string cut(std::string s, std::size_t n);
// A line of 79 characters into the print table; the rows so far kept together.
void line(std::int32_t table, std::string_view text);
void keep(std::int32_t table);

// The worst sea state's texts of a row: statistics, spectrum and spreading names (9
// characters, a blank in front except in layout 3), Hs, peak period and direction.
struct SeaStateTexts {
    std::string stat, spec, spread, hs, period, direction;
};
// The texts of sea-state cell CELL of the run's environment in the layout; ALIAS gives
// the shown name of a spectrum (the two tables name spectra differently). Blank
// texts for a cell the environment does not hold.
SeaStateTexts sea_state_texts(std::int32_t cell, std::int32_t orientation, std::string (*alias)(std::string_view));

// True when the run's directions have at most one wave statistics name.
bool single_wave_statistics();

// True when the usage factor passes the range ("ABOVE  ", "BELOW  ", "BETWEEN",
// anything else passes every value); the thresholds are strict.
bool usage_in_range(std::string_view range, float lower, float upper, float usage);

// The settings a results table falls back on: "DEFAULT SN CURVE" (16 characters)
// and the default K-factors of "SHELL SCF" (its entries 7, 13 and 19).
struct PrintDefaults {
    std::string sn_curve;
    std::array<float, 3> k_factors{};
};
PrintDefaults print_defaults();
// The K-factors a row prints: its stored ones, or the defaults when none is positive.
std::array<float, 3> row_k_factors(const std::vector<float>& stored, const PrintDefaults& defaults);

}  // namespace fatigue_reports
