// The usage-factor table of a run and the box of the highest usage factors, and the
// results storage of a point put and read back, on a model database with the
// common directory, the superelement directory 2 and its results directories.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <algorithm>
#include <string>
#include <vector>

#include "fatigue/engine/capacity_check.hpp"
#include "fatigue/engine/results_storage.hpp"
#include "fatigue/engine/run_record.hpp"
#include "fatigue/engine/run_environment.hpp"
#include "fatigue/engine/tests/engine_fixture.hpp"
#include "fatigue/engine/usage_factors.hpp"
#include "fatigue/model/results_tables.hpp"
#include "fatigue/model/run_state.hpp"
#include "storage/schema/table_definitions.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

class RunStorage : public engine_test::EngineDatabase {
protected:
    void SetUp() override {
        EngineDatabase::SetUp();
        create_results_block(2);
        engine::reset_results_storage();
        enter(2);
    }
    void TearDown() override {
        engine::reset_results_storage();
        EngineDatabase::TearDown();
    }
    // The lines shown from the first that holds the text on.
    std::vector<std::string> box_rows() const {
        std::vector<std::string> rows;
        for (const auto& l : shown_)
            if (l.find("|  500") != std::string::npos) rows.push_back(l.substr(l.find('|')));
        return rows;
    }
};

engine::UsageRow row(const char* member, float usage, std::int32_t run) {
    engine::UsageRow r;
    r.member = member;
    r.usage = usage;
    r.run = run;
    r.check_points = "STRS-PNT";
    r.sea_usage = usage / 2;
    return r;
}

TEST_F(RunStorage, BoxListsFailuresByFallingUsageAndPassesAtTheCriterion) {
    HXCHRC("DAMAGE FAILURE CRITERION", 1.0f);
    HXCHTC("RUN NAME", "      R1");
    HXCHTC("CHECK TYPE", "FATIGUE");
    HXCHRC("MAX FACTOR", 0.0f);
    engine::UsageMaxima maxima;
    // An earlier run's row first: it must not take part.
    ASSERT_EQ(engine::TVUSET(row("    5009", 9.0f, 7), maxima), 0);
    maxima = {};
    HXCHRC("MAX FACTOR", 0.0f);
    for (const auto& [m, u] : std::vector<std::pair<const char*, float>>{
             {"    5001", 0.5f}, {"    5002", 3.0f}, {"    5003", 1.0f}, {"    5004", 2.0f}})
        ASSERT_EQ(engine::TVUSET(row(m, u, 11), maxima), 0);
    float m = 0.0f;
    HXGERC("MAX FACTOR", m);
    EXPECT_EQ(m, 3.0f);
    engine::TVUSPR("MEMBER", 11, maxima);
    // Failures strictly above the criterion, largest first; 1.0 passes.
    const auto rows = box_rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], "|  5002       |     3.00000 |  **Fail**     |");
    EXPECT_EQ(rows[1], "|  5004       |     2.00000 |  **Fail**     |");
    EXPECT_TRUE(shown("Number of fatigue failures = 2"));
    EXPECT_FALSE(shown("5009"));
}

TEST_F(RunStorage, EveryElementPassingGivesOneSummaryRowOfTheLargest) {
    HXCHRC("DAMAGE FAILURE CRITERION", 1.0f);
    HXCHTC("RUN NAME", "      R2");
    HXCHTC("CHECK TYPE", "FATIGUE");
    HXCHRC("MAX FACTOR", 0.0f);
    engine::UsageMaxima maxima;
    // Equal usage factors: the later one is the maximum's record.
    for (const char* e : {"    5001", "    5002"}) ASSERT_EQ(engine::TVUSET(row(e, 0.25f, 3), maxima), 0);
    engine::TVUSPR("MEMBER", 3, maxima);
    const auto rows = box_rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], "|  5002       | 0.250000000 |    Pass       |");
    EXPECT_TRUE(shown("All elements in the check have passed without fatigue failure"));
}

// A usage row with a value that is no number or infinite is refused with the
// message naming the element: it could neither pass nor fail.
TEST_F(RunStorage, AUsageRowThatIsNotFiniteIsRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        float usage, cycles, sea_usage;
        bool finite;
    };
    for (const Case& c : {Case{0.5f, 1e6f, 0.1f, true}, Case{nan, 1e6f, 0.1f, false}, Case{0.5f, inf, 0.1f, false},
                          Case{0.5f, 1e6f, nan, false}, Case{inf, 1e6f, inf, false}}) {
        shown_.clear();
        engine::UsageRow row;
        row.usage = c.usage;
        row.cycles = c.cycles;
        row.sea_usage = c.sea_usage;
        EXPECT_EQ(engine::usage_row_finite(row, "element 5003"), c.finite) << c.usage << " " << c.cycles;
        EXPECT_EQ(shown("The usage factor of element 5003 is not a finite number"), !c.finite);
    }
}

TEST_F(RunStorage, AnEmptyTableAfterAStopGivesNoZeroDamageNote) {
    HXCHRC("DAMAGE FAILURE CRITERION", 1.0f);
    HXCHTC("CHECK TYPE", "FATIGUE");
    HXCHRC("MAX FACTOR", 0.0f);
    engine::UsageMaxima maxima;
    engine::TVUSPR("MEMBER", 5, maxima, true);
    EXPECT_FALSE(shown("Each element checked has zero damage"));
    EXPECT_FALSE(shown("Are you sure"));
    EXPECT_TRUE(shown("To print the results from the run"));
}

TEST_F(RunStorage, AnEmptyTableGivesTheZeroDamageNote) {
    HXCHRC("DAMAGE FAILURE CRITERION", 1.0f);
    HXCHTC("CHECK TYPE", "FATIGUE");
    HXCHRC("MAX FACTOR", 0.0f);
    engine::UsageMaxima maxima;
    engine::TVUSPR("MEMBER", 5, maxima);
    EXPECT_TRUE(shown("Each element checked has zero damage and fatigue lifes are"));
    EXPECT_EQ(maxima.usage, 100.0f);
}

TEST_F(RunStorage, PointResultsPutThenGetGiveBackWhatWasStored) {
    fatigue::RunStateCommon& s = fatigue::run_state();
    s.NWDIR = 3;
    s.NPDIR = 2;
    s.NFREQ = 2;
    s.NCELL = 4;
    s.CHKKND.assign("ELEMENT ");
    s.results_directories = {3, 4, 5, 6, 7, 8, 9, 10, 11, 11};
    // Directions 1 and 3 carry probability; cells 1-2 on direction 1, 3-4 on direction 3.
    fatigue::RunEnvironment& env = fatigue::run_environment();
    ASSERT_TRUE(env.DirProb.allocate({fatigue::Extent{1, 3}}));
    ASSERT_TRUE(env.ActiveDirectionIndex.allocate({fatigue::Extent{1, 3}}));
    ASSERT_TRUE(env.CellDir.allocate({fatigue::Extent{1, 4}}));
    env.DirProb(1) = 0.6f, env.DirProb(2) = 0.0f, env.DirProb(3) = 0.4f;
    env.ActiveDirectionIndex(1) = 1, env.ActiveDirectionIndex(2) = 0, env.ActiveDirectionIndex(3) = 2;
    env.CellDir(1) = 1, env.CellDir(2) = 1, env.CellDir(3) = 3, env.CellDir(4) = 3;

    engine::ElementCheckResult r;
    const std::int32_t npos = 2;
    r.transfer.n = npos;
    r.transfer.tf.resize(2 * 3 * npos);
    for (std::size_t i = 0; i < r.transfer.tf.size(); ++i) r.transfer.tf[i] = 1.0f + static_cast<float>(i);
    for (std::int32_t p = 0; p < npos; ++p) {
        engine::PositionResults x;
        const float b = 10.0f * static_cast<float>(p + 1);
        x.sea_cycles = {b + 1, b + 2, b + 3, b + 4};
        x.sea_damage = {b * 0.1f, b * 0.2f, b * 0.3f, b * 0.4f};
        x.m0 = {b, b, b, b};
        x.m1 = {b + 0.5f, b, b, b};
        x.m2 = {b * 2, b, b, b};
        x.m4 = {b * 4, b, b, b};
        x.dir_extreme_sea = {2, 4, 4 - p};
        x.weibull[0] = b, x.weibull[1] = 1.5f, x.weibull[2] = b / 2;
        r.positions.push_back(x);
    }
    const engine::ResultsKey key{21, 17, 5001};
    ASSERT_EQ(engine::TVDSPG_PUT(key, r), 0);
    // Another point of the run, so that the keys tell them apart.
    ASSERT_EQ(engine::TVDSPG_PUT({21, 18, 5002}, r), 0);

    engine::StoredPoint got;
    ASSERT_EQ(engine::TVDSPG_GET(key, got), 0);
    ASSERT_EQ(got.npos, npos);
    // The transfer functions of the main directions only: headings 1 and 3.
    const std::vector<float> spm{1, 2, 5, 6, 7, 8, 11, 12};
    EXPECT_EQ(got.transfer, spm);
    for (std::int32_t p = 0; p < npos; ++p) {
        SCOPED_TRACE(p);
        const engine::PositionResults& a = r.positions[static_cast<std::size_t>(p)];
        const engine::PositionResults& b = got.positions[static_cast<std::size_t>(p)];
        EXPECT_EQ(b.dir_extreme_sea, a.dir_extreme_sea);
        EXPECT_EQ(b.sea_cycles, a.sea_cycles);
        EXPECT_EQ(b.sea_damage, a.sea_damage);
        EXPECT_EQ(b.m0, a.m0);
        EXPECT_EQ(b.m1, a.m1);
        EXPECT_EQ(b.m2, a.m2);
        EXPECT_EQ(b.m4, a.m4);
        EXPECT_EQ(std::vector<float>(b.weibull, b.weibull + 3), std::vector<float>(a.weibull, a.weibull + 3));
        // Sums per main direction and per position.
        ASSERT_GE(b.dir_cycles.size(), 2u);
        EXPECT_FLOAT_EQ(b.dir_cycles[0], a.sea_cycles[0] + a.sea_cycles[1]);
        EXPECT_FLOAT_EQ(b.dir_cycles[1], a.sea_cycles[2] + a.sea_cycles[3]);
        EXPECT_FLOAT_EQ(b.cycles, a.sea_cycles[0] + a.sea_cycles[1] + a.sea_cycles[2] + a.sea_cycles[3]);
        EXPECT_FLOAT_EQ(b.dir_damage[1], a.sea_damage[2] + a.sea_damage[3]);
        EXPECT_FLOAT_EQ(b.damage, a.sea_damage[0] + a.sea_damage[1] + a.sea_damage[2] + a.sea_damage[3]);
    }
    // A key that was never stored: status -1 and the report.
    engine::StoredPoint none;
    EXPECT_EQ(engine::TVDSPG_GET({21, 19, 5003}, none), -1);
    EXPECT_TRUE(shown("Could not get fatigue results data from database."));

    // The deletion of the run leaves the other run's records.
    ASSERT_EQ(engine::TVDSPG_PUT({22, 17, 5001}, r), 0);
    std::int32_t status = -1;
    engine::TVDeleteRunResults(21, status);
    engine::StoredPoint after;
    EXPECT_EQ(engine::TVDSPG_GET(key, after), -1);
    EXPECT_EQ(engine::TVDSPG_GET({22, 17, 5001}, after), 0);
}

// The run state and environment of a point: three headings, of which 1 and 3
// carry probability, cells 1-2 on heading 1 and 3-4 on heading 3.
void three_headings() {
    fatigue::RunStateCommon& s = fatigue::run_state();
    s.NWDIR = 3;
    s.NPDIR = 2;
    s.NFREQ = 2;
    s.NCELL = 4;
    s.CHKKND.assign("ELEMENT ");
    s.results_directories = {3, 4, 5, 6, 7, 8, 9, 10, 11, 11};
    fatigue::RunEnvironment& env = fatigue::run_environment();
    ASSERT_TRUE(env.DirProb.allocate({fatigue::Extent{1, 3}}));
    ASSERT_TRUE(env.ActiveDirectionIndex.allocate({fatigue::Extent{1, 3}}));
    ASSERT_TRUE(env.CellDir.allocate({fatigue::Extent{1, 4}}));
    env.DirProb(1) = 0.6f, env.DirProb(2) = 0.0f, env.DirProb(3) = 0.4f;
    env.ActiveDirectionIndex(1) = 1, env.ActiveDirectionIndex(2) = 0, env.ActiveDirectionIndex(3) = 2;
    env.CellDir(1) = 1, env.CellDir(2) = 1, env.CellDir(3) = 3, env.CellDir(4) = 3;
}

// A checked element of two positions with its long-term data for the kept
// components 1 and 2; every value tells its position and component apart.
engine::ElementCheckResult two_positions() {
    engine::ElementCheckResult r;
    const std::int32_t npos = 2;
    r.transfer.n = npos;
    r.transfer.tf.resize(2 * 3 * npos);
    for (std::size_t i = 0; i < r.transfer.tf.size(); ++i) r.transfer.tf[i] = 1.0f + static_cast<float>(i);
    r.c1 = 1;
    r.c2 = 2;
    for (std::int32_t p = 0; p < npos; ++p) {
        engine::PositionResults x;
        const float b = 10.0f * static_cast<float>(p + 1);
        x.sea_cycles = {b + 1, b + 2, b + 3, b + 4};
        x.sea_damage = {b * 0.1f, b * 0.2f, b * 0.3f, b * 0.4f};
        x.m0 = {b, b + 1, b + 2, b + 3};
        x.m1 = {b, b, b, b};
        x.m2 = {b * 2, b * 3, b, b};
        x.m4 = {b * 4, b, b, b};
        x.dir_extreme_sea = {2, 4, 4 - p};
        x.weibull[0] = b, x.weibull[1] = 1.5f, x.weibull[2] = b / 2;
        r.positions.push_back(x);
        std::vector<engine::ComponentResults> comps;
        for (std::int32_t c = 1; c <= 2; ++c) {
            engine::ComponentResults k;
            const float v = 100.0f * static_cast<float>(c) + b;
            k.m0 = {v, v + 1, v + 2, v + 3};
            k.m2 = {v * 2, v * 3, v * 4, v * 5};
            k.extreme_sea = {c, 3, 4 - p};
            comps.push_back(k);
        }
        r.components.push_back(comps);
    }
    // ComponentStaticStress (position, kept entry).
    r.component_static = {-5.0f, -6.0f, 7.0f, 8.0f};
    return r;
}

TEST_F(RunStorage, LongTermDataOfTwoKeptComponentsReadBackByTheirPositions) {
    three_headings();
    fatigue::RunStateCommon& s = fatigue::run_state();
    s.LTSON = true;
    s.SAVRES = true;
    s.NCOMP = 2;
    // Kept entry 1 is the stress XX (component 3), entry 2 the principal stress P1.
    s.KeptComponents = {3, 1};
    s.LTCNAM.assign("XX ", 0);
    s.LTCNAM.assign("P1 ", 1);
    s.long_term.LongTermComponentCount = 3;
    s.long_term.LongTermComponents.assign("P1 ", 0);
    s.long_term.LongTermComponents.assign("XX ", 1);
    s.long_term.LongTermComponents.assign("YY ", 2);
    const engine::ElementCheckResult r = two_positions();
    const engine::ResultsKey key{21, 17, 5001};
    ASSERT_EQ(engine::TVDSPG_PUT(key, r), 0);
    ASSERT_EQ(engine::TVDSLT_PUT(key, r, 0), 0);
    ASSERT_EQ(engine::TVDSLT_PUT({21, 18, 5002}, two_positions(), 0), 0);

    struct Case {
        std::int32_t requested;   // position in the long-term definition's list
        std::size_t entry;        // kept entry it names
    };
    for (const Case& c : {Case{2, 0}, Case{1, 1}}) {
        SCOPED_TRACE(c.requested);
        engine::StoredComponent got;
        ASSERT_EQ(engine::TVDSLT_GET(key, c.requested, false, got), 0);
        EXPECT_TRUE(got.found);
        EXPECT_FALSE(got.fatigue_stress);
        EXPECT_EQ(got.name, c.requested == 2 ? "XX " : "P1 ");
        EXPECT_EQ(got.npos, 2);
        EXPECT_EQ(got.fcc, "ELEMENT ");
        std::vector<float> m0, m2;
        std::vector<std::int32_t> extreme;
        for (std::size_t p = 0; p < 2; ++p) {
            const engine::ComponentResults& k = r.components[p][c.entry];
            m0.insert(m0.end(), k.m0.begin(), k.m0.end());
            m2.insert(m2.end(), k.m2.begin(), k.m2.end());
            extreme.insert(extreme.end(), k.extreme_sea.begin(), k.extreme_sea.end());
        }
        EXPECT_EQ(got.m0, m0);
        EXPECT_EQ(got.m2, m2);
        EXPECT_EQ(got.extreme, extreme);
        EXPECT_EQ(got.static_stress, (std::vector<float>{r.component_static[2 * c.entry], r.component_static[2 * c.entry + 1]}));
    }
    // A name of the definition that the run did not keep: reported, status 0.
    engine::StoredComponent none;
    EXPECT_EQ(engine::TVDSLT_GET(key, 3, false, none), 0);
    EXPECT_TRUE(shown("Invalid name of stress component YY"));
    EXPECT_TRUE(shown("Stress component is skipped."));
    EXPECT_FALSE(none.found);
    // A point that was never stored.
    EXPECT_EQ(engine::TVDSLT_GET({21, 19, 5003}, 2, false, none), -1);
    EXPECT_TRUE(shown("Could not get fatigue results data from database."));
}

TEST_F(RunStorage, LongTermDataOfAnEarlierRunFollowTheListsSavedWithIt) {
    three_headings();
    fatigue::RunStateCommon& s = fatigue::run_state();
    s.LTSON = true;
    s.SAVRES = true;
    s.NCOMP = 2;
    s.KeptComponents = {3, 1};
    s.LTCNAM.assign("XX ", 0);
    s.LTCNAM.assign("P1 ", 1);
    s.long_term.LongTermComponentCount = 2;
    s.long_term.LongTermComponents.assign("XX ", 0);
    s.long_term.LongTermComponents.assign("P1 ", 1);
    // The run record, with the run state saved in it.
    std::string nm = storage::padded_text("R1", 8), text = storage::padded_text("First run", 72);
    std::string points = storage::padded_text("ELEMENTS", 15), check = storage::padded_text("STOCHASTIC", 20);
    std::string type = storage::padded_text("FATIGUE", 16), lsn(16, ' '), method = storage::padded_text("CLOSED", 20);
    std::string spectra(80, ' '), crs = storage::padded_text("GLOBAL", 72);
    float threshold = 0.25f, life = 20.0f, dfc = 1.0f;
    std::int32_t status = 0;
    TVRUNR("PUT", nm, text, points, check, type, lsn, threshold, method, spectra, life, crs, dfc, status);
    ASSERT_EQ(status, 0);
    const std::int32_t run = s.CURREC;
    ASSERT_GT(run, 0);
    TVRESV("PUT", run, status);
    ASSERT_EQ(status, 0);
    const engine::ElementCheckResult r = two_positions();
    const engine::ResultsKey key{run, 17, 5001};
    ASSERT_EQ(engine::TVDSLT_PUT(key, r, 0), 0);
    // The current run state now keeps the components the other way round.
    s.KeptComponents = {1, 3};
    s.LTCNAM.assign("P1 ", 0);
    s.LTCNAM.assign("XX ", 1);
    engine::StoredComponent saved, current;
    ASSERT_EQ(engine::TVDSLT_GET(key, 1, true, saved), 0);
    ASSERT_TRUE(saved.found);
    EXPECT_EQ(saved.m0, (std::vector<float>{110, 111, 112, 113, 120, 121, 122, 123}));
    // With the current lists the entry is looked for at the other position.
    EXPECT_EQ(engine::TVDSLT_GET(key, 1, false, current), -1);
}

TEST_F(RunStorage, DisplayResultsPutThenGetGiveBackWhatWasStored) {
    three_headings();
    const engine::ElementCheckResult r = two_positions();
    const engine::ResultsKey key{31, 17, 5001};
    ASSERT_EQ(engine::TVDSPD_PUT(key, r), 0);
    ASSERT_EQ(engine::TVDSPD_PUT({31, 18, 5002}, r), 0);
    engine::StoredPoint got;
    ASSERT_EQ(engine::TVDSPD_GET(key, got), 0);
    ASSERT_EQ(got.npos, 2);
    EXPECT_EQ(got.transfer, (std::vector<float>{1, 2, 5, 6, 7, 8, 11, 12}));
    for (std::size_t p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        const engine::PositionResults& a = r.positions[p];
        const engine::PositionResults& b = got.positions[p];
        EXPECT_EQ(b.dir_extreme_sea, a.dir_extreme_sea);
        EXPECT_EQ(b.sea_cycles, a.sea_cycles);
        EXPECT_EQ(b.sea_damage, a.sea_damage);
        EXPECT_EQ(std::vector<float>(b.weibull, b.weibull + 3), std::vector<float>(a.weibull, a.weibull + 3));
        EXPECT_FLOAT_EQ(b.dir_cycles[0], a.sea_cycles[0] + a.sea_cycles[1]);
        EXPECT_FLOAT_EQ(b.dir_damage[1], a.sea_damage[2] + a.sea_damage[3]);
        EXPECT_FLOAT_EQ(b.cycles, a.sea_cycles[0] + a.sea_cycles[1] + a.sea_cycles[2] + a.sea_cycles[3]);
        // The moment tables are not the displays' to read.
        EXPECT_TRUE(b.m0.empty());
    }
    engine::StoredPoint none;
    EXPECT_EQ(engine::TVDSPD_GET({31, 19, 5003}, none), -1);
    EXPECT_TRUE(shown("Data not saved or error in address parameters."));
}

// A point that a run did not store is reported with that run's name and the element's
// number, not with the last run made or the record of the element: the prints and
// exports read runs other than the last.
TEST_F(RunStorage, AMissingPointNamesTheRunReadAndTheElement) {
    add_run_record("R1");
    add_run_record("R2");
    HXCHTC("RUN NAME", "      R2");
    set_run_name("R2");
    enter(2);
    std::int32_t first = storage::JNOADR;
    RQADAD(table_of("RUN.NAM"), storage::JALLNX, first);
    ASSERT_GT(first, 0);
    struct Case {
        const char* name;
        std::int32_t (*get)(const engine::ResultsKey&, engine::StoredPoint&);
    };
    const Case cases[] = {{"the prints and exports", engine::TVDSPG_GET}, {"the displays", engine::TVDSPD_GET}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown_.clear();
        engine::StoredPoint none;
        EXPECT_EQ(c.get({first, 19, 5003}, none), -1);
        EXPECT_TRUE(said("Run name = R1. Element = 5003.")) << said();
        EXPECT_FALSE(said("R2")) << said();
        EXPECT_FALSE(said("record")) << said();
    }
}

}  // namespace

namespace {

// A position whose damage is no number is the worst row and fails, never passes.
TEST(UsageDisplay, APositionThatIsNoNumberIsTheWorstAndFails) {
    const std::vector<float> damage{0.2f, std::numeric_limits<float>::quiet_NaN(), 0.7f}, cycles{1, 2, 3},
        weibull(9, 0.0f), where{0.0f, 0.5f, 1.0f}, thick{1, 1, 1};
    const std::vector<std::string> names(3, "ZRVC-I          ");
    engine::UsageDisplayInputs in;
    in.damage = damage;
    in.cycles = cycles;
    in.weibull = weibull;
    in.position_values = where;
    in.sn_names = names;
    in.thickness_factors = thick;
    in.design_life = 20.0f;
    engine::UsageDisplay out;
    ASSERT_EQ(engine::TVUSFP(in, out), 0);
    EXPECT_EQ(out.worst_row, 2);
    EXPECT_TRUE(std::isnan(out.worst_usage));
    EXPECT_EQ(out.fail_texts, (std::vector<std::string>{"        ", "**Fail**", "        "}));
}

TEST(UsageDisplay, RowsOfThePositionsWithTheWorstAndTheFailures) {
    const std::vector<float> damage{0.0f, 1.5f, 0.7f}, cycles{1e6f, 2e6f, 3e6f}, weibull{1, 2, 3, 4, 5, 6, 7, 8, 9},
        where{0.0f, 0.5f, 1.0f}, thick{1.0f, 1.1f, 1.2f};
    const std::vector<std::string> names{"ZRVC-I          ", "ZRV2010_T-AIR   ", "ZRVC-III        "};
    engine::UsageDisplayInputs in;
    in.damage = damage;
    in.cycles = cycles;
    in.weibull = weibull;
    in.position_values = where;
    in.sn_names = names;
    in.thickness_factors = thick;
    in.k_factors = {1.0f, 2.0f, 3.0f};
    in.design_life = 20.0f;
    in.safety_factor = 2.0f;
    engine::UsageDisplay out;
    ASSERT_EQ(engine::TVUSFP(in, out), 0);
    ASSERT_EQ(out.rows.size(), 3u);
    // A usage factor of 0 is shown as 1e-10, with the life over it.
    EXPECT_EQ(out.rows[0].value[0], 1e-10f);
    EXPECT_FLOAT_EQ(out.rows[0].value[1], 40.0f / 1e-10f);
    EXPECT_EQ(out.fail_texts, (std::vector<std::string>{"        ", "**Fail**", "        "}));
    EXPECT_EQ(out.worst_row, 2);
    EXPECT_EQ(out.worst_usage, 1.5f);
    EXPECT_EQ(out.rows[1].text[8], "ZRV2010_T-");
    EXPECT_EQ(out.rows[2].value[11], 7.0f);
    EXPECT_EQ(out.rows[2].value[14], 1.2f);
    EXPECT_EQ(out.rows[1].value[16], 2e6f);
    EXPECT_EQ(out.rows[1].value[6], 2.0f);
    ASSERT_EQ(out.styles.size(), 17u);
    EXPECT_EQ(out.styles[9], (std::array<std::int32_t, 2>{2, 2}));
    // A life below 1e-5 after the safety factor is the design life itself.
    in.safety_factor = 0.0f;
    ASSERT_EQ(engine::TVUSFP(in, out), 0);
    EXPECT_FLOAT_EQ(out.rows[2].value[1], 20.0f / 0.7f);
}

}  // namespace

namespace {

// The long-term data of a run whose M0 directory of the kept component has room for
// a few records only: the point that would not fit is refused with the capacity
// report and status 1, as a shortage in the other results directories is.
class LongTermCapacity : public engine_test::EngineDatabase {
protected:
    void SetUp() override {
        EngineDatabase::SetUp();
        using Definer = void (*)(std::int32_t&);
        const std::pair<const char*, Definer> per_point[] = {
            {"Stress results data I", TVDFS1},      {"Stress results data II", TVDFS2},
            {"Part Cycles of Sea states", TVDPCS},  {"Part Damages of Sea states", TVDPDS},
            {"Spectral moments M0", TVDMM0},        {"Spectral moments M1", TVDMM1},
            {"Spectral moments M2", TVDMM2},        {"Spectral moments M4", TVDMM4},
            {"Components of static stress", TVDSTA}};
        std::int32_t d = 3;
        for (const auto& [title, define] : per_point) create_directory(d++, title, false, define);
        // Component 1 (the largest principal stress): its M0 directory of two pages.
        std::string title = "Spectral moments M0 of component stress P1";
        title.resize(80, ' ');
        std::int32_t mxtab = kTables, mxfld = kFields, msdir = 2 * 4096, ierr = 0, st = 0;
        RQDIRO(kUnit, 12, storage::JNEWRW, 0, storage::JCOMON, title, mxtab, mxfld, msdir, ierr);
        ASSERT_EQ(ierr, 0);
        DEDIDT(st);
        TVDMXX(12, 11, fatigue::kMomentM0Codes[0], st);
        ASSERT_EQ(st, 0);
        RQDIRU(kUnit, 12, 0, " ", ierr);
        ASSERT_EQ(ierr, 0);
        DEDCID(st);
        ASSERT_EQ(st, 0);
        create_directory(13, "Spectral moments M2 of component stress P1", false,
                         [](std::int32_t& s) { TVDMXX(13, 11, fatigue::kMomentM2Codes[0], s); });
        engine::reset_results_storage();
        enter(2);
    }
    void TearDown() override {
        engine::reset_results_storage();
        EngineDatabase::TearDown();
    }
    // A hot-spot run that keeps component 1 and the results of a point whose M0
    // records of 2,000 words each fill the directory after a few points.
    static engine::ElementCheckResult large_points() {
        three_headings();
        fatigue::RunStateCommon& s = fatigue::run_state();
        s.LTSON = true;
        s.SAVRES = true;
        s.NCOMP = 1;
        s.KeptComponents = {1};
        s.LTCNAM.assign("P1 ", 0);
        s.NCELL = 1000;  // each M0 record 2,000 words: a few fill the directory
        s.NRUNEL = 40;
        s.CHKKND.assign("HOTSPOT ");  // hot spots are checked at every point
        engine::ElementCheckResult r = two_positions();
        for (auto& per : r.components)
            for (auto& c : per) c.m0.assign(1000, 1.0f), c.m2.assign(1000, 2.0f);
        return r;
    }
};

TEST_F(LongTermCapacity, APointThatWouldNotFitIsRefusedWithTheReport) {
    const engine::ElementCheckResult r = large_points();
    std::int32_t status = 0, stored = 0;
    for (std::int32_t element = 1; element <= 40 && status == 0; ++element) {
        status = engine::TVDSLT_PUT({21, element, 5000 + element}, r, 0);
        if (status == 0) ++stored;
    }
    EXPECT_EQ(status, 1);
    EXPECT_GE(stored, 1);
    for (const char* text : {"Exceeding capasity of database directory 12 (Component stress spectral",
                             "Too big problem to save all data. Reduce assigned parameters below.",
                             "Scatter points ="})
        EXPECT_TRUE(shown(text)) << text << "\n" << [&] { std::string a; for (const auto& l : shown_) a += l + "\n"; return a; }();
}

// The report of a hot-spot point that would not fit names the hot spot: the
// storage takes the name from the HOT record of the point's key.
TEST_F(LongTermCapacity, TheReportOfAHotspotNamesIt) {
    const engine::ElementCheckResult r = large_points();
    std::int32_t t = 0, f = 0, k = 0, st = 0, hot = 0, ierr = 0;
    RQFNAM("HOT.NME", t, f, k, st);
    ASSERT_EQ(st, 0);
    RQRECN(t, hot, ierr);
    ASSERT_EQ(ierr, 0);
    std::string name = "WELD-TOE-7";
    name.resize(15, ' ');
    std::int32_t n = 15;
    RQXC1(storage::JPUT, t, hot, f, name, n);
    std::int32_t status = 0;
    for (std::int32_t point = 1; point <= 40 && status == 0; ++point)
        status = engine::TVDSLT_PUT({21, hot, point}, r, 0);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(shown("Processing hotspot WELD-TOE-7."));
}

}  // namespace
