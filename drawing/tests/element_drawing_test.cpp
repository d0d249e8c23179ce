// drawing/tests/element_drawing_test.cpp
//
// The element primitives of the model displays on a 3-D display seen without
// rotation (screen x and y are model x and y): polygon edge counts and modes, label
// modes and the label angle of beams, the texts attached to the next element, the
// shrink of an element towards its centroid, and the monitor box kept inside the
// window. What the device was sent is decoded into polylines and texts.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "drawing/displays.hpp"
#include "drawing/element_drawing.hpp"
#include "drawing/graph_store.hpp"
#include "drawing/model_primitives.hpp"
#include "drawing/tests/model_display_support.hpp"
#include "drawing/views.hpp"
#include "graphics/kernel/transformations.hpp"

using namespace drawing_test;

namespace {

using ElementDrawing = ModelDisplayTest;

TEST_F(ElementDrawing, PolygonEdgeCountsAndModes) {
    // (edges, mode, drawn segments, refused)
    struct Case {
        std::int32_t n, mode;
        std::size_t segments;
        bool refused;
    };
    const std::array<Case, 4> cases = {{{2, 2001, 2, false}, {1, 2001, 1, false}, {4, 2001, 4, false},
                                        {11, 1, 0, true}}};
    std::vector<float> x = {0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1}, y = {0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1},
                       z(11, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        begin3d();
        std::int32_t status = 77;
        KTDPOL(1, 0, {}, x, y, z, c.n, c.mode, status);
        end3d();
        EXPECT_EQ(segment_count(drawn_), c.segments);
        if (c.refused) {
            EXPECT_EQ(status, 77);
            const std::vector<std::string> m = message_lines();
            ASSERT_GE(m.size(), 2u);
            EXPECT_NE(m[m.size() - 2].find("= 11,"), std::string::npos);
            EXPECT_NE(m.back().find("[3,10]"), std::string::npos);
        } else {
            EXPECT_EQ(status, 0);
        }
    }
}

TEST_F(ElementDrawing, LabelModesTakeOnlyZeroAndOne) {
    drawing::KoltraPrimitiveState& s = drawing::primitive_state();
    KTSLMD(1);
    KTSLMD(2);
    KTSNLM(0);
    KTSNLM(-1);
    EXPECT_EQ(s.label_mode, 1);
    EXPECT_EQ(s.node_label_mode, 0);
}

TEST_F(ElementDrawing, BeamLabelAngleStaysUprightAndDefined) {
    // The two nodes of each beam are placed by the screen points they map to (the
    // display's transformation taken back to the model): vertical on the screen,
    // pointing at the viewer, rising to the right and rising to the left.
    const std::array<std::array<float, 3>, 4> ends = {{{0, 5, 0}, {0, 0, 5}, {5, 5, 0}, {-5, 5, 0}}};
    KTSLMD(1);
    std::vector<float> angles;
    for (const auto& end : ends) {
        begin3d();
        std::vector<float> xyz(6);
        INVPNT(1, 0, 0, 0, xyz[0], xyz[1], xyz[2]);
        INVPNT(0, end[0], end[1], end[2], xyz[3], xyz[4], xyz[5]);
        std::int32_t status = 9;
        KTDELE(3, 0, {}, xyz, 15, status);
        end3d();
        EXPECT_EQ(status, 0);
        angles.push_back(drawing::primitive_state().label_angle);
        EXPECT_FALSE(std::isnan(angles.back()));
    }
    EXPECT_NEAR(angles[0], 90.0f, 1e-3);
    EXPECT_NEAR(angles[1], 0.0f, 1e-3);
    // A leftward beam reads upright: the mirror angle of the rightward one, never
    // turned upside down.
    EXPECT_GT(angles[2], 0.0f);
    EXPECT_LT(angles[2], 90.0f);
    EXPECT_NEAR(angles[2], 45.0f, 1e-3);
    EXPECT_NEAR(angles[3], -45.0f, 1e-3);
}

TEST_F(ElementDrawing, TextsGoWithTheElementTheyWereAttachedTo) {
    const std::vector<std::string> number = {"5012"};
    std::vector<float> quad = {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0};
    begin3d();
    KTDLTX(12, 0, 1, number);
    std::int32_t status = 9;
    KTDELE(13, 0, {}, quad, 24, status);  // another element first: the text is dropped
    end3d();
    EXPECT_EQ(drawn_.all_text(), "");
    begin3d();
    KTDLTX(12, 0, 1, number);
    KTDELE(12, 0, {}, quad, 24, status);
    end3d();
    EXPECT_NE(drawn_.all_text().find("5012"), std::string::npos);
    EXPECT_EQ(drawing::primitive_state().object_text_owner, -1);
}

TEST_F(ElementDrawing, ShrinkMovesTheCallersNodesTowardsTheCentroid) {
    begin3d();
    float shrink = 0.9f;
    KTOSRK("PUT", shrink);
    std::vector<float> quad = {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0};
    std::int32_t status = 9;
    KTDELE(1, 0, {}, quad, 24, status);
    end3d();
    EXPECT_EQ(status, 0);
    const std::vector<float> shrunk = {0.1f, 0.1f, 0, 1.9f, 0.1f, 0, 1.9f, 1.9f, 0, 0.1f, 1.9f, 0};
    for (std::size_t i = 0; i < quad.size(); ++i) EXPECT_NEAR(quad[i], shrunk[i], 1e-6) << i;
    EXPECT_EQ(segment_count(drawn_), 4u);  // the closed outline of the face
}

TEST_F(ElementDrawing, UnknownTypeAndNoDisplay) {
    std::vector<float> quad = {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0};
    std::int32_t status = 9;
    KTDELE(1, 0, {}, quad, 24, status);  // no display being drawn
    EXPECT_EQ(status, -2);
    begin3d();
    KTDELE(1, 0, {}, quad, 99, status);  // a type not in the tables draws nothing
    end3d();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(segment_count(drawn_), 0u);
}

TEST_F(ElementDrawing, MonitorBoxOutsideTheWindowIsMovedInside) {
    begin3d();
    const std::vector<std::string> lines = {"Model    : PLATE", "Finite Elements"};
    std::int32_t status = 9;
    KTDMON(1.5f, -3.0f, 2, lines, status);
    const std::array<float, 6> w = drawing::selected_display()->current_window;
    end3d();
    EXPECT_EQ(status, 0);
    EXPECT_NE(drawn_.all_text().find("Finite Elements"), std::string::npos);
    ASSERT_FALSE(drawn_.lines.empty());
    // Every corner of the box lies inside the display's window, the box in its
    // bottom-right corner.
    for (const auto& l : drawn_.lines)
        for (const auto& p : l.points) {
            EXPECT_GE(p.x, w[0]);
            EXPECT_LE(p.x, w[1]);
            EXPECT_GE(p.y, w[2]);
            EXPECT_LE(p.y, w[3]);
            EXPECT_GT(p.x, 0.5f * (w[0] + w[1]));
            EXPECT_LT(p.y, 0.5f * (w[2] + w[3]));
        }
}

}  // namespace
