// services/tests/messages_test.cpp
//
// The message module: star prefixes and classes, level switches, line building with
// ampersand and word wrapping, the log copy and the misuse reports.
#include <gtest/gtest.h>

#include <string>

#include "platform/stop/program_stop.hpp"
#include "services/messages/fatal_stops.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/status_records.hpp"
#include "services/tests/message_capture.hpp"

namespace {

using services_test::MessageFixture;

class MessageModule : public MessageFixture {};

// The severity passed to MSGUSE, the first line it must produce and the class handed to the
// bridge.
struct SeverityCase {
    std::int32_t isev;
    const char* first_line;
    std::int32_t kind;
};

TEST_F(MessageModule, SeverityGivesStarPrefixAndClass) {
    // The prefix fills six columns, with the stars ending in column 5, and only the first line
    // carries stars. Severities from 99 upwards give classes raised by 100: 102 has level 2, which
    // is class 1 by default, and so gives 101.
    const SeverityCase cases[] = {
        {2, "   ** A", 1},      {-100, "      A", 110}, {102, "   ** A", 101}, {3, "   ** A", 1},
        {0, "      A", 0},      {1, "    * A", 0},     {-1, "   ** A", 1},   {99, "   ** A", 101},
        {100, "      A", 100},  {198, "   ** A", 101},
    };
    for (const SeverityCase& c : cases) {
        shown_.clear();
        MSGPUT("A");
        MSGPUT("B");
        MSGUSE(c.isev);
        ASSERT_EQ(shown_.size(), 1u) << c.isev;
        EXPECT_EQ(shown_[0].kind, c.kind) << c.isev;
        ASSERT_EQ(shown_[0].lines.size(), 2u);
        EXPECT_EQ(shown_[0].lines[0], c.first_line) << c.isev;
        EXPECT_EQ(shown_[0].lines[1], "      B") << c.isev;
        EXPECT_EQ(services::msg_buffer().line_count, 0);
    }
}

TEST_F(MessageModule, ThresholdsDecideTheClass) {
    // The error threshold comes first, then the warning threshold. With 2 and 1, level 1 becomes
    // class 1 and level 2 class 2, and 102 keeps its hundred: 100 + 2.
    MSGSEV(2, 1);
    for (auto [isev, kind] : {std::pair{0, 0}, {1, 1}, {2, 2}, {102, 102}}) {
        shown_.clear();
        MSGPUT("X");
        MSGUSE(isev);
        ASSERT_EQ(shown_.size(), 1u);
        EXPECT_EQ(shown_[0].kind, kind) << isev;
    }
}

TEST_F(MessageModule, IllegalSeverityIsReportedAndUsesTheDefaultLevel) {
    MSGPUT("TEXT");
    // An illegal severity does not lose the message: it is still shown, with two stars, and the
    // report goes to unit 6.
    MSGUSE(-5);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].lines[0], "   ** TEXT");
    EXPECT_TRUE(unit6_has("      ILLEGAL VALUE OF ISEV=       -5"));
}

TEST_F(MessageModule, EmptyBufferShowsNothing) {
    MSGUSE(2);
    EXPECT_TRUE(shown_.empty());
    EXPECT_TRUE(pending_.empty());
}

TEST_F(MessageModule, LevelSwitchesAreCounted) {
    // Issues one line and answers whether it was shown. The buffer must be empty afterwards in
    // either case, so a suppressed message cannot leak into the next one.
    auto shows = [this](std::int32_t isev) {
        shown_.clear();
        MSGPUT("M");
        MSGUSE(isev);
        EXPECT_EQ(services::msg_buffer().line_count, 0);
        return !shown_.empty();
    };
    // Switching off level 1 also silences level 0 and the severity -100, but not level 2. The
    // switch is a count: off, off, on leaves 1 and the level stays silent; the second "ON" brings
    // it to 0.
    MSGLVL("OFF", 1);
    EXPECT_FALSE(shows(1));
    EXPECT_FALSE(shows(-100));
    EXPECT_TRUE(shows(2));
    MSGLVL("OFF", 1);
    MSGLVL("ON", 1);
    EXPECT_FALSE(shows(0)) << "switched off twice, on once";
    MSGLVL("ON", 1);
    EXPECT_TRUE(shows(1));
    EXPECT_TRUE(shows(-100));
    EXPECT_TRUE(unit6().empty());
    // There is no "OFF" left to undo, so this call is reported; the count does not go below zero
    // and messages are still shown.
    MSGLVL("ON", 1);
    EXPECT_TRUE(unit6_has("      ILLEGAL \"ON: CALL. LEVEL=        1"));
    EXPECT_TRUE(shows(0));
}

TEST_F(MessageModule, ResetSwitchesEveryLevelOn) {
    MSGLVL("OFF", 2);
    MSGLVL("OFF", 2);
    // One "RESET" undoes both "OFF" calls at once, where "ON" would be needed twice.
    MSGLVL("RESET", 0);
    MSGPUT("M");
    MSGUSE(0);
    EXPECT_EQ(shown_.size(), 1u);
}

TEST_F(MessageModule, LevelOutsideTheSwitchesIsReportedAndChangesNothing) {
    MSGLVL("OFF", 11);
    MSGLVL("OFF", -1);
    EXPECT_TRUE(unit6_has("      ILLEGAL VALUE OF LEVEL =       11"));
    EXPECT_TRUE(unit6_has("      ILLEGAL VALUE OF LEVEL =       -1"));
    for (std::int32_t sw : services::msg_buffer().level_switches) EXPECT_EQ(sw, 0);
}

TEST_F(MessageModule, UnknownLevelOptionStopsTheProgram) {
    MSGPUT("KEPT LINE");
    try {
        // Options are case sensitive, so "off" is unknown. Unlike an illegal level, this ends the
        // program: the report with the buffer is written first, then the stop routine adds its own
        // lines.
        MSGLVL("off", 1);
        FAIL() << "no stop";
    } catch (const platform::ProgramStop& stop) {
        EXPECT_EQ(stop.exit_code(), 1);
    }
    const std::vector<std::string> expected = {
        "***** ILLEGAL USE OF \"TALVUN\" MODULE *****",
        "      SUBROUTINE: MSGLVL",
        "      ILLEGAL VALUE OF OPTION = off        0",
        "      CONTENTS OF MESSAGE BUFFER:",
        "      KEPT LINE",
        " ",
        " ***** WINDUP DUMMY ROUTINE CALLED",
        "        ",
        "        ",
        " %PROGRAM WALKBACK BY NUBRAK:WALK:",
        " _________________________________",
        "        ",
        " %NOT IMPLEMENTED",
    };
    EXPECT_EQ(unit6(), expected);
}

TEST_F(MessageModule, NonFatalReportFramesTheBufferAndKeepsIt) {
    MSGPUT("FIRST");
    MSGPUT("");
    // The first value is the error threshold, so a warning threshold of 4 is above it and the call
    // is ignored. The 4 and 2 checked below are the default thresholds, not the arguments changed
    // round.
    MSGSEV(2, 4);
    const std::vector<std::string> expected = {
        "***** ILLEGAL USE OF \"TALVUN\" MODULE *****",
        "      SUBROUTINE: MSGSEV",
        "      CALL IGNORED: IWAR MUST BE < IERR. IERR:        2",
        "      CONTENTS OF MESSAGE BUFFER:",
        "      FIRST",
        " ",
        " ",
    };
    EXPECT_EQ(unit6(), expected);
    EXPECT_EQ(services::msg_buffer().line_count, 2);
    EXPECT_EQ(services::msg_buffer().error_threshold, 4);
    EXPECT_EQ(services::msg_buffer().warning_threshold, 2);
    EXPECT_FALSE(services::msg_buffer().report_disarmed);
}

TEST_F(MessageModule, TalvunCorrectsItsSettings) {
    // The limit is applied first: 12 is cut to 10. The 5 stars are then fewer than those 10 and
    // are raised to 10 as well, so two corrections are reported.
    TALVUN(6, 5, 12);
    EXPECT_EQ(services::msg_buffer().mstaru, 10);
    EXPECT_EQ(services::msg_buffer().nstars, 10);
    EXPECT_TRUE(unit6_has("      MSTARU TOO LARGE. MAX VALUE USED:       10"));
    EXPECT_TRUE(unit6_has("      NSTARS AND MSTARU INCOMPATIBLE. USING NSTARS:       10"));
    EXPECT_TRUE(unit6_has("      MESSAGE BUFFER IS EMPTY."));
    EXPECT_EQ(services::msg_buffer().lstaru, 0);
    // Too large a value is cut to 10 with a report, while a negative one becomes 0.
    MSGDSU(11);
    EXPECT_EQ(services::msg_buffer().lstaru, 10);
    EXPECT_TRUE(unit6_has("      ILLEGAL VALUE OF LSTARU. USING:       10"));
    MSGDSU(-3);
    EXPECT_EQ(services::msg_buffer().lstaru, 0);
}

TEST_F(MessageModule, LongTextWrapsIntoAmpersandLines) {
    std::string text;
    // The running alphabet has no blank to break at and would show any character lost or repeated
    // at a cut. The pieces are 78 + 76 + 46 = 200 characters: the first line gives two columns to
    // " &", a middle line four to "& " and " &".
    for (int i = 0; i < 200; ++i) text.push_back(static_cast<char>('A' + i % 26));
    MSGPUT(text);
    const MsgBuffer& b = services::msg_buffer();
    ASSERT_EQ(b.line_count, 3);
    auto line = [&](int i) { return std::string(services::trim_trailing(std::string_view(b.lines[i].data(), 80))); };
    EXPECT_EQ(line(0), text.substr(0, 78) + " &");
    EXPECT_EQ(line(1), "& " + text.substr(78, 76) + " &");
    EXPECT_EQ(line(2), "& " + text.substr(154));
    EXPECT_EQ(text.substr(154).size(), 46u);
}

// A long text of words continues after the last blank that fits, which stays at the
// end of its piece: no word is broken, every line keeps the widths of the rule, and
// the pieces joined give the text again. A word longer than a piece is cut where the
// piece is full.
TEST_F(MessageModule, LongTextsContinueAfterTheirLastBlankThatFits) {
    const std::string reason =
        "The RVSTRESS record of result case 12 and element 5001 holds a stress that is not a finite number (word 7: NaN).";
    std::string words;
    for (int i = 0; i < 30; ++i) words += "word" + std::to_string(i) + " ";
    const std::string long_word = "A " + std::string(100, 'B') + " C";
    for (const std::string& text : {reason, words, long_word}) {
        SCOPED_TRACE(text);
        MSGCLR();
        MSGPUT(text);
        const MsgBuffer& b = services::msg_buffer();
        ASSERT_GE(b.line_count, 2);
        std::string joined;
        for (int i = 0; i < b.line_count; ++i) {
            std::string l(services::trim_trailing(std::string_view(b.lines[static_cast<std::size_t>(i)].data(), 80)));
            const bool first = i == 0, last = i == b.line_count - 1;
            if (!first) {
                ASSERT_EQ(l.substr(0, 2), "& ");
                l.erase(0, 2);
            }
            if (!last) {
                ASSERT_EQ(l.substr(l.size() - 2), " &");
                // Only the two characters of the mark are removed. A blank before them belongs to
                // the text and must stay, or the joined pieces would lose the space between two
                // words.
                l.resize(l.size() - 2);
            }
            EXPECT_LE(l.size(), first || last ? 78u : 76u) << "line " << i;
            // A piece that is not full ends after a blank: no word is cut.
            if (!last && l.size() < (first ? 78u : 76u)) { EXPECT_EQ(l.back(), ' ') << "line " << i; }
            joined += l;
        }
        // The text made of words ends in a blank, which cannot be told from the filling of the
        // last row, so the comparison ignores trailing blanks.
        EXPECT_EQ(joined, services::trim_trailing(text));
    }
    // The reason of a stress record breaks between "is" and "not".
    MSGCLR();
    MSGPUT(reason);
    const MsgBuffer& b = services::msg_buffer();
    ASSERT_EQ(b.line_count, 2);
    // Two blanks stand before the "&": one is the blank of the text after "is", the other belongs
    // to the mark.
    EXPECT_EQ(services::trim_trailing(std::string_view(b.lines[0].data(), 80)),
              "The RVSTRESS record of result case 12 and element 5001 holds a stress that is  &");
    EXPECT_EQ(services::trim_trailing(std::string_view(b.lines[1].data(), 80)), "& not a finite number (word 7: NaN).");
    // The long word is cut where its pieces are full.
    MSGCLR();
    MSGPUT(long_word);
    // The first piece is just "A ", since the break goes after the last blank that fits. The next
    // takes 76 of the 100 letters, and 24 are left for the last line.
    EXPECT_EQ(services::trim_trailing(std::string_view(services::msg_buffer().lines[1].data(), 80)),
              "& " + std::string(76, 'B') + " &");
}

TEST_F(MessageModule, ContinuationLinesBeyondTheBufferAreDropped) {
    // With 23 lines stored, the long text needs three more but only the 24th is free. Its first
    // piece is kept and the other two vanish without a report.
    for (int i = 0; i < 23; ++i) MSGPUT("L");
    MSGPUT(std::string(200, 'X'));
    EXPECT_EQ(services::msg_buffer().line_count, 24);
    EXPECT_TRUE(unit6().empty());
}

TEST_F(MessageModule, TwentyFifthLineClearsTheBuffer) {
    for (int i = 0; i < 24; ++i) MSGPUT("LINE " + std::to_string(i + 1));
    MSGPUT("NEW");
    EXPECT_EQ(services::msg_buffer().line_count, 1);
    EXPECT_TRUE(unit6_has("      CLEARING BUFFER: TOO MANY LINES IN BUFFER:       24"));
    EXPECT_TRUE(unit6_has("      LINE 24"));
    MSGUSE(0);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].lines, std::vector<std::string>{"      NEW"});
}

TEST_F(MessageModule, AppendWrapsAtTheUsableWidth) {
    const MsgBuffer& b = services::msg_buffer();
    auto line = [&](int i) { return std::string(services::trim_trailing(std::string_view(b.lines[i].data(), 80))); };
    // A line ending in column 72: a blank and a three-letter word do not fit in 73.
    MSGPUT(std::string(72, 'x'));
    // Counts as 72 + 1 + 3 = 76 columns, beyond 73, so the word moves to a new line and its
    // leading blank is dropped. In the next case 70 + 1 + 2 = 73 just fits.
    MSGADD(1, "ABC");
    ASSERT_EQ(b.line_count, 2);
    EXPECT_EQ(line(1), "ABC");
    MSGCLR();
    // Column 70: "AB" fits exactly up to 73.
    MSGPUT(std::string(70, 'x'));
    MSGADD(1, "AB");
    EXPECT_EQ(b.line_count, 1);
    EXPECT_EQ(line(0), std::string(70, 'x') + " AB");
    MSGCLR();
    // Several words are split after the last blank that fits.
    MSGPUT(std::string(60, 'x'));
    // The blanks and "ONE TWO" end in column 69; with " THREE" the line would reach 75, so the
    // rest moves down.
    MSGADD(2, "ONE TWO THREE FOUR");
    ASSERT_EQ(b.line_count, 2);
    EXPECT_EQ(line(0), std::string(60, 'x') + "  ONE TWO");
    EXPECT_EQ(line(1), "THREE FOUR");
    MSGCLR();
    // No blank within the room: the whole text goes to a new line.
    MSGPUT(std::string(65, 'x'));
    MSGADD(1, "LONGWORDTEXT");
    ASSERT_EQ(b.line_count, 2);
    EXPECT_EQ(line(1), "LONGWORDTEXT");
    MSGCLR();
    // On an empty buffer the text starts line 1; negative blanks count as none.
    MSGADD(-4, "START");
    MSGADD(0, "ED");
    EXPECT_EQ(line(0), "STARTED");
}

TEST_F(MessageModule, IntegerIsAppendedWithoutLeadingBlanks) {
    MSGPUT("VALUE:");
    MSGINT(1, -42);
    // Zero blanks put the 7 directly behind the -42, which gives "-427".
    MSGINT(0, 7);
    const MsgBuffer& b = services::msg_buffer();
    EXPECT_EQ(services::trim_trailing(std::string_view(b.lines[0].data(), 80)), "VALUE: -427");
}

TEST_F(MessageModule, UseBeforeInitialisationStops) {
    // Takes back the initialisation that the other tests of this fixture rely on.
    services::reset_message_module();
    EXPECT_THROW(MSGPUT("X"), platform::ProgramStop);
    EXPECT_TRUE(unit6_has("      TALVUN HAS NOT BEEN INITIALISED        0"));
}

TEST_F(MessageModule, StatusSeverityChoosesTheIssueSeverity) {
    struct Case {
        std::int32_t severity, mode;
        const char* first;
        std::int32_t kind;
    };
    // Error threshold 4 and warning threshold 2, highest level 2.
    const Case cases[] = {
        {2, 3, "   ** E", 1}, {2, 9, "   ** E", 1}, {2, 1, "   ** E", 101}, {1, 2, "   ** E", 1},
        {1, 0, "   ** E", 101}, {0, 0, "      E", 100}, {0, 9, "      E", 0},
    };
    for (const Case& c : cases) {
        shown_.clear();
        STSSET("WENLOX", "XSGTVC", 5, c.severity);
        MSGPUT("E");
        MSGSTA(c.mode);
        ASSERT_EQ(shown_.size(), 1u);
        EXPECT_EQ(shown_[0].lines[0], c.first) << c.severity << " " << c.mode;
        EXPECT_EQ(shown_[0].kind, c.kind) << c.severity << " " << c.mode;
        // The starting values of -1 make sure that the zeros come from STSGET. They show that
        // MSGSTA clears the status along with the buffer.
        std::int32_t code = -1, severity = -1;
        STSGET(code, severity);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(severity, 0);
    }
    STSSET("WENLOX", "XSGTVC", 5, 2);
    MSGPUT("E");
    MSGSTA(-1);
    // The list was not cleared after the loop, so the 1 is the message of the last case; a second
    // entry would mean that mode -1 had shown something.
    EXPECT_EQ(shown_.size(), 1u) << "discarded, not shown";
    EXPECT_EQ(services::msg_buffer().line_count, 0);
    EXPECT_FALSE(STSERR());
}

class MessageLogCopy : public MessageFixture {
protected:
    // This must happen in the constructor, which GoogleTest runs before SetUp.
    MessageLogCopy() { bind_capture_ = false; }
};

TEST_F(MessageLogCopy, IssuedLinesAreCopiedToTheLogUnitWithoutABridge) {
    MSGPUT("FIRST LINE");
    MSGPUT("");
    MSGPUT("THIRD");
    MSGUSE(2);
    // The log copy has one more leading blank than the shown line: "   ** FIRST LINE" becomes "
    // ** FIRST LINE". An empty line is kept as blanks.
    const std::vector<std::string> expected = {"    ** FIRST LINE", "  ", "       THIRD"};
    EXPECT_EQ(unit6(), expected);
}

TEST_F(MessageLogCopy, LogCopyCutsAtNewlines) {
    // The empty piece between two newlines gives a blank line, but a closing newline adds none,
    // and a text of blanks only writes nothing.
    MSGLOG("A\n\nB");
    MSGLOG("C\n");
    MSGLOG("   ");
    const std::vector<std::string> expected = {" A", "  ", " B", " C"};
    EXPECT_EQ(unit6(), expected);
}

TEST_F(MessageLogCopy, NoCopyWithoutALogUnit) {
    // The first argument is the log unit, and 0 means none.
    TALVUN(0, 5, 2);
    MSGPUT("X");
    MSGUSE(2);
    EXPECT_TRUE(unit6().empty());
}

TEST_F(MessageLogCopy, QueueBridgeShowsAsInformation) {
    // A negative flag ignores the text, 0 queues a line and a positive flag shows the message.
    // Without a bridge it ends up on the log unit, with its trailing blanks cut.
    UxMsgQueueF(-1, "IGNORED");
    UxMsgQueueF(0, "BANNER LINE   ");
    UxMsgQueueF(1, " ");
    EXPECT_EQ(unit6(), std::vector<std::string>{" BANNER LINE"});
    EXPECT_EQ(UxMsgShowF(-100, -1, " "), -100);
}

}  // namespace
