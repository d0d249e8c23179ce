// fatigue/stress/principal_kernel.hpp
//
// The arithmetic of TVPRIN's first steps written once, for a plain double or a pair of
// doubles in one SIMD register, so that TVPRIN, largest_principal and the close form of
// the phase search (phase_levels.cpp) run the same operations in the same order and
// give the same bits:
// - cubic_form: the scaled tensor (largest magnitude t, the component floor) and the
//   trigonometric form of the roots of its characteristic cubic, r = third + 2 R cos(phi),
//   up to the argument x = cos(3 phi) of the angle.
// The kernels take no branch on a value: every choice is a select. The pair helpers
// serve the level evaluations of the phase search.
#pragma once
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fatigue::kernel {

// Both thresholds are single-precision constants widened to double.
inline const double kScaleFloor = static_cast<double>(1.0e-30f);
inline const double kComponentFloor = static_cast<double>(1.0e-8f);

// Two doubles of one SIMD register, and the mask of a comparison of two pairs.
typedef double Pair __attribute__((vector_size(16)));
typedef decltype(Pair{} < Pair{}) PairMask;

inline double broadcast(double v, double) { return v; }
inline Pair broadcast(double v, Pair) { return Pair{v, v}; }

inline double absolute(double v) { return std::abs(v); }
inline Pair absolute(Pair v) {
    const PairMask sign = {INT64_MIN, INT64_MIN};
    return (Pair)((PairMask)v & ~sign);
}

inline double square_root(double v) { return std::sqrt(v); }
inline Pair square_root(Pair v) {
#if defined(__SSE2__)
    return (Pair)_mm_sqrt_pd((__m128d)v);
#else
    return Pair{std::sqrt(v[0]), std::sqrt(v[1])};
#endif
}

// The selects: condition ? a : b, for a bool and for the mask of a pair comparison.
inline double choose(bool c, double a, double b) { return c ? a : b; }
inline Pair choose(PairMask c, Pair a, Pair b) { return c ? a : b; }
inline bool negate(bool c) { return !c; }
inline PairMask negate(PairMask c) { return ~c; }

// std::max(t, v) as the scalar code forms it: (t < v) ? v : t.
template <typename T>
inline T larger(T t, T v) {
    return choose(t < v, v, t);
}

// The scaled components: the tensor divided by its largest magnitude t (1 below the
// scale floor), each below the component floor set to 0.
template <typename T>
inline T scaled_tensor(const T (&stress)[6], T (&s)[6]) {
    T t = broadcast(0.0, stress[0]);
    for (int i = 0; i < 6; ++i) t = larger(t, absolute(stress[i]));
    const T one = broadcast(1.0, t), zero = broadcast(0.0, t);
    t = choose(t < broadcast(kScaleFloor, t), one, t);
    for (int i = 0; i < 6; ++i) {
        s[i] = stress[i] / t;
        s[i] = choose(absolute(s[i]) < broadcast(kComponentFloor, t), zero, s[i]);
    }
    return t;
}

// What cubic_form gives: the scale t, R, the third of the trace, the argument x of
// the angle (clamped to [-1, 1]; used only where `trigonometric`) and whether the
// angle comes from x (else it is pi/6).
template <typename T, typename M>
struct CubicTerms {
    T t, R, third, x;
    M trigonometric;
};

template <typename T>
inline auto cubic_form(const T (&stress)[6], T (&s)[6]) {
    const T t = scaled_tensor(stress, s);
    const T a = s[0], b = s[1], c = s[2], d = s[3], e = s[4], g = s[5];
    const T i1 = a + b + c;
    const T i2 = a * (b + c) + b * c - d * d - e * e - g * g;
    const T i3 = a * (b * c - g * g) + e * (2.0 * d * g - b * e) - c * d * d;
    const T v = -i1;
    const T A = (-v * v / 3.0 + i2) / 3.0;
    const T B = ((2.0 / 27.0) * v * v * v - i2 * v / 3.0 - i3) / 2.0;
    const T minus_a3 = -A * A * A;
    const T floor = broadcast(kScaleFloor, t);
    const auto trigonometric = negate(minus_a3 < floor);
    T x = -B / square_root(minus_a3);
    const T lo = broadcast(-1.0, t), hi = broadcast(1.0, t);
    x = choose(x < lo, lo, choose(hi < x, hi, x));
    const T R = choose(-A >= floor, square_root(-A), broadcast(0.0, t));
    return CubicTerms<T, decltype(trigonometric)>{t, R, i1 / 3.0, x, trigonometric};
}

}  // namespace fatigue::kernel
