// fatigue/startup/tests/hidden_display_session_test.cpp
//
// Sessions of the whole program that display the model as a hidden surface on a plate
// whose elements and nodes are named by text records: the display and its PLOT into
// a PostScript file (grey faces), a wire frame after it that is a wire frame again,
// the journal that replays to the same commands and the same plot file, and the
// model reopened, which displays its hidden surface too.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "plate_session_fixture.hpp"

namespace {

using model_session::has;

interface::ModelOptions plate() {
    interface::ModelOptions o;
    o.nx = 2;
    o.ny = 2;
    o.directions = 2;
    o.frequencies = 2;
    o.texts = true;
    return o;
}

const std::filesystem::path& files() {
    static const std::filesystem::path f = model_session::folder("hidden_display_files");
    return f;
}

// The journal's lines that give display, view and plot commands.
std::vector<std::string> display_commands(const std::string& journal) {
    std::vector<std::string> out;
    std::istringstream in(journal);
    for (std::string line; std::getline(in, line);)
        for (const char* start : {"DISPLAY ", "VIEW ", "PLOT"})
            if (line.rfind(start, 0) == 0) out.push_back(line);
    return out;
}

constexpr char kHidden[] =
    "SET PLOT OFF './' 'HIDDEN' POSTSCRIPT A4\n"
    "DISPLAY PRESENTATION HIDDEN 1.0\n"
    "DISPLAY LABEL ON OFF ON\n"
    "DISPLAY SUPERELEMENT\n"
    "VIEW ROTATE UP 30\n"
    "PLOT\n"
    "DISPLAY PRESENTATION WIREFRAME 1.0\n"
    "DISPLAY SUPERELEMENT\n";

class HiddenDisplaySession : public model_session::PlateSession {
protected:
    HiddenDisplaySession() : PlateSession(files(), model_session::kOpenAndTransfer) {}
    static void SetUpTestSuite() { model_session::write_results_file(files(), "plate", plate()); }
};

TEST_F(HiddenDisplaySession, HiddenSurfaceIsPlottedAndTheJournalReplays) {
    const auto first = run(kHidden);
    SCOPED_TRACE(first.output);
    ASSERT_EQ(first.exit_status, 0);
    // The display, its turn and its plot build a hidden display; the wire frame after
    // them does not. Four elements: a fill, an outline and the element's name each,
    // and the names of its four nodes.
    const std::vector<std::string> built = model_session::lines_with(first.output, "Hidden display created using");
    ASSERT_EQ(built.size(), 3u);
    for (const std::string& line : built) EXPECT_EQ(line, "Hidden display created using     28 polygons");
    EXPECT_FALSE(has(first.output, "not available"));
    const std::vector<std::string> plot = model_session::masked_lines(folder_ / "HIDDEN.PS");
    EXPECT_NE(std::find(plot.begin(), plot.end(), "%%Trailer"), plot.end());

    const auto again = model_session::folder("hidden_display_replay");
    copy_to(again);
    const auto replay = model_session::run(again, "PLATE", "NEW", first.journal + "FILE EXIT\n");
    SCOPED_TRACE(replay.output);
    EXPECT_EQ(replay.exit_status, 0);
    EXPECT_EQ(display_commands(replay.journal), display_commands(first.journal));
    EXPECT_EQ(display_commands(first.journal).size(), 7u);
    // The same drawing, but for the date and time on the page.
    EXPECT_EQ(std::filesystem::file_size(again / "HIDDEN.PS"), std::filesystem::file_size(folder_ / "HIDDEN.PS"));
}

TEST_F(HiddenDisplaySession, AReopenedModelDisplaysItsHiddenSurface) {
    const auto made = run("");
    ASSERT_EQ(made.exit_status, 0) << made.output;
    const auto reopened = model_session::run(folder_, "PLATE", "OLD",
                                             "DISPLAY PRESENTATION HIDDEN 1.0\n"
                                             "DISPLAY SUPERELEMENT\n"
                                             "FILE EXIT\n");
    SCOPED_TRACE(reopened.output);
    EXPECT_EQ(reopened.exit_status, 0);
    EXPECT_FALSE(model_session::lines_with(reopened.output, "Hidden display created using").empty());
    EXPECT_FALSE(has(reopened.output, "not available"));
}

}  // namespace
