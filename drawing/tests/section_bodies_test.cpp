// drawing/tests/section_bodies_test.cpp
//
// Member section bodies: the grading of the stations, the refusals, the tube frame,
// the fewest panels while the hidden display has never been on, and the geometry
// of the panels (recorded by the hidden display, so their model coordinates are
// read back): tube corners on the radius and between the end planes, the linearly
// varying radius of a tapered tube, and a plate section placed by the centre of its
// plate area.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "drawing/hidden_display.hpp"
#include "drawing/section_bodies.hpp"
#include "drawing/tests/model_display_support.hpp"

using namespace drawing_test;

namespace {

class SectionBodies : public ModelDisplayTest {
protected:
    // Begins the drawing with the hidden display on at the resolution, so that the
    // panels are recorded.
    void begin_recording(float resolution) {
        begin3d();
        std::int32_t status = 9;
        KTSHID("ON", resolution, status);
        ASSERT_EQ(status, 0);
    }
    void end_recording() {
        drawing::free_hidden_store_arrays();
        drawing::hidden_state().hidden_state = 0;
        end3d();
    }
    static const std::vector<std::unique_ptr<drawing::KoltraPrimitiveRecord>>& panels() {
        return drawing::hidden_state().records;
    }
    // Distance of a point from the line through a along the unit direction d, and
    // its station along it.
    static std::array<float, 2> from_axis(const std::array<float, 3>& p, const std::array<float, 3>& a,
                                          const std::array<float, 3>& d) {
        const std::array<float, 3> r = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
        const float s = r[0] * d[0] + r[1] * d[1] + r[2] * d[2];
        const std::array<float, 3> q = {r[0] - s * d[0], r[1] - s * d[1], r[2] - s * d[2]};
        return {std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]), s};
    }
};

TEST_F(SectionBodies, TheGradingOfTheStations) {
    float s = 1.0f;
    KTSCLV(0, 10.0f, s);  // slender: c = 0.2
    struct Case {
        float t, s;
    };
    for (const Case& c : {Case{0.45f, 2.0f}, Case{0.5f, 5.0f}, Case{1.0f, 10.0f}, Case{0.0f, 0.0f}}) {
        KTSCLV(1, c.t, s);
        EXPECT_NEAR(s, c.s, 1e-5) << c.t;
    }
    s = 1.0f;
    KTSCLV(0, 4.5f, s);  // c = 0.7 - 4.5 / 12 = 0.325
    float below = 0, at = 0, above = 0;
    for (const float t : {0.45f, 0.55f}) {
        KTSCLV(1, t - 1e-4f, below);
        KTSCLV(1, t, at);
        KTSCLV(1, t + 1e-4f, above);
        EXPECT_NEAR(below, at, 5e-3) << t;
        EXPECT_NEAR(above, at, 5e-3) << t;
    }
    KTSCLV(1, 0.45f, at);
    EXPECT_NEAR(at, 0.325f * 4.5f, 1e-5);
    s = 1.0f;
    KTSCLV(0, 2.0f, s);  // stubby: c = 0.45, the identity
    KTSCLV(1, 0.3f, at);
    EXPECT_NEAR(at, 0.6f, 1e-6);
}

TEST_F(SectionBodies, RefusalsAndATubeBeyondTheWindow) {
    begin3d();
    const std::array<float, 2> x = {0, 5}, y = {0, 0}, z = {0, 0}, same = {1, 1};
    std::int32_t status = 9;
    KTDSC1(1, x, y, z, 0.0f, status);
    EXPECT_EQ(status, -3);
    KTDSC2(1, x, y, z, 1.0f, -1.0f, status);
    EXPECT_EQ(status, -3);
    KTDSC1(1, same, same, same, 1.0f, status);
    EXPECT_EQ(status, -2);
    const std::array<float, 3> o = {0, 0, 1};
    const std::vector<float> sy = {0, 1}, sz = {0, 0}, th = {1};
    KTDSC3(1, same, same, same, o, 1, sy, sz, th, status);
    EXPECT_EQ(status, -2);
    const std::array<float, 3> along = {1, 0, 0};
    KTDSC3(1, x, y, z, along, 1, sy, sz, th, status);
    EXPECT_EQ(status, -2);
    const std::array<float, 2> far = {100, 110};
    KTDSC1(1, far, y, z, 1.0f, status);
    EXPECT_EQ(status, 0);
    end3d();
    EXPECT_TRUE(drawn_.polygons.empty());
}

TEST_F(SectionBodies, TubeFrameAndTheFewestPanels) {
    // Along y: x and z are both 0, x is taken first.
    const std::array<float, 2> x = {0, 0}, y = {0, 4}, z = {0, 0};
    const drawing::MemberFrame f = drawing::tube_frame(x, y, z);
    EXPECT_EQ(f.u, (std::array<float, 3>{0, 0, -1}));
    EXPECT_EQ(f.v, (std::array<float, 3>{-1, 0, 0}));
    // z is taken only when strictly smaller.
    const std::array<float, 2> x2 = {0, 1}, y2 = {0, 1}, z2 = {0, 0.5f};
    EXPECT_NEAR(drawing::tube_frame(x2, y2, z2).u[2], 0.0f, 1e-6);
    // The hidden display never on: 7 facets, one length division.
    ASSERT_EQ(drawing::hidden_state().resolution_factor, 0.0f);
    begin3d();
    std::int32_t status = 9;
    KTDSC1(1, x, y, z, 1.0f, status);
    EXPECT_EQ(status, 0);
    end3d();
    EXPECT_EQ(drawn_.polygons.size(), 7u);
}

TEST_F(SectionBodies, TubeCornersLieOnTheirRadiusBetweenTheEnds) {
    const std::array<float, 2> x = {-3, 4}, y = {1, -2}, z = {0.5f, 2};
    const drawing::MemberFrame f = drawing::tube_frame(x, y, z);
    struct Case {
        float rad1, rad2;
    };
    for (const Case& c : {Case{0.8f, 0.8f}, Case{1.2f, 0.4f}}) {
        SCOPED_TRACE(c.rad2);
        begin_recording(4.0f);
        std::int32_t status = 9;
        if (c.rad1 == c.rad2)
            KTDSC1(1, x, y, z, c.rad1, status);
        else
            KTDSC2(1, x, y, z, c.rad1, c.rad2, status);
        EXPECT_EQ(status, 0);
        // n = 2000 R r / W facets with R = 2 (the root of the resolution) and W the
        // diagonal of the window's x-y box.
        const std::array<float, 6> w = drawing::selected_display()->current_window;
        const auto n = static_cast<std::size_t>(
            std::lround(2000.0 * 2.0 * 0.5 * (c.rad1 + c.rad2) / std::hypot(w[1] - w[0], w[3] - w[2])));
        ASSERT_GT(panels().size(), 7u);
        EXPECT_EQ(panels().size() % n, 0u) << n;
        for (const auto& r : panels()) {
            ASSERT_EQ(r->x.size(), 4u);
            for (std::size_t k = 0; k < 4; ++k) {
                const std::array<float, 2> d = from_axis({r->x[k], r->y[k], r->z[k]}, f.origin, f.a);
                EXPECT_GE(d[1], -1e-4f);
                EXPECT_LE(d[1], f.length + 1e-4f);
                EXPECT_NEAR(d[0], c.rad1 - (c.rad1 - c.rad2) * d[1] / f.length, 1e-4f);
            }
        }
        end_recording();
    }
}

TEST_F(SectionBodies, APlateSectionSitsOnTheCentreOfItsPlates) {
    // An I-section: flanges from y = -2 to 8 at z = 0 and z = 10, the web at y = 3;
    // a zero-length segment is skipped. Equal thicknesses put the centre on the
    // web's midpoint (3, 5).
    const std::vector<float> sy = {-2, 8, -2, 8, 3, 3, 1, 1}, sz = {0, 0, 10, 10, 0, 10, 4, 4},
                             th = {0.5f, 0.5f, 0.5f, 0.5f};
    const std::array<float, 2> x = {-8, 8}, y = {0, 0}, z = {0, 0};
    const std::array<float, 3> o = {0, 1, 0};
    begin_recording(1.0f);
    std::int32_t status = 9;
    KTDSC3(1, x, y, z, o, 4, sy, sz, th, status);
    EXPECT_EQ(status, 0);
    // m = 2 x nearest(R L / G) = 2 x 2 for R = 1, L = 16, G = 10.
    ASSERT_EQ(panels().size(), 3u * 4u);
    const std::array<float, 3> axis = {1, 0, 0}, origin = {-8, 0, 0};
    // The web's panels: both long edges 5 from the member's axis, on either side.
    for (std::size_t k = 8; k < 12; ++k) {
        const auto& r = *panels()[k];
        const std::array<float, 2> a = from_axis({r.x[0], r.y[0], r.z[0]}, origin, axis),
                                   b = from_axis({r.x[1], r.y[1], r.z[1]}, origin, axis);
        EXPECT_NEAR(a[0], 5.0f, 1e-5);
        EXPECT_NEAR(b[0], 5.0f, 1e-5);
        EXPECT_NEAR(r.x[0], r.x[1], 1e-5);  // across the member at one station
        EXPECT_NEAR(0.5f * (r.y[0] + r.y[1]), 0.0f, 1e-5);
        EXPECT_NEAR(0.5f * (r.z[0] + r.z[1]), 0.0f, 1e-5);
    }
    // The stations run from end 1 to end 2.
    EXPECT_NEAR(panels()[0]->x[0], -8.0f, 1e-5);
    EXPECT_NEAR(panels()[3]->x[2], 8.0f, 1e-4);
    end_recording();
}

}  // namespace
