// fatigue/startup/tests/run_engine_session_test.cpp
//
// The run engine behind the initiate and exit steps: an old model with a run
// restores the run's state and rebuilds its wave environment when it is entered,
// and the exit stores the run state into the run's record.
#include <gtest/gtest.h>

#include "fatigue/engine/run_environment.hpp"
#include "environment/library/scatter_diagrams.hpp"
#include "fatigue/engine/run_record.hpp"
#include "model_session_support.hpp"
#include "storage/variables/named_variables.hpp"

namespace {

using model_session::Database;
using model_session::has;

const char kOpenAndTransfer[] =
    "FILE OPEN BXN-DIRECT-ACCESS './' 'plate'\n"
    "FILE TRANSFER 1 MODEL LOADS 'None'\n"
    "FILE EXIT\n";

TEST(RunEngineSession, OldModelWithARunRestoresItsStateAndEnvironmentAndExitStoresIt) {
    const auto folder = model_session::folder("run_engine_old_model");
    interface::ModelOptions o;
    o.nx = 2;
    o.ny = 2;
    o.directions = 4;
    o.frequencies = 3;
    model_session::write_results_file(folder, "plate", o);
    ASSERT_EQ(model_session::run(folder, "JACKET", "NEW", kOpenAndTransfer).exit_status, 0);

    // The wave statistics assigned to the four directions, and a run with its record
    // and its environment, written as the run executor writes them.
    std::int32_t run_record = 0;
    {
        Database db(folder / "JACKET.MOD");
        db.open(2);
        db.enter(1);
        std::int32_t t = 0, fprb = 0, fsta = 0, k = 0, st = 0;
        RQFNAM("FWD.PRB", t, fprb, k, st);
        RQFNAM("FWD.STA", t, fsta, k, st);
        const auto directions = db.records("FWD.DIR");
        ASSERT_EQ(directions.size(), 4u);
        for (std::int32_t rec : directions) {
            float p = 0.25f;
            RQXR1(storage::JPUT, t, rec, fprb, p);
            std::string name = "ZRV-NA  ";
            std::int32_t n8 = 8;
            RQXC1(storage::JPUT, t, rec, fsta, name, n8);
        }
        db.enter(2);
        auto& s = fatigue::run_state();
        s.RUNNAM.assign("    RUN1");
        s.CHKKND.assign("ELEMENT");
        s.WBLOPT = 3;
        std::string nm = "RUN1    ", text(72, ' '), points = "ELEMENTS       ", check = "STOCHASTIC          ";
        std::string type = "FATIGUE         ", lsn(16, ' '), method(20, ' '), spectra(80, ' '), crs(72, ' ');
        float threshold = 0.0f, life = 20.0f, dfc = 1.0f;
        TVRUNR("PUT", nm, text, points, check, type, lsn, threshold, method, spectra, life, crs, dfc, st);
        ASSERT_EQ(st, 0);
        run_record = s.CURREC;
        std::int32_t enverr = 0;
        TVGENV("PUT", 1, enverr, st);
        ASSERT_EQ(st, 0);
        fatigue::reset_run_state();
        fatigue::reset_run_environment();
    }

    std::int32_t restored_weibull = -1, environment_status = -1, cells = 0;
    std::string restored_name;
    const auto s = model_session::run(folder, "JACKET", "OLD", "FILE EXIT\n", [&] {
        // The crossings as the registration bound them, watched.
        auto state_hook = fatigue::model_hooks().run_state;
        auto environment_hook = fatigue::model_hooks().wave_environment;
        ASSERT_TRUE(state_hook && environment_hook);
        fatigue::model_hooks().run_state = [&, state_hook](std::string_view mode, std::int32_t address,
                                                           std::int32_t& status) {
            state_hook(mode, address, status);
            if (mode == "Get") {
                restored_weibull = fatigue::run_state().WBLOPT;
                restored_name = std::string(fatigue::run_state().RUNNAM.view());
                fatigue::run_state().WBLOPT = 7;  // a change the exit must store
            }
        };
        fatigue::model_hooks().wave_environment = [&, environment_hook](std::string_view mode, std::int32_t& status) {
            environment_hook(mode, status);
            environment_status = status;
            cells = fatigue::run_state().NCELL;
        };
    });
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_FALSE(has(s.output, "No Fatigue Check Results exist."));
    EXPECT_EQ(restored_weibull, 3);
    EXPECT_EQ(restored_name, "    RUN1");
    EXPECT_EQ(environment_status, 0);
    EXPECT_EQ(cells, 4 * static_cast<std::int32_t>(environment::north_atlantic_cells().size()));
    fatigue::reset_run_environment();

    Database db(folder / "JACKET.MOD");
    db.open(2);
    db.enter(2);
    const auto irs = db.integers("RUN.IRS", run_record, 440);
    ASSERT_GE(irs.size(), 25u);
    EXPECT_EQ(irs[0], 7);   // WBLOPT, stored by the exit
    EXPECT_EQ(irs[24], 7);
    db.enter(1);
    EXPECT_EQ(db.records("ENV.NAM").size(), 1u);  // the rebuild wrote nothing
}

}  // namespace
