// numerics/gauss_quadrature.cpp
//
// Gauss quadrature rules by the Golub-Welsch method.
#include "numerics/gauss_quadrature.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "numerics/gamma_functions.hpp"
#include "numerics/machine_constants.hpp"

namespace {

constexpr double kPi = 3.141592653589793;

// 1-based element of a span.
template <typename T>
T& at(std::span<T> v, std::int32_t i) {
    return v[static_cast<std::size_t>(i - 1)];
}

}  // namespace

void GQCLAS(std::int32_t kind, std::int32_t n, double alpha, double beta, std::span<double> b,
            std::span<double> a, double& muzero) {
    const std::int32_t nm1 = n - 1;
    switch (kind) {
        case 2:  // Chebyshev, first kind
            muzero = kPi;
            for (std::int32_t i = 1; i <= nm1; ++i) {
                // A weight that is even about 0 has a zero diagonal, which makes the nodes
                // symmetric; the same holds for kinds 3 and 4 and for Legendre.
                at(a, i) = 0.0;
                at(b, i) = 0.5;
            }
            // The constant polynomial has twice the squared norm of the later ones, so the first
            // off-diagonal element is sqrt(1/2) instead of 1/2. It is written even for N = 1, so B
            // needs at least one element.
            at(b, 1) = std::sqrt(0.5);
            at(a, n) = 0.0;
            return;
        case 3:  // Chebyshev, second kind
            muzero = kPi / 2.0;
            for (std::int32_t i = 1; i <= nm1; ++i) {
                at(a, i) = 0.0;
                at(b, i) = 0.5;
            }
            at(a, n) = 0.0;
            return;
        case 4:  // Hermite
            muzero = std::sqrt(kPi);
            for (std::int32_t i = 1; i <= nm1; ++i) {
                at(a, i) = 0.0;
                at(b, i) = std::sqrt(static_cast<double>(i) / 2.0);
            }
            at(a, n) = 0.0;
            return;
        case 5: {  // Jacobi
            const double ab = alpha + beta;
            double abi = 2.0 + ab;
            // The integral of the Jacobi weight as a beta function. ALPHA = BETA = 0 gives 2 * 1 *
            // 1 / 1 = 2, the Legendre value.
            muzero = std::pow(2.0, ab + 1.0) * DGAMMA(alpha + 1.0) * DGAMMA(beta + 1.0) /
                     DGAMMA(abi);
            at(a, 1) = (beta - alpha) / abi;
            // The first row has its own form because the general one is 0/0 when ALPHA + BETA =
            // -1. With both at -0.5, abi is 1 and the element is sqrt(1 / 2), as for Chebyshev of
            // the first kind.
            at(b, 1) = std::sqrt(4.0 * (1.0 + alpha) * (1.0 + beta) / ((abi + 1.0) * abi * abi));
            const double a2b2 = beta * beta - alpha * alpha;
            for (std::int32_t i = 2; i <= nm1; ++i) {
                const double fi = i;
                abi = 2.0 * fi + ab;
                at(a, i) = a2b2 / ((abi - 2.0) * abi);
                at(b, i) = std::sqrt(4.0 * fi * (fi + alpha) * (fi + beta) * (fi + ab) /
                                     ((abi * abi - 1.0) * abi * abi));
            }
            // For N = 1 the first diagonal element stands: the general form equals it
            // but is 0/0 when ALPHA + BETA = 0.
            if (n >= 2) {
                abi = 2.0 * static_cast<double>(n) + ab;
                at(a, n) = a2b2 / ((abi - 2.0) * abi);
            }
            return;
        }
        case 6:  // generalised Laguerre
            muzero = DGAMMA(alpha + 1.0);
            for (std::int32_t i = 1; i <= nm1; ++i) {
                const double fi = i;
                // For ALPHA = 0 and N = 2 the matrix has the diagonal 1, 3 and the off-diagonal 1,
                // so the nodes are 2 - sqrt(2) and 2 + sqrt(2).
                at(a, i) = 2.0 * fi - 1.0 + alpha;
                at(b, i) = std::sqrt(fi * (fi + alpha));
            }
            at(a, n) = 2.0 * static_cast<double>(n) - 1.0 + alpha;
            return;
        default:  // Legendre
            muzero = 2.0;
            for (std::int32_t i = 1; i <= nm1; ++i) {
                const double abi = i;
                at(a, i) = 0.0;
                // The first element is 1/sqrt(3), so the two-point rule has its nodes at -0.57735
                // and 0.57735.
                at(b, i) = abi / std::sqrt(4.0 * abi * abi - 1.0);
            }
            at(a, n) = 0.0;
            return;
    }
}

double GQSOLV(double shift, std::int32_t n, std::span<const double> a, std::span<const double> b) {
    double alpha = at(a, 1) - shift;
    for (std::int32_t i = 2; i <= n - 1; ++i) {
        const double bi = at(b, i - 1);
        alpha = at(a, i) - shift - bi * bi / alpha;
    }
    return 1.0 / alpha;
}

void GQQLEV(std::int32_t n, std::span<double> d, std::span<double> e, std::span<double> z,
            std::int32_t& ierr) {
    const double machep = D1MACH(4);
    ierr = 0;
    if (n <= 1) return;
    // The sweeps below write E(i + 1) up to E(m), and m can be N, which is why E needs N elements
    // although the matrix uses N - 1.
    at(e, n) = 0.0;
    for (std::int32_t l = 1; l <= n; ++l) {
        std::int32_t j = 0;
        for (;;) {
            // Look for a small subdiagonal element.
            std::int32_t m = l;
            for (; m < n; ++m) {
                if (std::fabs(at(e, m)) <= machep * (std::fabs(at(d, m)) + std::fabs(at(d, m + 1))))
                    break;
            }
            const double p0 = at(d, l);
            // No coupling is left between row l and the next one, so D(l) is accepted as an
            // eigenvalue.
            if (m == l) break;
            if (j == 30) {
                ierr = l;
                return;
            }
            ++j;
            // Form the shift.
            double g = (at(d, l + 1) - p0) / (2.0 * at(e, l));
            double r = std::sqrt(g * g + 1.0);
            // g becomes D(m) minus the shift. Giving r the sign of g makes the two add up in the
            // denominator, so nothing cancels there.
            g = at(d, m) - p0 + at(e, l) / (g + (g >= 0.0 ? r : -r));
            double s = 1.0;
            double c = 1.0;
            double p = 0.0;
            for (std::int32_t i = m - 1; i >= l; --i) {
                const double f = s * at(e, i);
                const double bb = c * at(e, i);
                // Divides the smaller of f and g by the larger, so the ratio stays within 1 in
                // size and its square cannot overflow.
                if (std::fabs(f) >= std::fabs(g)) {
                    c = g / f;
                    r = std::sqrt(c * c + 1.0);
                    at(e, i + 1) = f * r;
                    s = 1.0 / r;
                    c = c * s;
                } else {
                    s = f / g;
                    r = std::sqrt(s * s + 1.0);
                    at(e, i + 1) = g * r;
                    c = 1.0 / r;
                    s = s * c;
                }
                g = at(d, i + 1) - p;
                r = (at(d, i) - g) * s + 2.0 * c * bb;
                p = s * r;
                at(d, i + 1) = g + p;
                g = c * r - bb;
                // First component of the eigenvector.
                const double fz = at(z, i + 1);
                // Applies the same rotation to the first row of the eigenvector matrix; the
                // weights need no other row.
                at(z, i + 1) = s * at(z, i) + c * fz;
                at(z, i) = c * at(z, i) - s * fz;
            }
            at(d, l) = at(d, l) - p;
            at(e, l) = g;
            // The first rotation of the sweep stored a value in E(m); clearing it restores the
            // split found at m before the next search.
            at(e, m) = 0.0;
        }
    }
    // Order the eigenvalues and the vector components by selection.
    for (std::int32_t i = 1; i <= n - 1; ++i) {
        std::int32_t k = i;
        double p = at(d, i);
        for (std::int32_t jj = i + 1; jj <= n; ++jj) {
            if (at(d, jj) < p) {
                k = jj;
                p = at(d, jj);
            }
        }
        if (k != i) {
            at(d, k) = at(d, i);
            at(d, i) = p;
            // Each component must move with its eigenvalue, or a weight would end up at another
            // node.
            std::swap(at(z, i), at(z, k));
        }
    }
}

void GAUSSQ(std::int32_t kind, std::int32_t n, double alpha, double beta, std::int32_t kpts,
            std::span<const double> endpts, std::span<double> b, std::span<double> t,
            std::span<double> w, std::int32_t& ierr) {
    ierr = 0;
    if (n < 1) return;
    double muzero = 0.0;
    // From here T holds the diagonal and B the off-diagonal of the Jacobi matrix; GQQLEV later
    // turns T into the nodes.
    GQCLAS(kind, n, alpha, beta, b, t, muzero);

    if (n == 1) {
        // One node: a fixed end point is the node itself; two cannot both be nodes.
        if (kpts != 0 && kpts != 2) at(t, 1) = at(endpts, 1);
    } else if (kpts == 2) {
        // Chooses the last off-diagonal and diagonal elements so that both end points become
        // eigenvalues. Legendre with N = 2 and ends -1, 1: gam = 1, the second solution is -1, t1
        // = -2 / -2 = 1, so B(1) = 1 and T(2) = 0, with eigenvalues -1 and 1.
        const double gam = GQSOLV(at(endpts, 1), n, t, b);
        const double t1 = (at(endpts, 1) - at(endpts, 2)) / (GQSOLV(at(endpts, 2), n, t, b) - gam);
        at(b, n - 1) = std::sqrt(t1);
        at(t, n) = at(endpts, 1) + gam * t1;
    } else if (kpts != 0) {
        // Changes only the last diagonal element. Legendre with N = 2 and the end point -1: 1 *
        // 1/3 - 1 = -2/3, which gives the nodes -1 and 1/3.
        const double bn = at(b, n - 1);
        at(t, n) = GQSOLV(at(endpts, 1), n, t, b) * bn * bn + at(endpts, 1);
    }

    // W starts as the first row of the identity, as GQQLEV expects.
    at(w, 1) = 1.0;
    for (std::int32_t i = 2; i <= n; ++i) at(w, i) = 0.0;
    GQQLEV(n, t, b, w, ierr);
    if (ierr != 0) {
        std::fill_n(t.begin(), n, 0.0);
        std::fill_n(w.begin(), n, 0.0);
        return;
    }
    // The squared first components sum to 1, so the weights sum to muzero.
    for (std::int32_t i = 1; i <= n; ++i) at(w, i) = muzero * at(w, i) * at(w, i);
}
