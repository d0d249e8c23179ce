// fatigue/commands/deletion_commands.cpp
//
// TVDELU. Every name of an accept is handled on its own: a name that does not
// exist is reported and the others are still deleted. Deletions are final.
#include "fatigue/commands/deletion_commands.hpp"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "environment/library/text_helpers.hpp"
#include "fatigue/commands/command_support.hpp"
#include "fatigue/commands/list_fills.hpp"
#include "fatigue/commands/run_deletion.hpp"
#include "fatigue/commands/run_lists.hpp"
#include "fatigue/engine/capacity_check.hpp"
#include "fatigue/model/element_selection.hpp"
#include "fatigue/model/run_state.hpp"
#include "framecheck/selections/member_selections.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/variables/named_variables.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace fatigue_commands {
namespace {

// Kept between separate callbacks of TVDELU, because the dialog's updates and its accept arrive as
// calls of their own. reset_deletion_commands puts it back to these initial values.
struct DeletionState {
    // False until the weld dialog has been opened once; from then on an opening shows the name
    // already in the dialog again instead of " Current".
    bool weld_dialog_opened = false;
    std::string member_name = std::string(8, ' ');
    // Keeps its value when a later accept delivers neither of the two texts, so that accept
    // repeats the previous kind of deletion.
    std::string line_choice;     // "Delete Line" or "Delete Assignment"
};
// The one instance, built at the first call and handed out by reference, so that what one callback
// writes is there for the next.
DeletionState& state() {
    static DeletionState s;
    return s;
}

// Writes 1 into the integer value of each key. The status of each write is dropped, so a list that
// cannot be marked does not stop a deletion that has already been done.
void mark_changed(std::initializer_list<std::string_view> lists) {
    for (std::string_view l : lists) {
        std::int32_t st = 0;
        XSPINT(l, 1, st);
    }
}

// Only issues the message; the caller sets its own status and returns.
void report_wenlox(std::int32_t status) {
    MSGPUT("TVDELU Error from WenLox  STATUS:");
    MSGINT(1, status);
    MSGUSE(2);
}

// The texts of a multiple-choice list item, at the width; status of the read.
std::vector<std::string> names_of(std::string_view key, std::int32_t width, std::int32_t& status) {
    // The count sizes the buffer before the texts are read into it. Its own status st is dropped;
    // the caller gets the status of XSGTVC alone.
    std::int32_t n = 0, len = 0, st = 0;
    XSGNVL(key, n, len, st);
    // At least one slot, so that XSGTVC has room to write even when the item reports no values.
    n = std::max(n, 1);
    std::vector<std::string> out(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(width), ' '));
    std::int32_t got = 0;
    XSGTVC(key, out, n, got, status);
    // The clamp keeps the resize within the buffer: with n = 3, a returned count of 5 gives 3
    // texts and a count of -1 gives none.
    out.resize(static_cast<std::size_t>(std::clamp(got, 0, n)));
    // Blank texts are dropped so that an item with nothing chosen comes back as an empty vector,
    // which is what the callers test for.
    out.erase(std::remove_if(out.begin(), out.end(), [](const std::string& s) { return trimmed(s).empty(); }),
              out.end());
    return out;
}

// Trims both ends, then pads with blanks or cuts to the length: " HS1" at 15 becomes "HS1" and 12
// blanks. Hotspot and line names need this form before record_named compares them.
std::string left_adjusted(std::string_view text, std::size_t length) {
    std::string t = trimmed(text);
    t.resize(length, ' ');
    return t;
}

// Issues the two-line refusal of an accept (severity 2) and answers status 1.
void refuse(std::int32_t& status, std::string_view first, std::string_view second) {
    MSGPUT(first);
    MSGADD(1, second);
    MSGUSE(2);
    status = 1;
}

// The first record whose 15-character name field holds the name; -1 when none.
std::int32_t record_named(const Field& nme, const std::string& name) {
    // A linear scan with an exact comparison, case and padding included, so the name must come
    // from left_adjusted at 15 characters. An unpadded "HS1" would not equal the stored text with
    // its blanks. Of duplicate names the first in storage order wins.
    for (std::int32_t r : records_of(nme))
        if (text_of(nme, r, 15) == name) return r;
    return -1;
}

// Counts hotspots for "AHt" and weld normal lines for any other kind, by letting TVCLEL fill
// scratch buffers that are then thrown away. A failing fill counts as 0, which the accept routines
// report as an empty list.
std::int32_t count_kind(std::string_view kind) {
    const Field f = field(kind == "AHt" ? "HOT.NME" : "WNL.NME");
    // One slot more than there are records, so the buffers are never of size zero: 4 records give
    // 5 slots, none gives 1.
    const std::int32_t capacity = static_cast<std::int32_t>(records_of(f).size()) + 1;
    std::vector<std::string> texts(static_cast<std::size_t>(capacity), std::string(15, ' '));
    std::vector<float> reals(static_cast<std::size_t>(capacity));
    std::vector<std::int32_t> ints(static_cast<std::size_t>(capacity));
    std::int32_t count = 0, st = 0;
    TVCLEL(kind, capacity, count, texts, reals, ints, st);
    return st == 0 ? count : 0;
}

std::int32_t exe_runs() {
    std::int32_t n = 0, st = 0;
    TVNRUN("Exe", n, st);
    return n;
}

// ---- DELETE RUN -----------------------------------------------------------------------

void run_chosen() {
    // With no executed run, or when the list gives no usable name, the function returns early and
    // the current run stays as it was.
    if (exe_runs() <= 0) return;
    std::int32_t st = 0;
    const auto names = names_of("RunNam", 8, st);
    if (st != 0 || names.empty()) return;
    const Field nam = field("RUN.NAM");
    // Of several chosen names the last one becomes the current run. Run names are looked up
    // right-adjusted in 8 characters, so "RUN1" is sought with four blanks before it.
    const std::string name = right_adjusted(trimmed(names.back()), 8);
    std::int32_t pos = 0, record = -1;
    if (trimmed(name).empty()) {
        record = storage::JNOADR;
        RQADAD(nam.table, storage::JALLPV, record);
    } else if (nam.exists()) {
        RQFNDC(nam.table, nam.id, name, pos, record);
    }
    // -1 marks that no run is current, here because the chosen name was not found.
    fatigue::run_state().CURREC = record > 0 ? record : -1;
}

void delete_runs(std::int32_t& status) {
    if (exe_runs() <= 0) {
        refuse(status, "Delete executed Run:", "Run name list is empty");
        return;
    }
    std::int32_t st = 0;
    const auto names = names_of("RunNam", 8, st);
    // Only a negative status refuses here; with a positive one the names that were read are still
    // used. run_chosen and delete_lines stop at any status other than 0.
    if (st < 0 || names.empty()) {
        refuse(status, "Delete Run: Erroneous input.", "Have you selected a Run Name from list?");
        return;
    }
    for (const std::string& given : names) {
        const std::string name = right_adjusted(trimmed(given), 8);
        const Field nam = field("RUN.NAM");
        std::int32_t pos = 0, record = -1;
        if (nam.exists()) RQFNDC(nam.table, nam.id, name, pos, record);
        if (record <= 0) {
            say(" ", 0);
            MSGPUT("Run");
            MSGADD(1, trimmed(name));
            MSGADD(1, "you are going to delete is not");
            MSGADD(1, "found. Please try again.");
            MSGPUT("If in doubt use command : PRINT RUN");
            MSGADD(1, "or PRINT RUN-OVERVIEW RUNS to see");
            MSGADD(1, "all existing runs");
            MSGUSE(1);
            // The status stays 0 for a missing name, so an accept whose names are all unknown
            // still ends as done, with the messages as the only sign.
            continue;
        }
        // The current run stays the current run unless it is the one deleted.
        std::int32_t deleted = 0;
        TVDRUN(name, deleted);
        mark_changed({"ExeRuns"});
        MSGPUT("Run");
        MSGADD(1, trimmed(name));
        MSGADD(1, "deleted");
        MSGUSE(0);
        std::int32_t capacity = 0;
        TVCAPC("del", capacity);
    }
    // A current run record that no longer exists becomes the run of the current name.
    auto& rs = fatigue::run_state();
    const Field nam = field("RUN.NAM");
    // Done once after all names, since several runs may have gone. A CURREC of 0 or -1 means no
    // run was current and is left alone.
    if (rs.CURREC > 0 && nam.exists()) {
        const auto runs = records_of(nam);
        if (std::find(runs.begin(), runs.end(), rs.CURREC) == runs.end()) {
            std::int32_t pos = 0, record = -1;
            RQFNDC(nam.table, nam.id, std::string(rs.RUNNAM.view()), pos, record);
            // When the run of the current name is gone too, the last remaining run takes over, or
            // 0 if none is left. With CURREC 7 deleted, runs 3 and 5 left and the name not found,
            // CURREC becomes 5.
            rs.CURREC = record > 0 ? record : (runs.empty() ? 0 : runs.back());
        }
    }
    // Reached once per accept that got past the two refusals, after the current run has been
    // settled.
    storage::note_model_change();
}

// ---- DELETE HOTSPOT -------------------------------------------------------------------

void delete_hotspots(std::int32_t& status) {
    if (count_kind("AHt") <= 0) {
        refuse(status, "Delete Hotspot:", "Hotspot name list is empty");
        return;
    }
    std::int32_t st = 0;
    const auto names = names_of("HotNam", 15, st);
    if (st < 0 || names.empty()) {
        refuse(status, "Delete Hotspot: Erroneous input.", "Have you selected a Hotspot from list?");
        return;
    }
    const Field nme = field("HOT.NME"), use_hot = field("USE.HOT");
    for (const std::string& given : names) {
        const std::string name = left_adjusted(given, 15);
        const std::int32_t record = record_named(nme, name);
        if (record <= 0) {
            MSGPUT("Hotspot");
            MSGADD(1, trimmed(name));
            MSGADD(1, "you are going to delete is not");
            MSGADD(1, "found.");
            MSGPUT("Use Show button or command");
            MSGADD(1, "PRINT RUN-OVERVIEW HOTSPOTS to");
            MSGADD(1, "see current available hotspots.");
            MSGUSE(1);
            continue;
        }
        // The USE rows that point to the hotspot go first, while its record still exists;
        // otherwise they would keep the number of a deleted record.
        if (use_hot.exists()) {
            // The row numbers are collected before the first deletion, so the loop does not walk
            // the table while changing it; it then works from the last row to the first.
            const auto rows = records_of(use_hot);
            for (auto it = rows.rbegin(); it != rows.rend(); ++it)
                if (integer_of(use_hot, *it) == record) DEDELV(use_hot.table, *it);
        }
        DEDELV(nme.table, record);
        mark_changed({"AllHot", "HotLst"});
        MSGPUT("Hotspot");
        MSGADD(1, trimmed(name));
        MSGADD(1, "deleted.");
        MSGUSE(0);
    }
}

// ---- DELETE WELD-NORMAL-LINE ----------------------------------------------------------

void weld_dialog_opens(std::int32_t& status) {
    auto& s = state();
    std::int32_t st = 0;
    if (!s.weld_dialog_opened) {
        XSPTXT("MemNam", " Current", st);
        s.weld_dialog_opened = true;
    } else {
        std::string v(8, ' ');
        std::int32_t rd = 0;
        // A later opening reads the name back and puts it again, so the user's entry survives; a
        // blank one falls back to " Current".
        QVGTXR("MemNam", v, rd);
        XSPTXT("MemNam", trimmed(v).empty() ? std::string(" Current") : v, st);
    }
    if (st != 0) {
        report_wenlox(st);
        status = 1;
        return;
    }
    const Field nme = field("WNL.NME");
    const auto lines = records_of(nme);
    // A last record named NONE stands for having no lines: the opening is then refused with status
    // 1, although "MemNam" has already been set.
    if (!lines.empty() && trimmed(text_of(nme, lines.back(), 15)) == "NONE") {
        say("No Weld Normal Lines exist.", 1);
        status = 1;
    }
}

void clear_assignments(std::string_view field_name, std::int32_t line) {
    const Field f = field(field_name);
    for (std::int32_t r : records_of(f))
        if (line < 0 || integer_of(f, r) == line) {
            std::int32_t zero = 0;
            RQXI1(storage::JPUT, f.table, r, f.id, zero);
        }
}

void delete_lines(std::int32_t& status) {
    if (count_kind("AWn") <= 0) {
        refuse(status, "Delete Weld Normal Line:", "Name list is empty");
        return;
    }
    std::int32_t st = 0;
    const auto names = names_of("WNLNam", 15, st);
    if (st != 0 || names.empty()) {
        refuse(status, "Delete Weld Normal Line:", "No name selected or erroneous name");
        return;
    }
    const Field nme = field("WNL.NME");
    for (const std::string& given : names) {
        const std::string name = left_adjusted(given, 15);
        // This record number is also what MEM.WNL and HOT.WNL store, so it is kept for the
        // clearing after the line itself is deleted.
        const std::int32_t record = record_named(nme, name);
        if (record <= 0) {
            say(" ", 0);
            MSGPUT("Weld Normal Line");
            MSGADD(1, trimmed(name));
            MSGADD(1, "you are going to delete is not");
            MSGADD(1, "found.");
            MSGPUT("Use Show button or command PRINT");
            MSGADD(1, "RUN-OVERVIEW WELD-NORMAL-LINES");
            MSGADD(1, "to see current available WN");
            MSGADD(1, "lines.");
            MSGUSE(1);
            continue;
        }
        DEDELV(nme.table, record);
        mark_changed({"AllWNLine", "WNLine"});
        MSGPUT("Weld Normal Line");
        MSGADD(1, trimmed(name));
        MSGADD(1, "and its assignments deleted.");
        MSGUSE(0);
        // Without these two calls elements and hotspots would go on referring to a deleted line.
        // The number serves only for comparison here, so it does not matter that its record is
        // gone.
        clear_assignments("MEM.WNL", record);
        clear_assignments("HOT.WNL", record);
    }
}

void delete_assignments(std::int32_t& status) {
    std::int32_t st = 0;
    std::string which(16, ' ');
    XSGALT("DelAssEleHot", which, st);
    if (st < 0) {
        report_wenlox(st);
        status = 1;
        return;
    }
    const std::string choice = trimmed(which);
    std::vector<std::string> hot_names;
    // The hotspot names are read and checked before anything is written, so a refusal leaves the
    // assignments unchanged.
    if (choice == "Hotspot") {
        if (records_of(field("HOT.NME")).empty()) {
            say(" ", 0);
            MSGPUT("No hotspot is created. Input");
            MSGADD(1, "ignored.");
            MSGUSE(1);
            status = 1;  // nothing was deleted: the command failed
            return;
        }
        hot_names = names_of("HotNam", 15, st);
        // Tested before the status, so a failed read that yields no names is reported as an empty
        // list and not as a toolkit error.
        if (hot_names.empty()) {
            say(" ", 0);
            MSGPUT("Delete Weld Normal Line: Empty list");
            MSGPUT(" erroneous name");
            MSGUSE(1);
            status = 1;
            return;
        }
        if (st != 0) {
            report_wenlox(st);
            status = 1;
            return;
        }
    }
    if (choice == "All") {
        // Only the choice "All" switches this off; clearing by element or by hotspot leaves it as
        // it is.
        fatigue::run_state().WNLON = false;
        clear_assignments("MEM.WNL", -1);
        clear_assignments("HOT.WNL", -1);
        MSGPUT("All assigments of Weld Normal Line to");
        MSGADD(1, "elements and hotspots are deleted.");
        MSGPUT("Use 'Show' button to check current");
        MSGADD(1, "assignments.");
        MSGUSE(0);
    } else if (choice == "Element") {
        std::string member(8, ' ');
        std::int32_t rd = 0;
        QVGTXR("MemNam", member, rd);
        state().member_name = member;
        std::int32_t first = -1;
        // Holds the element selection from before QVMSBG replaces it. Returning without accept()
        // puts it back, so the keeper must be created before that call.
        fatigue::MemberSelectionKeeper selection;
        QVMSBG(right_adjusted(member, 8), first);
        // A name that selects no element (a missing one, or a set that holds none)
        // is refused, the selection and the assignments left as they were.
        std::int32_t record = -1;
        // Fetches the first element already, to tell an empty set from a filled one; the loop
        // below starts with this record and must not step on before using it.
        if (first != -1) QVMSNX(record);
        if (first == -1 || record <= 0) {
            // Ends the walk begun by QVMSBG; the successful path does the same after its loop.
            QVMSEN();
            status = 1;
            say(" ", 0);
            if (trimmed(member).empty()) {
                say("Element selected does not exists.", 1);
            } else if (trimmed(member) == "DEFAULT") {
                // "DEFAULT" names the current selection, so finding nothing there means an empty
                // selection and not an unknown element.
                say("Current element selection is empty.", 1);
            } else {
                MSGPUT("Element");
                MSGADD(1, trimmed(member));
                MSGADD(1, "does not exists.");
                MSGUSE(1);
            }
            return;
        }
        const Field mem_nam = field("MEM.NAM"), mem_wnl = field("MEM.WNL");
        std::int32_t count = 0;
        std::string last_name;
        for (; record > 0; QVMSNX(record)) {
            last_name = text_of(mem_nam, record, 8);
            std::int32_t zero = 0;
            if (mem_wnl.exists()) RQXI1(storage::JPUT, mem_wnl.table, record, mem_wnl.id, zero);
            ++count;
        }
        QVMSEN();
        // Lets the selection made here stand; from this point the keeper no longer restores the
        // earlier one.
        selection.accept();
        // The count is at least 1 here because the empty case has returned above. last_name
        // matters only for a single element; for more, the number is reported.
        if (count == 1) {
            MSGPUT("The assignment of Weld Normal Line");
            MSGADD(1, "to element");
            MSGADD(1, trimmed(last_name));
            MSGADD(1, "is deleted.");
        } else {
            MSGPUT("The assigments of Weld Normal Line");
            MSGADD(1, "to current selection of");
            MSGINT(1, count);
            MSGADD(1, "elements are deleted.");
        }
        MSGPUT("Use 'Show' button to see");
        MSGADD(1, "current assignments.");
        MSGUSE(0);
    } else if (choice == "Hotspot") {
        const Field nme = field("HOT.NME"), hot_wnl = field("HOT.WNL");
        std::int32_t count = 0;
        std::string last_name;
        for (const std::string& given : hot_names) {
            std::string name = left_adjusted(given, 15);
            // Hotspot names are matched in upper case here, so "hs1" finds "HS1" despite the exact
            // comparison in record_named.
            for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            const std::int32_t r = record_named(nme, name);
            if (r > 0) {
                std::int32_t zero = 0;
                if (hot_wnl.exists()) RQXI1(storage::JPUT, hot_wnl.table, r, hot_wnl.id, zero);
                ++count;
                last_name = name;
            } else {
                say(" ", 0);
                MSGPUT("Hotspot");
                MSGADD(1, trimmed(name));
                MSGADD(1, "does not exists. Input name");
                MSGADD(1, "ignored.");
                MSGUSE(1);
            }
        }
        if (count == 1) {
            MSGPUT("The assignment of Weld Normal");
            MSGADD(1, "Line to hotspot");
            MSGADD(1, trimmed(last_name));
            MSGADD(1, "is deleted.");
        } else if (count > 1) {
            MSGPUT("The assigments of Weld Normal");
            MSGADD(1, "Line to");
            MSGINT(1, count);
            MSGADD(1, "selected hotspots are deleted.");
        }
        // When no name was found, only the messages for the ignored names appear and the status
        // stays 0.
        if (count > 0) {
            MSGPUT("Use 'Show' button to see");
            MSGADD(1, "current assignments.");
            MSGUSE(0);
        }
    }
}

void weld_accept(std::int32_t& status) {
    std::int32_t st = 0;
    std::string alt(24, ' ');
    XSGALT("DelWnlAlt", alt, st);
    if (st < 0) {
        report_wenlox(st);
        status = 1;
        return;
    }
    const std::string v = trimmed(alt);
    // Any other text, a blank one included, leaves the remembered choice in force; with nothing
    // remembered yet, neither deletion runs.
    if (v == "Delete Line" || v == "Delete Assignment") state().line_choice = v;
    if (state().line_choice == "Delete Line") delete_lines(status);
    else if (state().line_choice == "Delete Assignment") delete_assignments(status);
}

}  // namespace

// Afterwards the weld dialog opens as if for the first time, with " Current" as the name and no
// remembered choice.
void reset_deletion_commands() { state() = DeletionState{}; }

}  // namespace fatigue_commands

void TVDELU(std::string_view ACTION, std::int32_t& STATUS) {
    using namespace fatigue_commands;
    if (!command_entry(STATUS)) return;
    response::DirectoryBracket bracket;
    // field() looks names up in the current directory, so the switch must come before any branch.
    // The bracket returns to the caller's directory on every way out.
    if (bracket.switch_to(kModelDirectory) != 0) {
        STATUS = 1;
        return;
    }
    const std::string action = trimmed(ACTION);
    std::int32_t st = 0;
    if (action == "Del+Hot+Sho+Upd" || action == "Del+Wld+Sho+Upd") {
        hand_to_print(action, STATUS);
    } else if (action == "Del+Run+Upd") {
        const Field nam = field("RUN.NAM");
        // Stepping backwards from no address gives the last run, which becomes current when the
        // dialog opens; without runs CURREC is -1.
        std::int32_t last = storage::JNOADR;
        if (nam.exists()) RQADAD(nam.table, storage::JALLPV, last);
        fatigue::run_state().CURREC = last > 0 ? last : -1;
    } else if (action == "Del+Run+Lst+Upd") {
        run_chosen();
    } else if (action == "Del+Hot+Upd") {
    } else if (action == "Del+Hot+Lst+Upd") {
        (void)count_kind("AHt");
        (void)names_of("HotNam", 15, st);
        // The names are discarded; only the status of reading the list is passed on.
        STATUS = st;
    } else if (action == "Del+Wld+Upd") {
        weld_dialog_opens(STATUS);
    } else if (action == "Del+Wld+Lst+Upd") {
        (void)count_kind("AWn");
        (void)names_of("WNLNam", 15, st);
        STATUS = st;
    } else if (action == "Del+Wld+Mem+Upd") {
        std::string v(8, ' ');
        QVGTXR("MemNam", v, st);
        state().member_name = v;
    } else if (action == "Del+Wld+Sel+Upd") {
        // The leading blank right-adjusts the seven letters in 8 characters, the form in which
        // element and set names are kept.
        XSPTXT("MemNam", " DEFAULT", st);
        if (st != 0) {
            report_storage_error("TVDELU");
            STATUS = 1;
        }
    } else if (action == "Del+Run+Acc") {
        delete_runs(STATUS);
    } else if (action == "Del+Hot+Acc") {
        delete_hotspots(STATUS);
    } else if (action == "Del+Wld+Acc") {
        weld_accept(STATUS);
    } else {
        MSGPUT("Callback to TVDELU is illegal. Action code:");
        MSGPUT(action);
        MSGUSE(3);
        STATUS = 1;
    }
}
