// storage/schema/table_definitions.cpp
//
// The one generic definer of the program's tables.
#include "storage/schema/table_definitions.hpp"

#include <algorithm>
#include <string>

#include "storage/kernel/rq_common.hpp"
#include "storage/kernel/schema.hpp"

namespace storage {

// Turns a constant table description into kernel declarations: RQTAB first, then one call per
// field, since a field joins the table declared last. Texts are padded to their stored width on
// the way. Refusals are found by comparing the directory's error count before and after.
std::string padded_text(std::string_view text, std::size_t n) {
    std::string s(text.substr(0, std::min(text.size(), n)));
    s.resize(n, ' ');
    return s;
}

bool is_dynamic_kind(std::int32_t kind) {
    return kind == JIARD || kind == JRARD || kind == JDARD || kind == JCARD;
}

std::int32_t description_errors() {
    auto& st = rq_common();
    // The control words are read only when the work area has at least kUNITB words; until then the
    // count is 0.
    if (!st.ready || st.iw.size() < static_cast<std::size_t>(kUNITB)) return 0;
    const std::int32_t s = st.cw(kCCDIR);
    return s >= 1 ? st.slot(kNEDIR, s) : 0;
}

void define_table(const TableSchema& table, std::int32_t& status) {
    const std::int32_t before = description_errors();
    std::int32_t idtab = 0;
    RQTAB(idtab, padded_text(table.name, 16), JINIT, padded_text(table.title, 72));
    for (const FieldSchema& f : table.fields) {
        std::int32_t idfld = 0;
        const std::string name = padded_text(f.name, 16);
        const std::string description = padded_text(f.description, 72);
        if (is_dynamic_kind(f.kind)) {
            RQFLDD(idfld, name, f.kind, description);
            continue;
        }
        const bool key = is_key_kind(f.kind);
        // RQFLD takes this argument by reference, hence a variable for each field.
        std::int32_t iktab = key ? 0 : JNONE;
        RQFLD(idfld, name, f.kind, iktab, key ? kKeyBlockSize : JNONE, f.fixed > 0 ? f.fixed : JNONE,
              f.chars > 0 ? f.chars : JNONE, description);
    }
    // With 2 errors before and 5 after, the status is -3.
    status = before - description_errors();
}

}  // namespace storage
