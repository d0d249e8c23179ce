// storage/schema/table_definitions.hpp
//
// Tables described as data. A program's table is one constant: its name, its title
// and, per field in the stored order, the field's name, kind, fixed array length,
// character length and description. define_table declares such a table in the
// current directory: RQTAB with kind code 21 and a free table number, then RQFLD for
// every field (a key field with its own index table and a key block of 1000 entries,
// every size that does not apply to the kind JNONE) or RQFLDD for a dynamic array.
// Names are passed blank-padded to 16 characters, title and descriptions to 72. The
// field order and the texts are part of the stored format and are kept exactly.
//
// The kernel reports a refused declaration itself and counts it among the
// directory's description errors; define_table passes that on as its status, so
// that the caller can stop instead of leaving a model with a table missing.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace storage {

// One field of a table. fixed: the fixed array length (kinds ending in ARF, AFF and
// the array keys), chars: the character length (character kinds); 0 where the kind
// takes none.
struct FieldSchema {
    std::string_view name;
    std::int32_t kind;
    std::int32_t fixed;
    std::int32_t chars;
    std::string_view description;
};

// One table with its fields in the stored order.
struct TableSchema {
    std::string_view name;
    std::string_view title;
    std::span<const FieldSchema> fields;
};

// Key block size of every key field of the program's tables.
inline constexpr std::int32_t kKeyBlockSize = 1000;

// The text blank-padded (or cut) to n characters, as names, titles and field texts
// are passed to the kernel.
std::string padded_text(std::string_view text, std::size_t n);

// True for the kinds declared through RQFLDD (JIARD, JRARD, JDARD, JCARD).
bool is_dynamic_kind(std::int32_t kind);

// Declares the table and its fields in the current directory. Status 0, or the
// negated number of declarations that the kernel refused.
void define_table(const TableSchema& table, std::int32_t& status);

// Number of description errors that the kernel has counted for the current
// directory since it was opened (0 when none is current).
std::int32_t description_errors();

}  // namespace storage
