// filestore/md_files.hpp
//
// MD-files: the logical result files of the store, direct-access files of 8-byte
// words addressed from word 1, opened under a file number 1..NMDF. The entry of
// file n is the 19 words of the work area ending at 19 n: words 1-7 the catalogue's
// unit words, 9-10 and 12 page-cache words, 11 the transfer word, 13 the precision
// code 1000 p + k, 14 the sector (page) size (negative: direct transfers, no
// packet), 15 the size limit (negative: read-only), 16 the catalogue index, 17-18
// the chain of page buffers, 19 the end of written data.
//
// Every paged MD-file begins with a control packet of named records in 4-byte
// units: "VEBLAN" (or the open status "SCRATCH", "UNKNOWN", "EMPTY"), "FILENAME",
// "ALLOCATE" (when asked), the records of the result-file interface, and "IEND".
// Walks over the packet are bounded: a bad record head or a loop of "IEXT" links
// is an error, never an endless walk.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Opens MD-file ifile (modulo 2^30). nws: 1 the default page size, above 1 that size,
// negative direct transfers with sector size -nws; returns the size used (negative
// again for direct files). status (in and out, blank-padded): "NEW", "OLD", "ANY",
// "UNKNOWN", "RESTART", "EXTEND", "SCRATCH", "READ"; may become "EMPTY", "RESULTS"
// or "ERROR".
void MAOP02(std::int64_t ifile, std::int64_t& nws, std::int64_t ialloc, std::string_view name,
            std::span<char> status);
// Writes back and closes MD-file ifile; 0 closes every open MD-file.
void MACL02(std::int64_t ifile);
// Level-02 finish of the file being closed: its transfers and its changed pages.
void CLOS02();
// Integer-width code p, words per value granule, and integers per real k of a file.
std::int64_t MDIP02(std::int64_t ifile);
std::int64_t NWSI02(std::int64_t ifile);
std::int64_t MDPR02(std::int64_t ifile);

namespace filestore {
// Sets the MD-file level's own state afresh (the start-up).
void reset_md_files();
// True when MD-file ifile (modulo 2^30) is open: its entry holds a size limit. A
// query only: nothing is printed and the error flag is left alone.
bool md_file_open(std::int64_t ifile);
// Packet helpers: a name item (header 256 x characters + units, then 4 characters a
// unit) and raw units, written or read at unit address ipt.
void write_name_item(std::int64_t ifile, std::int64_t& ipt, std::string_view name);
void write_units(std::int64_t ifile, std::int64_t& ipt, std::span<const std::int32_t> units);
// Reads a name item; false (with IERR set) when its header is not valid.
bool read_name_item(std::int64_t ifile, std::int64_t& ipt, std::string& name);
// A 64-bit value as two units, low half first.
void put_long(std::int32_t* units, std::int64_t value);
std::int64_t get_long(const std::int32_t* units);
}  // namespace filestore
