// Tests of the status texts and the timing report.
#include <gtest/gtest.h>

#include "femdb/tests/femdb_test_support.hpp"
#include "platform/sys/system.hpp"

namespace femdb_test {
namespace {

// Checks the message texts that status_text and EMSG73 give for result file codes, and the clock
// and CPU values that TIME73, CLCK73, WALL73 and CHAN73 return or print. The timing tests build a
// fixed time with at() and put it in force through a ScopedSystemFacts object inside a block, so
// the start and the end of a measurement each see their own clock. The report lines are then
// searched for in the text that printed() returns.
std::string text_of(std::int32_t code) { return std::string(femdb::trimmed(femdb::status_text(code))); }

TEST(ResultStatus, TableTextsByCode) {
    const std::vector<std::pair<std::int32_t, std::string>> cases = {
        {7301, "End of result file."},
        {-7309, "Pointer table is not established."},
        {7307, "Record is already established with same reference."},
        {7342, "Result data with same reference already exists."},
        {7347, "Result data with same reference already exists."},
        {7349, "Error closing direct access results file."},
        {7353, "Record type 5 cannot be extended by PREM73."},
        {7356, "Record is empty or destroyed."},
        {-7356, "Record is empty or destroyed."},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(text_of(code), text) << code;
}

// The template is 26 characters of text followed by the code, sign included, right-justified in a
// field of ten. The last digit therefore stands at index 35, which the check on code 0 pins down.
TEST(ResultStatus, CodesWithoutTextGiveTheTemplateWithTheCode) {
    const std::vector<std::pair<std::int32_t, std::string>> cases = {
        {7300, "ERROR MESSAGE NOT DEFINED,      7300"},
        {7357, "ERROR MESSAGE NOT DEFINED,      7357"},
        {7320, "ERROR MESSAGE NOT DEFINED,      7320"},
        {-7399, "ERROR MESSAGE NOT DEFINED,     -7399"},
        {-204, "ERROR MESSAGE NOT DEFINED,      -204"},
        {0, "ERROR MESSAGE NOT DEFINED,         0"},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(text_of(code), text) << code;
    EXPECT_EQ(femdb::status_text(0)[35], '0');
}

TEST(ResultStatus, EveryTextIsBlankPaddedToSixty) {
    // The range also crosses codes without a text of their own, such as 7320, so the template has
    // to keep the same width and a non-blank start.
    for (std::int32_t code = 7301; code <= 7356; ++code) {
        const std::string t = femdb::status_text(code);
        ASSERT_EQ(t.size(), 60u);
        EXPECT_NE(t[0], ' ') << code;
    }
    // EMSG73 fills the string at the size the caller gave it: the 19 characters of the text plus
    // one blank make 20.
    std::string short_text(20, 'x');
    EMSG73(7301, short_text);
    EXPECT_EQ(short_text, "End of result file. ");
}

class TimingTest : public LayerTest {};

platform::SystemFacts at(int h, int m, int s, double cpu) {
    platform::SystemFacts f;
    platform::LocalDateTime t;
    t.hour = h;
    t.minute = m;
    t.second = s;
    f.local_time = t;
    f.processor_seconds = cpu;
    return f;
}

TEST_F(TimingTest, ModeZeroStoresStartValuesSilentlyAndModeThreeReportsElapsed) {
    float t1 = 0, t2 = 0, t3 = 0;
    {
        platform::ScopedSystemFacts facts(at(10, 0, 0, 5.0));
        TIME73(t1, t2, t3, 0);
    }
    EXPECT_FLOAT_EQ(t1, 36000.0f);
    EXPECT_FLOAT_EQ(t2, 5.0f);
    EXPECT_EQ(printed(), "");
    {
        platform::ScopedSystemFacts facts(at(10, 1, 30, 7.5));
        TIME73(t1, t2, t3, 3);
    }
    EXPECT_FLOAT_EQ(t1, 90.0f);
    EXPECT_FLOAT_EQ(t2, 2.5f);
    const std::string out = printed();
    EXPECT_NE(out.find("     TIME USED  (IN SECONDS)\n"), std::string::npos);
    EXPECT_NE(out.find("             CPU TIME        :     2.500\n"), std::string::npos);
    EXPECT_NE(out.find("             REAL-CLOCK TIME :    90.000\n"), std::string::npos);
}

// The clock restarts at zero at midnight, so a day of 86400 seconds has to be added: 60 - 86340 +
// 86400 = 120.
TEST_F(TimingTest, ElapsedTimeStaysPositiveAcrossMidnight) {
    float t1 = 0, t2 = 0, t3 = 0;
    {
        platform::ScopedSystemFacts facts(at(23, 59, 0, 1.0));
        TIME73(t1, t2, t3, 0);
    }
    {
        platform::ScopedSystemFacts facts(at(0, 1, 0, 2.0));
        TIME73(t1, t2, t3, 1);
    }
    EXPECT_FLOAT_EQ(t1, 120.0f);
    {
        platform::ScopedSystemFacts facts(at(0, 0, 10, 0.0));
        // 86390 is 23:59:50 and the clock shows ten seconds past midnight, hence 20. WALL73 gets a
        // start on the same day and gives the plain difference, 10 - 5.
        EXPECT_DOUBLE_EQ(CLCK73(86390.0), 20.0);
        EXPECT_DOUBLE_EQ(WALL73(5.0), 5.0);
    }
    EXPECT_DOUBLE_EQ(CHAN73(0.0), 0.0);
}

TEST_F(TimingTest, StartReportShowsClockAndLineModeShowsValues) {
    float t1 = 0, t2 = 0, t3 = 0;
    {
        platform::ScopedSystemFacts facts(at(1, 2, 3, 4.0));
        TIME73(t1, t2, t3, 2);
    }
    // Mode -3 prints the values passed in, labelled CPU, clock and channel in that order, whereas
    // mode 0 stores the clock in the first variable and the CPU time in the second.
    float a = 1.5f, b = 2.25f, c = 0.0f;
    TIME73(a, b, c, -3);
    const std::string out = printed();
    EXPECT_NE(out.find("     REAL-CLOCK TIME:             0 01:02:03\n"), std::string::npos);
    EXPECT_NE(out.find("     TOTAL CPU TIME IN SECONDS:        4.000\n"), std::string::npos);
    EXPECT_NE(out.find("     CPU Time:      1.50   Clock Time:      2.25   Channel Time:      0.00\n"), std::string::npos);
}

}  // namespace
}  // namespace femdb_test
