// fatigue/displays/result_values.cpp
//
// TVPCCR: the walk of the usage-factor table for the fatigue result display.
#include "fatigue/displays/result_values.hpp"

#include <string>

#include "drawing/picking.hpp"
#include "fatigue/commands/command_support.hpp"
#include "fatigue/engine/run_record.hpp"
#include "fatigue/engine/run_state_keeper.hpp"
#include "fatigue/engine/table_fields.hpp"
#include "framecheck/selections/member_selections.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"

namespace {

// The run name without its blanks, as the messages show it.
std::string shown_name(std::string_view name) { return std::string(services::trim_white(name)); }

void nothing_to_show(std::string_view first, std::string_view name, std::string_view what, bool displayed) {
    MSGPUT(first);
    MSGADD(1, shown_name(name));
    MSGADD(0, what);
    if (displayed) MSGADD(1, "displayed");
    MSGUSE(2);
}

// The walk of the run's records (the display's steps between switching picking on
// and building the pick structure).
void walk_results(std::string_view RUN_NAME, const fatigue_displays::ResultChoice& CHOICE, std::int32_t& STATUS);

}  // namespace

void TVPCCR(std::string_view RUN_NAME, const fatigue_displays::ResultChoice& CHOICE, std::int32_t& STATUS) {
    STATUS = 0;
    // The drawn elements and hot spots are recorded with their identifiers for picks
    // in the graphics window; the pick structure is built on every way out.
    std::int32_t ps = 0;
    KTSPIK("ON", ps);
    const bool picking = ps == 0;
    {
        // The walk reads the run it shows; the run state is as before it.
        const engine::RunStateKeeper keep;
        walk_results(RUN_NAME, CHOICE, STATUS);
    }
    if (picking) KTBPCK();
}

namespace {

void walk_results(std::string_view RUN_NAME, const fatigue_displays::ResultChoice& CHOICE, std::int32_t& STATUS) {
    fatigue_displays::begin_result_display();
    static storage::FieldHandles run{"RUN.NAM", "RUN.MEM"};
    static storage::FieldHandles use{"USE.RUN", "USE.FCP"};
    static storage::FieldHandles hot{"HOT.NME"};
    run.ensure();
    use.ensure();
    hot.ensure();
    std::int32_t hot_records = 0;
    if (hot.table() > 0) RQNREC(hot.table(), hot_records);

    // The run, by its right-adjusted name.
    const std::string key = fatigue_commands::right_adjusted(RUN_NAME, 8);
    std::int32_t at = 0, runrec = storage::JNOADR;
    if (run.table() > 0) RQFNDC(run.table(), run.field(0), key, at, runrec);
    if (runrec <= 0) {
        MSGPUT("Run name $$$$$$$ does not exist ");
        MSITXT(shown_name(key));
        MSGUSE(2);
        return;
    }
    std::int32_t use_records = 0;
    if (use.table() > 0) RQNREC(use.table(), use_records);
    if (use_records <= 0) {
        nothing_to_show("Display of results for run", key, ": Use table is empty, results can not be", true);
        STATUS = -1;
        return;
    }
    if (TVIntArrayLength(run.table(), runrec, run.field(1)) < 1) {
        nothing_to_show("Display of results for run", key, ": No elements in Run table", false);
        STATUS = -1;
        return;
    }
    // The walk visits the records in stored order (the key tree of USE.INT is neither
    // used nor changed: a display only reads).
    std::int32_t rec = storage::JNOADR;
    bool complete = true;
    for (std::int32_t counter = 1; counter <= use_records; ++counter) {
        RQADAD(use.table(), storage::JALLNX, rec);
        if (rec == storage::JNOADR || rec <= 0) break;
        if (engine::fields::get_int(use.table(), rec, use.field(0)) != runrec) continue;
        const std::string fcp = engine::fields::get_text(use.table(), rec, use.field(1), 15);
        if (services::trim_trailing(fcp) == "HOTSPOTS" && hot_records == 0) {
            nothing_to_show("Display of hotspot results for run", key, ": Hotspot table is empty, results can not be",
                            true);
            STATUS = -1;
            complete = false;
            break;
        }
        std::int32_t st = 0;
        TVDRES(counter, rec, runrec, CHOICE, st);
        if (st != 0) {
            STATUS = st;
            complete = false;
            break;
        }
    }
    if (complete) QVMSEN();
}

}  // namespace
