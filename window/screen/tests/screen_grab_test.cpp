// window/screen/tests/screen_grab_test.cpp
//
// Drawing into a device window outside the event loop reaches the X server: after a
// filled polygon, a line and a rubber band are drawn (no event is processed between
// the drawing and the look), the window's contents read back from the X server agree
// with its backing image, and the rubber band drawn twice leaves the screen as it was.
// These tests need an X display and skip without one.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <array>
#include <string>
#include <vector>

#include "window/screen/tests/screen_environment.hpp"

namespace {

using screen_test::QtScreenEnvironment;
using namespace window_layer;

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};

class ScreenGrab : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QtScreenEnvironment::on_x_server()) GTEST_SKIP() << "no X display (DISPLAY is not set)";
        SurfaceSpec spec;
        spec.position = {40, 40};
        spec.size = {240, 180};
        spec.background = kWhite;
        spec.title = "grab";
        surface = ws().create_surface(spec);
        widget = find(surface);
        ASSERT_NE(widget, nullptr);
        // Mapped and exposed before the drawing starts; from here on no event is processed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
        ws().process_pending();
    }
    void TearDown() override {
        if (surface != 0) ws().destroy_surface(surface);
        ws().process_pending();
    }
    static WindowSystem& ws() { return QtScreenEnvironment::system(); }
    static QWidget* find(Handle h) {
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == QString::number(h)) return w;
        return nullptr;
    }
    // The window's client area as the X server holds it now.
    QImage from_server() const {
        QScreen* screen = widget->screen();
        return screen->grabWindow(widget->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Pixels where the server's image and the backing image differ.
    int differences(const QImage& server) const {
        int count = 0;
        for (int y = 0; y < std::min(server.height(), 180); ++y)
            for (int x = 0; x < std::min(server.width(), 240); ++x) {
                const QRgb v = server.pixel(x, y);
                const Rgb b = ws().pixel(surface, {x, y});
                if (qRed(v) != b.red || qGreen(v) != b.green || qBlue(v) != b.blue) ++count;
            }
        return count;
    }
    static Rgb at(const QImage& image, int x, int y) {
        const QRgb v = image.pixel(x, y);
        return {static_cast<std::uint8_t>(qRed(v)), static_cast<std::uint8_t>(qGreen(v)),
                static_cast<std::uint8_t>(qBlue(v))};
    }

    Handle surface = 0;
    QWidget* widget = nullptr;
};

TEST_F(ScreenGrab, DrawingOutsideTheEventLoopReachesTheServer) {
    const std::array<Point, 4> square = {{{20, 20}, {120, 20}, {120, 100}, {20, 100}}};
    ws().fill_polygon(surface, square, kRed, kRed);
    const std::array<Point, 2> line = {{{10, 150}, {230, 150}}};
    ws().draw_polyline(surface, line, Pen{kBlue, LineStyle::Solid, 3});
    const QImage server = from_server();
    ASSERT_GE(server.width(), 240);
    ASSERT_GE(server.height(), 180);
    EXPECT_EQ(at(server, 70, 60), kRed);
    EXPECT_EQ(at(server, 200, 150), kBlue);
    EXPECT_EQ(at(server, 200, 60), kWhite);
    EXPECT_EQ(differences(server), 0);
}

TEST_F(ScreenGrab, ARubberBandDrawnTwiceLeavesTheScreenAsItWas) {
    const std::array<Point, 4> square = {{{20, 20}, {120, 20}, {120, 100}, {20, 100}}};
    ws().fill_polygon(surface, square, kRed, kRed);
    const QImage before = from_server();
    ws().invert_rectangle(surface, {60, 40}, {200, 160});
    const QImage banded = from_server();
    EXPECT_NE(at(banded, 60, 100), at(before, 60, 100));   // the band's left side, over red
    EXPECT_NE(at(banded, 150, 160), at(before, 150, 160)); // its bottom, over white
    EXPECT_EQ(differences(banded), 0);
    ws().invert_rectangle(surface, {60, 40}, {200, 160});
    const QImage after = from_server();
    EXPECT_EQ(after.copy(0, 0, 240, 180), before.copy(0, 0, 240, 180));
}

}  // namespace
