// filestore/allocation_accounts.hpp
//
// File-area allocation accounts: space inside an MD-file (and inside a CD-array) is
// handed out in areas of whole words. The accounts live in CD-array 10: its header
// (position 2 the start of the MD-file accounts, position 10 the start of the table
// of CD-array allocation pointers), then ten words per MD-file F at 10 F + 1..10 F + 10:
//   1 allocation flag, 2 ISAV, 3 IPSL1 and 4 IPSL2 (a free area kept in the account),
//   5 IPL1 (first allocatable word), 6 IPL2 (limit + 1), 7 IPLU (words below it are
//   never taken from the front of a free area), 8 IPRFI (position of the file's table
//   of internal free areas), 9 the first word above the allocated part, 10 spare;
// then the tables of free areas (count, then START and END pairs, END exclusive).
// Single-precision areas (IAMS03, REMS03) are counted in half-word units and their
// addresses are unit addresses (2 w - 1 for word w); IAMI03 and REMI03 follow the
// file's integer width; IAMD03 and REMD03 count words.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// Most free areas a file's table holds (and its ALLOCATE record keeps).
inline constexpr std::int64_t kMaxFreeAreas = 64;

// Creates the accounts: mdtab holds one word per MD-file (positive: an allocation
// file), work one word per MD-file (its largest size in words).
void ALOP03(std::int64_t nwr, std::span<const std::int64_t> mdtab, std::span<const std::int64_t> work);
// Marks the accounts of a restarted store modified.
void ALRE03(std::int64_t nwr, std::span<const std::int64_t> mdtab, std::span<const std::int64_t> work);
// Allocate nw units (IAMS03), words (IAMD03) or integers (IAMI03) on file ifile
// (negative: CD-array -ifile); the address of the area, 0 on failure.
std::int64_t IAMS03(std::int64_t ifile, std::int64_t nw);
std::int64_t IAMD03(std::int64_t ifile, std::int64_t nw);
std::int64_t IAMI03(std::int64_t ifile, std::int64_t nw);
// Release an area (units, words, integers as the allocators count them).
void REMI03(std::int64_t ifile, std::int64_t ip, std::int64_t nw);
void REMS03(std::int64_t ifile, std::int64_t ip, std::int64_t nw);
void REMD03(std::int64_t ifile, std::int64_t ip, std::int64_t nw);
// Moves len from the usage counter of the file of address a to that of address b.
void ACNT03(std::int64_t a, std::int64_t b, std::int64_t len);
// Sets nw integers of MD-file ifile from ip on (MAWI02 units) to the value i.
void MDCI02(std::int64_t ifile, std::int64_t ip, std::int64_t nw, std::int64_t i);
// Prints the account of ifile.
void ACDU03(std::int64_t ifile);
// Opens ("SCRATCH", "UNKNOWN", "EMPTY") or takes over ("ALLOCATE", "RESTART") the
// account of ifile and writes or reads its ALLOCATE record at packet unit ipt.
void ALMD03(std::int64_t ifile, std::int64_t nws, std::int64_t ialloc, std::int64_t limit,
            std::string_view status, std::int64_t& ipt);
// Rewrites the ALLOCATE record of ifile at packet unit ipt from its account.
void ALWR03(std::int64_t ifile, std::int64_t& ipt);

namespace filestore {
// Words of CD-array 10 taken by the accounts of nmdf allocation files and the
// allocation pointers of ncda CD-arrays (the array's capacity is at least this).
std::int64_t account_array_words(std::int64_t nmdf, std::int64_t ncda);

// The account of ifile in memory (for the close and for tests).
struct AllocationAccount {
    std::int64_t flag = 0, isav = 0, ipsl1 = 0, ipsl2 = 0, ipl1 = 0, ipl2 = 0, iplu = 0, iprfi = 0,
                 top = 0;
    std::int64_t n = 0;                      // entries of the free-area table
    std::int64_t start[kMaxFreeAreas] = {};  // free areas: START
    std::int64_t end[kMaxFreeAreas] = {};    // and END (first word after)
};
bool read_account(std::int64_t ifile, AllocationAccount& account);
bool write_account(std::int64_t ifile, const AllocationAccount& account);
// Resets the account of a file whose packet ends before first_free (a fresh file or
// one without an ALLOCATE record), keeping its allocation flag.
void reset_account(std::int64_t ifile, std::int64_t first_free, std::int64_t limit);
// Words reserved at the start of every paged MD-file for its control packet.
std::int64_t reserved_packet_words(std::int64_t nwr);
// Units of the ALLOCATE record after its name item (the count c included).
inline constexpr std::int64_t kAllocateCount = 1 + 2 * (8 + 2 * kMaxFreeAreas);
// Sets the usage counters afresh.
void reset_allocation();
}  // namespace filestore
