// fatigue/geometry/triangle_projection.hpp
//
// The point straight below or above a given point on the bottom or top surface of
// a flat triangular shell: the foot of the point on the plane of the three corner
// nodes, moved along the plane's unit normal by half the thickness. All arithmetic
// is single precision: the inputs are rounded to single precision on entry and the
// result is widened to double precision on return.
#pragma once
#include <cstdint>
#include <span>

// Local axes of a triangle from the unit vectors U and V along two edges from one
// corner: row 3 of R (3 x 3, by columns) the unit normal U x V, row 2 the unit
// vector of normal x U, row 1 the x-axis made exactly orthogonal to the normal.
// Status is set to 0.
void TVTRAX(std::span<const float> u, std::span<const float> v, std::span<float> r,
            std::int32_t& status);

// OUT = the projection of (X, Y, Z) onto the plane of nodes 1 to 3 plus -T/2 (surface
// code 1) or +T/2 (code 2) times the unit normal (P2 - P1) x (P3 - P1); any other code
// gives the point itself. Nodes that do not span a triangle (two coinciding corner
// nodes, or an angle at node 1 below 1e-4 radians): the message "Element ... does not
// span a triangle" (severity 0), status 1, OUT not written. Status is otherwise not
// written.
void TVLOC3(std::int32_t iel, std::int32_t surface, std::span<const double> xn,
            std::span<const double> yn, std::span<const double> zn, double t, double x,
            double y, double z, std::span<double> out, std::int32_t& status);
