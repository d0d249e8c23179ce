// fatigue/startup/tests/environment_display_session_test.cpp
//
// Sessions of the whole program that DISPLAY S-N curves, S-N curves by society and a
// wave spreading function: on the dummy device of line mode, and with the display
// destination "File" into the plot file of the plot device, several drawings in one
// file. Each display's journal replays to the same journal and the same plot file; a
// reopened model displays what it holds; the shipped menu definition file offers the
// displays of wave spectra, wave statistics and earthquake spectra.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "environment/commands/command_support.hpp"
#include "environment/library/function_table.hpp"
#include "plate_session_fixture.hpp"

namespace {

using model_session::Database;
using model_session::has;

interface::ModelOptions plate() {
    interface::ModelOptions o;
    o.nx = 2;
    o.ny = 2;
    o.directions = 2;
    o.frequencies = 2;
    // Elements, nodes and sets named by text records: the displays do not mind.
    o.texts = true;
    o.named_sets = true;
    return o;
}

const std::filesystem::path& files() {
    static const std::filesystem::path f = model_session::folder("environment_display_files");
    return f;
}

std::size_t commands(const std::string& journal, std::string_view start) {
    std::istringstream in(journal);
    std::size_t n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.rfind(start, 0) == 0) ++n;
    return n;
}

// The commands of a journal (its lines that are not comments).
std::vector<std::string> command_lines(const std::string& journal) {
    std::istringstream in(journal);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '%') out.push_back(line);
    return out;
}

std::string file_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The pen commands of a neutral plot file (triples x, y, code across its records of
// 200 reals framed by their length), up to the first end of plot.
std::vector<float> codes_of(const std::string& bytes) {
    std::vector<float> words;
    for (std::size_t at = 0; at + 808 <= bytes.size(); at += 808) {
        std::uint32_t head = 0;
        std::memcpy(&head, bytes.data() + at, 4);
        if (head != 800) break;
        for (std::size_t k = 0; k < 200; ++k) {
            float v = 0;
            std::memcpy(&v, bytes.data() + at + 4 + 4 * k, 4);
            words.push_back(v);
        }
    }
    std::vector<float> codes;
    for (std::size_t k = 0; k + 2 < words.size(); k += 3) {
        codes.push_back(words[k + 2]);
        if (words[k + 2] == 999.0f) break;
    }
    return codes;
}

constexpr char kDisplays[] =
    "SET PLOT OFF './' 'ENVPLOT' BREXO-NEUTRAL A4\n"
    "SET DISPLAY ON DUMMY FILE 60 120 40 100\n"
    "CREATE SN-CURVE MYSTOCH STOCHASTIC 'Stochastic curve' 3 12.6 0.2 7 DEFAULT-TAIL ALIGNED-WITH-SECOND\n"
    "CREATE WAVE-SPREADING-FUNCTION COS2 'Cosine squared' COSINE-POWER 2\n"
    "DISPLAY SN-CURVE ( ONLY ZRVC-I ZRVC-II )\n"
    "DISPLAY SN-CURVE ( ONLY MYSTOCH )\n"
    "DISPLAY SN-CURVE-LIBRARY ZRV OLDER ( ONLY ZRVC-III )\n"
    "DISPLAY WAVE-SPREADING-FUNCTION COS2 30\n";

class EnvironmentDisplaySession : public model_session::PlateSession {
protected:
    EnvironmentDisplaySession() : PlateSession(files(), model_session::kOpenAndTransfer) {}
    static void SetUpTestSuite() { model_session::write_results_file(files(), "plate", plate()); }
};

TEST_F(EnvironmentDisplaySession, DisplaysDrawIntoOnePlotFileAndTheJournalReplays) {
    const auto first = run(kDisplays);
    SCOPED_TRACE(first.output);
    ASSERT_EQ(first.exit_status, 0);
    EXPECT_EQ(model_session::lines_with(first.output, "Opened plot file:"),
              std::vector<std::string>{"Opened plot file: ./ENVPLOT.PLO"});
    EXPECT_EQ(model_session::lines_with(first.output, "Closed plot file:"),
              std::vector<std::string>{"Closed plot file: ./ENVPLOT.PLO"});
    EXPECT_EQ(commands(first.journal, "DISPLAY SN-CURVE ("), 2u);
    EXPECT_EQ(commands(first.journal, "DISPLAY SN-CURVE-LIBRARY ZRV OLDER"), 1u);
    EXPECT_EQ(commands(first.journal, "DISPLAY WAVE-SPREADING-FUNCTION COS2"), 1u);
    {
        Database db(folder_ / "PLATE.MOD");
        EXPECT_EQ(db.text_setting("DISPLAY ORIGIN"), "OKLAV");
        EXPECT_EQ(db.text_setting("DISPLAY ACTION"), "Dis+WSF+Acc");
        EXPECT_EQ(db.text_setting("DISPLAY ID Name"), "COS2");
    }
    // Four drawings in one stream: a new frame between each two.
    const std::string plot = file_bytes(folder_ / "ENVPLOT.PLO");
    const std::vector<float> codes = codes_of(plot);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.back(), 999.0f);
    EXPECT_GE(std::count(codes.begin(), codes.end(), 16.0f), 3);
    EXPECT_GT(std::count(codes.begin(), codes.end(), 2.0f), 1000);

    const auto again = model_session::folder("environment_display_replay");
    copy_to(again);
    const auto replay = model_session::run(again, "PLATE", "NEW", first.journal + "FILE EXIT\n");
    SCOPED_TRACE(replay.output);
    EXPECT_EQ(replay.exit_status, 0);
    EXPECT_EQ(command_lines(replay.journal), command_lines(first.journal));
    EXPECT_EQ(file_bytes(again / "ENVPLOT.PLO"), plot);
}

TEST_F(EnvironmentDisplaySession, LineModeDrawsOnTheDummyDevice) {
    const lmtest::BatchInput batch;  // the refused display ends the run
    const auto s = run("DISPLAY SN-CURVE ( ONLY ZRVC-I )\nDISPLAY SN-CURVE ( ONLY NOSUCH )\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 1);  // the second names no curve
    EXPECT_EQ(commands(s.journal, "DISPLAY SN-CURVE"), 1u);
    EXPECT_FALSE(has(s.output, "Opened plot file"));
    EXPECT_FALSE(has(s.output, "ZELG ERROR"));
}

TEST_F(EnvironmentDisplaySession, ReopenedModelDisplaysWhatItHolds) {
    const auto made =
        run("CREATE SN-CURVE MYSTOCH STOCHASTIC 'Stochastic curve' 3 12.6 0.2 7 DEFAULT-TAIL ALIGNED-WITH-SECOND\n"
            "CREATE WAVE-SPREADING-FUNCTION COS4 'Cosine fourth' COSINE-POWER 4\n");
    ASSERT_EQ(made.exit_status, 0) << made.output;
    const auto reopened = model_session::run(folder_, "PLATE", "OLD",
                                             "SET PLOT OFF './' 'REOPEN' BREXO-NEUTRAL A4\n"
                                             "SET DISPLAY ON DUMMY FILE 60 120 40 100\n"
                                             "DISPLAY SN-CURVE ( ONLY MYSTOCH )\n"
                                             "DISPLAY WAVE-SPREADING-FUNCTION COS4 15\n"
                                             "FILE EXIT\n");
    SCOPED_TRACE(reopened.output);
    EXPECT_EQ(reopened.exit_status, 0);
    EXPECT_TRUE(has(reopened.output, "Opened plot file: ./REOPEN.PLO"));
    EXPECT_EQ(commands(reopened.journal, "DISPLAY "), 2u);
    const std::vector<float> codes = codes_of(file_bytes(folder_ / "REOPEN.PLO"));
    EXPECT_GE(std::count(codes.begin(), codes.end(), 16.0f), 1);
}

TEST_F(EnvironmentDisplaySession, MenuFileOffersTheSpectraAndWaveStatistics) {
    const auto made = run("FILE EXIT\n");
    ASSERT_EQ(made.exit_status, 0) << made.output;
    {
        // A wave spectrum and an earthquake spectrum in the model, as the
        // response-statistics part and the earthquake commands leave them.
        Database db(folder_ / "PLATE.MOD");
        for (auto [name, type] : {std::pair{"WSP1", "WAV-SPC-JONSWAP"}, std::pair{"EQS1", "EQU-SPC-ACC"}}) {
            envcmd::FunctionData f;
            f.name = envcmd::padded(name, 8);
            f.type = type;
            f.parameters = {4, 3.0f, 7.0f};
            f.set_text(0, "Spectrum");
            ASSERT_TRUE(envcmd::put_function(f));
            const std::vector<float> x = {0.2f, 0.5f, 1.0f, 2.0f}, y = {0.1f, 2.0f, 1.0f, 0.2f};
            std::int32_t ierr = 0;
            QVFUNV(f.name, 4, x, y, ierr);
            ASSERT_EQ(ierr, 0);
        }
    }
    const std::string input =
        "DISPLAY WAVE-SPECTRUM ( ONLY WSP1 )\n"
        "DISPLAY EARTHQUAKE-SPECTRUM ( ONLY EQS1 )\n"
        "DISPLAY WAVE-STATISTICS ( ONLY ZRV-NA )\n"
        "FILE EXIT\n";
    // The shipped file beside the model, named as a user names it.
    std::filesystem::copy_file(TARVIK_MENU_FILE, folder_ / "tarvik.mnu", std::filesystem::copy_options::overwrite_existing);
    const std::vector<std::string> menu = {"/MENUFILE=tarvik.mnu"};
    const auto s = model_session::run(folder_, "PLATE", "OLD", input, {}, menu);
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_EQ(commands(s.journal, "DISPLAY "), 3u);
    EXPECT_TRUE(has(s.output, "Sorry, display of wave statistics not programmed"));
    // The journalled displays replay through the menu file.
    std::string displays;
    for (const std::string& line : command_lines(s.journal))
        if (line.rfind("DISPLAY ", 0) == 0) displays += line + "\n";
    const auto replay = model_session::run(folder_, "PLATE", "OLD", displays + "FILE EXIT\n", {}, menu);
    EXPECT_EQ(replay.exit_status, 0) << replay.output;
    EXPECT_EQ(commands(replay.journal, "DISPLAY "), 6u);  // the journal of an old model goes on
    // The built-in menus do not offer them: a command file ends at the word.
    const lmtest::BatchInput batch;
    const auto builtin = model_session::run(folder_, "PLATE", "OLD", "DISPLAY WAVE-SPECTRUM ( ONLY WSP1 )\n");
    EXPECT_NE(builtin.exit_status, 0);
}

}  // namespace

namespace {

TEST_F(EnvironmentDisplaySession, DisplayIntoACgmFile) {
    const auto s = run(
        "SET PLOT OFF './' 'ENVCGM' CGM-BINARY A4\n"
        "SET DISPLAY ON DUMMY FILE 60 120 40 100\n"
        "DISPLAY SN-CURVE ( ONLY ZRVC-I ZRVC-II )\n"
        "CREATE WAVE-SPREADING-FUNCTION COS2 'Cosine squared' COSINE-POWER 2\n"
        "DISPLAY WAVE-SPREADING-FUNCTION COS2 30\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_TRUE(has(s.output, "Opened plot file: ./ENVCGM.CGM"));
    EXPECT_TRUE(has(s.output, "Closed plot file: ./ENVCGM.CGM"));
    const std::string cgm = file_bytes(folder_ / "ENVCGM.CGM");
    // A binary metafile named after its creator, ended by END METAFILE (class 0,
    // element 2), with the two drawings in between.
    ASSERT_GE(cgm.size(), 1000u);
    EXPECT_NE(cgm.substr(0, 64).find("CGM"), std::string::npos);
    EXPECT_EQ(cgm.substr(cgm.size() - 2), std::string("\x00\x40", 2));
}

}  // namespace

namespace {

// The rows of a print file from its first page heading on, without the headings'
// date lines: what two runs of the same numbers must print alike.
std::vector<std::string> print_rows(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    bool started = false;
    for (std::string l; std::getline(in, l);) {
        if (!started && l.find("PAGE:") == std::string::npos) continue;
        started = true;
        l.erase(l.find_last_not_of(' ') + 1);
        out.push_back(l);
    }
    return out;
}

// Displays drawn into the plot file between the settings of a fatigue run and the run
// itself, with the print file open beside the plot file, leave the run's results as
// a session without displays prints them; a display after the run still draws.
TEST_F(EnvironmentDisplaySession, DisplaysBesideAFatigueRunLeaveItsResults) {
    const std::string settings = std::string(model_session::kTwoDirectionWaves) +
                                 "SELECT ELEMENTS INCLUDE ALL\n"
                                 "SET PRINT FILE 60 24 './' 'RESULTS' PORTRAIT\n";
    const std::string displays =
        "SET PLOT OFF './' 'BESIDE' BREXO-NEUTRAL A4\n"
        "SET DISPLAY ON DUMMY FILE 60 120 40 100\n"
        "DISPLAY SN-CURVE ( ONLY ZRVC-I ZRVC-II )\n"
        "CREATE WAVE-SPREADING-FUNCTION COS2 'Cosine squared' COSINE-POWER 2\n"
        "DISPLAY WAVE-SPREADING-FUNCTION COS2 30\n";
    const std::string run_and_print =
        "RUN FATIGUE-CHECK R1 'first run' ELEMENT-FATIGUE-CHECK YES ALL\n"
        "PRINT FATIGUE-CHECK-RESULTS R1 ELEMENT WORST-USAGE-FACTOR FULL ABOVE 0.0 0.5 0.5 0.8\n";
    const auto with = run(settings + displays + run_and_print + "DISPLAY SN-CURVE ( ONLY ZRVC-III )\n");
    SCOPED_TRACE(with.output);
    ASSERT_EQ(with.exit_status, 0);
    EXPECT_EQ(model_session::lines_with(with.output, "Closed plot file:"),
              std::vector<std::string>{"Closed plot file: ./BESIDE.PLO"});
    const std::vector<float> codes = codes_of(file_bytes(folder_ / "BESIDE.PLO"));
    EXPECT_GE(std::count(codes.begin(), codes.end(), 16.0f), 2);  // three drawings

    const auto plain_folder = model_session::folder("environment_display_no_displays");
    copy_to(plain_folder);
    const auto plain = model_session::run(plain_folder, "PLATE", "NEW",
                                          opening_ + settings + run_and_print + "FILE EXIT\n");
    SCOPED_TRACE(plain.output);
    ASSERT_EQ(plain.exit_status, 0);
    const std::vector<std::string> rows = print_rows(plain_folder / "RESULTS.LIS");
    ASSERT_GT(rows.size(), 10u);
    EXPECT_EQ(print_rows(folder_ / "RESULTS.LIS"), rows);
}

}  // namespace
