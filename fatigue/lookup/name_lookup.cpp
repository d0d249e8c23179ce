// fatigue/lookup/name_lookup.cpp
//
// TVCADR: one table of the object kinds with their key fields, the search in the
// current directory and, for the kinds that the common data may hold, in directory 1.
#include "fatigue/lookup/name_lookup.hpp"

#include <algorithm>
#include <array>

#include "response/directories/directory_bracket.hpp"
#include "services/messages/fatal_stops.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/kernel/schema.hpp"

namespace {

struct KindRow {
    std::string_view kind;
    std::string_view current_key;  // key field in the current directory; empty: not searched
    std::string_view common_key;   // key field in directory 1; empty: not searched
    std::string_view deleted;      // integer field whose value 1 marks the record deleted
};

constexpr std::array<KindRow, 6> kKinds{{
    {"MEM", "MEM.NAM", "", ""},
    {"SEC", "SEC.NAM", "SEC.NAM", "SEC.VIS"},
    {"JNT", "JNT.NAM", "", ""},
    {"MAT", "MAT.NAM", "MAT.NAM", "MAT.VIS"},
    {"TYP", "MEM.TYP", "", ""},
    {"SNC", "", "SNC.NAM", ""},
}};

// The address of the record whose character key field equals name in the current
// directory; -1 when the field does not exist, is not a character key, or no record
// holds the name.
std::int32_t find_by_key(std::string_view field, std::string_view name) {
    std::int32_t table = 0, id = 0, dyn = 0, status = 0;
    RQFNAM(field, table, id, dyn, status);
    if (status != 0 || table <= 0 || id <= 0) return -1;
    if (storage::rq_common().fld(id, RqFieldDescriptor::KDFLD) != JCKEY) return -1;
    // Compared exactly: a name longer than the key matches only when its extra
    // characters are blank.
    const std::size_t length = static_cast<std::size_t>(std::max(0, storage::rq_common().fld(id, RqFieldDescriptor::LSFLD)));
    if (name.size() > length && name.find_first_not_of(' ', length) != name.npos) return -1;
    std::int32_t pos = 0, address = -1;
    RQFNDC(table, id, name, pos, address);
    return address > 0 ? address : -1;
}

// True when the record's deleted mark (an integer field of the current directory) is 1.
bool marked_deleted(std::string_view field, std::int32_t address) {
    if (field.empty()) return false;
    std::int32_t table = 0, id = 0, dyn = 0, status = 0;
    RQFNAM(field, table, id, dyn, status);
    if (status != 0 || table <= 0 || id <= 0) return false;
    std::int32_t mark = 0;
    RQXI1(JGET, table, address, id, mark);
    return mark == 1;
}

[[noreturn]] void wrong_kind(std::string_view kind) {
    MSGPUT("Programming error. Sorry!");
    MSGPUT("Routine TVCADR with a $$$ argument.");
    MSITXT(kind);
    MSGPUT("Program deliberately crashed for traceback");
    MSGPUT("Please contact your BREXO representative");
    MSGPUT("Program execution terminated.");
    MSGUSE(0);
    SYSERR("TVCADR");
}

}  // namespace

void TVCADR(std::string_view KIND, std::string_view NAME, std::int32_t& DIRECTORY, std::int32_t& ADDRESS,
            std::int32_t& STATUS) {
    const KindRow* row = nullptr;
    for (const KindRow& r : kKinds) {
        if (r.kind == services::trim_trailing(KIND)) row = &r;
    }
    if (row == nullptr) wrong_kind(KIND);

    response::DirectoryBracket bracket;
    DIRECTORY = bracket.saved();
    STATUS = kNameFound;
    ADDRESS = row->current_key.empty() ? -1 : find_by_key(row->current_key, NAME);
    if (ADDRESS == -1) {
        if (row->common_key.empty() || bracket.switch_to(1) != 0) {
            STATUS = kNameNotFound;
            return;
        }
        ADDRESS = find_by_key(row->common_key, NAME);
        if (ADDRESS == -1) {
            STATUS = kNameNotFound;
            return;
        }
        DIRECTORY = 1;
    }
    if (marked_deleted(row->deleted, ADDRESS)) STATUS = kNameDeleted;
}
