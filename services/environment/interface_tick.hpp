// services/environment/interface_tick.hpp
//
// The tick that keeps an interface alive while a command works long without a word:
// a deletion of a large run, the clean-up of a failed run, a print to a file. The
// window interface binds a routine at its start (it paints the windows while a command
// runs, at most every tenth of a second: it reads the clock itself); line mode binds
// none. What every long command passes calls interface_tick() - the storage kernel's
// translation of a record address, which every reading and writing of the model goes
// through - so that no command needs a call of its own. The tick is cheap enough for
// that innermost path: a count down of the calling thread's own counter, and every
// 4096th call on the thread that bound the routine hands on to it (other threads'
// calls never reach it).
#pragma once
#include <cstdint>
#include <functional>
#include <thread>

namespace services {

// State of the interface tick; one instance, owned by interface_tick.cpp.
struct InterfaceTick {
    std::function<void()> routine;  // the bound routine; empty: none
    std::thread::id thread;         // the thread whose ticks reach it
};
InterfaceTick& interface_tick_state();

// Binds the routine for the calling thread (an empty one unbinds).
void bind_interface_tick(std::function<void()> routine);
// Calls the bound routine when the calling thread is the one that bound it.
void interface_tick_due();

inline constexpr std::int32_t kInterfaceTickCalls = 4096;
// The calls left until the next hand-on, per thread (kept outside the state, so that
// the count is a thread's own and costs one decrement).
inline thread_local std::int32_t interface_tick_countdown = kInterfaceTickCalls;

inline void interface_tick() {
    if (--interface_tick_countdown > 0) return;
    interface_tick_countdown = kInterfaceTickCalls;
    interface_tick_due();
}

}  // namespace services
