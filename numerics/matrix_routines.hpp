// numerics/matrix_routines.hpp
//
// Small single-precision matrix and vector routines of the mathematical library
// (module KUSTEN). Matrices are stored by columns with the leading dimension equal
// to the row count: element (I, J) of an M-row matrix is element I + (J - 1) M.
// 3-vectors are three consecutive reals. Work arrays come from the caller; nothing
// is kept between calls and nothing is printed. Status IERR: 0 success, -1 size
// below 1, -2 a pivot exactly 0 (singular matrix; the output is then incomplete).
#pragma once
#include <complex>
#include <cstdint>
#include <span>

// C(M x N) = A(M x K) B(K x N), each element summed from 0 in single precision.
// C must not share storage with A or B.
void MXMULT(std::span<const float> a, std::span<const float> b, std::span<float> c,
            std::int32_t m, std::int32_t k, std::int32_t n);

// AINV(N x N) = inverse of A(N x N); A is not changed. W is real work of N (N + 2)
// elements, INDX integer work of N.
void MXINVR(std::span<const float> a, std::int32_t n, std::span<float> ainv, std::span<float> w,
            std::span<std::int32_t> indx, std::int32_t& ierr);

// LU decomposition of A(N x N) in place with partial pivoting recorded in the row
// index vector INDX (1-based; rows are not moved). The multipliers stay in place of
// the eliminated elements.
void MXLUDC(std::span<float> a, std::span<std::int32_t> indx, std::int32_t n, std::int32_t& ierr);

// Solves A x = B with the factors of MXLUDC; element I of the solution is stored at
// X(INDX(I)).
void MXLUSB(std::span<const float> a, std::span<const std::int32_t> indx, std::int32_t n,
            std::span<float> x, std::span<const float> b, std::int32_t& ierr);

// Transposes the N x N matrix A in place.
void MXTRNS(std::span<float> a, std::int32_t n);
void MXTRNS(std::span<std::int32_t> a, std::int32_t n);

// Sets the M x N matrix A to zero with its first min(M, N) diagonal elements 1.0.
void MXUNIT(std::span<float> a, std::int32_t m, std::int32_t n);

// B = A for M x N matrices of 32-bit elements.
void MXCOPY(std::span<const float> a, std::span<float> b, std::int32_t m, std::int32_t n);
void MXCOPY(std::span<const std::int32_t> a, std::span<std::int32_t> b, std::int32_t m,
            std::int32_t n);

// B = A for M x N matrices of 64-bit elements (double precision or complex pairs).
void MXCOPP(std::span<const double> a, std::span<double> b, std::int32_t m, std::int32_t n);
void MXCOPP(std::span<const std::complex<float>> a, std::span<std::complex<float>> b,
            std::int32_t m, std::int32_t n);

// IA(1..N) = IVAL.
void IFILLV(std::int32_t n, std::int32_t ival, std::span<std::int32_t> ia);

// X(1), X(1 + INCX), ... (N elements) multiplied by A in place; INCX >= 1.
void VSCALR(std::int32_t n, float a, std::span<float> x, std::int32_t incx);

// S = sum of X(I) Y(I), I = 1..N (0 when N <= 0).
void VSUMSQ(std::span<const float> x, std::span<const float> y, std::int32_t n, float& s);

// Y = X / abs(X); Y = X when abs(X) is 0. Y may be X.
void VNORML(std::span<const float> x, std::int32_t n, std::span<float> y);

// C = A x B for 3-vectors; C may be A or B.
void VCROSS(std::span<const float> a, std::span<const float> b, std::span<float> c);

// Euclidean distance between X and Y (N elements), 0 when N <= 0.
float VDISTN(std::int32_t n, std::span<const float> x, std::span<const float> y);

// Version routine of the mathematical library: module "KUSTEN", subtitle "ZRVS
// Mathematical Library", version "5.3-10", blank update and further text, the
// build date.
void VERSION_12(std::span<char> module_name, std::span<char> subtitle, std::span<char> version,
                std::span<char> impl_update, std::span<char> further_text,
                std::span<char> version_date);
