// filestore/control_data.hpp
//
// Control-data storage of the file store: numbered CD-arrays of 64-bit words with
// 1-based positions, holding the store's bookkeeping (allocation accounts in
// CD-array 10, pointer tables of the result-file interface). The storage lives
// either wholly in the work area ("virtual memory", master-file unit negative) or in
// a few buffers of NWR words in the work area, backed by two direct-access scratch
// files (the master file and the CD-file). A CD buffer holds NWR - 4 data words
// after its header (previous, next, use stamp, first position held); the blocks of
// array IA lie one after the other on the CD-file.
//
// Every routine returns at once while the error flag IERR is negative.
#pragma once
#include <cstdint>
#include <span>

// Opens the storage for ncda arrays of block size nwr on the master-file and
// CD-file units; a negative ncda asks for a restart (made positive on return).
void CDOP00(std::int64_t& ncda, std::int64_t nwr, std::span<const std::int64_t> units);
// Word ip of CD-array ia (0 on failure, with IERR set).
std::int64_t ICDR00(std::int64_t ia, std::int64_t ip);
// Reads nw words of array ia from position ip into buf; the position after the run.
std::int64_t NCDR01(std::int64_t ia, std::int64_t ip, std::int64_t nw, std::span<std::int64_t> buf);
// Writes nw words from buf into array ia from ip; the position after the run.
std::int64_t NCDW01(std::int64_t ia, std::int64_t ip, std::int64_t nw, std::span<const std::int64_t> buf);
// Checks that the area of nw words at ip lies inside CD-array iarr (icd 1 read,
// 2 write) and returns ip; 0 with IERR -2 or -3 when it does not.
std::int64_t CDAC01(std::int64_t iarr, std::int64_t ip, std::int64_t nw, std::int64_t icd);
// Allocates nw words at the end of the allocated part of CD-array iarr and returns
// the first position; nw 0 returns the allocation pointer.
std::int64_t IACD03(std::int64_t iarr, std::int64_t nw);
// Brings the block of array ia holding position ip into a buffer; its index, or a
// negative value on failure.
std::int64_t IWRB01(std::int64_t ia, std::int64_t ip, std::int64_t k);
// val 0: returns control word idx; otherwise stores val there and returns it. The
// words (one per MD-file and save file, 1..225) start as -2.
std::int64_t CDWD01(std::int64_t val, std::int64_t idx);
// Gives back the last nw words allocated at ip of CD-array iarr (an area that ends at
// the allocation pointer); returns the new first free position.
std::int64_t RECD03(std::int64_t iarr, std::int64_t ip, std::int64_t nw);

namespace filestore {
// Number of per-file control words.
inline constexpr std::int64_t kControlWords = 225;
// Sets the control-data storage afresh (closed, control words -2).
void reset_control_data();
// Capacity of CD-array ia (0 when it does not exist).
std::int64_t cd_capacity(std::int64_t ia);
// True once CDOP00 has opened a storage that holds arrays.
bool cd_storage_open();
}  // namespace filestore
