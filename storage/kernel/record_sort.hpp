// storage/kernel/record_sort.hpp
//
// Switching the keeping of a key tree off before a bulk load and on again after it;
// switching on sorts the whole tree at once.
#pragma once
#include <cstdint>
#include <span>

// JSORT JSTOFF: stop keeping the tree sorted; JSTON: sort it and keep it sorted.
void RQSORT(std::int32_t IDTAB, std::int32_t IDFLD, std::int32_t JKSIGN, std::int32_t JSORT);
// Sorts the tree of IDFLD selected by JKSIGN by its NW key words.
void RQISRT(std::int32_t IDTAB, std::int32_t IDFLD, std::int32_t JKSIGN, std::int32_t NW);
// Sorts the permutation PERM (1-based row numbers) of the N rows of KEYW (one word
// a row, or NW words a row) in ascending order; rows of equal keys keep their order.
void RQIQS1(std::int32_t N, std::span<const std::int32_t> KEYW, std::span<std::int32_t> PERM);
void RQIQSN(std::int32_t N, std::int32_t NW, std::span<const std::int32_t> KEYW, std::span<std::int32_t> PERM);
