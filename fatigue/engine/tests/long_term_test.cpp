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

}  // namespace
