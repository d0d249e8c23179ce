// environment/library/rainflow.hpp
//
// Short-term fatigue damage of a stationary stress process by rainflow counting:
// from a stress series (rfcdam: turning points, rainflow ranges, damage sums against
// a one-, two- or three-slope S-N curve) or from a one-sided stress spectrum
// (fd_rfcdam: a simulated series handed to rfcdam), and the S-N segment record
// (QVSNSG) that both read. Damage is per unit time of the series.
#pragma once
#include <array>
#include <cstdint>
#include <span>

// The nine-value segment record of an S-N curve, 1-based in the design: 1 log a1,
// 2 m1, 3 log a2, 4 m2, 5 S1, 6 log a3, 7 m3, 8 S2, 9 the cut-off range Sc.
using SnCurveSegments = std::array<float, 9>;

// Segment record and number of segments of the ten S-N curve parameters PAR (the
// SNC.PAR layout). The caller clears SEG first; values not needed stay as they are.
void QVSNSG(std::span<const float> PAR, SnCurveSegments& SEG, std::int32_t& NSEG);

// Damage per unit time of the spectrum S(1..N) at the ascending angular frequencies
// W(1..N): a series of 2^NPOW samples at step DT with the phases of SEED (SERIES
// receives it), counted by rfcdam. STATUS 0; 1 when work storage was not available;
// 2 when SEED is not a positive seed (refused with a message before the generator
// runs).
void fd_rfcdam(std::span<const float> S, std::span<const float> W, std::int32_t N, std::int32_t SEED,
               std::int32_t NPOW, float DT, std::int32_t NSEG, const SnCurveSegments& SEG, float SCALE,
               float& DAMAGE, std::int32_t& NR, std::int32_t IFLAG, std::span<float> RANGES,
               std::span<float> SERIES, std::int32_t& STATUS);

// Damage per unit time of the series X(1..N) at step DT; IFLAG 1 returns the unscaled
// ranges in RANGES. STATUS 0, or 1 when work storage was not available.
void rfcdam(std::span<const float> X, std::int32_t N, float DT, std::int32_t NSEG,
            const SnCurveSegments& SEG, float SCALE, float& DAMAGE, std::int32_t& NR,
            std::int32_t IFLAG, std::span<float> RANGES, std::int32_t& NPEAK, std::int32_t& NZUP,
            std::int32_t& STATUS);

// Turning points of X: its first and last sample and every reversal between them,
// successive equal samples taken as one; the number of interior maxima and of zero
// up-crossings (pairs X(j) < 0 <= X(j+1)). TP holds at least N values.
void rfc_turns(std::span<const float> X, std::int32_t N, std::span<float> TP, std::int32_t& NTP,
               std::int32_t& NPEAK, std::int32_t& NZUP);
// Rainflow ranges of the turning points TP(1..NTP), the history closed as periodic;
// the stack is sized from NTP.
void rfc_count(std::span<const float> TP, std::int32_t NTP, std::span<float> R, std::int32_t& NR);
// Mean over the NR ranges of R^m1 for R >= Sc.
void rfc_dam1(std::span<const float> R, std::int32_t NR, float M1, float SC, double& MEAN1);
// Partial means of a two-slope curve.
void rfc_dam2(std::span<const float> R, std::int32_t NR, float S1, float M1, float M2, float SC,
              double& MEAN1, double& MEAN2);
// Partial means of a three-slope curve.
void rfc_dam3(std::span<const float> R, std::int32_t NR, float S1, float S2, float M1, float M2,
              float M3, float SC, double& MEAN1, double& MEAN2, double& MEAN3);

namespace environment {
// True when the seed may start the simulation's random phases.
bool rainflow_seed_valid(std::int32_t seed);
}  // namespace environment
