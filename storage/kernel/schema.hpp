// storage/kernel/schema.hpp
//
// Tables and fields of the current directory: their declaration (RQTAB, RQFLD,
// RQFLDD), the checks of table, field and key ids used throughout the kernel, and
// the classification of field kinds (room in the record, alignment, key, variable).
// Descriptor words are counted from 0 here (word 1 of the layout is j = 0).
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// Words of a table descriptor (RqTableDescriptor), from 0.
struct RqTableDescriptor {
    static constexpr std::int32_t INIST = 0, ICODE = 1, ILTAB = 2, IFFLD = 3, IVFLD = 4, NOKEY = 5,
                                  IFKEY = 6, NMTAB = 7, TXTAB = 11;
};
// Words of a field descriptor (RqFieldDescriptor), from 0.
struct RqFieldDescriptor {
    static constexpr std::int32_t KDFLD = 0, IOFLD = 1, IPFLD = 2, INFLD = 3, IDTBF = 4, LAFLD = 5,
                                  LSFLD = 6, IKTAB = 7, LBLCK = 8, NMFLD = 9, TXFLD = 13;
};
// Words of a table's record control entry (RqRecordControl), from 0.
struct RqRecordControl {
    static constexpr std::int32_t NOREC = 0, IAFST = 1, IALST = 2, SZREC = 3, NDREC = 4, NAREC = 5,
                                  ISKEY = 6, NLEVL = 7, IATBL = 8, IATB2 = 9;
};

// Declares (or re-declares) a table of the current directory.
void RQTAB(std::int32_t& IDTAB, std::string_view NMTAB, std::int32_t INIST, std::string_view TITLE);
// Declares (or re-declares) a field of the table declared last.
void RQFLD(std::int32_t& IDFLD, std::string_view NMFLD, std::int32_t KDFLD, std::int32_t& IKTAB,
           std::int32_t LBLCK, std::int32_t LAFLD, std::int32_t LSFLD, std::string_view DESCR);
// Declares a dynamic-array field (a six-word descriptor) of kind KDYN.
void RQFLDD(std::int32_t& IDFLD, std::string_view NMFLD, std::int32_t KDYN, std::string_view DESCR);
// Checks a table id at LEVEL (1, 2 must exist; 3 any; 4 must be free).
void RQICTB(std::int32_t LEVEL, std::int32_t IDTAB, std::int32_t& IERR);
// Checks a field id at LEVEL.
void RQICFL(std::int32_t LEVEL, std::int32_t IDFLD, std::int32_t& IERR);
// Checks a key field for a search of kind JKIND (0 any, 1 integer, 2 text, 3 array).
void RQICKY(std::int32_t IDTAB, std::int32_t IDFLD, std::int32_t JKIND, bool LSORT, std::int32_t LKEY,
            std::int32_t& IERR);

namespace storage {

// What a field kind is and the room it takes in the fixed part of a record.
struct KindInfo {
    bool valid = false;       // 101..127
    bool key = false;
    bool dynamic = false;
    bool fixed_array = false; // needs LAFLD
    bool fixed_char = false;  // needs LSFLD
    bool variable = false;    // makes the table variable-length
    std::int32_t bytes = 0;   // room in the fixed part
    std::int32_t align = 4;
};
KindInfo kind_info(std::int32_t kind, std::int32_t lafld, std::int32_t lsfld);
bool is_key_kind(std::int32_t kind);
bool is_two_way_key(std::int32_t kind);
// Number of key words of a key field.
std::int32_t key_words(std::int32_t field);

// The dynamic-kind side table of the named-variable layer (one entry per field id).
std::span<std::int32_t, 576> dynamic_kinds();

// Compares the stored 16-character name at work-area word w with the text.
bool name_equals(std::int64_t w, std::string_view name);

}  // namespace storage
