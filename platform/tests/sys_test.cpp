// Tests of the system layer: fixed system facts for tests, the real facts'
// shapes, environment variables, file services and running programs.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/sys/system.hpp"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Returns the whole file byte for byte. A file that cannot be opened gives an empty string and no
// error, so a caller can poll for a file that does not exist yet.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The fixed system facts are state shared by the whole process, so they are cleared before and
// after each test. Otherwise a set left by one test would change what the next one reads.
class SystemLayer : public testing::Test {
protected:
    void SetUp() override {
        // The process id separates test programs that run at the same time, and the counter
        // separates the tests within one process. A directory left by an earlier process with the
        // same id is removed before the new one is made.
        static std::atomic<int> counter{0};
        dir_ = fs::path(testing::TempDir()) / ("sys_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        clear_system_facts();
    }
    void TearDown() override {
        clear_system_facts();
        fs::remove_all(dir_);
    }
    std::string path(std::string_view name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

// ------------------------------------------------------------------ system facts

TEST_F(SystemLayer, FixedFactsReplaceEveryRealFact) {
    SystemFacts fixed;
    fixed.local_time = LocalDateTime{2018, 10, 31, 9, 5, 7, 250};
    fixed.calendar_seconds = 1540976707;
    fixed.processor_seconds = 1.5;
    fixed.user_name = "ANNA";
    fixed.computer_name = "TESTHOST";
    fixed.process_id = 4321;
    fixed.processor_type = "8664";
    fixed.os_text = "Linux 1.2 [3]";
    fixed.computer_id = 123456789;
    {
        ScopedSystemFacts scope(fixed);
        const LocalDateTime t = local_date_time();
        EXPECT_EQ(t.year, 2018);
        EXPECT_EQ(t.month, 10);
        EXPECT_EQ(t.day, 31);
        EXPECT_EQ(t.hour, 9);
        EXPECT_EQ(t.minute, 5);
        EXPECT_EQ(t.second, 7);
        EXPECT_EQ(t.millisecond, 250);
        EXPECT_EQ(calendar_seconds(), 1540976707);
        EXPECT_EQ(processor_seconds(), 1.5);
        EXPECT_EQ(user_name(), "ANNA");
        EXPECT_EQ(computer_name(), "TESTHOST");
        EXPECT_EQ(process_id(), 4321);
        EXPECT_EQ(processor_type(), "8664");
        EXPECT_EQ(os_text(), "Linux 1.2 [3]");
        EXPECT_EQ(computer_id(), 123456789);
        EXPECT_EQ(system_facts_override().user_name, "ANNA");
    }
    // Back to the real facts once the scope ends.
    EXPECT_FALSE(system_facts_override().user_name.has_value());
    // The mask keeps the low 31 bits, so the expected id fits a signed 32-bit integer and is not
    // negative.
    EXPECT_EQ(process_id(), static_cast<std::int32_t>(getpid() & 0x7fffffff));
    EXPECT_NE(computer_name(), "TESTHOST");
}

TEST_F(SystemLayer, PartialFactsKeepTheOtherRealOnes) {
    SystemFacts fixed;
    fixed.user_name = "";  // a system without a user name
    set_system_facts(fixed);
    // An empty name that is set differs from an unset optional: the override applies and the real
    // name does not show through.
    EXPECT_EQ(user_name(), "");
    EXPECT_EQ(process_id(), static_cast<std::int32_t>(getpid() & 0x7fffffff));
    SystemFacts other;
    other.computer_name = "X";
    set_system_facts(other);  // replaces the earlier set
    EXPECT_FALSE(system_facts_override().user_name.has_value());
    EXPECT_EQ(computer_name(), "X");
    clear_system_facts();
    EXPECT_NE(computer_name(), "X");
}

TEST_F(SystemLayer, RealFactsHaveTheirShapes) {
    // The clock is read before and after the call, so the year bounds hold even at a turn of the
    // year: with 2018 before and 2019 after, either year passes.
    const std::time_t before = std::time(nullptr);
    const LocalDateTime t = local_date_time();
    const std::time_t after = std::time(nullptr);
    std::tm lo{};
    localtime_r(&before, &lo);
    std::tm hi{};
    localtime_r(&after, &hi);
    EXPECT_GE(t.year, lo.tm_year + 1900);
    EXPECT_LE(t.year, hi.tm_year + 1900);
    EXPECT_GE(t.month, 1);
    EXPECT_LE(t.month, 12);
    EXPECT_GE(t.day, 1);
    EXPECT_LE(t.day, 31);
    EXPECT_LE(t.hour, 23);
    EXPECT_LE(t.minute, 59);
    // 60 leaves room for a leap second.
    EXPECT_LE(t.second, 60);
    EXPECT_LE(t.millisecond, 999);
    EXPECT_GE(calendar_seconds(), static_cast<std::int64_t>(before));

    const double cpu0 = processor_seconds();
    // Volatile keeps the compiler from dropping the loop, which is there to use processor time.
    // The check allows equality, since a coarse clock may not have advanced.
    volatile double sink = 0;
    for (int i = 0; i < 2000000; ++i) sink = sink + i * 0.5;
    EXPECT_GE(processor_seconds(), cpu0);
    EXPECT_GE(cpu0, 0.0);

    const std::string type = processor_type();
    // An empty text would pass the digit search below, so it is ruled out first.
    ASSERT_FALSE(type.empty());
    EXPECT_EQ(type.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(os_text().rfind("Linux ", 0), 0u) << os_text();
    EXPECT_GE(computer_id(), 0);
    EXPECT_EQ(computer_id(), computer_id());  // stable
    // One byte less than the buffer is offered, so the last byte stays zero and the name is
    // terminated even if it was cut.
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    EXPECT_EQ(computer_name(), host);
}

// ----------------------------------------------------------- environment and files

TEST_F(SystemLayer, EnvironmentVariablesCanBeSetReadAndRemoved) {
    const std::string name = "TARVIK_SYS_TEST_" + std::to_string(getpid());
    EXPECT_EQ(get_env(name), std::nullopt);
    ASSERT_TRUE(set_env(name, "some value"));
    EXPECT_EQ(get_env(name), "some value");
    ASSERT_TRUE(set_env(name, ""));
    EXPECT_EQ(get_env(name), "");  // set but empty is not unset
    ASSERT_TRUE(unset_env(name));
    EXPECT_EQ(get_env(name), std::nullopt);
    EXPECT_FALSE(set_env("", "x"));
    EXPECT_FALSE(set_env("A=B", "x"));
    EXPECT_EQ(get_env("A=B"), std::nullopt);
}

TEST_F(SystemLayer, RenameReplacesAndRemoveDeletes) {
    // The temporary stream is closed at the end of the statement, so the content is in the file
    // before the rename.
    std::ofstream(path("old.txt")) << "old";
    std::ofstream(path("new.txt")) << "new";
    EXPECT_EQ(rename_file(path("old.txt"), path("new.txt")), 0);
    EXPECT_FALSE(file_exists(path("old.txt")));
    EXPECT_EQ(slurp(path("new.txt")), "old");
    EXPECT_EQ(rename_file(path("missing.txt"), path("x.txt")), ENOENT);
    EXPECT_EQ(remove_file(path("new.txt")), 0);
    EXPECT_FALSE(file_exists(path("new.txt")));
    EXPECT_EQ(remove_file(path("new.txt")), ENOENT);
    EXPECT_FALSE(error_text(ENOENT).empty());
}

TEST_F(SystemLayer, AccessTestsFollowThePermissions) {
    std::ofstream(path("ro.txt")) << "x";
    // Mode 0444 takes the write permission from everyone. TearDown can still delete the file,
    // because that depends on the directory's permissions.
    chmod(path("ro.txt").c_str(), 0444);
    EXPECT_TRUE(file_exists(path("ro.txt")));
    EXPECT_TRUE(file_readable(path("ro.txt")));
    if (geteuid() != 0) {
        EXPECT_FALSE(file_writable(path("ro.txt")));  // root may write anyway
    }
    std::ofstream(path("rw.txt")) << "x";
    EXPECT_TRUE(file_writable(path("rw.txt")));
    EXPECT_FALSE(file_exists(path("none.txt")));
    EXPECT_FALSE(file_readable(path("none.txt")));
    EXPECT_FALSE(file_writable(path("none.txt")));
    EXPECT_FALSE(file_exists(""));
}

// ------------------------------------------------------------------- commands

TEST_F(SystemLayer, ProgramArgumentsArePassedWithoutInterpretation) {
    const std::string out = path("args.txt");
    // If a shell interpreted this text, the touch would create the file "injected", whose absence
    // is checked at the end.
    const std::string tricky = "a  b; $(touch " + path("injected") + ") `x` * \"q\" 'p'";
    // After the -c script, sh takes the next argument as $0, so tricky is $1, the empty string $2
    // and out $3.
    const std::string argv[] = {"/bin/sh", "-c", "printf '%s|%s' \"$1\" \"$2\" > \"$3\"", "sh", tricky, "", out};
    const CommandResult r = run_program(argv, true);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.exit_code, 0);
    // Nothing after the bar shows that the empty argument kept its place. Had it been dropped, out
    // would have become $2 and $3 would be empty.
    EXPECT_EQ(slurp(out), tricky + "|");
    EXPECT_FALSE(fs::exists(path("injected")));
}

TEST_F(SystemLayer, CommandTextIsOneShellArgument) {
    const std::string out = path("cmd.txt");
    const CommandResult r = run_command("echo \"one two\" > '" + out + "'; exit 3", true);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_EQ(slurp(out), "one two\n");
    // The shell kills itself here. Death by a signal is reported as 128 plus its number, so
    // SIGKILL (9) gives 137.
    EXPECT_EQ(run_command("kill -9 $$", true).exit_code, 128 + SIGKILL);
}

TEST_F(SystemLayer, MissingProgramIsReportedAsAStartError) {
    const std::string argv[] = {path("no-such-program")};
    EXPECT_EQ(run_program(argv, true).error, ENOENT);
    // A failed start is reported even when the caller does not wait for the program to end.
    EXPECT_EQ(run_program(argv, false).error, ENOENT);
    EXPECT_EQ(run_program(std::span<const std::string>(), true).error, EINVAL);
}

TEST_F(SystemLayer, CommandWithoutWaitRunsOnAndLeavesNoChildBehind) {
    const std::string flag = path("done.txt");
    const CommandResult r = run_command("sleep 0.3; echo done > '" + flag + "'", false);
    EXPECT_EQ(r.error, 0);
    EXPECT_FALSE(fs::exists(flag));  // still running when the call returns
    // Waits up to 200 times 25 ms, or 5 seconds. The content is compared because the shell creates
    // the file before echo writes to it.
    for (int i = 0; i < 200 && slurp(flag) != "done\n"; ++i) sleep_milliseconds(25);
    EXPECT_EQ(slurp(flag), "done\n");
    // Nothing is left for this process to reap.
    int status = 0;
    errno = 0;
    // With -1 and ECHILD the process has no children at all. A child still running would give 0,
    // and an ended one not yet reaped would give its id.
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    // Zero and negative times only have to return; there is no result to check.
    sleep_milliseconds(0);
    sleep_milliseconds(-5);
}

}  // namespace
