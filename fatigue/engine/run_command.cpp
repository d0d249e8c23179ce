// fatigue/engine/run_command.cpp
//
// TVRUNC.
#include "fatigue/engine/run_command.hpp"

#include <algorithm>
#include <string>

#include "environment/library/text_helpers.hpp"
#include "fatigue/engine/capacity_check.hpp"
#include "fatigue/engine/run_environment.hpp"
#include "fatigue/engine/run_executor.hpp"
#include "fatigue/engine/table_fields.hpp"
#include "fatigue/model/element_selection.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/model/state_refusal.hpp"
#include "fatigue/model/wave_direction_data.hpp"
#include "fatigue/model/session_end.hpp"
#include "femdb/result_status.hpp"
#include "framecheck/frame/module_frame.hpp"
#include "framecheck/selections/member_selections.hpp"
#include "numerics/error_package.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/seven_bit_text.hpp"
#include "storage/kernel/commit_points.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "toolkit/core/command_status.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace engine {
namespace {

struct CommandState {
    std::string run_kind = std::string(8, ' ');   // the last run kind read from RUN
    bool capacity_mark = false;
    bool new_name = false;   // the request's name is not that of an existing run
};
CommandState& cmd() {
    static CommandState s;
    return s;
}

std::string trim(std::string_view t) {
    const auto a = t.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    return std::string(t.substr(a, t.find_last_not_of(' ') - a + 1));
}
std::string right_adjusted(std::string_view t, std::size_t n) {
    std::string s = trim(t);
    if (s.size() > n) s.resize(n);
    return std::string(n - s.size(), ' ') + s;
}

// True when directory 2 of the model database is open on its unit.
bool model_directory_open() {
    const std::int32_t unit = fatigue::run_state().DBSUNI;
    std::string title(80, ' ');
    for (std::int32_t slot = 1; slot <= 40; ++slot) {
        std::int32_t u = 0, id = 0;
        RQTABI(slot, u, id, title);
        if (id == 2 && (unit <= 0 || u == unit)) return true;
    }
    return false;
}

// The RUN record of the name (8 characters right-adjusted); 0 when there is none.
std::int32_t find_run(const std::string& name, std::int32_t& table, std::int32_t& chk) {
    std::int32_t fnam = 0, k = 0, st = 0;
    RQFNAM("RUN.NAM", table, fnam, k, st);
    if (st != 0) return 0;
    std::int32_t t2 = 0, st2 = 0;
    RQFNAM("RUN.CHK", t2, chk, k, st2);
    std::int32_t pos = 0, rec = 0;
    RQFNDC(table, fnam, name, pos, rec);
    return rec > 0 ? rec : 0;
}

void toolkit_report(std::int32_t status, const std::string& name, const std::string& text) {
    if (status == -3) {
        MSGPUT("Specified text is too long.");
        MSGPUT("Run Name..............:");
        MSGADD(1, trim(name));
        MSGPUT("Description...........:");
        MSGADD(1, trim(text));
        MSGPUT("Element selection.....:");
        MSGPUT("Loadcase selection....:");
        MSGPUT("TVRUNC WenLox STATUS..:");
        MSGINT(1, status);
        MSGUSE(2);
    } else {
        MSGPUT("TVRUNC Error from WenLox, STATUS:");
        MSGINT(1, status);
        MSGUSE(3);
    }
}

// The run request; status 1 when refused or failed.
std::int32_t run_request(std::string& name) {
    fatigue::RunStateCommon& s = fatigue::run_state();
    float t1 = 0.0f, t2 = 0.0f, t3 = 0.0f;
    TIME73(t1, t2, t3, 0);
    s.RUNCPU = t2;
    std::string raw(8, ' ');
    std::int32_t st = 0;
    QVGTXR("Run", raw, st);
    if (st == 1) {
        MSGPUT("Run Name must be specified");
        MSGUSE(1);
        return 1;
    }
    if (st < 0) {
        toolkit_report(st, raw, "");
        return 1;
    }
    // A name or title that the model would keep otherwise than given is refused.
    if (!services::text_is_kept("The run name", trim(raw))) return 1;
    name = right_adjusted(raw, 8);
    std::int32_t rt = 0, chk = 0;
    if (find_run(name, rt, chk) > 0) {
        MSGPUT(" ");
        MSGUSE(0);
        MSGPUT("The run name");
        MSGADD(1, trim(name));
        MSGADD(1, "already exists and cannot be used!");
        MSGPUT("To see names of executed runs, use command:");
        MSGPUT("PRINT RUN or PRINT RUN-OVERVIEW RUNS");
        MSGUSE(1);
        return 1;
    }
    // A model entered with a stored frequency that no wave environment can be built on
    // runs no check until its wave data are transferred again.
    if (const auto unusable = fatigue::first_unusable_model_frequency()) {
        fatigue::report_unusable_frequency(*unusable, 2);
        return 1;
    }
    cmd().new_name = true;
    std::string text(72, ' ');
    XSGTXT("Txt", text, st);
    if (st < 0) {
        toolkit_report(st, name, text);
        return 1;
    }
    if (!services::text_is_kept("The run title", text)) return 1;
    std::string position(15, ' '), side(8, ' ');
    HXGETC("ELEMENT CHECK POSITION", position);
    HXGETC("FATIGUE CHECK SIDE", side);
    s.CHKSID.assign(side);
    std::string kind(24, ' ');
    XSGALT("FatChckTyp", kind, st);
    std::string points = position;
    const std::string k = trim(kind);
    bool element_run = false;
    if (k == "Element Fatigue Check") {
        s.CHKKND.assign("ELEMENT ");
        element_run = true;
        std::int32_t so_far = 0;
        HXGEIC("ELEMENTS SO FAR", so_far);
        // The current element selection must hold an element: a count of the last
        // selection does not say that the selection is still defined.
        QVMSEN();
        std::int32_t member = 0, first = -1;
        TVSelectSetArg(" ", member);
        if (member == 0) QVMSNX(first);
        else first = member;
        QVMSEN();
        if (so_far == 0 || first <= 0) {
            MSGPUT("Cannot Execute Element Fatigue Check.");
            MSGADD(1, "No Elements have been selected !!!");
            MSGUSE(1);
            return 1;
        }
        std::string save(8, ' ');
        XSGALT("SavResEle", save, st);
        s.SAVRES = trim(save) == "Yes";
    } else if (k == "Hotspot Fatigue Check") {
        points = "HOTSPOTS";
        s.CHKKND.assign("HOTSPOT ");
        std::int32_t t = 0, fn = 0, fs = 0, kk = 0, s1 = 0, s2 = 0, n = 0;
        RQFNAM("HOT.NME", t, fn, kk, s1);
        RQFNAM("HOT.STA", t, fs, kk, s2);
        if (s1 == 0 && s2 == 0) RQNREC(t, n);
        if (s1 != 0 || s2 != 0 || n <= 0) {
            MSGPUT("Cannot Execute Hotspot Fatigue Check.");
            MSGADD(1, "No Hotpots are present!!!");
            MSGUSE(1);
            return 1;
        }
        std::int32_t active = 0, rec = storage::JNOADR;
        RQADAD(t, storage::JALLNX, rec);
        while (rec > 0) {
            if (trim(fields::get_text(t, rec, fs, 15)) == "ACTIVE") ++active;
            RQADAD(t, storage::JALLNX, rec);
        }
        if (active == 0) {
            MSGPUT("Cannot Execute Hotspot Fatigue Check.");
            MSGADD(1, "No Hotpots are active!!!");
            MSGUSE(1);
            return 1;
        }
        std::string save(8, ' ');
        XSGALT("SavResHot", save, st);
        s.SAVRES = trim(save) == "Yes";
    }
    HXCHTC("FATIGUE CHECK POINTS", points);
    std::string check(16, ' ');
    HXGETC("FATIGUE CHECK", check);
    if (trim(check) != "TIME HISTORY") {
        std::int32_t est = 0;
        TVENVP(1, est);
        if (est != 0) return 1;
        fatigue::RunEnvironment& env = fatigue::run_environment();
        for (std::int32_t i = s.NPDIR + 1; i <= s.NWDIR && env.ProbDirAngle.allocated(); ++i) {
            env.ProbDirAngle(i) = 0.0f;
            env.ProbDirProb(i) = 0.0f;
        }
    }
    if (element_run) {
        QVMSEN();
        std::int32_t member = 0;
        TVSelectSetArg(" ", member);
        QVMSEN();
        std::int32_t nst = 0;
        QVMSNM(" ", name, nst);
    }
    HXCHTC("CHECK TYPE", "FATIGUE");
    HXCHTC("RUN NAME", name);
    storage::note_model_change();
    s.RUNNAM.assign(name);
    HXCHTC("RUN TEXT", text);
    HXCHRC("THRESHOLD", 0.0f);
    std::int32_t status = 0;
    TVRunFatigueCheck(status);
    if (status != 0) return 1;
    std::int32_t cst = 0;
    TVCAPC("pos", cst);
    return 0;
}

}  // namespace

bool run_capacity_stop_mark() { return cmd().capacity_mark; }
void clear_run_command() { cmd() = CommandState{}; }

}  // namespace engine

void TVRUNC(std::string_view ACTION, std::int32_t& STATUS) {
    using namespace engine;
    STATUS = 0;
    cmd().capacity_mark = false;
    const std::string action = trim(ACTION);
    const bool run = action == "Run+Fat+Acc";
    // Before the command writes anything: a failed run is undone back to here.
    if (run) note_run_start();
    std::string name(8, ' ');
    auto finish = [&] {
        if (!run) return;
        // A run is one unit of work: completed, stopped by capacity or failed and
        // deleted, it reaches the model file whole before it is reported.
        fatigue::commit_model();
        const std::string n = trim(name);
        // What the command does after the commit of its results is not the run.
        if (STATUS == 0 && storage::uncommitted_unit() == 0)
            storage::name_rest_of_command("the end of RUN FATIGUE-CHECK " + n + ", after its results were committed");
        if (STATUS != 0) {
            MSGPUT("Run attempt");
            MSGADD(1, n);
            MSGADD(1, "failed!!.");
            MSGPUT(" ");
            MSGUSE(2);
            return;
        }
        const DriverOutcome& o = last_run_outcome();
        if (o.capacity_stop) {
            cmd().capacity_mark = true;
            // The command is journalled, but a command-file run ends with status 1.
            toolkit::mark_command_failure();
            MSGPUT("Run");
            MSGADD(1, n);
            // The count of the utilization report: elements, or hot spots as their
            // read-out points done divided by three.
            const bool hot = trim(fatigue::run_state().CHKKND.view()) == "HOTSPOT";
            MSGADD(1, "stopped: database capacity exceeded after");
            MSGINT(1, hot ? o.done / 3 : o.done);
            MSGADD(1, "of");
            MSGINT(1, o.total);
            MSGADD(1, hot ? "hotspots." : "elements.");
            MSGUSE(2);
            return;
        }
        // A run whose VTF output failed is kept and journalled, but a command-file
        // run ends with status 1 (the output said why).
        if (o.vtf_failed) toolkit::mark_command_failure();
        MSGPUT(" ");
        MSGPUT("Run");
        MSGADD(1, n);
        MSGADD(1, "completed.");
        MSGPUT(" ");
        MSGUSE(0);
    };
    if (!model_directory_open()) {
        MSGPUT("WARNING - The database containing the BXN file");
        MSGADD(1, "data has not been opened. Use commands");
        MSGADD(1, "FILE OPEN and FILE TRANSFER to read .BXN file.");
        MSGUSE(2);
        fatigue::refuse_in_model_state();
        STATUS = 1;
        finish();
        return;
    }
    {
        response::DirectoryBracket bracket;
        std::int32_t check = bracket.switch_to(2);
        if (check == 0) QVCHSE(check);
        if (check != 0) {
            fatigue::refuse_in_model_state();
            STATUS = 1;
            bracket.restore();
            finish();
            return;
        }
    }
    HXCHRC("MAX FACTOR", 0.0f);
    HXCHRC("MAX SEA USAGE FACTOR", 0.0f);
    std::string current(8, ' ');
    HXGETC("RUN NAME", current);
    {
        std::int32_t rt = 0, chk = 0;
        const std::int32_t rec = find_run(right_adjusted(current, 8), rt, chk);
        if (rec > 0 && chk > 0) cmd().run_kind = fields::get_text(rt, rec, chk, 8);
    }
    if (action == "Run+Fat+Upd") {
        std::string text(72, ' ');
        HXGETC("RUN TEXT", text);
        std::int32_t st = 0;
        XSPTXT("Run", trim(current), st);
        XSPTXT("Txt", trim(text), st);
        XSPALT("FatChckTyp", trim(cmd().run_kind) == "HOTSPOT" ? "Hotspot Fatigue Check" : "Element Fatigue Check",
               st);
        XSPALT(trim(cmd().run_kind) == "HOTSPOT" ? "SavResHot" : "SavResEle",
               fatigue::run_state().SAVRES ? "Yes" : "No", st);
        STATUS = st == 0 ? 0 : 1;
        return;
    }
    if (action == "Run+Acc") return;
    if (!run) {
        MSGPUT("TVRUNC Action not implemented:");
        MSGADD(1, action);
        MSGUSE(1);
        return;
    }
    cmd().new_name = false;
    // A stopping error of the numerical library anywhere in the run (its environment,
    // a check) fails the run with the library's message; the program goes on.
    const auto failure = numerics::run_trapping_failures([&] { STATUS = run_request(name); });
    if (failure) {
        for (const std::string& record : *failure) MSGPUT(record);
        MSGPUT("The run stops at this error of the numerical library.");
        MSGUSE(2);
        STATUS = 1;
    }
    if (STATUS != 0 && cmd().new_name) {
        // Nothing of a failed run stays: what it wrote is rolled back (or its record,
        // usage rows, results and element set deleted).
        undo_failed_run(name);
    }
    finish();
}
