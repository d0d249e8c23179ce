// fatigue/geometry/double_matrices.hpp
//
// Double-precision inversion, LU decomposition, solve and product of small dense
// matrices, the counterparts of the mathematical library's single-precision
// MXINVR, MXLUDC, MXLUSB and MXMULT with their own argument orders. Matrices are
// stored by columns, the leading dimension equal to the row count. Rows are never
// exchanged in memory: the pivot vector IPIV gives the pivoted order (entry i is
// the row standing in position i), the first of equal maxima wins, and the i-th
// unknown of a solve lands at X(IPIV(i)). Status: 0 success, -1 order below 1,
// -2 a pivot exactly 0.
#pragma once
#include <cstdint>
#include <span>

// AINV = inverse of the N x N matrix A (A unchanged). W is work of N (N + 2)
// doubles, IPIV work of N integers. On failure AINV is untouched (decomposition)
// or holds the columns finished before the failing one (solve).
void MXINVD(std::int32_t n, std::span<const double> a, std::span<double> ainv,
            std::span<double> w, std::span<std::int32_t> ipiv, std::int32_t& status);

// Factors A (N x N) in place.
void MXLUDD(std::span<double> a, std::span<std::int32_t> ipiv, std::int32_t n,
            std::int32_t& status);

// Solves with the factors of MXLUDD for the right-hand side B.
void MXLUSD(std::span<const double> a, std::span<const std::int32_t> ipiv, std::int32_t n,
            std::span<double> x, std::span<const double> b, std::int32_t& status);

// C (M x N) = A (M x K) B (K x N), summed in increasing k; K below 1 gives zeros,
// M or N below 1 writes nothing. C must not share storage with A or B.
void MXMULD(std::int32_t m, std::int32_t k, std::int32_t n, std::span<const double> a,
            std::span<const double> b, std::span<double> c);
