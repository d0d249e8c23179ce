// environment/library/gamma_integrals.hpp
//
// The gamma function and the upper incomplete gamma function of the closed-form
// damage: the damage of an S-N segment under Rayleigh stress ranges is a gamma
// function of 1 + m/2, whole or between two normalised stress levels. Both report
// their limits by a flag instead of stopping.
#pragma once
#include <cstdint>

// Gamma(A) by the shifted Stirling series. IERR 0; 1 A below 1e-38; 2 A above 34
// (G not written on a flag).
void QVGAMA(double A, double& G, std::int32_t& IERR);

// Gamma(A, X) = integral from X to infinity of t^(A-1) e^-t. IERR 0; 1 A <= 0;
// 2 X <= 0; 3 out of range (G = 0); 6, 7 the gamma function of A failed (its flag
// + 5). G is not written on flags 1, 2, 6 and 7.
void QVGAMI(double A, double X, double& G, std::int32_t& IERR);
