// fatigue/reports/tests/response_prints_test.cpp
//
// PRINT SUPERELEMENT and the prints of the response-statistics part through TVPRIF:
// the data sets, the overviews, the specific points, the response-variable table in
// its layouts and abscissae, the refusals, the list fills, and the prints of later
// modules answering through their unbound hooks. The prints go to the captured
// screen; the tables that are compared whole are in tests/data.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "environment/library/environment_tables.hpp"
#include "fatigue/reports/response_prints.hpp"
#include "fatigue/reports/response_variable_table.hpp"
#include "reports_fixture.hpp"
#include "storage/schema/field_handles.hpp"
#include "response/database/response_tables.hpp"
#include "response/directories/data_sets.hpp"
#include "response/directories/directory_bracket.hpp"
#include "response/stores/result_stores.hpp"
#include "response/stores/store_support.hpp"
#include "response/stores/transfer_functions.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using reports_test::ReportsDatabase;

// The lines of an expected file of tests/data.
std::vector<std::string> expected_file(const std::string& name) {
    // A file that cannot be opened gives an empty list and no error. expect_print relies on this
    // and refuses an empty expectation, so a wrong file name fails with that name.
    std::vector<std::string> out;
    std::ifstream in(std::filesystem::path(TARVIK_SOURCE_DIR) / "fatigue/reports/tests/data" / name);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Adds directory 3 for the body SHIP and leaves it current. Many tests end by checking that
// current() is still 3: a print may move to another directory while it works, but must come back.
class ResponsePrints : public ReportsDatabase {
protected:
    void SetUp() override {
        ReportsDatabase::SetUp();
        create_directory(3, "Body directory: SHIP", true, [](std::int32_t& st) {
            // The second set of tables is made only if the first succeeded, and st carries the
            // first failure out to create_directory.
            RSDTAB(st);
            if (st == 0) QVFUNT(st);
        });
        // The body is registered from the common directory, with 3 as the number of its own
        // directory. The fixture then has to go back to 3, where the tests store their transfer
        // functions.
        enter(1);
        std::int32_t st = 0;
        RSCSUP("SHIP", -1, -1, "The ship of the tests", -1, 3, "31-DEC-2026", 0, st);
        ASSERT_EQ(st, 0);
        HXCHTC("BODY NAME", "SHIP");
        enter(3);
        // Whatever the set-up sent to the screen or to the user is dropped, because expect_print
        // compares the whole screen from its first line.
        screen_.clear();
        shown_.clear();
    }
    void TearDown() override {
        // Shows the captured screen of a failed test. It must run before the base TearDown, which
        // ends the set-up of the prints.
        if (HasFailure())
            for (const auto& l : screen()) std::printf("screen| %s\n", l.c_str());
        ReportsDatabase::TearDown();
    }
    // A transfer function of the body with values at the frequencies.
    void variable(const std::string& name, const std::string& type, std::int32_t cpx, const std::string& text,
                  float direction, float froude, const std::vector<float>& frq, const std::vector<float>& re,
                  const std::vector<float>& im) {
        // The type is brought to 16 characters and the text to three lines of 72, cut or filled
        // with blanks. The description is stored first, then the values for one direction and
        // Froude number. The three vectors must have the same length, since n is taken from frq
        // alone. A failed ASSERT leaves this helper but not the calling test.
        std::string t = type, lines = text;
        t.resize(16, ' ');
        lines.resize(3 * 72, ' ');
        float depth = 0;
        std::int32_t st = 0, n = static_cast<std::int32_t>(frq.size());
        RSTRCA("PUT", name, t, lines, cpx, depth, st);
        ASSERT_EQ(st, 0);
        RSTRDS(name, direction, froude, n, frq, re, im, st);
        ASSERT_EQ(st, 0);
    }
    std::int32_t call(std::string_view action) {
        // Starts at a value that no test expects, so a print that forgets to set the status cannot
        // pass by chance.
        std::int32_t st = -5;
        TVPRIF(action, st);
        return st;
    }
    // The screen lines of the print.
    std::vector<std::string> printed() const { return screen(); }
    // Compares the whole screen with a file of tests/data, so the screen must hold just the print
    // in question. With TARVIK_SHOW_PRINT set in the environment the lines are also written out,
    // which helps when an expected file has to be renewed.
    void expect_print(const std::string& file) {
        const auto got = printed();
        if (std::getenv("TARVIK_SHOW_PRINT"))
            for (const auto& l : got) std::printf("print| %s\n", l.c_str());
        const auto expected = expected_file(file);
        ASSERT_FALSE(expected.empty()) << file;
        // The sizes must agree before the loop, which indexes both lists with the same i.
        ASSERT_EQ(got.size(), expected.size()) << file;
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << file << " line " << i + 1;
    }
    // Stands in for a selection made in the dialog. An empty list means that nothing is selected,
    // which the prints refuse with a message. Names are given filled with blanks to 8 characters.
    void texts(const std::string& key, const std::vector<std::string>& values) {
        std::int32_t st = 0, n = 0;
        XSPTVL(key, st);
        XSAPST(key, values, static_cast<std::int32_t>(values.size()), n, st);
    }
    void reals(const std::string& key, const std::vector<float>& values) {
        std::int32_t st = 0, n = 0;
        XSPTVL(key, st);
        XSPRVC(key, values, static_cast<std::int32_t>(values.size()), n, st);
    }
    // Sets a choice between alternatives. The value of "Order" decides which lists the print of
    // response variables reads: Name and WavDir for first order, Nam2, WavDi1 and WavDi2 for
    // second order.
    void alternative(const std::string& key, const std::string& value) {
        std::int32_t st = 0;
        XSPTVL(key, st);
        XSPALT(key, value, st);
    }
    std::int32_t current() const {
        std::int32_t d = 0;
        RSGDIR(d);
        return d;
    }
};

TEST_F(ResponsePrints, SuperelementsOfAModelWithOnlyTheCommonArea) {
    // Sets the database up again without the body SHIP that this fixture's SetUp added. The calls
    // stay in pairs, since the fixture's own TearDown closes the second set-up.
    ReportsDatabase::TearDown();
    ReportsDatabase::SetUp();
    enter(1);
    screen_.clear();
    ASSERT_EQ(call("Pri+Sup+Acc"), 0);
    expect_print("response_superelements.lis");
    // The print was started from directory 1, so that is the one to come back to here, not 3.
    EXPECT_EQ(current(), 1);
}

TEST_F(ResponsePrints, DataSetsWithTheCurrentBodysDescriptionAndDates) {
    storage::FieldHandles bod{"BOD.NAM", "BOD.TEX", "BOD.DAT"};
    ASSERT_TRUE(bod.ensure());
    const std::int32_t record = response::create_named(bod.table(), bod.field(0), "SHIP", 16);
    ASSERT_NE(record, 0);
    // The description block ends at its first empty line.
    auto line = [](std::string_view t) { return response::name_key(t, 72); };
    // Each line is filled to 72 characters, so joining them gives a block whose third line is
    // blank. Printing stops there, and "Not printed" must not reach the screen.
    const std::string tex = line("First text line") + line("Second text line") + line("") + line("Not printed");
    const std::string dat = line("31-DEC-2026") + line("");
    response::put_lines(bod.table(), record, bod.field(1), tex, 4, 72);
    // Two lines are stored, and the blank second one ends the dates in the same way.
    response::put_lines(bod.table(), record, bod.field(2), dat, 2, 72);
    ASSERT_EQ(call("Pri+Dat+Acc"), 0);
    expect_print("response_data_sets.lis");
    EXPECT_EQ(current(), 3);
    // Only seven characters are compared: a longer text is the print of superelements.
    screen_.clear();
    // "Pri+Sup" is enough to be recognised, so the unknown part Xyz does no harm here. In
    // "Pri+Xyz+Acc" it falls within the compared characters and the action is refused.
    ASSERT_EQ(call("Pri+Sup+Xyz+Acc"), 0);
    EXPECT_FALSE(printed().empty());
}

TEST_F(ResponsePrints, TheGlobalOverviewPrintsEveryRowAlsoWithZeroRecords) {
    ASSERT_EQ(call("Pri+Ovv+All+Acc"), 0);
    expect_print("response_global_overview.lis");
    EXPECT_EQ(current(), 3);
}

TEST_F(ResponsePrints, TheOverviewOfResponseVariablesByGroup) {
    // One frequency is enough, because the overview lists the variables and not their values.
    const std::vector<float> one{0.5f};
    variable("SURGE", "RIGID-MOTION", 1, "Rigid body motion in x-direction", 0, 0, one, one, one);
    variable("HEAVE", "RIGID-MOTION", 1, "Rigid body motion in z-direction", 0, 0, one, one, one);
    variable("FORCE3", "EXCITATION-FORCE", 1, "First order excitation force in z-direction", 0, 0, one, one, one);
    variable("P2", "PANEL-PRESSURE", 1, "Pressure on panel 2", 0, 0, one, one, one);
    // Sixty characters without a blank test how a long text is fitted into its column; NOTEXT
    // below is the opposite case, with no text at all.
    variable("ELEV1", "SEA-SURFACE-ELEV", 1, std::string(60, 'e'), 0, 0, one, one, one);
    variable("NOTEXT", "RES-VAR-GENERAL", 0, "", 0, 0, one, one, one);
    ASSERT_EQ(call("Pri+Ovv+RVa+Acc"), 0);
    expect_print("response_variables_overview.lis");
}

TEST_F(ResponsePrints, SpecificPointDescriptionsAreCutByThePrintOrientation) {
    {
        // The point belongs in the common directory. The braces matter: the bracket goes back to
        // directory 3 when it is destroyed, which must happen before the print is called.
        response::DirectoryBracket bracket;
        ASSERT_EQ(bracket.switch_to(1), 0);
        const std::array<float, 3> xyz{1.5f, -2.0f, 1000.0f};
        // The description has 75 characters, more than either layout shows. Orientation 2 keeps
        // 30, which are d's alone, and orientation 1 keeps 70, which are 40 d's and 30 e's.
        ASSERT_TRUE(response::store_point("SPP", "FKPT1", std::string(40, 'd') + std::string(35, 'e'), xyz));
    }
    for (const std::int32_t orient : {2, 1}) {
        SCOPED_TRACE(orient);
        HXCHIC("PRINT ORIENT", orient);
        screen_.clear();
        // NONE is not stored. It gives a message of its own, but the print goes on with the other
        // name and still returns 0.
        texts("Name", {"FKPT1   ", "NONE    "});
        ASSERT_EQ(call("Pri+SPP+Acc"), 0);
        bool found = false;
        for (const auto& l : printed()) {
            if (l.find("ddd") == std::string::npos) continue;
            found = true;
            // Everything from the first d to the end of the line counts as description. This works
            // because screen() has removed the trailing blanks and the description is the last
            // column.
            const std::string description = l.substr(l.find("ddd"));
            EXPECT_EQ(description.size(), orient == 2 ? 30u : 70u) << l;
        }
        // Without this check the test would pass if the row were missing altogether.
        EXPECT_TRUE(found);
        EXPECT_TRUE(said("Specific point: NONE     does not exist"));
    }
    EXPECT_EQ(current(), 3);
}

TEST_F(ResponsePrints, ResponseVariableTableInEveryAbscissaAndBothLayouts) {
    // The first value has modulus 5 (from 3 and 4) and the second is zero, so a row without a
    // meaningful phase is printed too.
    const std::vector<float> frq{0.4f, 0.8f}, re{3.0f, 0.0f}, im{4.0f, 0.0f};
    variable("HEAVE", "RIGID-MOTION", 1, "Rigid body motion in z-direction", 180.0f, 0.1f, frq, re, im);
    // Stored as real, with 0 for the complex flag, so the table has to handle both kinds side by
    // side.
    variable("HDRFT1", "DRIFT-FORCE", 0, "Second order horisontal mean drift force in x-direction", 180.0f, 0.1f,
             frq, {250.0f, 500.0f}, {0.0f, 0.0f});
    variable("GRES1", "GENERAL-RESPONSE", 1, "Dis_X_Node_10", 180.0f, 0.1f, frq, re, im);
    const float length[1] = {100.0f};
    std::int32_t st = 0;
    HXPURA("CHAR LENGTH", 1, length, 3, st);
    ASSERT_EQ(st, 0);
    struct Case {
        std::int32_t axis, orient;
        const char* file;
    };
    // The four abscissae are run with three wide tables and one narrow one. Orientation 1 is the
    // wide layout and 2 the narrow one.
    for (const Case& c : {Case{1, 1, "response_variables_axis1_wide.lis"}, Case{2, 1, "response_variables_axis2_wide.lis"},
                          Case{3, 2, "response_variables_axis3_narrow.lis"},
                          Case{4, 1, "response_variables_axis4_wide.lis"}}) {
        SCOPED_TRACE(c.file);
        HXCHIC("ABSCISSA AXIS", c.axis);
        HXCHIC("PRINT ORIENT", c.orient);
        screen_.clear();
        // TVPRVR works in phases that must come in this order: 1 starts the table, 2 prints one
        // variable and is repeated for each name, and 3 ends it. Direction and Froude number in
        // phase 2 must be those the variable was stored with.
        TVPRVR(1, "", 0, 0, st);
        ASSERT_EQ(st, 0);
        for (const char* name : {"HEAVE", "HDRFT1", "GRES1"}) {
            TVPRVR(2, name, 180.0f, 0.1f, st);
            EXPECT_EQ(st, 0) << name;
        }
        TVPRVR(3, "", 0, 0, st);
        expect_print(c.file);
    }
    // A variable or entry that is not there prints nothing and gives the fetch's status.
    TVPRVR(1, "", 0, 0, st);
    TVPRVR(2, "NONE", 180.0f, 0.1f, st);
    EXPECT_EQ(st, -1);
    // HEAVE exists but was stored for direction 180, so asking for 90 finds no entry and gives the
    // same status as an unknown name.
    TVPRVR(2, "HEAVE", 90.0f, 0.1f, st);
    EXPECT_EQ(st, -1);
    TVPRVR(3, "", 0, 0, st);
    // A phase other than 1, 2 or 3 is answered with -1.
    TVPRVR(7, "", 0, 0, st);
    EXPECT_EQ(st, -1);
}

TEST_F(ResponsePrints, RequestedDirectionsThatMatchNothingAreReportedOncePerVariable) {
    const std::vector<float> one{0.5f};
    variable("HEAVE", "RIGID-MOTION", 1, "Heave", 0, 0, one, one, one);
    variable("PITCH", "RIGID-MOTION", 1, "Pitch", 0, 0, one, one, one);
    alternative("Order", "First Order");
    texts("Name", {"HEAVE   ", "PITCH   "});
    // Both variables are stored for direction 0 alone, so 45 matches nothing in either. The print
    // then returns 1 and reports each variable separately.
    reals("WavDir", {45.0f});
    EXPECT_EQ(call("Pri+RVa+Acc"), 1);
    std::int32_t reports = 0;
    for (const auto& l : shown_)
        if (l.find("is not") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 2);
    EXPECT_TRUE(said("Wave direction 45.0     is not available for response variable HEAVE"));
    EXPECT_TRUE(said("Wave direction 45.0     is not available for response variable PITCH"));
    // With a direction that one stored direction matches, the table is printed.
    reals("WavDir", {45.0f, 0.003f});
    screen_.clear();
    EXPECT_EQ(call("Pri+RVa+Acc"), 0);
    EXPECT_FALSE(printed().empty());
}

TEST_F(ResponsePrints, EmptySelectionsAreRefusedAndTheDialogStaysOpen) {
    struct Case {
        const char* action;
        std::vector<std::pair<std::string, std::vector<std::string>>> values;
        const char* message;
    };
    alternative("Order", "First Order");
    alternative("Spec", "Spectrum Statistics");
    // The first two cases show the order of the checks: names are looked at before directions, so
    // a missing name is reported even though the directions are empty as well.
    const Case cases[] = {
        {"Pri+RVa+Acc", {{"Name", {}}}, "No response variables selected"},
        {"Pri+RVa+Acc", {{"Name", {"HEAVE   "}}}, "No wave directions selected"},
        {"Pri+SPP+Acc", {{"Name", {}}}, "No specific points selected"},
        {"Pri+Wor+Acc", {{"Name", {}}}, "No workability analysis selected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        for (const auto& [key, v] : c.values) texts(key, v);
        // Empty in each case, which is what makes the second one stop at the directions after its
        // name has been accepted.
        reals("WavDir", {});
        shown_.clear();
        (void)XSNEWT(0);
        // The flag read by UxNewTryGet is cleared just before this call. Otherwise the 1 left by
        // the previous case would hide a refusal that does not set it.
        EXPECT_EQ(call(c.action), 1);
        EXPECT_TRUE(said(c.message));
        EXPECT_EQ(UxNewTryGet(), 1);
        EXPECT_EQ(current(), 3);
    }
    // Second order: the second direction list too.
    alternative("Order", "Second Order");
    texts("Nam2", {"FRCSUM1 "});
    reals("WavDi1", {0.0f});
    // The name and the first direction are given, so the empty second list is the sole reason for
    // the refusal.
    reals("WavDi2", {});
    shown_.clear();
    EXPECT_EQ(call("Pri+RVa+Acc"), 1);
    EXPECT_TRUE(said("No wave directions selected"));
    std::int32_t st = 0, n = 0;
    XSPTVL("RefNum", st);
    XSPIVC("RefNum", std::vector<std::int32_t>{}, 0, n, st);
    shown_.clear();
    EXPECT_EQ(call("Pri+RSp+Acc"), 1);
    EXPECT_TRUE(said("No response spectra selected"));
}

TEST_F(ResponsePrints, ThePrintsOfLaterModulesAnswerThatTheyAreNotAvailable) {
    alternative("Spec", "Spectrum Statistics");
    std::int32_t st = 0, n = 0;
    XSPTVL("RefNum", st);
    // The selections here are filled in so that the checks for empty lists pass and the call gets
    // as far as the hook.
    XSPIVC("RefNum", std::vector<std::int32_t>{1, 2}, 2, n, st);
    texts("Name", {"WOR1    "});
    alternative("Order", "Second Order");
    texts("Nam2", {"FRCSUM1 "});
    reals("WavDi1", {0.0f});
    reals("WavDi2", {90.0f});
    struct Case {
        const char* action;
        const char* message;
    };
    for (const Case& c : {Case{"Pri+RSp+Acc", "The print of response and cross spectra is not available in this version."},
                          Case{"Pri+RCS+Acc", "The print of response and cross spectra is not available in this version."},
                          Case{"Pri+Wor+Acc", "The workability print is not available in this version."},
                          Case{"Pri+RVa+Acc", "The print of second order transfer functions is not available in this version."}}) {
        shown_.clear();
        EXPECT_EQ(call(c.action), 1) << c.action;
        EXPECT_TRUE(said(c.message)) << c.action;
    }
    // A bound hook is called in its three phases.
    std::vector<std::int32_t> phases;
    // Phase, kind and number are packed into one integer. The selected numbers 1 and 2 thus give
    // 110 for the start, 211 and 212 for the two spectra, and 310 for the end. The hook must set
    // status to 0 for the print to succeed.
    fatigue_reports::bind_response_print_hooks({[&](std::int32_t phase, std::int32_t kind, std::int32_t number, std::int32_t& status) {
                                                    phases.push_back(phase * 100 + kind * 10 + number);
                                                    status = 0;
                                                },
                                                {},
                                                {}});
    EXPECT_EQ(call("Pri+RSp+Acc"), 0);
    EXPECT_EQ(phases, (std::vector<std::int32_t>{110, 211, 212, 310}));
    // The hook refers to the local vector phases, so it must be unbound before the test returns.
    // The checks above are EXPECT and not ASSERT, so a failure still reaches this line.
    fatigue_reports::bind_response_print_hooks({});
}

TEST_F(ResponsePrints, ListFillsAndAnIllegalAction) {
    const std::vector<float> one{0.5f};
    variable("HEAVE", "RIGID-MOTION", 1, "Heave", 0, 0, one, one, one);
    EXPECT_EQ(call("Pri+RVa+Nam+Fil"), 0);
    // The caller provides the room: ten texts of 72 characters. XSGTVC gives the number of entries
    // in n, and the texts beyond it keep their blanks.
    std::vector<std::string> names(10, std::string(72, ' '));
    std::int32_t n = 0, st = 0;
    XSGTVC("Name", names, 10, n, st);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(names[0].substr(0, 5), "HEAVE");
    EXPECT_EQ(call("Pri+2ST+Spr+Fil"), 0);
    XSGTVC("WavSpr", names, 10, n, st);
    ASSERT_GE(n, 1);
    // NONE comes last in the list, after whatever spreading functions the model has.
    EXPECT_EQ(names[static_cast<std::size_t>(n - 1)].substr(0, 4), "NONE");
    EXPECT_EQ(call("Pri+Mat+AdM+Ele+Fil"), 0);
    // Room for 40 is more than the 36 expected, so a list with a few entries too many would show
    // in n.
    std::vector<std::int32_t> elements(40);
    XSGIVC("Elem", elements, 40, n, st);
    ASSERT_EQ(n, 36);
    EXPECT_EQ(elements[0], 11);
    EXPECT_EQ(elements[35], 66);
    EXPECT_EQ(current(), 3);
    shown_.clear();
    // An unknown action gives status 1 and a message that repeats the code as it was received.
    EXPECT_EQ(call("Pri+Xyz+Acc"), 1);
    EXPECT_TRUE(said("Callback to S/R TVPRIF is illegal. Action code: Pri+Xyz+Acc"));
}

}  // namespace
