// window/screen/tests/graphics_pick_test.cpp
//
// Picking an element drawn in the graphics window on the Qt backend: a small model
// of square elements is drawn by the drawing library with picking on into the screen
// driver's window, and a mouse click on the window while the library waits for the
// pick goes through the driver's pick input, the graphics package's search of the
// kept pick segment and KTGPKL back to the element's identifier.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cmath>
#include <vector>

#include "drawing/element_drawing.hpp"
#include "drawing/picking.hpp"
#include "drawing/tests/model_display_support.hpp"
#include "graphics/drivers/screen/screen_driver.hpp"
#include "graphics/kernel/input_requests.hpp"
#include "graphics/kernel/segment_store.hpp"
#include "graphics/kernel/segments.hpp"
#include "graphics/plotfile/plot_files.hpp"
#include "services/environment/system_services.hpp"
#include "toolkit/window/main_window.hpp"
#include "graphics/kernel/transformations.hpp"
#include "window/screen/tests/screen_environment.hpp"

namespace {

using screen_test::QtScreenEnvironment;

class GraphicsWindowPick : public drawing_test::ModelDisplayTest {
protected:
    void SetUp() override {
        window_layer::bind_window_system(&QtScreenEnvironment::system());
        graphics::reset_screen_driver();
        graphics::reset_word_registry();
        graphics::bind_kept_segments();
        ModelDisplayTest::SetUp();
        // The real screen driver in place of the recording one.
        graphics::bind_driver_entry(graphics::slot_of_type(72), &WSDRV);
    }
    void TearDown() override {
        ModelDisplayTest::TearDown();
        graphics::bind_picture_buffers(nullptr);
        graphics::bind_stored_segment_search(nullptr);
        graphics::reset_word_registry();
        graphics::reset_screen_driver();
        window_layer::bind_window_system(nullptr);
    }

    // A square element of side 2 with its lower-left corner at (x0, y0).
    static void element(std::int32_t id, float x0, float y0) {
        const std::vector<float> x = {x0, x0 + 2, x0 + 2, x0}, y = {y0, y0, y0 + 2, y0 + 2}, z(4, 0.0f);
        std::int32_t status = 9;
        KTDPOL(id, 0, {}, x, y, z, 4, 2001, status);
        ASSERT_EQ(status, 0);
    }
    // The window pixel of a model point: through the viewing transformation to
    // normalised units, then to the pixels of the driver's window 1.
    static QPoint pixel_of(float x, float y) {
        float wx = 0, wy = 0, wz = 0, nx = 0, ny = 0, nz = 0;
        TRFPNT(x, y, 0.0f, wx, wy, wz);
        NDCWND(wx, wy, wz, nx, ny, nz);
        const ScreenWindow& w = screen_driver_state().windows[1];
        return {static_cast<int>(std::lround(nx * w.scale)), static_cast<int>(std::lround(w.height - ny * w.scale))};
    }
    static QWidget* window_one() {
        const auto handle = static_cast<window_layer::Handle>(ZGWHND(1));
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == QString::number(handle)) return w;
        return nullptr;
    }
    // The identifier KTGPKL gives for the point picked by a click at the pixel, made
    // while the library waits for the pick (KTGPCK, as the display command asks).
    static std::int32_t pick_by_click(QWidget* window, QPoint at) {
        QTimer::singleShot(0, window, [window, at] { QTest::mouseClick(window, Qt::LeftButton, {}, at); });
        float x = 0, y = 0;
        std::int32_t code = 9;
        KTGPCK("None", x, y, code);
        EXPECT_EQ(code, 0);
        std::int32_t hit = 9, id = 0;
        KTGPKL(0, 0, 1, hit, id);
        EXPECT_TRUE(hit == 0 || hit == 1);
        return hit == 1 ? id : 0;
    }
};

TEST_F(GraphicsWindowPick, AClickOnAnElementGivesItsIdentifierBack) {
    begin3d();
    std::int32_t status = 9;
    KTSPIK("ON", status);
    ASSERT_EQ(status, 0);
    // Three by three elements, 1 apart; identifiers beyond one group level.
    const auto id_of = [](int i, int j) { return 4000 * (3 * j + i + 1) + 7; };
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) element(id_of(i, j), -4.5f + 3 * i, -4.5f + 3 * j);
    KTBPCK();
    ASSERT_EQ(drawing::pick_state().pick_state, 0);
    // Where the user will click: 1 pixel right of each element's left edge, and the
    // middle of a gap (the viewing transformation holds while the display is open).
    std::vector<QPoint> on_edges;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) on_edges.push_back(pixel_of(-4.5f + 3 * i, -3.5f + 3 * j) + QPoint(1, 0));
    const QPoint gap = pixel_of(-2.0f, 0.0f);
    const QPoint corner = on_edges[4] - QPoint(1, 0);
    end3d();  // the display is drawn: the user picks in it
    QWidget* window = window_one();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    // The elements reached the window: an element's edge is drawn, the gap is not.
    window_layer::WindowSystem& ws = QtScreenEnvironment::system();
    const auto handle = static_cast<window_layer::Handle>(ZGWHND(1));
    const window_layer::Rgb background = ws.pixel(handle, {gap.x(), gap.y()});
    bool inked = false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) inked = inked || ws.pixel(handle, {corner.x() + dx, corner.y() + dy}) != background;
    EXPECT_TRUE(inked);

    // Each element's edge, clicked 1 pixel off, answers the element.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(pick_by_click(window, on_edges[static_cast<std::size_t>(3 * j + i)]), id_of(i, j)) << i << "," << j;
    // The middle of the gap between elements answers nothing.
    EXPECT_EQ(pick_by_click(window, gap), 0);
}

// The graphics window embedded in the main window: the driver makes window 1 inside
// the main window named by "HWND", the main window takes it over and lays it out as
// its square graphics area, and a click there, with no pick asked for (as the window
// interface's armed pick items see it), is the last pick that KTGPKL reads.
TEST_F(GraphicsWindowPick, AClickInTheEmbeddedGraphicsAreaGivesTheElement) {
    window_layer::WindowSystem& ws = QtScreenEnvironment::system();
    toolkit::MainWindow main(ws, toolkit::MainWindowHooks{});
    main.create("TARVIK");
    main.build_contents();
    ws.show_dialog(main.window(), true);
    ws.set_dispatch_handler([&main](const window_layer::Notice& n) { main.handle(n); });
    services::ToolkitServices published;
    const window_layer::Handle host = main.window();
    published.arg_int = [host](std::string_view name, std::int32_t& value) {
        if (name != "HWND") return 1;
        value = host;
        return 0;
    };
    published.arg_flag = [](std::string_view, std::int32_t&) { return 1; };
    services::bind_toolkit_services(std::move(published));

    begin3d();
    services::unbind_toolkit_services();
    // Handed over as the driver made it, so the window had its place before the
    // drawing began: the driver's window 1 has the area's size.
    const auto handle = static_cast<window_layer::Handle>(ZGWHND(1));
    EXPECT_EQ(main.graphics_window(), handle);
    QWidget* window = window_one();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isWindow());  // inside the main window
    const toolkit::WindowRect area = main.layout().graphics_area;
    EXPECT_EQ(area.width, area.height);
    EXPECT_EQ(window->geometry(), QRect(area.x, area.y, area.width, area.height));
    EXPECT_EQ(screen_driver_state().windows[1].width, area.width - 1);
    EXPECT_EQ(screen_driver_state().windows[1].height, area.height - 1);
    std::int32_t status = 9;
    KTSPIK("ON", status);
    ASSERT_EQ(status, 0);
    element(4711, -1.0f, -1.0f);
    KTBPCK();
    const QPoint on_edge = pixel_of(-1.0f, 0.0f) + QPoint(1, 0);
    end3d();

    QTest::mouseClick(window, Qt::LeftButton, {}, on_edge);
    ws.process_pending();
    std::int32_t hit = 9, id = 0;
    KTGPKL(0, 0, 1, hit, id);
    EXPECT_EQ(hit, 1);
    EXPECT_EQ(id, 4711);
    // Read once: without a new click there is no pick.
    KTGPKL(0, 0, 1, hit, id);
    EXPECT_EQ(hit, 0);
    ws.set_dispatch_handler({});
    ws.destroy_dialog(main.window());
    ws.process_pending();
}

}  // namespace
