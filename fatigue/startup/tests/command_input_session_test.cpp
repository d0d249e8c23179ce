// fatigue/startup/tests/command_input_session_test.cpp
//
// Command files of the whole program on the rules of the command input that decide
// where one command ends and the next begins: ";" never leaves a command waiting for
// the next line, a quoted blank at a field that its command needs is refused naming
// the field, and a command that asks for points leaves a line that does not begin
// with a point to the command reader. Each case ends with the next command, which
// must run and be journalled as its own line (or with the end of the run, where the
// case is a mistake in the words); the model says what was done.
#include <gtest/gtest.h>

#include <sstream>

#include "plate_session_fixture.hpp"

namespace {

using model_session::Database;
using model_session::has;

std::vector<std::string> command_lines(const std::string& journal) {
    std::vector<std::string> out;
    std::istringstream in(journal);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '%') out.push_back(line);
    return out;
}

bool has_line(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::vector<std::string> title_of(const std::filesystem::path& model) {
    Database db(model);
    std::vector<std::string> lines;
    for (int k = 1; k <= 4; ++k) lines.emplace_back(services::trim_white(db.text_setting("TITLE USER " + std::to_string(k))));
    return lines;
}

// The probability of each direction of the model, in the order of its records.
std::vector<float> probabilities_of(const std::filesystem::path& model) {
    Database db(model);
    std::vector<float> p;
    for (std::int32_t rec : db.records("FWD.DIR")) p.push_back(db.real("FWD.PRB", rec));
    return p;
}

// The shipped menu file with the element options that take points, "Window" and
// "Graphic Pick" (with its pick tolerance, a field the command does without), after
// "With SN Curve", as the window scripts make it.
void write_selection_menu(const std::filesystem::path& file) {
    std::istringstream in(lmtest::read_file(TARVIK_MENU_FILE));
    std::string out;
    bool options = false, last = false;
    for (std::string line; std::getline(in, line);) {
        out += line + "\n";
        if (has(line, "Ident \"MemOpt\"")) options = true;
        if (options && has(line, "RadioButton \"With SN Curve\"")) last = true;
        if (last && line.find_first_not_of(' ') != std::string::npos && line.substr(line.find_first_not_of(' ')) == "}") {
            out += "      RadioButton \"Window\"\n"
                   "      RadioButton \"Graphic Pick\" {\n"
                   "        Real \"Pick Tolerance\" Ident \"PckTol\" Width 12 PosLab (5,18.55) PosInp (21,18.55)\n"
                   "      }\n";
            options = last = false;
        }
    }
    lmtest::write_file(file, out);
}

const std::filesystem::path& files() {
    static const std::filesystem::path f = model_session::folder("command_input_files");
    return f;
}

class CommandInputSession : public model_session::PlateSession {
protected:
    CommandInputSession() : PlateSession(files(), model_session::kOpenAndTransfer) {}
    static void SetUpTestSuite() {
        interface::ModelOptions o = model_session::two_direction_plate(2, 2);
        o.directions = 4;  // 0, 90, 180 and 270
        model_session::write_results_file(files(), "plate", o);
    }
    // A command-file run in a folder of its own on a new model PLATE; the commands
    // follow the opening ones. As standard input (a pipe) or, read with "@", as a
    // command file of its own.
    // With a menu file, it is the session's, beside the model.
    model_session::Session batch(const std::string& name, const std::string& commands, bool as_file = false,
                                 const std::filesystem::path& menu = {}) {
        const lmtest::BatchInput input;
        folder_ = model_session::folder("command_input_" + name);
        copy_to(folder_);
        std::vector<std::string> extra;
        if (!menu.empty()) {
            std::filesystem::copy_file(menu, folder_ / "select.mnu");
            extra.push_back("/MENUFILE=select.mnu");
        }
        if (!as_file) return model_session::run(folder_, "PLATE", "NEW", opening_ + commands, {}, extra);
        lmtest::write_file(folder_ / "commands.cmd", opening_ + commands);
        return model_session::run(folder_, "PLATE", "NEW", "@'commands.cmd'\n", {}, extra);
    }
};

// ";" takes the defaults of the answers left and leaves a text without one empty: the
// command is done, and the next line is the next command, journalled on its own line.
// Where an answer that the command needs has no default, the command is refused with
// that answer's name and the command file ends there.
TEST_F(CommandInputSession, SemicolonNeverLeavesTheCommandWaitingForTheNextLine) {
    const std::string next = "PRINT RUN-OVERVIEW RUNS";
    const struct {
        const char* command;
        const char* journal;             // the command's journal line; "" when refused
        std::vector<std::string> title;  // the model's title after it
        const char* said;                // the refusal, when refused
    } cases[] = {
        {"SET TITLE 'My deck job' ;", "SET TITLE 'My deck job' ' ' ' ' ' '", {"My deck job", "", "", ""}, ""},
        {"SET TITLE 'My deck job' 'Second' ;", "SET TITLE 'My deck job' 'Second' ' ' ' '",
         {"My deck job", "Second", "", ""}, ""},
        // The description has no default; the spreading type and its power have.
        {"CREATE WAVE-SPREADING-FUNCTION 'COS4' ;", "CREATE WAVE-SPREADING-FUNCTION 'COS4' ' ' COSINE-POWER 2",
         {"", "", "", ""}, ""},
        // The page orientation has no default: the command is refused.
        {"SET PRINT FILE 60 24 ;", "", {"", "", "", ""}, "There is no default value at: Page Orientation"},
        // The probability has no default: refused naming it; the model keeps 0.
        {"ASSIGN WAVE-DIRECTION-PROBABILITY 90 ;", "", {"", "", "", ""}, "No input to: Probability."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const auto s = batch("semicolon", std::string(c.command) + "\n" + next + "\nFILE EXIT\n");
        const auto journal = command_lines(s.journal);
        const bool refused = *c.journal == '\0';
        EXPECT_EQ(s.exit_status, refused ? 1 : 0) << s.output;
        EXPECT_EQ(has(s.output, "Print Run Overview Runs finished"), !refused) << s.output;
        EXPECT_EQ(has_line(journal, next), !refused) << s.journal;
        if (refused) {
            EXPECT_TRUE(has(s.output, c.said)) << s.output;
            EXPECT_TRUE(has(s.output, "INPUT FILE ERROR")) << s.output;
            EXPECT_FALSE(has(s.journal, std::string(c.command).substr(0, 12))) << s.journal;
            EXPECT_EQ(probabilities_of(folder_ / "PLATE.MOD"), std::vector<float>(4, 0.0f));
        } else {
            EXPECT_TRUE(has_line(journal, c.journal)) << s.journal;
        }
        EXPECT_EQ(title_of(folder_ / "PLATE.MOD"), c.title);
    }
}

// A quoted blank at a field that its command needs (a real, an integer, a name) is
// refused naming the field, as a mistake in the words: the command file ends there,
// nothing is journalled and the model keeps what it had. At a field that the command
// does without it is the journal form of a dialog's field left empty, and replays.
TEST_F(CommandInputSession, AQuotedBlankAtAFieldTheCommandNeedsIsRefusedNamingIt) {
    const struct {
        const char* command;
        const char* said;
    } cases[] = {
        {"ASSIGN WAVE-DIRECTION-PROBABILITY 0 ' '", "No input to: Probability."},
        {"SELECT ELEMENTS INCLUDE GROUP ' ' 5004 1", "No input to: First Element."},
        {"CREATE WELD-NORMAL-LINE INCLUDE 'WM' 'w' NODES ' ' 1002 45", "No input to: First node."},
        {"CREATE SN-CURVE ' ' USER 'mine' 3 12 1 DEFAULT-TAIL ALIGNED-WITH-SECOND", "No input to: Name."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const auto s = batch("blank", std::string(c.command) + "\nSELECT ELEMENTS INCLUDE ALL\nFILE EXIT\n");
        EXPECT_EQ(s.exit_status, 1) << s.output;
        EXPECT_TRUE(has(s.output, c.said)) << s.output;
        EXPECT_TRUE(has(s.output, "INPUT FILE ERROR")) << s.output;
        EXPECT_FALSE(has(s.output, "Number of Elements in DEFAULT selection")) << "the next command does not run";
        const auto journal = command_lines(s.journal);
        EXPECT_EQ(journal.back(), "    1 MODEL LOADS 'None'") << s.journal;
        Database db(folder_ / "PLATE.MOD");
        EXPECT_EQ(db.setting("ELEMENTS SO FAR"), 0);
        for (std::int32_t rec : db.records("FWD.DIR")) EXPECT_EQ(db.real("FWD.PRB", rec), 0.0f);
    }
    // The page width left empty keeps the one in force: the command is done, and its
    // journal replays on a new model to the same journal.
    const auto kept = batch("blank_kept", "SET PRINT FILE ' ' 24 './' 'P' LANDSCAPE\nFILE EXIT\n");
    EXPECT_EQ(kept.exit_status, 0) << kept.output;
    EXPECT_TRUE(has_line(command_lines(kept.journal), "SET PRINT FILE ' ' 24 './' 'P' LANDSCAPE")) << kept.journal;
    const lmtest::BatchInput input;
    const auto again = model_session::folder("command_input_blank_replay");
    copy_to(again);
    const auto replay = model_session::run(again, "PLATE", "NEW", kept.journal + "FILE EXIT\n");
    EXPECT_EQ(replay.exit_status, 0) << replay.output;
    EXPECT_EQ(command_lines(replay.journal), command_lines(kept.journal));
}

// A command that asks for points, followed by a line that does not begin with a point:
// the request is cancelled (a failed command) and the line is the next command, done
// and journalled; a FILE EXIT so placed ends the run in order. The same from standard
// input and from a command file read with "@".
TEST_F(CommandInputSession, APointRequestLeavesALineWithoutAPointToTheCommandReader) {
    const auto menu = model_session::folder("command_input_menu") / "select.mnu";
    write_selection_menu(menu);
    ASSERT_TRUE(has(lmtest::read_file(menu), "RadioButton \"Graphic Pick\""));
    const struct {
        const char* request;  // the command, as typed
        const char* words;    // its first words, which the journal must not hold
    } requests[] = {
        {"VIEW ZOOM IN", "VIEW ZOOM IN"},
        {"VIEW ZOOM OUT", "VIEW ZOOM OUT"},
        {"VIEW PAN", "VIEW PAN"},
        {"SELECT ELEMENTS INCLUDE WINDOW", "SELECT ELEMENTS"},
        {"SELECT ELEMENTS INCLUDE GRAPHIC-PICK ' '", "SELECT ELEMENTS"},
    };
    for (const auto& [request, words] : requests) {
        for (bool as_file : {false, true}) {
            SCOPED_TRACE(std::string(request) + (as_file ? " in a command file" : " on standard input"));
            const auto s = batch("points", std::string("DISPLAY SUPERELEMENT\n") + request +
                                               "\nASSIGN WAVE-DIRECTION-PROBABILITY 90 0.375\nPLOT\n" + request +
                                               "\nFILE EXIT\n",
                                 as_file, menu);
            EXPECT_EQ(s.exit_status, 1) << s.output;
            EXPECT_TRUE(has(s.output, "The next line holds no point: the pick is cancelled")) << s.output;
            EXPECT_TRUE(has(s.output, "WAVE DIRECTION PROBABILITY OF      90.00 UPDATED")) << s.output;
            EXPECT_TRUE(has(s.output, "2 commands of the command input failed")) << s.output;
            EXPECT_FALSE(has(s.output, "END OF INPUT")) << "FILE EXIT ended the run";
            const auto journal = command_lines(s.journal);
            EXPECT_TRUE(has_line(journal, "ASSIGN WAVE-DIRECTION-PROBABILITY 90.0 0.375")) << s.journal;
            EXPECT_TRUE(has_line(journal, "PLOT")) << s.journal;
            EXPECT_FALSE(has(s.journal, words)) << s.journal;
            EXPECT_EQ(probabilities_of(folder_ / "PLATE.MOD"), (std::vector<float>{0.0f, 0.375f, 0.0f, 0.0f}));
        }
    }
}

// "?" at a list says what it offers: that it is empty (a new model has no run and no
// user S-N curve) or that nothing starts with the text given; the command stays open
// and ".." drops it.
TEST_F(CommandInputSession, AQuestionAtAListWithoutEntriesSaysItIsEmpty) {
    const auto s = batch("empty_lists",
                         "PRINT FATIGUE-CHECK-RESULTS ?\n..\nPRINT FATIGUE-CHECK-RESULTS R?\n..\n"
                         "DELETE SN-CURVE ?\n..\nDISPLAY SN-CURVE ( ZZ?\n..\nSELECT ELEMENTS INCLUDE ALL\nFILE EXIT\n");
    EXPECT_EQ(s.exit_status, 0) << s.output;
    const std::vector<std::string> said = model_session::lines_with(s.output, "the list is empty");
    EXPECT_EQ(said, (std::vector<std::string>{"the list is empty, there is nothing to choose.",
                                              "the list is empty, there is nothing to choose.",
                                              "the list is empty, there is nothing to choose."}));
    EXPECT_TRUE(has(s.output, "Run Name: the list is empty")) << s.output;
    EXPECT_TRUE(has(s.output, "There is no item matching or starting with: ZZ")) << s.output;
    EXPECT_TRUE(has(s.output, "Number of Elements in DEFAULT selection")) << s.output;
    EXPECT_EQ(command_lines(s.journal).back(), "SELECT ELEMENTS INCLUDE ALL") << s.journal;
}

}  // namespace
