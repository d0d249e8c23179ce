// response/commands/tests/create_command_test.cpp
//
// PCCREF: the name checks of each table, the list fills (the spreading list never
// empty), the preparation of the response-variable dialog by what the data set holds,
// the accepts that reach the workers (a JONSWAP scatter diagram with the form code 0,
// a specific point always in the root, the long-term workers not available until
// bound), the speed-reduction curve's refusals, the short-term spectra named by a
// prefix and a range, a derived variable removed when its creation failed.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "environment/library/scatter_diagrams.hpp"
#include "response/commands/create_command.hpp"
#include "response/commands/tests/commands_fixture.hpp"
#include "response/statistics/data_set_settings.hpp"
#include "response/stores/result_stores.hpp"

namespace {

using commands_test::CommandsTest;

class CreateCommand : public CommandsTest {
protected:
    void TearDown() override {
        response::reset_long_term_workers();
        CommandsTest::TearDown();
    }
    static std::int32_t call(std::string_view action) {
        std::int32_t st = -9;
        PCCREF(action, st);
        return st;
    }
};

TEST_F(CreateCommand, NameChecksLookInTheirTables) {
    const std::vector<float> f = {0.5f};
    variable("HEAVE", "RIGID-MOTION", 0.0f, 0.0f, f, {1}, {0});
    pm_spectrum("PM1", 1.0f, 8.0f);
    cosine_spreading("COS2", 2.0f);
    struct Case {
        const char* action;
        const char* name;
        std::int32_t answer;
        const char* message;
    };
    const Case cases[] = {
        {"Cre+RVa+Nam+Acc", "HEAVE", 1, "Response variable HEAVE    already exists"},
        {"Cre+RVa+Nam+Acc", "PITCH", 0, nullptr},
        {"Cre+WSP+Nam+Acc", "PM1", 1, "The name PM1      is already in use"},
        {"Cre+WSP+Nam+Acc", "COS2", 1, "The name COS2     is already in use"},
        {"Cre+WSP+Nam+Acc", "PM2", 0, nullptr},
        {"Cre+SPP+Nam+Acc", "BOW", 0, nullptr},
        {"Cre+XYZ+Nam+Acc", "ANY", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + c.name);
        shown_.clear();
        text("Name", c.name);
        EXPECT_EQ(call(c.action), c.answer);
        if (c.message) {
            EXPECT_TRUE(shown_line(c.message));
            EXPECT_EQ(UxNewTryGet(), 1);
        }
    }
    // A variable of another data set does not stop the name.
    body_directory(3, true);
    text("Name", "HEAVE");
    EXPECT_EQ(call("Cre+RVa+Nam+Acc"), 0);
}

TEST_F(CreateCommand, ListsOfNamesAndDirections) {
    EXPECT_EQ(call("Cre+RSp+Spr+Fil"), 0);
    EXPECT_EQ(get_texts("WavSpr"), (std::vector<std::string>{"NONE"}));
    EXPECT_EQ(call("Cre+RSp+Spc+Fil"), 1);
    EXPECT_TRUE(shown_line("No wave spectra exist"));
    pm_spectrum("PM1", 1.0f, 8.0f);
    cosine_spreading("COS2", 2.0f);
    ASSERT_EQ(call("Cre+RSp+Spc+Fil"), 0);
    EXPECT_EQ(get_texts("WavSpc"), (std::vector<std::string>{"PM1"}));
    ASSERT_EQ(call("Cre+STR+Spr+Fil"), 0);
    EXPECT_EQ(get_texts("WavSpr"), (std::vector<std::string>{"COS2", "NONE"}));
    std::array<char, 72> t{};
    std::array<char, 8> s{};
    float p = 0.5f;
    std::int32_t st = 0;
    for (const float d : {0.0f, 90.0f}) RSFWDA("PUT", d, t, p, s, st);
    ASSERT_EQ(call("Cre+RSp+Dir+Fil"), 0);
    EXPECT_EQ(get_reals("WavDir"), (std::vector<float>{0, 90}));
    EXPECT_EQ(current(), 2);
}

TEST_F(CreateCommand, TheVariableDialogOffersWhatTheDataSetHolds) {
    // Variables but no rigid motions: a general combination, the point kinds off.
    variable("FORCE1", "EXCITATION-FORCE", 0.0f, 0.0f, {0.5f}, {1}, {0});
    go(1);
    ASSERT_TRUE(response::store_point("SPP", "BOW", "", std::array<float, 3>{}));
    go(2);
    ASSERT_EQ(call("Cre+RVa+Upd"), 0);
    EXPECT_EQ(get_text("RType", 20), "General Combination");
    auto state = [](const char* key) {
        std::int32_t v = 9, st = 0;
        XSGINT(std::string("UxValidate_") + key, v, st);
        return v;
    };
    EXPECT_EQ(state("CombMot"), 1);
    EXPECT_EQ(state("PoiNam"), 0);
    EXPECT_EQ(state("FirstDer"), -1);
    // With a rigid motion and a point: the combined motion.
    variable("HEAVE", "RIGID-MOTION", 0.0f, 0.0f, {0.5f}, {1}, {0});
    ASSERT_EQ(call("Cre+RVa+Upd"), 0);
    EXPECT_EQ(get_text("RType", 20), "Combined Motion");
    EXPECT_EQ(state("CombMot"), -1);
    EXPECT_EQ(get_text("MType", 20), "Displacement");
    EXPECT_EQ(get_text("AMode", 20), "Z");
}

TEST_F(CreateCommand, AcceptsReachTheirWorkers) {
    // The JONSWAP scatter diagram: the worker with the form code 0 (stored as such).
    go(1);
    environment::ScatterDiagram d{"SCAT", "", "SCATTER", {1.0f}, {6.0f}, {1.0f}, 1.0f, 1.0f, 1.0f};
    std::int32_t st = 0;
    environment::store_scatter_record(d, st);
    ASSERT_EQ(st, 0);
    go(2);
    text("Name", "JD");
    text("Descr", "");
    text("SpcTyp", "JONSWAP");
    text("JSFR", "Scatter Diagram");
    text("JSDNam", "SCAT");
    real("JSDGam", 3.3f);
    real("JSDSiA", 0.07f);
    real("JSDSiB", 0.09f);
    ASSERT_EQ(call("Cre+WSP+Acc"), 0);
    EXPECT_EQ(root_function("JD1").parameters[8], 0.0f);
    // A range none of the three: refused with the message.
    text("JSFR", "Everything");
    EXPECT_EQ(call("Cre+WSP+Acc"), 1);
    EXPECT_TRUE(shown_line("The range of the wave spectrum is to be Full Range, Scatter Diagram"));
    // A kind none of the eight: refused without a message.
    shown_.clear();
    text("SpcTyp", "Bretschneider");
    EXPECT_EQ(call("Cre+WSP+Acc"), 1);
    EXPECT_TRUE(shown_.empty());
    // A specific point goes to the root, whichever data set is current.
    text("Name", "BOW");
    text("Descr", "The bow");
    real("XCoor", 1);
    real("YCoor", 2);
    real("ZCoor", 3);
    ASSERT_EQ(call("Cre+SPP+Acc"), 0);
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(QVRCEX("SPP.NAM", " ", "BOW"), 0);
    go(1);
    EXPECT_NE(QVRCEX("SPP.NAM", " ", "BOW"), 0);
    go(2);
    EXPECT_EQ(call("Cre+SPP+Acc"), 1);
    EXPECT_TRUE(shown_line("Specific point named BOW      already exist"));
    // The long-term workers answer that they are not available until bound.
    for (const char* action : {"Cre+LTF+Acc", "Cha+LTR+Acc", "Cre+Wor+Acc"}) {
        shown_.clear();
        EXPECT_EQ(call(action), 1) << action;
        EXPECT_TRUE(shown_line("is not available in this version.")) << action;
    }
    std::string reached;
    response::bind_long_term_workers({[&](std::string_view a, std::int32_t& s) { reached = a, s = 0; }, {}, {}});
    EXPECT_EQ(call("Cha+LTF+Acc"), 0);
    EXPECT_EQ(reached, "Cha+LTF+Acc");
    // Binding one worker keeps the workers bound before.
    std::string other;
    response::bind_long_term_workers({{}, [&](std::string_view a, std::int32_t& s) { other = a, s = 0; }, {}});
    EXPECT_EQ(call("Cre+LTR+Acc"), 0);
    EXPECT_EQ(call("Cre+LTF+Acc"), 0);
    EXPECT_EQ(other, "Cre+LTR+Acc");
    EXPECT_EQ(reached, "Cre+LTF+Acc");
    // An illegal action.
    EXPECT_EQ(call("Cre+WSP+Pck"), 1);
    EXPECT_TRUE(shown_line("Callback to S/R PCCREF is illegal. Action code:"));
}

TEST_F(CreateCommand, SpeedReductionCurvesAreCheckedBeforeTheyAreStored) {
    struct Case {
        std::vector<float> hs, fro;
        std::int32_t answer;
        const char* message;
    };
    const Case cases[] = {
        {{}, {}, 1, "No values for a user specifed Speed-reduction"},
        {{1, 2, 3}, {0.2f, 0.1f}, 1, "differ in number"},
        {{1, 3, 2}, {0.2f, 0.1f, 0.05f}, 1, "must rise"},
        {{1, 3, 5}, {0.2f, 0.1f, 0.05f}, 0, nullptr},
        {{1, 3, 5}, {0.2f, 0.1f, 0.05f}, 1, "Curve SLOW     already exists"},
    };
    for (const Case& c : cases) {
        shown_.clear();
        text("Name", "SLOW");
        text("Descr", "Slowing down");
        reals("UHs", c.hs);
        reals("UFro", c.fro);
        EXPECT_EQ(call("Cre+SPR+Acc"), c.answer);
        if (c.message) {
            EXPECT_TRUE(shown_line(c.message)) << c.message;
        }
    }
    std::string text3(3 * 72, ' ');
    std::vector<float> hs(10), fro(10);
    std::int32_t n = 0, st = 0;
    RSSPDA("GET", "SLOW", text3, n, hs, fro, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(trimmed(text3.substr(0, 72)), "Slowing down");
}

TEST_F(CreateCommand, ShortTermSpectraAreNamedByThePrefixAndTheRange) {
    for (const char* name : {"WS1", "WS2", "WS3"}) pm_spectrum(name, 1.0f, 7.0f);
    variable("HEAVE", "RIGID-MOTION", 0.0f, 0.0f, {0.5f, 1.0f}, {1, 1}, {0, 0});
    reals("WavDir", {0.0f});
    text("Prefix", "WS");
    integer("MinS", 1);
    integer("MaxS", 3);
    text("WavSpr", "NONE");
    texts("ResNam", {"HEAVE"});
    ASSERT_EQ(call("Cre+STR+Acc"), 0);
    EXPECT_TRUE(shown_line("HEAVE  Dir=0  WS1-WS3"));
    EXPECT_EQ(function("ISR    1").x.size(), 3u);
    // A spreading function that does not exist, and no directions.
    text("WavSpr", "NOSPR");
    EXPECT_EQ(call("Cre+STR+Acc"), 1);
    EXPECT_TRUE(shown_line("Wave spreading function NOSPR does not exist."));
    reals("WavDir", {});
    EXPECT_EQ(call("Cre+STR+Acc"), 1);
    EXPECT_TRUE(shown_line("No wave directions selected."));
}

// A main direction that a variable lacks makes nothing and passes without a word
// beside one that it has; a command that makes nothing at all is refused, naming
// the variables and the directions, and its counter stays.
TEST_F(CreateCommand, ACommandThatMakesNothingIsRefusedNamingTheMissingDirections) {
    const std::vector<float> f = frequencies(0.2f, 1.6f, 8);
    const std::vector<float> ones(f.size(), 1.0f), zeros(f.size(), 0.0f);
    for (const char* name : {"HEAVE", "PITCH"}) variable(name, "RIGID-MOTION", 0.0f, 0.0f, f, ones, zeros);
    variable("DRIFT", "DRIFT-FORCE", 0.0f, 0.0f, f, ones, zeros);
    for (const char* name : {"PM1", "NS1", "NS2"}) pm_spectrum(name, 1.0f, 8.0f);
    struct Case {
        const char* name;
        const char* action;
        const char* counter;
        std::vector<std::string> variables;
        std::vector<float> directions;
        std::int32_t answer, made;
        const char* message;  // the refusal's lines, none when something was made
        const char* second;
    };
    const Case cases[] = {
        {"spectrum, direction lacking", "Cre+RSp+Acc", "MAX_RE_SPEC", {"HEAVE"}, {270.0f}, 1, 0,
         "Response variable HEAVE has no values at the wave direction 270.00.", "No response spectrum is created."},
        {"spectra, two variables and two directions lacking", "Cre+RSp+Acc", "MAX_RE_SPEC", {"HEAVE", "PITCH"},
         {90.0f, 270.0f}, 1, 0, "Response variable PITCH has no values at the wave directions 90.00 and 270.00.",
         "No response spectrum is created."},
        {"spectrum, one lacking among two", "Cre+RSp+Acc", "MAX_RE_SPEC", {"HEAVE"}, {0.0f, 270.0f}, 0, 1, nullptr,
         nullptr},
        {"spectrum of a drift force", "Cre+RSp+Acc", "MAX_RE_SPEC", {"DRIFT"}, {0.0f}, 1, 0,
         "Cannot create response spectrum for drift forces", "No response spectrum is created."},
        {"cross spectrum, direction lacking", "Cre+RCS+Acc", "MAX_CO_SPEC", {"HEAVE", "PITCH"}, {180.0f}, 1, 0,
         "Response variables HEAVE and PITCH have no values at the wave direction 180.00.",
         "No response co spectrum is created."},
        {"cross spectrum", "Cre+RCS+Acc", "MAX_CO_SPEC", {"HEAVE", "PITCH"}, {0.0f, 180.0f}, 0, 1, nullptr, nullptr},
        {"short-term, direction lacking", "Cre+STR+Acc", "MAX_ST_RESP", {"HEAVE"}, {270.0f}, 1, 0,
         "Response variable HEAVE has no values at the wave direction 270.00.", "No short term response is created."},
        {"short-term, one lacking among two", "Cre+STR+Acc", "MAX_ST_RESP", {"HEAVE"}, {270.0f, 0.0f}, 0, 1, nullptr,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown_.clear();
        const std::int32_t before = response::data_set_integer(c.counter, 2, 0);
        reals("WavDir", c.directions);
        texts("WavSpc", {"PM1"});
        text("WavSpr", "NONE");
        texts("ResNam", c.variables);
        text("Resp1", c.variables.front());
        text("Resp2", c.variables.back());
        text("Prefix", "NS");
        integer("MinS", 1);
        integer("MaxS", 2);
        EXPECT_EQ(call(c.action), c.answer);
        EXPECT_EQ(response::data_set_integer(c.counter, 2, 0), before + c.made);
        if (c.message) {
            EXPECT_TRUE(shown_line(c.message)) << c.message;
            EXPECT_TRUE(shown_line(c.second)) << c.second;
            EXPECT_EQ(UxNewTryGet(), 1);
        } else {
            EXPECT_FALSE(shown_line("is created.")) << "a refusal beside a made result";
        }
    }
}

TEST_F(CreateCommand, ADerivedVariableIsRefusedBeforeAnythingWhenItsNameExists) {
    variable("HEAVE", "RIGID-MOTION", 0.0f, 0.0f, {0.5f}, {1}, {0});
    text("Name", "HEAVE");
    clear("RType");
    EXPECT_EQ(call("Cre+RVa+Acc"), 1);
    EXPECT_TRUE(shown_line("Response variable HEAVE    already exist"));
    // The first derivative of a variable; a combination of a member that is missing.
    text("Name", "DHEAVE");
    text("Descr", "");
    text("RType", "First Derivated");
    text("FirNam", "HEAVE");
    ASSERT_EQ(call("Cre+RVa+Acc"), 0);
    EXPECT_NE(QVRCEX("TRC.NAM", "RES-VAR-FIR-DER", "DHEAVE"), 0);
    text("Name", "COMBI");
    text("RType", "General Combination");
    texts("GResp", {"heave", "nosuch"});
    reals("Fact", {1, 1});
    EXPECT_EQ(call("Cre+RVa+Acc"), 1);
    EXPECT_TRUE(shown_line("Response variable NOSUCH   does not exist"));
    EXPECT_EQ(QVRCEX("TRC.NAM", " ", "COMBI"), 0);
}

}  // namespace
