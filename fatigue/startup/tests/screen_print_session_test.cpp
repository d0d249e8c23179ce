// fatigue/startup/tests/screen_print_session_test.cpp
//
// Prints to the screen destination in line mode, which has no print window: the
// screen is standard output. The main job without its print-file line (a new model
// prints to the screen) shows every line of its element results table and of PRINT
// RUN there, in the order the print file holds them, page after page with the
// table's heading; the same job printed to a print file of the screen's width is the
// reference.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "plate_session_fixture.hpp"

namespace {

using model_session::has;

using model_session::example_plate;

std::string read(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string line = text.substr(at, end - at);
        // A page change is a form feed of its own line.
        std::erase(line, '\f');
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
        out.push_back(line);
        at = end + 1;
    }
    return out;
}

// The lines of the print file from the line holding FIRST to the one holding LAST,
// without their carriage-control column, the page headings (from a "PAGE:" line to
// its "SUB PAGE:" line), the repeated table heading and blank lines: the lines a
// screen shows once each.
std::vector<std::string> file_rows(const std::vector<std::string>& file, const std::string& first,
                                   const std::string& last, const std::vector<std::string>& heading) {
    std::vector<std::string> rows;
    std::size_t k = 0;
    while (k < file.size() && !has(file[k], first)) ++k;
    bool page_heading = false;
    for (; k < file.size(); ++k) {
        const std::string& l = file[k];
        if (has(l, "PAGE:") && !has(l, "SUB PAGE:")) {
            page_heading = true;
            continue;
        }
        if (page_heading) {
            page_heading = !has(l, "SUB PAGE:");
            continue;
        }
        const std::string row = !l.empty() && l.front() == ' ' ? l.substr(1) : l;
        if (!row.empty() && std::find(heading.begin(), heading.end(), row) == heading.end()) rows.push_back(row);
        if (has(l, last)) break;
    }
    return rows;
}

// How many of the rows appear in the output, in their order.
std::size_t rows_in_order(const std::vector<std::string>& rows, const std::vector<std::string>& output) {
    std::size_t found = 0;
    for (const auto& o : output)
        if (found < rows.size() && o == rows[found]) ++found;
    return found;
}

TEST(ScreenPrintSession, MainJobWithoutItsPrintFileLineShowsEveryLineOfItsTablesOnTheScreen) {
    const std::string job = read(std::filesystem::path(TARVIK_SOURCE_DIR) / "examples/plate-fatigue/fatigue.cmd");
    const std::regex print_file_line("SET PRINT FILE[^\n]*\n");
    ASSERT_TRUE(std::regex_search(job, print_file_line));

    const auto screen_folder = model_session::folder("screen_print_job");
    model_session::write_results_file(screen_folder, "example", example_plate());
    const auto screen = model_session::run(screen_folder, "example", "NEW", std::regex_replace(job, print_file_line, ""));
    SCOPED_TRACE(screen.output);
    ASSERT_EQ(screen.exit_status, 0);
    EXPECT_TRUE(has(screen.output, "Element fatigue results printed for run PLATE"));
    EXPECT_FALSE(std::filesystem::exists(screen_folder / "example.LIS")) << "nothing goes to a print file";

    // The reference: the same job printed to a file as wide as the screen.
    const auto file_folder = model_session::folder("screen_print_file");
    model_session::write_results_file(file_folder, "example", example_plate());
    const auto printed = model_session::run(
        file_folder, "example", "NEW",
        std::regex_replace(job, print_file_line, "SET PRINT FILE 60 24 './' 'example' PORTRAIT\n"));
    ASSERT_EQ(printed.exit_status, 0) << printed.output;
    const std::vector<std::string> file = lines_of(read(file_folder / "example.LIS"));

    const std::vector<std::string> output = lines_of(screen.output);
    const std::vector<std::string> heading = {
        "Element Stat  UsageFact ChkPnt  ChkPlc  AccFatLif  StrsCycle  SNCurve",
        "                        atSide  ElType  X-coord.   Y-coord.      Z-coord.",
        "                                        AxialScf   BendScf       ShearScf",
        "------------------------------------------------------------------------------"};
    // The table's heading begins each screen page: 36 elements of three lines on pages
    // of 24 lines need more than one.
    EXPECT_GE(model_session::lines_with(screen.output, heading.front()).size(), 2u);
    for (const auto& h : heading) EXPECT_NE(std::find(output.begin(), output.end(), h), output.end()) << h;

    const struct {
        const char* what;
        std::string first, last;
        std::size_t at_least;
    } tables[] = {
        {"element results", "Element Stat", "Number of elements failed  :", 36 * 3 + 2},
        {"PRINT RUN", "Current selection of executed Runs", "Number of elements failed ....", 8},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.what);
        const std::vector<std::string> rows = file_rows(file, t.first, t.last, heading);
        ASSERT_GE(rows.size(), t.at_least);
        const std::size_t found = rows_in_order(rows, output);
        EXPECT_EQ(found, rows.size()) << "first line missing: " << (found < rows.size() ? rows[found] : "");
    }
    // Each element's row once.
    for (int element = 5001; element <= 5036; ++element) {
        const std::string row = std::to_string(element) + "    ";
        EXPECT_EQ(std::count_if(output.begin(), output.end(), [&](const std::string& l) { return l.rfind(row, 0) == 0; }),
                  1)
            << element;
    }
}

}  // namespace
