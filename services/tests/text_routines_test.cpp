// services/tests/text_routines_test.cpp
//
// The text-handling routines: lengths, case and justification, keyword search,
// items, assembling lines, numbers to text and text to numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/environment/system_services.hpp"
#include "services/utility/text_routines.hpp"

namespace {

// Checks the text routines by exact results on fixed inputs, mostly from tables of cases run
// through one loop. Output texts are often prefilled with '#', so a position that a routine fails
// to blank, or is expected to leave alone, shows up in the comparison. Status variables start at
// 9, a value no case expects, so a zero must have been stored by the call. Only the wildcard test
// depends on shared state: it binds a toolkit and must unbind it again.
TEST(TextRoutines, Lengths) {
    EXPECT_EQ(TXTLEN("      "), 0);
    EXPECT_EQ(TXTLEN(""), 0);
    // The length is given explicitly because a view made from the bare literal would end at the
    // first NUL. Trailing blanks and NULs do not count, which leaves 2 of the 5 characters.
    EXPECT_EQ(TXTLEN(std::string_view("AB \0\0", 5)), 2);
    // Leading and inner blanks count, trailing ones do not: " A B" gives 4.
    EXPECT_EQ(TXTLEN(" A B  "), 4);
    EXPECT_EQ(TXTFNB(std::string_view(" \0 X ", 5)), 4);
    // Positions are one-based, and a text with nothing but blanks answers one past its end: 4 + 1
    // = 5.
    EXPECT_EQ(TXTFNB("    "), 5);
}

// Options are expected to work in either case and as a single letter. Case changes touch ASCII
// letters only, so the byte E9 stays. Centering first drops the old margins: ABC in 10 columns
// leaves 7 spare, 3 before and 4 after. "Initial" turns SHIP HULL into Ship Hull but leaves Ship
// HULL, which already has small letters, as it is. An unknown option such as X changes nothing.
TEST(TextRoutines, AdjustTable) {
    struct Case {
        const char* text;
        const char* option;
        const char* expected;
    };
    const Case cases[] = {
        {"Ab1 z\xE9  ", "Upper", "AB1 Z\xE9  "},
        {"Ab1 Z   ", "U", "AB1 Z   "},
        {"AB1 Z   ", "lower", "ab1 z   "},
        {"  AB C  ", "Left", "AB C    "},
        {"  AB C  ", "Right", "    AB C"},
        {"ABC       ", "Center", "   ABC    "},
        {"  ABC     ", "CENTER", "   ABC    "},
        {"SHIP HULL ", "Initial", "Ship Hull "},
        {"Ship HULL ", "I", "Ship HULL "},
        {"ABC ", "L", "ABC "},
        {"ABC ", "X", "ABC "},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        TXTADJ(text, c.option);
        EXPECT_EQ(text, c.expected) << c.text << " / " << c.option;
    }
    // A text without any width must survive the centering arithmetic unchanged.
    std::string empty;
    TXTADJ(empty, "Center");
    EXPECT_TRUE(empty.empty());
}

// A positive result is the one-based index of the match, zero means no match, and a negative
// result is minus the number of matching items. Each part between hyphens may be shortened, so
// PA-S finds PAGE-SIZE. An item equal to the word wins over longer ones: PRINT among all five
// gives 3, but among the first two, where it only abbreviates, it gives -2.
TEST(TextRoutines, FindWordTable) {
    const std::vector<std::string> list = {"PRINT-DESTINATION   ", "PRINT-FORMFEED      ", "PRINT               ",
                                           "PAGE-SIZE           ", "LINE                "};
    struct Case {
        const char* word;
        std::int32_t n;
        std::int32_t expected;
    };
    // The count n limits the search and can change the answer. With n = 2, print-f finds item 2
    // alone; with n = 5 it also fits item 3, PRINT, which is used up before the hyphen, so the
    // result is -2.
    const Case cases[] = {
        {"PR-DE", 2, 1},           {"PRINT", 2, -2},        {"PRINT", 5, 3},   {"print-f", 2, 2}, {"print-f", 5, -2},
        {"P", 5, -4},              {"PA-S", 5, 4},          {"LINES", 5, 5},   {"PRINTER", 5, 3},
        {"X", 5, 0}, {"LINE-UP", 5, 5},               {"   ", 5, 0},           {"LINE", 0, 0},    {"P-D", 5, 1},
        {"PRINT-", 5, -3},         {"L", 5, 5},
    };
    // A word longer than an item matches it once the item is used up: keyword tables
    // may hold keywords cut to their significant length.
    for (const Case& c : cases) EXPECT_EQ(TXTFND(c.word, list, c.n), c.expected) << c.word << " " << c.n;
    // The list may hold views as well as strings. ALL also begins ALLOW, yet the exact item gives
    // 2, while AL abbreviates both and gives -2.
    const std::vector<std::string_view> views = {"ALLOW", "ALL"};
    EXPECT_EQ(TXTFND("ALL", views, 2), 2);
    EXPECT_EQ(TXTFND("AL", views, 2), -2);
}

// Runs of separators count as one and leading ones are skipped, so item 2 of "A,,B,C" is B and
// item 1 of ",A,B" is A. Asking for more items than the text has gives status -1 and a blank item.
TEST(TextRoutines, ItemsOfAText) {
    struct Case {
        const char* text;
        std::int32_t n;
        const char* separator;
        const char* item;
        std::int32_t status;
    };
    const Case cases[] = {
        {"ONE TWO   THREE", 3, " ", "THREE ", 0}, {"ONE TWO THREE", 4, " ", "      ", -1},
        {"A,,B,C", 2, ",", "B     ", 0},          {",A,B", 1, ",", "A     ", 0},
        {"KEY=VALUE", 2, "=", "VALUE ", 0},        {"A::B", 2, "::", "B     ", 0},
        {"   ", 1, " ", "      ", -1},
    };
    for (const Case& c : cases) {
        std::string item(6, '#');
        std::int32_t status = 9;
        TXTWRD(c.text, c.n, c.separator, item, status);
        EXPECT_EQ(item, c.item) << c.text << " " << c.n;
        EXPECT_EQ(status, c.status) << c.text << " " << c.n;
    }
}

TEST(TextRoutines, AssemblingLines) {
    std::string text = "AB        ";
    // The gap is counted from the last nonblank character: AB, two blanks, then CD.
    TXTPAD(text, 2, "CD");
    EXPECT_EQ(text, "AB  CD    ");
    // Six characters are used and three are skipped, so only column 10 is left and LONGER is cut
    // to its first letter.
    TXTPAD(text, 3, "LONGER");
    EXPECT_EQ(text, "AB  CD   L");
    TXTPAD(text, 0, "X");
    EXPECT_EQ(text, "AB  CD   L");

    std::string line = "AB        ";
    std::int32_t length = 0;
    // The result 6 is 2 + 1 + 3: the end of the line is found from its text, not from the length
    // passed in as 0, and the trailing blanks of the addition are dropped.
    TXTAPP(line, "Append", 1, "CDE  ", 10, length);
    EXPECT_EQ(line, "AB CDE    ");
    EXPECT_EQ(length, 6);
    // The new length would be 6 + 1 + 4 = 11, over the limit of 10. The line stays as it was, and
    // the length tells how much room was needed.
    TXTAPP(line, "Append", 1, "FGHI", 10, length);
    EXPECT_EQ(length, 11);
    EXPECT_EQ(line, "AB CDE    ");
    // The odd start value shows that an unknown option leaves the length alone.
    length = -5;
    TXTAPP(line, "Other", 1, "X", 10, length);
    EXPECT_EQ(length, -5);

    std::string row(12, '#');
    std::int32_t position = 0;
    // Position 0 starts a new row, so all the '#' are blanked. The position then moves by the gap
    // and the field width, not by the text's own length: 0 + 1 + 4 = 5.
    TXTCLR(row, position, 1, "A", 4);
    EXPECT_EQ(row, " A          ");
    EXPECT_EQ(position, 5);
    TXTCLR(row, position, 0, "BCD", 3);
    EXPECT_EQ(row, " A   BCD    ");
    EXPECT_EQ(position, 8);

    std::string jus = "N =       ";
    EXPECT_EQ(TXTJUS(jus, 1, -42), 3);
    EXPECT_EQ(jus, "N = -42   ");
    std::string full = "ABCDEFGH";
    // The result is the used length before the number is added. Here it is 8 with no room left, so
    // the text is kept; the 3 above is the length of "N =".
    EXPECT_EQ(TXTJUS(full, 0, 5), 8);
    EXPECT_EQ(full, "ABCDEFGH");
}

// Zeros go between sign and digits, and centering puts the odd blank on the right. Left, which an
// unknown option falls back to, writes just the digits and leaves the '#' after them; the other
// cases blank the rest of the text. A number too wide for its field becomes stars: 123456 in 3
// columns.
TEST(TextRoutines, IntegerToTextTable) {
    struct Case {
        std::int32_t value;
        const char* justification;
        std::int32_t width;
        const char* expected;
        std::int32_t length;
    };
    const Case cases[] = {
        {-42, "Z", 5, "-0042   ", 5}, {42, "Z", 5, "00042   ", 5}, {42, "R", 5, "   42   ", 5},
        {42, "C", 5, " 42     ", 5}, {-123, "L", 5, "-123####", 4}, {7, "x", 5, "7#######", 1},
        {123456, "R", 3, "***     ", 3},
    };
    for (const Case& c : cases) {
        std::string text(8, '#');
        std::int32_t length = 0;
        INTXT2(c.value, c.justification, text, c.width, length);
        EXPECT_EQ(text, c.expected) << c.value << c.justification;
        EXPECT_EQ(length, c.length) << c.value << c.justification;
    }
}

TEST(TextRoutines, PrettyRealTexts) {
    struct Case {
        double value;
        const char* expected;
    };
    // Six significant digits at most are shown, and trailing zeros go except one directly after
    // the point. 100000 uses all six before the point, so none follows it. Values below 0.1 or too
    // large for six digits take the exponent form, as 0.0123 does.
    const Case cases[] = {
        {1.5, "1.5"},         {2.0, "2.0"},       {0.0, "0.0"},          {100000.0, "100000."},
        {0.0123, "0.123E-01"}, {-1.5, "-1.5"},    {1234567.0, "0.123457E+07"}, {0.1, "0.1"},
        {123.456, "123.456"}, {-0.00025, "-0.25E-03"},
    };
    for (const Case& c : cases) {
        std::string text(30, '#');
        std::int32_t length = 0;
        REATXT(static_cast<float>(c.value), "Left", "Pretty", 0, text, 30, length);
        const std::string expected = std::string(c.expected) + std::string(30 - std::string(c.expected).size(), ' ');
        EXPECT_EQ(text, expected) << c.value;
        EXPECT_EQ(length, static_cast<std::int32_t>(std::string(c.expected).size())) << c.value;
    }
}

TEST(TextRoutines, PrettyDoubleTexts) {
    struct Case {
        double value;
        std::int32_t digits;
        const char* expected;
    };
    // With digits 0, up to eleven significant digits appear, against six for single precision.
    const Case cases[] = {
        {1.5, 0, "1.5"}, {1.0 / 3.0, 0, "0.33333333333"}, {2.0, 3, "2.0"}, {1e-20, 0, "0.1E-19"},
        {12345678901.0, 0, "12345678901."},
    };
    for (const Case& c : cases) {
        std::string text(30, ' ');
        std::int32_t length = 0;
        DBLTXT(c.value, "L", "Pretty", c.digits, text, 30, length);
        EXPECT_EQ(text.substr(0, static_cast<std::size_t>(length)), c.expected) << c.value;
    }
}

TEST(TextRoutines, RealPlacementAndFormats) {
    std::string text(12, '#');
    std::int32_t length = 0;
    // The length runs to the end of the field's text, leading blanks included, hence 8 and not 3.
    // Columns beyond the width are blanked.
    REATXT(1.5F, "Right", "Pretty", 0, text, 8, length);
    EXPECT_EQ(text, "     1.5    ");
    EXPECT_EQ(length, 8);
    REATXT(1.5F, "Center", "Pretty", 0, text, 8, length);
    EXPECT_EQ(text, "  1.5       ");
    // An explicit format keeps its trailing zeros; only the blanks in front of 3.250 are removed.
    REATXT(3.25F, "Left", "(F8.3)", 0, text, 12, length);
    EXPECT_EQ(text, "3.250       ");
    EXPECT_EQ(length, 5);
    REATXT(3.25F, "Left", "(F2.1)", 0, text, 6, length);  // does not fit: stars
    EXPECT_EQ(text, "******      ");
    EXPECT_EQ(length, 6);
    REATXT(3.25F, "Left", "(Q9)", 0, text, 4, length);  // bad format: stars
    EXPECT_EQ(text.substr(0, 4), "****");
    std::string small(6, ' ');
    // Even one digit needs eight columns: sign, "0.", the digit and "E-01".
    REATXT(-0.0123F, "Left", "Pretty", 0, small, 6, length);  // no room for any digit
    EXPECT_EQ(small, "******");
    std::string narrow(8, ' ');
    // Three digits would need nine columns, so one digit is given up to fit into eight.
    REATXT(0.0123F, "Left", "Pretty", 0, narrow, 8, length);  // digits lowered to the room
    EXPECT_EQ(narrow, "0.12E-01");
}

TEST(TextRoutines, TextToNumbers) {
    std::int32_t status = 9;
    EXPECT_FLOAT_EQ(TXTREA("2", status), 2.0F);
    EXPECT_EQ(status, 0);
    EXPECT_FLOAT_EQ(TXTREA("  1.5E3  ", status), 1500.0F);
    EXPECT_EQ(status, 0);
    // Status -3 marks a text with no number in it, while a malformed number gives a positive
    // status; the value is 0 in both cases.
    EXPECT_FLOAT_EQ(TXTREA("ABC", status), 0.0F);
    EXPECT_EQ(status, -3);
    EXPECT_FLOAT_EQ(TXTREA("1.2.3", status), 0.0F);
    EXPECT_GT(status, 0);
    EXPECT_DOUBLE_EQ(DTXREA("0.1d0", status), 0.1);
    EXPECT_EQ(status, 0);

    struct Case {
        const char* text;
        std::int32_t value;
        std::int32_t status;
    };
    // Fractions are cut toward zero with status -2, so -3.7 gives -3. Values out of range are held
    // at the limit with status -1, and the lower limit is -2147483647, one above the smallest
    // 32-bit integer.
    const Case cases[] = {
        {"3.7", 3, -2},        {"-3.7", -3, -2},  {"42", 42, 0},     {"1E10", 2147483647, -1},
        {"-1E10", -2147483647, -1}, {"none", 0, -3}, {"12", 12, 0}, {"2147483647", 2147483647, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TXTINN(c.text, status), c.value) << c.text;
        EXPECT_EQ(status, c.status) << c.text;
    }
    EXPECT_EQ(TXTINN("1X2", status), 0);
    EXPECT_GT(status, 0);
}

TEST(TextRoutines, WildcardSubstringUsesTheToolkitMatch) {
    // This must run before the binding below, since it expects false when there is no matcher to
    // ask.
    EXPECT_FALSE(TXTSUB("SNCURVE", 7, "S*", 2)) << "no toolkit bound";
    services::ToolkitServices toolkit;
    std::string seen_text, seen_pattern;
    toolkit.str_match = [&](std::string_view text, std::string_view pattern, std::int32_t mode) {
        seen_text = text;
        seen_pattern = pattern;
        return mode == 1 && pattern == "S*" ? 1 : 0;
    };
    services::bind_toolkit_services(toolkit);
    EXPECT_TRUE(TXTSUB("SNCURVE  ", 9, "S*   ", 5));
    EXPECT_EQ(seen_text, "SNCURVE");
    EXPECT_EQ(seen_pattern, "S*");
    // A negative pattern length gives false even with a toolkit bound.
    EXPECT_FALSE(TXTSUB("SNCURVE", 7, "S*", -1));
    // The matcher refers to locals of this test, so it must not stay bound after they are gone.
    services::unbind_toolkit_services();
}

}  // namespace
