// fatigue/commands/run_deletion.cpp
//
// TVDRUN. A failed run may have left nothing but its element set (the run record is
// written by the executor), so the set is looked for also when no run record exists.
#include "fatigue/commands/run_deletion.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "fatigue/engine/results_storage.hpp"
#include "fatigue/model/run_state.hpp"
#include "framecheck/frame/module_frame.hpp"
#include "framecheck/services/run_record_fetch.hpp"
#include "response/directories/directory_bracket.hpp"
#include "storage/kernel/commit_points.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/record_sort.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/sets/set_operations.hpp"
#include "storage/sets/set_tables.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/variables/named_variables.hpp"

namespace {

std::int32_t field_of(std::string_view name, std::int32_t& table) {
    std::int32_t f = 0, k = 0, st = 0;
    RQFNAM(name, table, f, k, st);
    return st == 0 ? f : 0;
}

// Deletes the element set of that name (8 characters), when there is one.
void delete_element_set(const std::string& name) {
    std::int32_t st = 0, t = 0;
    const std::int32_t fnam = field_of("SET.NAM", t);
    if (fnam <= 0 || t <= 0) return;
    std::int32_t rec = storage::JNOADR;
    RQADAD(t, storage::JALLNX, rec);
    while (rec > 0) {
        std::string s(8, ' ');
        std::int32_t n = 8;
        RQXC1(storage::JGET, t, rec, fnam, s, n);
        if (s == name) {
            std::int32_t set = rec;
            DMCLEA(set);
            DEDELV(t, rec);
            return;
        }
        RQADAD(t, storage::JALLNX, rec);
    }
    (void)st;
}

}  // namespace

void TVDRUN(std::string_view NAME, std::int32_t& STATUS) {
    STATUS = 0;
    response::DirectoryBracket bracket;
    if ((STATUS = bracket.switch_to(2)) != 0) return;
    QVCHSE(STATUS);
    if (STATUS != 0) return;
    std::string name(NAME.substr(0, std::min<std::size_t>(8, NAME.size())));
    name.resize(8, ' ');
    std::int32_t rt = 0;
    const std::int32_t fnam = field_of("RUN.NAM", rt);
    if (fnam <= 0) return;
    std::string nam = name, txt(72, ' '), cod(20, ' '), typ(16, ' '), lsn(16, ' ');
    float str = 0.0f;
    std::int32_t rec = -1;
    QVRUNR("GET", nam, txt, cod, typ, lsn, str, rec);
    if (rec <= 0) {
        // A run that failed before its record was written leaves only its element set.
        delete_element_set(name);
        storage::note_model_change();
        return;
    }
    if (typ.substr(0, 7) != "FATIGUE") return;
    // One unit of work of many changed pages: their writes wait and are journalled
    // together (see storage::OverwriteBatch), so that the syncs do not grow with the run.
    storage::OverwriteBatch overwrites;
    // The run's usage rows.
    std::int32_t ut = 0;
    const std::int32_t frun = field_of("USE.RUN", ut);
    if (frun > 0 && ut > 0) {
        std::vector<std::int32_t> doomed;
        std::int32_t r = storage::JNOADR;
        RQADAD(ut, storage::JALLNX, r);
        while (r > 0) {
            std::int32_t v = 0;
            RQXI1(storage::JGET, ut, r, frun, v);
            if (v == rec) doomed.push_back(r);
            RQADAD(ut, storage::JALLNX, r);
        }
        storage::delete_records(ut, doomed);
    }
    {
        // The results of the run in the results directories, whether its saved state
        // says it saved them or not (a run that stopped before saving its state has not
        // marked them yet): found by their key, they cost nothing when there are none.
        std::int32_t dst = 0;
        engine::TVDeleteRunResults(rec, dst);
    }
    bracket.switch_to(2);
    delete_element_set(name);
    DEDELV(rt, rec);
    std::int32_t nrun = 0;
    RQNREC(rt, nrun);
    fatigue::RunStateCommon& s = fatigue::run_state();
    s.NRUNS = nrun;
    std::string current(8, ' ');
    HXGETC("RUN NAME", current);
    if (nrun == 0) {
        HXCHTC("RUN NAME", "        ");
        s.RUNNAM.assign("        ");
        s.CURREC = 0;
    } else {
        std::int32_t last = storage::JNOADR;
        RQADAD(rt, storage::JALLPV, last);
        std::string lname(8, ' ');
        std::int32_t n8 = 8;
        if (last > 0) RQXC1(storage::JGET, rt, last, fnam, lname, n8);
        if (current == name || s.CURREC == rec) {
            s.CURREC = last;
            s.RUNNAM.assign(lname);
            HXCHTC("RUN NAME", lname);
        }
    }
    storage::note_model_change();
}
