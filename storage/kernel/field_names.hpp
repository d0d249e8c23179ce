// storage/kernel/field_names.hpp
//
// Names to ids through the directory's catalogue (table ID), what the kernel knows
// of a directory slot, and the words and lengths of a field in a record.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// Resolves a table or field name: IDTAB, IDFLD, KDYN are the three words of ID.TBL;
// ISTAT 0 found, -1 not found.
void RQFNAM(std::string_view NAME, std::int32_t& IDTAB, std::int32_t& IDFLD, std::int32_t& KDYN,
            std::int32_t& ISTAT);
// Unit, directory number and title of a directory slot.
void RQTABI(std::int32_t ISLOT, std::int32_t& UNIT, std::int32_t& IDDIR, std::span<char> TITLE);
// First and last work-area word (double units for double kinds) of the field's value.
void RQFLDA(std::int32_t IDTAB, std::int32_t IAREC, std::int32_t IDFLD, std::int32_t& IFIRST, std::int32_t& ILAST);
// Allocated and used numbers of elements and characters of the field in the record.
void RQFLDL(std::int32_t IDTAB, std::int32_t IAREC, std::int32_t IDFLD, std::int32_t& LAALC, std::int32_t& LAUSE,
            std::int32_t& LSALC, std::int32_t& LSUSE);

namespace storage {
// Ids of the catalogue table ID and its fields in the current directory (0 when the
// directory has none); cached per opening of the directory.
struct CatalogueIds {
    std::int32_t table = 0, key = 0, tbl = 0;
};
CatalogueIds catalogue_ids();
}  // namespace storage
