// toolkit/tests/process_talk_test.cpp
//
// Process talk without a connection (the stub transport): commands from standard
// input, data listed on standard output, the process table, headers and the debug
// file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "services/messages/status_records.hpp"
#include "toolkit/buffers/data_buffer.hpp"
#include "toolkit/buffers/process_talk.hpp"
#include "toolkit_fixture.hpp"

namespace {

using ProcessTalk = ToolkitTest;

// Parent is entered in the process table but not opened, so the commands come from the stream
// given to set_command_input, one line per call.
TEST_F(ProcessTalk, CommandWithoutParentComesFromInput) {
    std::FILE* in = std::tmpfile();
    ASSERT_NE(in, nullptr);
    std::fputs("PRINT RUN\n", in);
    std::rewind(in);
    toolkit::set_command_input(in);
    PrTlkSet("Parent");
    testing::internal::CaptureStdout();
    // One line of input serves two calls: the first gives it back with its newline, the second
    // meets the end of the file and must give an empty text, not a missing one. The prompt is
    // printed both times.
    const auto first = PrTlkReceiveCommand("# ");
    const auto second = PrTlkReceiveCommand("# ");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "# # ");
    EXPECT_EQ(first.value(), "PRINT RUN\n");
    EXPECT_EQ(second.value(), "");
    // The toolkit must let go of the stream before fclose, or a later read would use a closed
    // file.
    toolkit::set_command_input(nullptr);
    std::fclose(in);
}

TEST_F(ProcessTalk, SendEventWithDataListsTheBufferWithoutConnection) {
    PrTlkSet("Parent");
    (void)BfPutTxt("Prompt", "TARVIK> ");
    (void)BfPutInt("Count", 3);
    testing::internal::CaptureStdout();
    EXPECT_EQ(PrTlkSendEvent(1, 1), 0);
    // Entries are listed in the order they were put, and the prompt's trailing blank survives.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "  Prompt :\n      TARVIK> \n  Count :\n      3\n");
    EXPECT_EQ(PrTlkSendEvent(1, 0), 0);
}

TEST_F(ProcessTalk, TableAttributesAndFailures) {
    PrTlkSet("Parent");
    PrTlkSetInt("net-addr", 12);
    // Attribute names match without regard to case and may be shortened part by part: net-addr
    // sets what NET-ADDRESS reads, and mod-name below does the same for MODEL-NAME.
    EXPECT_EQ(PrTlkGetInt("NET-ADDRESS"), 12);
    PrTlkOpen();  // the stub transport never connects
    EXPECT_FALSE(toolkit::process_open("Parent"));
    PrTlkSetText("mod-name", "BEAM");
    EXPECT_EQ(PrTlkGetText("MODEL-NAME").value(), "BEAM");
    PrTlkSetText("colour", "red");
    std::int32_t code = 0, severity = 0;
    // Each STSGET must directly follow the call it checks, since a call put between them could
    // replace the status.
    STSGET(code, severity);
    EXPECT_EQ(code, -11);
    PrTlkDelete("Nobody");
    STSGET(code, severity);
    EXPECT_EQ(code, -1);
    PrTlkClose();
    STSGET(code, severity);
    EXPECT_EQ(code, -3);
    PrTlkDelete("parent");
    EXPECT_FALSE(toolkit::process_exists("Parent"));
    MSGSTA(9);
    EXPECT_TRUE(shown_contains("There is no text attribute named: colour"));
}

TEST_F(ProcessTalk, HeaderKeysAreCutWithATerminator) {
    // The 40 letters are cut to 31, because the last of the key's places, index 31, is kept for
    // the terminator.
    const PrTlkHeader h = PrTlkMakeHeader(101, 1, std::string(40, 'K'));
    EXPECT_EQ(std::string(h.key.data()), std::string(31, 'K'));
    EXPECT_EQ(h.key[31], '\0');
    EXPECT_EQ(PrTlkMakeHeader(201, 0, "").key[0], '\0');
}

TEST_F(ProcessTalk, DebugFileInLowerCaseAndNoPassword) {
    const auto dir = std::filesystem::path(testing::TempDir()) / "tarvik_prtlk_debug";
    std::filesystem::create_directories(dir);
    const auto path = (dir / "talk.dbg").string();
    PrTlkSet("Parent");
    PrTlkSetText("password", "s3cret-word");
    PrTlkSetText("debug-file", path);
    EXPECT_EQ(PrTlkGetText("DEBUG-FILE").value(), path);
    testing::internal::CaptureStdout();
    (void)PrTlkSendEvent(1, 1);
    (void)testing::internal::GetCapturedStdout();
    (void)PrTlkReceiveEvent(999);
    PrTlkDelete("Parent");
    // The file is read after the delete, so the exact comparison also shows that deleting the
    // entry adds no line.
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    EXPECT_EQ(ss.str(),
              "PrTlkSendEvent start\nPrTlkSendEvent exit, process not opened\n"
              "PrTlkReceiveEvent start\nPrTlkReceiveEvent exit, process not opened\n");
    EXPECT_EQ(ss.str().find("s3cret"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
