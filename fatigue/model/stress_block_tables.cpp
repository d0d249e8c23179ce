// fatigue/model/stress_block_tables.cpp
//
// Tables LTD, FLO and LC_SBM, their accessors and the long-term distribution
// dialog routines.
#include "fatigue/model/stress_block_tables.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "framecheck/frame/module_frame.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/variables/named_variables.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using namespace storage;
using services::trim_trailing;

// One record per distribution, of either kind: LTD.WBH serves the Weibull type, and the two arrays
// LTD.HCY and LTD.HHV serve the histogram type. LTD.TYP tells which applies.
constexpr FieldSchema kLtdFields[] = {
    {"LTD.NAM", JCKEY, 0, 15, "Long Term Distribution name is the key (JCKEY)"},
    {"LTD.TXT", JCVAF, 0, 72, "Long Term Distribution description (JCVAF)"},
    {"LTD.TYP", JCVAF, 0, 15, "Long Term Distribution type (JCVAF)"},
    {"LTD.WBH", JRVAR, 0, 0, "LTD Weibull shape parameter h (JRVAR)"},
    {"LTD.HCY", JRARD, 0, 0, "LTD Histogram number of cycles (JRARD)"},
    {"LTD.HHV", JRARD, 0, 0, "LTD Histogram values (JRARD)"},
};
constexpr TableSchema kLtdTable{"LTD", "Long Term Distribution TABLE name is LTD", kLtdFields};

// FLO.LTD holds the record address of a distribution, not its name, so a fatigue load depends on
// that LTD record staying where it is.
constexpr FieldSchema kFloFields[] = {
    {"FLO.NAM", JCKEY, 0, 15, "Fatigue Load Name (JCKEY)"},
    {"FLO.ACF", JRVAR, 0, 0, "Acceleration factor (JRVAR)"},
    {"FLO.LTD", JIVAR, 0, 0, "RQ Address of Long Term Distribution (JIVAR)"},
};
constexpr TableSchema kFloTable{"FLO", "Fatigue Load Table name is FLO", kFloFields};

// The array of LC_SBM.FLO has a fixed length of 6, the same as the span in TVLCSBMGet and the slot
// range that TVLCSBMAddLoad names in its message.
constexpr FieldSchema kLcsbmFields[] = {
    {"LC_SBM.NUM", JIKEY, 0, 0, "External Load Id (JIKEY)"},
    {"LC_SBM.LN0", JRVAR, 0, 0, "Logarithm_10 of number of cycles (JRVAR)"},
    {"LC_SBM.FLO", JIARF, 6, 0, "Fatigue Loads in the external load (JIARF)"},
};
constexpr TableSchema kLcsbmTable{"LC_SBM", "External Load Info for SBM", kLcsbmFields};

// These lengths repeat those of the text fields in the schemas above (15 for names and types, 72
// for the description) and must change together with them.
constexpr std::size_t kNameLength = 15;
constexpr std::size_t kTextLength = 72;
// These texts are both what is stored in LTD.TYP and what the dialog's type is compared with, so a
// change affects records already in a database.
constexpr std::string_view kWeibull = "Weibull";
constexpr std::string_view kHistogram = "Histogram";

// The enumerators are positions in the name lists of ltd(), flo() and lc() below. A field added or
// moved in one place must be added or moved in the other, or values go to the wrong field.
enum LtdField : std::size_t { kLtdNam, kLtdTxt, kLtdTyp, kLtdWbh, kLtdHcy, kLtdHhv };
enum FloField : std::size_t { kFloNam, kFloAcf, kFloLtd };
enum LcField : std::size_t { kLcNum, kLcLn0, kLcFlo };

// The handles are shared by all callers, and ensure() runs at each access before they are used, so
// routines fetch them through this function and do not keep them from one call to the next.
FieldHandles& ltd() {
    static FieldHandles h{"LTD.NAM", "LTD.TXT", "LTD.TYP", "LTD.WBH", "LTD.HCY", "LTD.HHV"};
    h.ensure();
    return h;
}
FieldHandles& flo() {
    static FieldHandles h{"FLO.NAM", "FLO.ACF", "FLO.LTD"};
    h.ensure();
    return h;
}
FieldHandles& lc() {
    static FieldHandles h{"LC_SBM.NUM", "LC_SBM.LN0", "LC_SBM.FLO"};
    h.ensure();
    return h;
}

// A table handle of 0 or less counts as an empty table, which lets callers skip their search
// without a test of their own.
std::int32_t record_count(std::int32_t table) {
    std::int32_t n = 0;
    if (table > 0) RQNREC(table, n);
    return n;
}

// Stores the text padded to the field's full length, the same form that the name searches build
// with padded_text.
void put_text(std::int32_t table, std::int32_t record, std::int32_t field, std::string_view text,
              std::size_t length) {
    std::string value = padded_text(text, length);
    std::int32_t nchar = static_cast<std::int32_t>(length);
    RQXC1(JPUT, table, record, field, value, nchar);
}

// The length of the caller's text decides how many characters are asked for. It is blanked first,
// so nothing of its former contents remains after a shorter value.
void get_text(std::int32_t table, std::int32_t record, std::int32_t field, std::span<char> text) {
    services::blank(text);
    std::int32_t nchar = static_cast<std::int32_t>(text.size());
    RQXC1(JGET, table, record, field, text, nchar);
}

// The part common to both kinds of distribution. On an existing record it replaces the description
// and the type, which is how a distribution can change from one kind to the other.
void put_header(std::int32_t record, std::string_view name, std::string_view description, std::string_view type) {
    auto& h = ltd();
    put_text(h.table(), record, h.field(kLtdNam), name, kNameLength);
    put_text(h.table(), record, h.field(kLtdTxt), description, kTextLength);
    put_text(h.table(), record, h.field(kLtdTyp), type, kNameLength);
}

// Reads one real vector of the histogram dialog; a list longer than the room is cut
// to it (the toolkit reports the cut) and still used.
std::int32_t read_points(std::string_view key, std::vector<float>& values, std::int32_t& n) {
    std::int32_t status = 0;
    XSGRVC(key, values, fatigue::kHistogramPoints, n, status);
    // Status -3 marks the cut list and is turned into success; other statuses go back to the
    // caller, which then stores nothing.
    return status == -3 ? 0 : status;
}

// Whether the dialog switched to directory 2 at its last enter.
bool& dialog_switched() {
    // Carries the outcome of TVLTDDialogEnter over to TVLTDDialogLeave, which are separate calls.
    // There is one flag, so the two must be paired and not nested.
    static bool switched = false;
    return switched;
}

}  // namespace

namespace fatigue {
const storage::TableSchema& long_term_distribution_table() { return kLtdTable; }
const storage::TableSchema& fatigue_load_table() { return kFloTable; }
const storage::TableSchema& external_load_table() { return kLcsbmTable; }
}  // namespace fatigue

void TVLTDDefine(std::int32_t& status) { define_table(kLtdTable, status); }
void TVFLODefine(std::int32_t& status) { define_table(kFloTable, status); }
void TVLCSBMDefine(std::int32_t& status) { define_table(kLcsbmTable, status); }

void TVFLOGet(std::int32_t record, std::span<char> name, float& acf, std::int32_t& ltd_record) {
    auto& h = flo();
    get_text(h.table(), record, h.field(kFloNam), name);
    RQXR1(JGET, h.table(), record, h.field(kFloAcf), acf);
    RQXI1(JGET, h.table(), record, h.field(kFloLtd), ltd_record);
}

// Adds a new record on each call without looking for one of the same name. When no record can be
// made, status is not 0 and nothing is written.
void TVFLOPut(std::string_view name, float acf, std::int32_t ltd_record, std::int32_t& record, std::int32_t& status) {
    auto& h = flo();
    record = JNOADR;
    RQRECN(h.table(), record, status);
    if (status != 0) return;
    put_text(h.table(), record, h.field(kFloNam), name, kNameLength);
    RQXR1(JPUT, h.table(), record, h.field(kFloAcf), acf);
    RQXI1(JPUT, h.table(), record, h.field(kFloLtd), ltd_record);
}

void TVLCSBMGet(std::int32_t record, std::int32_t& load_id, std::span<std::int32_t, 6> fatigue_loads,
                float& log10_cycles) {
    auto& h = lc();
    RQXI1(JGET, h.table(), record, h.field(kLcNum), load_id);
    std::int32_t n = fatigue::kFatigueLoadSlots;
    RQXIA1(JGET, h.table(), record, h.field(kLcFlo), fatigue_loads, fatigue::kFatigueLoadSlots, n);
    RQXR1(JGET, h.table(), record, h.field(kLcLn0), log10_cycles);
}

// The search is skipped for an empty table. Whatever value the search leaves when it fails, record
// is set back to JNOADR, so callers can rely on it as well as on found.
void TVLCSBMFind(std::int32_t load_id, std::int32_t& record, bool& found) {
    auto& h = lc();
    record = JNOADR;
    if (record_count(h.table()) > 0) {
        std::int32_t pos = 0;
        RQFNDI(h.table(), h.field(kLcNum), load_id, pos, record);
    }
    found = record > 0;
    if (!found) record = JNOADR;
}

// Finds or creates the record of the external load, then sets one of its six fatigue loads and
// leaves the other five as they are.
void TVLCSBMAddLoad(std::int32_t load_id, std::int32_t fatigue_load, std::int32_t slot, float log10_cycles,
                    std::int32_t& status) {
    status = 0;
    // Checked before the table is touched, so a refused slot neither creates a record nor changes
    // one. The two MSIINT calls follow the order of the fields in the text: slot, then load.
    if (slot < 1 || slot > fatigue::kFatigueLoadSlots) {
        MSGPUT("Fatigue load slot $$$$$$ of external load $$$$$$$$ is outside 1 to 6.");
        MSIINT(slot);
        MSIINT(load_id);
        MSGPUT("The fatigue load is not assigned.");
        MSGUSE(2);
        status = 1;
        return;
    }
    auto& h = lc();
    const std::int32_t t = h.table();
    std::int32_t record = JNOADR;
    bool found = false;
    TVLCSBMFind(load_id, record, found);
    if (!found) {
        RQRECN(t, record, status);
        if (status != 0) return;
    }
    std::int32_t id = load_id;
    float cycles = log10_cycles;
    RQXI1(JPUT, t, record, h.field(kLcNum), id);
    // Written on every call, so the cycles given with the last fatigue load hold for the whole
    // external load.
    RQXR1(JPUT, t, record, h.field(kLcLn0), cycles);
    std::array<std::int32_t, 6> loads{};
    std::int32_t n = fatigue::kFatigueLoadSlots;
    // The field is written as a whole array, so the present loads are read first. For slot 3 only
    // loads[2] is replaced; writing without this read would wipe the other slots.
    RQXIA1(JGET, t, record, h.field(kLcFlo), loads, fatigue::kFatigueLoadSlots, n);
    loads[static_cast<std::size_t>(slot - 1)] = fatigue_load;
    // The read may have changed n to the number of values it got, so it is set back to 6 for the
    // write.
    n = fatigue::kFatigueLoadSlots;
    RQXIA1(JPUT, t, record, h.field(kLcFlo), loads, fatigue::kFatigueLoadSlots, n);
}

// Searches by the padded name and otherwise obtains a record from DEVFND. That record has no name
// yet: the caller has to go on with TVLTDPutWeibull or TVLTDPutHistogram, which write the key.
void TVLTDFindOrCreate(std::string_view name, std::int32_t& record, std::int32_t& status) {
    auto& h = ltd();
    status = 0;
    record = JNOADR;
    if (record_count(h.table()) > 0) {
        std::int32_t pos = 0;
        RQFNDC(h.table(), h.field(kLtdNam), padded_text(name, kNameLength), pos, record);
    }
    if (record > 0) return;
    DEVFND(h.table(), record, status);
}

void TVLTDGetHeader(std::int32_t record, std::span<char> name, std::span<char> type) {
    auto& h = ltd();
    get_text(h.table(), record, h.field(kLtdNam), name);
    get_text(h.table(), record, h.field(kLtdTyp), type);
}

// Writes the header and the shape parameter only; histogram arrays the record may hold from before
// are not touched.
void TVLTDPutWeibull(std::int32_t record, std::string_view name, std::string_view description, float h_value) {
    put_header(record, name, description, kWeibull);
    auto& h = ltd();
    RQXR1(JPUT, h.table(), record, h.field(kLtdWbh), h_value);
}

void TVLTDPutHistogram(std::int32_t record, std::string_view name, std::string_view description,
                       std::int32_t count, std::span<const float> cycles, std::span<const float> values) {
    put_header(record, name, description, kHistogram);
    auto& h = ltd();
    // Limits the count to what both spans hold and to 0 at least: a count of 10 with 8 cycles and
    // 6 values stores 6 pairs.
    const std::int32_t n = std::clamp<std::int32_t>(
        count, 0, static_cast<std::int32_t>(std::min(cycles.size(), values.size())));
    std::vector<float> c(cycles.begin(), cycles.begin() + n), v(values.begin(), values.begin() + n);
    std::int32_t nc = n, nv = n;
    // Both arrays are written with the same length, so that entry i of the cycles belongs to entry
    // i of the values. Each call gets its own counter, so one cannot alter the other's length.
    DEDYAR(JPUT, h.table(), record, h.field(kLtdHcy), 1, nc, c);
    DEDYAR(JPUT, h.table(), record, h.field(kLtdHhv), 1, nv, v);
}

void TVLTDCount(std::int32_t& count) { count = record_count(ltd().table()); }

// Fills the names in the order of the index on LTD.NAM. Each text keeps the length the caller gave
// it, so the texts must be sized beforehand; entries beyond the number of records stay unchanged.
void TVLTDNames(std::int32_t count, std::span<std::string> names) {
    auto& h = ltd();
    const std::int32_t n = std::min<std::int32_t>({count, record_count(h.table()), static_cast<std::int32_t>(names.size())});
    for (std::int32_t i = 1; i <= n; ++i) {
        std::int32_t record = JNOADR;
        RQADIX(h.table(), h.field(kLtdNam), JNONE, i, record);
        std::string& entry = names[static_cast<std::size_t>(i - 1)];
        get_text(h.table(), record, h.field(kLtdNam), entry);
    }
}

// Looks only for an existing distribution and never creates one; record is JNOADR when there is
// none. It walks the name index and compares all 15 characters, so upper and lower case count as
// different.
void TVLTDFind(std::string_view name, std::int32_t& record) {
    auto& h = ltd();
    record = JNOADR;
    const std::string wanted = padded_text(name, kNameLength);
    const std::int32_t n = record_count(h.table());
    for (std::int32_t i = 1; i <= n; ++i) {
        std::int32_t r = JNOADR;
        RQADIX(h.table(), h.field(kLtdNam), JNONE, i, r);
        std::string stored(kNameLength, ' ');
        get_text(h.table(), r, h.field(kLtdNam), stored);
        if (stored == wanted) {
            record = r;
            return;
        }
    }
}

// Every dialog value is read before a record is looked up or made, so a failed read returns its
// status with the table unchanged. A name that exists already has its record overwritten.
void TVLTDCreateFromDialog(std::int32_t& status) {
    std::string name(kNameLength, ' '), description(kTextLength, ' '), type(kNameLength, ' ');
    XSGTXT("DstName", name, status);
    if (status != 0) return;
    XSGTXT("DstDescr", description, status);
    if (status != 0) return;
    XSGTXT("DstType", type, status);
    if (status != 0) return;
    // The dialog text comes blank-padded to 15 characters, so its trailing blanks must go before
    // it can equal one of the two type names.
    const std::string_view kind = trim_trailing(type);
    std::int32_t record = JNOADR;
    if (kind == kWeibull) {
        float h = 0.0f;
        XSGREA("WeibH", h, status);
        if (status != 0) return;
        TVLTDFindOrCreate(name, record, status);
        if (status != 0) return;
        TVLTDPutWeibull(record, name, description, h);
    } else if (kind == kHistogram) {
        std::vector<float> cycles(fatigue::kHistogramPoints, 0.0f), values(fatigue::kHistogramPoints, 0.0f);
        std::int32_t ncycles = 0, nvalues = 0;
        status = read_points("Xhist", cycles, ncycles);
        if (status != 0) return;
        status = read_points("Yhist", values, nvalues);
        if (status != 0) return;
        // The histogram is stored as pairs, so the shorter list decides: 12 numbers of cycles and
        // 10 values store 10 pairs, with a warning and not a refusal.
        const std::int32_t count = std::min(ncycles, nvalues);
        if (ncycles != nvalues) {
            MSGPUT("Long term distribution $$$$$$$$$$$$$$$: the histogram has");
            MSITXT(trim_trailing(name));
            MSGPUT("$$$$$$ numbers of cycles and $$$$$$ values; the first $$$$$$ pairs are stored.");
            MSIINT(ncycles);
            MSIINT(nvalues);
            MSIINT(count);
            MSGUSE(1);
        }
        TVLTDFindOrCreate(name, record, status);
        if (status != 0) return;
        TVLTDPutHistogram(record, name, description, count, cycles, values);
    }
    // Reached only when no step above has failed; its own status becomes the result of the
    // routine.
    XSPINT("LngTrmDst", 1, status);
}

// Hands back the directory that was current, which the caller must keep and pass to
// TVLTDDialogLeave. A nonzero status from QVCHSE returns before directory is set.
void TVLTDDialogEnter(std::int32_t& directory, std::int32_t& status) {
    QVCHSE(status);
    if (status != 0) return;
    RSGDIR(directory);
    // Cleared before the early return, so that a dialog opened while already in directory 2 does
    // not lead to a switch when it closes.
    dialog_switched() = false;
    if (directory == 2) return;
    std::int32_t switch_status = 0;
    RSCDIR(2, switch_status);
    if (switch_status != 0) {
        status = 1;
        return;
    }
    // Set only after the switch succeeded; after a failed one there is nothing for
    // TVLTDDialogLeave to take back.
    dialog_switched() = true;
}

void TVLTDDialogLeave(std::int32_t directory, std::int32_t& status) {
    status = 0;
    if (!dialog_switched()) return;
    // Cleared before the switch back is tried, so a second call does nothing, even when this
    // switch fails and gives status 1.
    dialog_switched() = false;
    std::int32_t switch_status = 0;
    RSCDIR(directory, switch_status);
    if (switch_status != 0) status = 1;
}

void TVSBMWeibullShape(float& value) { HXGERC("WEIBULL SHAPE PA", value); }
void TVSBMWeibullCycles(float& value) { HXGERC("WEIBULL NUM CYCLE", value); }

// Kind 1 uses only the action, kind 2 neither text, kind 3 both. Kinds 1 and 2 are issued with
// severity 2 and kind 3 with severity 5; any other kind prints nothing.
void TVCallbackWarning(std::int32_t kind, std::string_view action, std::string_view routine) {
    switch (kind) {
        case 1:
            MSGPUT("WARNING - This functionality is not implemented");
            MSGPUT("ACTION=" + std::string(trim_trailing(action)));
            MSGUSE(2);
            break;
        case 2:
            MSGPUT("WARNING - The database containing the BXN file");
            MSGPUT("data has not been opened. Use commands FILE ");
            MSGPUT("OPEN and FILE TRANSFER to read .BXN file.");
            MSGUSE(2);
            break;
        case 3:
            MSGPUT("Callback to S/R " + std::string(trim_trailing(routine)) + " is illegal. Action code:");
            MSGPUT(trim_trailing(action));
            MSGUSE(5);
            break;
        default: break;
    }
}
