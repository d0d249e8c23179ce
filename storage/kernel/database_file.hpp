// storage/kernel/database_file.hpp
//
// The model database file: a direct-access file of records of 4096 little-endian
// words holding the header (code word -13579, kernel version 941101, 28 header
// words), the table of directory entries (23 words each), the directory areas and
// the directory pages. Opening and closing a database file and the kernel's file
// primitives. ARRAY arguments are 1-based: ARRAY(j) is element j-1 of the span.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Header words of a database file (RqFileHeader), 1-based.
struct RqFileHeader {
    static constexpr std::int32_t kCodeWord = 1;
    static constexpr std::int32_t kVersion = 2;
    static constexpr std::int32_t kHeaderLength = 3;
    static constexpr std::int32_t kEntryLength = 4;
    static constexpr std::int32_t kTimesOpened = 5;
    static constexpr std::int32_t kTimesClosed = 6;
    static constexpr std::int32_t kRecordLength = 7;
    static constexpr std::int32_t kMXDIR = 27;
    static constexpr std::int32_t kRecordsInUse = 28;
};

// Words of an entry of the directory table (RqDirectoryEntry), 1-based.
struct RqDirectoryEntry {
    static constexpr std::int32_t kDBDIR = 1;
    static constexpr std::int32_t kSZDDT = 2;
    static constexpr std::int32_t kMSDIR = 3;
    static constexpr std::int32_t kTitle = 4;  // 20 words
};

// Opens a database file on DBUNI: JNEW, JOLD or JSCR.
void RQDBFO(std::int32_t DBUNI, std::int32_t STAT, std::string_view FNAME, std::int32_t& MXDIR,
            std::int32_t& IERR);
// Saves or discards the directories of a database file and closes it (STAT 0-3, 5).
void RQDBFS(std::int32_t DBUNI, std::int32_t STAT, std::int32_t& IERR);
// Opens FNAME on UNIT ("NEW", "OLD", "SCRATCH"), records of RECL words.
void RQIFOP(std::int32_t UNIT, std::string_view STATUS, std::int32_t RECL, std::string_view FNAME,
            std::int32_t& IERR);
// Writes records FIRST .. FIRST+N-1 as zeros.
void RQIFA1(std::int32_t UNIT, std::int32_t RECL, std::int32_t FIRST, std::int32_t N,
            std::int32_t& IERR);
// Hands out N records at the end of the file (FLAG bit 0: pre-write them).
void RQIFAR(std::int32_t UNIT, std::int32_t N, std::int32_t FLAG, std::int32_t& FIRST,
            std::int32_t& IERR);
// Reads / writes ARRAY(WFIRST .. WLAST), ARRAY(SHIFT) being word 1 of record FIRSTREC.
void RQIFRD(std::int32_t UNIT, std::int32_t RECL, std::int32_t FIRSTREC, std::int64_t SHIFT,
            std::int64_t WFIRST, std::int64_t WLAST, std::span<std::int32_t> ARRAY, std::int32_t& IERR);
void RQIFWR(std::int32_t UNIT, std::int32_t RECL, std::int32_t FIRSTREC, std::int64_t SHIFT,
            std::int64_t WFIRST, std::int64_t WLAST, std::span<const std::int32_t> ARRAY,
            std::int32_t& IERR);
// Reads / writes NREC whole records from ARRAY(IWORD) on.
void RQIFRP(std::int32_t UNIT, std::int32_t RECL, std::int32_t FIRSTREC, std::int32_t NREC,
            std::int64_t IWORD, std::span<std::int32_t> ARRAY, std::int32_t& IERR);
void RQIFWP(std::int32_t UNIT, std::int32_t RECL, std::int32_t FIRSTREC, std::int32_t NREC,
            std::int64_t IWORD, std::span<const std::int32_t> ARRAY, std::int32_t& IERR);
// Closes UNIT, STATUS "keep" or "delete".
void RQIFCL(std::int32_t UNIT, std::int32_t RECL, std::string_view STATUS, std::int32_t& IERR);
// Date "DD-MON-YY" (9 characters) and time "HH:MM:SS".
void RQIDAT(std::span<char> TEXT);
void RQITIM(std::span<char> TEXT);

namespace storage {
// RQDBFO's status for an old file that holds no model (an empty file: the set-up of a
// model that never reached its commit point, undone).
inline constexpr std::int32_t kModelFileHoldsNoModel = -83;
// The 18-character date-time stamp "DD-MON-YY HH:MM:SS".
std::string current_stamp();
// Ends the opening of the file on the unit before its first commit point, for a file
// found unfit for its use: its directories are released unsaved, what the opening
// wrote to the file is undone from the journal, and the file is closed with its
// journal gone, as it was before it was opened. 0, or the status of the failed step
// (the journal is then kept for the next opening).
std::int32_t discard_opening(std::int32_t unit);
// Reads / writes header words 1..28 of the file on the unit.
std::int32_t read_header(std::int32_t unit, std::span<std::int32_t, 28> header);
std::int32_t write_header(std::int32_t unit, std::span<const std::int32_t, 28> header);
}  // namespace storage
