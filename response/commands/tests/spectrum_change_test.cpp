// response/commands/tests/spectrum_change_test.cpp
//
// CHANGE WAVE-SPECTRUM: the dialog filled from the chosen spectrum under the
// application state of its type, and each kind rebuilt from the dialog on the data
// set's current grid; the Torsethaugen version, the JONSWAP frequency form of a
// scatter-diagram member, the rotation of a directional spectrum by 30 and by -30
// degrees (wrapped into [0, 360)), the refusals of the user-tabulated kind, and the
// results made from a changed spectrum named as out of date.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "environment/library/table_access.hpp"
#include "response/commands/spectrum_change.hpp"
#include "response/commands/spectrum_creation.hpp"
#include "response/commands/tests/commands_fixture.hpp"
#include "response/directories/data_sets.hpp"
#include "response/statistics/spectrum_kernel.hpp"

namespace {

using commands_test::CommandsTest;

// The fixture for the changes of a wave spectrum. A test sets the dialog's fields, runs a create,
// update or change callback, and then reads back the dialog or the function stored in the root.
// The two helpers cover the update and the application states it sets.
class SpectrumChange : public CommandsTest {
protected:
    // Runs the name update as the dialog would. The status starts at -1, so a callback that leaves
    // it untouched fails here. A failed assertion returns from this helper only, and the calling
    // test goes on.
    void show(const std::string& name) {
        text("Name", name);
        std::int32_t st = -1;
        RSWSFL("Cha+WSP+Nam+Upd", st);
        ASSERT_EQ(st, 0) << name;
    }
    std::vector<std::string> states_set() { return get_texts("SetAppState"); }
};

// Each case goes through the whole cycle: create from the dialog, spoil the fields, update,
// compare, move the grid, change, and read the stored function. All cases share one dialog and one
// data set, so what a case alters must be restored at its end.
TEST_F(SpectrumChange, EachParametricKindIsShownAndRebuiltOnTheCurrentGrid) {
    struct Case {
        std::string name, state;
        // Wraps the create routines in one signature, since RSCWJS takes an argument more than the
        // others.
        std::function<void(std::int32_t&)> create;
        std::vector<std::pair<std::string, float>> values;  // as created and shown
        std::vector<std::pair<std::string, float>> changed;
        // The position differs by kind: for OH the new OHHss of 1.5 is looked for in
        // parameters[3], for the other kinds the first changed value is in parameters[1].
        std::size_t parameter;                               // 0-based position of the first changed value
    };
    const std::vector<Case> cases = {
        {"PM", "SpcPM", [](std::int32_t& s) { RSCWPM(3, s); }, {{"PHs", 2}, {"PTz", 7}}, {{"PHs", 3}, {"PTz", 9}}, 1},
        {"IS", "SpcISSC", [](std::int32_t& s) { RSCWIS(3, s); }, {{"IHs", 2}, {"IT1", 7}}, {{"IHs", 3}, {"IT1", 9}}, 1},
        {"GG", "SpcGamma", [](std::int32_t& s) { RSCWGG(3, s); },
         {{"GHs", 2}, {"GTz", 7}, {"GSL", 5}, {"GSN", 4}}, {{"GHs", 3}, {"GTz", 9}, {"GSL", 5}, {"GSN", 4}}, 1},
        {"OH", "SpcOcciHubb", [](std::int32_t& s) { RSCWOH(3, s); },
         {{"OHHss", 1}, {"OHTps", 12}, {"OHShs", 3}, {"OHHsw", 2}, {"OHTpw", 6}, {"OHShw", 1}},
         {{"OHHss", 1.5f}, {"OHTps", 12}, {"OHShs", 3}, {"OHHsw", 2}, {"OHTpw", 6}, {"OHShw", 1}}, 3},
        {"JS", "SpcJonswap", [](std::int32_t& s) { RSCWJS(3, 1, s); },
         {{"JHs", 2}, {"JTz", 7}, {"JSHGam", 3.3f}, {"JSHSiA", 0.07f}, {"JSHSiB", 0.09f}},
         {{"JHs", 3}, {"JTz", 9}, {"JSHGam", 2.0f}, {"JSHSiA", 0.07f}, {"JSHSiB", 0.09f}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        text("Name", c.name);
        text("Descr", "As created");
        for (const auto& [k, v] : c.values) real(k, v);
        std::int32_t st = -1;
        c.create(st);
        ASSERT_EQ(st, 0);
        // Overwrites what the create was given, so the values compared below can only come from
        // the update.
        for (const auto& [k, v] : c.values) real(k, -1.0f);
        show(c.name);
        EXPECT_EQ(get_text("Descr"), "As created");
        const std::vector<std::string> on = states_set();
        EXPECT_NE(std::find(on.begin(), on.end(), c.state), on.end());
        for (const auto& [k, v] : c.values) EXPECT_FLOAT_EQ(get_real(k), v) << k;
        // The data set's grid redefined: the change stores its values there.
        set_real("LOWER FREQ", 2, 0.2f);
        set_real("UPPER FREQ", 2, 2.0f);
        text("Descr", "Changed");
        for (const auto& [k, v] : c.changed) real(k, v);
        st = -1;
        // The kind to rebuild is chosen by the type of the stored function, not by the dialog. The
        // returned flag and the status are separate answers, and both are checked.
        ASSERT_TRUE(response::change_spectrum(root_function(c.name).type, st));
        ASSERT_EQ(st, 0);
        const statistics_test::Function f = root_function(c.name);
        EXPECT_EQ(trimmed(f.text), "Changed");
        EXPECT_FLOAT_EQ(f.x.front(), 0.2f);
        EXPECT_FLOAT_EQ(f.x.back(), 2.0f);
        EXPECT_EQ(f.x.size(), 201u);
        EXPECT_FLOAT_EQ(f.parameters[c.parameter], c.changed.front().second);
        // Puts the limits back for the next case. Otherwise its spectrum would be created on 0.2
        // to 2.0 already, and the grid checks would pass even if the change had kept the old grid.
        set_real("LOWER FREQ", 2, 0.1f);
        set_real("UPPER FREQ", 2, 3.0f);
    }
}

TEST_F(SpectrumChange, TheTorsethaugenVersionAndTheJonswapFormOfAScatterMember) {
    text("Name", "TH");
    text("Descr", "");
    real("THs", 3.0f);
    real("TTp", 10.0f);
    text("Version", "Simplified");
    std::int32_t st = -1;
    RSCWTH(3, st);
    ASSERT_EQ(st, 0);
    // The version is stored as a number in parameters[5]: 5 for "Simplified", and 3 after the
    // change to "Full model".
    EXPECT_EQ(root_function("TH").parameters[5], 5.0f);
    // Blanked so that the text read after the update is the one derived from the stored number.
    text("Version", "");
    show("TH");
    EXPECT_EQ(get_text("Version"), "Simplified");
    text("Version", "Full model");
    RSXWTH(st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(root_function("TH").parameters[5], 3.0f);
    show("TH");
    // The dialog accepts "Full model" but the update answers the shorter "Full", so the text does
    // not come back as it was entered.
    EXPECT_EQ(get_text("Version"), "Full");
    // A JONSWAP member of a scatter diagram (form code 0) is shown and changed in the
    // alpha and peak-frequency form, and keeps its form code.
    go(1);
    // Written straight into the root, hence the switch to data set 1 and back. Of the parameters,
    // position 3 is the peak frequency 1.1, position 4 the alpha 0.004 and position 8 the form
    // code 0.
    put_function("JD1", "WAV-SPC-JONSWAP", {201, 1, 6, 1.1f, 0.004f, 3.3f, 0.07f, 0.09f, 0}, {}, {});
    go(2);
    show("JD1");
    const std::vector<std::string> on = states_set();
    EXPECT_NE(std::find(on.begin(), on.end(), "JonOmega"), on.end());
    EXPECT_EQ(get_text("SHsAl"), "Alpha OmegaP");
    EXPECT_FLOAT_EQ(get_real("JAlp"), 0.004f);
    EXPECT_FLOAT_EQ(get_real("JOmP"), 1.1f);
    real("JOmP", 1.0f);
    RSXWJS(st);
    ASSERT_EQ(st, 0);
    const statistics_test::Function j = root_function("JD1");
    EXPECT_EQ(j.parameters[8], 0.0f);
    EXPECT_FLOAT_EQ(j.parameters[3], 1.0f);
    // Only the sign of this parameter is required here, not its value.
    EXPECT_GT(j.parameters[1], 0.0f);
}

TEST_F(SpectrumChange, ADirectionalSpectrumIsRotatedWithItsHeadingsWrapped) {
    text("Name", "TWOD");
    text("Descr", "");
    reals("Head", {10, 90, 350});
    reals("Freq-2D", {0.5f, 0.5f, 0.5f});
    reals("Dens-2D", {1, 2, 3});
    std::int32_t st = -1;
    RSCWU2(st);
    ASSERT_EQ(st, 0);
    show("TWOD");
    EXPECT_EQ(get_real("Rot"), 0.0f);
    // Reads the one density stored at a heading, from the root, and returns to data set 2. Each
    // heading was given a single frequency, so any other count answers -1, which cannot be
    // mistaken for the densities 1, 2 and 3.
    auto density = [&](float heading) {
        go(1);
        std::vector<float> f(201), d(201);
        std::int32_t n = 0, s = 0;
        shown_.clear();
        QVGDWS("TWOD", heading, n, f, d, s);
        go(2);
        return n == 1 ? d[0] : -1.0f;
    };
    EXPECT_EQ(density(10.0f), 1.0f);
    real("Rot", 30.0f);
    RSXWU2(st);
    ASSERT_EQ(st, 0);
    // The rotation is subtracted from each heading: 10 - 30 = -20 wraps to 340, 90 - 30 = 60 and
    // 350 - 30 = 320. The densities follow their headings.
    EXPECT_EQ(density(340.0f), 1.0f);
    EXPECT_EQ(density(60.0f), 2.0f);
    EXPECT_EQ(density(320.0f), 3.0f);
    // Back by -30 degrees: 320 + 30 = 350, 340 + 30 = 370 wrapped to 10.
    real("Rot", -30.0f);
    // The rotation applies to the headings as stored, now 340, 60 and 320, so the opposite angle
    // restores the original ones.
    RSXWU2(st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(density(10.0f), 1.0f);
    EXPECT_EQ(density(90.0f), 2.0f);
    EXPECT_EQ(density(350.0f), 3.0f);
    // A directional spectrum that does not exist.
    text("Name", "NONE2D");
    RSXWU2(st);
    // A missing spectrum answers -1 here, whereas RSXWPM answers 1 for one.
    EXPECT_EQ(st, -1);
    EXPECT_TRUE(shown_line("Directional wave spectrum named NONE2D"));
}

TEST_F(SpectrumChange, AUserSpectrumKeepsItsValuesWhenTheNewOnesCannotBeTaken) {
    text("Name", "USER");
    text("Descr", "");
    reals("Freq", {0.3f, 0.6f, 0.9f});
    reals("Dens", {1, 2, 1});
    std::int32_t st = -1;
    RSCWUS(st);
    ASSERT_EQ(st, 0);
    // Emptied so that the densities compared next must have been filled in by the update.
    reals("Freq", {});
    reals("Dens", {});
    show("USER");
    EXPECT_EQ(get_reals("Dens"), (std::vector<float>{1, 2, 1}));
    reals("Freq", {});
    reals("Dens", {});
    RSXWUS(st);
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(shown_line("All wave frequencies removed"));
    // One value more than the 201 that a spectrum can hold.
    std::vector<float> many(202, 1.0f);
    reals("Freq", many);
    reals("Dens", many);
    shown_.clear();
    RSXWUS(st);
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(shown_line("Maximum number of frequencies is: 201"));
    // Checked after both refusals: neither the empty lists nor the overlong ones touched the
    // stored densities.
    EXPECT_EQ(root_function("USER").y, (std::vector<float>{1, 2, 1}));
    // New values in any order are stored sorted.
    reals("Freq", {0.8f, 0.2f});
    reals("Dens", {4, 5});
    RSXWUS(st);
    ASSERT_EQ(st, 0);
    // Each density moves with its frequency: the pairs (0.8, 4) and (0.2, 5) are stored as (0.2,
    // 5) and (0.8, 4).
    EXPECT_EQ(root_function("USER").x, (std::vector<float>{0.2f, 0.8f}));
    EXPECT_EQ(root_function("USER").y, (std::vector<float>{5, 4}));
}

// The results made from a changed spectrum keep its old values: they are named as
// out of date, by data set and number, read from the titles their analyses wrote
// (a series of short-term responses holding the spectrum included); the others
// are not named, and a spectrum no result is made from gives no message.
TEST_F(SpectrumChange, TheResultsMadeFromAChangedSpectrumAreNamedOutOfDate) {
    std::int32_t st = 0;
    go(1);
    // The three data sets are numbered 1, 2 and 3 by the calls, and the directory field of the
    // results below refers to these numbers.
    RSCSUP("COMMON", 0, 0, "", -1, 1, "", 0, st);
    ASSERT_EQ(st, 0);
    RSCSUP("SHIP", -1, -1, "", -1, 2, "", 0, st);
    ASSERT_EQ(st, 0);
    RSCSUP("BARGE", -1, -1, "", -1, 3, "", 0, st);
    ASSERT_EQ(st, 0);
    struct Result {
        std::int32_t directory;
        const char* name;
        const char* type;
        std::string title;
    };
    using response::title_layout;
    // The titles are chosen to trip a loose search. PM12 begins with PM1, and the last BARGE
    // result has PM1 as its variable while its spectrum is JS1. The short-term series run from NS1
    // to NS4 and from NS3 to NS4, so a spectrum between the two ends has to be recognised too.
    const Result results[] = {
        {2, "IRS    1", "RES-SPC-AUTO", title_layout("HEAVE", "", "0", "", "PM1", "", "NONE", 72)},
        {2, "IRS    2", "RES-SPC-AUTO", title_layout("HEAVE", "", "0", "", "PM12", "", "NONE", 72)},
        {2, "IRS    3", "RES-SPC-AUTO", title_layout("HEAVE", "", "90", "", "PM1", "", "COS2", 72)},
        {2, "IRS    4", "RES-SPC-AUTO", title_layout("HEAVE", "", "180", "", "PM1", "", "NONE", 72)},
        {2, "IRC    1", "RES-SPC-CROSS", title_layout("HEAVE", "PITCH", "0", "", "PM1", "", "NONE", 72)},
        {2, "ISR    1", "SHO-TRM-RESP", title_layout("HEAVE", "", "0", "", "NS1", "NS4", "NONE", 72)},
        {2, "ISR    2", "SHO-TRM-RESP", title_layout("HEAVE", "", "0", "", "NS3", "NS4", "NONE", 72)},
        {3, "IRS    1", "RES-SPC-AUTO", title_layout("ROLL", "", "0", "0.10", "PM1", "", "NONE", 72)},
        {3, "IRS    2", "RES-SPC-AUTO", title_layout("PM1", "", "0", "0.10", "JS1", "", "NONE", 72)},
    };
    body_directory(3, true);
    for (const Result& r : results) {
        go(r.directory);
        std::string type = r.type, text = r.title;
        // The type and the text are fixed-width fields, 16 characters and three lines of 72, and
        // are padded with blanks to full length before the call.
        type.resize(16, ' ');
        text.resize(3 * 72, ' ');
        std::array<std::int32_t, 2> scales{1, 1};
        std::vector<float> parameters(10, 0.0f);
        std::int32_t n = 10;
        QVFUNC("PUT", r.name, type, text, scales, n, parameters, st);
        ASSERT_EQ(st, 0) << r.name;
    }
    go(2);
    struct Case {
        const char* spectrum;
        std::vector<std::string> lines, absent;
    };
    // Consecutive numbers are joined: PM1 is in SHIP's spectra 1, 3 and 4, reported as "1, 3-4".
    // NS2 lies only in the series NS1 to NS4, NS4 ends both series, and NS5 is outside them. The
    // fragment "response spectr" excludes both the singular and the plural wording.
    const Case cases[] = {
        {"PM1", {"out of date:", "SHIP: response spectra 1, 3-4; response co spectrum 1", "BARGE: response spectrum 1"},
         {"short term"}},
        {"NS2", {"SHIP: short term response 1"}, {"response spectr", "BARGE"}},
        {"NS4", {"SHIP: short term responses 1-2"}, {"BARGE"}},
        {"JS1", {"BARGE: response spectrum 2"}, {"SHIP"}},
        {"PM12", {"SHIP: response spectrum 2"}, {"BARGE"}},
        {"NS5", {}, {"out of date"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spectrum);
        shown_.clear();
        response::report_results_out_of_date(c.spectrum);
        for (const std::string& l : c.lines) EXPECT_TRUE(shown_line(l)) << l;
        for (const std::string& l : c.absent) EXPECT_FALSE(shown_line(l)) << l;
        // The report covers results of both SHIP and BARGE, yet data set 2 must be current again
        // afterwards.
        EXPECT_EQ(current(), 2);
    }
}

TEST_F(SpectrumChange, AMissingSpectrumIsReported) {
    text("Name", "NOSUCH");
    std::int32_t st = -1;
    RSWSFL("Cha+WSP+Nam+Upd", st);
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(shown_line("Change wave spectrum: Wave spectrum NOSUCH does not exists or is not"));
    EXPECT_EQ(UxNewTryGet(), 1);
    RSXWPM(st);
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(shown_line("Wave spectrum NOSUCH"));
    // Another firing point than the update does nothing.
    RSWSFL("Cha+WSP+Acc", st);
    // The name is still NOSUCH, so the status 0 shows that the spectrum was not looked up for this
    // action.
    EXPECT_EQ(st, 0);
}

}  // namespace
