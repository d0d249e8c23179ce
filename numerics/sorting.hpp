// numerics/sorting.hpp
//
// Sorting routines of the mathematical library: a sorting permutation of a real
// vector (the repeated choice of the smallest value, ties by the lowest index) and
// a stable radix sort of non-negative integer keys with companion values.
#pragma once
#include <cstdint>
#include <span>

// IPERM(1..abs(N)) = the 1-based indices of X(1..abs(N)) in ascending order of X,
// the lowest index first on ties; N < 0 gives the reverse (descending) order.
// X is not changed; nothing is done when N = 0. Without NaN among the values this
// is a stable sort (n log n); with a NaN the repeated choice is made as it stands
// (quadratic), which places the NaN where it is the first value not yet chosen.
void IXSRTR(std::int32_t n, std::span<const float> x, std::span<std::int32_t> iperm);

// Sorts the keys KEY(1..N) ascending in place by a stable least-significant-digit
// radix sort in base 16, moving COMP alongside; KEYW and COMPW are integer work of
// N elements. ISTAT = 0, or -1 (both arrays unchanged) when a key is negative.
void RXSRTI(std::int32_t n, std::span<std::int32_t> key, std::span<std::int32_t> comp,
            std::span<std::int32_t> keyw, std::span<std::int32_t> compw, std::int32_t& istat);
