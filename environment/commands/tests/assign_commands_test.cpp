// environment/commands/tests/assign_commands_test.cpp
//
// The ASSIGN commands: probability and wave statistics of the wave directions, the
// spectrum shapes and spreading of the cells, thickness corrections, individual
// waves and earthquake functions; every accept that writes moves the model-change
// count and a refused one does not.
#include <gtest/gtest.h>

#include <cmath>

#include "environment/commands/tests/env_commands_fixture.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

using envcmd_test::EnvironmentCommands;

// Drives the commands as the dialog does: put the input fields, call QVCASS with an action string,
// then compare its status, the messages shown and the stored records. Field values stay in place
// between calls until they are put again or an update action replaces them, so the order of puts
// and calls matters in the tests below.
class Assign : public EnvironmentCommands {
protected:
    // The tests count on exactly these frequency directions: 45 degrees can be assigned to, while
    // 30 degrees must be refused as missing.
    void SetUp() override {
        EnvironmentCommands::SetUp();
        add_frequency_directions({0.0f, 45.0f, 90.0f});
    }
    // A "SCATTER" diagram of four cells (Hs 1, 2 x Tz 5, 7).
    void scatter(const std::string& name, const std::string& type = "Scatter Diagram") {
        text("Name", name);
        text("Descr", " ");
        alt("Type", type);
        // The three diagram types have their own input fields, told apart by a prefix (none, "I"
        // or "Tp"), so the type selects the field names as well as the data kind.
        const bool issc = type == "ISSC Scatter Diagram", hstp = type == "Hs-Tp Scatter";
        alt(issc ? "IInput" : hstp ? "InpTp" : "Input", "Probability");
        // The vectors are read in parallel and fix the cell order: 1 is (1, 5), 2 is (1, 7), 3 is
        // (2, 5) and 4 is (2, 7). The tests that expect cell 3 or the third shape name depend on
        // it. The probabilities add up to 1.
        reals(issc ? "IProHs" : hstp ? "TpProHs" : "ProHs", {1, 1, 2, 2});
        reals(issc ? "IProT1" : hstp ? "TpProTp" : "ProTz", {5, 7, 5, 7});
        reals(issc ? "IProb" : hstp ? "TpProb" : "Prob", {0.1f, 0.2f, 0.3f, 0.4f});
        ASSERT_EQ(call(QVCCRE, "Cre+WSt+Acc"), 0);
    }
    // Runs the update action and then the accept, and returns the accept's status. The update sets
    // the default parameters, so a Gamma put before calling this helper would be lost; tests with
    // their own parameters make the calls themselves.
    std::int32_t shape(const std::string& name, const std::string& kind, bool part = false) {
        ASSERT_EQ_RETURN(call(QVCASS, "Ass+WSS+Upd"), 0);
        text("StaNam", name);
        alt("SpcTyp", kind);
        // The window Hs 1.5 to 2.5 and Tz 4 to 6 encloses only cell 3 (Hs 2, Tz 5): Hs 1 lies
        // below it and Tz 7 above it.
        if (part) {
            alt("SeaSta", "Part");
            real("LowHs", 1.5f);
            real("UppHs", 2.5f);
            real("LowTz", 4);
            real("UppTz", 6);
        }
        return call(QVCASS, "Ass+WSS+Acc");
    }
    std::int32_t ASSERT_EQ_RETURN(std::int32_t a, std::int32_t b) {
        EXPECT_EQ(a, b);
        return a;
    }
};

TEST_F(Assign, ProbabilityAndWaveStatisticsOfEachDirection) {
    const float probabilities[] = {0.25f, 0.5f, 0.25f};
    const float dirs[] = {0.0f, 45.0f, 90.0f};
    for (int k = 0; k < 3; ++k) {
        // Taken anew on each pass, so that every direction has to move the count by itself and not
        // profit from the one before.
        const auto changes = storage::model_change_count();
        real("WavDir", dirs[k]);
        real("Prob", probabilities[k]);
        ASSERT_EQ(call(QVCASS, "Ass+WDP+Acc"), 0);
        EXPECT_GT(storage::model_change_count(), changes);
        text("StaNam", "ZRV-NA");
        ASSERT_EQ(call(QVCASS, "Ass+WSt+Acc"), 0);
        // Both accepts used the same WavDir, so the probability and the statistics name must end
        // up in one record.
        const std::int32_t rec = direction_record(dirs[k]);
        EXPECT_FLOAT_EQ(real_of("FWD.PRB", rec), probabilities[k]);
        EXPECT_EQ(text_of("FWD.STA", rec, 8), "ZRV-NA");
    }
    EXPECT_TRUE(shown("WAVE DIRECTION PROBABILITY OF"));
    EXPECT_TRUE(shown("WAVE STATISTICS OF DIRECTION"));
    // The update events read the stored values back.
    real("WavDir", 45.0f);
    ASSERT_EQ(call(QVCASS, "Ass+WDP+Dir+Upd"), 0);
    // The field last held 0.25 from the 90 degree pass, so 0.5 can only come from the record of 45
    // degrees.
    EXPECT_FLOAT_EQ(get_real("Prob"), 0.5f);
    // A direction the model does not have is refused and changes nothing.
    for (const char* action : {"Ass+WDP+Acc", "Ass+WSt+Acc"}) {
        shown_.clear();
        const auto changes = storage::model_change_count();
        // Prob and StaNam still hold values that were accepted before, which leaves the direction
        // as the only reason for the refusal.
        real("WavDir", 30.0f);
        EXPECT_EQ(call(QVCASS, action), 1) << action;
        EXPECT_TRUE(shown("Wave direction")) << action;
        EXPECT_TRUE(shown("does not exist")) << action;
        EXPECT_EQ(storage::model_change_count(), changes) << action;
    }
}

TEST_F(Assign, SpectrumShapesAreSharedByParameters) {
    scatter("SCA");
    ASSERT_EQ(shape("SCA", "Jonswap"), 0);
    // The repeated assignment has equal parameters and must reuse the function PDJO1; the search
    // for PDJO2 below therefore has to come back negative.
    ASSERT_EQ(shape("SCA", "Jonswap"), 0);
    EXPECT_GT(find("FUN.NAM", "PDJO1", 8), 0);
    EXPECT_LT(find("FUN.NAM", "PDJO2", 8), 0);
    EXPECT_TRUE(shown("SPECTRUM SHAPE UPDATED FOR WAVE STATISTICS SCA"));
    const std::int32_t rec = find("WST.NAM", "SCA", 8);
    EXPECT_EQ(names_of("WST.SPC", rec), std::vector<std::string>(4, "PDJO1"));
    real("Gamma", 2.0f);  // a second parameter set (the update sets the defaults first)
    text("StaNam", "SCA");
    alt("SpcTyp", "Jonswap");
    // Accepted without a preceding update, which would put the default gamma back and lead to
    // PDJO1 again.
    ASSERT_EQ(call(QVCASS, "Ass+WSS+Acc"), 0);
    EXPECT_GT(find("FUN.NAM", "PDJO2", 8), 0);
    envcmd::FunctionData f;
    ASSERT_TRUE(envcmd::get_function("PDJO2", f, 4));
    // Gamma is the second parameter, followed by the two peak widths, which kept their defaults
    // 0.07 and 0.09.
    EXPECT_EQ(f.parameters, (std::vector<float>{2, 2.0f, 0.07f, 0.09f}));
    // "Part" selects the cells of the window only.
    ASSERT_EQ(shape("SCA", "General Gamma", true), 0);
    // The third name alone changes, as the window holds cell 3; the other cells keep the shape of
    // the previous assignment.
    EXPECT_EQ(names_of("WST.SPC", rec), (std::vector<std::string>{"PDJO2", "PDJO2", "PDGM1", "PDJO2"}));
}

TEST_F(Assign, ShapesRefusedByTheKindOfDiagram) {
    scatter("SCA");
    scatter("ISS", "ISSC Scatter Diagram");
    scatter("TP", "Hs-Tp Scatter");
    struct Case {
        std::string diagram, shape;
        std::int32_t status;
        std::string line;
    };
    // The Hs-Tz diagram refuses the shapes bound to the other two kinds, and those kinds are then
    // shown to accept their own shape. This proves that the pairing decides and not the shape
    // name.
    const Case cases[] = {
        {"SCA", "ISSC", 1, "is not of type ISSC-SCATTER"},
        {"SCA", "Torsethaugen", 1, "is not of type HSTP-SCATTER"},
        {"ISS", "Pierson Moskowitz", 1, "assiged to Pierson Moskowitz spectrum."},
        {"ISS", "ISSC", 0, "SPECTRUM SHAPE UPDATED"},
        {"TP", "Torsethaugen", 0, "SPECTRUM SHAPE UPDATED"},
        {"NOSUCH", "Jonswap", 1, "It may have been deleted by another command"},
    };
    for (const auto& c : cases) {
        shown_.clear();
        const auto changes = storage::model_change_count();
        EXPECT_EQ(shape(c.diagram, c.shape), c.status) << c.diagram << " " << c.shape;
        EXPECT_TRUE(shown(c.line)) << c.diagram << " " << c.shape;
        if (c.status != 0) {
            EXPECT_EQ(storage::model_change_count(), changes) << c.diagram << " " << c.shape;
        }
    }
    // Both attempts on SCA were refused, so its cells still have the shape they received when the
    // diagram was created.
    EXPECT_EQ(names_of("WST.SPC", find("WST.NAM", "SCA", 8)), std::vector<std::string>(4, "PDPM1"));
}

// A shape whose spectrum single precision cannot hold at a sea state of the cells it
// is assigned to is refused, naming the shape, the cell and the values; no function is
// made, the cells keep their shapes and the model does not change. Each parameter at
// both ends: the peak factor gamma of JONSWAP holds up to about 1E20, the peak widths
// hold at both ends (they give the Pierson-Moskowitz shape, scaled), the exponents of
// the general gamma shape hold at neither end.
TEST_F(Assign, ShapesWhoseSpectraSinglePrecisionCannotHoldAreRefused) {
    scatter("SCA");
    const std::int32_t rec = find("WST.NAM", "SCA", 8);
    struct Case {
        std::string kind;
        std::vector<std::pair<std::string, float>> values;
        std::vector<std::string> message;  // empty: assigned
    };
    // The cases run in turn on one diagram, and an accepted case changes the shapes the next one
    // starts from. A message list may hold several pieces, and each of them must be shown.
    const Case cases[] = {
        {"Jonswap", {{"Gamma", 3.3f}}, {}},
        {"Jonswap", {{"Gamma", 1e20f}}, {}},
        {"Jonswap", {{"Gamma", 1e25f}},
         {"Spectrum shape Jonswap (gamma 1E+25, sigma A 0.07, sigma B 0.09)",
          "is not assigned to wave statistics SCA. Its cell 1:", "at the sea state Hs = 1, Tz = 5",
          "the spectral moments of its ordinates", "m0 = 0 and m2 = 0 are not normal positive",
          "single-precision numbers."}},
        {"Jonswap", {{"Gamma", 1e30f}}, {"Spectrum shape Jonswap (gamma 1E+30, sigma A 0.07, sigma B 0.09)"}},
        {"Jonswap", {{"Gamma", 1e-30f}}, {}},
        {"Jonswap", {{"SigmaA", 1e-30f}}, {}},
        {"Jonswap", {{"SigmaA", 1e30f}}, {}},
        {"Jonswap", {{"SigmaB", 1e-30f}}, {}},
        {"Jonswap", {{"SigmaB", 1e30f}}, {}},
        {"General Gamma", {{"LFac", 1e30f}},
         {"Spectrum shape General Gamma (L 1E+30, N 4)", "its formula gives no spectrum at the sea state",
          "Hs = 1, Tz = 5."}},
        {"General Gamma", {{"LFac", 1e-30f}}, {"Spectrum shape General Gamma (L 1E-30, N 4)"}},
        {"General Gamma", {{"NFac", 1e30f}}, {"at the sea state Hs = 1, Tz = 5 its coefficients"}},
        {"General Gamma", {{"NFac", 1e-30f}}, {"Spectrum shape General Gamma (L 5, N 1E-30)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind + " " + c.values.front().first + " " + std::to_string(c.values.front().second));
        // Read at the start of every case because earlier accepted cases have changed the shapes;
        // a fixed expected list would not do.
        const std::vector<std::string> shapes = names_of("WST.SPC", rec);
        const std::int32_t functions = env_test::record_count("FUN.NAM");
        // Puts the default parameters back, so an extreme value of the previous case does not
        // reach this one. The case's own values must be put after this call.
        ASSERT_EQ(call(QVCASS, "Ass+WSS+Upd"), 0);
        text("StaNam", "SCA");
        alt("SpcTyp", c.kind);
        for (const auto& [key, value] : c.values) real(key, value);
        // Emptied after the update, so that the texts checked below come from the accept.
        shown_.clear();
        const auto changes = storage::model_change_count();
        const std::int32_t status = call(QVCASS, "Ass+WSS+Acc");
        if (c.message.empty()) {
            EXPECT_EQ(status, 0);
            EXPECT_TRUE(shown("SPECTRUM SHAPE UPDATED FOR WAVE STATISTICS SCA"));
            continue;
        }
        EXPECT_EQ(status, 1);
        for (const std::string& line : c.message) EXPECT_TRUE(shown(line)) << line;
        EXPECT_EQ(names_of("WST.SPC", rec), shapes);
        EXPECT_EQ(env_test::record_count("FUN.NAM"), functions);
        EXPECT_EQ(storage::model_change_count(), changes);
    }
    // Only the cells of the window are judged: the window of the cell of Hs 2 and Tz 5.
    ASSERT_EQ(call(QVCASS, "Ass+WSS+Upd"), 0);
    text("StaNam", "SCA");
    alt("SpcTyp", "Jonswap");
    // The same gamma is refused for the whole diagram as well, where cell 1 is the one at fault in
    // the 1E+25 case. Naming cell 3 here shows that the cells outside the window were passed over.
    real("Gamma", 1e30f);
    alt("SeaSta", "Part");
    real("LowHs", 1.5f);
    real("UppHs", 2.5f);
    real("LowTz", 4);
    real("UppTz", 6);
    shown_.clear();
    EXPECT_EQ(call(QVCASS, "Ass+WSS+Acc"), 1);
    EXPECT_TRUE(shown("is not assigned to wave statistics SCA. Its cell 3:"));
}

// ASSIGN WAVE-STATISTICS takes a diagram only when every cell gives a spectrum that
// single precision holds with the shape it names (a model of an earlier build may
// hold a shape that does not), and a Nordenstroem model only on a model without a
// superelement, whose fatigue check could not take it; a refusal stores nothing.
TEST_F(Assign, WaveStatisticsTheFatigueCheckCannotTakeAreRefused) {
    scatter("SCA");
    ASSERT_EQ(shape("SCA", "Jonswap"), 0);  // PDJO1, gamma 3.3
    envcmd::FunctionData f;
    ASSERT_TRUE(envcmd::get_function("PDJO1", f, 4));
    // The stored function is changed directly, since the assign command would refuse this gamma.
    // The cells still refer to PDJO1 by name and so pick up the changed value.
    f.parameters[1] = 1e30f;
    ASSERT_TRUE(envcmd::put_function(f));
    text("Name", "NORD");
    text("Descr", "Nordenstroem");
    alt("Type", "Nordenstrom");
    ASSERT_EQ(call(QVCCRE, "Cre+WSt+Upd"), 0);
    // The identifying fields are put again after the update action, so the accept does not depend
    // on what that action left in them.
    text("Name", "NORD");
    text("Descr", "Nordenstroem");
    alt("Type", "Nordenstrom");
    // The five vectors belong together by position: the first entries describe one class and the
    // second entries the other. The probabilities 0.4 and 0.6 add up to 1.
    reals("Tv", {5, 7});
    reals("ProTv", {0.4f, 0.6f});
    reals("H0", {1, 2});
    reals("HcH0", {0.5f, 0.5f});
    reals("Gamma", {1.5f, 1.6f});
    ASSERT_EQ(call(QVCCRE, "Cre+WSt+Acc"), 0);
    const std::int32_t rec = direction_record(45.0f);
    struct Case {
        std::string statistics;
        bool superelement;
        std::string message;  // empty: assigned
    } cases[] = {
        {"SCA", false, "Wave statistics SCA is not assigned to direction 45.00. Its cell 1,"},
        {"SCA", true, "with the Jonswap (gamma 1E+30, sigma A 0.07, sigma B 0.09) shape PDJO1:"},
        {"NORD", true, "Wave statistics NORD is a Nordenstroem model, which the fatigue check"},
        {"NORD", false, ""},
        {"ZRV-NA", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statistics + (c.superelement ? " with a superelement" : ""));
        // Set in every case, also to "$NONE", because the setting would otherwise carry over from
        // the case before.
        HXCHTC("SUPERELEMENT", c.superelement ? "1" : "$NONE");
        // What the direction holds before the attempt; a refusal must leave this name in place.
        const std::string before = text_of("FWD.STA", rec, 8);
        shown_.clear();
        const auto changes = storage::model_change_count();
        real("WavDir", 45.0f);
        text("StaNam", c.statistics);
        const std::int32_t status = call(QVCASS, "Ass+WSt+Acc");
        if (c.message.empty()) {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(text_of("FWD.STA", rec, 8), c.statistics);
            continue;
        }
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(shown(c.message)) << c.message;
        EXPECT_EQ(text_of("FWD.STA", rec, 8), before);
        EXPECT_EQ(storage::model_change_count(), changes);
    }
}

TEST_F(Assign, TorsethaugenStoresTheAlternativeAsDefined) {
    scatter("TP", "Hs-Tp Scatter");
    ASSERT_EQ(call(QVCASS, "Ass+WSS+Upd"), 0);
    // The update default "FULL" is what the toolkit matches to the alternative "Full";
    // the dialog hands the alternative back as defined.
    alt("Version", "Full");
    text("StaNam", "TP");
    alt("SpcTyp", "Torsethaugen");
    ASSERT_EQ(call(QVCASS, "Ass+WSS+Acc"), 0);
    envcmd::FunctionData f;
    ASSERT_TRUE(envcmd::get_function("PDTS", f, 4));
    // The text is compared at a width of ten characters, so "Full" needs six trailing blanks while
    // "Simplified" fills the width.
    EXPECT_EQ(f.text(0).substr(0, 10), "Full      ");
    alt("Version", "Simplified");
    // The second accept stores under the same function name, PDTS, and must replace the earlier
    // alternative.
    ASSERT_EQ(call(QVCASS, "Ass+WSS+Acc"), 0);
    ASSERT_TRUE(envcmd::get_function("PDTS", f, 4));
    EXPECT_EQ(f.text(0).substr(0, 10), "Simplified");
}

TEST_F(Assign, PartWindowWithoutCellsStillReports) {
    scatter("SCA");
    ASSERT_EQ(call(QVCASS, "Ass+WSS+Upd"), 0);
    text("StaNam", "SCA");
    alt("SpcTyp", "Pierson Moskowitz");
    alt("SeaSta", "Part");
    // No cell lies in Hs 10 to 11 and Tz 1 to 2. An empty selection is not an error: the status is
    // 0, the usual message appears and the cells keep the PDPM1 they were created with.
    real("LowHs", 10);
    real("UppHs", 11);
    real("LowTz", 1);
    real("UppTz", 2);
    ASSERT_EQ(call(QVCASS, "Ass+WSS+Acc"), 0);
    EXPECT_TRUE(shown("SPECTRUM SHAPE UPDATED FOR WAVE STATISTICS SCA"));
    EXPECT_EQ(names_of("WST.SPC", find("WST.NAM", "SCA", 8)), std::vector<std::string>(4, "PDPM1"));
}

TEST_F(Assign, SpreadingOfTheCells) {
    scatter("SCA");
    text("StaNam", "SCA");
    text("SprNam", "COS2");
    alt("SeaSta", "All");
    ASSERT_EQ(call(QVCASS, "Ass+WSF+Acc"), 0);
    EXPECT_EQ(names_of("WST.SPR", find("WST.NAM", "SCA", 8)), std::vector<std::string>(4, "COS2"));
    ASSERT_EQ(call(QVCASS, "Ass+WSF+Sta+Upd"), 0);
    // Eight blanks provide the width of the name, which is why the expected text is padded to
    // "COS2    ".
    std::string v(8, ' ');
    std::int32_t st = 0;
    XSGTXT("SprNam", v, st);
    EXPECT_EQ(v, "COS2    ");
}

TEST_F(Assign, ThicknessCorrectionReadsBackByKind) {
    struct Case {
        std::string kind;
        float ref, cut, exponent;
        std::string read_back;
    };
    // The first two cases differ only in the cut-off thickness, 25 against 20, so that value alone
    // has to separate the standard correction from the arbitrary one when the kind is read back.
    const Case cases[] = {
        {"Standard T curve", 25, 25, 0.25f, "Standard T curve"},
        {"Arbitrary", 25, 20, 0.25f, "Arbitrary"},
        {"None", 0, 0, 0, "None"},
    };
    for (const auto& c : cases) {
        text("Name", "ZRVC-I");
        alt("Tcorr", c.kind);
        // The reference thickness has one field for the standard curve and another for the
        // arbitrary correction. Both are put, so the loop needs no branch on the kind.
        real("ThickRefStdT", c.ref);
        real("ThickRef", c.ref);
        real("ThickCut", c.cut);
        real("Exponent", c.exponent);
        ASSERT_EQ(call(QVCASS, "Ass+SNT+Acc"), 0) << c.kind;
        // The update must derive the kind from the three stored numbers, which are also compared
        // directly below.
        ASSERT_EQ(call(QVCASS, "Ass+SNT+Upd"), 0) << c.kind;
        EXPECT_EQ(get_alt("Tcorr"), c.read_back);
        EXPECT_EQ(array_of("SNC.THI", find("SNC.NAM", "ZRVC-I", 16), 3), (std::vector<float>{c.ref, c.cut, c.exponent}));
    }
    text("Name", "NOCURVE");
    alt("Tcorr", "None");
    EXPECT_EQ(call(QVCASS, "Ass+SNT+Acc"), 1);
    EXPECT_TRUE(shown("NOCURVE is not an SN curve"));
    EXPECT_EQ(call(QVCASS, "Ass+SNT+Nam+Fil"), 1);
    EXPECT_TRUE(shown("Callback to S/R QVASNT is illegal. Action code:"));
}

TEST_F(Assign, IndividualWavesOfADeterministicDirection) {
    // One deterministic direction of 30 degrees with heights 10, 5, 0.
    const std::int32_t t = table("DWD.DIR");
    std::int32_t rec = -1, ierr = 0;
    // Both vectors get their length of 3 when the record is created, one occurrence value per
    // height.
    const std::int32_t sizes[] = {3, 3}, fields[] = {field("DWD.HGT"), field("DWD.OCC")};
    DEVREC(t, 2, sizes, fields, rec, ierr);
    std::int32_t key = 3000 + 36000;
    RQXI1(storage::JPUT, t, rec, field("DWD.DIR"), key);
    // Degrees to radians: 30 / 57.29578 is about 0.5236.
    float ang = 30.0f / 57.29578f;
    RQXR1(storage::JPUT, t, rec, field("DWD.ANG"), ang);
    std::vector<float> hgt = {10, 5, 0};
    std::int32_t n = 3;
    RQXRA1(storage::JPUT, t, rec, field("DWD.HGT"), hgt, 3, n);
    real("WavDir", 30.0f);
    alt("Distr", "Piecewise");
    // The heights fall from 10 to 0 and the cumulative numbers may not rise along them, so the
    // step from 100 to 120 is refused.
    reals("OccVec", {100, 100, 120});
    EXPECT_EQ(call(QVCASS, "Ass+IWa+Acc"), 1);
    EXPECT_TRUE(shown("is greater than"));
    EXPECT_TRUE(shown("Cumulative distribution must be specified."));
    reals("OccVec", {100, 100, 20});  // equal neighbours are accepted
    ASSERT_EQ(call(QVCASS, "Ass+IWa+Acc"), 0);
    EXPECT_EQ(array_of("DWD.OCC", rec, 3), (std::vector<float>{100, 100, 20}));
    alt("Distr", "Linear");
    // A total of 0.5 is accepted, but it replaces the piecewise values with zeros.
    real("Total", 0.5f);
    ASSERT_EQ(call(QVCASS, "Ass+IWa+Acc"), 0);
    EXPECT_EQ(array_of("DWD.OCC", rec, 3), (std::vector<float>{0, 0, 0}));
    real("Total", 1000.0f);
    ASSERT_EQ(call(QVCASS, "Ass+IWa+Acc"), 0);
    const auto occ = array_of("DWD.OCC", rec, 3);
    EXPECT_FLOAT_EQ(occ[0], 1000.0f);
    // Height 5 is half of the largest height, so the exponent is half of log10(1000) = 3: 1000 -
    // 10^1.5 is about 968.38. The largest height gets the full 1000 and height 0 gets 0.
    EXPECT_NEAR(occ[1], 1000.0 - std::pow(10.0, 0.5 * 3.0), 1e-2);
    EXPECT_NEAR(occ[2], 1000.0 - 1000.0, 1e-2);
    // A largest height of 0 would divide by zero: refused.
    hgt = {0, 0, 0};
    RQXRA1(storage::JPUT, t, rec, field("DWD.HGT"), hgt, 3, n);
    EXPECT_EQ(call(QVCASS, "Ass+IWa+Acc"), 1);
    // This direction has no deterministic record, so the refusal now concerns the direction and
    // not the heights.
    real("WavDir", 31.0f);
    EXPECT_EQ(call(QVCASS, "Ass+IWa+Acc"), 1);
    EXPECT_TRUE(shown("does not exist"));
}

TEST_F(Assign, RainflowCountingDefinition) {
    alt("RFOpt", "On");
    real("TimStp", 0.25f);
    integer("StpNum", 12);
    integer("Seed", 77);
    const auto changes = storage::model_change_count();
    ASSERT_EQ(call(QVCASS, "Def+RFC+Acc"), 0);
    EXPECT_GT(storage::model_change_count(), changes);
    // The starting values differ from the expected ones, so a setting that is not read cannot pass
    // the checks.
    std::int32_t option = -1, steps = 0, seed = 0;
    HXGEIC("RAINFLOW OPTION", option);
    HXGEIC("RAINFLOW NOF STEPS", steps);
    HXGEIC("RAINFLOW SEED", seed);
    EXPECT_EQ(option, 1);
    EXPECT_EQ(steps, 12);
    EXPECT_EQ(seed, 77);
    alt("RFOpt", "Off");
    // With the option off the new step count 3 is ignored, and the stored 12 remains for when
    // counting is switched on again.
    integer("StpNum", 3);
    ASSERT_EQ(call(QVCASS, "Def+RFC+Acc"), 0);
    HXGEIC("RAINFLOW OPTION", option);
    HXGEIC("RAINFLOW NOF STEPS", steps);
    EXPECT_EQ(option, 0);
    EXPECT_EQ(steps, 12);  // kept
    ASSERT_EQ(call(QVCASS, "Def+RFC+Upd"), 0);
    EXPECT_EQ(get_alt("RFOpt"), "Off");
    EXPECT_EQ(call(QVCASS, "Def+RFC+Xyz"), 1);
}

TEST_F(Assign, EarthquakeFunctionsOfTheGlobalDirections) {
    alt("GloDir", "X");
    text("DmpNam", "DAMP1");
    ASSERT_EQ(call(QVCASS, "Ass+EqD+Acc"), 0);
    EXPECT_TRUE(shown("Earthquake DAMPING function DAMP1 has been assigned at direction X"));
    const std::int32_t rec = find("EQD.NAM", "X", 8);
    ASSERT_GT(rec, 0);
    EXPECT_EQ(text_of("EQD.DMP", rec, 8), "DAMP1");
    // Assigning damping creates the record of direction X, whose spectrum name and scale must then
    // hold the defaults "UNDEFINE" and 1.0.
    EXPECT_EQ(text_of("EQD.SPC", rec, 8), "UNDEFINE");
    EXPECT_EQ(real_of("EQD.SCL", rec), 1.0f);
    text("SpcNam", "SPEC1");
    real("Scale", 2.0f);
    // The spectrum goes into the record that the damping assignment made; rec is still valid and
    // is not searched for again.
    ASSERT_EQ(call(QVCASS, "Ass+EqS+Acc"), 0);
    EXPECT_EQ(text_of("EQD.SPC", rec, 8), "SPEC1");
    // Overwrites the field so that the 2.0 expected after the update can only come from the stored
    // record.
    real("Scale", 0.0f);
    ASSERT_EQ(call(QVCASS, "Ass+EqS+Nam+Upd"), 0);
    EXPECT_EQ(get_real("Scale"), 2.0f);
}

}  // namespace
