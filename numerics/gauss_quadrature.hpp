// numerics/gauss_quadrature.hpp
//
// Nodes and weights of N-point Gaussian quadrature rules for the six classical
// weight functions, optionally with one fixed end point (Gauss-Radau) or two
// (Gauss-Lobatto), by the Golub-Welsch method: the nodes are the eigenvalues of the
// symmetric tridiagonal Jacobi matrix of the orthonormal polynomials, found by the
// implicit QL method, and the weights come from the first components of its
// eigenvectors.
//
// KIND: 1 (and any value outside 2..6) Legendre, w = 1 on (-1, 1); 2 Chebyshev of
// the first kind, 1/sqrt(1 - x**2); 3 Chebyshev of the second kind, sqrt(1 - x**2);
// 4 Hermite, exp(-x**2) on the whole line; 5 Jacobi, (1 - x)**ALPHA (1 + x)**BETA
// on (-1, 1), ALPHA, BETA > -1; 6 generalised Laguerre, exp(-x) x**ALPHA on
// (0, infinity), ALPHA > -1. Jacobi and Laguerre with ALPHA or BETA at or below -1
// reach DGAMMA at a non-positive argument, which ends the program.
#pragma once
#include <cstdint>
#include <span>

// Computes the N-point rule into T (nodes, ascending) and W (weights); B is scratch
// of N elements. KPTS 0: plain Gauss rule; 1: one fixed node ENDPTS(1); 2: two fixed
// nodes ENDPTS(1) and ENDPTS(2). IERR = 0, or the index of the eigenvalue that did
// not converge; T and W are then zero, never unconverged values.
// With N = 1 the rule is defined: KPTS 1 gives the node ENDPTS(1) with the whole
// moment as weight; KPTS 2 cannot place two nodes and gives the one-point Gauss
// rule. N < 1 computes nothing.
void GAUSSQ(std::int32_t kind, std::int32_t n, double alpha, double beta, std::int32_t kpts,
            std::span<const double> endpts, std::span<double> b, std::span<double> t,
            std::span<double> w, std::int32_t& ierr);

// Recurrence coefficients of the orthonormal polynomials of weight KIND: diagonal
// A(1..N), off-diagonal B(1..N-1), and MUZERO, the integral of the weight function.
void GQCLAS(std::int32_t kind, std::int32_t n, double alpha, double beta, std::span<double> b,
            std::span<double> a, double& muzero);

// The N-th component of the solution of (J - SHIFT I) d = e_N for the tridiagonal J
// with diagonal A and off-diagonal B (the pivot recursion stops at row N-1).
double GQSOLV(double shift, std::int32_t n, std::span<const double> a, std::span<const double> b);

// Eigenvalues of the symmetric tridiagonal matrix with diagonal D and subdiagonal
// E(1..N-1) into D, ascending, and the first components of the normalised
// eigenvectors into Z (Z holds the first row of the identity on entry). E (length N)
// is destroyed. IERR = 0, or L when the L-th eigenvalue did not converge in 30
// iterations.
void GQQLEV(std::int32_t n, std::span<double> d, std::span<double> e, std::span<double> z,
            std::int32_t& ierr);
