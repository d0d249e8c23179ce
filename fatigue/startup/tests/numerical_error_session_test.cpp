// fatigue/startup/tests/numerical_error_session_test.cpp
//
// Runs that meet numbers the numerical library cannot work with: a run is never the
// end of the program. A NaN frequency in the model (one transferred before its
// frequencies were checked) reaches the incomplete gamma function of the wave
// environment, whose error fails the run with its message; the session goes on, the
// model is closed at its end and opens again with its earlier runs. The assignments to
// a wave direction of such a model are refused as a run is. A NaN stress in
// the results file reaches the checks of the elements: whatever the run's verdict,
// the model holds exactly what the session reported and keeps its earlier runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "model_session_support.hpp"
#include "plate_session_fixture.hpp"
#include "storage/kernel/rollback_journal.hpp"

namespace {

using model_session::Database;
using model_session::has;

const std::string kFirstSession = std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves +
    "SELECT ELEMENTS INCLUDE ALL\n"
    "RUN FATIGUE-CHECK FIRST 'first run' ELEMENT-FATIGUE-CHECK YES ALL\n"
    "FILE EXIT\n";

const char kSecondRun[] =
    "RUN FATIGUE-CHECK SECOND 'second run' ELEMENT-FATIGUE-CHECK YES ALL\n"
    "PRINT RUN\n"
    "FILE EXIT\n";

// The results of the first run and the list of runs printed to the print file NAME.
std::string print_first(const std::string& name) {
    return "SET PRINT FILE 60 24 './' '" + name + "' LANDSCAPE\n"
           "PRINT FATIGUE-CHECK-RESULTS FIRST ELEMENT WORST-USAGE-FACTOR FULL ABOVE 0 : : :\n"
           "PRINT RUN\n"
           "FILE EXIT\n";
}

interface::ModelOptions plate() {
    interface::ModelOptions o;
    o.nx = 2;
    o.ny = 1;
    o.directions = 2;
    o.frequencies = 3;
    return o;
}

// Sets the first frequency of the first wave direction of the open model (directory
// 1 made current for it) and answers the value it had.
float set_first_frequency(float value) {
    std::int32_t unit = 0, current = 0, ierr = 0;
    RQDIRG(unit, current);
    RQDIRM(unit, 1, ierr);
    std::int32_t t = 0, f = 0, fd = 0, k = 0, st = 0;
    RQFNAM("FWD.OMG", t, f, k, st);
    RQFNAM("FWD.DIR", t, fd, k, st);
    std::int32_t rec = storage::JNOADR;
    RQADAD(t, storage::JALLNX, rec);
    std::vector<float> omega(800);
    std::int32_t n = 0;
    RQXRA1(storage::JGET, t, rec, f, omega, 800, n);
    const float old = omega[0];
    omega[0] = value;
    RQXRA1(storage::JPUT, t, rec, f, omega, n, n);
    RQDIRM(unit, current, ierr);
    return old;
}

// The results file of the plate as "nan.BXN", with the first stress word of its
// first stress card NaN. Written before the test's first session, as every
// conversion of a test program.
void write_nan_stress_file(const std::filesystem::path& folder) {
    const std::string bxf = (folder / "nan.BXF").string();
    ASSERT_EQ(interface::write_bxf(plate(), bxf), 0);
    std::string text = lmtest::read_file(bxf);
    const std::size_t card = text.find("RVSTRESS", text.find("RVSTRESS") + 8);
    ASSERT_NE(card, std::string::npos);
    // The stresses begin with the second word of the card's next line.
    std::size_t at = text.find('\n', card) + 1;
    for (int word = 0; word < 2; ++word) {
        at = text.find_first_not_of(' ', at);
        if (word == 0) at = text.find(' ', at);
    }
    const std::size_t end = text.find(' ', at);
    ASSERT_NE(end, std::string::npos);
    text.replace(at, end - at, std::string(end - at - 3, ' ') + "NaN");
    lmtest::write_file(bxf, text);
    std::string report;
    ASSERT_EQ(interface::convert_bxf_to_bxn(bxf, (folder / "nan.BXN").string(), report, 1,
                                            interface::superelement_reference(plate())),
              0)
        << report;
    femdb::reset_result_interface();
}

// The model file closed at the end of a session: no journal beside it, its close
// counted.
void expect_closed(const std::filesystem::path& model) {
    EXPECT_FALSE(std::filesystem::exists(storage::journal::journal_path(model.string())));
    std::ifstream in(model, std::ios::binary);
    std::int32_t header[6] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    EXPECT_EQ(header[4], header[5]) << "times opened and closed";
}

}  // namespace

TEST(NumericalErrorSession, ANanFrequencyFailsTheRunWithTheLibrarysMessageAndTheModelKeepsItsRuns) {
    const auto folder = model_session::folder("numerical_nan_frequency");
    model_session::write_results_file(folder, "plate", plate());
    ASSERT_EQ(model_session::run(folder, "NAN", "NEW", kFirstSession).exit_status, 0);
    ASSERT_EQ(model_session::run(folder, "NAN", "OLD", print_first("first")).exit_status, 0);
    const std::string first_print = lmtest::read_file(folder / "first.LIS");
    ASSERT_TRUE(has(first_print, "Run: FIRST")) << first_print;

    // The model entered as its initiate step enters it; then its first frequency is
    // made NaN, as a model transferred before frequencies were checked may hold it.
    float frequency = 0.0f;
    const auto s = model_session::run(folder, "NAN", "OLD", kSecondRun, [&] {
        auto entry = fatigue::model_hooks().wave_environment;
        fatigue::model_hooks().wave_environment = [&, entry](std::string_view mode, std::int32_t& status) {
            entry(mode, status);
            frequency = set_first_frequency(std::numeric_limits<float>::quiet_NaN());
        };
    });
    SCOPED_TRACE(s.output);
    EXPECT_TRUE(has(s.output, "D9LGIT  NO CONVERGENCE IN 200 TERMS OF CONTINUED FRACTION"));
    EXPECT_TRUE(has(s.output, "The run stops at this error of the numerical library."));
    EXPECT_TRUE(has(s.output, "Run attempt SECOND failed!!."));
    // The session went on after the run: its next command ran and it ended in order.
    EXPECT_TRUE(has(s.output, "Print Run finished"));
    EXPECT_TRUE(has(s.output, "Your TARVIK session is terminated"));
    expect_closed(folder / "NAN.MOD");

    // With its frequency as it was, the model opens again with its first run alone,
    // which prints as before.
    {
        Database db(folder / "NAN.MOD");
        EXPECT_TRUE(std::isnan(set_first_frequency(frequency)));
    }
    const auto again = model_session::run(folder, "NAN", "OLD", print_first("again"));
    SCOPED_TRACE(again.output);
    EXPECT_FALSE(has(again.output, "was not closed;"));
    EXPECT_FALSE(has(again.output, "NOT BEEN CLOSED"));
    EXPECT_EQ(lmtest::read_file(folder / "again.LIS"), first_print);
    EXPECT_FALSE(has(first_print, "SECOND"));
}

TEST(NumericalErrorSession, ANanStressLeavesTheModelAsTheSessionReportedItWithItsEarlierRuns) {
    const auto folder = model_session::folder("numerical_nan_stress");
    model_session::write_results_file(folder, "plate", plate());
    write_nan_stress_file(folder);
    ASSERT_EQ(model_session::run(folder, "NAN", "NEW", kFirstSession).exit_status, 0);
    ASSERT_EQ(model_session::run(folder, "NAN", "OLD", print_first("first")).exit_status, 0);
    const std::string first_print = lmtest::read_file(folder / "first.LIS");
    std::filesystem::copy_file(folder / "nan.BXN", folder / "plate.BXN", std::filesystem::copy_options::overwrite_existing);

    const auto s = model_session::run(folder, "NAN", "OLD", kSecondRun);
    SCOPED_TRACE(s.output);
    const bool completed = has(s.output, "Run SECOND completed.");
    EXPECT_TRUE(completed != has(s.output, "Run attempt SECOND failed!!."));
    EXPECT_TRUE(has(s.output, "Your TARVIK session is terminated"));
    expect_closed(folder / "NAN.MOD");

    const auto again = model_session::run(folder, "NAN", "OLD", print_first("again"));
    SCOPED_TRACE(again.output);
    EXPECT_FALSE(has(again.output, "was not closed;"));
    const std::string print = lmtest::read_file(folder / "again.LIS");
    EXPECT_TRUE(has(print, "Run Name : FIRST"));
    EXPECT_EQ(has(print, "Run Name : SECOND"), completed);
    // The first run prints as before, up to the list of runs.
    const std::size_t runs = first_print.find("Current selection of executed Runs");
    ASSERT_NE(runs, std::string::npos);
    EXPECT_EQ(print.substr(0, print.find("Current selection of executed Runs")), first_print.substr(0, runs));
}

// The wave statistics and probability of each wave direction of the open model
// (directory 1 entered for the reading).
std::vector<std::pair<std::string, float>> direction_assignments(Database& db) {
    db.enter(1);
    std::vector<std::pair<std::string, float>> out;
    std::int32_t t = 0, sta = 0, prb = 0, k = 0, st = 0;
    RQFNAM("FWD.STA", t, sta, k, st);
    RQFNAM("FWD.PRB", t, prb, k, st);
    for (const std::int32_t rec : db.records("FWD.DIR")) {
        std::string name(8, ' ');
        std::int32_t n8 = 8;
        float p = -1.0f;
        RQXC1(storage::JGET, t, rec, sta, name, n8);
        RQXR1(storage::JGET, t, rec, prb, p);
        out.emplace_back(name, p);
    }
    return out;
}

// On a model that holds a NaN frequency the assignments to a wave direction (its wave
// statistics, its probability) are refused with the words that refuse a run, instead
// of building a wave environment on it that stops the program: nothing is stored or
// journalled, the commands after them run, the session ends in order and the model
// opens again with its first run.
TEST(NumericalErrorSession, AssignmentsToAWaveDirectionOfAStoredNanFrequencyAreRefusedAndTheSessionGoesOn) {
    const auto folder = model_session::folder("numerical_assign");
    model_session::write_results_file(folder, "plate", plate());
    ASSERT_EQ(model_session::run(folder, "NAN", "NEW", kFirstSession).exit_status, 0);
    std::vector<std::pair<std::string, float>> before;
    {
        Database db(folder / "NAN.MOD");
        set_first_frequency(std::numeric_limits<float>::quiet_NaN());
        before = direction_assignments(db);
    }
    ASSERT_FALSE(before.empty());
    const char* words[] = {"This model holds the wave frequency nan;",
                           "a wave frequency must be a finite number greater than 0:",
                           "run on this model until then."};
    const std::string assignments[] = {"ASSIGN WAVE-STATISTICS 0 ZRV-WW", "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5"};
    for (const std::string& command : assignments) {
        SCOPED_TRACE(command);
        lmtest::terminal_session() = false;
        const auto s = model_session::run(folder, "NAN", "OLD", command + "\nPRINT RUN\nFILE EXIT\n");
        lmtest::terminal_session() = true;
        SCOPED_TRACE(s.output);
        EXPECT_EQ(s.exit_status, 1);
        // The refusal (an error, after the start's warning of the same words).
        const std::size_t refusal = s.output.find("** This model holds the wave frequency nan;");
        ASSERT_NE(refusal, std::string::npos);
        for (const char* line : words) EXPECT_NE(s.output.find(line, refusal), std::string::npos) << line;
        EXPECT_TRUE(has(s.output, "1 command of the command input failed"));
        EXPECT_FALSE(has(s.output, "D9LGIT"));
        EXPECT_FALSE(has(s.output, "UPDATED"));
        EXPECT_FALSE(has(s.output, "INPUT FILE ERROR"));
        EXPECT_TRUE(has(s.output, "Print Run finished"));
        EXPECT_TRUE(has(s.output, "Your TARVIK session is terminated"));
        EXPECT_FALSE(has(s.journal, command));
        expect_closed(folder / "NAN.MOD");
        Database db(folder / "NAN.MOD");
        EXPECT_EQ(direction_assignments(db), before);
    }
    const auto again = model_session::run(folder, "NAN", "OLD", "FILE EXIT\n");
    EXPECT_EQ(again.exit_status, 0) << again.output;
    EXPECT_FALSE(has(again.output, "FATAL")) << again.output;
    Database db(folder / "NAN.MOD");
    db.open(2);
    EXPECT_EQ(db.records("RUN.NAM").size(), 1u);
}

// A model that holds a NaN frequency (transferred before frequencies were checked) is
// entered: the start says which value and that the wave data must be transferred
// again, instead of rebuilding its last run's environment on it and stopping; a run
// is refused with the same words, the model is closed in order and keeps its first
// run.
TEST(NumericalErrorSession, AStoredNanFrequencyIsNamedAtTheStartAndRefusesARun) {
    const auto folder = model_session::folder("numerical_stored_nan");
    model_session::write_results_file(folder, "plate", plate());
    ASSERT_EQ(model_session::run(folder, "NAN", "NEW", kFirstSession).exit_status, 0);
    {
        Database db(folder / "NAN.MOD");
        set_first_frequency(std::numeric_limits<float>::quiet_NaN());
    }
    const char* words[] = {"This model holds the wave frequency nan;",
                           "a wave frequency must be a finite number greater than 0:",
                           "the model's wave data must be transferred again: transfer its results file",
                           "into a new model (FILE OPEN and FILE TRANSFER); no fatigue check can be"};

    const auto entered = model_session::run(folder, "NAN", "OLD", "PRINT RUN\nFILE EXIT\n");
    EXPECT_EQ(entered.exit_status, 0) << entered.output;
    for (const char* line : words) EXPECT_TRUE(has(entered.output, line)) << line << "\n" << entered.output;
    EXPECT_TRUE(has(entered.output, "Print Run finished")) << entered.output;
    EXPECT_FALSE(has(entered.output, "D9LGIT")) << entered.output;
    expect_closed(folder / "NAN.MOD");

    // A batch run: the refused run makes its exit status 1.
    lmtest::terminal_session() = false;
    const auto refused = model_session::run(folder, "NAN", "OLD", kSecondRun);
    lmtest::terminal_session() = true;
    SCOPED_TRACE(refused.output);
    EXPECT_EQ(refused.exit_status, 1);
    for (const char* line : words) EXPECT_TRUE(has(refused.output, line)) << line;
    EXPECT_TRUE(has(refused.output, "Run attempt SECOND failed!!."));
    EXPECT_FALSE(has(refused.output, "D9LGIT"));
    EXPECT_FALSE(has(refused.output, "Performing fatigue check"));
    EXPECT_TRUE(has(refused.output, "Print Run finished"));
    EXPECT_TRUE(has(refused.output, "Your TARVIK session is terminated"));
    expect_closed(folder / "NAN.MOD");
    Database db(folder / "NAN.MOD");
    db.open(2);
    EXPECT_EQ(db.records("RUN.NAM").size(), 1u);  // the first run alone
}
