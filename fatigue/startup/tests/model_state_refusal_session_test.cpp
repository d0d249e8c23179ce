// fatigue/startup/tests/model_state_refusal_session_test.cpp
//
// A command that the model's state does not allow yet is refused and the command-file
// run goes on: the fatigue commands before FILE OPEN, and after FILE OPEN before FILE
// TRANSFER, say what to do first, are not journalled, and the commands after them run;
// so are the commands whose words the state does not offer (FILE TRANSFER before FILE
// OPEN) or whose lists hold nothing yet (the wave directions before FILE TRANSFER), and
// the refusals of the results file's state (a second FILE OPEN). The run ends in order
// with exit status 1, never with the INPUT FILE ERROR banner; a word that is no command
// at all still ends it there.
#include <gtest/gtest.h>

#include <string>

#include "export_session_support.hpp"
#include "plate_session_fixture.hpp"

namespace {

using model_session::has;
using model_session::lines_with;


const std::filesystem::path& files() {
    static const std::filesystem::path f = model_session::folder("model_state_refusal_files");
    return f;
}

class ModelStateRefusalSession : public model_session::PlateSession {
protected:
    ModelStateRefusalSession() : PlateSession(files(), "") {}
    static void SetUpTestSuite() {
        model_session::write_results_file(files(), "plate", model_session::plate_options(2, 2, 2, 2));
    }
    // A new model that reads the commands from a command file named at the start, as
    // a batch job does (/COMMAND-FILE=), ending with FILE EXIT.
    model_session::Session from_command_file(const std::string& commands) {
        lmtest::write_file(folder_ / "commands.cmd", commands + "FILE EXIT\n");
        lmtest::terminal_session() = false;
        const auto s = model_session::run(folder_, "PLATE", "NEW", "", {}, {"/COMMAND-FILE=commands.cmd"});
        lmtest::terminal_session() = true;
        return s;
    }
};

TEST_F(ModelStateRefusalSession, ACommandBeforeTheModelIsReadIsRefusedAndTheRunGoesOn) {
    constexpr char kBxn[] = "WARNING - The database containing the BXN file";
    constexpr char kNoSuperelement[] = "WARNING - This database does not contain any superelements.";
    constexpr char kNotValid[] = "The following command is presently not valid and is therefore aborted:";
    constexpr char kNoDirection[] = "Wave Direction: There is nothing to select. The command is refused.";
    constexpr char kOneFile[] = "Results File may be connected to the database.";
    enum When { kBeforeOpen = 1, kBeforeTransfer = 2, kBoth = 3, kAfterTransfer = 4 };
    const struct {
        const char* command;
        int when;           // the states it is refused in
        const char* said;   // what the refusal says
    } refused[] = {
        {"RUN FATIGUE-CHECK R1 'too early' ELEMENT-FATIGUE-CHECK YES ALL", kBoth, kBxn},
        {"ASSIGN SN-CURVE ALL ZRVC-I", kBoth, kBxn},
        {"ASSIGN K-FACTORS ALL 1 1.3 1 1 1", kBoth, kBxn},
        {"SELECT ELEMENTS ONLY GROUP 5001 5002 1", kBoth, kBxn},
        {"DEFINE WEIBULL-PARAMETERS ON", kBoth, kBxn},
        {"DEFINE FATIGUE-RESULTS-DUMP 'D' NEW ON OFF OFF ON ON ON 3 ON 3", kBoth, kBxn},
        {"CREATE WELD-NORMAL-LINE INCLUDE 'W1' 'first' NODES 1001 1002 45", kBoth, kBxn},
        {"DELETE RUN ( R1 )", kBoth, kBxn},
        {"PRINT FATIGUE-CHECK-RESULTS R1 ELEMENT WORST-USAGE-FACTOR FULL ABOVE 0 : : :", kBoth, kBxn},
        {"PRINT FATIGUE-RESULTS-VTF-FILE ( R1 ) 'V' NEW ELEMENT-RESULTS MAX-USAGE-FACTOR", kBoth, kBxn},
        // Commands of the results file and of the wave environment, whose words or
        // lists the state does not offer yet.
        {"FILE TRANSFER 1 MODEL LOADS 'None'", kBeforeOpen | kAfterTransfer, kNotValid},
        {"FILE OPEN BXN-DIRECT-ACCESS './' 'plate'", kBeforeTransfer | kAfterTransfer, kOneFile},
        {"ASSIGN WAVE-STATISTICS 0 ZRV-NA", kBoth, kNoDirection},
        {"ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5", kBoth, kNoDirection},
        {"DISPLAY SUPERELEMENT", kBoth, kNoSuperelement},
        {"DISPLAY STRESS-TRANSFER-FUNCTION ORVIDA 'STF' NEW ANGULAR-FREQUENCY BXN-FILE 5001 ( 1 2 ) SELECTION "
         "( SxxRe ) ( 0 )",
         kBoth, kNoSuperelement},
    };
    constexpr char kOpen[] = "FILE OPEN BXN-DIRECT-ACCESS './' 'plate'\n";
    constexpr char kTransfer[] = "FILE TRANSFER 1 MODEL LOADS 'None'\nSELECT ELEMENTS INCLUDE ALL\n";
    const struct {
        const char* name;
        int state;
        std::string before, after;  // the commands before and after the refused one
    } states[] = {
        {"no results file opened", kBeforeOpen, "", std::string(kOpen) + kTransfer},
        {"no superelement transferred", kBeforeTransfer, kOpen, kTransfer},
        {"a superelement transferred", kAfterTransfer, std::string(kOpen) + "FILE TRANSFER 1 MODEL LOADS 'None'\n",
         "SELECT ELEMENTS INCLUDE ALL\n"},
    };
    for (const auto& state : states) {
        for (const auto& c : refused) {
            if ((c.when & state.state) == 0) continue;
            SCOPED_TRACE(std::string(state.name) + ": " + c.command);
            folder_ = model_session::folder("model_state_refusal");
            copy_to(folder_);
            const auto s = from_command_file(state.before + c.command + "\n" + state.after);
            EXPECT_EQ(s.exit_status, 1) << s.output;
            EXPECT_TRUE(has(export_session::flat(s.output), c.said)) << s.output;
            EXPECT_FALSE(has(s.output, "INPUT FILE ERROR")) << s.output;
            EXPECT_EQ(lines_with(s.output, "command of the command input failed").size(), 1u) << s.output;
            // The commands after the refusal ran and are journalled; the refused one is not.
            EXPECT_TRUE(has(s.output, "Number of Elements in DEFAULT selection..............: 4")) << s.output;
            // (Counted by the first two words, which the journal keeps on the command's
            // first line: the refused command only where the other commands give it.)
            const std::string_view command(c.command);
            const std::string words(command.substr(0, command.find(' ', command.find(' ') + 1)));
            const auto commands_of = [&](const std::string& text) {
                std::size_t n = 0;
                for (const std::string& l : lines_with(text, "")) n += l.rfind(words, 0) == 0 ? 1 : 0;
                return n;
            };
            EXPECT_EQ(commands_of(s.journal), commands_of(state.before + state.after)) << s.journal;
            EXPECT_TRUE(has(s.journal, "SELECT ELEMENTS INCLUDE ALL")) << s.journal;
        }
    }
}

// A word that is no command at all is a mistake in the words: it still ends a
// command-file run, in either state.
TEST_F(ModelStateRefusalSession, AWordThatIsNoCommandStillEndsTheRun) {
    for (const char* before : {"", "FILE OPEN BXN-DIRECT-ACCESS './' 'plate'\n"}) {
        SCOPED_TRACE(before);
        folder_ = model_session::folder("model_state_refusal_word");
        copy_to(folder_);
        const auto s = from_command_file(std::string(before) + "FILE TRANSFUSE 1 MODEL LOADS 'None'\n"
                                                               "SELECT ELEMENTS INCLUDE ALL\n");
        EXPECT_EQ(s.exit_status, 1) << s.output;
        EXPECT_TRUE(has(s.output, "Input: TRANSFUSE does not match alternative list")) << s.output;
        EXPECT_TRUE(has(s.output, "INPUT FILE ERROR")) << s.output;
        EXPECT_FALSE(has(s.output, "Number of Elements in DEFAULT selection")) << s.output;
    }
}

// At the prompt the same refusal is said and the next command is taken as typed.
TEST_F(ModelStateRefusalSession, AtThePromptTheRefusalIsSaidAndTheNextCommandRuns) {
    const auto s = run("RUN FATIGUE-CHECK R1 'too early' ELEMENT-FATIGUE-CHECK YES ALL\n"
                       "FILE TRANSFER 1 MODEL LOADS 'None'\n"
                       "ASSIGN WAVE-STATISTICS 0 ZRV-NA\n"
                       "FILE OPEN BXN-DIRECT-ACCESS './' 'plate'\nFILE TRANSFER 1 MODEL LOADS 'None'\n"
                       "SELECT ELEMENTS INCLUDE ALL\n");
    EXPECT_TRUE(has(s.output, "WARNING - The database containing the BXN file")) << s.output;
    EXPECT_TRUE(has(s.output, "The following command is presently not valid")) << s.output;
    EXPECT_TRUE(has(s.output, "Wave Direction: There is nothing to select. The command is refused.")) << s.output;
    EXPECT_FALSE(has(s.journal, "ASSIGN")) << s.journal;
    EXPECT_TRUE(has(s.output, "Number of Elements in DEFAULT selection..............: 4")) << s.output;
    EXPECT_FALSE(has(s.journal, "RUN FATIGUE-CHECK")) << s.journal;
    EXPECT_TRUE(has(s.journal, "SELECT ELEMENTS INCLUDE ALL")) << s.journal;
}

}  // namespace
