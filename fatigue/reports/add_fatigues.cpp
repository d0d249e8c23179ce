// fatigue/reports/add_fatigues.cpp
//
// The add-run-fatigues command: proposals, the checks of the run selection and the
// recorded choice.
#include "fatigue/reports/add_fatigues.hpp"

#include <cmath>

#include "fatigue/engine/run_environment.hpp"
#include "fatigue/model/run_state.hpp"
#include "femdb/record_words.hpp"
#include "fatigue/reports/report_support.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace fatigue_reports {
// The list is built on the first call and lives until the program ends. An accept in TVPRAD
// replaces it as a whole, so a returned reference stays valid but its contents change with the
// next accepted selection.
AddedRuns& added_runs() {
    static AddedRuns runs;
    return runs;
}

// The factor 5729.5776 turns radians into hundredths of a degree: 0.7853982 gives h = 4500 and
// compared = 45.0, so a given 45 matches and 45.004 does not. The 0.0001 limit only takes up the
// single-precision error of given; it is far below the 0.01 step between compared values.
DirectionMatch match_direction(float given, const std::vector<float>& radians, const std::vector<float>& probabilities) {
    DirectionMatch m;
    for (std::size_t d = 0; d < radians.size(); ++d) {
        const double h = static_cast<double>(femdb::round_half_away(static_cast<double>(radians[d]) * 5729.5776));
        double compared = h / 100.0;
        if (std::fabs(compared) < 0.001) compared = 0.0;
        if (std::fabs(compared - static_cast<double>(given)) < 0.0001) {
            // A direction beyond the end of the probability list counts as not analysed. The
            // search ends at the first equal angle even then, so a later duplicate with a
            // probability is not tried.
            const bool analysed = d < probabilities.size() && probabilities[d] > 0.0f;
            m.position = analysed ? static_cast<std::int32_t>(d + 1) : -2;
            m.degrees = static_cast<float>(compared);
            return m;
        }
    }
    return m;
}
}  // namespace fatigue_reports

using namespace fatigue_reports;

namespace {

void states(std::string_view what, const std::vector<std::string>& names) {
    std::vector<std::string> list;
    for (const std::string& n : names) list.push_back(padded(n, 18));
    std::int32_t nout = 0, st = 0;
    XSAPST(what, list, static_cast<std::int32_t>(list.size()), nout, st);
}

// The answer holds at most the 200 texts asked for, 15 characters each. A failed read or a
// negative count gives an empty list, which the callers handle just like a dialog without runs.
std::vector<std::string> run_list(std::string_view key) {
    std::vector<std::string> texts(200, std::string(15, ' '));
    std::int32_t n = 0, st = 0;
    XSGTVC(key, texts, 200, n, st);
    if (st != 0 || n < 0) n = 0;
    texts.resize(static_cast<std::size_t>(n));
    return texts;
}

// The first 8 characters of a listed text are the run name, right-adjusted to form the search key.
// The answer is the record number, which also addresses the other RUN fields, not the position in
// the key order; 0 means not found.
std::int32_t find_run(const Field& run_nam, const std::string& listed) {
    std::int32_t pos = 0, rec = 0;
    RQFNDC(run_nam.table, run_nam.id, right_adjusted(listed.substr(0, 8), 8), pos, rec);
    return rec > 0 ? rec : 0;
}

void status_report(std::int32_t istat) { say("TVPRIU Error from WenLox  STATUS: " + integer_text(istat), 2); }

// The wave direction of a part-damage choice: the direction given in the dialog is
// looked up among the wave directions of the run's environment (stored radians in
// hundredths of a degree, halves away from zero; a match within 0.0001 degree, the
// first in list order). Found with a probability: the direction and its position are
// recorded and true is answered. Not found, or not analysed in the run (probability
// 0): the VTF choice is cancelled with a message and false is answered (status 0); a
// failed read gives the status report (status 1).
bool choose_direction(const std::string& run_name, std::int32_t& status) {
    auto& rs = fatigue::run_state();
    auto& vtf = rs.vtf;
    // TVGENV takes no run name, so the chosen run is put in RUNNAM for the call. The old name is
    // copied to a string first, since the assignment overwrites the word it is viewed in, and it
    // is put back before any return.
    const std::string saved(rs.RUNNAM.view());
    rs.RUNNAM.assign(right_adjusted(run_name, 8));
    std::int32_t enverr = 0, st = 0;
    TVGENV("GET", 0, enverr, st);
    rs.RUNNAM.assign(saved);
    float given = 0.0f;
    std::int32_t rst = 0;
    XSGREA("PriAddVtfWavDir", given, rst);
    if (rst != 0) {
        status_report(rst);
        status = 1;
        return false;
    }
    auto& env = fatigue::run_environment();
    // NWDIR is read after TVGENV, for the run just fetched. If the environment could not be read
    // the count is 0, both lists stay empty and the search answers -1, so the user gets the
    // message for a direction that is not valid.
    const std::int32_t count = st == 0 && env.valid ? rs.NWDIR : 0;
    std::vector<float> radians, probabilities;
    // DirAngle and DirProb count from 1 and the lists from 0; match_direction adds the 1 back, so
    // its position can be stored as directionIndex unchanged.
    for (std::int32_t d = 1; d <= count; ++d) {
        radians.push_back(env.DirAngle(d));
        probabilities.push_back(env.DirProb(d));
    }
    const DirectionMatch match = match_direction(given, radians, probabilities);
    const std::int32_t index = match.position;
    if (index > 0) {
        vtf.directionIndex = index;
        vtf.directionDegrees = match.degrees;
        return true;
    }
    say(" ", 0);
    MSGPUT("Print added part damages to VTF");
    MSGADD(1, "file. Wave direction");
    MSGADD(1, real_text(given, "Pretty", 0, 12));
    MSGADD(0, ":");
    if (index == -1) {
        MSGPUT("Direction is not valid.");
    } else {
        MSGPUT("Wave direction has not been");
        MSGADD(1, "analysed in the run.");
    }
    MSGADD(1, "Print is cancelled.");
    MSGPUT(" ");
    MSGUSE(1);
    // TVPRAD has already switched on the VTF output and the part-damage words when it calls here,
    // so a cancel must clear them all, or the next run would still see a VTF choice without a
    // direction. The file name recorded before the call is kept.
    vtf.vtfOn = vtf.elementResults = vtf.pointResults = vtf.accumulatedDamage = vtf.partDamage =
        vtf.partDamageByDirection = vtf.partDamageBySeaState = vtf.longTermResponse = fatigue::logical_word(false);
    vtf.parameterCode = 0;
    vtf.directionIndex = 0;
    return false;
}

}  // namespace

// An action containing "+Upd" refreshes the dialog and returns; one containing "+Acc" checks and
// records the selection; others do nothing. Runs that fail a check are dropped one by one with a
// message, and the accept goes on with the rest. STATUS becomes 1 here for a table print without a
// known priority and for a failed read of the VTF name or the wave direction; an ignored input
// leaves it 0.
void TVPRAD(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    // For an all-blank action find_last_not_of answers npos, and npos + 1 wraps to 0, so the view
    // becomes empty and neither branch is taken.
    const std::string_view a = ACTION.substr(0, ACTION.find_last_not_of(' ') + 1);
    response::DirectoryBracket bracket;
    if (!print_entry(STATUS)) return;
    const Field run_nam = field("RUN.NAM"), run_dfl = field("RUN.DFL"), run_chk = field("RUN.CHK"),
                run_fcp = field("RUN.FCP");
    std::int32_t st = 0;
    if (a.find("+Upd") != std::string_view::npos) {
        if (a == "Pri+Add+Upd") {
            states("SetAppState", {"PrintAddRes", "PrintAddEle", "PrintAddHot"});
        } else if (a == "Pri+Add+Run+Upd") {
            std::string type(16, ' ');
            XSGALT("PriAddFatTyp", type, st);
            const std::string t = rtrim(type);
            if (t != "Element" && t != "Hotspot") return;
            const std::string side = t == "Element" ? "Ele" : "Hot";
            const auto runs = run_list("PriAdd" + side + "RunNam");
            if (runs.empty()) {
                states("ClrAppState", {"PrintAddRes", "PrintAddEle", "PrintAddHot"});
                return;
            }
            // The proposals are the mean of the runs' RUN.DFL values and equal factors that add up
            // to 1: two runs with 20 and 30 give 25 and the factors 0.5 and 0.5. The return on an
            // empty list above keeps m from being 0.
            const auto m = static_cast<float>(runs.size());
            float sum = 0.0f;
            for (const std::string& r : runs) sum += real_of(run_dfl, find_run(run_nam, r));
            XSPREA("PriAdd" + side + "FatLif", sum / m, st);
            std::vector<float> factors(runs.size(), 1.0f / m);
            std::int32_t nout = 0;
            XSPRVC("PriAdd" + side + "Fac", factors, static_cast<std::int32_t>(factors.size()), nout, st);
            if (st != 0) return;
            if (side == "Ele") {
                // The name proposed is the one the last VTF accept stored under this key further
                // down.
                std::string name(72, ' ');
                HXGETC("VTF FIL NAME USAGE FACTOR", name);
                XSPTXT("PriAddVtfNam", rtrim(name), st);
            }
            states("ClrAppState", {side == "Ele" ? "PrintAddHot" : "PrintAddEle"});
            states("SetAppState", {"PrintAddRes", side == "Ele" ? "PrintAddEle" : "PrintAddHot"});
        }
        return;
    }
    if (a.find("+Acc") == std::string_view::npos) return;

    std::string type(16, ' ');
    XSGALT("PriAddFatTyp", type, st);
    const bool element = rtrim(type) == "Element";
    if (!element && rtrim(type) != "Hotspot") return;
    const std::string side = element ? "Ele" : "Hot";
    const std::string head = element ? "Add run fatigues of elements:" : "Add run fatigues of hotspots:";
    const auto runs = run_list("PriAdd" + side + "RunNam");
    std::vector<float> factors(200, 0.0f);
    std::int32_t nf = 0;
    XSGRVC("PriAdd" + side + "Fac", factors, 200, nf, st);
    if (st != 0 || nf < 0) nf = 0;
    const auto n = static_cast<std::int32_t>(runs.size());
    // This test has to come before the comparison of the counts: with no runs and no factors, nf
    // and n would both be 0 and pass as equal.
    if (n < 1) {
        MSGPUT(head);
        MSGPUT("No runs have been entered.");
        MSGADD(1, "Print is ignored.");
        MSGUSE(1);
        return;
    }
    // Factors belong to runs by their place in the list, so with 3 runs and 2 factors no pairing
    // is certain and the whole input is refused. A failed read of the factors sets nf to 0 and
    // ends here too.
    if (nf != n) {
        MSGPUT(head);
        MSGPUT("The number run factors");
        MSGINT(1, nf);
        MSGADD(1, "does not coincide with the number");
        MSGADD(1, "of runs to be added.");
        MSGADD(1, "Input ignored.");
        MSGUSE(1);
        return;
    }
    // The new selection is gathered apart from the stored one, so an accept in which no run passes
    // leaves the previous selection untouched. The earlier print type is carried over for the case
    // that the dialog gives no known one.
    AddedRuns accepted;
    accepted.print_type = added_runs().print_type;
    std::string first_position, first_run;
    for (std::int32_t i = 0; i < n; ++i) {
        const std::string name = trim(runs[static_cast<std::size_t>(i)].substr(0, 8));
        const std::int32_t rec = find_run(run_nam, runs[static_cast<std::size_t>(i)]);
        if (rec == 0) {
            say_lines({"The Run name", name, "you have given does not exist.", "Run name is ignored."}, 1);
            continue;
        }
        const std::string kind = rtrim(text_of(run_chk, rec, 8));
        if (kind != (element ? "ELEMENT" : "HOTSPOT")) {
            MSGPUT(head);
            MSGPUT("Run");
            MSGADD(1, name);
            MSGADD(1, element ? "is not an element fatigue" : "is not a hotspot fatigue");
            MSGADD(1, "check. Run ignored.");
            MSGUSE(1);
            continue;
        }
        if (element) {
            const std::string position = trim(text_of(run_fcp, rec, 15));
            // The reference position comes from the first run that passed the checks above, not
            // from the first one listed. With a hotspot run A, then B at one position and C at
            // another, A is ignored, B sets the reference and C is ignored.
            if (first_run.empty()) {
                first_position = position;
                first_run = name;
            } else if (position != first_position) {
                MSGPUT("Add run fatigues of");
                MSGADD(1, "elements:");
                MSGPUT("Fatigue check position");
                MSGADD(1, position);
                MSGADD(1, "of run");
                MSGADD(1, name);
                MSGADD(1, "differs from position");
                MSGADD(1, first_position);
                MSGADD(1, "of run");
                MSGADD(1, first_run);
                MSGADD(0, ". Run ignored.");
                MSGUSE(1);
                continue;
            }
        }
        // Name and factor are added together, so the two lists stay parallel when runs are
        // dropped. The remaining factors are kept as given, not scaled up again.
        accepted.names.push_back(name);
        accepted.factors.push_back(factors[static_cast<std::size_t>(i)]);
    }
    if (accepted.names.empty()) {
        MSGPUT(head);
        MSGPUT(element ? "No runs are element fatigue check" : "No runs are hotpost fatigue check");
        MSGADD(1, "runs. Print is ignored.");
        MSGUSE(1);
        return;
    }
    if (element) {
        std::string sel(20, ' ');
        XSGALT("PriAddEleSel", sel, st);
        const std::string s = rtrim(sel);
        if (s == "Table Print" || s == "Print to VTF File") accepted.print_type = s;
    } else {
        // Hotspot runs are given the table print whatever was stored before, so the VTF part below
        // is reached by element runs only.
        accepted.print_type = "Table Print";
    }
    // The selection is stored before the checks that follow, so it stays recorded even when the
    // priority is refused or the VTF choice is cancelled.
    added_runs() = accepted;
    if (accepted.print_type == "Table Print") {
        std::string priority(32, ' ');
        XSGALT("PriAdd" + side + "Prior", priority, st);
        const std::string p = rtrim(priority);
        if (p != "Worst usage factor" && p != "Worst Usage Factor" && p != "Selected elements" &&
            p != "Selected hotspots") {
            say(" ", 0);
            MSGPUT("You have requested a print of fatigue");
            MSGADD(1, "check results. Use option");
            MSGPUT("WORST-USAGE-FACTOR or");
            MSGADD(1, "SELECTED-ELEMENTS-OR-HOTSPOTS");
            MSGUSE(0);
            STATUS = 1;
            return;
        }
        say_lines({"Added fatigues are written to the VTF file only;", "no table is printed."}, 1);
        return;
    }
    // The VTF choice.
    auto& vtf = fatigue::run_state().vtf;
    vtf.vtfOn = fatigue::logical_word(true);
    // Result words left from an earlier choice are cleared first; the branches below then set only
    // those of the present one.
    vtf.elementResults = vtf.pointResults = vtf.accumulatedDamage = vtf.partDamage = vtf.partDamageByDirection =
        vtf.partDamageBySeaState = vtf.longTermResponse = fatigue::logical_word(false);
    std::string name(72, ' ');
    XSGTXT("PriAddVtfNam", name, st);
    if (st < 0) {
        status_report(st);
        STATUS = 1;
        return;
    }
    std::string ext(72, ' ');
    HXGETC("VTF FIL EXT ", ext);
    HXCHTC("VTF FIL PRFX", " ");
    HXCHTC("VTF FIL NAME", rtrim(name));
    HXCHTC("VTF FIL NAME USAGE FACTOR", rtrim(name));
    HXCHTC("VTF FIL EXT ", rtrim(ext));
    vtf.fileName.assign(padded(rtrim(name) + "." + trim(ext), 72));
    std::string res(40, ' ');
    XSGALT("PriAddVtfRes", res, st);
    // The code is the place of the dialog text in the list, counted from base: with base 11
    // "Damage Fraction" gives 12, with base 1 "Stress Cycles" gives 3. The texts must agree
    // exactly, and an unknown one gives 0. Reordering a list changes the recorded codes.
    auto code_of = [&](const char* key, std::initializer_list<const char*> names, std::int32_t base) {
        std::string v(40, ' ');
        std::int32_t s2 = 0;
        XSGALT(key, v, s2);
        std::int32_t k = base;
        for (const char* n2 : names) {
            if (rtrim(v) == n2) return k;
            ++k;
        }
        return 0;
    };
    if (rtrim(res) == "Element Results") {
        vtf.elementResults = fatigue::logical_word(true);
        vtf.parameterCode = code_of("PriAddVtfResEle", {"Max Usage Factor", "Fatigue Life", "Stress Cycles"}, 1);
    } else if (rtrim(res) == "Element Fatigue Point Results") {
        vtf.pointResults = fatigue::logical_word(true);
        std::string pnt(40, ' ');
        XSGALT("PriAddVtfResPnt", pnt, st);
        if (rtrim(pnt) == "Accumulated Damage") {
            vtf.accumulatedDamage = fatigue::logical_word(true);
            vtf.parameterCode = code_of("PriAddVtfAccDam", {"Usage Factor", "Fatigue Life", "Stress Cycles"}, 1);
        } else if (rtrim(pnt) == "Part Damage") {
            vtf.partDamage = fatigue::logical_word(true);
            std::string by(40, ' ');
            XSGALT("PriAddVtfPartDam", by, st);
            if (rtrim(by) == "Wave Direction") {
                vtf.partDamageByDirection = fatigue::logical_word(true);
                // The direction is looked up in the environment of the first accepted run only;
                // the list cannot be empty here. On false the routine must return at once, as
                // setting parameterCode below would partly undo the cancel. STATUS then tells a
                // failed read (1) from a cancelled choice (0).
                if (!choose_direction(accepted.names.front(), STATUS)) return;
            }
            vtf.parameterCode = code_of("PriAddVtfPartWav", {"Usage Factor", "Damage Fraction", "Stress Cycles"}, 11);
        }
    }
    say_lines({"The VTF choice is recorded and applies to the next fatigue run;", "added fatigues are not summed."}, 1);
}
