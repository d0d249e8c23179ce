// fatigue/reports/overview_print.hpp
//
// TVPROW, the run overview prints chosen by the 15 overview flags of the print
// command (runs, hot spots, elements, named sets, weld normal lines, K-factors, wave
// directions, long-term probabilities, all, materials, the interface file's load
// cases).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace fatigue_reports {
// The overview flags, positions 1 to 15 at indices 0 to 14.
using OverviewSelection = std::array<bool, 15>;
// The selection and action text of the last overview print asked for.
struct OverviewRequest {
    std::string action;
    OverviewSelection flags{};
};
const OverviewRequest& last_overview_request();
}  // namespace fatigue_reports

// Prints the overviews the flags choose; false when nothing could be printed (the print
// destination is unknown or its print file cannot be made), after the message.
bool TVPROW(std::string_view action, std::string_view priority, const fatigue_reports::OverviewSelection& flags);
