// fatigue/engine/progress_report.cpp
//
// TVProgressReport: the progress table of the element loop of a run and of the VTF
// print of a load case.
#include "fatigue/engine/progress_report.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "fatigue/model/run_state.hpp"
#include "platform/sys/system.hpp"
#include "services/messages/message_module.hpp"

namespace fatigue {

// One state for the whole process: tables cannot be interleaved, since a second loop's DONE = 1
// wipes the first one's values.
ProgressReportState& progress_report_state() {
    static ProgressReportState state;
    return state;
}

std::int32_t progress_report_points(std::string_view mode, std::int32_t n) {
    if (mode.substr(0, 3) == "ANA") {
        if (n < 20) return 1;
        if (n < 50) return 2;
        if (n < 100) return 4;
        if (n < 200) return 5;
        if (n < 500) return 10;
        if (n < 1000) return 20;
        if (n < 5000) return 25;
        if (n < 10000) return 50;
        return 100;
    }
    if (n < 200) return 2;
    if (n < 500) return 4;
    if (n < 1000) return 5;
    if (n < 2500) return 10;
    if (n < 7500) return 25;
    if (n < 12500) return 50;
    return 100;
}

std::string progress_time(double seconds) {
    // Rounding comes before the split so that it carries: 59.96 s becomes 600 tenths and prints as
    // 0:01:00.0. Negative times print as zero.
    const auto tenths = static_cast<std::int64_t>(std::llround(std::max(seconds, 0.0) * 10.0));
    const std::int64_t h = tenths / 36000, m = tenths / 600 % 60, s = tenths / 10 % 60, t = tenths % 10;
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld.%lld", static_cast<long long>(h), static_cast<long long>(m),
                  static_cast<long long>(s), static_cast<long long>(t));
    return text;
}

}  // namespace fatigue

namespace {

std::int32_t nearest(double v) { return static_cast<std::int32_t>(std::lround(v)); }

// The width is a minimum; longer text is returned uncut.
std::string right(std::string text, std::size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}
std::string left(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

}  // namespace

void TVProgressReport(std::int32_t CASENO, std::int32_t DONE, std::int32_t TOTAL) {
    auto& r = fatigue::progress_report_state();
    const auto& run = fatigue::run_state();
    const std::string mode(run.PRGMOD.view());
    // Leaves before the state is touched and before the divisions by TOTAL.
    if (TOTAL < 1) return;
    if (DONE == 1) {
        r = fatigue::ProgressReportState{};
        r.points = fatigue::progress_report_points(mode, TOTAL);
        r.step = static_cast<double>(TOTAL) / r.points;
        // With 45 elements in "ANA" mode there are 2 points, the step is 22.5 and the first line
        // comes at 23, halves being rounded away from zero.
        r.next = nearest(r.step);
        r.index = 1;
        r.width = static_cast<std::int32_t>(std::to_string(TOTAL).size());
        r.reference_cpu = platform::processor_seconds();
        r.reference_clock = static_cast<double>(platform::calendar_seconds());
    }
    // The match is exact, so DONE must pass through every count: once a report point is skipped,
    // the rest of the table is not printed.
    if (r.index < 1 || DONE != r.next) return;
    const std::int32_t k = r.index;
    // The last point is set to TOTAL itself, so rounding cannot miss it. After the last line, next
    // lies beyond TOTAL and the table stays closed.
    r.next = k + 1 == r.points ? TOTAL : nearest((k + 1) * r.step);
    const std::int32_t percent = nearest(DONE * 100.0 / TOTAL);

    const double cpu = platform::processor_seconds();
    const double increment = cpu - r.reference_cpu;
    const double accumulated = cpu - static_cast<double>(run.RUNCPU);
    r.sum += increment;
    // The first three lines average over all items done. From the fourth, the mean of the latest
    // four increments is used, so the estimate follows a change of pace. With 200 elements in
    // "ANA" mode (10 points, step 20), increments 4, 4, 4 and 8 s give 20 / 4 / 20 = 0.25 s per
    // item, and 6 * 20 * 0.25 = 30 s are added to the accumulated time.
    if (k <= 3) {
        r.per_item = r.sum / DONE;
        r.estimate = TOTAL * r.sum / DONE;
    } else {
        r.per_item = (increment + r.last[0] + r.last[1] + r.last[2]) / 4.0 / r.step;
        r.estimate = accumulated + (r.points - k) * r.step * r.per_item;
    }
    // Shifted only after the estimate has used them, oldest first so that none is overwritten.
    r.last[2] = r.last[1];
    r.last[1] = r.last[0];
    r.last[0] = increment;

    const auto w = static_cast<std::size_t>(std::max(r.width, 4));
    const std::string counts = right(std::to_string(DONE), w) + "/" + right(std::to_string(TOTAL), w) + " (" +
                               right(std::to_string(percent), 3) + "%)";
    const std::size_t times_at = counts.size() + 2;
    if (k == 1) {
        MSGPUT(" ");
        if (mode.substr(0, 3) == "ANA") {
            MSGPUT("Fatigue analysis process:");
            MSGPUT("-------------------------");
        } else {
            MSGPUT("Printing case");
            MSGINT(1, CASENO);
            MSGADD(1, "to the VTF file:");
            MSGPUT("--------------------------------");
        }
        MSGPUT(" ");
        MSGPUT(std::string(times_at, ' ') + "CPU time measurements (hours:min:sec)");
        MSGPUT(" ");
        MSGPUT(left("Elements:", times_at) + "Increment/  Estimate  /  Accumlated");
        MSGPUT(" ");
        MSGPUT(left("Done/ All", times_at) + "Done     /  All       /  Run");
        // The floor of 51 keeps the unsigned rule - 51 below from wrapping; with four-character
        // counts times_at is 18 and the rule 53.
        const std::size_t rule = std::max<std::size_t>(51, times_at + 35);
        MSGPUT(std::string("-------------------------------------") + "--------------" + std::string(rule - 51, '-'));
        MSGUSE(0);
    }
    MSGPUT(left(counts, times_at) + left(fatigue::progress_time(increment), 10) + "/ " +
           left(fatigue::progress_time(r.estimate), 10) + "/ " + fatigue::progress_time(accumulated));
    MSGUSE(0);
    // Takes the time read before printing, so the cost of printing this line falls into the next
    // increment.
    r.reference_cpu = cpu;
    r.reference_clock = static_cast<double>(platform::calendar_seconds());
    r.index = k + 1;
}
