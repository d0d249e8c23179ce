// response/transfer/result_references.hpp
//
// The first-order result references of a WAMIT transfer: RWRREF reads the first-
// order WAMIT file (excitation forces or motions) line by line, gives every distinct
// (wave direction, angular frequency) pair a reference number in the order of its
// first line, writes one WDRESREF record per reference into the current output
// result file and hands the pairs to the caller.
//
// A line holds seven numbers in free format (blanks or commas between them; a line
// with fewer is damage, refused): period T, heading in degrees, mode number and four
// values that are not used; a period whose frequency single precision cannot hold is
// refused too. The direction is the heading in radians, the
// frequency 2 pi / T (0 for a period of practically zero). Directions and
// frequencies match within the caller's tolerances (the direction tolerance in
// degrees, as the setting "TOLER DIR DEG" holds it: the difference of two directions
// is compared in degrees). Until a second reference exists, lines of modes above 6
// (a second body of a multi-body run) are reported and skipped.
//
// WDRESREF record written: 10.0, n, 1.0 (first order), 2.0 groups, 1.0, direction
// index, direction (radians), 2.0, frequency index, frequency (rad/s).
#pragma once
#include <cstdint>
#include <span>

#include "hydro/scaling.hpp"

namespace response {
// One result reference: its wave direction (radians) and angular frequency (rad/s).
using ResultReference = hydro::ResultReference;
// Most distinct directions and frequencies of one transfer.
inline constexpr std::int32_t kMaxReferenceDirections = 360;
inline constexpr std::int32_t kMaxReferenceFrequencies = 201;
}  // namespace response

// Reads the file open on UNIT (at its first line) and writes the references, at most
// CAPACITY (and never more than REFERENCES holds); COUNT the number made. STATUS 0;
// -1 (reported; the records written stay) for a file without a line, a line that is
// not seven numbers, more than 360 directions, 201 frequencies or CAPACITY references
// (the file is then read to its end, so that the message names the references it
// holds, with its periods and headings, beside the limit), or a failed write.
void RWRREF(std::int32_t UNIT, float DIRECTION_TOLERANCE, float FREQUENCY_TOLERANCE, std::int32_t CAPACITY,
            std::int32_t& COUNT, std::span<response::ResultReference> REFERENCES, std::int32_t& STATUS);
