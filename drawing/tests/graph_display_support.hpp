// drawing/tests/graph_display_support.hpp
//
// Test support of the drawings of the drawing library: the library started with the
// recording driver bound as the current device (type 72, the screen, which needs no
// plot file; or a plot type when a test asks for one), a graph display "G" created,
// helpers that begin and end a drawing and that store curves, and the decoder of the
// graph module's tests turning what the device was sent into polylines, markers,
// polygons and texts. Texts are device texts (character font 0), so the decoder reads
// their characters.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "drawing/displays.hpp"
#include "drawing/graph_drawing.hpp"
#include "drawing/graph_store.hpp"
#include "drawing/library_state.hpp"
#include "drawing/tests/drawing_test_support.hpp"
#include "graphics/graphs/graph_state.hpp"
#include "graphics/graphs/tests/graph_test_support.hpp"

namespace drawing_test {

class GraphDisplayTest : public DrawingTest {
protected:
    static constexpr std::int32_t kDevice = 72;

    void SetUp() override {
        DrawingTest::SetUp();
        graphs::reset_graph_module();
        graphics_test::bind_recording(device_type());
        start_library();
        drawing::library_state().character_font = 0;
        std::int32_t status = 0;
        KTSDEV(device_type(), status);
        ASSERT_EQ(status, 0);
        KTNDIS("GRAPH", "G", status);
        ASSERT_EQ(status, 0);
        clear_messages();
    }
    void TearDown() override {
        graphs::reset_graph_module();
        DrawingTest::TearDown();
    }
    virtual std::int32_t device_type() const { return kDevice; }

    // Begins a drawing and opens the display (the graph display "G" unless told).
    void begin(std::string_view kind = "GRAPH", std::string_view name = "G") {
        std::int32_t status = 9;
        KTBDRW(status);
        ASSERT_EQ(status, 0);
        KTBDIS(kind, name, status);
        ASSERT_EQ(status, 0);
        graphics_test::recording_driver().calls.clear();
    }
    // Closes the display and ends the drawing.
    void end() {
        std::int32_t status = 9;
        KTEDIS(status);
        ASSERT_EQ(status, 0);
        KTEDRW(status);
        ASSERT_EQ(status, 0);
    }
    // Draws the graph of "G" (begun and ended around it); the status of KTDGRA. What
    // the graph drew (without the drawing frame) is kept in drawn_.
    std::int32_t draw() {
        begin();
        std::int32_t status = 9;
        KTDGRA(status);
        drawn_ = picture();
        end();
        return status;
    }
    graph_test::Picture drawn_;
    // Stores the points as a curve of the type with the legend; its record.
    std::int32_t curve(const std::vector<float>& x, const std::vector<float>& y, const std::string& legend = "",
                       const std::string& type = "Points") {
        std::int32_t xs = -1, ys = -1, record = -1, status = 9;
        KTGRPR(static_cast<std::int32_t>(x.size()), x, y, legend, type, xs, ys, record, status);
        EXPECT_EQ(status, 0);
        return record;
    }
    // The options and curve slots of "G" (number 2; 1 is the reserved display).
    drawing::KoltraGraphOptions& options() { return drawing::graph_state().options[2]; }
    drawing::KoltraCurveSlot& slot(std::int32_t k) { return options().curves[static_cast<std::size_t>(k)]; }

    graph_test::Picture picture() const { return graph_test::decode(graphics_test::recording_driver().calls); }

    // The page position of a value on axis kind 1 (X) or 2 (Y) as the graph module
    // placed it (a logarithmic axis takes the value's log10).
    float page(std::int32_t kind, float value, bool log = false) const {
        const graphs::GraphState& g = graphs::graph_state();
        const auto k = static_cast<std::size_t>(kind);
        const float v = log ? std::log10(value) : value;
        return g.page_lower[k] + (v - g.value_lower[k]) / (g.value_upper[k] - g.value_lower[k]) *
                                     (g.page_upper[k] - g.page_lower[k]);
    }

    // Whether a message line begins with the text.
    bool said(const std::string& text) {
        for (const std::string& line : message_lines())
            if (line.rfind(text, 0) == 0) return true;
        return false;
    }
};

}  // namespace drawing_test
