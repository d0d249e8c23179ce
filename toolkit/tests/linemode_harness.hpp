// toolkit/tests/linemode_harness.hpp
//
// The scripted-session harness of line mode: a small menu definition with
// registered test routines, input lines in; prompts, messages, exit status and the
// journal file out. The run happens in a fresh temporary folder with the clock,
// the user and the computer fixed through the platform layer, so that the outputs
// can be compared with expected files.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/stop/program_stop.hpp"
#include "platform/sys/system.hpp"
#include "services/messages/message_bridge.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/print/print_bridge.hpp"
#include "toolkit/core/arguments.hpp"
#include "toolkit/core/callbacks.hpp"
#include "toolkit/core/entry.hpp"
#include "toolkit/core/hooks.hpp"
#include "toolkit/core/items.hpp"
#include "toolkit/core/values.hpp"
#include "toolkit/linemode/line_mode.hpp"
#include "toolkit/linemode/start_dialog.hpp"

namespace lmtest {

inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void write_file(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// What a session gave.
struct SessionResult {
    int exit_status = -1;
    std::string output;   // standard output and standard error, in order
    std::string journal;  // the journal file, when one was written
};

// The routines of the test definition.
inline std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
}
inline void cbk_record(std::string_view action, std::int32_t& status) {
    calls().emplace_back(action);
    MSGPUT("Command done: $$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$");
    MSITXT(action);
    MSGUSE(0);
    status = 0;
}
inline void cbk_refuse(std::string_view action, std::int32_t& status) {
    calls().emplace_back(action);
    status = 1;
}
inline void cbk_exit(std::string_view action, std::int32_t& status) {
    calls().emplace_back(action);
    status = 0;
}
// Whether the definition has a journal start dialog (else StartApplication opens
// the journal SESSION.jnl through "JnlFilename").
inline bool& with_start_dialog() {
    static bool on = false;
    return on;
}
inline void cbk_start(std::string_view, std::int32_t& status) {
    if (!with_start_dialog()) {
        (void)UxAiPutText("JnlFilename", "SESSION.jnl");
        (void)UxAiPutInt("JnlOverwrite", 1);
    }
    status = 0;
}
inline void cbk_startup_info(std::optional<std::string_view>, std::int32_t& status) {
    (void)UxAiPutText("Module", "TARVIK");
    (void)UxAiPutText("Version ID", "1.0-01");
    (void)UxAiPutText("Version Date", "01-JAN-2026");
    (void)UxAiPutText("User Name", platform::user_name());
    (void)UxAiPutText("Computer", platform::computer_name());
    (void)UxAiPutText("Oper System", "Linux");
    status = 0;
}

inline Item* menu(std::int32_t type, Item* parent, const char* label, const char* act = nullptr) {
    Item* i = UxItemCreate(type, parent);
    i->label = {label};
    if (act) i->act_txt = act;
    return i;
}

// The definition: TARVIK with Define (Point, Line, Curve-Set), Display (Model,
// Results), a nest of long names, Delete and Delete-All, Refuse, EXIT and EXPORT.
inline Item* build_definition(Item& main_window) {
    Item* bar = menu(kMenuBar, &main_window, "TARVIK");
    bar->prompt = {"TARVIK> "};
    Item* define = menu(kPullDown, bar, "Define", "Def");
    define->default_values = {"Point"};
    for (const char* l : {"Point", "Line", "Curve Set"}) {
        Item* b = menu(kMenuButton, define, l, "+X");
        b->cbk_acc = "Record";
    }
    Item* display = menu(kPullDown, bar, "Display", "Dis");
    for (const char* l : {"Model", "Results"}) menu(kMenuButton, display, l, "+Y")->cbk_acc = "Record";
    Item* p = menu(kPullDown, bar, "Hot Spot Stress Concentration", "Hot");
    for (const char* l : {"Fatigue Damage Accumulation", "Interpolation Of Stresses", "Extrapolation Points"})
        p = menu(kPullDown, p, l, "+N");
    menu(kMenuButton, p, "Read Through Thickness", "+R")->cbk_acc = "Record";
    menu(kMenuButton, bar, "Delete", "Del")->cbk_acc = "Record";
    menu(kMenuButton, bar, "Delete All", "DelA")->cbk_acc = "Record";
    menu(kMenuButton, bar, "Refuse", "Ref")->cbk_acc = "Refuse";
    Item* nest = menu(kMenuButton, bar, "Nest", "Nes");
    Item* nest_dialog = menu(kDialogBox, nest, "Nest");
    nest_dialog->select = true;
    menu(kPushButton, nest_dialog, "Again")->ref_jump = nest_dialog;
    Item* exit = menu(kMenuButton, bar, "EXIT", "Exi");
    exit->cbk_acc = "TvExit";
    exit->exit = true;
    UxSetExitItem(exit);
    menu(kMenuButton, bar, "EXPORT", "Exp")->cbk_acc = "Record";
    if (with_start_dialog()) {
        Item* jnl = UxItemCreate(kBrexoJnl, bar);
        jnl->default_values = {"TARVIK"};
        (void)UxJnlDbsBuild(jnl);
    }
    return bar;
}

// Whether the session's input counts as a terminal (typed by a user, the initial
// choice) or as batch input (a file or a pipe), whose failed commands decide the
// exit status.
inline bool& terminal_session() {
    static bool on = true;
    return on;
}
// While it lives, the sessions read batch input (a command file, a pipe): the first
// mistake in the words ends the run, and a failed command decides the exit status.
struct BatchInput {
    BatchInput() { terminal_session() = false; }
    ~BatchInput() { terminal_session() = true; }
    BatchInput(const BatchInput&) = delete;
    BatchInput& operator=(const BatchInput&) = delete;
};

// Runs the toolkit as the program's entry does, in the folder, with the clock, the
// user and the computer fixed: every module starts clean with the message module set
// up as the program does it, `prepare` registers the routines and binds the
// definition, the input lines come from the folder's input.txt, and standard output
// and standard error are captured in order. Answers the exit status.
inline int run_toolkit(const std::filesystem::path& folder, std::vector<std::string> args,
                       const std::function<void()>& prepare, std::string& output) {
    platform::SystemFacts facts;
    facts.local_time = platform::LocalDateTime{2026, 3, 7, 9, 5, 31, 0};
    facts.user_name = "tester";
    facts.computer_name = "testhost";
    facts.terminal_input = terminal_session();
    platform::ScopedSystemFacts fixed(facts);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    toolkit::reset_toolkit();
    linemode::reset_line_mode();
    services::reset_message_module();
    services::unbind_message_bridge();
    services::unbind_print_bridge();
    TALVUN(6, 5, 2);
    MSGDSU(2);
    prepare();

    std::FILE* in = std::fopen((folder / "input.txt").c_str(), "r");
    linemode::set_terminal_input(in);
    (void)UxArgParse(std::nullopt, args);

    std::fflush(stdout);
    std::fflush(stderr);
    const int saved_out = ::dup(1), saved_err = ::dup(2);
    std::FILE* capture = std::fopen((folder / "output.txt").c_str(), "w");
    ::dup2(::fileno(capture), 1);
    ::dup2(::fileno(capture), 2);
    int exit_status = -1;
    try {
        UxInit(args);
        UxStart(args);
    } catch (const platform::ProgramStop& stop) {
        exit_status = stop.exit_code();
    }
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(saved_out, 1);
    ::dup2(saved_err, 2);
    ::close(saved_out);
    ::close(saved_err);
    std::fclose(capture);
    if (in) std::fclose(in);
    linemode::set_terminal_input(nullptr);
    linemode::reset_line_mode();
    toolkit::reset_toolkit();
    services::unbind_message_bridge();
    services::unbind_print_bridge();
    output = read_file(folder / "output.txt");
    std::filesystem::current_path(previous);
    return exit_status;
}

// Runs a session of the test definition in the folder with the command-line words
// and the input text.
inline SessionResult run_session(const std::filesystem::path& folder, const std::string& arguments,
                                 const std::string& input, const std::string& journal_name = "SESSION.jnl") {
    write_file(folder / "input.txt", input);
    std::vector<std::string> args{"tarvik"};
    if (!arguments.empty()) args.push_back(arguments);
    SessionResult r;
    r.exit_status = run_toolkit(folder, args, [] {
        calls().clear();
        (void)UxCbkInstall(cbk_record, "Record");
        (void)UxCbkInstall(cbk_refuse, "Refuse");
        (void)UxCbkInstall(cbk_exit, "TvExit");
        (void)UxCbkInstall(cbk_start, "StartApplication");
        (void)UxCbkInstall(cbk_startup_info, "STARTUPINFO");
        linemode::bind_line_mode();
        toolkit::hooks().read_definition = [](Item& mw) { return build_definition(mw); };
    }, r.output);
    if (std::filesystem::exists(folder / journal_name)) r.journal = read_file(folder / journal_name);
    return r;
}

// The folders made by a test program, removed when it ends without a failure (a
// failing program leaves them for a look at the files).
struct FolderSweep {
    std::vector<std::filesystem::path> folders;
    FolderSweep() = default;
    FolderSweep(const FolderSweep&) = delete;
    FolderSweep& operator=(const FolderSweep&) = delete;
    ~FolderSweep() {
        if (!::testing::UnitTest::GetInstance()->Passed()) return;
        for (const auto& p : folders) {
            std::error_code ec;
            std::filesystem::remove_all(p, ec);
        }
    }
};
inline FolderSweep& folder_sweep() {
    static FolderSweep sweep;
    return sweep;
}

// A fresh folder for one test.
inline std::filesystem::path fresh_folder(const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path p = fs::path(::testing::TempDir()) / ("linemode_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    auto& sweep = folder_sweep();
    if (std::find(sweep.folders.begin(), sweep.folders.end(), p) == sweep.folders.end()) sweep.folders.push_back(p);
    return p;
}

inline std::filesystem::path data_dir() {
    return std::filesystem::path(TARVIK_SOURCE_DIR) / "toolkit" / "tests" / "data" / "linemode";
}

}  // namespace lmtest
