// response/stores/named_deletion.cpp
//
// RSDELF: the control table of each object type, its address field of data records
// and the data table, then the deletion of the data records, of the control record
// and, for response and cross spectra, the lowering of the data set's counter.
#include "response/stores/named_deletion.hpp"

#include <array>
#include <string>

#include "response/directories/directory_bracket.hpp"
#include "response/stores/store_support.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/variables/named_variables.hpp"

namespace {

using storage::FieldHandles;

// One kind of object: its control table's key field and address field, and the data
// table the addresses point into (no names where the kind has no data records).
struct Kind {
    FieldHandles control;
    FieldHandles data;
    bool has_data = true;
};

struct DeletionHandles {
    Kind long_term{FieldHandles{"LTC.NAM", "LTC.LTD"}, FieldHandles{"LTD.PAR"}};
    Kind function{FieldHandles{"FUN.NAM"}, FieldHandles{}, false};
    Kind variable{FieldHandles{"TRC.NAM", "TRC.TFD"}, FieldHandles{"TRD.FRQ"}};
    Kind point{FieldHandles{"SPP.NAM"}, FieldHandles{}, false};
    Kind workability{FieldHandles{"WAC.NAM", "WAC.WAD"}, FieldHandles{"WAD.WAM"}};
    Kind fatigue{FieldHandles{"FAC.NAM", "FAC.FAD"}, FieldHandles{"FAD.HSV"}};
};
DeletionHandles& handles() {
    static DeletionHandles h;
    return h;
}

// The kind of the type and the counter its deletion lowers; nullptr for a type that
// is none of the table's.
Kind* kind_of(std::string_view type, std::string_view& counter) {
    auto& h = handles();
    counter = {};
    if (type == "RESPONSE" || type == "SLAMMING") return &h.long_term;
    if (type == "RES-SPC-AUTO") return counter = "MAX_RE_SPEC", &h.function;
    if (type == "RES-SPC-CROSS") return counter = "MAX_CO_SPEC", &h.function;
    if (type == "SHO-TRM-RESP" || type.starts_with("WAV-SPC")) return &h.function;
    if (type.starts_with("RES-VAR")) return &h.variable;
    if (type == "SPEC-POINT") return &h.point;
    if (type == "WORK-ANALY") return &h.workability;
    if (type == "FAT-CALC") return &h.fatigue;
    return nullptr;
}

// Lowers the entry of the current directory number in the counter by one.
void lower_counter(std::string_view key) {
    std::int32_t directory = 0;
    RSGDIR(directory);
    if (directory < 1) return;
    std::array<std::int32_t, 1> value{};
    std::int32_t n = 1, more = 0;
    HXGEIA(key, 1, directory, n, value, more);
    if (n < 1) return;
    value[0] -= 1;
    std::int32_t status = 0;
    HXPUIA(key, 1, value, directory, status);
}

}  // namespace

void RSDELF(std::string_view TYPE, std::string_view NAME, std::int32_t& STATUS) {
    const std::string_view type = services::trim_trailing(TYPE);
    std::string_view counter;
    Kind* kind = kind_of(type, counter);
    if (kind == nullptr) {
        MSGPUT("RSDELF called with illegal type:");
        MSGADD(1, type);
        MSGUSE(5);
        STATUS = -1;
        return;
    }
    STATUS = 1;
    if (!kind->control.ensure()) return;
    const std::int32_t table = kind->control.table();
    const std::int32_t record = response::find_by_name(table, kind->control.field(0), NAME);
    if (record == 0) return;
    if (kind->has_data && kind->control.has(1) && kind->data.ensure()) {
        const std::int32_t field = kind->control.field(1);
        const std::int32_t count = response::stored_count(table, record, field);
        for (const std::int32_t data : response::read_integers(table, record, field, count))
            if (data > 0) DEDELV(kind->data.table(), data);
    }
    DEDELV(table, record);
    if (!counter.empty()) lower_counter(counter);
    storage::note_model_change();
    STATUS = 0;
}
