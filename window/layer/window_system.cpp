// window/layer/window_system.cpp
//
// The notice delivery and the binding of the running window system.
#include "window/layer/window_system.hpp"

#include "platform/stop/program_stop.hpp"

namespace window_layer {
namespace {

struct WindowLayerState {
    WindowSystem* active = nullptr;
};

WindowLayerState& layer_state() {
    static WindowLayerState state;
    return state;
}

}  // namespace

void WindowSystem::deliver(const Notice& notice) {
    if (kept_stop_) return;  // the program is ending: nothing more is handled
    const NoticeHandler& handler = is_surface(notice.window) ? surface_handler_ : dispatch_handler_;
    if (!handler) return;
    try {
        handler(notice);
    } catch (const platform::ProgramStop&) {
        kept_stop_ = std::current_exception();
        quit();
    }
}

void WindowSystem::run_loop() {
    if (!kept_stop_) exec();
    rethrow_stop();
}

void WindowSystem::rethrow_stop() {
    if (!kept_stop_) return;
    std::exception_ptr stop = kept_stop_;
    kept_stop_ = nullptr;
    std::rethrow_exception(stop);
}

WindowSystem* active_window_system() { return layer_state().active; }

void bind_window_system(WindowSystem* system) { layer_state().active = system; }

}  // namespace window_layer
