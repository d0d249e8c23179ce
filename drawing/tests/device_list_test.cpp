// drawing/tests/device_list_test.cpp
//
// The device list: with this program's drivers (the display device DUMMY and the plot
// devices BREXO-NEUTRAL, POSTSCRIPT, HPGL-7550, HPGL-2 and CGM-BINARY), and with every
// driver that the list knows marked present through a test-only presence table.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "drawing/device_list.hpp"
#include "drawing/tests/drawing_test_support.hpp"
#include "graphics/kernel/orders.hpp"
#include "window/layer/tests/recording_window_system.hpp"

using namespace drawing_test;

namespace {

// The answer of one request.
struct Answer {
    std::vector<std::string> names;
    std::vector<std::int32_t> numbers;
    std::int32_t count = -7;
    std::int32_t status = -7;
};

Answer ask(std::string_view request, std::int32_t capacity, std::int32_t number = 0, std::size_t width = 20) {
    Answer a;
    const std::size_t n = static_cast<std::size_t>(std::max(capacity, 1));
    a.names.assign(n, std::string(width, '#'));
    a.numbers.assign(n, 0);
    a.numbers[0] = number;
    GRDVCE(request, a.names, a.numbers, capacity, a.count, a.status);
    return a;
}

std::string trimmed(const std::string& s) { return s.substr(0, s.find_last_not_of(' ') + 1); }

using DeviceList = DrawingTest;

TEST_F(DeviceList, WithThisProgramsDriversDummyAndTheFivePlotFilesAreOffered) {
    const Answer display = ask("DISPLAY-LIST", 15);
    EXPECT_EQ(display.count, 1);
    EXPECT_EQ(display.status, 1);
    EXPECT_EQ(trimmed(display.names[0]), "DUMMY");
    EXPECT_EQ(display.numbers[0], 1);
    EXPECT_EQ(display.names[1], std::string(20, '#'));  // only the offered entries are written

    // The CGM driver offers its binary variant only; the SVG driver is not offered.
    const Answer plot = ask("HARDCOPY-LIST", 10);
    EXPECT_EQ(plot.count, 5);
    EXPECT_EQ(plot.status, 1);
    const std::vector<std::string> names = {"BREXO-NEUTRAL", "POSTSCRIPT", "HPGL-7550", "HPGL-2", "CGM-BINARY"};
    const std::vector<std::int32_t> numbers = {13, 90, 80, 93, 335};
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(trimmed(plot.names[i]), names[i]);
        EXPECT_EQ(plot.numbers[i], numbers[i]);
    }

    const Answer plot_default = ask("HARDCOPY-DEFAULT", 1);
    EXPECT_EQ(trimmed(plot_default.names[0]), "BREXO-NEUTRAL");
    EXPECT_EQ(plot_default.numbers[0], 13);
    EXPECT_EQ(plot_default.status, 0);

    const Answer name = ask("DEVICE-NAME", 1, 13);
    EXPECT_EQ(trimmed(name.names[0]), "BREXO-NEUTRAL");
    EXPECT_EQ(name.status, 2);

    const Answer display_default = ask("DISPLAY-DEFAULT", 1, 1, 15);
    EXPECT_EQ(display_default.names[0], "DUMMY          ");
    EXPECT_EQ(display_default.numbers[0], 1);
    EXPECT_EQ(display_default.status, 0);
}

TEST_F(DeviceList, NamesAndRequestsByNumberAndKeyword) {
    struct Case {
        const char* request;
        std::int32_t number;
        const char* name;
        std::int32_t status;
    };
    const Case cases[] = {
        {"DEVICE-NAME", 1, "DUMMY", 1},
        {"DEVICE-NAME", 235, "UNKNOWN", -3},
        {"DEVICE-NAME", 72, "UNKNOWN", -3},
        {"DEVICE-NAME         ", 1, "DUMMY", 1},  // trailing blanks within the length match
        {"device-name", 1, "####################", -99},
        {"DEVICE", 1, "####################", -99},
        {"DISPLAY-DEFAULT", 72, "UNKNOWN", -2},  // a default need not be offered
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.request) + " " + std::to_string(c.number));
        const Answer a = ask(c.request, 1, c.number);
        EXPECT_EQ(trimmed(a.names[0]), c.name);
        EXPECT_EQ(a.status, c.status);
    }
    // The default set to a device that is not offered stays; the list reports position 1.
    EXPECT_EQ(ask("DISPLAY-DEFAULT", 1, 0).numbers[0], 72);
    EXPECT_EQ(ask("DISPLAY-LIST", 2).status, 1);
}

TEST_F(DeviceList, NamesAreCutOrPaddedToTheCallersLength) {
    EXPECT_EQ(ask("DEVICE-NAME", 1, 1, 3).names[0], "DUM");
    EXPECT_EQ(ask("DEVICE-NAME", 1, 1, 8).names[0], "DUMMY   ");
}

TEST_F(DeviceList, TheListIsBuiltOnceAtTheFirstRequest) {
    (void)ask("DEVICE-NAME", 1, 1);
    // A driver that appears later is not offered in this program run.
    graphics::bind_driver_entry(graphics::slot_of_type(6), &graphics_test::present_entry);
    EXPECT_EQ(ask("HARDCOPY-LIST", 10).count, 5);
    drawing::reset_device_list();
    EXPECT_EQ(ask("HARDCOPY-LIST", 10).count, 6);
}

// Every driver that the list knows marked present.
class DeviceListAllDrivers : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        for (std::int32_t type : {72, 13, 90, 80, 6, 93, 35})
            graphics::bind_driver_entry(graphics::slot_of_type(type), &graphics_test::present_entry);
    }
};

TEST_F(DeviceListAllDrivers, PlotListHoldsTheSixPlotDevicesInOrder) {
    const Answer a = ask("HARDCOPY-LIST", 10);
    ASSERT_EQ(a.count, 6);
    EXPECT_EQ(a.status, 1);
    const std::vector<std::string> names = {"BREXO-NEUTRAL", "POSTSCRIPT", "HPGL-7550",
                                            "WINDOWS-PRINTER", "HPGL-2", "CGM-BINARY"};
    const std::vector<std::int32_t> numbers = {13, 90, 80, 6, 93, 335};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(trimmed(a.names[i]), names[i]);
        EXPECT_EQ(a.numbers[i], numbers[i]);
    }
    const Answer short_list = ask("HARDCOPY-LIST", 3);
    EXPECT_EQ(short_list.status, -1);
    EXPECT_EQ(short_list.count, 3);
    EXPECT_EQ(trimmed(short_list.names[2]), "HPGL-7550");

    // A capacity larger than the caller's arrays fills only the arrays.
    std::vector<std::string> two_names(2, std::string(20, ' '));
    std::vector<std::int32_t> two_numbers(2, 0);
    std::int32_t count = 0, status = 0;
    GRDVCE("HARDCOPY-LIST", two_names, two_numbers, 10, count, status);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(two_numbers[1], 90);

    const Answer cgm = ask("DEVICE-NAME", 1, 335);
    EXPECT_EQ(trimmed(cgm.names[0]), "CGM-BINARY");
    EXPECT_EQ(cgm.status, 2);
    EXPECT_EQ(ask("DEVICE-NAME", 1, 87).status, -3);  // only a stub: never offered
    EXPECT_EQ(ask("HARDCOPY-DEFAULT", 1).numbers[0], 13);
}

TEST_F(DeviceListAllDrivers, DisplayDefaultIsTheScreenUntilChanged) {
    Answer a = ask("DISPLAY-LIST", 15);
    ASSERT_EQ(a.count, 2);
    EXPECT_EQ(trimmed(a.names[0]), "WINDOWS");
    EXPECT_EQ(a.numbers[0], 72);
    EXPECT_EQ(a.status, 1);
    const Answer d = ask("DISPLAY-DEFAULT", 1, 1);
    EXPECT_EQ(trimmed(d.names[0]), "DUMMY");
    EXPECT_EQ(d.status, 0);
    EXPECT_EQ(ask("DISPLAY-LIST", 15).status, 2);
    EXPECT_EQ(ask("DISPLAY-LIST", 1).status, -1);
    const Answer plot = ask("HARDCOPY-DEFAULT", 1, 93);
    EXPECT_EQ(trimmed(plot.names[0]), "HPGL-2");
    EXPECT_EQ(ask("HARDCOPY-LIST", 10).status, 5);
}

// The screen is offered only while a window layer runs: in line mode a new model keeps
// DUMMY, and a stored screen setting is used as DUMMY for the run, said once.
TEST_F(DeviceList, TheScreenIsOfferedOnlyWhileAWindowLayerRuns) {
    Answer line_mode = ask("DISPLAY-LIST", 2);
    ASSERT_EQ(line_mode.count, 1);
    EXPECT_EQ(trimmed(line_mode.names[0]), "DUMMY");
    EXPECT_EQ(drawing::display_device_in_use(72), 1);
    EXPECT_EQ(drawing::display_device_in_use(72), 1);
    EXPECT_EQ(drawing::display_device_in_use(90), 90);
    std::size_t said = 0;
    for (const std::string& line : message_lines())
        if (line.find("The graphics window is not available in line mode; DUMMY is used.") != std::string::npos) ++said;
    EXPECT_EQ(said, 1u);

    window_test::RecordingWindowSystem ws;
    window_layer::bind_window_system(&ws);
    drawing::reset_device_list();
    const Answer windowed = ask("DISPLAY-LIST", 2);
    const Answer default_device = ask("DISPLAY-DEFAULT", 1);
    const std::int32_t in_use = drawing::display_device_in_use(72);
    window_layer::bind_window_system(nullptr);
    ASSERT_EQ(windowed.count, 2);
    EXPECT_EQ(trimmed(windowed.names[0]), "WINDOWS");
    EXPECT_EQ(default_device.numbers[0], 72);
    EXPECT_EQ(in_use, 72);
}

}  // namespace
