// fatigue/startup/tests/plot_device_refresh_session_test.cpp
//
// The plot device of a model: a new model takes the plot default (BREXO-NEUTRAL, 13);
// a model whose plot device is not offered (models made before any plot device
// existed hold 0) takes it at its next start with a warning; a model whose plot
// device is offered keeps it without a word, also CGM-BINARY (335) chosen with SET
// PLOT, whose journal replays to the same setting.
#include <gtest/gtest.h>

#include "model_session_support.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

using model_session::Database;
using model_session::has;

constexpr char kMessage[] = "Plot device 0 is not available; the plot device is now BREXO-NEUTRAL.";

TEST(PlotDeviceRefreshSession, AnOldModelWithoutAnOfferedPlotDeviceTakesTheDefault) {
    const auto folder = model_session::folder("plot_device_refresh");
    const auto made = model_session::run(folder, "PLATE", "NEW", "FILE EXIT\n");
    ASSERT_EQ(made.exit_status, 0) << made.output;
    EXPECT_FALSE(has(made.output, "is not available; the plot device"));
    {
        Database db(folder / "PLATE.MOD");
        EXPECT_EQ(db.setting("PLOT DEVICE"), 13);
        HXCHIC("PLOT DEVICE", 0);  // as a model made before any plot device existed
    }
    {
        Database db(folder / "PLATE.MOD");
        ASSERT_EQ(db.setting("PLOT DEVICE"), 0);
    }
    const auto refreshed = model_session::run(folder, "PLATE", "OLD", "FILE EXIT\n");
    ASSERT_EQ(refreshed.exit_status, 0) << refreshed.output;
    EXPECT_TRUE(has(refreshed.output, kMessage)) << refreshed.output;
    {
        Database db(folder / "PLATE.MOD");
        EXPECT_EQ(db.setting("PLOT DEVICE"), 13);
    }
    const auto again = model_session::run(folder, "PLATE", "OLD", "FILE EXIT\n");
    ASSERT_EQ(again.exit_status, 0) << again.output;
    EXPECT_FALSE(has(again.output, "is not available; the plot device")) << again.output;
}

TEST(PlotDeviceRefreshSession, BinaryCgmChosenWithSetPlotStaysAndReplays) {
    const auto folder = model_session::folder("plot_device_cgm");
    const auto made = model_session::run(folder, "PLATE", "NEW", "SET PLOT OFF './' 'P' CGM-BINARY A4\nFILE EXIT\n");
    ASSERT_EQ(made.exit_status, 0) << made.output;
    EXPECT_NE(made.journal.find("SET PLOT OFF"), std::string::npos) << made.journal;
    {
        Database db(folder / "PLATE.MOD");
        EXPECT_EQ(db.setting("PLOT DEVICE"), 335);
    }
    const auto reopened = model_session::run(folder, "PLATE", "OLD", "FILE EXIT\n");
    ASSERT_EQ(reopened.exit_status, 0) << reopened.output;
    EXPECT_FALSE(has(reopened.output, "is not available; the plot device")) << reopened.output;
    {
        Database db(folder / "PLATE.MOD");
        EXPECT_EQ(db.setting("PLOT DEVICE"), 335);
    }
    // The journal of the first session replays on a fresh model to the same device.
    const auto again = model_session::folder("plot_device_cgm_replay");
    std::string journal;
    for (std::size_t at = 0, next = 0; (next = made.journal.find('\n', at)) != std::string::npos; at = next + 1) {
        const std::string line = made.journal.substr(at, next - at);
        if (line.rfind("SET PLOT", 0) == 0) journal += line + "\n";
    }
    ASSERT_FALSE(journal.empty());
    const auto replay = model_session::run(again, "PLATE", "NEW", journal + "FILE EXIT\n");
    ASSERT_EQ(replay.exit_status, 0) << replay.output;
    Database db(again / "PLATE.MOD");
    EXPECT_EQ(db.setting("PLOT DEVICE"), 335);
}

}  // namespace
