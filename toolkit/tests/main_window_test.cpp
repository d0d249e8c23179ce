// toolkit/tests/main_window_test.cpp
//
// The main window on the recording window system: the command panel's execution on a
// line feed, the separator of the command list, the command buttons, the tool-bar
// buttons that follow the states and the command input file, the echo into the text
// area with its limit, the title, and the menu bar's lazy pull-downs with the
// identifier counter.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "resources/bitmaps.hpp"
#include "toolkit/core/items.hpp"
#include "toolkit/window/main_window.hpp"
#include "toolkit/window/message_loop.hpp"
#include "toolkit/window/text_windows.hpp"
#include "window/layer/tests/recording_window_system.hpp"

namespace {

using namespace toolkit;
using window_layer::Notice;
using window_layer::NoticeKind;

// Line mode as the main window sees it: every line run is kept, the prompt and its
// alternatives are given by the test.
struct FakeLineMode {
    // Holds each line exactly as run_line got it, line end included, so the tests can tell "\r\n"
    // added by the window from a plain "\n" typed by the user.
    std::vector<std::string> lines;
    std::string prompt = "COMMAND";
    std::vector<std::string> alternatives;
    // An index into alternatives in the order given there, not into the list as displayed; -1 is
    // no valid index.
    std::int32_t default_alternative = -1;
    bool file_open = false;
    bool dialog_pending = false;
    bool interrupt = false;
    // Null means the ids are dropped. The vector belongs to the test that sets the pointer, which
    // has to set it back to null before that vector goes out of scope.
    std::vector<std::int32_t>* focus_edits = nullptr;  // the clipboard targets named, when watched
    std::set<std::string> states;
    std::string chosen_file;
    std::vector<std::string> folders_asked;
    int closes = 0;

    // The hooks capture this, so the fake must stay at its address and outlive the window that
    // holds them. The fields are read when a hook is called, which is why a test can change them
    // after the window was built.
    MainWindowHooks hooks() {
        MainWindowHooks h;
        // The returned prompt is what a refreshing run puts into the prompt label; the line itself
        // is not interpreted, so a test sets flags such as file_open by hand to stand for its
        // effect.
        h.run_line = [this](std::string_view line) {
            lines.emplace_back(line);
            return prompt;
        };
        h.alternatives = [this] { return alternatives; };
        h.default_alternative = [this] { return default_alternative; };
        h.command_file_open = [this] { return file_open; };
        h.line_dialog_pending = [this] { return dialog_pending; };
        h.interrupt_pending = [this] { return interrupt; };
        h.focus_edit = [this](std::int32_t id) {
            if (focus_edits != nullptr) focus_edits->push_back(id);
        };
        h.app_state = [this](std::string_view name) { return states.count(std::string(name)) > 0; };
        h.choose_command_file = [this](std::string_view folder) {
            folders_asked.emplace_back(folder);
            return chosen_file;
        };
        // Only counts the request; the window stays usable, so a test can go on sending it
        // notices.
        h.close = [this] { ++closes; };
        return h;
    }
};

class MainWindowTest : public ::testing::Test {
protected:
    // The order of these members matters: main is built from ws and from the hooks of line_mode,
    // and as the last one declared it is destroyed first, while both still exist.
    window_test::RecordingWindowSystem ws;
    FakeLineMode line_mode;
    MainWindow main{ws, line_mode.hooks()};

    void SetUp() override {
        ws.screen_info.width = 1280;
        main.create("TARVIK");
        main.build_contents();
    }
    // Asserts that the main window takes the notice itself, so it does not suit an item's control
    // such as 10001, for which handle returns false. A failed ASSERT leaves only this helper, not
    // the test that called it.
    void click(std::int32_t id) {
        ASSERT_TRUE(main.handle(Notice{.kind = NoticeKind::Control, .window = main.window(), .control = id,
                                       .code = window_layer::kButtonClicked}));
    }
    // The notice carries no text, so the control has to be filled first. The text replaces the
    // whole input line in one change instead of arriving key by key.
    void type(std::string_view text) {
        ws.set_text(main.window(), kCommandInput, text);
        ASSERT_TRUE(main.handle(Notice{.kind = NoticeKind::Control, .window = main.window(), .control = kCommandInput,
                                       .code = window_layer::kEditChange}));
    }
    // The position counts the displayed lines, the separator among them, and must be selected
    // before the notice, which does not carry it.
    void choose(std::int32_t position) {
        ws.set_selection(main.window(), kCommandList, {position});
        ASSERT_TRUE(main.handle(Notice{.kind = NoticeKind::Control, .window = main.window(), .control = kCommandList,
                                       .code = window_layer::kListSelectionChange}));
    }
    bool shown(std::int32_t id) { return ws.placements[main.window()][id].shown; }
    // Indexing makes a default entry for an unknown id, so absence cannot be tested through this
    // helper; use count on ws.dialogs for that.
    window_test::RecordingWindowSystem::Control& control(std::int32_t id) { return ws.dialogs[main.window()][id]; }
};

TEST_F(MainWindowTest, ATypedCommandRunsOnlyWhenItEndsWithALineFeed) {
    click(kCommandModeToggle);
    ASSERT_TRUE(main.command_mode());
    type("DISPLAY SUPER");
    EXPECT_TRUE(line_mode.lines.empty());
    EXPECT_EQ(control(kCommandInput).text, "DISPLAY SUPER");

    type("DISPLAY SUPERELEMENT\r\n");
    // The unfinished "DISPLAY SUPER" left no trace: one line was run, with its "\r\n" untouched,
    // while the echo checked next has a single line feed.
    ASSERT_EQ(line_mode.lines, std::vector<std::string>{"DISPLAY SUPERELEMENT\r\n"});
    EXPECT_EQ(main.text_area(), "DISPLAY SUPERELEMENT\n");
    EXPECT_EQ(control(kCommandInput).text, "") << "the input line is cleared after the run";
    EXPECT_EQ(control(kPromptLabel).text, "COMMAND");

    // A command whose print went to the print window leaves the keys with the input
    // line, its line cleared: the next line typed runs alone, without a click.
    ws.focused[main.window()] = 0;
    type("PRINT WAVE-STATISTICS ZRV-NA\r\n");
    EXPECT_EQ(control(kCommandInput).text, "");
    EXPECT_EQ(ws.focused[main.window()], kCommandInput) << "the input line keeps the keys";
    type("DISPLAY SUPERELEMENT\r\n");
    EXPECT_EQ(line_mode.lines.back(), "DISPLAY SUPERELEMENT\r\n");
    EXPECT_EQ(ws.focused[main.window()], kCommandInput);
}

TEST_F(MainWindowTest, TheCommandListRunsAChosenLineButNotTheSeparator) {
    line_mode.alternatives = {"EXIT", "DISPLAY", "PRINT"};
    // Index 1 is DISPLAY in the order given. The displayed list moves EXIT behind the separator,
    // so DISPLAY stands at position 0 there, and the selection expected below is 0 and not 1.
    line_mode.default_alternative = 1;
    click(kCommandModeToggle);
    const std::vector<std::string> lines{"DISPLAY", "PRINT", "- - - - - -", "EXIT"};
    EXPECT_EQ(control(kCommandList).items, lines);
    EXPECT_EQ(control(kCommandList).selection, std::vector<std::int32_t>{0}) << "the default is selected";

    choose(2);
    EXPECT_TRUE(line_mode.lines.empty());
    EXPECT_TRUE(control(kCommandList).selection.empty()) << "choosing the separator only deselects";

    // Position 3 is EXIT, after DISPLAY, PRINT and the separator. A list line has no line end of
    // its own, so the window adds "\r\n" before running it.
    choose(3);
    EXPECT_EQ(line_mode.lines, std::vector<std::string>{"EXIT\r\n"});
}

TEST_F(MainWindowTest, CommandButtonsRunTheirTextsOnlyInCommandMode) {
    struct Case {
        std::int32_t id;
        std::string text;
        bool refresh;
    };
    const Case cases[] = {
        {983, "..\r\n", true}, {984, "#\r\n", true},  {985, ":\r\n", true},  {986, ";\r\n", true},
        {987, "?\r\n", false}, {988, "??\r\n", false}, {989, "@\r\n", true}, {990, "@ 1\r\n", true},
    };
    click(983);
    EXPECT_TRUE(line_mode.lines.empty()) << "outside command mode the buttons do nothing";
    click(kCommandModeToggle);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        line_mode.lines.clear();
        // A prompt of its own for each button, P983 for the first, so a label left over from an
        // earlier pass can never equal it.
        line_mode.prompt = "P" + std::to_string(c.id);
        // The last two buttons run their texts here although no command file is open: the layout
        // only hides them, and the notice is sent straight to the window.
        click(c.id);
        EXPECT_EQ(line_mode.lines, std::vector<std::string>{c.text});
        // Compares two truth values: the label must equal the prompt where a refresh is due and
        // must differ from it where none is.
        EXPECT_EQ(control(kPromptLabel).text == line_mode.prompt, c.refresh);
        ws.set_text(main.window(), kPromptLabel, "");
    }
}

TEST_F(MainWindowTest, CloseFileButtonAndPanelFileRowFollowTheOpenCommandFile) {
    click(kCommandModeToggle);
    EXPECT_FALSE(shown(kCloseCommandFile));
    EXPECT_FALSE(shown(989));
    EXPECT_FALSE(shown(990));
    // Setting the flag moves nothing by itself. The window asks for it again in the course of the
    // next run, which is why a line is typed before the buttons are checked.
    line_mode.file_open = true;
    type("@ run.jnl\n");
    EXPECT_TRUE(shown(kCloseCommandFile)) << "laid out again once the file is open";
    EXPECT_TRUE(shown(989));
    EXPECT_TRUE(shown(990));

    // Cleared before the click, since the fake does not act on the "@..\r\n" that the button runs;
    // the window then finds the file closed when it lays out again.
    line_mode.file_open = false;
    click(kCloseCommandFile);
    EXPECT_EQ(line_mode.lines.back(), "@..\r\n");
    EXPECT_FALSE(shown(kCloseCommandFile));
    EXPECT_FALSE(shown(989));
}

TEST_F(MainWindowTest, ToolBarButtonsFollowTheApplicationStates) {
    const std::int32_t copy_x = ws.placements[main.window()][kCopy].position.x;
    EXPECT_TRUE(shown(kCut));
    EXPECT_TRUE(shown(kCommandModeToggle));
    // Together the two states take away five buttons: the three of the clipboard, and the toggle
    // with the read button. The status list button depends on neither.
    line_mode.states = {"NoClipboardToolbar", "NoLinemodeToolbar"};
    // The states are asked for during the layout, so a change shows only after a new one.
    main.lay_out();
    for (std::int32_t id : {kCut, kCopy, kPaste, kCommandModeToggle, kReadCommandFile}) EXPECT_FALSE(shown(id)) << id;
    EXPECT_TRUE(shown(kStatusListButton));
    EXPECT_GT(copy_x, 0);
}

TEST_F(MainWindowTest, TheStatusProgramHasNoStatusListButton) {
    // A second window system keeps the controls of the two windows apart, so the count below
    // cannot pick up a button of the fixture's window.
    window_test::RecordingWindowSystem other;
    MainWindow status{other, line_mode.hooks()};
    status.create("status");
    status.build_contents();
    // Uses count because indexing would create the entry whose absence is being checked. The next
    // line shows that the fixture's own program does have the button.
    EXPECT_EQ(other.dialogs[status.window()].count(kStatusListButton), 0u);
    EXPECT_EQ(control(kStatusListButton).spec.id, kStatusListButton);
}

TEST_F(MainWindowTest, InterruptAndPendingDialogsSteerTheExecution) {
    line_mode.interrupt = true;
    // The pending interrupt replaces the given line: PRINT is never run, and "..\r\n" goes to line
    // mode in its place.
    main.execute_command_line(true, "PRINT\r\n");
    EXPECT_EQ(line_mode.lines, std::vector<std::string>{"..\r\n"}) << "a pending interrupt runs the abort";
    EXPECT_FALSE(main.command_mode());

    // Has to be cleared first, or the next line would be replaced by the abort as well and the
    // pending dialog would not be tested with a command of its own.
    line_mode.interrupt = false;
    line_mode.dialog_pending = true;
    main.execute_command_line(true, "DISPLAY\r\n");
    EXPECT_TRUE(main.command_mode()) << "a line-mode dialog left pending opens the command panel";
    EXPECT_TRUE(main.panel_built());

    line_mode.lines.clear();
    // dialog_pending is still true, so this second toggle has a dialog to abort. Switching command
    // mode on runs no line; only leaving it does here.
    click(kCommandModeToggle);
    EXPECT_EQ(line_mode.lines, std::vector<std::string>{"..\r\n"}) << "leaving command mode aborts the dialog";
    EXPECT_FALSE(main.command_mode());
    EXPECT_FALSE(shown(kCommandInput));
}

TEST_F(MainWindowTest, ReadCommandFileRunsTheChosenFileAndRemembersItsFolder) {
    line_mode.chosen_file = "";
    click(kReadCommandFile);
    EXPECT_TRUE(line_mode.lines.empty()) << "nothing chosen, nothing run";
    line_mode.chosen_file = "/data/runs/wave.jnl";
    click(kReadCommandFile);
    EXPECT_EQ(line_mode.lines, std::vector<std::string>{"@/data/runs/wave.jnl\r\n"});
    click(kReadCommandFile);
    // Each entry is the folder offered at one click. The first choice was empty and left nothing
    // to remember, the second was offered the same empty folder, and the third gets the path of
    // wave.jnl up to and including its last slash.
    EXPECT_EQ(line_mode.folders_asked, (std::vector<std::string>{"", "", "/data/runs/"}));
}

TEST_F(MainWindowTest, CloseRequestsAndForeignNoticesGoWhereTheyBelong) {
    EXPECT_TRUE(main.handle(Notice{.kind = NoticeKind::CloseRequest, .window = main.window()}));
    EXPECT_EQ(line_mode.closes, 1);
    // A window number that is not the main window's: handle must decline it and leave the close
    // hook uncalled, so the count stays at 1.
    EXPECT_FALSE(main.handle(Notice{.kind = NoticeKind::CloseRequest, .window = main.window() + 1}));
    EXPECT_EQ(line_mode.closes, 1);
    EXPECT_FALSE(main.handle(Notice{.kind = NoticeKind::Control, .window = main.window(), .control = 10001,
                                    .code = window_layer::kButtonClicked}))
        << "an item's control is left to the dialog dispatch";
}

TEST_F(MainWindowTest, EchoAddsLineEndsAndTitleTakesTheSuffix) {
    main.echo("first");
    main.echo("second\n");
    // A line feed is added only where the text has none at its end: "first" gains one, "second\n"
    // keeps the one it has.
    EXPECT_EQ(main.text_area(), "first\nsecond\n");
    EXPECT_EQ(control(kMainTextArea).text, main.text_area());

    struct Case {
        std::string suffix, title;
    };
    // A suffix of blanks counts as none, so the title gets no trailing spaces; a real suffix
    // follows after two spaces.
    for (const Case& c : {Case{"", "TARVIK 5.1"}, Case{"   ", "TARVIK 5.1"}, Case{"model A", "TARVIK 5.1  model A"}}) {
        main.set_title("TARVIK 5.1", c.suffix);
        EXPECT_EQ(ws.dialog_titles[main.window()], c.title) << "suffix '" << c.suffix << "'";
    }
}

TEST(MainWindowText, AppendsKeepTheTextWithinTheLimit) {
    // The main window's text area follows the append rule of the text windows.
    auto appended = [](std::string text, std::string_view added, std::size_t limit) {
        append_text(text, added, limit);
        return text;
    };
    // The loop below stops at 300 lines of 50 characters, exactly 15000, so each line end lies at
    // a multiple of 50 and the cut can be checked to within one line.
    std::string lines;
    while (lines.size() < 15000) lines += "0123456789012345678901234567890123456789012345678\n";  // 50 a line
    const std::string added(20000, 'x');
    const std::string kept = appended(lines, added, 30000);
    // Of 35000 characters only 5000 are over the limit, yet at least 7500, a quarter of the limit,
    // must go. That leaves about 2500 characters of room, so the next short appends need no
    // trimming.
    const std::size_t removed = lines.size() + added.size() - (kept.size());
    EXPECT_GE(removed, 7500u);
    EXPECT_LE(removed, 7550u);
    // Text goes from the front only: what is left of the old lines opens the result unchanged,
    // with the added text after it.
    EXPECT_EQ(lines.substr(removed), kept.substr(0, lines.size() - removed)) << "cut at a line end";
    // The last character removed is a line feed, so the kept text starts with a whole line.
    EXPECT_EQ(lines[removed - 1], '\n');

    // Added text that fills the limit by itself pushes out all of the old text.
    EXPECT_EQ(appended(lines, std::string(30000, 'y'), 30000), std::string(30000, 'y'));
    EXPECT_EQ(appended("ab\n", "cd\r\nef\r\n", 30000), "ab\ncd\nef\n") << "line ends are line feeds alone";
    EXPECT_EQ(appended(lines, "z", 0), lines + "z") << "no limit, no trimming";

    // The main window keeps near its own limit however much is echoed.
    window_test::RecordingWindowSystem ws;
    MainWindow main{ws, {}};
    main.create("TARVIK");
    main.build_contents();
    // Each echo is 39 characters and the added line feed, 40000 characters in all.
    for (int i = 0; i < 1000; ++i) main.echo("a message line of some forty characters");
    EXPECT_LE(main.text_area().size(), kMainTextLimit);
    // The lower bound would catch a trim that throws away nearly the whole text instead of its
    // oldest part.
    EXPECT_GE(main.text_area().size(), kMainTextLimit / 2);
}

// ---- Menu bar -------------------------------------------------------------------------

class MenuBarTest : public ::testing::Test {
protected:
    // Both sets start empty, so an item is active and not checked unless a test names it.
    std::set<const Item*> inactive;
    std::set<const Item*> on;
    std::vector<const Item*> updated;
    bool refuse_update = false;
    ControlIdentifiers ids;
    // Takes the counter and hooks that read the members above, so those have to be declared before
    // it. The hooks answer, in this order, whether an item is active, whether it is on, and
    // whether its update lets the menu be filled.
    MenuBarModel menus{ids, MenuHooks{
                                [this](Item& i) { return inactive.count(&i) == 0; },
                                [this](Item& i) { return on.count(&i) > 0; },
                                [this](Item& i) {
                                    // Recorded before the answer is given, so a refused update is
                                    // counted too.
                                    updated.push_back(&i);
                                    return !refuse_update;
                                },
                            }};
    Item* bar = UxItemCreate(kMenuBar, nullptr);

    // Children keep the order in which they are added, and the tests rely on it as the order of
    // the menu entries.
    Item* add(std::int32_t type, Item* parent, std::string label) {
        Item* item = UxItemCreate(type, parent);
        item->label = {std::move(label)};
        return item;
    }
    // The index counts the pull-downs that were built, not the children of the bar: with an
    // inactive one between them, View is 1 although it was added third.
    std::vector<std::int32_t> entry_ids(std::size_t menu) {
        std::vector<std::int32_t> out;
        for (const MenuEntry& e : menus.pull_downs()[menu].entries) out.push_back(e.id);
        return out;
    }
};

TEST_F(MenuBarTest, PullDownsFillLazilyWithIdentifiersFromTheCounter) {
    Item* file = add(kPullDown, bar, "File");
    Item* hidden = add(kPullDown, bar, "Hidden");
    Item* view = add(kPullDown, bar, "View");
    Item* open = add(kMenuButton, file, "Open");
    add(kSeparator, file, "");
    Item* grid = add(kToggleButton, file, "Grid");
    Item* close = add(kPushButton, file, "Close");
    add(kMenuButton, view, "Zoom");
    inactive.insert(hidden);
    on.insert(grid);
    close->insensitive = true;

    menus.build(*bar);
    ASSERT_EQ(menus.pull_downs().size(), 2u) << "an inactive pull-down gets no entry";
    EXPECT_TRUE(menus.pull_downs()[0].entries.empty()) << "entries are made when the pull-down opens";
    EXPECT_EQ(ids.last(), 10000);

    // Opened in reverse so that the identifiers show the order of opening and not that of the bar:
    // Zoom in View gets 10001 and File starts at 10002.
    menus.about_to_open(1);
    menus.about_to_open(0);
    EXPECT_EQ(entry_ids(1), std::vector<std::int32_t>{10001});
    // The separator uses up an identifier as well, 10003, so Grid is 10004 and Close 10005.
    EXPECT_EQ(entry_ids(0), (std::vector<std::int32_t>{10002, 10003, 10004, 10005}));
    // A reference into the model, read only until File is opened again below, since that changes
    // the entries.
    const std::vector<MenuEntry>& entries = menus.pull_downs()[0].entries;
    EXPECT_TRUE(entries[1].separator);
    EXPECT_TRUE(entries[2].checked);
    EXPECT_FALSE(entries[0].checked);
    EXPECT_FALSE(entries[3].enabled) << "an insensitive entry is greyed";
    EXPECT_EQ(menus.find(10002), open);
    EXPECT_EQ(menus.find(10005), close);
    EXPECT_EQ(menus.find(10006), nullptr);
    // One update for each opening, with the pull-down's own item; building the bar called none.
    EXPECT_EQ(updated, (std::vector<const Item*>{view, file}));

    // Opening again keeps the identifiers; an entry whose item became inactive goes,
    // and comes back at its place with a new identifier.
    inactive.insert(grid);
    menus.about_to_open(0);
    EXPECT_EQ(entry_ids(0), (std::vector<std::int32_t>{10002, 10003, 10005}));
    inactive.erase(grid);
    menus.about_to_open(0);
    // Grid returns between its old neighbours but takes the next free number, so identifiers need
    // not rise along a menu. The old 10004 is not given out again and finds nothing.
    EXPECT_EQ(entry_ids(0), (std::vector<std::int32_t>{10002, 10003, 10006, 10005}));
    EXPECT_EQ(menus.find(10004), nullptr);
}

// A pull-down inside a pull-down is a cascade of its parent: an entry at its place,
// shown when it is active and greyed when insensitive, that gets its own entries, by
// the parent's rules, only when it is about to open (its update callback first; a
// refusal leaves it as it was); a cascade inside it likewise.
TEST_F(MenuBarTest, APullDownInsideAPullDownIsACascadeFilledWhenItOpens) {
    // Response has four children of which Off is inactive. Create holds a command, an inactive
    // command, a toggle and a further cascade, so one tree covers each kind of entry at two
    // depths.
    Item* response = add(kPullDown, bar, "Response");
    Item* read = add(kMenuButton, response, "Read");
    Item* create = add(kPullDown, response, "Create");
    Item* off = add(kPullDown, response, "Off");
    Item* greyed = add(kPullDown, response, "Greyed");
    Item* spectrum = add(kMenuButton, create, "Wave Spectrum");
    Item* hidden = add(kMenuButton, create, "Hidden");
    Item* grid = add(kToggleButton, create, "Grid");
    Item* deeper = add(kPullDown, create, "Deeper");
    Item* bottom = add(kPushButton, deeper, "Bottom");
    inactive = {off, hidden};
    on.insert(grid);
    greyed->insensitive = true;

    menus.build(*bar);
    menus.about_to_open(0);
    const std::vector<MenuEntry>& top = menus.pull_downs()[0].entries;
    ASSERT_EQ(top.size(), 3u) << "an inactive cascade gets no entry";
    EXPECT_EQ(top[0].item, read);
    EXPECT_FALSE(top[0].cascade);
    EXPECT_EQ(top[1].item, create);
    EXPECT_TRUE(top[1].cascade);
    EXPECT_TRUE(top[1].enabled);
    EXPECT_TRUE(top[1].entries.empty()) << "a cascade's entries are made when it opens";
    EXPECT_EQ(top[2].item, greyed);
    EXPECT_FALSE(top[2].enabled) << "an insensitive cascade is greyed";
    // Opening the parent updates the parent alone; Create and Greyed are not asked until they open
    // themselves.
    EXPECT_EQ(updated, (std::vector<const Item*>{response}));

    // Copied out of the entry, because the identifier is needed again after later openings have
    // changed the entries.
    const std::int32_t create_id = top[1].id;
    ASSERT_TRUE(menus.about_to_open_cascade(create_id));
    EXPECT_EQ(updated.back(), create) << "the cascade's update callback fires as it opens";
    const std::vector<MenuEntry>& inner = menus.entry(create_id)->entries;
    // Wave Spectrum, Grid and Deeper; the inactive Hidden is left out, so Grid is at index 1 and
    // Deeper at 2.
    ASSERT_EQ(inner.size(), 3u);
    EXPECT_EQ(inner[0].item, spectrum);
    EXPECT_TRUE(inner[1].checked) << "a toggle in a cascade shows its value";
    EXPECT_TRUE(inner[2].cascade);
    EXPECT_EQ(menus.find(inner[0].id), spectrum) << "a cascade's entries are found by their identifiers";

    const std::int32_t deeper_id = inner[2].id;
    ASSERT_TRUE(menus.about_to_open_cascade(deeper_id));
    ASSERT_EQ(menus.entry(deeper_id)->entries.size(), 1u);
    EXPECT_EQ(menus.find(menus.entry(deeper_id)->entries[0].id), bottom);

    // Opened again with a child now active, the kept entries keep their identifiers; a
    // refused update leaves the cascade as it was; no cascade has the identifier of a
    // plain entry.
    const std::int32_t spectrum_id = inner[0].id;
    inactive.erase(hidden);
    ASSERT_TRUE(menus.about_to_open_cascade(create_id));
    ASSERT_EQ(menus.entry(create_id)->entries.size(), 4u);
    EXPECT_EQ(menus.entry(create_id)->entries[0].id, spectrum_id);
    // The newly active entry is put in at its place among the children, between Wave Spectrum and
    // Grid, not at the end.
    EXPECT_EQ(menus.entry(create_id)->entries[1].item, hidden);
    refuse_update = true;
    // Made inactive again so that the refusal can be seen: a refill would drop the count from 4 to
    // 3.
    inactive.insert(hidden);
    // True although the update was refused: the result says that the identifier belongs to a
    // cascade, not that its entries were renewed. A plain entry and an unknown number give false.
    EXPECT_TRUE(menus.about_to_open_cascade(create_id));
    EXPECT_EQ(menus.entry(create_id)->entries.size(), 4u);
    EXPECT_FALSE(menus.about_to_open_cascade(spectrum_id));
    EXPECT_FALSE(menus.about_to_open_cascade(99999));
}

TEST_F(MenuBarTest, ARefusedUpdateLeavesThePullDownAsItWas) {
    Item* file = add(kPullDown, bar, "File");
    add(kMenuButton, file, "Open");
    menus.build(*bar);
    refuse_update = true;
    menus.about_to_open(0);
    EXPECT_TRUE(menus.pull_downs()[0].entries.empty());
    // A refused opening uses up no identifier; the counter still stands just before 10001.
    EXPECT_EQ(ids.last(), 10000);
    menus.about_to_open(5);  // no such pull-down: nothing happens
    // The one call is the refused update of File; the index without a pull-down reached no hook.
    EXPECT_EQ(updated.size(), 1u);
}

}  // namespace

// ---- Event loop ---------------------------------------------------------------------

namespace {

class MessageLoopTest : public ::testing::Test {
protected:
    window_test::RecordingWindowSystem ws;
    FakeLineMode line_mode;
    MainWindow main{ws, line_mode.hooks()};
    std::vector<std::string> steps_taken;
    std::vector<Notice> dispatched;
    LoopSteps steps;

    void SetUp() override {
        // Only the window is created here; unlike in MainWindowTest, build_contents is not called
        // by the test.
        main.create("TARVIK");
        steps.program_title = "TARVIK 5.1";
        // Notes whether start_dialog_open is true while the step runs. The mark has to be set
        // before this call and be gone once run_main_window returns.
        steps.start_dialog = [this] {
            steps_taken.push_back(start_dialog_open() ? "start dialog (marked)" : "start dialog");
        };
        steps.start_application = [this] {
            steps_taken.push_back("start application");
            return true;
        };
        steps.fill_flag_lists = [this] { steps_taken.push_back("fill lists"); };
        // Records the status and returns, where a real exit would not, so run_main_window must
        // itself stop after calling it.
        steps.exit_program = [this](int status) { steps_taken.push_back("exit " + std::to_string(status)); };
        steps.dispatch = [this](const Notice& n) { dispatched.push_back(n); };
    }
};

TEST_F(MessageLoopTest, StartsInOrderAndRoutesNoticesUntilTheMainWindowIsGone) {
    // Notices are posted before the loop starts and wait in the window system. This one leaves its
    // code at the default, which has to count as a click for the toggle to work.
    ws.post_notice({.kind = NoticeKind::Control, .window = main.window(), .control = kCommandModeToggle});
    ws.post_notice({.kind = NoticeKind::Control, .window = main.window(), .control = 10001});
    ws.post_notice({.kind = NoticeKind::Destroyed, .window = main.window()});
    run_main_window(ws, main, steps);
    EXPECT_EQ(steps_taken, (std::vector<std::string>{"start dialog (marked)", "start application", "fill lists"}));
    EXPECT_FALSE(start_dialog_open());
    EXPECT_EQ(ws.dialog_titles[main.window()], "TARVIK 5.1");
    EXPECT_TRUE(main.command_mode()) << "the tool-bar toggle reached the main window";
    // Only what the main window declines is passed on: neither the toggle nor the Destroyed notice
    // appears here.
    ASSERT_EQ(dispatched.size(), 1u) << "an item's control goes to the dialog dispatch";
    EXPECT_EQ(dispatched[0].control, 10001);
    EXPECT_EQ(ws.quits, 1) << "the main window's end ends the loop";
}

TEST_F(MessageLoopTest, AFailedStartExitsWithStatusOneAndRunsNoLoop) {
    steps.start_application = [] { return false; };
    // A command file and a waiting notice are both supplied so that the empty lists below mean
    // something: after a failed start neither is touched.
    steps.command_file = "run.jnl";
    ws.post_notice({.kind = NoticeKind::Control, .window = main.window(), .control = 10001});
    run_main_window(ws, main, steps);
    // "start application" is missing because the replaced hook does not record itself; the missing
    // "fill lists" shows that the start went no further.
    EXPECT_EQ(steps_taken, (std::vector<std::string>{"start dialog (marked)", "exit 1"}));
    EXPECT_TRUE(line_mode.lines.empty());
    EXPECT_TRUE(dispatched.empty());
}

TEST_F(MessageLoopTest, CommandFileArgumentRunsUnrefreshedAndForcedExitCloses) {
    steps.command_file = "/runs/wave.jnl";
    steps.forced_exit = true;
    // With a refreshing run this flag would open the command panel, so it makes the difference
    // visible.
    line_mode.dialog_pending = true;
    run_main_window(ws, main, steps);
    EXPECT_EQ(line_mode.lines, std::vector<std::string>{"@/runs/wave.jnl\r\n"});
    EXPECT_FALSE(main.command_mode()) << "without the refresh a pending dialog does not open the panel";
    // The forced exit goes through the same close hook as a close request from the user, and calls
    // it once.
    EXPECT_EQ(line_mode.closes, 1);
}

}  // namespace

// ---- Tool-bar pictures, tooltips and the icon ----------------------------------------------

// Every tool-bar button is drawn from its two compiled-in bitmaps and is as large as
// they are; each has its tooltip, and the window the program's icon.
TEST_F(MainWindowTest, ToolBarButtonsHaveTheirBitmapsAndTooltips) {
    const struct {
        std::int32_t id;
        const char* tip;
    } buttons[] = {
        {kCommandModeToggle, "Toggle command input mode"}, {kStatusListButton, "Status List for TARVIK"},
        {kReadCommandFile, "Read command input file"},     {kCloseCommandFile, "Close command input file"},
        {kCut, "Cut selected text to clipboard"},          {kCopy, "Copy selected text to clipboard"},
        {kPaste, "Paste text from clipboard"},
    };
    auto tip = [this](std::int32_t id) { return ws.tooltips[std::make_pair(main.window(), id)]; };
    for (const auto& b : buttons) {
        // Looked up with find, so a button without a picture fails the next check instead of
        // gaining an empty entry.
        const auto picture = ws.button_pictures.find({main.window(), b.id});
        ASSERT_NE(picture, ws.button_pictures.end()) << b.id;
        // The same 24 by 22 that the layout tests take as the bitmap size when they work out the
        // button positions.
        EXPECT_EQ(picture->second, (window_layer::Size{24, 22})) << b.id;
        EXPECT_EQ(tip(b.id), b.tip) << b.id;
    }
    EXPECT_EQ(ws.icons.count(main.window()), 1u) << "the program's icon";
    // The tooltips of the command buttons are read only once command mode has been switched on, as
    // the panel belongs to that mode.
    click(kCommandModeToggle);
    EXPECT_EQ(tip(kFirstCommandButton), "Abort current command");
    EXPECT_EQ(tip(kFirstCommandButton + 7), "Read one line from file");
}

// A name of blanks counts as empty. The manager is recognised by its whole name, so the first word
// alone is treated like any other program and gets the tip with its name in it.
TEST(StatusListTip, NamesTheProgramExceptWhenItHasNoneOrIsTheManager) {
    const std::pair<const char*, const char*> cases[] = {
        {"TARVIK", "Status List for TARVIK"},
        {"", "BREXO Status Lists"},
        {"   ", "BREXO Status Lists"},
        {"Brexo Manager", "BREXO Status Lists"},
        {"BREXO", "Status List for BREXO"},
    };
    for (const auto& [name, tip] : cases) EXPECT_EQ(status_list_tip(name), tip) << "'" << name << "'";
}

// The bitmaps are found by name (case ignored); an unknown name gives none, so its
// button keeps its look.
TEST(CompiledBitmaps, EveryToolBarBitmapAndIconIsThereAsAPng) {
    for (const char* name : {"TTYINPU", "TTYINPD", "STATUSU", "STATUSD", "JNLOU", "JNLOD", "JNLCU", "JNLCD", "CUTU",
                             "CUTD", "COPYU", "COPYD", "PASTEU", "PASTED", "PRINTWIN", "TARVIK", "tarvik"}) {
        const auto png = resources::bitmap_png(name);
        window_layer::Size size;
        // png_size has to find a size in the data, so an empty or unreadable picture fails here
        // and not only a missing name.
        EXPECT_TRUE(window_test::RecordingWindowSystem::png_size(png, size)) << name;
    }
    EXPECT_TRUE(resources::bitmap_png("NOSUCH").empty());
}

namespace {

// The message area is read-only; the focus it is given goes on to the input line in
// command mode (so typed keys make a command), and it stays the area Copy copies from.
TEST_F(MainWindowTest, TheMessageAreaIsReadOnlyAndPassesTheFocusToTheInputLine) {
    // The extra parentheses keep the comma inside the braces from splitting the macro's argument
    // in two.
    EXPECT_TRUE((ws.read_only[{main.window(), kMainTextArea}]));
    std::vector<std::int32_t> targets;
    // The vector is local to this test, while the window and its hooks live on in the fixture
    // until after the test body; the pointer is therefore reset at the end.
    line_mode.focus_edits = &targets;
    auto focus = [&](std::int32_t id) {
        ASSERT_TRUE(main.handle(Notice{.kind = NoticeKind::Control, .window = main.window(), .control = id,
                                       .code = window_layer::kEditSetFocus}));
    };
    // Outside command mode there is no input line to go to.
    ws.focused[main.window()] = 0;
    focus(kMainTextArea);
    EXPECT_EQ(ws.focused[main.window()], 0);
    click(kCommandModeToggle);
    ws.focused[main.window()] = 0;
    focus(kMainTextArea);
    EXPECT_EQ(ws.focused[main.window()], kCommandInput);
    focus(kCommandInput);  // the focus arriving there
    focus(kCommandInput);  // a later click in the input line
    // Four focus notices give three targets. The first arrival in the input line only follows from
    // the focus being passed on, so it is not reported and Copy keeps the message area; the later
    // click there is the user's own choice and is reported.
    EXPECT_EQ(targets, (std::vector<std::int32_t>{kMainTextArea, kMainTextArea, kCommandInput}));
    line_mode.focus_edits = nullptr;
}

}  // namespace
