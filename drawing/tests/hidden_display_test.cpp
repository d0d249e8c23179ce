// drawing/tests/hidden_display_test.cpp
//
// The hidden display on a 3-D display seen along the z axis: the depth order of the
// replay, the keys of primitives behind the frame and after switching off, the grey
// shades against the shading formula evaluated here, long polygons replayed whole,
// the refusals and the memory failures (through a refusing allocation check), and
// the hidden-display branch of the element drawing: back faces, outlines and the
// cut-up of six- and eight-node faces.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "drawing/colours.hpp"
#include "drawing/element_drawing.hpp"
#include "drawing/hidden_display.hpp"
#include "drawing/model_primitives.hpp"
#include "drawing/picking.hpp"
#include "drawing/library_state.hpp"
#include "drawing/tests/model_display_support.hpp"
#include "services/utility/text_trim.hpp"
#include "graphics/kernel/transformations.hpp"

using namespace drawing_test;

namespace {

class HiddenDisplay : public ModelDisplayTest {
protected:
    // Begins the drawing with the hidden display on.
    void begin_hidden(float resolution = 1.0f, float about_x = 0.0f, float about_y = 0.0f) {
        view(about_x, about_y);
        begin3d();
        std::int32_t status = 9;
        KTSHID("ON", resolution, status);
        ASSERT_EQ(status, 0);
        clear_messages();
    }
    // The view of "M" turned about the model's x and y axes from the one along z
    // (the viewer on the side of positive z, screen x and y along model x and y).
    static void view(float about_x, float about_y) {
        std::int32_t status = 0;
        KTSDIS("3D", "M", status);
        ASSERT_EQ(status, 0);
        KTWROT(2, 0, 0, 0);
        if (about_x != 0.0f || about_y != 0.0f) KTWROT(0, about_x, about_y, 0);
    }
    // Builds the hidden display and ends the drawing.
    void end_hidden() {
        graphics_test::recording_driver().calls.clear();
        KTBHID();
        end3d();
    }
    static std::int32_t square(float x0, float z, std::int32_t mode = 1) {
        const std::vector<float> x = {x0, x0 + 2, x0 + 2, x0}, y = {0, 0, 2, 2}, zz(4, z);
        std::int32_t status = 9;
        KTDPOL(1, 0, {}, x, y, zz, 4, mode, status);
        return status;
    }
    static float left_of(const graph_test::Polygon& p) {
        float m = p.points.front().x;
        for (const auto& q : p.points) m = std::min(m, q.x);
        return m;
    }
    static drawing::KoltraHiddenState& store() { return drawing::hidden_state(); }
    // The message lines so far joined by blanks (long messages are wrapped).
    std::string said_all() {
        std::string all;
        for (const std::string& line : message_lines()) all += line + " ";
        return all;
    }
};

TEST_F(HiddenDisplay, TheNearerOfTwoOverlappingFacesIsDrawnLastInEitherOrder) {
    for (const bool near_first : {true, false}) {
        SCOPED_TRACE(near_first);
        begin_hidden();
        // The near square (z = 3) starts at x = 1, the far one (z = -3) at x = 0.
        if (near_first) {
            EXPECT_EQ(square(1, 3), 0);
            EXPECT_EQ(square(0, -3), 0);
        } else {
            EXPECT_EQ(square(0, -3), 0);
            EXPECT_EQ(square(1, 3), 0);
        }
        EXPECT_TRUE(picture().polygons.empty());  // recorded, not drawn
        end_hidden();
        ASSERT_EQ(drawn_.polygons.size(), 2u);
        EXPECT_LT(left_of(drawn_.polygons[0]), left_of(drawn_.polygons[1]));
        EXPECT_EQ(store().hidden_state, 0);
        EXPECT_EQ(drawing::store_record_count(), 0);
        EXPECT_NE(std::find(message_lines().begin(), message_lines().end(),
                            "Hidden display created using      2 polygons"),
                  message_lines().end());
    }
}

TEST_F(HiddenDisplay, KeysBehindTheFrameAndAfterSwitchingOff) {
    begin_hidden();
    EXPECT_EQ(square(0, 5), 0);    // inside the frame
    EXPECT_EQ(square(2, -50), 0);  // behind the frame's back: key 0
    std::int32_t status = 9;
    KTSHID("OFF", 1.0f, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(store().hidden_state, -1);
    EXPECT_EQ(square(4, -5), 0);  // after switching off: after everything else
    ASSERT_EQ(store().keys.size(), 3u);
    EXPECT_GT(store().keys[0], 0);
    EXPECT_EQ(store().keys[1], 0);
    EXPECT_EQ(store().keys[2], drawing::kKeyAfterEverything);
    end_hidden();
    ASSERT_EQ(drawn_.polygons.size(), 3u);
    std::vector<float> lefts;
    for (const auto& p : drawn_.polygons) lefts.push_back(left_of(p));
    EXPECT_TRUE(lefts[1] < lefts[0] && lefts[0] < lefts[2]) << lefts[0] << " " << lefts[1] << " " << lefts[2];
}

TEST_F(HiddenDisplay, NothingRecordedAndTheRefusalWhilePicking) {
    begin_hidden();
    end_hidden();
    EXPECT_TRUE(drawn_.polygons.empty());
    EXPECT_EQ(message_lines().front(), "Hidden display created using      0 polygons");
    drawing::pick_state().pick_state = 1;
    const float resolution = store().resolution_factor;
    clear_messages();
    std::int32_t status = 9;
    KTSHID("ON", 4.0f, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(store().hidden_state, 0);
    EXPECT_EQ(store().resolution_factor, resolution);
    EXPECT_NE(said_all().find("Hidden display cannot be used when interactive picking in the graphics display is "
                              "enabled."),
              std::string::npos);
    drawing::pick_state().pick_state = 0;
}

TEST_F(HiddenDisplay, ShadesFollowTheAngleToTheLight) {
    begin_hidden();
    ASSERT_EQ(store().shading_colours, 125);
    ASSERT_EQ(store().shading_grey, 94);
    // Triangles given in window coordinates (the view has no rotation, so they are
    // mapped back to the model by the inverse transformation). The light and the eye
    // are placed by the window box.
    const std::array<float, 6> box = drawing::selected_display()->current_window;
    const std::array<float, 3> light = {3 * box[1], 2 * box[3], 2 * box[5]},
                               eye = {0.5f * (box[0] + box[1]), 0.5f * (box[2] + box[3]), 5 * box[5]};
    struct Case {
        std::array<std::array<float, 3>, 3> corners;
        std::int32_t expected;  // -1: by the formula only
    };
    const auto facing = [&](std::array<float, 3> c, float sign) {
        // A triangle about c square to the direction towards the light.
        std::array<float, 3> d = {light[0] - c[0], light[1] - c[1], light[2] - c[2]};
        const std::array<float, 3> u = {d[1], -d[0], 0};
        const std::array<float, 3> v = {d[1] * u[2] - d[2] * u[1], d[2] * u[0] - d[0] * u[2],
                                        d[0] * u[1] - d[1] * u[0]};
        (void)sign;
        return std::array<std::array<float, 3>, 3>{
            {{c[0] + 0.1f * u[0], c[1] + 0.1f * u[1], c[2] + 0.1f * u[2]},
             {c[0] + 0.01f * v[0], c[1] + 0.01f * v[1], c[2] + 0.01f * v[2]},
             {c[0] - 0.1f * u[0] - 0.01f * v[0], c[1] - 0.1f * u[1] - 0.01f * v[1],
              c[2] - 0.1f * u[2] - 0.01f * v[2]}}};
    };
    const std::vector<Case> cases = {
        {facing({0, 0, 0}, 1), 2},       // straight at the light, the eye on the lit side
        {facing({20, 10, 25}, 1), 125},  // straight at the light, the eye behind the face
        {{{{0, 0, 0}, light, {0, 0, 1}}}, 96},  // edge-on to the light
        {{{{-1, -1, 0}, {1, -1, 0.5f}, {0, 1, 0}}}, -1},
        {{{{2, 0, 1}, {0, 3, -1}, {-2, -1, 0.5f}}}, -1},
        {{{{0, 0, -5}, {0, 4, -5}, {4, 0, -2}}}, -1},
    };
    for (const Case& c : cases) {
        std::array<float, 3> x{}, y{}, z{};
        for (std::size_t k = 0; k < 3; ++k)
            INVPNT(k == 0 ? 1 : 0, c.corners[k][0], c.corners[k][1], c.corners[k][2], x[k], y[k], z[k]);
        // The formula: the angle A between the normal and the direction from the
        // face's centre to the light; lit when the light and the eye lie on one side.
        const auto& p = c.corners;
        const std::array<double, 3> e1 = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]},
                                    e2 = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
        std::array<double, 3> n = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                   e1[0] * e2[1] - e1[1] * e2[0]};
        const double nl = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (double& v : n) v /= nl;
        const auto side = [&](const std::array<float, 3>& q) {
            return n[0] * (q[0] - p[0][0]) + n[1] * (q[1] - p[0][1]) + n[2] * (q[2] - p[0][2]) >= 0;
        };
        std::array<double, 3> d{};
        for (std::size_t k = 0; k < 3; ++k) d[k] = light[k] - (p[0][k] + p[1][k] + p[2][k]) / 3.0;
        const double dl = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        const double a =
            std::acos(std::min(1.0, std::fabs((d[0] * n[0] + d[1] * n[1] + d[2] * n[2]) / dl))) * 180.0 / M_PI;
        const long formula = side(light) == side(eye) ? std::lround(94.0 * a / 90.0 + 2.0)
                                                      : std::lround(125.0 - (125.0 - 96.0) * a / 90.0);
        std::int32_t colour = -7;
        KTWSHD(1, 3, x, y, z, colour);
        SCOPED_TRACE(testing::Message() << p[0][0] << " " << p[0][1] << " " << p[0][2] << " A " << a);
        EXPECT_NEAR(colour, formula, 1);
        if (c.expected >= 0) {
            EXPECT_EQ(colour, c.expected);
        }
    }
    end_hidden();
}

TEST_F(HiddenDisplay, ADegeneratePolygonKeepsThePreviousShade) {
    begin_hidden();
    const std::vector<float> x = {0, 2, 0}, y = {0, 0, 2}, z = {0, 1, 1}, p(3, 1.0f);
    std::int32_t status = 9;
    KTDPOL(1, 0, {}, x, y, z, 3, 1, status);
    KTDPOL(2, 0, {}, p, p, p, 3, 1, status);
    ASSERT_EQ(store().records.size(), 2u);
    EXPECT_EQ(store().records[1]->colour, store().records[0]->colour);
    EXPECT_NE(store().records[0]->colour, 0);
    end_hidden();
}

TEST_F(HiddenDisplay, LongPolygonsAndOutlinesAreReplayedWhole) {
    begin_hidden();
    const auto circle = [](std::size_t n, float r) {
        std::array<std::vector<float>, 3> c;
        for (std::size_t i = 0; i < n; ++i) {
            const double t = 2.0 * M_PI * static_cast<double>(i) / static_cast<double>(n);
            c[0].push_back(static_cast<float>(r * std::cos(t)));
            c[1].push_back(static_cast<float>(r * std::sin(t)));
            c[2].push_back(0.0f);
        }
        return c;
    };
    const auto ten = circle(10, 5), outline = circle(25, 8);
    std::int32_t status = 9;
    KTDPOL(1, 0, {}, ten[0], ten[1], ten[2], 10, 1, status);
    EXPECT_EQ(status, 0);
    std::vector<std::int32_t> colours, types;
    for (std::int32_t i = 0; i < 25; ++i) {
        colours.push_back(3 + i % 4);
        types.push_back(1 + i % 3);
    }
    KTHPOL(2, outline[0], outline[1], outline[2], 25, 2001, 5, 25, colours, 25, types, status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(store().records.size(), 2u);
    EXPECT_EQ(store().records[1]->edge_colours, colours);
    EXPECT_EQ(store().records[1]->x.size(), 25u);
    end_hidden();
    // The ten vertices and the point that closes the area.
    ASSERT_EQ(drawn_.polygons.size(), 1u);
    ASSERT_EQ(drawn_.polygons[0].points.size(), 11u);
    EXPECT_EQ(graph_test::distance(drawn_.polygons[0].points.front(), drawn_.polygons[0].points.back()), 0.0f);
    // The outline: 25 edges, each in its line type (the recording device takes
    // colours as pens, which the decoder does not follow).
    ASSERT_EQ(drawn_.segments().size(), 25u);
    std::size_t edge = 0;
    for (const auto& l : drawn_.lines)
        for (std::size_t k = 1; k < l.points.size(); ++k, ++edge) EXPECT_EQ(l.pen, types[edge]) << edge;
    EXPECT_EQ(edge, 25u);
}

bool refuse_all(std::size_t) { return false; }
bool refuse_large(std::size_t words) { return words < 1000; }

TEST_F(HiddenDisplay, MemoryFailuresFreeTheStoreAndSayWhy) {
    // The reserve cannot be had: the hidden display stays off.
    begin3d();
    drawing::bind_store_allocation_check(refuse_all);
    std::int32_t status = 9;
    KTSHID("ON", 1.0f, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(store().hidden_state, 0);
    EXPECT_NE(said_all().find("Cannot allocate enough memory. Hidden display disabled."), std::string::npos);
    drawing::bind_store_allocation_check(nullptr);
    end3d();
    // A record that cannot be had frees the whole store.
    begin_hidden();
    EXPECT_EQ(square(0, 1), 0);
    drawing::bind_store_allocation_check(refuse_all);
    EXPECT_EQ(square(3, 1), -1);
    EXPECT_EQ(drawing::store_record_count(), 0);
    EXPECT_NE(said_all().find("Not enough memory. Cannot complete hidden display"), std::string::npos);
    clear_messages();
    // Arrays that cannot grow: the store is given back with its own message.
    drawing::bind_store_allocation_check(refuse_large);
    EXPECT_EQ(square(3, 1), -1);
    EXPECT_NE(said_all().find("Cannot allocate enough memory. Unable to complete display"), std::string::npos);
    drawing::bind_store_allocation_check(nullptr);
    // Recording starts again from an empty store; a sort without work space draws in
    // the order made.
    EXPECT_EQ(square(5, 3), 0);
    EXPECT_EQ(square(0, -3), 0);
    drawing::bind_store_allocation_check(refuse_all);
    end_hidden();
    ASSERT_EQ(drawn_.polygons.size(), 2u);
    EXPECT_GT(left_of(drawn_.polygons[0]), left_of(drawn_.polygons[1]));
    const std::vector<std::string> m = message_lines();
    EXPECT_NE(std::find(m.begin(), m.end(), "Hidden display feature not used."), m.end());
}

TEST_F(HiddenDisplay, TheColourSchemeIsGreyExactlyWhileRecording) {
    begin3d();
    const std::int32_t normal = drawing::colours().table.count;
    std::int32_t status = 9;
    KTSHID("ON", 1.0f, status);
    EXPECT_EQ(drawing::colours().table.count, 127);
    KTBHID();
    EXPECT_EQ(drawing::colours().table.count, normal);
    end3d();
}

// ---- The element drawing in the hidden display ------------------------------------

// A display whose colours are its result keeps them: the faces are filled in the
// element's colour, not shaded, the colour scheme stays the display's own, and the
// element drawing after it binds the faces to the surface colour again.
TEST_F(HiddenDisplay, KeptColoursFillFacesInTheElementColour) {
    std::vector<float> quad = {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0};
    std::array<char, 20> red{};
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept);
        begin3d();
        const std::int32_t normal = drawing::colours().table.count;
        store().keep_colours = kept;
        std::int32_t status = 9;
        KTSHID("ON", 1.0f, status);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(drawing::colours().table.count, kept ? normal : 127);
        services::copy_padded(red, "RED");
        KTOCOL("PUT", "Element-Edge", 0, red);
        KTDELE(1, 0, {}, quad, 24, status);
        EXPECT_EQ(status, 0);
        // The face first, then its outline.
        ASSERT_EQ(store().records.size(), 2u);
        const std::int32_t fill = store().records[0]->colour;
        const std::int32_t element = KTWGCO(3, drawing::colours().settings.at(
                                                   static_cast<std::size_t>(drawing::library_state().selected_kind))
                                                   .at(static_cast<std::size_t>(drawing::library_state().selected_number))
                                                   .element_edge);
        if (kept)
            EXPECT_EQ(fill, element);
        else
            EXPECT_NE(fill, element);
        end_hidden();
        store().keep_colours = false;
        EXPECT_EQ(drawing::colours().table.count, normal);
    }
}

TEST_F(HiddenDisplay, AHexahedronShowsAtMostThreeFacesWithoutOutlines) {
    // (rotation about x, about y, faces seen)
    const std::array<std::array<float, 3>, 3> views = {{{0, 0, 1}, {0, 35, 2}, {30, 40, 3}}};
    for (const auto& v : views) {
        SCOPED_TRACE(v[1]);
        begin_hidden(1.0f, v[0], v[1]);
        std::vector<float> cube = {-1, -1, -1, 1, -1, -1, 1, 1, -1, -1, 1, -1,
                                   -1, -1, 1,  1, -1, 1,  1, 1, 1,  -1, 1, 1};
        std::int32_t status = 9;
        KTDELE(7, 0, {}, cube, 21, status);
        EXPECT_EQ(status, 0);
        end_hidden();
        EXPECT_EQ(drawn_.polygons.size(), static_cast<std::size_t>(v[2]));
        EXPECT_TRUE(drawn_.lines.empty());
    }
}

TEST_F(HiddenDisplay, AShellIsFilledAndOutlinedAndWithoutTheHiddenDisplayOnlyOutlined) {
    std::vector<float> quad = {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0};
    begin_hidden();
    std::int32_t status = 9;
    KTDELE(1, 0, {}, quad, 24, status);
    EXPECT_EQ(status, 0);
    end_hidden();
    EXPECT_EQ(drawn_.polygons.size(), 1u);
    EXPECT_EQ(segment_count(drawn_), 4u);
    // Without it every face of a volume element is an outline, none removed.
    begin3d();
    std::vector<float> cube = {-1, -1, -1, 1, -1, -1, 1, 1, -1, -1, 1, -1, -1, -1, 1, 1, -1, 1, 1, 1, 1, -1, 1, 1};
    KTDELE(7, 0, {}, cube, 21, status);
    end3d();
    EXPECT_TRUE(drawn_.polygons.empty());
    EXPECT_EQ(segment_count(drawn_), 24u);
}

TEST_F(HiddenDisplay, EightNodeFacesFlatAndCurved) {
    // Centre weights by hand: -0.25 for each corner, 0.5 for each midside node.
    const std::vector<float> ones_at_corner = {1, 0, 0, 0, 0, 0, 0, 0}, ones_at_mid = {0, 1, 0, 0, 0, 0, 0, 0},
                             zero(8, 0.0f);
    EXPECT_NEAR(drawing::eight_node_point(ones_at_corner, zero, zero, 0, 0)[0], -0.25f, 1e-6);
    EXPECT_NEAR(drawing::eight_node_point(ones_at_mid, zero, zero, 0, 0)[0], 0.5f, 1e-6);
    // A flat face of side 4 in the order of the parametrisation.
    std::vector<float> x = {-2, -2, -2, 0, 2, 2, 2, 0}, y = {-2, 0, 2, 2, 2, 0, -2, -2}, z(8, 0.0f);
    EXPECT_EQ(drawing::eight_node_curvature(x, y, z), 0.0f);
    begin_hidden();
    std::int32_t status = 9;
    KTDFAC(1, 8, std::vector<std::int32_t>{11, 12, 13, 14, 15, 16, 17, 18}, x, y, z, 8, 1, status);
    EXPECT_EQ(status, 0);
    // One record: the node values mark vertices for picking, which is off.
    ASSERT_EQ(store().records.size(), 1u);
    const drawing::KoltraPrimitiveRecord& flat = *store().records[0];
    EXPECT_EQ(flat.x, (std::vector<float>{-2, -2, 2, 2}));
    EXPECT_EQ(flat.y, (std::vector<float>{-2, 2, 2, -2}));
    end_hidden();
    // Bulged midside nodes: a curved face; the measure is the same for a moved and
    // scaled copy.
    std::vector<float> zc = {0, 1, 0, 1, 0, 1, 0, 1};
    const float measure = drawing::eight_node_curvature(x, y, zc);
    EXPECT_GT(measure, 0.001f);
    std::vector<float> x2, y2, z2;
    for (std::size_t i = 0; i < 8; ++i) {
        x2.push_back(3 * x[i] + 100);
        y2.push_back(3 * y[i] - 50);
        z2.push_back(3 * zc[i] + 7);
    }
    EXPECT_NEAR(drawing::eight_node_curvature(x2, y2, z2), measure, 1e-4f * measure);
    // n = 100 R D / W: the diagonal 4 sqrt 2 against the window diagonal 20 sqrt 2
    // needs R = 0.15 for n = 3 (R is the square root of the resolution).
    begin_hidden(0.15f * 0.15f);
    KTDFAC(1, 0, {}, x, y, zc, 8, 1, status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(store().records.size(), 9u);
    const float h = 2.1f / 3.0f;
    for (std::size_t k = 0; k < 9; ++k) {
        const drawing::KoltraPrimitiveRecord& q = *store().records[k];
        const float xi0 = -1.05f + static_cast<float>(k / 3) * h, eta0 = -1.05f + static_cast<float>(k % 3) * h;
        const std::array<std::array<float, 2>, 4> corners = {
            {{xi0, eta0}, {xi0, eta0 + h}, {xi0 + h, eta0 + h}, {xi0 + h, eta0}}};
        ASSERT_EQ(q.x.size(), 4u);
        for (std::size_t c = 0; c < 4; ++c) {
            const std::array<float, 3> want = drawing::eight_node_point(x, y, zc, corners[c][0], corners[c][1]);
            EXPECT_NEAR(q.x[c], want[0], 1e-5);
            EXPECT_NEAR(q.y[c], want[1], 1e-5);
            EXPECT_NEAR(q.z[c], want[2], 1e-5);
        }
    }
    // The grid reaches 5 % beyond the element's edges: x from -2.1 to 2.1.
    float lo = 0, hi = 0;
    for (const auto& r : store().records)
        for (float v : r->x) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    EXPECT_NEAR(lo, -2.1f, 1e-5);
    EXPECT_NEAR(hi, 2.1f, 1e-5);
    end_hidden();
}

TEST_F(HiddenDisplay, FacesOfOtherNodeCountsAndTheSixNodeCut) {
    begin_hidden();
    const std::vector<float> x = {0, 1, 2, 1.5f, 1, 0.5f}, y = {0, 0, 0, 1, 2, 1}, z(6, 0.0f);
    std::int32_t status = 9;
    KTDFAC(1, 0, {}, x, y, z, 6, 1, status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(store().records.size(), 4u);
    // The four triangles (1, 2, 6), (2, 3, 4), (6, 4, 5), (2, 4, 6).
    const std::array<std::array<std::size_t, 3>, 4> corners = {{{0, 1, 5}, {1, 2, 3}, {5, 3, 4}, {1, 3, 5}}};
    for (std::size_t t = 0; t < 4; ++t)
        for (std::size_t c = 0; c < 3; ++c) EXPECT_EQ(store().records[t]->x[c], x[corners[t][c]]) << t << c;
    KTDFAC(1, 0, {}, x, y, z, 5, 1, status);
    EXPECT_EQ(status, -1);
    end_hidden();
}

}  // namespace

namespace {

TEST_F(HiddenDisplay, LabelsAreWrittenAfterTheFacesTheyBelongTo) {
    // Two shells, the labelled one behind the other: its number must still come
    // after every face.
    std::vector<float> far_quad = {0, 0, -2, 2, 0, -2, 2, 2, -2, 0, 2, -2}, near_quad = {1, 1, 2, 3, 1, 2, 3, 3, 2, 1, 3, 2};
    const std::vector<std::string> number = {"5012"};
    begin_hidden();
    KTDLTX(12, 0, 1, number);
    std::int32_t status = 9;
    KTDELE(12, 4, std::vector<std::int32_t>{1, 2, 3, 4}, far_quad, 24, status);
    KTDELE(13, 0, {}, near_quad, 24, status);
    EXPECT_TRUE(picture().texts.empty());  // kept, not written yet
    ASSERT_EQ(store().records.size(), 5u);  // two fills, two outlines, the label
    EXPECT_EQ(store().records[2]->type, 3);
    end_hidden();
    const std::vector<graphics_test::DriverCall> calls = graphics_test::recording_driver().calls;
    std::ptrdiff_t last_polygon = -1, first_text = -1;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].kind != 2) continue;
        const std::int32_t w = calls[i].orderWord, group = w & 15, sub = (w >> 4) & 15;
        if (group == 8 && sub == 11 && (w >> 8) != 0) last_polygon = static_cast<std::ptrdiff_t>(i);
        if (group == 7 && first_text < 0) first_text = static_cast<std::ptrdiff_t>(i);
    }
    ASSERT_GE(last_polygon, 0);
    EXPECT_GT(first_text, last_polygon);
    EXPECT_NE(drawn_.all_text().find("5012"), std::string::npos);
}

}  // namespace
