// services/tests/interface_tick_test.cpp
//
// The interface tick: the bound routine is called once every 4096 ticks of the thread
// that bound it, never by the ticks of another thread, and not at all once unbound.
#include <gtest/gtest.h>

#include <thread>

#include "services/environment/interface_tick.hpp"

namespace {

TEST(InterfaceTick, EveryFourThousandNinetySixthTickOfTheBindingThreadReachesTheRoutine) {
    int calls = 0;
    services::bind_interface_tick([&calls] { ++calls; });
    services::interface_tick_countdown = services::kInterfaceTickCalls;
    for (int i = 0; i < 3 * services::kInterfaceTickCalls - 1; ++i) services::interface_tick();
    EXPECT_EQ(calls, 2);
    services::interface_tick();
    EXPECT_EQ(calls, 3);

    // Another thread's ticks (a worker of a run) never call the routine.
    std::thread other([] {
        for (int i = 0; i < 4 * services::kInterfaceTickCalls; ++i) services::interface_tick();
    });
    other.join();
    EXPECT_EQ(calls, 3);

    services::bind_interface_tick({});
    for (int i = 0; i < 2 * services::kInterfaceTickCalls; ++i) services::interface_tick();
    EXPECT_EQ(calls, 3);
}

}  // namespace
