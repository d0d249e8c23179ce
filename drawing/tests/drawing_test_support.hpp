// drawing/tests/drawing_test_support.hpp
//
// Test support of the drawing library: the graphics fixture with the program's
// drivers installed and every part of the library and its device list as at program
// start, and readers of the captured messages.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/device_list.hpp"
#include "drawing/library_state.hpp"
#include "graphics/drivers/driver_table.hpp"
#include "graphics/kernel/tests/graphics_test_support.hpp"

namespace drawing_test {

class DrawingTest : public graphics_test::GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        graphics::install_drivers();
        drawing::reset_library();
        drawing::reset_device_list();
    }
    void TearDown() override {
        drawing::reset_library();
        drawing::reset_device_list();
        GraphicsTest::TearDown();
    }

    // Every message line shown or queued so far, without the star prefix.
    std::vector<std::string> message_lines() {
        std::vector<std::string> out;
        for (std::string line : services_test::captured_lines(shown_, pending_)) {
            const std::size_t at = line.find_first_not_of(" *");
            out.push_back(at == std::string::npos ? std::string() : line.substr(at));
        }
        return out;
    }
    // Forgets the messages captured so far.
    void clear_messages() {
        shown_.clear();
        pending_.clear();
    }
    // The starts KTINIT needs of the program: the start sequence's arguments.
    void start_library(std::int32_t unit = 18) {
        std::int32_t status = 99;
        KTINIT("TARVIK", "1.0-01", "BREXO PROG VERS DATE", unit, status);
        ASSERT_EQ(status, unit >= 1 && unit <= 99 ? 0 : -1);
    }
};

}  // namespace drawing_test
