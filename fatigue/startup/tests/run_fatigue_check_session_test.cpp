// fatigue/startup/tests/run_fatigue_check_session_test.cpp
//
// Sessions of RUN FATIGUE-CHECK on a transferred generated plate of four 4-node
// shells with two wave directions: the element run with saved results (the road's
// messages, the census line, the box of the highest usage factors, the usage rows
// and the stored results read back), the damage of the worst element formed again
// here from its stored sea-state moments by the narrow-band Rayleigh formula, and
// the refusals and failures of the command, after each of which no run record, no
// usage row and no element set named after the run is left. The journal of a run
// replays to the same model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <sstream>

#include "environment/library/scatter_diagrams.hpp"
#include "fatigue/engine/tests/quadrature.hpp"
#include "fatigue/commands/run_deletion.hpp"
#include "framecheck/services/run_record_fetch.hpp"
#include "plate_session_fixture.hpp"

namespace {

using model_session::Database;
using model_session::has;

interface::ModelOptions plate() {
    interface::ModelOptions o;
    o.nx = 2;
    o.ny = 2;
    o.directions = 2;
    o.frequencies = 8;
    return o;
}

using model_session::kOpenAndTransfer;
constexpr const char* kWaves = model_session::kTwoDirectionWaves;
const char kRun[] = "RUN FATIGUE-CHECK R1 'first run' ELEMENT-FATIGUE-CHECK YES ALL\n";

const std::filesystem::path& files() {
    static const std::filesystem::path f = model_session::folder("run_fatigue_check_files");
    return f;
}

using model_session::lines_with;

class RunFatigueCheckSession : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        model_session::write_results_file(files(), "plate", plate());
        interface::ModelOptions th = plate();
        th.time_steps = 16;
        model_session::write_results_file(files(), "thplate", th);
        // A time-domain file without its stress records.
        th.stresses = false;
        model_session::write_results_file(files(), "thbare", th);
    }
    void SetUp() override {
        folder_ = model_session::folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        for (const char* f : {"plate.BXN", "thplate.BXN", "thbare.BXN"})
            std::filesystem::copy_file(files() / f, folder_ / f, std::filesystem::copy_options::overwrite_existing);
    }
    model_session::Session run(const std::string& commands) {
        return model_session::run(folder_, "PLATE", "NEW", std::string(kOpenAndTransfer) + commands + "FILE EXIT\n");
    }
    // Records of RUN, USE and of the element sets named R1.
    using Traces = model_session::RunTraces;
    Traces traces() { return model_session::run_traces(folder_ / "PLATE.MOD"); }
    std::filesystem::path folder_;
};

TEST_F(RunFatigueCheckSession, ElementRunWithSavedResults) {
    const auto s = run(std::string(kWaves) + "SELECT ELEMENTS INCLUDE ALL\n" + kRun);
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    for (const char* line : {"The type of fatigue check you selected is.......: STOCHASTIC",
                             "The fatigue check is carried out for selected...: ELEMENTS",
                             "The Fatigue check points are located at ........: Element stress points",
                             "The number of elements to be checked is.........: 4",
                             "4-nodes qudarilateral thin shell, FQUS24..: 4",
                             "Performing fatigue check........................: Please Wait",
                             "Fatigue check completed - Sorting Results.......: Please Wait",
                             "|  H I G H E S T  U S A G E  F A C T O R S  |",
                             "|  **FAIL** = Usage Factor >  1.000         |",
                             "To print the results from the run R1, use command:",
                             "PRINT FATIGUE-CHECK-RESULTS R1 and select sorting method.",
                             "Number of elements completed:      4", "Run R1 completed."})
        EXPECT_TRUE(has(s.output, line)) << line;
    EXPECT_FALSE(has(s.output, "failed!!."));

    Database db(folder_ / "PLATE.MOD");
    db.open(2);
    const auto runs = db.records("RUN.NAM");
    ASSERT_EQ(runs.size(), 1u);
    const std::int32_t run_record = runs[0];
    EXPECT_EQ(db.text("RUN.NAM", run_record, 8), "      R1");
    // One usage row per element, all of this run; the box lists them by falling usage.
    std::map<std::string, float> usage;
    std::map<std::string, std::int32_t> position;
    for (std::int32_t r : db.records("USE.MEM")) {
        EXPECT_EQ(db.integer("USE.RUN", r), run_record);
        usage[db.text("USE.MEM", r, 8)] = db.real("USE.REA", r);
        position[db.text("USE.MEM", r, 8)] = db.integer("USE.POS", r);
    }
    ASSERT_EQ(usage.size(), 4u);
    std::vector<std::pair<float, std::string>> order;
    for (const auto& [m, u] : usage) order.push_back({u, m});
    std::sort(order.rbegin(), order.rend());
    const auto rows = lines_with(s.output, "|  500");
    ASSERT_EQ(rows.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(has(rows[i], order[i].second.substr(4))) << rows[i];
    // The element set of the run holds the selection.
    bool set_found = false;
    for (std::int32_t r : db.records("SET.NAM")) set_found = set_found || db.text("SET.NAM", r, 8) == "      R1";
    EXPECT_TRUE(set_found);

    // The worst element's stored results: the part damages of the worst position sum
    // to its usage factor, and each is the Rayleigh damage of the cell's stored
    // moments times the cell's probability, the probabilities summing to 1.
    const std::string worst = order[0].second;
    const std::int32_t worst_number = std::stoi(worst);
    const float worst_usage = order[0].first;
    std::int32_t member = 0;
    for (std::int32_t r : db.records("MEM.NAM"))
        if (db.text("MEM.NAM", r, 8) == worst) member = r;
    ASSERT_GT(member, 0);
    // The S-N curve of the run (the default curve) from directory 1.
    db.enter(1);
    std::vector<float> curve;
    for (std::int32_t r : db.records("SNC.NAM"))
        if (const std::string n = db.text("SNC.NAM", r, 16); n.substr(0, n.find_last_not_of(' ') + 1) == "ZRVC-I")
            curve = db.reals("SNC.PAR", r, 10);
    if (curve.empty())
        for (std::int32_t r : db.records("SNC.NAM")) ADD_FAILURE() << "[" << db.text("SNC.NAM", r, 16) << "]";
    ASSERT_GE(curve.size(), 8u);
    auto stored = [&](std::int32_t directory, const std::string& table) {
        db.open(directory);
        std::vector<float> values;
        for (std::int32_t r : db.records(table + ".IDT")) {
            const auto idt = db.integers(table + ".IDT", r, 3);
            if (idt.size() == 3 && idt[0] == run_record && idt[1] == member && idt[2] == worst_number)
                values = db.reals(table + "." + table, r, 100000);
        }
        return values;
    };
    const std::vector<float> pds = stored(6, "PDS"), mm0 = stored(7, "MM0"), mm2 = stored(9, "MM2");
    ASSERT_FALSE(pds.empty());
    ASSERT_EQ(pds.size(), mm0.size());
    ASSERT_EQ(pds.size(), mm2.size());
    // "ZRV-NA" has 197 cells, on each of the two directions.
    const std::size_t ncell = 2 * environment::north_atlantic_cells().size();
    ASSERT_EQ(pds.size() % ncell, 0u);
    const std::size_t npos = pds.size() / ncell;
    // The worst position is the one of the largest damage sum.
    std::size_t p = 0;
    double best = -1.0;
    for (std::size_t q = 0; q < npos; ++q) {
        const double d = std::accumulate(pds.begin() + static_cast<std::ptrdiff_t>(q * ncell),
                                         pds.begin() + static_cast<std::ptrdiff_t>((q + 1) * ncell), 0.0);
        if (d > best) best = d, p = q;
    }
    double sum = 0.0, probability = 0.0;
    for (std::size_t c = 0; c < ncell; ++c) {
        const double m0 = mm0[c + ncell * p], m2 = mm2[c + ncell * p], d = pds[c + ncell * p];
        sum += d;
        if (m0 <= 0.0) continue;
        const double unit = engine_test::rayleigh_damage(m0, m2, 20.0, curve[0], curve[3], curve[4], curve[7], curve[1]);
        if (unit > 0.0) probability += d / unit;
    }
    EXPECT_NEAR(sum, worst_usage, 1e-4 * worst_usage);
    EXPECT_NEAR(probability, 1.0, 2e-3);
}

TEST_F(RunFatigueCheckSession, RefusalsAndFailuresLeaveNoTrace) {
    struct Case {
        const char* name;
        std::string commands;
        const char* message;
        const char* file = "plate";
    };
    const Case cases[] = {
        {"no hot spots", std::string(kWaves) + "RUN FATIGUE-CHECK R1 'x' HOTSPOT-FATIGUE-CHECK YES ALL\n",
         "No Hotpots are present!!!"},
        // (The time-history check was once missing, and such a run was refused.)
        {"time history without stress records", std::string("SELECT ELEMENTS INCLUDE ALL\n") + kRun,
         "Error in TVTIME", "thbare"},
        {"no elements selected", std::string(kWaves) + kRun, "No Elements have been selected !!!"},
        {"direction without wave statistics",
         std::string("ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5\nASSIGN WAVE-DIRECTION-PROBABILITY 180 0.5\n"
                     "ASSIGN WAVE-STATISTICS 0 ZRV-NA\nSELECT ELEMENTS INCLUDE ALL\n") + kRun,
         "Run attempt R1 failed!!."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const std::string open = std::string("FILE OPEN BXN-DIRECT-ACCESS './' '") + c.file + "'\n" +
                                 "FILE TRANSFER 1 MODEL LOADS 'None'\n";
        const auto s = model_session::run(folder_, "PLATE", "NEW", open + c.commands + "FILE EXIT\n");
        SCOPED_TRACE(s.output);
        EXPECT_TRUE(has(s.output, c.message));
        EXPECT_TRUE(has(s.output, "failed!!."));
        EXPECT_FALSE(has(s.output, "completed."));
        const Traces t = traces();
        EXPECT_EQ(t.runs, 0u);
        EXPECT_EQ(t.uses, 0u);
        EXPECT_EQ(t.r1_sets, 0u);
    }
}

TEST_F(RunFatigueCheckSession, AnExistingRunNameIsRefusedAndTheRunKept) {
    const auto s = run(std::string(kWaves) + "SELECT ELEMENTS INCLUDE ALL\n" + kRun + kRun);
    SCOPED_TRACE(s.output);
    EXPECT_TRUE(has(s.output, "The run name R1 already exists and cannot be used!"));
    EXPECT_TRUE(has(s.output, "PRINT RUN or PRINT RUN-OVERVIEW RUNS"));
    EXPECT_EQ(lines_with(s.output, "Run R1 completed.").size(), 1u);
    EXPECT_EQ(lines_with(s.output, "Run attempt R1 failed!!.").size(), 1u);
    const Traces t = traces();
    EXPECT_EQ(t.runs, 1u);
    EXPECT_EQ(t.uses, 4u);
    EXPECT_EQ(t.r1_sets, 1u);
}

TEST_F(RunFatigueCheckSession, TheJournalOfARunReplays) {
    const auto s = run(std::string(kWaves) + "SELECT ELEMENTS INCLUDE ALL\n" + kRun);
    ASSERT_EQ(s.exit_status, 0) << s.output;
    EXPECT_TRUE(has(s.journal, "RUN FATIGUE-CHECK")) << s.journal;
    std::vector<float> first;
    {
        Database db(folder_ / "PLATE.MOD");
        db.open(2);
        for (std::int32_t r : db.records("USE.MEM")) first.push_back(db.real("USE.REA", r));
    }
    // The journal's commands on a fresh model give the same usage rows.
    std::string commands;
    std::istringstream in(s.journal);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '%') commands += line + "\n";
    const auto replay_folder = model_session::folder("run_fatigue_check_replay");
    std::filesystem::copy_file(files() / "plate.BXN", replay_folder / "plate.BXN",
                               std::filesystem::copy_options::overwrite_existing);
    const auto r = model_session::run(replay_folder, "PLATE", "NEW", commands + "FILE EXIT\n");
    ASSERT_EQ(r.exit_status, 0) << r.output;
    Database db(replay_folder / "PLATE.MOD");
    db.open(2);
    std::vector<float> again;
    for (std::int32_t rec : db.records("USE.MEM")) again.push_back(db.real("USE.REA", rec));
    EXPECT_EQ(first, again);
}

}  // namespace

namespace {

// The run deletion on the model of a completed run with saved results, the model
// opened again outside a session: every trace of the run goes.
TEST_F(RunFatigueCheckSession, RunDeletionRemovesEveryTraceOfTheRun) {
    const auto s = run(std::string(kWaves) + "SELECT ELEMENTS INCLUDE ALL\n" + kRun);
    ASSERT_EQ(s.exit_status, 0) << s.output;
    Database db(folder_ / "PLATE.MOD");
    bool opened = false;
    auto count = [&](std::int32_t directory, std::string_view field) {
        if (opened) db.enter(directory);
        else db.open(directory);
        return db.records(field).size();
    };
    const char* tables[] = {"FS1.IDT", "FS2.IDT", "PCS.IDT", "PDS.IDT", "MM0.IDT", "MM1.IDT", "MM2.IDT", "MM4.IDT"};
    for (std::int32_t d = 3; d <= 10; ++d) EXPECT_EQ(count(d, tables[d - 3]), 4u) << tables[d - 3];
    opened = true;
    db.open(2);
    // The results directories as the initiate step numbers them for the model.
    fatigue::run_state().results_directories = {3, 4, 5, 6, 7, 8, 9, 10, 11, 11};
    std::int32_t status = -1;
    TVDRUN("      R1", status);
    db.enter(2);
    EXPECT_TRUE(db.records("RUN.NAM").empty());
    EXPECT_TRUE(db.records("USE.MEM").empty());
    for (std::int32_t r : db.records("SET.NAM")) EXPECT_NE(db.text("SET.NAM", r, 8), "      R1");
    for (std::int32_t d = 3; d <= 10; ++d) EXPECT_EQ(count(d, tables[d - 3]), 0u) << tables[d - 3];
    EXPECT_EQ(fatigue::run_state().CURREC, 0);
}

}  // namespace

namespace {

// The run-record fetch on the model of a run: the header of the run by its name as
// stored (right-adjusted), delivered at the callers' lengths; a name that matches no
// run changes nothing.
TEST_F(RunFatigueCheckSession, RunRecordFetchByName) {
    const auto s = run(std::string(kWaves) + "SELECT ELEMENTS INCLUDE ALL\n" + kRun);
    ASSERT_EQ(s.exit_status, 0) << s.output;
    Database db(folder_ / "PLATE.MOD");
    db.open(2);
    const std::int32_t stored = db.records("RUN.NAM").at(0);
    struct Case {
        const char* name;
        std::size_t text_length, code_length;
        std::int32_t record;     // 0: the stored run's record
        const char* text;        // expected description ("" unchanged: "untouched")
    };
    const Case cases[] = {
        {"      R1", 72, 20, 0, "first run"},
        {"      R1", 8, 24, 0, "first ru"},
        {"R1      ", 72, 20, -1, nullptr},
        {"      R2", 72, 20, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.text_length));
        std::string nam = c.name, txt(c.text_length, '#'), cod(c.code_length, '#'), typ(16, '#'), lsn(16, '#');
        float str = -7.0f;
        std::int32_t irec = 0;
        framecheck::fetched_session_index() = -5;
        QVRUNR("GET", nam, txt, cod, typ, lsn, str, irec);
        if (c.record == -1) {
            EXPECT_EQ(irec, -1);
            EXPECT_EQ(txt, std::string(c.text_length, '#'));
            EXPECT_EQ(typ, std::string(16, '#'));
            EXPECT_EQ(str, -7.0f);
            EXPECT_EQ(framecheck::fetched_session_index(), -5);
            continue;
        }
        EXPECT_EQ(irec, stored);
        EXPECT_EQ(nam, "      R1");
        std::string want = c.text;
        want.resize(c.text_length, ' ');
        EXPECT_EQ(txt, want);
        EXPECT_EQ(cod.size(), c.code_length);
        EXPECT_EQ(cod.substr(0, 10), "STOCHASTIC");
        EXPECT_EQ(cod.find('#'), std::string::npos);
        EXPECT_EQ(typ, "FATIGUE         ");
        EXPECT_EQ(str, 0.0f);
        EXPECT_EQ(framecheck::fetched_session_index(), 1);
    }
}

}  // namespace

namespace {

// The model of a run opened again: the run's state comes back with the model, and a
// second run of the old model adds its own rows and results beside the first's.
TEST_F(RunFatigueCheckSession, ASecondRunOnTheOldModel) {
    const auto first = run(std::string(kWaves) + "SELECT ELEMENTS INCLUDE ALL\n" + kRun);
    ASSERT_EQ(first.exit_status, 0) << first.output;
    const auto second = model_session::run(
        folder_, "PLATE", "OLD",
        "SELECT ELEMENTS INCLUDE ALL\nRUN FATIGUE-CHECK R2 'second run' ELEMENT-FATIGUE-CHECK NO ALL\nFILE EXIT\n");
    SCOPED_TRACE(second.output);
    EXPECT_EQ(second.exit_status, 0);
    EXPECT_TRUE(has(second.output, "Run R2 completed."));
    Database db(folder_ / "PLATE.MOD");
    db.open(2);
    const auto runs = db.records("RUN.NAM");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(db.text_setting("RUN NAME").find("R2") != std::string::npos, true);
    std::map<std::int32_t, std::vector<float>> usage;
    for (std::int32_t r : db.records("USE.MEM")) usage[db.integer("USE.RUN", r)].push_back(db.real("USE.REA", r));
    ASSERT_EQ(usage.size(), 2u);
    // The same elements, the same environment: the same usage factors, in the order
    // of the sorted table.
    auto a = usage[runs[0]], b = usage[runs[1]];
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
    // The second run saved no results: only the first run's records are in FS1.
    db.open(3);
    for (std::int32_t r : db.records("FS1.IDT")) EXPECT_EQ(db.integers("FS1.IDT", r, 3).at(0), runs[0]);
    EXPECT_EQ(db.records("FS1.IDT").size(), 4u);
}

}  // namespace

namespace {

// The thickness exponent of the tubular-joint T curve: any K-factor above 10 on a
// curve whose name begins "ZRV2010_T" makes every position's exponent 0.3, whatever
// the curve's own. The thickness correction factor (t / tref)^k of the usage row
// tells the two apart: the logarithms of the factors are as the exponents.
TEST(RunFatigueCheckThickness, KFactorAboveTenGivesTheTCurveExponent) {
    const auto folder = model_session::folder("run_fatigue_check_thickness");
    interface::ModelOptions o = plate();
    o.nx = 1;
    o.ny = 1;
    o.thickness = 0.1;
    model_session::write_results_file(folder, "thick", o);
    auto usage_row = [&](const char* kfactors, std::vector<float>& curve_thickness) {
        const auto run_folder = model_session::folder(std::string("run_fatigue_check_thickness_") + kfactors[0] + kfactors[1]);
        std::filesystem::copy_file(folder / "thick.BXN", run_folder / "thick.BXN",
                                   std::filesystem::copy_options::overwrite_existing);
        const auto s = model_session::run(
            run_folder, "PLATE", "NEW",
            std::string("FILE OPEN BXN-DIRECT-ACCESS './' 'thick'\nFILE TRANSFER 1 MODEL LOADS 'None'\n") + kWaves +
                "SELECT ELEMENTS INCLUDE ALL\nASSIGN SN-CURVE ALL ZRV2010_T-AIR\n"
                "ASSIGN STRESS-TYPE-K-FACTORS 5001 1 " + kfactors + "\n" + kRun + "FILE EXIT\n");
        EXPECT_TRUE(has(s.output, "Run R1 completed.")) << s.output;
        Database db(run_folder / "PLATE.MOD");
        for (std::int32_t r : db.records("SNC.NAM"))
            if (const std::string n = db.text("SNC.NAM", r, 16); n.substr(0, 13) == "ZRV2010_T-AIR")
                curve_thickness = db.reals("SNC.THI", r, 3);
        db.open(2);
        const auto rows = db.records("USE.MEM");
        EXPECT_EQ(rows.size(), 1u);
        return rows.empty() ? std::vector<float>{} : db.reals("USE.THC", rows[0], 10);
    };
    std::vector<float> thi;
    const std::vector<float> t_curve = usage_row("12 1 1 1 0 1 1 1 1 0 1 1 1 1", thi);
    const std::vector<float> own = usage_row("10 1 1 1 0 1 1 1 1 0 1 1 1 1", thi);
    ASSERT_GE(thi.size(), 3u);
    ASSERT_FALSE(t_curve.empty());
    ASSERT_FALSE(own.empty());
    ASSERT_GT(own[0], 1.0f);
    ASSERT_NE(thi[2], 0.3f);
    EXPECT_NEAR(std::log(t_curve[0]) / std::log(own[0]), 0.3 / thi[2], 1e-4);
}

}  // namespace
