// fatigue/reports/overview_print.cpp
//
// The run overview prints: the set-up of the table "FATIGUE" with its title lines on
// the destination of PRINT DESTIN (a Show button prints on the screen in the narrow
// layout and selects the destination of PRINT DESTIN again afterwards), the overview
// of the executed runs and the closing message. The other overviews are not part of
// this version: the print says so instead of answering with an empty print.
#include "fatigue/reports/overview_print.hpp"

#include <algorithm>
#include <vector>

#include "fatigue/reports/report_support.hpp"
#include "services/print/print_destinations.hpp"
#include "services/print/print_table_output.hpp"
#include "services/print/print_tables.hpp"
#include "storage/kernel/record_sort.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/settings/settings_access.hpp"

namespace fatigue_reports {
namespace {
OverviewRequest& request() {
    static OverviewRequest r;
    return r;
}
}  // namespace
const OverviewRequest& last_overview_request() { return request(); }
}  // namespace fatigue_reports

using namespace fatigue_reports;

namespace {

constexpr std::string_view kTableName = "FATIGUE ";

std::string destination_name(std::int32_t destin) {
    switch (destin) {
        case 1: return "SCREEN";
        case 2: return "FILE";
        case 3: return "CSVFILE";
        default: return {};
    }
}

// The executed runs (overview 1).
void runs_overview(std::int32_t table, bool narrow, bool csv, std::string_view priority) {
    std::int32_t st = 0;
    auto line = [&](const std::string& text) { PTLINE(table, padded(text, narrow ? 79 : 131), st); };
    line(" ");
    line("Current selection of executed Runs");
    line(std::string(34, '*'));
    const Field run_nam = field("RUN.NAM"), run_txt = field("RUN.TXT"), run_lrs = field("RUN.LRS"),
                run_irz = field("RUN.IRZ");
    const Field use_int = field("USE.INT"), use_run = field("USE.RUN"), use_fcp = field("USE.FCP");
    const auto runs = records_of(run_nam);
    if (runs.empty()) {
        line("* No runs are executed or all runs are deleted.");
        return;
    }
    if (csv) {
        line("        ;         ; Part   ; ");
        line("        ;         ; results; ");
        line("Run name; Check of; saved  ;Run text");
    } else {
        line("                    Part");
        line("                    results");
        line("Run name  Check of  saved   Run text");
    }
    line(std::string(36, '-'));
    if (use_int.exists()) RQSORT(use_int.table, use_int.id, JNONE, JSTOFF);
    // The first row of each run in storage order, in one walk.
    std::vector<std::pair<std::int32_t, std::string>> first_rows;
    for (const std::int32_t r : records_of(use_run)) {
        const std::int32_t run = integer_of(use_run, r);
        bool seen = false;
        for (const auto& f : first_rows) seen = seen || f.first == run;
        if (!seen) first_rows.emplace_back(run, rtrim(text_of(use_fcp, r, 15)));
    }
    bool none = false;
    for (const std::int32_t rec : runs) {
        std::string check = "NONE";
        for (const auto& f : first_rows)
            if (f.first == rec) check = f.second == "HOTSPOTS" ? "HOTSPOTS" : "ELEMENTS";
        none = none || check == "NONE";
        const auto sizes = integers_of(run_irz, rec, 4);
        const std::int32_t nlog = std::clamp(sizes[2], 0, 150);
        const bool saved = !(nlog >= 10 && integers_of(run_lrs, rec, nlog)[9] == 1);
        const std::string sep1 = csv ? "; " : "  ", sep3 = csv ? ";" : "";
        line(padded(trim(text_of(run_nam, rec, 8)), 8) + sep1 + padded(check, 8) + sep1 +
             padded(saved ? "Yes" : "No", 8) + sep3 + padded(text_of(run_txt, rec, 72), narrow ? 50 : 72));
    }
    if (none) {
        line(" ");
        line("** Check of = NONE --> No fatigue analysis performed since no elements or ");
        line("                       hotspots are available!!!");
    }
    if (use_int.exists() && priority.substr(0, 3) != "FEL") RQSORT(use_int.table, use_int.id, JNONE, JSTON);
}

}  // namespace

void TVPROW(std::string_view action, std::string_view priority, const OverviewSelection& flags) {
    request() = {std::string(action), flags};
    auto on = [&](int position) { return flags[static_cast<std::size_t>(position - 1)]; };
    const bool show = action.find("Sho") != std::string_view::npos;
    std::int32_t orient = 2, destin = 1, st = 0, index = 0;
    HXGEIC("PRINT ORIENT", orient);
    HXGEIC("PRINT DESTIN", destin);
    const std::string own_destination = destination_name(destin);
    if (show) {
        orient = 2;
        destin = 1;
        PRSDST("SCREEN", index, st);
    }
    const bool narrow = orient == 2, csv = destin == 3;

    const bool all = on(10);
    std::vector<std::string> titles;
    if (all) {
        titles = {"Overview of current selections of:", "-  Executed Runs", "-  Hotspots, Elements and Element Sets",
                  "-  Weld Normal Lines and K-factors of Elements", "-  Long Term Probability Data",
                  std::string(46, '-')};
    } else {
        const std::pair<int, const char*> kinds[] = {
            {1, "-  Executed Runs"},      {2, "-  Hotspots"},          {3, "-  Elements"},
            {4, "-  Named Element Sets"}, {5, "-  Weld Normal Lines"}, {6, "-  K-factors of Elements"},
            {7, "-  Wave direction data"}, {8, "-  Long term probability data"}, {11, "-  Element material data"}};
        for (const auto& [p, text] : kinds)
            if (on(p)) {
                titles = {"Overview of current selection of:", text, std::string(34, '-')};
                break;
            }
        if (titles.empty() && on(12)) titles = {"Overview of BXN file load cases:", std::string(34, '-')};
    }

    PTRSET();
    std::int32_t table = 0;
    bool existed = false;
    PTDEFB(kTableName, 3, table, existed, st);
    for (int guard = 0; existed && guard < 8; ++guard) {
        PTDELN(kTableName, st);
        PTDEFB(kTableName, 3, table, existed, st);
    }
    for (const std::string& t : titles) PTTITL(table, padded(t, 44), st);
    PTCOLB(table, st);
    PTCOLD(table, 1, 1, " ", std::string(44, ' '), "A", st);
    PTCOLX(table, 1, 1, 79, 0, st);
    PTCOLE(table, st);
    PTDEFE(table, st);
    PTOPEN(kTableName, table, st);

    if (all || on(1)) runs_overview(table, narrow, csv, priority);
    bool others = false;
    for (int p : {2, 3, 4, 5, 6, 7, 8, 11, 12}) others = others || on(p) || all;
    if (others) say("The overviews other than the executed runs are not available in this version.", 1);
    PTDELN(kTableName, st);

    if (!show) {
        if (all) say("Print Run Overview All finished", 0);
        else if (on(1)) say("Print Run Overview Runs finished", 0);
    } else if (!own_destination.empty()) {
        PRSDST(own_destination, index, st);
        PTRSET();
    }
}
