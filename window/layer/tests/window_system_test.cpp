// window/layer/tests/window_system_test.cpp
//
// The layer's own logic: notices reach the handler of their kind of window, a window's
// observer sees them after it, and a program stop thrown inside a handler ends the
// loop and is thrown again after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// A window's observer sees its notices after the handler (also without one), one
// observer a window; it can remove itself; a program stop it throws is kept as a
// handler's is.
TEST(WindowLayer, AWindowsObserverSeesItsNoticesAfterTheHandler) {
    RecordingWindowSystem ws;
    std::vector<std::string> order;
    ws.set_surface_handler([&](const Notice&) { order.push_back("handler"); });
    const Handle s = ws.create_surface({}), other = ws.create_surface({});
    ws.set_window_observer(s, [&](const Notice&) { order.push_back("first observer"); });
    ws.set_window_observer(s, [&](const Notice& n) {
        order.push_back("observer");
        if (n.code == 1) ws.set_window_observer(s, {});
        if (n.code == 2) throw platform::ProgramStop(4, "from an observer");
    });
    ws.post_notice({.kind = NoticeKind::MouseMove, .window = s});
    ws.post_notice({.kind = NoticeKind::MouseMove, .window = other});
    ws.post_notice({.kind = NoticeKind::MouseMove, .window = s, .code = 1});  // removes itself
    ws.post_notice({.kind = NoticeKind::MouseMove, .window = s});
    ws.process_pending();
    EXPECT_EQ(order, (std::vector<std::string>{"handler", "observer", "handler", "handler", "observer", "handler"}));
    // Without a handler the observer still sees the notice; its stop is kept.
    ws.set_surface_handler({});
    order.clear();
    ws.set_window_observer(s, [&](const Notice& n) {
        order.push_back("observer");
        if (n.code == 2) throw platform::ProgramStop(4, "from an observer");
    });
    ws.post_notice({.kind = NoticeKind::MouseMove, .window = s, .code = 2});
    ws.post_notice({.kind = NoticeKind::MouseMove, .window = s});
    try {
        ws.run_loop();
        FAIL() << "the program stop was lost";
    } catch (const platform::ProgramStop& stop) {
        EXPECT_EQ(stop.exit_code(), 4);
    }
    EXPECT_EQ(order, std::vector<std::string>{"observer"});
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
