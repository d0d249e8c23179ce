// fatigue/startup/tests/sn_curve_session_test.cpp
//
// Mistakes in the S-N curve commands of a command file, as the README sorts them: an
// abbreviation of two curves ends the run, in a list of names as alone and in every
// command that takes the list, with nothing deleted or journalled; a name that is no
// curve of a list only says so, and a list left empty by such names is refused by its
// command; CHANGE SN-CURVE says why it has nothing to change.
#include <gtest/gtest.h>

#include "export_session_support.hpp"

namespace {

using model_session::has;

const std::string kCurves =
    "CREATE SN-CURVE MYCURVE USER 'Two slopes' 3 100 7 DEFAULT-TAIL ALIGNED-WITH-SECOND\n"
    "CREATE SN-CURVE MYC2 USER 'Two slopes' 3 100 7 DEFAULT-TAIL ALIGNED-WITH-SECOND\n";

// The names of the user curves of the model.
std::vector<std::string> user_curves(const std::filesystem::path& model) {
    model_session::Database db(model);
    std::vector<std::string> names;
    for (const std::int32_t r : db.records("SNC.NAM"))
        if (db.text("SNC.TYP", r, 4) == "USER") names.push_back(db.text("SNC.NAM", r, 16));
    return names;
}

TEST(SnCurveSession, AnAbbreviationOfTwoCurvesEndsACommandFileRun) {
    const export_session::BatchInput batch;
    const struct {
        const char* command;
        const char* message;
    } cases[] = {
        {"DELETE SN-CURVE ( ONLY MYC )", "Ambiguous input: MYC"},
        {"DELETE SN-CURVE ( MYC2 MYC )", "Ambiguous input: MYC"},
        {"DELETE SN-CURVE MYC", "Ambiguous input: MYC"},
        {"PRINT SN-CURVE ( ONLY MYC )", "Ambiguous input: MYC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const auto folder = model_session::folder("sn_curve_ambiguous");
        lmtest::write_file(folder / "curves.cmd", kCurves + c.command + "\nPRINT SN-CURVE ( ONLY MYCURVE )\nFILE EXIT\n");
        const auto s = model_session::run(folder, "CURVES", "NEW", "", {}, {"/COMMAND-FILE=curves.cmd"});
        EXPECT_EQ(s.exit_status, 1) << s.output;
        EXPECT_TRUE(has(s.output, c.message)) << s.output;
        EXPECT_TRUE(has(s.output, "INPUT FILE ERROR -- FORCED EXIT OF PROGRAM")) << s.output;
        EXPECT_FALSE(has(s.output, "Thickness correction")) << s.output;  // the PRINT after it is not run
        EXPECT_FALSE(has(s.journal, c.command)) << s.journal;
        EXPECT_FALSE(has(s.journal, "DELETE")) << s.journal;
        EXPECT_EQ(user_curves(folder / "CURVES.MOD"), (std::vector<std::string>{"MYCURVE", "MYC2"}));
    }
    // A name that is no curve of the list is said, and the others are deleted.
    const auto folder = model_session::folder("sn_curve_missing");
    lmtest::write_file(folder / "curves.cmd", kCurves + "DELETE SN-CURVE ( ONLY MYC2 NOSUCH )\nFILE EXIT\n");
    const auto s = model_session::run(folder, "CURVES", "NEW", "", {}, {"/COMMAND-FILE=curves.cmd"});
    EXPECT_EQ(s.exit_status, 0) << s.output;
    EXPECT_TRUE(has(s.output, "Name: Cannot match: NOSUCH")) << s.output;
    EXPECT_TRUE(has(s.output, "SN-curve MYC2 deleted")) << s.output;
    EXPECT_EQ(user_curves(folder / "CURVES.MOD"), std::vector<std::string>{"MYCURVE"});
}

// A selection of which no word matches an entry is left empty: every word is said,
// and the command refuses the empty selection, saying so; nothing is deleted or
// journalled, and the run goes on with the next command (ONLY of nothing selects
// nothing, never the selection from before).
TEST(SnCurveSession, ASelectionLeftEmptyIsRefusedByItsCommandAndTheRunGoesOn) {
    const export_session::BatchInput batch;
    const struct {
        const char* command;
        const char* message;
    } cases[] = {
        {"DELETE SN-CURVE ( NOSUCH )", "No SN-curves selected"},
        {"DELETE SN-CURVE ( ONLY NOSUCH OTHER )", "No SN-curves selected"},
        {"DELETE WAVE-STATISTICS ( NOSUCH )", "No wave statistics selected"},
        {"PRINT SN-CURVE ( ONLY NOSUCH )", "No SN-curves selected"},
        {"DISPLAY SN-CURVE ( NOSUCH )", "No SN curves are selected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const auto folder = model_session::folder("sn_curve_empty_selection");
        lmtest::write_file(folder / "curves.cmd", kCurves + c.command + "\nDELETE SN-CURVE ( ONLY MYC2 )\nFILE EXIT\n");
        const auto s = model_session::run(folder, "CURVES", "NEW", "", {}, {"/COMMAND-FILE=curves.cmd"});
        EXPECT_EQ(s.exit_status, 1) << s.output;
        EXPECT_TRUE(has(s.output, ": Cannot match: NOSUCH")) << s.output;
        EXPECT_TRUE(has(s.output, c.message)) << s.output;
        EXPECT_FALSE(has(s.output, "INPUT FILE ERROR")) << s.output;
        EXPECT_TRUE(has(s.output, "1 command of the command input failed")) << s.output;
        EXPECT_FALSE(has(s.journal, c.command)) << s.journal;
        EXPECT_TRUE(has(s.output, "SN-curve MYC2 deleted")) << s.output;  // the command after it ran
        EXPECT_EQ(user_curves(folder / "CURVES.MOD"), std::vector<std::string>{"MYCURVE"});
    }
}

TEST(SnCurveSession, AChangeWithNothingToChangeSaysWhy) {
    const export_session::BatchInput batch;
    const std::string change = "CHANGE SN-CURVE ZRVC-I USER 'Two slopes' 3 100 7 DEFAULT-TAIL ALIGNED-WITH-SECOND\n";
    const struct {
        std::string commands;
        const char* message;
    } cases[] = {
        {change, "The model holds no user S-N curve to change. CHANGE SN-CURVE changes"},
        {kCurves + change, "Input: ZRVC-I does not match alternative list"},
        {kCurves + "CHANGE SN-CURVE NOSUCH USER 'x' 3 100 7 DEFAULT-TAIL ALIGNED-WITH-SECOND\n",
         "Input: NOSUCH does not match alternative list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commands);
        const auto folder = model_session::folder("sn_curve_change");
        lmtest::write_file(folder / "curves.cmd", c.commands + "FILE EXIT\n");
        const auto s = model_session::run(folder, "CURVES", "NEW", "", {}, {"/COMMAND-FILE=curves.cmd"});
        EXPECT_EQ(s.exit_status, 1) << s.output;
        EXPECT_TRUE(has(s.output, c.message)) << s.output;
        EXPECT_FALSE(has(s.journal, "CHANGE SN-CURVE")) << s.journal;
    }
}

}  // namespace
