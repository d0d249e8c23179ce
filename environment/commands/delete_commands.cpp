// environment/commands/delete_commands.cpp
//
// The DELETE handlers: earthquake damping functions and spectra, spreading functions,
// wave statistics and S-N curves. The deletion of wave statistics and of S-N curves
// is announced first through a notification routine registered by name; nothing
// checks whether other data still refer to a deleted name.
#include "environment/commands/command_support.hpp"
#include "environment/commands/environment_handlers.hpp"
#include "services/environment/system_services.hpp"
#include "services/messages/message_module.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/variables/named_variables.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using namespace envcmd;

// Each flag remembers that an accepted deletion has taken place since the list was last found
// empty. The accept actions of QVDLSP and QVDLWS set it and fill_or_report clears it.
struct DeleteState {
    bool spreading_deleted = false;
    bool statistics_deleted = false;
};
DeleteState& state() {
    static DeleteState s;
    return s;
}

// A selection left empty (every word of it matched nothing) refuses the deletion,
// saying that nothing of the kind was selected.
std::vector<std::string> selection(std::size_t length, std::string_view kind, std::int32_t& status) {
    std::vector<std::string> names(1000, std::string(length, ' '));
    std::int32_t n = 0;
    XSGTVC("Name", names, 1000, n, status);
    // A failed read and an empty selection are refused alike: status becomes 1 and the caller's
    // loop runs over an empty vector.
    if (status != 0 || n < 1) {
        MSGPUT("No " + std::string(kind) + " selected");
        MSGUSE(2);
        status = 1;
        return {};
    }
    // The vector was made with 1000 blank names, so it is cut to the count returned; the clamp
    // keeps that count within the array.
    names.resize(static_cast<std::size_t>(std::clamp(n, 0, 1000)));
    return names;
}

// Deletes the record of the name in the key field; false when there is none.
bool delete_record(std::string_view key_field, const std::string& name, std::size_t length,
                   std::string_view notification = {}) {
    std::int32_t t = 0, f = 0, k = 0, st = 0, pos = 0, rec = storage::JNOADR;
    RQFNAM(key_field, t, f, k, st);
    if (st != 0 || t <= 0) return false;
    // The key is searched at its full length: with length 8 the name "ABC" is looked up as "ABC"
    // and five blanks.
    RQFNDC(t, f, padded(name, length), pos, rec);
    if (rec <= 0) return false;
    // The notification has to run before DEDELV, while the record still exists. It gets its own
    // padded copy, so the caller's name stays as it was.
    if (!notification.empty()) {
        std::string n = padded(name, length);
        GETVRT(notification, n);
    }
    DEDELV(t, rec);
    return true;
}

// Serves QVDLQD and QVDLQS. The prefix builds the action texts, "Del+EqD+Acc" for example, and
// selects the type: "EqD" lists the EQU-DMP functions, any other prefix the EQU-SPC ones.
void delete_functions(std::string_view routine, std::string_view prefix, std::string_view action,
                      std::int32_t& status) {
    const std::string p(prefix);
    if (action == "Del+" + p + "+Nam+Fil") {
        status = put_names("Name", list_names("FUN.NAM", p == "EqD" ? "EQU-DMP" : "EQU-SPC", 8)) != 0 ? 1 : 0;
    } else if (action == "Del+" + p + "+Acc") {
        // selection() runs once, before the first deletion, and sets status. A name without a
        // record is passed over without a message.
        for (const auto& n : selection(8, p == "EqD" ? "damping functions" : "earthquake spectra", status))
            delete_record("FUN.NAM", n, 8);
    } else {
        illegal_callback(routine, action, status);
    }
}

// The handlers' own fill of a list whose table may be empty.
void fill_or_report(const std::vector<std::string>& names, bool& deleted, std::string_view first,
                    std::string_view second, std::int32_t& status) {
    // A list with names returns here and leaves the deleted flag as it is; only an empty list uses
    // it up.
    if (!names.empty()) {
        status = put_names("Name", names) != 0 ? 1 : 0;
        return;
    }
    XSPTVL("Name", status);
    status = 0;
    // Deleting the last name leads to an empty list that needs no message. The flag covers one
    // such fill: the first returns quietly with status 0, the next one reports and returns 1.
    if (deleted) {
        deleted = false;
        return;
    }
    MSGPUT(first);
    MSGADD(1, second);
    MSGUSE(1);
    status = 1;
}

}  // namespace

void QVDLQD(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    delete_functions("QVDLQD", "EqD", ACTION, STATUS);
}

void QVDLQS(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    delete_functions("QVDLQS", "EqS", ACTION, STATUS);
}

void QVDLSP(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    if (ACTION == "Del+Spr+Upd") {
        // The toolkit's status is dropped, so this action ends with 0 whatever XSPTVL returns.
        XSPTVL("Name", STATUS);
        STATUS = 0;
    } else if (ACTION == "Del+Spr+Nam+Fil") {
        fill_or_report(list_names("FUN.NAM", "WAV-SPR", 8), state().spreading_deleted, "No wave spreading function",
                       "exist, thus none can be deleted.", STATUS);
    } else if (ACTION == "Del+Spr+Acc") {
        for (const auto& n : selection(8, "wave spreading functions", STATUS)) delete_record("FUN.NAM", n, 8);
        // STATUS is 0 here when the selection was accepted; the results of delete_record play no
        // part in the flag.
        if (STATUS == 0) state().spreading_deleted = true;
    } else {
        illegal_callback("QVDLSP", ACTION, STATUS);
    }
}

void QVDLWS(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    if (ACTION == "Del+WaS+Upd") {
        XSPTVL("Name", STATUS);
        STATUS = 0;
    } else if (ACTION == "Del+WaS+Nam+Fil") {
        // The blank type lists every record of WST, whereas the spreading functions share FUN with
        // other kinds and need their type prefix.
        fill_or_report(list_names("WST.NAM", " ", 8), state().statistics_deleted, "No wave statistics exist,",
                       "thus none can be deleted.", STATUS);
    } else if (ACTION == "Del+WaS+Acc") {
        for (const auto& n : selection(8, "wave statistics", STATUS)) delete_record("WST.NAM", n, 8, "WSSDEN");
        if (STATUS == 0) state().statistics_deleted = true;
    } else {
        illegal_callback("QVDLWS", ACTION, STATUS);
    }
}

void QVDLSN(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    if (ACTION == "Del+SNC+Upd") {
        XSPTVL("Name", STATUS);
        STATUS = 0;
    } else if (ACTION == "Del+SNC+Acc") {
        for (const auto& n : selection(16, "SN-curves", STATUS)) {
            // The confirmation below is given per curve and only for a record that was really
            // found and deleted.
            if (!delete_record("SNC.NAM", n, 16, "SNMDSN")) continue;
            MSGPUT("SN-curve");
            MSGADD(1, trimmed(n));
            MSGADD(1, "deleted");
            MSGUSE(0);
        }
    } else {
        illegal_callback("QVDLSN", ACTION, STATUS);
    }
}

namespace envcmd {
// Puts both flags back to false, so that an empty list is reported again at its first fill.
void reset_delete_handlers() { state() = DeleteState{}; }
}  // namespace envcmd
