// framecheck/commands/check_result_deletion.cpp
//
// FCDELU. The result tables CHK (members) and PCH (joints) and the layout table CTB
// are not part of every model: a missing table holds nothing to delete. A result
// address that names no record of its table is skipped.
#include "framecheck/commands/check_result_deletion.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "fatigue/commands/command_support.hpp"
#include "fatigue/engine/run_executor.hpp"
#include "fatigue/engine/run_record.hpp"
#include "framecheck/frame/module_frame.hpp"
#include "framecheck/services/run_record_fetch.hpp"
#include "environment/library/text_helpers.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/variables/named_variables.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using fatigue_commands::Field;
using fatigue_commands::field;
using fatigue_commands::trimmed;

// Upper bound for the member loops in delete_results: entries() clamps the length of RUN.MEM to
// it, so a larger length in the record cannot lengthen the loops.
constexpr std::int32_t kMaxMembers = 10000;
constexpr std::int32_t kMaxLoadCases = 1000;

// Name and type start as blanks at their stored widths, 8 and 16 characters. A record of 0 or less
// means that no run was found, which delete_results tests before it deletes.
struct RunHeader {
    std::string name = std::string(8, ' ');
    std::string type = std::string(16, ' ');
    std::int32_t record = -1;
};

// The header of the run named (8 characters) through the check-run fetch.
RunHeader fetch(std::string_view name) {
    RunHeader h;
    h.name = std::string(name);
    // Pads a short name with blanks, or cuts a long one, to the 8 characters of a run name.
    h.name.resize(8, ' ');
    std::string txt(8, ' '), cod(16, ' '), lsn(8, ' ');
    float str = 0.0f;
    // Only the type and the record address are kept; the other outputs serve just to fill the
    // argument list.
    QVRUNR("GET", h.name, txt, cod, h.type, lsn, str, h.record);
    return h;
}

// Reads the name straight from the record, so that the update routines can go from an address
// found by RQADAD to a full header through fetch().
std::string run_name_of(const Field& nam, std::int32_t record) {
    std::string s(8, ' ');
    std::int32_t n = 8;
    RQXC1(storage::JGET, nam.table, record, nam.id, s, n);
    return s;
}

void report_toolkit(std::int32_t status) {
    MSGPUT("FCDELU Error from WenLox  STATUS: $$$$$$$$");
    MSIINT(status);
    MSGUSE(2);
}

// Puts the proposed run name; answers the command's status.
std::int32_t propose(const std::string& name) {
    std::int32_t st = 0;
    XSPTXT("RunNam", name, st);
    // A negative toolkit status is reported and becomes 1. Zero or a positive status is handed on
    // unchanged and without a message.
    if (st < 0) {
        report_toolkit(st);
        return 1;
    }
    return st;
}

// Proposes the first run that the table walk yields, whatever its type. Starting from JNOADR, one
// RQADAD step gives that record; an address of 0 or less means that the table is empty.
std::int32_t update_any(const Field& nam) {
    std::int32_t rec = storage::JNOADR;
    if (nam.exists()) RQADAD(nam.table, storage::JALLNX, rec);
    if (!nam.exists() || rec <= 0) {
        MSGPUT("No Code Check Results exist.");
        MSGUSE(1);
        return 1;
    }
    const RunHeader h = fetch(run_name_of(nam, rec));
    return propose(h.name);
}

// Walks the runs in table order and proposes the first one of type FATIGUE; runs of other types
// are passed over without a message.
std::int32_t update_fatigue(const Field& nam) {
    std::int32_t rec = storage::JNOADR;
    if (nam.exists()) RQADAD(nam.table, storage::JALLNX, rec);
    while (nam.exists() && rec > 0) {
        const RunHeader h = fetch(run_name_of(nam, rec));
        // The comparison takes all 16 characters, blanks included, because the type is not trimmed
        // here as it is in delete_results.
        if (h.type == "FATIGUE         ") return propose(h.name);
        // Continues from the current address. Without this step the loop would test the same run
        // for ever.
        RQADAD(nam.table, storage::JALLNX, rec);
    }
    MSGPUT("No Fatigue Check Results exist.");
    MSGUSE(1);
    return 1;
}

// Entries of a dynamic integer array field of the run record.
std::int32_t entries(const Field& f, std::int32_t record, std::int32_t limit) {
    if (!f.exists()) return 0;
    // Clamping turns a negative length into 0, so the callers can use the result as a loop bound
    // directly.
    return std::clamp(TVIntArrayLength(f.table, record, f.id), 0, limit);
}

// The run's result addresses, read in one piece: a single-entry read of the kernel
// walks the array's blocks from its start, so that reading the entries one by one
// would grow with the square of their number.
class ResultAddresses {
public:
    ResultAddresses(const Field& res, std::int32_t record) {
        // The limit of 1 << 30 is far above the member and load-case caps, because a run holds up
        // to one address for each combination of them.
        std::int32_t n = entries(res, record, 1 << 30);
        if (n <= 0) return;
        // Filled with -1 before the read, so that an entry the read does not set is skipped by
        // delete_result.
        values_.assign(static_cast<std::size_t>(n), -1);
        DEDYIA(storage::JGET, res.table, record, res.id, 1, n, values_);
        // The list is cut to n as it stands after the read, held between 0 and the allocated size,
        // so the resize can shorten the list but not extend it.
        values_.resize(static_cast<std::size_t>(std::clamp(n, 0, static_cast<std::int32_t>(values_.size()))));
    }
    // Entry i (from 1); -1 beyond the end.
    std::int32_t operator()(std::int32_t i) const {
        // The bounds test comes first, so a loop that runs past the stored addresses gets -1 and
        // deletes nothing.
        return i >= 1 && static_cast<std::size_t>(i) <= values_.size() ? values_[static_cast<std::size_t>(i - 1)] : -1;
    }

private:
    std::vector<std::int32_t> values_;
};

// Deletes the result record at the address when it is a record of the table.
void delete_result(std::int32_t table, std::int32_t address) {
    if (table <= 0 || address <= 0) return;
    // The address is checked against the table before the delete, since a stored address may no
    // longer name one of its records.
    if (!RQVADR(address, table)) return;
    DEDELV(table, address);
}

bool has_result_entries(const Field& res, std::int32_t record) {
    return res.exists() && entries(res, record, 1 << 30) > 0;
}

void report_missing_table(std::string_view table, std::string_view run) {
    MSGPUT("The model holds no");
    MSGADD(1, table);
    MSGADD(1, "table; no check-result records are deleted for run");
    MSGADD(1, trimmed(run) + ".");
    MSGUSE(1);
}

// The order matters: result addresses are read from the run record, so the results go first, then
// the layout, and the run record last. Status 1 is returned before any deletion, for an unknown
// run or type EARTHQUAKE.
std::int32_t delete_results(const std::string& name) {
    const Field res = field("RUN.RES"), mem = field("RUN.MEM"), lcs = field("RUN.LCS");
    const Field chk = field("CHK.NAM"), pch = field("PCH.NAM"), ctb = field("CTB.NAM");
    const RunHeader h = fetch(name);
    if (h.record <= 0) return 1;
    const std::string type = trimmed(h.type);
    if (type == "EARTHQUAKE") {
        MSGPUT(" ");
        MSGPUT("Delete of member $$$$$$$$$$ check results not implemented");
        MSITXT(type);
        MSGUSE(0);
        return 1;
    }
    // Taken once, since it decides two things: whether a FATIGUE run goes to engine::delete_run,
    // and whether there are result records to delete at all.
    const bool entries_held = has_result_entries(res, h.record);
    // A fatigue run of this program holds no result addresses: the run deletion of
    // the input commands removes all of it.
    if (type == "FATIGUE" && !entries_held) {
        std::int32_t st = 0;
        engine::delete_run(h.name, st);
        return 0;
    }
    const bool member_run = type == "YIELD" || type == "STABILITY" || type == "HYDROSTATIC" || type == "FATIGUE";
    const bool joint_run = type == "PUNCH";
    if ((member_run || joint_run) && entries_held) {
        // Joint results lie in PCH, member results in CHK. If the table is missing, only a message
        // is given; the layout and the run record are still deleted below.
        const Field& target = joint_run ? pch : chk;
        if (!target.exists()) {
            report_missing_table(joint_run ? "PCH" : "CHK", h.name);
        } else {
            const ResultAddresses result_address(res, h.record);
            const std::int32_t nm = entries(mem, h.record, kMaxMembers);
            const std::int32_t nl = entries(lcs, h.record, kMaxLoadCases);
            if (type == "FATIGUE") {
                // A fatigue run holds one address for each member, without a load-case dimension,
                // so entry i belongs to member i.
                for (std::int32_t i = 1; i <= nm; ++i) delete_result(target.table, result_address(i));
            } else if (member_run) {
                // Load cases vary fastest. With nl = 3, member 2 and load case 1 give entry (2 -
                // 1) * 3 + 1 = 4, just after the three entries of member 1.
                for (std::int32_t i = 1; i <= nm; ++i)
                    for (std::int32_t j = 1; j <= nl; ++j)
                        delete_result(target.table, result_address((i - 1) * nl + j));
            } else {
                // Each i has two blocks of nl entries, chosen by e. With nl = 3, i = 2, e = 1 and
                // k = 2 the entry is ((1 * 2) + 0) * 3 + 2 = 8.
                for (std::int32_t i = 1; i <= nm; ++i)
                    for (std::int32_t e = 1; e <= 2; ++e)
                        for (std::int32_t k = 1; k <= nl; ++k)
                            delete_result(target.table,
                                          result_address(((i - 1) * 2 + (e - 1)) * nl + k));
            }
        }
    }
    if (ctb.exists()) {
        std::int32_t pos = 0, layout = -1;
        // The layout record is found by the run's name, not by an address in the run record; a run
        // without a layout gives no positive address and is passed over.
        RQFNDC(ctb.table, ctb.id, h.name, pos, layout);
        if (layout > 0) RQRECD(ctb.table, layout);
    }
    const Field nam = field("RUN.NAM");
    DEDELV(nam.table, h.record);
    return 0;
}

std::int32_t accept() {
    std::string name(8, ' ');
    std::int32_t st = 0;
    QVGTXR("RunNam", name, st);
    if (st < 0) {
        report_toolkit(st);
        return 1;
    }
    const Field nam = field("RUN.NAM");
    // The record stays -1 when the run table does not exist, so a missing table and an unknown
    // name end in the same message.
    std::int32_t pos = 0, record = -1;
    if (nam.exists()) RQFNDC(nam.table, nam.id, name, pos, record);
    if (record <= 0) {
        MSGPUT(" ");
        MSGUSE(0);
        MSGPUT("The Run Name you have given does not exist. Please try again");
        MSGPUT("If in doubt use command : PRINT RUN to see all existing runs");
        MSGPUT(" ");
        MSGUSE(1);
        return 1;
    }
    return delete_results(name);
}

}  // namespace

// The action chooses between proposing a run name (Upd) and deleting the named run (Acc). The four
// accept codes share one path, because the run's stored type, not the action, decides what is
// deleted.
void FCDELU(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    QVCHSE(STATUS);
    if (STATUS != 0) return;
    std::string_view action = ACTION;
    // Trailing blanks are dropped so that the exact comparisons below hold for padded text. An
    // all-blank action is left as it is and ends in the illegal-callback branch.
    if (const auto end = action.find_last_not_of(' '); end != std::string_view::npos) action = action.substr(0, end + 1);
    const Field nam = field("RUN.NAM");
    if (action == "Del+Chk+Upd") {
        STATUS = update_any(nam);
    } else if (action == "Del+Fcf+Upd") {
        STATUS = update_fatigue(nam);
    } else if (action == "Del+Chk+Acc" || action == "Del+Fcf+Acc" || action == "Del+Ucf+Acc" ||
               action == "Del+Run+Acc") {
        STATUS = accept();
    } else {
        MSGPUT("Callback to S/R FCDELU is illegal. Action code:");
        MSGPUT(action);
        MSGUSE(3);
        STATUS = 1;
    }
}
