// filestore/page_cache.hpp
//
// Page buffers and page cache of the file store. Every word of an MD-file passes
// through fixed pages of NWR words, each named by its owning MD-file (its table
// index IX = 19 x file number) and the 0-based word address of its first word. A
// hashing table finds a page; a collision word (negative) sends the lookup along
// the owning file's chain of buffers. Buffers come from a free chain or are stolen
// from the oldest candidates; a page that holds changes is written back before its
// buffer is reused, at flush and at close. Long runs of whole pages that are not in
// the cache move straight between the caller's array and the file.
//
// Buffer slot (buffer index b names its third word): b-2 forward link, b-1 backward
// link, b page address, b+1 owner (-IX: page unchanged, +IX: page holds changes,
// 0: free), b+2 use stamp, b+3.. the NWR data words.
#pragma once
#include <cstdint>
#include <span>

// Sets up the buffer pool at NEXT of the work area (IERR -5 when fewer than 3 fit).
void BUOP01();
// Copies n words of the file at table index indx from the 1-based word address ip
// into dest; returns 0 or a negative status.
std::int64_t IBRD02(std::int64_t indx, std::int64_t n, std::span<std::int64_t> dest, std::int64_t ip);
// Copies n words from src into the file at table index indx from the 1-based word
// address ip; returns 0 or a negative status.
std::int64_t IBWT02(std::int64_t indx, std::int64_t n, std::span<const std::int64_t> src, std::int64_t ip);
// The buffer holding the page of the 0-based address ip (> 0), or 0; next_page then
// receives the page address of the next buffered page up to range_end (or -1).
std::int64_t IBTS02(std::int64_t indx, std::int64_t code, std::int64_t ip, std::int64_t range_end,
                    std::int64_t* next_page = nullptr);
// A free or stolen buffer for the page, entered in the hashing table and appended to
// the file's chain; buffer > 0 names the buffer to use. Negative on failure.
std::int64_t IBGT02(std::int64_t indx, std::int64_t page, std::int64_t buffer);
// Copies count 8-byte words (nothing for count <= 0).
void WMOV02(const std::int64_t* source, std::int64_t* destination, std::int64_t count);
// Writes back the changed pages of MD-file ifile and commits the file.
std::int64_t FLSH02(std::int64_t ifile);
// Checks the hashing table and the chains and prints the statistics; 0 or -2.
std::int64_t HCHK02(std::int64_t ifile);
// Counts a transfer of the current trace record and prints its trace line.
void ITRC00(std::int64_t code);

namespace filestore {
// Byte-level transfers through the cache: nbytes at the 0-based byte offset of the
// file at table index ix. 0 or a negative status.
std::int64_t cache_read(std::int64_t ix, std::int64_t byte_offset, std::int64_t nbytes, void* dst);
std::int64_t cache_write(std::int64_t ix, std::int64_t byte_offset, std::int64_t nbytes, const void* src);
// The bytes of the file at table index ix from the 0-based byte offset on, as they
// lie in the cached page that holds that offset (the page read in first when it is
// not cached): a pointer to them, with the count that the page holds from there in
// available. nullptr (and a negative status in status) when the page cannot be had.
// The pointer serves until the next transfer of the file store.
const char* cache_view(std::int64_t ix, std::int64_t byte_offset, std::int64_t& available, std::int64_t& status);
// Writes back and frees every buffer of the file (its close); 0 or a negative status.
std::int64_t release_file_buffers(std::int64_t ix);
// Writes back the changed pages of the file without freeing them.
std::int64_t write_back_file(std::int64_t ix);
// The descriptor of the direct-access unit under the file at table index ix, and
// whether no page of the file in the cache holds changes not yet written (so that
// the file's bytes on disk are its words): -1 when the unit is not an open direct
// file or a changed page is found.
std::int64_t unchanged_file_descriptor(std::int64_t ix);
// Number of buffers of the pool and of free buffers (for tests and statistics).
std::int64_t pool_buffers();
std::int64_t free_buffers();
}  // namespace filestore
