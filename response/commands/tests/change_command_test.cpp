// response/commands/tests/change_command_test.cpp
//
// CHANGE of response variables, body matrices and specific points through PCCHAF:
// mirroring onto the other side (SWAY at 30 degrees onto 330 with its values negated,
// HEAVE copied, 0 and 180 left alone, the sectional loads by their last digit, an
// existing mirrored direction replaced); the values of one direction shown and
// changed, sorted by frequency, an empty table refused; one element of the body-mass
// matrix; a specific point that does not exist refused; the illegal action.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "response/commands/change_command.hpp"
#include "response/commands/tests/commands_fixture.hpp"
#include "response/stores/result_stores.hpp"

namespace {

using commands_test::CommandsTest;

class ChangeCommand : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        response::reset_change_command();
    }
    static std::int32_t call(std::string_view action) {
        std::int32_t st = -9;
        PCCHAF(action, st);
        return st;
    }
    static std::vector<float> values(const std::string& name, float direction, float froude, bool imaginary = false) {
        std::vector<float> f(201), re(201), im(201);
        std::int32_t n = 0, st = 0;
        RSTRDF(name, direction, froude, n, f, re, im, st);
        if (st != 0) return {};
        const std::vector<float>& v = imaginary ? im : re;
        return std::vector<float>(v.begin(), v.begin() + n);
    }
};

TEST_F(ChangeCommand, MirroringTakesTheSymmetryOfEachVariable) {
    const std::vector<float> f = {0.3f, 0.6f};
    for (const float d : {0.0f, 30.0f, 180.0f}) {
        for (const char* name : {"SWAY", "HEAVE", "SECL13", "SECL14", "SECT1"})
            variable(name, "RIGID-MOTION", d, 0.0f, f, {1.0f + d, 2.0f}, {3.0f, -4.0f});
    }
    texts("Names", {"SWAY", "HEAVE", "SECL13", "SECL14", "SECT1"});
    text("Type", "Mirror");
    ASSERT_EQ(call("Cha+RVa+Acc"), 0);
    EXPECT_EQ(values("SWAY", 330.0f, 0.0f), (std::vector<float>{-31.0f, -2.0f}));
    EXPECT_EQ(values("SWAY", 330.0f, 0.0f, true), (std::vector<float>{-3.0f, 4.0f}));
    EXPECT_EQ(values("HEAVE", 330.0f, 0.0f), (std::vector<float>{31.0f, 2.0f}));
    EXPECT_EQ(values("SECL13", 330.0f, 0.0f), (std::vector<float>{31.0f, 2.0f}));
    EXPECT_EQ(values("SECL14", 330.0f, 0.0f), (std::vector<float>{-31.0f, -2.0f}));
    EXPECT_TRUE(values("SECT1", 330.0f, 0.0f).empty());
    // 0 and 180 are not mirrored: no direction 360 and nothing onto 180.
    EXPECT_TRUE(values("SWAY", 360.0f, 0.0f).empty());
    EXPECT_EQ(values("SWAY", 180.0f, 0.0f), (std::vector<float>{181.0f, 2.0f}));
    EXPECT_TRUE(shown_line("Response variable SWAY for Froude number: 0.000 and direction:  30.00 is"));
    EXPECT_TRUE(shown_line("mirrored onto direction 330.00"));
    // The mirrored direction is a wave direction of the model now.
    std::array<char, 72> text72{};
    std::array<char, 8> statistics{};
    float probability = 1.0f;
    std::int32_t st = -1;
    RSFWDA("GET", 330.0f, text72, probability, statistics, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(std::string(statistics.data(), 4), "NONE");
    // Mirroring again replaces the values of the mirrored directions (330 is mirrored
    // onto 30 first, the last direction of the list first) instead of adding any.
    ASSERT_EQ(call("Cha+RVa+Acc"), 0);
    std::vector<float> negated = values("SWAY", 30.0f, 0.0f);
    for (float& v : negated) v = -v;
    EXPECT_EQ(values("SWAY", 330.0f, 0.0f), negated);
    std::vector<float> dirs(360), froudes(10);
    std::int32_t nd = 0, nf = 0;
    RSTRIX("SWAY", nd, dirs, nf, froudes, st);
    EXPECT_EQ(nd, 4);
}

TEST_F(ChangeCommand, TheValuesOfOneDirectionAreShownAndChangedSorted) {
    const std::vector<float> f = {0.3f, 0.6f};
    variable("HEAVE", "RIGID-MOTION", 90.0f, 0.0f, f, {1, 2}, {3, 4});
    variable("HEAVE", "RIGID-MOTION", 0.0f, 0.0f, f, {5, 6}, {7, 8});
    ASSERT_EQ(call("Cha+RVa+Upd"), 0);
    EXPECT_EQ(get_text("Name", 8), "HEAVE");
    EXPECT_EQ(get_text("Descr"), "Variable HEAVE");
    EXPECT_EQ(get_reals("RPart"), (std::vector<float>{1, 2}));
    ASSERT_EQ(call("Cha+RVa+Dir+Fil"), 0);
    EXPECT_EQ(get_reals("WavDir"), (std::vector<float>{90, 0}));
    real("WavDir", 0.0f);
    ASSERT_EQ(call("Cha+RVa+Dir+Upd"), 0);
    EXPECT_EQ(get_reals("IPart"), (std::vector<float>{7, 8}));
    // Accepted in any frequency order: stored sorted, the description replaced.
    text("Type", "Values");
    text("Name", "HEAVE");
    text("Descr", "Heave changed");
    reals("Freq", {0.9f, 0.1f, 0.5f});
    reals("RPart", {9, 1, 5});
    reals("IPart", {0, 0, 0});
    ASSERT_EQ(call("Cha+RVa+Acc"), 0);
    EXPECT_EQ(values("HEAVE", 0.0f, 0.0f), (std::vector<float>{1, 5, 9}));
    EXPECT_EQ(values("HEAVE", 90.0f, 0.0f), (std::vector<float>{1, 2}));
    std::string type(16, ' '), text3(3 * 72, ' ');
    std::int32_t cpx = 0, st = 0;
    float depth = 0;
    RSTRCA("GET", "HEAVE", type, text3, cpx, depth, st);
    EXPECT_EQ(trimmed(text3.substr(0, 72)), "Heave changed");
    // All values removed: refused, nothing stored.
    reals("Freq", {});
    reals("RPart", {});
    reals("IPart", {});
    text("Descr", "Emptied");
    EXPECT_EQ(call("Cha+RVa+Acc"), 1);
    EXPECT_TRUE(shown_line("All values of the response variable removed"));
    RSTRCA("GET", "HEAVE", type, text3, cpx, depth, st);
    EXPECT_EQ(trimmed(text3.substr(0, 72)), "Heave changed");
    EXPECT_EQ(values("HEAVE", 0.0f, 0.0f), (std::vector<float>{1, 5, 9}));
}

// A value added at a frequency the direction holds already (INCLUDE of a row the
// dialog shows) would give the frequency twice: refused, naming it, nothing changed.
TEST_F(ChangeCommand, AFrequencyGivenTwiceChangesNothing) {
    variable("HEAVE", "RIGID-MOTION", 90.0f, 0.0f, {0.3f, 0.6f}, {1, 2}, {3, 4});
    text("Type", "Values");
    text("Name", "HEAVE");
    text("Descr", "Heave changed");
    real("WavDir", 90.0f);
    reals("Freq", {0.3f, 0.6f, 0.3f});
    reals("RPart", {1, 2, 9});
    reals("IPart", {3, 4, 0});
    EXPECT_EQ(call("Cha+RVa+Acc"), 1);
    EXPECT_TRUE(shown_line("Frequency 0.300 is given twice for the wave direction 90.00;"));
    EXPECT_TRUE(shown_line("The response variable is not changed."));
    EXPECT_EQ(values("HEAVE", 90.0f, 0.0f), (std::vector<float>{1, 2}));
    std::string type(16, ' '), text3(3 * 72, ' ');
    std::int32_t cpx = 0, st = 0;
    float depth = 0;
    RSTRCA("GET", "HEAVE", type, text3, cpx, depth, st);
    EXPECT_EQ(trimmed(text3.substr(0, 72)), "Variable HEAVE");
}

TEST_F(ChangeCommand, AnElementOfTheBodyMassMatrix) {
    std::string lines(2 * 72, ' ');
    std::array<float, 8> par{};
    std::int32_t npar = 0, st = 0;
    RSMACA("PUT", "", response::kBodyMass, lines, par, npar, st);
    std::array<float, 36> m{};
    for (std::size_t e = 0; e < 36; ++e) m[e] = float(e);
    RSMADS("", response::kBodyMass, 0.0f, 6, 6, m, st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(call("Cha+Mat+Upd"), 0);
    EXPECT_EQ(get_text("MatTyp"), "Body Matrix");
    integer("BElem", 23);
    ASSERT_EQ(call("Cha+Mat+BEl+Upd"), 0);
    EXPECT_EQ(get_real("BVal"), m[1 + 6 * 2]);
    text("MatTyp", "Body Matrix");
    real("BVal", 5.0f);
    ASSERT_EQ(call("Cha+Mat+Acc"), 0);
    std::int32_t rows = 6, cols = 6;
    std::array<float, 36> changed{};
    RSMADF("", response::kBodyMass, 0.0f, rows, cols, changed, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(changed[1 + 6 * 2], 5.0f);  // row 2, column 3
    EXPECT_EQ(changed[2 + 6 * 1], m[2 + 6 * 1]);  // row 3, column 2 unchanged
    // A code outside 11 .. 66 and a missing restoring matrix are refused.
    integer("BElem", 17);
    EXPECT_EQ(call("Cha+Mat+Acc"), 1);
    text("MatTyp", "Restoring");
    integer("RElem", 11);
    real("RVal", 1.0f);
    EXPECT_EQ(call("Cha+Mat+Acc"), 1);
}

TEST_F(ChangeCommand, SpecificPointsAreChangedOnlyWhenTheyExist) {
    EXPECT_EQ(call("Cha+SPP+Upd"), 1);
    EXPECT_TRUE(shown_line("No specific points exist"));
    go(1);
    ASSERT_TRUE(response::store_point("SPP", "BOW", "The bow", std::array<float, 3>{50, 0, 2}));
    go(2);
    text("Name", "BOW");
    ASSERT_EQ(call("Cha+SPP+Nam+Upd"), 0);
    EXPECT_EQ(get_text("Descr"), "The bow");
    EXPECT_EQ(get_real("XCoor"), 50.0f);
    text("Descr", "Bow moved");
    real("XCoor", 55.0f);
    real("YCoor", 1.0f);
    real("ZCoor", 3.0f);
    ASSERT_EQ(call("Cha+SPP+Acc"), 0);
    go(1);
    std::array<char, 72> t{};
    std::array<float, 3> xyz{};
    std::int32_t st = 0;
    RSSPPF("BOW", t, xyz, st);
    EXPECT_EQ(xyz, (std::array<float, 3>{55, 1, 3}));
    go(2);
    shown_.clear();
    text("Name", "STERN");
    EXPECT_EQ(call("Cha+SPP+Acc"), 1);
    EXPECT_TRUE(shown_line("Specific point named STERN    does not exist"));
    EXPECT_EQ(current(), 2);
}

TEST_F(ChangeCommand, NamesOfNoVariableAndIllegalActionsAreRefused) {
    EXPECT_EQ(call("Cha+RVa+Upd"), 1);
    EXPECT_TRUE(shown_line("No response variables exist"));
    EXPECT_TRUE(shown_line("The CHANGE command is terminated"));
    EXPECT_EQ(call("Cha+RVa+Nam+Fil"), 1);
    shown_.clear();
    EXPECT_EQ(call("Cha+RVa+Xyz"), 1);
    EXPECT_TRUE(shown_line("Callback to S/R PCCHAF is illegal. Action code:"));
    EXPECT_EQ(current(), 2);
}

}  // namespace
