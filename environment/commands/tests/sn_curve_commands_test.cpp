// environment/commands/tests/sn_curve_commands_test.cpp
//
// CREATE and CHANGE SN-CURVE: the derived parameters of the three forms checked by
// independent arithmetic, the consistency checks, the refusals and the fill.
#include <gtest/gtest.h>

#include <cmath>

#include "environment/commands/tests/env_commands_fixture.hpp"

namespace {

using envcmd_test::EnvironmentCommands;

// Types one curve into the dialog as a user would, runs the command through QVCCRE and reads the
// stored SNC record back, so the tests compare stored words and not dialog values.
class SnCurves : public EnvironmentCommands {
protected:
    // Filled by position, so the member order is part of each test: {"User", 3, 100, 7} is M0 3,
    // S0 100 and logN0 7 with the default tail. The member first is S0, logA0 or log K0 according
    // to kind.
    struct Curve {
        std::string kind;  // "User", "LogA", "Stochastic"
        float m0, first, logn0;
        std::string second = "Default tail", third = "Aligned with second";
        float m1 = 0, logn1 = 0, m2 = 0, sd = 0;
    };
    // Each form has its own dialog items, told apart by the prefix A, S or none; typing under the
    // wrong prefix would leave the command reading old values. Returns the status of the call, 0
    // when accepted.
    std::int32_t create(const std::string& name, const Curve& c, const std::string& action = "Cre+SNC+Acc") {
        const std::string p = c.kind == "LogA" ? "A" : c.kind == "Stochastic" ? "S" : "";
        text("Name", name);
        alt("Curvtype", c.kind);
        text(c.kind == "User" ? "Descr" : c.kind == "LogA" ? "ADescr" : "SDescr", "Curve " + name);
        alt(p + "Dir2segm", c.second);
        alt(p + "Dir3segm", c.third);
        real(p + "M0", c.m0);
        real(c.kind == "LogA" ? "AlogA0" : c.kind == "Stochastic" ? "SlogK0" : "S0", c.first);
        real(p + "logN0", c.logn0);
        real(p + "M1", c.m1);
        // A horizontal third segment takes logN1 from an item of its own, logN1h.
        real(p + (c.third == "Horisontal tail" ? "logN1h" : "logN1"), c.logn1);
        real(p + "M2", c.m2);
        if (c.kind == "Stochastic") real("SSdlK0", c.sd);
        return call(QVCCRE, action);
    }
    // Indices are from 0: 1 is S0, 3 logA0, 4 M1, 5 S1, 6 logN1, 7 logA1, 8 M2 and 9 logA2.
    std::vector<float> par(const std::string& name) { return array_of("SNC.PAR", find("SNC.NAM", name, 16), 10); }
};

TEST_F(SnCurves, DerivedParametersOfTheThreeForms) {
    ASSERT_EQ(create("USER1", {"User", 3, 100, 7}), 0);
    auto p = par("USER1");
    ASSERT_EQ(p.size(), 10u);
    EXPECT_FLOAT_EQ(p[4], 5.0f);                        // M1 = 2 M0 - 1
    EXPECT_NEAR(p[3], 7.0 + 3.0 * 2.0, 1e-5);           // logA0 = logN0 + M0 log S0
    EXPECT_NEAR(p[7], 13.0 + (5.0 - 3.0) * 2.0, 1e-5);  // logA1 = logA0 + (M1 - M0) log S0
    // S1, logN1, M2 and logA2 stay zero with a default tail. The failure text prints w + 1, the
    // word number counted from 1.
    for (int w : {5, 6, 8, 9}) EXPECT_EQ(p[static_cast<std::size_t>(w)], 0.0f) << w + 1;
    EXPECT_TRUE(shown("SN-curve USER1 created"));

    text("Descr", "NONE");    // what the fill leaves under the other forms' items
    text("SDescr", "NONE");
    ASSERT_EQ(create("LOGA1", {"LogA", 3, 12, 6}), 0);
    EXPECT_EQ(text_of("SNC.TXT", find("SNC.NAM", "LOGA1", 16), 72), "Curve LOGA1");  // the typed description
    p = par("LOGA1");
    EXPECT_NEAR(p[1], std::pow(10.0, (12.0 - 6.0) / 3.0), 1e-3);  // S0 = 100
    EXPECT_NEAR(p[3], 12.0, 1e-5);

    ASSERT_EQ(create("STOCH1", {"Stochastic", 3, 12.6f, 7, "Default tail", "Aligned with second", 0, 0, 0, 0.2f}), 0);
    p = par("STOCH1");
    // The stored logA0 lies two standard deviations below log K0: 12.6 - 0.4 = 12.2. S0 follows
    // from it as 10^((12.2 - 7) / 3), about 54.1.
    EXPECT_NEAR(p[3], 12.6 - 2 * 0.2, 1e-5);
    EXPECT_NEAR(p[1], std::pow(10.0, 5.2 / 3.0), 1e-2);
    EXPECT_NEAR(real_of("SNC.SLK", find("SNC.NAM", "STOCH1", 16)), 0.2f, 1e-7);

    // Arbitrary second segment, horizontal third: logN1 8, S1 = 100 x 10^-0.2.
    ASSERT_EQ(create("TAIL", {"User", 3, 100, 7, "Arbitrary tail", "Horisontal tail", 5, 8, 9}), 0);
    p = par("TAIL");
    EXPECT_EQ(p[6], 8.0f);
    // One decade from logN0 7 to logN1 8 along slope 5 lowers log S by 1/5, so S1 is about 63.1.
    EXPECT_NEAR(p[5], 100.0 * std::pow(10.0, -0.2), 1e-3);
    // M2 was typed as 9, yet a horizontal third segment stores zero for both its slope and its
    // logA2.
    EXPECT_EQ(p[8], 0.0f);
    EXPECT_EQ(p[9], 0.0f);
    // Aligned with second: M2 = M1 and logA2 = logA1.
    ASSERT_EQ(create("ALIGN", {"User", 3, 100, 7, "Arbitrary tail", "Aligned with second", 5, 8, 0}), 0);
    p = par("ALIGN");
    EXPECT_EQ(p[8], 5.0f);
    EXPECT_NEAR(p[9], p[7], 1e-4);
}

TEST_F(SnCurves, InconsistentParametersAreRefusedWithTheirLines) {
    struct Case {
        Curve curve;
        std::string line;
    };
    // The first three break the order of the segments: M1 2 against M0 3, logN1 6 against logN0 7,
    // M2 4 against M1 5. The other four give a zero where a positive value is needed.
    const Case cases[] = {
        {{"User", 3, 100, 7, "Arbitrary tail", "Aligned with second", 2, 0, 0}, "<= m0"},
        {{"User", 3, 100, 7, "Arbitrary tail", "Arbitrary tail", 5, 6, 6}, "<= logN0"},
        {{"User", 3, 100, 7, "Arbitrary tail", "Arbitrary tail", 5, 8, 4}, "<= m1"},
        {{"User", 3, 0, 7}, "Non-consistent value of S0"},
        {{"LogA", 3, 0, 7}, "Non-consistent value of logA0"},
        {{"User", 3, 100, 0}, "Non-consistent value of logN0"},
        {{"Stochastic", 3, 0, 7}, "Non-consistent value of  log(K0)"},
    };
    for (const auto& c : cases) {
        // The line with "BAD is NOT created" is the same for each case, so one left from the case
        // before would satisfy the check.
        shown_.clear();
        const auto changes = storage::model_change_count();
        EXPECT_EQ(create("BAD", c.curve), 1) << c.line;
        EXPECT_TRUE(shown(c.line)) << c.line;
        EXPECT_TRUE(shown("SN-curve BAD is NOT created")) << c.line;
        EXPECT_LT(find("SNC.NAM", "BAD", 16), 0);
        EXPECT_EQ(storage::model_change_count(), changes);
    }
}

TEST_F(SnCurves, RefusalsOfNamesAndKinds) {
    ASSERT_EQ(create("MINE", {"User", 3, 100, 7}), 0);
    EXPECT_EQ(create("MINE", {"User", 3, 100, 7}), 1);
    EXPECT_TRUE(shown("SN curve MINE exists. Names must be unique."));
    // The same fields that CREATE accepts are refused by CHANGE when the name is of no curve.
    EXPECT_EQ(create("ABSENT", {"User", 3, 100, 7}, "Cha+SNC+Acc"), 1);
    text("Name", "LIB");
    alt("Curvtype", "Library-abs");
    alt("Dir2segm", "Default tail");
    alt("Dir3segm", "Aligned with second");
    EXPECT_EQ(call(QVCCRE, "Cre+SNC+Acc"), 1);
    EXPECT_TRUE(shown("Library curves may not be created by the user"));
    // An unknown action text is refused after its message, so that nothing is journalled.
    EXPECT_EQ(call(QVCCRE, "Cre+SNC+Xyz"), 1);
    EXPECT_TRUE(shown("Callback to S/R QVCSNC is illegal. Action code:"));
}

// CHANGE SN-CURVE says why it changes nothing: the model holds no user curve (its
// list is empty), the name is of no curve, or of a library curve.
TEST_F(SnCurves, AChangeOfNoUserCurveSaysWhy) {
    std::int32_t st = 0;
    XSPTVL("Name", st);
    ASSERT_EQ(st, 0);
    // Runs before any CREATE: the library curve ZRVC-I does not count as a curve to change.
    EXPECT_EQ(call(QVCCRE, "Cha+SNC+Upd"), 1);
    EXPECT_TRUE(shown("The model holds no user S-N curve to change. CHANGE SN-CURVE changes"));
    EXPECT_TRUE(shown("the curves made by CREATE SN-CURVE; a library curve cannot be changed"));
    // With a user curve in the model, the refusals below can only come from the name.
    ASSERT_EQ(create("MINE", {"User", 3, 100, 7}), 0);
    for (const auto& [name, message] : {std::pair<std::string, std::string>{"ABSENT", "SN curve ABSENT does not exist."},
                                        {"ZRVC-I", "SN curve ZRVC-I is a library curve, which cannot be changed."}}) {
        SCOPED_TRACE(name);
        shown_.clear();
        text("Name", name);
        EXPECT_EQ(call(QVCCRE, "Cha+SNC+Nam+Upd"), 1);
        EXPECT_TRUE(shown(message));
    }
}

TEST_F(SnCurves, FillOfCreateAndChange) {
    // Zeros go in first, so the defaults read afterwards must have been written by the fill.
    real("M0", 0);
    real("logN0", 0);
    real("M1", 0);
    real("S0", 0);
    ASSERT_EQ(call(QVCCRE, "Cre+SNC+Upd"), 0);
    EXPECT_EQ(get_real("M0"), 3.0f);
    EXPECT_EQ(get_real("logN0"), 7.0f);
    EXPECT_EQ(get_real("M1"), 5.0f);
    EXPECT_EQ(get_real("S0"), -999.0f);  // no value
    EXPECT_EQ(get_real("SlogK0"), -999.0f);
    EXPECT_EQ(get_alt("Curvtype"), "Stochastic");
    EXPECT_EQ(get_alt("Dir2segm"), "Arbitrary tail");
    ASSERT_EQ(create("STO", {"Stochastic", 3, 12.6f, 7, "Default tail", "Aligned with second", 0, 0, 0, 0.2f}), 0);
    text("Name", "STO");
    ASSERT_EQ(call(QVCCRE, "Cha+SNC+Nam+Upd"), 0);
    // The dialog gets log K0 back as typed, 12.6, and not the stored logA0 of 12.2.
    EXPECT_NEAR(get_real("SlogK0"), 12.6f, 1e-5);
    EXPECT_NEAR(get_real("SSdlK0"), 0.2f, 1e-7);
    // A change keeps the thickness correction of the curve.
    const std::int32_t rec = find("SNC.NAM", "STO", 16);
    std::vector<float> thi = {25, 16, 0.25f};
    std::int32_t n = 3;
    // Written straight to the record, because create() types no thickness item; the change below
    // must carry the values over by itself.
    RQXRA1(storage::JPUT, table("SNC.THI"), rec, field("SNC.THI"), thi, 3, n);
    ASSERT_EQ(call(QVCCRE, "Cha+SNC+Nam+Upd"), 0);
    ASSERT_EQ(create("STO", {"Stochastic", 3, 12.6f, 7, "Default tail", "Aligned with second", 0, 0, 0, 0.2f},
                     "Cha+SNC+Acc"),
              0);
    // Reads at the record number found before the change, so the curve is also expected to stay in
    // its record.
    EXPECT_EQ(array_of("SNC.THI", rec, 3), thi);
    EXPECT_TRUE(shown("SN-curve STO modified"));
}

}  // namespace
