// The stochastic check of a hot spot's read-out point: the hot-spot pass reads the
// amplitudes the 3t/2 pass extrapolated and competes sea states without
// probability with an extreme stress of 0.
#include "fatigue/engine/hotspot_check.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "fatigue/engine/tests/synthetic_environment.hpp"
#include "fatigue/model/run_state.hpp"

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

}  // namespace
