// services/environment/interface_tick.cpp
#include "services/environment/interface_tick.hpp"

#include <utility>

namespace services {

// Keeps one bound routine with the id of the thread that bound it; a due tick from another thread,
// or with no routine bound, does nothing.
InterfaceTick& interface_tick_state() {
    static InterfaceTick state;
    return state;
}

void bind_interface_tick(std::function<void()> routine) {
    InterfaceTick& s = interface_tick_state();
    s.routine = std::move(routine);
    s.thread = std::this_thread::get_id();
}

void interface_tick_due() {
    const InterfaceTick& s = interface_tick_state();
    if (s.routine && s.thread == std::this_thread::get_id()) s.routine();
}

}  // namespace services
