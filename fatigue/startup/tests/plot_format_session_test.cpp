// fatigue/startup/tests/plot_format_session_test.cpp
//
// The plot formats PostScript, HP-GL/2 and HP-GL for pen plotters in a session: SET
// PLOT chooses each, the model keeps its device, the journal replays the choice on a
// new model, and a reopened model keeps the device without a word; a format that the
// device list does not offer is refused and changes nothing.
#include <gtest/gtest.h>

#include "model_session_support.hpp"

namespace {

using model_session::Database;
using model_session::has;

TEST(PlotFormatSession, EachNewFormatIsChosenKeptAndReplayedFromTheJournal) {
    struct Case {
        const char* format;
        std::int32_t device;
    };
    const Case cases[] = {{"POSTSCRIPT", 90}, {"HPGL-2", 93}, {"HPGL-7550", 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const auto folder = model_session::folder(std::string("plot_format_") + c.format);
        const std::string command = std::string("SET PLOT ON './' 'figure' ") + c.format + " A4\n";
        const auto made = model_session::run(folder, "PLATE", "NEW", command + "FILE EXIT\n");
        ASSERT_EQ(made.exit_status, 0) << made.output;
        EXPECT_TRUE(has(made.journal, command)) << made.journal;
        {
            Database db(folder / "PLATE.MOD");
            EXPECT_EQ(db.setting("PLOT DEVICE"), c.device);
            EXPECT_EQ(db.setting("PLOT COLOUR"), 1);
        }
        // The reopened model keeps its device.
        const auto reopened = model_session::run(folder, "PLATE", "OLD", "FILE EXIT\n");
        ASSERT_EQ(reopened.exit_status, 0) << reopened.output;
        EXPECT_FALSE(has(reopened.output, "is not available; the plot device")) << reopened.output;
        {
            Database db(folder / "PLATE.MOD");
            EXPECT_EQ(db.setting("PLOT DEVICE"), c.device);
        }
        // The journal of the first session replays the choice on a new model.
        lmtest::write_file(folder / "replay.jnl", made.journal);
        const auto replayed = model_session::run(folder, "COPY", "NEW", "@replay.jnl\nFILE EXIT\n");
        ASSERT_EQ(replayed.exit_status, 0) << replayed.output;
        Database db(folder / "COPY.MOD");
        EXPECT_EQ(db.setting("PLOT DEVICE"), c.device);
    }
}

TEST(PlotFormatSession, AFormatTheDeviceListDoesNotOfferIsRefused) {
    const lmtest::BatchInput batch;
    const auto folder = model_session::folder("plot_format_refused");
    const auto s = model_session::run(folder, "PLATE", "NEW",
                                      "SET PLOT ON './' 'figure' LN03-PLUS A4\nFILE EXIT\n");
    EXPECT_NE(s.exit_status, 0);
    EXPECT_FALSE(has(s.journal, "LN03-PLUS")) << s.journal;
    Database db(folder / "PLATE.MOD");
    EXPECT_EQ(db.setting("PLOT DEVICE"), 13);
}

}  // namespace
