// fatigue/startup/tests/dialog_bounds_session_test.cpp
//
// Values outside the bounds of their dialog fields, typed into a command file: the
// wave-statistics cells (Hs and periods greater than 0, probabilities from 0 to 1),
// the shell fatigue constants that must be greater than 0 and a FILE OPEN prefix
// longer than the command takes. Each value is refused with its message, the batch
// run ends with exit status 1, and the model opened again holds what it held before
// the command.
#include <gtest/gtest.h>

#include "plate_session_fixture.hpp"

namespace {

using model_session::Database;
using model_session::has;

const std::filesystem::path& files() {
    static const std::filesystem::path f = model_session::folder("dialog_bounds_files");
    return f;
}

// A diagram of two cells whose probabilities add up to 1.
const char kGood[] = "CREATE WAVE-STATISTICS GOOD 'two cells' SCATTER-DIAGRAM PROBABILITY ( ONLY 1 5 0.5 2 6 0.5 )\n";

class DialogBoundsSession : public model_session::PlateSession {
protected:
    DialogBoundsSession() : PlateSession(files(), model_session::kOpenAndTransfer) {}
    static void SetUpTestSuite() {
        if (!std::filesystem::exists(files() / "plate.BXN"))
            model_session::write_results_file(files(), "plate", model_session::plate_options(2, 1, 2, 2));
    }
    // The commands as a command file would bring them: a refused value ends the run.
    model_session::Session run_batch(const std::string& commands) {
        lmtest::terminal_session() = false;
        const auto s = run(commands);
        lmtest::terminal_session() = true;
        return s;
    }
};

TEST_F(DialogBoundsSession, ImpossibleCellsAreRefusedAndTheDiagramsStay) {
    struct Case {
        const char* command;
        const char* message;
    };
    const Case cases[] = {
        {"CREATE WAVE-STATISTICS BAD 'x' SCATTER-DIAGRAM PROBABILITY ( ONLY 1 5 0.5 -3 6 0.5 )\n",
         "Hs: -3 is too small. It must be > 0."},
        {"CREATE WAVE-STATISTICS BAD 'x' SCATTER-DIAGRAM PROBABILITY ( ONLY 1 0 1 )\n",
         "Tz: 0 is too small. It must be > 0."},
        {"CREATE WAVE-STATISTICS BAD 'x' ISSC-SCATTER-DIAGRAM PROBABILITY ( ONLY 1 5 1.5 )\n",
         "Probability: 1.5 is too large. It must be >= 0 and <= 1."},
        {"CREATE WAVE-STATISTICS BAD 'x' HS-TP-SCATTER OCCURENCE ( ONLY 1 -8 3 )\n",
         "Tp: -8 is too small. It must be > 0."},
        {"CHANGE WAVE-STATISTICS GOOD 'x' SCATTER-DIAGRAM ( ONLY 1 5 1.5 2 6 0.5 )\n",
         "Probability: 1.5 is too large. It must be >= 0 and <= 1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        SetUp();
        const auto s = run_batch(std::string(kGood) + c.command);
        EXPECT_EQ(s.exit_status, 1);
        EXPECT_TRUE(has(s.output, c.message)) << s.output;
        Database db(folder_ / "PLATE.MOD");
        std::vector<std::string> names;
        std::int32_t good = 0;
        for (const std::int32_t r : db.records("WST.NAM")) {
            names.push_back(db.text("WST.NAM", r, 8));
            if (names.back() == "GOOD") good = r;
        }
        EXPECT_EQ(names, (std::vector<std::string>{"ZRV-NA", "ZRV-WW", "GOOD"}));
        ASSERT_GT(good, 0);
        // Two Hs and two Tz classes of a total probability of 1, as created.
        EXPECT_EQ(db.reals("WST.PAR", good), (std::vector<float>{2, 2, 1}));
        EXPECT_EQ(db.text("WST.TXT", good, 72), "two cells");
    }
}

TEST_F(DialogBoundsSession, ShellConstantsGreaterThanZeroRefuseZeroAndBelow) {
    struct Case {
        const char* command;
        const char* message;
    };
    const Case cases[] = {
        {"DEFINE SHELL-FATIGUE-CONSTANTS 0 : : : : : : : : : :\n", "Target Fatigue Life: 0 is too small. It must be > 0."},
        {"DEFINE SHELL-FATIGUE-CONSTANTS -0 : : : : : : : : : :\n", "Target Fatigue Life: -0 is too small."},
        {"DEFINE SHELL-FATIGUE-CONSTANTS 1e-999 : : : : : : : : : :\n", "Target Fatigue Life: 1e-999 is too small."},
        {"DEFINE SHELL-FATIGUE-CONSTANTS : -0 : : : : : : : : :\n", "Failure Level: -0 is too small. It must be > 0."},
        {"DEFINE SHELL-FATIGUE-CONSTANTS : : : : : : : : : : -0\n", "Stress scaling factor: -0 is too small."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        SetUp();
        const auto s = run_batch(c.command);
        EXPECT_EQ(s.exit_status, 1);
        EXPECT_TRUE(has(s.output, c.message)) << s.output;
        Database db(folder_ / "PLATE.MOD");
        float life = 0, level = 0, scaling = 0;
        HXGERC("FATIGUE LIFE", life);
        HXGERC("DAMAGE FAILURE CRITERION", level);
        HXGERC("STRESS SCALING FACTOR", scaling);
        EXPECT_EQ(life, 20.0f);
        EXPECT_EQ(level, 1.0f);
        EXPECT_EQ(scaling, 1.0f);
    }
}

TEST_F(DialogBoundsSession, AFileOpenPrefixBeyondSeventyTwoCharactersIsRefusedAsSuch) {
    const std::string prefix = "./" + std::string(74, 'a') + "/";
    const auto s = model_session::run(folder_, "PLATE", "NEW",
                                      "FILE OPEN BXN-DIRECT-ACCESS '" + prefix + "' 'plate'\n" +
                                          model_session::kOpenAndTransfer + "FILE EXIT\n");
    SCOPED_TRACE(s.output);
    EXPECT_TRUE(has(s.output, "The file prefix has more than 72 characters, the most that FILE OPEN takes."));
    EXPECT_FALSE(has(s.output, "representative"));
    EXPECT_FALSE(has(s.output, "Call to XSGTXT"));
    // The refused open connected nothing: the one with the short prefix transfers.
    EXPECT_TRUE(has(s.output, "Transfer of Superelement Geometry Completed"));
    EXPECT_EQ(s.journal.find(prefix), std::string::npos);
}

}  // namespace
