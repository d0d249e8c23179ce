// storage/kernel/record_space.hpp
//
// The record space of the current directory: blocks for records and key-index
// blocks handed out from a circular free list (next fit, neighbours merged within a
// page) or from the end of the used space, new pages taking frames and file records.
// Every reuse of an offset raises its guard value so that stale addresses are caught.
#pragma once
#include <cstdint>
#include <vector>

// Space-control words of a directory area (RqFreeBlock's list and counters).
struct RqFreeBlock {
    static constexpr std::int32_t kHead = 0, kPrevious = 1, kNext = 2, kTable = 3, kLength = 4;
};

// Allocates a block of NW words (NW returns the length given); E its word index,
// IAREC its address; IERR 0 or a message number / status.
void RQIDAL(std::int32_t IDTAB, std::int32_t& NW, std::int32_t& E, std::int32_t& IAREC, std::int32_t& IERR);
// Releases the block at word E with address IAREC.
void RQIDLB(std::int32_t E, std::int32_t IAREC);

namespace storage {
// The lengths of the released blocks of the current directory, in the order of its
// free list from its entry: each block's head read from its page alone (HeadReader).
// The walk ends early at a head that is not a released block's (the kernel's own use
// of the list reports such damage).
std::vector<std::int32_t> released_block_lengths();
}  // namespace storage
