// environment/library/name_lists.cpp
//
// QVFLNA.
#include "environment/library/name_lists.hpp"

#include <algorithm>

#include "environment/library/sorting_and_waves.hpp"
#include "femdb/growable_vectors.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"

namespace {

using namespace storage;

// Lists the names in a key field by walking the table's records by key index and copying each
// accepted key into the caller's array or the shared list. The type test comes before the count is
// raised, so rejected records leave no gaps. next_entry chooses the destination and grows the
// shared list; when it returns null, the walk reports the full list and stops. One combination of
// field and type is sorted at the end.
void report_full(std::string_view field, std::int32_t ntxt, std::int32_t mtxt) {
    MSGPUT("Number of names in field $$$$$$$ is greater");
    MSITXT(field);
    MSGPUT("than declared array in the application");
    MSGPUT("S/R QVFLNA: NTXT= $$$$$ , MTXT= $$$$$ ");
    MSIINT(ntxt);
    MSIINT(mtxt);
    MSGUSE(2);
}

// The entry that the next name goes into; nullptr when the list is full.
std::string* next_entry(std::span<std::string> names, std::int32_t mtxt, std::int32_t ntxt, bool shared) {
    if (!shared) {
        // The smaller limit holds: MTXT 50 with a span of 40 strings leaves room for 40. ntxt
        // counts from 1, hence the index ntxt - 1.
        const std::int32_t room = std::min<std::int32_t>(mtxt, static_cast<std::int32_t>(names.size()));
        return ntxt <= room ? &names[static_cast<std::size_t>(ntxt - 1)] : nullptr;
    }
    if (VECTOR064CHARACTER::VECLEN() < ntxt) {
        std::int64_t ierr = 0;
        VECTOR064CHARACTER::VECGRW(ntxt, ierr);
        // The length is checked again, so a growth that reports no error but falls short also
        // counts as full. data() is fetched only after growing.
        if (ierr != 0 || VECTOR064CHARACTER::VECLEN() < ntxt) return nullptr;
    }
    return &VECTOR064CHARACTER::data()[static_cast<std::size_t>(ntxt - 1)];
}

}  // namespace

void QVFLNA(std::string_view FLD, std::string_view TYPE, std::int32_t MTXT, std::int32_t& NTXT,
            std::span<std::string> NAMES, std::int32_t MODE) {
    NTXT = 0;
    const bool shared = (MODE & 1) != 0;
    std::int32_t table = 0, key = 0, kdyn = 0, istat = 0;
    RQFNAM(FLD, table, key, kdyn, istat);
    if (istat != 0 || table < 1 || key < 1) {
        MSGPUT("Names in field $$$$$$$ do not exist!");
        MSITXT(FLD);
        MSGUSE(2);
        return;
    }
    const std::string_view type = services::trim_trailing(TYPE);
    std::int32_t typ = 0;
    if (!type.empty()) {
        // The first four characters include the dot, so "FUN.NAM" gives "FUN.TYP". This relies on
        // table names of three letters.
        const std::string type_field = std::string(FLD.substr(0, std::min<std::size_t>(FLD.size(), 4))) + "TYP";
        std::int32_t type_table = 0;
        RQFNAM(type_field, type_table, typ, kdyn, istat);
        if (istat != 0 || typ < 1) return;  // no type to compare: nothing qualifies
    }
    std::int32_t records = 0;
    RQNREC(table, records);
    for (std::int32_t i = 1; i <= records; ++i) {
        std::int32_t record = JNOADR;
        RQADIX(table, key, JNONE, i, record);
        if (!type.empty()) {
            std::string stored(72, ' ');
            std::int32_t nchar = 72;
            RQXC1(JGET, table, record, typ, stored, nchar);
            // Only the leading characters are compared: "WAV" accepts a stored "WAV-SPC".
            if (std::string_view(stored).substr(0, type.size()) != type) continue;
        }
        ++NTXT;
        // NTXT is already raised, as next_entry expects the 1-based place. With 50 places the 51st
        // name is reported as NTXT 51, then the count returns to 50.
        std::string* entry = next_entry(NAMES, MTXT, NTXT, shared);
        if (entry == nullptr) {
            report_full(FLD, NTXT, MTXT);
            --NTXT;
            break;
        }
        // Blanking keeps the string's size, which sets how many characters are requested, and
        // removes text left from an earlier use.
        std::fill(entry->begin(), entry->end(), ' ');
        std::int32_t nchar = static_cast<std::int32_t>(entry->size());
        RQXC1(JGET, table, record, key, *entry, nchar);
    }
    if (services::trim_trailing(FLD) == "FUN.NAM" && type == "WAV-SPC" && NTXT > 1) {
        // The span is taken after the walk, when the shared list has finished growing, and cut to
        // NTXT so that older entries behind the new names are not sorted in.
        std::span<std::string> listed = shared ? VECTOR064CHARACTER::data() : NAMES;
        QVSRTN(NTXT, listed.first(static_cast<std::size_t>(NTXT)));
    }
}
