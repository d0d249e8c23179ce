// fatigue/geometry/triangle_projection.cpp
//
// Projection of a point onto a triangle's shell surface, in single precision.
#include "fatigue/geometry/triangle_projection.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "numerics/matrix_routines.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"

namespace {

using Vec3f = std::array<float, 3>;

Vec3f cross(const Vec3f& a, const Vec3f& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
float length(const Vec3f& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }
Vec3f scaled(const Vec3f& a, float s) { return {a[0] * s, a[1] * s, a[2] * s}; }
Vec3f minus(const Vec3f& a, const Vec3f& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// The smallest angle at node 1, in radians, between the edges to nodes 2 and 3.
constexpr float kMinimumAngle = 1.0e-4f;
// An edge from node 1 at most this fraction of the longer one counts as coinciding nodes.
constexpr float kCoincidentEdge = 1.0e-6f;

}  // namespace

// U and V must not be parallel, because the length of their cross product is a divisor; TVLOC3
// therefore tests the angle before it calls. With U = (1, 0, 0) and V = (0, 1, 0), n is (0, 0, 1),
// w is (0, 1, 0), x is (1, 0, 0) and R is the identity.
void TVTRAX(std::span<const float> u, std::span<const float> v, std::span<float> r,
            std::int32_t& status) {
    const Vec3f a = {u[0], u[1], u[2]};
    const Vec3f b = {v[0], v[1], v[2]};
    Vec3f n = cross(a, b);
    n = scaled(n, 1.0f / length(n));
    Vec3f w = cross(n, a);
    w = scaled(w, 1.0f / length(w));
    const Vec3f x = cross(w, n);
    // Index i + 3 j is row i, column j, so each axis fills one row, and R times a global vector
    // gives its components along the three axes.
    for (std::size_t j = 0; j < 3; ++j) {
        r[0 + 3 * j] = x[j];
        r[1 + 3 * j] = w[j];
        r[2 + 3 * j] = n[j];
    }
    status = 0;
}

void TVLOC3(std::int32_t iel, std::int32_t surface, std::span<const double> xn,
            std::span<const double> yn, std::span<const double> zn, double t, double x,
            double y, double z, std::span<double> out, std::int32_t& status) {
    std::array<Vec3f, 3> p{};
    for (std::size_t k = 0; k < 3; ++k)
        p[k] = {static_cast<float>(xn[k]), static_cast<float>(yn[k]), static_cast<float>(zn[k])};
    const float thickness = static_cast<float>(t);
    const Vec3f point = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};

    const Vec3f d12 = minus(p[1], p[0]);
    const Vec3f d31 = minus(p[0], p[2]);
    const float l12 = length(d12), l31 = length(d31);
    // The comparison is strict so that three coinciding nodes fail as well (0 > 0 is false), which
    // keeps a zero length out of the divisions below.
    bool spans = std::min(l12, l31) > kCoincidentEdge * std::max(l12, l31);
    Vec3f e12{}, e31{};
    if (spans) {
        e12 = scaled(d12, 1.0f / l12);
        e31 = scaled(d31, 1.0f / l31);
        // Rounding can carry the cosine of parallel edges just beyond 1.
        const float c = std::min(1.0f, std::fabs(e12[0] * e31[0] + e12[1] * e31[1] + e12[2] * e31[2]));
        // The absolute cosine treats edges that point the same way and opposite ways alike.
        // Coinciding nodes 2 and 3 are also caught here, since both edges then have one direction.
        spans = std::acos(c) >= kMinimumAngle;
    }
    if (!spans) {
        MSGPUT("ERROR MESSAGE FROM TVLOC3:");
        MSGPUT("Element $$$$$$ does not span a triangle");
        MSIINT(iel);
        MSGUSE(0);
        status = 1;
        return;
    }
    const Vec3f e13 = scaled(e31, -1.0f);
    std::array<float, 9> r{};
    // A local status, so that the 0 from TVTRAX does not overwrite the caller's.
    std::int32_t trax = 0;
    TVTRAX(e12, e13, r, trax);

    const Vec3f d = minus(point, p[0]);
    std::array<float, 3> a{};
    MXMULT(r, d, a, 3, 3, 1);
    // Only the height above the plane is replaced; the in-plane components stay. For nodes (0, 0,
    // 0), (1, 0, 0), (0, 1, 0), T = 0.5 and the point (0.2, 0.3, 7), code 1 turns the height 7
    // into -0.25 and the result is (0.2, 0.3, -0.25).
    if (surface == 1) a[2] = -thickness / 2.0f;
    if (surface == 2) a[2] = thickness / 2.0f;
    std::array<float, 9> rinv{};
    std::array<float, 15> work{};
    std::array<std::int32_t, 3> indx{};
    std::int32_t ierr = 0;
    MXINVR(r, 3, rinv, work, indx, ierr);
    std::array<float, 3> b{};
    MXMULT(rinv, a, b, 3, 3, 1);
    for (std::size_t k = 0; k < 3; ++k) out[k] = static_cast<double>(p[0][k] + b[k]);
}
