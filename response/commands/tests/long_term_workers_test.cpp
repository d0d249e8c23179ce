// response/commands/tests/long_term_workers_test.cpp
//
// The long-term workers CRELTR and CRELTF through CREATE and CHANGE: what each
// failure answers and leaves (a missing transfer function, one without Froude
// numbers, a missing wave spectrum, 37 directions, empty selections), a drift force
// skipped with its message before the next variable, the skips of a create and a
// change, a result of no sea state refused (no direction probability, a direction
// without values), and the temporary spectra removed whatever the outcome.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "response/commands/create_command.hpp"
#include "response/commands/long_term_workers.hpp"
#include "response/commands/tests/commands_fixture.hpp"
#include "response/statistics/tests/long_term_fixture.hpp"
#include "environment/library/environment_tables.hpp"
#include "response/stores/result_stores.hpp"
#include "toolkit/core/command_status.hpp"
#include "toolkit/core/hooks.hpp"

namespace {

using Env = statistics_test::LongTermTest;

class LongTermWorkers : public commands_test::CommandsTest {
protected:
    void more_root_tables() override {
        CommandsTest::more_root_tables();
        std::int32_t st = 0;
        QVSNCT(st);
        ASSERT_EQ(st, 0);
    }
    void SetUp() override {
        CommandsTest::SetUp();
        response::bind_long_term_analysis_workers();
        // A batch run, which counts the commands marked failed.
        saved_batch_ = toolkit::hooks().commands_from_batch_input;
        toolkit::hooks().commands_from_batch_input = [] { return true; };
        toolkit::reset_command_status();
        Env::pm_shape();
        Env::shape("ODD", "WAV-SHA-OCHIHUBB", {0, 0, 0, 0});
        Env::statistics("SCAT", "SCATTER", {{2.0f, 8.0f, 0.5f}, {3.0f, 9.0f, 0.5f}});
        Env::statistics("ODDS", "SCATTER", {{2.0f, 8.0f, 1.0f, "ODD"}});
        Env::direction(0.0f, 1.0f, "SCAT");
        Env::direction(90.0f, 1.0f, "ODDS");
        const std::vector<float> f = frequencies(0.1f, 3.0f, 30);
        const std::vector<float> one(f.size(), 1.0f), zero(f.size(), 0.0f);
        for (const char* n : {"HEAVE", "STRESS"}) variable(n, "RIGID-MOTION", 0.0f, 0.0f, f, one, zero);
        variable("DRIFT", "MEAN-DRIFT-FORCE", 0.0f, 0.0f, f, one, zero);
        std::string type = "RIGID-MOTION    ", lines = stores_test::lines3("Empty");
        std::int32_t cpx = 1, st = 0;
        float depth = 0.0f;
        RSTRCA("PUT", "EMPTY", type, lines, cpx, depth, st);
        ASSERT_EQ(st, 0);
        shown_.clear();
    }
    void TearDown() override {
        response::reset_long_term_workers();
        toolkit::hooks().commands_from_batch_input = saved_batch_;
        toolkit::reset_command_status();
        CommandsTest::TearDown();
    }
    static std::int32_t call(std::string_view action) {
        std::int32_t st = -9;
        PCCREF(action, st);
        return st;
    }
    static void response_dialog(const std::vector<std::string>& names, const std::vector<float>& dirs) {
        text("LTRTyp", "Response Variable");
        texts("ResNam", names);
        reals("WavDi1", dirs);
    }
    static bool has_result(std::string_view field, std::string_view name) { return QVRCEX(field, " ", name) != 0; }
    decltype(toolkit::ToolkitHooks::commands_from_batch_input) saved_batch_;
    bool temporary_spectra_left() const {
        for (const char* n : {"L_1_1", "L_1_2", "L_2_1"})
            if (Env::root_function_exists(n)) return true;
        return false;
    }
};

TEST_F(LongTermWorkers, EachFailureAnswersAndLeavesWhatItsRuleSays) {
    // Every case analyses its own variable ("*" in the list), a copy of HEAVE.
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::vector<float> dirs;
        std::int32_t answer;
        bool stored, failure_marked;
        const char* line;
    } cases[] = {
        {"a drift force is skipped, the next variable analysed", {"DRIFT", "*"}, {0}, 0, true, false,
         "Cannot create long term response for drift forces"},
        {"a missing transfer function stops before the next", {"NOSUCH", "*"}, {0}, 1, false, false, "NOSUCH"},
        {"a failure after a stored result", {"*", "NOSUCH"}, {0}, 0, true, true, "NOSUCH"},
        {"no Froude number", {"EMPTY", "*"}, {0}, 1, false, false, "has no Froude number to analyse"},
        {"a missing wave spectrum", {"*"}, {0, 90}, 1, false, false, "Cannot find wavespectrum:"},
        {"37 directions", {"*"}, std::vector<float>(37, 0.0f), 1, false, false, "At most 36 wave directions"},
        {"no directions", {"*"}, {}, 1, false, false, "No wave directions selected."},
        {"no variables", {}, {0}, 1, false, false, "No response variable is selected."},
    };
    const std::vector<float> f = frequencies(0.1f, 3.0f, 30);
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string own = "COPY" + std::to_string(++k);
        variable(own, "RIGID-MOTION", 0.0f, 0.0f, f, std::vector<float>(f.size(), 1.0f),
                 std::vector<float>(f.size(), 0.0f));
        std::vector<std::string> names = c.names;
        for (std::string& n : names)
            if (n == "*") n = own;
        shown_.clear();
        toolkit::reset_command_status();
        response_dialog(names, c.dirs);
        EXPECT_EQ(call("Cre+LTR+Acc"), c.answer);
        EXPECT_TRUE(shown_line(c.line));
        EXPECT_EQ(has_result("LTC.NAM", own), c.stored);
        EXPECT_FALSE(has_result("LTC.NAM", "DRIFT"));
        EXPECT_EQ(toolkit::command_failures() > 0, c.failure_marked);
        EXPECT_FALSE(temporary_spectra_left());
    }
    // A create of an existing result is refused before anything is built.
    shown_.clear();
    response_dialog({"COPY1"}, {0});
    EXPECT_EQ(call("Cre+LTR+Acc"), 1);
    EXPECT_TRUE(shown_line("Long term response already exist for COPY1"));
    EXPECT_TRUE(shown_line("It can be modified by use of the CHANGE command"));
    EXPECT_FALSE(shown_line("Establishing environmental data"));
}

// A long-term result of no sea state is not made: directions whose probabilities
// sum to zero are refused before the environment is built, a change keeping the
// result it would replace; and a direction that the variable has no values at fails
// the analysis with nothing of the result kept.
TEST_F(LongTermWorkers, AResultOfNoSeaStateIsRefusedAndNothingOfItKept) {
    Env::direction(180.0f, 0.0f, "SCAT");
    Env::direction(270.0f, 1.0f, "SCAT");
    Env::curve("ONE", {3.0f, 0.0f, 0.0f, 12.164f, 3.0f, 0.0f, 0.0f, 12.164f, 0, 0}, "Aligned with first");
    texts("ResNam", {"HEAVE"});
    reals("WavDi1", {0});
    text("SncD", "ONE");
    ASSERT_EQ(call("Cre+LTF+Acc"), 0);
    response_dialog({"HEAVE"}, {0});
    ASSERT_EQ(call("Cre+LTR+Acc"), 0);
    struct Case {
        const char* what;
        const char* action;
        const char* type;  // of a long-term response: "Response Variable" or "No Weibull-fit"
        const char* variable;
        std::vector<float> dirs;
        const char* field;
        bool kept;  // the result of the name stays (a change refused)
        const char* line;
        const char* second;
    } cases[] = {
        {"response, no probability", "Cre+LTR+Acc", "Response Variable", "STRESS", {180}, "LTC.NAM", false,
         "Sum of wave direction probabilities is zero", "No long term response is created."},
        {"response without a fit", "Cre+LTR+Acc", "No Weibull-fit", "STRESS", {180}, "LTC.NAM", false,
         "the wave direction 180.00 (ASSIGN WAVE-DIRECTION-PROBABILITY).", "No long term response is created."},
        {"response changed", "Cha+LTR+Acc", "Response Variable", "HEAVE", {180}, "LTC.NAM", true,
         "Sum of wave direction probabilities is zero", "No long term response is created."},
        {"fatigue, no probability", "Cre+LTF+Acc", nullptr, "STRESS", {180}, "FAC.NAM", false,
         "Sum of wave direction probabilities is zero", "No long term fatigue is created."},
        {"fatigue changed", "Cha+LTF+Acc", nullptr, "HEAVE", {180}, "FAC.NAM", true,
         "Sum of wave direction probabilities is zero", "No long term fatigue is created."},
        {"response, a direction without values", "Cre+LTR+Acc", "Response Variable", "STRESS", {0, 270}, "LTC.NAM",
         false, "Transfer function STRESS", "for wave direction 270."},
        {"fatigue, a direction without values", "Cre+LTF+Acc", nullptr, "STRESS", {0, 270}, "FAC.NAM", false,
         "Transfer function STRESS", "for wave direction 270."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shown_.clear();
        toolkit::reset_command_status();
        texts("ResNam", {c.variable});
        reals("WavDi1", c.dirs);
        if (c.type) {
            text("LTRTyp", c.type);
            texts("ResNamNW", {c.variable});
            reals("WavDi1NW", c.dirs);
        }
        EXPECT_EQ(call(c.action), 1);
        EXPECT_TRUE(shown_line(c.line)) << c.line;
        EXPECT_TRUE(shown_line(c.second)) << c.second;
        EXPECT_EQ(has_result(c.field, c.variable), c.kept);
        EXPECT_EQ(toolkit::command_failures(), 0);
        EXPECT_FALSE(temporary_spectra_left());
    }
    // One direction of a probability is enough; the one without passes unweighted.
    const std::vector<float> f = frequencies(0.1f, 3.0f, 30);
    variable("STRESS", "RIGID-MOTION", 180.0f, 0.0f, f, std::vector<float>(f.size(), 1.0f),
             std::vector<float>(f.size(), 0.0f));
    shown_.clear();
    texts("ResNam", {"STRESS"});
    reals("WavDi1", {0, 180});
    EXPECT_EQ(call("Cre+LTF+Acc"), 0);
    EXPECT_TRUE(has_result("FAC.NAM", "STRESS"));
}

TEST_F(LongTermWorkers, ChangesSkipMissingResultsAndReplaceExistingOnes) {
    std::int32_t st = 0;
    texts("ResNam", {"HEAVE"});
    reals("WavDi1", {0});
    text("SncD", "NOCURVE");
    // The curve is missing: nothing stored, no spectra left.
    EXPECT_EQ(call("Cre+LTF+Acc"), 1);
    EXPECT_FALSE(has_result("FAC.NAM", "HEAVE"));
    EXPECT_FALSE(temporary_spectra_left());
    // A change of a result that does not exist skips the variable; with nothing
    // left to do the command is refused.
    texts("ResNam", {"STRESS"});
    shown_.clear();
    EXPECT_EQ(call("Cha+LTF+Acc"), 1);
    EXPECT_TRUE(shown_line("Long term fatigue does not exist for STRESS"));
    EXPECT_TRUE(shown_line("It can be created by use of the CREATE command"));
    // Long-term responses: created, then changed over fewer directions, the missing
    // PITCH skipped with its message and HEAVE replaced.
    Env::direction(90.0f, 0.0f, "SCAT");
    response_dialog({"HEAVE"}, {0, 90});
    ASSERT_EQ(call("Cre+LTR+Acc"), 0);
    std::vector<float> dirs(10), froudes(10);
    std::int32_t nd = 0, nf = 0;
    RSLTIX("HEAVE", nd, dirs, nf, froudes, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(nd, 3);  // 0, 90 and all directions
    shown_.clear();
    response_dialog({"PITCH", "HEAVE"}, {0});
    ASSERT_EQ(call("Cha+LTR+Acc"), 0);
    EXPECT_TRUE(shown_line("Long term response does not exist for PITCH"));
    RSLTIX("HEAVE", nd, dirs, nf, froudes, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(nd, 2);  // 0 and all directions
    EXPECT_FALSE(temporary_spectra_left());
}

}  // namespace
