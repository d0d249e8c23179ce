// fatigue/startup/tests/response_dump_print_session_test.cpp
//
// The dump print of one response spectrum (RESPONSE PRINT RESPONSE-SPECTRA
// DUMP-SPECTRUM) in a line-mode session with the shipped menu file, read from the
// print file as a user reads it: its title, and the column headings of its
// frequency-ordinate pairs above the first row and on each later page of rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "interface/hydro_generator.hpp"
#include "model_session_support.hpp"

namespace {

using model_session::has;

TEST(ResponseDumpPrint, TheDumpOfAResponseSpectrumHasColumnHeadingsOnEveryPage) {
    const auto folder = model_session::folder("response_dump_print");
    ASSERT_EQ(interface::write_hydro_bxf(interface::HydroOptions{}, (folder / "vessel.BXF").string()), 0);
    std::filesystem::copy_file(TARVIK_MENU_FILE, folder / "tarvik.mnu",
                               std::filesystem::copy_options::overwrite_existing);
    const auto s = model_session::run(
        folder, "DMP", "NEW",
        "RESPONSE FILE READ './' 'vessel' BXF-FORMATTED\n"
        "RESPONSE CREATE WAVE-SPECTRUM 'PM1' 'Pierson Moskowitz' PIERSON-MOSKOWITZ SINGLE 4.0 8.0\n"
        "RESPONSE CREATE RESPONSE-SPECTRUM ('HEAVE') (0) ('PM1') NONE\n"
        "SET PRINT FILE 60 24 './' 'dump' LANDSCAPE\n"
        "RESPONSE PRINT RESPONSE-SPECTRA DUMP-SPECTRUM 1\n"
        "FILE EXIT\n",
        {}, {"/MENUFILE=tarvik.mnu"});
    ASSERT_EQ(s.exit_status, 0) << s.output;
    const std::string print = lmtest::read_file(folder / "dump.LIS");
    ASSERT_TRUE(has(print, "Print of auto response spectrum: 1")) << print;
    // Every row of pairs (201 of them, over several pages) comes after a heading
    // "Freq Ordinate" and its rule on its own page.
    std::istringstream in(print);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    std::size_t rows = 0, headings = 0;
    bool headed = false;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string& l = lines[k];
        if (l.find('\f') != std::string::npos) headed = false;
        if (l == "    Freq     Ordinate") {
            ++headings;
            ASSERT_LT(k + 1, lines.size());
            EXPECT_EQ(lines[k + 1], " " + std::string(21, '-'));
            headed = true;
        } else if (l.size() == 22 && l.find("E") == 7 && l.rfind("E") == 18) {
            ++rows;
            EXPECT_TRUE(headed) << "row " << rows << ": " << l;
        }
    }
    EXPECT_EQ(rows, 201u);
    EXPECT_GT(headings, 1u);
}

}  // namespace
