// fatigue/engine/record_estimate.hpp
//
// TVDSPA: the placement of one results record, and of the key-index blocks that
// follow it, in the pages of a results directory, as the data-storage layer places
// them: records padded to an even size and records above one page to whole pages,
// a record that would cross a page boundary started on the next page with the tail
// kept as a free fragment, fragments reused best-fit, and the blocks the directory had
// released before (the room of deleted runs) reused first. The capacity estimate of a run
// walks its records through it and compares the next free address with the
// directory's capacity.
#pragma once
#include <array>
#include <cstdint>
#include <map>

namespace engine {

// The free fragments of one simulated directory.
struct PlacementList {
    std::array<std::int32_t, 200> free{};  // sizes, descending; -1 empty
    std::int32_t n = 0;                    // live entries
    std::int32_t L = -1;                   // largest free size
    std::int32_t F = -1;                   // -1 while no useful fragment, else the largest
    // The blocks the directory had released when the estimate began (the room of
    // deleted runs): length -> count. A record takes the smallest that fits it, of its
    // class (a record of a page or less one of a page or less), before anything else;
    // the rest of a block that could hold the record again stays released.
    std::map<std::int32_t, std::int32_t> released;
    std::int64_t reused = 0;  // the words of released blocks the records took
};

// What the placement of a table's records needs of the data-storage layer.
struct PlacementTable {
    std::int32_t header = 0;        // record header words of the table
    std::int32_t minimum = 2;       // smallest fragment worth keeping (m)
    std::int32_t page_rest = 0;     // the layer's constant K: smallest page rest kept apart
    std::int32_t block = 0;         // key-index block size B (0: no key index)
    std::int32_t depth = 0;         // key-index depth v (updated)
    std::int32_t records = 0;       // records counted so far, N (updated)
};

// Places a record of SIZE data words. FIRST 1 starts the list afresh (A, P as the
// directory's words in use). A and P are updated to the next free word. STATUS 0.
void TVDSPA(PlacementList& list, std::int32_t FIRST, std::int32_t SIZE, PlacementTable& table, std::int32_t& A,
            std::int32_t& P, std::int32_t& STATUS);

}  // namespace engine
