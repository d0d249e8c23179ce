// window/layer/tests/window_system_test.cpp
//
// The layer's own logic: notices reach the handler of their kind of window, and a
// program stop thrown inside a handler ends the loop and is thrown again after it.
#include <gtest/gtest.h>

#include "platform/stop/program_stop.hpp"
#include "window/layer/tests/recording_window_system.hpp"

namespace {

using namespace window_test;

TEST(WindowLayer, NoticesOfSurfacesAndOfOtherWindowsReachTheirOwnHandlers) {
    RecordingWindowSystem ws;
    std::vector<Handle> surface_seen, dispatch_seen;
    ws.set_surface_handler([&](const Notice& n) { surface_seen.push_back(n.window); });
    ws.set_dispatch_handler([&](const Notice& n) { dispatch_seen.push_back(n.control); });
    const Handle s = ws.create_surface({});
    ws.post_notice({.kind = NoticeKind::MousePress, .window = s});
    ws.post_notice({.kind = NoticeKind::Control, .window = 7, .control = 10001, .code = 0});
    ws.process_pending();
    EXPECT_EQ(surface_seen, std::vector<Handle>{s});
    EXPECT_EQ(dispatch_seen, std::vector<std::int32_t>{10001});
}

TEST(WindowLayer, ProgramStopInAHandlerEndsTheLoopAndIsThrownAfterIt) {
    RecordingWindowSystem ws;
    int handled = 0;
    ws.set_dispatch_handler([&](const Notice& n) {
        ++handled;
        if (n.code == 1) throw platform::ProgramStop(3, "exit item");
    });
    ws.post_notice({.kind = NoticeKind::Control, .window = 1, .code = 1});
    ws.post_notice({.kind = NoticeKind::Control, .window = 1, .code = 0});
    try {
        ws.run_loop();
        FAIL() << "the program stop was lost";
    } catch (const platform::ProgramStop& stop) {
        EXPECT_EQ(stop.exit_code(), 3);
    }
    EXPECT_EQ(handled, 1);  // nothing is handled once the stop is kept
    EXPECT_EQ(ws.quits, 1);
    EXPECT_FALSE(ws.stop_pending());
}

TEST(WindowLayer, TheActiveWindowSystemIsNoneUntilOneIsBound) {
    EXPECT_EQ(window_layer::active_window_system(), nullptr);
    RecordingWindowSystem ws;
    window_layer::bind_window_system(&ws);
    EXPECT_EQ(window_layer::active_window_system(), &ws);
    window_layer::bind_window_system(nullptr);
    EXPECT_EQ(window_layer::active_window_system(), nullptr);
}

}  // namespace
