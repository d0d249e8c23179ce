// graphics/graphs/view3d.cpp
//
// The 3-D view of surface plots and the axes of their box. The view is given by the
// eye direction (azimuth and elevation) and the reciprocal of its distance, with a
// view scale per axis kind; GR3VEW builds from them the model-to-view matrix (data
// point scaled, turned so that kind 3 points up and kind 2 into the page, centred on
// the box and projected), the eye in data values and the final view matrix that fits
// the projected box into the page intervals. AXIS3 puts an axis on the edge of the
// box that faces the viewer the way the tables of the layout say, through an axis
// matrix whose axis-local lengths are page units, so that the label, title and grid
// routines work on it as on a 2-D axis.
//
// The matrices are built with the package's own transformation routines (composition
// mode 0: each further step applies to a point before the steps composed earlier)
// inside a pushed transformation, so the caller's transformation is left as it was.
#include <algorithm>
#include <array>
#include <cmath>

#include "graphics/graphs/graph_internal.hpp"
#include "graphics/graphs/graph_module.hpp"
#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/error_reports.hpp"
#include "graphics/kernel/transformations.hpp"

namespace {

using graphs::graph_state;
using graphs::GraphState;
using graphs::ThreeDState;

std::size_t at(std::int32_t i) { return static_cast<std::size_t>(i); }

float view_scale(const ThreeDState& t, std::int32_t kind) {
    return t.view_scale_set[at(kind)] ? t.view_scale[at(kind)] : 1.0f;
}

}  // namespace

void VUSCA(float factor, std::int32_t axis) {
    GR3ENT(725);
    GRARGN(2);
    const std::int32_t kind = G1CHKI(std::abs(axis), 1, 3);
    ThreeDState& t = graph_state().three;
    t.view_scale[at(kind)] = factor;
    t.view_scale_set[at(kind)] = true;
    t.view_valid = false;
    GREXIT();
}

void VUAND(float a, float b, float d) {
    GR3ENT(724);
    if (d < 0.0f) {
        GRARGN(3);
        G1ERRS(112, -1);
        d = 0.0f;
    }
    VUANG(a * graphs::internal::kDegree, b * graphs::internal::kDegree, d);
    GREXIT();
}

void VUANG(float a, float b, float d) {
    GR3ENT(723);
    ThreeDState& t = graph_state().three;
    float distance = d;
    if (d < 0.0f) {
        GRARGN(3);
        G1ERRS(112, -1);
        distance = 0.0f;
    }
    t.projection = d == 0.0f ? 2 : 1;
    if (distance == 0.0f) distance = 0.001f;
    t.eye_vector = {std::sin(a) * std::cos(b) / distance, std::sin(b) / distance, std::cos(a) * std::cos(b) / distance};
    t.view_valid = false;
    GREXIT();
}

void GR3VEW() {
    GraphState& g = graph_state();
    ThreeDState& t = g.three;
    const float s1 = view_scale(t, 1), s2 = view_scale(t, 2), s3 = view_scale(t, 3);
    const bool perspective = t.projection == 1;
    std::array<float, 3> eye = t.eye_vector;
    if (t.projection == 0) eye = {s1, s3, s2};
    auto centre = [&](std::size_t k) { return (g.value_lower[k] + g.value_upper[k]) / 2.0f; };

    BGNTRN();
    IDEN();
    MODTRN(0);
    if (perspective)
        PERS(eye[0], eye[1], eye[2]);
    else
        AXON(eye[0], eye[1], eye[2]);
    XLAT3(-centre(1) * s1, -centre(3) * s3, centre(2) * s2);
    ROTAD(-90.0f, 1);
    for (std::int32_t k = 1; k <= 3; ++k)
        if (t.view_scale_set[at(k)]) SCAL(t.view_scale[at(k)], k);
    SAVTRN(t.model_to_view);
    ENDTRN();
    t.parallel = !perspective;

    // The eye in data values: the view's point at infinity on its z axis, mapped back.
    ZelgMatrix inverse = t.model_to_view;
    std::int32_t status = 0;
    G1MINV(inverse, status);
    if (status != 0) G1ERRS(754, 0);
    const std::array<float, 4> toward = {0.0f, 0.0f, 1.0f, 0.0f};
    std::array<float, 4> e{};
    G1MVEC(toward, inverse, e);
    const float weight = 1.0f + e[3];
    t.eye = {e[0] / weight, e[1] / weight, e[2] / weight, e[3] / weight};

    // The projected box.
    std::array<float, 3> lo = {1.0e30f, 1.0e30f, 1.0e30f}, hi = {-1.0e30f, -1.0e30f, -1.0e30f};
    for (std::int32_t corner = 0; corner < 8; ++corner) {
        const std::array<float, 4> p = {(corner & 1) ? g.value_upper[1] : g.value_lower[1],
                                        (corner & 2) ? g.value_upper[2] : g.value_lower[2],
                                        (corner & 4) ? g.value_upper[3] : g.value_lower[3], 1.0f};
        std::array<float, 4> q{};
        G1MVEC(p, t.model_to_view, q);
        const float w = q[3] != 0.0f ? q[3] : 1.0f;
        for (std::size_t k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], q[k] / w);
            hi[k] = std::max(hi[k], q[k] / w);
        }
    }
    float u = 1.0e30f;
    for (std::size_t k = 0; k < 3; ++k) {
        const float extent = hi[k] - lo[k];
        if (extent > 0.0f) u = std::min(u, (g.page_upper[k + 1] - g.page_lower[k + 1]) / extent);
    }
    t.page_scale = u;

    BGNTRN();
    IDEN();
    MODTRN(0);
    XLAT3((g.page_lower[1] + g.page_upper[1]) / 2.0f, (g.page_lower[2] + g.page_upper[2]) / 2.0f,
          (g.page_lower[3] + g.page_upper[3]) / 2.0f);
    SCAL(u, 0);
    XLAT3(-(lo[0] + hi[0]) / 2.0f, -(lo[1] + hi[1]) / 2.0f, -(lo[2] + hi[2]) / 2.0f);
    COMP(t.model_to_view);
    SAVTRN(t.final_view);
    ENDTRN();
    t.view_valid = true;
}

void AXIS3(std::int32_t axis) {
    GR3ENT(710);
    GraphState& g = graph_state();
    ThreeDState& t = g.three;
    if (!t.view_valid) GR3VEW();
    GRARGN(1);
    const std::int32_t n = G1CHKI(axis, -3, 3);
    if (n == 0) G1ERRS(113, 0);
    const std::int32_t k = std::abs(n);
    const std::array<float, 4> s = {0.0f, view_scale(t, 1), view_scale(t, 2), view_scale(t, 3)};
    auto lower = [&](std::int32_t j) { return g.value_lower[at(j)]; };
    auto upper = [&](std::int32_t j) { return g.value_upper[at(j)]; };
    // Offset of the eye beyond a value of kind j (positive: beyond it toward larger values).
    auto e = [&](std::int32_t j, float v) { return s[at(j)] * (t.eye[at(j - 1)] - v * t.eye[3]); };

    bool reversed = false;
    float direction = 1.0f;
    BGNTRN();
    TRAN(t.final_view);
    MODTRN(0);
    for (std::int32_t j = 1; j <= 3; ++j) SCAL(1.0f / s[at(j)], j);
    if (k == 3) {
        float c1 = 0, c2 = 0;
        if (e(1, lower(1)) * e(1, upper(1)) >= 0.0f) {
            c2 = e(1, lower(1)) >= 0.0f ? lower(2) : upper(2);
            c1 = e(2, c2) <= 0.0f ? lower(1) : upper(1);
        } else {
            c1 = e(2, lower(2)) <= 0.0f ? lower(1) : upper(1);
            c2 = e(1, c1) >= 0.0f ? lower(2) : upper(2);
        }
        if (n < 0) {
            c1 = c1 == lower(1) ? upper(1) : lower(1);
            c2 = c2 == lower(2) ? upper(2) : lower(2);
        }
        const float p = e(1, c1), q = e(2, c2);
        float angle = 0.0f;
        if (std::fabs(p) >= std::fabs(q)) {
            if (p > 0.0f)
                angle = n > 0 ? 180.0f : 0.0f;
            else if (p < 0.0f)
                angle = n > 0 ? 0.0f : 180.0f;
            else
                angle = 180.0f;
        } else {
            angle = q > 0.0f ? (n > 0 ? -90.0f : 90.0f) : (n > 0 ? 90.0f : -90.0f);
        }
        XLAT3(c1 * s[1], c2 * s[2], lower(3) * s[3]);
        ROTAD(-90.0f, 2);
        ROTAD(angle, 1);
        if (n < 0) {
            ROTAD(180.0f, 2);
            reversed = true;
        }
        direction = 1.0f;
    } else {
        const std::int32_t o = k == 1 ? 2 : 1;
        const float z = n > 0 ? lower(3) : upper(3);
        direction = n > 0 ? -1.0f : 1.0f;
        float corner = 0;
        bool outside = false;
        if (e(o, lower(o)) * e(o, upper(o)) >= 0.0f) {
            corner = e(o, lower(o)) >= 0.0f ? upper(o) : lower(o);
            outside = true;
        } else {
            corner = std::fabs(e(o, lower(o))) < std::fabs(e(o, upper(o))) ? lower(o) : upper(o);
            outside = n < 0;
        }
        auto exchange = [&] { corner = corner == lower(o) ? upper(o) : lower(o); };
        if (e(3, lower(3)) < 0.0f) exchange();
        if (n < 0) exchange();
        const float p = e(o, corner), r = e(3, z);
        const bool turned = (outside && p >= 0.0f) || (!outside && p < 0.0f);
        const float angle = (k == 1 ? 0.0f : -90.0f) + (turned ? 180.0f : 0.0f);
        if (k == 1)
            XLAT3(lower(1) * s[1], corner * s[2], z * s[3]);
        else
            XLAT3(corner * s[1], lower(2) * s[2], z * s[3]);
        ROTAD(angle, 3);
        if (std::fabs(p) >= std::fabs(r))
            ROTAD(90.0f, 1);
        else if (r <= 0.0f)
            ROTAD(180.0f, 1);
        reversed = k == 1 ? turned : !turned;
    }
    SCAL(t.page_scale > 0.0f ? 1.0f / t.page_scale : 1.0f, 0);
    SAVTRN(g.axis_matrix);
    ENDTRN();

    // The working copy of the axis.
    const float lo = lower(k), up = upper(k), step = g.step[at(k)];
    const float f = lo < 0.0f ? -1.0e-4f : 0.9999f;
    const float first = step != 0.0f ? std::trunc(lo / step + f) * step : lo;
    const std::int32_t ticks = step != 0.0f ? static_cast<std::int32_t>(std::trunc((up - first) / step + 1.0001f)) : 0;
    const float scale = s[at(k)] * t.page_scale;
    float sign = reversed ? -1.0f : 1.0f;
    g.current_kind = k;
    g.current_side = 0;
    g.direction = direction;
    g.cur_lower = lo;
    g.cur_upper = up;
    g.cur_step = step;
    g.cur_first = first;
    g.cur_ticks = ticks;
    g.cur_length = sign * (up - lo) * scale;
    g.cur_first_offset = sign * (first - lo) * scale;
    g.cur_page_step = sign * step * scale;
    g.position = 0.0f;

    // The axis line and its ticks.
    graphs::internal::read_text_attributes();
    const float h = 0.5f * direction * g.text[1];
    BGNTRN();
    MODTRN(0);
    COMP(g.axis_matrix);
    PNTC3(0.0f, 0.0f, 0.0f, 0);
    PNTC3(g.cur_length, 0.0f, 0.0f, g.axis_pen);
    float u = g.cur_first_offset;
    PNTC3(u, 0.0f, 0.0f, 0);
    for (std::int32_t i = 0; i < ticks; ++i) {
        PNTC3(u, h, 0.0f, g.axis_pen);
        u += g.cur_page_step;
        PNTC3(u, 0.0f, 0.0f, 0);
    }
    ENDTRN();
    g.position = h;
    g.two_d = 0;
    GREXIT();
}
