// fatigue/startup/tests/menu_file_commands_session_test.cpp
//
// Commands that only the shipped menu definition file defines, given to a session
// started without it: a menu of its own (RESPONSE, FRAME-CHECK, abbreviated too) or
// a built-in dialog that only the file offers (PRINT ADD-RUN-FATIGUES, DISPLAY
// WAVE-STATISTICS, DEFINE FATIGUE-CONSTANTS) is refused with the one message that
// says where the command is, as the unknown word it is here; a word that no menu
// defines keeps the plain refusal. Started with the file, the same words are taken.
#include <gtest/gtest.h>

#include <filesystem>

#include "plate_session_fixture.hpp"

namespace {

using model_session::has;

TEST(MenuFileCommandsSession, AWordOfTheMenuFileIsRefusedWithWhereItIs) {
    const struct {
        const char* typed;    // the command line
        const char* command;  // the command that the message names; empty: no such command
    } cases[] = {
        {"RESPONSE CREATE WAVE-SPECTRUM", "RESPONSE"},
        {"RESP ?", "RESPONSE"},
        {"FRAME-CHECK", "FRAME-CHECK"},
        {"PRINT ADD-RUN-FATIGUES", "PRINT ADD-RUN-FATIGUES"},
        {"DISPLAY WAVE-STATISTICS", "DISPLAY WAVE-STATISTICS"},
        {"DEFINE FATIGUE-CONSTANTS", "DEFINE FATIGUE-CONSTANTS"},
        {"RESPONSIBLE", ""},
        {"PRINT NO-SUCH-THING", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const lmtest::BatchInput batch;  // a command file: the word ends the run
        const auto folder = model_session::folder("menu_file_words");
        const auto s = model_session::run(folder, "WORDS", "NEW", std::string(c.typed) + "\nFILE EXIT\n");
        EXPECT_EQ(s.exit_status, 1) << s.output;
        EXPECT_TRUE(has(s.output, "INPUT FILE ERROR")) << s.output;
        if (*c.command) {
            EXPECT_TRUE(has(s.output, std::string(c.command) +
                                          " is a command of the menu definition file: start with /MENUFILE="))
                << s.output;
            EXPECT_FALSE(has(s.output, "does not match alternative list")) << "one message";
        } else {
            EXPECT_TRUE(has(s.output, "does not match alternative list")) << s.output;
            EXPECT_FALSE(has(s.output, "is a command of the menu definition file")) << s.output;
        }
    }
    // With the menu file the words are commands: their alternatives are listed.
    const auto folder = model_session::folder("menu_file_words_given");
    std::filesystem::copy_file(TARVIK_MENU_FILE, folder / "tarvik.mnu",
                               std::filesystem::copy_options::overwrite_existing);
    const auto s = model_session::run(folder, "WORDS", "NEW", "RESPONSE ?\n..\nPRINT ADD-RUN-FATIGUES ?\n..\nFILE EXIT\n",
                                      {}, {"/MENUFILE=tarvik.mnu"});
    EXPECT_EQ(s.exit_status, 0) << s.output;
    EXPECT_FALSE(has(s.output, "is a command of the menu definition file")) << s.output;
    EXPECT_FALSE(has(s.output, "does not match alternative list")) << s.output;
}

}  // namespace
