// fatigue/reports/results_print.hpp
//
// TVPRTB prints the fatigue check results of one run as the paged table "FATIGUE":
// it finds whether the run holds hot-spot results, element results or both, and for
// each kind defines the table with the page header of TVPRHD and the column layout
// chosen by PRINT ORIENT, and hands it to the hot-spot table TVPRHT or the element
// table TVPREL. A run without results gets a note in the message window.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fatigue/reports/column_layouts.hpp"

namespace fatigue_reports {

// What the print command hands to the results print.
struct ResultsPrintArguments {
    std::string format = "FULL   ";     // "FULL   " or "SUMMARY"
    std::string kind = "ELM";           // the kind asked for: "HOT" or "ELM"
    std::string priority = "MWL";       // "MWL", "FEL", "WSS"
    std::string range;                  // "ABOVE  ", "BELOW  ", "BETWEEN"; else no filter
    std::array<float, 2> thresholds{};
    std::string run_name;               // 8 characters; left-adjusted at entry
    std::string fatigue_check;          // (20)
    std::string method;                 // (20)
    std::array<std::string, 4> wave_names;
    float design_life = 0.0f;
    std::string reference_system;       // (72)
    std::int32_t sort_target = 1;
    float failure_criterion = 1.0f;
};

}  // namespace fatigue_reports

// Status 0 done, -1 the print was stopped, else what the table routines left.
void TVPRTB(fatigue_reports::ResultsPrintArguments& arguments, std::int32_t& status);

// The title lines (59 characters each) of a pass: hotspot true for the hot-spot pass.
std::vector<std::string> TVPRHD(const fatigue_reports::ResultsPrintArguments& arguments, bool hotspot);

// The hot-spot results table of the current run.
void TVPRHT(fatigue_reports::ResultsRequest& request, std::int32_t& status);
