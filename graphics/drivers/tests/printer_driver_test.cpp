// graphics/drivers/tests/printer_driver_test.cpp
//
// The printer driver as an order interpreter over the recording window system: its
// page of 2400 x 3300 pixels (203 x 279 mm) has margins of 11 pixels, so the usable
// area is 2378 x 3278 and the scale 2377 pixels per normalised unit; a printer pixel
// (x, y) lands on page pixel (x + 11, 3289 - y).
#include <gtest/gtest.h>

#include "graphics/drivers/printer/printer_driver.hpp"
#include "graphics/drivers/printer/printer_services.hpp"
#include "graphics/drivers/tests/driver_request_support.hpp"
#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/tests/graphics_test_support.hpp"
#include "window/layer/printer_entry.hpp"
#include "window/layer/tests/recording_window_system.hpp"

namespace {

using namespace window_test;

class PrinterDriver : public graphics_test::GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        graphics::reset_printer_driver();
        window_layer::reset_default_printer();
        const char* old = std::getenv("XDG_CONFIG_HOME");
        if (old != nullptr) saved_ = old;
        setenv("XDG_CONFIG_HOME", "/nonexistent-tarvik-config", 1);  // no entry: the system queue
        window_layer::bind_window_system(&ws);
    }
    void TearDown() override {
        window_layer::bind_window_system(nullptr);
        if (saved_) setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
        graphics::reset_printer_driver();
        window_layer::reset_default_printer();
        GraphicsTest::TearDown();
    }
    ZelgPackageState& s() { return graphics::zelg_state(); }
    void initialise(std::int32_t colours = 0) {
        s().controlData(15) = 0;
        s().controlData(16) = colours;
        requests.control(16, 0);
    }
    std::int32_t status() {
        requests.control(1, 3);
        return s().controlData(1);
    }
    void draw_square(float x) {
        requests.reals(5, 1, {x, 0.1f});
        requests.reals(5, 3, {x + 0.1f, 0.1f});
        requests.reals(5, 3, {x + 0.1f, 0.2f});
    }
    std::size_t printed() const {
        std::size_t n = 0;
        for (const Call& c : ws.of(CallKind::EndDocument)) n += c.flag ? 1 : 0;
        return n;
    }

    RecordingWindowSystem ws;
    driver_test::DriverRequests requests{&graphics::printer_driver_entry};
    std::optional<std::string> saved_;
};

TEST_F(PrinterDriver, IsOfferedOnlyWhenTheDefaultPrinterOpens) {
    graphics::bind_driver_entry(graphics::slot_of_type(6), &graphics::printer_driver_entry);
    std::int32_t present = 0;
    INQDRV(6, present);
    EXPECT_EQ(present, 1);
    ws.printers_open = false;
    INQDRV(6, present);
    EXPECT_EQ(present, -1);
    ws.printers_open = true;
    window_layer::bind_window_system(nullptr);
    INQDRV(6, present);
    EXPECT_EQ(present, -1);
}

TEST_F(PrinterDriver, APrinterThatWentAwayEndsThePlotNotTheProgram) {
    ws.printers_open = false;
    initialise();
    EXPECT_EQ(status(), 232);  // error 23, severity 2
    requests.picture(1);
    draw_square(0.1f);
    requests.picture(0);
    requests.pen(4, 0);
    EXPECT_TRUE(ws.of(CallKind::Polyline).empty());
    EXPECT_TRUE(ws.of(CallKind::BeginDocument).empty());
    EXPECT_EQ(status(), 0);
}

TEST_F(PrinterDriver, LinesLandOnThePageAndEveryPageIsOneDocument) {
    initialise();
    EXPECT_EQ(s().controlData(5), 289);
    ASSERT_EQ(ws.of(CallKind::BeginDocument).size(), 1u);
    EXPECT_EQ(ws.of(CallKind::BeginDocument)[0].text, "ZELG Printer");
    requests.picture(1);
    draw_square(0.1f);
    requests.picture(0);
    const std::vector<Call> l = ws.of(CallKind::Polyline);
    ASSERT_EQ(l.size(), 1u);
    // 0.1 x 2377 + 0.5 = 238.2 -> 238; 0.2 -> 475.9 -> 475.
    EXPECT_EQ(l[0].points, (std::vector<window_layer::Point>{{249, 3051}, {486, 3051}, {486, 2814}}));
    // Two new frames give one new page; the final frame gives none.
    requests.pen(4, 0);
    requests.pen(4, 0);
    EXPECT_EQ(printed(), 1u);
    EXPECT_EQ(ws.of(CallKind::BeginDocument).size(), 2u);
    requests.picture(1);
    draw_square(0.3f);
    requests.picture(0);
    requests.pen(4, 255);
    EXPECT_EQ(printed(), 1u);
    std::int32_t release = 3;
    graphics::printer_driver_entry(release);
    EXPECT_EQ(printed(), 2u);
    EXPECT_EQ(ws.of(CallKind::ClosePrinter).size(), 1u);
}

// The replay's keep (13/2 with 1) and put-back (13/2 with another parameter): what the
// picture changed in between (the point, the colour, the line type) is as it was kept.
TEST_F(PrinterDriver, AReplayPutsBackTheAttributesItKept) {
    initialise();
    requests.picture(1);
    requests.order(11, {2});
    requests.pen(1, 4);  // dashed
    requests.reals(5, 1, {0.1f, 0.1f});
    requests.order(13 + 16 * 2 + 256 * 1);
    requests.order(11, {3});
    requests.pen(1, 1);
    requests.reals(5, 1, {0.3f, 0.3f});
    requests.order(13 + 16 * 2);
    requests.reals(5, 3, {0.2f, 0.1f});
    requests.picture(0);
    const std::vector<Call> l = ws.of(CallKind::Polyline);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].points, (std::vector<window_layer::Point>{{249, 3051}, {486, 3051}}));
    EXPECT_EQ(l[0].pen.colour, (window_layer::Rgb{255, 0, 0}));
    EXPECT_EQ(l[0].pen.style, window_layer::LineStyle::Dashed);
}

TEST_F(PrinterDriver, ANextPageThatCannotBeStartedEndsThePlotWithItsError) {
    ws.documents_left = 1;
    initialise();
    EXPECT_EQ(status(), 0);
    requests.picture(1);
    draw_square(0.1f);
    requests.picture(0);
    requests.pen(4, 0);
    EXPECT_EQ(printed(), 1u);
    EXPECT_EQ(status(), 232);
    requests.picture(1);
    draw_square(0.3f);
    requests.picture(0);
    EXPECT_EQ(ws.of(CallKind::Polyline).size(), 1u);  // the rest is discarded
}

TEST_F(PrinterDriver, AnEmptyPageIsNotPrinted) {
    initialise();
    requests.pen(4, 255);
    std::int32_t release = 3;
    graphics::printer_driver_entry(release);
    EXPECT_EQ(printed(), 0u);
    ASSERT_EQ(ws.of(CallKind::EndDocument).size(), 1u);
}

TEST_F(PrinterDriver, WidthCodesAndTheMonochromePrinter) {
    initialise();
    struct Case {
        std::int32_t parameter, code;
    };
    for (const Case c : {Case{140, 0}, Case{141, 2}, Case{166, 2}, Case{167, 3}, Case{255, 6}}) {
        requests.pen(2, c.parameter);
        EXPECT_EQ(printer_driver_state().width_code, c.code) << c.parameter;
    }
    graphics::reset_printer_driver();
    ws.page_info.bits_per_pixel = 1;
    initialise(-1);
    const PrinterDriverState& d = printer_driver_state();
    EXPECT_EQ(d.highest_colour, 1);
    EXPECT_FALSE(printer_services_state().palette);
    EXPECT_EQ(printer_services_state().colour_table[0], (window_layer::Rgb{255, 255, 255}));
    EXPECT_EQ(printer_services_state().colour_table[1], (window_layer::Rgb{0, 0, 0}));
    s().controlData(1) = 25;
    s().controlData(3) = 0;
    requests.control(3, 1);
    EXPECT_EQ(s().orderBuffer[16], 1);
    EXPECT_EQ(s().orderBuffer[17], 1);
    EXPECT_EQ(s().orderBuffer[18], 0);
    requests.order(11, {5});
    EXPECT_EQ(d.colour, 1);  // beyond the highest index
    requests.order(11 + 16, {2, 255, 0, 0});  // no colours to define on one colour
    EXPECT_EQ(printer_services_state().colour_table[2], (window_layer::Rgb{0, 0, 0}));
}

TEST_F(PrinterDriver, FilledAreasKeepEveryVertex) {
    initialise();
    requests.picture(1);
    requests.order(11, {3});
    requests.pen(11, 1);
    requests.reals(5, 1, {0.5f, 0.0f});
    for (int i = 0; i < 300; ++i) requests.reals(5, 3, {0.5f + 0.001f * (i % 5), i / 300.0f});
    requests.pen(11, 0);
    const std::vector<Call> p = ws.of(CallKind::Polygon);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].points.size(), 300u);
    EXPECT_EQ(p[0].colour, (window_layer::Rgb{0, 255, 0}));  // colour 3 of the default table
    EXPECT_EQ(p[0].edge, p[0].colour);
}

}  // namespace
