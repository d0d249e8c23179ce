// response/stores/tests/command_callbacks_test.cpp
//
// The conventions of the response callbacks (action groups, firing points, the
// refusal of an action that no branch serves) and the Froude-number list PCLSTF.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "response/stores/command_callbacks.hpp"
#include "response/stores/tests/stores_fixture.hpp"
#include "response/stores/transfer_functions.hpp"

namespace {

using stores_test::lines3;

// Checks that PCLSTF collects the Froude numbers of stored response variables into FroudeList, and
// that action codes are split and compared as the callbacks expect. The fixture's helpers form the
// path of a case: variable stores entries, fill runs the callback, and list reads back what it
// wrote.
class FroudeList : public stores_test::StoresTest {
protected:
    // The assertions here end only this helper when they fail; the calling test goes on.
    void variable(const std::string& name, const std::vector<float>& froudes) {
        std::string type = "RIGID-MOTION    ", text = lines3(name);
        std::int32_t cpx = 1, st = 0;
        float depth = 0;
        RSTRCA("PUT", name, type, text, cpx, depth, st);
        ASSERT_EQ(st, 0);
        for (const float fr : froudes) {
            const std::vector<float> v{0.5f};
            std::int32_t n = 1;
            // Direction and values are the same for each entry, so the Froude number alone tells
            // them apart.
            RSTRDS(name, 0.0f, fr, n, v, v, v, st);
            ASSERT_EQ(st, 0);
        }
    }
    std::int32_t fill(std::string_view action) {
        std::int32_t st = 0;
        PCLSTF(action, st);
        return st;
    }
    std::vector<float> list() {
        std::vector<float> v(100);
        std::int32_t n = 0, st = 0;
        XSGRVC("FroudeList", v, 100, n, st);
        // A failed fetch reads as an empty list.
        v.resize(st == 0 ? static_cast<std::size_t>(n) : 0);
        return v;
    }
};

TEST_F(FroudeList, DistinctFroudeNumbersAscendingAndAStillBodyAddsNothing) {
    struct Case {
        std::vector<std::pair<std::string, std::vector<float>>> variables;
        std::vector<float> expected;
    };
    // A single 0 yields no list, but 0 stays when 0.15 is there too. 0.1 and 0.1003 differ by
    // 0.0003, within the default tolerance of 0.0005, and give one number.
    const Case cases[] = {
        {{}, {}},
        {{{"HEAVE", {0.2f, 0.1f}}, {"PITCH", {0.2f}}}, {0.1f, 0.2f}},
        {{{"HEAVE", {0.0f}}}, {}},
        {{{"HEAVE", {0.0f, 0.15f}}}, {0.0f, 0.15f}},
        {{{"HEAVE", {0.1f}}, {"PITCH", {0.1003f}}}, {0.1f}},
    };
    std::int32_t directory = 2;
    for (const Case& c : cases) {
        // Each case in a data set of its own.
        body_directory(++directory);
        for (const auto& [name, froudes] : c.variables) variable(name, froudes);
        shown_.clear();
        EXPECT_EQ(fill("Froude+Fil"), 0);
        EXPECT_EQ(list(), c.expected) << directory;
        EXPECT_TRUE(shown_.empty());
        // The callback must leave the current directory as it found it.
        EXPECT_EQ(current(), directory);
    }
}

TEST_F(FroudeList, AnotherActionIsIllegalEvenInAnotherCase) {
    // The second action differs from the accepted one only in case, the third only by an added
    // group; both are refused.
    for (const char* action : {"Froude+Acc", "froude+fil", "Froude+Fil+Upd"}) {
        shown_.clear();
        EXPECT_EQ(fill(action), 1) << action;
        EXPECT_TRUE(shown_line("Callback to S/R PCLSTF is illegal. Action code:")) << action;
        EXPECT_TRUE(shown_line(action)) << action;
    }
}

TEST(CallbackConventions, GroupsArePositionalAndEndingsCaseBlind) {
    EXPECT_EQ(response::action_group("Cre+RVa+Nam+Acc", 1), "Cre");
    // Positions count from 1: the first two groups and their plus signs take 8 characters, so the
    // third group starts at 9.
    EXPECT_EQ(response::action_group("Cre+RVa+Nam+Acc", 9), "Nam");
    // A position beyond the end gives three blanks, not an empty text.
    EXPECT_EQ(response::action_group("Cre+RVa", 9), "   ");
    struct Case {
        const char* action;
        const char* point;
        bool fires;
    };
    // The ending is compared without regard to case or trailing blanks, and an action shorter than
    // the point does not fire.
    for (const Case& c : {Case{"Del+RVa+Upd", "Upd", true}, Case{"Del+RVa+upd  ", "UPD", true},
                          Case{"Del+RVa+Fil", "Acc", false}, Case{"Up", "Upd", false}, Case{"Upd", "upd", true}})
        EXPECT_EQ(response::fires(c.action, c.point), c.fires) << c.action << " " << c.point;
}

}  // namespace
