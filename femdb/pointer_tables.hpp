// femdb/pointer_tables.hpp
//
// Pointer tables of the data groups on the direct-access result file. Every data
// group written by reference values owns one table of 64-bit record addresses, one
// entry per combination of reference values; its 18-word header lives in the
// HeaderTable (data_groups.hpp) and, on the file, as a stored header record in
// front of the table. PTAB73 establishes or extends a table (or, on an interface
// file, writes the pointer-table card); a table whose size is not known in advance
// is kept temporary in a scratch array and completed by PTCL73. PHED73 writes the
// stored header record; CHNK73 hands out file space for records from a pool of
// chunks.
//
// Stored header record (integer words, at header word 10): the name as a text
// piece (each 32-bit word of the piece in one integer word), L (5 compatible form,
// 7 or 9 expanded), the code (less 100 for single-precision codes 100..199), the
// table's base address, then the sizes. The table follows at word 10 + NW + L.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "femdb/result_files.hpp"

// Establishes, extends or declares the pointer table of IDGR with the maxima ITAB
// (ITAB(1) not positive: a temporary table) and the code NTAB.
void PTAB73(std::string_view IDGR, std::span<const std::int32_t> ITAB, std::int32_t NTAB,
            std::int32_t& IERR);
// Writes (or updates) the stored header record of the data group at IND.
void PHED73(std::string_view IDGR, std::int32_t IND, std::int32_t NREF, std::int32_t& IERR);
// File space for one record of NWREC single words on file IFILE from stream ICH;
// IFILE 0 closes the pool.
void CHNK73(std::string_view IDGR, std::int32_t ICH, std::int32_t IX, std::int64_t IFILE,
            std::int64_t& IADDR, std::int64_t NWREC, std::int32_t& IERR);
// Completes the temporary pointer table of IDGR on the current output file.
void PTCL73(std::string_view IDGR, std::int32_t& IERR);

namespace femdb {
// The format's own limit on a pointer table: the product of its reference values.
inline constexpr std::int64_t kMaxTableEntries = 2147300000;
// The fewest entries any table may have, whatever the size of the file it is read from.
inline constexpr std::int64_t kMinTableLimit = std::int64_t{1} << 20;
// The most entries a pointer table built from the interface file of slot s may have:
// a table is one entry per reference value, so one beyond the records the file can
// hold (a card or record takes more than 8 bytes) is a damaged reference, refused
// before any memory or file space is sized by it: max(2^20, the file's size / 8),
// so a table never takes more room than its file (8 bytes an entry) beyond 8 MiB.
// A file of no known size (a stream) has the format's limit.
std::int64_t interface_table_limit(ResultFileSlot& s);
// The longest record the interface file of slot s can hold: a value takes more than
// a byte of the file, so a length word beyond max(2^20, the file's bytes) is damage.
std::int64_t interface_record_limit(ResultFileSlot& s);
// The same for the tables of the current output: the limit of the current input when
// that is an interface file (the copy of it is being built), else the format's limit.
std::int64_t table_entry_limit();
// The table's length in entries by the header at IND.
std::int64_t table_entries(std::int64_t ind);
// Closes every temporary table of file (PTCL73); returns the last negative status or 0.
std::int32_t complete_temporary_tables(std::int64_t file);
// Sets the record-space pool afresh.
void reset_record_pool();
// The MD-file whose record space the pool holds (0 when none).
std::int64_t record_pool_file();
}  // namespace femdb
