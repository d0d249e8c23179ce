// fatigue/geometry/corner_weights.cpp
//
// Corner interpolation weights at a natural point.
#include "fatigue/geometry/corner_weights.hpp"

#include <array>
#include <cmath>

#include "fatigue/geometry/double_matrices.hpp"
#include "fatigue/geometry/element_library.hpp"
#include "fatigue/geometry/geometry_context.hpp"

namespace {

// Turns a natural point into corner weights. TVSHPT finds the element's shape from its type, then
// either multiplies the trilinear basis by an inverse corner matrix or applies the prism or
// tetrahedron formula directly, and finally snaps the weights. The inverse is kept in the shared
// geometry context and is built on first use.
constexpr double kSnap = 1.0e-5;

// The trilinear basis (xi eta zeta, xi eta, eta zeta, xi zeta, xi, eta, zeta, 1).
std::array<double, 8> basis(double xi, double et, double ze) {
    return {xi * et * ze, xi * et, et * ze, xi * ze, xi, et, ze, 1.0};
}

// The inverse of the matrix whose row i is the basis at corner i, built once.
const std::array<double, 64>& corner_basis_inverse() {
    geometry::CornerBasisCache& cache = geometry::geometry_context().corner_basis;
    if (!cache.built) {
        std::array<double, 64> m{};
        for (std::size_t i = 0; i < 8; ++i) {
            // The bits of i give the signs, xi in the lowest: i = 5 is the corner (+1, -1, +1).
            // This fixes the order of the weights.
            const double xi = (i & 1) != 0 ? 1.0 : -1.0;
            const double et = (i & 2) != 0 ? 1.0 : -1.0;
            const double ze = (i & 4) != 0 ? 1.0 : -1.0;
            const std::array<double, 8> b = basis(xi, et, ze);
            // Stored by columns: the row is the corner, the column the basis term.
            for (std::size_t j = 0; j < 8; ++j) m[i + 8 * j] = b[j];
        }
        std::array<double, 80> work{};
        std::array<std::int32_t, 8> pivots{};
        std::int32_t status = 0;
        MXINVD(8, m, cache.inverse, work, pivots, status);  // the corner matrix is regular
        cache.built = true;
    }
    return cache.inverse;
}

// Removes rounding residue, keeping the sign: 0.4999999 becomes 0.5, while 0.25 passes unchanged.
double snapped(double w) {
    const double a = std::fabs(w);
    if (a < kSnap) return 0.0;
    if (std::fabs(1.0 - a) < kSnap) return w < 0.0 ? -1.0 : 1.0;
    if (std::fabs(0.5 - a) < kSnap) return w < 0.0 ? -0.5 : 0.5;
    return w;
}

}  // namespace

void TVSHPT(std::int32_t type, std::span<const double> natural, std::span<double> weights) {
    // Clearing first gives an unknown type its zeros and covers the entries that prisms and
    // tetrahedra leave unset.
    for (std::size_t i = 0; i < 8; ++i) weights[i] = 0.0;
    const geometry::ElementKind* kind = geometry::find_element_kind(type);
    if (kind == nullptr) return;
    using geometry::ElementShape;
    switch (kind->shape) {
        case ElementShape::kHexahedron:
        case ElementShape::kQuadShell: {
            const std::array<double, 8> b = basis(natural[0], natural[1], natural[2]);
            // The inverse turns corner values into basis coefficients, so basis times inverse
            // gives the weights directly. At the centre only the constant term remains and each
            // weight is 1/8.
            MXMULD(1, 8, 8, b, corner_basis_inverse(), weights.first(8));
            break;
        }
        case ElementShape::kTriangleShell:
        case ElementShape::kPrism: {
            // Shares of the bottom and top faces: zeta = -1 gives a = 1 and c = 0. The third
            // triangle coordinate sits in natural[3], after zeta.
            const double a = (1.0 - natural[2]) / 2.0, c = (1.0 + natural[2]) / 2.0;
            const double l1 = natural[0], l2 = natural[1], l3 = natural[3];
            weights[0] = l1 * a;
            weights[1] = l2 * a;
            weights[2] = l3 * a;
            weights[3] = l1 * c;
            weights[4] = l2 * c;
            weights[5] = l3 * c;
            break;
        }
        case ElementShape::kTetrahedron:
            for (std::size_t i = 0; i < 4; ++i) weights[i] = natural[i];
            break;
    }
    for (std::size_t i = 0; i < 8; ++i) weights[i] = snapped(weights[i]);
}
