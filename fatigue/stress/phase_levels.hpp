// fatigue/stress/phase_levels.hpp
//
// The evaluations of one level of the phase search of the fatigue stress, all phases
// of the level at once (two per SIMD register, no branch on a value): at each phase
// the largest principal value of the real stress and a bound on its distance from the
// value that TVPRIN's cubic gives there.
// - A plane stress (SZZ, SZX, SYZ zero in both parts) takes the closed form of the
//   plane case, max(p + sqrt(q^2 + tau^2), 0). Its bound, 1e-6 t (t the largest
//   component at the phase), holds for every plane stress: the cubic's own error is
//   largest where two roots meet and stays below 3e-7 t there (R, the deviatoric
//   radius, is at least 0.2357 t for a plane stress).
// - Any other stress takes the invariants of the stress, m + 2 R cos(arccos(x) / 3)
//   with the cosine from a series, bound 4e-6 t where R >= 0.05 t (else infinite).
// - close_value, for one phase, takes TVPRIN's own steps up to the argument x of the
//   trigonometric form, bit for bit, and the series in place of arccos and cos; its
//   bound is a few units in the last place of the largest component.
// The search decides with these values wherever the bound makes the decision certain
// and asks the cubic only where it does not (see fatigue_component.cpp).
#pragma once
#include <array>
#include <cstddef>
#include <span>

namespace fatigue {

// The most phases one call evaluates (a longer level is evaluated block by block).
constexpr std::size_t kLevelBlock = 8;

// Whether the complex stress (12 reals) is plane: the real and imaginary parts of
// SZZ, SZX and SYZ are zero.
bool plane_transfer_function(std::span<const float> stress);

// For the first `count` (<= kLevelBlock) phases of cosine c and sine s: value the
// largest principal value of the real stress re cos - im sin, bound >= |value - the
// cubic's value| (NaN where nothing may be decided on the value). The phases go in
// pairs: for an odd count, c and s are read and value and bound written one place
// further. plane_level serves plane stresses only.
void plane_level(std::span<const float> stress, const double* c, const double* s, std::size_t count, double* value,
                 double* bound);
void solid_level(std::span<const float> stress, const double* c, const double* s, std::size_t count, double* value,
                 double* bound);

// The close form at one real stress (six reals): TVPRIN's own steps up to the angle,
// bit for bit, and the cosine of the angle from the series; bound >= |value - the
// cubic's value| is a few units in the last place of the largest component.
void close_value(std::span<const double, 6> stress, double& value, double& bound);

}  // namespace fatigue
