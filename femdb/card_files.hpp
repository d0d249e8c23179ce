// femdb/card_files.hpp
//
// The cards of the formatted (BXF) and unformatted (BXU) interface files and the
// sequential reader GREC73.
//
// Formatted card: a first line with the 8-character name and four values (columns
// 9-72 in 16-column 1PE16.8 fields at precision 16, 9-104 in 1PE24.16 fields at
// precision 24), continuation lines of 8 blanks and up to four values. Control
// cards "IEND" and "FORMAT..." use F16.2 fields. Text lines of "TEXT"/"DATE" are
// written as A72, those of a text-type group as 8 blanks and the line.
// Unformatted card: one record of the name and four values (4-byte reals at
// precision 16, 8-byte at 24); the rest of a long record (type digit 0 or 1) in
// records of at most IRECSIZE values; further lines of a card of lines as records
// of a blank name and four values; text lines as records of their characters.
// Records are framed by the one shared framing of the record-I/O layer.
//
// For data groups of type digit 2 or more (other than 4) the record length is not
// on the card: the first line holds words 2-5 and the reader sets word 1 itself.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "femdb/record_words.hpp"
#include "femdb/result_files.hpp"

// Reads the next record of the current input file: on an interface file the next
// card, whatever its name (returned in DGNAME); on a direct-access result file the
// next record of data group DGNAME in pointer-table order.
void GREC73(std::span<char> DGNAME, std::int32_t& NW, std::span<Word32> BUF, std::int32_t MAXBUF,
            std::int32_t& IERR);

namespace femdb {

// Writes a pointer-table declaration card (values as given); the I/O status.
std::int32_t write_pointer_card(ResultFileSlot& slot, const std::string& name, const std::vector<double>& values);
// Writes the "FORMAT24" card and sets the file's precision to 24; the I/O status.
std::int32_t write_format24_card(ResultFileSlot& slot);

// The interface-file path of the record writer: writes min(nw, lbuf) words of data
// as a card; returns the status (0, 7304, or -7316 / -7317 on a write error).
template <typename W>
std::int32_t write_interface_record(ResultFileSlot& slot, std::string_view idgr, std::int32_t nw,
                                    std::span<const W> data, std::int32_t lbuf, std::string_view routine);
// The interface-file path of the sequential reader.
template <typename W>
std::int32_t read_interface_record(ResultFileSlot& slot, std::span<char> dgname, std::int32_t& nw, std::span<W> buf,
                                   std::int32_t maxbuf);
// Continues the card begun by the reader (GREM73's interface-file path).
template <typename W>
std::int32_t continue_interface_read(ResultFileSlot& slot, std::string_view idgr, std::int32_t& nw, std::int32_t ipos,
                                     std::span<W> rec, std::int32_t& nwr, std::int32_t irec, std::int32_t status,
                                     std::string_view routine);
// Continues the card begun by the writer (PREM73's interface-file path).
template <typename W>
std::int32_t continue_interface_write(ResultFileSlot& slot, std::string_view idgr, std::int32_t nw,
                                      std::span<const W> rec, std::int32_t& nwr, std::string_view routine);
// Text lines of a text record: a text line is written on its own line (A72) when
// wide, else as 8 blanks and the line.
std::int32_t write_text_line(ResultFileSlot& slot, std::string_view line, bool wide);

}  // namespace femdb
