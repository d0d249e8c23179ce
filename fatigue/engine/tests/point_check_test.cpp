// The sea-state loop of a check position against a straightforward chain written
// here: each heading's moments by the gamma integration routines, each cell's sums
// over every heading, the closed-form damage of each cell and the probability-
// weighted sum; and the rainflow path against the closed form on a narrow-band
// response.
#include "fatigue/engine/point_check.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "fatigue/engine/tests/synthetic_environment.hpp"
#include "fatigue/model/run_state.hpp"

namespace {

using engine_test::Cell;
using engine_test::EnvironmentSpec;
using engine_test::SyntheticEnvironment;

// Bilinear curve in N/m^2: m1 = 3, log a1 = 12.164 and m2 = 5, log a2 = 15.606 (MPa).
std::vector<float> bilinear() {
    return {3.0f, 52.6017e6f, 0.0f, 30.164f, 5.0f, 0.0f, 0.0f, 45.606f, 0.0f, 0.0f};
}

EnvironmentSpec spec(std::vector<float> probs, int power) {
    EnvironmentSpec s;
    s.directions = 8;
    s.dir_prob = std::move(probs);
    s.freq = engine_test::frequencies(24, 0.2f, 2.0f);
    s.diagrams = {{{1.5f, 5.5f, 0.2f}, {3.5f, 7.5f, 0.35f}, {6.5f, 9.5f, 0.3f}, {10.5f, 11.5f, 0.15f}}};
    s.spreading_power = power;
    return s;
}

struct Reference {
    double damage = 0.0;
    std::vector<double> m0;
};

// The straightforward chain over every heading.
Reference straightforward(const SyntheticEnvironment& e, const std::vector<float>& tf, const std::vector<float>& curve,
                          float fact) {
    Reference ref;
    fatigue::reset_run_state();
    for (int c = 1; c <= e.env.ncell; ++c) {
        const int r = e.cell_row[c - 1], q = e.cell_pair[c - 1];
        double m[4] = {0, 0, 0, 0};
        const int orders[4] = {0, 1, 2, 4};
        for (int i = 1; i <= e.env.nwdir; ++i) {
            const double w = e.pair_weights[(i - 1) + e.env.nwdir * (q - 1)];
            if (w == 0) continue;
            for (int k = 0; k < 4; ++k) m[k] += w * engine_test::straight_gamma(e, tf, i, r, orders[k], 2);
        }
        const double g2 = double(e.cell_hs[c - 1]) * e.cell_hs[c - 1] * fact * fact;
        ref.m0.push_back(m[0] * g2);
        float d = 0;
        std::int32_t st = 0;
        TVDAMD(20.0f, static_cast<float>(m[0] * g2), static_cast<float>(m[2] * g2), static_cast<float>(m[3] * g2),
               "TEST", curve, d, st);
        ref.damage += double(d) * e.cell_prob[c - 1];
    }
    return ref;
}

struct Checked {
    engine::PositionResults res;
    engine::MessageList messages;
    std::int32_t status = -1;
};

Checked check(const SyntheticEnvironment& e, const std::vector<float>& tf, const std::vector<float>& curve,
              const engine::PointCheckSettings& s, float fact = 1.0f) {
    const engine::PreparedSpectra prepared(e.env);
    const engine::PositionCurve pc(curve, s.life, s.wide_band);
    engine::PointWork work;
    engine::SpectralFlags flags;
    Checked out;
    out.status = engine::check_position(prepared, tf, pc, fact, nullptr, s, "EL1", 1, flags, out.res, work, out.messages);
    return out;
}

TEST(PointCheck, DamageEqualsTheSumOverEveryHeading) {
    const std::vector<std::vector<float>> layouts{{0.25f, 0.25f, 0, 0, 0.25f, 0.25f, 0, 0},
                                                  {0.25f, 0, 0.25f, 0, 0.25f, 0, 0.25f, 0}};
    for (const auto& probs : layouts) {
        SyntheticEnvironment e(spec(probs, 2));
        const std::vector<float> tf = engine_test::sdof_transfer_functions(e, 2.5e6f, 0.9f, 0.3f);
        engine::PointCheckSettings s;
        const Checked got = check(e, tf, bilinear(), s, 1.1f);
        ASSERT_EQ(got.status, 0);
        const Reference ref = straightforward(e, tf, bilinear(), 1.1f);
        ASSERT_GT(ref.damage, 1e-3);
        EXPECT_NEAR(got.res.damage, ref.damage, 1e-4 * ref.damage);
        for (int c = 0; c < e.env.ncell; ++c) EXPECT_NEAR(got.res.m0[c], ref.m0[c], 1e-5 * ref.m0[c]) << c;
        double sum = 0.0;
        for (float d : got.res.dir_damage) sum += d;
        EXPECT_NEAR(sum, got.res.damage, 1e-5 * sum);
        EXPECT_EQ(got.res.dir_damage.size(), 4u);
        EXPECT_EQ(got.res.dir_extreme_stress.size(), 5u);
    }
}

TEST(PointCheck, ExtremeStressesAndTheirSeaStates) {
    SyntheticEnvironment e(spec({0.5f, 0, 0, 0, 0.5f, 0, 0, 0}, 0));
    const std::vector<float> tf = engine_test::sdof_transfer_functions(e, 2.5e6f, 0.9f, 0.0f);
    const Checked got = check(e, tf, bilinear(), engine::PointCheckSettings{});
    // The largest Hs of each direction gives its extreme; the all-directions entry takes
    // the later of equal values (the two directions have equal stresses by symmetry).
    EXPECT_EQ(got.res.dir_extreme_sea[0], 4);
    EXPECT_EQ(got.res.dir_extreme_sea[1], 8);
    EXPECT_GT(got.res.dir_extreme_stress[2], 0.0f);
    EXPECT_EQ(got.res.dir_extreme_stress[2], std::max(got.res.dir_extreme_stress[0], got.res.dir_extreme_stress[1]));
}

TEST(PointCheck, SeaStatesWithoutProbability) {
    EnvironmentSpec sp = spec({1, 0, 0, 0, 0, 0, 0, 0}, 0);
    sp.diagrams = {{{1.5f, 5.5f, 0.0f}, {3.5f, 7.5f, 0.0f}}};
    SyntheticEnvironment e(sp);
    const std::vector<float> tf = engine_test::sdof_transfer_functions(e, 2.5e6f, 0.9f, 0.0f);
    engine::PointCheckSettings s;
    for (bool element : {true, false}) {
        s.element_check = element;
        const Checked got = check(e, tf, bilinear(), s);
        EXPECT_EQ(got.res.damage, 0.0f);
        EXPECT_EQ(got.res.cycles, 0.0f);
        // The element check leaves the maxima untouched, the hot-spot check lets them
        // compete with 0, so the last sea state ends as the extreme.
        EXPECT_EQ(got.res.dir_extreme_sea[0], element ? 1 : 2);
        engine::WorstSeaState worst;
        engine::update_worst_sea_state(e.env, got.res, 1, worst);
        EXPECT_EQ(worst.sea_state, 0);
        EXPECT_EQ(worst.position, 0);
    }
}

TEST(PointCheck, WorstSeaStateGroupsCellsOfEqualStatistics) {
    SyntheticEnvironment e(spec({0.5f, 0, 0, 0, 0.5f, 0, 0, 0}, 0));
    e.env.samews = false;
    engine::PositionResults res;
    res.sea_damage = {1, 5, 2, 0, 3, 1, 4, 0};
    res.sea_cycles = {10, 50, 20, 0, 30, 10, 40, 0};
    engine::WorstSeaState worst;
    engine::update_worst_sea_state(e.env, res, 2, worst);
    EXPECT_EQ(worst.sea_state, 2);
    EXPECT_EQ(worst.damage, 5.0f);
    e.env.samews = true;
    worst = {};
    engine::update_worst_sea_state(e.env, res, 3, worst);
    EXPECT_EQ(worst.sea_state, 2);  // groups: 4, 6, 6, 0: the first of the equal largest
    EXPECT_EQ(worst.damage, 6.0f);
    EXPECT_EQ(worst.cycles, 60.0f);
    EXPECT_EQ(worst.position, 3);
}

TEST(PointCheck, WeibullFitOfThePosition) {
    SyntheticEnvironment e(spec({1, 0, 0, 0, 0, 0, 0, 0}, 0));
    const std::vector<float> tf = engine_test::sdof_transfer_functions(e, 2.5e6f, 0.9f, 0.0f);
    engine::PointCheckSettings s;
    s.weibull = true;
    const Checked got = check(e, tf, bilinear(), s);
    EXPECT_GT(got.res.weibull[0], 0.0f);
    EXPECT_GT(got.res.weibull[1], 0.3f);
    EXPECT_NEAR(got.res.weibull[2], 2.0f * got.res.dir_extreme_stress[1], 1e-4f * got.res.weibull[2]);
}

TEST(PointCheck, RainflowAgreesWithTheClosedFormOnANarrowBandResponse) {
    // A lightly damped resonance far above the wave peak, under long-crested seas of
    // one period: the response is narrow-banded about the resonance.
    EnvironmentSpec sp = spec({1, 0, 0, 0, 0, 0, 0, 0}, 0);
    sp.diagrams = {{{4.0f, 5.0f, 1.0f}}};
    sp.freq = engine_test::frequencies(60, 0.3f, 2.5f);
    SyntheticEnvironment e(sp);
    std::vector<float> tf;
    for (std::size_t d = 0; d < 8; ++d)
        for (float w : e.tf_freq) {
            const double r = w / 1.4, z = 0.03;
            tf.push_back(static_cast<float>(1e7 / std::sqrt((1 - r * r) * (1 - r * r) + (2 * z * r) * (2 * z * r))));
        }
    engine::PointCheckSettings closed;
    closed.rainflow_time_step = 0.2f;
    closed.rainflow_steps = 14;
    closed.rainflow_seed = 123456;
    // The closed form of the same tabulated moments: the rainflow run's moments.
    engine::PointCheckSettings rain = closed;
    rain.rainflow = true;
    const Checked a = check(e, tf, bilinear(), rain);
    const Checked b = check(e, tf, bilinear(), rain);
    ASSERT_EQ(a.status, 0);
    EXPECT_EQ(a.res.damage, b.res.damage);  // reproducible for a fixed seed
    const engine::PositionCurve pc(bilinear(), 20.0f, false);
    engine::MessageList m;
    std::int32_t st = 0;
    const float closed_form = pc.closed.damage(a.res.m0[0], a.res.m2[0], a.res.m4[0], st, m);
    ASSERT_GT(closed_form, 0.0f);
    // Sampling error of some 400 response cycles: 20 %.
    EXPECT_NEAR(a.res.damage, closed_form, 0.2f * closed_form);
}

}  // namespace

namespace {

// Numbers out of range fail the position with the message that names the point and
// the sea state, never a damage of zero or a pass: a transfer function that is no
// number, amplitudes whose moments overflow, and capped moments whose damage over a
// steep curve overflows.
TEST(PointCheck, NumbersOutOfRangeFailThePosition) {
    SyntheticEnvironment e(spec({1, 0, 0, 0, 0, 0, 0, 0}, 0));
    const std::vector<float> steep{10.0f, 0.0f, 0.0f, 30.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    struct Case {
        const char* name;
        float scale;           // of the transfer functions
        bool nan;              // one amplitude of the main direction is no number
        std::vector<float> curve;
        const char* text;
    };
    const Case cases[] = {
        {"an amplitude that is no number", 2.5e6f, true, bilinear(), "are not finite numbers (m0 NaN"},
        {"moments that overflow", 1e20f, false, bilinear(), "The response moments of sea state 1 are not finite numbers"},
        {"a damage that overflows", 1e12f, false, steep, "The damage of sea state 1 is not a finite number (Inf)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> tf = engine_test::sdof_transfer_functions(e, c.scale, 0.9f, 0.0f);
        if (c.nan) tf[3] = std::numeric_limits<float>::quiet_NaN();
        const Checked got = check(e, tf, c.curve, engine::PointCheckSettings{});
        EXPECT_EQ(got.status, 1);
        const auto recorded = got.messages.recorded();
        ASSERT_EQ(recorded.size(), 1u);
        EXPECT_EQ(recorded[0].severity, 2);
        // The pieces of a line are recorded joined by "|".
        std::string text;
        for (const std::string& p : recorded[0].pieces) text += p + " ";
        std::replace(text.begin(), text.end(), '|', ' ');
        EXPECT_NE(text.find("Error fatigue checking element"), std::string::npos) << text;
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
    }
    // The same amplitudes at a sound scale pass the check.
    EXPECT_EQ(check(e, engine_test::sdof_transfer_functions(e, 2.5e6f, 0.9f, 0.0f), bilinear(),
                    engine::PointCheckSettings{}).status,
              0);
}

// A sea state whose damage is no number is the worst, wherever it comes: it is
// never passed over for a smaller number.
TEST(PointCheck, ADamageThatIsNoNumberIsTheWorstSeaState) {
    SyntheticEnvironment e(spec({1, 0, 0, 0, 0, 0, 0, 0}, 0));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::vector<float> damage;
        std::int32_t worst;
    };
    for (const Case& c : {Case{{0.1f, nan, 0.3f, 0.2f}, 2}, Case{{nan, 0.4f, 0.3f, 0.2f}, 1},
                          Case{{0.1f, 0.4f, 0.3f, nan}, 4}, Case{{0.1f, 0.4f, 0.3f, 0.2f}, 2}}) {
        engine::PositionResults r;
        r.sea_damage = c.damage;
        r.sea_cycles.assign(c.damage.size(), 1.0f);
        engine::WorstSeaState worst;
        engine::update_worst_sea_state(e.env, r, 3, worst);
        EXPECT_EQ(worst.sea_state, c.worst);
        EXPECT_EQ(worst.position, 3);
    }
}

}  // namespace
