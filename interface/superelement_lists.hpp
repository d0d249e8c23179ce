// interface/superelement_lists.hpp
//
// Superelement lists from the HIERARCH records of the current result file: GESLST
// lists depth first from a superelement downwards those whose fifth word is 1;
// GRROUT gives the route of a superelement from the top superelement 1 down to it.
// The toolkit's record buffer (1000 single-precision words, shared with the element
// readers) receives each HIERARCH record read.
//
// Data errors of the file (a tree deeper than the walk's stack, a cyclic tree, a
// subordinate count beyond the record, a list longer than the caller's array) give
// an error status with a message; they never stop the program.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "femdb/record_words.hpp"

inline constexpr std::int32_t kToolkitBufferWords = 1000;

// Statuses of the walks beyond the read statuses they pass on.
inline constexpr std::int32_t kTreeTooDeep = -1;      // more levels than the stack holds
inline constexpr std::int32_t kTreeCyclic = -2;       // a superelement below itself
inline constexpr std::int32_t kTreeBadCount = -3;     // subordinate count beyond the record
inline constexpr std::int32_t kTreeListFull = -4;     // the caller's list is full

// Lists the superelements from ITOP downwards whose fifth word is 1.
void GESLST(std::int32_t ITOP, std::span<std::int32_t> LIST, std::int32_t& NLIST, std::int32_t& IERR);
// Route of ISUP from the top (mode 0: positions among the parents' subordinates,
// other modes: superelement numbers); IHIGH its next-higher superelement or 0.
void GRROUT(std::int32_t ISUP, std::int32_t IHIGH, std::int32_t MODE, std::span<std::int32_t> LIST,
            std::int32_t& NLIST, std::int32_t& IERR);

namespace interface {
// The toolkit's record buffer.
std::array<femdb::Word32, kToolkitBufferWords>& toolkit_buffer();
// Word k (1-based) of the toolkit's record buffer, rounded to an integer.
std::int32_t buffer_int(std::int32_t k);
}  // namespace interface
