// fatigue/startup/tests/reentry_session_test.cpp
//
// A model of every check type entered again: transferred in one session, exited, and
// started again as an old model, it finds the wave directions of the table its check
// type uses (FWD for a stochastic model, DWD for a deterministic or time-history
// one), holds in memory what the transfer left there, and prints the same run
// overviews as right after the transfer. The deterministic file is a time-history
// file whose time instants are made wave heights (the generator writes none).
#include <gtest/gtest.h>

#include "bxf_cards.hpp"
#include "fatigue/model/results_directories.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/model/wave_direction_data.hpp"
#include "model_session_support.hpp"

namespace {

using model_session::Database;
using model_session::has;

const char kOpenAndTransfer[] =
    "FILE OPEN BXN-DIRECT-ACCESS './' 'plate'\n"
    "FILE TRANSFER 1 MODEL LOADS 'None'\n";

std::string overviews(const char* file) {
    return std::string("SET PRINT FILE 60 24 './' '") + file + "' LANDSCAPE\nPRINT RUN-OVERVIEW ALL\n";
}

interface::ModelOptions time_history() {
    interface::ModelOptions o;
    o.nx = 2;
    o.ny = 1;
    o.directions = 2;
    o.time_steps = 40;
    return o;
}

// The results files of the suite, written once.
const std::filesystem::path& files() {
    static const std::filesystem::path f = [] {
        const auto folder = model_session::folder("reentry_files");
        interface::ModelOptions stochastic;
        stochastic.nx = 2;
        stochastic.ny = 1;
        stochastic.directions = 3;
        stochastic.frequencies = 4;
        model_session::write_results_file(folder, "stochastic", stochastic);
        model_session::write_results_file(folder, "timehistory", time_history());
        // Attribute 2 of every case (code 2, a time instant) becomes a wave height
        // (code 6): the first 20 cases of a direction 4 m, the next 20 2 m.
        model_session::write_results_file(folder, "deterministic", time_history(), [](const std::filesystem::path& bxf) {
            int k = 0;
            bxf_cards::change(bxf, "RDRESREF", [&](std::vector<double>& w) {
                ASSERT_GE(w.size(), 13u);
                ASSERT_EQ(w[10], 2.0);
                w[10] = 6.0;
                w[12] = (k++ % 40) < 20 ? 4.0 : 2.0;
            });
        });
        return folder;
    }();
    return f;
}

// The wave directions that TVDIRM reads from the model database of the folder, as
// the start of an old model finds them.
struct Directions {
    std::int32_t status = -1, directions = 0, frequencies = 0;
    std::vector<float> angles;
    std::vector<float> time_rows;  // 15 values per direction (time history)
};
Directions read_directions(const std::filesystem::path& folder) {
    Directions d;
    Database db(folder / "JACKET.MOD");
    fatigue::reset_wave_direction_data();
    fatigue::reset_results_directories();
    fatigue::reset_run_state();
    TVDIRM(d.status);
    const auto& data = fatigue::wave_direction_data();
    d.directions = fatigue::run_state().NWDIR;
    d.frequencies = fatigue::run_state().NFREQ;
    if (data.angles.allocated()) d.angles.assign(data.angles.values().begin(), data.angles.values().end());
    if (data.time_series.allocated())
        d.time_rows.assign(data.time_series.values().begin(), data.time_series.values().end());
    fatigue::reset_wave_direction_data();
    fatigue::reset_results_directories();
    fatigue::reset_run_state();
    return d;
}

class ReentrySession : public ::testing::Test {};

// Each check type: the model entered again has its wave data, the directions of its
// table in memory, and prints the overviews it printed after the transfer.
TEST_F(ReentrySession, EveryCheckTypeIsEnteredAgainWithItsWaveDirections) {
    struct Case {
        const char* file;
        const char* check;        // "FATIGUE CHECK" after the transfer
        const char* table;        // the direction table's key field
        std::int32_t directions;
        std::int32_t frequencies;
        const char* set_check;    // a check type given to the model after the transfer
    };
    const Case cases[] = {
        {"stochastic", "STOCHASTIC", "FWD.DIR", 3, 4, nullptr},
        {"timehistory", "TIME HISTORY", "DWD.DIR", 2, 0, nullptr},
        {"deterministic", "DETERMINISTIC", "DWD.DIR", 2, 0, nullptr},
        {"deterministic", "DETERMINISTIC", "DWD.DIR", 2, 0, "SBM_DETERMINISTIC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.set_check ? " then " + std::string(c.set_check) : ""));
        const auto f = model_session::folder(std::string("reentry_") + c.file + (c.set_check ? "_set" : ""));
        std::filesystem::copy_file(files() / (std::string(c.file) + ".BXN"), f / "plate.BXN",
                                   std::filesystem::copy_options::overwrite_existing);
        const auto first = model_session::run(f, "JACKET", "NEW", std::string(kOpenAndTransfer) + overviews("FIRST") + "FILE EXIT\n");
        ASSERT_EQ(first.exit_status, 0) << first.output;
        EXPECT_TRUE(has(first.output, std::string("Fatigue check type is set to ........ : ") + c.check)) << first.output;
        std::vector<std::vector<float>> stored_angles, stored_times;
        {
            Database db(f / "JACKET.MOD");
            EXPECT_EQ(db.text_setting("FATIGUE CHECK"), c.check);
            const auto records = db.records(c.table);
            ASSERT_EQ(records.size(), static_cast<std::size_t>(c.directions));
            const std::string table = std::string(c.table).substr(0, 3);
            for (std::int32_t r : records) {
                stored_angles.push_back({db.real(table + ".ANG", r)});
                if (std::string(c.check) == "TIME HISTORY") stored_times.push_back(db.reals("DWD.TIM", r, 15));
            }
            if (c.set_check) HXCHTC("FATIGUE CHECK", c.set_check);
        }
        const auto again = model_session::run(f, "JACKET", "OLD", overviews("AGAIN") + "FILE EXIT\n");
        EXPECT_EQ(again.exit_status, 0) << again.output;
        EXPECT_FALSE(has(again.output, "No Wave Data")) << again.output;
        EXPECT_FALSE(has(again.output, "holds no wave data")) << again.output;
        EXPECT_TRUE(has(again.output, "Current Superelement is..... MODEL"));
        EXPECT_EQ(model_session::print_pages(f / "AGAIN.LIS"), model_session::print_pages(f / "FIRST.LIS"));
        EXPECT_FALSE(model_session::print_pages(f / "AGAIN.LIS").empty());

        const Directions d = read_directions(f);
        EXPECT_EQ(d.status, 0);
        EXPECT_EQ(d.directions, c.directions);
        EXPECT_EQ(d.frequencies, c.frequencies);
        ASSERT_EQ(d.angles.size(), stored_angles.size());
        for (std::size_t k = 0; k < d.angles.size(); ++k) EXPECT_EQ(d.angles[k], stored_angles[k][0]) << k;
        if (!stored_times.empty()) {
            ASSERT_EQ(d.time_rows.size(), 15 * stored_times.size());
            for (std::size_t k = 0; k < stored_times.size(); ++k)
                for (std::size_t j = 0; j < 15; ++j) EXPECT_EQ(d.time_rows[15 * k + j], stored_times[k][j]) << k << " " << j;
            // The rows say what the transfer found: 40 steps of 0.5 s from 0.
            EXPECT_EQ(d.time_rows[3], 40.0f);
            EXPECT_EQ(d.time_rows[2], 0.5f);
        }
    }
}

// A model whose check type names no table (one that a user's setting or an older
// program left as "AUTO") is entered with the table that holds its directions.
TEST_F(ReentrySession, ACheckTypeWithoutATableFindsTheDirectionsThatAreThere) {
    const auto f = model_session::folder("reentry_auto");
    std::filesystem::copy_file(files() / "stochastic.BXN", f / "plate.BXN", std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(model_session::run(f, "JACKET", "NEW", std::string(kOpenAndTransfer) + "FILE EXIT\n").exit_status, 0);
    {
        Database db(f / "JACKET.MOD");
        HXCHTC("FATIGUE CHECK", "AUTO");
    }
    const auto again = model_session::run(f, "JACKET", "OLD", "FILE EXIT\n");
    EXPECT_EQ(again.exit_status, 0);
    EXPECT_FALSE(has(again.output, "No Wave Data")) << again.output;
    const Directions d = read_directions(f);
    EXPECT_EQ(d.status, 0);
    EXPECT_EQ(d.directions, 3);
    EXPECT_EQ(d.frequencies, 4);
}

}  // namespace
