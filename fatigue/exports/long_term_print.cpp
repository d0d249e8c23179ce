// fatigue/exports/long_term_print.cpp
//
// TVDLTR, TVDLH and TVDLE: the dialog's updates and the accept of a page, whose
// choices are read and checked step by step before the long-term response file is
// written (long_term_file.cpp).
#include "fatigue/exports/long_term_print.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "fatigue/commands/list_fills.hpp"
#include "fatigue/commands/run_lists.hpp"
#include "fatigue/engine/run_environment.hpp"
#include "fatigue/engine/run_state_keeper.hpp"
#include "fatigue/exports/dialog_support.hpp"
#include "fatigue/exports/long_term_file.hpp"
#include "fatigue/exports/vtf_file.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/reports/report_support.hpp"
#include "platform/sys/system.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/environment/file_helpers.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_routines.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using fatigue_exports::kLongTermParameters;
using fatigue_exports::set_app_names;
using fatigue_exports::upper_text;
using fatigue::is_on;
using fatigue_reports::Field;
using fatigue_reports::field;
using fatigue_reports::right_adjusted;
using fatigue_reports::trim;
using Selection = fatigue_exports::LongTermSelection;

std::string text_setting(std::string_view key, std::size_t n) {
    std::string s(n, ' ');
    HXGETC(key, s);
    return s;
}

// What the print keeps between calls: the append switch of the file and the run
// kind of the last update.
struct PrintState {
    bool append = false;
    std::string run_kind = "Ele";
};
PrintState& print_state() {
    static PrintState p;
    return p;
}

// The input-case flags and the switches they follow.
struct Cases {
    bool probabilities = false, periods = false;
};
Cases input_cases() {
    const auto& lt = fatigue::run_state().long_term;
    Cases c;
    if (!is_on(lt.LongTermOn)) return c;
    for (std::int32_t i = 0; i < std::clamp(lt.ProbabilityCount, 0, 5); ++i)
        if (lt.ProbabilityExponents[static_cast<std::size_t>(i)] > 0) c.probabilities = is_on(lt.ProbabilityOn);
    for (std::int32_t i = 0; i < std::clamp(lt.ReturnPeriodCount, 0, 5); ++i)
        if (lt.ReturnPeriods[static_cast<std::size_t>(i)] > 0.0f) c.periods = is_on(lt.ReturnPeriodOn);
    return c;
}

std::string case_for(const Cases& c, std::string_view current) {
    if (current == "Probability Levels" && !(!c.probabilities && c.periods)) return "Probability Levels";
    if (current == "Return Periods" && !(!c.periods && c.probabilities)) return "Return Periods";
    return c.probabilities ? "Probability Levels" : c.periods ? "Return Periods" : "Probability Levels";
}

void toolkit_error(std::int32_t st) {
    XSNEWT(1);
    MSGPUT("TVDLTR Error from WenLox  STATUS: $$$$$$$$");
    MSIINT(st);
    MSGUSE(2);
}

// The update of the dialog: the run, the file, the run kind and the input case. The
// run chosen is the run of the dialog's lists and pages; the run state is left as it
// is (the print only reads runs).
std::int32_t update(std::string_view action) {
    const fatigue::RunStateCommon& rs = fatigue::run_state();
    const Cases cases = input_cases();
    std::int32_t st = 0, count = 0, record = rs.CURREC;
    if (action == "Pri+Ltr+Upd" || action == "Pri+Ltr+Lst+Upd" || action == "Pri+Ltr+Ele+Upd" ||
        action == "Pri+Ltr+Hot+Upd") {
        TVNRUN("SEx", count, st);
        if (count < 1) return 0;
        const Field run_nam = field("RUN.NAM");
        std::vector<std::string> names(static_cast<std::size_t>(fatigue_reports::record_count(run_nam)) + 1,
                                       std::string(8, ' '));
        std::int32_t n = 0;
        XSGTVC("PriLtrRunNam", names, static_cast<std::int32_t>(names.size()), n, st);
        std::string name = (st == 0 || st == -5) && n > 0 ? trim(names[static_cast<std::size_t>(n - 1)])
                                                          : trim(rs.RUNNAM.view());
        std::int32_t pos = 0;
        record = 0;
        if (name.empty()) {
            const std::vector<std::int32_t> records = fatigue_reports::records_of(run_nam);
            if (records.empty()) return 1;
            record = records.back();
            name = trim(fatigue_reports::text_of(run_nam, record, 8));
        } else {
            RQFNDC(run_nam.table, run_nam.id, right_adjusted(name, 8), pos, record);
        }
        fatigue_commands::choose_list_run(name);
        // The lists of the run chosen follow it: its directions and its long-term
        // stress components are filled again from it after this update.
        if (action == "Pri+Ltr+Lst+Upd")
            fatigue_exports::refill_after_update({"WavDirRun", "WavDirRunSRD", "LngTrmStrPrtRun"});
        // The dialog opens with no run selected (the run list keeps the value the
        // application gives it, so that its own update does not lose the selection).
        if (action == "Pri+Ltr+Upd") XSPTVL("PriLtrRunNam", st);
    }
    // The file and its status are proposed when the dialog opens; the choice of a run
    // keeps what was given for them.
    if (action != "Pri+Ltr+Lst+Upd") {
        std::string file = trim(text_setting("LTR FIL NAME", 72));
        if (file.empty()) file = "Tarvik";
        XSPTXT("PriLtrFilNam", file, st);
        if (st != 0) {
            MSGPUT("No file name entered  or");
            MSGADD(1, "erroneous name.");
            MSGUSE(2);
            toolkit_error(st);
            return 1;
        }
        XSPALT("PriLtrFilApp", print_state().append ? "Old" : "New", st);
    }
    const Field run_fcp = field("RUN.FCP");
    const bool hot = record > 0 && trim(fatigue_reports::text_of(run_fcp, record, 15)) == "HOTSPOTS";
    print_state().run_kind = hot ? "Hot" : "Ele";
    set_app_names("SetAppFlag", {hot ? "HotRun" : "EleRun"});
    set_app_names("ClrAppFlag", {hot ? "EleRun" : "HotRun"});
    XSPALT("PriLtr", hot ? "Hotspot" : "Element", st);
    std::string t(40, ' ');
    if (hot) {
        XSPALT("PriLtrHotInp", case_for(cases, ""), st);
        return 0;
    }
    XSGALT("PriLtrEleRes", t, st);
    std::string res = trim(t);
    if (res != "Element Results" && res != "Element Fatigue Point Results") {
        res = "Element Results";
        XSPALT("PriLtrEleRes", res, st);
    }
    const std::string key = res == "Element Results" ? "PriLtrEleInpEle" : "PriLtrEleInpPnt";
    t.assign(40, ' ');
    XSGALT(key, t, st);
    const std::string chosen = case_for(cases, trim(t));
    if (chosen != trim(t)) XSPALT(key, chosen, st);
    return 0;
}

// ---- The steps of an accept: each reads and checks one choice of the page; false
// when the accept is refused (the step has said why).

// The file: its name and extension, and whether it is appended to.
bool read_file_choice(Selection& s) {
    std::int32_t st = 0;
    std::string name(72, ' ');
    XSGTXT("PriLtrFilNam", name, st);
    if (st != 0 || trim(name).empty()) {
        MSGPUT("Print long term response:");
        MSGADD(1, "No file name selected  or erroneous name.");
        MSGUSE(2);
        toolkit_error(st != 0 ? st : 1);
        return false;
    }
    s.name = trim(name);
    s.extension = trim(text_setting("LTR FIL EXT", 11));
    std::array<char, 255> full{};
    ENVFLD("", s.name, "." + s.extension, full);
    s.file_name = trim(std::string_view(full.data(), full.size()));
    std::string t(40, ' ');
    XSGALT("PriLtrFilApp", t, st);
    s.append = trim(t) != "New";
    // Old appends to a file that is there; it never makes one in place of a file the
    // user meant to continue.
    if (s.append && !platform::file_exists(s.file_name)) {
        MSGPUT("Print long term response: the long term response file");
        MSGADD(1, s.file_name);
        MSGADD(1, "does not exist. Old appends to an existing file; New starts one.");
        MSGUSE(2);
        return false;
    }
    return true;
}

// The runs: each selected one must exist and be of the page's kind.
bool read_runs(Selection& s) {
    fatigue::RunStateCommon& rs = fatigue::run_state();
    std::int32_t st = 0, count = 0;
    TVNRUN(s.hot ? "SHo" : "SEl", count, st);
    if (count < 1) {
        MSGPUT("Print long term response:");
        MSGADD(1, "Run name list is empty.");
        MSGADD(1, "Note! Hotspot runs not yet implemented.");
        MSGUSE(2);
        return false;
    }
    const Field run_nam = field("RUN.NAM"), run_chk = field("RUN.CHK");
    std::vector<std::string> names(static_cast<std::size_t>(fatigue_reports::record_count(run_nam)) + 1,
                                   std::string(8, ' '));
    std::int32_t n = 0;
    XSGTVC("PriLtrRunNam", names, static_cast<std::int32_t>(names.size()), n, st);
    if ((st != 0 && st != -5) || n < 1) {
        MSGPUT("Print long term response:");
        MSGADD(1, "No run name selected or erroneous name.");
        MSGUSE(2);
        XSNEWT(1);
        return false;
    }
    for (std::int32_t i = 0; i < n; ++i) {
        const std::string run = trim(names[static_cast<std::size_t>(i)]);
        const std::int32_t record = fatigue_exports::existing_run_record(run);
        if (record <= 0) return false;
        const std::string kind = trim(fatigue_reports::text_of(run_chk, record, 8));
        rs.CHKKND.assign(kind);
        if (!s.hot && kind == "HOTSPOT") {
            MSGPUT(" ");
            MSGUSE(0);
            MSGPUT("Print long term response:");
            MSGPUT("Run " + run + " is a Hotspot fatigue check run.");
            MSGADD(1, "Print of long term responses of");
            MSGADD(1, "hotspots are not yet implemented.");
            MSGUSE(1);
            return false;
        }
        if (s.hot && kind != "HOTSPOT") {
            fatigue_exports::say_words("Run " + run + " is an element fatigue check run. Use the element page.", 1);
            return false;
        }
        s.runs.push_back(run);
    }
    return true;
}

// The wave environment of the first run: its directions are those of the choice.
void first_run_environment(const Selection& s) {
    fatigue::RunStateCommon& rs = fatigue::run_state();
    const auto saved = rs.RUNNAM;
    rs.RUNNAM.assign(right_adjusted(s.runs.front(), 8));
    std::int32_t enverr = 0, est = 0;
    TVGENV("GET", 0, enverr, est);
    rs.RUNNAM = saved;
}

// The identifiers of the page's lists: "PriLtr" + kind + input case + the list's
// name + the results label.
struct PageKeys {
    std::string kind, input, label;
    std::string list(std::string_view name) const { return "PriLtr" + kind + input + std::string(name) + label; }
};

// The results choice of the element page and the input case.
PageKeys read_page(Selection& s) {
    std::int32_t st = 0;
    PageKeys k;
    std::string t(40, ' ');
    if (!s.hot) {
        XSGALT("PriLtrEleRes", t, st);
        s.points = trim(t) == "Element Fatigue Point Results";
        k.label = s.points ? "Pnt" : "Ele";
    }
    k.kind = s.hot ? "Hot" : "Ele";
    t.assign(40, ' ');
    XSGALT("PriLtr" + k.kind + "Inp" + k.label, t, st);
    s.periods = trim(t) == "Return Periods";
    k.input = s.periods ? "Rtn" : "Prb";
    return k;
}

// The stress components, by their canonical names (the alternative forms accepted).
bool read_components(Selection& s, const PageKeys& k) {
    using fatigue_exports::MessagePiece;
    static const fatigue_exports::ComponentCheckTexts kTexts{
        {{0, "Print long term response: Erroneous or no"}, {1, "stress component selected"}},
        {{0, "Print long term response: Stress"},
         {1, "component"},
         {1, {}, true},
         {0, "is illegal. Check input and"},
         {1, "try again."}},
        true};
    return fatigue_exports::read_chosen_components(k.list("StrCmp"), kTexts, s.components);
}

// The wave direction: a heading in degrees, unrounded, within 0.01; "ALL", nothing
// chosen or a heading of no direction of the run take all directions.
void read_direction(Selection& s, const PageKeys& k) {
    fatigue::RunStateCommon& rs = fatigue::run_state();
    fatigue::RunEnvironment& env = fatigue::run_environment();
    std::vector<std::string> names(static_cast<std::size_t>(std::max(rs.NWDIR, 0)) + 1, std::string(8, ' '));
    std::int32_t n = 0, st = 0;
    XSGTVC(k.list("Wav"), names, static_cast<std::int32_t>(names.size()), n, st);
    if ((st != 0 && st != -5) || n < 1) {
        MSGPUT("Print long term response: ALL wave");
        MSGADD(1, "directions assumed");
        MSGUSE(0);
        s.direction_texts = {"All"};
        return;
    }
    for (std::int32_t i = 0; i < n; ++i) {
        const std::string entry = trim(names[static_cast<std::size_t>(i)]);
        s.direction_texts.push_back(entry);
        if (upper_text(entry) == "ALL") {
            s.all_directions = true;
            s.direction = 1;
            s.direction_text = "All";
            continue;
        }
        std::int32_t rst = 0;
        const float value = TXTREA(entry, rst);
        bool found = false;
        for (std::int32_t d = 1; d <= rs.NPDIR && rst == 0 && env.valid; ++d) {
            if (std::fabs(static_cast<double>(env.ProbDirAngle(d)) * 57.295776 - value) <= 0.01) {
                s.all_directions = false;
                s.direction = d;
                s.direction_text = entry;
                found = true;
                break;
            }
        }
        if (!found) {
            fatigue_exports::say_words("Print long term response: wave direction " + entry +
                                           " is not a direction of run " + s.runs.front() +
                                           "; ALL wave directions assumed",
                                       1);
            s.all_directions = true;
            s.direction = 1;
            s.direction_text = "All";
        }
    }
}

// The parameters, in the order of selection.
bool read_parameters(Selection& s, const PageKeys& k) {
    std::vector<std::string> names(10, std::string(20, ' '));
    std::int32_t n = 0, st = 0;
    XSGTVC(k.list("Par"), names, 10, n, st);
    if ((st != 0 && st != -5) || n < 1) {
        MSGPUT("Print long term response: No parameters");
        MSGADD(1, "selected");
        MSGUSE(2);
        return false;
    }
    bool bad = false;
    for (std::int32_t i = 0; i < n; ++i) {
        const std::string u = trim(upper_text(names[static_cast<std::size_t>(i)]));
        std::size_t at = kLongTermParameters.size();
        for (std::size_t p = 0; p < kLongTermParameters.size(); ++p)
            if (kLongTermParameters[p].name == u) at = p;
        if (at == kLongTermParameters.size()) {
            MSGPUT("Print long term response: Parameter '");
            MSGADD(0, trim(names[static_cast<std::size_t>(i)]));
            MSGADD(0, "' is illegal. Check input and");
            MSGADD(1, "try again.");
            MSGUSE(2);
            bad = true;
            continue;
        }
        s.parameters.push_back(at);
    }
    return !bad;
}

// The accept of a page: every choice read and checked, then the file opened and
// written. Status 0, or 1 (the print refused or ended on an error), or the status of
// an open that failed.
std::int32_t accept(bool hot) {
    Selection s;
    s.hot = hot;
    if (!read_file_choice(s) || !read_runs(s)) return 1;
    first_run_environment(s);
    const PageKeys keys = read_page(s);
    if (!read_components(s, keys)) return 1;
    read_direction(s, keys);
    if (!read_parameters(s, keys)) return 1;
    // The choice has passed: the file settings and the append switch are recorded.
    HXCHTC("LTR FIL PRFX", " ");
    HXCHTC("LTR FIL NAME", s.name);
    HXCHTC("LTR FIL EXT", s.extension);
    print_state().append = s.append;
    const fatigue::RunStateCommon& rs = fatigue::run_state();
    return fatigue_exports::write_long_term_file(s, rs.units.long_term > 0 ? rs.units.long_term : 37);
}

// The common start of the three routines; false with the status when the command
// cannot go on.
bool entry(std::int32_t& status) { return fatigue_reports::print_entry(status); }

void page(std::string_view action, std::int32_t& status, bool hot) {
    response::DirectoryBracket bracket;
    if (!entry(status)) return;
    const std::string a = trim(action);
    // An update makes the run chosen in the dialog the current run, for the lists
    // that follow it (the run's stress components).
    if (a.find("+Upd") != std::string::npos) {
        status = update(a);
        return;
    }
    if (a.find("+Acc") != std::string::npos) {
        // The print reads the runs it names: the run state is as before it.
        const engine::RunStateKeeper keep;
        status = accept(hot);
        return;
    }
    MSGPUT("Callback to SDLTR is illegal. Action code:");
    MSGPUT(a);
    MSGUSE(3);
    status = 1;
}

}  // namespace

void TVDLH(std::string_view ACTION, std::int32_t& STATUS) { page(ACTION, STATUS, true); }

void TVDLE(std::string_view ACTION, std::int32_t& STATUS) { page(ACTION, STATUS, false); }

void TVDLTR(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    {
        response::DirectoryBracket bracket;
        if (!entry(STATUS)) return;
    }
    const Cases cases = input_cases();
    set_app_names(cases.probabilities ? "SetAppFlag" : "ClrAppFlag", {"PriLtrPrb"});
    set_app_names(cases.periods ? "SetAppFlag" : "ClrAppFlag", {"PriLtrRtn"});
    if (!cases.probabilities && !cases.periods) {
        MSGPUT("Print Long Term Response: Property turned off.");
        MSGADD(1, "Turn on property and enter probabilities or");
        MSGADD(1, "return periods by commands DEFINE LONG-TERM");
        MSGADD(1, "-PROBABILITY and DEFINE LONG-TERM-RETURN-");
        MSGADD(1, "PERIODS");
        MSGUSE(1);
    }
    // The hot-spot page: its own action texts, or an accept of the dialog with the page
    // chosen.
    const std::string a = trim(ACTION);
    bool hot = a.find("Pri+Ltr+Hot") != std::string::npos;
    if (!hot && a.find("+Acc") != std::string::npos) {
        std::string page(20, ' ');
        std::int32_t st = 0;
        XSGALT("PriLtr", page, st);
        hot = st == 0 && trim(page) == "Hotspot";
    }
    if (hot) TVDLH(ACTION, STATUS);
    else TVDLE(ACTION, STATUS);
}
