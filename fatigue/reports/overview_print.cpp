// fatigue/reports/overview_print.cpp
//
// The run overview prints. The overview tables are not part of this version: the
// print says so instead of answering with an empty print.
#include "fatigue/reports/overview_print.hpp"

#include "fatigue/reports/report_support.hpp"

void TVPROW(std::string_view, std::string_view, const fatigue_reports::OverviewSelection& flags) {
    bool any = false;
    for (const bool f : flags) any = any || f;
    if (!any) return;
    fatigue_reports::say("The run overview prints are not available in this version.", 1);
}
