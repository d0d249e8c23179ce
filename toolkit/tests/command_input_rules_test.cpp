// toolkit/tests/command_input_rules_test.cpp
//
// The rules of the one reader of the command input (command_handling.hpp), as a
// table of command-file cases on a small definition: each case is a command file
// read at start in batch input, and ends with the routines that ran, the journal's
// command lines and the next command (NEXT), which must run and be journalled as its
// own line unless the case ends the run at a mistake.
#include <algorithm>
#include <array>

#include "linemode_harness.hpp"
#include "toolkit/buffers/dialog_values.hpp"
#include "toolkit/definition/definition_reader.hpp"
#include "toolkit/linemode/picked_points.hpp"
#include "toolkit/window/main_window.hpp"
#include "toolkit/window/window_start.hpp"
#include "window/layer/tests/recording_window_system.hpp"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kDefinition{
    "R:",
    "DefineList \"Headings\" Ident \"Heading\" Type \"Real\" CbkFil FillHeadings",
    "DefineList \"Spans\" Ident \"Span\" Type \"Real\" CbkFil FillSpans",
    "DefineList \"Nothing\" Ident \"Nothing\" Type \"Real\" CbkFil FillNothing",
    "MenuBar \"R> \" SetState \"All\" {",
    "  PullDownMenu \"Set\" ActTxt \"Set\" {",
    "    PushButton \"Title...\" ActTxt \"+Tit\" { DialogBox \"Title\" {",
    "      Text \"Line 1\" Ident \"T1\"",
    "      Text \"Line 2\" Ident \"T2\"",
    "      Text \"Line 3\" Ident \"T3\"",
    "      FinalButtons CbkAcc Title Action (\"OK\", \"Cancel\")",
    "    } }",
    "  }",
    "  PullDownMenu \"Assign\" ActTxt \"Ass\" {",
    "    PushButton \"Probability...\" ActTxt \"+Prb\" { DialogBox \"Probability\" {",
    "      ListBox \"Heading\" Ident \"Hdg\" List \"Heading\"",
    "      Real \"Probability\" Ident \"Prob\" Bounds [0:1]",
    "      Real \"Tolerance\" Ident \"Tol\" Default \"0.01\"",
    "      Real \"Limit\" Ident \"Lim\"",
    "      FinalButtons CbkAcc Probability Action (\"OK\", \"Cancel\")",
    "    } }",
    "    PushButton \"Count...\" ActTxt \"+Cnt\" { DialogBox \"Count\" {",
    "      Integer \"Count\" Ident \"Count\"",
    "      Name \"Name\" Ident \"Name\" Length 8",
    "      ListBox \"Span\" Ident \"Spn\" List \"Span\" Default \"12.5\"",
    "      FinalButtons CbkAcc Count Action (\"OK\", \"Cancel\")",
    "    } }",
    "    PushButton \"Empty...\" ActTxt \"+Emp\" { DialogBox \"Empty\" {",
    "      ListBox \"Nothing\" Ident \"Non\" List \"Nothing\"",
    "      FinalButtons CbkAcc Next Action (\"OK\", \"Cancel\")",
    "    } }",
    "  }",
    "  PullDownMenu \"View\" ActTxt \"Vie\" {",
    "    MenuButton \"Zoom\" ActTxt \"+Zoo\" CbkAcc Zoom",
    "    MenuButton \"Pan\" ActTxt \"+Pan\" CbkAcc Next IfFlag \"Panning\"",
    "  }",
    "  MenuButton \"Next\" ActTxt \"Nxt\" CbkAcc Next",
    "  MenuButton \"Exit\" ActTxt \"Exi\" CbkAcc TvExit Exit",
    "}"};

std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
}

std::string text_of(const char* key, std::size_t length) {
    std::string text(length, ' ');
    std::int32_t status = 0;
    XSGTXT(key, text, status);
    if (status != 0) return "<none>";
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return "[" + text + "]";
}
std::string real_of(const char* key, bool& given) {
    float v = 0;
    std::int32_t status = 0;
    XSGREA(key, v, status);
    given = status == 0;
    return given ? UxRealText(v) : std::string("<none>");
}

void cbk_title(std::string_view, std::int32_t& status) {
    calls().push_back("Title " + text_of("T1", 20) + text_of("T2", 20) + text_of("T3", 20));
    status = 0;
}
// Needs the heading and the probability; the tolerance has a default, the limit may
// be left out.
void cbk_probability(std::string_view, std::int32_t& status) {
    bool heading = false, probability = false, tolerance = false, limit = false;
    std::string line = "Probability " + real_of("Hdg", heading) + " " + real_of("Prob", probability) + " " +
                       real_of("Tol", tolerance) + " " + real_of("Lim", limit);
    calls().push_back(line);
    status = heading && probability && tolerance ? 0 : 1;
}
// Needs the count and the name.
void cbk_count(std::string_view, std::int32_t& status) {
    std::int32_t count = 0, st = 0;
    XSGINT("Count", count, st);
    const std::string name = text_of("Name", 8);
    bool span = false;
    const std::string spans = real_of("Spn", span);
    calls().push_back("Count " + (st == 0 ? std::to_string(count) : std::string("<none>")) + " " + name + " " + spans);
    status = st == 0 && name != "<none>" && span ? 0 : 1;
}
void cbk_zoom(std::string_view, std::int32_t& status) {
    std::array<float, 4> xy{};
    const bool given = linemode::read_picked_points(2, xy, false) == linemode::kPointsGiven;
    std::string line = "Zoom";
    if (given)
        for (float v : xy) line += " " + UxRealText(v);
    calls().push_back(given ? line : "Zoom cancelled");
    status = given ? 0 : 1;
}
void cbk_next(std::string_view, std::int32_t& status) {
    calls().push_back("Next");
    status = 0;
}
void cbk_fill_headings(std::string_view, std::int32_t& status) {
    std::vector<float> headings;
    for (int d = 0; d < 360; d += 30) headings.push_back(static_cast<float>(d));
    std::int32_t n = 0;
    XSPRVC("Heading", headings, static_cast<std::int32_t>(headings.size()), n, status);
}
void cbk_fill_nothing(std::string_view, std::int32_t& status) {
    std::int32_t n = 0;
    XSPRVC("Nothing", std::vector<float>{}, 0, n, status);
}
void cbk_fill_spans(std::string_view, std::int32_t& status) {
    const std::vector<float> spans{12.5f, 125.0f, 250.0f};
    std::int32_t n = 0;
    XSPRVC("Span", spans, 3, n, status);
}

std::vector<std::string> command_lines(const std::string& journal) {
    std::vector<std::string> out;
    std::istringstream in(journal);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '%') out.push_back(line);
    return out;
}

struct Ran {
    int exit_status = -1;
    std::string output;
    std::vector<std::string> journal;
};

// The routines and the definition of the rules' sessions.
void prepare_rules_definition() {
    (void)UxCbkInstall(cbk_title, "Title");
    (void)UxCbkInstall(cbk_probability, "Probability");
    (void)UxCbkInstall(cbk_count, "Count");
    (void)UxCbkInstall(cbk_zoom, "Zoom");
    (void)UxCbkInstall(cbk_next, "Next");
    (void)UxCbkInstall(cbk_fill_headings, "FillHeadings");
    (void)UxCbkInstall(cbk_fill_spans, "FillSpans");
    (void)UxCbkInstall(cbk_fill_nothing, "FillNothing");
    (void)UxCbkInstall(lmtest::cbk_exit, "TvExit");
    (void)UxCbkInstall(lmtest::cbk_start, "StartApplication");
    (void)UxCbkInstall(lmtest::cbk_startup_info, "STARTUPINFO");
    linemode::bind_line_mode();
    toolkit::install_definition_hooks(toolkit::hooks());
    toolkit::hooks().read_definition = [](Item& main_window) {
        toolkit::set_definition_text(kDefinition);
        return UxDefRead(main_window);
    };
}

// The command file read at start, in batch input; standard input is empty.
Ran run_file(const fs::path& dir, const std::string& file) {
    const lmtest::BatchInput batch;
    lmtest::write_file(dir / "case.jnl", file);
    lmtest::write_file(dir / "input.txt", "");
    std::filesystem::remove(dir / "SESSION.jnl");
    calls().clear();
    Ran r;
    r.exit_status = lmtest::run_toolkit(dir, {"tarvik", "-L", "/COMMAND-FILE=case"}, prepare_rules_definition, r.output);
    toolkit::set_definition_text(std::nullopt);
    r.journal = command_lines(lmtest::read_file(dir / "SESSION.jnl"));
    return r;
}

constexpr int kEndsTheRun = -1;  // the case ends the run at a mistake: NEXT never runs

struct RuleCase {
    const char* rule;
    const char* file;                  // the command file (NEXT follows unless it ends the run)
    std::vector<std::string> calls;    // the routines that ran before NEXT, as they saw their values
    std::vector<std::string> journal;  // the journal's command lines before NEXT's
    int ends = 0;                      // kEndsTheRun, or the number of failed commands (exit status 1)
    const char* said = "";             // in the output
};

const std::vector<RuleCase>& rule_cases() {
    static const std::vector<RuleCase> cases = {
        // The end of a line accepts nothing: a command left short takes the next line's
        // words as its answers.
        {"line end", "SET TITLE 'A'\nB C\n", {"Title [A][B][C]"}, {"SET TITLE 'A' B C"}},
        // ':' takes the default of one answer.
        {": one default", "ASSIGN PROBABILITY 30 0.5 : 2\n", {"Probability 30.0 0.5 0.01 2.0"},
         {"ASSIGN PROBABILITY 30.0 0.5 0.01 2"}},
        // ':' at an answer without a default leaves a field empty, and refuses the
        // command at any other item: it never leaves the command waiting.
        {": at a field without a default", "ASSIGN PROBABILITY 30 0.5 0.02 :\n", {"Probability 30.0 0.5 0.02 <none>"},
         {"ASSIGN PROBABILITY 30.0 0.5 0.02 ' '"}},
        {": at a list without a default", "ASSIGN PROBABILITY : 0.5\n", {}, {}, kEndsTheRun,
         "There is no default value at: Heading"},
        // ';' takes the defaults of the answers left; a text without one is left empty,
        // and the command is done: the next line is the next command.
        {"; after the first title line", "SET TITLE 'A' ;\n", {"Title [A][][]"}, {"SET TITLE 'A' ' ' ' '"}},
        {"; after the second title line", "SET TITLE 'A' 'B' ;\n", {"Title [A][B][]"}, {"SET TITLE 'A' 'B' ' '"}},
        {"; leaves a number without a default that the command does without", "ASSIGN PROBABILITY 30 0.5 ;\n",
         {"Probability 30.0 0.5 0.01 <none>"}, {"ASSIGN PROBABILITY 30.0 0.5 0.01 ' '"}},
        // A field that the command needs, left by ';', refuses the command naming it.
        {"; at a number the command needs", "ASSIGN PROBABILITY 30 ;\n", {"Probability 30.0 <none> 0.01 <none>"},
         {}, kEndsTheRun, "No input to: Probability."},
        {"; at a name the command needs", "ASSIGN COUNT 3 ;\n", {"Count 3 <none> 12.5"}, {}, kEndsTheRun,
         "No input to: Name."},
        // ';' at an answer of a list without a default refuses the command.
        {"; at a list without a default", "ASSIGN PROBABILITY ;\n", {}, {}, kEndsTheRun,
         "There is no default value at: Heading"},
        // '' is an empty text.
        {"'' empty texts", "SET TITLE 'A' '' ''\n", {"Title [A][][]"}, {"SET TITLE 'A' ' ' ' '"}},
        // ' ' at a field that the command needs is refused naming it; at a field it does
        // without it is the dialog's journal form of a field left empty.
        {"' ' at a real the command needs", "ASSIGN PROBABILITY 30 ' ' : :\n", {"Probability 30.0 <none> 0.01 <none>"},
         {}, kEndsTheRun, "No input to: Probability."},
        {"' ' at an integer the command needs", "ASSIGN COUNT ' ' 'N1' :\n", {"Count <none> [N1] 12.5"}, {},
         kEndsTheRun, "No input to: Count."},
        {"' ' at a name the command needs", "ASSIGN COUNT 3 ' ' :\n", {"Count 3 <none> 12.5"}, {}, kEndsTheRun,
         "No input to: Name."},
        {"' ' at a real the command does without", "ASSIGN PROBABILITY 30 0.5 0.02 ' '\n",
         {"Probability 30.0 0.5 0.02 <none>"}, {"ASSIGN PROBABILITY 30.0 0.5 0.02 ' '"}},
        // '?' lists what may be typed and leaves the command open: the next line is its
        // answer.
        {"? leaves the command open", "ASSIGN PROBABILITY ?\n60 0.5 : :\n", {"Probability 60.0 0.5 0.01 <none>"},
         {"ASSIGN PROBABILITY 60.0 0.5 0.01 ' '"}, 0, "0.0     30.0    60.0"},
        // '..' drops the command: the next line is the next command.
        {".. drops the command", "ASSIGN PROBABILITY 30 ..\n", {}, {}},
        {".. after ? drops the command", "ASSIGN PROBABILITY ?\n..\n", {}, {}},
        // In a list of numbers a number is the entry of its value, never the
        // abbreviation of another entry.
        {"a number of a list is its value", "ASSIGN PROBABILITY 3E2 0.5 : :\nASSIGN COUNT 3 'N1' 125\n",
         {"Probability 300.0 0.5 0.01 <none>", "Count 3 [N1] 125.0"},
         {"ASSIGN PROBABILITY 300.0 0.5 0.01 ' '", "ASSIGN COUNT 3 'N1' 125.0"}},
        {"a number that is no entry", "ASSIGN PROBABILITY 15 0.5 : :\n", {}, {}, kEndsTheRun,
         "15 is not one of the headings: 0.0, 30.0, 60.0, ..., 330.0 (12 entries)"},
        {"a number that abbreviates two entries", "ASSIGN COUNT 3 'N1' 12\n", {}, {}, kEndsTheRun,
         "12 is not one of the spans: 12.5, 125.0, 250.0"},
        // A point request takes the numbers on the command's line or on the lines after
        // it; a line that does not begin with a point is not the request's: the pick is
        // cancelled (a failed command) and the line is the next command.
        {"points on the line", "VIEW ZOOM 0.2 0.3 0.7 0.8\n", {"Zoom 0.2 0.3 0.7 0.8"}, {"VIEW ZOOM 0.2 0.3 0.7 0.8"}},
        {"points asked for", "VIEW ZOOM\n0.2 0.3\n0.7 0.8\n", {"Zoom 0.2 0.3 0.7 0.8"}, {"VIEW ZOOM 0.2 0.3 0.7 0.8"}},
        {"no point: the line is the next command", "VIEW ZOOM\n", {"Zoom cancelled"}, {}, 1,
         "The next line holds no point: the pick is cancelled"},
        {"one point, then a command", "VIEW ZOOM 0.2 0.3\n", {"Zoom cancelled"}, {}, 1,
         "The next line holds no point: the pick is cancelled"},
        // A command that exists but that the application's present state does not
        // allow (a flag it has not set), or whose list holds nothing to choose, is
        // refused as such (a failed command): the next line is the next command.
        {"a command the state does not offer", "VIEW PAN\n", {}, {}, 1,
         "The following command is presently not valid and is therefore aborted:"},
        {"a list that holds nothing", "ASSIGN EMPTY 30\n", {}, {}, 1,
         "Nothing: There is nothing to select. The command is refused."},
        // A word that is not in its list ends the run, without the hint of a forgotten
        // exit (which belongs to the end of the input).
        {"a word not in its list", "SETT TITLE 'A' '' ''\n", {}, {}, kEndsTheRun,
         "Input: SETT does not match alternative list"},
    };
    return cases;
}

TEST(CommandInputRules, EachRuleOfTheReaderEndsInTheJournalLineAndTheNextCommand) {
    lmtest::with_start_dialog() = false;
    const fs::path dir = lmtest::fresh_folder("input_rules");
    for (const RuleCase& c : rule_cases()) {
        SCOPED_TRACE(c.rule);
        const Ran r = run_file(dir, std::string(c.file) + "NEXT\n");
        std::vector<std::string> calls_expected = c.calls, journal_expected = c.journal;
        if (c.ends != kEndsTheRun) {
            calls_expected.push_back("Next");
            journal_expected.push_back("NEXT");
        }
        calls_expected.push_back("Exi+Acc");
        std::vector<std::string> ran = calls();
        ran.push_back(lmtest::calls().empty() ? std::string() : lmtest::calls().back());
        EXPECT_EQ(ran, calls_expected) << r.output;
        EXPECT_EQ(r.journal, journal_expected) << r.output;
        EXPECT_EQ(r.exit_status, c.ends == 0 ? 0 : 1) << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << c.said << "\n" << r.output;
        EXPECT_EQ(r.output.find("INPUT FILE ERROR") != std::string::npos, c.ends == kEndsTheRun) << r.output;
        if (c.ends == kEndsTheRun) {
            EXPECT_EQ(r.output.find("Forgot Exit"), std::string::npos) << r.output;
        } else {
            // The file ends without EXIT: the end of the input says so.
            EXPECT_NE(r.output.find("Forgot Exit at end of input file"), std::string::npos) << r.output;
        }
    }
}

// A journal written by the run of a case reads back to the same routines.
TEST(CommandInputRules, TheJournalOfEachRuleReplaysToTheSameCommands) {
    lmtest::with_start_dialog() = false;
    const fs::path dir = lmtest::fresh_folder("input_rules_replay");
    for (const RuleCase& c : rule_cases()) {
        if (c.journal.empty()) continue;
        SCOPED_TRACE(c.rule);
        const Ran first = run_file(dir, std::string(c.file) + "NEXT\n");
        const std::vector<std::string> first_calls = calls();
        std::string replay;
        for (const auto& line : first.journal) replay += line + "\n";
        const Ran again = run_file(dir, replay);
        EXPECT_EQ(calls(), first_calls) << again.output;
        EXPECT_EQ(again.journal, first.journal) << again.output;
        EXPECT_EQ(again.exit_status, 0) << again.output;
    }
}

// Batch input on standard input (a pipe): a command file that cannot be read and an
// END out of place are mistakes in the words, which end the run before the next line.
TEST(CommandInputRules, APipeEndsAtACommandFileThatCannotBeReadAndAMisplacedEnd) {
    lmtest::with_start_dialog() = false;
    const fs::path dir = lmtest::fresh_folder("input_rules_pipe");
    for (const auto& [input, said] : {std::pair{"@missing\nNEXT\n", "Cannot open file: missing.jnl"},
                                      std::pair{"END\nNEXT\n", "No loop is in effect"},
                                      std::pair{"LOOP\nNEXT\n", "It is not possible to start a LOOP"}}) {
        SCOPED_TRACE(input);
        const lmtest::BatchInput batch;
        lmtest::write_file(dir / "input.txt", input);
        calls().clear();
        std::string output;
        const int status = lmtest::run_toolkit(dir, {"tarvik", "-L"}, prepare_rules_definition, output);
        toolkit::set_definition_text(std::nullopt);
        EXPECT_EQ(status, 1) << output;
        EXPECT_TRUE(calls().empty()) << output;
        EXPECT_NE(output.find(said), std::string::npos) << output;
        EXPECT_NE(output.find("INPUT FILE ERROR"), std::string::npos) << output;
    }
}

// The input ending inside a command: the command is not done, the run fails.
TEST(CommandInputRules, AFileEndingInsideACommandFailsIt) {
    lmtest::with_start_dialog() = false;
    const fs::path dir = lmtest::fresh_folder("input_rules_end");
    const Ran r = run_file(dir, "NEXT\nSET TITLE 'A'\n");
    EXPECT_EQ(calls(), std::vector<std::string>{"Next"}) << r.output;
    EXPECT_EQ(r.exit_status, 1) << r.output;
    EXPECT_NE(r.output.find("The input ended inside a command, which is not done:"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Forgot Exit at end of input file"), std::string::npos) << r.output;
    EXPECT_EQ(r.journal, std::vector<std::string>{"NEXT"}) << r.output;
}

// The recording window system driven by a script of lines typed in the main window's
// command panel, one line a step, the last step closing the main window.
class TypedPanel : public window_test::RecordingWindowSystem {
public:
    explicit TypedPanel(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    bool wait_for_notice() override {
        if (pending() == 0 && !feed()) return false;
        process_pending();
        return true;
    }

protected:
    void exec() override {
        do {
            process_pending();
        } while (!stop_pending() && feed());
    }

private:
    window_layer::Handle main() const { return toolkit::window_interface().main->window(); }
    bool feed() {
        if (next_ > lines_.size()) return false;
        if (next_ == lines_.size()) {
            post_notice({.kind = window_layer::NoticeKind::CloseRequest, .window = main()});
        } else {
            if (!toolkit::window_interface().main->command_mode())
                post_notice({.kind = window_layer::NoticeKind::Control, .window = main(),
                             .control = toolkit::kCommandModeToggle, .code = window_layer::kButtonClicked});
            process_pending();
            set_text(main(), toolkit::kCommandInput, lines_[next_] + "\n");
            post_notice({.kind = window_layer::NoticeKind::Control, .window = main(),
                         .control = toolkit::kCommandInput, .code = window_layer::kEditChange});
        }
        ++next_;
        return true;
    }
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

}  // namespace

// In the window interface's command panel: a point request typed without its points
// waits for the graphics window and reads no later line; in a command file read from
// the panel a line without a point is left unread: the cancelled request stops the
// reading, as every refusal in a file read from the panel does, and "@" goes on with
// that line. The points on the command's line are taken. The defaults, an answer left
// empty and a number of a list go as in a command file, a mistake being asked again.
TEST(CommandInputRules, TheCommandPanelReadsByTheSameRules) {
    lmtest::with_start_dialog() = false;
    const fs::path dir = lmtest::fresh_folder("input_rules_panel");
    lmtest::write_file(dir / "zoom.jnl", "VIEW ZOOM\nNEXT\n");
    lmtest::write_file(dir / "input.txt", "");
    calls().clear();
    const std::vector<std::string> typed{"VIEW ZOOM",
                                         "NEXT",
                                         "@zoom",
                                         "@",
                                         "VIEW ZOOM 0.2 0.3 0.7 0.8",
                                         "SET TITLE 'A' ;",
                                         "ASSIGN PROBABILITY 30 ;",
                                         "ASSIGN PROBABILITY 15 0.5 : :",
                                         "60 0.5 : :"};
    std::string output;
    const int status = lmtest::run_toolkit(dir, {"tarvik", "/INTERFACE=WINDOWS"}, [&typed] {
        prepare_rules_definition();
        toolkit::bind_window_interface([&typed] { return std::make_unique<TypedPanel>(typed); });
    }, output);
    toolkit::set_definition_text(std::nullopt);
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(calls(), (std::vector<std::string>{"Zoom cancelled", "Next", "Zoom cancelled", "Next",
                                                 "Zoom 0.2 0.3 0.7 0.8", "Title [A][][]",
                                                 "Probability 30.0 <none> 0.01 <none>",
                                                 "Probability 60.0 0.5 0.01 <none>"}))
        << output;
    EXPECT_EQ(command_lines(lmtest::read_file(dir / "SESSION.jnl")),
              (std::vector<std::string>{"NEXT", "NEXT", "VIEW ZOOM 0.2 0.3 0.7 0.8", "SET TITLE 'A' ' ' ' '",
                                        "ASSIGN PROBABILITY 60.0 0.5 0.01 ' '", "EXIT"}))
        << output;
    for (const char* said : {"No input to: Probability.", "15 is not one of the headings"})
        EXPECT_NE(output.find(said), std::string::npos) << said << "\n" << output;
    EXPECT_EQ(output.find("INPUT FILE ERROR"), std::string::npos) << output;
}
