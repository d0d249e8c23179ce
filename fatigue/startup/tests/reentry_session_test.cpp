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
        interface::ModelOptions texts = time_history();
        texts.texts = true;
        texts.named_sets = true;
        model_session::write_results_file(folder, "timehistory_texts", texts);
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

// After each kind of run - a stochastic run, a time-history run (of a file with
// and without texts), and the refused run of a deterministic model - the model
// opened again prints its runs and results,
// runs again and deletes a run as the session that ran it goes on to do: the same
// print file and the same screen lines from the print file's setting on.
TEST_F(ReentrySession, AfterEveryKindOfRunTheModelGoesOnAsTheSessionThatRanIt) {
    const std::string setup =
        "CREATE SN-CURVE ONE USER 'one slope' 3 1 12 HORISONTAL-TAIL ALIGNED-WITH-SECOND\n"
        "ASSIGN SN-CURVE ALL ONE\n"
        "SELECT ELEMENTS INCLUDE ALL\n";
    const std::string run = "RUN FATIGUE-CHECK R1 'first' ELEMENT-FATIGUE-CHECK YES ALL\n";
    const std::string after =
        "SET PRINT FILE 60 24 './' 'AFTER' LANDSCAPE\n"
        "PRINT RUN\n"
        "PRINT FATIGUE-CHECK-RESULTS R1 ELEMENT WORST-USAGE-FACTOR FULL ABOVE 0 : : :\n"
        "RUN FATIGUE-CHECK R2 'second' ELEMENT-FATIGUE-CHECK YES ALL\n"
        "PRINT FATIGUE-CHECK-RESULTS R2 ELEMENT WORST-USAGE-FACTOR FULL ABOVE 0 : : :\n"
        "DELETE RUN ( R1 )\n"
        "PRINT RUN\n"
        "FILE EXIT\n";
    struct Case {
        const char* file;
        std::string waves;     // the wave data a run of the check type needs
        bool runs;             // the check type runs (a deterministic model's run is refused)
    };
    const Case cases[] = {
        {"stochastic",
         "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5\nASSIGN WAVE-DIRECTION-PROBABILITY 120 0.25\n"
         "ASSIGN WAVE-DIRECTION-PROBABILITY 240 0.25\nASSIGN WAVE-STATISTICS 0 ZRV-NA\n"
         "ASSIGN WAVE-STATISTICS 120 ZRV-NA\nASSIGN WAVE-STATISTICS 240 ZRV-NA\n",
         true},
        {"timehistory", "DEFINE TIME-HISTORY-FATIGUE-TIME UNIT-YEAR 0 15 1\n", true},
        {"timehistory_texts", "DEFINE TIME-HISTORY-FATIGUE-TIME UNIT-YEAR 0 15 1\n", true},
        {"deterministic", "", false},
    };
    // The screen lines from the print file's setting on, the processor times masked.
    auto from_the_print_setting = [](const std::string& output) {
        std::string tail = output.substr(std::min(output.find("SET PRINT FILE 60 24 './' 'AFTER'"), output.size()));
        for (std::size_t at = tail.find(':'); at != std::string::npos; at = tail.find(':', at + 1))
            if (at > 0 && at + 6 < tail.size() && std::isdigit(static_cast<unsigned char>(tail[at - 1])) &&
                tail[at + 3] == ':' && tail[at + 6] == '.')
                tail.replace(at - 1, 9, "h:mm:ss.t");
        return tail;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string first = std::string(kOpenAndTransfer) + setup + c.waves + run;
        const auto one = model_session::folder(std::string("reentry_one_") + c.file);
        const auto two = model_session::folder(std::string("reentry_two_") + c.file);
        for (const auto& f : {one, two})
            std::filesystem::copy_file(files() / (std::string(c.file) + ".BXN"), f / "plate.BXN",
                                       std::filesystem::copy_options::overwrite_existing);
        const auto never_closed = model_session::run(one, "JACKET", "NEW", first + after);
        const auto ran = model_session::run(two, "JACKET", "NEW", first + "FILE EXIT\n");
        EXPECT_EQ(has(ran.output, "Run R1 completed."), c.runs) << ran.output;
        const auto reopened = model_session::run(two, "JACKET", "OLD", after);
        EXPECT_EQ(reopened.exit_status, never_closed.exit_status) << reopened.output;
        EXPECT_FALSE(has(reopened.output, "cannot be opened")) << reopened.output;
        EXPECT_EQ(has(reopened.output, "Run R2 completed."), c.runs) << reopened.output;
        EXPECT_EQ(from_the_print_setting(reopened.output), from_the_print_setting(never_closed.output));
        const auto printed = model_session::print_pages(two / "AFTER.LIS");
        EXPECT_EQ(printed, model_session::print_pages(one / "AFTER.LIS"));
        EXPECT_FALSE(printed.empty());
    }
}
