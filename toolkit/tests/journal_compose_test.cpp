// toolkit/tests/journal_compose_test.cpp
//
// The journal file: header and closing lines, quoting of values, composition of
// long commands into continuation lines, comment blocks and dropping elements.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "linemode_fixture.hpp"
#include "platform/sys/system.hpp"
#include "toolkit/core/entry.hpp"
#include "toolkit/linemode/journal.hpp"

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every test gets a journal path of its own process and a clock stopped at 09:05:31 on 7 March
// 2014, so whole files can be compared literally, dates included.
class JournalTest : public LineModeTest {
protected:
    void SetUp() override {
        LineModeTest::SetUp();
        path_ = testing::TempDir() + "journal_test_" + std::to_string(::getpid()) + ".jnl";
        // A file left under the same path would otherwise add its text to what a test compares.
        std::remove(path_.c_str());
        platform::SystemFacts facts;
        facts.local_time = platform::LocalDateTime{2014, 3, 7, 9, 5, 31, 0};
        fixed_ = std::make_unique<platform::ScopedSystemFacts>(facts);
    }
    void TearDown() override {
        linemode::reset_journal();
        std::remove(path_.c_str());
        // Ends the fixed clock before the base class tears down, rather than when the fixture
        // object is destroyed.
        fixed_.reset();
        LineModeTest::TearDown();
    }
    // The file's lines after the header of five lines.
    std::string body() {
        // Closing comes first because it writes the closing lines that are cut off below, so a
        // test calls this after its last write.
        UxJnlClose();
        std::string text = slurp(path_);
        std::size_t at = 0;
        // Each pass steps over one newline. A missing newline gives npos, and npos + 1 wraps to 0,
        // so an empty file yields an empty body.
        for (int k = 0; k < 3; ++k) at = text.find('\n', at) + 1;  // no module, no computer
        const std::string closing = "%% \n%% Closed   : 07-MAR-2014  09:05:31\n%% \n";
        std::string rest = text.substr(at);
        // The size check keeps the unsigned subtraction from wrapping when the rest is shorter
        // than the closing lines.
        if (rest.size() >= closing.size() && rest.substr(rest.size() - closing.size()) == closing)
            rest.resize(rest.size() - closing.size());
        return rest;
    }
    std::string path_;
    std::unique_ptr<platform::ScopedSystemFacts> fixed_;
};

}  // namespace

TEST_F(JournalTest, QuotesValuesThatWouldNotReadBackAsOneToken) {
    // An apostrophe alone needs no quotes, but it is doubled once a blank forces them: it's a
    // becomes 'it''s a'. Text already in quotes passes unchanged, an empty value becomes a quoted
    // blank, and a newline turns into a blank.
    const std::pair<const char*, const char*> cases[] = {
        {"a b", "'a b'"},   {"it's", "it's"},   {"x:y", "'x:y'"},     {"", "' '"},
        {"it's a", "'it''s a'"}, {"a..b", "'a..b'"}, {"'q r'", "'q r'"}, {"plain", "plain"},
        {"50%", "'50%'"},   {"text\n", "'text '"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(UxJnlQuote(in), out) << in;
}

TEST_F(JournalTest, HeaderAndClosingLinesCarryDateAndAppendAddsNewHeader) {
    // Without a user name the Opened line ends at the time, which the literal below relies on.
    toolkit::startup_state().user_name = "";
    UxJnlOpenPath(path_, 1);
    UxJnlClose();
    // Opening with 0 keeps the first session's lines, hence one + one.
    UxJnlOpenPath(path_, 0);
    UxJnlClose();
    const std::string text = slurp(path_);
    const std::string one =
        "%% \n%% Opened   : 07-MAR-2014  09:05:31\n%% \n%% \n%% Closed   : 07-MAR-2014  09:05:31\n%% \n";
    EXPECT_EQ(text, one + one);
}

TEST_F(JournalTest, LongCommandBreaksBeforeWordPassing78Characters) {
    UxJnlOpenPath(path_, 1);
    // Words 0 to 9 have 13 characters. Five with their blanks take 69, and a sixth would make 83,
    // so the twelve words need three lines.
    for (int k = 0; k < 12; ++k) UxJnlAdd(kJnlName, "WORD-NUMBER-" + std::to_string(k), nullptr);
    UxJnlWrite(0, 1);
    const std::string b = body();
    std::istringstream lines(b);
    std::string line;
    std::vector<std::string> got;
    while (std::getline(lines, line)) got.push_back(line);
    ASSERT_GE(got.size(), 3u);
    for (const auto& l : got) EXPECT_LE(l.size(), 78u) << l;
    EXPECT_EQ(got[0].rfind("WORD-NUMBER-0 ", 0), 0u);
    EXPECT_EQ(got[1].rfind("    WORD-NUMBER-", 0), 0u);
    EXPECT_NE(got[1][4], ' ');
    // Each line is full: the next word would not have fitted.
    EXPECT_GT(got[0].size() + 1 + std::string("WORD-NUMBER-10").size(), 78u);
    EXPECT_TRUE(linemode::journal_state().elements.empty());
}

TEST_F(JournalTest, CommentsStandOnTheirOwnLinesAndBlocksGetLevelSigns) {
    UxJnlOpenPath(path_, 1);
    UxJnlAdd(kJnlName, "DEFINE", nullptr);
    // The text is split at newlines: its empty line becomes a bare % and the final newline adds no
    // line. The block also breaks the command, so POINT follows as an indented continuation.
    EXPECT_EQ(UxJnlCommentBlock(1, "first line\n\nthird\n"), 1);
    UxJnlAdd(kJnlName, "POINT", nullptr);
    UxJnlWrite(0, 1);
    (void)UxJnlCommentBlock(-1, "dropped");
    UxJnlWrite(0, 1);
    EXPECT_EQ(body(), "DEFINE\n% first line\n%\n% third\n    POINT\n");
}

TEST_F(JournalTest, DiscardDropsBackToLoopOrInsert) {
    auto kinds = [] {
        std::string s;
        // The comma operator puts both appends into the loop's single statement, so a blank
        // follows each element.
        for (const auto& e : linemode::journal_state().elements) s += e.text.empty() ? "_" : e.text, s += ' ';
        return s;
    };
    UxJnlAdd(kJnlName, "A", nullptr);
    UxJnlAdd(kJnlLoop, "LOOP", nullptr);
    UxJnlAdd(kJnlName, "B", nullptr);
    UxJnlAdd(kJnlInsert, "#", nullptr);
    UxJnlAdd(kJnlName, "C", nullptr);
    // Takes C and the insert mark with it, whereas the next call removes B but leaves LOOP
    // standing.
    UxJnlDiscard(0);
    EXPECT_EQ(kinds(), "A LOOP B ");
    UxJnlDiscard(0);
    EXPECT_EQ(kinds(), "A LOOP ");
    UxJnlAdd(kJnlName, "D", nullptr);
    UxJnlAdd(kJnlName, "E", nullptr);
    // With 1 just the last element goes; -2 below clears the list, LOOP included.
    UxJnlDiscard(1);
    EXPECT_EQ(kinds(), "A LOOP D ");
    UxJnlDiscard(-2);
    EXPECT_TRUE(linemode::journal_state().elements.empty());
}

TEST_F(JournalTest, InsertedCommandInsideOpenGroupIsWrittenWithHash) {
    UxJnlOpenPath(path_, 1);
    UxJnlAdd(kJnlName, "SET", nullptr);
    UxJnlAdd(kJnlOpenGroup, "(", nullptr);
    UxJnlAdd(kJnlInsert, "#", nullptr);
    UxJnlAdd(kJnlName, "SHOW", nullptr);
    // Composition starts at the insert mark, leaving the outer command's elements queued.
    UxJnlWrite(0, 1);
    EXPECT_EQ(body(), "    # SHOW\n");
    ASSERT_EQ(linemode::journal_state().elements.size(), 2u);  // SET ( wait below
}

TEST_F(JournalTest, JournalThatCannotBeOpenedIsReported) {
    UxJnlOpenPath("/nonexistent-folder/x.jnl", 1);
    EXPECT_NE(take_output().find("Cannot open journal file: /nonexistent-folder/x.jnl with status: New"),
              std::string::npos);
    UxJnlAdd(kJnlName, "A", nullptr);
    UxJnlWrite(0, 1);  // composed and dropped silently
    // An element left here would stand in front of the next command's words.
    EXPECT_TRUE(linemode::journal_state().elements.empty());
}
