// response/commands/tests/define_command_test.cpp
//
// PCDEFF: the update and accept of every DEFINE object as a round trip through the
// settings (the update shows what the accept stored), the frequency range kept per
// data set, the five-level limit of probability levels and return periods, the
// application states of the body choice, and the refusals that leave every setting
// as it was: a value at or below zero among the constants, a lower frequency at or
// above the upper one, a dialog without an identifier, an unknown action.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "response/commands/define_command.hpp"
#include "response/commands/tests/commands_fixture.hpp"
#include "toolkit/buffers/data_buffer.hpp"

namespace {

using commands_test::CommandsTest;

// Drives PCDEFF with action codes such as "Def+Con+Acc" and checks both ends of each transfer: the
// dialog fields and the stored settings. A test puts values in dialog fields, calls the accept,
// and reads the settings directly through the HX routines, so the accept is judged without help
// from the update. It then empties the fields, calls the update and reads the dialog back. Fields,
// buffer, settings and shown messages carry over from step to step within a test, so the clears
// between steps are part of the proof.
class DefineCommand : public CommandsTest {
protected:
    // The status starts at -9, which no test expects, so a call that leaves it unset fails against
    // both 0 and 1.
    static std::int32_t call(std::string_view action) {
        std::int32_t st = -9;
        PCDEFF(action, st);
        return st;
    }
    // The start value -1 differs from each real setting the tests expect, so a read that delivers
    // nothing cannot pass as a stored value.
    static float setting_real(std::string_view key) {
        float v = -1.0f;
        HXGERC(key, v);
        return v;
    }
    static std::int32_t setting_int(std::string_view key) {
        std::int32_t v = -1;
        HXGEIC(key, v);
        return v;
    }
    // Reads up to n entries from the first one on. The count goes in as n and comes back as the
    // number delivered, and the vector is cut to it, so a comparison with a whole list checks the
    // length too.
    static std::vector<std::int32_t> int_array(std::string_view key, std::int32_t n) {
        std::vector<std::int32_t> v(static_cast<std::size_t>(n), -1);
        std::int32_t got = n, more = 0;
        HXGEIA(key, n, 1, got, v, more);
        v.resize(static_cast<std::size_t>(got));
        return v;
    }
    static std::vector<float> real_array(std::string_view key, std::int32_t n) {
        std::vector<float> v(static_cast<std::size_t>(n), -1.0f);
        std::int32_t got = n, more = 0;
        HXGERA(key, n, 1, got, v, more);
        v.resize(static_cast<std::size_t>(got));
        return v;
    }
    // Takes at most 20 values from the dialog. A status other than 0 gives an empty list, so a
    // failed read looks the same as an empty field.
    static std::vector<std::int32_t> get_integers(const std::string& key) {
        std::vector<std::int32_t> v(20);
        std::int32_t st = 0, n = 0;
        XSGIVC(key, v, 20, n, st);
        v.resize(static_cast<std::size_t>(st == 0 ? n : 0));
        return v;
    }
    // An assertion that fails here leaves this helper only; the calling test goes on, with the key
    // in the failure text.
    static void integers(const std::string& key, const std::vector<std::int32_t>& values) {
        std::int32_t st = 0, n = 0;
        XSPTVL(key, st);
        XSPIVC(key, values, static_cast<std::int32_t>(values.size()), n, st);
        ASSERT_EQ(st, 0) << key;
    }
    // Fills the five fields of the constants dialog and stores nothing; the accept has to be
    // called afterwards.
    static void constants(float g, float rho, float hs, float tz, float fr) {
        real("Grav", g);
        real("Dens", rho);
        real("HsTol", hs);
        real("TzTol", tz);
        real("FrTol", fr);
    }
};

TEST_F(DefineCommand, ConstantsRoundTripAndValuesAtOrBelowZeroAreRefused) {
    constants(9.80665f, 1025.0f, 0.05f, 0.2f, 0.001f);
    ASSERT_EQ(call("Def+Con+Acc"), 0);
    EXPECT_FLOAT_EQ(setting_real("GRAVITY"), 9.80665f);
    EXPECT_FLOAT_EQ(setting_real("WATER DENSITY"), 1025.0f);
    EXPECT_FLOAT_EQ(setting_real("TOLERANCE HS"), 0.05f);
    EXPECT_FLOAT_EQ(setting_real("TOLERANCE TZ"), 0.2f);
    EXPECT_FLOAT_EQ(setting_real("TOLERANCE FR"), 0.001f);
    // Without emptying the buffer and the fields, the values put for the accept could still be
    // there and the update would pass without doing anything.
    BfBufClear();
    for (const char* k : {"Grav", "Dens", "HsTol", "TzTol", "FrTol"}) clear(k);
    ASSERT_EQ(call("Def+Con+Upd"), 0);
    EXPECT_FLOAT_EQ(get_real("Grav"), 9.80665f);
    EXPECT_FLOAT_EQ(get_real("FrTol"), 0.001f);

    // One value at or below zero, the others good: nothing stored.
    const std::array<std::array<float, 5>, 5> bad = {{{0.0f, 1000.0f, 0.1f, 0.1f, 0.1f},
                                                      {9.81f, -1.0f, 0.1f, 0.1f, 0.1f},
                                                      {9.81f, 1000.0f, 0.0f, 0.1f, 0.1f},
                                                      {9.81f, 1000.0f, 0.1f, -0.1f, 0.1f},
                                                      {9.81f, 1000.0f, 0.1f, 0.1f, 0.0f}}};
    // The bad value moves one place along in each row. The good ones mostly differ from what is
    // stored, such as density 1000 against 1025, so an accept that stored values one by one before
    // finding the bad one would be caught.
    for (const auto& v : bad) {
        shown_.clear();
        constants(v[0], v[1], v[2], v[3], v[4]);
        EXPECT_EQ(call("Def+Con+Acc"), 1);
        EXPECT_TRUE(shown_line("No constant is changed."));
        EXPECT_FLOAT_EQ(setting_real("GRAVITY"), 9.80665f);
        EXPECT_FLOAT_EQ(setting_real("WATER DENSITY"), 1025.0f);
        EXPECT_FLOAT_EQ(setting_real("TOLERANCE HS"), 0.05f);
        EXPECT_FLOAT_EQ(setting_real("TOLERANCE TZ"), 0.2f);
        EXPECT_FLOAT_EQ(setting_real("TOLERANCE FR"), 0.001f);
    }
    // An accept without one of the values: 1 and nothing stored.
    BfBufClear();
    // Gravity 5.0 is a legal value, so the stored 9.80665 shows that a good value is not taken
    // alone when the others are missing.
    real("Grav", 5.0f);
    EXPECT_EQ(call("Def+Con+Acc"), 1);
    EXPECT_FLOAT_EQ(setting_real("GRAVITY"), 9.80665f);
    // The update fills the fields that the dialog's walk left without values.
    BfBufClear();
    ASSERT_EQ(call("Def+Con+Upd"), 0);
    EXPECT_FLOAT_EQ(get_real("TzTol"), 0.2f);
}

// The range belongs to the current data set: the data set of directory 3 changes
// only its own entry.
TEST_F(DefineCommand, FrequencyRangeOfTheCurrentDataSetOnly) {
    // Directory 3 is current from here on, so the accept below writes its entry and not that of
    // directory 2.
    body_directory(3, true);
    real("Low", 0.2f);
    real("Upp", 2.5f);
    ASSERT_EQ(call("Def+Frq+Acc"), 0);
    // The arrays hold one entry per data set, and directory n is at index n - 1: low[1] belongs to
    // directory 2 and low[2] to directory 3.
    const auto low = real_array("LOWER FREQ", 3), upp = real_array("UPPER FREQ", 3);
    ASSERT_EQ(low.size(), 3u);
    EXPECT_FLOAT_EQ(low[1], 0.1f);
    EXPECT_FLOAT_EQ(upp[1], 3.0f);
    EXPECT_FLOAT_EQ(low[2], 0.2f);
    EXPECT_FLOAT_EQ(upp[2], 2.5f);
    // The update follows the current data set: the same dialog fields show 0.1 to 3.0 here and 0.2
    // again after the return to directory 3.
    go(2);
    ASSERT_EQ(call("Def+Frq+Upd"), 0);
    EXPECT_FLOAT_EQ(get_real("Low"), 0.1f);
    EXPECT_FLOAT_EQ(get_real("Upp"), 3.0f);
    go(3);
    ASSERT_EQ(call("Def+Frq+Upd"), 0);
    EXPECT_FLOAT_EQ(get_real("Low"), 0.2f);
    // A lower frequency at or above the upper one: refused, both kept.
    for (const float l : {2.5f, 4.0f}) {
        shown_.clear();
        // With the upper frequency at 2.5, the first pass tests equality and the second a lower
        // value above it; equal limits are refused as well.
        real("Low", l);
        real("Upp", 2.5f);
        EXPECT_EQ(call("Def+Frq+Acc"), 1);
        EXPECT_TRUE(shown_line("The frequency range is not changed."));
        EXPECT_FLOAT_EQ(real_array("LOWER FREQ", 3)[2], 0.2f);
    }
}

TEST_F(DefineCommand, ProbabilityLevelsAndReturnPeriodsAtMostFive) {
    // Three levels leave two places of the five, and the accept fills them with 0. The update
    // leaves those zeros out, so the dialog gets three values back and not five.
    integers("Prob", {3, 5, 7});
    ASSERT_EQ(call("Def+LTP+Acc"), 0);
    EXPECT_EQ(int_array("L_T_PROBABILITY", 5), (std::vector<std::int32_t>{3, 5, 7, 0, 0}));
    clear("Prob");
    ASSERT_EQ(call("Def+LTP+Upd"), 0);
    EXPECT_EQ(get_integers("Prob"), (std::vector<std::int32_t>{3, 5, 7}));
    // Seven levels: the message, the first five, and a done answer.
    shown_.clear();
    integers("Prob", {1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(call("Def+LTP+Acc"), 0);
    EXPECT_TRUE(shown_line("The user may only define 5 probability levels which"));
    EXPECT_TRUE(shown_line("will be used in calculation of long term probabilities"));
    // Six entries are read to look one past the limit: the sixth is still 0, so levels 6 and 7
    // were dropped and not written behind the fifth.
    EXPECT_EQ(int_array("L_T_PROBABILITY", 6), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 0}));

    reals("Period", {1.0f, 25.0f});
    ASSERT_EQ(call("Def+ReP+Acc"), 0);
    EXPECT_EQ(real_array("RETURN PERIOD", 5), (std::vector<float>{1.0f, 25.0f, 0.0f, 0.0f, 0.0f}));
    clear("Period");
    ASSERT_EQ(call("Def+ReP+Upd"), 0);
    EXPECT_EQ(get_reals("Period"), (std::vector<float>{1.0f, 25.0f}));
    shown_.clear();
    // Six periods are just one above the limit, and the answer is still 0: too many values bring a
    // message, not a refusal.
    reals("Period", {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(call("Def+ReP+Acc"), 0);
    EXPECT_TRUE(shown_line("The user may only define 5 return periods which"));
    EXPECT_TRUE(shown_line("will be used in the print of long term probabilities"));
    // No period stored: the update clears the field.
    reals("Period", {0.0f});
    ASSERT_EQ(call("Def+ReP+Acc"), 0);
    // The 9.0 is put in the field on purpose, so that an empty field afterwards proves that the
    // update cleared it.
    reals("Period", {9.0f});
    ASSERT_EQ(call("Def+ReP+Upd"), 0);
    EXPECT_TRUE(get_reals("Period").empty());
}

TEST_F(DefineCommand, PresentationOptionsAndTheBodyStates) {
    // Pairs of a dialog key and the text chosen in it. The same list serves to fill the fields, to
    // empty them and to check what the update shows.
    const std::vector<std::pair<const char*, const char*>> choice = {
        {"SimBod", "All"},          {"AbsAxi", "Wave Length"}, {"OrdVal", "Real Imaginary"},
        {"OrdUni", "Degrees"},      {"SOFixed", "Sum"},        {"SOSumX", "Difference"},
        {"SODifX", "Second Direction"}};
    for (const auto& [k, v] : choice) text(k, v);
    real("ConLow", -2.0f);
    real("ConHigh", 2.0f);
    real("ConStep", 0.5f);
    ASSERT_EQ(call("Def+Pre+Acc"), 0);
    // The texts are stored as whole numbers: "All" becomes 2 here and "Single" becomes 1 further
    // down. The update has to turn each number back into the same text.
    EXPECT_EQ(setting_int("BODY ON PLOT"), 2);
    EXPECT_EQ(setting_int("ABSCISSA AXIS"), 3);
    EXPECT_EQ(setting_int("ORDINATE VALUES"), 3);
    EXPECT_EQ(setting_int("ORDINATE UNITS"), 2);
    EXPECT_EQ(setting_int("SECOND ORDER FIXED"), 4);
    EXPECT_EQ(setting_int("SECOND ORDER SUMX"), 3);
    EXPECT_EQ(setting_int("SECOND ORDER DIFX"), 2);
    EXPECT_FLOAT_EQ(setting_real("RVAR CONTOUR STEP"), 0.5f);
    // The body choice also sets one application state and clears the other: "All" sets MBody and
    // clears SBody.
    EXPECT_EQ(get_texts("SetAppState"), (std::vector<std::string>{"MBody"}));
    EXPECT_EQ(get_texts("ClrAppState"), (std::vector<std::string>{"SBody"}));
    BfBufClear();
    for (const auto& [k, v] : choice) clear(k);
    for (const char* k : {"ConLow", "ConHigh", "ConStep"}) clear(k);
    ASSERT_EQ(call("Def+Pre+Upd"), 0);
    for (const auto& [k, v] : choice) EXPECT_EQ(get_text(k, 20), v) << k;
    EXPECT_FLOAT_EQ(get_real("ConLow"), -2.0f);
    // "Single" the other way round.
    BfBufClear();
    // The buffer was just cleared, so the whole dialog is filled again before the body choice
    // alone is changed to "Single".
    for (const auto& [k, v] : choice) text(k, v);
    text("SimBod", "Single");
    for (const char* k : {"ConLow", "ConHigh", "ConStep"}) real(k, 1.0f);
    ASSERT_EQ(call("Def+Pre+Acc"), 0);
    EXPECT_EQ(setting_int("BODY ON PLOT"), 1);
    EXPECT_EQ(get_texts("SetAppState"), (std::vector<std::string>{"SBody"}));
}

TEST_F(DefineCommand, SpeedReductionOrientationAndUnknownActions) {
    std::int32_t st = 0;
    // The dialog's logical is -1 for on and 0 for off, while the setting holds 1 and 0, so the
    // accept has to convert the value.
    XSPLOG("SpRed", -1, st);
    ASSERT_EQ(call("Def+SpR+Acc"), 0);
    EXPECT_EQ(int_array("SPEED_REDUCT", 1), (std::vector<std::int32_t>{1}));
    XSPLOG("SpRed", 0, st);
    ASSERT_EQ(call("Def+SpR+Acc"), 0);
    EXPECT_EQ(int_array("SPEED_REDUCT", 1), (std::vector<std::int32_t>{0}));
    // The update touches nothing in the dialog.
    XSPLOG("SpRed", -1, st);
    ASSERT_EQ(call("Def+SpR+Upd"), 0);
    std::int32_t on = 0;
    XSGLOG("SpRed", on, st);
    EXPECT_EQ(on, -1);

    real("StrOri", 30.0f);
    ASSERT_EQ(call("Def+SOr+Acc"), 0);
    EXPECT_FLOAT_EQ(setting_real("STRUCT ORIENT"), 30.0f);
    clear("StrOri");
    ASSERT_EQ(call("Def+SOr+Upd"), 0);
    EXPECT_FLOAT_EQ(get_real("StrOri"), 30.0f);

    // An unknown object, a known object with an action it lacks, and a valid code in lower case:
    // the codes are compared with their case.
    for (const char* action : {"Def+Xyz+Acc", "Def+Con+Fil", "def+con+acc"}) {
        shown_.clear();
        EXPECT_EQ(call(action), 1) << action;
        EXPECT_TRUE(shown_line("Callback to S/R PCDEFF is illegal. Action code:")) << action;
    }
}

}  // namespace
