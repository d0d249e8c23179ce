// fatigue/engine/progress_report.hpp
//
// The progress table of a long loop (the elements of a fatigue run, the elements of
// a load case printed to the VTF file): at a fixed number of report points one line
// with the items done, the percentage and three processor times (the increment
// since the previous line, the estimated total and the time accumulated since the
// run was accepted). The mode of the run state's PRGMOD chooses the heading and the
// number of report points: "ANA" the fatigue analysis, "SOP" the VTF print. Times
// come from the platform layer (processor time; the clock for the record of the
// previous report).
#pragma once
#include <cstdint>
#include <string>

// Called with DONE = 1 first and then after each item; prints when DONE reaches the
// next report point. CASENO is printed in the heading of the "SOP" mode.
void TVProgressReport(std::int32_t CASENO, std::int32_t DONE, std::int32_t TOTAL);

namespace fatigue {

// The report's values kept from call to call.
struct ProgressReportState {
    std::int32_t points = 0;       // report points of the table
    double step = 0.0;             // items between report points
    std::int32_t next = 0;         // next report point
    std::int32_t index = 0;        // index of the next report
    std::int32_t width = 0;        // width of the count columns
    double sum = 0.0;              // sum of the increments
    double last[3] = {0, 0, 0};    // the increments of the last three reports
    double per_item = 0.0;         // processor time per item
    double estimate = 0.0;         // estimated total
    double reference_cpu = 0.0;    // the time record of the previous report: processor,
    double reference_clock = 0.0;  // clock
    double reference_channel = 0.0;  // and channel time (always 0)
};
ProgressReportState& progress_report_state();

// Number of report points for a total of n items in the mode.
std::int32_t progress_report_points(std::string_view mode, std::int32_t n);
// Seconds as h:mm:ss.t, rounded to tenths.
std::string progress_time(double seconds);

}  // namespace fatigue
