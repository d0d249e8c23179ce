// fatigue/reports/print_command.cpp
//
// The print command routine: entry checks, dispatch by action text, the update and
// accept of the print dialog, the overview choice and PRINT RUN.
#include "fatigue/reports/print_command.hpp"

#include <algorithm>
#include <vector>

#include "environment/library/text_helpers.hpp"
#include "fatigue/engine/run_environment.hpp"
#include "fatigue/engine/run_record.hpp"
#include "fatigue/engine/run_state_keeper.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/reports/overview_print.hpp"
#include "fatigue/reports/report_support.hpp"
#include "fatigue/reports/results_print.hpp"
#include "fatigue/reports/runs_table.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/print/print_destinations.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace fatigue_reports {

// Runs a fatigue print command from its action text. TVPRIU checks the model, then sends the
// action to one of four paths: refreshing a dialog, accepting the print dialog, printing
// overviews, or PRINT RUN. One PrintDialogMemory object is shared between calls: accept_dialog
// fills it from the dialog, update_dialog writes the remembered range back, and the overview path
// passes its priority on to TVPROW. The refresh also replaces the remembered run name and check
// points. Because accept_dialog stores values as it goes, a refusal halfway leaves the earlier
// ones already changed.
PrintDialogMemory& print_dialog_memory() {
    static PrintDialogMemory memory;
    return memory;
}

// Assigns fresh defaults into the same static object, so references obtained earlier from
// print_dialog_memory() stay valid and see the reset values.
void reset_print_command() { print_dialog_memory() = PrintDialogMemory{}; }

}  // namespace fatigue_reports

using namespace fatigue_reports;

namespace {

// Actions are compared whole with this list. Each "Ov" action also needs its code in
// kOverviewCodes, and each "Sho" action needs a matching word in TVPRIU; otherwise TVPROW would be
// called with no flag set.
constexpr std::string_view kOverviewActions[] = {
    "Pri+OvR+Acc", "Pri+OvL+Acc", "Pri+OvH+Acc", "Pri+OvE+Acc", "Pri+OvM+Acc", "Pri+OvS+Acc", "Pri+OvW+Acc",
    "Pri+OvK+Acc", "Pri+OvD+Acc", "Pri+OvP+Acc", "Pri+OvA+Acc", "Cre+Hot+Sho+Upd", "Del+Hot+Sho+Upd",
    "Ass+Wld+Nrml+Sho+Upd", "Cre+Wld+Nrml+Sho+Upd", "Pri+Dmp+Sho+Upd", "Del+Wld+Sho+Upd", "Ass+Fat+Mem+Sho+Upd",
    "Ass+Fat+Mem+STy+Sho+Upd"};

// Overview flag (1-based) of the three characters after the first "+".
struct OverviewCode {
    std::string_view code;
    // Counted from 1, so TVPRIU subtracts 1 for the array: "OvM" has flag 11 and sets index 10.
    std::int32_t flag;
};
constexpr OverviewCode kOverviewCodes[] = {{"OvR", 1}, {"OvH", 2},  {"OvE", 3},  {"OvS", 4},
                                           {"OvW", 5}, {"OvK", 6},  {"OvD", 7},  {"OvP", 8},
                                           {"OvA", 10}, {"OvM", 11}, {"OvL", 12}};

bool holds(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool is_overview(std::string_view a) {
    for (const std::string_view o : kOverviewActions)
        if (a == o) return true;
    return false;
}

// Sends one list of dialog flags to the toolkit, "SetAppFlag" to switch them on or "ClrAppFlag" to
// switch them off. Each name is blank-padded to 12 characters. Blank names are dropped, and an
// empty list makes no call, so callers may pass a list that ended up empty.
void set_flags(std::string_view what, const std::vector<std::string>& names) {
    std::vector<std::string> list;
    for (const std::string& n : names)
        if (!trim(n).empty()) list.push_back(padded(n, 12));
    if (list.empty()) return;
    std::int32_t nout = 0, st = 0;
    XSAPST(what, list, static_cast<std::int32_t>(list.size()), nout, st);
}

// The record of the run of that name (right-adjusted 8 characters), 0 when none.
std::int32_t find_run(const Field& run_nam, const std::string& name) {
    // The name is right-adjusted to 8 characters before the search, so "RUN1" is looked up with
    // four leading blanks. A longer name is cut to its first 8 characters and can therefore match
    // a run of that shorter name. A missing field gives 0, the same as no match.
    if (!run_nam.exists()) return 0;
    std::int32_t pos = 0, rec = 0;
    RQFNDC(run_nam.table, run_nam.id, right_adjusted(name, 8), pos, rec);
    return rec > 0 ? rec : 0;
}

// The check points of a run: its own RUN.FCP; for a run record without them, USE.FCP
// of its row with the highest key, else the setting "FATIGUE CHECK POINTS".
std::string check_points_of(std::int32_t run) {
    // Three sources are tried in order. The run's own text wins if it is not blank; then the USE
    // rows are walked from the highest key down and the first one belonging to the run decides;
    // the setting remains when no row matches.
    if (run > 0) {
        const std::string own = text_of(field("RUN.FCP"), run, 15);
        if (!trim(own).empty()) return own;
    }
    std::string setting(15, ' ');
    HXGETC("FATIGUE CHECK POINTS", setting);
    const Field use_int = field("USE.INT"), use_run = field("USE.RUN"), use_fcp = field("USE.FCP");
    if (record_count(use_run) == 0) return setting;
    for (const std::int32_t rec : records_by_falling_key(use_int))
        if (integer_of(use_run, rec) == run) return text_of(use_fcp, rec, 15);
    return setting;
}

void toolkit_failure(std::int32_t istat) {
    say("TVPRIU Error from WenLox  STATUS: " + integer_text(istat), 2);
}

// B: update of the print and display dialogs.
void update_dialog(std::string_view a, std::int32_t& status) {
    // Only a failure of the "Print" choice below is passed back in the status; the statuses of the
    // threshold calls are not. The "Lst" actions skip the threshold part and refresh just the
    // run-dependent items.
    auto& m = print_dialog_memory();
    std::int32_t st = 0;
    if (a == "Dis+Fcr+Upd" || a == "Pri+Fcf+Upd") {
        if (m.range == "ABOVE  ") {
            XSPREA("Above", m.thresholds[0], st);
        } else if (m.range == "BELOW  ") {
            XSPREA("Below", m.thresholds[0], st);
        } else if (m.range == "BETWEEN") {
            XSPREA("Minimum", m.thresholds[0], st);
            XSPREA("Maximum", m.thresholds[1], st);
        } else {
            // Without a remembered range the dialog gets starting values for all four inputs, 0.8
            // for the upper pair and 0.5 for the lower. They are only displayed: the memory itself
            // is set to zero until a print is accepted.
            XSPREA("Above", 0.8f, st);
            XSPREA("Maximum", 0.8f, st);
            XSPREA("Below", 0.5f, st);
            XSPREA("Minimum", 0.5f, st);
            m.thresholds = {0.0f, 0.0f};
        }
    }
    const Field run_nam = field("RUN.NAM");
    if (record_count(run_nam) == 0) return;
    std::string name(8, ' ');
    std::int32_t ierr = 0;
    QVGTXR("RunNam", name, ierr);
    std::int32_t rec = 0;
    // A blank name in the dialog selects the run record that RQADAD returns, and its stored name
    // is then used. A typed name is searched for instead, and rec is 0 when it is unknown.
    if (trim(name).empty()) {
        std::int32_t last = JNOADR;
        RQADAD(run_nam.table, JALLPV, last);
        if (last <= 0) {
            say("No Fatigue Check Results exist.", 1);
            return;
        }
        rec = last;
        name = text_of(run_nam, rec, 8);
    } else {
        rec = find_run(run_nam, name);
    }
    m.run_name = padded(name, 8);
    m.check_points = padded(check_points_of(rec), 15);
    // The check points are kept blank-padded to 15 characters, so they must be trimmed before the
    // comparison.
    const bool hot = rtrim(m.check_points) == "HOTSPOTS";
    XSPALT("Print", hot ? "Hotspot" : "Element", st);
    if (st != 0) status = st;
    // The two flags exclude each other: whichever one is set here, the next call clears the other,
    // so a change of run type leaves no old flag behind.
    set_flags("SetAppFlag", {hot ? "HotRun" : "EleRun"});
    set_flags("ClrAppFlag", {hot ? "EleRun" : "HotRun"});
    if ((a == "Dis+Fcr+Upd" || a == "Dis+Fcr+Lst+Upd") && rec > 0) {
        // The display flags from the run's saved integers and logicals, each read
        // only as far as the record holds them.
        const Field irz = field("RUN.IRZ"), irs = field("RUN.IRS"), lrs = field("RUN.LRS");
        // The first size is the count of saved integers and the third that of saved logicals.
        // integers_of returns exactly four values, zeros if the field is missing, so the indexing
        // holds. The logical count is limited to 0 to 150.
        const auto sizes = integers_of(irz, rec, 4);
        const std::int32_t nint = std::max(sizes[0], 0), nlog = std::clamp(sizes[2], 0, 150);
        bool weibull = false, fatigue = false;
        if (nint >= 1) weibull = integers_of(irs, rec, std::min(nint, 1))[0] != 0;
        // The tenth logical decides, and any value other than 1 means fatigue. A run with fewer
        // than ten logicals keeps the false set above, so both fatigue display flags are cleared
        // for it.
        if (nlog >= 10) fatigue = integers_of(lrs, rec, nlog)[9] != 1;
        std::vector<std::string> on, off;
        (hot ? off : on).push_back("DispElmt");
        if (!fatigue) {
            off.push_back("DispFat");
            off.push_back("DispWeib");
        } else {
            on.push_back("DispFat");
            (weibull ? on : off).push_back("DispWeib");
        }
        set_flags("SetAppFlag", on);
        set_flags("ClrAppFlag", off);
    }
}

// C: accept of the print dialog.
std::int32_t accept_dialog(std::string_view a) {
    // Returns the command status, 0 or 1, which TVPRIU hands on unchanged. The run must be found
    // before anything is stored, since the check points and the description are both read from it.
    auto& m = print_dialog_memory();
    const Field run_nam = field("RUN.NAM"), run_fcp = field("RUN.FCP"), hot_nme = field("HOT.NME");
    if (record_count(run_nam) == 0) {
        say_lines({"Print of fatigue check results:", "Run name list is empty"}, 2);
        return 1;
    }
    std::string name(8, ' ');
    std::int32_t ierr = 0;
    QVGTXR("RunNam", name, ierr);
    if (ierr != 0) {
        toolkit_failure(ierr);
        return 1;
    }
    const std::int32_t rec = find_run(run_nam, name);
    if (rec == 0) {
        say(" ", 0);
        say_lines({"The Run name", trim(name), "you have given does not exist. Please", "try again. If in doubt use command:",
             "PRINT RUN or PRINT RUN-OVERVIEW to", "see all existing runs."},
            1);
        say(" ", 1);
        XSNEWT(1);
        return 1;
    }
    m.run_name = padded(name, 8);
    m.check_points = text_of(run_fcp, rec, 15);
    if (rtrim(m.check_points) == "HOTSPOTS" && record_count(hot_nme) == 0) {
        say("Display of hotspot results for run " + trim(name) + ": Hotspot table is empty, results can not be printed",
            2);
        return 0;
    }

    // The run's description; the run becomes the current run.
    std::string nm = right_adjusted(name, 8), text(72, ' '), points(15, ' '), check(20, ' '), type(16, ' '),
                lsn(16, ' '), method(20, ' '), spectra(80, ' '), crs(72, ' ');
    float threshold = 0.0f, life = 0.0f, dfc = 1.0f;
    std::int32_t st = 0;
    // The buffers were sized beforehand to the lengths of the texts. Type decides whether a
    // results print follows; the check, method, spectra, design life, reference system and dfc are
    // passed on to TVPRTB.
    TVRUNR("GET", nm, text, points, check, type, lsn, threshold, method, spectra, life, crs, dfc, st);
    fatigue::run_state().RUNNAM.assign(right_adjusted(name, 8));
    // The wave environment of the run; a time-history run has none (its check read
    // time series), and asking for one would only say that no wave direction exists.
    std::int32_t enverr = 0, envst = 0;
    if (rtrim(check) != "TIME HISTORY") TVGENV("GET", 0, enverr, envst);

    std::string format(7, ' ');
    XSGALT("Format", format, st);
    if (st != 0) {
        toolkit_failure(st);
        return 1;
    }
    // The dialog wording becomes a fixed code of 7 characters, so "Full" is stored as "FULL" with
    // three blanks. Other wording is stored as it was read.
    if (rtrim(format) == "Full") format = "FULL   ";
    else if (rtrim(format) == "Summary") format = "SUMMARY";
    m.format = format;

    const bool fatigue_run = rtrim(type) == "FATIGUE";
    // Only runs of type FATIGUE need a kind and a priority and go on to TVPRTB. For other types
    // the format, range and sort choice are remembered and the routine returns 0 further down.
    if (fatigue_run) {
        if (a == "Pri+Ucf+Acc") {
            say(" ", 0);
            say_lines({"You have requested a print of", trim(type), "check results. Please use command:",
                 "PRINT FATIGUE-CHECK-RESULTS."},
                0);
            return 1;
        }
        std::string print(16, ' ');
        XSGALT("Print", print, st);
        const bool hot = rtrim(m.check_points) == "HOTSPOTS";
        m.kind = hot ? "HOT" : "ELM";
        std::string priority(32, ' ');
        XSGALT(hot ? "HotPriority" : "ElmPriority", priority, st);
        const std::string p = rtrim(priority);
        // Each choice is accepted in two spellings and stored as a three-letter code padded to 32
        // characters. Any other text is refused with a message, and the priority remembered before
        // stays in place.
        if (p == "Worst usage factor" || p == "Worst Usage Factor") m.priority = padded("MWL", 32);
        else if (p == "Selected elements" || p == "Selected hotspots") m.priority = padded("FEL", 32);
        else if (p == "Worst Sea State" || p == "Worst sea state") m.priority = padded("WSS", 32);
        else {
            MSGPUT(" ");
            MSGPUT("You have requested a print of $$$$$$$ check results");
            MSITXT(rtrim(type));
            MSGPUT("use option WORST-USAGE-FACTOR or SELECTED-ELEMENTS-OR-HOTSPOTS");
            MSGUSE(0);
            return 1;
        }
    }
    // The range and its thresholds.
    std::string range(7, ' ');
    XSGALT("Range", range, st);
    const std::string r = rtrim(range);
    float v = 0.0f;
    // "Above" and "Below" fill the first threshold only, and "Between" fills both. After a range
    // of 0.5 to 0.8, accepting "Above" with 0.9 leaves 0.9 and 0.8 in memory; update_dialog reads
    // the second one only for BETWEEN.
    if (r == "Above") {
        m.range = "ABOVE  ";
        XSGREA("Above", v, st);
        m.thresholds[0] = v;
    } else if (r == "Below") {
        m.range = "BELOW  ";
        XSGREA("Below", v, st);
        m.thresholds[0] = v;
    } else if (r == "Between") {
        m.range = "BETWEEN";
        XSGREA("Minimum", v, st);
        m.thresholds[0] = v;
        XSGREA("Maximum", v, st);
        m.thresholds[1] = v;
    } else {
        m.range = padded(range, 7);
        m.thresholds = {0.0f, 0.0f};
    }
    // Set back to 1 on each accept, so that a 2 from an earlier print does not carry over.
    m.sort_target = 1;
    std::string sort(40, ' ');
    std::int32_t sst = 0;
    XSGALT("SortUF", sort, sst);
    if (rtrim(sort) == "Hotspots and interpolation points") m.sort_target = 2;
    if (!fatigue_run) return 0;

    ResultsPrintArguments args;
    args.format = m.format;
    args.kind = m.kind;
    args.priority = m.priority;
    args.range = m.range;
    args.thresholds = m.thresholds;
    args.run_name = m.run_name;
    args.fatigue_check = check;
    args.method = method;
    // The 80 characters hold four names of 20 each; name 1 (counted from 0) is characters 20 to
    // 39. The text must keep its full length, because substr throws when the start lies beyond the
    // end.
    for (std::size_t i = 0; i < 4; ++i) args.wave_names[i] = spectra.substr(i * 20, 20);
    args.design_life = life;
    args.reference_system = crs;
    args.sort_target = m.sort_target;
    args.failure_criterion = dfc;
    std::int32_t pst = 0;
    const services::PrintCommandCheck printing;
    TVPRTB(args, pst);
    // A print the print module refused (a print file that cannot be made, a page too
    // short for the print's headings) has been said by it.
    if (pst != 0 && printing.refused()) return 1;
    // Tested after the refusal check, so a refused print is not reported as a stop by the user.
    // Stopping counts as a finished command and returns 0.
    if (pst == -1) {
        // Stopped by the user (Ctrl-C, or Stop in the print window): the print has the
        // pages before the stop, and the command is done as the user asked.
        say_lines({"The print of the fatigue check results of run " + trim(m.run_name) + " was stopped;",
                   "the rest of it was not printed."},
                  1);
        return 0;
    }
    if (pst != 0) {
        MSGPUT("Error return from TVPRTB.  ISTAT: $$$$$$$$");
        MSIINT(pst);
        MSGUSE(2);
        return 1;
    }
    return 0;
}

}  // namespace

void TVPRIU(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    // Cuts trailing blanks so that the exact comparisons below work. For a blank action
    // find_last_not_of gives npos, and adding 1 wraps to 0, which leaves an empty text.
    const std::string_view a = ACTION.substr(0, ACTION.find_last_not_of(' ') + 1);
    OverviewSelection flags{};
    response::DirectoryBracket bracket;
    // The prints only read the runs they select: the run state is as before them.
    const engine::RunStateKeeper keep;
    if (!print_entry(STATUS)) return;
    const Field run_nam = field("RUN.NAM");
    if (!run_nam.exists()) return;
    const bool overview = is_overview(a);
    // With no runs stored, a dialog refresh ends quietly with status 0. Accept actions go on, so
    // that accept_dialog can say the run list is empty.
    if (holds(a, "+Upd") && !holds(a, "Sho") && !overview && record_count(run_nam) == 0) return;

    if (a == "Pri+Fcf+Upd" || a == "Dis+Fcr+Upd" || a == "Pri+Fcf+Lst+Upd" || a == "Dis+Fcr+Lst+Upd") {
        update_dialog(a, STATUS);
        return;
    }
    if (a == "Pri+Ucf+Acc" || a == "Pri+Fcf+Acc") {
        STATUS = accept_dialog(a);
        return;
    }
    if (overview) {
        const auto plus = a.find('+');
        // Takes the three characters after the first plus: "Pri+OvR+Acc" gives "OvR" and sets
        // index 0. A Show action such as "Cre+Hot+Sho+Upd" gives "Hot", which is not in the table,
        // so the "Sho" branch sets its flag.
        const std::string_view code = plus == std::string_view::npos ? std::string_view{} : a.substr(plus + 1, 3);
        for (const OverviewCode& c : kOverviewCodes)
            if (code == c.code) flags[static_cast<std::size_t>(c.flag - 1)] = true;
        if (holds(a, "Sho")) {
            if (holds(a, "Hot")) flags[1] = true;
            else if (holds(a, "Wld")) flags[4] = true;
            else if (holds(a, "Dmp")) flags[2] = true;
            else if (holds(a, "Fat+Mem")) flags[5] = true;
        }
        // A print that could not be made fails the command.
        // So does a print file that cannot be written (said by its name).
        const services::PrintCommandCheck check;
        // The check is asked only when TVPROW returned true; either failure gives status 1.
        if (!TVPROW(a, print_dialog_memory().priority, flags) || !check.done()) STATUS = 1;
        return;
    }
    // Only the first 7 characters are compared, so any ending after "Pri+Run" is accepted.
    if (a.substr(0, 7) == "Pri+Run") {
        const services::PrintCommandCheck check;
        TVPRRN(STATUS);
        // A nonzero status from TVPRRN is kept as it is. The closing message appears only if both
        // the table and its print output succeeded.
        if (STATUS == 0 && !check.done()) STATUS = 1;
        if (STATUS == 0) say("Print Run finished", 0);
        return;
    }
    say_lines({"Callback to S/R TVPRIU is illegal. Action code:", std::string(a)}, 3);
    STATUS = 1;
}
