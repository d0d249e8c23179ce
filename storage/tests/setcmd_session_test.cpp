// storage/tests/setcmd_session_test.cpp
//
// A scripted line-mode session of the SET command: the program's built-in definition
// read by the toolkit (without its start dialog: the test's start routine opens the
// journal), the commands typed as a user types them, and the settings found in the
// model database afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/stop/program_stop.hpp"
#include "platform/sys/system.hpp"
#include "resources/builtin_definition.hpp"
#include "services/messages/message_bridge.hpp"
#include "services/messages/message_module.hpp"
#include "services/print/print_bridge.hpp"
#include "services/print/print_destinations.hpp"
#include "storage/setcmd/set_command.hpp"
#include "storage/tests/settings_db_fixture.hpp"
#include "toolkit/core/arguments.hpp"
#include "toolkit/core/callbacks.hpp"
#include "toolkit/core/entry.hpp"
#include "toolkit/core/hooks.hpp"
#include "toolkit/core/items.hpp"
#include "toolkit/core/values.hpp"
#include "toolkit/definition/definition_reader.hpp"
#include "toolkit/linemode/line_mode.hpp"
#include "toolkit/linemode/start_dialog.hpp"

namespace fs = std::filesystem;

namespace {

// A session is run inside the test process: the typed commands go to a file that serves as
// terminal input, standard output and error are redirected to another file, and the toolkit runs
// until a program stop ends it. The result carries the exit status, the captured output and the
// journal, while the settings are read afterwards through the fixture's database. Toolkit state,
// working folder and descriptors 1 and 2 belong to the whole process, so the run sets them up in a
// fixed order and puts them back before it returns.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The built-in definition without its start declaration (the database is the
// test's own, already open).
std::vector<std::string> definition_lines() {
    std::vector<std::string> lines;
    // The declaration is replaced by another line instead of being dropped, so the lines after it
    // keep their numbers.
    for (std::string_view line : resources::builtin_definition_lines())
        lines.push_back(line.starts_with("BrexoDbs") ? std::string("% (start declaration left out)") : std::string(line));
    return lines;
}

void cbk_exit(std::string_view, std::int32_t& status) { status = 0; }
// The journal name is relative, so it lands in the session folder only because run() has changed
// to that folder first. A second run in the same test meets the same name again.
void cbk_start(std::string_view, std::int32_t& status) {
    (void)UxAiPutText("JnlFilename", "SESSION.jnl");
    (void)UxAiPutInt("JnlOverwrite", 1);
    status = 0;
}
void cbk_startup_info(std::optional<std::string_view>, std::int32_t& status) {
    (void)UxAiPutText("Module", "TARVIK");
    (void)UxAiPutText("Version ID", "1.0-01");
    (void)UxAiPutText("Version Date", "01-JAN-2026");
    status = 0;
}

class SetSession : public storage_test::SettingsTest {
protected:
    struct Result {
        // Stays -1 when the toolkit returns without a program stop, which tells that case apart
        // from an exit with status 0.
        int exit_status = -1;
        std::string output, journal;
    };
    Result run(const std::string& input) {
        const fs::path folder = dir_ / "session";
        fs::create_directories(folder);
        platform::SystemFacts facts;
        // Fixed time, user and computer name keep the session independent of the machine it runs
        // on.
        facts.local_time = platform::LocalDateTime{2026, 3, 7, 9, 5, 31, 0};
        facts.user_name = "tester";
        facts.computer_name = "testhost";
        platform::ScopedSystemFacts fixed(facts);
        const fs::path previous = fs::current_path();
        fs::current_path(folder);
        // The resets come before the callbacks, bindings and hook below, so that these are
        // installed into a clean toolkit and nothing from an earlier run remains.
        toolkit::reset_toolkit();
        linemode::reset_line_mode();
        (void)UxCbkInstall(cbk_exit, "TVEXIT");
        (void)UxCbkInstall(cbk_start, "StartApplication");
        (void)UxCbkInstall(cbk_startup_info, "STARTUPINFO");
        HXBIND();
        linemode::bind_line_mode();
        // The toolkit calls this hook when it wants its definition, so the edited lines are put in
        // place just before they are read.
        toolkit::hooks().read_definition = [](Item& mw) {
            toolkit::set_definition_text(definition_lines());
            return UxDefRead(mw);
        };
        {
            // The inner block closes the stream, which writes the text out before the file is
            // opened again for reading.
            std::ofstream f(folder / "input.txt");
            f << input;
        }
        std::FILE* in = std::fopen((folder / "input.txt").c_str(), "r");
        // Line mode reads from this handle during the whole session, so it is closed only after
        // the toolkit has stopped.
        linemode::set_terminal_input(in);
        std::vector<std::string> args{"tarvik"};
        (void)UxArgParse(std::nullopt, args);
        // Text still buffered from the test itself would otherwise be written into the capture
        // file once the descriptors are switched.
        std::fflush(stdout);
        std::fflush(stderr);
        const int saved_out = ::dup(1), saved_err = ::dup(2);
        std::FILE* capture = std::fopen((folder / "output.txt").c_str(), "w");
        ::dup2(::fileno(capture), 1);
        ::dup2(::fileno(capture), 2);
        Result r;
        // The stop arrives as an exception; catching it here lets the descriptors and the working
        // folder be restored below.
        try {
            UxInit(args);
            UxStart(args);
        } catch (const platform::ProgramStop& stop) {
            r.exit_status = stop.exit_code();
        }
        // The session's last buffered output must be flushed while descriptors 1 and 2 still point
        // to the capture file, or it would appear in the test's own output.
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(saved_out, 1);
        ::dup2(saved_err, 2);
        ::close(saved_out);
        ::close(saved_err);
        std::fclose(capture);
        std::fclose(in);
        linemode::reset_line_mode();
        toolkit::reset_toolkit();
        toolkit::set_definition_text(std::nullopt);
        // Read only after the capture has been closed, so the text is complete. Without a journal
        // file the journal stays an empty string.
        r.output = read_file(folder / "output.txt");
        if (fs::exists(folder / "SESSION.jnl")) r.journal = read_file(folder / "SESSION.jnl");
        fs::current_path(previous);
        return r;
    }
    void make_items_available() {
        for (std::string_view k : {"VLD SET CMPNAM", "VLD SET DISPLAY", "VLD SET DRAWING", "VLD SET GRAPH",
                                   "VLD SET GRA LIN", "VLD SET GRA X", "VLD SET GRA Y", "VLD SET GRA Z",
                                   "VLD SET PLOT", "VLD SET PRINT", "VLD SET TITLE"})
            HXCHIC(k, -1);
    }
};

TEST_F(SetSession, TypedSetCommandsChangeTheSettings) {
    make_items_available();
    std::int32_t idx = 0, st = 0;
    // The destination is declared before the session starts, since a typed SET PRINT FILE has to
    // find it by name.
    PRDDST("FILE", 4, 0, idx, st);
    const Result r = run(
        "SET TITLE 'Jacket A' 'Second line' 'Third' 'Fourth'\n"
        "SET COMPANY-NAME 'Acme Offshore'\n"
        "SET GRAPH LINE-OPTIONS 20 DASH-DOT ON 3 STAR 2.5\n"
        "SET DRAWING HARDWARE ROMAN-BOLD ON OFF\n"
        "FILE EXIT\n");
    SCOPED_TRACE(r.output);
    SCOPED_TRACE(r.journal);
    EXPECT_EQ(get_text("TITLE USER 1"), "Jacket A");
    EXPECT_EQ(get_text("TITLE USER 4"), "Fourth");
    EXPECT_EQ(get_text("COMPANY NAME"), "Acme Offshore");
    std::vector<std::int32_t> lt(20), mt(20);
    std::int32_t n = 0, imore = 0;
    HXGEIA("GRA LIN L-TY", 20, 1, n, lt, imore);
    // The count is passed by reference and was changed by the first call, so it is cleared before
    // the second.
    n = 0;
    HXGEIA("GRA LIN M-TY", 20, 1, n, mt, imore);
    EXPECT_EQ(lt[19], 5);
    EXPECT_EQ(mt[2], 8);
    EXPECT_EQ(get_int("DRAW CHARACT"), 0);
    EXPECT_EQ(get_int("DRAW FONT"), 4);
    EXPECT_NE(r.journal.find("SET TITLE"), std::string::npos);
}

TEST_F(SetSession, PrintAndAxisDialogsAndTheLineNumberBound) {
    make_items_available();
    std::int32_t idx = 0, st = 0;
    PRDDST("FILE", 4, 0, idx, st);
    Result r = run(
        "SET PRINT FILE 50 30 out run1 PORTRAIT\n"
        "SET GRAPH XAXIS-ATTRIBUTES EXPONENTIAL FIXED -2.5 7.5 LOGARITHMIC SPECIFIED 'Stress range'\n"
        "FILE EXIT\n");
    SCOPED_TRACE(r.output);
    SCOPED_TRACE(r.journal);
    EXPECT_EQ(get_int("PRINT DESTIN"), 2);
    EXPECT_EQ(get_int("PRINT PAG-HE"), 50);
    EXPECT_EQ(get_int("PRINT ORIENT"), 2);
    EXPECT_EQ(get_text("FIL PRT NAME"), "run1");
    EXPECT_GT(get_int("FIL PRT STAT"), 0);
    double d = 0;
    HXGEDC("GRA X MAX", d);
    // 7.5 has an exact binary form, so comparing for equality is sound here.
    EXPECT_EQ(d, 7.5);
    EXPECT_EQ(get_text("GRA X TITLE"), "Stress range");
    EXPECT_EQ(get_int("GRA X DEC-FO"), 3);
    EXPECT_EQ(get_int("GRA X LOGLIN"), 2);
    // A line number past 20 is an input error: nothing reaches the settings.
    r = run("SET GRAPH LINE-OPTIONS 21 SOLID ON 1 STAR 2.5\n");
    EXPECT_NE(r.exit_status, 0);
    // The array starts as zeros, so twenty values of -1 can only have come from the database.
    std::vector<std::int32_t> lt(20);
    std::int32_t n = 0, imore = 0;
    HXGEIA("GRA LIN L-TY", 20, 1, n, lt, imore);
    EXPECT_EQ(n, 20);
    for (std::int32_t v : lt) EXPECT_EQ(v, -1);
}

}  // namespace
