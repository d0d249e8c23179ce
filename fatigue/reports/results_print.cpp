// fatigue/reports/results_print.cpp
//
// The results print driver and its page header.
#include "fatigue/reports/results_print.hpp"

#include <cstdio>

#include "fatigue/model/run_state.hpp"
#include "fatigue/reports/element_results.hpp"
#include "fatigue/reports/report_support.hpp"
#include "services/datadef/data_definitions.hpp"
#include "services/messages/message_module.hpp"
#include "services/print/print_destinations.hpp"
#include "services/print/print_table_output.hpp"
#include "services/print/print_tables.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/settings/settings_access.hpp"

using namespace fatigue_reports;

namespace {

// Prints the fatigue results of one run in one or two passes, hot spots before elements. A scan of
// the USE records in TVPRTB first finds which kinds the current run holds. Each pass then defines
// the table, adds the titles built by TVPRHD, lets a layout routine fill the request, opens the
// table and hands the request to TVPRHT or TVPREL. Both passes use the same table name, so the
// table is deleted before the next pass defines it again. They also share the caller's arguments,
// whose run name and format are rewritten on the way. When the scan finds nothing to print, a note
// is given and no table is defined.
constexpr std::string_view kTableName = "FATIGUE ";

// A number in a field of six characters (F6.2, F6.1): one that does not fit fills
// the field with asterisks, as the F edit does, instead of pushing the line's text
// to the right.
std::string f62(float v, const char* format) {
    // The buffer bounds the text, and a value too long for it is cut at 31 characters, which is
    // still more than six and so ends as asterisks. With "%6.2f", 999.99 just fits, while 1234.5
    // becomes "1234.50", seven characters, and prints as "******".
    char b[32];
    std::snprintf(b, sizeof b, format, static_cast<double>(v));
    const std::string t = b;
    return t.size() > 6 ? std::string(6, '*') : t;
}

// Writes text into the line from column c (1-based).
void place(std::string& line, std::size_t c, std::string_view text) {
    // The line is lengthened with blanks first, because replace throws when its start lies beyond
    // the end. As many characters are replaced as are written, so text further right keeps its
    // column.
    if (line.size() < c - 1 + text.size()) line.resize(c - 1 + text.size(), ' ');
    line.replace(c - 1, text.size(), text);
}

// Writes to the message window only. TVPRTB calls it before a table is defined, so there is
// nothing to delete afterwards.
void no_results_note(const std::string& run, bool hotspot) {
    say(" ", 0);
    if (hotspot) {
        say("** Run " + run + ": No results exist since no hotspots are available.", 0);
        say("   Command PRINT RUN-OVERVIEW RUNS prints overview of executed runs.", 0);
        say("   Command PRINT RUN-OVERVIEW HOTSPOTS prints overview of the hotspots.", 0);
    } else {
        say("** Run " + run + ": No results exist since no elements are available.", 0);
        say("   Command PRINT RUN-OVERVIEW RUNS prints overview of executed runs.", 0);
        say("  Command PRINT RUN-OVERVIEW ELEMENTS prints overview of selected elements.", 0);
    }
}

}  // namespace

// Builds the titles from the arguments and one setting, without touching a print table; TVPRTB
// adds them in the order returned. The check, run and design life lines are always there, the
// priority and usage range lines only when their texts are recognised, which gives three to five
// lines.
std::vector<std::string> TVPRHD(const ResultsPrintArguments& a, bool hotspot) {
    std::vector<std::string> lines;
    std::string superelement(16, ' ');
    HXGETC("SUPERELEMENT", superelement);
    lines.push_back(padded(padded(a.fatigue_check, 12) +
                               (hotspot ? "   HOTSPOT fatigue check results" : "   ELEMENT fatigue check results"),
                           59));
    lines.push_back(padded("Run: " + padded(trim(a.run_name), 8) + "  Superelement " + padded(superelement, 16), 59));
    const std::string p = a.priority.substr(0, 3);
    const std::int32_t s = a.sort_target;
    std::string pl;
    // Tells an unrecognised priority, which adds no line, from a recognised one without a text: in
    // the hot-spot pass "MWL" with a sort target of 3 leaves pl empty and still adds a blank line.
    bool known = true;
    if (p == "MWL") {
        if (!hotspot) pl = "Priority.....: Worst Usage Factor";
        else if (s == 1) pl = "Priority.....: Worst Usage Factor. Hotspots";
        else if (s == 2) pl = "Priority.....: Worst Usage Factor Hot&IntPnt";
    } else if (p == "WSS") {
        if (s == 1) pl = "Priority.....: Worst Sea State. Hotspots";
        else if (s == 2) pl = "Priority.....: Worst Sea State. Hot&IntPnt";
    } else if (p == "FEL") {
        pl = hotspot ? "Priority.....: Selected Hotspots" : "Priority.....: Selected Elements";
    } else {
        known = false;
    }
    if (known) lines.push_back(padded(pl, 59));
    std::string rl;
    // The range is compared with its trailing blanks, at seven characters; "ABOVE" without them
    // matches no branch and the usage line is left out.
    if (a.range == "ABOVE  ") {
        rl = "Usage factor : Above";
        // The fixed text ends in column 20, so the number fills columns 21 to 26: a threshold of
        // 0.8 gives "Usage factor : Above  0.80".
        place(rl, 21, f62(a.thresholds[0], "%6.2f"));
    } else if (a.range == "BELOW  ") {
        rl = "Usage factor : Below";
        place(rl, 21, f62(a.thresholds[0], "%6.2f"));
    } else if (a.range == "BETWEEN") {
        // The gap of eight blanks takes the lower threshold in columns 23 to 28; "and" stands in
        // columns 31 to 33 and the upper threshold follows from column 34.
        rl = "Usage factor : Between        and";
        place(rl, 23, f62(a.thresholds[0], "%6.2f"));
        place(rl, 34, f62(a.thresholds[1], "%6.2f"));
    }
    if (!rl.empty()) lines.push_back(padded(rl, 59));
    std::string dl = "Design Fatigue Life: ";
    // The number comes right-adjusted from f62 and is turned to the left here: 20 years is "
    // 20.0" and becomes "20.0  ". It ends at column 27 at the latest, so "Years" in column 29
    // keeps a blank before it.
    place(dl, 22, padded(trim(f62(a.design_life, "%6.1f")), 6));
    place(dl, 29, "Years");
    lines.push_back(padded(dl, 59));
    return lines;
}

// The kind asked for does not choose what is printed: the kinds found in the run do. It only
// decides whether the explaining lines are added and, for a run without records, which note is
// given. A note leaves the status at 0.
void TVPRTB(ResultsPrintArguments& a, std::int32_t& status) {
    status = 0;
    // Changes the caller's argument, since TVPRHD and the request take the name from there; the
    // trimmed copy below is for the messages.
    a.run_name = padded(trim(a.run_name), 8);
    const std::string run = trim(a.run_name);
    const Field use_mem = field("USE.MEM"), use_fcp = field("USE.FCP"), use_int = field("USE.INT"),
                use_run = field("USE.RUN"), use_hot = field("USE.HOT"), mem_nam = field("MEM.NAM"),
                mem_typ = field("MEM.TYP"), hot_sta = field("HOT.STA");
    const auto& state = fatigue::run_state();
    std::string last_points;
    bool hot_found = false, elm_found = false;
    std::string hot_points, elm_points;
    std::int32_t element_class = 2;
    const std::string priority = a.priority.substr(0, 3);

    const std::int32_t nuse = record_count(use_run);
    bool note = nuse == 0;
    if (!note) {
        const std::int32_t nhot = record_count(hot_sta);
        // The order of the walk matters, because the scan can stop early and the check point texts
        // and element class come from the records met up to then.
        std::vector<std::int32_t> walk;
        // Selected elements in storage order, else by falling usage.
        walk = priority == "FEL" ? records_of(use_run) : records_by_falling_key(use_int);
        const auto members = records_by_text(mem_nam, 8);
        struct Row {
            std::int32_t run = 0, hot = 0, member = 0;
            std::string points;
        };
        // Collects the fields of the walked records before the scan, which then looks them up by
        // record number in walk order. A record of another run returns after its run number, so
        // its member stays 0 and no member type is read for it.
        const auto rows = read_in_file_order<Row>(walk, [&](std::int32_t rec) {
            Row r;
            r.run = integer_of(use_run, rec);
            if (r.run != state.CURREC) return r;
            r.points = text_of(use_fcp, rec, 15);
            const auto it = members.find(text_of(use_mem, rec, 8));
            // A member name that MEM.NAM does not hold gives 0, and the element class then stays
            // at its default.
            r.member = it == members.end() ? 0 : it->second;
            r.hot = integer_of(use_hot, rec);
            return r;
        });
        std::vector<std::int32_t> member_records;
        for (const auto& [rec, r] : rows)
            if (r.member > 0) member_records.push_back(r.member);
        // Holds a type for each member record above 0. The scan asks at() under the same
        // condition; a key that is missing there would throw.
        const auto member_types = read_in_file_order<std::int32_t>(
            member_records, [&](std::int32_t mrec) { return integer_of(mem_typ, mrec); });
        for (const std::int32_t rec : walk) {
            const Row& r = rows.at(rec);
            if (r.run != state.CURREC) continue;
            last_points = r.points;
            const std::int32_t mrec = r.member;
            // Set back for each record, so that one without a known member or type does not
            // inherit the class before it. The layouts get the class of the last record of the run
            // that the scan looked at.
            element_class = 2;
            if (mrec > 0) {
                std::int32_t cls = 0, st = 0;
                DDTYPI(member_types.at(mrec), cls, st);
                if (st == 0) element_class = cls;
            }
            // Any check points text other than "HOTSPOTS" counts as an element check.
            if (rtrim(last_points) == "HOTSPOTS") {
                // Without hot-spot records the whole print gives way to the note, even if element
                // records of the run were met before.
                if (nhot == 0) {
                    note = true;
                    break;
                }
                // Only an active hot spot makes the kind count; a run whose hot spots are all
                // inactive, with no element records, ends with the note.
                if (rtrim(text_of(hot_sta, r.hot, 15)) == "ACTIVE") {
                    hot_found = true;
                    hot_points = padded(last_points.substr(0, 8), 15);
                }
            } else {
                elm_found = true;
                elm_points = padded(last_points.substr(0, 8), 15);
            }
            // Later records cannot add a kind, so the rest of the walk is skipped.
            if (hot_found && elm_found) break;
        }
        // Also covers a USE table that holds records of other runs only.
        if (!hot_found && !elm_found) note = true;
    }
    if (note) {
        // Without a record of the run the note names the kind that was asked for.
        no_results_note(run, last_points.empty() ? a.kind.substr(0, 3) == "HOT" : rtrim(last_points) == "HOTSPOTS");
        return;
    }
    std::int32_t orientation = 2;
    HXGEIC("PRINT ORIENT", orientation);

    std::vector<std::string> kinds;
    if (hot_found) kinds.push_back("HOT");
    if (elm_found) kinds.push_back("ELM");
    std::int32_t st = 0;
    for (const std::string& kind : kinds) {
        const bool hot = kind == "HOT";
        PTRSET();
        std::int32_t table = 0;
        bool existed = false;
        PTDEFB(kTableName, 3, table, existed, st);
        // A table of this name that already exists is deleted and the definition repeated. The
        // limit of eight rounds keeps a deletion without effect from looping for ever.
        for (int guard = 0; existed && guard < 8; ++guard) {
            PTDELN(kTableName, st);
            PTDEFB(kTableName, 3, table, existed, st);
        }
        for (const std::string& title : TVPRHD(a, hot)) PTTITL(table, title, st);
        LayoutOptions o;
        o.table = table;
        o.element_class = element_class;
        o.priority = a.priority;
        o.format = a.format;
        // Each pass gets the check points text of its own kind, which is why the scan keeps the
        // two apart.
        o.check_points = hot ? hot_points : elm_points;
        o.failure_criterion = a.failure_criterion;
        o.weibull = state.WBLOPT == 1;
        o.weld_lines = state.WNLON;
        HXGEIC("WELD NORMAL LINE METHOD", o.weld_method);
        ResultsRequest rq;
        // Values other than 2 and 3 take the first layout, the same rule that table_opening
        // applies for the results tables.
        if (orientation == 3) TVPRL3(o, rq.layout);
        else if (orientation == 2) TVPRL2(o, rq.layout);
        else TVPRL1(o, rq.layout);
        // Taken back from the layout options, so that the request below and a second pass work
        // with the format the layout was left with.
        a.format = o.format;
        PTCOLE(table, st);
        PTDEFE(table, st);
        PTOPEN(kTableName, table, st);
        if (st != 0) {
            // The print file could not be made; the print module has named it.
            status = st;
            PTDELN(kTableName, st);
            break;
        }
        PTNOMC(table, st);
        // A stop ends the whole print, not just this pass, and the table is still deleted.
        if (PTPEND()) {
            status = -1;
            PTDELN(kTableName, st);
            break;
        }
        // Explains why the other kind appears. If "HOT" was asked for and the run holds both
        // kinds, the hot-spot pass goes without these lines and the element pass prints them, in
        // the table and in the message window.
        if (kind != a.kind.substr(0, 3)) {
            PTROWT(table, 1, 1, st);
            const std::vector<std::string> lines =
                hot ? std::vector<std::string>{" ",
                                               ("* Run " + run + ": Element " +
                                                "results are selected for print, but the run")
                                                   .substr(0, 79),
                                               "  performs hotspot check. Hotspot results are printed!",
                                               "  Command PRINT RUN-OVERVIEW RUNS prints overview of executed runs."}
                    : std::vector<std::string>{" ",
                                               ("* Run " + run + ": Hotspot " +
                                                "results are selected for print, but the run")
                                                   .substr(0, 79),
                                               "  performs element check. Element results are printed!",
                                               "  Command PRINT RUN-OVERVIEW RUNS prints overview of executed runs."};
            for (const std::string& l : lines) {
                PTLINE(table, padded(l, 79), st);
                say(l, 0);
            }
        }
        // The layout part of the request is already filled by the layout routine; the rest is
        // copied here, after the format has been taken back.
        rq.table = table;
        rq.format = a.format;
        rq.priority = a.priority;
        rq.range = a.range;
        rq.thresholds = a.thresholds;
        rq.run_name = a.run_name;
        rq.sort_target = a.sort_target;
        rq.failure_criterion = a.failure_criterion;
        rq.method = a.method;
        rq.wave_names = a.wave_names;
        rq.design_life = a.design_life;
        rq.reference_system = a.reference_system;
        if (hot) TVPRHT(rq, status);
        else TVPREL(rq, status);
        // Deleted before the status is looked at, so that a failed or stopped pass leaves by the
        // same way as a complete one.
        PTDELN(kTableName, st);
        // A stop replaces whatever status the table routine left.
        if (PTPEND()) {
            status = -1;
            break;
        }
        // The print is said once its lines are in the file; a file that cannot be
        // written is said instead, by its name.
        if (status == 0 && services::write_out_print_files() != 0) status = 1;
        // A hot-spot pass that fails keeps the element pass from starting, and no message says
        // that results were printed.
        if (status != 0) break;
        say(std::string(hot ? "Hotspot fatigue results printed for run" : "Element fatigue results printed for run") +
                " " + run,
            0);
    }
    PTDELN(kTableName, st);
}
