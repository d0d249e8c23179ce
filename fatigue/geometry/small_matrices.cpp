// fatigue/geometry/small_matrices.cpp
//
// Cofactor determinants and inverses of small matrices.
#include "fatigue/geometry/small_matrices.hpp"

namespace geometry::detail {

namespace {

// Builds Jacobi matrices and inverts 3 x 3 and 4 x 4 matrices by cofactors, with column storage
// throughout. det4 and inverse4 both work through minor4, which strips one row and one column and
// hands the 3 x 3 remainder to det3. The inverses divide by a determinant passed in without
// testing it, so the caller forms it first and rejects a vanishing value.
double at3(const Mat3& a, int i, int j) { return a[static_cast<std::size_t>(i + 3 * j)]; }
double at4(const Mat4& a, int i, int j) { return a[static_cast<std::size_t>(i + 4 * j)]; }

// Determinant of the 3 x 3 minor of A without row r and column c.
double minor4(const Mat4& a, int r, int c) {
    Mat3 m{};
    int jj = 0;
    // ii and jj count the kept rows and columns, so the remainder stays packed. With r = 1 and c =
    // 2, A(2, 3) has ii = 1 and jj = 2 and lands in entry 1 + 3 * 2 = 7.
    for (int j = 0; j < 4; ++j) {
        if (j == c) continue;
        int ii = 0;
        for (int i = 0; i < 4; ++i) {
            if (i == r) continue;
            m[static_cast<std::size_t>(ii + 3 * jj)] = at4(a, i, j);
            ++ii;
        }
        ++jj;
    }
    return det3(m);
}

}  // namespace

double det3(const Mat3& a) {
    return at3(a, 0, 0) * (at3(a, 1, 1) * at3(a, 2, 2) - at3(a, 1, 2) * at3(a, 2, 1)) -
           at3(a, 0, 1) * (at3(a, 1, 0) * at3(a, 2, 2) - at3(a, 1, 2) * at3(a, 2, 0)) +
           at3(a, 0, 2) * (at3(a, 1, 0) * at3(a, 2, 1) - at3(a, 1, 1) * at3(a, 2, 0));
}

Mat3 inverse3(const Mat3& a, double det) {
    Mat3 b{};
    auto put = [&b](int i, int j, double v) { b[static_cast<std::size_t>(i + 3 * j)] = v; };
    // Entry (i, j) takes the cofactor of (j, i). The minus sign of the odd positions is folded in
    // by swapping the two products, as (0, 1) shows.
    put(0, 0, (at3(a, 1, 1) * at3(a, 2, 2) - at3(a, 1, 2) * at3(a, 2, 1)) / det);
    put(0, 1, (at3(a, 0, 2) * at3(a, 2, 1) - at3(a, 0, 1) * at3(a, 2, 2)) / det);
    put(0, 2, (at3(a, 0, 1) * at3(a, 1, 2) - at3(a, 0, 2) * at3(a, 1, 1)) / det);
    put(1, 0, (at3(a, 1, 2) * at3(a, 2, 0) - at3(a, 1, 0) * at3(a, 2, 2)) / det);
    put(1, 1, (at3(a, 0, 0) * at3(a, 2, 2) - at3(a, 0, 2) * at3(a, 2, 0)) / det);
    put(1, 2, (at3(a, 0, 2) * at3(a, 1, 0) - at3(a, 0, 0) * at3(a, 1, 2)) / det);
    put(2, 0, (at3(a, 1, 0) * at3(a, 2, 1) - at3(a, 1, 1) * at3(a, 2, 0)) / det);
    put(2, 1, (at3(a, 0, 1) * at3(a, 2, 0) - at3(a, 0, 0) * at3(a, 2, 1)) / det);
    put(2, 2, (at3(a, 0, 0) * at3(a, 1, 1) - at3(a, 0, 1) * at3(a, 1, 0)) / det);
    return b;
}

double det4(const Mat4& a) {
    double d = 0.0;
    // Expansion along row 0, with signs +, -, +, - over the columns.
    for (int j = 0; j < 4; ++j) {
        const double sign = (j % 2 == 0) ? 1.0 : -1.0;
        d += sign * at4(a, 0, j) * minor4(a, 0, j);
    }
    return d;
}

Mat4 inverse4(const Mat4& a, double det) {
    Mat4 b{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const double sign = ((i + j) % 2 == 0) ? 1.0 : -1.0;
            // inverse(i, j) = cofactor(j, i) / det
            b[static_cast<std::size_t>(i + 4 * j)] = sign * minor4(a, j, i) / det;
        }
    }
    return b;
}

std::array<double, 4> apply4(const Mat4& a, const std::array<double, 4>& x) {
    std::array<double, 4> y{};
    for (int i = 0; i < 4; ++i) {
        double s = 0.0;
        for (int j = 0; j < 4; ++j) s += at4(a, i, j) * x[static_cast<std::size_t>(j)];
        y[static_cast<std::size_t>(i)] = s;
    }
    return y;
}

Mat3 jacobian(std::span<const double> d1, std::span<const double> d2, std::span<const double> d3,
              std::span<const double> xg, std::span<const double> yg, std::span<const double> zg,
              std::size_t n) {
    Mat3 aj{};
    const std::array<std::span<const double>, 3> d = {d1, d2, d3};
    const std::array<std::span<const double>, 3> x = {xg, yg, zg};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) {
            // Row i belongs to a derivative direction and column j to a global axis, so D_1 times
            // Y goes to entry 3. The spans must hold at least n values.
            double s = 0.0;
            for (std::size_t k = 0; k < n; ++k) s += d[i][k] * x[j][k];
            aj[i + 3 * j] = s;
        }
    return aj;
}

}  // namespace geometry::detail
