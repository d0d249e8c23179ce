// femdb/text_records.hpp
//
// Text records: the text-type data groups (type digit 4: names of nodes, elements,
// result cases and sets, one reference value) and the "TEXT" and "DATE" groups.
// PTXT73 packs name lines and text lines into one record and writes it on the
// current output file; GTXT73 reads such a record of the current result file by
// its reference values and unpacks its lines.
//
// One-reference record: word 1 length, 2 the reference value, 3 the name code
// (100 x name lines + characters a line), 4 the text code, then the lines packed
// as text pieces (lines of at most 64 characters). "TEXT"/"DATE": word 2 and 3 the
// identification, 4 the number of lines, 5 the characters a line, lines from 6.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// NAMES / TEXTS: the lines; their declared length is the size of the first line.
void PTXT73(std::string_view IDGR, std::span<const std::int32_t> IREF, std::int32_t NREF,
            std::span<const std::string> NAMES, std::int32_t NNAME, std::span<const std::string> TEXTS,
            std::int32_t NTEXT, std::int32_t& IERR);
// NAME receives the name line (blank-padded); TEXTS the text lines, each kept at
// its size (72 characters when empty); at most MAXLIN lines.
void GTXT73(std::string_view IDGR, std::span<const std::int32_t> IREF, std::int32_t NREF, std::span<char> NAME,
            std::int32_t& NNAME, std::int32_t MAXLIN, std::span<std::string> TEXTS, std::int32_t& NTEXT,
            std::int32_t& IERR);
