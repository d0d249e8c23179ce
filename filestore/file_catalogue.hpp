// filestore/file_catalogue.hpp
//
// Level 00 of the file store: the catalogue that binds a logical unit to a file on
// disk and the transfers of whole sectors between memory and a unit. A unit is a
// sequential unformatted file of the record-I/O layer or a direct-access file of
// 8-byte words through the file primitives. The unit table is 7 words of the work
// area at the caller's index INDU (the head of an MD-file table entry):
//   INDU+0 physical length in words (-1 unknown; minus the highest end while unknown)
//   INDU+1 1 = open, INDU+2 unit number, INDU+3 words per sector, INDU+4 organisation
//   (1 sequential, 2 direct), INDU+5 status of the last transfer (-1 none),
//   INDU+6 descriptor (direct) or unit number (sequential).
// Here the byte order of an existing ".BXN" file is detected: word 1 holding the
// identification "VEBL    " and word 0 above 65,535 in native order marks a file
// written in the other byte order; it becomes read-only.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Largest size of a direct file in words (2^37 - 512) and of a sequential file.
inline constexpr std::int64_t kDirectMaxWords = 137438952960LL;
inline constexpr std::int64_t kSequentialMaxWords = 1000000000LL;

// Opens unit iu on the file cname and enters it at index indu; returns 0 or a
// negative status. istat (1 NEW, 2 OLD, 3 UNKNOWN, 5 SCRATCH, 6 READ) says on
// return what was opened; iorg 1 sequential, 2 direct.
std::int64_t ICAT00(std::int64_t indu, std::int64_t nws, std::int64_t& mxphys, std::int64_t iu,
                    std::string_view cname, std::int64_t& istat, std::int64_t iorg);
// The entry used by the MD-file open: the same as ICAT00.
std::int64_t ICAW00(std::int64_t indu, std::int64_t nws, std::int64_t& mxphys, std::int64_t iu,
                    std::string_view cname, std::int64_t& istat, std::int64_t iorg);
// Opens a scratch unit with a blank name at the store's current index word: iu < 0
// a sequential file on unit -iu, iu >= 0 a direct file. On return iu is the index.
std::int64_t IOPN00(std::int64_t& iu, std::int64_t nws, std::int64_t& mxphys);
// Writes nw words of buf at word address iadr of the unit at index indu; returns the
// words written or a negative status. A write that is not a whole number of sectors
// is padded with zeros from the store's own buffer (buf is never read past nw).
std::int64_t IOUT00(std::int64_t indu, std::int64_t nw, std::span<const std::int64_t> buf,
                    std::int64_t iadr);
// Reads nw words into buf; returns the words read, -3 at the end of the data, or a
// negative status.
std::int64_t IINP00(std::int64_t indu, std::int64_t nw, std::span<std::int64_t> buf,
                    std::int64_t iadr);
// Commits a direct file; 0 for a sequential unit.
std::int64_t ICOM00(std::int64_t indu);
// Closes the unit and clears its open word.
std::int64_t ICLO00(std::int64_t indu);
// Clears the transfer status word of the unit to 0.
std::int64_t IRST00(std::int64_t indu);
// Transfers are synchronous: sets the status word to -1 and returns 0.
std::int64_t IWAT00(std::int64_t indu);
// The stored result of the last transfer (cleared); 0 when none is pending.
std::int64_t ICHK00(std::int64_t indu, std::int64_t slot = 0);
// A pending negative transfer status (cleared), else the physical length in words.
std::int64_t ISIZ00(std::int64_t indu);
// For a NEW file with a name: renames an existing file to the name + ".bak";
// 0, or -205 when the rename failed.
std::int64_t DAOP00(std::string_view cname, std::int64_t istat);

namespace filestore {
// Closes every descriptor the catalogue still holds (a fresh start-up).
void close_all_catalogued();
// The file of the last direct-access open that failed and the system's error
// number (an empty name when none failed since the last clear), so that a caller
// can name the file and folder it could not create.
struct FailedOpen {
    std::string name;
    std::int64_t error = 0;
};
const FailedOpen& last_failed_open();
void clear_failed_open();
}  // namespace filestore

namespace filestore {
// IOUT00 and IINP00 on a caller's byte buffer of nw words (any alignment).
std::int64_t unit_write_raw(std::int64_t indu, std::int64_t nw, const void* buf, std::int64_t iadr);
std::int64_t unit_read_raw(std::int64_t indu, std::int64_t nw, void* buf, std::int64_t iadr);
}  // namespace filestore
