// hydro/first_order.hpp
//
// The first-order results of a WAMIT run per body and result reference: RW1FRC reads
// the wave excitation forces (the Haskind file ".2" or the diffraction file ".3")
// into W1EXFORC records, RW1MOT the body motions (".4") into W1MOTION records. One
// algorithm, two quantities.
//
// A line: period T, heading (degrees), mode m, modulus, phase, real and imaginary
// part (modulus and phase not used; numbers after the seventh dropped). Mode m is
// mode m - 6(b - 1) of body b = (m + 5) / 6. The lines of one (period, heading) form
// a group (hydro/worker_support.hpp); each group gives one record per body of the
// bodies seen so far:
//   16.0, b, reference, 1.0, then per mode 1 to 6 of body b the real and imaginary
//   part times the factor of "FORCE" or "MOTION" (translational or rotational).
// A mode the file does not give is 0.0. A mode number that is not a whole number
// from 1 to 300 aborts the reader; so does a line of fewer than seven numbers, which
// is damage of the set (hydro::WamitDamage).
#pragma once
#include <cstdint>
#include <string_view>

#include "hydro/worker_support.hpp"

// The excitation forces of the file open on UNIT into records of CARD (W1EXFORC).
// BODIES: the largest body seen (0 for an empty file). STATUS 0, or -1 after the
// abort message; the records written before an abort stay.
void RW1FRC(std::int32_t UNIT, std::string_view CARD, const hydro::Matching& MATCH, std::int32_t& BODIES,
            std::int32_t& STATUS);
// The motions, into records of CARD (W1MOTION), as RW1FRC.
void RW1MOT(std::int32_t UNIT, std::string_view CARD, const hydro::Matching& MATCH, std::int32_t& BODIES,
            std::int32_t& STATUS);
