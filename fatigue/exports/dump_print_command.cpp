// fatigue/exports/dump_print_command.cpp
//
// TVDUMR: the updates and the accept of PRINT FATIGUE-RESULTS-DUMP.
#include "fatigue/exports/dump_print_command.hpp"

#include <string>
#include <vector>

#include "environment/library/text_helpers.hpp"
#include "fatigue/commands/command_support.hpp"
#include "fatigue/commands/list_fills.hpp"
#include "fatigue/commands/run_lists.hpp"
#include "fatigue/engine/run_state_keeper.hpp"
#include "fatigue/exports/dump_files.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/model/setting_texts.hpp"
#include "fatigue/reports/print_command.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace fatigue_exports {
namespace {

// What the routine keeps from call to call.
struct DumpPrintState {
    bool first = true;                       // no update has filled the element name yet
    std::string set_state, clear_state;      // the application states of the last page switch
};
DumpPrintState& state() {
    static DumpPrintState s;
    return s;
}

using fatigue::texts::trim;

// The RUN record of a name (right-adjusted in 8), 0 when there is none.
std::int32_t run_of(const fatigue_commands::Field& nam, std::string_view name) {
    if (!nam.exists()) return 0;
    std::string key(name);
    key.resize(8, ' ');
    std::int32_t pos = 0, rec = storage::JNOADR;
    RQFNDC(nam.table, nam.id, key, pos, rec);
    return rec > 0 ? rec : 0;
}

// The last record of RUN (0 when it is empty).
std::int32_t last_run(const fatigue_commands::Field& nam) {
    if (!nam.exists()) return 0;
    std::int32_t rec = storage::JNOADR;
    RQADAD(nam.table, storage::JALLPV, rec);
    return rec > 0 ? rec : 0;
}

// The page of the check type: the element page for "ELEMENT", the hot-spot page for
// "HOTSPOT", the last page shown for anything else.
void switch_pages(std::string_view check) {
    DumpPrintState& ds = state();
    const std::string c = trim(check);
    if (c == "ELEMENT") ds.set_state = "ElementRun", ds.clear_state = "HotspotRun";
    else if (c == "HOTSPOT") ds.set_state = "HotspotRun", ds.clear_state = "ElementRun";
    std::int32_t n = 0, st = 0;
    std::string on = ds.set_state, off = ds.clear_state;
    on.resize(12, ' ');
    off.resize(12, ' ');
    const std::vector<std::string> set{on}, clear{off};
    XSAPST("SetAppState", set, 1, n, st);
    XSAPST("ClrAppState", clear, 1, n, st);
}

void storage_error(std::int32_t& status) {
    fatigue_commands::report_storage_error("TVDUMR");
    status = 1;
}

void accept(std::string_view action, std::int32_t& STATUS) {
    using namespace fatigue_commands;
    fatigue::RunStateCommon& s = fatigue::run_state();
    if (action != "Pri+Dmp+Acc") {
        MSGPUT("Callback to TVDUMR is illegal. Action code:");
        MSGPUT(action);
        MSGUSE(3);
        STATUS = 1;
        s.DumpRequested = false;
        return;
    }
    std::int32_t saved = 0, st = 0;
    TVNRUN("SEx", saved, st);
    if (saved == 0) {
        MSGPUT("Dump print of fatigue check results:");
        MSGADD(1, "Run name list is empty");
        MSGUSE(2);
        STATUS = 1;
        return;
    }
    std::string name(8, ' ');
    QVGTXR("PriDmpRunNam", name, st);
    if (st != 0) {
        report_toolkit_error("TVDUMR", st);
        XSNEWT(1);
        STATUS = 1;
        return;
    }
    const Field nam = field("RUN.NAM"), chk = field("RUN.CHK");
    const std::int32_t rec = run_of(nam, name);
    if (rec == 0) {
        MSGPUT(" ");
        MSGUSE(0);
        MSGPUT("The Run name");
        for (const char* piece : {"", "you have given does not exist. Please", "try again. If in doubt use command:",
                                  "PRINT RUN or PRINT RUN-OVERVIEW to", "see all existing runs."})
            MSGADD(1, *piece ? std::string(piece) : trim(name));
        MSGUSE(1);
        XSNEWT(1);
        STATUS = 1;
        return;
    }
    // The run becomes the current run; the dump runs with the dialog's choice, and
    // the dump at the end of the next run is cancelled.
    s.CURREC = rec;
    s.CHKKND.assign(text_of(chk, rec, 8));
    s.RUNNAM.assign(name);
    const bool was_requested = s.DumpRequested;
    s.DumpDialogSelection = true;
    s.DumpRequested = false;
    std::int32_t dst = 0;
    const bool written = TVPDMP(dst);
    s.DumpDialogSelection = false;
    if (!written) {
        // Nothing was dumped: the command is refused and changes nothing.
        s.DumpRequested = was_requested;
        STATUS = 1;
        return;
    }
    if (was_requested) {
        MSGPUT("The dump at the end of the next run is cancelled;");
        MSGPUT("DEFINE FATIGUE-RESULTS-DUMP asks for it again.");
        MSGUSE(0);
    }
    STATUS = 0;
}

// The updates: the run chosen (the last run when the dialog opens) sets the page of the
// dialog and is the run of its lists; the run state is left as it is (the dump print
// only reads the run).
void update(std::string_view action, std::int32_t& STATUS) {
    using namespace fatigue_commands;
    DumpPrintState& ds = state();
    STATUS = 0;
    const Field nam = field("RUN.NAM"), chk = field("RUN.CHK");
    const std::int32_t last = last_run(nam);
    if (last == 0) return;
    std::int32_t st = 0;
    if (action == "Pri+Dmp+Lst+Upd") {
        std::int32_t saved = 0;
        TVNRUN("SEx", saved, st);
        if (saved == 0) return;
        std::string name(8, ' ');
        QVGTXR("PriDmpRunNam", name, st);
        std::int32_t rec = 0;
        if (trim(name).empty()) {
            rec = last_run(nam);
            if (rec == 0) {
                say("No Fatigue Check Results exist.", 1);
                return;
            }
            name = text_of(nam, rec, 8);
        } else {
            rec = run_of(nam, name);
        }
        choose_list_run(rec > 0 ? name : std::string());
        switch_pages(rec > 0 ? text_of(chk, rec, 8) : std::string());
        STATUS = 0;
        return;
    }
    if (action.find("Sel+Upd") != std::string_view::npos) {
        XSPTXT("MemNam", " DEFAULT", st);
        if (st != 0) storage_error(STATUS);
        return;
    }
    if (action.find("+Sho") != std::string_view::npos) {
        TVPRIU(action, STATUS);
        return;
    }
    // The opening of the dialog and the element name field.
    if (ds.first) {
        XSPTXT("MemNam", " Current", st);
        ds.first = false;
    } else {
        std::string member(8, ' ');
        std::int32_t gst = 0;
        XSGTXT("MemNam", member, gst);
        XSPTXT("MemNam", trim(member).empty() ? std::string(" Current") : member, st);
    }
    if (st != 0) {
        storage_error(STATUS);
        return;
    }
    choose_list_run(text_of(nam, last, 8));
    switch_pages(text_of(chk, last, 8));
    STATUS = 0;
}

}  // namespace

void reset_dump_print_command() { state() = DumpPrintState{}; }

}  // namespace fatigue_exports

void TVDUMR(std::string_view ACTION, std::int32_t& STATUS) {
    using namespace fatigue_exports;
    if (!fatigue_commands::command_entry(STATUS)) return;
    response::DirectoryBracket bracket;
    bracket.switch_to(fatigue_commands::kModelDirectory);
    const std::string action = trim(ACTION);
    // An update makes the run chosen in the dialog the current run, for the pages and
    // lists of the dialog.
    if (action.find("+Upd") != std::string::npos) {
        update(action, STATUS);
        return;
    }
    // The dump print reads the run it names: the run state is as before it, but for
    // the dump at the end of the next run, which a written dump print cancels.
    fatigue::RunStateCommon& s = fatigue::run_state();
    const bool requested = s.DumpRequested;
    bool cancelled = false;
    {
        const engine::RunStateKeeper keep;
        accept(action, STATUS);
        cancelled = requested && !s.DumpRequested;
    }
    if (cancelled) s.DumpRequested = false;
}
