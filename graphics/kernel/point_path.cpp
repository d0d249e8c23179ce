// graphics/kernel/point_path.cpp
//
// Transformation, clipping and line output of single points.
#include "graphics/kernel/point_path.hpp"

#include <bit>
#include <cmath>

#include "graphics/kernel/order_vocabulary.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/kernel/transformations.hpp"

namespace {

constexpr float kDepthEpsilon = 1.0e-6f;
constexpr std::int32_t kSubtypeEndPoint = 5;
constexpr std::int32_t kSubtypeReferencePoint = 9;
constexpr std::int32_t kSubtypeLineType = 1;

ZelgPackageState& state() { return graphics::zelg_state(); }

// (x, y, z) / w of a homogeneous point; taken as they are when w is exactly 1.
void divide(const std::array<float, 4>& h, std::array<float, 3>& out) {
    if (h[3] == 1.0f) {
        out = {h[0], h[1], h[2]};
    } else {
        out = {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
    }
}

void send_point(std::int32_t subtype, const std::array<float, 3>& p) {
    G1ORDD(kOrderCoordinates, subtype, std::span<const float>(p), 3);
}

// Depth clipping of segStart-segEnd; false when the segment is rejected.
bool clip_depth(ZelgPackageState& s) {
    const auto& L = s.lastPoint;
    const auto& P = s.point;
    const bool start_in_front = L[3] >= kDepthEpsilon;
    const bool end_in_front = P[3] >= kDepthEpsilon;
    if (start_in_front && end_in_front) return true;
    if (!start_in_front && !end_in_front) return false;
    if (start_in_front && s.segStart[2] > s.window[5]) return false;
    if (!start_in_front && s.segEnd[2] > s.window[5]) return false;
    const float t = (kDepthEpsilon * P[3] - P[2]) / ((L[2] - kDepthEpsilon * L[3]) - (P[2] - kDepthEpsilon * P[3]));
    const float cx = P[0] + t * (L[0] - P[0]);
    const float cy = P[1] + t * (L[1] - P[1]);
    const float cw = P[3] + t * (L[3] - P[3]);
    std::array<float, 3>& cut = start_in_front ? s.segEnd : s.segStart;
    cut = {cx / cw, cy / cw, kDepthEpsilon};
    return true;
}

// Whether the segment p-q reaches the plane named by the highest set bit of the
// outcode of p (false when it runs parallel to it).
bool crosses_plane(const std::array<float, 3>& p, const std::array<float, 3>& q, std::int32_t outcode) {
    const int k = outcode < 2 ? 1 : std::bit_width(static_cast<std::uint32_t>(outcode));
    const auto axis = static_cast<std::size_t>((k - 1) / 2);
    return p[axis] != q[axis];
}

}  // namespace

void G1PNTC(std::int32_t routineNumber, std::int32_t relative) {
    ZelgPackageState& s = state();
    if (relative == 0) {
        s.userPoint = {s.point[0], s.point[1], s.point[2]};
        s.pointKind = 0;
        s.point[3] = 1.0f;
    } else {
        for (std::size_t k = 0; k < 3; ++k) s.userPoint[k] += s.point[k];
        s.pointKind = 1;
        s.point[3] = 0.0f;
    }
    const std::int32_t argument = s.errorRecord.argumentNumber;
    if (!G1ENTR(routineNumber, 0)) return;
    s.errorRecord.argumentNumber = argument;
    if (static_cast<std::uint32_t>(s.penCode) > 255u) s.penCode = G1CHKI(s.penCode, 0, 255);
    const std::int32_t pick = s.pickId;
    if (pick != 0) G1ORDR(kOrderGroup, pick);
    G1TPNT();
    if (pick != 0) {
        G1ORDR(kOrderGroup, 0);
        s.pickId = 0;
    }
}

void G1TPNT() {
    ZelgPackageState& s = state();
    if (zelg_is_true(s.transformActive)) {
        std::array<float, 4> moved{};
        G1MVEC(std::span<const float, 4>(s.point), s.transform, moved);
        s.point = moved;
    }
    s.clipResult = 0;
    if (s.pointKind > 0) {
        for (std::size_t k = 0; k < 4; ++k) s.point[k] += s.lastPoint[k];
    }
    s.pointKind = s.pointKind < 0 ? -s.pointKind : s.pointKind;

    if (s.penCode != 0) {
        divide(s.point, s.segEnd);
        if (zelg_is_true(s.clipEnabled) || zelg_is_true(s.penUpPending)) {
            divide(s.lastPoint, s.segStart);
            bool visible = true;
            if (zelg_is_true(s.clipEnabled)) {
                G1ZCLP();
                visible = s.clipResult != 4;
            }
            if (visible && (zelg_is_true(s.penUpPending) || s.clipResult == 1 || s.clipResult == 3))
                send_point(kSubtypeMove, s.segStart);
            if (!visible) {
                s.lastPoint = s.point;
                s.penUpPending = kZelgTrue;
                return;
            }
        }
        if (s.penCode != s.lastPen) {
            s.lastPen = s.penCode;
            G1ORD3(kOrderPen, kSubtypeLineType, s.penCode);
        }
        const std::int32_t subtype = s.pointKind == 2   ? kSubtypeEndPoint
                                     : s.pointKind == 3 ? kSubtypeReferencePoint
                                                        : kSubtypeDraw;
        send_point(subtype, s.segEnd);
        s.penUpPending = kZelgFalse;
        if (s.pointKind == 3) return;
    }
    s.lastPoint = s.point;
    if (s.clipResult >= 2 || s.penCode == 0) s.penUpPending = kZelgTrue;
}

void G1ZCLP() {
    ZelgPackageState& s = state();
    s.clipResult = 0;
    if (s.windowKind != 2 && !clip_depth(s)) {
        s.clipResult = 4;
        return;
    }
    std::int32_t a = G1OUTC(s.segStart);
    std::int32_t b = G1OUTC(s.segEnd);
    if (a == 0 && b == 0) return;
    // Each pass moves an end onto the plane of its highest outside bit. A cut can
    // leave the start outside a plane that the end is outside of too (a segment
    // passing a corner of the box outside it), which the next pass rejects: three
    // passes do not always reach that test, so the passes go on while an end is
    // outside, and an end that no pass brings inside rejects the segment, which
    // therefore never yields a piece outside the window or a cut of a segment that
    // runs parallel to the plane.
    constexpr int kPasses = 6;
    std::int32_t moved = 0;
    if (a != 0) {
        for (int pass = 0; pass < kPasses && a != 0; ++pass) {
            if ((a & b) != 0 || !crosses_plane(s.segStart, s.segEnd, a)) {
                s.clipResult = 4;
                return;
            }
            G1CLPB(s.segStart, s.segEnd, a);
            a = G1OUTC(s.segStart);
        }
        moved += 1;
    }
    if (b != 0) {
        for (int pass = 0; pass < kPasses && b != 0; ++pass) {
            if ((a & b) != 0 || !crosses_plane(s.segEnd, s.segStart, b)) {
                s.clipResult = 4;
                return;
            }
            G1CLPB(s.segEnd, s.segStart, b);
            b = G1OUTC(s.segEnd);
        }
        moved += 2;
    }
    if (a != 0 || b != 0) {
        s.clipResult = 4;
        return;
    }
    s.clipResult = moved;
}

std::int32_t G1OUTC(std::span<const float, 3> p) {
    const ZelgPackageState& s = state();
    const auto& w = s.window;
    std::int32_t code = 0;
    if (p[0] < w[0]) code |= 1;
    if (p[0] > w[1]) code |= 2;
    if (p[1] < w[2]) code |= 4;
    if (p[1] > w[3]) code |= 8;
    if (s.windowKind != 2) {
        if (p[2] < w[4]) code |= 16;
        if (p[2] > w[5]) code |= 32;
    }
    return code;
}

void G1CLPB(std::span<float, 3> p, std::span<const float, 3> q, std::int32_t outcode) {
    const ZelgPackageState& s = state();
    const int k = outcode < 2 ? 1 : std::bit_width(static_cast<std::uint32_t>(outcode));
    const float boundary = s.window[static_cast<std::size_t>(k - 1)];
    const std::size_t axis = static_cast<std::size_t>((k - 1) / 2);
    // The cut is interpolated in double precision from the end nearer the plane: from
    // a far end, the small part of the segment that leads to the plane would vanish
    // in the end's own large coordinates, and the cut would land on another edge.
    const double b = boundary;
    const double pa = p[axis], qa = q[axis];
    const bool from_q = std::fabs(qa - b) <= std::fabs(pa - b);
    const double base_a = from_q ? qa : pa, other_a = from_q ? pa : qa;
    const double t = (b - base_a) / (other_a - base_a);
    for (std::size_t c = 0; c < 3; ++c) {
        if (c == axis) continue;
        const double base = from_q ? q[c] : p[c], other = from_q ? p[c] : q[c];
        p[c] = static_cast<float>(base + t * (other - base));
    }
    p[axis] = boundary;
}
