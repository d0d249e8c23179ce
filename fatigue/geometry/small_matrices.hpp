// fatigue/geometry/small_matrices.hpp
//
// Determinants and cofactor inverses of the 3 x 3 Jacobi matrices and the 4 x 4
// coordinate matrices of the element geometry. Matrices are stored by columns:
// element (i, j), 0-based, of an n x n matrix is entry i + n j.
#pragma once
#include <array>
#include <span>

namespace geometry::detail {

using Mat3 = std::array<double, 9>;
using Mat4 = std::array<double, 16>;

double det3(const Mat3& a);
// Cofactors of A divided by the given determinant (the caller has tested it).
Mat3 inverse3(const Mat3& a, double det);

double det4(const Mat4& a);
Mat4 inverse4(const Mat4& a, double det);

// y = A x for 4 x 4 A.
std::array<double, 4> apply4(const Mat4& a, const std::array<double, 4>& x);

// The Jacobi matrix AJ(i, j) = sum over the nodes of D_i(k) X_j(k), with D_1, D_2,
// D_3 the derivatives of the shape functions and X_1, X_2, X_3 the node
// coordinates x, y, z (n nodes).
Mat3 jacobian(std::span<const double> d1, std::span<const double> d2, std::span<const double> d3,
              std::span<const double> xg, std::span<const double> yg, std::span<const double> zg,
              std::size_t n);

}  // namespace geometry::detail
