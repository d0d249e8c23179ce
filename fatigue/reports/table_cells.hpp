// fatigue/reports/table_cells.hpp
//
// What the element and the hot-spot results tables share: their opening (the
// layout choices, the USE records in the order of the priority, the design life and
// calculation lines of the head), the lines of a print table, the cut of a cell
// text, the texts of a row's worst sea state and of its weld normal line, the test
// whether the run has one wave statistics name, and the closing rule.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fatigue/reports/column_layouts.hpp"
#include "fatigue/reports/report_support.hpp"

namespace fatigue_reports {

// The choices of a results table read at its opening: the orientation of "PRINT
// ORIENT" (2 or 3; any other value is 1), whether rows are printed in full (the
// format "FULL", or orientation 3), the failure criterion's text and the first three
// characters of the priority.
struct TableOpening {
    std::int32_t orientation = 1;
    bool full = false;
    std::string fail_text, priority;
};
TableOpening table_opening(const ResultsRequest& request);
// True when the USE table holds records; otherwise the table says "The USE table
// contains no records".
bool use_records_present(std::int32_t table, const Field& use_run);
// The USE records in the order of the priority: "WSS" by falling sea-state usage
// (USE.SSI), "FEL" as stored, any other by
// falling usage (USE.INT).
std::vector<std::int32_t> use_records_by_priority(std::string_view priority, const Field& use_ssi,
                                                  const Field& use_int, const Field& use_run);
// The lines of a results table's head on the design life and, when the run has one
// wave statistics name, on the calculation method and its wave spectra; each label
// is padded to the width before its ": ".
void life_and_method_lines(std::int32_t table, const ResultsRequest& request, std::size_t label_width);
// The angle of a row's weld normal line (record of WNL, "---" when it has none),
// followed by a blank.
std::string weld_line_angle(const Field& angle, std::int32_t line_record);
// The rule of asterisks that closes a results table: the layout's width, within the
// orientation's line.
void closing_rule(std::int32_t table, std::int32_t orientation, std::int32_t width);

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
