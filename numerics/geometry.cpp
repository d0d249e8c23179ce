// numerics/geometry.cpp
//
// Planes, triangle frames, projections and closest points.
#include "numerics/geometry.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "numerics/matrix_routines.hpp"

namespace {

using Vec3 = std::array<float, 3>;

Vec3 difference(std::span<const float> a, std::span<const float> b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

float length(const Vec3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// The divisor must not be 0; the callers compare the length with their tolerance first.
Vec3 scaled(const Vec3& v, float divisor) {
    return {v[0] / divisor, v[1] / divisor, v[2] / divisor};
}

// Plane of the normal u x v through p1 when the normal is at least toln long.
bool plane_from(const Vec3& u, const Vec3& v, std::span<const float> p1, float toln,
                std::span<float> plane) {
    Vec3 nrm{};
    VCROSS(u, v, nrm);
    const float m = length(nrm);
    // For two unit edges m is the sine of the angle between them. Written as a negated test, it
    // also turns away a NaN, and PLANE is left as it was.
    if (!(m >= toln)) return false;
    const Vec3 unit = scaled(nrm, m);
    plane[0] = unit[0];
    plane[1] = unit[1];
    plane[2] = unit[2];
    plane[3] = unit[0] * p1[0] + unit[1] * p1[1] + unit[2] * p1[2];
    return true;
}

}  // namespace

void PTTRIA(std::span<const float> p1, std::span<const float> p2, std::span<const float> p3,
            float tol, float toln, std::int32_t& iflag, std::span<float> plane) {
    iflag = 0;
    std::fill_n(plane.begin(), 4, 0.0f);
    // The edges are directed so that each pair used below gives the same normal direction,
    // opposite to (P2 - P1) x (P3 - P1). Points (0,0,0), (1,0,0), (0,1,0) give the normal (0, 0,
    // -1) whichever pair succeeds.
    const Vec3 e1 = difference(p3, p2);
    const Vec3 e2 = difference(p3, p1);
    const Vec3 e3 = difference(p2, p1);
    const float l1 = length(e1);
    const float l2 = length(e2);
    const float l3 = length(e3);

    if (l1 >= tol) {
        if (l2 >= tol) {
            const Vec3 u1 = scaled(e1, l1);
            const Vec3 u2 = scaled(e2, l2);
            if (plane_from(u1, u2, p1, toln, plane)) {
                iflag = -1;
                return;
            }
            // Nearly parallel: retry with the third edge.
            if (l3 < tol) return;
            const Vec3 u3 = scaled(e3, l3);
            if (plane_from(u1, u3, p1, toln, plane) || plane_from(u2, u3, p1, toln, plane))
                iflag = -1;
            // When the retries fail too, PLANE still holds the zeros set at the start, since
            // plane_from writes only on success.
            return;
        }
        // P1 and P3 nearly coincide here, so the other two edges are the one pair left to try.
        if (l3 >= tol && plane_from(scaled(e1, l1), scaled(e3, l3), p1, toln, plane)) iflag = -1;
        return;
    }
    if (l2 >= tol && l3 >= tol && plane_from(scaled(e2, l2), scaled(e3, l3), p1, toln, plane))
        iflag = -1;
}

void TRIVEC(std::span<const float> p1, std::span<const float> p2, std::span<const float> p3,
            float tol, std::span<float> t, std::int32_t& iflag) {
    // Set to failure first, so that each early return below reports it.
    iflag = -1;
    const Vec3 c1 = difference(p2, p1);
    const Vec3 c2 = difference(p3, p1);
    std::copy(c1.begin(), c1.end(), t.begin());
    std::copy(c2.begin(), c2.end(), t.begin() + 3);
    const float l1 = length(c1);
    if (l1 <= tol) return;
    const float l2 = length(c2);
    if (l2 <= tol) return;
    const Vec3 x = scaled(c1, l1);
    const Vec3 y0 = scaled(c2, l2);
    std::copy(x.begin(), x.end(), t.begin());
    std::copy(y0.begin(), y0.end(), t.begin() + 3);

    Vec3 z{};
    VCROSS(x, y0, z);
    std::copy(z.begin(), z.end(), t.begin() + 6);
    // x and y0 are unit vectors, so this length is the sine of the angle at P1.
    const float l3 = length(z);
    if (l3 <= tol) return;
    z = scaled(z, l3);
    std::copy(z.begin(), z.end(), t.begin() + 6);

    Vec3 y{};
    // y0 need not be perpendicular to x; z x x is, and it lies in the plane of the triangle and
    // completes a right-handed frame.
    VCROSS(z, x, y);
    std::copy(y.begin(), y.end(), t.begin() + 3);

    // The axes were stored as columns; R needs them as rows, and the product with P1 must come
    // after this.
    MXTRNS(t.first(9), 3);
    MXMULT(t.first(9), p1.first(3), t.subspan(9, 3), 3, 3, 1);
    // With -R P1 in column 4, P1 itself gets the local coordinates 0, 0, 0.
    for (int i = 9; i < 12; ++i) t[static_cast<std::size_t>(i)] = -t[static_cast<std::size_t>(i)];
    iflag = 0;
}

void VPROJC(std::span<const float> a, std::span<const float> b, std::int32_t n,
            std::span<float> c, float& dist, float& side) {
    const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
    float ss = 0.0f;
    float ba = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        ss += b[i] * b[i];
        ba += b[i] * a[i];
    }
    // A zero normal gives no hyperplane: the point stays where it is.
    const float t = ss > 0.0f ? (b[count] - ba) / ss : 0.0f;
    // t counts lengths of the normal, hence the factor sqrt(ss). For the normal (0, 2), B(3) = 6
    // and A = (1, 1): ss = 4, ba = 2, t = 1, so DIST = 2, C = (1, 3) and SIDE = -1.
    dist = std::sqrt(ss) * std::fabs(t);
    for (std::size_t i = 0; i < count; ++i) c[i] = a[i] + t * b[i];
    side = t > 0.0f ? -1.0f : 1.0f;
}

void LNCLSP(std::span<const float> p, std::span<const float> a, std::span<const float> b,
            std::int32_t n, std::span<float> q, float& dist, float& t) {
    t = 0.0f;
    dist = 0.0f;
    if (n < 1) return;
    const std::size_t count = static_cast<std::size_t>(n);
    float ss = 0.0f;
    float dp = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const float d = b[i] - a[i];
        ss += d * d;
        dp += d * (p[i] - a[i]);
    }
    // With A = (0, 0), B = (2, 0) and P = (3, 1), dp / ss is 6 / 4 = 1.5, so Q = (3, 0), beyond B,
    // and DIST = 1.
    t = ss > 0.0f ? dp / ss : 0.0f;
    float s = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        q[i] = t * b[i] + (1.0f - t) * a[i];
        const float d = q[i] - p[i];
        s += d * d;
    }
    dist = std::sqrt(s);
}
