// services/print/print_table_output.hpp
//
// Print-table output of the print-table module (KELPAX): a defined table is opened on
// the selected destination, the fields of the current row are filled, the row is
// printed, and so on; free text lines and the closing nomenclature go into the same
// flow. Rows are laid out at fixed columns; the identification block, the titles and
// the column captions head every page of a file destination; on the
// semicolon-separated destination the fields are followed by ";" (none after the last
// one); a value that does not fit its field is shown as "*". When the user stops the
// screen printing through the page hook, output is dropped until the next PTOPEN and
// PTPEND answers true.
//
// Every routine ends with a status word unless noted: 0 done, 1..127 or -1..-9 (texts
// from PTPFTX).
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// Sets the continuation option: 0 a new table starts a new page, 1 continues on the
// current page, 2 new page now and continue later, 3 continue now and new pages later.
void PTSUNT(std::int32_t option);
// Opens a defined table on the selected destination. A destination whose page cannot
// hold the table's headings and one of its rows (status 127) or whose print file
// cannot be created (120) leaves the table closed, says why and counts in
// services::print_file_failures(); nothing is written.
void PTOPEN(std::string_view name, std::int32_t& table, std::int32_t& status);
// Prints a free text line.
void PTLINE(std::int32_t table, std::string_view text, std::int32_t& status);
// Makes room for n lines; heading mode 0 or 1 (table heading after a page change).
void PTROWT(std::int32_t table, std::int32_t n, std::int32_t mode, std::int32_t& status);
// Puts a text into an A field of the current row.
void PTPCVA(std::int32_t table, std::int32_t line, std::int32_t field, std::string_view text,
            std::int32_t& status);
// Puts an integer into an I field of the current row.
void PTPIVA(std::int32_t table, std::int32_t line, std::int32_t field, std::int32_t value,
            std::int32_t& status);
// Puts a real value into an F or E field of the current row.
void PTPRVA(std::int32_t table, std::int32_t line, std::int32_t field, float value,
            std::int32_t& status);
// Puts a text at a field's start, cut to the field (extent 1) or to the end of the
// printed line (extent 2); another extent is set to 1.
void PTPUTR(std::int32_t table, std::int32_t line, std::int32_t field, std::string_view text,
            std::int32_t& extent, std::int32_t& status);
// Prints the current row and clears it.
void PTROWB(std::int32_t table, std::int32_t& status);
// Page control between rows: 1 new page with the table heading, 0 room for the heading,
// 2 room for the heading and the heading printed; another mode is set to 1.
void PTROWE(std::int32_t table, std::int32_t& mode, std::int32_t& status);
// Prints the nomenclature: each caption with its explanatory text.
void PTNOMC(std::int32_t table, std::int32_t& status);
// True when the screen printing of the open table was stopped through the page hook.
bool PTPEND();
// The text of a status word of the module (blank-padded into text).
void PTPFTX(std::int32_t status, std::span<char> text);
