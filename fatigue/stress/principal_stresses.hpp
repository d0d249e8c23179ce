// fatigue/stress/principal_stresses.hpp
//
// Principal stresses of a stress tensor, sorted, with their unit directions
// (TVPRIN), and the static-stress weighting factor of the spectral check (TVSTPS).
// Components are ordered SXX, SYY, SZZ, SXY, SZX, SYZ.
#pragma once
#include <array>
#include <span>

// principal := sigma1 >= sigma2 >= sigma3; directions (3 x 3 by columns): row k
// (values k, k + 3, k + 6) is the unit direction of sigma k, a right-handed set.
void TVPRIN(std::span<const double, 6> stress, std::span<double, 3> principal, std::span<double, 9> directions);

namespace fatigue {
// The two steps of TVPRIN: the sorted principal stresses (principal) with the scaled
// tensor and values that the directions are found from, and the directions.
struct PrincipalValues {
    std::array<double, 6> scaled{};  // the tensor divided by its largest magnitude
    std::array<double, 3> lambda{};  // the sorted roots of the scaled tensor
    double scale = 1.0;
};
void principal_values(std::span<const double, 6> stress, PrincipalValues& values, std::span<double, 3> principal);
void principal_directions(const PrincipalValues& values, std::span<double, 9> directions);
// The first principal stress alone, equal to the last bit to principal[0] of
// principal_values (and of TVPRIN), at about a third of the cost.
double largest_principal(std::span<const double, 6> stress);
// true only when the first principal stress as principal_values forms it is certainly
// within [-T, T], found from the characteristic polynomial without its roots; false
// when that is not certain (the caller then forms the value itself).
bool first_principal_within(std::span<const double, 6> stress, double T);
}  // namespace fatigue

// factor := (tension weight * upper + compression weight * |lower|) / (|lower| + upper)
// with lower = min(S - range / 2, 0), upper = max(S + range / 2, 0), S the principal
// static stress of largest magnitude; 1 when both are 0.
void TVSTPS(std::span<const float, 6> staticStress, float stressRange, float compressionWeight, float tensionWeight,
            float& factor);
