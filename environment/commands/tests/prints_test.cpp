// environment/commands/tests/prints_test.cpp
//
// PRINT of wave statistics, spreading functions and S-N curves on the screen
// destination: the value columns and totals by input kind, the rows of a cosine-power
// function and the bound of its spacing, the branches and the thickness correction
// of S-N curves, and the curves of the second S-N table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "environment/commands/environment_prints.hpp"
#include "environment/commands/tests/env_commands_fixture.hpp"
#include "environment/library/spreading.hpp"
#include "services/utility/text_routines.hpp"

namespace {

using envcmd_test::EnvironmentCommands;

// Fixture for the PRINT tests of wave statistics, spreading functions and S-N curves. Tests fill
// dialog fields by name, run a command through call, then search printed_ for output lines;
// refusals and notices are looked up through shown.
class Prints : public EnvironmentCommands {
protected:
    bool with_test_tables() const override { return true; }
    // Counts lines, not hits: a line holding the part twice adds one. That lets a test check how
    // many table rows carry a label.
    std::size_t rows_with(std::string_view part) const {
        std::size_t n = 0;
        for (const auto& l : printed_)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
    // Returns a copy of the first matching line, or an empty string when nothing matches, so a
    // later find on the result fails instead of crashing.
    std::string line_with(std::string_view part) const {
        for (const auto& l : printed_)
            if (l.find(part) != std::string::npos) return l;
        return {};
    }
    // Brings a name to exactly 16 characters: shorter ones get trailing blanks, longer ones would
    // be cut.
    static std::string padded16(std::string s) {
        s.resize(16, ' ');
        return s;
    }
    // Creates a three-segment curve through the create command. The stochastic kind uses the same
    // field names with an S in front, and first goes to SlogK0 instead of S0; sd is ignored for
    // other kinds. A failed ASSERT here leaves just this helper, so the calling test carries on.
    void create_sn(const std::string& name, const std::string& kind, float first, float sd = 0.0f) {
        const std::string p = kind == "Stochastic" ? "S" : "";
        text("Name", name);
        alt("Curvtype", kind);
        text(p.empty() ? "Descr" : "SDescr", "Print test curve");
        alt(p + "Dir2segm", "Default tail");
        alt(p + "Dir3segm", "Aligned with second");
        real(p + "M0", 3);
        real(kind == "Stochastic" ? "SlogK0" : "S0", first);
        real(p + "logN0", 7);
        if (!p.empty()) real("SSdlK0", sd);
        ASSERT_EQ(call(QVCCRE, "Cre+SNC+Acc"), 0);
    }
};

TEST_F(Prints, ScatterDiagramOfOccurrences) {
    // 200 occurrences, one cell of 25 (probability 0.125).
    text("Name", "OCC200");
    text("Descr", "Two hundred waves");
    alt("Type", "Scatter Diagram");
    alt("Input", "Occurence");
    reals("OccHs", {1, 2, 3});
    reals("OccTz", {5, 6, 7});
    // The counts add up to 25 + 75 + 100 = 200, the total expected in the print, and 25 / 200
    // gives the 0.125 named above.
    integers("Occur", {25, 75, 100});
    ASSERT_EQ(call(QVCCRE, "Cre+WSt+Acc"), 0);
    names("Name", {"OCC200"});
    ASSERT_EQ(call(QVCPRI, "Pri+WST+Acc"), 0);
    EXPECT_TRUE(printed("Name:       OCC200"));
    EXPECT_TRUE(printed("Decription: Two hundred waves"));
    EXPECT_TRUE(printed("Total number of occurences: 200"));
    EXPECT_TRUE(printed("Number of statistics points: 3"));
    const std::string row = line_with("P-M");  // the first row carries the shape
    EXPECT_NE(row.find(" 25"), std::string::npos) << row;
    EXPECT_EQ(rows_with("P-M"), 1u);  // shown only where it changes
    EXPECT_EQ(rows_with("NONE"), 1u);
}

TEST_F(Prints, ScatterDiagramsOfEachKind) {
    // ZRV-WW is not created in this test, so it has to be in the tables already.
    names("Name", {"ZRV-WW"});
    ASSERT_EQ(call(QVCPRI, "Pri+WST+Acc"), 0);
    EXPECT_TRUE(printed("Total probability: "));
    EXPECT_TRUE(printed("Number of statistics points: 142"));
    text("Name", "ISS");
    text("Descr", " ");
    alt("Type", "ISSC Scatter Diagram");
    alt("IInput", "Percentage");
    reals("IPctHs", {1, 2});
    reals("IPctT1", {5, 6});
    // Percentages have to be read against a total of 100, here 40 + 60, which the print reports
    // under its own heading instead of a number of occurrences.
    reals("IPcnt", {40, 60});
    ASSERT_EQ(call(QVCCRE, "Cre+WSt+Acc"), 0);
    // Lines pile up in printed_ from one call to the next; without this the counts below would
    // include the first print.
    printed_.clear();
    names("Name", {"ISS"});
    ASSERT_EQ(call(QVCPRI, "Pri+WST+Acc"), 0);
    EXPECT_TRUE(printed("Total Percentage(%): 100"));
    EXPECT_EQ(rows_with("ISSC"), 1u);
    // No selection is refused.
    names("Name", {});
    EXPECT_EQ(call(QVCPRI, "Pri+WST+Acc"), 1);
    EXPECT_TRUE(shown("No wave statistics selected"));
}

TEST_F(Prints, NordenstroemModel) {
    text("Name", "NORD");
    text("Descr", "Nordenstroem test");
    alt("Type", "Nordenstrom");
    ASSERT_EQ(call(QVCCRE, "Cre+WSt+Upd"), 0);
    text("Name", "NORD");
    text("Descr", "Nordenstroem test");
    alt("Type", "Nordenstrom");
    reals("Tv", {5, 7});
    // The two probabilities exercise both number forms: 0.0005 is expected as 5.000E-04, while
    // 0.25 is expected in fixed form as 0.250.
    reals("ProTv", {0.0005f, 0.25f});
    reals("H0", {1, 2});
    reals("HcH0", {0.5f, 0.5f});
    reals("Gamma", {1.5f, 1.6f});
    integer("NTz", 3);
    ASSERT_EQ(call(QVCCRE, "Cre+WSt+Acc"), 0);
    names("Name", {"NORD"});
    ASSERT_EQ(call(QVCPRI, "Pri+WST+Acc"), 0);
    EXPECT_TRUE(printed("     Probability Distribution of Tz is Normal"));
    const std::string second = line_with("  0.250 ");
    ASSERT_FALSE(second.empty());
    EXPECT_TRUE(printed("5.000E-04"));
    EXPECT_TRUE(printed("Zero Upcrossing Periods and Limiting Sign. Wave Heigths Used:"));
}

TEST_F(Prints, SpreadingFunctionRowsAndSpacingBound) {
    text("Name", "COS2");
    text("Descr", "cos squared");
    alt("Type", "Cosine Power");
    integer("Power", 2);
    ASSERT_EQ(call(QVCCRE, "Cre+WSF+Acc"), 0);
    struct Case {
        float spacing;
        std::int32_t status;
        std::size_t rows;
    };
    // Rows run from -90 to +90 degrees with both ends included, so their number is 180 / spacing
    // rounded up, plus one: 7 gives 26 + 1 = 27, 90 gives 2 + 1 = 3, and 0.51 gives 353 + 1 = 354.
    // The bound is 180 / 358 = 0.5027933, and a spacing equal to it is already refused.
    const Case cases[] = {{7.0f, 0, 27}, {90.0f, 0, 3}, {0.51f, 0, 354}, {0.5027933f, 1, 0}, {0.4f, 1, 0}};
    for (const auto& c : cases) {
        // Both logs are emptied for each case, so rows or a refusal from an earlier spacing cannot
        // satisfy the checks of this one.
        printed_.clear();
        shown_.clear();
        text("Name", "COS2");
        real("Space", c.spacing);
        EXPECT_EQ(call(QVCPRI, "Pri+WSF+Acc"), c.status) << c.spacing;
        std::size_t rows = 0;
        // A weight row is recognised by its exponent, since the weights are printed in E form. A
        // refused spacing must leave no such row.
        for (const auto& l : printed_)
            if (l.find("E-") != std::string::npos || l.find("E+") != std::string::npos) ++rows;
        EXPECT_EQ(rows, c.rows) << c.spacing;
        if (c.status != 0) {
            EXPECT_TRUE(shown("Spacing too small. Max value is: 0.502793")) << c.spacing;
        }
    }
    // The printed weights are the sector integrals of the normalised cos^2 density
    // (2/pi) cos^2 over the half circle, each sector reaching half a spacing to either
    // side of its direction and the two end sectors stopping at +-90 degrees.
    printed_.clear();
    // Name is not set again, so this print relies on COS2 still standing in the field after the
    // loop.
    real("Space", 30.0f);
    ASSERT_EQ(call(QVCPRI, "Pri+WSF+Acc"), 0);
    // Antiderivative of the density, with t in radians. Its difference between -pi/2 and pi/2 is
    // 1, so the sector weights together make up the whole.
    auto primitive = [](double t) { return (2.0 / 3.14159265358979) * (t / 2.0 + std::sin(2.0 * t) / 4.0); };
    const double pi = 3.14159265358979, half = pi / 12.0;
    std::vector<float> theta(7), weights(7);
    for (int i = 0; i < 7; ++i) theta[static_cast<std::size_t>(i)] = static_cast<float>(-pi / 2 + i * pi / 6);
    float total = 0;
    QVSPRW(2, theta, 7, weights, total);
    for (int i = 0; i < 7; ++i) {
        const double c = -pi / 2 + i * pi / 6;
        // Clamping halves the end sectors: at 30 degrees spacing the first runs from -90 to -75
        // and weighs about 0.00376, while the middle one runs from -15 to 15 and weighs about
        // 0.326.
        const double lo = std::max(c - half, -pi / 2), hi = std::min(c + half, pi / 2);
        EXPECT_NEAR(weights[static_cast<std::size_t>(i)], primitive(hi) - primitive(lo), 2e-6) << i;
        char text[16];
        // The library weight is compared as a number above; here the exact value is put in the
        // form of the print, such as 3.258E-01, and looked up in the output.
        std::snprintf(text, sizeof text, "%.3E", primitive(hi) - primitive(lo));
        EXPECT_TRUE(printed(text)) << text;
    }
    printed_.clear();
    real("Space", 90.0f);
    ASSERT_EQ(call(QVCPRI, "Pri+WSF+Acc"), 0);
    EXPECT_TRUE(printed("-90.000"));
    EXPECT_TRUE(printed("90.000"));
    EXPECT_TRUE(printed("cos squared"));
}

TEST_F(Prints, SnCurveBranchesAndThickness) {
    create_sn("PLAIN", "User", 100);
    create_sn("STOCH", "Stochastic", 12.6f, 0.2f);
    // A thickness correction of its own for PLAIN.
    text("Name", "PLAIN");
    alt("Tcorr", "Arbitrary");
    real("ThickRef", 25);
    real("ThickCut", 16);
    real("Exponent", 0.25f);
    ASSERT_EQ(call(QVCASS, "Ass+SNT+Acc"), 0);
    // The selection holds names at the full 16 characters. ZRVC-I is not created here and must
    // come from the tables.
    names("Name", {padded16("PLAIN"), padded16("STOCH"), padded16("ZRVC-I")});
    ASSERT_EQ(call(QVCPRI, "Pri+SNC+Acc"), 0);
    EXPECT_TRUE(printed("PLAIN Print test curve"));
    EXPECT_EQ(rows_with("Arbitrary"), 1u);
    EXPECT_EQ(rows_with("ThickRef"), 1u);
    EXPECT_EQ(rows_with("ThickCut"), 1u);
    EXPECT_EQ(rows_with("Exponent"), 1u);
    EXPECT_EQ(rows_with("Thickness correction: None"), 2u);  // STOCH and ZRVC-I hold none
    // Finds the first-segment line of STOCH. The search starts at the STOCH heading because PLAIN
    // is printed before it and could supply an earlier match; an empty result makes both checks
    // below fail.
    const std::string first = [&] {
        std::string found;
        bool after = false;
        for (const auto& l : printed_) {
            if (l.find("STOCH Print test curve") != std::string::npos) after = true;
            if (after && l.find("First") != std::string::npos) return l;
        }
        return found;
    }();
    // With 12.6 and a deviation of 0.2, logA0 would be 12.6 - 0.4 = 12.2, so finding 12.600 shows
    // that logK0 appears as entered.
    EXPECT_NE(first.find("12.600"), std::string::npos) << first;  // logK0 = logA0 + 2 s
    EXPECT_NE(first.find("0.2000"), std::string::npos) << first;
    EXPECT_GE(rows_with(" None"), 1u);
}

TEST_F(Prints, CurvesOfTheSecondTableAreNotPrinted) {
    std::int32_t rec = -1, ierr = 0;
    // Takes a record in the second table and writes just the name into it, blank-filled to 16
    // characters, which is enough for the curve to be found there.
    RQRECN(table("SN2.NAM"), rec, ierr);
    std::string name = "ELEV1           ";
    std::int32_t n16 = 16;
    RQXC1(storage::JPUT, table("SN2.NAM"), rec, field("SN2.NAM"), name, n16);
    std::int32_t st = 0;
    // The first argument selects the step: 1 comes before the curves, 2 handles one curve and 3
    // comes last. A curve that cannot be printed gives a message but leaves the status at 0, so a
    // longer selection could go on; an unknown step such as 7 gives -1.
    QVPSNC(1, "ELEV1", st);
    QVPSNC(2, "ELEV1", st);
    EXPECT_EQ(st, 0);
    EXPECT_TRUE(shown("SN curve ELEV1    belongs to the elevation"));
    EXPECT_TRUE(shown("in PRINT feature."));
    QVPSNC(2, "NOSUCH", st);
    EXPECT_EQ(st, 0);
    EXPECT_TRUE(shown("SN curve NOSUCH   does not exist."));
    QVPSNC(3, "ELEV1", st);
    QVPSNC(7, "ELEV1", st);
    EXPECT_EQ(st, -1);
}

}  // namespace

namespace {

// Fixture for spectra and damping. It stores functions directly instead of going through a create
// command, so these tests depend on the print commands alone.
class SpectrumPrints : public envcmd_test::EnvironmentCommands {
protected:
    // The parameter order depends on the type: four values for the Pierson-Moskowitz spectrum
    // below, eight for Jonswap and one for constant damping.
    void spectrum(const std::string& name, const std::string& type, std::vector<float> par) {
        envcmd::FunctionData f;
        f.name = name;
        f.type = type;
        f.parameters = std::move(par);
        ASSERT_TRUE(envcmd::put_function(f));
    }
    std::size_t count(std::string_view part) const {
        std::size_t n = 0;
        for (const auto& l : printed_)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(SpectrumPrints, SpectraAreGroupedByTypeInSelectionOrder) {
    spectrum("PM1", "WAV-SPC-PM", {0, 2.5f, 6.0f, 0.8f});
    spectrum("JON1", "WAV-SPC-JONSWAP", {0, 3.0f, 7.0f, 0.9f, 0.01f, 3.3f, 0.07f, 0.09f});
    spectrum("JON2", "WAV-SPC-JONSWAP", {0, 4.0f, 8.0f, 0.7f, 0.01f, 2.0f, 0.07f, 0.09f});
    alt("Spec", "Spectrum Statistics");
    names("MName", {"PM1", "JON1", "JON2"});
    ASSERT_EQ(call(QVCPRI, "Pri+WSP+Acc"), 0);
    // The Pierson-Moskowitz table with one row comes first, then the Jonswap one.
    std::size_t pm = printed_.size(), jon = printed_.size();
    // The size of printed_ stands for not found. Comparing with it keeps the first match for each
    // name, and the assertions after the loop reject a name that never appeared.
    for (std::size_t i = 0; i < printed_.size(); ++i) {
        if (printed_[i].find("PM1 ") != std::string::npos && pm == printed_.size()) pm = i;
        if (printed_[i].find("JON1 ") != std::string::npos && jon == printed_.size()) jon = i;
    }
    ASSERT_LT(pm, printed_.size());
    ASSERT_LT(jon, printed_.size());
    EXPECT_LT(pm, jon);
    EXPECT_EQ(count("JON2 "), 1u);
    // Two Jonswap spectra but one heading line: this shows that they share a table instead of each
    // starting its own.
    EXPECT_EQ(count("Alhpa    Gamma  SigmaA  SigmaB"), 1u);  // the Jonswap columns
    names("MName", {});
    EXPECT_EQ(call(QVCPRI, "Pri+WSP+Acc"), 1);
    EXPECT_TRUE(shown("No wave spectra selected"));
}

TEST_F(SpectrumPrints, ConstantDampingOnTheScreen) {
    spectrum("DAMP", "EQU-DMP-CON", {0.05f});
    names("Name", {"DAMP"});
    ASSERT_EQ(call(QVCPRI, "Pri+EqD+Acc"), 0);
    EXPECT_TRUE(printed("Print of constant damping function: DAMP"));
    // The value is written from character 43 in the "Pretty" form of the text routines.
    std::string value(10, ' ');
    std::int32_t length = 0;
    REATXT(0.05f, "Left", "Pretty", 3, value, 10, length);
    // The label with its two blanks is 42 characters long, which puts the value at character 43.
    // Only the first length characters are taken, because the rest of the buffer is filling.
    const std::string expected = "Damping as fraction of critical damping:  " + value.substr(0, std::size_t(length));
    EXPECT_TRUE(printed(expected)) << expected;
    names("Name", {});
    EXPECT_EQ(call(QVCPRI, "Pri+EqD+Acc"), 1);
    EXPECT_TRUE(shown("No earthquake spectra selected"));
}

}  // namespace
