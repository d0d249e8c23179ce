// hydro/matrices.hpp
//
// WAMIT's added-mass and damping file (".1") as W1MATRIX records: RW1MAT, and the
// coupled-body matrix step after it, RW1CMT, which has nothing to do (the count of
// coupled bodies it would work over is set nowhere).
//
// A line, read on its own: period T, row mode I, column mode J (WAMIT mode numbers
// over all bodies), added-mass coefficient A(I, J), damping coefficient B(I, J).
// WAMIT's lines of zero and infinite frequency (period -1 or 0, four numbers, no
// damping) are skipped, and one message (severity 1) gives their count; any other
// line of fewer than five numbers is damage (hydro::WamitDamage): it aborts the
// reader, naming what it lacks. The lines of one frequency form
// a group; the group's result reference is the first reference of its frequency.
// Each group gives, for every row body k and within it every column body i of the
// bodies seen so far (k, i = 1 .. N; N raised by the bodies of the row and of the
// column mode of every line), an added-mass record and the damping record after it:
//   42.0, n, i, k, reference, 12.0 (added mass) or 21.0 (damping), then the 36
//   coefficients of rows 6(k - 1) + 1 .. 6k and columns 6(i - 1) + 1 .. 6i,
//   column by column: word 7 + 6(c - 1) + (r - 1) holds row mode r, column mode c.
// n runs 1, 2, 3, ... over the whole file: the added-mass record odd, its damping
// record the next number. Coefficients are scaled by "ADDED-MASS", damping by
// "ADDED-DAMP" at the line's frequency, the factor picked by the pair of modes (both
// translational, one of each, both rotational). A coefficient the file does not give
// is 0.0.
#pragma once
#include <cstdint>
#include <string_view>

#include "hydro/worker_support.hpp"

// The matrices of the file open on UNIT into records of CARD (W1MATRIX). BODIES the
// largest body seen (0 for an empty file). STATUS 0, or -1 after the abort message.
void RW1MAT(std::int32_t UNIT, std::string_view CARD, const hydro::Matching& MATCH, std::int32_t& BODIES,
            std::int32_t& STATUS);
// The coupled-body matrices of the files PREFIX + NAME: none; STATUS 0.
void RW1CMT(std::string_view PREFIX, std::string_view NAME, std::int32_t UNIT, std::int32_t& STATUS);
