// services/print/print_tables.hpp
//
// Print-table definitions of the print-table module (KELPAX). A table is defined once
// by name: title lines, a record of 1 to 8 lines, and on each line up to 36 fields
// with a caption, an explanatory text, a type ("I", "F", "E", "A", "DF", "DE") and a
// width. The calls come in a fixed order: PTDEFB, PTTITL..., PTCOLB, PTCOLW, PTCOLD
// (PTCOLX, PTCOLF)..., PTCOLE, PTDEFE. At most 5 tables exist at once; a sixth
// definition replaces the table after the most recently defined one.
//
// Every routine ends with a status word: 0 done, else one of the module's numbered
// messages (PTPFTX, print_table_output.hpp); a failed call leaves the definition as it was.
#pragma once
#include <cstdint>
#include <string_view>

// Begins the definition of a table (mode 1..4), or finds an existing one (existed true:
// no definition is opened).
void PTDEFB(std::string_view name, std::int32_t mode, std::int32_t& table, bool& existed,
            std::int32_t& status);
// Adds a title line.
void PTTITL(std::int32_t table, std::string_view title, std::int32_t& status);
// Opens the record (one line).
void PTCOLB(std::int32_t table, std::int32_t& status);
// Sets the number of record lines (1..8).
void PTCOLW(std::int32_t table, std::int32_t lines, std::int32_t& status);
// Defines the next field of a record line.
void PTCOLD(std::int32_t table, std::int32_t line, std::int32_t field, std::string_view caption,
            std::string_view text, std::string_view type, std::int32_t& status);
// Sets a field's width and decimals.
void PTCOLX(std::int32_t table, std::int32_t line, std::int32_t field, std::int32_t width,
            std::int32_t decimals, std::int32_t& status);
// Places a field relative to another: 1 left edges, 2 centres, 3 right edges (a field of
// another line), 4 in front of the next field, 5 behind the previous field.
void PTCOLF(std::int32_t table, std::int32_t line, std::int32_t field, std::int32_t method,
            std::int32_t ref_line, std::int32_t ref_field, std::int32_t& status);
// Closes the record and lays the fields out.
void PTCOLE(std::int32_t table, std::int32_t& status);
// Ends the definition.
void PTDEFE(std::int32_t table, std::int32_t& status);
// Deletes a table.
void PTDELN(std::string_view name, std::int32_t& status);
// Sets the table's page-change switch used by PTROWB and PTROWE (default true).
void PTCNT(std::int32_t table, bool page_change, std::int32_t& status);
