// numerics/gamma_functions.hpp
//
// Double-precision gamma function and its kernels: DGAMMA, the logarithm of its
// magnitude DLNGAM (with its sign in DLGAMS), the log-gamma correction term D9LGMC
// and the argument limits D9GAML. Limits are computed on the first call of the
// routine that owns them and kept for the process. Errors and half-precision
// warnings are reported through SETERR, which ends the program (exit status 1).
#pragma once

// gamma(X). Reports X = 0, a negative integer, X too near a negative integer, X
// above XMAX (171.6145) and X below XMIN (-170.5675).
double DGAMMA(double x);

// ln abs(gamma(X)). Reports abs(X) above 2.533E+305, a negative integer and X too
// near a negative integer.
double DLNGAM(double x);

// DLGAM = DLNGAM(X); SGNGAM = the sign of gamma(X) as +1 or -1.
void DLGAMS(double x, double& dlgam, double& sgngam);

// Correction term for X >= 10:
// ln gamma(X) = ln sqrt(2 pi) + (X - 0.5) ln X - X + D9LGMC(X).
double D9LGMC(double x);

// The argument limits of DGAMMA: gamma underflows below XMIN and overflows above
// XMAX.
void D9GAML(double& xmin, double& xmax);
