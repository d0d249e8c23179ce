// toolkit/tests/linemode_tokens_test.cpp
//
// The tokenizer of line-mode input lines, alternative names and the output layout.
#include "linemode_fixture.hpp"
#include "platform/sys/stop_signals.hpp"
#include "toolkit/linemode/tokens.hpp"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

namespace {

// Token tests run text through the tokenizer with `all_tokens` and compare kind, value and typed
// form, mostly from a table of `TokenCase` rows. The layout tests queue text, flush the queue and
// compare the exact output, where each `take_output` yields only what came since the one before.
// The last two tests change state of the whole process, its standard streams and its stop signals,
// and put it back before they end.
struct TokenCase {
    const char* line;
    std::int32_t kind;
    const char* value;
};

// Nothing here moves `rest`, so the loop relies on the tokenizer to advance it past each token.
// The end-of-line token stops the loop and is not stored, so a line without tokens gives an empty
// vector.
std::vector<UxTtyToken> all_tokens(std::string_view line) {
    std::vector<UxTtyToken> out;
    std::size_t rest = 0;
    for (;;) {
        UxTtyToken t = UxTtyTokenize(line, rest);
        if (t.kind == kTokEndOfLine) break;
        out.push_back(t);
    }
    return out;
}

}  // namespace

TEST_F(LineModeTest, TokenizerClassifiesEveryKindOfWord) {
    const TokenCase cases[] = {
        {"12", kTokInteger, "12"},           {"-7", kTokInteger, "-7"},
        {"1.5e3", kTokReal, "1.5e3"},        {"1D2", kTokReal, "1D2"},
        {"abc-d_1", kTokName, "abc-d_1"},    {"x*y&", kTokWord, "x*y&"},
        {":", kTokDefaultOne, ":"},          {";", kTokDefaults, ";"},
        {"..", kTokAbort, ".."},             {"<<<", kTokAbortLoop, "<<<"},
        {"loop", kTokLoop, "loop"},          {"End", kTokEnd, "End"},
        {"LOO", kTokName, "LOO"},            {"abc??", kTokSpecificHelp, "abc"},
        {"??", kTokSpecificHelp, ""},        {"-?", kTokPrevious, "-?"},
        {"@?", kTokShowFiles, "@?"},         {"@..", kTokCloseFile, "@.."},
        {"abc?", kTokHelp, "abc"},           {"?", kTokHelp, ""},
        {"#DEL X", kTokInsert, "DEL X"},     {"@run 3", kTokCommandFile, "run 3"},
        {"% note", kTokComment, " note"},    {"$ 1+2 $", kTokExpression, " 1+2 "},
        {"'it''s'", kTokQuoted, "it's"},     {"''", kTokQuoted, " "},
        {"(", kTokOpen, "("},
    };
    for (const auto& c : cases) {
        const auto tokens = all_tokens(c.line);
        // Must stop the test on a mismatch, since `tokens[0]` below would be out of range for an
        // empty result.
        ASSERT_EQ(tokens.size(), 1u) << c.line;
        EXPECT_EQ(tokens[0].kind, c.kind) << c.line;
        EXPECT_EQ(tokens[0].value, c.value) << c.line;
    }
    // `typed` holds the word in capitals, while `value` keeps the case of the input, as the `End`
    // row shows.
    EXPECT_EQ(all_tokens("LOOP")[0].typed, "LOOP");
    EXPECT_EQ(all_tokens("end")[0].typed, "END");
}

TEST_F(LineModeTest, TokenizerSplitsFinalParenthesisAndKeepsRestOfLine) {
    auto t = all_tokens("(A B) C");
    // The parenthesis touching `B` is split off as its own token, which gives ( A B ) C.
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[0].kind, kTokOpen);
    EXPECT_EQ(t[2].value, "B");
    EXPECT_EQ(t[3].kind, kTokClose);
    t = all_tokens("X $2*3$ Y % rest ; of : line");
    // The comment takes everything after `%`, so the later `;` and `:` add no tokens.
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[1].kind, kTokExpression);
    EXPECT_EQ(t[1].value, "2*3");
    EXPECT_EQ(t[2].value, "Y");
    EXPECT_EQ(t[3].kind, kTokComment);
}

TEST_F(LineModeTest, MissingClosingQuoteIsWarnedAndAdded) {
    const auto t = all_tokens("'abc");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].value, "abc");
    EXPECT_NE(take_output().find("Warning: Added missing ' at end of: 'abc"), std::string::npos);
}

TEST_F(LineModeTest, OperatingSystemCommandRunsAndIsDropped) {
    const std::string marker = testing::TempDir() + "linemode_os_" + std::to_string(::getpid());
    // A file left by an earlier run would make the check below pass without the command having
    // run.
    std::remove(marker.c_str());
    const auto t = all_tokens("!touch '" + marker + "'");
    EXPECT_TRUE(t.empty());
    // Mode "r" never creates the file, so a successful open proves that the command did.
    std::FILE* f = std::fopen(marker.c_str(), "r");
    EXPECT_NE(f, nullptr);
    if (f) std::fclose(f);
    std::remove(marker.c_str());
}

TEST_F(LineModeTest, AlternativeNamesAreUpperCaseWithHyphens) {
    EXPECT_EQ(linemode::alternative_name("  Command Input File "), "COMMAND-INPUT-FILE");
    EXPECT_EQ(linemode::alternative_name("Delete All"), "DELETE-ALL");
}

TEST_F(LineModeTest, ColumnListsTitleAndClosingLines) {
    TextList ten;
    for (int k = 0; k < 10; ++k) ten.push_back("abcdefghi" + std::to_string(k));
    UxMsgColumns(ten);
    (void)UxMsgQueueFlush(100, 1);
    const std::string cols = take_output();
    const std::string first = cols.substr(0, cols.find('\n'));
    // Ten-character texts stand three blanks apart after an indent of five, five to a row, so ten
    // texts fill exactly two lines.
    EXPECT_EQ(first, "     abcdefghi0   abcdefghi1   abcdefghi2   abcdefghi3   abcdefghi4");
    EXPECT_EQ(std::count(cols.begin(), cols.end(), '\n'), 2);

    UxMsgTitleLine("Help");
    (void)UxMsgQueueFlush(100, 1);
    const std::string title = take_output();
    // 32 hyphens, a blank, the four letters, a blank and 32 hyphens make 70 columns after the
    // indent.
    EXPECT_EQ(title, "     " + std::string(32, '-') + " Help " + std::string(32, '-') + "\n\n");
    UxMsgTitleLine(std::string(70, 'x'));
    (void)UxMsgQueueFlush(100, 1);
    // A title of 70 characters leaves no room for hyphens but keeps its blank on either side.
    EXPECT_EQ(take_output(), "      " + std::string(70, 'x') + " \n\n");
    UxMsgTitleLine("");
    (void)UxMsgQueueFlush(100, 1);
    // An empty title gives the closing line, with the empty line before it instead of after.
    EXPECT_EQ(take_output(), "\n     " + std::string(70, '-') + "\n");
    EXPECT_EQ(UxMsgQueueFlush(100, 1), 1);  // an empty queue shows nothing
    EXPECT_EQ(take_output(), "");
}

TEST_F(LineModeTest, BeforeMessageBoxesErrorsGoToStandardErrorOthersToStandardOutput) {
    toolkit::reset_message_boxes();  // message boxes not enabled yet
    const std::string base = testing::TempDir() + "linemode_streams_" + std::to_string(::getpid());
    // Text still buffered from before would otherwise end up in the redirected files.
    std::fflush(stdout);
    std::fflush(stderr);
    const int saved_out = ::dup(1), saved_err = ::dup(2);
    std::FILE* out = std::fopen((base + ".out").c_str(), "w");
    std::FILE* err = std::fopen((base + ".err").c_str(), "w");
    ::dup2(::fileno(out), 1);
    ::dup2(::fileno(err), 2);
    linemode::issue(101, "a warning\n");
    linemode::issue(102, "an error\n");
    linemode::issue(200, "an echo\n");
    // Flushed while descriptors 1 and 2 still point to the files; later, the buffered text would
    // go to the restored streams.
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(saved_out, 1);
    ::dup2(saved_err, 2);
    ::close(saved_out);
    ::close(saved_err);
    std::fclose(out);
    std::fclose(err);
    auto slurp = [](const std::string& p) {
        std::string s;
        if (std::FILE* f = std::fopen(p.c_str(), "r")) {
            // An `int` keeps `EOF` distinct from every byte value.
            int c;
            while ((c = std::fgetc(f)) != EOF) s += static_cast<char>(c);
            std::fclose(f);
        }
        return s;
    };
    EXPECT_EQ(slurp(base + ".out"), "a warning\nan echo\n");
    EXPECT_EQ(slurp(base + ".err"), "an error\n");
    std::remove((base + ".out").c_str());
    std::remove((base + ".err").c_str());
}

// The interrupt poll of a line-mode run: an interrupt is cleared when an operation
// begins, but a termination stays pending, so that an operation begun after another
// poll took its signal (a display's drawing loop after the print pager) still stops.
TEST_F(LineModeTest, ATerminationStaysPendingForEveryLaterOperation) {
    // Has to precede the raises, because the default action of either signal would end the test
    // process.
    platform::install_stop_signals();
    ASSERT_EQ(::raise(SIGINT), 0);
    EXPECT_EQ(UxInterruptPending(), 1);
    UxInterruptBegin("");
    EXPECT_EQ(UxInterruptPending(), 0) << "an interrupt is taken once";
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_EQ(UxInterruptPending(), 1);
    // The second pass shows that neither the poll nor the clear and begin calls of the first used
    // up the termination.
    for (int operation = 0; operation < 2; ++operation) {
        UxInterruptClear();
        UxInterruptBegin("");
        EXPECT_EQ(UxInterruptPending(), 1) << "operation " << operation;
    }
    platform::restore_stop_signals();
    // With the signals restored, this clear leaves nothing pending for the tests that follow.
    UxInterruptClear();
    EXPECT_EQ(UxInterruptPending(), 0);
}
