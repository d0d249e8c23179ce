// fatigue/engine/gamma_tables.hpp
//
// Companions of the wave environment of a run. TVGAMF fills, for one spectrum row
// of gamma form S(w) = A w^-l exp(-B w^-n), the complete and incomplete gamma
// values with which response spectra are integrated in closed form: with x = B w^-n
// the moment integrals reduce to gamma functions of (l - 1 - i)/n + j.
// TVSpreadingCheck writes the warning report on the use of cosine wave spreading
// from the coverage words and spreading matrix of the environment.
#pragma once
#include <cstdint>
#include <span>

// M highest moment order, N number of frequencies, MXPOL highest interpolation
// degree the tables hold, IPOL the degree wanted; L, NEXP, B of the row; W(0:N) the
// frequencies in elements 1..N. Out, column-major: UPPER and LOWER (0:M, 0:MXPOL)
// with UPPER(i, j) = Gamma(j + (l-1)/n - i/n) (j >= 1; j = 0 holds 0) and
// LOWER(i, j) = Gamma(j + (l-1)/n - i/n, B w(N)^-n); INTERVAL (M + MXPOL + 1, N)
// with INTERVAL(j, k) = Gamma((l - j)/n, B w(k)^-n) for j = 1 .. M + 1 + IPOL.
// MXPOL < IPOL is a programming fault and stops the program.
void TVGAMF(std::int32_t M, std::int32_t N, std::int32_t MXPOL, std::int32_t IPOL, double L, double NEXP,
            std::span<const double> W, double B, std::span<double> UPPER, std::span<double> LOWER,
            std::span<double> INTERVAL);

// The cosine-spreading warning report of the environment last built; STATUS 0.
void TVSpreadingCheck(std::int32_t NWDIR, std::int32_t NPDIR, std::int32_t NSTDIR, std::int32_t NCOSDR,
                      std::int32_t NBADDR, bool EQSPAC, std::int32_t& STATUS);
