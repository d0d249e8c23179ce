// fatigue/exports/long_term_file.hpp
//
// The long-term response file that PRINT LONG-TERM-RESPONSE writes once the
// dialog's choices have passed their checks (long_term_print.cpp): for each selected
// run and stress component a header, then per element or hot-spot position the
// table of the chosen parameters at every probability level or return period and
// the table of the original stress amplitudes. The values of a point come from the
// run's stored long-term component data through TVLongTermResponse.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fatigue_exports {

// A long-term response parameter: its table name (as the dialog offers it, in
// upper case), its row label (the first 12 characters are printed) and the meaning
// shown in the header.
struct LongTermParameter {
    std::string_view name, label, meaning;
};
inline constexpr std::array<LongTermParameter, 10> kLongTermParameters{{
    {"MAX STRESS", "MaxStress", "    (= static + stress amplitude)"},
    {"MIN STRESS", "MinStress", "    (= static - stress amplitude)"},
    {"STRESS AMPLITUDE", "StrAmplitude", ""},
    {"PEAK FACTOR", "PeakFactor", "   (PeakAmplification=1+|static|/amplitude"},
    {"RETURN PERIOD", "ReturnPeriod", " (= in years)"},
    {"PROBABILITY LEVEL", "ProbLevel", ""},
    {"EXCEEDANCE", "Exceedance", ""},
    {"WEIBULL SCALE", "WeibullScale", ""},
    {"WEIBULL SHAPE", "WeibullShape", ""},
    {"STATIC STRESS", "StaticStress", ""},
}};

// The choices of an accepted print.
struct LongTermSelection {
    bool hot = false;                  // the hot-spot page
    bool points = false;               // "Element Fatigue Point Results"
    bool periods = false;              // "Return Periods" (else "Probability Levels")
    std::string file_name, name, extension;
    bool append = false;
    std::vector<std::string> runs;
    std::vector<std::string> components;
    std::vector<std::size_t> parameters;  // indexes into kLongTermParameters, in selection order
    bool all_directions = true;
    std::int32_t direction = 1;           // position: 1 all, k + 1 the k-th direction with probability
    std::string direction_text = "All";
    std::vector<std::string> direction_texts;  // as entered, for the header
};

// Opens the file of the selection on UNIT ("New" closes the unit first, "Old"
// appends), writes the reports of its runs and closes it. Status 0; the status of
// the open when the file could not be opened (said); 1 when a report ended on an
// error or the file could not be written (said).
std::int32_t write_long_term_file(const LongTermSelection& selection, std::int32_t unit);

}  // namespace fatigue_exports
