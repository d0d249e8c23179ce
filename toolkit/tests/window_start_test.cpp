// toolkit/tests/window_start_test.cpp
//
// The program in the window interface on the recording window system: the start
// dialog (answered by the arguments, by OK, by Exit), the main window's command panel
// and menus firing the definition's routines, the echo of messages, the busy cursor,
// the journal compared with the same commands in line mode, and cut, copy and paste.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>

#include "linemode_harness.hpp"
#include "toolkit/core/items.hpp"
#include "toolkit/definition/definition_reader.hpp"
#include "toolkit/items/item_types.hpp"
#include "toolkit/linemode/start_dialog.hpp"
#include "toolkit/window/common_dialogs.hpp"
#include "toolkit/window/item_windows.hpp"
#include "toolkit/window/main_window.hpp"
#include "toolkit/window/window_start.hpp"
#include "window/layer/tests/recording_window_system.hpp"
#include "window_session_support.hpp"

namespace fs = std::filesystem;
using window_layer::Handle;
using window_layer::Notice;
using window_layer::NoticeKind;
using window_layer::WindowSystem;
using window_test::RecordingWindowSystem;

namespace {

// The recording system with a script: when nothing is queued, the next step gives
// the next input (the user's next action); the loop ends when the script is done.
class ScriptedWindows : public RecordingWindowSystem {
public:
    using Step = std::function<void(ScriptedWindows&)>;
    explicit ScriptedWindows(std::vector<Step> steps) : steps_(std::move(steps)) {}

    bool wait_for_notice() override {
        if (pending() == 0 && !feed()) return false;
        process_pending();
        return true;
    }
    // The main window's handle, and a notice to it.
    Handle main() const { return toolkit::window_interface().main->window(); }
    void post_main(Notice n) {
        n.window = main();
        post_notice(n);
    }
    void click(Handle dialog, std::int32_t id) {
        post_notice({.kind = NoticeKind::Control, .window = dialog, .control = id, .code = window_layer::kButtonClicked});
    }
    // Types a line into the command panel (the panel's toggle first when it is off).
    void type_command(std::string_view line) {
        if (!toolkit::window_interface().main->command_mode()) click(main(), toolkit::kCommandModeToggle);
        process_pending();
        set_text(main(), toolkit::kCommandInput, std::string(line) + "\n");
        post_main({.kind = NoticeKind::Control, .control = toolkit::kCommandInput, .code = window_layer::kEditChange});
    }
    // The position of a pull-down in the menu bar, -1 when absent.
    std::int32_t menu_position(std::string_view label) {
        const auto& bar = menus[main()];
        for (std::size_t i = 0; i < bar.size(); ++i)
            if (bar[i].label == label) return static_cast<std::int32_t>(i);
        return -1;
    }
    std::int32_t entry_id(std::string_view menu, std::string_view label) {
        const std::int32_t at = menu_position(menu);
        if (at < 0) return 0;
        for (const auto& e : menus[main()][static_cast<std::size_t>(at)].entries)
            if (e.label == label) return e.id;
        return 0;
    }

protected:
    void exec() override {
        do {
            process_pending();
        } while (!stop_pending() && feed());
    }

private:
    bool feed() {
        if (next_ >= steps_.size()) return false;
        steps_[next_++](*this);
        return true;
    }
    std::vector<Step> steps_;
    std::size_t next_ = 0;
};

struct WindowRun {
    lmtest::SessionResult result;
    std::string text_area;     // the main window's text area at the last step
    std::int32_t wait_sets = 0;
    bool wait_cursor_left = true;
};

// Runs the test definition (or the definition text given) in the window interface
// with the arguments and the steps.
WindowRun run_window_session(const fs::path& folder, const std::string& arguments,
                             std::vector<ScriptedWindows::Step> steps, const std::string& journal,
                             const std::vector<std::string>* definition = nullptr) {
    WindowRun run;
    // The last step notes what the windows show before the program ends.
    steps.insert(steps.end() - 1, [&run](ScriptedWindows& w) {
        run.text_area = toolkit::window_interface().main->text_area();
        run.wait_sets = w.wait_cursor_sets;
        run.wait_cursor_left = w.wait_cursor;
    });
    lmtest::write_file(folder / "input.txt", "");
    std::vector<std::string> args{"tarvik", "/INTERFACE=WINDOWS " + arguments};
    run.result.exit_status = lmtest::run_toolkit(folder, args, [&steps, definition] {
        lmtest::calls().clear();
        (void)UxCbkInstall(lmtest::cbk_record, "Record");
        (void)UxCbkInstall(lmtest::cbk_refuse, "Refuse");
        (void)UxCbkInstall(lmtest::cbk_exit, "TvExit");
        (void)UxCbkInstall(lmtest::cbk_start, "StartApplication");
        (void)UxCbkInstall(lmtest::cbk_startup_info, "STARTUPINFO");
        linemode::bind_line_mode();
        if (definition != nullptr) {
            toolkit::install_definition_hooks(toolkit::hooks());
            toolkit::hooks().read_definition = [definition](Item& main_window) {
                toolkit::set_definition_text(*definition);
                return UxDefRead(main_window);
            };
        } else {
            toolkit::hooks().read_definition = [](Item& mw) { return lmtest::build_definition(mw); };
        }
        toolkit::bind_window_interface([&steps] { return std::make_unique<ScriptedWindows>(steps); });
    }, run.result.output);
    toolkit::set_definition_text(std::nullopt);
    if (fs::exists(folder / journal)) run.result.journal = lmtest::read_file(folder / journal);
    return run;
}

// The journal's lines with the dates and times of its head masked.
std::vector<std::string> masked_lines(const std::string& journal) {
    static const std::regex stamp(R"(\d\d-[A-Z]{3}-\d{4}\s+\d\d:\d\d:\d\d)");
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < journal.size()) {
        std::size_t end = journal.find('\n', at);
        if (end == std::string::npos) end = journal.size();
        lines.push_back(std::regex_replace(journal.substr(at, end - at), stamp, "<date>"));
        at = end + 1;
    }
    return lines;
}

Item* start_button(bool ok) {
    Item* dialog = linemode::start_dialog_state().dialog;
    for (Item* c = dialog ? dialog->first_child : nullptr; c; c = c->next)
        if (c->type == kFinalButtons && c->first_child) return ok ? c->first_child : c->first_child->next;
    return nullptr;
}

// The start dialog's window: the dialog made after the main window and the print window.
window_layer::Handle start_window() {
    return static_cast<window_layer::Handle>(linemode::start_dialog_state().dialog->control);
}

std::int32_t count_calls(const std::string& action) {
    return static_cast<std::int32_t>(std::count(lmtest::calls().begin(), lmtest::calls().end(), action));
}

class WindowSession : public ::testing::Test {
protected:
    void TearDown() override { lmtest::with_start_dialog() = false; }
};

}  // namespace

// Typed commands and menu commands run the definition's routines; every message is
// echoed in the text area; the busy cursor stands only while a routine runs; closing
// the main window fires the exit item and ends the program with status 0.
TEST_F(WindowSession, CommandPanelAndMenusFireTheRoutinesAndClosingEndsTheProgram) {
    const fs::path dir = lmtest::fresh_folder("window_session");
    std::int32_t define_at = -1;
    bool made_later = false;
    const WindowRun run = run_window_session(
        dir, "",
        {
            [](ScriptedWindows& w) { w.type_command("DELETE"); },
            [&define_at](ScriptedWindows& w) {
                define_at = w.menu_position("Define");
                EXPECT_TRUE(w.menus[w.main()][static_cast<std::size_t>(define_at)].entries.empty())
                    << "a pull-down gets its entries when it opens";
                w.post_main({.kind = NoticeKind::MenuOpening, .code = define_at});
            },
            [](ScriptedWindows& w) {
                const std::int32_t id = w.entry_id("Define", "Line");
                EXPECT_GT(id, 10000) << "menu entries take identifiers from the counter";
                w.post_main({.kind = NoticeKind::MenuCommand, .control = id});
            },
            [&made_later](ScriptedWindows& w) {
                // An item made while the program runs gets its window slots too.
                made_later = UxItemCreate(kMenuBar, nullptr)->slots[kSlotCreateControl] != nullptr;
                w.post_main({.kind = NoticeKind::CloseRequest});
            },
        },
        "SESSION.jnl");
    EXPECT_TRUE(made_later);
    EXPECT_EQ(run.result.exit_status, 0) << run.result.output;
    EXPECT_GE(define_at, 0);
    EXPECT_EQ(count_calls("Del+Acc"), 1) << run.result.output;
    EXPECT_EQ(count_calls("Def+X+Acc"), 1) << run.result.output;
    EXPECT_EQ(count_calls("Exi+Acc"), 1) << "the exit item fires once when the main window is closed";
    EXPECT_NE(run.text_area.find("Command done: Del+Acc"), std::string::npos) << run.text_area;
    EXPECT_NE(run.text_area.find("DELETE"), std::string::npos) << "the typed line is echoed";
    EXPECT_GE(run.wait_sets, 4) << "the wait cursor is set and taken back around each routine";
    EXPECT_FALSE(run.wait_cursor_left);
    EXPECT_NE(run.result.journal.find("\nDELETE\n"), std::string::npos) << run.result.journal;
}

// The same commands typed in the command panel and in line mode journal the same
// lines, dates masked; the window run's start dialog is answered by the arguments.
TEST_F(WindowSession, CommandsTypedInThePanelJournalAsInLineMode) {
    lmtest::with_start_dialog() = true;
    const std::vector<std::string> commands{"DELETE", "DEFINE LINE", "DISPLAY RESULTS", "DELETE-ALL"};
    const fs::path line_dir = lmtest::fresh_folder("journal_line");
    std::string input;
    for (const std::string& c : commands) input += c + "\n";
    const lmtest::SessionResult line = lmtest::run_session(line_dir, "-L /NAME=B /STATUS=New", input, "B.jnl");
    ASSERT_EQ(line.exit_status, 0) << line.output;

    const fs::path window_dir = lmtest::fresh_folder("journal_window");
    std::vector<ScriptedWindows::Step> steps;
    for (const std::string& c : commands) steps.push_back([c](ScriptedWindows& w) { w.type_command(c); });
    steps.push_back([](ScriptedWindows& w) { w.post_main({.kind = NoticeKind::CloseRequest}); });
    const WindowRun window = run_window_session(window_dir, "/NAME=B /STATUS=New", steps, "B.jnl");
    ASSERT_EQ(window.result.exit_status, 0) << window.result.output;
    ASSERT_FALSE(window.result.journal.empty()) << window.result.output;

    std::vector<std::string> a = masked_lines(line.journal), b = masked_lines(window.result.journal);
    // The same lines; the window's close adds the exit item's command before the
    // closing lines, where line mode's end of input adds none.
    const auto exit = std::find(b.begin(), b.end(), "EXIT");
    ASSERT_NE(exit, b.end()) << window.result.journal;
    EXPECT_EQ(exit - b.begin(), static_cast<std::ptrdiff_t>(a.size()) - 3) << "just before the closing lines";
    b.erase(exit);
    EXPECT_EQ(a, b) << "line mode:\n" << line.journal << "\nwindow:\n" << window.result.journal;
}

// The window's close (its title bar, the window manager's delete message) journals
// the exit item's command, dropping a command left unfinished in the panel, so that
// the journal read back in line mode ends through the exit item as the session did:
// the same routines run, the exit routine once, exit status 0 and no forced end of
// input.
TEST_F(WindowSession, ClosingTheWindowJournalsTheExitAndItsReplayEndsThroughIt) {
    lmtest::with_start_dialog() = true;
    const fs::path window_dir = lmtest::fresh_folder("close_journal");
    std::vector<ScriptedWindows::Step> steps;
    for (const char* c : {"DELETE", "DEFINE LINE", "DEFINE"})  // the last one left unfinished
        steps.push_back([c](ScriptedWindows& w) { w.type_command(c); });
    steps.push_back([](ScriptedWindows& w) { w.post_main({.kind = NoticeKind::CloseRequest}); });
    const WindowRun window = run_window_session(window_dir, "/NAME=C /STATUS=New", steps, "C.jnl");
    ASSERT_EQ(window.result.exit_status, 0) << window.result.output;
    const std::vector<std::string> session_calls = lmtest::calls();
    EXPECT_EQ(window_session::commands(window.result.journal),
              (std::vector<std::string>{"DELETE", "DEFINE LINE", "EXIT"}))
        << window.result.journal;

    const fs::path replay_dir = lmtest::fresh_folder("close_replay");
    lmtest::write_file(replay_dir / "session.jnl", window.result.journal);
    const lmtest::SessionResult replay =
        lmtest::run_session(replay_dir, "-L /NAME=R /STATUS=New /COMMAND-FILE=session", "", "R.jnl");
    EXPECT_EQ(replay.exit_status, 0) << replay.output;
    EXPECT_EQ(replay.output.find("END OF INPUT"), std::string::npos) << replay.output;
    EXPECT_EQ(lmtest::calls(), session_calls) << "the replay runs what the session ran, the exit last";
    ASSERT_FALSE(lmtest::calls().empty());
    EXPECT_EQ(lmtest::calls().back(), "Exi+Acc");
    EXPECT_EQ(std::count(lmtest::calls().begin(), lmtest::calls().end(), "Exi+Acc"), 1);
}

// Without the arguments the start dialog runs as a modal window: OK opens the journal
// with the defaults, Exit (and the dialog's close) ends the program with status 0
// without one.
TEST_F(WindowSession, TheModalStartDialogOpensTheJournalOnOkAndEndsTheProgramOnExit) {
    lmtest::with_start_dialog() = true;
    struct Case {
        const char* name;
        bool ok;
        bool close_request;
    };
    for (const Case c : {Case{"ok", true, false}, Case{"exit", false, false}, Case{"close", false, true}}) {
        const fs::path dir = lmtest::fresh_folder(std::string("start_") + c.name);
        bool modal_mark = false;
        bool main_disabled = false;
        toolkit::LayoutUnits units;
        std::map<std::string, window_layer::Point> at;
        std::intptr_t device_control = -1;
        std::vector<std::pair<window_layer::Font, window_layer::Font>> fonts;
        std::vector<ScriptedWindows::Step> steps{
            [&](ScriptedWindows& w) {
                modal_mark = toolkit::item_windows().modal_start_dialog;
                main_disabled = !w.dialog_enabled[w.main()];
                // The controls' places, read once the session has ended.
                units = toolkit::item_windows().units;
                fonts = w.control_fonts;
                const window_layer::Handle h = start_window();
                for (const auto& [id, c] : w.dialogs[h]) {
                    const auto p = w.placements[h].find(id);
                    at[c.spec.text] = p == w.placements[h].end() ? c.spec.position : p->second.position;
                }
                for (Item* f = linemode::start_dialog_state().dialog->first_child; f; f = f->next)
                    if (!f->label.empty() && f->label.front() == "Device") device_control = f->control;
                Item* button = start_button(c.ok);
                ASSERT_NE(button, nullptr);
                if (c.close_request) w.post_notice({.kind = NoticeKind::CloseRequest, .window = start_window()});
                else w.click(start_window(), static_cast<std::int32_t>(button->control));
            },
            [](ScriptedWindows& w) { w.type_command("DELETE"); },
            [](ScriptedWindows& w) { w.post_main({.kind = NoticeKind::CloseRequest}); },
        };
        const WindowRun run = run_window_session(dir, "", steps, "TARVIK.jnl");
        EXPECT_EQ(run.result.exit_status, 0) << c.name << run.result.output;
        EXPECT_TRUE(modal_mark) << c.name << ": the modal mark stands while the start dialog runs";
        EXPECT_TRUE(main_disabled) << c.name << ": the main window waits for the start dialog";
        // The heading, the prefix and name fields, the status and the buttons stand one
        // below the other (labels in column 1, inputs in column 10); the device field
        // is not shown.
        EXPECT_EQ(at["Please specify the Journal File"].y, units.row_height);
        EXPECT_EQ(at["Prefix"], (window_layer::Point{units.char_width, 3 * units.row_height}));
        EXPECT_EQ(at["Name"].y, static_cast<std::int32_t>(4.5 * units.row_height));
        EXPECT_EQ(at["Status"].y, static_cast<std::int32_t>(6.5 * units.row_height));
        EXPECT_EQ(at.count("Device"), 0u) << "the device field is not shown";
        EXPECT_EQ(device_control, 0);
        // The controls show their texts in the two fonts the units are measured with,
        // named before the measuring.
        ASSERT_EQ(fonts.size(), 1u) << c.name;
        const window_layer::ScreenInfo screen = window_test::RecordingWindowSystem().screen();
        EXPECT_EQ(fonts[0].first.family, window_layer::FontFamily::Sans);
        EXPECT_EQ(fonts[0].first.cell_height, toolkit::interface_font(toolkit::FontRole::Dialog, screen).cell_height);
        EXPECT_EQ(fonts[0].second.family, window_layer::FontFamily::Mono);
        if (c.ok) {
            EXPECT_NE(run.result.journal.find("\nDELETE\n"), std::string::npos) << run.result.output;
        } else {
            EXPECT_TRUE(run.result.journal.empty()) << c.name;
            EXPECT_FALSE(fs::exists(dir / "TARVIK.jnl")) << c.name;
            EXPECT_EQ(count_calls("Del+Acc"), 0) << c.name << ": nothing runs after Exit";
        }
    }
}

namespace {

// A menu with one dialog of a name and two positive reals, a refusing entry and the exit.
const std::vector<std::string> kPanelDefinition = {
    "PANEL:",
    "MenuBar \"# \" SetState \"All\" {",
    "  PullDownMenu \"Define\" ActTxt \"Def\" {",
    "    RefCopy DialogBox Wave ActTxt \"+Wav\"",
    "  }",
    "  MenuButton \"Refuse\" ActTxt \"Ref\" CbkAcc Refuse",
    "  MenuButton \"Exit\" ActTxt \"Exi\" CbkAcc TvExit Exit",
    "}",
    "Wave: {",
    "  DialogBox \"Wave\" {",
    "    Name \"Name\" Ident \"Name\" Length 8 UpperCase",
    "    Real \"Hs\" Ident \"Hs\" Bounds <0:*",
    "    Real \"Tz\" Ident \"Tz\" Bounds <0:*",
    "    FinalButtons CbkAcc Record Action (\"OK\", \"Apply\", \"Cancel\")",
    "  }",
    "}"};

// A mistake typed in the command panel, and what says what was wrong.
struct Mistake {
    const char* name;
    const char* line;
    const char* message;  // in the text area after the line (or the prompt, for the last case)
};
const Mistake kMistakes[] = {
    {"unknown word", "DEFINE NOTHING", "Input: NOTHING does not match alternative list"},
    {"value out of range", "DEFINE WAVE A -4 8", "Hs: -4 is too small. It must be > 0."},
    {"not a number", "DEFINE WAVE A 4 EIGHT", "Tz: EIGHT is not a numerical value."},
    {"incomplete command", "DEFINE WAVE A", "Hs"},
};

}  // namespace

// A mistake typed in the command panel is reported and leaves the program running with
// nothing journalled, even when the program's standard input is not a terminal; the
// line waits at the erroneous item (".." aborts it), the second error in a row adds
// the help hint and the third the abort hint; a refused command does not count against
// the exit status. The same mistakes in a command-file run end it with the input-file
// error, as before.
TEST_F(WindowSession, AMistakeTypedInThePanelIsReportedAndTheProgramGoesOn) {
    const bool terminal = lmtest::terminal_session();
    lmtest::terminal_session() = false;
    const fs::path dir = lmtest::fresh_folder("panel_mistakes");
    lmtest::write_file(dir / "stops.jnl", "DEFINE WAVE A -4 8\nREFUSE\n");
    std::vector<std::string> seen, prompts, journals;
    const auto note = [&](ScriptedWindows& w) {
        seen.push_back(toolkit::window_interface().main->text_area());
        prompts.push_back(w.text(w.main(), toolkit::kPromptLabel));
        journals.push_back(lmtest::read_file(dir / "SESSION.jnl"));
    };
    std::vector<ScriptedWindows::Step> steps;
    for (const Mistake& m : kMistakes) {
        steps.push_back([m](ScriptedWindows& w) { w.type_command(m.line); });
        steps.push_back([note](ScriptedWindows& w) {
            note(w);
            w.type_command("..");
        });
    }
    // Three unknown words in a row, a refused command and a command file read from the
    // panel that stops at its mistake; then a good command.
    for (int i = 0; i < 3; ++i) steps.push_back([](ScriptedWindows& w) { w.type_command("FOO"); });
    steps.push_back([](ScriptedWindows& w) { w.type_command("REFUSE"); });
    steps.push_back([](ScriptedWindows& w) { w.type_command("@stops"); });
    steps.push_back([note](ScriptedWindows& w) {
        note(w);
        w.type_command("..");
    });
    steps.push_back([](ScriptedWindows& w) { w.type_command("DEFINE WAVE GOOD 4 8"); });
    steps.push_back([](ScriptedWindows& w) { w.post_main({.kind = NoticeKind::CloseRequest}); });
    const WindowRun run = run_window_session(dir, "", steps, "SESSION.jnl", &kPanelDefinition);
    lmtest::terminal_session() = terminal;
    SCOPED_TRACE(run.result.output);
    EXPECT_EQ(run.result.exit_status, 0) << "the session ended by its close";
    EXPECT_EQ(run.result.output.find("INPUT FILE ERROR"), std::string::npos);
    EXPECT_EQ(run.result.output.find("failed"), std::string::npos);
    ASSERT_EQ(seen.size(), std::size(kMistakes) + 1);
    for (std::size_t i = 0; i < std::size(kMistakes); ++i) {
        const Mistake& m = kMistakes[i];
        const std::string before = i == 0 ? std::string() : seen[i - 1];
        const std::string added = seen[i].substr(std::min(before.size(), seen[i].size()));
        if (i + 1 < std::size(kMistakes)) EXPECT_NE(added.find(m.message), std::string::npos) << m.name << ":\n" << added;
        else EXPECT_EQ(prompts[i].substr(0, 2), m.message) << m.name << ": the panel asks for the missing value";
        EXPECT_EQ(window_session::commands(journals[i]), std::vector<std::string>{}) << m.name;
    }
    EXPECT_EQ(count_calls("Def+Wav+Acc"), 1) << "only the good command ran";
    // The hints of the second and third error in a row.
    const std::string& area = run.text_area;
    EXPECT_NE(area.find("You may use ? or ?? or HELP to get more help.\n"), std::string::npos) << area;
    EXPECT_NE(area.find("You may use ? or ?? or HELP to get more help, or .. to abort the command.\n"),
              std::string::npos) << area;
    EXPECT_EQ(count_calls("Ref+Acc"), 1) << "the refusing entry typed; the file's was not read";
    // The command file stopped at its mistake: its next line was not read.
    EXPECT_NE(seen.back().find("Hs: -4 is too small."), std::string::npos) << seen.back();
    EXPECT_EQ(seen.back().rfind("REFUSE"), seen.back().find("REFUSE")) << seen.back();
    EXPECT_EQ(window_session::commands(run.result.journal), (std::vector<std::string>{"DEFINE WAVE GOOD 4 8", "EXIT"}));

    // The same mistakes read from a command file in line mode end the run.
    for (const Mistake& m : kMistakes) {
        lmtest::write_file(dir / "mistake.jnl", std::string(m.line) + "\nEXIT\n");
        lmtest::write_file(dir / "input.txt", "");
        std::string output;
        std::vector<std::string> args{"tarvik", "-L /COMMAND-FILE=mistake"};
        const int status = lmtest::run_toolkit(dir, args, [] {
            (void)UxCbkInstall(lmtest::cbk_record, "Record");
            (void)UxCbkInstall(lmtest::cbk_exit, "TvExit");
            (void)UxCbkInstall(lmtest::cbk_start, "StartApplication");
            (void)UxCbkInstall(lmtest::cbk_startup_info, "STARTUPINFO");
            linemode::bind_line_mode();
            toolkit::install_definition_hooks(toolkit::hooks());
            toolkit::hooks().read_definition = [](Item& main_window) {
                toolkit::set_definition_text(kPanelDefinition);
                return UxDefRead(main_window);
            };
        }, output);
        toolkit::set_definition_text(std::nullopt);
        EXPECT_EQ(status, 1) << m.name << "\n" << output;
        EXPECT_NE(output.find("*     INPUT FILE ERROR -- FORCED EXIT OF PROGRAM  *"), std::string::npos)
            << m.name << "\n" << output;
    }
}

// A dialog that had the keys gives them back to the main window when it closes, by
// OK, by Cancel or by Escape (its close): the main window is the one that takes the
// keys, its command input line has the focus, and the next command is typed there at
// once, runs and is journalled.
TEST_F(WindowSession, ADialogClosedGivesTheKeysBackToTheCommandInputLine) {
    const fs::path dir = lmtest::fresh_folder("dialog_keys");
    enum class Close { Ok, Cancel, Escape };
    struct After {
        Handle active = 0;
        std::int32_t focused = 0;
    };
    std::vector<After> after;
    std::vector<ScriptedWindows::Step> steps;
    steps.push_back([](ScriptedWindows& w) { w.click(w.main(), toolkit::kCommandModeToggle); });
    int k = 0;
    for (const Close close : {Close::Ok, Close::Cancel, Close::Escape}) {
        steps.push_back([](ScriptedWindows& w) { w.post_main({.kind = NoticeKind::MenuOpening, .code = w.menu_position("Define")}); });
        steps.push_back([](ScriptedWindows& w) {
            const std::int32_t id = w.entry_id("Define", "Wave...");
            EXPECT_NE(id, 0) << "the Define pull-down offers the dialog";
            w.post_main({.kind = NoticeKind::MenuCommand, .control = id});
        });
        steps.push_back([close](ScriptedWindows& w) {
            Item* dialog = UxDialogFind("Wave");
            ASSERT_NE(dialog, nullptr);
            const auto h = static_cast<Handle>(dialog->control);
            ASSERT_NE(h, 0);
            // The person clicks into the dialog: it takes the keys from the main window.
            w.active = h;
            w.focused.erase(w.main());
            auto control = [&](const char* label, std::int32_t type) {
                Item* item = window_session::find_labelled(dialog, type, label);
                return item == nullptr ? 0 : static_cast<std::int32_t>(item->control);
            };
            for (const auto& [label, text] : {std::pair{"Name", "A"}, {"Hs", "4"}, {"Tz", "8"}}) {
                w.set_text(h, control(label, kInputField), text);
                w.post_notice({.kind = NoticeKind::Control, .window = h, .control = control(label, kInputField),
                               .code = window_layer::kEditChange});
            }
            if (close == Close::Ok) w.click(h, control("OK", kPushButton));
            else if (close == Close::Cancel) w.click(h, control("Cancel", kPushButton));
            else w.post_notice({.kind = NoticeKind::CloseRequest, .window = h});
        });
        steps.push_back([&after, k](ScriptedWindows& w) {
            after.push_back({w.active, w.focused.count(w.main()) ? w.focused[w.main()] : 0});
            // Typed at once, without a click.
            const std::string line = "DEFINE WAVE T" + std::to_string(k) + " 4 8";
            w.set_text(w.main(), toolkit::kCommandInput, line + "\n");
            w.post_main({.kind = NoticeKind::Control, .control = toolkit::kCommandInput, .code = window_layer::kEditChange});
        });
        ++k;
    }
    steps.push_back([](ScriptedWindows& w) { w.post_main({.kind = NoticeKind::CloseRequest}); });
    Handle main = 0;
    steps.insert(steps.begin() + 1, [&main](ScriptedWindows& w) { main = w.main(); });
    const WindowRun run = run_window_session(dir, "", steps, "SESSION.jnl", &kPanelDefinition);
    SCOPED_TRACE(run.result.output);
    EXPECT_EQ(run.result.exit_status, 0);
    ASSERT_EQ(after.size(), 3u);
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].active, main) << "closed by " << (i == 0 ? "OK" : i == 1 ? "Cancel" : "Escape");
        EXPECT_EQ(after[i].focused, toolkit::kCommandInput) << "closed by " << (i == 0 ? "OK" : i == 1 ? "Cancel" : "Escape");
    }
    EXPECT_EQ(window_session::commands(run.result.journal),
              (std::vector<std::string>{"DEFINE WAVE A 4 8", "DEFINE WAVE T0 4 8", "DEFINE WAVE T1 4 8",
                                        "DEFINE WAVE T2 4 8", "EXIT"}));
}

// Cut, copy and paste go to the clipboard target only when it exists, is shown and
// enabled; paste only with text on the clipboard.
TEST(WindowClipboard, RequestsGoOnlyToAUsableTargetAndPasteNeedsText) {
    using Request = WindowSystem::EditRequest;
    RecordingWindowSystem ws;
    const window_layer::Handle dialog = ws.create_dialog("d", {100, 100});
    ASSERT_TRUE(ws.create_control(dialog, {window_layer::ControlKind::Edit, 10001, {}, {}, ""}));
    toolkit::start_item_windows(ws, nullptr, dialog, {});
    auto& w = toolkit::item_windows();
    struct Case {
        const char* name;
        std::int32_t control;
        bool shown, enabled;
        std::string clipboard;
        Request request;
        bool sent;
    };
    const Case cases[] = {
        {"no target", 0, true, true, "x", Request::Copy, false},
        {"copy", 10001, true, true, "", Request::Copy, true},
        {"cut", 10001, true, true, "", Request::Cut, true},
        {"paste with text", 10001, true, true, "x", Request::Paste, true},
        {"paste without text", 10001, true, true, "", Request::Paste, false},
        {"hidden", 10001, false, true, "x", Request::Copy, false},
        {"disabled", 10001, true, false, "x", Request::Paste, false},
        {"control gone", 10002, true, true, "x", Request::Copy, false},
    };
    for (const Case& c : cases) {
        ws.edit_requests.clear();
        w.clipboard_dialog = dialog;
        w.clipboard_control = c.control;
        ws.show_control(dialog, 10001, c.shown);
        ws.enable_control(dialog, 10001, c.enabled);
        ws.clipboard = c.clipboard;
        EXPECT_EQ(toolkit::clipboard_action(c.request), c.sent) << c.name;
        EXPECT_EQ(ws.edit_requests.size(), c.sent ? 1u : 0u) << c.name;
    }
    toolkit::reset_item_windows();
}
