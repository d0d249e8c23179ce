// fatigue/startup/tests/long_term_beside_run_session_test.cpp
//
// Long-term analyses of a vessel read with FILE READ into the model of a fatigue run:
// on the wave environment the run uses, a long-term response and a long-term fatigue
// of the vessel store the same results as on a model of the vessel alone, and a
// fatigue run after them, on the reopened model, gives the usage factors of the run
// before them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "interface/hydro_generator.hpp"
#include "model_session_support.hpp"
#include "plate_session_fixture.hpp"
#include "response/stores/result_stores.hpp"

namespace {

using model_session::has;
using model_session::Session;

constexpr double kPi = 3.14159265358979;

// One body in head and following seas (and beam seas, left out by the analyses).
interface::HydroOptions ship() {
    interface::HydroOptions o;
    o.headings = {0.0, kPi / 2, kPi};
    o.frequencies = {0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.2};
    o.length = 100.0;
    interface::HydroBody b;
    b.number = 1;
    b.name = "Ship";
    b.description = "The ship beside the plate";
    b.speeds = {0.0f};
    b.length = 100.0;
    o.bodies = {b};
    return o;
}

// The long-term analyses of the ship on the environment of the plate's run.
const std::string kLongTerm =
    "RESPONSE CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ('HEAVE') (0 180)\n"
    "RESPONSE CREATE LONG-TERM-RESPONSE NO-WEIBULL-FIT ('PITCH') (0 180)\n"
    "RESPONSE CREATE LONG-TERM-FATIGUE ('HEAVE') (0 180) 'ZRVC-I'\n";
const std::string kRun = "SELECT ELEMENTS INCLUDE ALL\nRUN FATIGUE-CHECK PLATE 'Plate' ELEMENT-FATIGUE-CHECK YES ALL\n";

// The long-term records of HEAVE and PITCH of 0, 180 and all directions, then the
// fatigue totals of HEAVE, each row led by its direction; found in whichever
// directory holds the ship's data set.
std::vector<std::vector<float>> long_term_results(const std::filesystem::path& model) {
    model_session::Database db(model);
    for (std::int32_t d = 2; d <= 40; ++d) {
        std::string title(80, ' ');
        std::int32_t mxtab = 96, mxfld = 288, msdir = 268435456, ierr = 0;
        RQDIRO(9, d, storage::JOLDRW, 0, storage::JCOMON, title, mxtab, mxfld, msdir, ierr);
        if (ierr != 0) continue;
        db.enter(d);
        if (db.records("LTC.NAM").empty()) continue;
        std::vector<std::vector<float>> rows;
        for (const char* name : {"HEAVE", "PITCH"})
            for (const float dir : {0.0f, 180.0f, 361.0f}) {
                std::vector<float> axis(20), values(20), par(12);
                std::int32_t nprob = 20, npar = 12, st = 0;
                RSLTDF(name, dir, 0.0f, nprob, axis, values, npar, par, st);
                if (st != 0) continue;
                values.resize(static_cast<std::size_t>(nprob));
                values.insert(values.begin(), dir);
                values.insert(values.end(), par.begin(), par.begin() + npar);
                rows.push_back(values);
            }
        std::string text(72, ' '), sn(16, ' ');
        std::vector<float> tdm(10);
        std::int32_t n = 10, st = 0;
        RSFACA("GET", "HEAVE", text, sn, n, tdm, st);
        if (st == 0) rows.emplace_back(tdm.begin(), tdm.begin() + n);
        if (!rows.empty()) return rows;
    }
    return {};
}

class LongTermBesideRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(interface::write_hydro_bxf(ship(), (files() / "ship.BXF").string()), 0);
        model_session::write_results_file(files(), "plate", model_session::plate_options(2, 2, 4, 3));
    }
    static const std::filesystem::path& files() {
        static const std::filesystem::path p = lmtest::fresh_folder("long_term_beside_suite");
        return p;
    }
    void SetUp() override {
        folder_ = model_session::folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        for (const char* f : {"ship.BXF", "plate.BXN"}) std::filesystem::copy_file(files() / f, folder_ / f);
        std::filesystem::copy_file(TARVIK_MENU_FILE, folder_ / "tarvik.mnu");
    }
    Session run(const std::string& model, const std::string& commands, const std::string& status = "NEW") {
        return model_session::run(folder_, model, status, commands + "FILE EXIT\n", {}, {"/MENUFILE=tarvik.mnu"});
    }
    std::filesystem::path folder_;
};

TEST_F(LongTermBesideRun, TheAnalysesAndTheRunKeepTheirResults) {
    const std::string waves = model_session::kTwoDirectionWaves;
    // The ship alone.
    const Session alone = run("SHIP", "RESPONSE FILE READ './' 'ship' BXF-FORMATTED\n" + waves + kLongTerm);
    ASSERT_EQ(alone.exit_status, 0) << alone.output;
    const auto expected = long_term_results(folder_ / "SHIP.MOD");
    ASSERT_EQ(expected.size(), 7u);  // three records of each variable and the fatigue totals

    // The plate's run, then the ship read into its model and analysed.
    const Session first = run("MIX", std::string(model_session::kOpenAndTransfer) + waves + kRun);
    ASSERT_EQ(first.exit_status, 0) << first.output;
    const auto usage = model_session::lines_with(first.output, "|  50");
    ASSERT_FALSE(usage.empty()) << first.output;
    const Session beside = run("MIX",
                               "RESPONSE FILE READ './' 'ship' BXF-FORMATTED\n"
                               "SELECT DATA-SET 'SHIP'\n" +
                                   kLongTerm,
                               "OLD");
    ASSERT_EQ(beside.exit_status, 0) << beside.output;
    EXPECT_TRUE(has(beside.output, "Response variable HEAVE    is analysed")) << beside.output;
    EXPECT_EQ(long_term_results(folder_ / "MIX.MOD"), expected);

    // The plate's run again on the reopened model: the same usage factors, and the
    // long-term results stay.
    const Session again = run("MIX",
                              "SELECT DATA-SET 'MODEL'\n"
                              "RUN FATIGUE-CHECK AGAIN 'Plate again' ELEMENT-FATIGUE-CHECK YES ALL\n",
                              "OLD");
    ASSERT_EQ(again.exit_status, 0) << again.output;
    EXPECT_EQ(model_session::lines_with(again.output, "|  50"), usage);
    EXPECT_EQ(long_term_results(folder_ / "MIX.MOD"), expected);
}

}  // namespace
