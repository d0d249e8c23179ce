// The stochastic check of a hot spot's read-out point: the hot-spot pass reads the
// amplitudes the 3t/2 pass extrapolated and competes sea states without
// probability with an extreme stress of 0.
#include "fatigue/engine/hotspot_check.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "fatigue/engine/tests/synthetic_environment.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/model/tests/model_db_fixture.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"

namespace {

const std::vector<float> kCurve{3.0f, 52.6017e6f, 0.0f, 30.164f, 5.0f, 0.0f, 0.0f, 45.606f, 0.0f, 0.0f};

TEST(HotspotCheck, HotspotPassChecksTheExtrapolatedAmplitudes) {
    engine_test::EnvironmentSpec spec;
    spec.directions = 4;
    spec.dir_prob = {0.5f, 0.0f, 0.5f, 0.0f};
    spec.freq = engine_test::frequencies(16, 0.2f, 2.0f);
    spec.diagrams = {{{1.5f, 5.5f, 0.0f}, {3.5f, 7.5f, 0.6f}, {6.5f, 9.5f, 0.4f}}};
    spec.spreading_power = 2;
    engine_test::SyntheticEnvironment env(spec);
    const engine::PreparedSpectra prepared(env.env);
    engine::HotspotCheckRun run;
    run.base.spectra = &prepared;
    run.base.transfer.nwdir = 4;
    run.base.transfer.nfreq = 16;
    run.hotspot_tf = engine_test::sdof_transfer_functions(env, 2e6f, 0.9f, 0.2f);
    engine::HotspotPoint pt;
    pt.kind = 1;
    pt.member_type = 24;
    pt.sn = kCurve;
    pt.hotspot_name = "HS-1";
    engine::ElementCheckResult result;
    engine::MessageList messages;
    ASSERT_EQ(engine::TVSTCH(pt, run, fatigue::run_state(), result, messages), 0);
    // The same position checked directly with the hot-spot semantics.
    engine::PointCheckSettings s;
    s.element_check = false;
    const engine::PositionCurve curve(kCurve, s.life, false);
    engine::PositionResults direct;
    engine::PointWork work;
    engine::SpectralFlags flags;
    engine::check_position(prepared, run.hotspot_tf, curve, 1.0f, nullptr, s, "HS-1", 1, flags, direct, work, messages);
    EXPECT_EQ(result.positions[0].damage, direct.damage);
    EXPECT_GT(direct.damage, 0.0f);
    // The first cell has no probability: under the hot-spot rule it competes with 0
    // and the later cells win; the worst sea state is a cell with probability.
    EXPECT_NE(result.worst.sea_state, 1);
    EXPECT_EQ(result.worst.position, 1);
    EXPECT_EQ(result.result_point_code, 2);
    EXPECT_EQ(fatigue::run_state().NPOS, 1);
}

TEST(HotspotCheck, ResultPointCodes) {
    const std::pair<std::int32_t, std::int32_t> cases[] = {{20, 6}, {21, 1}, {30, 5}, {32, 5}, {24, 2}, {31, 2}};
    for (auto [type, code] : cases) EXPECT_EQ(engine::result_point_code_of(type), code) << type;
}

// The transformation flag of a hot spot: its HOT.TRN, forced to 1 for the solid
// member types 20, 30 and 31 and for the highest superelement's system.
class HotspotTransformation : public fatigue_test::ModelDatabase {
protected:
    void SetUp() override {
        ModelDatabase::SetUp();
        create_common_directory(false);
        create_superelement_directory(2);
        enter(2);
    }
    std::int32_t hotspot(std::int32_t trn) {
        std::int32_t t = 0, f = 0, k = 0, st = 0;
        RQFNAM("HOT.TRN", t, f, k, st);
        EXPECT_EQ(st, 0);
        std::int32_t rec = 0, ierr = 0;
        RQRECN(t, rec, ierr);
        EXPECT_EQ(ierr, 0);
        RQXI1(storage::JPUT, t, rec, f, trn);
        return rec;
    }
};

TEST_F(HotspotTransformation, FlagOfTheRecordForcedForSolidsAndTheHighestSystem) {
    const std::int32_t off = hotspot(0), on = hotspot(1);
    struct Case {
        std::int32_t record, type;
        const char* system;
        std::int32_t flag;
    };
    const Case cases[] = {
        {off, 24, "CURRENT-SUPERELEMENT", 0}, {on, 24, "CURRENT-SUPERELEMENT", 1},
        {off, 20, "CURRENT-SUPERELEMENT", 1}, {off, 30, "CURRENT-SUPERELEMENT", 1},
        {off, 31, "CURRENT-SUPERELEMENT", 1}, {off, 32, "CURRENT-SUPERELEMENT", 0},
        {off, 24, "HIGHEST-SUPERELEMENT", 1}, {off, 24, "HIGHEST-SUPERELEMENT-OF-ALL", 1},
        {off, 24, "HIGHEST", 0},
    };
    for (const Case& c : cases) {
        std::string system = c.system;
        system.resize(72, ' ');
        EXPECT_EQ(engine::hotspot_transformation(c.record, c.type, system), c.flag) << c.type << ' ' << c.system;
    }
}

}  // namespace
