// services/tests/system_services_test.cpp
//
// System services: word-array texts, environment, renaming, error texts, the block
// store, named calls through a bound toolkit, commands and message boxes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/stop/program_stop.hpp"
#include "platform/sys/system.hpp"
#include "services/environment/system_services.hpp"

namespace {

std::string text_of(const std::vector<std::int32_t>& words, std::int32_t length) {
    std::string s;
    for (std::int32_t i = 0; i < length; ++i) s.push_back(static_cast<char>(words[static_cast<std::size_t>(i)]));
    return s;
}

std::vector<std::int32_t> words_of(std::string_view text) {
    std::vector<std::int32_t> w;
    for (char c : text) w.push_back(static_cast<unsigned char>(c));
    return w;
}

std::filesystem::path fresh_dir(const char* name) {
    const auto dir = std::filesystem::path(::testing::TempDir()) /
                     (std::string("tarvik_sys_") + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(SystemServices, SystemTextsFillWordArraysUpToTheCapacity) {
    platform::SystemFacts facts;
    facts.user_name = "ANNA";
    facts.computer_name = std::string(60, 'c');
    facts.processor_type = "8664";
    facts.os_text = "Linux 6.1 [0]";
    facts.computer_id = 0x12345678;
    facts.process_id = 4321;
    platform::ScopedSystemFacts fixed(facts);
    std::vector<std::int32_t> words(80, 0);
    std::int32_t length = 3;
    UxUserNameF(words, length);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(text_of(words, length), "ANN");
    length = 80;
    UxComputerNameF(words, length);
    EXPECT_EQ(length, 50);
    length = 80;
    UxCpuTypeF(words, length);
    EXPECT_EQ(text_of(words, length), "8664");
    length = 80;
    UxOsTextF(words, length);
    EXPECT_EQ(text_of(words, length), "Linux 6.1 [0]");
    length = 80;
    UxAccountF(words, length);
    EXPECT_EQ(length, 0);
    std::int32_t id = 0, pid = 0;
    UxAdapterIdF(id, std::vector<std::int32_t>{-1});
    EXPECT_EQ(id, 0x12345678);
    UxPidF(pid);
    EXPECT_EQ(pid, 4321);
}

TEST(SystemServices, UserNameBlankWhenUnknown) {
    platform::SystemFacts facts;
    facts.user_name = "";
    platform::ScopedSystemFacts fixed(facts);
    std::vector<std::int32_t> words(20, 0);
    std::int32_t length = 20;
    UxUserNameF(words, length);
    EXPECT_EQ(text_of(words, length), " ");
}

TEST(SystemServices, EnvironmentVariables) {
    ASSERT_TRUE(platform::set_env("TARVIK_TEST_VALUE", "deck-7"));
    const std::vector<std::int32_t> name = words_of("TARVIK_TEST_VALUE");
    std::vector<std::int32_t> value(10, 0);
    std::int32_t length = 4;
    UxGetEnvF(name, static_cast<std::int32_t>(name.size()), value, length);
    EXPECT_EQ(text_of(value, length), "deck");
    length = 10;
    const std::vector<std::int32_t> unset = words_of("TARVIK_TEST_UNSET_VALUE");
    platform::unset_env("TARVIK_TEST_UNSET_VALUE");
    UxGetEnvF(unset, static_cast<std::int32_t>(unset.size()), value, length);
    EXPECT_EQ(length, 0);
    const std::string long_name(80, 'A');
    ASSERT_TRUE(platform::set_env(long_name, "x"));
    length = 10;
    UxGetEnvF(words_of(long_name), 80, value, length);
    EXPECT_EQ(length, 0);
    platform::unset_env(long_name);
    platform::unset_env("TARVIK_TEST_VALUE");
}

TEST(SystemServices, RenameStatuses) {
    const auto dir = fresh_dir("rename");
    const std::string from = (dir / "a.txt").string(), to = (dir / "b.txt").string();
    std::int32_t status = 9;
    UxRenameF(words_of(from), static_cast<std::int32_t>(from.size()), words_of(to),
              static_cast<std::int32_t>(to.size()), status);
    EXPECT_EQ(status, 1);
    std::ofstream(from) << "new\n";
    std::ofstream(to) << "old\n";
    UxRenameF(words_of(from), static_cast<std::int32_t>(from.size()), words_of(to),
              static_cast<std::int32_t>(to.size()), status);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(std::filesystem::exists(from));
    std::ifstream in(to);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "new");
    UxRenameF(words_of(from), 256, words_of(to), 5, status);
    EXPECT_EQ(status, -2);
    std::filesystem::remove_all(dir);
}

TEST(SystemServices, ErrorTextIsNulFilled) {
    std::string text(200, '#');
    UxStrError(2, text, 150);
    const std::string expected = platform::error_text(2);
    EXPECT_EQ(text.substr(0, expected.size()), expected);
    EXPECT_EQ(text[expected.size()], '\0');
    EXPECT_EQ(text[149], '\0');
    EXPECT_EQ(text[150], '#');
}

class BlockStore : public ::testing::Test {
protected:
    void TearDown() override { services::reset_block_store(); }
};

TEST_F(BlockStore, ReallocationKeepsTheWords) {
    std::int32_t handle = 0;
    UxAllocWords(4, handle);
    ASSERT_NE(handle, 0);
    for (std::int64_t i = 1; i <= 4; ++i) services::word_at(handle, i) = static_cast<std::int32_t>(10 * i);
    std::int32_t status = -1;
    UxReallocWords(8, handle, status);
    EXPECT_EQ(status, 0);
    const std::span<std::int32_t> words = services::word_block(handle);
    ASSERT_EQ(words.size(), 8u);
    EXPECT_EQ((std::vector<std::int32_t>(words.begin(), words.end())),
              (std::vector<std::int32_t>{10, 20, 30, 40, 0, 0, 0, 0}));
    UxReallocWords(0, handle, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(handle, 0);
    UxFreeWords(handle);
    EXPECT_EQ(handle, 0);
    UxReallocWords(3, handle, status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(handle, 0);
    EXPECT_EQ(services::word_block(handle).size(), 3u);
}

TEST_F(BlockStore, FailedReallocationKeepsTheOldBlock) {
    std::int32_t handle = 0;
    UxAllocWords(2, handle);
    std::int32_t stale = handle;
    UxFreeWords(stale);
    std::int32_t status = 0;
    UxReallocWords(5, stale = handle, status);
    EXPECT_EQ(status, 9999) << "a freed block cannot be resized";
    EXPECT_EQ(stale, handle);
    std::int32_t other = 0;
    UxAllocWords(2, other);
    EXPECT_NE(other, handle) << "handles are not re-used";
    EXPECT_TRUE(services::word_block(handle).empty());
}

TEST_F(BlockStore, AccessOutsideABlockStops) {
    std::int32_t handle = 0, bytes = 0;
    UxAllocWords(2, handle);
    UxAllocBytes(3, bytes);
    EXPECT_EQ(services::word_at(handle, 2), 0);
    services::byte_at(bytes, 3) = 7;
    EXPECT_EQ(services::byte_block(bytes)[2], 7);
    EXPECT_THROW(services::word_at(handle, 3), platform::ProgramStop);
    EXPECT_THROW(services::word_at(handle, 0), platform::ProgramStop);
    EXPECT_THROW(services::word_at(bytes, 1), platform::ProgramStop) << "a byte block is not a word block";
    EXPECT_THROW(services::byte_at(bytes, 4), platform::ProgramStop);
    EXPECT_TRUE(services::word_block(0).empty());
    std::int32_t none = 0;
    UxAllocWords(0, none);
    EXPECT_EQ(none, 0);
    UxFreeBytes(bytes);
    EXPECT_EQ(bytes, 0);
    UxFreeBytes(bytes);
}

// A toolkit stand-in: a registry of one hook and one version routine.
class NamedCalls : public ::testing::Test {
protected:
    void SetUp() override {
        services::ToolkitServices toolkit;
        toolkit.find_routine = [this](std::string_view name) -> services::InstalledRoutine {
            if (name == "WSSNEW") return &hook_;
            if (name == "VERSION_0") return &version_;
            return nullptr;
        };
        toolkit.call_text = [this](services::InstalledRoutine r, std::span<char> text, std::int32_t* value) {
            if (r != &hook_) return 1;
            calls_.emplace_back(text.data(), text.size());
            if (value != nullptr) *value += 1;
            return 0;
        };
        toolkit.call_six = [](services::InstalledRoutine, const std::array<std::span<char>, 6>& t) {
            const char* values[6] = {"TARVIK", "Postprocessor for stochastic fatigue ", "4.0-03", "", "",
                                     "31-OCT-2018"};
            for (std::size_t i = 0; i < 6; ++i) {
                std::fill(t[i].begin(), t[i].end(), ' ');
                std::string_view v = values[i];
                std::copy_n(v.begin(), std::min(v.size(), t[i].size()), t[i].begin());
            }
        };
        services::bind_toolkit_services(toolkit);
    }
    void TearDown() override { services::unbind_toolkit_services(); }

    int hook_ = 0;
    int version_ = 0;
    std::vector<std::string> calls_;
};

TEST_F(NamedCalls, VersionTextsByKind) {
    struct Case {
        const char* kind;
        const char* expected;
    };
    const Case cases[] = {{"P", "TARVIK"}, {"V", "4.0-03"}, {"D", "31-OCT-2018"}, {"S", "Postprocessor for stochastic fatigue"},
                          {"I", ""},       {"X", "Error in GETVRS"}};
    for (const Case& c : cases) {
        std::string text(20, '#');
        GETVRS("VERSION_0", c.kind, text);
        const std::string expected = std::string(c.expected).substr(0, 20);
        EXPECT_EQ(text, expected + std::string(20 - expected.size(), ' ')) << c.kind;
    }
    std::string text(20, '#');
    GETVRS("VERSION_99", "V", text);
    EXPECT_EQ(text, std::string(20, ' '));
    EXPECT_EQ(UxVersionText("VERSION_0", "PROGRAM"), std::optional<std::string>("TARVIK"));
    EXPECT_EQ(UxVersionText("VERSION_0", "VERSION"), std::optional<std::string>("4.0-03"));
    EXPECT_EQ(UxVersionText("VERSION_99", "VERSION"), std::nullopt);
    EXPECT_EQ(UxVersionText(nullptr, "VERSION"), std::nullopt);
}

TEST_F(NamedCalls, OptionalHooksSetTheStatusCell) {
    std::string name = "WAVES-A   ";
    std::int32_t value = 4, cell = -7;
    GETVRI("WSSNEW  ", name, value);
    STSCEL(1, cell);
    EXPECT_EQ(cell, 0);
    EXPECT_EQ(value, 5);
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0], "WAVES-A   ");
    GETVRT("WSSDEN", name);
    STSCEL(1, cell);
    EXPECT_EQ(cell, 1) << "not installed";
    EXPECT_EQ(calls_.size(), 1u);
    cell = 42;
    STSCEL(2, cell);
    cell = 0;
    STSCEL(1, cell);
    EXPECT_EQ(cell, 42);
    services::InstalledRoutine routine = nullptr;
    std::int32_t status = 0;
    UxFindRoutineF("SNMCSN", routine, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(routine, nullptr);
    UxCallTxtF(routine, name);
    STSCEL(1, cell);
    EXPECT_EQ(cell, 1);
}

TEST(SystemServicesUnbound, NoToolkitMeansNothingInstalled) {
    services::unbind_toolkit_services();
    std::string text(6, '#');
    GETVRS("VERSION_0", "P", text);
    EXPECT_EQ(text, "      ");
    std::int32_t value = 0, status = 0, result = 0;
    UxArgIntF("PRINT-PAGESIZE", value, status);
    EXPECT_EQ(status, 1);
    UxStrMatchF("ABC", "A*", 1, result);
    EXPECT_EQ(result, -99);
}

TEST(SystemServicesArguments, TextValueIsPaddedOrCut) {
    services::ToolkitServices toolkit;
    toolkit.arg_text = [](std::string_view name, std::string& value) {
        if (name != "ARGFILE") return 1;
        value = "run.args";
        return 0;
    };
    services::bind_toolkit_services(toolkit);
    std::string text(10, '#');
    std::int32_t status = 9;
    UxArgTextF("ARGFILE   ", text, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(text, "run.args  ");
    std::string shorter(3, '#');
    UxArgTextF("ARGFILE", shorter, status);
    EXPECT_EQ(status, -4);
    EXPECT_EQ(shorter, "run");
    UxArgTextF("OTHER", text, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(text, std::string(10, ' '));
    services::unbind_toolkit_services();
}

TEST(SystemServices, MessageBoxInLineModeWritesToStandardError) {
    struct Case {
        std::int32_t kind;
        const char* expected;
    };
    const Case cases[] = {{100, "Information\nLog file cannot be opened\n"},
                          {101, "Warning\nLog file cannot be opened\n"},
                          {102, "Error\nLog file cannot be opened\n"},
                          {110, "Help\nLog file cannot be opened\n"},
                          {7, "Log file cannot be opened\n"}};
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        UxMessageBox(c.kind, "Log file cannot be opened   \n  trailing", 28);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.expected) << c.kind;
    }
}

TEST(SystemServices, CommandRunsWithoutWaiting) {
    const auto dir = fresh_dir("command");
    const std::string marker = (dir / "ran it.txt").string();
    UxSystemF("echo done > '" + marker + "'      ");
    bool found = false;
    for (int i = 0; i < 500 && !found; ++i) {
        found = std::filesystem::exists(marker) && std::filesystem::file_size(marker) > 0;
        if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(found);
    UxSystemF("    ");
    std::filesystem::remove_all(dir);
}

TEST(SystemServices, ElapsedTimeInHundredths) {
    platform::SystemFacts facts;
    facts.calendar_seconds = 1000;
    {
        platform::ScopedSystemFacts fixed(facts);
        std::int32_t t = 0;
        UxElapsed(t);  // the first call fixes the start
    }
    facts.calendar_seconds = 1000 + 7;
    platform::ScopedSystemFacts later(facts);
    std::int32_t t = 0;
    UxElapsed(t);
    EXPECT_EQ(t, 700);
    t = 200;
    UxElapsed(t);
    EXPECT_EQ(t, 500);
}

TEST(SystemServices, ExitEndsThroughTheProgramStop) {
    try {
        UxExitF(4);
        FAIL();
    } catch (const platform::ProgramStop& stop) {
        EXPECT_EQ(stop.exit_code(), 4);
    }
}

}  // namespace
