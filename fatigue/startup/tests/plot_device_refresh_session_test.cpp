// fatigue/startup/tests/plot_device_refresh_session_test.cpp
//
// The plot device of a model: a new model takes the plot default (BREXO-NEUTRAL, 13);
// a model whose plot device is not offered (models made before any plot device
// existed hold 0) takes it at its next start with a warning; a model whose plot
// device is offered keeps it without a word.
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

}  // namespace
