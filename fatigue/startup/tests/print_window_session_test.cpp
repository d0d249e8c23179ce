// fatigue/startup/tests/print_window_session_test.cpp
//
// Screen prints of the whole program in the print window: the text windows started
// on the recording window system as the window interface starts them, real print
// commands typed, and their lines found in the print window; a press on Stop during
// a print ends it with its message, and the next print job prints again. Without the
// text windows (line mode) the same print goes to standard output.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "plate_session_fixture.hpp"
#include "toolkit/window/text_windows.hpp"
#include "window/layer/tests/recording_window_system.hpp"

namespace {

using model_session::has;

// A window system on which the user presses the print window's Stop button while
// the print shows its `press_at`-th line (busy mode sees the press at once).
class StopPressingSystem : public window_test::RecordingWindowSystem {
public:
    std::int32_t press_at = 0;  // 0: never
    std::int32_t lines = 0;
    void append_text(window_layer::Handle dialog, std::int32_t id, std::string_view added,
                     std::size_t drop) override {
        RecordingWindowSystem::append_text(dialog, id, added, drop);
        if (++lines == press_at && busy) stop = true;
    }
};

struct PrintWindowRun {
    model_session::Session session;
    std::string print_window;  // what the print window shows at the end
    bool shown = false;
};

// Runs the program on a new model with the input; with `system`, the text windows
// are started on it after line mode has bound its hooks, as the window interface
// does at its start.
// `reopen` runs in the folder of an earlier run of that name, on its model.
PrintWindowRun run_with_print_window(const std::string& name, const std::string& input,
                                     window_test::RecordingWindowSystem* system,
                                     const std::function<void(const std::filesystem::path&)>& prepare = {},
                                     bool reopen = false) {
    const auto folder = reopen ? std::filesystem::path(::testing::TempDir()) /
                                     ("linemode_model_" + name + "_" + std::to_string(::getpid()))
                               : model_session::folder(name);
    if (prepare) prepare(folder);
    lmtest::write_file(folder / "input.txt", input);
    model_session::reset_program_state();
    PrintWindowRun out;
    const std::vector<std::string> args = {"tarvik", "-L", "/NAME=PLATE", reopen ? "/STATUS=OLD" : "/STATUS=NEW"};
    out.session.exit_status = lmtest::run_toolkit(folder, args, [&] {
        (void)TVREGI();
        toolkit::install_definition_hooks(toolkit::hooks());
        linemode::bind_line_mode();
        if (system != nullptr) {
            const window_layer::Handle main = system->create_dialog("TARVIK", {600, 350});
            toolkit::start_text_windows(*system, main, "TARVIK");
        }
    }, out.session.output);
    if (std::filesystem::exists(folder / "PLATE.JNL")) out.session.journal = lmtest::read_file(folder / "PLATE.JNL");
    if (toolkit::TextWindows* windows = toolkit::running_text_windows()) {
        if (toolkit::TextWindow* print = windows->print_window()) {
            out.print_window = print->content;
            out.shown = print->shown;
            EXPECT_EQ(system->dialogs[print->frame][toolkit::kTextAreaId].text, print->content)
                << "the text area shows the window's text";
        }
    }
    toolkit::stop_text_windows();
    storage::bind_graphics_devices({});
    platform::bind_stop_windup({});
    platform::close_all_units();
    model_session::reset_program_state();
    return out;
}

constexpr char kWavePrint[] = "PRINT WAVE-STATISTICS ZRV-NA\n";
constexpr char kFirstLine[] = "Name:       ZRV-NA";
constexpr char kLastLine[] = "Number of statistics points:";

TEST(PrintWindowSession, AWaveStatisticsPrintToTheScreenAppearsInThePrintWindowAndOnStandardOutputInLineMode) {
    window_test::RecordingWindowSystem system;
    // The same print to a print file afterwards goes to the file alone.
    const PrintWindowRun windowed = run_with_print_window(
        "print_window_wave",
        std::string(kWavePrint) + "SET PRINT FILE 60 24 './' 'WAVES' LANDSCAPE\n" + kWavePrint + "FILE EXIT\n", &system);
    const auto folder =
        std::filesystem::path(::testing::TempDir()) / ("linemode_model_print_window_wave_" + std::to_string(::getpid()));
    const std::string file = lmtest::read_file(folder / "WAVES.LIS");
    EXPECT_TRUE(has(file, "Print of scatter diagram: ZRV-NA")) << file;
    EXPECT_TRUE(has(file, kLastLine));
    EXPECT_EQ(model_session::lines_with(windowed.print_window, kFirstLine).size(), 1u) << "the file's print is not shown";
    SCOPED_TRACE(windowed.session.output);
    EXPECT_EQ(windowed.session.exit_status, 0);
    EXPECT_TRUE(windowed.shown);
    EXPECT_TRUE(has(windowed.print_window, kFirstLine)) << windowed.print_window;
    EXPECT_TRUE(has(windowed.print_window, "Decription: ZRV North Atlantic"));
    EXPECT_TRUE(has(windowed.print_window, kLastLine)) << "the print runs to its end";
    EXPECT_FALSE(has(windowed.print_window, "\r")) << "the print window's lines end with line feeds alone";
    EXPECT_FALSE(has(windowed.session.output, kFirstLine)) << "the print goes to the window only";
    EXPECT_FALSE(has(windowed.session.output, toolkit::kPrintStoppedMessage));
    EXPECT_FALSE(system.busy) << "busy mode ends with the command";

    // On the model opened again the print shows there as well.
    window_test::RecordingWindowSystem again;
    const PrintWindowRun reopened =
        run_with_print_window("print_window_wave", std::string(kWavePrint) + "FILE EXIT\n", &again, {}, true);
    EXPECT_EQ(reopened.session.exit_status, 0) << reopened.session.output;
    EXPECT_TRUE(has(reopened.session.output, "Accsessing an OLD database")) << reopened.session.output;
    EXPECT_TRUE(has(reopened.print_window, kLastLine)) << reopened.print_window;

    const PrintWindowRun line_mode =
        run_with_print_window("print_window_line_mode", std::string(kWavePrint) + "FILE EXIT\n", nullptr);
    EXPECT_EQ(line_mode.session.exit_status, 0);
    // Line mode has no print window: the screen is its standard output.
    EXPECT_EQ(model_session::lines_with(line_mode.session.output, kFirstLine).size(), 1u) << line_mode.session.output;
    EXPECT_TRUE(has(line_mode.session.output, "Decription: ZRV North Atlantic"));
    EXPECT_TRUE(has(line_mode.session.output, kLastLine)) << "the print runs to its end";
    EXPECT_TRUE(line_mode.print_window.empty());
}

TEST(PrintWindowSession, StopDuringAPrintEndsItWithItsMessageAndTheNextPrintRunsWhole) {
    StopPressingSystem system;
    system.press_at = 12;  // within the first screen page of the print
    const PrintWindowRun run =
        run_with_print_window("print_window_stop", std::string(kWavePrint) + kWavePrint + "FILE EXIT\n", &system);
    SCOPED_TRACE(run.session.output);
    EXPECT_EQ(run.session.exit_status, 0);
    // The first print stopped: its message once, and its last line never shown.
    EXPECT_EQ(model_session::lines_with(run.session.output, toolkit::kPrintStoppedMessage).size(), 1u);
    const std::size_t first = run.print_window.find(kFirstLine);
    const std::size_t second = run.print_window.find(kFirstLine, first + 1);
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos) << "the next print job prints again";
    const std::string stopped = run.print_window.substr(0, second);
    EXPECT_FALSE(has(stopped, kLastLine)) << stopped;
    EXPECT_LE(std::count(stopped.begin(), stopped.end(), '\n'), 14) << "no line after the press";
    EXPECT_TRUE(has(run.print_window.substr(second), kLastLine)) << "the second print runs to its end";
    // Both commands were run and journalled: the stop is the user's, not a failure.
    EXPECT_EQ(model_session::lines_with(run.session.journal, "PRINT WAVE-STATISTICS").size(), 2u) << run.session.journal;
    EXPECT_FALSE(system.busy);
}

// The push button of the menu bar's dialogs whose update fires that action text.
Item* button_firing(Item* item, std::string_view action) {
    for (Item* c = item != nullptr ? item->first_child : nullptr; c != nullptr; c = c->next) {
        if (c->type == kPushButton && c->cbk_upd && UxCbkActionTxt(*c, kFireUpdate) == action) return c;
        if (Item* found = button_firing(c, action)) return found;
    }
    return nullptr;
}

TEST(PrintWindowSession, TheShowButtonOfAnInputDialogPrintsItsOverviewInThePrintWindow) {
    // "!show" presses the Show button of ASSIGN K-FACTORS between two commands: a
    // click on a dialog's push button fires its callbacks without accept.
    bool pressed = false;
    platform::set_command_runner([&pressed](std::string_view text, bool) {
        if (text == "show") {
            Item* button = button_firing(toolkit::startup_state().menu_bar, "Ass+Fat+Mem+Sho+Upd");
            EXPECT_NE(button, nullptr);
            if (button != nullptr) pressed = UxCbkUpdate(0, button) == 0;
        }
        return platform::CommandResult{};
    });
    window_test::RecordingWindowSystem system;
    interface::ModelOptions plate;
    plate.nx = 2;
    plate.ny = 2;
    plate.directions = 2;
    plate.frequencies = 8;
    const PrintWindowRun run = run_with_print_window(
        "print_window_show",
        std::string(model_session::kOpenAndTransfer) + "SELECT ELEMENTS INCLUDE ALL\n!show\nFILE EXIT\n", &system,
        [&plate](const std::filesystem::path& folder) { model_session::write_results_file(folder, "plate", plate); });
    platform::set_command_runner({});
    SCOPED_TRACE(run.session.output);
    EXPECT_EQ(run.session.exit_status, 0);
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(has(run.print_window, "K-factors (SCFs) of the elements")) << run.print_window;
    EXPECT_FALSE(has(run.session.output, "K-factors (SCFs) of the elements")) << "the overview goes to the window only";
}

// The element results print stopped by Stop: it says so, naming the run, and is done
// as the user asked (journalled, exit status 0), never an internal error return; the
// next print runs whole.
TEST(PrintWindowSession, AStoppedResultsPrintSaysItWasStopped) {
    StopPressingSystem system;
    system.press_at = 12;  // within the first screen page of the print
    const std::string print = "PRINT FATIGUE-CHECK-RESULTS R1 ELEMENT WORST-USAGE-FACTOR FULL ABOVE 0 : : :\n";
    const PrintWindowRun run = run_with_print_window(
        "print_window_results_stop",
        std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves +
            "SELECT ELEMENTS INCLUDE ALL\nRUN FATIGUE-CHECK R1 'first' ELEMENT-FATIGUE-CHECK YES ALL\n" + print + print +
            "FILE EXIT\n",
        &system, [](const std::filesystem::path& folder) {
            model_session::write_results_file(folder, "plate", model_session::plate_options(4, 4, 2, 4));
        });
    SCOPED_TRACE(run.session.output);
    EXPECT_EQ(run.session.exit_status, 0);
    EXPECT_FALSE(has(run.session.output, "Error return from TVPRTB"));
    EXPECT_EQ(model_session::lines_with(run.session.output,
                                        "The print of the fatigue check results of run R1 was stopped;")
                  .size(),
              1u);
    EXPECT_EQ(model_session::lines_with(run.session.journal, "PRINT FATIGUE-CHECK-RESULTS R1 ELEMENT").size(), 2u)
        << run.session.journal;
    EXPECT_TRUE(has(run.print_window, "Number of elements printed : 16")) << run.print_window;
    EXPECT_EQ(model_session::lines_with(run.print_window, "Number of elements printed").size(), 1u)
        << "the first print stopped before its end";
}

}  // namespace
