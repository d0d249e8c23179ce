// fatigue/startup/tests/workability_session_test.cpp
//
// CREATE WORKABILITY and PRINT WORKABILITY in line-mode sessions with the shipped
// menu file, on a model made by FILE READ of a generated result file with a scatter
// diagram of probabilities in head seas and one of occurrences in beam seas: levels
// that every sea state meets (100 %) and that none meets (0 %, and so the
// combination), the print against its expected file, no temporary wave spectrum
// left behind, the journal replayed on a new model giving the same analysis, the
// print and the refusals on the model opened again (a name in use, a variable that
// does not exist, a direction without wave statistics: nothing stored, nothing
// journalled), and DELETE of the analysis with its records.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "interface/hydro_generator.hpp"
#include "menu_file_session.hpp"
#include "model_session_support.hpp"
#include "response/stores/result_stores.hpp"

namespace {

using model_session::has;
using model_session::Session;

interface::HydroOptions ship_options() {
    interface::HydroOptions o;
    o.bodies.front().name = "Ship";
    o.bodies.front().description = "The ship of the workability sessions";
    interface::HydroScatter head{"HEAD", "Head seas", interface::first_order_reference(o, 1, 2), false,
                                 {{1.5f, 5.5f, 0.25f}, {2.5f, 6.5f, 0.35f}, {3.5f, 7.5f, 0.4f}}, 3, 0};
    interface::HydroScatter beam{"BEAM", "Beam seas", interface::first_order_reference(o, 2, 1), true,
                                 {{1.5f, 5.5f, 400}, {2.5f, 6.5f, 500}, {3.5f, 7.5f, 350}}, 3, 0};
    o.scatters = {head, beam};
    return o;
}

class WorkabilitySession : public ::testing::Test {
protected:
    void SetUp() override { folder_ = fresh("workability"); }
    static std::filesystem::path fresh(const std::string& name) {
        const auto folder = model_session::folder(name);
        EXPECT_EQ(interface::write_hydro_bxf(ship_options(), (folder / "ship.BXF").string()), 0);
        std::filesystem::copy_file(TARVIK_MENU_FILE, folder / "tarvik.mnu",
                                   std::filesystem::copy_options::overwrite_existing);
        return folder;
    }
    static Session run(const std::filesystem::path& folder, const std::string& commands, const std::string& status) {
        return model_session::run(folder, "HYD", status, commands + "FILE EXIT\n", {}, {"/MENUFILE=tarvik.mnu"});
    }
    static std::string commands_of(const std::string& journal) {
        std::istringstream in(journal);
        std::string out;
        for (std::string l; std::getline(in, l);)
            if (!l.empty() && l[0] != '%') out += l + "\n";
        return out;
    }
    // The analyses of the data set: per analysis its variables with level and values,
    // and the temporary spectra left in directory 1.
    static std::vector<std::string> analyses(const std::filesystem::path& folder) {
        model_session::Database db(folder / "HYD.MOD");
        std::vector<std::string> out;
        for (const std::int32_t r : db.records("FUN.NAM")) {
            const std::string n = db.text("FUN.NAM", r, 8);
            if (n.starts_with("L_") || n.starts_with("H_")) out.push_back("temporary " + n);
        }
        db.open(2);
        db.enter(2);
        for (const std::int32_t r : db.records("WAC.NAM")) {
            const std::string name = db.text("WAC.NAM", r, 8);
            std::vector<std::string> vars(10, std::string(8, ' '));
            std::int32_t n = 10, st = 0;
            RSWARV(name, n, vars, st);
            EXPECT_EQ(st, 0);
            for (std::int32_t v = 0; v < n; ++v) {
                float level = 0;
                std::vector<float> w(5);
                std::int32_t k = 5;
                RSWADF(name, vars[static_cast<std::size_t>(v)], level, k, w, st);
                std::ostringstream row;
                row << name << " " << services::trim_trailing(vars[static_cast<std::size_t>(v)]) << " " << level;
                for (std::int32_t i = 0; i < k; ++i) row << " " << w[static_cast<std::size_t>(i)];
                out.push_back(row.str());
            }
        }
        out.push_back("WAD records " + std::to_string(db.records("WAD.WAM").size()));
        return out;
    }
    std::filesystem::path folder_;
};

const std::string kCreate =
    "SET PRINT FILE 60 24 './' 'work' LANDSCAPE\n"
    "RESPONSE FILE READ './' 'ship' BXF-FORMATTED\n"
    "RESPONSE CREATE WORKABILITY-ANALYSIS 'W1' 'Heave and pitch of the ship' ('HEAVE' 1000 'PITCH' 0) (0 90)\n"
    "RESPONSE PRINT WORKABILITY-ANALYSIS ('W1')\n";

const std::vector<std::string> kAnalysed = {"W1 HEAVE 1000 1 1", "W1 PITCH 0 0 0", "W1 WAA_COMB 0 0 0",
                                            "WAD records 3"};

TEST_F(WorkabilitySession, CreatedPrintedReplayedAndReopened) {
    const Session s = run(folder_, kCreate, "NEW");
    ASSERT_EQ(s.exit_status, 0) << s.output;
    EXPECT_TRUE(has(s.output, "Response variable HEAVE    is analysed"));
    EXPECT_TRUE(has(s.output, "Response variable PITCH    is analysed"));
    EXPECT_EQ(analyses(folder_), kAnalysed);
    model_session::expect_print(folder_ / "work.LIS", "workability_session.lis");

    // The journal on a new model makes the same analysis.
    const auto again = fresh("workability_replay");
    const Session r = run(again, commands_of(s.journal), "NEW");
    ASSERT_EQ(r.exit_status, 0) << r.output;
    EXPECT_EQ(analyses(again), kAnalysed);

    // The model opened again: the refusals store nothing and stay out of the journal;
    // a name in use comes last, as its dialog asks again for the name.
    const Session t = run(folder_,
                          "RESPONSE CREATE WORKABILITY-ANALYSIS 'W2' 'Missing' ('NOSUCH' 1) (0)\n"
                          "RESPONSE CREATE WORKABILITY-ANALYSIS 'W3' 'No statistics' ('HEAVE' 1) (180)\n"
                          "RESPONSE CREATE WORKABILITY-ANALYSIS 'W1' 'Again' ('HEAVE' 1) (0)\n",
                          "OLD");
    EXPECT_TRUE(has(t.output, "Response variable NOSUCH   does not exist")) << t.output;
    EXPECT_TRUE(has(t.output, "Combination terminated"));
    EXPECT_TRUE(has(t.output, "Workability analysis named W1       already exists"));
    const std::string last = t.journal.substr(t.journal.rfind("%% Opened"));
    EXPECT_FALSE(has(last, "RESPONSE CREATE")) << last;
    EXPECT_EQ(analyses(folder_), kAnalysed);

    // DELETE removes the analysis with its records.
    const Session d = run(folder_, "RESPONSE DELETE WORKABILITY-ANALYSES ('W1')\n", "OLD");
    ASSERT_EQ(d.exit_status, 0) << d.output;
    EXPECT_TRUE(has(d.output, "Deleted Workability Analysis: W1"));
    EXPECT_EQ(analyses(folder_), (std::vector<std::string>{"WAD records 0"}));
}

}  // namespace
