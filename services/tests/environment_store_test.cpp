// services/tests/environment_store_test.cpp
//
// The environment store, run mode, program-name slot, environment variables,
// temporary file, memory-size setting and date conversions.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <filesystem>
#include <string>

#include "platform/sys/system.hpp"
#include "services/environment/environment_store.hpp"
#include "services/environment/system_services.hpp"
#include "services/utility/utility_module.hpp"

namespace {

// Drops trailing blanks only. The tests hand over arrays filled with zero characters, so a routine
// that does not pad its output with blanks leaves zeros in the text and the comparison fails.
std::string text_of(std::span<const char> text) {
    std::string s(text.data(), text.size());
    const auto end = s.find_last_not_of(' ');
    return end == std::string::npos ? "" : s.substr(0, end + 1);
}

// Makes a fixed-width argument without a terminating zero: short text is filled up with blanks,
// longer text is cut at N. padded<11>("01-JAN-2000") is filled exactly.
template <std::size_t N>
std::array<char, N> padded(std::string_view text) {
    std::array<char, N> out;
    out.fill(' ');
    std::copy_n(text.begin(), std::min(N, text.size()), out.begin());
    return out;
}

// The store and the utility module keep their state beyond a single test, so both are reset before
// and after each one. Fixtures derived from this one that override SetUp or TearDown have to call
// these versions themselves.
class EnvironmentStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        environment::reset_environment_store();
        services::reset_utility_module();
    }
    void TearDown() override {
        environment::reset_environment_store();
        services::reset_utility_module();
    }
};

TEST_F(EnvironmentStoreTest, PutReplacesGetReturnsBlankWhenMissing) {
    auto value = padded<90>("FIRST");
    ENVKEY("PUT", "OUTNAME", value);
    value = padded<90>("SECOND");
    // Trailing blanks do not belong to the key, so this replaces the first value and the count
    // stays at 1.
    ENVKEY("PUT", "OUTNAME   ", value);  // the same key
    EXPECT_EQ(environment::environment_store().count, 1);
    std::array<char, 10> got{};
    ENVKEY("GET", "OUTNAME", got);
    EXPECT_EQ(text_of(got), "SECOND");
    ENVKEY("GET", "outname", got);  // keys differing in case are different
    EXPECT_EQ(text_of(got), "");
    // A missing key fills the whole output with blanks up to its last character, which also wipes
    // out the value of the previous call.
    EXPECT_EQ(got[9], ' ');
    // An output shorter than the value receives its first characters, without any sign that it was
    // cut.
    std::array<char, 3> short_value{};
    ENVKEY("GET", "OUTNAME", short_value);
    EXPECT_EQ(std::string(short_value.data(), 3), "SEC");
    ENVKEY("DROP", "OUTNAME", got);  // unknown operation: nothing
    EXPECT_EQ(environment::environment_value("OUTNAME"), "SECOND");
}

// The store holds 100 keys. A further key is not stored and the caller is not told; it shows only
// when reading it gives an empty value. Replacing needs no free place and so still works in a full
// store.
TEST_F(EnvironmentStoreTest, HundredFirstKeyIsDroppedSilently) {
    for (int i = 1; i <= 101; ++i) environment::put_environment_value("KEY" + std::to_string(i), "V");
    EXPECT_EQ(environment::environment_store().count, 100);
    EXPECT_EQ(environment::environment_value("KEY100"), "V");
    EXPECT_EQ(environment::environment_value("KEY101"), "");
    environment::put_environment_value("KEY1", "NEW");  // an existing key still takes values
    EXPECT_EQ(environment::environment_value("KEY1"), "NEW");
}

// The first call of RUNMOD fixes the answer, whether true or false, and later changes of BATCH
// have no effect. Resetting the store also clears the decision: with no BATCH entry the next call
// decides false, and that is kept as well.
TEST_F(EnvironmentStoreTest, RunModeIsDecidedOnceFromTheStore) {
    environment::put_environment_value("BATCH", "on");
    EXPECT_TRUE(RUNMOD());
    environment::put_environment_value("BATCH", "OFF");
    EXPECT_TRUE(RUNMOD());
    environment::reset_environment_store();
    EXPECT_FALSE(RUNMOD());
    environment::put_environment_value("BATCH", "ON");
    EXPECT_FALSE(RUNMOD());
}

TEST_F(EnvironmentStoreTest, RunModeFromTheCommandLineArguments) {
    struct Case {
        const char* argument;
        const char* value;
        bool batch;
    };
    // Values are compared without regard to case and as a whole, so "BATCHJOBNUMBER" does not
    // count as "batch". The interface argument is also taken under the shorter name INTER.
    const Case cases[] = {
        {"RUN-MODE", "batch", true},       {"RUN-MODE", "INTERACTIVE", false},
        {"BATCH", "On", true},             {"INTERFACE", "LINE", true},
        {"INTER", "line", true},           {"INTERFACE", "WINDOWS", false},
        {"RUN-MODE", "BATCHJOBNUMBER", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.argument) + "=" + c.value);
        // RUNMOD keeps its first answer, so without this reset the later cases would merely repeat
        // the result of the first.
        environment::reset_environment_store();
        services::ToolkitServices toolkit;
        // Acts as a command line with a single argument: 0 means found, with the value filled in,
        // and 1 means not given. It captures the current case by reference, so it must be unbound
        // before the loop moves on.
        toolkit.arg_text = [&](std::string_view name, std::string& value) -> std::int32_t {
            if (name != c.argument) return 1;
            value = c.value;
            return 0;
        };
        services::bind_toolkit_services(toolkit);
        EXPECT_EQ(RUNMOD(), c.batch);
        services::unbind_toolkit_services();
    }
}

TEST_F(EnvironmentStoreTest, ProgramSlotKeepsTheLastNonBlankName) {
    std::array<char, 20> text = padded<20>("TARVIK");
    PRGSLT("PUT", text);
    text = padded<20>("");
    PRGSLT("p", text);  // a blank text leaves the slot
    std::array<char, 8> got{};
    PRGSLT("GET", got);
    EXPECT_EQ(text_of(got), "TARVIK");
}

TEST_F(EnvironmentStoreTest, EnvironmentVariables) {
    ASSERT_TRUE(platform::set_env("TARVIK_TEST_VALUE", "abc def"));
    std::array<char, 12> value{};
    // Blanks behind the variable's name are ignored, as fixed-width callers pass them. An unset
    // variable and a name of 256 characters both give a blank value instead of an error.
    ENVVAR("TARVIK_TEST_VALUE   ", value);
    EXPECT_EQ(text_of(value), "abc def");
    platform::unset_env("TARVIK_TEST_VALUE");
    ENVVAR("TARVIK_TEST_VALUE", value);
    EXPECT_EQ(text_of(value), "");
    ENVVAR(std::string(256, 'A'), value);
    EXPECT_EQ(text_of(value), "");
}

// Gives each test an empty folder of its own and restores TMPDIR afterwards, since the environment
// variable belongs to the whole test process.
class TemporaryFile : public EnvironmentStoreTest {
protected:
    void SetUp() override {
        EnvironmentStoreTest::SetUp();
        // The process id in the folder's name keeps test programs that run at the same time apart.
        // Removing the folder first clears what an earlier run with the same id may have left.
        folder_ = std::filesystem::path(testing::TempDir()) /
                  ("tarvik_tmpdir_" + std::to_string(platform::process_id()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        const auto old = platform::get_env("TMPDIR");
        saved_ = old;
    }
    void TearDown() override {
        EnvironmentStoreTest::TearDown();
        // An empty saved_ means that TMPDIR was not set at all, so it is removed again rather than
        // set to an empty text.
        if (saved_) platform::set_env("TMPDIR", *saved_); else platform::unset_env("TMPDIR");
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
    std::optional<std::string> saved_;
};

TEST_F(TemporaryFile, IsCreatedExclusivelyWithAnUnguessableName) {
    platform::set_env("TMPDIR", folder_.string());
    platform::SystemFacts facts;
    facts.user_name = "anna";
    // Only the last four digits enter the file name: 123454711 with user "anna" gives the
    // beginning "anna4711".
    facts.process_id = 123454711;
    platform::ScopedSystemFacts fixed(facts);
    // The name a guesser would take from user and process id alone.
    const auto guessed = folder_ / "anna4711";
    { std::FILE* f = std::fopen(guessed.c_str(), "w"); std::fputs("keep", f); std::fclose(f); }

    std::array<char, 80> name{};
    TMPDIR(name);
    const std::string made = text_of(name);
    EXPECT_EQ(made.rfind(folder_.string() + "/anna4711", 0), 0u) << made;
    // The name must go on after the part that can be foretold from user and process id, and so
    // differs from the file planted above.
    EXPECT_GT(made.size(), (folder_ / "anna4711").string().size());
    struct stat info{};
    ASSERT_EQ(::stat(made.c_str(), &info), 0);
    // Only the owner may read and write the file; group and others have no rights.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(std::filesystem::file_size(guessed), 4u);  // never opened over

    // Later calls in the same process return the first name again instead of making another file.
    std::array<char, 80> again{};
    TMPDIR(again);
    EXPECT_EQ(text_of(again), made);
}

// The temporary file says which process made it; the next one made in the folder
// removes the files of the user's processes that have ended (killed runs could not
// remove theirs), and leaves the files of running processes and every file it did
// not make.
TEST_F(TemporaryFile, TheFilesOfEndedProcessesAreRemovedByTheNextOne) {
    platform::set_env("TMPDIR", folder_.string());
    platform::SystemFacts facts;
    facts.user_name = "anna";
    facts.process_id = 4711;
    platform::ScopedSystemFacts fixed(facts);
    // The owner line carries the real process id and not the 4711 set above, which only shapes the
    // file name. Whether a process still runs can be decided only for a real one.
    const std::int32_t self = platform::own_process_id();
    // The start mark tells a running process from an earlier one that had the same id, as ids are
    // used again.
    const std::string mark = platform::process_start_mark(self).value_or("?");
    const std::string owner = "tarvik temporary name of process ";
    auto write = [&](const std::string& name, const std::string& text) {
        std::FILE* f = std::fopen((folder_ / name).c_str(), "w");
        std::fputs(text.c_str(), f);
        std::fclose(f);
    };
    struct Left {
        const char* name;
        std::string text;
        bool kept;
    };
    // A file goes only if its name fits the user's pattern and its owner line names a process that
    // has ended. The first entry has the id of this running process but another start mark, so it
    // counts as ended; the third differs from it only in the mark and stays.
    const Left files[] = {
        {"anna0042Ab3dEf", owner + std::to_string(self) + " another-boot 1\n", false},  // an ended process
        {"anna0043Ab3dEf", owner + "2147483600 " + mark + "\n", false},               // no such process
        {"anna0044Ab3dEf", owner + std::to_string(self) + " " + mark + "\n", true},   // this process
        {"anna0045Ab3dEf", "", true},                                                 // no owner line
        {"anna0046Ab3dEf", "some text of the user\n", true},
        {"bert0047Ab3dEf", owner + "2147483600 x\n", true},                           // another name
        {"anna0048Ab3dEf.kept", owner + "2147483600 x\n", true},
    };
    for (const Left& f : files) write(f.name, f.text);

    std::array<char, 80> name{};
    // The one call both clears the folder and makes the new file, so the files above must be in
    // place before it.
    TMPDIR(name);
    const std::string made = text_of(name);
    for (const Left& f : files) EXPECT_EQ(std::filesystem::exists(folder_ / f.name), f.kept) << f.name;
    std::FILE* in = std::fopen(made.c_str(), "r");
    ASSERT_NE(in, nullptr);
    char line[200] = {};
    ASSERT_NE(std::fgets(line, sizeof line, in), nullptr);
    std::fclose(in);
    // The new file's first line has the same form as the lines planted above, which is what lets a
    // later process judge it.
    EXPECT_EQ(std::string(line), owner + std::to_string(self) + " " + mark + "\n");
}

// Without a user name the file name starts with "TMP", and a short process id is filled up with
// zeros: 42 becomes 0042.
TEST_F(TemporaryFile, WithoutFolderAndUserItIsTmpAndFourDigits) {
    platform::unset_env("TMPDIR");
    platform::SystemFacts facts;
    facts.user_name = "";
    facts.process_id = 42;
    platform::ScopedSystemFacts fixed(facts);
    const auto here = std::filesystem::current_path();
    // Making the empty test folder the work folder shows whether a file lands there by mistake.
    // The old work folder is restored before the checks, so a failure cannot leave the process in
    // a folder that TearDown deletes.
    std::filesystem::current_path(folder_);
    std::array<char, 80> name{};
    TMPDIR(name);
    std::filesystem::current_path(here);
    const std::string made = text_of(name);
    // In the system's temporary folder, not in the work folder.
    const std::string system_folder = (std::filesystem::temp_directory_path() / "TMP0042").string();
    EXPECT_EQ(made.rfind(system_folder, 0), 0u) << made;
    EXPECT_TRUE(std::filesystem::exists(made));
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

// FORMAT answers with the notation found, 2 for 01-JAN-2000 and 1 for 20000101. A valid date is
// rewritten in place as eight digits, even where the operation itself then answers -1; an invalid
// one stays as given.
TEST_F(EnvironmentStoreTest, DateConversionsAndBadDates) {
    struct Case {
        const char* operation;
        const char* date1;
        const char* text2;
        std::size_t text2_length;
        std::int32_t result;
        const char* date1_after;
        const char* text2_after;
    };
    // LONG needs 11 characters of output and SHORT 8. One character less gives -1 in both, but
    // LONG leaves the text blank while SHORT leaves the digits that fit, "2018103".
    const Case cases[] = {
        {"FORMAT", "01-JAN-2000", "", 11, 2, "20000101", ""},
        {"format", "20000101", "", 11, 1, "20000101", ""},
        {"DIF", "02-JAN-2000", "31-dec-1999", 11, 2, "20000102", "19991231"},
        {"LONG", "20181031", "", 11, 0, "20181031", "31-OCT-2018"},
        {"LONG", "20181031", "junk", 10, -1, "20181031", ""},
        {"SHORT", "31-OCT-2018", "", 8, 0, "20181031", "20181031"},
        {"SHORT", "31-OCT-2018", "", 7, -1, "20181031", "2018103"},
        {"JULIAN", "1-JAN-2000", "", 11, -1, "1-JAN-2000", ""},
        {"JULIAN", "32-JAN-2000", "", 11, -1, "32-JAN-2000", ""},
        {"JULIAN", "20001301", "", 11, -1, "20001301", ""},
        {"JULIAN", "01-XYZ-2000", "", 11, -1, "01-XYZ-2000", ""},
        {"JULIAN", "01-ANF-2000", "", 11, -1, "01-ANF-2000", ""},  // not a month name
        {"JULIAN", "2000A101", "", 11, -1, "2000A101", ""},
        {"JULIAN", "20000101 trailing", "", 11, 2451545, "20000101", ""},
        {"WEEK", "20000101", "", 11, -1, "20000101", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " " + c.date1);
        auto date1 = padded<20>(c.date1);
        // The length of this string is the output width the routine sees, so the cases can offer
        // one that is a character short.
        std::string text2(c.text2_length, ' ');
        std::copy_n(c.text2, std::min(std::strlen(c.text2), c.text2_length), text2.begin());
        std::int32_t result = 99;
        DATCNV(c.operation, date1, text2, result);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(text_of(date1), c.date1_after);
        EXPECT_EQ(text_of(text2), c.text2_after);
    }
    auto a = padded<11>("01-JAN-2000");
    auto b = padded<11>("20000101");
    std::string unused(11, ' ');
    std::int32_t ja = 0, jb = 0;
    // Both notations of the same day must lead to the same day number.
    DATCNV("JULIAN", a, unused, ja);
    DATCNV("JULIAN", b, unused, jb);
    EXPECT_EQ(ja, jb);
}

// Compares the day numbers with the calendar of std::chrono, day by day. Only distances from 1
// January 1901 are compared, so a constant error would pass the loop; the check on 1 January 2000
// at the end settles the absolute value.
TEST_F(EnvironmentStoreTest, DayNumbersFollowTheCalendarFrom1901To2099) {
    using namespace std::chrono;
    const sys_days origin = year_month_day{year{1901}, month{1}, day{1}};
    auto origin_text = padded<11>("19010101");
    std::array<char, 11> spare{};
    std::int32_t base = 0;
    DATCNV("JULIAN", origin_text, spare, base);
    const char* names[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    for (sys_days d = origin; d <= sys_days{year_month_day{year{2099}, month{12}, day{31}}}; d += days{1}) {
        const year_month_day ymd{d};
        const int y = static_cast<int>(ymd.year());
        const unsigned m = static_cast<unsigned>(ymd.month());
        const unsigned dd = static_cast<unsigned>(ymd.day());
        char text[16];
        // Even days are written as digits and odd days with the month's name, so both readers are
        // used in each month of the range.
        if (dd % 2 == 0) {
            std::snprintf(text, sizeof text, "%04d%02u%02u", y, m, dd);
        } else {
            std::snprintf(text, sizeof text, "%02u-%s-%04d", dd, names[m - 1], y);
        }
        auto date = padded<11>(text);
        std::int32_t number = 0;
        DATCNV("JULIAN", date, spare, number);
        // ASSERT stops at the first wrong day; EXPECT could report more than 70,000 of them.
        ASSERT_EQ(number - base, (d - origin).count()) << text;
    }
    // 1 January 2000 is Julian day 2451545.
    auto y2k = padded<11>("01-JAN-2000");
    std::int32_t number = 0;
    DATCNV("JULIAN", y2k, spare, number);
    EXPECT_EQ(number, 2451545);
}

TEST_F(EnvironmentStoreTest, TodayIsEightDigits) {
    platform::SystemFacts facts;
    // The time of day, 9:05:07, must not show in the result, and the two characters behind the
    // eight digits must be blank.
    facts.local_time = platform::LocalDateTime{2018, 10, 31, 9, 5, 7, 0};
    platform::ScopedSystemFacts fixed(facts);
    std::array<char, 10> date{};
    DATTIM(date);
    EXPECT_EQ(text_of(date), "20181031");
}

TEST_F(EnvironmentStoreTest, MemorySizeTakesTheMostSpecificSetting) {
    platform::SystemFacts facts;
    facts.computer_name = "dock7";
    platform::ScopedSystemFacts fixed(facts);
    auto slot = padded<20>("TARVIK");
    // The program name in the slot forms part of the setting's name, so it must be set before the
    // first size is asked for.
    PRGSLT("P", slot);
    services::set_installation_values("MSIZE", {"1000"});
    services::set_installation_values("MSIZE-TARVIK", {"2000", "dock7=2500"});
    // The most specific setting has no usable entry: "x" is not a number and "other=7" is for
    // another computer. The search falls back to MSIZE-TARVIK, where the entry for dock7, 2500,
    // wins over the general 2000.
    services::set_installation_values("MSIZE-TARVIK-DHSBUF", {"x", "other=7"});
    std::int32_t size = 0;
    MSIZEG("DHSBUF  ", size);
    EXPECT_EQ(size, 2500);
    MSIZEG("OTHER", size);
    EXPECT_EQ(size, 2500);
    services::set_installation_values("MSIZE-TARVIK", {});
    MSIZEG("DHSBUF", size);  // kept from the first request
    EXPECT_EQ(size, 2500);
    // A name not asked for before is looked up afresh. MSIZE-TARVIK is now empty, so the general
    // MSIZE supplies 1000; once that is empty too, the answer is 0.
    MSIZEG("FRESH", size);
    EXPECT_EQ(size, 1000);
    services::set_installation_values("MSIZE", {});
    MSIZEG("NONE", size);
    EXPECT_EQ(size, 0);
}

}  // namespace
