// numerics/incomplete_gamma.hpp
//
// Complementary incomplete gamma function DGAMIC(A, X) = integral from X to infinity
// of exp(-t) t**(A-1) dt, for any real A and X >= 0, with its kernels: the
// continued fraction for large X (D9LGIC), Tricomi's incomplete gamma for large A
// (D9LGIT) and for small X (D9GMIT), and the series for A near a non-positive
// integer (D9GMIC). Errors and half-precision warnings are reported through SETERR,
// which ends the program (exit status 1).
#pragma once

// Gamma(A, X) for X >= 0; reports X < 0 and X = 0 with A <= 0.
double DGAMIC(double a, double x);

// ln Gamma(A, X) for large X with A <= X; ALX = ln X.
double D9LGIC(double a, double x, double alx);

// ln of Tricomi's incomplete gamma for large A and 0 < X <= A;
// ALGAP1 = ln gamma(A + 1).
double D9LGIT(double a, double x, double algap1);

// Tricomi's incomplete gamma gamma*(A, X) for small X; ALGAP1 = ln abs(gamma(A + 1)),
// SGNGAM its sign, ALX = ln X.
double D9GMIT(double a, double x, double algap1, double sgngam, double alx);

// Gamma(A, X) for A near a non-positive integer and small X > 0; ALX = ln X.
double D9GMIC(double a, double x, double alx);
