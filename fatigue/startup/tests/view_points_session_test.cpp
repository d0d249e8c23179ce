// fatigue/startup/tests/view_points_session_test.cpp
//
// Sessions of the whole program in line mode that zoom and pan the display with the
// points given as a person picks them in the graphics window: X and Y of each point
// (0 to 1 across the drawing area) on the command's line or asked for on the lines
// after it. The view is looked at in the PostScript plot of the display made after
// it; the journal holds the command with its points and replays to the same plot. A
// point that is not a number, or lies outside 0 to 1, or one not given (".."), is
// refused: the command fails, the plot is the one without it and nothing is
// journalled.
#include <gtest/gtest.h>

#include <sstream>

#include "plate_session_fixture.hpp"

namespace {

using model_session::has;

const std::filesystem::path& files() {
    static const std::filesystem::path f = model_session::folder("view_points_files");
    return f;
}

// The display, the view commands, then the plot of the display into VIEW.PS.
std::string plotted(const std::string& view) {
    return "DISPLAY SUPERELEMENT\n" + view + "SET PLOT ON './' 'VIEW' POSTSCRIPT A4\nPLOT\n";
}

// The journal's lines that begin with VIEW.
std::vector<std::string> view_lines(const std::string& journal) {
    std::vector<std::string> out;
    std::istringstream in(journal);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VIEW", 0) == 0) out.push_back(line);
    return out;
}

class ViewPointsSession : public model_session::PlateSession {
protected:
    ViewPointsSession() : PlateSession(files(), model_session::kOpenAndTransfer) {}
    static void SetUpTestSuite() {
        model_session::write_results_file(files(), "plate", model_session::two_direction_plate(3, 2));
    }

    // A session in a folder of its own; its plot as the lines of the file.
    struct Viewed {
        model_session::Session session;
        std::vector<std::string> plot;
    };
    Viewed view(const std::string& name, const std::string& view) {
        const std::filesystem::path folder = model_session::folder("view_points_" + name);
        copy_to(folder);
        Viewed v;
        v.session = model_session::run(folder, "PLATE", "NEW", opening_ + plotted(view) + "FILE EXIT\n");
        v.plot = model_session::masked_lines(folder / "VIEW.PS");
        for (std::string& line : v.plot)
            if (line.rfind("%%CreationDate", 0) == 0) line = "%%CreationDate";
        return v;
    }
};

TEST_F(ViewPointsSession, ZoomAndPanTakeTheirPointsFromTheLineOrAskedFor) {
    const Viewed unchanged = view("unchanged", "");
    ASSERT_EQ(unchanged.session.exit_status, 0) << unchanged.session.output;
    ASSERT_FALSE(unchanged.plot.empty());
    struct Case {
        const char* name;
        const char* command;  // its words; the points follow as each case gives them
        const char* points;
    };
    const Case cases[] = {
        {"zoom_in", "VIEW ZOOM IN", "0.25 0.30 0.70 0.75"},
        {"zoom_out", "VIEW ZOOM OUT", "0.20 0.25 0.80 0.70"},
        {"pan", "VIEW PAN", "0.40 0.45 0.55 0.35"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string points = c.points;
        const std::string first = points.substr(0, 9), second = points.substr(10);
        const std::string on_the_line = std::string(c.command) + " " + points + "\n";
        const Viewed typed = view(std::string(c.name) + "_typed", on_the_line);
        SCOPED_TRACE(typed.session.output);
        ASSERT_EQ(typed.session.exit_status, 0);
        EXPECT_TRUE(has(typed.session.output, "Mark point 2 of 2 within graphics display."));
        EXPECT_FALSE(has(typed.session.output, "cancelled"));
        EXPECT_NE(typed.plot, unchanged.plot);
        // The journal line is the command as typed.
        EXPECT_EQ(view_lines(typed.session.journal), std::vector<std::string>{std::string(c.command) + " " + points});
        // Asked for: both points on the next lines, or the first on the line and the
        // rest after it, one number on a line of its own.
        const std::string asked[] = {
            std::string(c.command) + "\n" + first + "\n" + second + "\n",
            std::string(c.command) + " " + first.substr(0, 4) + "\n" + first.substr(5) + " " + second.substr(0, 4) +
                "\n" + second.substr(5) + "\n",
        };
        for (std::size_t k = 0; k < std::size(asked); ++k) {
            const Viewed prompted = view(std::string(c.name) + "_asked" + std::to_string(k), asked[k]);
            SCOPED_TRACE(prompted.session.output);
            EXPECT_EQ(prompted.session.exit_status, 0);
            EXPECT_EQ(prompted.plot, typed.plot);
            EXPECT_EQ(view_lines(prompted.session.journal), view_lines(typed.session.journal));
        }
    }
}

TEST_F(ViewPointsSession, PointsThatAreNoneOrOutOfRangeAreRefusedAndChangeNothing) {
    const Viewed unchanged = view("refused_unchanged", "");
    ASSERT_EQ(unchanged.session.exit_status, 0) << unchanged.session.output;
    struct Case {
        const char* view;
        const char* said;  // "" when the command is only cancelled
    };
    const Case cases[] = {
        {"VIEW ZOOM IN 0.25 WIDE 0.70 0.75\n", "Input: WIDE is not a number"},
        {"VIEW ZOOM IN 0.25 0.30 0.70 1.5\n", "Input: 1.5 is outside 0 to 1"},
        {"VIEW ZOOM OUT 0.25 0.30 -0.1 0.75\n", "Input: -0.1 is outside 0 to 1"},
        {"VIEW PAN 0.40 0.45 'A' 0.35\n", "Input: 'A' is not a number"},
        {"VIEW PAN 0.40 0.45\n..\n", ""},
        {"VIEW ZOOM IN 0.25\n\n", "A picked point has no default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        const Viewed refused = view("refused", c.view);
        SCOPED_TRACE(refused.session.output);
        // The session's input is typed: the session goes on after the refusal.
        EXPECT_EQ(refused.session.exit_status, 0);
        if (*c.said != '\0') {
            EXPECT_TRUE(has(refused.session.output, c.said));
        }
        EXPECT_TRUE(has(refused.session.output, "Command cancelled within pick sequence."));
        EXPECT_EQ(refused.plot, unchanged.plot);
        EXPECT_TRUE(view_lines(refused.session.journal).empty());
    }
}

// Before any display there is nothing to view, to plot or to refresh: each VIEW (its
// points on its line or not) is refused saying that a display is needed, before it
// asks for a point; PLOT and DISPLAY REFRESH are refused as RESPONSE PLOT is ("No
// display has been performed"). None is journalled and no plot file is made. After a
// display the same VIEW and PLOT are done and journalled.
TEST_F(ViewPointsSession, ViewsAndRedrawsBeforeAnyDisplayAreRefusedAndJournalNothing) {
    const char* const refused[] = {
        "VIEW ROTATE LEFT 30",          "VIEW ROTATE TO 0 0 0",
        "VIEW FRAME",                   "VIEW ZOOM IN 0.25 0.30 0.70 0.75",
        "VIEW ZOOM OUT 0.20 0.25 0.80 0.70", "VIEW PAN 0.40 0.45 0.55 0.35",
        "VIEW ZOOM IN",
    };
    std::string before = "SET PLOT ON './' 'VIEW' POSTSCRIPT A4\n";
    for (const char* command : refused) before += std::string(command) + "\n";
    before += "PLOT\nDISPLAY REFRESH\n";
    const std::filesystem::path folder = model_session::folder("view_points_before_display");
    copy_to(folder);
    const auto s = model_session::run(folder, "PLATE", "NEW", opening_ + before + "FILE EXIT\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);  // typed: the session goes on after each refusal
    EXPECT_EQ(model_session::lines_with(s.output, "No display has been performed: VIEW changes the view of a display;")
                  .size(),
              std::size(refused));
    EXPECT_EQ(model_session::lines_with(s.output, "No display has been performed").size(), std::size(refused) + 2);
    for (const char* wrong : {"Programming error", "KTWROT", "Mark point", "Opened plot file"})
        EXPECT_FALSE(has(s.output, wrong)) << wrong;
    EXPECT_TRUE(view_lines(s.journal).empty()) << s.journal;
    std::istringstream journal(s.journal);
    for (std::string line; std::getline(journal, line);)
        EXPECT_TRUE(line.rfind("PLOT", 0) != 0 && line.rfind("DISPLAY REFRESH", 0) != 0) << line;
    EXPECT_FALSE(std::filesystem::exists(folder / "VIEW.PS"));

    const Viewed after = view("after_display", "VIEW ROTATE LEFT 30\n");
    EXPECT_EQ(after.session.exit_status, 0) << after.session.output;
    EXPECT_EQ(view_lines(after.session.journal), std::vector<std::string>{"VIEW ROTATE LEFT 30"});
    EXPECT_FALSE(after.plot.empty());
}

TEST_F(ViewPointsSession, AJournalWithPointsReplaysToTheSamePlot) {
    const std::string views = "VIEW ZOOM IN 0.25 0.30 0.70 0.75\nVIEW PAN\n0.40 0.45\n0.55 0.35\nVIEW ROTATE UP 20\n";
    const Viewed first = view("journalled", views);
    SCOPED_TRACE(first.session.output);
    ASSERT_EQ(first.session.exit_status, 0);
    const std::vector<std::string> expected = {"VIEW ZOOM IN 0.25 0.30 0.70 0.75", "VIEW PAN 0.40 0.45 0.55 0.35",
                                               "VIEW ROTATE UP 20"};
    EXPECT_EQ(view_lines(first.session.journal), expected);

    const std::filesystem::path again = model_session::folder("view_points_replayed");
    copy_to(again);
    const model_session::Session replay = model_session::run(again, "PLATE", "NEW", first.session.journal + "FILE EXIT\n");
    SCOPED_TRACE(replay.output);
    EXPECT_EQ(replay.exit_status, 0);
    EXPECT_EQ(view_lines(replay.journal), expected);
    std::vector<std::string> plot = model_session::masked_lines(again / "VIEW.PS");
    for (std::string& line : plot)
        if (line.rfind("%%CreationDate", 0) == 0) line = "%%CreationDate";
    EXPECT_EQ(plot, first.plot);
}

}  // namespace
