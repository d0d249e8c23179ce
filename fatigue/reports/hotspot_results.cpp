// fatigue/reports/hotspot_results.cpp
//
// The hot-spot results table of the results print.
#include "fatigue/reports/report_support.hpp"
#include "fatigue/reports/results_print.hpp"
#include "services/print/print_table_output.hpp"

void TVPRHT(fatigue_reports::ResultsRequest& rq, std::int32_t& status) {
    status = 0;
    PTROWT(rq.table, 1, 1, status);
    PTLINE(rq.table, fatigue_reports::padded("The hotspot results table is not available in this version.", 79), status);
    fatigue_reports::say("The hotspot results table is not available in this version.", 1);
}
