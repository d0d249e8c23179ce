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

// Built on the first call, so it is ready even for code that runs during static initialisation.
WindowLayerState& layer_state() {
    static WindowLayerState state;
    return state;
}

}  // namespace

// A stop thrown by the handler skips the window's observer; exceptions of other types pass through
// to the caller.
void WindowSystem::deliver(const Notice& notice) {
    if (kept_stop_) return;  // the program is ending: nothing more is handled
    const NoticeHandler& handler = is_surface(notice.window) ? surface_handler_ : dispatch_handler_;
    try {
        if (handler) handler(notice);
        for (const auto& [window, observer] : observers_) {
            if (window != notice.window) continue;
            const NoticeHandler copy = observer;  // the observer may remove itself
            copy(notice);
            // Leaving at once matters: the call may have changed observers_, which invalidates the
            // loop's iterators.
            break;
        }
    } catch (const platform::ProgramStop&) {
        kept_stop_ = std::current_exception();
        quit();
    }
}

void WindowSystem::set_window_observer(Handle window, NoticeHandler observer) {
    for (auto it = observers_.begin(); it != observers_.end(); ++it) {
        if (it->first != window) continue;
        // Replacing in place keeps one entry a window, which deliver() relies on when it stops at
        // the first match.
        if (observer) it->second = std::move(observer);
        else observers_.erase(it);
        return;
    }
    if (observer) observers_.emplace_back(window, std::move(observer));
}

void WindowSystem::run_loop() {
    // A stop kept by an earlier process_pending() is thrown without entering the loop.
    if (!kept_stop_) exec();
    rethrow_stop();
}

void WindowSystem::rethrow_stop() {
    if (!kept_stop_) return;
    std::exception_ptr stop = kept_stop_;
    // Cleared before the throw leaves the function; otherwise deliver() would go on dropping every
    // notice.
    kept_stop_ = nullptr;
    std::rethrow_exception(stop);
}

WindowSystem* active_window_system() { return layer_state().active; }

// Stores the bare pointer without taking ownership, so unbind before the system is destroyed.
void bind_window_system(WindowSystem* system) { layer_state().active = system; }

}  // namespace window_layer
