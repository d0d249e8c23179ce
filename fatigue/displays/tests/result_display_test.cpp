// fatigue/displays/tests/result_display_test.cpp
//
// The label texts, the range and the element colours of the fatigue result display,
// its result parameters and the title lines of its monitor box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fatigue/displays/display_command.hpp"
#include "fatigue/displays/result_display.hpp"

namespace {

using fatigue_displays::ResultChoice;

// The cases between 1 and 1000 keep three significant digits by moving the decimal point: 1.25,
// 12.5, 125. with its point kept. 9.994 and 99.94 lie just below the values that would round up to
// 10.00 and 100.0.
TEST(ResultDisplay, ValueLabelsTakeTheFormatOfTheirMagnitude) {
    struct Case {
        float v;
        const char* label;
    };
    const Case cases[] = {
        {1.25f, "1.25"}, {9.994f, "9.99"}, {12.5f, "12.5"}, {99.94f, "99.9"}, {125.0f, "125."},
        // Values at 1 and below, and from 1000 on, in the compact form of 2 digits.
        {0.35f, "0.35"}, {1.0f, "1.0"},  {1000.0f, "0.1E+04"},
    };
    for (const Case& c : cases) EXPECT_EQ(fatigue_displays::value_label(c.v), c.label) << c.v;
}

TEST(ResultDisplay, RangesIncludeTheirLimitsAndColourTheElement) {
    ResultChoice between;
    between.range = "BETWEEN";
    between.lower = 0.5f;
    between.upper = 0.8f;
    ResultChoice above;
    above.range = "ABOVE";
    above.lower = 0.8f;
    // BELOW takes its single limit from lower, as ABOVE does, and upper stays unset: 0.5 is
    // YELLOW, 0.51 is GREEN.
    ResultChoice below;
    below.range = "BELOW";
    below.lower = 0.5f;
    struct Case {
        const ResultChoice* choice;
        float v;
        bool failed;
        const char* colour;
    };
    // A failed element is RED whatever the range says: 0.6 lies inside 0.5 to 0.8, 0.1 lies
    // outside ABOVE 0.8, and both turn RED. The limits and the boundary cases are the same float
    // literals, so equality at a limit is exact.
    const Case cases[] = {
        {&between, 0.5f, false, "YELLOW"}, {&between, 0.8f, false, "YELLOW"}, {&between, 0.49f, false, "GREEN"},
        {&between, 0.81f, false, "GREEN"}, {&between, 0.6f, true, "RED"},     {&above, 0.8f, false, "YELLOW"},
        {&above, 0.79f, false, "GREEN"},   {&below, 0.5f, false, "YELLOW"},   {&below, 0.51f, false, "GREEN"},
        {&above, 0.1f, true, "RED"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fatigue_displays::result_colour(*c.choice, c.failed, c.v), c.colour)
            << c.choice->range << " " << c.v;
}

}  // namespace

namespace {

TEST(ResultDisplay, ParametersMapToTheirShortNamesAndColumns) {
    struct Case {
        const char* text;
        const char* short_name;
        std::int32_t code;
        bool known;
    };
    // Two texts share the short name Usage and code 1. The last row is an unknown text: the
    // function returns false but still fills its outputs with USFmax and 0.
    const Case cases[] = {
        {"Max Usage Factor", "USFmax", 0, true},       {"Accumulated Damage", "Usage", 1, true},
        {"Usage Factor", "Usage", 1, true},            {"Fatigue Life", "Life", 2, true},
        {"Cycles", "Cycles", 17, true},                {"Weibull Scale q", "WeibScA", 12, true},
        {"Weibull Shape h", "WeibShB", 13, true},      {"Weibull N", "WeibullN", 14, true},
        {"Thickness Correction", "ThiCor", 15, true},  {"Axial Stress K-factor", "Axial-K", 6, true},
        {"Bending Stress K-factor", "Bending-K", 7, true}, {"Shear Stress K-factor", "Shear-K", 8, true},
        {"Hot Spot Stress", "USFmax", 0, false},
    };
    for (const Case& c : cases) {
        std::string name;
        // -1 is none of the expected codes, so a 0 in the comparison proves that the function
        // wrote it.
        std::int32_t code = -1;
        EXPECT_EQ(fatigue_displays::result_parameter(c.text, name, code), c.known) << c.text;
        EXPECT_EQ(name, c.short_name) << c.text;
        EXPECT_EQ(code, c.code) << c.text;
    }
}

TEST(ResultDisplay, TitleLinesShowTheRangeAndItsLimits) {
    ResultChoice between;
    between.range = "BETWEEN";
    between.lower = 0.5f;
    between.upper = 0.8f;
    // The leading blanks of the run name are dropped. BETWEEN gives two limit lines, Above from
    // lower and Below from upper.
    EXPECT_EQ(fatigue_displays::result_titles("      R1", "Usage", "Between", between),
              (std::vector<std::string>{"Run      : R1", "Parameter: Usage", "Range    : Between", "Above    : 0.5",
                                        "Below    : 0.8"}));
    // The range keeps its default here; the Range line shows the text passed as the third
    // argument, and the single limit comes from lower.
    ResultChoice above;
    above.lower = 0.75f;
    // A run name with the text generator's control character draws as typed.
    EXPECT_EQ(fatigue_displays::result_titles("    A@B", "USFmax", "Above", above),
              (std::vector<std::string>{"Run      : A@@B", "Parameter: USFmax", "Range    : Above",
                                        "Limit    : 0.75"}));
}

}  // namespace
