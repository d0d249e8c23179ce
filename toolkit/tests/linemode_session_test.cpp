// toolkit/tests/linemode_session_test.cpp
//
// Scripted line-mode sessions through the harness: command paths with
// abbreviations, defaults, loops and inserts, nested command files, the journal with
// its header, long command lines, message comments and closing lines, programming-mode
// expressions, help listings, the start dialog, the arguments COMMAND-FILE and
// FORCED-EXIT, and the ends of a run (end of input, input error).
#include <algorithm>

#include "linemode_harness.hpp"
#include "toolkit/buffers/dialog_values.hpp"
#include "toolkit/definition/definition_reader.hpp"

namespace fs = std::filesystem;

namespace {

fs::path session_folder(const std::string& name) {
    const fs::path dir = lmtest::fresh_folder(name);
    fs::copy_file(lmtest::data_dir() / "inner.jnl", dir / "inner.jnl");
    lmtest::write_file(dir / "outer.jnl", "% outer file\n@inner\nDIS RES\n");
    lmtest::write_file(dir / "ra.jnl", "@rb\n");
    lmtest::write_file(dir / "rb.jnl", "@ra\nDELETE\n");
    lmtest::write_file(dir / "lc.jnl", "DELETE\nDI MOD\n");
    return dir;
}

}  // namespace

TEST(LineModeSession, ScriptedSessionMatchesExpectedJournalAndOutput) {
    lmtest::with_start_dialog() = false;
    const fs::path dir = session_folder("session");
    const std::string input =
        "% a comment at the top level\n"
        "DEF POI\n"
        "DEF :\n"
        "DEF LOOP POI LIN END\n"
        "DI MOD\n"
        "DISPLAY #DELETE\n"
        "RESULTS\n"
        "HOT-SPOT-STRESS-CONCENTRATION FATIGUE-DAMAGE-ACCUMULATION INTERPOLATION-OF-STRESSES "
        "EXTRAPOLATION-POINTS READ\n"
        "EX\n"
        "DEF \\\n"
        "C-S\n"
        "DEF ;\n"
        "LOOP\n"
        "END\n"
        "DEF -?\n"
        "..\n"
        "$ x = 2 + 3 * 4 ** 2 $\n"
        "$ show x\n"
        "$ y + 1\n"
        "DEF C-S\n"
        "?\n"
        "DEF ? ..\n"
        "HELP LINE DEF\n"
        "@outer\n"
        "@?\n"
        "@ra\n"
        "@lc 1\n"
        "@\n"
        "@?\n"
        "@..\n"
        "@..\n"
        "%% not journalled\n";
    const auto r = lmtest::run_session(dir, "-L", input);
    EXPECT_EQ(r.exit_status, 0) << r.output;
    EXPECT_EQ(r.journal, lmtest::read_file(lmtest::data_dir() / "session.jnl.expected")) << r.journal;
    EXPECT_EQ(r.output, lmtest::read_file(lmtest::data_dir() / "session.out.expected")) << r.output;
}

TEST(LineModeSession, WordThatMatchesNothingEndsRunWithInputFileError) {
    lmtest::with_start_dialog() = false;
    const lmtest::BatchInput batch;
    const fs::path dir = session_folder("error");
    const auto r = lmtest::run_session(dir, "-L", "DEF POI\nFOO\nDELETE\n");
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_NE(r.output.find("Input: FOO does not match alternative list"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("*     INPUT FILE ERROR -- FORCED EXIT OF PROGRAM  *"), std::string::npos);
    EXPECT_EQ(r.output.find("Del+Acc"), std::string::npos);  // nothing after the error runs
    // The Exit item's routine ran before the end.
    ASSERT_FALSE(lmtest::calls().empty());
    EXPECT_EQ(lmtest::calls().back(), "Exi+Acc");
}

TEST(LineModeSession, CommandFileArgumentAndForcedExit) {
    lmtest::with_start_dialog() = false;
    const fs::path dir = session_folder("cmdfile");
    auto r = lmtest::run_session(dir, "-L /COMMAND-FILE=outer", "DELETE\n");
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_NE(r.output.find("Reading from file: outer.jnl"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("END OF INPUT  --  FORCED EXIT OF PROGRAM"), std::string::npos);
    EXPECT_NE(r.journal.find("DIS RES\n"), std::string::npos);
    EXPECT_NE(r.journal.find("DELETE\n"), std::string::npos);

    r = lmtest::run_session(dir, "-L /COMMAND-FILE=outer /FORCED-EXIT", "DELETE\n");
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_NE(r.output.find("Program exit requested from command line"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("END OF INPUT"), std::string::npos);
}

TEST(LineModeSession, StartDialogTakesNameArgumentAndDefaults) {
    lmtest::with_start_dialog() = true;
    const fs::path dir = session_folder("start");
    auto r = lmtest::run_session(dir, "-L /NAME=B", "DELETE\n", "B.jnl");
    EXPECT_EQ(r.exit_status, 0) << r.output;
    EXPECT_NE(r.journal.find("%% Opened   : 07-MAR-2026  09:05:31  by user: tester\n"), std::string::npos)
        << r.output;
    EXPECT_NE(r.journal.find("\nDELETE\n"), std::string::npos) << r.journal;

    // Typed answers: the prefix and name, then the status by abbreviation.
    r = lmtest::run_session(dir, "-L", "RUN-\nC\nN\nDELETE\n", "RUN-C.jnl");
    EXPECT_EQ(r.exit_status, 0) << r.output;
    EXPECT_NE(r.journal.find("\nDELETE\n"), std::string::npos) << r.output;

    // ";" accepts every default: blank prefix, the item's default name, status Old.
    r = lmtest::run_session(dir, "-L", ";\nDELETE\n", "TARVIK.jnl");
    EXPECT_EQ(r.exit_status, 0) << r.output;
    EXPECT_NE(r.journal.find("\nDELETE\n"), std::string::npos) << r.output;
    fs::remove(dir / "TARVIK.jnl");

    // Input that ends inside the start dialog: a failure status.
    r = lmtest::run_session(dir, "-L", "", "TARVIK.jnl");
    EXPECT_EQ(r.exit_status, 1) << r.output;
    EXPECT_NE(r.output.find("END OF INPUT  --  FORCED EXIT OF PROGRAM"), std::string::npos);
    lmtest::with_start_dialog() = false;
}

// The blank prefix of the start dialog taken in the journal's form of a blank value.
TEST(LineModeSession, StartDialogTakesAQuotedBlankPrefix) {
    lmtest::with_start_dialog() = true;
    const fs::path dir = session_folder("blankprefix");
    for (const char* input : {"''\nB\nN\nDELETE\n", "' '\nB\n:\nDELETE\n"}) {
        const auto r = lmtest::run_session(dir, "-L", input, "B.jnl");
        EXPECT_EQ(r.exit_status, 0) << input << r.output;
        EXPECT_NE(r.journal.find("\nDELETE\n"), std::string::npos) << input << r.output;
        fs::remove(dir / "B.jnl");
    }
    lmtest::with_start_dialog() = false;
}

// A start dialog that ends without being completed says why before the run ends
// with a failure status.
TEST(LineModeSession, StartDialogThatIsNotCompletedSaysWhyTheRunEnds) {
    lmtest::with_start_dialog() = true;
    const fs::path dir = session_folder("startabort");
    for (const char* input : {"..\n", "RUN-\n..\nDELETE\n", "RUN-\nC\n..\n"}) {
        const auto r = lmtest::run_session(dir, "-L", input, "RUN-C.jnl");
        EXPECT_EQ(r.exit_status, 1) << input << r.output;
        EXPECT_NE(r.output.find("The journal file dialog was aborted by ..: no journal file is open and the "
                                "program ends.\n"),
                  std::string::npos)
            << input << r.output;
        EXPECT_TRUE(r.journal.empty()) << input;
        EXPECT_EQ(std::count(lmtest::calls().begin(), lmtest::calls().end(), "Del+Acc"), 0) << input;
    }
    lmtest::with_start_dialog() = false;
}

TEST(LineModeSession, RefusedCommandIsNotJournalledAndWildcardsAndSpecificHelpWork) {
    lmtest::with_start_dialog() = false;
    const fs::path dir = session_folder("refuse");
    const auto r = lmtest::run_session(dir, "-L", "REFUSE\nD*-ALL\nDEF ??\n..\nDELETE\n");
    EXPECT_EQ(r.exit_status, 0) << r.output;
    EXPECT_EQ(lmtest::calls(), (std::vector<std::string>{"Ref+Acc", "DelA+Acc", "Del+Acc", "Exi+Acc"}));
    EXPECT_EQ(r.journal.find("REFUSE"), std::string::npos) << r.journal;
    EXPECT_NE(r.journal.find("\nD*-ALL\n"), std::string::npos) << r.journal;
    EXPECT_NE(r.output.find("Line mode selection"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("----  Abbreviation:"), std::string::npos);
    EXPECT_EQ(r.output.find("Wildcards:"), std::string::npos);
}

TEST(LineModeSession, VeryLongInputLineIsReadWhole) {
    lmtest::with_start_dialog() = false;
    const fs::path dir = session_folder("long");
    std::string sum = "$ show 0";
    for (int k = 0; k < 250; ++k) sum += " + 1";
    const std::string comment = "% " + std::string(3000, 'c');
    const auto r = lmtest::run_session(dir, "-L", sum + "\n" + comment + "\nDELETE\n");
    EXPECT_EQ(r.exit_status, 0) << r.output;
    EXPECT_NE(r.output.find("    250\n"), std::string::npos);
    EXPECT_NE(r.journal.find("\n" + comment + "\n"), std::string::npos);
    EXPECT_NE(r.journal.find("\nDELETE\n"), std::string::npos);
}

TEST(LineModeSession, ChoosingADialogAlreadyOnThePathDropsTheCommand) {
    lmtest::with_start_dialog() = false;
    const fs::path dir = session_folder("recursive");
    const auto r = lmtest::run_session(dir, "-L", "NEST AGAIN\nDELETE\n");
    EXPECT_EQ(r.exit_status, 0) << r.output;
    EXPECT_NE(r.output.find("Recursive command entrance is not allowed. Command aborted."), std::string::npos)
        << r.output;
    EXPECT_EQ(r.journal.find("NEST"), std::string::npos);
    EXPECT_NE(r.journal.find("\nDELETE\n"), std::string::npos);
}

TEST(LineModeSession, FileThatReadsItselfIsRefusedButCanBeRestartedFromOutside) {
    lmtest::with_start_dialog() = false;
    const fs::path dir = session_folder("self");
    lmtest::write_file(dir / "self.jnl", "DELETE\n@self\nDI MOD\n");
    const auto r = lmtest::run_session(dir, "-L", "@self 1\n@self\nDELETE\n");
    EXPECT_EQ(r.exit_status, 0) << r.output;
    EXPECT_NE(r.output.find("Reading from start of file: self.jnl"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("self.jnl  is already in use as an input file"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Dis+Y+Acc"), std::string::npos);  // the reading stopped at the refusal
}

// A batch run whose COMMAND-FILE reading is cut short by an error must not skip the
// rest of the file and then end as a success, with or without FORCED-EXIT.
TEST(LineModeSession, CommandFileCutShortByAnErrorEndsWithInputFileError) {
    lmtest::with_start_dialog() = false;
    const fs::path dir = session_folder("cutshort");
    lmtest::write_file(dir / "nested.jnl", "@no-such-file\nDELETE\n");
    lmtest::write_file(dir / "selfread.jnl", "@selfread\nDELETE\n");
    lmtest::write_file(dir / "misplaced.jnl", "END\nDELETE\n");
    const struct {
        const char* args;
        const char* why;  // in the output, or a routine that was called
    } cases[] = {
        {"-L /COMMAND-FILE=misplaced", "No loop is in effect"},
        {"-L /COMMAND-FILE=nested", "Cannot open file: no-such-file.jnl"},
        {"-L /COMMAND-FILE=selfread /FORCED-EXIT", "selfread.jnl  is already in use as an input file"},
    };
    for (const auto& c : cases) {
        const auto r = lmtest::run_session(dir, c.args, "DELETE\n");
        EXPECT_EQ(r.exit_status, 1) << c.args << "\n" << r.output;
        std::string seen = r.output;
        for (const auto& call : lmtest::calls()) seen += call + "\n";
        EXPECT_NE(seen.find(c.why), std::string::npos) << c.args << "\n" << seen;
        EXPECT_NE(r.output.find("*     INPUT FILE ERROR -- FORCED EXIT OF PROGRAM  *"), std::string::npos)
            << c.args << "\n" << r.output;
        // Neither the rest of the file nor the terminal's line ran.
        EXPECT_EQ(std::count(lmtest::calls().begin(), lmtest::calls().end(), "Del+Acc"), 0) << c.args;
    }
}

// A journal is a command file: read back in a new run it repeats the same commands
// and journals the same command lines.
TEST(LineModeSession, JournalReplaysToTheSameCommandsAndCommandLines) {
    lmtest::with_start_dialog() = false;
    const fs::path dir = session_folder("replay");
    const std::string input =
        "DEF POI\nDEF :\nDEF LOOP POI LIN END\nDI MOD\nDISPLAY #DELETE\nRESULTS\n"
        "HOT-SPOT-STRESS-CONCENTRATION FATIGUE-DAMAGE-ACCUMULATION INTERPOLATION-OF-STRESSES "
        "EXTRAPOLATION-POINTS READ\nDEF \\\nC-S\nREFUSE\n@outer\n";
    const auto first = lmtest::run_session(dir, "-L", input);
    ASSERT_EQ(first.exit_status, 0) << first.output;
    const std::vector<std::string> first_calls = lmtest::calls();
    auto command_lines = [](const std::string& journal) {
        std::string out;
        std::istringstream in(journal);
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '%') out += line + "\n";
        return out;
    };
    ASSERT_NE(command_lines(first.journal).find("\n    INTERPOLATION-OF-STRESSES"), std::string::npos);

    fs::rename(dir / "SESSION.jnl", dir / "replay.jnl");
    const auto second = lmtest::run_session(dir, "-L", "@replay\n");
    EXPECT_EQ(second.exit_status, 0) << second.output;
    // The refused command was not journalled, so it is not repeated; all else is.
    std::vector<std::string> expected_calls;
    for (const auto& c : first_calls)
        if (c != "Ref+Acc") expected_calls.push_back(c);
    EXPECT_EQ(lmtest::calls(), expected_calls) << second.output;
    EXPECT_EQ(command_lines(second.journal), command_lines(first.journal)) << second.journal;
}

// A batch run (a command file given at start, or input that is not a terminal) goes
// on past a failed command to the end of its input and then ends in order with exit
// status 1; the same input typed at a terminal keeps the status 0 of an orderly end.
TEST(LineModeSession, FailedCommandOfBatchInputRunsTheRestAndEndsWithStatusOne) {
    lmtest::with_start_dialog() = false;
    const fs::path dir = session_folder("batchfail");
    lmtest::write_file(dir / "refused.jnl", "DELETE\nREFUSE\nDELETE-ALL\n");
    lmtest::write_file(dir / "recursive.jnl", "NEST AGAIN\nDELETE\n");
    lmtest::write_file(dir / "clean.jnl", "DELETE\nDI MOD\n");
    const struct {
        const char* args;
        const char* input;
        bool terminal;
        int exit_status;
        std::vector<std::string> calls;  // the routines called, in order
        const char* seen;                // in the output
    } cases[] = {
        // A refused accept in the command file given at start: the rest of the file
        // and then the input after it still run.
        {"-L /COMMAND-FILE=refused", "DI MOD\n", true, 1,
         {"Del+Acc", "Ref+Acc", "DelA+Acc", "Dis+Y+Acc", "Exi+Acc"},
         "1 command of the command input failed; the program ends with exit status 1."},
        {"-L /COMMAND-FILE=refused /FORCED-EXIT", "DI MOD\n", true, 1,
         {"Del+Acc", "Ref+Acc", "DelA+Acc", "Exi+Acc"}, "Program exit requested from command line"},
        // The toolkit's own abort of a command counts as well.
        {"-L /COMMAND-FILE=recursive", "", true, 1, {"Del+Acc", "Exi+Acc"},
         "Recursive command entrance is not allowed. Command aborted."},
        // Input that is not a terminal is batch input; two failures are counted.
        {"-L", "REFUSE\nDELETE\nREFUSE\n", false, 1, {"Ref+Acc", "Del+Acc", "Ref+Acc", "Exi+Acc"},
         "2 commands of the command input failed; the program ends with exit status 1."},
        // Typed at a terminal, a refusal is only reported.
        {"-L", "REFUSE\nDELETE\n", true, 0, {"Ref+Acc", "Del+Acc", "Exi+Acc"}, "END OF INPUT"},
        // Inside a file opened by a typed "@", the reading stops at the refusal as
        // specified for an interactive session.
        {"-L", "@refused\nDI MOD\n", true, 0, {"Del+Acc", "Ref+Acc", "Dis+Y+Acc", "Exi+Acc"}, "END OF INPUT"},
        // A batch run without failures ends with 0.
        {"-L /COMMAND-FILE=clean", "", false, 0, {"Del+Acc", "Dis+Y+Acc", "Exi+Acc"}, "END OF INPUT"},
    };
    for (const auto& c : cases) {
        lmtest::terminal_session() = c.terminal;
        const auto r = lmtest::run_session(dir, c.args, c.input);
        lmtest::terminal_session() = true;
        EXPECT_EQ(r.exit_status, c.exit_status) << c.args << "\n" << r.output;
        EXPECT_EQ(lmtest::calls(), c.calls) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.seen), std::string::npos) << c.args << "\n" << r.output;
        EXPECT_EQ(r.output.find("INPUT FILE ERROR"), std::string::npos) << c.args << "\n" << r.output;
        if (c.exit_status == 0) {
            EXPECT_EQ(r.output.find("of the command input failed"), std::string::npos);
        }
        // The refused command is not journalled; the journal is closed in order.
        EXPECT_EQ(r.journal.find("REFUSE"), std::string::npos) << r.journal;
        EXPECT_NE(r.journal.find("%% Closed"), std::string::npos) << r.journal;
    }
}

// A misspelt word of batch input is still the input-file error that ends the run at
// once, before the rest of the file.
TEST(LineModeSession, MisspeltWordOfBatchInputEndsAtOnce) {
    lmtest::with_start_dialog() = false;
    const fs::path dir = session_folder("batchword");
    lmtest::write_file(dir / "word.jnl", "DELETE\nDELTE\nDI MOD\n");
    const auto r = lmtest::run_session(dir, "-L /COMMAND-FILE=word", "");
    EXPECT_EQ(r.exit_status, 1) << r.output;
    EXPECT_EQ(lmtest::calls(), (std::vector<std::string>{"Del+Acc", "Exi+Acc"})) << r.output;
    EXPECT_NE(r.output.find("*     INPUT FILE ERROR -- FORCED EXIT OF PROGRAM  *"), std::string::npos) << r.output;
}

namespace {

// The accept of the retry dialog: refuses the name BAD and asks for it again (one
// level back, the name field); takes any other.
std::vector<std::string>& retry_calls() {
    static std::vector<std::string> c;
    return c;
}
void cbk_retry(std::string_view, std::int32_t& status) {
    std::int32_t st = 0;
    const auto name = UxAiGetValAsText("Name", kValueText, st);
    retry_calls().push_back(name ? *name : std::string("(none)"));
    status = 0;
    if (name && *name == "BAD") {
        (void)XSNEWT(1);
        status = 1;
    }
}

}  // namespace

// A refusal that asks to retry inside its dialog: typed at a terminal the next line
// goes to the dialog; in batch input the command is dropped whole and the next line
// is the next command.
TEST(LineModeSession, RetryAfterARefusalOfBatchInputStartsTheNextCommand) {
    const fs::path dir = lmtest::fresh_folder("batchretry");
    const std::vector<std::string> definition = {
        "RETRY:",
        "MenuBar \"# \" SetState \"All\" {",
        "  PullDownMenu \"Define\" ActTxt \"Def\" {",
        "    RefCopy DialogBox Retry ActTxt \"+Ret\"",
        "  }",
        "  MenuButton \"Exit\" ActTxt \"Exi\" CbkAcc TvExit Exit",
        "}",
        "Retry: {",
        "  DialogBox \"Retry\" {",
        "    Name \"Name\" Ident \"Name\" Length 8 UpperCase",
        "    FinalButtons CbkAcc Retry Action (\"OK\", \"Apply\", \"Cancel\")",
        "  }",
        "}"};
    lmtest::write_file(dir / "cmds.jnl", "DEFINE RETRY BAD\nDEFINE RETRY GOOD\n");
    const struct {
        const char* args;
        const char* input;
        std::vector<std::string> names;  // the names the accept saw
        int exit_status;
        bool input_error;                // the next line was taken as input of the dialog
    } cases[] = {
        {"-L /COMMAND-FILE=cmds", "", {"BAD", "GOOD"}, 1, false},
        // Typed at a terminal, the specified retry: the name is asked for again and the
        // next line is its answer.
        {"-L", "DEFINE RETRY BAD\nGOOD\n", {"BAD", "GOOD"}, 0, false},
    };
    for (const auto& c : cases) {
        lmtest::write_file(dir / "input.txt", c.input);
        retry_calls().clear();
        std::string output;
        std::vector<std::string> args{"tarvik", c.args};
        const int status = lmtest::run_toolkit(dir, args, [&definition] {
            (void)UxCbkInstall(cbk_retry, "Retry");
            (void)UxCbkInstall(lmtest::cbk_exit, "TvExit");
            (void)UxCbkInstall(lmtest::cbk_start, "StartApplication");
            (void)UxCbkInstall(lmtest::cbk_startup_info, "STARTUPINFO");
            linemode::bind_line_mode();
            toolkit::install_definition_hooks(toolkit::hooks());
            toolkit::hooks().read_definition = [&definition](Item& main_window) {
                toolkit::set_definition_text(definition);
                return UxDefRead(main_window);
            };
        }, output);
        toolkit::set_definition_text(std::nullopt);
        EXPECT_EQ(retry_calls(), c.names) << c.args << "\n" << output;
        EXPECT_EQ(status, c.exit_status) << c.args << "\n" << output;
        EXPECT_EQ(output.find("INPUT FILE ERROR") != std::string::npos, c.input_error) << output;
        // The command is journalled once, with the name that was taken.
        const std::string journal = lmtest::read_file(dir / "SESSION.jnl");
        EXPECT_EQ(journal.find("BAD"), std::string::npos) << journal;
        EXPECT_NE(journal.find("GOOD"), std::string::npos) << journal;
    }
}
