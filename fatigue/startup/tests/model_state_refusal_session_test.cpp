// fatigue/startup/tests/model_state_refusal_session_test.cpp
//
// A command that the model's state does not allow yet is refused and the command-file
// run goes on: the fatigue commands before FILE OPEN, and after FILE OPEN before FILE
// TRANSFER, say what to do first, are not journalled, and the commands after them run;
// the run ends in order with exit status 1, never with the INPUT FILE ERROR banner.
#include <gtest/gtest.h>

#include <string>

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
    const char* const refused[] = {
        "RUN FATIGUE-CHECK R1 'too early' ELEMENT-FATIGUE-CHECK YES ALL",
        "ASSIGN SN-CURVE ALL ZRVC-I",
        "ASSIGN K-FACTORS ALL 1 1.3 1 1 1",
        "SELECT ELEMENTS ONLY GROUP 5001 5002 1",
        "DEFINE WEIBULL-PARAMETERS ON",
        "DEFINE FATIGUE-RESULTS-DUMP 'D' NEW ON OFF OFF ON ON ON 3 ON 3",
        "CREATE WELD-NORMAL-LINE INCLUDE 'W1' 'first' NODES 1001 1002 45",
        "DELETE RUN ( R1 )",
        "PRINT FATIGUE-CHECK-RESULTS R1 ELEMENT WORST-USAGE-FACTOR FULL ABOVE 0 : : :",
        "PRINT FATIGUE-RESULTS-VTF-FILE ( R1 ) 'V' NEW ELEMENT-RESULTS MAX-USAGE-FACTOR",
    };
    constexpr char kOpen[] = "FILE OPEN BXN-DIRECT-ACCESS './' 'plate'\n";
    constexpr char kTransfer[] = "FILE TRANSFER 1 MODEL LOADS 'None'\nSELECT ELEMENTS INCLUDE ALL\n";
    const struct {
        const char* name;
        std::string before, after;  // the commands before and after the refused one
    } states[] = {
        {"no results file opened", "", std::string(kOpen) + kTransfer},
        {"no superelement transferred", kOpen, kTransfer},
    };
    for (const auto& state : states) {
        for (const char* command : refused) {
            SCOPED_TRACE(std::string(state.name) + ": " + command);
            folder_ = model_session::folder("model_state_refusal");
            copy_to(folder_);
            const auto s = from_command_file(state.before + command + "\n" + state.after);
            EXPECT_EQ(s.exit_status, 1) << s.output;
            EXPECT_TRUE(has(s.output, "WARNING - The database containing the BXN file")) << s.output;
            EXPECT_FALSE(has(s.output, "INPUT FILE ERROR")) << s.output;
            EXPECT_EQ(lines_with(s.output, "command of the command input failed").size(), 1u) << s.output;
            // The commands after the refusal ran and are journalled; the refused one is not.
            EXPECT_TRUE(has(s.output, "Number of Elements in DEFAULT selection..............: 4")) << s.output;
            EXPECT_FALSE(has(s.journal, command)) << s.journal;
            EXPECT_TRUE(has(s.journal, "SELECT ELEMENTS INCLUDE ALL")) << s.journal;
        }
    }
}

// At the prompt the same refusal is said and the next command is taken as typed.
TEST_F(ModelStateRefusalSession, AtThePromptTheRefusalIsSaidAndTheNextCommandRuns) {
    const auto s = run("RUN FATIGUE-CHECK R1 'too early' ELEMENT-FATIGUE-CHECK YES ALL\n"
                       "FILE OPEN BXN-DIRECT-ACCESS './' 'plate'\nFILE TRANSFER 1 MODEL LOADS 'None'\n"
                       "SELECT ELEMENTS INCLUDE ALL\n");
    EXPECT_TRUE(has(s.output, "WARNING - The database containing the BXN file")) << s.output;
    EXPECT_TRUE(has(s.output, "Number of Elements in DEFAULT selection..............: 4")) << s.output;
    EXPECT_FALSE(has(s.journal, "RUN FATIGUE-CHECK")) << s.journal;
    EXPECT_TRUE(has(s.journal, "SELECT ELEMENTS INCLUDE ALL")) << s.journal;
}

}  // namespace
