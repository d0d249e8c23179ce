// fatigue/startup/tests/terminal_session_test.cpp
//
// The whole program in line mode at a terminal: it runs in a child process whose
// standard input and output are a pseudo-terminal, and the test types its lines
// there as a person does (and Ctrl-C, which the terminal turns into SIGINT). A
// mistake typed at the terminal is refused with its message and the question asked
// again, or the command dropped back at the prompt; the right answer then does the
// command, which is journalled once. A Ctrl-C that comes when nothing is left to
// interrupt is said and forgotten: the next typed line is done.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <sstream>

#include "plate_session_fixture.hpp"
#include "toolkit/core/callbacks.hpp"
#include "toolkit/core/entry.hpp"

// The terminal's headers last: their macros (CTIME and others) would rename the
// program's own declarations.
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using model_session::has;

// The lines of a journal that are commands (no comments), in order.
std::vector<std::string> command_lines(const std::string& journal) {
    std::vector<std::string> out;
    std::istringstream in(journal);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '%') out.push_back(line);
    return out;
}

std::size_t count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

// The hand-over between the test and a command routine that waits in the child: the
// routine says where it is on its output and waits for a byte on a pipe.
int& release_fd() {
    static int fd = -1;
    return fd;
}
void say_and_wait(const char* where) {
    std::fprintf(stdout, "<<%s>>\n", where);
    std::fflush(stdout);
    char c = 0;
    while (::read(release_fd(), &c, 1) < 0 && errno == EINTR) {
    }
}

// How the run routine of RUN FATIGUE-CHECK is wrapped in the child.
enum class RunWrap { kNone, kAfterTheLastElement, kSecondDuringTheRun };
RunWrap& run_wrap() {
    static RunWrap w = RunWrap::kNone;
    return w;
}
CbkNumericRoutine& run_routine() {
    static CbkNumericRoutine r = nullptr;
    return r;
}
void wrapped_run(std::string_view action, std::int32_t& status) {
    const bool accept = action.size() >= 3 && action.substr(action.size() - 3) == "Acc";
    if (accept && run_wrap() == RunWrap::kSecondDuringTheRun) {
        // The first Ctrl-C comes before the run begins, so that its first poll takes it
        // and the run stops; the second comes while it ends.
        say_and_wait("RUN BEGINS");
    }
    run_routine()(action, status);
    if (accept && run_wrap() != RunWrap::kNone) say_and_wait("RUN IS OVER");
}
std::int32_t register_with_wrapped_run() {
    const std::int32_t answer = TVREGI();
    run_routine() = reinterpret_cast<CbkNumericRoutine>(UxCbkFind("TVRUNC"));
    if (run_wrap() != RunWrap::kNone && run_routine()) (void)UxCbkInstall(wrapped_run, "TVRUNC");
    return answer;
}

// The program in a child process on a pseudo-terminal, in the folder, on the model
// PLATE (a new one).
class TerminalSession {
public:
    TerminalSession(const std::filesystem::path& folder, RunWrap wrap) {
        int pipe_fds[2] = {-1, -1};
        EXPECT_EQ(::pipe(pipe_fds), 0);
        std::fflush(stdout);
        std::fflush(stderr);
        pid_ = ::forkpty(&master_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            ::close(pipe_fds[1]);
            release_fd() = pipe_fds[0];
            run_wrap() = wrap;
            int status = 2;
            if (::chdir(folder.c_str()) == 0) {
                model_session::reset_program_state();
                const char* args[] = {"tarvik", "-L", "/NAME=PLATE", "/STATUS=NEW", nullptr};
                try {
                    status = toolkit::run_program(4, const_cast<char**>(args), &register_with_wrapped_run);
                } catch (const platform::ProgramStop& stop) {
                    status = stop.exit_code();
                } catch (...) {
                    status = 3;
                }
            }
            std::fflush(stdout);
            ::_exit(status);
        }
        ::close(pipe_fds[0]);
        release_ = pipe_fds[1];
        EXPECT_GT(pid_, 0);
    }
    ~TerminalSession() {
        if (pid_ > 0 && !finished_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) ::close(master_);
        if (release_ >= 0) ::close(release_);
    }
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Types the line and its Return.
    void type(const std::string& line) { write_all(line + "\r"); }
    // Ctrl-C at the terminal.
    void interrupt() { write_all("\x03"); }
    // Lets the waiting run routine go on.
    void release() {
        const char c = 'g';
        EXPECT_EQ(::write(release_, &c, 1), 1);
    }
    // Reads what the program writes until the text appears after the last text waited
    // for; false when the program's output ends first (a safety limit of a minute per
    // wait keeps a broken program from hanging the test; it measures nothing).
    bool wait_for(std::string_view text) {
        for (int waited = 0; waited < 600; ++waited) {
            const std::size_t at = output_.find(text, seen_);
            if (at != std::string::npos) {
                seen_ = at + text.size();
                return true;
            }
            if (!read_some(100)) return false;
        }
        return false;
    }
    // Reads the rest of the output and answers the exit status.
    int finish() {
        while (read_some(60000)) {
        }
        int status = 0;
        ::waitpid(pid_, &status, 0);
        finished_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& output() const { return output_; }

private:
    void write_all(const std::string& text) {
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(master_, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            ASSERT_GT(n, 0);
            done += static_cast<std::size_t>(n);
        }
    }
    // False at the end of the output (the child closed the terminal).
    bool read_some(int milliseconds) {
        pollfd p{master_, POLLIN, 0};
        const int ready = ::poll(&p, 1, milliseconds);
        if (ready < 0) return errno == EINTR;
        if (ready == 0) return true;
        char buffer[4096];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) return false;
        output_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int master_ = -1;
    int release_ = -1;
    bool finished_ = false;
    std::string output_;
    std::size_t seen_ = 0;
};

const std::filesystem::path& files() {
    static const std::filesystem::path f = model_session::folder("terminal_session_files");
    return f;
}

class TerminalSessionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        interface::ModelOptions o = model_session::two_direction_plate(2, 2);
        o.directions = 4;  // 0, 90, 180 and 270
        model_session::write_results_file(files(), "plate", o);
    }
    std::filesystem::path folder(const std::string& name) {
        const auto f = model_session::folder("terminal_" + name);
        std::filesystem::copy_file(files() / "plate.BXN", f / "plate.BXN",
                                   std::filesystem::copy_options::overwrite_existing);
        return f;
    }
    static std::vector<std::string> journal_of(const std::filesystem::path& folder) {
        return command_lines(lmtest::read_file(folder / "PLATE.JNL"));
    }
    // Types the opening lines of the session and waits for the transfer.
    static void open_the_plate(TerminalSession& t) {
        ASSERT_TRUE(t.wait_for("# "));
        t.type("FILE OPEN BXN-DIRECT-ACCESS './' 'plate'");
        t.type("FILE TRANSFER 1 MODEL LOADS 'None'");
        ASSERT_TRUE(t.wait_for("Number of wave directions found")) << t.output();
        ASSERT_TRUE(t.wait_for("# ")) << t.output();
    }
};

// Each kind of mistake at the terminal, then the right answer: the program says what
// was wrong, asks again (or is back at the prompt) and goes on; each command is done
// and journalled once, and the session ends with FILE EXIT and status 0.
TEST_F(TerminalSessionTest, AMistakeIsRefusedAndTheQuestionAskedAgain) {
    const auto f = folder("mistakes");
    TerminalSession t(f, RunWrap::kNone);
    open_the_plate(t);
    const struct {
        const char* mistake;  // the line typed first
        const char* said;     // the refusal
        const char* asked;    // the question then asked again
        const char* answer;   // the line that answers it
        const char* done;     // what the command says when it is done
    } cases[] = {
        // A mistyped command word: back at the prompt.
        {"PRIMT RUN-OVERVIEW RUNS", "Input: PRIMT does not match alternative list", "# ",
         "PRINT RUN-OVERVIEW RUNS", "Print Run Overview Runs finished"},
        // An ambiguous abbreviation: the word of PRINT is asked for again.
        {"PRINT S", "Ambiguous input: S", "Print? ", "RUN-OVERVIEW RUNS",
         "Print Run Overview Runs finished"},
        // A list entry that the model lacks: the direction is asked for again.
        {"ASSIGN WAVE-DIRECTION-PROBABILITY 45 0.25", "45 is not one of the entries of Wave Direction",
         "Wave Direction? ", "90 0.25", "WAVE DIRECTION PROBABILITY OF      90.00 UPDATED"},
        // A value out of range: the probability is asked for again.
        {"ASSIGN WAVE-DIRECTION-PROBABILITY 0 1.5", "1.5 is too large", "Probability? ", "0.25",
         "WAVE DIRECTION PROBABILITY OF       0.00 UPDATED"},
        // Not a number at a number's prompt.
        {"ASSIGN WAVE-DIRECTION-PROBABILITY 180 abc", "abc is not a numerical value", "Probability? ", "0.25",
         "WAVE DIRECTION PROBABILITY OF     180.00 UPDATED"},
        // A needed answer left empty: the command is dropped, back at the prompt.
        {"ASSIGN WAVE-DIRECTION-PROBABILITY 270 ' '", "No input to: Probability.", "# ",
         "ASSIGN WAVE-DIRECTION-PROBABILITY 270 0.25", "WAVE DIRECTION PROBABILITY OF     270.00 UPDATED"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mistake);
        t.type(c.mistake);
        ASSERT_TRUE(t.wait_for(c.said)) << t.output();
        ASSERT_TRUE(t.wait_for(c.asked)) << t.output();
        t.type(c.answer);
        ASSERT_TRUE(t.wait_for(c.done)) << t.output();
        ASSERT_TRUE(t.wait_for("# ")) << t.output();
    }
    t.type("FILE EXIT");
    EXPECT_EQ(t.finish(), 0) << t.output();
    EXPECT_FALSE(has(t.output(), "INPUT FILE ERROR")) << t.output();
    EXPECT_FALSE(has(t.output(), "Forgot Exit")) << t.output();
    const auto journal = journal_of(f);
    EXPECT_EQ(count(journal, "PRINT RUN-OVERVIEW RUNS"), 2u);
    for (const char* line : {"ASSIGN WAVE-DIRECTION-PROBABILITY 90.0 0.25", "ASSIGN WAVE-DIRECTION-PROBABILITY 0.0 0.25",
                             "ASSIGN WAVE-DIRECTION-PROBABILITY 180.0 0.25",
                             "ASSIGN WAVE-DIRECTION-PROBABILITY 270.0 0.25"})
        EXPECT_EQ(count(journal, line), 1u) << line;
    for (const auto& line : journal) {
        EXPECT_FALSE(has(line, "PRIMT") || has(line, "45") || has(line, "1.5") || has(line, "abc")) << line;
    }
}

// A Ctrl-C that lands after a run's last element, and a second Ctrl-C during a run
// (the first stops it): nothing is left to interrupt, so each is said and forgotten,
// and the line typed next is done and journalled.
TEST_F(TerminalSessionTest, AStrayInterruptNeverCostsTheNextLine) {
    const struct {
        RunWrap wrap;
        const char* name;
    } cases[] = {
        {RunWrap::kAfterTheLastElement, "after_the_last_element"},
        {RunWrap::kSecondDuringTheRun, "second_during_the_run"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto f = folder(c.name);
        TerminalSession t(f, c.wrap);
        open_the_plate(t);
        for (const char* line : {"ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5", "ASSIGN WAVE-DIRECTION-PROBABILITY 180 0.5",
                                 "ASSIGN WAVE-STATISTICS 0 ZRV-NA", "ASSIGN WAVE-STATISTICS 180 ZRV-NA",
                                 "SELECT ELEMENTS INCLUDE ALL"}) {
            t.type(line);
            ASSERT_TRUE(t.wait_for("# ")) << t.output();
        }
        t.type("RUN FATIGUE-CHECK R1 'first' ELEMENT-FATIGUE-CHECK NO ALL");
        if (c.wrap == RunWrap::kSecondDuringTheRun) {
            ASSERT_TRUE(t.wait_for("<<RUN BEGINS>>")) << t.output();
            t.interrupt();
            t.release();
        }
        ASSERT_TRUE(t.wait_for("<<RUN IS OVER>>")) << t.output();
        t.interrupt();
        t.release();
        ASSERT_TRUE(t.wait_for("Interrupt ignored: no command was running.")) << t.output();
        ASSERT_TRUE(t.wait_for("# ")) << t.output();
        t.type("ASSIGN WAVE-DIRECTION-PROBABILITY 90 0.125");
        ASSERT_TRUE(t.wait_for("WAVE DIRECTION PROBABILITY OF      90.00 UPDATED")) << t.output();
        ASSERT_TRUE(t.wait_for("# ")) << t.output();
        t.type("FILE EXIT");
        EXPECT_EQ(t.finish(), 0) << t.output();
        EXPECT_EQ(count(journal_of(f), "ASSIGN WAVE-DIRECTION-PROBABILITY 90.0 0.125"), 1u) << t.output();
        // The first Ctrl-C of the second case stopped the run; the stray one nothing.
        EXPECT_EQ(has(t.output(), "The fatigue check was interrupted after"),
                  c.wrap == RunWrap::kSecondDuringTheRun)
            << t.output();
    }
}

}  // namespace
