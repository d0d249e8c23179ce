// fatigue/stress/principal_kernel.hpp
//
// The arithmetic of TVPRIN's first steps written once for a plain double and for a
// pair of doubles in one SIMD register, so that the scalar routines and the
// evaluations of a whole level of the phase search run the same operations in the
// same order and give the same bits lane by lane:
// - cubic_form: the scaled tensor (largest magnitude t, the component floor) and the
//   trigonometric form of the roots of its characteristic cubic, r = third + 2 R cos(phi),
//   up to the argument x = cos(3 phi) of the angle;
// - plane_largest: for a plane stress (SZZ, SZX, SYZ zero) the largest principal value
//   of the scaled tensor by the closed form p + sqrt(q^2 + tau^2), or 0, the third one.
// The kernels take no branch on a value: every choice is a select, so a pair of phases
// goes through them together.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fatigue::kernel {

// Both thresholds are single-precision constants widened to double.
inline const double kScaleFloor = static_cast<double>(1.0e-30f);
inline const double kComponentFloor = static_cast<double>(1.0e-8f);

// N doubles side by side (N = 2, 4, 8: one, two or four SIMD registers), and the
// mask of a comparison of two such groups.
template <int N>
struct LaneType {
    typedef double type __attribute__((vector_size(8 * N)));
};
template <int N>
using Lanes = typename LaneType<N>::type;
using Pair = Lanes<2>;
typedef decltype(Pair{} < Pair{}) PairMask;

template <typename V>
concept LaneGroup = requires(V v) { v[0] + 1.0; } && (sizeof(V) % 16 == 0) && !std::is_arithmetic_v<V>;

inline double broadcast(double v, double) { return v; }
template <LaneGroup V>
inline V broadcast(double v, V) {
    return V{} + v;
}

inline double absolute(double v) { return std::abs(v); }
template <LaneGroup V>
inline V absolute(V v) {
    typedef decltype(v < v) Mask;
    const Mask sign = Mask{} + INT64_MIN;
    return (V)((Mask)v & ~sign);
}

inline double square_root(double v) { return std::sqrt(v); }
template <LaneGroup V>
inline V square_root(V v) {
    V r;
#if defined(__SSE2__)
    for (std::size_t i = 0; i < sizeof(V) / 16; ++i) {
        __m128d x;
        std::memcpy(&x, reinterpret_cast<const char*>(&v) + 16 * i, 16);
        x = _mm_sqrt_pd(x);
        std::memcpy(reinterpret_cast<char*>(&r) + 16 * i, &x, 16);
    }
#else
    for (std::size_t i = 0; i < sizeof(V) / 8; ++i) r[i] = std::sqrt(v[i]);
#endif
    return r;
}

// The selects: condition ? a : b, for a bool and for the mask of a lane comparison.
inline double choose(bool c, double a, double b) { return c ? a : b; }
template <typename M, LaneGroup V>
inline V choose(M c, V a, V b) {
    return c ? a : b;
}
inline bool negate(bool c) { return !c; }
template <typename M>
inline M negate(M c) {
    return ~c;
}

// K pairs side by side: every operation runs on the K pairs one after the other, so
// the processor has K independent chains to overlap.
template <int K>
struct Wide {
    Pair p[K];
};
template <int K>
struct WideMask {
    PairMask p[K];
};
#define TARVIK_WIDE_BINARY(op)                                                      \
    template <int K>                                                                 \
    inline Wide<K> operator op(const Wide<K>& a, const Wide<K>& b) {                 \
        Wide<K> r;                                                                   \
        for (int i = 0; i < K; ++i) r.p[i] = a.p[i] op b.p[i];                       \
        return r;                                                                    \
    }                                                                                \
    template <int K>                                                                 \
    inline Wide<K> operator op(const Wide<K>& a, double b) {                         \
        Wide<K> r;                                                                   \
        for (int i = 0; i < K; ++i) r.p[i] = a.p[i] op b;                            \
        return r;                                                                    \
    }                                                                                \
    template <int K>                                                                 \
    inline Wide<K> operator op(double a, const Wide<K>& b) {                         \
        Wide<K> r;                                                                   \
        for (int i = 0; i < K; ++i) r.p[i] = a op b.p[i];                            \
        return r;                                                                    \
    }
TARVIK_WIDE_BINARY(+)
TARVIK_WIDE_BINARY(-)
TARVIK_WIDE_BINARY(*)
TARVIK_WIDE_BINARY(/)
#undef TARVIK_WIDE_BINARY
#define TARVIK_WIDE_COMPARE(op)                                                     \
    template <int K>                                                                 \
    inline WideMask<K> operator op(const Wide<K>& a, const Wide<K>& b) {             \
        WideMask<K> r;                                                               \
        for (int i = 0; i < K; ++i) r.p[i] = a.p[i] op b.p[i];                       \
        return r;                                                                    \
    }
TARVIK_WIDE_COMPARE(<)
TARVIK_WIDE_COMPARE(>=)
#undef TARVIK_WIDE_COMPARE
template <int K>
inline Wide<K> operator-(const Wide<K>& a) {
    Wide<K> r;
    for (int i = 0; i < K; ++i) r.p[i] = -a.p[i];
    return r;
}
template <int K>
inline Wide<K> broadcast(double v, const Wide<K>&) {
    Wide<K> r;
    for (int i = 0; i < K; ++i) r.p[i] = Pair{v, v};
    return r;
}
template <int K>
inline Wide<K> absolute(const Wide<K>& a) {
    Wide<K> r;
    for (int i = 0; i < K; ++i) r.p[i] = absolute(a.p[i]);
    return r;
}
template <int K>
inline Wide<K> square_root(const Wide<K>& a) {
    Wide<K> r;
    for (int i = 0; i < K; ++i) r.p[i] = square_root(a.p[i]);
    return r;
}
template <int K>
inline Wide<K> choose(const WideMask<K>& c, const Wide<K>& a, const Wide<K>& b) {
    Wide<K> r;
    for (int i = 0; i < K; ++i) r.p[i] = c.p[i] ? a.p[i] : b.p[i];
    return r;
}
template <int K>
inline WideMask<K> negate(const WideMask<K>& c) {
    WideMask<K> r;
    for (int i = 0; i < K; ++i) r.p[i] = ~c.p[i];
    return r;
}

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

// The largest principal value of a plane stress (s[2], s[4], s[5] zero) from its
// scaled components: max(p + sqrt(q^2 + tau^2), 0) (a NaN stays a NaN).
template <typename T>
inline T plane_largest(const T (&s)[6]) {
    const T p = (s[0] + s[1]) * 0.5, q = (s[0] - s[1]) * 0.5;
    const T r = square_root(q * q + s[3] * s[3]);
    const T v = p + r;
    return choose(v < broadcast(0.0, v), broadcast(0.0, v), v);
}

}  // namespace fatigue::kernel
