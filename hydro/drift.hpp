// hydro/drift.hpp
//
// WAMIT's mean drift forces of unidirectional waves: RW2HDR reads the horizontal
// drift of the momentum-conservation file (".8") into W2HDRIFT records, RW2MDR the
// drift in six degrees of freedom of the pressure-integration file (".9") into
// W2MDRIFT records per body.
//
// A line of either file: period T, headings b1 and b2 (degrees), mode m, modulus,
// phase, real part (a further imaginary part dropped; modulus and phase not used).
// A line is unidirectional when its headings lie within the direction tolerance;
// only those are used, matched by the first heading and the frequency. Values are
// the real parts times the factor of "DRIFT" (translational for modes 1 to 3 of a
// body, rotational otherwise).
//
// ".8": blocks of three lines, modes 1, 2 and 6 of one period and pair of headings,
// as WAMIT writes them. Lines that are not unidirectional are passed over one by one.
// A unidirectional block must be whole: its second and third lines of modes 2 and 6
// of the first line's period and headings; a line that breaks a block aborts the
// reader with the file and line named (the blocks after it would shift). A file that
// ends inside a block gives no record for it, with a warning. Each block writes
//   6.0, 1.0, reference, surge force, sway force, yaw moment
// and a reference met in a second block aborts the reader.
//
// ".9": lines grouped by period and heading (hydro/worker_support.hpp); lines of a
// negative mode are passed over, a mode of 0 or above 300 aborts. Each group writes
// for every body b seen so far
//   9.0, b, reference, modes 1 to 6 of body b
// with 0.0 for a mode the file does not give.
#pragma once
#include <cstdint>
#include <string_view>

#include "hydro/worker_support.hpp"

// The horizontal drift of the file open on UNIT into records of CARD (W2HDRIFT).
// STATUS 0, or -1 after the abort message.
void RW2HDR(std::int32_t UNIT, std::string_view CARD, const hydro::Matching& MATCH, std::int32_t& STATUS);
// The drift in six degrees of freedom into records of CARD (W2MDRIFT); BODIES the
// largest body seen (0 when no line was used).
void RW2MDR(std::int32_t UNIT, std::string_view CARD, const hydro::Matching& MATCH, std::int32_t& BODIES,
            std::int32_t& STATUS);
