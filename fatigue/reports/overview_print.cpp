// fatigue/reports/overview_print.cpp
//
// TVPROW: the set-up of the table "FATIGUE" with its title lines on the destination
// of PRINT DESTIN (a Show button prints on the screen in the narrow layout and
// selects the destination of PRINT DESTIN again afterwards, on every way out), the
// overviews in their fixed order and the closing message. The shared line, column
// and grid helpers and the executed-runs overview live here too; the other overviews
// are in overview_model.cpp and overview_environment.cpp.
#include "fatigue/reports/overview_print.hpp"

#include <algorithm>
#include <vector>

#include "fatigue/reports/overview_support.hpp"
#include "fatigue/reports/report_support.hpp"
#include "framecheck/selections/member_selections.hpp"
#include "fatigue/model/element_selection.hpp"
#include "platform/edits/fortran_edits.hpp"
#include "services/messages/message_module.hpp"
#include "services/print/print_destinations.hpp"
#include "services/print/print_table_output.hpp"
#include "services/print/print_tables.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/settings/settings_access.hpp"

namespace fatigue_reports {
namespace {
// Holds the request of the latest TVPROW call for the life of the program. It is made on first
// use, so there is a valid, empty request even before any print.
OverviewRequest& request() {
    static OverviewRequest r;
    return r;
}
}  // namespace
// Hands out a reference to that one object, so a caller that keeps it sees the content change with
// the next print. Copy it to keep an older request.
const OverviewRequest& last_overview_request() { return request(); }
}  // namespace fatigue_reports

namespace fatigue_reports::overview {

// All text of the overviews goes through here. After each line PTPEND tells whether the print has
// been ended; stopped then stays set in the context, and later calls return at once, also those
// from the overviews that follow.
void Context::line(std::string_view text, bool wide) {
    if (stopped) return;
    std::int32_t st = 0;
    // Wide text gets 131 characters only outside the narrow layout. In the narrow layout the
    // argument has no effect and the width is 79.
    std::string out = padded(text, wide && !narrow ? 131 : 79);
    std::replace(out.begin(), out.end(), '\0', ' ');
    PTLINE(table, out, st);
    if (PTPEND()) stopped = true;
}

void Context::heading(std::string_view text, char underline) {
    line(text);
    line(std::string(text.size(), underline));
}

// Columns count from 1. A start outside the line is ignored and a text that runs over the end is
// cut, so the line never grows: 8 characters put at column 75 of 79 leave only the first 5.
Columns& Columns::at(std::size_t column, std::string_view text) {
    if (column < 1 || column > text_.size()) return *this;
    const std::size_t n = std::min(text.size(), text_.size() - (column - 1));
    std::copy_n(text.begin(), n, text_.begin() + static_cast<std::ptrdiff_t>(column - 1));
    return *this;
}

// Ends the text in column last: "12.5" in columns 6 to 17 starts in 14. A text wider than the
// field loses characters on its left, and an empty text leaves the field as it was.
Columns& Columns::right(std::size_t first, std::size_t last, std::string_view text) {
    if (last < first) return *this;
    const std::size_t width = last - first + 1;
    const std::string_view t = text.size() > width ? text.substr(text.size() - width) : text;
    return at(last + 1 - t.size(), t);
}

// Does nothing unless on is true, so the callers can pass c.csv without a test of their own. The
// semicolons replace the characters in their columns.
Columns& Columns::marks(bool on, std::initializer_list<std::size_t> columns) {
    if (on)
        for (const std::size_t c : columns) at(c, ";");
    return *this;
}

std::string Columns::str() const { return rtrim(text_); }

namespace {
// The number of names on a line is kept from one grid to the next, because name_grid falls back on
// it for an orientation that sets no count itself.
std::int32_t& grid_memory() {
    static std::int32_t per_line = 0;
    return per_line;
}
}  // namespace

void reset_grid_memory() { grid_memory() = 0; }

// Finds the width of the longest name, gets the names on a line from layout and destination, and
// then fills lines until either that count or the line width is reached.
void name_grid(Context& c, const std::vector<std::string>& names, GridKind kind) {
    const std::size_t field = kind == GridKind::kHotspots ? 15 : 8;
    std::size_t longest = 0;
    for (const std::string& n : names) longest = std::max(longest, trim(n).size());
    if (names.empty()) longest = field;
    // At least 1, so that a list of blank names still gives a column, and at most the field width,
    // so that field - longest below cannot go under zero.
    longest = std::clamp<std::size_t>(longest, 1, field);
    const auto l1 = static_cast<std::int32_t>(longest) + 1;
    std::int32_t& per_line = grid_memory();
    if (c.narrow) {
        // With names of 8 characters and one separator l1 is 9, which gives 73 / 9 = 8 names on a
        // line. The reference per_line writes the count straight into the kept value for later
        // grids.
        per_line = 73 / l1;
    } else if (c.orient == 1) {
        per_line = (kind == GridKind::kSelection ? 131 : 132) / l1;
    } else if (c.orient == 3) {
        per_line = c.destin == 1 ? 132 / l1 : 100;
    } else if (per_line <= 0) {
        per_line = 73 / l1;  // no earlier grid: the narrow count
    }
    per_line = std::max(per_line, 1);
    // A line never passes the 131 characters of the wide text (a count of 100 names
    // off the screen, or 132 characters, would): it is broken there.
    const std::size_t limit = c.narrow ? 79 : 131;
    const std::string separator = c.csv ? ";" : " ";
    std::string text;
    std::int32_t on_line = 0;
    for (const std::string& n : names) {
        // Right-adjusts the name in its full field and cuts off the blanks that all names share.
        // With a longest name of 5 in a field of 8, the first 3 characters go and the columns stay
        // aligned.
        const std::string piece = right_adjusted(n, field).substr(field - longest) + separator;
        // Names of 3 characters give 132 / 4 = 33 on a line, which would need 132 characters, so
        // the line is broken after 32. The test on on_line keeps an empty line from being printed.
        if (on_line > 0 && text.size() + piece.size() > limit) {
            c.line(text, true);
            text.clear();
            on_line = 0;
        }
        text += piece;
        if (++on_line >= per_line) {
            c.line(text, true);
            text.clear();
            on_line = 0;
        }
    }
    // Prints the last line when it is only partly filled. A line that was just full has already
    // gone out and left on_line at 0.
    if (on_line > 0) c.line(text, true);
}

// A failed edit gives an empty string, and Columns::right then leaves the field blank, so one bad
// value does not stop the table.
std::string edited(double value, std::string_view format) {
    std::string out;
    if (platform::format_record(format, {platform::EditValue(value)}, out) != platform::kEditOk) return {};
    return out;
}

// Takes the value as a float and hands it to the edit without widening it to double first.
std::string edited_single(float value, std::string_view format) {
    std::string out;
    if (platform::format_record(format, {platform::EditValue(value)}, out) != platform::kEditOk) return {};
    return out;
}

std::string compact(float value) { return real_text(value, "Pretty", 0, 12); }

std::string digits(std::int32_t value) { return std::to_string(value); }

// The executed runs (overview 1).
void runs_overview(Context& c) {
    auto line = [&](const std::string& text) { c.line(text, true); };
    line(" ");
    line("Current selection of executed Runs");
    line(std::string(34, '*'));
    const Field run_nam = field("RUN.NAM"), run_txt = field("RUN.TXT"), run_lrs = field("RUN.LRS"),
                run_irz = field("RUN.IRZ");
    const Field use_run = field("USE.RUN"), use_fcp = field("USE.FCP");
    const auto runs = records_of(run_nam);
    if (runs.empty()) {
        line("* No runs are executed or all runs are deleted.");
        return;
    }
    if (c.csv) {
        line("        ;         ; Part   ; ");
        line("        ;         ; results; ");
        line("Run name; Check of; saved  ;Run text");
    } else {
        line("                    Part");
        line("                    results");
        line("Run name  Check of  saved   Run text");
    }
    line(std::string(36, '-'));
    // The first row of each run in storage order, in one walk.
    std::vector<std::pair<std::int32_t, std::string>> first_rows;
    for (const std::int32_t r : records_of(use_run)) {
        const std::int32_t run = integer_of(use_run, r);
        bool seen = false;
        for (const auto& f : first_rows) seen = seen || f.first == run;
        // Only the first USE row of each run is kept, and its USE.FCP alone decides what is
        // printed under "Check of".
        if (!seen) first_rows.emplace_back(run, rtrim(text_of(use_fcp, r, 15)));
    }
    bool none = false;
    for (const std::int32_t rec : runs) {
        // NONE stays for a run without any USE row and brings the note at the end. A run that has
        // a row shows ELEMENTS for any text other than HOTSPOTS.
        std::string check = "NONE";
        for (const auto& f : first_rows)
            if (f.first == rec) check = f.second == "HOTSPOTS" ? "HOTSPOTS" : "ELEMENTS";
        none = none || check == "NONE";
        const auto sizes = integers_of(run_irz, rec, 4);
        // The third number of RUN.IRZ is taken as the length of RUN.LRS and held between 0 and 150
        // before it is used to read.
        const std::int32_t nlog = std::clamp(sizes[2], 0, 150);
        // Only a 1 in the tenth entry means that part results were not saved. The length is tested
        // first, so a run with, say, 4 entries is not read past its end and shows Yes.
        const bool saved = !(nlog >= 10 && integers_of(run_lrs, rec, nlog)[9] == 1);
        const std::string sep1 = c.csv ? "; " : "  ", sep3 = c.csv ? ";" : "";
        line(padded(trim(text_of(run_nam, rec, 8)), 8) + sep1 + padded(check, 8) + sep1 +
             padded(saved ? "Yes" : "No", 8) + sep3 + padded(text_of(run_txt, rec, 72), c.narrow ? 50 : 72));
    }
    if (none) {
        line(" ");
        line("** Check of = NONE --> No fatigue analysis performed since no elements or ");
        line("                       hotspots are available!!!");
    }
}

}  // namespace fatigue_reports::overview

using namespace fatigue_reports;

namespace {

constexpr std::string_view kTableName = "FATIGUE ";

// A number other than 1, 2 or 3 gives an empty name, which turns off both the check with PTFIND
// and the return to the old destination.
std::string destination_name(std::int32_t destin) {
    switch (destin) {
        case 1: return "SCREEN";
        case 2: return "FILE";
        case 3: return "CSVFILE";
        default: return {};
    }
}

// Selects the destination named by PRINT DESTIN again when the call was a Show
// button's, whatever way the call leaves.
struct DestinationRestore {
    bool show = false;
    std::string name;
    // Runs when TVPROW returns, after the table has been deleted there. PRSDST selects the
    // destination first and PTRSET follows, the same order as when the print is set up.
    ~DestinationRestore() {
        if (!show || name.empty()) return;
        std::int32_t index = 0, st = 0;
        PRSDST(name, index, st);
        PTRSET();
    }
};

}  // namespace

// Settles selection, layout and destination, defines the table, prints the flagged overviews and
// winds up. The result is false when the destination is unknown or the table could not be opened.
bool TVPROW(std::string_view action, std::string_view priority, const OverviewSelection& flags) {
    namespace ov = fatigue_reports::overview;
    request() = {std::string(action), flags};
    // The overview numbers count from 1 while the flags are indexed from 0, so on(10) reads
    // flags[9].
    auto on = [&](int position) { return flags[static_cast<std::size_t>(position - 1)]; };
    ov::Context c;
    c.show = action.find("Sho") != std::string_view::npos;
    c.priority = std::string(priority);

    // The current element selection is the selection in force.
    QVMSEN();
    std::int32_t member = 0, st = 0, index = 0;
    TVSelectSetArg(" ", member);
    HXGEIC("ELEMENTS SO FAR", c.so_far);
    QVMSEN();
    std::int32_t orient = 2, destin = 1;
    HXGEIC("PRINT ORIENT", orient);
    HXGEIC("PRINT DESTIN", destin);
    // Must be made before a Show print changes destin below, since it keeps the name of the user's
    // own destination.
    DestinationRestore restore{c.show, destination_name(destin)};
    // The destination of PRINT DESTIN must be known to the print module.
    bool printable = true;
    if (!restore.name.empty()) {
        std::int32_t unit = 0, fst = 0;
        PTFIND(restore.name, unit, fst);
        if (fst != 0) {
            // The function goes on after the message, so that the table is still defined and
            // deleted and the walk closed as in a normal print.
            printable = false;
            std::string reason(80, ' ');
            PTPFTX(fst, reason);
            say(" ", 0);
            MSGPUT("Error return from subroutine PTFIND called in ");
            MSGADD(1, "TVPROW.");
            MSGPUT("Failed to get print device unit number. Input");
            MSGADD(1, "device name =");
            MSGADD(1, restore.name);
            MSGPUT("Error message:");
            MSGADD(1, rtrim(reason));
            MSGADD(0, ".");
            MSGPUT(" ");
            MSGUSE(1);
        }
    }
    if (c.show) {
        orient = 2;
        destin = 1;
        PRSDST("SCREEN", index, st);
    }
    c.orient = orient;
    c.destin = destin;
    c.narrow = orient == 2;
    c.csv = destin == 3;

    const bool all = on(10);
    std::vector<std::string> titles;
    if (all) {
        titles = {"Overview of current selections of:", "-  Executed Runs", "-  Hotspots, Elements and Element Sets",
                  "-  Weld Normal Lines and K-factors of Elements", "-  Long Term Probability Data",
                  std::string(46, '-')};
    } else {
        // The first flagged entry gives the title, even if several overviews are asked for. The
        // load case title is used only when none of these matched.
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
    // A table left under this name is deleted and defined anew, so that the titles and the column
    // go into a fresh one. The limit of 8 rounds keeps a table that cannot be deleted from holding
    // the loop for ever.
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
    c.table = table;
    // A print file that could not be made (the print module has named it) prints
    // nothing and fails the print.
    if (st != 0) printable = false;

    // Without a known destination nothing is printed; the wind-up runs as usual.
    if (printable) {
        // The flags are tested one by one, so several overviews can follow each other in one
        // print. They share the context c, and a stop in one silences the rest.
        if (all || on(1)) ov::runs_overview(c);
        if (all || on(2)) ov::hotspots_overview(c);
        if (all || on(3)) ov::elements_overview(c);
        if (all || on(4)) ov::named_sets_overview(c);
        if (all || on(5)) ov::weld_lines_overview(c);
        if (all || on(6)) ov::kfactors_overview(c);
        if (all || on(7)) ov::wave_directions_overview(c);
        if (all || on(8)) ov::long_term_overview(c);
        if (all || on(11)) ov::materials_overview(c);
        if (all || on(12)) {
            const std::int32_t last = ov::load_cases_overview(c);
            MSGPUT(" ");
            MSGPUT("Print of");
            MSGINT(1, last);
            MSGADD(1, "BXN file load cases completed.");
            MSGUSE(0);
        }
    }

    if (!c.show && printable) {
        const std::pair<int, const char*> closing[] = {
            {10, "All finished"},
            {1, "Runs finished"},
            {2, "Hotspots finished"},
            {3, "Elements finished"},
            {4, "Named Element Sets finished"},
            {5, "Weld Normal Lines finished"},
            {6, "Assigned K-factors finished"},
            {11, "Element Material Data finished"}};
        // The first match in the order of the list wins. The flag for all stands first, so it
        // gives "All finished" whatever other flags are set.
        for (const auto& [p, text] : closing)
            if (on(p)) {
                say(std::string("Print Run Overview ") + text, 0);
                break;
            }
    }
    QVMSEN();
    PTDELN(kTableName, st);
    return printable;
}
