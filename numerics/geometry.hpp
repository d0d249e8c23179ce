// numerics/geometry.hpp
//
// Single-precision geometry of the mathematical library: the plane through three
// points, the local frame of a triangle, the projection of a point on a hyperplane
// and the closest point of a line. Points and vectors are consecutive reals. No
// routine prints or stops.
#pragma once
#include <cstdint>
#include <span>

// Plane through P1, P2, P3 as (nx, ny, nz, d): unit normal n and d = n . P1.
// Edges shorter than TOL are not used; a normal (of two unit edges) shorter than
// TOLN means nearly parallel edges. IFLAG = -1 when a plane is found; 0 when the
// points are degenerate, PLANE then all 0.
void PTTRIA(std::span<const float> p1, std::span<const float> p2, std::span<const float> p3,
            float tol, float toln, std::int32_t& iflag, std::span<float> plane);

// Local frame of the triangle P1, P2, P3 as a 3 x 4 matrix T (by columns): columns
// 1-3 the rotation R whose rows are the local x axis (P1 to P2), y axis (in the
// plane) and z axis (normal), column 4 = -R P1, so that R g + column 4 are the local
// coordinates of a global point g. IFLAG = 0 when built; -1 when an edge from P1 is
// not longer than TOL or the sine of the angle at P1 is not above TOL (T is then
// partly written).
void TRIVEC(std::span<const float> p1, std::span<const float> p2, std::span<const float> p3,
            float tol, std::span<float> t, std::int32_t& iflag);

// C = foot of the perpendicular from the point A (N reals) on the hyperplane
// B(1..N) . x = B(N+1); DIST = its distance; SIDE = -1.0 when A lies where
// B . x < B(N+1), else +1.0. A zero normal B(1..N) defines no hyperplane: then
// C = A, DIST = 0 and SIDE = +1.0.
void VPROJC(std::span<const float> a, std::span<const float> b, std::int32_t n,
            std::span<float> c, float& dist, float& side);

// Q = point of the infinite line through A and B closest to P, Q = A + T (B - A)
// (T not limited to 0..1; T = 0 when A = B); DIST = abs(Q - P). N < 1: T = 0,
// DIST = 0 and Q untouched.
void LNCLSP(std::span<const float> p, std::span<const float> a, std::span<const float> b,
            std::int32_t n, std::span<float> q, float& dist, float& t);
