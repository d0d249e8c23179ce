// numerics/complex_linear.hpp
//
// Square systems of linear equations with single-precision complex coefficients:
// Gaussian elimination with partial pivoting (CGEFA), the same with an estimate of
// the reciprocal condition number in the 1-norm (CGECO), and the solution with the
// factors (CGESL). The magnitude of a complex number used for every pivot choice,
// zero test and rescaling is abs(real part) + abs(imaginary part). The level-1 work
// is done by the system BLAS.
//
// A is stored by columns with leading dimension LDA >= N; IPVT holds 1-based row
// numbers. Nothing is printed; a singular matrix shows as INFO > 0 or RCOND = 0.
#pragma once
#include <complex>
#include <cstdint>
#include <span>

// Factors A in place: U on and above the diagonal, the negated multipliers of L
// below it. IPVT(K) is the row interchanged with row K at step K, IPVT(N) = N.
// INFO = 0, or the last K whose pivot is exactly zero (the factorisation completes).
void CGEFA(std::span<std::complex<float>> a, std::int32_t lda, std::int32_t n,
           std::span<std::int32_t> ipvt, std::int32_t& info);

// Factors A as CGEFA does and estimates RCOND, the reciprocal condition number in
// the 1-norm (0 when A is zero or numerically singular). Z (length N) is work; on
// return it holds an approximate null vector when A is close to singular.
void CGECO(std::span<std::complex<float>> a, std::int32_t lda, std::int32_t n,
           std::span<std::int32_t> ipvt, float& rcond, std::span<std::complex<float>> z);

// With the factors of CGEFA or CGECO, overwrites B (length N) with the solution of
// A x = B (JOB = 0) or of conjugate-transpose(A) x = B (JOB nonzero). The pivots are
// not tested: do not call it after a zero pivot.
void CGESL(std::span<const std::complex<float>> a, std::int32_t lda, std::int32_t n,
           std::span<const std::int32_t> ipvt, std::span<std::complex<float>> b,
           std::int32_t job);
