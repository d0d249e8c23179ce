// fatigue/stress/tensor_rotation.hpp
//
// Three small numeric routines of the check-point stress path: the rotation of a
// stress tensor into other axes (the check-point builder and the static-stress
// weighting), the axes of one stress point taken from its stress-point definition,
// and the principal directions that go with principal values already found.
//
// Stress components are six values in the order xx, yy, zz, xy, xz, yz. An axes
// matrix T is 3 x 3 by columns: column n holds new axis n in the old system.
#pragma once
#include <cstdint>
#include <span>

// result := the components of T^T sigma T (products in single precision); components
// below 1e-10 of the largest magnitude become 0, all six when that is 1e-10 or less.
void TVRotateStressTensor(std::span<const float, 6> stress, std::span<const float, 9> T,
                          std::span<float, 6> result);

// The axes of stress point k from the nine values at position 9 (k - 1) + first of
// values (from 1, by columns); result holds them transposed (row n = axis n),
// cleaned of entries below 1e-10 and of the companions of an exact unit entry.
// status -1 when the axes are the identity (the result is then exactly the
// identity), else 0. The third argument is not used.
void TVStressPointAxes(std::int32_t k, std::int32_t first, std::int32_t unused, std::span<const float> values,
                       std::span<float, 9> result, std::int32_t& status);

// Principal directions of the symmetric tensor S (3 x 3 by columns) for its sorted
// principal values lambda: row n of result (values n, n + 3, n + 6) is the unit
// direction of lambda(n); the rows form a right-handed set. S is work space: on
// return its diagonal holds S(i, i) - lambda of the last value used.
void TVPrincipalDirections(std::span<double, 9> S, std::span<const double, 3> lambda, std::span<double, 9> result);
