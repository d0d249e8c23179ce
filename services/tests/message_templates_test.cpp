// services/tests/message_templates_test.cpp
//
// "$" fields: their syntax, the fills of texts, integers and reals, the traps of the
// format letters, values without a field, and taking lines back out of the buffer.
#include <gtest/gtest.h>

#include <string>

#include "platform/stop/program_stop.hpp"
#include "services/messages/message_templates.hpp"
#include "services/tests/message_capture.hpp"

namespace {

using services_test::MessageFixture;

class MessageTemplates : public MessageFixture {
protected:
    // Lines are counted from 0 here, whereas FINDLC reports them from 1. The 80 characters of a
    // row are blank filled; cutting the trailing blanks keeps the expected texts short.
    std::string line(int i) {
        const MsgBuffer& b = services::msg_buffer();
        return std::string(services::trim_trailing(std::string_view(b.lines[i].data(), 80)));
    }
};

// Columns count from 1, and the width includes the point or format letter. In "Wave direction
// $$$$G$$$" the field starts in column 16, is 4 + 1 + 3 = 8 wide and has the 3 decimals that
// follow the "G".
struct FieldCase {
    const char* line;
    std::int32_t column, width, decimals;
    char letter;
};

TEST_F(MessageTemplates, FieldSyntax) {
    const FieldCase cases[] = {
        {"N : $$$$$$", 5, 6, 0, 'I'},
        {"Wave direction $$$$G$$$ is not", 16, 8, 3, 'G'},
        {"X $$.$$$ Y", 3, 6, 3, 'F'},
        {"X $.$$$$$$$$$", 3, 11, 9, 'F'},
        {"X .$$$", 3, 4, 3, 'F'},
        {"LENGTH $$$$$$.", 8, 7, 0, 'F'},    // a point ending the sentence joins the field
        {"VALUE$$$$ IS", 5, 5, 4, 'E'},     // the word's last letter becomes the format letter
        {"LOG$$$", 3, 4, 3, 'G'},
        {"$$$$$E$$$", 1, 9, 3, 'E'},
        {"A.B E. $", 8, 1, 0, 'I'},         // format characters not followed by "$" are text
    };
    for (const FieldCase& c : cases) {
        // FINDLC finds the first open field in the buffer, so the template of the previous case
        // has to go first.
        MSGCLR();
        MSGPUT(c.line);
        std::int32_t l = 0, col = 0, w = 0, d = 0;
        char letter = '?';
        FINDLC(l, col, w, d, letter);
        EXPECT_EQ(l, 1) << c.line;
        EXPECT_EQ(col, c.column) << c.line;
        EXPECT_EQ(w, c.width) << c.line;
        EXPECT_EQ(d, c.decimals) << c.line;
        EXPECT_EQ(letter, c.letter) << c.line;
    }
    EXPECT_TRUE(unit6().empty());
}

TEST_F(MessageTemplates, IntegersAndTextsFillPlainFields) {
    MSGPUT("A $$$$$$ B $$$$$$ C $$$$ D $$$$");
    MSIINT(42);
    MSIINT(1234567);
    MSITXT("AB  ");
    MSITXT("TOOLONG");
    // Numbers are set to the right and texts to the left. 1234567 needs seven places in a field of
    // six, and "TOOLONG" seven in a field of four, so both fields become stars rather than being
    // cut.
    EXPECT_EQ(line(0), "A     42 B ****** C AB   D ****");
}

TEST_F(MessageTemplates, RealsUseTheFieldsEdit) {
    struct Case {
        const char* templ;
        double value;
        const char* expected;
    };
    // With "G" the decimals count significant digits: 2.5 in a field of 8 gives "2.50" and four
    // blanks, which the "|" makes visible. "$$F$" is 4 wide with one decimal, too narrow for
    // "1234.5".
    const Case cases[] = {
        {"P=$$.$$$", 3.14159, "P= 3.142"},
        {"P=$$$$$E$$$", 31415.9, "P=3.142E+04"},
        {"P=$$$$G$$$", 2.5, "P=2.50"},
        {"P=$$$$G$$$|", 2.5, "P=2.50    |"},
        {"P=$$F$", 1234.5, "P=****"},
        {"P=$$$$$$", 2.5, "P=******"},   // a real in a plain field is written as stars
        {"P=E$$", 1.0, "P=***"},
    };
    for (const Case& c : cases) {
        MSGCLR();
        MSGPUT(c.templ);
        MSIDBL(c.value);
        EXPECT_EQ(line(0), c.expected) << c.templ;
        MSGCLR();
        MSGPUT(c.templ);
        MSIREA(static_cast<float>(c.value));
        EXPECT_EQ(line(0), c.expected) << c.templ << " (single)";
    }
}

TEST_F(MessageTemplates, FieldsAreFilledInOrderAcrossLines) {
    // The four values go to the fields from left to right, line by line, so the order of the calls
    // must match the order of the fields in the text.
    MSGPUT("ELEMENT $$$$$ NODE $$$$");
    MSGPUT("NAME $$$$$$$$ VALUE $$.$$");
    MSIINT(17);
    MSIINT(3);
    MSITXT("HULL");
    MSIREA(1.5F);
    EXPECT_EQ(line(0), "ELEMENT    17 NODE    3");
    EXPECT_EQ(line(1), "NAME HULL     VALUE  1.50");
}

TEST_F(MessageTemplates, ValueWithoutAFieldIsAppended) {
    MSGPUT("COUNT $$$");
    MSIINT(5);
    // The only field was used by the 5, so from here on each value is added to the end of the line
    // after one blank, and the missing field is reported on unit 6.
    MSIINT(6);
    MSITXT("WORD");
    MSIREA(1.5F);
    MSIDBL(0.0123);
    EXPECT_EQ(line(0), "COUNT   5 6 WORD 1.5 0.123E-01");
    EXPECT_TRUE(unit6_has("      $$ FIELD NOT FOUND, J=       10"));
}

TEST_F(MessageTemplates, StaleFieldsOfEarlierMessagesAreNotFilled) {
    MSGPUT("OLD $$$$");
    MSGPUT("OLDER $$$$");
    MSGCLR();
    MSGPUT("NEW");
    // A field left from "OLDER $$$$" in the second row must not attract the 9; only rows within
    // the current line count are searched, so the value is appended to "NEW".
    MSIINT(9);
    EXPECT_EQ(services::msg_buffer().line_count, 1);
    EXPECT_EQ(line(0), "NEW 9");
}

TEST_F(MessageTemplates, FieldEndingInAFormatCharacterStops) {
    // A single closing point joins a field, as in "LENGTH $$$$$$." above, but this field already
    // has its decimal point, and the second one stops the program.
    MSGPUT("X $$.$$. Y");
    EXPECT_THROW(MSIREA(1.0F), platform::ProgramStop);
    EXPECT_TRUE(unit6_has("      $$ FIELD MAY NOT END WITH . E F G        0"));
}

TEST_F(MessageTemplates, GetTakesTheFirstLineBack) {
    MSGPUT("ONE");
    MSGPUT("TWO $$");
    MSGPUT("THREE");
    // The "#" filling shows that MSGGET blanks the rest of the text. The length is that of the
    // line without trailing blanks, or -1 once the buffer is empty, and then the text is all
    // blanks.
    std::string text(10, '#');
    std::int32_t length = 0;
    MSGGET(text, length);
    EXPECT_EQ(text, "ONE       ");
    EXPECT_EQ(length, 3);
    EXPECT_EQ(services::msg_buffer().line_count, 2);
    MSIINT(7);  // the field moved up with its line
    MSGGET(text, length);
    EXPECT_EQ(text, "TWO  7    ");
    MSGGET(text, length);
    MSGGET(text, length);
    EXPECT_EQ(length, -1);
    EXPECT_EQ(text, std::string(10, ' '));
}

TEST_F(MessageTemplates, FreeFormatAppenders) {
    MSGPUT("V");
    // The first argument is the number of blanks before the value: one before "100000." and two
    // before "2.0".
    MSILFT(1, 100000.0F, "Pretty", 0);
    MSIDLF(2, 2.0, "Pretty", 0);
    MSIDLF(1, 100000.0, "Pretty", 0);  // eleven digits: one decimal stays
    EXPECT_EQ(line(0), "V 100000.  2.0 100000.0");
}

TEST_F(MessageTemplates, IoErrorTextTakesANewLine) {
    MSGPUT("OPEN FAILED");
    MSGOPR(29);
    EXPECT_EQ(services::msg_buffer().line_count, 2);
}

}  // namespace
