// drawing/tests/model_display_support.hpp
//
// Test support of the model displays: a 3-D display "M" with the window -10..10 on
// every axis, drawn on the recording device; begin3d opens it seen without rotation
// (screen x and y are model x and y, the viewer on the side of positive z), end3d
// keeps what the device was sent in drawn_ and ends the drawing. The store's
// allocation check is unbound after each test.
#pragma once
#include <array>
#include <cstdint>

#include "drawing/displays.hpp"
#include "drawing/hidden_display.hpp"
#include "drawing/tests/graph_display_support.hpp"
#include "drawing/views.hpp"

namespace drawing_test {

class ModelDisplayTest : public GraphDisplayTest {
protected:
    void SetUp() override {
        GraphDisplayTest::SetUp();
        std::int32_t status = 0;
        KTNDIS("3D", "M", status);
        ASSERT_EQ(status, 0);
        const std::array<float, 6> window = {-10, 10, -10, 10, -10, 10};
        KTSWIN("3D", "M", window, status);
        ASSERT_EQ(status, 0);
    }
    void TearDown() override {
        drawing::bind_store_allocation_check(nullptr);
        GraphDisplayTest::TearDown();
    }
    void begin3d() {
        begin("3D", "M");
        const std::array<float, 3> none = {0, 0, 0};
        KTSPOS(1, none);
        KTWROT(2, 0, 0, 0);
        clear_messages();
        graphics_test::recording_driver().calls.clear();
    }
    void end3d() {
        drawn_ = picture();
        std::int32_t status = 9;
        KTEDIS(status);
        KTEDRW(status);
    }
    static std::size_t segment_count(const graph_test::Picture& p) { return p.segments().size(); }
};

}  // namespace drawing_test
