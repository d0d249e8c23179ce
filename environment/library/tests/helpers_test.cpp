// environment/library/tests/helpers_test.cpp
//
// Text and number helpers of the environment module and the thickness correction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "environment/library/tests/env_test_support.hpp"
#include "environment/library/text_helpers.hpp"
#include "environment/library/thickness_correction.hpp"

namespace {

// The name is a three-character prefix followed by the number right-justified in five columns, so
// 12 gives "IRS   12" with three blanks between.
TEST(ResponseNames, PrefixAndNumber) {
    std::string name(8, ' ');
    std::int32_t ierr = 5;
    RGENAM(5, 12, name, ierr);
    EXPECT_EQ(name, "IRS   12");
    EXPECT_EQ(ierr, 0);
    // 100000 needs six digits and does not fit the five columns, and 0 is refused as well; both
    // fill the number field with asterisks and return -1, but the prefix is still written.
    for (std::int32_t bad : {100000, 0}) {
        RGENAM(5, bad, name, ierr);
        EXPECT_EQ(name, "IRS*****");
        EXPECT_EQ(ierr, -1);
    }
    // With code 0 the first three characters already in the name act as the prefix; here they are
    // "AB" and a blank. Code 9 further down leaves the name untouched.
    std::string own = "AB      ";
    RGENAM(0, 7, own, ierr);
    EXPECT_EQ(own, "AB     7");
    std::string keep = "XYZ00001";
    RGENAM(9, 3, keep, ierr);
    EXPECT_EQ(keep, "XYZ00001");
    std::int32_t num = 0;
    QVNAFP("IRC00012", num, ierr);
    EXPECT_EQ(num, 12);
    EXPECT_EQ(ierr, 0);
    QVNAFP("IRCABC", num, ierr);
    EXPECT_EQ(ierr, -1);
}

// The result is a position counted from 1, or -1 when nothing matches. For 2.04 with tolerance
// 0.05 the answer is 2, not 3: 2.0 is 0.04 away and comes first, although 2.05 is closer.
TEST(ToleranceSearch, FirstWithinTolerance) {
    const std::vector<float> a = {1.0f, 2.0f, 2.05f};
    EXPECT_EQ(QVFTOL(2.0f, a, 3, 0.0f), 2);
    EXPECT_EQ(QVFTOL(2.04f, a, 3, 0.0f), -1);
    EXPECT_EQ(QVFTOL(2.04f, a, 3, 0.05f), 2);
    EXPECT_EQ(QVFTOL(2.0f, a, 0, 1.0f), -1);
}

// Mode 2 sorts descending and mode 1 ascending, and idx receives the original positions counted
// from 1. Equal values come out in reverse input order when descending (3 before 2), but in input
// order when ascending (2 before 3).
TEST(PermutationSort, TiesInBothDirections) {
    std::vector<float> a = {1, 2, 2};
    std::vector<std::int32_t> idx(3);
    QVSRTP(2, 3, a, idx);
    EXPECT_EQ(a, (std::vector<float>{2, 2, 1}));
    EXPECT_EQ(idx, (std::vector<std::int32_t>{3, 2, 1}));
    a = {2, 1, 1};
    QVSRTP(1, 3, a, idx);
    EXPECT_EQ(a, (std::vector<float>{1, 1, 2}));
    EXPECT_EQ(idx, (std::vector<std::int32_t>{2, 3, 1}));
}

TEST(TextAdjust, LeftAdjustJoinAndRightJustify) {
    std::string t = "   abc  ";
    QVLADJ(t);
    EXPECT_EQ(t, "abc     ");
    std::string blank(6, ' ');
    QVLADJ(blank);
    EXPECT_EQ(blank, "      ");
    std::string long_text = "  " + std::string(200, 'x') + "   ";
    QVLADJ(long_text);
    // The string keeps its 205 characters, but nothing except blanks remains beyond the first 132.
    EXPECT_EQ(long_text.find_last_not_of(' '), 131u);
    EXPECT_EQ(long_text.size(), 205u);
    std::string buf(40, '?');
    QVJNVL("SIDE A", 0.5f, buf);
    EXPECT_EQ(buf.substr(0, 14), "SIDE-A-0.5000 ");
    // Six characters hold only the text, so the value is dropped.
    std::string same(6, '?');
    QVJNVL("SIDE A", 0.5f, same);
    EXPECT_EQ(same, "SIDE-A");
    std::string r(8, 'z');
    QVRADJ(42, r, 5);
    EXPECT_EQ(r, "   42   ");
}

class Thickness : public env_test::MessagesTest {};

TEST_F(Thickness, CorrectionFactors) {
    // For a thickness above the second entry the factor is (t / thi[0]) to the power thi[2]: (0.04
    // / 0.025)^0.25 = 1.1247. A smaller t is first raised to thi[1], so the third case gives
    // (0.025 / 0.032)^0.2 = 0.9518, a factor below 1.
    struct Case {
        std::array<float, 3> thi;
        float t, factor;
        std::int32_t warn;
    } cases[] = {
        {{0.025f, 0.025f, 0.25f}, 0.04f, 1.1247f, 0},
        {{0.025f, 0.025f, 0.25f}, 0.016f, 1.0f, 0},
        {{0.032f, 0.025f, 0.2f}, 0.016f, 0.9518f, 0},
        {{0.0f, 0.0f, 0.0f}, 0.05f, 1.0f, 0},
        {{0.0f, 0.0f, 0.0f}, 0.0f, 1.0f, 0},
        {{0.025f, 0.025f, 0.25f}, 0.0f, 1.0f, 1},
    };
    for (const auto& c : cases) {
        float f = 0;
        std::int32_t warn = -1;
        QVTHCF(c.thi, c.t, f, warn);
        EXPECT_NEAR(f, c.factor, 1e-4);
        EXPECT_EQ(warn, c.warn);
    }
    // Only the last case reports: it has correction parameters but zero thickness. Zero thickness
    // with all parameters zero stays silent.
    EXPECT_EQ(shown_count(), 1u);
    EXPECT_TRUE(shown_text("SN curve with thickness correction, but no nominal thickness"));
}

}  // namespace
