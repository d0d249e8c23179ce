// fatigue/engine/spectral_integration.hpp
//
// Moments of a response spectrum by gamma integration: the squared transfer-function
// amplitude P(w) is replaced by polynomials between the transfer-function
// frequencies and a polynomial in u = w^-n beyond the last one (TVINTP); with a wave
// spectrum of the gamma form S(w) = A w^-l exp(-B w^-n) every term integrates to
// complete and incomplete gamma functions, tabulated per spectrum row by the wave
// environment of the run, and TVSPCL combines them into the moment
// m_K = integral of w^K P(w) S(w) over (0, infinity).
//
// Array layouts (all column-major, double precision):
//   W, Y  (0:N)            frequencies and squared amplitudes, element 0 the origin;
//   C     (0:3, 0:N+1)     coefficients: column i = 1..N-1 the difference of the
//                          polynomials of intervals i and i+1, column N the last
//                          interval's polynomial, column N+1 the tail in u;
//   GTU, GTL (0:4, 0:3)    the row's complete and incomplete tail gamma values;
//   GI    (1:8, 1:N)       the row's incomplete gamma values at every frequency.
#pragma once
#include <cstdint>
#include <span>

// Interval and tail polynomials of the squared amplitudes (IORDER 1 linear, 2
// quadratic); reads the run's NFREQ (the capacity) and EQFREQ flag. Limits that only
// wrong code reaches stop the program.
void TVINTP(double XN, std::int32_t IORDER, std::int32_t N, std::span<double> W, std::span<double> Y,
            std::span<double> C);

// The moment m_K of order K (0..KMAX) of the interpolated P times the gamma-form
// spectrum with exponents XL, XN and factors A, B; GTU, GTL and GI are the row's
// tables. Reads the run's NFREQ (the capacity).
void TVSPCL(double& RESULT, std::int32_t K, std::int32_t KMAX, double XL, double XN, std::int32_t IORDER,
            std::int32_t N, double A, double B, std::span<const double> C, std::span<const double> GTU,
            std::span<const double> GTL, std::span<const double> GI);

namespace engine {

// TVINTP with the capacity and the equal-frequency flag handed in.
void interpolate_squared_amplitudes(double xn, std::int32_t iorder, std::int32_t n, std::int32_t capacity,
                                    bool equal_frequencies, std::span<double> W, std::span<double> Y,
                                    std::span<double> C);
// TVSPCL with the capacity handed in.
double gamma_moment(std::int32_t k, std::int32_t kmax, double xl, double xn, std::int32_t iorder,
                    std::int32_t n, std::int32_t capacity, double a, double b, std::span<const double> C,
                    std::span<const double> GTU, std::span<const double> GTL,
                    std::span<const double> GI);

// The tail polynomial of TVINTP alone (column N+1), for a caller that forms the
// interval columns once and the tail per spectrum exponent: c1, c2 the coefficients
// of u and u^2 (c2 = 0 for the linear order).
void tail_polynomial(double xn, std::int32_t iorder, std::int32_t n, bool equal_frequencies,
                     std::span<const double> W, std::span<const double> Y, double& c1, double& c2);
// The same tail from the prepared powers of the row: wn_pow = W(N)^n, u1 = 1/W(N-1)^n,
// u2 = 1/W(N)^n, and the last two squared amplitudes.
void tail_from_powers(std::int32_t iorder, bool equal_frequencies, double wn_pow, double u1, double u2, double y1,
                      double y2, double& c1, double& c2);

}  // namespace engine
