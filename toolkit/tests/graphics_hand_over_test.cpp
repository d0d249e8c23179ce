// toolkit/tests/graphics_hand_over_test.cpp
//
// The main window taking the screen driver's graphics window on the recording window
// system: the first window handed over becomes the square graphics area above the
// text area (the main window grows and moves on the screen), a second one is ignored,
// the area follows size changes and command mode, goes when its window is destroyed,
// and a left press and release in it counts as a pick only within the pick rule; a
// window given less room than asked lays out in the room it got.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "toolkit/buffers/dialog_values.hpp"
#include "toolkit/core/callbacks.hpp"
#include "toolkit/core/items.hpp"
#include "toolkit/core/values.hpp"
#include "toolkit/window/main_window.hpp"
#include "toolkit_fixture.hpp"
#include "window/layer/tests/recording_window_system.hpp"

namespace {

using namespace toolkit;
using window_layer::Handle;
using window_layer::Notice;
using window_layer::NoticeKind;
using window_layer::Point;
using window_layer::Size;
using window_test::CallKind;

class GraphicsHandOver : public ::testing::Test {
protected:
    window_test::RecordingWindowSystem ws;
    MainWindow main{ws, MainWindowHooks{}};

    void SetUp() override {
        ws.screen_info.width = 1280;
        ws.screen_info.height = 1024;
        main.create("TARVIK");
        ws.place_dialog(main.window(), {204, 30}, {600, 350});
        main.build_contents();
        ws.set_dispatch_handler([this](const Notice& n) { main.handle(n); });
    }
    void TearDown() override { ws.set_dispatch_handler({}); }

    // A device window made inside the main window, handed over as the driver does.
    Handle hand_over() {
        window_layer::SurfaceSpec spec;
        spec.parent = main.window();
        spec.position = {40, 20};
        spec.size = {300, 200};
        const Handle g = ws.create_surface(spec);
        ws.post_notice({.kind = NoticeKind::User, .window = main.window(), .control = g,
                        .code = window_layer::kHandOverMessage});
        ws.process_pending();
        return g;
    }
    // The last place and size the surface was given.
    std::pair<Point, Point> surface_place(Handle g) const {
        Point at{-1, -1}, size{-1, -1};
        for (const auto& c : ws.calls) {
            if (c.surface != g) continue;
            if (c.kind == CallKind::MoveSurface) at = c.points.front();
            if (c.kind == CallKind::ResizeSurface) size = c.points.front();
        }
        return {at, size};
    }
    MainLayout expected_layout(bool command_mode) const {
        MainLayoutInput in;
        in.client = {0, 0, ws.dialog_places.at(main.window()).second.width,
                     ws.dialog_places.at(main.window()).second.height};
        in.units = LayoutUnits{};
        in.command_mode = command_mode;
        in.graphics = true;
        return lay_out_main_window(in);
    }
};

TEST_F(GraphicsHandOver, TheFirstWindowBecomesTheSquareAreaAndLaterOnesAreIgnored) {
    const Handle g = hand_over();
    EXPECT_EQ(main.graphics_window(), g);
    // The main window made room on the 1280 x 1024 screen as the hand-over rule says.
    const WindowRect room = hand_over_window({204, 30, 600, 350}, {0, 0, 1280, 1024}, hand_over_space({}, false));
    const auto& [top_left, client] = ws.dialog_places.at(main.window());
    EXPECT_EQ((WindowRect{top_left.x, top_left.y, client.width, client.height}), room);
    EXPECT_EQ(room, (WindowRect{10, 10, 730, 825}));
    // The graphics area is square, the text area stands below it across the window.
    const MainLayout& l = main.layout();
    EXPECT_EQ(l.graphics_area.width, l.graphics_area.height);
    EXPECT_GT(l.graphics_area.width, 600);
    EXPECT_EQ(l.text_area.y, l.graphics_area.y + l.graphics_area.height + kMarginV);
    EXPECT_EQ(l.text_area.width, 730 - 2 * kMarginH);
    EXPECT_EQ(l.graphics_area, expected_layout(false).graphics_area);
    const auto [at, size] = surface_place(g);
    EXPECT_EQ(at, (Point{l.graphics_area.x, l.graphics_area.y}));
    EXPECT_EQ(size, (Point{l.graphics_area.width, l.graphics_area.height}));
    EXPECT_EQ(ws.placements[main.window()][kMainTextArea].position, (Point{l.text_area.x, l.text_area.y}));

    // A second window handed over changes nothing.
    const auto places_before = ws.dialog_places;
    const Handle second = hand_over();
    EXPECT_EQ(main.graphics_window(), g);
    EXPECT_EQ(ws.dialog_places, places_before);
    EXPECT_EQ(surface_place(second).first, (Point{-1, -1}));
    // A hand-over naming no live window is ignored too.
    EXPECT_FALSE(main.take_graphics_window(0));
    EXPECT_FALSE(main.take_graphics_window(9999));
}

TEST_F(GraphicsHandOver, TheAreaFollowsSizeChangesAndCommandModeAndGoesWithItsWindow) {
    const Handle g = hand_over();
    // The user makes the window wider than high: the area stays square, cut to the height.
    ws.dialog_places[main.window()].second = {900, 600};
    main.handle(Notice{.kind = NoticeKind::Resized, .window = main.window(), .size = {900, 600}});
    EXPECT_EQ(main.layout().graphics_area, expected_layout(false).graphics_area);
    EXPECT_EQ(main.layout().graphics_area.width, main.layout().graphics_area.height);
    EXPECT_EQ(surface_place(g).second, (Point{main.layout().graphics_area.width, main.layout().graphics_area.height}));
    // Command mode: the panel stands beside the area and the command list is as high as it.
    main.toggle_command_mode();
    const MainLayout panel = expected_layout(true);
    EXPECT_EQ(main.layout().graphics_area, panel.graphics_area);
    EXPECT_EQ(main.layout().command_list.height, panel.graphics_area.height);
    EXPECT_EQ(surface_place(g).second, (Point{panel.graphics_area.width, panel.graphics_area.height}));

    // Its window destroyed, the area goes: the text area takes the room again and the
    // next window handed over is taken.
    ws.destroy_surface(g);
    ws.process_pending();
    EXPECT_EQ(main.graphics_window(), 0);
    EXPECT_EQ(main.layout().graphics_area.width, 0);
    const Handle next = hand_over();
    EXPECT_EQ(main.graphics_window(), next);
}

// A window system that gives the main window less height than asked, as one does
// that keeps a window's frame on a small screen.
struct ShortScreenSystem : window_test::RecordingWindowSystem {
    std::int32_t most_height = 0;
    void place_dialog(Handle dialog, Point top_left, Size client) override {
        if (most_height > 0) client.height = std::min(client.height, most_height);
        RecordingWindowSystem::place_dialog(dialog, top_left, client);
    }
};

TEST(GraphicsHandOverOnASmallScreen, TheLayoutTakesTheClientAreaTheWindowGot) {
    ShortScreenSystem ws;
    ws.screen_info.width = 800;
    ws.screen_info.height = 600;
    MainWindow main{ws, MainWindowHooks{}};
    main.create("TARVIK");
    main.build_contents();
    main.toggle_command_mode();
    ws.most_height = 520;
    window_layer::SurfaceSpec spec;
    spec.parent = main.window();
    spec.size = {300, 200};
    ASSERT_TRUE(main.take_graphics_window(ws.create_surface(spec)));
    // The hand-over asked for more than the window got; everything stands inside what
    // it got, and the text area keeps its three rows.
    const WindowRect asked = hand_over_window({154, 0, 600, 350}, {0, 0, 800, 600}, hand_over_space({}, true));
    ASSERT_GT(asked.height, 520);
    const MainLayout& l = main.layout();
    EXPECT_LE(l.input_line.y + l.input_line.height, 520);
    EXPECT_LE(l.command_list.y + l.command_list.height, 520);
    EXPECT_GE(l.text_area.height, 3 * LayoutUnits{}.row_height);
    EXPECT_EQ(l.graphics_area.width, l.graphics_area.height);
    EXPECT_EQ(ws.placements[main.window()][kCommandInput].position, (Point{l.input_line.x, l.input_line.y}));
}

// Picks reach the armed pick item's callback; this one keeps what it was given.
struct PickSeen {
    std::int32_t x = -1, y = -1, count = 0;
    std::string keyboard;
};
PickSeen& seen() {
    static PickSeen s;
    return s;
}
void KEEPPCK(std::string_view, std::int32_t& status) {
    std::int32_t st = 0;
    ++seen().count;
    XSGINT("PickX", seen().x, st);
    XSGINT("PickY", seen().y, st);
    std::string t(10, ' ');
    XSGTXT("PickKeyboard", t, st);
    seen().keyboard = t.substr(0, t.find(' '));
    status = 0;
}

class GraphicsPick : public ToolkitTest {
protected:
    window_test::RecordingWindowSystem ws;
    MainWindow main{ws, MainWindowHooks{}};
    Handle g = 0;

    void SetUp() override {
        ToolkitTest::SetUp();
        main.create("TARVIK");
        main.build_contents();
        window_layer::SurfaceSpec spec;
        spec.parent = main.window();
        spec.size = {300, 200};
        g = ws.create_surface(spec);
        ASSERT_TRUE(main.take_graphics_window(g));
        seen() = PickSeen{};
    }
    void TearDown() override { ToolkitTest::TearDown(); }
    void press_and_release(Point press, Point release, bool shift_at_release, std::int32_t button = 1) {
        ws.held = {};
        ws.post_notice({.kind = NoticeKind::MousePress, .window = g, .position = press, .button = button});
        ws.process_pending();
        ws.held.shift = shift_at_release;
        ws.post_notice({.kind = NoticeKind::MouseRelease, .window = g, .position = release, .button = button});
        ws.process_pending();
        ws.held = {};
    }
};

TEST_F(GraphicsPick, APickIsAPressAndReleaseWithinTheRuleWithYFromTheBottom) {
    ASSERT_EQ(UxCbkInstall(KEEPPCK, "KEEPPCK"), 0);
    Item* dialog = UxItemCreate(kDialogBox, nullptr);
    Item* label = UxItemCreate(kLabel, dialog);
    label->cbk_pck = "KEEPPCK";
    UxPickArm(label, 0);
    const std::int32_t height = ws.client_size(g).height;
    struct Case {
        Point press, release;
        bool shift_at_release;
        bool picks;
    };
    const std::vector<Case> cases = {
        {{100, 50}, {100, 50}, false, true},   // in place
        {{100, 50}, {102, 52}, false, true},   // 2 across, 2 down
        {{100, 50}, {98, 48}, false, true},    // and back
        {{100, 50}, {103, 50}, false, false},  // 3 across
        {{100, 50}, {100, 53}, false, false},  // 3 down
        {{100, 50}, {100, 50}, true, false},   // the key state changed
    };
    for (const Case& c : cases) {
        seen() = PickSeen{};
        press_and_release(c.press, c.release, c.shift_at_release);
        if (c.picks) {
            EXPECT_EQ(seen().count, 1) << c.release.x << "," << c.release.y;
            EXPECT_EQ(seen().x, c.release.x);
            EXPECT_EQ(seen().y, height - 1 - c.release.y);
            EXPECT_EQ(seen().keyboard, "None");
        } else {
            EXPECT_EQ(seen().count, 0) << c.release.x << "," << c.release.y;
        }
    }
    // The right button, and a release without a press, are no picks.
    seen() = PickSeen{};
    press_and_release({5, 5}, {5, 5}, false, 2);
    ws.post_notice({.kind = NoticeKind::MouseRelease, .window = g, .position = {5, 5}, .button = 1});
    ws.process_pending();
    EXPECT_EQ(seen().count, 0);
    // Ctrl held through press and release: the Ctrl key state.
    ws.held.control = true;
    ws.post_notice({.kind = NoticeKind::MousePress, .window = g, .position = {5, 5}, .button = 1});
    ws.post_notice({.kind = NoticeKind::MouseRelease, .window = g, .position = {5, 5}, .button = 1});
    ws.process_pending();
    EXPECT_EQ(seen().count, 1);
    EXPECT_EQ(seen().keyboard, "Ctrl");
}

}  // namespace
