// numerics/matrix_routines.cpp
//
// Matrix and vector routines of the mathematical library.
#include "numerics/matrix_routines.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "numerics/lu_kernels.hpp"
#include "services/versions/version_registry.hpp"

namespace {

// Thin matrix and vector entry points. The product, LU and inverse calls forward to the shared
// templates of lu_kernels.hpp, so their order of summation and status codes are set there, while
// transposing, copying, filling and the vector loops are done here. Indices are 1-based and mapped
// to 0-based offsets just before each access. Sizes come from the caller's arguments and are not
// compared with the span lengths, so each span must be long enough.
std::size_t idx(std::int32_t i) { return static_cast<std::size_t>(i - 1); }

// Element (i, j), 1-based, of a column-major matrix of m rows.
std::size_t elem(std::int32_t i, std::int32_t j, std::int32_t m) {
    return static_cast<std::size_t>(i - 1) +
           static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(m);
}

// Swaps each element above the diagonal with its mirror below. Column 1 has nothing above the
// diagonal, hence the start at 2; orders below 2 change nothing.
template <typename T>
void transpose_square(std::span<T> a, std::int32_t n) {
    for (std::int32_t j = 2; j <= n; ++j)
        for (std::int32_t i = 1; i < j; ++i) std::swap(a[elem(i, j, n)], a[elem(j, i, n)]);
}

template <typename T>
void copy_matrix(std::span<const T> a, std::span<T> b, std::int32_t m, std::int32_t n) {
    // Must precede the unsigned casts: with M = -2 and N = -3 the wrapped product would be 6, and
    // six elements would be copied.
    if (m <= 0 || n <= 0) return;
    const std::size_t count = static_cast<std::size_t>(m) * static_cast<std::size_t>(n);
    std::copy_n(a.begin(), count, b.begin());
}

}  // namespace

void MXMULT(std::span<const float> a, std::span<const float> b, std::span<float> c,
            std::int32_t m, std::int32_t k, std::int32_t n) {
    numerics::matrix_product(a, b, c, m, k, n);
}

// On status -2 the elimination stops midway, leaving A and INDX partly overwritten.
void MXLUDC(std::span<float> a, std::span<std::int32_t> indx, std::int32_t n, std::int32_t& ierr) {
    numerics::lu_decompose(a, indx, n, ierr);
}

// B may be X, since each B(r) is read once, just before X(r) is first written.
void MXLUSB(std::span<const float> a, std::span<const std::int32_t> indx, std::int32_t n,
            std::span<float> x, std::span<const float> b, std::int32_t& ierr) {
    numerics::lu_solve(a, indx, n, x, b, ierr);
}

// For N = 3, W takes 9 factors, 3 solution and 3 right-hand-side elements, 15 in all. A zero pivot
// is found during the decomposition, before any column of AINV is written.
void MXINVR(std::span<const float> a, std::int32_t n, std::span<float> ainv, std::span<float> w,
            std::span<std::int32_t> indx, std::int32_t& ierr) {
    numerics::lu_invert(a, n, ainv, w, indx, ierr);
}

void MXTRNS(std::span<float> a, std::int32_t n) { transpose_square(a, n); }
void MXTRNS(std::span<std::int32_t> a, std::int32_t n) { transpose_square(a, n); }

void MXUNIT(std::span<float> a, std::int32_t m, std::int32_t n) {
    if (m <= 0 || n <= 0) return;
    std::fill_n(a.begin(), static_cast<std::size_t>(m) * static_cast<std::size_t>(n), 0.0f);
    // The stride is the row count M: for a 2 x 3 matrix the ones land at offsets 0 and 3.
    for (std::int32_t i = 1; i <= std::min(m, n); ++i) a[elem(i, i, m)] = 1.0f;
}

void MXCOPY(std::span<const float> a, std::span<float> b, std::int32_t m, std::int32_t n) {
    copy_matrix(a, b, m, n);
}
void MXCOPY(std::span<const std::int32_t> a, std::span<std::int32_t> b, std::int32_t m,
            std::int32_t n) {
    copy_matrix(a, b, m, n);
}
void MXCOPP(std::span<const double> a, std::span<double> b, std::int32_t m, std::int32_t n) {
    copy_matrix(a, b, m, n);
}
void MXCOPP(std::span<const std::complex<float>> a, std::span<std::complex<float>> b,
            std::int32_t m, std::int32_t n) {
    copy_matrix(a, b, m, n);
}

void IFILLV(std::int32_t n, std::int32_t ival, std::span<std::int32_t> ia) {
    if (n > 0) std::fill_n(ia.begin(), n, ival);
}

void VSCALR(std::int32_t n, float a, std::span<float> x, std::int32_t incx) {
    if (n <= 0 || a == 1.0f) return;
    const std::size_t step = static_cast<std::size_t>(incx);
    const std::size_t count = static_cast<std::size_t>(n);
    // Stores zeros outright, so NaN or infinite elements are cleared too, which a multiplication
    // by 0 would not do.
    if (a == 0.0f) {
        for (std::size_t i = 0; i < count; ++i) x[i * step] = 0.0f;
    } else if (a == -1.0f) {
        for (std::size_t i = 0; i < count; ++i) x[i * step] = -x[i * step];
    } else {
        for (std::size_t i = 0; i < count; ++i) x[i * step] = a * x[i * step];
    }
}

void VSUMSQ(std::span<const float> x, std::span<const float> y, std::int32_t n, float& s) {
    s = 0.0f;
    for (std::int32_t i = 1; i <= n; ++i) s += x[idx(i)] * y[idx(i)];
}

// The length is complete before Y is first written, which is what lets Y be X. The zero test
// avoids 0/0.
void VNORML(std::span<const float> x, std::int32_t n, std::span<float> y) {
    float s = 0.0f;
    VSUMSQ(x, x, n, s);
    const float length = std::sqrt(s);
    for (std::int32_t i = 1; i <= n; ++i) y[idx(i)] = length == 0.0f ? x[idx(i)] : x[idx(i)] / length;
}

void VCROSS(std::span<const float> a, std::span<const float> b, std::span<float> c) {
    // All six inputs are read first, because C may overlay A or B.
    const float a1 = a[0], a2 = a[1], a3 = a[2];
    const float b1 = b[0], b2 = b[1], b3 = b[2];
    c[0] = a2 * b3 - a3 * b2;
    c[1] = a3 * b1 - a1 * b3;
    c[2] = a1 * b2 - a2 * b1;
}

float VDISTN(std::int32_t n, std::span<const float> x, std::span<const float> y) {
    float s = 0.0f;
    for (std::int32_t i = 1; i <= n; ++i) {
        const float d = x[idx(i)] - y[idx(i)];
        s += d * d;
    }
    return std::sqrt(s);
}

void VERSION_12(std::span<char> module_name, std::span<char> subtitle, std::span<char> version,
                std::span<char> impl_update, std::span<char> further_text,
                std::span<char> version_date) {
    // __DATE__ is the day this source was compiled, so it changes only when this file is rebuilt.
    versions::answer_version("KUSTEN", "ZRVS Mathematical Library", "5.3-10", __DATE__,
                             module_name, subtitle, version, impl_update, further_text,
                             version_date);
}
