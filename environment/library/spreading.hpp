// environment/library/spreading.hpp
//
// Wave spreading: the cosine-power spreading weights of a set of directions
// (QVSPRW) and the weight of every heading of a run for one main wave direction
// (QVMRDR): long-crested, cosine-power or user-tabulated spreading. Angles in
// radians.
#pragma once
#include <cstdint>
#include <span>

// For COUNT relative angles THETA sorted ascending (clamped into [-pi/2, pi/2] in
// place), the share of the cos^N distribution in each angle's sector (bounded by the
// midpoints to its neighbours), normalised to a sum of 1; TOTAL is the sum before
// normalising.
void QVSPRW(std::int32_t N, std::span<float> THETA, std::int32_t COUNT, std::span<float> WEIGHTS,
            float& TOTAL);

// Weights W(1..NDIR) of the headings ANG for the main direction ANG0: NPTS 1 a
// long-crested sea, 0 cosine-power spreading of power NPOW, above 1 the user points
// (X, Y). Headings are folded modulo 2 pi into (-pi/2 - TOL, 3 pi/2 - TOL] about the
// main direction; any number of headings is accepted. IERR -1 (with a message) when
// the headings do not match the spreading function.
void QVMRDR(std::int32_t NPTS, std::int32_t NPOW, std::span<const float> X, std::span<const float> Y,
            std::int32_t NDIR, std::span<const float> ANG, float ANG0, float TOL, std::span<float> W,
            std::int32_t& IERR);
