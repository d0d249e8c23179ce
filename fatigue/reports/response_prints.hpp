// fatigue/reports/response_prints.hpp
//
// TVPRIF, the command routine of PRINT SUPERELEMENT and of the prints of the
// response-statistics part: the data sets and superelements ("Pri+Sup", "Pri+Dat"),
// the overviews ("Pri+Ovv"), and the print dialogs of the global matrices, response
// and cross spectra, response variables, short-term responses, specific points and
// workability analyses, with their updates, list fills and accepts. The directory
// current at the call is current again on every return.
//
// The spectrum prints, the second-order transfer-function print and the workability
// print are reached through hooks bound at start-up; an unbound hook answers that
// its print is not available in this version.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

void TVPRIF(std::string_view ACTION, std::int32_t& STATUS);

namespace fatigue_reports {

// The prints of other modules that TVPRIF drives.
struct ResponsePrintHooks {
    // Response (kind 1) or cross (kind 2) spectra: phase 1 open, 2 spectrum number, 3 close.
    std::function<void(std::int32_t phase, std::int32_t kind, std::int32_t number, std::int32_t& status)> spectra;
    // Second-order transfer functions: phase 1 open, 2 a name and a pair of directions, 3 close.
    std::function<void(std::int32_t phase, std::string_view name, float first, float second, std::int32_t& status)>
        second_order;
    // One workability analysis.
    std::function<void(std::string_view name, std::int32_t& status)> workability;
};
// Binds the hooks (empty members stay unbound).
void bind_response_print_hooks(ResponsePrintHooks hooks);

}  // namespace fatigue_reports
