// fatigue/startup/tests/graphics_devices_binding_test.cpp
//
// The program's registration binds the drawing library's device list to the settings
// store: a new model gets the display device DUMMY (1) and the plot device
// BREXO-NEUTRAL (13), and the settings store's lists are the drawing library's (the
// plot files BREXO-NEUTRAL, POSTSCRIPT, HPGL-7550 and HPGL-2).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/device_list.hpp"
#include "fatigue/startup/registration.hpp"
#include "graphics/kernel/package_state.hpp"
#include "services/messages/message_module.hpp"
#include "storage/settings/graphics_devices.hpp"
#include "storage/tests/settings_db_fixture.hpp"
#include "toolkit/core/entry.hpp"

namespace {

class RegisteredDevices : public storage_test::SettingsTest {
protected:
    void SetUp() override {
        toolkit::reset_toolkit();
        services::reset_message_module();
        graphics::reset_package();
        drawing::reset_device_list();
        (void)TVREGI();
        SettingsTest::SetUp();  // creates a new model with its default settings
    }
    void TearDown() override {
        SettingsTest::TearDown();
        storage::bind_graphics_devices({});
        drawing::reset_device_list();
        graphics::reset_package();
        toolkit::reset_toolkit();
    }
};

TEST_F(RegisteredDevices, NewModelTakesTheDummyDisplayAndTheNeutralPlotDevice) {
    EXPECT_EQ(get_int("DISP DEVICE"), 1);
    EXPECT_EQ(get_int("PLOT DEVICE"), 13);
}

TEST_F(RegisteredDevices, SettingsStoreListsAreTheDrawingLibrarys) {
    std::vector<std::string> names(20, std::string(storage::kDeviceNameLength, ' '));
    std::vector<std::int32_t> numbers(20, 0);
    std::int32_t count = 0, status = 0;
    storage::graphics_devices("DISPLAY-LIST", names, numbers, 20, count, status);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(names[0], "DUMMY               ");
    EXPECT_EQ(numbers[0], 1);
    storage::graphics_devices("HARDCOPY-LIST", names, numbers, 10, count, status);
    ASSERT_EQ(count, 5);
    EXPECT_EQ(names[0], "BREXO-NEUTRAL       ");
    EXPECT_EQ(numbers[0], 13);
    EXPECT_EQ(names[1], "POSTSCRIPT          ");
    EXPECT_EQ(numbers[1], 90);
    EXPECT_EQ(names[2], "HPGL-7550           ");
    EXPECT_EQ(numbers[2], 80);
    EXPECT_EQ(names[3], "HPGL-2              ");
    EXPECT_EQ(numbers[3], 93);
    EXPECT_EQ(names[4], "CGM-BINARY          ");
    EXPECT_EQ(numbers[4], 335);
    EXPECT_EQ(status, 1);
}

}  // namespace
