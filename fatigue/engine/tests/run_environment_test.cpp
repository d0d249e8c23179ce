// fatigue/engine/tests/run_environment_test.cpp
//
// The pre-run check of the wave environment (TVENVP) and the wave environment of a
// run (TVGENV) on wave data written straight into the model database.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numeric>
#include <set>

#include "environment/library/scatter_diagrams.hpp"
#include "environment/library/spectrum_formulas.hpp"
#include "fatigue/engine/gamma_tables.hpp"
#include "fatigue/engine/tests/engine_fixture.hpp"
#include "platform/sys/system.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

using engine_test::EngineDatabase;
using engine_test::kRad;

// Wave directions, scatter diagrams and shape functions are written into a model database, and the
// tests then run TVENVP, which checks and counts, or TVGENV, which builds the environment of a
// run. Results are read from the shared run state, run environment and sea state tables, and from
// the messages collected in shown_. TVGENV stores the environment with PUT, reads it back with GET
// and builds it without writing with NON. It answers from memory until the model changes, so code
// that writes records directly must call note_model_change before the next build. Tests that need
// several databases call TearDown and SetUp themselves.
class PreRunCheck : public EngineDatabase {};
// The references name shared objects, so they stay valid when a test calls TearDown and SetUp in
// between, and they show what the latest build left. The build helper returns the status and keeps
// the error flag in enverr, since the two can differ: failed memory gives -6 with enverr 0.
class RunEnvironment : public EngineDatabase {
protected:
    // Builds with the operation; returns the status, the error flag in enverr.
    std::int32_t build(std::string_view op, std::int32_t report = 1) {
        std::int32_t st = 0;
        TVGENV(op, report, enverr, st);
        return st;
    }
    std::int32_t enverr = 0;
    fatigue::RunStateCommon& state = fatigue::run_state();
    fatigue::RunEnvironment& env = fatigue::run_environment();
    fatigue::SeaStateTables& tables = fatigue::sea_state_tables();
};

// ---- TVENVP -----------------------------------------------------------------------

struct RefusalCase {
    // The name is more than a label: the loop below compares it to decide which wave data to
    // write, so renaming a case changes what it tests.
    const char* name;
    std::int32_t report;
    const char* message;  // shown, or "" for none
};

TEST_F(PreRunCheck, RefusesEnvironmentsThatCannotCarryAnAnalysis) {
    const RefusalCase cases[] = {
        {"no directions", 0, "No frequency wave directions found"},
        {"statistics not assigned", 1, "Wave statistics have not been assigned to"},
        {"statistics not assigned, silent", 0, ""},
        {"statistics missing", 1, "Wave statistics with name NOSUCH does not exist, but is referred from"},
        {"wrong type", 1, "but must be SCATTER for fatigue."},
        {"frequency counts differ", 0, "Number of wave frequencies must be the"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework sets up once per test, so each case makes its own empty database here. The
        // case without directions relies on that, as it writes nothing.
        TearDown();
        SetUp();
        const std::string n = c.name;
        // The prefix matches two cases, which differ only in the report switch: with 1 the message
        // is shown, with 0 the refusal is silent.
        if (n.rfind("statistics not assigned", 0) == 0) add_direction(1, 0.0f, 1.0f, "$NONE", frequencies(5));
        if (n == "statistics missing") add_direction(1, 0.0f, 1.0f, "NOSUCH", frequencies(5));
        if (n == "wrong type") {
            add_statistics("POINTS", "POINT-STATISTICS", {{1.0f, 5.0f, 1.0f}});
            add_direction(1, 0.0f, 1.0f, "POINTS", frequencies(5));
        }
        if (n == "frequency counts differ") {
            // Five frequencies against six: the directions must agree in their number.
            add_direction(1, 0.0f, 0.5f, "ZRV-NA", frequencies(5));
            add_direction(2, 90.0f, 0.5f, "ZRV-NA", frequencies(6));
        }
        shown_.clear();
        std::int32_t st = 0;
        TVENVP(c.report, st);
        EXPECT_EQ(st, -1);
        // An empty message demands that nothing at all was shown, not merely that a certain text
        // is absent.
        if (*c.message) EXPECT_TRUE(said(c.message));
        else EXPECT_TRUE(shown_.empty());
    }
}

TEST_F(PreRunCheck, CountsTheNorthAtlanticDiagramOnTwoDirections) {
    add_direction(1, 0.0f, 0.5f, "ZRV-NA", frequencies(10));
    add_direction(2, 90.0f, 0.5f, "ZRV-NA", frequencies(10));
    auto& s = fatigue::run_state();
    // The second call must give the same counts, so none of them may be added onto those of the
    // first. The status starts at 5 to show that it is set to 0.
    for (int call = 0; call < 2; ++call) {
        std::int32_t st = 5;
        TVENVP(1, st);
        EXPECT_EQ(st, 0);
        EXPECT_EQ(s.NWDIR, 2);
        EXPECT_EQ(s.NPDIR, 2);
        EXPECT_EQ(s.NFREQ, 10);
        EXPECT_EQ(s.NWFREQ, 201);
        // The diagram is on both directions, 2 * 394 = 788 cells. Rows are counted once for the
        // shared diagram, here 394. TVGENV later merges the cells of equal shape and period into
        // fewer rows.
        EXPECT_EQ(s.NCELL, 788);
        EXPECT_EQ(s.NCELLA, 788);
        EXPECT_EQ(s.NSPROW, 394);
        EXPECT_EQ(s.NPAIR, 2);
        EXPECT_TRUE(s.SAMEWS);
    }
    auto& env = fatigue::run_environment();
    // The model holds degrees, the run environment radians.
    EXPECT_FLOAT_EQ(env.ProbDirAngle(2), 90.0f * kRad);
    EXPECT_FLOAT_EQ(env.ProbDirProb(1), 0.5f);
}

TEST_F(PreRunCheck, AcceptsADirectionWithoutProbabilityOrStatistics) {
    add_direction(1, 0.0f, 0.5f, "ZRV-NA", frequencies(4));
    add_direction(2, 90.0f, 0.0f, "NONE", frequencies(4));
    // A probability of 1e-8 counts as none, so the missing statistics of this direction do not
    // lead to a refusal.
    add_direction(3, 180.0f, 1e-8f, "NONE", frequencies(4));  // below the main-direction limit
    add_direction(4, 270.0f, 0.5f, "ZRV-NA", frequencies(4));
    std::int32_t st = 5;
    TVENVP(1, st);
    EXPECT_EQ(st, 0);
    EXPECT_TRUE(said("Zero probability. Fatigue check not performed for wave direction 90.00"));
    EXPECT_TRUE(said("direction 180.00"));
    auto& s = fatigue::run_state();
    EXPECT_EQ(s.NWDIR, 4);
    // Directions 1 and 4 are left as main directions, while NWDIR still counts all four.
    EXPECT_EQ(s.NPDIR, 2);
    EXPECT_TRUE(s.SAMEWS);
}

TEST_F(PreRunCheck, ReportsNoProbabilityAndListsThatCannotBeAllocated) {
    add_direction(1, 0.0f, 0.0f, "ZRV-NA", frequencies(4));
    std::int32_t st = 0;
    TVENVP(1, st);
    EXPECT_EQ(st, -1);
    EXPECT_TRUE(said("No wave directions with assigned probability."));
    shown_.clear();
    // The same model passes with the report switch off. The refusal for lack of probability
    // belongs to the reporting call.
    TVENVP(0, st);
    EXPECT_EQ(st, 0);  // reported only with the switch on
    add_direction(2, 90.0f, 0.5f, "ZRV-NA", frequencies(4));
    // Zero lets no allocation succeed, and -1 turns the switch off again. It is turned off before
    // the checks, so that a failing check cannot leave it on for later code.
    fatigue::fail_work_array_allocation_after(0);
    TVENVP(0, st);
    fatigue::fail_work_array_allocation_after(-1);
    // Status 2 tells failed memory from the -1 of wave data that is refused.
    EXPECT_EQ(st, 2);
    EXPECT_TRUE(said("Error in dynamic allocation of arrays. Subroutine Tvenvp"));
}

// ---- TVGENV -----------------------------------------------------------------------

TEST_F(RunEnvironment, BuildsTheNorthAtlanticDiagramOnTwoDirections) {
    // A length factor of 2 doubles the heights of the standard diagram, which the CellHs check
    // below relies on. Periods are unaffected.
    HXCHRC("UNIT LEN FACTOR", 2.0f);
    add_direction(1, 0.0f, 0.5f, "ZRV-NA", frequencies(10));
    add_direction(2, 90.0f, 0.5f, "ZRV-NA", frequencies(10));
    set_run_name("R1");
    ASSERT_EQ(build("PUT"), 0);
    EXPECT_EQ(enverr, 0);
    const auto diagrams = environment::standard_scatter_diagrams();
    const auto& na = diagrams[0];
    ASSERT_EQ(na.name, "ZRV-NA");
    const auto cells = static_cast<std::int32_t>(na.hs.size());
    EXPECT_EQ(state.NCELL, 2 * cells);
    EXPECT_EQ(state.NCELLA, 2 * cells);
    EXPECT_EQ(state.NPDIR, 2);
    EXPECT_EQ(state.NPAIR, 2);
    EXPECT_EQ(state.MAXCEL, cells);
    // Cells with one shape and one period share a row whatever their height, so the number of
    // different periods in the diagram is the number of rows.
    const std::set<float> periods(na.tz.begin(), na.tz.end());
    EXPECT_EQ(state.NSPROW, static_cast<std::int32_t>(periods.size()));
    double sum = 0.0;
    for (std::int32_t i = 1; i <= state.NCELL; ++i) {
        sum += env.SeaStateProbability(i);
        // Cells are stored direction after direction, each run in the order of the diagram. Cell
        // number cells + 1 is thus again the first cell of the diagram, now on direction 2.
        const auto c = static_cast<std::size_t>((i - 1) % cells);
        EXPECT_FLOAT_EQ(env.CellHs(i), 2.0f * na.hs[c]);
        EXPECT_EQ(env.CellDir(i), i <= cells ? 1 : 2);
        EXPECT_EQ(env.CellPair(i), i <= cells ? 1 : 2);
        const std::int32_t r = env.CellRow(i);
        EXPECT_NEAR(env.RowPeriod(r), na.tz[c], 0.001f * na.tz[c]);
        EXPECT_EQ(trim(env.RowShape(r).view()), "PDPM1");
    }
    // Each direction weighs the diagram with 0.5, so the two together give back the sum of the
    // diagram's own probabilities.
    EXPECT_NEAR(sum, std::accumulate(na.prb.begin(), na.prb.end(), 0.0), 1e-5);
    EXPECT_EQ(trim(env.PairSpreadName(2).view()), "NONE");
    // A pair is a direction with a spreading function. Both directions have none, so the two pairs
    // differ by their angle alone.
    EXPECT_FLOAT_EQ(env.PairAngle(2), 90.0f * kRad);
    // The first index is the heading, the second the pair. In long-crested sea the whole weight
    // lies on the pair's own heading.
    EXPECT_FLOAT_EQ(env.PairWeights(1, 1), 1.0f);
    EXPECT_FLOAT_EQ(env.PairWeights(2, 1), 0.0f);
    EXPECT_FLOAT_EQ(env.WaveFreq(1), 0.2f);
    // The 201 points of the grid run from the first to the last response frequency: ten
    // frequencies from 0.2 in steps of 0.1 end at 1.1.
    EXPECT_NEAR(env.WaveFreq(201), 1.1f, 1e-6f);
    // The fixture numbers its references as 100 * direction + frequency, so frequency 3 of
    // direction 2 is 203.
    EXPECT_EQ(env.DirResponseRef(3, 2), 203);
    // Every cell of a row is listed in the row's table, in increasing order.
    std::int32_t listed = 0;
    for (std::int32_t r = 1; r <= state.NSPROW; ++r)
        for (std::int32_t w = 1; w <= tables.RowCount(r); ++w) {
            EXPECT_EQ(env.CellRow(tables.RowCells(r, w)), r);
            if (w > 1) {
                EXPECT_GT(tables.RowCells(r, w), tables.RowCells(r, w - 1));
            }
            ++listed;
        }
    // A cell listed under its own row, in strictly increasing order, cannot appear twice. A total
    // of NCELL therefore shows that no cell is missing.
    EXPECT_EQ(listed, state.NCELL);
    // The ENV record of the run.
    enter(1);
    // Run names are stored right-justified in eight characters, so the key needs its leading
    // blanks to be found.
    std::string key = "      R1";
    std::int32_t pos = 0, erec = -1;
    RQFNDC(table_of("ENV.NAM"), field_of("ENV.NAM"), key, pos, erec);
    ASSERT_GT(erec, 0);
    // The stored sizes of the environment, nine in all. The indices checked below count from 0.
    std::int32_t nsz[9] = {}, nval = 0;
    RQXIA1(storage::JGET, table_of("ENV.NAM"), erec, field_of("ENV.NSZ"), nsz, 9, nval);
    EXPECT_EQ(nsz[0], 2);
    EXPECT_EQ(nsz[3], 201);
    EXPECT_EQ(nsz[4], 2 * cells);
    EXPECT_EQ(nsz[6], 2);
    EXPECT_EQ(nsz[8], cells);
}

TEST_F(RunEnvironment, WarnsAboutProbabilitySums) {
    add_direction(1, 0.0f, 0.3f, "ZRV-NA", frequencies(4));
    add_direction(2, 90.0f, 0.3f, "ZRV-NA", frequencies(4));
    // A sum of 0.6 gives a warning, but the environment is still built.
    EXPECT_EQ(build("PUT"), 0);
    EXPECT_TRUE(said("Sum of wave direction probabilities is 0.6"));
    EXPECT_TRUE(said("usually be 1.000. Apply results with care"));
    TearDown();
    SetUp();
    // The sum 0.0004 is taken as zero. This is an error and no longer a warning, and it is told
    // even with the report switch off.
    add_direction(1, 0.0f, 0.0004f, "ZRV-NA", frequencies(4));
    EXPECT_EQ(build("PUT", 0), -1);
    EXPECT_EQ(enverr, 1);
    EXPECT_TRUE(said("Sum of wave direction probabilities is zero."));
}

TEST_F(RunEnvironment, KeysRowsByShapeAndPeriodWithinATolerance) {
    // Periods within 0.1 % of a row's own period join that row. Against 10.000 the limit is 0.010,
    // so 10.009 joins and 10.011 starts a second row. It does so although it lies close to 10.009,
    // because the comparison is with the period the row was opened with.
    add_statistics("KEYS", "SCATTER", {{1.0f, 10.000f, 0.25f}, {2.0f, 10.009f, 0.25f}, {3.0f, 10.011f, 0.25f},
                                       {4.0f, 10.000f, 0.25f}});
    add_direction(1, 0.0f, 1.0f, "KEYS", frequencies(4));
    ASSERT_EQ(build("NON"), 0);
    EXPECT_EQ(state.NSPROW, 2);
    EXPECT_EQ(env.CellRow(1), 1);
    EXPECT_EQ(env.CellRow(2), 1);
    EXPECT_EQ(env.CellRow(3), 2);
    EXPECT_EQ(env.CellRow(4), 1);
    // The row keeps the height of the cell that opened it. The heights of its other cells are in
    // the sea state table.
    EXPECT_FLOAT_EQ(env.RowHs(1), 1.0f);
    EXPECT_EQ(tables.RowCount(1), 3);
    // Row 1 lists cells 1, 2 and 4, so its third entry has the height 4 of cell 4.
    EXPECT_FLOAT_EQ(tables.RowCellHs(1, 3), 4.0f);
}

TEST_F(RunEnvironment, DirectionWithoutProbabilityKeepsItsReferencesButNoCells) {
    add_direction(1, 0.0f, 1.0f, "ZRV-NA", frequencies(4));
    add_direction(2, 45.0f, 0.0f, "NONE", frequencies(4));
    // Statistics are given here, but 1e-9 is treated as no probability, so this direction brings
    // no cells and its stored probability becomes 0.
    add_direction(3, 90.0f, 1e-9f, "ZRV-NA", frequencies(4));
    ASSERT_EQ(build("NON"), 0);
    EXPECT_EQ(state.NPDIR, 1);
    for (std::int32_t d : {2, 3}) {
        EXPECT_FLOAT_EQ(env.DirProb(d), 0.0f);
        EXPECT_EQ(env.ActiveDirectionIndex(d), 0);
        // The response references must survive, because spreading can give waves of direction 1 a
        // weight on these headings.
        EXPECT_EQ(env.DirResponseRef(4, d), 100 * d + 4);
    }
    for (std::int32_t i = 1; i <= state.NCELL; ++i) EXPECT_EQ(env.CellDir(i), 1);
}

TEST_F(RunEnvironment, TakesAtMost625CellsOfADiagram) {
    std::vector<Cell> cells;
    // Five cells more than a diagram may bring. The build takes the first 625 and goes on without
    // an error.
    for (int i = 0; i < 630; ++i) cells.push_back({1.0f, 5.0f + 0.01f * static_cast<float>(i % 3), 1.0f / 630});
    add_statistics("BIG", "SCATTER", cells);
    add_direction(1, 0.0f, 1.0f, "BIG", frequencies(4));
    ASSERT_EQ(build("NON"), 0);
    EXPECT_EQ(state.NCELL, 625);
    EXPECT_EQ(state.MAXCEL, 625);
}

TEST_F(RunEnvironment, AllowsAtMost7500CellsAnd72Pairs) {
    std::vector<Cell> cells;
    for (int i = 0; i < 625; ++i) cells.push_back({1.0f, 3.0f + 0.01f * static_cast<float>(i % 5), 1.0f / 625});
    add_statistics("FULL", "SCATTER", cells);
    add_statistics("ONE", "SCATTER", {{1.0f, 3.0f, 1.0f}});
    // Twelve directions of 625 cells make exactly 7500, which is still allowed.
    for (std::int32_t d = 1; d <= 12; ++d) add_direction(d, 30.0f * static_cast<float>(d - 1), 1.0f / 12, "FULL", frequencies(3));
    ASSERT_EQ(build("NON"), 0);
    EXPECT_EQ(state.NCELL, 7500);
    // One cell more, 7501 in all, goes over the limit. The advice in the message divides by the
    // directions: 7500 / 13 = 576.9, shown as 576.
    add_direction(13, 345.0f, 0.01f, "ONE", frequencies(3));
    EXPECT_EQ(build("NON"), -1);
    EXPECT_EQ(enverr, 1);
    EXPECT_TRUE(said("Total number of seastates when summed over all wave directions is too large."));
    EXPECT_TRUE(said("Number must be less than 7500, or about 576 seastates in each scatter diagram when 13"))
       ;

    TearDown();
    SetUp();
    // One direction with 73 differently named spreading functions makes 73 pairs. The first 72 of
    // them are the largest number allowed.
    std::vector<Cell> spread;
    for (int i = 1; i <= 73; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "S%d", i);
        spread.push_back({1.0f, 5.0f, 1.0f / 73, "PDPM1", name});
    }
    add_statistics("SPREAD", "SCATTER", std::vector<Cell>(spread.begin(), spread.begin() + 72));
    add_direction(1, 0.0f, 1.0f, "SPREAD", frequencies(3));
    ASSERT_EQ(build("NON"), 0);
    EXPECT_EQ(state.NPAIR, 72);
    // These functions are not defined, so long-crested sea is used for them. They still count as
    // separate pairs, because their names differ.
    EXPECT_TRUE(said("Wave spreading function S72 does not exist. Long crested sea assumed"));
    add_statistics("SPREAD73", "SCATTER", spread);
    add_direction(2, 90.0f, 0.0f, "NONE", frequencies(3));
    enter(1);
    {
        // Direction 1 now refers to the diagram of 73 spreading functions.
        const std::int32_t t = table_of("FWD.DIR");
        // Starting from JNOADR, the step to the next record gives the first one, which is
        // direction 1.
        std::int32_t rec = storage::JNOADR;
        RQADAD(t, storage::JALLNX, rec);
        std::string s = "SPREAD73";
        std::int32_t n8 = 8;
        RQXC1(storage::JPUT, t, rec, field_of("FWD.STA"), s, n8);
        // The record was written directly, so the change must be noted by hand. Without it the
        // next build could answer from memory with the 72 pairs.
        storage::note_model_change();
    }
    EXPECT_EQ(build("NON"), -1);
    EXPECT_TRUE(said("of different pairs must be less than 72. Cannot perform a fatigue analysis."));
}

TEST_F(RunEnvironment, RefusesMoreRowsOrCellsOfARowThanTheSeaStateTablesHold) {
    // Four diagrams of 625 periods each, all different: 2500 rows.
    for (int g = 0; g < 4; ++g) {
        std::vector<Cell> cells;
        for (int i = 0; i < 625; ++i)  // periods 0.2 % apart, beyond the row tolerance of 0.1 %
            cells.push_back({1.0f, 2.0f * std::pow(1.002f, static_cast<float>(625 * g + i)), 1.0f / 625});
        add_statistics("ROWS" + std::string(1, static_cast<char>('A' + g)), "SCATTER", cells);
        add_direction(g + 1, 90.0f * static_cast<float>(g), 0.25f, "ROWS" + std::string(1, static_cast<char>('A' + g)),
                      frequencies(3));
    }
    EXPECT_EQ(build("NON"), -1);
    EXPECT_EQ(enverr, 1);
    EXPECT_TRUE(said("Number of spectrum rows (pairs of period and spectrum shape) 2500 is too large. Number must "
                     "not exceed 2000"));
    TearDown();
    SetUp();
    // Three directions of 625 cells of one period: 1875 cells in one row.
    std::vector<Cell> same(625, Cell{1.0f, 6.0f, 1.0f / 625});
    add_statistics("SAME", "SCATTER", same);
    // Rows do not depend on the direction, so the 3 * 625 = 1875 cells meet in one row and pass
    // its limit of 1800.
    for (int d = 0; d < 3; ++d) add_direction(d + 1, 120.0f * static_cast<float>(d), 1.0f / 3, "SAME", frequencies(3));
    EXPECT_EQ(build("NON"), -1);
    EXPECT_TRUE(said("Number of sea states of one spectrum row 1875 is too large. Number must not exceed 1800"));
}

TEST_F(RunEnvironment, ARunBuiltAgainKeepsOneEnvironmentRecord) {
    add_direction(1, 0.0f, 1.0f, "ZRV-NA", frequencies(5));
    set_run_name("R1");
    ASSERT_EQ(build("PUT"), 0);
    ASSERT_EQ(build("PUT"), 0);
    // The second PUT replaces the stored environment of the run instead of adding another record.
    EXPECT_EQ(count_of("ENV.NAM"), 1);
}

TEST_F(RunEnvironment, SetsEqualSpacingOfTheDirections) {
    struct Case {
        std::vector<float> degrees;
        bool equal;
    };
    std::vector<float> twelve;
    for (int i = 0; i < 12; ++i) twelve.push_back(30.0f * static_cast<float>(i));
    // Spacing is judged round the full circle. The directions 0, 90 and 180 are 90 degrees apart,
    // but the way from 180 back to 0 is 180 degrees, so they do not count as equally spaced. A
    // single direction does.
    const Case cases[] = {{twelve, true}, {{0.0f, 30.0f, 60.0f, 100.0f}, false}, {{0.0f}, true},
                          {{0.0f, 90.0f, 180.0f}, false}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        std::int32_t d = 0;
        for (float a : c.degrees) add_direction(++d, a, 1.0f / static_cast<float>(c.degrees.size()), "ZRV-NA", frequencies(3));
        ASSERT_EQ(build("PUT"), 0);
        EXPECT_EQ(state.EQSPAC, c.equal) << c.degrees.size();
    }
}

// The JONSWAP rule written out: alpha and the peak frequency from Hs and Tz through
// the integrals of the shape, integrated here by Simpson's rule.
std::vector<double> jonswap_rule(const std::vector<float>& w, double hs, double tz, double gamma, double sa,
                                 double sb) {
    // The spectrum shape in x = w / wp. With p = 5 it is the shape itself, with p = 3 the shape
    // times x^2 as needed for the second moment. The width s changes at the peak, x = 1.
    auto shape = [&](double x, double p) {
        const double s = x < 1.0 ? sa : sb;
        return std::pow(x, -p) * std::exp(std::log(gamma) * std::exp(-(x - 1) * (x - 1) / (2 * s * s)) - 1.25 / std::pow(x, 4));
    };
    double i0 = 0.0, i2 = 0.0;
    const int n = 200000;
    // Below x = 0.1 the factor exp(-1.25 / x^4) is under exp(-12500), which is zero in double
    // precision, so nothing is lost by starting there.
    const double a = 0.1, b = 60.0, h = (b - a) / n;
    for (int k = 0; k <= n; ++k) {
        // Simpson's weights 1, 4, 2, ..., 4, 1 need an even n.
        const double x = a + k * h, f = (k == 0 || k == n) ? 1 : (k % 2 ? 4 : 2);
        i0 += f * shape(x, 5);
        i2 += f * shape(x, 3);
    }
    i0 = i0 * h / 3 + 1.0 / (4 * std::pow(b, 4));  // the tails beyond b, where the shape is x^-p
    i2 = i2 * h / 3 + 1.0 / (2 * b * b);
    // From Tz = 2 pi sqrt(m0 / m2): with w = x wp the ratio m2 / m0 is wp^2 i2 / i0, which solved
    // for wp gives this line.
    const double wp = 2 * M_PI / tz * std::sqrt(i0 / i2);
    const double m0 = hs * hs / 16;
    const double k = m0 / (i0 / std::pow(wp, 4));  // S = k w^-5 shape(w/wp) with m0 = k wp^-4 i0
    std::vector<double> s;
    for (float om : w) {
        const double x = om / wp;
        // The factor x^5 cancels the x^-5 inside shape, so what remains is k w^-5 times the
        // exponential and peak factors. Frequencies below a tenth of the peak are set to 0
        // directly, which also avoids dividing by a zero frequency.
        s.push_back(x < 0.1 ? 0.0 : k * std::pow(om, -5.0) * std::pow(x, 5) * shape(x, 5) );
    }
    return s;
}

// The same spectrum with the shape integrals taken by the program's rule: 60-point
// Gauss-Legendre over x = 0.6 .. 4.0 (nodes found here by Newton's method on the
// Legendre polynomial) plus the integral of the bare Pierson-Moskowitz shape above
// 4.0, where the peak factor is 1 to within single precision; the rule leaves out the
// part below 0.6 (2e-4 of the zeroth integral).
std::vector<double> jonswap_gauss_rule(const std::vector<float>& w, double tz, double gamma, double sa, double sb) {
    const int n = 60;
    double i0 = 0.0, i2 = 0.0;
    // With peak false the exponent r is 0, so gamma^r is 1 and the bare Pierson-Moskowitz shape is
    // left.
    auto shape = [&](double x, double p, bool peak) {
        const double s = x < 1.0 ? sa : sb;
        const double r = peak ? std::exp(-(x - 1) * (x - 1) / (2 * s * s)) : 0.0;
        return std::pow(x, -p) * std::exp(std::log(gamma) * r - 1.25 / std::pow(x, 4));
    };
    for (int i = 1; i <= n; ++i) {
        // The usual cosine estimate of the i-th root, close enough for Newton's method to reach
        // that root and not a neighbour.
        double z = std::cos(M_PI * (i - 0.25) / (n + 0.5)), dp = 0.0;
        for (int it = 0; it < 100; ++it) {
            double p0 = 1.0, p1 = z;
            for (int k = 2; k <= n; ++k) {
                // The recurrence k P_k = (2k - 1) z P_(k-1) - (k - 1) P_(k-2). After the loop p1
                // holds P_60 and p0 holds P_59, and both are needed for the derivative below.
                const double p2 = ((2.0 * k - 1) * z * p1 - (k - 1.0) * p0) / k;
                p0 = p1;
                p1 = p2;
            }
            dp = n * (z * p1 - p0) / (z * z - 1);
            const double dz = p1 / dp;
            z -= dz;
            if (std::fabs(dz) < 1e-15) break;
        }
        // The nodes lie in -1 .. 1. The map x = 1.7 z + 2.3 carries them to 0.6 .. 4.0, and its
        // slope 1.7 multiplies the weights in the sums.
        const double weight = 2.0 / ((1 - z * z) * dp * dp), x = 1.7 * z + 2.3;
        i0 += 1.7 * weight * shape(x, 5, true);
        i2 += 1.7 * weight * shape(x, 3, true);
    }
    // Above 4.0 the bare shape, integrated here by Simpson's rule and its x^-p tail.
    auto bare = [&](double a, double b, double p) {
        const int m = 200000;
        const double h = (b - a) / m;
        double sum = 0.0;
        for (int k = 0; k <= m; ++k) sum += ((k == 0 || k == m) ? 1 : (k % 2 ? 4 : 2)) * shape(a + k * h, p, false);
        return sum * h / 3;
    };
    // The last term of each line is the integral of x^-p from 60 to infinity, 1 / (4 * 60^4) and 1
    // / (2 * 60^2). The exponential is practically 1 there.
    i0 += bare(4.0, 60.0, 5) + 1.0 / (4 * std::pow(60.0, 4));
    i2 += bare(4.0, 60.0, 3) + 1.0 / (2 * 60.0 * 60.0);
    const double wp = 2 * M_PI / tz * std::sqrt(i0 / i2);
    // Written for Hs 1, whose zeroth moment is 1 / 16. That is the height the rows are held for,
    // so this function takes no hs.
    const double k = (1.0 / 16) / (i0 / std::pow(wp, 4));
    std::vector<double> out;
    for (float om : w) {
        const double x = om / wp;
        out.push_back(x < 0.1 ? 0.0 : k * std::pow(om, -5.0) * std::pow(x, 5) * shape(x, 5, true));
    }
    return out;
}

TEST_F(RunEnvironment, FormsTheOrdinatesOfEachShape) {
    add_function("JONS", "WAV-SHA-JONSWAP", {0.0f, 3.3f, 0.07f, 0.09f});
    add_function("ISSC1", "WAV-SHA-ISSC", {0.0f});
    add_function("GAM1", "WAV-SHA-GAMMA", {0.0f, 6.0f, 3.0f});
    add_function("ODD", "WAV-SHA-ODD", {0.0f});
    add_statistics("SHAPES", "SCATTER",
                   {{2.0f, 8.0f, 0.2f, "JONS"}, {2.0f, 8.0f, 0.2f, "ISSC1"}, {2.0f, 8.0f, 0.2f, "GAM1"},
                    {2.0f, 8.0f, 0.2f, "ODD"}, {2.0f, 8.0f, 0.2f, "MISSING"}});
    // Forty frequencies from 0.1 in steps of 0.05 end at 2.05, and the 201 grid points are spread
    // over that range.
    add_direction(1, 0.0f, 1.0f, "SHAPES", frequencies(40, 0.1f, 0.05f));
    ASSERT_EQ(build("NON"), 0);
    // The five cells have one height and one period but five shape names, so each opens a row,
    // including the unknown type and the missing function. Rows 1 to 5 follow the order of the
    // cells.
    ASSERT_EQ(state.NSPROW, 5);
    std::vector<float> grid(env.WaveFreq.values().begin(), env.WaveFreq.values().end());
    // JONSWAP: no gamma form, ordinates of the rule for Hs 1.
    const std::vector<double> rule = jonswap_rule(grid, 1.0, 8.0, 3.3, 0.07, 0.09);
    const double peak = *std::max_element(rule.begin(), rule.end());
    // The tolerance is wide since this reference integrates the whole shape, while the program's
    // rule leaves out the part below x = 0.6.
    for (std::int32_t j = 1; j <= 201; ++j) EXPECT_NEAR(env.WaveSpectra(j, 1), rule[j - 1], 1.5e-3 * peak) << j;
    const std::vector<double> gauss = jonswap_gauss_rule(grid, 8.0, 3.3, 0.07, 0.09);
    // The second reference follows the program's own rule, so it may be held far closer: 2e-5 of
    // the peak instead of 1.5e-3.
    for (std::int32_t j = 1; j <= 201; ++j) EXPECT_NEAR(env.WaveSpectra(j, 1), gauss[j - 1], 2e-5 * peak) << j;
    // An exponent of 0 marks a row without gamma form, whose ordinates are used instead.
    EXPECT_EQ(env.GamExpN(1), 0.0);
    // ISSC: gamma form with the zero-crossing period 0.92044175 T.
    double a = 0, b = 0;
    // The period 8 is first turned into the zero-crossing period 0.92044175 * 8 = 7.3635, from
    // which the two coefficients follow for the exponents 5 and 4.
    QVGPAR(0.92044175 * 8.0, 5.0, 4.0, a, b);
    EXPECT_EQ(env.GamExpL(2), 5.0);
    EXPECT_EQ(env.GamExpN(2), 4.0);
    EXPECT_NEAR(env.GamCoefB(2), b, 1e-6 * b);
    EXPECT_NEAR(env.GamCoefA(2), a, 1e-6 * a);
    // General gamma: its exponents and QVGSPC's ordinates.
    std::vector<float> g(201);
    std::int32_t ierr = 0;
    QVGSPC(201, grid, 1.0f, 8.0f, 6.0f, 3.0f, g, ierr);
    EXPECT_EQ(env.GamExpL(3), 6.0);
    EXPECT_EQ(env.GamExpN(3), 3.0);
    for (std::int32_t j = 1; j <= 201; j += 20) EXPECT_FLOAT_EQ(env.WaveSpectra(j, 3), g[j - 1]);
    // Unknown type and missing function: Pierson-Moskowitz.
    EXPECT_TRUE(said("Unknown spectrum shape type.. Pierson-Moskowitz shape assumed."));
    EXPECT_TRUE(said("Wave spectrum shape with name MISSING does not exist. Pierson-Moskowitz shape assumed"))
       ;
    for (std::int32_t r : {4, 5}) {
        EXPECT_EQ(env.GamExpL(r), 5.0);
        EXPECT_EQ(env.GamExpN(r), 4.0);
        // This ties row 5, the missing function, to row 4, the unknown type: both fall back to the
        // same shape at the same period.
        EXPECT_FLOAT_EQ(env.WaveSpectra(100, r), env.WaveSpectra(100, 4));
    }
}

TEST_F(RunEnvironment, RefusesAShapeThatGivesNoSpectrum) {
    add_function("GAMBAD", "WAV-SHA-GAMMA", {0.0f, 2.0f, 3.0f});  // l not above 3
    add_statistics("BAD", "SCATTER", {{2.0f, 8.0f, 1.0f, "GAMBAD"}});
    add_direction(1, 0.0f, 1.0f, "BAD", frequencies(10));
    // Neither Pierson-Moskowitz nor another shape is put in place of a defined function with
    // impossible values. The build fails and names it.
    EXPECT_EQ(build("NON"), -1);
    EXPECT_EQ(enverr, 1);
    EXPECT_TRUE(said("Wave spectrum shape GAMBAD gives no spectrum"));
}

TEST_F(RunEnvironment, ARunRefusesASpectrumThatSinglePrecisionCannotHold) {
    // The spectrum rule of the commands that assign spectra, applied by the run to
    // what a model of an earlier build may hold: a run fails, naming the values,
    // rather than take damage 0 of a spectrum of zeros for a pass; the lists (NON)
    // are still built.
    struct Case {
        // The JONSWAP cases raise gamma from 3.3 to 1e30. At 1e20 the spectrum can still be
        // formed, while at 1e25 its ordinates give moments of 0. The Pierson-Moskowitz cases
        // instead move the height or period out of range.
        const char* type;
        std::vector<float> par;
        float hs, tz;
        const char* message;  // empty: the run takes the row
    } cases[] = {
        {"WAV-SHA-JONSWAP", {0.0f, 3.3f, 0.07f, 0.09f}, 2.0f, 8.0f, ""},
        {"WAV-SHA-JONSWAP", {0.0f, 1e20f, 0.07f, 0.09f}, 2.0f, 8.0f, ""},
        {"WAV-SHA-JONSWAP", {0.0f, 1e25f, 0.07f, 0.09f}, 2.0f, 8.0f,
         "at the sea state Hs = 2, Tz = 8 the spectral moments of its ordinates m0 = 0 and m2 = 0 are not normal "
         "positive single-precision numbers."},
        {"WAV-SHA-JONSWAP", {0.0f, 1e30f, 0.07f, 0.09f}, 2.0f, 8.0f, "m0 = 0 and m2 = 0 are not normal positive"},
        {"WAV-SHA-PM", {0.0f}, 1e-30f, 8.0f,
         "the sea state Hs = 1E-30, Tz = 8 stands for the spectral moments m0 = 6.25E-62"},
        {"WAV-SHA-PM", {0.0f}, 2.0f, 1e30f, "the sea state Hs = 2, Tz = 1E+30 stands for the spectral moments"},
        {"WAV-SHA-PM", {0.0f}, 1e30f, 8.0f, "m0 = 6.25E+58 and m2 = 3.855E+58 lie beyond single precision."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.par.size() > 1 ? c.par[1] : 0.0f) + " " +
                     std::to_string(c.hs) + " " + std::to_string(c.tz));
        TearDown();
        SetUp();
        shown_.clear();
        add_function("SHAPE", c.type, c.par);
        // The moments in the messages follow from these values. Hs = 1E+30 gives m0 = Hs^2 / 16 =
        // 6.25E+58, and with Tz = 8 m2 = m0 (2 pi / 8)^2 = 3.855E+58. Both lie beyond the largest
        // single-precision number, about 3.4E+38.
        add_statistics("CELLS", "SCATTER", {{c.hs, c.tz, 1.0f, "SHAPE"}});
        add_direction(1, 0.0f, 1.0f, "CELLS", frequencies(20, 0.1f, 0.1f));
        // NON must succeed in every case, including those that the PUT below refuses.
        ASSERT_EQ(build("NON"), 0);
        const bool sound = *c.message == '\0';
        EXPECT_EQ(build("PUT"), sound ? 0 : -1);
        EXPECT_EQ(enverr, sound ? 0 : 1);
        if (sound) continue;
        // The message names both the function and its type, and the type is written differently
        // for the two kinds.
        EXPECT_TRUE(said("Wave spectrum shape SHAPE, " + std::string(c.type == std::string("WAV-SHA-PM")
                                                                       ? "Pierson Moskowitz,"
                                                                       : "Jonswap (gamma")))
            << said();
        EXPECT_TRUE(said("gives no spectrum that single precision holds:")) << said();
        EXPECT_TRUE(said(c.message)) << said();
        EXPECT_TRUE(said("Cannot perform a fatigue analysis.")) << said();
    }
}

TEST_F(RunEnvironment, GivesEachOchiHubbleCellItsOwnSecondPeak) {
    add_function("PDOH1", "WAV-SHA-OCHIHUBB", {0.0f, 2.0f, 1.5f, 6.0f, 1.0f});
    add_function("PDOH2", "WAV-SHA-OCHIHUBB", {0.0f, 2.0f, 1.0f, 5.0f, 2.0f});
    add_statistics("ALLP", "ALL-PARAM-SCATTER", {{3.0f, 12.0f, 0.5f, "PDOH1"}, {2.0f, 12.0f, 0.5f, "PDOH2"}});
    add_direction(1, 0.0f, 1.0f, "ALLP", frequencies(20, 0.1f, 0.1f));
    ASSERT_EQ(build("NON"), 0);
    // The cells share the period 12 but use different functions, hence two rows.
    ASSERT_EQ(state.NSPROW, 2);
    std::vector<float> grid(env.WaveFreq.values().begin(), env.WaveFreq.values().end());
    // The second peak's height is given in absolute terms, whereas a row stands for Hs 1. It is
    // therefore divided by the cell's height: 1.5 / 3 and 1 / 2, both 0.5. The last two values
    // pass unchanged.
    const float p3[2] = {1.5f / 3.0f, 1.0f / 2.0f}, p4[2] = {6.0f, 5.0f}, p5[2] = {1.0f, 2.0f};
    for (std::int32_t r = 1; r <= 2; ++r) {
        std::vector<float> s(201);
        float hs = 0, tz = 0;
        std::int32_t ierr = 0;
        QVOCHI(201, grid, 1.0f, 12.0f, 2.0f, p3[r - 1], p4[r - 1], p5[r - 1], hs, tz, s, ierr);
        ASSERT_EQ(ierr, 0);
        for (std::int32_t j = 1; j <= 201; j += 10) EXPECT_FLOAT_EQ(env.WaveSpectra(j, r), s[j - 1]) << r << " " << j;
        EXPECT_EQ(env.GamExpN(r), 0.0);
    }
}

TEST_F(RunEnvironment, KeepsOneTorsethaugenSpectrumPerCellInMemory) {
    add_function("TORS1", "WAV-SHA-TORS", {0.0f}, "Full");
    add_statistics("TSCAT", "SCATTER", {{2.0f, 9.0f, 0.5f, "TORS1"}, {5.0f, 9.0f, 0.5f, "TORS1"}});
    // Frequencies spanning 0.05 to 6 rad/s.
    add_direction(1, 0.0f, 1.0f, "TSCAT", frequencies(60, 0.05f, 5.95f / 59.0f));
    // Counted before the build, to show below that the spectra formed for the cells are not stored
    // as functions in the model.
    const std::int32_t functions = count_of("FUN.NAM");
    ASSERT_EQ(build("NON"), 0);
    EXPECT_EQ(count_of("FUN.NAM"), functions);  // nothing written
    // Both cells have one function and one period, so they share a row. Its shape depends on the
    // height, so the row is marked HSDP and the spectra are kept per cell.
    ASSERT_EQ(state.NSPROW, 1);
    EXPECT_EQ(trim(tables.RowName(1).view()), "HSDP");
    std::vector<float> grid(env.WaveFreq.values().begin(), env.WaveFreq.values().end());
    float gravity = 0.0f;
    HXGERC("GRAVITY", gravity);
    for (std::int32_t cell = 1; cell <= 2; ++cell) {
        // Position of the cell's spectrum in CellSpectra, counted from 1. It must be above 0 for a
        // cell that has its own.
        const std::int32_t k = env.CellSpectrumIndex(cell);
        ASSERT_GT(k, 0);
        // The name is L, the number of directions plus one, and the cell number: one direction
        // gives L2_1 and L2_2.
        EXPECT_EQ(trim(tables.CellFunction(cell).view()), "L2_" + std::to_string(cell));
        // The real height of the cell goes in, not Hs 1 as for the rows, because this shape does
        // not simply scale with Hs^2. The peak frequency is 2 pi / 9.
        float hs = env.CellHs(cell), t = 9.0f, alpha = 0, wp = 6.28318531f / 9.0f;
        std::vector<float> own(201);
        std::int32_t ierr = 0;
        QVWSPC(3, 201, grid, own, hs, t, alpha, wp, 0, 0, 0, 0, gravity, ierr);
        double m0 = 0.0;
        for (std::int32_t j = 1; j <= 201; ++j) {
            EXPECT_FLOAT_EQ(env.CellSpectra(j, k), own[j - 1]);
            if (j > 1) m0 += 0.5 * (env.CellSpectra(j, k) + env.CellSpectra(j - 1, k)) * (grid[j - 1] - grid[j - 2]);
        }
        // The area under the ordinates must be Hs^2 / 16, that is 0.25 for the height 2 and 1.5625
        // for 5. The wide frequency range above is what lets the grid hold it to 1 %.
        EXPECT_NEAR(m0, hs * hs / 16.0, 0.01 * hs * hs / 16.0) << cell;
    }
}

TEST_F(RunEnvironment, GetAndNonLeaveTheDatabaseUnchanged) {
    platform::SystemFacts facts;
    // Clock and date are fixed, so that a time written into the database cannot make the two byte
    // strings differ.
    facts.calendar_seconds = 1700000000;
    facts.local_time = platform::LocalDateTime{2026, 12, 31, 12, 0, 0};
    platform::ScopedSystemFacts fixed(facts);
    add_function("TORS1", "WAV-SHA-TORS", {0.0f}, "Full");
    add_statistics("TSCAT", "SCATTER", {{2.0f, 9.0f, 0.5f, "TORS1"}, {1.0f, 7.0f, 0.5f}});
    add_direction(1, 0.0f, 0.5f, "TSCAT", frequencies(20));
    add_direction(2, 90.0f, 0.5f, "ZRV-NA", frequencies(20));
    add_run_record("R1");
    set_run_name("R1");
    ASSERT_EQ(build("PUT"), 0);
    // A copy, not a reference, because the GET below writes its own counts into the shared state.
    const fatigue::RunStateCommon after_put = state;
    const std::vector<float> probabilities(env.SeaStateProbability.values().begin(),
                                           env.SeaStateProbability.values().begin() + state.NCELL);
    // Taken after PUT, so the stored environment is part of the bytes that GET and NON must leave
    // alone.
    const std::string before = saved_bytes();
    ASSERT_EQ(build("GET"), 0);
    EXPECT_EQ(state.NCELL, after_put.NCELL);
    EXPECT_EQ(state.NSPROW, after_put.NSPROW);
    EXPECT_GT(state.CURREC, 0);
    for (std::int32_t i = 1; i <= state.NCELL; ++i) EXPECT_FLOAT_EQ(env.SeaStateProbability(i), probabilities[i - 1]);
    // The first cell has a spectrum of its own, and GET must provide that too.
    EXPECT_GT(env.CellSpectrumIndex(1), 0);
    ASSERT_EQ(build("NON"), 0);
    EXPECT_EQ(saved_bytes(), before);
}

TEST_F(RunEnvironment, RefusesADamagedStoredEnvironment) {
    add_direction(1, 0.0f, 1.0f, "ZRV-NA", frequencies(5));
    add_run_record("R1");
    set_run_name("R1");
    ASSERT_EQ(build("PUT"), 0);
    const std::int32_t cells = state.NCELL;
    enter(1);
    std::string key = "      R1";
    std::int32_t pos = 0, rec = -1;
    RQFNDC(table_of("ENV.NAM"), field_of("ENV.NAM"), key, pos, rec);
    ASSERT_GT(rec, 0);
    struct Damage {
        const char* field;
        std::int32_t value;
    };
    // One value above the number of rows, one below the first direction, and one negative. An
    // index read from the database is thus checked at both ends before it is used.
    for (const Damage d : {Damage{"ENV.KTZ", 9999}, Damage{"ENV.KDI", 0}, Damage{"ENV.KMW", -3}}) {
        SCOPED_TRACE(d.field);
        std::vector<std::int32_t> v(static_cast<std::size_t>(cells));
        std::int32_t n = 0;
        RQXIA1(storage::JGET, table_of("ENV.NAM"), rec, field_of(d.field), v, cells, n);
        const std::vector<std::int32_t> kept = v;
        // The middle cell is damaged, so a check of the first or last entry alone would not find
        // it.
        v[static_cast<std::size_t>(cells / 2)] = d.value;
        n = cells;
        RQXIA1(storage::JPUT, table_of("ENV.NAM"), rec, field_of(d.field), v, cells, n);
        // Without this note GET could answer from the environment built by the PUT and never look
        // at the damaged record.
        storage::note_model_change();
        EXPECT_EQ(build("GET"), -1);
        EXPECT_EQ(enverr, 1);
        EXPECT_TRUE(said("The stored wave environment of run R1 is damaged and cannot be used."));
        // The true values go back before the next field is damaged, so each pass has a single
        // cause.
        std::vector<std::int32_t> back = kept;
        n = cells;
        RQXIA1(storage::JPUT, table_of("ENV.NAM"), rec, field_of(d.field), back, cells, n);
    }
    storage::note_model_change();
    // With the record whole again GET works, so a refusal leaves nothing behind that blocks later
    // builds.
    EXPECT_EQ(build("GET"), 0);
}

TEST_F(RunEnvironment, AnswersFromMemoryUntilTheModelChanges) {
    add_direction(1, 0.0f, 1.0f, "ZRV-NA", frequencies(5));
    ASSERT_EQ(build("NON"), 0);
    const std::int64_t builds = env.builds;
    const std::int32_t cells = state.NCELL;
    // The count is spoiled on purpose: an answer from memory must restore the run state as a real
    // build does.
    state.NCELL = 0;
    ASSERT_EQ(build("NON"), 0);
    EXPECT_EQ(env.builds, builds);     // from memory
    EXPECT_EQ(state.NCELL, cells);     // with the same effects on the run state
    add_statistics("ONE", "SCATTER", {{1.0f, 3.0f, 1.0f}});  // a writer moves the model-change count
    ASSERT_EQ(build("NON"), 0);
    EXPECT_EQ(env.builds, builds + 1);
    // The length factor is a setting, not wave data, but the environment kept in memory depends on
    // it and has to be built again.
    HXCHRC("UNIT LEN FACTOR", 0.5f);  // the heights of the standard diagrams change with it
    ASSERT_EQ(build("NON"), 0);
    EXPECT_EQ(env.builds, builds + 2);
    EXPECT_FLOAT_EQ(env.CellHs(2), 0.5f * environment::north_atlantic_cells()[1].hs);
    // GET of two runs: each its own.
    add_run_record("RA");
    add_run_record("RB");
    set_run_name("RA");
    ASSERT_EQ(build("PUT"), 0);
    set_run_name("RB");
    ASSERT_EQ(build("PUT"), 0);
    const std::int64_t after_puts = env.builds;
    set_run_name("RA");
    ASSERT_EQ(build("GET"), 0);
    const std::int32_t record_a = state.CURREC;
    EXPECT_GT(record_a, 0);
    state.CURREC = 0;
    ASSERT_EQ(build("GET"), 0);
    // Two GETs of RA cost one build: the second is answered from memory and still sets CURREC.
    EXPECT_EQ(env.builds, after_puts + 1);
    EXPECT_EQ(state.CURREC, record_a);  // set by the answer from memory too
    set_run_name("RB");
    ASSERT_EQ(build("GET"), 0);
    // The environment in memory belongs to one run, so asking for RB builds again although the
    // model has not changed.
    EXPECT_EQ(env.builds, after_puts + 2);
}

TEST_F(RunEnvironment, NamesTheCellSpectraOfTorsethaugenRowsAfterTheDirectionCount) {
    add_function("TORS2", "WAV-SHA-TORS", {0.0f}, "Simplified");
    add_statistics("T12", "SCATTER", {{2.0f, 9.0f, 0.5f, "TORS2"}, {3.0f, 9.0f, 0.5f, "TORS2"}});
    for (std::int32_t d = 1; d <= 12; ++d)
        add_direction(d, 30.0f * static_cast<float>(d - 1), d == 1 ? 1.0f : 0.0f, d == 1 ? "T12" : "NONE", frequencies(5));
    ASSERT_EQ(build("NON"), 0);
    // Twelve directions plus one give L13. Directions without probability count as well, for only
    // the first has any here.
    EXPECT_EQ(trim(tables.CellFunction(1).view()), "L13_1");
    EXPECT_EQ(trim(tables.CellFunction(2).view()), "L13_2");
    // Function and period agree, so the height alone separates the two spectra.
    EXPECT_NE(env.CellSpectrumIndex(1), env.CellSpectrumIndex(2));  // two heights, two spectra
}

TEST_F(RunEnvironment, GetOfARunWithoutStoredEnvironmentBuildsFromTheWaveData) {
    add_direction(1, 0.0f, 1.0f, "ZRV-NA", frequencies(5));
    add_run_record("NOENV");
    set_run_name("NOENV");
    const std::int32_t records = count_of("ENV.NAM");
    ASSERT_EQ(build("GET"), 0);
    // The operation kept is NON, not GET: with nothing stored for the run, the environment came
    // from the wave data.
    EXPECT_EQ(env.cached_operation, "NON");
    EXPECT_EQ(state.NCELL, static_cast<std::int32_t>(environment::north_atlantic_cells().size()));
    EXPECT_EQ(count_of("ENV.NAM"), records);
    set_run_name("NORUN");  // no RUN record at all: also from the wave data
    ASSERT_EQ(build("GET"), 0);
    EXPECT_EQ(env.cached_operation, "NON");
}

TEST_F(RunEnvironment, WarnsOfEqualFrequenciesOncePerProgramRun) {
    add_direction(1, 0.0f, 1.0f, "ZRV-NA", {0.3f, 0.5f, 0.5f, 0.9f});
    ASSERT_EQ(build("NON"), 0);
    EXPECT_TRUE(state.EQFREQ);
    EXPECT_TRUE(shown("*** WARNING ***"));
    EXPECT_TRUE(said("Two or more wave frequencies are of are equal magnitude. Number of frequencies = 4: "
                     "0.300000   0.500000   0.500000   0.900000"));
    EXPECT_TRUE(said("Equal frequencies: 0.500000"));
    shown_.clear();
    // Forces a real build. The flag must then be found again from the frequencies, while the
    // warning is not repeated.
    storage::note_model_change();
    ASSERT_EQ(build("NON"), 0);
    EXPECT_TRUE(state.EQFREQ);
    EXPECT_FALSE(shown("*** WARNING ***"));
}

TEST_F(RunEnvironment, ReportsAnArrayThatCannotBeAllocated) {
    add_direction(1, 0.0f, 1.0f, "ZRV-NA", frequencies(5));
    std::int32_t st = 0;
    // This call allocates the direction lists beforehand, so that the three allocations let
    // through next are counted among the arrays of TVGENV.
    TVENVP(0, st);  // the direction lists exist
    fatigue::fail_work_array_allocation_after(3);
    st = build("NON");
    fatigue::fail_work_array_allocation_after(-1);
    EXPECT_EQ(st, -6);
    // Failed memory says nothing about the wave data, so the environment error flag stays 0.
    EXPECT_EQ(enverr, 0);
    EXPECT_TRUE(said("/TVGENV/ ERROR IN MEMORY ALLOCATION"));
}

}  // namespace

namespace {

// The parts of an environment that a run reads, as bytes: per array the values of
// the rows and cells in use (what lies beyond them is never read).
template <class T, std::size_t R>
std::string used_bytes(const fatigue::WorkArray<T, R>& a, std::int32_t n) {
    if (!a.allocated() || a.extent(R - 1).count == 0) return {};
    // The last index is the row or cell, so the stride is the number of values that belong to one
    // of them. For the spectra it is 201, and two rows in use give 402 values.
    const std::size_t stride = static_cast<std::size_t>(a.size()) / static_cast<std::size_t>(a.extent(R - 1).count);
    // Held between nothing and the whole array, whatever count comes in.
    const std::size_t count = std::min(static_cast<std::size_t>(a.size()), stride * static_cast<std::size_t>(std::max(n, 0)));
    const auto bytes = std::as_bytes(a.values().first(count));
    // Built from pointer and length, so zero bytes inside the numbers do not end the string.
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::vector<std::pair<std::string, std::string>> environment_in_use() {
    const auto& s = fatigue::run_state();
    const auto& e = fatigue::run_environment();
    const std::int32_t rows = s.NSPROW, cells = s.NCELL;
    // The counts come first: if they differ, the arrays below differ in length as well, and the
    // first failure names the cause.
    return {{"counts", std::to_string(s.NCELL) + " " + std::to_string(s.NSPROW) + " " + std::to_string(s.NPAIR) + " " +
                           std::to_string(s.NPDIR) + " " + std::to_string(s.MAXCEL)},
            {"WaveFreq", used_bytes(e.WaveFreq, 201)},
            {"WaveSpectra", used_bytes(e.WaveSpectra, rows)},
            {"GamExpL", used_bytes(e.GamExpL, rows)},
            {"GamExpN", used_bytes(e.GamExpN, rows)},
            {"GamCoefA", used_bytes(e.GamCoefA, rows)},
            {"GamCoefB", used_bytes(e.GamCoefB, rows)},
            {"GamTailUpper", used_bytes(e.GamTailUpper, rows)},
            {"GamTailLower", used_bytes(e.GamTailLower, rows)},
            {"GamInterval", used_bytes(e.GamInterval, rows)},
            {"CellRow", used_bytes(e.CellRow, cells)},
            {"CellPair", used_bytes(e.CellPair, cells)},
            {"CellDir", used_bytes(e.CellDir, cells)},
            {"CellHs", used_bytes(e.CellHs, cells)},
            {"SeaStateProbability", used_bytes(e.SeaStateProbability, cells)},
            {"PairWeights", used_bytes(e.PairWeights, s.NPAIR)}};
}

// The gamma tables of every row of gamma form as TVGAMF computes them for the row's
// exponents and factor, next to those the environment holds.
void expect_gamma_tables_of_each_row() {
    const auto& s = fatigue::run_state();
    auto& e = fatigue::run_environment();
    // Tables for one row: moments and degrees both start at 0, hence the added ones. The rows
    // follow each other, so row r begins at (r - 1) times this size.
    const std::size_t tail = (fatigue::kGammaMoments + 1) * (fatigue::kGammaDegrees + 1);
    const std::size_t interval = fatigue::kGammaIntervalRows * static_cast<std::size_t>(s.NFREQ);
    std::size_t gamma_rows = 0;
    for (std::int32_t r = 1; r <= s.NSPROW; ++r) {
        // A row without gamma form has no tables to compare.
        if (e.GamExpN(r) == 0.0) continue;
        ++gamma_rows;
        std::vector<double> upper(tail), lower(tail), inner(interval);
        TVGAMF(fatigue::kGammaMoments, s.NFREQ, fatigue::kGammaDegrees, 2, e.GamExpL(r), e.GamExpN(r),
               e.TFFreqD.values(), e.GamCoefB(r), upper, lower, inner);
        const auto at = static_cast<std::size_t>(r - 1);
        // Compared bit for bit, so tables taken over from an earlier build must be the very
        // numbers that a new computation gives.
        EXPECT_TRUE(std::ranges::equal(upper, e.GamTailUpper.values().subspan(at * tail, tail))) << r;
        EXPECT_TRUE(std::ranges::equal(lower, e.GamTailLower.values().subspan(at * tail, tail))) << r;
        EXPECT_TRUE(std::ranges::equal(inner, e.GamInterval.values().subspan(at * interval, interval))) << r;
    }
    // Keeps the check from passing on an environment where the loop compared nothing.
    EXPECT_GT(gamma_rows, 0u);
}

}  // namespace

// After every change of the wave data, the environment built with what the earlier
// builds left behind (the gamma tables of the rows seen before) is byte for byte the
// environment that a first build of the same data gives.
TEST_F(RunEnvironment, ABuildAfterEachChangeEqualsAFirstBuildOfTheSameData) {
    // The changes add up in one database, and each build starts from what the previous step left.
    // The last one gives GAM1 new values under its old name, so tables remembered by name alone
    // would be out of date.
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"one direction", [&] { add_direction(1, 0.0f, 0.5f, "ZRV-NA", frequencies(10)); }},
        {"the same again", [] {}},
        {"unit length", [] { HXCHRC("UNIT LEN FACTOR", 2.0f); }},
        {"gamma shapes",
         [&] {
             add_function("GAM1", "WAV-SHA-GAMMA", {0.0f, 6.0f, 3.0f});
             add_function("ISSC1", "WAV-SHA-ISSC", {0.0f});
             add_statistics("SHAPES", "SCATTER",
                            {{2.0f, 8.0f, 0.2f, "GAM1"}, {2.0f, 8.0f, 0.2f, "ISSC1"}, {3.0f, 9.0f, 0.6f, "GAM1"}});
             add_direction(2, 90.0f, 0.5f, "SHAPES", frequencies(10));
         }},
        {"more cells",
         [&] {
             add_statistics("MORE", "SCATTER", {{1.5f, 6.0f, 0.5f, "GAM1"}, {2.5f, 11.0f, 0.5f, "ISSC1"}});
             add_direction(3, 180.0f, 0.25f, "MORE", frequencies(10));
         }},
        {"a shape changed", [&] { add_function("GAM1", "WAV-SHA-GAMMA", {0.0f, 5.5f, 3.0f}); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        ASSERT_EQ(build("NON"), 0);
        const auto kept = environment_in_use();
        expect_gamma_tables_of_each_row();
        // Drops what is held in memory, so the next build of the unchanged data is a first one.
        fatigue::reset_run_environment();
        ASSERT_EQ(build("NON"), 0);
        const auto first = environment_in_use();
        for (std::size_t k = 0; k < kept.size(); ++k) EXPECT_TRUE(kept[k] == first[k]) << kept[k].first;
        // Built once more over the fresh one's memo and arrays.
        storage::note_model_change();
        // The note forces a build instead of an answer from memory. This covers reuse when nothing
        // in the data has changed, where the first comparison covers reuse after a change.
        ASSERT_EQ(build("NON"), 0);
        const auto again = environment_in_use();
        for (std::size_t k = 0; k < kept.size(); ++k) EXPECT_TRUE(again[k] == first[k]) << again[k].first;
    }
}
