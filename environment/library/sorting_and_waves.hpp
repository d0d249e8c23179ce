// environment/library/sorting_and_waves.hpp
//
// Small numerical services of the environment module: exchange sorts of reals with
// companion arrays, the grouped sort, the ordering of names whose trailing numbers
// compare by value, equidistant spacing, the conversion of an angular-frequency
// abscissa to period or wave length, and the wave number of linear waves in finite
// depth. Arrays are 1-based in the design; IDX returns the permutation (IDX(i) = the
// input position of the value now at i).
#pragma once
#include <cstdint>
#include <span>
#include <string>

// Sorts X (ascending for IOPT 1, else descending) carrying the 4-byte companions C1,
// C2 and IDX.
void QVSRT2(std::int32_t IOPT, std::int32_t N, std::span<float> X, std::span<std::int32_t> C1,
            std::span<std::int32_t> C2, std::span<std::int32_t> IDX);
// Sorts X carrying the integer array IC and IDX.
void QVSRTI(std::int32_t IOPT, std::int32_t N, std::span<float> X, std::span<std::int32_t> IC,
            std::span<std::int32_t> IDX);
// Sorts by X, then within groups of X within TOL by C1 read as reals.
void QVGRPV(std::int32_t IOPT, float TOL, std::int32_t N, std::span<float> X, std::span<float> C1,
            std::span<std::int32_t> C2, std::span<std::int32_t> IDX);
// Orders the names ascending with their trailing numbers compared by value; each
// string's size is the names' declared length.
void QVSRTN(std::int32_t N, std::span<std::string> NAMES);
// X(i) = XFIRST + (i - 1)/(N - 1) (XLAST - XFIRST), i = 1..N.
void QVLINS(float XLAST, float XFIRST, std::span<float> X, std::int32_t N);
// omega (KIND 1 and others), period (2) or wave length (3) of the angular frequency.
float QVCABS(std::int32_t KIND, float OMEGA, float DEPTH);
// Converts X from omega to KIND (2 or 3) and reverses X and IDX.
void QVCAXR(std::int32_t KIND, float DEPTH, std::int32_t N, std::span<float> X,
            std::span<std::int32_t> IDX);
// Wave number K of omega^2 = g k tanh(k DEPTH) and the number of Newton steps.
void QVWNUM(float OMEGA, float& K, float G, float DEPTH, float TOL, std::int32_t& ITER);

namespace environment {
// Forgets the gravity that QVCABS took on its first call (tests).
void reset_abscissa_gravity();
}  // namespace environment
