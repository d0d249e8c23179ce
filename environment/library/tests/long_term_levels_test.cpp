// environment/library/tests/long_term_levels_test.cpp
//
// Tz levels and the conditional probabilities of a Tz-Tv relation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "environment/library/long_term_levels.hpp"

namespace {

TEST(TzLevels, SingleVisualPeriodWithoutScatter) {
    std::vector<float> tv = {8.0f}, lev(5), hlim(5);
    float step = -1;
    QVLTSH(5, 1, 0, 3, 1.0f, 0.0f, 2.0f, 4.0f, 1.2f, 0.8f, tv, step, lev, hlim);
    const float expect = 1.2f * std::pow(8.0f, 0.8f) * 2.0f;
    EXPECT_NEAR(lev[0], expect, 1e-4);
    EXPECT_NEAR(lev[4], expect, 1e-4);
    EXPECT_NEAR(step, 0.0f, 1e-7);
    EXPECT_NEAR(hlim[2], 2.0f * lev[2] * lev[2] / 6.2831855f, 1e-4);
}

TEST(TzLevels, LogNormalSpansPlusMinusNsdDeviations) {
    std::vector<float> tv = {4.0f, 6.0f, 10.0f}, lev(12), hlim(12);
    float step = 0;
    const float v = 0.2f;
    QVLTSH(12, 3, 1, 2, 1.0f, v, 1.0f, 1.0f, 1.0f, 1.0f, tv, step, lev, hlim);
    const double sigma = std::sqrt(std::log(1.0 + v * v));
    EXPECT_NEAR(lev[11] / lev[0], (10.0 / 4.0) * std::exp(2 * 2 * sigma), 1e-4);
    for (int i = 1; i < 12; ++i) EXPECT_NEAR(lev[i] / lev[i - 1], std::exp(step), 1e-5);
}

TEST(TzLevels, WideNormalScatterKeepsLevelsPositive) {
    std::vector<float> tv = {5.0f, 9.0f}, lev(10), hlim(10);
    float step = 0;
    QVLTSH(10, 2, 0, 4, 1.0f, 0.3f, 1.0f, 1.0f, 1.0f, 1.0f, tv, step, lev, hlim);
    EXPECT_GT(lev[0], 0.0f);
    EXPECT_TRUE(std::isfinite(step));
    EXPECT_NEAR(lev[9], 9.0f * (1 + 4 * 0.3f), 1e-3);
}

// A normal widening of NSD V >= 1 would put the lowest level at 0 or below (the log
// step then divides by zero): it takes the log-normal lower factor instead, while the
// upper factor stays 1 + NSD V. Below 1 the normal factor 1 - NSD V is kept.
TEST(TzLevels, NormalWideningOfOneOrMoreTakesTheLogNormalLowerFactor) {
    struct Case {
        std::int32_t nsd;
        float v;
        bool log_normal_lower;
    };
    for (const Case c : {Case{3, 0.2f, false}, Case{4, 0.25f, true}, Case{4, 0.3f, true}, Case{1, 1.5f, true}}) {
        SCOPED_TRACE(c.nsd * c.v);
        std::vector<float> tv = {5.0f, 9.0f}, lev(6), hlim(6);
        float step = 0;
        QVLTSH(6, 2, 0, c.nsd, 1.0f, c.v, 1.0f, 1.0f, 1.0f, 1.0f, tv, step, lev, hlim);
        const double lower = c.log_normal_lower ? std::exp(-c.nsd * std::sqrt(std::log(1.0 + double(c.v) * c.v)))
                                                : 1.0 - c.nsd * double(c.v);
        EXPECT_NEAR(lev[0], 5.0 * lower, 1e-5 * 5.0);
        EXPECT_NEAR(lev[5], 9.0 * (1.0 + c.nsd * double(c.v)), 1e-4 * lev[5]);
        EXPECT_NEAR(step, std::log(lev[5] / lev[0]) / 5.0, 1e-6);
        EXPECT_TRUE(std::isfinite(step) && step > 0.0f);
    }
}

// Without scatter (Cond = 0, where the densities would divide by zero) each visual
// period's probability goes whole to the Tz level nearest to its relation's value, on
// the log scale: within the levels, and below the first and above the last; in both
// modes.
TEST(LevelProbabilities, WithoutScatterEachPeriodGoesToItsNearestLevel) {
    const std::vector<float> lev = {4.0f, 5.0f, 6.25f};
    const float step = std::log(1.25f);
    struct Case {
        float tv;
        std::int32_t level;  // from 0
    };
    // Relation Tz = Tv: 4.4 (nearer 4 than 5 in log), 4.6 (nearer 5), 2 (below all),
    // 30 (above all), 6.25 (on the last level).
    const Case cases[] = {{4.4f, 0}, {4.6f, 1}, {2.0f, 0}, {30.0f, 2}, {6.25f, 2}};
    std::vector<float> tv;
    for (const Case& c : cases) tv.push_back(c.tv);
    for (const std::int32_t mode : {0, 1}) {
        std::vector<float> p(25 * 3, -1.0f);
        QVDINT(lev, step, 3, tv, static_cast<std::int32_t>(tv.size()), 1.0f, 1.0f, 0.0f, 1.0f, mode, 1.0f, 0.0f, p);
        for (std::size_t j = 0; j < tv.size(); ++j) {
            SCOPED_TRACE(std::to_string(mode) + " " + std::to_string(tv[j]));
            for (std::int32_t i = 0; i < 3; ++i)
                EXPECT_EQ(p[j + 25 * std::size_t(i)], i == cases[j].level ? 1.0f : 0.0f) << i;
        }
    }
}

TEST(LevelProbabilities, PeakAtTheRelationAndZeroScatter) {
    std::vector<float> lev = {4.0f, 5.0f, 6.25f}, tv = {5.0f, 6.25f};
    const float step = std::log(1.25f);
    std::vector<float> p(25 * 3, -1.0f);
    QVDINT(lev, step, 3, tv, 2, 1.0f, 1.0f, 0.1f, 1.0f, 0, 1.0f, 0.0f, p);
    const float c = (std::exp(step / 2) - std::exp(-step / 2)) / 2.5066283f;
    EXPECT_NEAR(p[0 + 25 * 1], c / 0.1f, 1e-5);  // r = 1 for period 1, level 2
    EXPECT_GT(p[0 + 25 * 1], p[0 + 25 * 0]);
    QVDINT(lev, step, 3, tv, 2, 1.0f, 1.0f, 0.1f, 1.0f, 1, 1.0f, 0.0f, p);
    EXPECT_NEAR(p[1 + 25 * 2], c / std::sqrt(std::log(1.01f)), 1e-4);
    QVDINT(lev, step, 3, tv, 2, 1.0f, 1.0f, 0.0f, 1.0f, 0, 1.0f, 0.0f, p);
    EXPECT_EQ(p[0 + 25 * 1], 1.0f);
    EXPECT_EQ(p[0 + 25 * 0] + p[0 + 25 * 2], 0.0f);
    EXPECT_EQ(p[1 + 25 * 2], 1.0f);
}

TEST(LevelProbabilities, CleanUpSparesTheFirstPeriod) {
    std::vector<float> lev = {4.0f, 5.0f, 6.25f}, tv = {5.0f, 5.0f};
    std::vector<float> p(25 * 3);
    const float step = std::log(1.25f);
    QVDINT(lev, step, 3, tv, 2, 1.0f, 1.0f, 0.1f, 1.0f, 0, 1.0f, 0.0f, p);
    const float pz = p[0 + 25 * 0];
    QVDINT(lev, step, 3, tv, 2, 1.0f, 1.0f, 0.1f, 1.0f, 0, 1.0f, pz, p);
    EXPECT_EQ(p[0 + 25 * 0], pz);
    EXPECT_EQ(p[1 + 25 * 0], 0.0f);
}

}  // namespace
