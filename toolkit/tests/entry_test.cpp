// toolkit/tests/entry_test.cpp
//
// Start-up: the entry point with a registration routine, the interface choice,
// the parent link and its debug file, the help file name, the title, and the
// guards of UxStart and UxExit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/stop/program_stop.hpp"
#include "services/versions/version_registry.hpp"
#include "toolkit/buffers/dialog_values.hpp"
#include "toolkit/buffers/process_talk.hpp"
#include "toolkit/core/arguments.hpp"
#include "toolkit/core/callbacks.hpp"
#include "toolkit/core/hooks.hpp"
#include "toolkit/core/items.hpp"
#include "toolkit/core/states.hpp"
#include "toolkit/core/values.hpp"
#include "toolkit_fixture.hpp"

namespace {

// Handed to run_program by run(), so start-up calls it back; tests that call UxInit or UxStart
// directly never pass it.
std::int32_t test_registration() {
    TALVUN(0, 5, 2);
    MSGDSU(2);
    AIRGCB(1, UxRoutineOf(VERSION_0), "VERSION_0");
    return 1;
}

// Wraps a whole program run so that a test sees only an exit status. The start-up state, the hooks
// and the arguments live in the toolkit, not in this class, so a test reads the results there
// after run() has returned.
class Entry : public ToolkitTest {
protected:
    // Runs the program on the words; answers its exit status.
    int run(std::vector<std::string> words) {
        // The program name takes the place of argv[0], and the first test expects it back in
        // capitals as "TARVIK". The words were passed by value, so the caller's list stays as it
        // was.
        words.insert(words.begin(), "tarvik");
        // The pointers lead into the strings of words, so words must not grow or change once this
        // list is filled.
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        // These tests are about the start-up itself: no definition is read (the
        // built-in one would ask for the start dialog).
        if (!toolkit::hooks().read_definition)
            toolkit::hooks().read_definition = [](Item&) -> Item* { return nullptr; };
        testing::internal::CaptureStdout();
        // No test expects -1, so a run that sets no status cannot pass for one that ended with 0
        // or 1.
        int code = -1;
        try {
            // A run ends in one of two ways, by returning its status or by throwing ProgramStop
            // from deep inside, as UxExit does. Both end up in code.
            code = toolkit::run_program(static_cast<int>(argv.size()), argv.data(), test_registration);
        } catch (const platform::ProgramStop& stop) {
            code = stop.exit_code();
        }
        // Stands after the catch so that the capture is closed on both ways out; gtest allows only
        // one capture of stdout at a time.
        out_ = testing::internal::GetCapturedStdout();
        return code;
    }
    std::string out_;
};

TEST_F(Entry, ProgramStartsRegistersParsesAndEndsWithZero) {
    // The command file's path holds "/", which must survive the joined command line.
    const auto dir = std::filesystem::path(testing::TempDir()) /
                     ("tarvik_entry_start_" + std::to_string(::getpid())) / "some" / "dir";
    std::filesystem::create_directories(dir);
    const std::string command_file = (dir / "first-run.jnl").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the run opens it.
    std::ofstream(command_file) << "% nothing to do\n";
    EXPECT_EQ(run({"-L", "/COMMAND-FILE=" + command_file}), 0);
    const auto& s = toolkit::startup_state();
    EXPECT_FALSE(s.window);
    EXPECT_EQ(s.program_name, "TARVIK");
    EXPECT_EQ(s.module, "TARVIK");
    EXPECT_EQ(s.title, "TARVIK  4.0-03");
    EXPECT_TRUE(s.initialised);
    EXPECT_TRUE(s.terminated);
    std::int32_t status = 0;
    EXPECT_EQ(UxArgText("COMMAND-FILE", status).value(), command_file);
    // The toolkit's own routines are registered, the start state and flag are set.
    EXPECT_NE(UxCbkFind("CBKMsgErr"), nullptr);
    EXPECT_NE(UxCbkFind("UxDebugCbkCbk"), nullptr);
    // An item whose only condition is the flag shows that start-up set it: UxFlagAllows answers 1.
    Item item;
    item.if_flag = {"AlwaysActive"};
    EXPECT_EQ(UxFlagAllows(item), 1);
    EXPECT_EQ(s.help_file, "TARVIK.hlp");
    // Two steps up from "some/dir" is the directory named after the process id, so the whole tree
    // made by this test goes and nothing above it.
    std::filesystem::remove_all(dir.parent_path().parent_path());
}

TEST_F(Entry, LineModeRunHookIsTheEventHandler) {
    int runs = 0;
    // The hook has to end the run itself: UxExit throws ProgramStop, which run() turns into the
    // status 0.
    toolkit::hooks().line_mode_run = [&] {
        ++runs;
        (void)UxExit(0);
    };
    EXPECT_EQ(run({"/INTERFACE=LINE"}), 0);
    EXPECT_EQ(runs, 1);
}

TEST_F(Entry, WindowInterfaceAskedForSaysLineModeOnce) {
    EXPECT_EQ(run({"/INTERFACE=WINDOWS"}), 0);
    EXPECT_FALSE(toolkit::startup_state().window);
    int notices = 0;
    // issued_ holds pairs of number and text; the text is compared whole, with its line end.
    for (const auto& m : issued_)
        if (m.second == "The window interface is not available; using line mode.\n") ++notices;
    EXPECT_EQ(notices, 1);
}

TEST_F(Entry, TheWindowInterfaceStartsOnlyWhenAskedForAndADisplayOpens) {
    struct Case {
        std::vector<std::string> words;
        bool display;
        bool window;
        int notices;  // of the fallback to line mode
    };
    // Row two, for example: the window is asked for but window_open answers false, so line mode
    // runs once and one notice is issued. In the last row a parent address keeps line mode
    // although a display would open, and without a notice.
    const Case cases[] = {
        {{"/INTERFACE=WINDOWS"}, true, true, 0},
        {{"/INTERFACE=WINDOWS"}, false, false, 1},
        {{}, true, false, 1},  // line mode stays the default, with its one message
        {{"/INTERFACE=LINE"}, true, false, 0},
        {{"/INTERFACE=WINDOWS", "/PARENT-NETADDR=12"}, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words) + (c.display ? " with a display" : " without a display"));
        SetUp();  // a fresh toolkit and argument store for each run
        issued_.clear();
        int opened = 0, window_runs = 0, line_runs = 0;
        toolkit::hooks().window_open = [&] {
            ++opened;
            return c.display;
        };
        toolkit::hooks().window_run = [&] {
            ++window_runs;
            (void)UxExit(0);
        };
        toolkit::hooks().line_mode_run = [&] {
            ++line_runs;
            (void)UxExit(0);
        };
        EXPECT_EQ(run(c.words), 0);
        // Exactly one of the two event handlers may run in each case, so the two expected counts
        // are always 1 and 0 or 0 and 1.
        EXPECT_EQ(window_runs, c.window ? 1 : 0);
        EXPECT_EQ(line_runs, c.window ? 0 : 1);
        EXPECT_EQ(toolkit::startup_state().window, c.window);
        int notices = 0;
        for (const auto& m : issued_)
            if (m.second == "The window interface is not available; using line mode.\n") ++notices;
        EXPECT_EQ(notices, c.notices);
    }
    // These two hooks refer to variables of the loop body, which are gone by now, so they are
    // emptied before anything can call them.
    toolkit::hooks().window_open = {};
    toolkit::hooks().window_run = {};
}

TEST_F(Entry, ParentLinkWithDebugFile) {
    const auto dir = std::filesystem::path(testing::TempDir()) / "tarvik_entry_netdbg";
    std::filesystem::create_directories(dir);
    const auto old = std::filesystem::current_path();
    // The debug file is expected in the working directory, under the parent address as its name:
    // 12 gives "12.dbg". The working directory belongs to the whole process, so it is put back
    // right after the run.
    std::filesystem::current_path(dir);
    EXPECT_EQ(run({"/INTERFACE=WINDOWS", "/PARENT-NETADDR=12", "/PARENT-NODE=HOST", "/NETDBG"}), 0);
    std::filesystem::current_path(old);
    EXPECT_TRUE(toolkit::startup_state().parent_link);
    EXPECT_FALSE(toolkit::startup_state().window);
    std::ifstream f(dir / "12.dbg");
    ASSERT_TRUE(f.good());
    std::stringstream ss;
    ss << f.rdbuf();
    EXPECT_NE(ss.str().find("PrTlkSendEvent start\n"), std::string::npos);
    EXPECT_FALSE(toolkit::process_exists("Parent"));
    std::filesystem::remove_all(dir);
}

TEST_F(Entry, NetdebugSwitchAloneSetsNoDebugFile) {
    const auto dir = std::filesystem::path(testing::TempDir()) / "tarvik_entry_netdebug";
    std::filesystem::create_directories(dir);
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    // Same address and node as in the test before; only the switch differs, /NETDEBUG in place of
    // /NETDBG.
    EXPECT_EQ(run({"/PARENT-NETADDR=12", "/PARENT-NODE=HOST", "/NETDEBUG"}), 0);
    std::filesystem::current_path(old);
    EXPECT_FALSE(std::filesystem::exists(dir / "12.dbg"));
    std::filesystem::remove_all(dir);
}

TEST_F(Entry, HelpFileNameFromTheProgramName) {
    std::vector<std::string> argv = {"TARVIK.EXE"};
    std::vector<std::string> offered;
    // Notes each name offered and answers that it was not found; the first one must be the program
    // name with ".EXE" replaced by ".hlp".
    toolkit::hooks().help_file_find = [&](std::string_view n) {
        offered.emplace_back(n);
        return false;
    };
    UxInit(argv);
    // An assertion that stops the test, since front() on an empty list is undefined.
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(offered.front(), "TARVIK.hlp");
}

// Gives a module name and no version, so the title must be "MYPROG" alone, without the two blanks
// that part name and version in "TARVIK  4.0-03".
void startup_info(std::string_view, std::int32_t& status) {
    std::int32_t st = 0;
    XSPTXT("Module", "MYPROG", st);
    status = 0;
}

TEST_F(Entry, TitleWithoutVersionHasNoTwoBlanks) {
    // Has to be installed before UxInit, which already builds the title.
    ASSERT_EQ(UxCbkInstall(startup_info, "STARTUPINFO"), 0);
    std::vector<std::string> argv = {"prog"};
    UxInit(argv);
    EXPECT_EQ(toolkit::startup_state().title, "MYPROG");
}

TEST_F(Entry, StartBeforeInitEndsWithOne) {
    std::vector<std::string> argv = {"prog"};
    testing::internal::CaptureStdout();
    int code = -1;
    try {
        UxStart(argv);
    } catch (const platform::ProgramStop& stop) {
        code = stop.exit_code();
    }
    // Compares everything printed, so any further output would fail the test as well.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "PROGRAMMING ERROR: UxInit has not been called before UxStart.\n");
    EXPECT_EQ(code, 1);
}

TEST_F(Entry, SecondExitReturnsZeroAndDoesNothing) {
    int closes = 0;
    toolkit::hooks().journal_close = [&] { ++closes; };
    // The first call closes the journal and leaves by the exception; the second returns normally
    // and the count of closes stays at 1.
    EXPECT_THROW((void)UxExit(), platform::ProgramStop);
    EXPECT_EQ(UxExit(), 0);
    EXPECT_EQ(closes, 1);
}

TEST_F(Entry, FileMenuIsAddedToTheMenuBar) {
    // The definition supplies a menu bar with just a "debug" pulldown, so the "File" menu found in
    // first place below was put there by UxInit, ahead of it.
    toolkit::hooks().read_definition = [](Item& main_window) {
        Item* bar = UxItemCreate(kMenuBar, &main_window);
        Item* debug = UxItemCreate(kPullDown, bar);
        debug->label = {"debug"};
        return bar;
    };
    std::vector<std::string> argv = {"prog"};
    UxInit(argv);
    Item* bar = toolkit::startup_state().menu_bar;
    ASSERT_NE(bar, nullptr);
    Item* file = bar->first_child;
    ASSERT_EQ(file->label.front(), "File");
    std::vector<std::string> labels;
    // An entry without a label is noted as "-", which lets the comparison check its position too.
    for (Item* c = file->first_child; c; c = c->next)
        labels.push_back(c->label.empty() ? "-" : c->label.front());
    EXPECT_EQ(labels, (std::vector<std::string>{"Select Printer...", "-", "Enable Command Line Input",
                                                "Show Clipboard Buttons"}));
    // Two steps from "Select Printer..." pass over the entry without a label and reach "Enable
    // Command Line Input".
    Item* enable = file->first_child->next->next;
    EXPECT_EQ(UxCbkActionTxt(*enable, kFireAccept), "Fil+Linemode+On+Acc");
    // The state is cleared first, and after the accept the entry must not be allowed.
    UxAppStateSet({"NoLinemodeToolbar"}, 0);
    EXPECT_EQ(UxCbkAccept(1, enable), 0);
    EXPECT_EQ(UxAppStateAllows(*enable), 0);
    EXPECT_NE(toolkit::debug_pulldown(), nullptr);
    std::int32_t status = 0;
    // The "Hid" action hides the debug pulldown by marking it obsolete; the item itself stays in
    // place and can still be read.
    UxDebugVisCbk(std::string_view("Dbg+Hid+Acc"), status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(toolkit::debug_pulldown()->obsolete);
}

}  // namespace
