// storage/variables/named_variables.hpp
//
// The named-variable layer: the directory's name catalogue (table ID, through which
// RQFNAM resolves names) and dynamic arrays of integers, reals, doubles and text
// entries, kept outside their owning record as chains of records of table VAR; the
// owning field holds a six-integer descriptor (DeArrayDescriptor).
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "storage/kernel/field_access.hpp"

// The six words of a dynamic field (from 0).
struct DeArrayDescriptor {
    static constexpr std::int32_t kKind = 0, kFirst = 1, kVarTable = 2, kValueField = 3, kCount = 4, kLast = 5;
};

// Defines table ID in the current directory.
void DEDIDT(std::int32_t& ISTAT);
// Defines table VAR and clears the dynamic-kind side table.
void DEDYDT(std::int32_t& ISTAT);
// Registers the directory's tables and fields in ID (0, or -1 when a record fails).
void DEDCID(std::int32_t& ISTAT);
// Creates a record of a fixed / variable-length table and initialises its dynamic fields.
void DEVFND(std::int32_t IDTAB, std::int32_t& IAREC, std::int32_t& ISTAT);
void DEVREC(std::int32_t IDTAB, std::int32_t NVFLD, std::span<const std::int32_t> ASZFLD,
            std::span<const std::int32_t> AIDFLD, std::int32_t& IAREC, std::int32_t& ISTAT);
// Writes an empty descriptor of the kind into the field.
void DEDYIF(std::int32_t IDTAB, std::int32_t IDFLD, std::int32_t IAREC, std::int32_t KIND);
// Releases every dynamic array of the record, then deletes it.
void DEDELV(std::int32_t IDTAB, std::int32_t IAREC);
namespace storage {
// DEDELV of each of the distinct records, the records taken out of the key indexes
// together (storage::delete_records).
void delete_variable_records(std::int32_t IDTAB, std::span<const std::int32_t> records);
// The entries of a JCARD field, each at the length it is stored with (none for an
// empty field or a field of another kind).
std::vector<std::string> text_entries(std::int32_t IDTAB, std::int32_t IAREC, std::int32_t IDFLD);
}  // namespace storage
// Releases the array of one dynamic field.
void DEDYRL(std::int32_t IDTAB, std::int32_t IAREC, std::int32_t IDFLD);
// The four lengths of a field of a record, dynamic fields included.
void DEVLKP(std::int32_t IDTAB, std::int32_t IAREC, std::int32_t IDFLD, std::int32_t& LAALC, std::int32_t& LAUSE,
            std::int32_t& LSALC, std::int32_t& LSUSE);
// Address of the first field record of the table in ID, -1 when none.
void DEIDFT(std::int32_t IDTAB, std::int32_t& IAREC);
// Slices of a JRARD / JIARD field (operation JPUT, JGET, JAPP or 5 replace).
void DEDYAR(std::int32_t JOP, std::int32_t IDTAB, std::int32_t IAREC, std::int32_t IDFLD, std::int32_t IPOS,
            std::int32_t& N, std::span<float> RARRAY);
void DEDYIA(std::int32_t JOP, std::int32_t IDTAB, std::int32_t IAREC, std::int32_t IDFLD, std::int32_t IPOS,
            std::int32_t& N, std::span<std::int32_t> IARRAY);
// Entries of a JCARD field; CARRAY holds the entries of entry_length characters.
void DEDYAC(std::int32_t JOP, std::int32_t IDTAB, std::int32_t IAREC, std::int32_t IDFLD, std::int32_t IPOS,
            std::int32_t& N, storage::TextArray CARRAY);
