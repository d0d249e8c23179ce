// fatigue/startup/tests/print_results_session_test.cpp
//
// A session from a new model to the printed results: FILE OPEN and FILE TRANSFER of a
// generated plate, wave statistics, SELECT ELEMENTS, RUN FATIGUE-CHECK and PRINT
// FATIGUE-CHECK-RESULTS and PRINT RUN to a print file, which is compared line by line
// with its expected file (the banner page and the date line masked).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "bxf_cards.hpp"
#include "interface/hydro_generator.hpp"
#include "plate_session_fixture.hpp"
#include "platform/sys/system.hpp"

namespace {

interface::ModelOptions plate() {
    interface::ModelOptions o;
    o.nx = 2;
    o.ny = 2;
    o.directions = 2;
    o.frequencies = 8;
    return o;
}

const std::string kSession =
    std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves +
    "SELECT ELEMENTS INCLUDE ALL\n"
    "RUN FATIGUE-CHECK R1 'first run' ELEMENT-FATIGUE-CHECK YES ALL\n"
    "SET PRINT FILE 60 24 './' 'RESULTS' LANDSCAPE\n"
    "PRINT FATIGUE-CHECK-RESULTS R1 ELEMENT WORST-USAGE-FACTOR FULL ABOVE 0.0 0.5 0.5 0.8\n"
    "PRINT RUN\n"
    "FILE EXIT\n";

// The records of the print file from its first page on, the date line masked.
std::vector<std::string> pages(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    bool started = false;
    for (std::string l; std::getline(in, l);) {
        if (!started && l.find(" DATE: ") == std::string::npos) continue;
        started = true;
        if (l.find(" DATE: ") != std::string::npos) l = l.substr(0, 1) + "DATE LINE" + l.substr(l.find("PAGE:") - 1);
        l.erase(l.find_last_not_of(' ') + 1);
        out.push_back(l);
    }
    return out;
}

TEST(PrintResultsSession, ElementRunPrintedToTheFileAsExpected) {
    const auto folder = model_session::folder("print_results_session");
    model_session::write_results_file(folder, "plate", plate());
    const auto s = model_session::run(folder, "PLATE", "NEW", kSession);
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    const auto got = pages(folder / "RESULTS.LIS");
    ASSERT_FALSE(got.empty()) << (folder / "RESULTS.LIS") << " " << std::filesystem::exists(folder / "RESULTS.LIS");
    const std::filesystem::path expected_file =
        std::filesystem::path(TARVIK_SOURCE_DIR) / "fatigue/startup/tests/data/print_results_session.lis";
    std::vector<std::string> expected;
    {
        std::ifstream in(expected_file);
        for (std::string l; std::getline(in, l);) expected.push_back(l);
    }
    if (std::getenv("TARVIK_SHOW_PRINT"))
        for (const auto& l : got) std::printf("%s\n", l.c_str());
    ASSERT_FALSE(expected.empty()) << expected_file;
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "line " << i + 1;

    // The journal's commands on a fresh model print the same file.
    EXPECT_NE(s.journal.find("PRINT FATIGUE-CHECK-RESULTS"), std::string::npos) << s.journal;
    EXPECT_NE(s.journal.find("PRINT RUN"), std::string::npos) << s.journal;
    std::string commands;
    std::istringstream in(s.journal);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '%') commands += line + "\n";
    const auto replay = model_session::folder("print_results_replay");
    std::filesystem::copy_file(folder / "plate.BXN", replay / "plate.BXN",
                               std::filesystem::copy_options::overwrite_existing);
    const auto r = model_session::run(replay, "PLATE", "NEW", commands + "FILE EXIT\n");
    ASSERT_EQ(r.exit_status, 0) << r.output;
    EXPECT_EQ(pages(replay / "RESULTS.LIS"), got);
}

// A plate of 5 x 4 elements whose elements all carry the stresses of the first one:
// every element has the same usage factor. The run and a print in one session, then
// a print in each of two more sessions on the model: the three prints are the same,
// the elements in the reverse of the order they were checked (and stored) in. The
// sort of the key tree that each session makes must not move equal usage factors.
TEST(PrintResultsSession, EqualUsageFactorsPrintInOneOrderInEverySession) {
    const auto folder = model_session::folder("equal_usage_sessions");
    model_session::write_results_file(folder, "plate", model_session::plate_options(5, 4, 2, 4),
                                      [](const std::filesystem::path& bxf) {
                                          std::map<double, std::vector<double>> first;  // by result case
                                          bxf_cards::change(bxf, "RVSTRESS", [&](std::vector<double>& w) {
                                              if (w.size() < 6 || w[0] < 0) return;  // the pointer card
                                              const auto at = first.try_emplace(w[1], w).first;
                                              std::copy(at->second.begin() + 5, at->second.end(), w.begin() + 5);
                                          });
                                      });
    const auto print = [&](const std::string& name) {
        return "SET PRINT FILE 60 24 './' '" + name +
               "' LANDSCAPE\n"
               "PRINT FATIGUE-CHECK-RESULTS R1 ELEMENT WORST-USAGE-FACTOR FULL ABOVE 0 : : :\n";
    };
    const auto first = model_session::run(folder, "PLATE", "NEW",
                                          std::string(model_session::kOpenAndTransfer) +
                                              model_session::kTwoDirectionWaves + "SELECT ELEMENTS INCLUDE ALL\n"
                                              "RUN FATIGUE-CHECK R1 'equal' ELEMENT-FATIGUE-CHECK YES ALL\n" +
                                              print("P1") + "FILE EXIT\n");
    ASSERT_EQ(first.exit_status, 0) << first.output;
    for (const char* name : {"P2", "P3"}) {
        const auto s = model_session::run(folder, "PLATE", "OLD", print(name) + "FILE EXIT\n");
        ASSERT_EQ(s.exit_status, 0) << s.output;
    }
    const auto p1 = pages(folder / "P1.LIS");
    std::vector<std::string> elements;
    std::set<std::string> usage;
    for (const std::string& l : p1)
        if (l.size() > 30 && l.rfind(" 50", 0) == 0) {
            elements.push_back(l.substr(1, 4));
            usage.insert(l.substr(15, 10));
        }
    std::vector<std::string> expected;
    for (int e = 5020; e >= 5001; --e) expected.push_back(std::to_string(e));
    EXPECT_EQ(elements, expected);
    EXPECT_EQ(usage.size(), 1u) << "the usage factors are not all equal";
    EXPECT_EQ(pages(folder / "P2.LIS"), p1);
    EXPECT_EQ(pages(folder / "P3.LIS"), p1);
}

// A print file that cannot be made: SET PRINT FILE refuses a folder that does not
// exist, and a print whose folder went away after the SET (the results, the runs, an
// overview, the environment's prints) names the file, prints nothing and fails; none
// of them is journalled and the batch run ends with status 1.
TEST(PrintResultsSession, APrintFileThatCannotBeMadeIsNamedAndFailsItsCommand) {
    const auto folder = model_session::folder("print_file_cannot_be_made");
    model_session::write_results_file(folder, "plate", plate());
    std::filesystem::create_directories(folder / "sub");
    // "!gone" removes the folder of the print file between two commands.
    const auto gone = [folder] {
        platform::set_command_runner([folder](std::string_view text, bool) {
            if (text == "gone") std::filesystem::remove_all(folder / "sub");
            return platform::CommandResult{};
        });
    };
    lmtest::terminal_session() = false;
    const auto s = model_session::run(folder, "PLATE", "NEW",
                                      std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves +
                                          "SELECT ELEMENTS INCLUDE ALL\n"
                                          "RUN FATIGUE-CHECK R1 'first run' ELEMENT-FATIGUE-CHECK YES ALL\n"
                                          "SET PRINT FILE 60 24 './no-such-dir/' 'RESULTS' LANDSCAPE\n"
                                          "SET PRINT FILE 60 24 './sub/' 'RESULTS' LANDSCAPE\n"
                                          "!gone\n"
                                          "PRINT RUN\n"
                                          "PRINT FATIGUE-CHECK-RESULTS R1 ELEMENT WORST-USAGE-FACTOR FULL ABOVE 0.0 "
                                          "0.5 0.5 0.8\n"
                                          "PRINT RUN-OVERVIEW RUNS\n"
                                          "PRINT WAVE-STATISTICS ZRV-NA\n"
                                          "PRINT SN-CURVE ZRVC-I\n"
                                          "FILE EXIT\n",
                                      gone);
    lmtest::terminal_session() = true;
    platform::set_command_runner({});
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 1);
    EXPECT_EQ(model_session::lines_with(s.output, "The print file ./no-such-dir/RESULTS.LIS cannot be created:").size(),
              1u);
    EXPECT_TRUE(model_session::has(s.output, "the folder ./no-such-dir does not exist."));
    EXPECT_EQ(model_session::lines_with(s.output, "The print file ./sub/RESULTS.LIS cannot be created:").size(), 5u);
    EXPECT_EQ(model_session::lines_with(s.output, "the folder ./sub does not exist.").size(), 5u);
    for (const char* success : {"Print Run finished", "Element fatigue results printed for run",
                                "Print Run Overview Runs finished"})
        EXPECT_FALSE(model_session::has(s.output, success)) << success;
    EXPECT_TRUE(model_session::has(s.output, "6 commands of the command input failed"));
    EXPECT_FALSE(std::filesystem::exists(folder / "sub"));
    // The commands of the journal (its message lines aside).
    std::string commands;
    std::istringstream in(s.journal);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '%') commands += line + "\n";
    EXPECT_NE(commands.find("'./sub/'"), std::string::npos) << commands;
    for (const char* failed : {"no-such-dir", "PRINT RUN", "PRINT FATIGUE-CHECK-RESULTS", "PRINT WAVE-STATISTICS",
                               "PRINT SN-CURVE"})
        EXPECT_EQ(commands.find(failed), std::string::npos) << failed << "\n" << commands;
}

// The print file's writes fail from a point on ("!full" puts the file's descriptor on
// /dev/full between two commands, as a disk that has filled): each print after it says
// the failure alone, naming the file and the reason, once per command (no "printed for
// run" before it, no line without the file's name), and fails; the journal keeps
// neither failed print.
// The line "!full" of a session's input makes the print file RESULTS.LIS of the folder,
// open in the program, a file that cannot be written (its descriptor /dev/full's).
std::function<void()> full_print_file(const std::filesystem::path& folder) {
    return [folder] {
        platform::set_command_runner([folder](std::string_view text, bool) {
            if (text != "full") return platform::CommandResult{};
            const int device = ::open("/dev/full", O_WRONLY);
            const std::filesystem::path file = std::filesystem::absolute(folder / "RESULTS.LIS");
            for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
                std::error_code ec;
                if (std::filesystem::read_symlink(entry.path(), ec) == file)
                    ::dup2(device, std::stoi(entry.path().filename().string()));
            }
            ::close(device);
            return platform::CommandResult{};
        });
    };
}

// The command lines of a journal.
std::string journal_commands(const std::string& journal) {
    std::string commands;
    std::istringstream in(journal);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '%') commands += line + "\n";
    return commands;
}

TEST(PrintResultsSession, APrintFileThatCannotBeWrittenIsNamedAloneAndFailsItsCommand) {
    const auto folder = model_session::folder("print_file_cannot_be_written");
    model_session::write_results_file(folder, "plate", plate());
    const auto full = full_print_file(folder);
    lmtest::terminal_session() = false;
    const auto s = model_session::run(folder, "PLATE", "NEW",
                                      std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves +
                                          "SELECT ELEMENTS INCLUDE ALL\n"
                                          "RUN FATIGUE-CHECK R1 'first run' ELEMENT-FATIGUE-CHECK YES ALL\n"
                                          "SET PRINT FILE 60 24 './' 'RESULTS' LANDSCAPE\n"
                                          "PRINT RUN\n"
                                          "!full\n"
                                          "PRINT FATIGUE-CHECK-RESULTS R1 ELEMENT WORST-USAGE-FACTOR FULL ABOVE 0.0 "
                                          "0.5 0.5 0.8\n"
                                          "PRINT SN-CURVE ZRVC-I\n"
                                          "FILE EXIT\n",
                                      full);
    lmtest::terminal_session() = true;
    platform::set_command_runner({});
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 1);
    EXPECT_EQ(model_session::lines_with(s.output, "Print Run finished").size(), 1u);
    EXPECT_FALSE(model_session::has(s.output, "printed for run"));
    EXPECT_EQ(model_session::lines_with(s.output, "The print file ./RESULTS.LIS could not be written:").size(), 2u);
    EXPECT_EQ(model_session::lines_with(s.output, "NO SPACE LEFT ON DEVICE").size(), 2u);
    EXPECT_FALSE(model_session::has(s.output, "The print file could not be written"));
    EXPECT_TRUE(model_session::has(s.output, "2 commands of the command input failed"));
    const std::string commands = journal_commands(s.journal);
    for (const char* failed : {"PRINT FATIGUE-CHECK-RESULTS", "PRINT SN-CURVE"})
        EXPECT_EQ(commands.find(failed), std::string::npos) << failed << "\n" << commands;
}

// The response prints (and PRINT SUPERELEMENT, which they share) to a print file that
// cannot be written say that failure alone, by the file's name, each in its own
// command, and fail it: nothing is journalled, and no print says it was done.
TEST(PrintResultsSession, AResponsePrintToAFileThatCannotBeWrittenIsNamedAloneAndFailsItsCommand) {
    const auto folder = model_session::folder("response_print_file_cannot_be_written");
    ASSERT_EQ(interface::write_hydro_bxf(interface::HydroOptions{}, (folder / "vessel.BXF").string()), 0);
    std::filesystem::copy_file(TARVIK_MENU_FILE, folder / "tarvik.mnu",
                               std::filesystem::copy_options::overwrite_existing);
    const char* const prints[] = {
        "RESPONSE PRINT DATA-SETS",
        "RESPONSE PRINT OVERVIEW ALL",
        "RESPONSE PRINT RESPONSE-VARIABLES FIRST-ORDER 'HEAVE' 90",
        "RESPONSE PRINT RESPONSE-SPECTRA SPECTRUM-STATISTICS 1",
        "PRINT SUPERELEMENT",
    };
    std::string commands = "RESPONSE FILE READ './' 'vessel' BXF-FORMATTED\n"
                           "RESPONSE CREATE WAVE-SPECTRUM 'PM1' 'Pierson Moskowitz' PIERSON-MOSKOWITZ SINGLE 4.0 8.0\n"
                           "RESPONSE CREATE RESPONSE-SPECTRUM ('HEAVE') (0) ('PM1') NONE\n"
                           "SET PRINT FILE 60 24 './' 'RESULTS' LANDSCAPE\n"
                           "RESPONSE PRINT DATA-SETS\n"
                           "!full\n";
    for (const char* p : prints) commands += std::string(p) + "\n";
    lmtest::write_file(folder / "prints.cmd", commands + "FILE EXIT\n");
    lmtest::terminal_session() = false;
    const auto s = model_session::run(folder, "VESSEL", "NEW", "", full_print_file(folder),
                                      {"/MENUFILE=tarvik.mnu", "/COMMAND-FILE=prints.cmd"});
    lmtest::terminal_session() = true;
    platform::set_command_runner({});
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 1);
    const std::size_t n = std::size(prints);
    EXPECT_EQ(model_session::lines_with(s.output, "The print file ./RESULTS.LIS could not be written:").size(), n);
    EXPECT_EQ(model_session::lines_with(s.output, "NO SPACE LEFT ON DEVICE").size(), n);
    EXPECT_FALSE(model_session::has(s.output, "The print file could not be written"));
    EXPECT_TRUE(model_session::has(s.output, std::to_string(n) + " commands of the command input failed"));
    // Each failure is said right after its own command, before the next one.
    const std::string output = s.output;
    for (std::size_t k = 0; k + 1 < n; ++k) {
        const std::size_t at = output.find(std::string(" ") + prints[k] + "\n", output.find("!full"));
        const std::size_t next = output.find(std::string(" ") + prints[k + 1] + "\n", at + 1);
        ASSERT_NE(at, std::string::npos) << prints[k];
        EXPECT_NE(output.substr(at, next - at).find("could not be written"), std::string::npos) << prints[k];
    }
    const std::string journalled = journal_commands(s.journal);
    EXPECT_EQ(model_session::lines_with(journalled, "RESPONSE PRINT DATA-SETS").size(), 1u) << journalled;
    for (std::size_t k = 1; k < n; ++k)
        EXPECT_EQ(journalled.find(prints[k]), std::string::npos) << prints[k] << "\n" << journalled;
}

// The Set menu reads its dialogs' values back after each SET: the Print and the Plot
// dialog both have a "Page" of their own, and a second SET PRINT says nothing of the
// plot page sizes; the orientation each SET PRINT names is the one kept.
TEST(PrintResultsSession, RepeatedPrintSettingsSayNothingOfThePlotPageSize) {
    const auto folder = model_session::folder("repeated_print_settings");
    model_session::write_results_file(folder, "plate", plate());
    const auto s = model_session::run(folder, "PLATE", "NEW",
                                      std::string(model_session::kOpenAndTransfer) +
                                          "SET PRINT FILE 60 24 './' 'RESULTS' LANDSCAPE\n"
                                          "SET PRINT FILE 60 24 './' 'RESULTS' PORTRAIT\n"
                                          "SET PRINT FILE 60 24 './' 'OTHER' WIDEANDLONG\n"
                                          "FILE EXIT\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_FALSE(model_session::has(s.output, "isn't a legal alternative"));
    model_session::Database db(folder / "PLATE.MOD");
    EXPECT_EQ(db.setting("PRINT ORIENT"), 3);
    EXPECT_EQ(db.text_setting("FIL PRT NAME"), "OTHER");
}

}  // namespace
