// fatigue/startup/tests/spectrum_rule_session_test.cpp
//
// The spectrum rule in whole sessions on the shipped example's plate: a command that
// would bring into the fatigue run a spectrum whose moments single precision cannot
// hold (a spectrum shape of the cells, the cells of a new diagram, the diagram of a
// wave direction) is refused with the values named, journals nothing and leaves the
// run as it would be without it; a Nordenstroem model, which the fatigue check cannot
// take, is refused by ASSIGN WAVE-STATISTICS with what to do instead.
#include <gtest/gtest.h>

#include "plate_session_fixture.hpp"

namespace {

using model_session::has;

// The main job's set-up, a command of the case, and its run.
const std::string kSetUp = std::string(model_session::kOpenAndTransfer) +
                           "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.25\n"
                           "ASSIGN WAVE-DIRECTION-PROBABILITY 90 0.375\n"
                           "ASSIGN WAVE-DIRECTION-PROBABILITY 180 0.125\n"
                           "ASSIGN WAVE-DIRECTION-PROBABILITY 270 0.25\n"
                           "ASSIGN WAVE-STATISTICS 0 ZRV-NA\n"
                           "ASSIGN WAVE-STATISTICS 90 ZRV-NA\n"
                           "ASSIGN WAVE-STATISTICS 180 ZRV-NA\n"
                           "ASSIGN WAVE-STATISTICS 270 ZRV-NA\n"
                           "DEFINE SHELL-FATIGUE-CONSTANTS : : : : : : : : : : 0.028\n";
const std::string kRun =
    "SELECT ELEMENTS INCLUDE ALL\n"
    "RUN FATIGUE-CHECK PLATE 'Plate of 6 x 6 shells' ELEMENT-FATIGUE-CHECK NO ALL\n"
    "FILE EXIT\n";

// The sessions read their input as a command file does (not a terminal), so that a
// refused command counts in the exit status.
struct CommandFileInput {
    CommandFileInput() { lmtest::terminal_session() = false; }
    ~CommandFileInput() { lmtest::terminal_session() = true; }
};

std::filesystem::path plate_folder(const std::string& name) {
    const auto folder = model_session::folder(name);
    model_session::write_results_file(folder, "plate", model_session::example_plate());
    return folder;
}

// The lines of the run's box of the highest usage factors.
std::vector<std::string> usage_box(const std::string& output) {
    std::vector<std::string> box = model_session::lines_with(output, "|  50");
    for (const std::string& l : model_session::lines_with(output, "Number of fatigue failures")) box.push_back(l);
    for (const std::string& l : model_session::lines_with(output, "passed without fatigue failure")) box.push_back(l);
    return box;
}

TEST(SpectrumRuleSession, AShapeWhoseSpectrumSinglePrecisionCannotHoldIsRefusedAndTheRunKeepsTheOldShape) {
    const CommandFileInput input;
    const auto folder = plate_folder("spectrum_rule_shapes");
    const model_session::Session plain = model_session::run(folder, "PLAIN", "NEW", kSetUp + kRun);
    ASSERT_EQ(plain.exit_status, 0) << plain.output;
    const std::vector<std::string> plain_box = usage_box(plain.output);
    ASSERT_FALSE(plain_box.empty());
    const struct {
        const char* gamma;
        bool assigned;
    } cases[] = {{"3.3", true}, {"1E20", true}, {"1E25", false}, {"1E30", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gamma);
        const std::string command = std::string("ASSIGN WAVE-SPECTRUM-SHAPE ZRV-NA JONSWAP ") + c.gamma + " 0.07 0.09 ALL";
        const model_session::Session s =
            model_session::run(folder, std::string("G") + (c.assigned ? "A" : "R"), "NEW", kSetUp + command + "\n" + kRun);
        EXPECT_TRUE(has(s.output, "Run PLATE completed")) << s.output;
        if (c.assigned) {
            EXPECT_EQ(s.exit_status, 0) << s.output;
            EXPECT_TRUE(has(s.journal, command)) << s.journal;
            continue;
        }
        EXPECT_EQ(s.exit_status, 1) << s.output;
        EXPECT_TRUE(has(s.output, std::string("Spectrum shape Jonswap (gamma ") + (c.gamma == std::string("1E25")
                                                                                      ? "1E+25"
                                                                                      : "1E+30") +
                                      ", sigma A 0.07, sigma B 0.09)"))
            << s.output;
        EXPECT_TRUE(has(s.output, "is not assigned to wave statistics ZRV-NA. Its cell 1:")) << s.output;
        EXPECT_TRUE(has(s.output, "m0 = 0 and m2 = 0 are not normal positive")) << s.output;
        EXPECT_FALSE(has(s.journal, "JONSWAP")) << s.journal;
        EXPECT_EQ(usage_box(s.output), plain_box) << s.output;
    }
}

TEST(SpectrumRuleSession, CellsAndDiagramsTheFatigueRunCannotTakeAreRefusedWithNothingJournalled) {
    const CommandFileInput input;
    const auto folder = plate_folder("spectrum_rule_cells");
    const struct {
        const char* command;
        const char* message;
    } cases[] = {
        {"CREATE WAVE-STATISTICS BIGT 'x' SCATTER-DIAGRAM PROBABILITY ( ONLY 1 5 0.5 2 1E30 0.5 )",
         "Cell 2 of BIGT: with the Pierson Moskowitz shape"},
        {"CREATE WAVE-STATISTICS TINYHS 'x' HS-TP-SCATTER PROBABILITY ( ONLY 1E-30 8 1 )",
         "the sea state Hs = 1E-30, Tp = 8 stands for the spectral moments"},
        {"CREATE WAVE-STATISTICS NORD 'Nordenstroem' NORDENSTROM ( ONLY 5 0.4 1 0.5 1.5 7 0.6 2 0.5 1.6 ) 3 3 "
         "NORMAL 2.83 0.44 0.12 11 21 1.68 0.75 0.143\nASSIGN WAVE-STATISTICS 90 NORD",
         "Wave statistics NORD is a Nordenstroem model, which the fatigue check"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const model_session::Session s =
            model_session::run(folder, "CELLS", "NEW", kSetUp + c.command + "\n" + kRun);
        EXPECT_EQ(s.exit_status, 1) << s.output;
        EXPECT_TRUE(has(s.output, c.message)) << s.output;
        EXPECT_FALSE(has(s.output, "Error in Tvgenv")) << s.output;
        // The last command of the case is not journalled; the run takes the diagram of
        // before and completes.
        const std::string command = c.command;
        const std::string last = command.substr(command.rfind('\n') == std::string::npos ? 0 : command.rfind('\n') + 1);
        EXPECT_FALSE(has(s.journal, last.substr(0, 30))) << s.journal;
        EXPECT_TRUE(has(s.output, "Run PLATE completed")) << s.output;
    }
}

}  // namespace
