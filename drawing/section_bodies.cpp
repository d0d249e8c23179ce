// drawing/section_bodies.cpp
//
// Member section bodies: tubes and plate sections as panels through KTDPOL.
#include "drawing/section_bodies.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "drawing/displays.hpp"
#include "drawing/element_drawing.hpp"
#include "drawing/hidden_display.hpp"
#include "drawing/model_primitives.hpp"
#include "drawing/views.hpp"

namespace drawing {

namespace {

constexpr float kTwoPi = 6.2831855f;

std::array<float, 3> cross(const std::array<float, 3>& p, const std::array<float, 3>& q) {
    return {p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0]};
}

// A zero vector comes back unchanged instead of being divided by zero. KTDSC3 relies on this to
// recognise an orientation along the member.
std::array<float, 3> unit(std::array<float, 3> p) {
    const float l = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    if (l > 0.0f)
        for (float& c : p) c /= l;
    return p;
}

// The member's axis and length; false for coincident ends.
bool member_axis(std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
                 MemberFrame& f) {
    f.origin = {x[0], y[0], z[0]};
    const std::array<float, 3> d = {x[1] - x[0], y[1] - y[0], z[1] - z[0]};
    f.length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // The negated comparison refuses a NaN length as well as 0. The axis then stays zero, so
    // callers must test the result or the length before using the frame.
    if (!(f.length > 0.0f)) return false;
    f.a = {d[0] / f.length, d[1] / f.length, d[2] / f.length};
    return true;
}

// The grading of the stations, kept between calls.
struct Grading {
    // c is the fraction of the length reached at parameter 0.45, d the slope of the two outer
    // parts and e the slope of the middle tenth. The starting values give evenly spaced stations.
    float length = 0.0f, c = 0.45f, d = 1.0f, e = 1.0f;
};
Grading& grading() {
    static Grading g;
    return g;
}

// The width of the current window box, against which panel counts are measured.
float window_width() {
    // The measure is the diagonal of the box's first two ranges: 300 by 400 gives 500. Without a
    // selected display it is 0, which draw_tube turns into its lowest panel counts.
    const KoltraDisplay* d = selected_display();
    if (d == nullptr) return 0.0f;
    const std::array<float, 6>& w = d->current_window;
    return std::hypot(w[1] - w[0], w[3] - w[2]);
}

std::int32_t count_of(float value, std::int32_t low, std::int32_t high) {
    // NaN and infinity both give the low limit. The cut at 1.0e6 below keeps a huge finite value
    // within the integer range before it is rounded and clamped.
    if (!std::isfinite(value)) return low;
    return std::clamp(static_cast<std::int32_t>(std::lround(std::min(value, 1.0e6f))), low, high);
}

// Draws one panel of four local corners (p, q, s). False when the drawing failed.
bool panel(std::int32_t id, const MemberFrame& f, const std::array<std::array<float, 3>, 4>& corners,
           std::int32_t& status) {
    std::array<float, 4> px{}, py{}, pz{};
    for (std::size_t k = 0; k < 4; ++k) {
        const std::array<float, 3> p = f.at(corners[k][0], corners[k][1], corners[k][2]);
        px[k] = p[0];
        py[k] = p[1];
        pz[k] = p[2];
    }
    // The caller's status is written only on a failure, so it must hold 0 before the first panel.
    std::int32_t st = 0;
    KTDPOL(id, 0, {}, px, py, pz, 4, 1, st);
    if (st < 0) {
        status = st;
        return false;
    }
    return true;
}

// A tube whose radius at station s is radius(s): the box about it widens the window
// extents, and it is drawn unless it lies beyond the window.
template <typename Radius>
void draw_tube(std::int32_t id, const MemberFrame& f, float rad1, float rad2, Radius radius, std::int32_t& status) {
    const float l = f.length;
    std::array<float, 8> bx{}, by{}, bz{};
    for (std::size_t k = 0; k < 8; ++k) {
        // The half side of 1.42 radii encloses the circle with a margin, however u and v are
        // turned about the axis.
        const float r = 1.42f * (k < 4 ? rad1 : rad2);
        // Bit 0 of k picks the side along u, bit 1 the side along v, and k below 4 end 1 of the
        // member.
        const std::array<float, 3> p = f.at((k & 1) ? r : -r, (k & 2) ? r : -r, k < 4 ? 0.0f : l);
        bx[k] = p[0];
        by[k] = p[1];
        bz[k] = p[2];
    }
    std::int32_t eight = 8;
    // The extents are widened before the visibility test, so a tube that is not drawn still counts
    // in them.
    KTWCTR("ADD", eight, bx, by, bz);
    if (KTWVIS(1, 8, bx, by, bz) == -1) return;
    const float width = window_width();
    const float factor = hidden_state().resolution_factor;
    const float mean = 0.5f * (rad1 + rad2);
    // With a mean radius of 1, a window measure of 100 and a factor of 1 this gives 20 facets; a
    // tube of length 40 then gets 30 divisions. A factor of 0 leaves 7 facets and one division.
    const std::int32_t n = count_of(width > 0.0f ? 2000.0f * mean * factor / width : 0.0f, 7, 250);
    const std::int32_t m = count_of(width > 0.0f ? 75.0f * l * factor / width : 0.0f, 1, 150);
    float size = mean;
    // The grading is shared by all bodies, so it must be set up for this tube before any station
    // is asked for. Mode 0 only reads size.
    KTSCLV(0, l, size);
    // One entry more than there are facets: the last angle is the full turn, so facet n closes the
    // ring without wrapping its index.
    std::vector<float> cosines(static_cast<std::size_t>(n + 1)), sines(cosines.size());
    for (std::int32_t j = 0; j <= n; ++j) {
        const float t = static_cast<float>(j) * kTwoPi / static_cast<float>(n);
        cosines[static_cast<std::size_t>(j)] = std::cos(t);
        sines[static_cast<std::size_t>(j)] = std::sin(t);
    }
    for (std::int32_t k = 1; k <= m; ++k) {
        float s0 = 0.0f, s1 = 0.0f;
        // The same quotient gave s1 of the division before, so neighbouring rings share their
        // station exactly and leave no gap.
        if (k > 1) KTSCLV(1, static_cast<float>(k - 1) / static_cast<float>(m), s0);
        KTSCLV(1, static_cast<float>(k) / static_cast<float>(m), s1);
        const float r0 = radius(s0), r1 = radius(s1);
        for (std::int32_t j = 1; j <= n; ++j) {
            const auto a = static_cast<std::size_t>(j - 1), b = static_cast<std::size_t>(j);
            // The corners run round the panel's edge: two along the ring at s0, then back along
            // the ring at s1. The first failure ends the tube with its status.
            if (!panel(id, f,
                       {{{r0 * cosines[a], r0 * sines[a], s0},
                         {r0 * cosines[b], r0 * sines[b], s0},
                         {r1 * cosines[b], r1 * sines[b], s1},
                         {r1 * cosines[a], r1 * sines[a], s1}}},
                       status))
                return;
        }
    }
}

}  // namespace

std::array<float, 3> MemberFrame::at(float p, float q, float s) const {
    return {origin[0] + p * u[0] + q * v[0] + s * a[0], origin[1] + p * u[1] + q * v[1] + s * a[1],
            origin[2] + p * u[2] + q * v[2] + s * a[2]};
}

MemberFrame tube_frame(std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z) {
    MemberFrame f;
    if (!member_axis(x, y, z, f)) return f;
    // Crossing with the axis of the smallest component keeps the product well away from zero,
    // since that component of a unit vector is at most about 0.58. A member along z takes x,
    // giving u along y and v along minus x.
    std::size_t least = 0;
    for (std::size_t k = 1; k < 3; ++k)
        if (std::fabs(f.a[k]) < std::fabs(f.a[least])) least = k;
    std::array<float, 3> e{};
    e[least] = 1.0f;
    f.u = unit(cross(f.a, e));
    f.v = unit(cross(f.a, f.u));
    return f;
}

}  // namespace drawing

using namespace drawing;

void KTSCLV(std::int32_t mode, float t, float& s) {
    Grading& g = grading();
    if (mode == 0) {
        g.length = t;
        // A size not above 0 counts as extremely slender.
        const float slenderness = s > 0.0f ? t / s : 1.0e30f;
        // The branches meet at 0.45 for a slenderness of 3 and at 0.2 for 6, so the grading
        // changes without a jump. For length 60 and size 10, c is 0.2, d about 0.44 and e 6:
        // parameters 0.45, 0.5 and 0.55 fall at 12, 30 and 48.
        g.c = slenderness <= 3.0f ? 0.45f : (slenderness < 6.0f ? 0.7f - slenderness / 12.0f : 0.2f);
        g.d = g.c / 0.45f;
        g.e = (1.0f - 2.0f * g.c) / 0.1f;
        return;
    }
    float phi = 0.0f;
    if (t <= 0.45f)
        phi = g.d * t;
    else if (t <= 0.55f)
        phi = g.c + g.e * (t - 0.45f);
    else
        phi = 1.0f - g.d * (1.0f - t);
    s = g.length * phi;
}

void KTDSC1(std::int32_t id, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
            float rad, std::int32_t& status) {
    // A tube of one radius is a tapered one whose ends agree.
    KTDSC2(id, x, y, z, rad, rad, status);
}

void KTDSC2(std::int32_t id, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
            float rad1, float rad2, std::int32_t& status) {
    // The radii are checked before the ends, so a call wrong in both gets -3. NaN radii are
    // refused too.
    if (!(rad1 > 0.0f) || !(rad2 > 0.0f)) {
        status = -3;
        return;
    }
    const MemberFrame f = tube_frame(x, y, z);
    if (!(f.length > 0.0f)) {
        status = -2;
        return;
    }
    status = 0;
    const float l = f.length;
    // Radii 4 and 2 on a length of 10 give 3 at station 5.
    draw_tube(id, f, rad1, rad2, [=](float s) { return rad1 - (rad1 - rad2) * s / l; }, status);
}

void KTDSC3(std::int32_t id, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
            std::span<const float, 3> o, std::int32_t nseg, std::span<const float> sy, std::span<const float> sz,
            std::span<const float> th, std::int32_t& status) {
    status = 0;
    MemberFrame f;
    if (!member_axis(x, y, z, f)) {
        status = -2;
        return;
    }
    // For a member along x and o along z, u comes out along y and v along z. The product has
    // length 1 after unit, or about 0 when o is zero or parallel to the axis, and 0.5 separates
    // the two cases.
    f.u = unit(cross(unit({o[0], o[1], o[2]}), f.a));
    // An orientation along the member gives the section no direction.
    if (std::hypot(std::hypot(f.u[0], f.u[1]), f.u[2]) < 0.5f) {
        status = -2;
        return;
    }
    f.v = unit(cross(f.a, f.u));
    // A count beyond what the arrays hold is cut to the complete segments, and a negative one
    // becomes 0.
    const auto segments = static_cast<std::size_t>(
        std::clamp<std::int32_t>(nseg, 0, static_cast<std::int32_t>(std::min({sy.size() / 2, sz.size() / 2, th.size()}))));
    std::vector<float> lengths(segments);
    float weight = 0.0f, yc = 0.0f, zc = 0.0f, largest = 0.0f;
    for (std::size_t k = 0; k < segments; ++k) {
        const float dy = sy[2 * k + 1] - sy[2 * k], dz = sz[2 * k + 1] - sz[2 * k];
        lengths[k] = std::hypot(dy, dz);
        // Thickness enters only as this weight, which places the section; the plates themselves
        // are drawn as flat panels. Equal thicknesses on a web from (0, 0) to (0, 10) and a flange
        // from (-5, 10) to (5, 10) put zc at 7.5.
        const float w = th[k] * lengths[k];
        weight += w;
        yc += w * 0.5f * (sy[2 * k] + sy[2 * k + 1]);
        zc += w * 0.5f * (sz[2 * k] + sz[2 * k + 1]);
        largest = std::max(largest, lengths[k]);
    }
    if (!(largest > 0.0f)) return;  // no segment of any length: nothing to draw
    // With a total weight of 0 the section keeps its own origin on the member axis.
    if (weight != 0.0f) {
        yc /= weight;
        zc /= weight;
    }
    float size = largest;
    KTSCLV(0, f.length, size);
    // The count is even, so one station falls at mid-length. Length 60, longest plate 10 and
    // factor 1 give 12 divisions.
    const std::int32_t m =
        std::max(2, 2 * count_of(hidden_state().resolution_factor * f.length / largest, 0, 1000000));
    for (std::size_t k = 0; k < segments; ++k) {
        // A segment without length would give panels without area.
        if (lengths[k] == 0.0f) continue;
        const float p1 = sy[2 * k] - yc, q1 = sz[2 * k] - zc, p2 = sy[2 * k + 1] - yc, q2 = sz[2 * k + 1] - zc;
        for (std::int32_t k2 = 1; k2 <= m; ++k2) {
            float s0 = 0.0f, s1 = 0.0f;
            KTSCLV(1, static_cast<float>(k2 - 1) / static_cast<float>(m), s0);
            KTSCLV(1, static_cast<float>(k2) / static_cast<float>(m), s1);
            if (!panel(id, f, {{{p1, q1, s0}, {p2, q2, s0}, {p2, q2, s1}, {p1, q1, s1}}}, status)) return;
        }
    }
}
