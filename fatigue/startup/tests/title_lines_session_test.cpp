// fatigue/startup/tests/title_lines_session_test.cpp
//
// A title of fewer than four lines in line mode: an empty quoted text ('') is an
// empty line, as the dialog's field left empty is, and replaces a line given before;
// the journal holds it as a blank text and replays to the same title. Otherwise the
// end of a line still leaves the command waiting: a one-line SET TITLE takes the next
// line's words as its lines 2 to 4.
#include <gtest/gtest.h>

#include "plate_session_fixture.hpp"

namespace {

using model_session::Database;
using model_session::has;

std::vector<std::string> title_of(const std::filesystem::path& model) {
    Database db(model);
    std::vector<std::string> lines;
    for (int k = 1; k <= 4; ++k) {
        const std::string line = db.text_setting("TITLE USER " + std::to_string(k));
        lines.emplace_back(services::trim_white(line));
    }
    return lines;
}

TEST(TitleLinesSession, EmptyQuotedTextsGiveATitleOfFewerLines) {
    const struct {
        const char* commands;
        std::vector<std::string> title;
    } cases[] = {
        {"SET TITLE 'My deck job' '' '' ''\n", {"My deck job", "", "", ""}},
        {"SET TITLE 'A' 'B' 'C' 'D'\nSET TITLE 'One' '' 'Three' ''\n", {"One", "", "Three", ""}},
        {"SET TITLE '' 'Two' '' ''\n", {"", "Two", "", ""}},
        // The end of the line accepts nothing: the next line's words are lines 2 to 4.
        {"SET TITLE 'Short'\nSET COMPANY-NAME Acme\n", {"Short", "SET", "COMPANY-NAME", "Acme"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commands);
        const auto folder = model_session::folder("title_lines");
        const auto s = model_session::run(folder, "TITLES", "NEW", std::string(c.commands) + "FILE EXIT\n");
        ASSERT_EQ(s.exit_status, 0) << s.output;
        EXPECT_FALSE(has(s.output, "No input to")) << s.output;
        EXPECT_EQ(title_of(folder / "TITLES.MOD"), c.title);
        // The journal replays to the same title.
        const auto again = model_session::folder("title_lines_replay");
        const auto replay = model_session::run(again, "TITLES", "NEW", s.journal + "FILE EXIT\n");
        ASSERT_EQ(replay.exit_status, 0) << replay.output << "\n" << s.journal;
        EXPECT_EQ(title_of(again / "TITLES.MOD"), c.title) << s.journal;
    }
}

}  // namespace
