// Tests of the program stop.
#include "platform/stop/program_stop.hpp"

#include <gtest/gtest.h>

#include <vector>

TEST(ProgramStop, CarriesTheExitStatus) {
    try {
        platform::stop_program(3, "why");
        FAIL() << "stop_program returned";
    } catch (const platform::ProgramStop& stop) {
        EXPECT_EQ(stop.exit_code(), 3);
        EXPECT_STREQ(stop.what(), "why");
    }
}

// The wind-up runs once per stop, before the throw, with the stop's status; a stop
// raised inside it ends the program with that stop's status without running it
// again, and the next stop runs it afresh.
TEST(ProgramStop, RunsTheWindupOnceBeforeItThrows) {
    std::vector<int> seen;
    bool nested = false;
    platform::bind_stop_windup([&](int code) {
        seen.push_back(code);
        if (nested) {
            nested = false;
            platform::stop_program(7, "inside the wind-up");
        }
    });
    const auto status_of = [](int code) {
        try {
            platform::stop_program(code);
        } catch (const platform::ProgramStop& stop) {
            return stop.exit_code();
        }
        return -1;
    };
    EXPECT_EQ(status_of(0), 0);
    nested = true;
    EXPECT_EQ(status_of(1), 7);
    EXPECT_EQ(status_of(2), 2);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    platform::bind_stop_windup({});
    EXPECT_EQ(status_of(4), 4);
    EXPECT_EQ(seen.size(), 3u);
}
