// fatigue/reports/tests/add_fatigues_test.cpp
//
// PRINT ADD-RUN-FATIGUES called with its action texts: the proposals of the run
// list, the checks of the selection on accept and the two answers of the table and
// the VTF choice.
#include <gtest/gtest.h>

#include "fatigue/reports/add_fatigues.hpp"
#include "reports_fixture.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

// Feeds the add-run dialog by writing its fields, calls TVPRAD with an action text, and then reads
// back the proposed fields, the messages, the accepted names in added_runs() or the record in
// run_state().vtf. Both of those states live outside the fixture, so what one accept leaves behind
// is still there for the next. The direction test needs no dialog and calls match_direction on
// plain lists.
class AddFatigues : public reports_test::ReportsDatabase {
protected:
    void SetUp() override {
        ReportsDatabase::SetUp();
        // Names accepted in an earlier test would otherwise still be in the list when this one
        // starts.
        fatigue_reports::added_runs() = {};
        // E1 and E2 agree in check position, while C1 and H1 each differ from them in one way, so
        // a case can pair E1 with exactly one kind of misfit.
        add_run("E1", "STRS-PNT");
        add_run("E2", "STRS-PNT");
        add_run("C1", "CORN-PNT");
        add_run("H1", "HOTSPOTS");
    }
    // The count passed on is the size of the list, so an empty list stores zero runs, which the
    // first accept case relies on.
    static void runs(const std::string& key, const std::vector<std::string>& names) {
        std::vector<std::string> texts;
        for (const auto& n : names) texts.push_back(reports_test::ReportsDatabase::right8(n) + std::string(7, ' '));
        std::int32_t nout = 0, st = 0;
        XSAPST(key, texts, static_cast<std::int32_t>(texts.size()), nout, st);
    }
    // The factor count is independent of the run count, so a case can store one factor for two
    // runs and provoke the mismatch message.
    static void factors(const std::string& key, const std::vector<float>& f) {
        std::int32_t nout = 0, st = 0;
        XSPRVC(key, f, static_cast<std::int32_t>(f.size()), nout, st);
    }
};

// The update derives the factors from the run count alone: two runs give 1/2 = 0.5 each, with no
// factors entered beforehand.
TEST_F(AddFatigues, RunListUpdateProposesEqualFactorsAndTheMeanLife) {
    std::int32_t st = 0;
    XSPALT("PriAddFatTyp", "Element", st);
    runs("PriAddEleRunNam", {"E1", "E2"});
    TVPRAD("Pri+Add+Run+Upd", st);
    EXPECT_EQ(st, 0);
    float life = 0.0f;
    XSGREA("PriAddEleFatLif", life, st);
    EXPECT_FLOAT_EQ(life, 20.0f);
    // The buffer has room for four, so n = 2 shows the number of stored factors and not the size
    // of the buffer.
    std::vector<float> f(4, 0.0f);
    std::int32_t n = 0;
    XSGRVC("PriAddEleFac", f, 4, n, st);
    ASSERT_EQ(n, 2);
    EXPECT_FLOAT_EQ(f[0], 0.5f);
    EXPECT_FLOAT_EQ(f[1], 0.5f);
}

// An empty list or a wrong factor count rejects the whole selection, while an unsuitable run is
// dropped alone and the others stay accepted.
TEST_F(AddFatigues, SelectionChecksOfTheAccept) {
    struct Case {
        const char* type;
        std::vector<std::string> names;
        std::vector<float> f;
        // Needs at least one text in each case, because the trace below takes the first.
        std::vector<std::string> said;
        std::vector<std::string> accepted;
    };
    const Case cases[] = {
        {"Element", {}, {}, {"Add run fatigues of elements:", "No runs have been entered. Print is ignored."}, {}},
        {"Element", {"E1", "E2"}, {1.0f}, {"The number run factors 1 does not coincide with the number"}, {}},
        {"Element", {"E1", "XX"}, {0.5f, 0.5f}, {"The Run name XX you have given does not exist. Run name is ignored."},
         {"E1"}},
        {"Element", {"E1", "H1"}, {0.5f, 0.5f}, {"Run H1 is not an element fatigue check. Run ignored."}, {"E1"}},
        {"Element", {"E1", "C1"}, {0.5f, 0.5f},
         {"Fatigue check position CORN-PNT of run C1 differs from position STRS-PNT of run E1. Run ignored."}, {"E1"}},
        {"Hotspot", {"E1"}, {1.0f}, {"Run E1 is not a hotspot fatigue check.", "No runs are hotpost fatigue check runs."},
         {}},
        {"Hotspot", {"H1"}, {1.0f}, {"Added fatigues are written to the VTF file only; no table is printed."}, {"H1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said.front());
        // Without this, a message from an earlier case could satisfy the search of a later one.
        shown_.clear();
        fatigue_reports::added_runs() = {};
        std::int32_t st = 0;
        XSPALT("PriAddFatTyp", c.type, st);
        // The dialog keeps separate fields for the two types, for example PriAddEleRunNam and
        // PriAddHotRunNam.
        const std::string side = std::string(c.type) == "Element" ? "Ele" : "Hot";
        runs("PriAdd" + side + "RunNam", c.names);
        factors("PriAdd" + side + "Fac", c.f);
        XSPALT("PriAddEleSel", "Table Print", st);
        XSPALT("PriAdd" + side + "Prior", "Worst usage factor", st);
        TVPRAD("Pri+Add+Acc", st);
        // Status 0 is expected even when the print is ignored; a rejected selection shows only in
        // the messages and in the accepted names.
        EXPECT_EQ(st, 0);
        for (const std::string& s : c.said) EXPECT_TRUE(said(s)) << said();
        EXPECT_EQ(fatigue_reports::added_runs().names, c.accepted);
    }
}

// Accepting a VTF choice changes the run state for later use and still keeps both names in the
// added-run list.
TEST_F(AddFatigues, VtfChoiceIsRecordedForTheNextRun) {
    std::int32_t st = 0;
    XSPALT("PriAddFatTyp", "Element", st);
    runs("PriAddEleRunNam", {"E1", "E2"});
    factors("PriAddEleFac", {0.5f, 0.5f});
    XSPALT("PriAddEleSel", "Print to VTF File", st);
    XSPTXT("PriAddVtfNam", "ADDED", st);
    XSPALT("PriAddVtfRes", "Element Results", st);
    XSPALT("PriAddVtfResEle", "Fatigue Life", st);
    TVPRAD("Pri+Add+Acc", st);
    EXPECT_EQ(st, 0);
    const auto& vtf = fatigue::run_state().vtf;
    // The flags are held as logical words, so the expected values go through the same conversion
    // instead of being compared with a bool.
    EXPECT_EQ(vtf.vtfOn, fatigue::logical_word(true));
    EXPECT_EQ(vtf.elementResults, fatigue::logical_word(true));
    EXPECT_EQ(vtf.parameterCode, 2);
    EXPECT_TRUE(said("The VTF choice is recorded and applies to the next fatigue run; added fatigues are not summed."))
        << said();
    EXPECT_EQ(fatigue_reports::added_runs().names, (std::vector<std::string>{"E1", "E2"}));
}

}  // namespace

namespace {

TEST(AddFatiguesDirection, GivenDirectionIsMatchedInHundredthsOfADegree) {
    const float pi = 3.14159265f;
    const std::vector<float> radians{0.0f, pi / 2.0f, pi, 1.2345678f};
    const std::vector<float> probabilities{0.25f, 0.0f, 0.75f, 0.1f};
    struct Case {
        float given;
        std::int32_t position;
        float degrees;
    };
    const Case cases[] = {
        {0.0f, 1, 0.0f},       {180.0f, 3, 180.0f},   {90.0f, -2, 90.0f},  // no probability: not analysed
        {70.74f, 4, 70.74f},   {70.7355f, -1, 0.0f},  {45.0f, -1, 0.0f},   {-180.0f, -1, 0.0f},
    };
    for (const Case& c : cases) {
        const auto m = fatigue_reports::match_direction(c.given, radians, probabilities);
        EXPECT_EQ(m.position, c.position) << c.given;
        if (c.position != -1) {
            // For the fourth direction this tells 70.74 from the unrounded 70.7355, as they differ
            // by 0.0045 and the tolerance is 0.001.
            EXPECT_NEAR(m.degrees, c.degrees, 1e-3) << c.given;
        }
    }
    EXPECT_EQ(fatigue_reports::match_direction(0.0f, {}, {}).position, -1);
}

// One invalid entry cancels the complete choice: the flags and codes checked here are back at
// false and 0, so the next run does not see a half-filled record.
TEST_F(AddFatigues, PartDamageOfAnUnknownDirectionCancelsTheVtfChoice) {
    std::int32_t st = 0;
    XSPALT("PriAddFatTyp", "Element", st);
    runs("PriAddEleRunNam", {"E1"});
    factors("PriAddEleFac", {1.0f});
    XSPALT("PriAddEleSel", "Print to VTF File", st);
    XSPTXT("PriAddVtfNam", "ADDED", st);
    XSPALT("PriAddVtfRes", "Element Fatigue Point Results", st);
    XSPALT("PriAddVtfResPnt", "Part Damage", st);
    XSPALT("PriAddVtfPartDam", "Wave Direction", st);
    XSPREA("PriAddVtfWavDir", 45.0f, st);
    XSPALT("PriAddVtfPartWav", "Damage Fraction", st);
    TVPRAD("Pri+Add+Acc", st);
    EXPECT_EQ(st, 0);
    const auto& vtf = fatigue::run_state().vtf;
    EXPECT_EQ(vtf.vtfOn, fatigue::logical_word(false));
    EXPECT_EQ(vtf.pointResults, fatigue::logical_word(false));
    EXPECT_EQ(vtf.partDamageByDirection, fatigue::logical_word(false));
    EXPECT_EQ(vtf.parameterCode, 0);
    EXPECT_EQ(vtf.directionIndex, 0);
    EXPECT_TRUE(said("Print added part damages to VTF file. Wave direction 45.0: Direction is not valid. Print is "
                     "cancelled."))
        << said();
    EXPECT_FALSE(said("Added fatigue recorded for the VTF file"));
}

}  // namespace
