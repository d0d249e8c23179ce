// services/tests/utility_test.cpp
//
// The utility module (date and time texts, kept identity values) and the small
// numeric utilities.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys/system.hpp"
#include "services/utility/numeric_utilities.hpp"
#include "services/utility/seven_bit_text.hpp"
#include "services/utility/utility_module.hpp"

namespace {

// Checks the date and identity routines against a fixed clock and computer, then the numeric
// utilities and the seven-bit packing. The fixture resets the utility module before and after each
// of its tests, because user and computer identity are kept from the first request and would
// otherwise leak from one test into the next. The numeric tests need no such reset; the processor
// time check sets its own scoped facts.
class UtilityModule : public ::testing::Test {
protected:
    void SetUp() override {
        services::reset_utility_module();
        platform::SystemFacts facts;
        facts.local_time = platform::LocalDateTime{2018, 10, 31, 9, 5, 7, 0};
        facts.user_name = "anna";
        facts.computer_name = "hull-lab";
        facts.processor_type = "8664";
        facts.os_text = "Linux 6.1 [0]";
        // Zero stands for a computer without an adapter number, which makes SYSIDS fall back on
        // the date.
        facts.computer_id = 0;
        facts_.emplace(facts);
    }
    void TearDown() override {
        facts_.reset();
        services::reset_utility_module();
    }
    // Optional, so that the facts can start after the reset in SetUp and end inside TearDown.
    std::optional<platform::ScopedSystemFacts> facts_;
};

TEST_F(UtilityModule, DateAndTimeTexts) {
    std::string date(11, '#');
    DATSTR(date);
    EXPECT_EQ(date, "31-OCT-2018");
    std::string wide(14, '#');
    DATSTR(wide);
    EXPECT_EQ(wide, "31-OCT-2018   ");
    // The date needs 11 characters. With only 10 the whole text is blanked rather than cut, while
    // a longer text is padded with blanks.
    std::string narrow(10, '#');
    DATSTR(narrow);
    EXPECT_EQ(narrow, std::string(10, ' '));
    std::string ymd(10, '#');
    DATYMD(ymd);
    EXPECT_EQ(ymd, "20181031  ");
    std::string time(10, '#');
    TIMSTR(time);
    EXPECT_EQ(time, "09:05:07  ");
}

TEST_F(UtilityModule, UpperCaseAndTrimmedLength) {
    std::string text = "abc 12 \xE9z";
    UPCASE(text);
    EXPECT_EQ(text, "ABC 12 \xE9Z");
    // Trailing NULs are dropped along with trailing blanks, as in TXTLEN.
    EXPECT_EQ(LENTRM(std::string_view("AB\0\0 ", 5)), 2);
    EXPECT_EQ(LENTRM("   "), 0);
}

TEST_F(UtilityModule, IdentityIsAskedOnceAndKept) {
    std::string user(20, '#');
    USRNAM(user);
    EXPECT_EQ(user, "anna" + std::string(16, ' '));
    std::string installation(50, '#'), processor(25, '#'), os(25, '#');
    std::int32_t id = 0;
    bool upper = true;
    SYSIDS(installation, processor, os, id, upper);
    // With no installation name configured, the computer name still follows a separating blank,
    // hence the blank in front.
    EXPECT_EQ(installation, " hull-lab" + std::string(41, ' '));
    EXPECT_EQ(processor, "8664" + std::string(21, ' '));
    EXPECT_EQ(os, "Linux 6.1 [0]" + std::string(12, ' '));
    // The fallback is the date read as one number: 2018 * 10000 + 10 * 100 + 31.
    EXPECT_EQ(id, 20181031) << "no adapter number: the date of the first call";
    EXPECT_FALSE(upper);

    platform::SystemFacts other;
    other.user_name = "bert";
    other.computer_name = "other";
    other.computer_id = 1234;
    // These facts cover the fixture's own. If the module asked again, bert and 1234 would appear
    // below.
    platform::ScopedSystemFacts changed(other);
    USRNAM(user);
    SYSIDS(installation, processor, os, id, upper);
    EXPECT_EQ(user.substr(0, 4), "anna");
    EXPECT_EQ(installation.substr(0, 9), " hull-lab");
    EXPECT_EQ(id, 20181031);
}

TEST_F(UtilityModule, InstallationConfigurationNamesTheInstallation) {
    // The configuration is set before the first SYSIDS of the test, as the identity is kept once
    // it has been asked for.
    services::set_installation_values("NAME", {"TANK TEST BASIN"});
    services::set_installation_values("UPPERCASE", {"yes"});
    std::string installation(20, '#'), processor(4, '#'), os(5, '#');
    std::int32_t id = 0;
    bool upper = false;
    SYSIDS(installation, processor, os, id, upper);
    // The configured name is followed by a blank and the computer name, cut at the width: 15 + 1 +
    // 4 of the 8 letters of hull-lab fill the 20 columns.
    EXPECT_EQ(installation, "TANK TEST BASIN hull");
    EXPECT_EQ(os, "Linux");
    EXPECT_TRUE(upper);
    EXPECT_TRUE(services::installation_values("MSIZE").empty());
    // An empty list removes the values again.
    services::set_installation_values("NAME", {});
    EXPECT_TRUE(services::installation_values("NAME").empty());
}

TEST(NumericUtilities, PackingTextsIntoWords) {
    std::vector<std::int32_t> words(2, -1);
    TXTINT(words, "ABCD", 1);
    // The first character goes into the highest byte, so ABCD is 0x41424344 whatever the byte
    // order of the machine.
    EXPECT_EQ(words[0], 1094861636);
    // A count of 1 must leave the second word alone.
    EXPECT_EQ(words[1], -1);
    std::string two(2, '#');
    INTTXT(two, words, 1);
    EXPECT_EQ(two, "AB");
    TXTINT(words, "AB", 1);
    // Missing characters are packed as blanks, 0x20 each.
    EXPECT_EQ(words[0], 0x41422020);
    TXTINT(words, "ABCDEFG", 2);
    std::string seven(7, '#');
    // Five words are asked for but only two exist; seven characters need just those two.
    INTTXT(seven, words, 5);
    EXPECT_EQ(seven, "ABCDEFG");
    TXTINT(words, "\xC1XYZ", 1);
    // C1 without its top bit is 41, the letter A.
    EXPECT_EQ(words[0] >> 24, 0x41) << "low seven bits only";
    words = {7, 7};
    TXTINT(words, "ABCD", 0);
    EXPECT_EQ(words[0], 7);
}

TEST(NumericUtilities, SortWithCompanionTable) {
    struct Case {
        std::vector<std::int32_t> values, companion;
        std::int32_t order, carry;
        std::vector<std::int32_t> sorted, moved;
    };
    // Order 1 sorts upward and 0 downward; carry 1 moves the companion along and 0 leaves it. In
    // the first case 1, 2, 3 came from places 2, 3, 1, so the companion becomes 20, 30, 10.
    const Case cases[] = {
        {{3, 1, 2}, {10, 20, 30}, 1, 1, {1, 2, 3}, {20, 30, 10}},
        {{3, 1, 2}, {10, 20, 30}, 0, 1, {3, 2, 1}, {10, 30, 20}},
        {{3, 1, 2}, {10, 20, 30}, 1, 0, {1, 2, 3}, {10, 20, 30}},
        {{2, 1, 2, 1}, {1, 2, 3, 4}, 1, 1, {1, 1, 2, 2}, {2, 4, 1, 3}},  // equal values keep their order
        {{2, 1, 2, 1}, {1, 2, 3, 4}, 2, 3, {2, 2, 1, 1}, {1, 3, 2, 4}},  // bit 0 only
        {{5}, {1}, 1, 1, {5}, {1}},
    };
    for (const Case& c : cases) {
        std::vector<std::int32_t> v = c.values, w = c.companion;
        IVPAIR(v, w, static_cast<std::int32_t>(v.size()), c.order, c.carry);
        EXPECT_EQ(v, c.sorted);
        EXPECT_EQ(w, c.moved);
    }
}

TEST(NumericUtilities, IntegerIntoColumns) {
    std::string text(10, '.');
    // Five digits do not fit into three columns, so the field is starred.
    STARLN(text, 1, 3, 12345);
    EXPECT_EQ(text, "***.......");
    STARLN(text, 4, 8, -42);
    EXPECT_EQ(text, "***  -42..");
    // A last column before the first means no field, and the text stays.
    STARLN(text, 9, 8, 1);
    EXPECT_EQ(text, "***  -42..");
    std::string wide(120, '.');
    // A field of 100 columns or more is starred even when the number would fit.
    STARLN(wide, 1, 100, 1);
    EXPECT_EQ(wide.substr(0, 100), std::string(100, '*'));
}

// The characters a text would lose in the 7-bit packing of TXTINT, and what the
// packing makes of them: the UTF-8 characters of a company name, a byte that is no
// UTF-8 character, a character of three bytes; each once, in order. Each "kept" form
// is what TXTINT and INTTXT give back for the character's bytes.
TEST(SevenBitTexts, CharactersThePackingWouldChange) {
    // The first of each pair is the character as reported, with a byte that is not valid UTF-8
    // written as hex in angle brackets. The second is what remains without the top bits: C3 A5
    // becomes 43 25, "C%". Control codes are shown with a caret, so C3 86 becomes 43 06, "C^F".
    struct Case {
        std::string text;
        std::vector<std::pair<std::string, std::string>> unkept;
    };
    const Case cases[] = {
        {"Plate of 6 x 6 shells", {}},
        {"St\xC3\xA5lverk \xC3\x86r\xC3\xB8 M\xC3\xBCller \xC3\xB8",
         {{"\xC3\xA5", "C%"}, {"\xC3\x86", "C^F"}, {"\xC3\xB8", "C8"}, {"\xC3\xBC", "C<"}}},
        {"St\xE5l", {{"<E5>", "e"}}},
        {"50 \xE2\x82\xAC", {{"\xE2\x82\xAC", "b^B,"}}},
        {"\xFF", {{"<FF>", "^?"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<services::UnkeptCharacter> got = services::unkept_characters(c.text);
        // Stops here on a wrong count, since the loop below indexes both lists.
        ASSERT_EQ(got.size(), c.unkept.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].given, c.unkept[i].first);
            EXPECT_EQ(got[i].kept, c.unkept[i].second);
        }
    }
    // The kept forms are those of the packing itself.
    const std::string text = "\xC3\xA5\xE5\xC3\xB8";
    // Five bytes need two words, and the three unused places come back as blanks.
    std::vector<std::int32_t> words(2);
    TXTINT(words, text, 2);
    std::string back(8, ' ');
    INTTXT(back, words, 2);
    EXPECT_EQ(back.substr(0, 5), "C%eC8");
}

TEST(NumericUtilities, OneLiners) {
    // No character found gives -1, not 0; a NUL counts as blank.
    EXPECT_EQ(FSTNBL(std::string_view("  \0 ", 4)), -1);
    EXPECT_EQ(FSTNBL("  X"), 3);
    std::int32_t i = 5;
    CLRINT(i);
    EXPECT_EQ(i, 0);
    NOOP01();
    platform::SystemFacts facts;
    facts.processor_seconds = 12.345;
    platform::ScopedSystemFacts fixed(facts);
    std::int32_t t = 0;
    CPUSEC(t);
    // 12.345 seconds are 1234.5 hundredths, rounded down. The value passed in is subtracted, so 0
    // gives the full time and 1000 gives the 234 since then.
    EXPECT_EQ(t, 1234);
    t = 1000;
    CPUSEC(t);
    EXPECT_EQ(t, 234);
}

}  // namespace
