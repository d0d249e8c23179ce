// Tests of the program stop.
#include "platform/stop/program_stop.hpp"

#include <gtest/gtest.h>

TEST(ProgramStop, CarriesTheExitStatus) {
    try {
        platform::stop_program(3, "why");
        FAIL() << "stop_program returned";
    } catch (const platform::ProgramStop& stop) {
        EXPECT_EQ(stop.exit_code(), 3);
        EXPECT_STREQ(stop.what(), "why");
    }
}
