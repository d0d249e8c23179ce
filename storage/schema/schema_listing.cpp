// storage/schema/schema_listing.cpp
//
// Listing of the declared tables of the current directory.
#include "storage/schema/schema_listing.hpp"

#include <array>
#include <cstdint>
#include <span>

#include "services/utility/text_trim.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/kernel_services.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/kernel/schema.hpp"
#include "storage/schema/table_definitions.hpp"

namespace storage {
namespace {

using TD = RqTableDescriptor;
using FD = RqFieldDescriptor;

// Renders the schema as text straight from the descriptor words in the work area. The outer loop
// goes through the table numbers, and for each declared table the inner loop follows the chain of
// field numbers from IFFLD through INFLD. Names and descriptions are unpacked from integer words,
// and a dynamic array is traced back to its declared kind before its line is written. Nothing is
// changed in the directory.
constexpr std::int32_t kCodeTable = 22;  // ICODE of a table declared by RQTAB

// Indexed by kind - JIVAR, so the order must follow the kind codes: 128 gives index 27, the last
// entry "JCARD".
constexpr std::array<std::string_view, 28> kKindNames = {
    "JIVAR", "JIARF", "JIARV", "JIARD", "JIKEY", "JIAKY", "JIAK2", "JAVAR", "JAARF", "JAARV",
    "JAARD", "JAKEY", "JAAKY", "JAAK2", "JRVAR", "JRARF", "JRARV", "JRARD", "JDVAR", "JDARF",
    "JDARV", "JDARD", "JCVAF", "JCVAV", "JCAFF", "JCAVF", "JCKEY", "JCARD"};

std::string words_text(std::int64_t first_word, std::int32_t words) {
    auto& st = rq_common();
    // Room for 18 words, the longest text asked for here (72 characters at four per word); a
    // larger count would run past the array.
    std::array<std::int32_t, 18> w{};
    for (std::int32_t k = 0; k < words; ++k) w[static_cast<std::size_t>(k)] = st.w(first_word + k);
    std::string text = unpack_text(std::span<const std::int32_t>(w.data(), static_cast<std::size_t>(words)),
                                   static_cast<std::size_t>(4 * words));
    return std::string(services::trim_trailing(text));
}

std::string size_text(std::int32_t value) { return value > 0 ? std::to_string(value) : "-"; }

// The dynamic kind of a field: from the catalogue when it holds the field, else from
// the side table of the definitions.
std::int32_t dynamic_kind(std::string_view name, std::int32_t field) {
    std::int32_t t = 0, f = 0, kdyn = -1, istat = 0;
    RQFNAM(name, t, f, kdyn, istat);
    // The catalogue is asked by name alone, so its answer counts only when it leads to this same
    // field id.
    if (istat == 0 && f == field) return kdyn;
    auto side = dynamic_kinds();
    return field >= 1 && field <= static_cast<std::int32_t>(side.size()) ? side[static_cast<std::size_t>(field - 1)]
                                                                          : -1;
}

}  // namespace

// A code outside JIVAR..JCARD comes back as its number, so an unexpected kind still shows in the
// listing.
std::string field_kind_name(std::int32_t kind) {
    if (kind >= JIVAR && kind <= JCARD) return std::string(kKindNames[static_cast<std::size_t>(kind - JIVAR)]);
    return std::to_string(kind);
}

std::string schema_listing() {
    auto& st = rq_common();
    std::string out;
    if (!st.ready || st.cw(kCCDIR) < 1) return out;
    const std::int32_t mxtab = st.area(kAreaMXTAB);
    const std::int32_t mxfld = st.area(kAreaMXFLD);
    const std::int64_t tab_base = st.cw(kOFTAB), fld_base = st.cw(kOFFLD);
    for (std::int32_t t = 1; t <= mxtab; ++t) {
        if (st.tab(t, TD::ICODE) != kCodeTable) continue;
        // Entries are 29 words apart and t starts at 1: the name of table 2 begins at tab_base +
        // 58 + 7.
        out += "table " + words_text(tab_base + 29LL * t + TD::NMTAB, 4) + " | " +
               words_text(tab_base + 29LL * t + TD::TXTAB, 18) + "\n";
        // Counts the steps along the chain, so that links running in a circle end after mxfld + 1
        // fields at the latest.
        std::int32_t guard = 0;
        for (std::int32_t f = st.tab(t, TD::IFFLD); f >= 1 && f <= mxfld && guard <= mxfld;
             f = st.fld(f, FD::INFLD), ++guard) {
            // A link to a field of another table, or to an entry without a kind, ends this table's
            // list.
            if (st.fld(f, FD::IDTBF) != t || st.fld(f, FD::KDFLD) == 0) break;
            const std::string name = words_text(fld_base + 31LL * f + FD::NMFLD, 4);
            std::int32_t kind = st.fld(f, FD::KDFLD);
            std::int32_t fixed = st.fld(f, FD::LAFLD);
            // A dynamic array is stored as a JIARF of length 6, its descriptor. A real six-integer
            // array looks the same, so the declared kind has to be looked up.
            const std::int32_t kdyn = kind == JIARF && fixed == 6 ? dynamic_kind(name, f) : -1;
            if (is_dynamic_kind(kdyn)) {
                kind = kdyn;
                // The 6 is the descriptor's length and not an array length of the schema; 0 prints
                // as "-".
                fixed = 0;
            }
            const std::int32_t block = is_key_kind(kind) ? st.fld(f, FD::LBLCK) : 0;
            out += "  " + name + " | " + field_kind_name(kind) + " | " + size_text(fixed) + " | " +
                   size_text(st.fld(f, FD::LSFLD)) + " | " + size_text(block) + " | " +
                   words_text(fld_base + 31LL * f + FD::TXFLD, 18) + "\n";
        }
    }
    return out;
}

}  // namespace storage
