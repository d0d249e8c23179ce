// hydro/field_points.hpp
//
// WAMIT's results at field points (points in the fluid away from the body): RWFKPT
// stores the points' coordinates (".fpt") as WFKPOINT records, RWFLPR the fluid
// pressure of every point and result reference (".6") as WFLUIDKN records, and RWFLVE
// adds the fluid velocity, one component per file (".7x", ".7y", ".7z"), into those
// WFLUIDKN records. The driver calls them in this order.
//
// Lines: ".fpt" point K, x, y, z; ".6" and each velocity file: period, heading
// (degrees), point K, modulus, phase, real and imaginary part.
// Records:
//   WFKPOINT  5.0, K, x, y, z (not scaled)
//   WFLUIDKN  12.0, reference, K, 1.0, pressure (real, imaginary) times the factor of
//             "PRESSURE", then the velocity components x, y, z, each (a, b) of the
//             file stored as (-b f, a f) with f the factor of "VELOCITY" at the
//             line's frequency; 0.0 until the velocity step fills them.
// Point numbers are whole numbers no larger than the number of lines of their file
// (every point has its line), which bounds the pointer tables they size; a point 0 is
// refused by the result-file library and aborts the step.
// The three velocity files hold the same lines in the same order: each ".7y" and
// ".7z" line must carry the period and heading (within the tolerances) and the point
// of its ".7x" line, and the files must end together; otherwise the velocity step
// aborts (the pressures written stay). A velocity line whose WFLUIDKN record does not
// exist (no pressure file was read) is passed over, and one warning gives the count.
#pragma once
#include <cstdint>
#include <string_view>

#include "hydro/worker_support.hpp"

// The coordinates of the file open on UNIT, all but its last LEAVE_OUT lines; the
// WFKPOINT group is replaced. STATUS 0, or -1 after the abort message.
void RWFKPT(std::int32_t UNIT, std::int32_t LEAVE_OUT, std::int32_t& STATUS);
// The pressures of the file open on UNIT into records of CARD (WFLUIDKN); POINTS
// returns the number of points (the largest point number of the file).
void RWFLPR(std::int32_t UNIT, std::string_view CARD, const hydro::Matching& MATCH, std::int32_t& POINTS,
            std::int32_t& STATUS);
// The velocities of the files open on the three units into the records of CARD;
// POINTS returns the largest point number read.
void RWFLVE(std::int32_t UNIT_X, std::int32_t UNIT_Y, std::int32_t UNIT_Z, std::string_view CARD,
            const hydro::Matching& MATCH, std::int32_t& POINTS, std::int32_t& STATUS);
