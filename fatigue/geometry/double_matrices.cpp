// fatigue/geometry/double_matrices.cpp
//
// The double-precision matrix routines, on the shared kernels of the library.
#include "fatigue/geometry/double_matrices.hpp"

#include "numerics/lu_kernels.hpp"

// Passes double-precision inversion, LU factoring, solving and multiplication to the shared
// kernels, changing only the order of the arguments. A solve needs the factors and pivots of an
// earlier decomposition of the same matrix.
void MXINVD(std::int32_t n, std::span<const double> a, std::span<double> ainv,
            std::span<double> w, std::span<std::int32_t> ipiv, std::int32_t& status) {
    numerics::lu_invert(a, n, ainv, w, ipiv, status);
}

void MXLUDD(std::span<double> a, std::span<std::int32_t> ipiv, std::int32_t n,
            std::int32_t& status) {
    numerics::lu_decompose(a, ipiv, n, status);
}

void MXLUSD(std::span<const double> a, std::span<const std::int32_t> ipiv, std::int32_t n,
            std::span<double> x, std::span<const double> b, std::int32_t& status) {
    numerics::lu_solve(a, ipiv, n, x, b, status);
}

// Here a is m by k, b is k by n and c is m by n; the kernel takes the sizes last.
void MXMULD(std::int32_t m, std::int32_t k, std::int32_t n, std::span<const double> a,
            std::span<const double> b, std::span<double> c) {
    numerics::matrix_product(a, b, c, m, k, n);
}
