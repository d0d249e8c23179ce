// fatigue/model/results_directories.cpp
//
// TVDIRM, TVDSRS and TVDLTD, and the shared opening of one results directory.
#include "fatigue/model/results_directories.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "fatigue/model/results_tables.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/model/wave_direction_data.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/variables/named_variables.hpp"

namespace {

using namespace storage;

// Passed to RQDIRO as the size limit of every results directory opened or created through
// open_directory.
constexpr std::int32_t kLargestDirectory = 268435456;
// Twice kMaxReferences: the frequency count is taken as half the values read, so a full list of
// 720 values gives 360 rows, the same limit as for the references.
constexpr std::int32_t kMaxOmegaValues = 720;
constexpr std::int32_t kMaxReferences = 360;

// Keeps the handles between calls. The order of the names fixes the numbers used in the reads:
// field(1) is the angle, field(2) the frequency or time-series values, field(3) the result-case
// references. A name moved here would make those reads take another field.
struct DirmState {
    storage::FieldHandles fwd{"FWD.DIR", "FWD.ANG", "FWD.OMG", "FWD.RES"};
    storage::FieldHandles dwd{"DWD.DIR", "DWD.ANG", "DWD.TIM", "DWD.RES"};
};
DirmState& dirm() {
    static DirmState s;
    return s;
}

// True when directory d of the unit is open in a slot of the work area.
bool is_open(std::int32_t unit, std::int32_t d) {
    std::string title(80, ' ');
    for (std::int32_t slot = 1; slot <= 40; ++slot) {
        std::int32_t u = 0, id = 0;
        RQTABI(slot, u, id, title);
        if (u == unit && id == d) return true;
    }
    return false;
}

// True when the file holds directory d.
bool on_file(std::int32_t unit, std::int32_t d) {
    std::string title(80, ' ');
    std::int32_t dbdir = 0, szddt = 0, msdir = 0, ierr = 0;
    RQIDTE(1, unit, d, title, dbdir, szddt, msdir, ierr);
    return ierr == 0 && dbdir > 0;
}

// Opens ("OLD") or creates one results directory with its table definer; the step
// name is the callee that failed. In creation mode a directory that the file holds
// already is opened, never defined again, so that its results stay.
template <class Define>
std::int32_t open_directory(bool old, std::int32_t d, const std::string& description, std::int32_t tables,
                            Define&& define, std::string& step) {
    const std::int32_t unit = response::database_unit();
    std::int32_t ierr = 0;
    step = "RQDIRO";
    // A directory that already has a slot is handled by RQDIRM and never reaches RQDIRO or the
    // definer.
    if (!old && is_open(unit, d)) {
        RQDIRM(unit, d, ierr);
        return ierr;
    }
    // The kernel stops the program on the opening of a directory that the file does
    // not hold: a missing directory is a failed opening the caller can answer.
    if (old && !on_file(unit, d)) return -1;
    // A creation request for a directory that the file holds but no slot has open ends up as a
    // plain opening with JOLDRW, and returns right after RQDIRO.
    const bool create = !old && !on_file(unit, d);
    std::string title = description;
    // The title is brought to exactly 80 characters: shorter text is filled with blanks, longer
    // text is cut.
    title.resize(80, ' ');
    std::int32_t mxtab = tables, mxfld = 36, msdir = kLargestDirectory;
    RQDIRO(unit, d, create ? JNEWRW : JOLDRW, 0, JCOMON, title, mxtab, mxfld, msdir, ierr);
    if (ierr != 0 || !create) return ierr;
    step = "DEDIDT";
    DEDIDT(ierr);
    if (ierr != 0) return ierr;
    // The definer writes its own name to step, so a failure in it is reported under that name and
    // not as DEDIDT.
    define(ierr, step);
    if (ierr != 0) return ierr;
    step = "RQDIRU";
    RQDIRU(unit, d, 0, " ", ierr);
    if (ierr != 0) return ierr;
    step = "DEDCID";
    DEDCID(ierr);
    return ierr;
}

// The number of records of the table of the handles (directory 1 current); 0 when
// the table is not defined.
std::int32_t records_of_table(storage::FieldHandles& h) {
    if (!h.ensure(false) || h.table() <= 0) return 0;
    std::int32_t n = 0;
    RQNREC(h.table(), n);
    return std::max(n, 0);
}

// The report of a work array that cannot be allocated; the status -6.
std::int32_t allocation_failure() {
    MSGPUT("/TVDIRM/ ERROR IN MEMORY ALLOCATION");
    MSGPUT(" ");
    MSGUSE(2);
    auto& data = fatigue::wave_direction_data();
    // Zero counts never equal the sizes of a later frequency read, which has at least one
    // direction, so that read allocates all three arrays again and does not use a partly allocated
    // set.
    data.built_directions = data.built_frequencies = 0;
    return -6;
}

// The frequency-domain directions (FWD) into the direction, frequency and
// result-case arrays; 0, 1 without directions, -6 without memory.
std::int32_t read_frequency_directions() {
    auto& st = fatigue::run_state();
    auto& data = fatigue::wave_direction_data();
    auto& h = dirm().fwd;
    const std::int32_t ndir = records_of_table(h);
    std::int32_t address = JNOADR;
    if (ndir > 0) RQADAD(h.table(), JALLNX, address);
    if (address <= 0 || ndir <= 0) return 1;
    const std::int32_t t = h.table();
    std::vector<float> omg(kMaxOmegaValues, 0.0f);
    std::int32_t n = 0;
    RQXRA1(JGET, t, address, h.field(2), omg, kMaxOmegaValues, n);
    // Only half of the stored values count as frequencies: 60 values read give 30 rows. The copy
    // further down takes values from the front of the list.
    std::int32_t nfreq = std::max(n, 0) / 2;
    // With unchanged sizes the arrays from the last read are kept and written over in place.
    if (ndir != data.built_directions || nfreq != data.built_frequencies) {
        const bool ok = data.angles.allocate({fatigue::upto(ndir)}) && data.frequencies.allocate({fatigue::upto(nfreq)}) &&
                        data.references.allocate({fatigue::upto(nfreq), fatigue::upto(ndir)});
        if (!ok) {
            return allocation_failure();
        }
        for (float& v : data.angles.values()) v = 0;
        for (float& v : data.frequencies.values()) v = 0;
        for (std::int32_t& v : data.references.values()) v = 0;
        data.built_directions = ndir;
        data.built_frequencies = nfreq;
    }
    // The row count of the allocated column is kept apart because nfreq may shrink at the first
    // direction, while the later columns are still bounded by the full column.
    const std::int32_t rows = nfreq;
    // The first pass moved the address to the first record. Without this reset the loop would
    // start at the second one and put its data in column 1.
    address = JNOADR;
    std::vector<std::int32_t> refs(kMaxReferences, 0);
    for (std::int32_t i = 1; i <= ndir; ++i) {
        RQADAD(t, JALLNX, address);
        if (address <= 0) break;
        float angle = 0;
        RQXR1(JGET, t, address, h.field(1), angle);
        data.angles(i) = angle;
        std::int32_t nref = 0;
        RQXIA1(JGET, t, address, h.field(3), refs, kMaxReferences, nref);
        // The count returned by the read is limited to the buffer, as it bounds the copy from refs
        // below.
        nref = std::clamp(nref, 0, kMaxReferences);
        // A list longer than the column keeps the column's rows only.
        for (std::int32_t k = 1; k <= std::min(nref, rows); ++k) data.references(k, i) = refs[static_cast<std::size_t>(k - 1)];
        // The first direction sets the frequencies for all of them. With 30 rows and 25 references
        // in its list, NFREQ becomes 25 and only 25 frequencies are copied.
        if (i == 1) {
            nfreq = std::min(nref, rows);
            RQXRA1(JGET, t, address, h.field(2), omg, kMaxOmegaValues, n);
            for (std::int32_t k = 1; k <= nfreq; ++k) data.frequencies(k) = omg[static_cast<std::size_t>(k - 1)];
        }
    }
    st.NWDIR = ndir;
    st.NFREQ = nfreq;
    return 0;
}

// The directions of a deterministic or time-history model (DWD) as its transfer
// leaves them in memory: the number of directions, their angles and, for a time
// history, the rows of its time series; 0, 1 without directions, -6 without memory.
std::int32_t read_deterministic_directions() {
    auto& st = fatigue::run_state();
    auto& data = fatigue::wave_direction_data();
    auto& h = dirm().dwd;
    const std::int32_t ndir = records_of_table(h);
    if (ndir <= 0) return 1;
    const std::int32_t t = h.table();
    std::string check(20, ' ');
    HXGETC("FATIGUE CHECK", check);
    // The setting is read into a 20-character buffer filled with blanks, which must be trimmed
    // before the comparison.
    const bool time_history = services::trim_trailing(check) == "TIME HISTORY";
    const bool ok = data.angles.allocate({fatigue::upto(ndir)}) &&
                    (!time_history || data.time_series.allocate({fatigue::upto(15), fatigue::upto(ndir)}));
    if (!ok) {
        return allocation_failure();
    }
    // The angles now have this table's size, so the counts are cleared to make the next frequency
    // read allocate again.
    data.built_directions = data.built_frequencies = 0;  // the frequency arrays are not in use
    for (float& v : data.angles.values()) v = 0;
    if (time_history)
        for (float& v : data.time_series.values()) v = 0;
    std::int32_t address = JNOADR;
    std::vector<float> tim(15, 0.0f);
    // The list is built by appending, so the entries of an earlier read must go first.
    data.time_history_series.clear();
    for (std::int32_t i = 1; i <= ndir; ++i) {
        RQADAD(t, JALLNX, address);
        if (address <= 0) break;
        float angle = 0;
        RQXR1(JGET, t, address, h.field(1), angle);
        data.angles(i) = angle;
        if (time_history && h.has(2)) {
            std::int32_t n = 0;
            // The buffer is shared by all directions. Clearing it keeps values of the previous
            // direction out of a record that holds fewer than 15.
            std::fill(tim.begin(), tim.end(), 0.0f);
            RQXRA1(JGET, t, address, h.field(2), tim, 15, n);
            for (std::int32_t j = 1; j <= 15; ++j) data.time_series(j, i) = tim[static_cast<std::size_t>(j - 1)];
        }
        // The result-case references of the series, from its time-step cases.
        if (time_history && h.has(3)) {
            // The fourth value of the series gives the number of time steps. It is limited to 0 to
            // 10000000 before it sizes the case list; a record without time data leaves it at 0
            // and the list empty.
            const std::int32_t steps = std::clamp(static_cast<std::int32_t>(tim[3]), 0, 10000000);
            std::vector<std::int32_t> cases(static_cast<std::size_t>(steps), 0);
            std::int32_t n = 0;
            if (steps > 0) RQXIA1(JGET, t, address, h.field(3), cases, steps, n);
            // Cuts the list to the cases really read, so that unread zeros are not passed on as
            // cases.
            cases.resize(static_cast<std::size_t>(std::clamp(n, 0, steps)));
            const std::array<std::int32_t, 2> refs = fatigue::series_references(cases);
            // Two entries are added per direction read, also for an empty case list, so direction
            // i has its pair at positions 2(i-1) and 2(i-1)+1, counted from 0.
            data.time_history_series.insert(data.time_history_series.end(), refs.begin(), refs.end());
        }
    }
    st.NWDIR = ndir;
    return 0;
}

}  // namespace

namespace fatigue {
void reset_results_directories() { dirm() = DirmState{}; }
}  // namespace fatigue

void TVDIRM(std::int32_t& STATUS) {
    STATUS = 0;
    {
        // The inner block ends the bracket before the messages below are written, so the caller's
        // directory is current again by then.
        response::DirectoryBracket bracket;
        std::int32_t ierr = 0;
        RSCDIR(1, ierr);
        if (ierr != 0) {
            STATUS = 1;
        } else {
            switch (fatigue::direction_table_in_use()) {
                case fatigue::DirectionTable::kFrequency: STATUS = read_frequency_directions(); break;
                case fatigue::DirectionTable::kDeterministic: STATUS = read_deterministic_directions(); break;
                case fatigue::DirectionTable::kNone: STATUS = 1; break;
            }
        }
    }
    // Reached for status -6 as well, in which case the allocation message has already been given.
    if (STATUS != 0) {
        MSGPUT("Reading OLD file. No Wave Data found.");
        MSGADD(1, "You may NOT perform a fatigue analysis");
        MSGUSE(1);
    }
}

namespace fatigue {

// The match is exact apart from trailing blanks.
DirectionTable direction_table_of(std::string_view check) {
    const std::string_view c = services::trim_trailing(check);
    if (c == "STOCHASTIC") return DirectionTable::kFrequency;
    if (c == "DETERMINISTIC" || c == "TIME HISTORY" || c == "SBM_DETERMINISTIC") return DirectionTable::kDeterministic;
    return DirectionTable::kNone;
}

// A check type that names a table decides alone, even if that table is empty: a stochastic model
// without FWD records still gives kFrequency, and the read then answers 1. Only the fallback looks
// at the records.
DirectionTable direction_table_in_use() {
    std::string check(20, ' ');
    HXGETC("FATIGUE CHECK", check);
    const DirectionTable kind = direction_table_of(check);
    if (kind != DirectionTable::kNone) return kind;
    // A check type that names no table (a model of an older program, or one whose
    // setting was changed by hand): the table that holds directions.
    response::DirectoryBracket bracket;
    std::int32_t ierr = 0;
    RSCDIR(1, ierr);
    if (ierr != 0) return DirectionTable::kNone;
    if (records_of_table(dirm().fwd) > 0) return DirectionTable::kFrequency;
    if (records_of_table(dirm().dwd) > 0) return DirectionTable::kDeterministic;
    return DirectionTable::kNone;
}

// The bracket is opened after the table is chosen, because direction_table_in_use changes and
// restores the current directory itself.
std::int32_t stored_wave_directions() {
    const DirectionTable kind = direction_table_in_use();
    if (kind == DirectionTable::kNone) return 0;
    response::DirectoryBracket bracket;
    std::int32_t ierr = 0;
    RSCDIR(1, ierr);
    if (ierr != 0) return 0;
    return records_of_table(kind == DirectionTable::kFrequency ? dirm().fwd : dirm().dwd);
}

}  // namespace fatigue

// The directory numbers are stored in the run state before anything is opened, and they stay there
// when an opening fails. TVDLTD reads moment_base from them, so this routine has to run first for
// the same superelement.
void TVDSRS(std::string_view MODE, std::int32_t BASE, std::int32_t& STATUS) {
    STATUS = 0;
    auto& dirs = fatigue::run_state().results_directories;
    dirs.FS1 = BASE + 1;
    dirs.FS2 = BASE + 2;
    dirs.PCS = BASE + 3;
    dirs.PDS = BASE + 4;
    dirs.MM0 = BASE + 5;
    dirs.MM1 = BASE + 6;
    dirs.MM2 = BASE + 7;
    dirs.MM4 = BASE + 8;
    dirs.STA = BASE + 9;
    // The moment directories are counted from the static-stress directory: for BASE 10 both STA
    // and moment_base are 19.
    dirs.moment_base = BASE + 9;
    // Only the first three characters count, and case matters: "OLD" followed by other text still
    // opens.
    const bool old = MODE.substr(0, std::min<std::size_t>(MODE.size(), 3)) == fatigue::kOpenMode;
    using Definer = void (*)(std::int32_t&);
    struct Entry {
        const char* description;
        Definer define;
        const char* name;
    };
    // The order must follow the numbers assigned above, since entry k goes to directory BASE + 1 +
    // k. For k = 5 and BASE 10 that is directory 16, which is MM1.
    const Entry entries[] = {{"Stress results data I", TVDFS1, "TVDFS1"},
                             {"Stress results data II", TVDFS2, "TVDFS2"},
                             {"Part Cycles of Sea states", TVDPCS, "TVDPCS"},
                             {"Part Damages of Sea states", TVDPDS, "TVDPDS"},
                             {"Spectral moments M0", TVDMM0, "TVDMM0"},
                             {"Spectral moments M1", TVDMM1, "TVDMM1"},
                             {"Spectral moments M2", TVDMM2, "TVDMM2"},
                             {"Spectral moments M4", TVDMM4, "TVDMM4"}};
    response::DirectoryBracket bracket;
    std::string step;
    for (std::int32_t k = 0; k < 8; ++k) {
        const Entry& e = entries[k];
        STATUS = open_directory(old, BASE + 1 + k, e.description, 12, [&](std::int32_t& st, std::string& s) {
            s = e.name;
            e.define(st);
        }, step);
        // The first failure ends the loop; directories handled before it are left as they are.
        if (STATUS != 0) {
            MSGPUT("An error occured during opening of RQ directories");
            MSGADD(1, "for fatigue results data. Call to ");
            MSGADD(1, step);
            MSGADD(1, "from TVDSRS. Status =");
            MSGINT(1, STATUS);
            MSGUSE(0);
            return;
        }
    }
}

void TVDLTD(std::string_view MODE, std::int32_t& STATUS) {
    STATUS = 0;
    const bool old = MODE.substr(0, std::min<std::size_t>(MODE.size(), 3)) == fatigue::kOpenMode;
    const std::int32_t b9 = fatigue::run_state().results_directories.moment_base;
    response::DirectoryBracket bracket;
    std::string step;
    std::int32_t failed = 0;
    // Captures by reference, so it prints the values at the time of the call. For that reason
    // failed is set before each opening.
    auto report = [&] {
        MSGPUT("An error occured during opening of RQ directory");
        MSGINT(1, failed);
        MSGADD(1, "for long term fatigue data. Call to ");
        MSGADD(1, step);
        MSGADD(1, "from TVDMXX. Status =");
        MSGINT(1, STATUS);
        MSGUSE(0);
    };
    failed = b9;
    STATUS = open_directory(old, b9, "Components of static stress", 30, [](std::int32_t& st, std::string& s) {
        s = "TVDSTA";
        TVDSTA(st);
    }, step);
    if (STATUS != 0) {
        report();
        return;
    }
    const auto& names = fatigue::run_state().LTCNAM;
    for (std::int32_t i = 1; i <= 10; ++i) {
        std::string name(names.view(static_cast<std::size_t>(i - 1)));
        // A component name of three blanks in the run state is replaced by the standard name of
        // the same position.
        if (name == "   ") name = fatigue::kStressComponentNames[static_cast<std::size_t>(i - 1)];
        for (std::int32_t m = 0; m < 2; ++m) {
            // Each component takes two neighbouring directories, M0 then M2. With b9 = 19,
            // component 1 has 20 and 21, and component 10 has 38 and 39.
            const std::int32_t d = b9 + 2 * i - 1 + m;
            const std::string description =
                std::string(m == 0 ? "Spectral moments M0 of component stress " : "Spectral moments M2 of component stress ") +
                name;
            // The code must come from the list of the same moment as the description, at the same
            // component position.
            const std::string_view code = m == 0 ? fatigue::kMomentM0Codes[static_cast<std::size_t>(i - 1)]
                                                 : fatigue::kMomentM2Codes[static_cast<std::size_t>(i - 1)];
            failed = d;
            // TVDMXX gets the static-stress directory b9 as well as its own number, so b9 is
            // opened before this loop.
            STATUS = open_directory(old, d, description, 30, [&](std::int32_t& st, std::string& s) {
                s = "TVDMXX";
                TVDMXX(d, b9, code, st);
            }, step);
            if (STATUS != 0) {
                report();
                return;
            }
        }
    }
}
