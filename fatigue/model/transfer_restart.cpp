// fatigue/model/transfer_restart.cpp
//
// The removal of what an incomplete transfer left, and the tests of a model's
// transfer that FILE OPEN and FILE TRANSFER ask.
#include "fatigue/model/transfer_restart.hpp"

#include <string>
#include <vector>

#include "fatigue/model/element_lookup.hpp"
#include "fatigue/model/model_hooks.hpp"
#include "fatigue/model/model_transfer.hpp"
#include "fatigue/model/results_directories.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/model/wave_direction_data.hpp"
#include "framecheck/selections/member_selections.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/directory_switch.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/sets/set_operations.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/variables/named_variables.hpp"

namespace {

using namespace storage;

bool superelement_recorded() {
    std::string name(16, ' ');
    HXGETC("SUPERELEMENT", name);
    const std::string_view n = services::trim_trailing(name);
    return !n.empty() && n != "$NONE";
}

// True when the file holds directory d (its entry has an area).
bool on_file(std::int32_t unit, std::int32_t d) {
    std::string title(80, ' ');
    std::int32_t dbdir = 0, szddt = 0, msdir = 0, ierr = 0;
    RQIDTE(1, unit, d, title, dbdir, szddt, msdir, ierr);
    return ierr == 0 && dbdir > 0;
}

// The table and field of a field name (table 0 when the field does not exist), and
// every record of the table.
struct TableRecords {
    std::int32_t table = 0, field = 0;
    std::vector<std::int32_t> records;
};
TableRecords records_of(std::string_view name) {
    TableRecords r;
    std::int32_t kdyn = 0, istat = 0;
    RQFNAM(name, r.table, r.field, kdyn, istat);
    if (istat != 0 || r.table <= 0) {
        r.table = 0;
        return r;
    }
    for (std::int32_t rec = JNOADR;;) {
        RQADAD(r.table, JALLNX, rec);
        if (rec <= 0) break;
        r.records.push_back(rec);
    }
    return r;
}

// Deletes the records of directory 1 that a transfer wrote: the load cases, the load
// sets, the wave directions and the superelement's data set (the common data set of
// directory 1, whose directory is 1, stays).
void delete_transfer_records() {
    for (const char* field : {"RES.IRS", "LST.NAM", "FWD.DIR", "DWD.DIR"}) {
        const TableRecords r = records_of(field);
        for (std::int32_t rec : r.records) DEDELV(r.table, rec);
    }
    const TableRecords sup = records_of("SUP.DDS");
    for (std::int32_t rec : sup.records) {
        std::int32_t dds = 0;
        RQXI1(JGET, sup.table, rec, sup.field, dds);
        if (dds != 1) DEDELV(sup.table, rec);
    }
}

}  // namespace

namespace fatigue {

bool transfer_complete() { return superelement_recorded() && stored_wave_directions() > 0; }

bool transfer_incomplete(std::int32_t unit) {
    if (unit <= 0) return false;
    if (!storage::directory_open(unit, kSuperelementDirectory) && !on_file(unit, kSuperelementDirectory)) return false;
    return !transfer_complete();
}

void discard_incomplete_transfer(std::int32_t unit, std::int32_t& status) {
    status = 0;
    std::int32_t ierr = 0;
    RSCDIR(1, ierr);
    delete_transfer_records();
    // The superelement's block: an open directory is released and its entry cleared,
    // one held only by the file loses its entry; the next transfer creates them anew.
    for (std::int32_t d = kSuperelementDirectory; d <= kLastBlockDirectory; ++d) {
        if (storage::directory_open(unit, d)) {
            RQDIRS(unit, d, 5, ierr);
        } else if (on_file(unit, d)) {
            std::string blank(80, ' ');
            std::int32_t dbdir = 0, szddt = 0, msdir = 0;
            RQIDTE(2, unit, d, blank, dbdir, szddt, msdir, ierr);
        }
        if (ierr != 0) {
            MSGPUT("Directory $$ of the model database, left by a transfer that did");
            MSIINT(d);
            MSGPUT("not complete, cannot be removed (status $$$$$$): the results file");
            MSIINT(ierr);
            MSGPUT("is not transferred.");
            MSGUSE(2);
            status = ierr;
            break;
        }
    }
    std::int32_t dir_status = 0;
    RSCDIR(1, dir_status);
    if (status != 0) return;
    HXCHTC("SUPERELEMENT", "$NONE");
    HXCHTC("LOADSET", "$NONE");
    HXCHTC("FATIGUE CHECK", "AUTO");
    // What memory kept of the removed superelement.
    auto& run = run_state();
    run.NRUNS = 0;
    run.CURREC = 0;
    run.saved_record = 0;
    run.NWDIR = 0;
    run.NFREQ = 0;
    reset_wave_direction_data();
    reset_model_summary();
    clear_element_index();
    framecheck::reset_selections();
    storage::dm_free_all_slots();
    if (model_hooks().model_replaced) model_hooks().model_replaced();
    storage::note_model_change();
    MSGPUT("The superelement left by a transfer that did not complete is removed.");
    MSGPUT(" ");
    MSGUSE(0);
}

}  // namespace fatigue
