// numerics/lu_kernels.hpp
//
// The small dense kernels behind the matrix routines of both precisions: the
// product of column-major matrices, LU decomposition with partial pivoting
// recorded in a row index vector (rows are never moved in memory), the solve with
// those factors and the inverse built from it. The single-precision routines of the
// mathematical library (matrix_routines.hpp) and the double-precision routines of
// the element geometry share these, so both precisions follow the same steps.
//
// Conventions: element (i, j), 1-based, of an m-row matrix is entry
// i - 1 + (j - 1) m; the index vector holds 1-based row numbers; status 0 success,
// -1 order below 1, -2 a pivot exactly 0.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace numerics {

namespace lu_detail {

inline std::size_t at(std::int32_t i) { return static_cast<std::size_t>(i - 1); }

inline std::size_t at(std::int32_t i, std::int32_t j, std::int32_t m) {
    return static_cast<std::size_t>(i - 1) +
           static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(m);
}

}  // namespace lu_detail

// C(M x N) = A(M x K) B(K x N), each element summed from 0 in increasing k.
// Nothing is written when M or N is below 1. C must not share storage with A or B.
template <typename T>
void matrix_product(std::span<const T> a, std::span<const T> b, std::span<T> c, std::int32_t m,
                    std::int32_t k, std::int32_t n) {
    using lu_detail::at;
    for (std::int32_t j = 1; j <= n; ++j) {
        for (std::int32_t i = 1; i <= m; ++i) {
            T sum = T(0);
            for (std::int32_t l = 1; l <= k; ++l) sum += a[at(i, l, m)] * b[at(l, j, k)];
            c[at(i, j, m)] = sum;
        }
    }
}

// LU decomposition of A(N x N) in place. The pivot of step i is the largest
// magnitude in column i among the rows not yet used; the first of equal maxima wins.
template <typename T>
void lu_decompose(std::span<T> a, std::span<std::int32_t> indx, std::int32_t n,
                  std::int32_t& ierr) {
    using lu_detail::at;
    if (n < 1) {
        ierr = -1;
        return;
    }
    for (std::int32_t i = 1; i <= n; ++i) indx[at(i)] = i;
    for (std::int32_t i = 1; i <= n; ++i) {
        std::int32_t best = i;
        T big = std::fabs(a[at(indx[at(i)], i, n)]);
        for (std::int32_t k = i + 1; k <= n; ++k) {
            const T v = std::fabs(a[at(indx[at(k)], i, n)]);
            if (v > big) {
                big = v;
                best = k;
            }
        }
        std::swap(indx[at(i)], indx[at(best)]);
        const std::int32_t prow = indx[at(i)];
        const T p = a[at(prow, i, n)];
        if (p == T(0)) {
            ierr = -2;
            return;
        }
        for (std::int32_t k = i + 1; k <= n; ++k) {
            const std::int32_t r = indx[at(k)];
            const T f = a[at(r, i, n)] / p;
            a[at(r, i, n)] = f;
            for (std::int32_t j = i + 1; j <= n; ++j)
                a[at(r, j, n)] = a[at(r, j, n)] - a[at(prow, j, n)] * f;
        }
    }
    ierr = 0;
}

// Solves A x = B with the factors of lu_decompose; unknown i lands at X(INDX(i)).
template <typename T>
void lu_solve(std::span<const T> a, std::span<const std::int32_t> indx, std::int32_t n,
              std::span<T> x, std::span<const T> b, std::int32_t& ierr) {
    using lu_detail::at;
    if (n < 1) {
        ierr = -1;
        return;
    }
    for (std::int32_t i = 1; i <= n; ++i) {
        const std::int32_t r = indx[at(i)];
        T sum = b[at(r)];
        for (std::int32_t j = 1; j < i; ++j) sum -= x[at(indx[at(j)])] * a[at(r, j, n)];
        x[at(r)] = sum;
    }
    for (std::int32_t i = n; i >= 1; --i) {
        const std::int32_t r = indx[at(i)];
        const T p = a[at(r, i, n)];
        if (p == T(0)) {
            ierr = -2;
            return;
        }
        T sum = x[at(r)];
        for (std::int32_t j = i + 1; j <= n; ++j) sum -= x[at(indx[at(j)])] * a[at(r, j, n)];
        x[at(r)] = sum / p;
    }
    ierr = 0;
}

// AINV = inverse of A(N x N), A unchanged. W is work of N (N + 2) entries: the
// factors, then the solution column, then the right-hand side. On a failure AINV
// holds the columns finished before it.
template <typename T>
void lu_invert(std::span<const T> a, std::int32_t n, std::span<T> ainv, std::span<T> w,
               std::span<std::int32_t> indx, std::int32_t& ierr) {
    using lu_detail::at;
    ierr = 0;
    if (n < 1) {
        ierr = -1;
        return;
    }
    const std::size_t nn = static_cast<std::size_t>(n);
    std::copy_n(a.begin(), nn * nn, w.begin());
    lu_decompose(w.first(nn * nn), indx, n, ierr);
    if (ierr != 0) return;
    const std::span<T> x = w.subspan(nn * nn, nn);
    const std::span<T> e = w.subspan(nn * (nn + 1), nn);
    for (std::int32_t j = 1; j <= n; ++j) {
        std::fill(e.begin(), e.end(), T(0));
        e[at(j)] = T(1);
        lu_solve(std::span<const T>(w.first(nn * nn)), std::span<const std::int32_t>(indx), n, x,
                 std::span<const T>(e), ierr);
        if (ierr != 0) return;
        for (std::int32_t i = 1; i <= n; ++i) ainv[at(i, j, n)] = x[at(indx[at(i)])];
    }
}

}  // namespace numerics
