// response/directories/data_sets.cpp
//
// Table SUP and its routines.
#include "response/directories/data_sets.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/records.hpp"
#include "services/versions/version_registry.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

using namespace storage;

// The widths 16 and 72 are repeated as cut-off lengths in RSCSUP and as the 16-character name
// buffer in open_body_directories, so a changed width has to be changed there too. The routines
// find fields by name, so the order of these rows does not bind them.
constexpr FieldSchema kSupFields[] = {
    {"SUP.NAM", JCKEY, 0, 16, "Superelement name (JCKEY)"},
    {"SUP.TYP", JIKEY, 0, 0, "Superelement type (JIKEY)"},
    {"SUP.IDX", JIVAR, 0, 0, "Superelement index (JIVAR)"},
    {"SUP.TXT", JCVAF, 0, 72, "Superelement text (JCVAF) "},
    {"SUP.HIE", JIVAR, 0, 0, "Superelement hierarchy reference number (JIVAR)"},
    {"SUP.DDS", JIVAR, 0, 0, "Superelement RQ directory JIVAR"},
    {"SUP.DAT", JCVAF, 0, 72, "Superelement data (JCVAF)"},
    {"SUP.RIF", JIVAR, 0, 0, "Results Interface file number (JIVAR)"},
};
constexpr TableSchema kSupTable{"SUP", "Superelement table name is SUP", kSupFields};

// The module's build date, as the version routine gives it.
constexpr std::string_view kBuildDate = "Oct 31 2018";

// Stores a text without its trailing blanks (at least one character).
void put_trimmed(std::int32_t table, std::int32_t record, std::int32_t field, std::string_view text) {
    // The count passed to the kernel is the trimmed length: "SHIP" followed by four blanks is
    // stored with nchar 4. An empty or all-blank text becomes one blank with nchar 1, so a zero
    // length is never passed.
    const std::string_view trimmed = services::trim_trailing(text);
    std::string value = trimmed.empty() ? std::string(1, ' ') : std::string(trimmed);
    std::int32_t nchar = static_cast<std::int32_t>(value.size());
    RQXC1(JPUT, table, record, field, value, nchar);
}

// Names arrive padded to different widths, so only trailing blanks are ignored; leading blanks and
// letter case still count.
bool equals_padded(std::string_view a, std::string_view b) {
    return services::trim_trailing(a) == services::trim_trailing(b);
}

}  // namespace

namespace response {
const storage::TableSchema& sup_table() { return kSupTable; }
}  // namespace response

void RSDSUP(std::int32_t& STATUS) { define_table(kSupTable, STATUS); }

// The field lookup and the record creation both come before the first store, so a failure in
// either leaves no half-filled record. There is no search for an existing record of the same name:
// each successful call adds a new one to the current directory, which the caller must have chosen
// beforehand.
void RSCSUP(std::string_view NAME, std::int32_t TYP, std::int32_t IDX, std::string_view TEXT, std::int32_t HIE,
            std::int32_t DDS, std::string_view DATE, std::int32_t RIF, std::int32_t& STATUS) {
    // These positions index the name list of the handles below, so both must keep the same order.
    enum : std::size_t { kNam, kTyp, kIdx, kTxt, kHie, kDds, kDat, kRif };
    static FieldHandles sup{"SUP.NAM", "SUP.TYP", "SUP.IDX", "SUP.TXT",
                            "SUP.HIE", "SUP.DDS", "SUP.DAT", "SUP.RIF"};
    STATUS = 0;
    if (!sup.ensure()) {
        STATUS = -1;  // the status of the failed field lookup
        return;
    }
    const std::int32_t t = sup.table();
    std::int32_t record = JNOADR;
    RQRECN(t, record, STATUS);
    if (STATUS != 0) return;
    // Names longer than the field are cut before they are stored: of 20 characters the first 16
    // remain.
    put_trimmed(t, record, sup.field(kNam), NAME.substr(0, std::min<std::size_t>(NAME.size(), 16)));
    std::int32_t typ = TYP, idx = IDX, hie = HIE, dds = DDS, rif = RIF;
    RQXI1(JPUT, t, record, sup.field(kTyp), typ);
    RQXI1(JPUT, t, record, sup.field(kIdx), idx);
    put_trimmed(t, record, sup.field(kTxt), TEXT.substr(0, std::min<std::size_t>(TEXT.size(), 72)));
    RQXI1(JPUT, t, record, sup.field(kHie), hie);
    RQXI1(JPUT, t, record, sup.field(kDds), dds);
    put_trimmed(t, record, sup.field(kDat), DATE.substr(0, std::min<std::size_t>(DATE.size(), 72)));
    RQXI1(JPUT, t, record, sup.field(kRif), rif);
}

void RSNTYP(std::string_view FIELD, std::string_view TYPE, std::int32_t& COUNT) {
    COUNT = 0;
    // The first four characters are the table name with its dot, so "TRC.NAM" gives "TRC.TYP".
    // This relies on three-letter table names.
    const std::string type_field = std::string(FIELD.substr(0, std::min<std::size_t>(FIELD.size(), 4))) + "TYP";
    std::int32_t table = 0, key = 0, typ = 0, kdyn = 0, istat = 0;
    RQFNAM(FIELD, table, key, kdyn, istat);
    // An unknown field leaves COUNT at 0, as does a table without a type field when a non-blank
    // type is asked for.
    if (istat != 0) return;
    std::int32_t records = 0;
    RQNREC(table, records);
    const std::string_view wanted = services::trim_trailing(TYPE);
    // A blank type counts every record, also of a table without a type field (SPP).
    if (wanted.empty()) {
        COUNT = records;
        return;
    }
    std::int32_t type_table = 0;
    RQFNAM(type_field, type_table, typ, kdyn, istat);
    if (istat != 0) return;
    for (std::int32_t i = 1; i <= records; ++i) {
        std::int32_t record = JNOADR;
        // Positions run from 1 to the record count in the order of the key field; the address
        // found here is what the read below needs.
        RQADIX(table, key, JNONE, i, record);
        std::string stored(16, ' ');
        std::int32_t nchar = 16;
        RQXC1(JGET, table, record, typ, stored, nchar);
        // Only the length of the wanted text is compared, at most 16 characters: "RES-VAR"
        // compares seven and so also counts a stored "RES-VAR-GENERAL".
        if (std::string_view(stored).substr(0, std::min<std::size_t>(wanted.size(), 16)) ==
            wanted.substr(0, std::min<std::size_t>(wanted.size(), 16)))
            ++COUNT;
    }
}

// Works in place in two steps: the COMMON entry is closed up first so that it takes no part in the
// pairs, then the pairs are appended behind the remaining names. With "MULTIPLE BODY" at 1,
// COMMON, SHIP, BARGE becomes SHIP, BARGE, SHIP-BARGE, BARGE-SHIP, and N goes from 3 to 4.
void RSRCOM(std::int32_t CAPACITY, std::span<std::string> NAMES, std::int32_t& N, std::int32_t& OVERFLOW) {
    OVERFLOW = 0;
    // The smaller of the two limits bounds the appending, so a CAPACITY larger than the span
    // cannot lead to a write past its end.
    const std::int32_t room = std::min<std::int32_t>(CAPACITY, static_cast<std::int32_t>(NAMES.size()));
    std::int32_t count = std::clamp<std::int32_t>(N, 0, static_cast<std::int32_t>(NAMES.size()));
    for (std::int32_t k = 0; k < count; ++k) {
        if (!equals_padded(NAMES[static_cast<std::size_t>(k)], response::kCommonArea)) continue;
        // Shifting left keeps the order of the other names. The last entry stays behind as a copy
        // just past the new count, where the first pair may overwrite it.
        for (std::int32_t m = k; m + 1 < count; ++m)
            NAMES[static_cast<std::size_t>(m)] = NAMES[static_cast<std::size_t>(m + 1)];
        --count;
        break;
    }
    std::int32_t multiple = 0;
    HXGEIC("MULTIPLE BODY", multiple);
    // The loops below run to count while length grows, so appended pairs are never paired again.
    std::int32_t length = count;
    if (multiple == 1) {
        for (std::int32_t i = 0; i < count; ++i) {
            for (std::int32_t j = 0; j < count; ++j) {
                const std::string& a = NAMES[static_cast<std::size_t>(i)];
                const std::string& b = NAMES[static_cast<std::size_t>(j)];
                if (a == b) continue;
                // The loop goes on after the list is full so that OVERFLOW gets the full number
                // left out: three different names give six pairs, and with room for five names two
                // are stored and four counted.
                if (length >= room) {
                    ++OVERFLOW;
                    continue;
                }
                std::string& slot = NAMES[static_cast<std::size_t>(length)];
                // The slot's own size is kept, so "SHIP-BARGE" in a 16-character slot gets six
                // trailing blanks; a pair longer than the slot is cut to it.
                const std::size_t size = slot.size();
                slot = std::string(services::trim_trailing(a)) + "-" + std::string(services::trim_trailing(b));
                slot.resize(size, ' ');
                ++length;
            }
        }
    }
    N = length;
}

namespace response {

// Works in two passes: the SUP records are read completely while the root directory is current,
// and only then are the directories opened, because opening one can change the current directory.
// The bracket brings the caller's directory back on return.
std::int32_t open_body_directories() {
    static FieldHandles sup{"SUP.NAM", "SUP.TYP", "SUP.DDS"};
    DirectoryBracket bracket;
    // When the root cannot be made current or the SUP fields are not found, nothing is opened and
    // the answer is 0.
    if (bracket.switch_to(1) != 0 || !sup.ensure()) return 0;
    std::vector<std::pair<std::string, std::int32_t>> bodies;
    std::int32_t count = 0;
    RQNREC(sup.table(), count);
    for (std::int32_t i = 1; i <= count; ++i) {
        std::int32_t record = JNOADR;
        RQADIX(sup.table(), sup.field(0), JNONE, i, record);
        if (record <= 0) continue;
        std::int32_t typ = 0, dds = 0;
        RQXI1(JGET, sup.table(), record, sup.field(1), typ);
        RQXI1(JGET, sup.table(), record, sup.field(2), dds);
        // Directory 1 is the root, which is already current here, so only bodies with a directory
        // number of 2 or more are collected.
        if (typ != -1 || dds <= 1) continue;
        std::string name(16, ' ');
        std::int32_t nchar = 16;
        RQXC1(JGET, sup.table(), record, sup.field(0), name, nchar);
        bodies.emplace_back(name, dds);
    }
    std::int32_t failed = 0;
    const std::int32_t unit = database_unit();
    for (const auto& [name, dds] : bodies) {
        std::string title(80, ' ');
        // These are set afresh for each directory because RQDIRO takes them by reference; values
        // left by one opening must not enter the next.
        std::int32_t mxtab = 96, mxfld = 288, msdir = 0, status = 0;
        RQDIRO(unit, dds, JOLDRW, 0, JCOMON, title, mxtab, mxfld, msdir, status);
        if (status == 0) continue;
        // A failure is counted and reported, and the loop goes on with the remaining bodies.
        ++failed;
        MSGPUT("The directory of the data set");
        MSGADD(1, services::trim_trailing(name));
        MSGADD(1, "cannot be opened: RQDIRO status");
        MSGINT(1, status);
        MSGADD(0, ".");
        MSGUSE(2);
    }
    return failed;
}

// Does not bracket the switch: on success the body's directory is still current after the return,
// so a caller that needs its own directory back must save it first.
bool enter_current_body() {
    // Starting from blanks means that a setting which fills in nothing reads as an empty name and
    // gives false.
    std::string body(80, ' ');
    HXGETC("BODY NAME", body);
    const std::string_view name = services::trim_trailing(body);
    if (name.empty() || name == kCommonArea) return false;
    std::int32_t status = 0;
    RSBDIR(name, status);
    return status == 0;
}

}  // namespace response

void VERSION_5(std::span<char> NAME, std::span<char> SUBTITLE, std::span<char> VERSION, std::span<char> UPDATE,
               std::span<char> TEXT, std::span<char> DATE) {
    versions::answer_version("KAVENTOR", "Postprocessor for General Response Statistics", "D6.7-00", kBuildDate,
                             NAME, SUBTITLE, VERSION, UPDATE, TEXT, DATE);
}
