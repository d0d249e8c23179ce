// filestore/buffer_area.hpp
//
// The file store's one work area of 64-bit words (BufferArea): the MD-file table,
// the save-file entries, the control-data tables, the page-buffer pool header, the
// hashing table and the page buffers all live in it, indexed from 1 to LENGT. The
// optional extended area is a second block from the heap, addressed as a
// continuation of the same index space (indexes LENGT + 1 on), so that a buffer
// index never says in which of the two blocks the buffer lies. Every access goes
// through word() / words(), which check the index against both blocks.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

// Trace record of the page transfers, filled before each ITRC00 call.
struct TransferTrace {
    std::int64_t kind = 0;       // 1..9: IBWT IBRD IERR MAWT MARD FLSH IAWT IARD ICHK
    std::int64_t indx = 0;       // MD-file table index
    std::int64_t n = 0;          // word count
    std::int64_t ip = 0;         // 0-based file address
    std::int64_t ia = 0;         // position in the caller's array
    std::int64_t buffer = 0;     // buffer index
    std::int64_t status = 0;     // status
    std::int64_t lines = 0;      // lines printed (header every 25)
    std::array<std::int64_t, 10> calls{};  // calls per sub-operation code
    std::array<std::int64_t, 10> words{};  // words per sub-operation code
};

// The work area and the state of the page-buffer pool.
struct BufferArea {
    std::vector<std::int64_t> main;   // words 0..LENGT (word 0 unused)
    std::vector<std::int64_t> ext;    // extended segment: index LENGT + 1 + j is ext[j]
    std::int64_t lengt = 0;           // length of the main segment
    std::int64_t next = 1;            // NEXT: first free word; after set-up the first buffer
    std::int64_t index_word = 0;      // unit-table index for the next IOPN00
    bool ext_requested = false;       // the extended area was asked for (first set-up)
    std::int64_t ext_first = 0;       // first buffer index of the extended area, 0 if none
    std::int64_t next_ext = 0;        // NEXT_EXT: buffers that fit the extended area
    std::int64_t ihdr = 0;            // IHDR: index of word 3 of the pool header, 0 = no pool
    std::int64_t nhash = 0;           // NHASH: size of the hashing table (prime)
    std::int64_t nbuf = 0;            // NBUF: buffers of the pool (main + extended)
    std::int64_t nbuf_main = 0;       // buffers of the main segment
    std::int64_t lngtbf = 0;          // LNGTBF = NWR + 5
    std::int64_t nwr = 0;             // page size the pool was made with
    std::int64_t iclock = 1;          // ICLOCK: the cache clock
    TransferTrace trace;              // transfer trace record
    // Index of the buffered pages by (owner, page), kept beside the hashing table so
    // that a lookup under a collision word costs one probe sequence instead of a walk
    // of the file's whole chain. Open addressing; key -1 marks a free slot.
    std::vector<std::int64_t> page_keys;
    std::vector<std::int64_t> page_buffers;
};

// The work area.
inline BufferArea& buffer_area() {
    static BufferArea area;
    return area;
}
// Sets the work area afresh: a zeroed main segment of lengt words, no extended
// segment, no pool.
void reset_buffer_area(std::int64_t lengt);

namespace filestore {

// The control-data level's current unit entry, as CDSP00 reads it.
struct ControlDataCursor {
    std::int64_t m = 0;
    std::int64_t d = 0;
};
ControlDataCursor control_data_cursor();

// True when word i lies in the main or the extended segment.
bool word_index_valid(std::int64_t i);
// Word i of the work area; an index outside both segments stops the program
// (an internal fault of the store, never a consequence of file contents).
std::int64_t& word_outside_main(std::int64_t i);
inline std::int64_t& word(std::int64_t i) {
    BufferArea& a = buffer_area();
    if (i >= 1 && i <= a.lengt) return a.main[static_cast<std::size_t>(i)];
    return word_outside_main(i);
}
// The n words from index i on, which must lie in one segment.
std::int64_t* words(std::int64_t i, std::int64_t n);

// Entry length of the MD-file table and the index of word w of entry n.
inline constexpr std::int64_t kLfte = 19;
inline std::int64_t entry_index(std::int64_t n, std::int64_t w) { return kLfte * (n - 1) + w; }
inline std::int64_t& entry_word(std::int64_t n, std::int64_t w) { return word(entry_index(n, w)); }

}  // namespace filestore
