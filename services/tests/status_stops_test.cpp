// services/tests/status_stops_test.cpp
//
// The status record, the failure reporter, SYSERR and the standard units.
#include <gtest/gtest.h>

#include "platform/stop/program_stop.hpp"
#include "services/messages/fatal_stops.hpp"
#include "services/messages/status_records.hpp"
#include "services/tests/message_capture.hpp"

namespace {

using services_test::MessageFixture;

class StatusAndStops : public MessageFixture {};

TEST_F(StatusAndStops, StatusRecordKeepsWhatWasSet) {
    STSSET("WENLOX", "XSGTVC", -3, 2);
    std::int32_t code = 0, severity = 0;
    STSGET(code, severity);
    EXPECT_EQ(code, -3);
    EXPECT_EQ(severity, 2);
    EXPECT_TRUE(STSERR());
    const StatusRecord& s = services::msg_buffer().status;
    EXPECT_EQ(std::string(s.module_name.data(), 40), "WENLOX" + std::string(34, ' '));
    for (std::int32_t sev : {0, 1, 3, -2}) {
        STSSET("M", "R", 1, sev);
        EXPECT_FALSE(STSERR()) << sev;
    }
    STSTRC("A", "B", "C");
}

TEST_F(StatusAndStops, StandardUnitsStoreAndReturn) {
    std::int32_t a = 0, b = 0;
    STDUNT(2, a, b);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 6);
    std::int32_t x = 77, y = 88;
    STDUNT(3, x, y);
    EXPECT_EQ(x, 77);
    EXPECT_EQ(y, 88);
    STDUNT(2, a, b);
    EXPECT_EQ(b, 6);
    a = 15;
    b = 16;
    STDUNT(1, a, b);
    STDUNT(2, x, y);
    EXPECT_EQ(x, 15);
    EXPECT_EQ(y, 16);
}

TEST_F(StatusAndStops, SyserrWithEmptyBufferShowsTheFrameAndStops) {
    try {
        SYSERR("TVSELF");
        FAIL() << "no stop";
    } catch (const platform::ProgramStop& stop) {
        EXPECT_EQ(stop.exit_code(), 1);
    }
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].kind, 102);
    EXPECT_EQ(shown_[0].lines, (std::vector<std::string>{"***** SYSTEM ERROR IN ROUTINE: TVSELF *****", ""}));
    const std::vector<std::string> out = unit6();
    ASSERT_EQ(out.size(), 7u);
    EXPECT_EQ(out[0], " ***** WINDUP DUMMY ROUTINE CALLED");
    EXPECT_EQ(out[3], " %PROGRAM WALKBACK BY NUBRAK:WALK:");
    EXPECT_EQ(out[6], " %NOT IMPLEMENTED");
}

TEST_F(StatusAndStops, SyserrShowsTheBufferedLines) {
    MSGPUT("STATE NOT EXPECTED");
    EXPECT_THROW(SYSERR("TVRUNC"), platform::ProgramStop);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].lines, (std::vector<std::string>{"***** SYSTEM ERROR IN ROUTINE: TVRUNC *****",
                                                         "      STATE NOT EXPECTED", ""}));
    EXPECT_EQ(services::msg_buffer().line_count, 0);
}

TEST_F(StatusAndStops, StoprgEndsWithTheExitCode) {
    try {
        STOPRG(3);
        FAIL() << "no stop";
    } catch (const platform::ProgramStop& stop) {
        EXPECT_EQ(stop.exit_code(), 3);
    }
}

TEST_F(StatusAndStops, StatusMessageTexts) {
    struct Case {
        const char* routine;
        std::int32_t status;
        const char* first_word;
        const char* second;
        std::int32_t kind;
    };
    const Case cases[] = {
        {"GRES73", 7309, "WARNING FROM", "      Pointer table is not established", 0},
        {"GNRC73", 7309, "WARNING FROM", "      No record of this type", 0},
        {"GRES73", -7356, "ERROR MESSAGE FROM", "      Record is empty or destroyed", 1},
        {"XSGINT", 1, "ERROR MESSAGE FROM", "      The Id value is undefined", 1},
        {"XSGTXT", -3, "ERROR MESSAGE FROM",
         "      The string holding value of Id is too short. The value is truncated", 1},
        {"XSGREA", 12, "ERROR MESSAGE FROM", "", 1},
        {"OTHER", 7309, "ERROR MESSAGE FROM", "", 1},
    };
    for (const Case& c : cases) {
        shown_.clear();
        TVStatusMessage(c.routine, "TVSNCU", "SN-CURVE", c.status);
        ASSERT_EQ(shown_.size(), 1u);
        ASSERT_EQ(shown_[0].lines.size(), 2u);
        const std::string prefix = c.kind == 0 ? "      " : "   ** ";
        EXPECT_EQ(shown_[0].lines[0],
                  prefix + c.first_word + " " + c.routine + " CALLED BY TVSNCU, Id = SN-CURVE:");
        EXPECT_EQ(shown_[0].lines[1], c.second) << c.routine << c.status;
        EXPECT_EQ(shown_[0].kind, c.kind);
    }
}

}  // namespace
