// The long-term response of a point with known moments. With one sea state the
// long-term distribution is the sea state's Rayleigh distribution itself,
// exp(-x^2 / 2 m0) per cycle: a Weibull of shape 2 and scale sqrt(2 m0), so every
// level value has a closed form to compare with.
#include "fatigue/engine/long_term.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kYear = 3.1536e7, kPi = 3.14159265358979;

struct Point {
    std::vector<float> prob{1.0f}, dprob{1.0f}, m0{4.0f}, m2{1.0f};
    std::vector<std::int32_t> dir{1}, active{1};
    std::vector<std::int32_t> exponents{2, 4, 6};
    std::vector<float> periods{1.0f, 20.0f};
    engine::LongTermInputs in() const {
        engine::LongTermInputs i;
        i.sea_probability = prob;
        i.cell_dir = dir;
        i.dir_probability = dprob;
        i.active_index = active;
        i.m0 = m0;
        i.m2 = m2;
        i.worst_sea_state = 1;
        i.ndirp = 1;
        i.dir = 2;
        i.exponents = exponents;
        i.periods = periods;
        return i;
    }
};

TEST(LongTerm, OneSeaStateGivesItsRayleighLevelsInEveryMode) {
    Point pt;
    const double m0 = 4.0, m2 = 1.0, nu = std::sqrt(m2 / m0) / (2 * kPi), n = 20.0 * kYear * nu;
    struct Case {
        bool period_mode, weibull;
        double tolerance;
    };
    for (const Case& c : {Case{false, true, 2e-3}, Case{false, false, 2e-2}, Case{true, true, 2e-3}, Case{true, false, 2e-2}}) {
        SCOPED_TRACE(std::to_string(c.period_mode) + " " + std::to_string(c.weibull));
        engine::LongTermInputs in = pt.in();
        in.period_mode = c.period_mode;
        in.weibull_fit = c.weibull;
        in.static_no = true;
        engine::LongTermOutputs out;
        ASSERT_EQ(engine::TVLongTermResponse(in, out), 0);
        EXPECT_NEAR(out.PMAX, std::sqrt(2 * m0 * std::log(n)), 1e-4 * out.PMAX);
        EXPECT_EQ(out.PMIN, -out.PMAX);
        const std::size_t count = c.period_mode ? pt.periods.size() : pt.exponents.size();
        for (std::size_t i = 0; i < count; ++i) {
            const double p = c.period_mode ? (1.0 / nu) / (pt.periods[i] * kYear) : std::pow(10.0, -pt.exponents[i]);
            const double amp = std::sqrt(-2.0 * m0 * std::log(p));
            EXPECT_NEAR(out.AMP[i], amp, c.tolerance * amp) << i;
            EXPECT_NEAR(out.NEX[i], n * p, 1e-3 * n * p) << i;
            EXPECT_EQ(out.SMAX[i], out.AMP[i]);
            EXPECT_EQ(out.SMIN[i], -out.AMP[i]);
            EXPECT_FLOAT_EQ(out.PEAK[i], 1.0f);
            // Opposite signs of the probability level in the two modes.
            if (c.period_mode) {
                EXPECT_NEAR(out.PEXP[i], -std::log10(p), 1e-4);
                EXPECT_FLOAT_EQ(out.RP[i], pt.periods[i]);
            } else {
                EXPECT_FLOAT_EQ(out.PEXP[i], -static_cast<float>(pt.exponents[i]));
                EXPECT_NEAR(out.RP[i], (1.0 / nu) / (p * kYear), 1e-4 * out.RP[i]);
            }
        }
        if (c.weibull) {
            EXPECT_NEAR(out.WSH[0], 2.0, 2e-3);
            EXPECT_NEAR(out.WSC[0], std::sqrt(2 * m0), 2e-3 * std::sqrt(2 * m0));
        }
    }
}

TEST(LongTerm, WithoutAWorstSeaStateOrCyclesTheListsStayZero) {
    struct Case {
        const char* name;
        float prob, m0, m2, life;
    };
    for (const Case& c : {Case{"no probability", 0.0f, 4.0f, 1.0f, 20.0f}, Case{"no moment", 1.0f, 0.0f, 1.0f, 20.0f},
                          Case{"at most one cycle", 1.0f, 4.0f, 1e-30f, 1e-9f}}) {
        SCOPED_TRACE(c.name);
        Point pt;
        pt.prob = {c.prob};
        pt.m0 = {c.m0};
        pt.m2 = {c.m2};
        engine::LongTermInputs in = pt.in();
        in.life = c.life;
        in.static_stress = 100.0f;
        engine::LongTermOutputs out;
        out.PMAX = 7.0f;
        ASSERT_EQ(engine::TVLongTermResponse(in, out), 0);
        EXPECT_EQ(out.PMAX, 7.0f);   // the scalars keep the caller's values
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(out.AMP[i], 0.0f);
            EXPECT_EQ(out.SMAX[i], 100.0f);
            EXPECT_EQ(out.SMIN[i], 100.0f);
            EXPECT_EQ(out.PEAK[i], 1.0f);
        }
    }
}

TEST(LongTerm, EquivalentStressKeepsItsMinimumAtTheMaximum) {
    Point pt;
    engine::LongTermInputs in = pt.in();
    in.static_stress = 100.0f;
    in.seq = true;
    engine::LongTermOutputs out;
    ASSERT_EQ(engine::TVLongTermResponse(in, out), 0);
    ASSERT_GT(out.AMP[0], 0.0f);
    EXPECT_FLOAT_EQ(out.SMAX[0], 100.0f + out.AMP[0]);
    EXPECT_FLOAT_EQ(out.SMIN[0], out.SMAX[0]);
    EXPECT_FLOAT_EQ(out.PEAK[0], 100.0f / out.AMP[0] + 1.0f);
}

// The long-term values of stresses of the size a structure has (the moments times
// 2.25e14: amplitudes 1.5e7 times larger) are those of the small ones times 1.5e7,
// and the rest is the same, in both fits and both modes, over three sea states of
// two directions. A fit through the levels as they are keeps little but rounding
// in its single-precision sums there.
TEST(LongTerm, TheLevelsDoNotDependOnTheSizeOfTheStresses) {
    Point small;
    small.prob = {0.5f, 0.3f, 0.2f};
    small.m0 = {4.0f, 1.0f, 9.0f};
    small.m2 = {1.0f, 0.8f, 1.5f};
    small.dir = {1, 1, 2};
    small.dprob = {0.6f, 0.4f};
    small.active = {1, 2};
    small.exponents = {2, 4, 6, 8};
    Point large = small;
    for (float& m : large.m0) m *= 2.25e14f;
    for (float& m : large.m2) m *= 2.25e14f;
    constexpr double kFactor = 1.5e7;
    for (const bool period_mode : {false, true})
        for (const bool weibull : {true, false})
            for (const std::int32_t column : {1, 2, 3}) {
                SCOPED_TRACE(std::to_string(period_mode) + " " + std::to_string(weibull) + " column " +
                             std::to_string(column));
                engine::LongTermInputs a = small.in(), b = large.in();
                for (engine::LongTermInputs* in : {&a, &b}) {
                    in->worst_sea_state = 3;
                    in->ndirp = 2;
                    in->dir = column;
                    in->period_mode = period_mode;
                    in->weibull_fit = weibull;
                    in->static_no = true;
                }
                engine::LongTermOutputs x, y;
                ASSERT_EQ(engine::TVLongTermResponse(a, x), 0);
                ASSERT_EQ(engine::TVLongTermResponse(b, y), 0);
                ASSERT_GT(x.PMAX, 0.0f);
                const auto scaled = [&](double s, double l) { EXPECT_NEAR(l, kFactor * s, 2e-5 * std::fabs(kFactor * s)); };
                const auto same = [&](double s, double l) { EXPECT_NEAR(l, s, 2e-5 * std::fabs(s) + 1e-30); };
                scaled(x.PMAX, y.PMAX);
                scaled(x.SCALE1, y.SCALE1);
                same(x.SHAPE1, y.SHAPE1);
                same(x.NEXMAX, y.NEXMAX);
                const std::size_t n = period_mode ? small.periods.size() : small.exponents.size();
                for (std::size_t i = 0; i < n; ++i) {
                    SCOPED_TRACE(i);
                    ASSERT_GT(x.AMP[i], 0.0f);
                    scaled(x.AMP[i], y.AMP[i]);
                    scaled(x.SMAX[i], y.SMAX[i]);
                    scaled(x.WSC[i], y.WSC[i]);
                    same(x.WSH[i], y.WSH[i]);
                    same(x.NEX[i], y.NEX[i]);
                    same(x.RP[i], y.RP[i]);
                }
            }
}

}  // namespace

// The long-term values of a block of points at the level of the VTF output
// definition, on a database that holds the "FATIGUE LIFE" setting.
#include "fatigue/engine/tests/engine_fixture.hpp"
#include "fatigue/model/run_state.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

class LongTermBlock : public engine_test::EngineDatabase {
protected:
    void SetUp() override {
        EngineDatabase::SetUp();
        HXCHRC("FATIGUE LIFE", 20.0f);
        engine::reset_long_term_point_values();
        fatigue::RunStateCommon& s = fatigue::run_state();
        s.vtf.longTermDirectionSelector = 1;
        s.vtf.longTermByExponent = 1;
        s.long_term.VtfProbabilityExponent = 4.0f;
        s.long_term.VtfReturnPeriod = 0.01f;
    }
    void TearDown() override {
        engine::reset_long_term_point_values();
        EngineDatabase::TearDown();
    }
    // Three points of one sea state: moments 4 and 9, and one without a moment.
    std::vector<float> prob{1.0f}, dprob{1.0f}, m0{4.0f, 9.0f, 0.0f}, m2{1.0f, 1.0f, 1.0f}, st{100.0f, 0.0f, 50.0f};
    std::vector<std::int32_t> dir{1}, active{1}, extreme{1, 1, 1, 1, 1, 1};
    engine::LongTermBlockInputs in() const {
        engine::LongTermBlockInputs i;
        i.sea_probability = prob;
        i.cell_dir = dir;
        i.dir_probability = dprob;
        i.active_index = active;
        i.m0 = m0;
        i.m2 = m2;
        i.extreme = extreme;
        i.static_stress = st;
        i.ndirp = 1;
        return i;
    }
    std::vector<float> select(bool weibull, std::int32_t code, std::int32_t call, std::int32_t block = 7) {
        fatigue::run_state().vtf.parameterCode = code;
        std::vector<float> out(3, -1.0f);
        std::int32_t status = -1;
        if (weibull) engine::TVLTSP(in(), 3, call, block, out, status);
        else engine::TVLTSR(in(), 3, call, block, out, status);
        EXPECT_EQ(status, 0);
        return out;
    }
};

TEST_F(LongTermBlock, EachPointGivesItsRayleighValuesAtTheLevel) {
    struct Case {
        bool weibull, period_mode;
        double tolerance;
    };
    for (const Case& c : {Case{true, false, 2e-3}, Case{false, false, 2e-2}, Case{true, true, 2e-3}, Case{false, true, 2e-2}}) {
        SCOPED_TRACE(std::to_string(c.weibull) + " " + std::to_string(c.period_mode));
        fatigue::run_state().vtf.longTermByExponent = c.period_mode ? 0 : 1;
        const std::vector<float> amp = select(c.weibull, 20, 1);
        const std::vector<float> period = select(c.weibull, 22, 2), level = select(c.weibull, 23, 2);
        const std::vector<float> nex = select(c.weibull, 24, 2), peak = select(c.weibull, 21, 2);
        const std::vector<float> smax = select(c.weibull, 18, 2), smin = select(c.weibull, 19, 2);
        const std::vector<float> stat = select(c.weibull, 25, 2), shape = select(c.weibull, 5, 2);
        for (std::size_t p = 0; p < 2; ++p) {
            SCOPED_TRACE(p);
            const double nu = std::sqrt(m2[p] / m0[p]) / (2 * kPi), N = 20.0 * kYear * nu;
            const double pr = c.period_mode ? (1.0 / nu) / (0.01 * kYear) : 1e-4;
            const double a = std::sqrt(-2.0 * m0[p] * std::log(pr));
            EXPECT_NEAR(amp[p], a, c.tolerance * a);
            EXPECT_NEAR(period[p], c.period_mode ? 0.01 : (1.0 / nu) / (pr * kYear), 1e-4 * period[p]);
            // The probability level is the absolute value of log10 p in both modes.
            EXPECT_NEAR(level[p], -std::log10(pr), 1e-4);
            EXPECT_NEAR(nex[p], N * pr, 2e-3 * N * pr);
            EXPECT_FLOAT_EQ(smax[p], st[p] + amp[p]);
            EXPECT_FLOAT_EQ(smin[p], st[p] - amp[p]);
            EXPECT_FLOAT_EQ(peak[p], st[p] / amp[p] + 1.0f);
            EXPECT_EQ(stat[p], st[p]);
            if (c.weibull) {
                EXPECT_NEAR(shape[p], 2.0, 2e-3);
            }
        }
        // The point without a moment keeps zero values beside its static stress.
        EXPECT_EQ(amp[2], 0.0f);
        EXPECT_EQ(period[2], 0.0f);
        EXPECT_EQ(smax[2], 50.0f);
        EXPECT_EQ(smin[2], 50.0f);
        EXPECT_EQ(peak[2], 1.0f);
        // The point of the largest amplitude for every point; the largest maximum
        // stress is the first point's (100 + its amplitude).
        EXPECT_EQ(select(c.weibull, 26, 2), std::vector<float>(3, 2.0f));
        EXPECT_EQ(engine::long_term_largest_maximum_point(), 1);
        // A code without a table gives 0.
        EXPECT_EQ(select(c.weibull, 7, 2), std::vector<float>(3, 0.0f));
    }
}

TEST_F(LongTermBlock, LaterCallsSelectFromTheTablesOfTheComputingCall) {
    const std::vector<float> first = select(true, 22, 1);
    HXCHRC("FATIGUE LIFE", 1.0f);
    fatigue::run_state().long_term.VtfProbabilityExponent = 6.0f;
    EXPECT_EQ(select(true, 22, 2), first);
    // Another block is kept apart; a new computing call of the first block recomputes.
    select(true, 22, 1, 8);
    EXPECT_EQ(select(true, 22, 2), first);
    EXPECT_NE(select(true, 22, 1), first);
}

TEST_F(LongTermBlock, NumericalReadingExtrapolatesBeyondTheComputedLevels) {
    // A probability of 1 lies above every level: read off below the lowest level,
    // from the lowest two.
    fatigue::run_state().long_term.VtfProbabilityExponent = 0.0f;
    const std::vector<float> amp = select(false, 20, 1);
    const double nu = std::sqrt(m2[0] / m0[0]) / (2 * kPi), N = 20.0 * kYear * nu;
    const double pmax = std::sqrt(2 * m0[0] * std::log(N));
    EXPECT_GT(amp[0], 0.0f);
    EXPECT_LT(amp[0], pmax / 10.0);
    // Far below every level (the highest lies at 1e-8 to 1e-10): extrapolated from
    // the highest two, so a lower probability gives a higher amplitude, as the
    // long-term response file shows it.
    fatigue::run_state().long_term.VtfProbabilityExponent = 15.0f;
    const std::vector<float> at15 = select(false, 20, 1);
    fatigue::run_state().long_term.VtfProbabilityExponent = 30.0f;
    const std::vector<float> at30 = select(false, 20, 1);
    EXPECT_GT(at30[0], at15[0]);
}

// The VTF values of a point and the long-term response file's are one reading:
// both modes, both fits, a level inside and one beyond the computed levels.
TEST_F(LongTermBlock, BlockValuesAreThoseOfTheLongTermResponseOfThePoint) {
    for (const bool weibull : {true, false})
        for (const float exponent : {4.0f, 30.0f}) {
            SCOPED_TRACE(std::to_string(weibull) + " " + std::to_string(exponent));
            fatigue::run_state().long_term.VtfProbabilityExponent = exponent;
            const std::vector<float> amp = select(weibull, 20, 1), nex = select(weibull, 24, 2);
            const std::vector<float> scale = select(weibull, 4, 2);
            engine::LongTermInputs li;
            li.sea_probability = prob;
            li.cell_dir = dir;
            li.dir_probability = dprob;
            li.active_index = active;
            li.m0 = std::span<const float>(m0).subspan(1, 1);
            li.m2 = std::span<const float>(m2).subspan(1, 1);
            li.worst_sea_state = 1;
            li.ndirp = 1;
            li.dir = 2;
            li.static_stress = st[1];
            const std::vector<std::int32_t> e{static_cast<std::int32_t>(exponent)};
            li.exponents = e;
            li.weibull_fit = weibull;
            engine::LongTermOutputs out;
            ASSERT_EQ(engine::TVLongTermResponse(li, out), 0);
            EXPECT_EQ(amp[1], out.AMP[0]);
            EXPECT_EQ(nex[1], out.NEX[0]);
            EXPECT_EQ(scale[1], out.WSC[0]);
        }
}

TEST_F(LongTermBlock, AtMostOneCycleOrAnImpossibleLevelGivesNoAmplitude) {
    struct Case {
        const char* name;
        float life, period;
        bool period_mode;
    };
    for (const Case& c : {Case{"at most one cycle", 1e-9f, 20.0f, false},
                          // A return period shorter than the mean period: p above 1.
                          Case{"level above one", 20.0f, 1e-9f, true}}) {
        for (bool weibull : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (weibull ? " fit" : " numerical"));
            HXCHRC("FATIGUE LIFE", c.life);
            fatigue::run_state().vtf.longTermByExponent = c.period_mode ? 0 : 1;
            fatigue::run_state().long_term.VtfReturnPeriod = c.period;
            const std::vector<float> amp = select(weibull, 20, 1);
            EXPECT_EQ(amp[0], 0.0f);
            EXPECT_EQ(amp[1], 0.0f);
            EXPECT_EQ(select(weibull, 18, 2)[0], 100.0f);
            EXPECT_EQ(select(weibull, 21, 2)[0], 1.0f);
        }
    }
}

}  // namespace
