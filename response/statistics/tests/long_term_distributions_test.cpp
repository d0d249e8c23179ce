// Tests of the long-term kernel: the Weibull fit against samples of known
// distributions, the fitted exceedance, the band check, the combination over
// directions, the table interpolation and the levels of probabilities and return
// periods.
#include "response/statistics/long_term_distributions.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "services/tests/message_capture.hpp"

namespace {

class LongTermKernel : public services_test::MessageFixture {
protected:
    bool shown_line(const std::string& text) const {
        for (const auto& m : shown_)
            for (const auto& l : m.lines)
                if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

// Ten levels up to xmax and their exceedances under exp(-((x - x0) / A)^B).
struct Samples {
    std::vector<float> x;
    std::vector<double> q;
};
Samples weibull_samples(float A, float B, float x0, float xmax) {
    Samples s;
    for (int k = 1; k <= 10; ++k) {
        const float x = x0 + static_cast<float>(k) * (xmax - x0) / 10.0f;
        s.x.push_back(x);
        s.q.push_back(std::exp(-std::pow((static_cast<double>(x) - x0) / A, static_cast<double>(B))));
    }
    return s;
}

TEST_F(LongTermKernel, FitRecoversTheParametersOfExactSamples) {
    struct Case {
        float A, B, x0, xmax;
        std::int32_t kind;
    } cases[] = {
        {1.0f, 2.0f, 0.0f, 4.0f, 1},    // Rayleigh: the short-term shape of one sea state
        {3.5f, 0.9f, 0.0f, 60.0f, 1},   // a typical long-term slope below 1
        {0.02f, 1.3f, 0.0f, 0.2f, 1},   // small levels (motions per metre)
        {2.0f, 1.0f, 5.0f, 40.0f, 2},   // three parameters: slamming above a threshold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.A);
        const Samples s = weibull_samples(c.A, c.B, c.x0, c.xmax);
        std::vector<float> par(4, -9.0f);
        FITLTD(s.x, s.q, 10, c.x0, c.kind, par);
        const float B = c.kind == 1 ? par[1] : par[2];
        EXPECT_NEAR(par[0], c.A, 1e-4f * c.A);
        EXPECT_NEAR(B, c.B, 1e-4f * c.B);
        if (c.kind == 2) {
            EXPECT_EQ(par[1], c.x0);
        }
        EXPECT_TRUE(shown_.empty());
    }
}

TEST_F(LongTermKernel, ProbabilitiesOfOneOrMoreAreRefusedNotFitted) {
    // The first level has Q = 1 (a sea state that always exceeds it): without the
    // check ln(-ln Q) is infinite and the parameters come out NaN.
    Samples s = weibull_samples(1.0f, 2.0f, 0.0f, 4.0f);
    s.q[0] = 1.0;
    std::vector<float> par(4, -9.0f);
    FITLTD(s.x, s.q, 10, 0.0f, 1, par);
    EXPECT_TRUE(std::isfinite(par[0]) && std::isfinite(par[1]));
    EXPECT_NEAR(par[0], 1.0f, 1e-3f);
    EXPECT_NEAR(par[1], 2.0f, 1e-3f);
    EXPECT_TRUE(shown_line("QLONG(   1 )"));
}

TEST_F(LongTermKernel, UnknownFitKindZeroesTheParameters) {
    const Samples s = weibull_samples(1.0f, 2.0f, 0.0f, 4.0f);
    std::vector<float> par(4, -9.0f);
    FITLTD(s.x, s.q, 10, 0.0f, 3, par);
    EXPECT_EQ(par, std::vector<float>(4, 0.0f));
    EXPECT_TRUE(shown_line("ISWLTD =   3"));
}

TEST_F(LongTermKernel, FittedExceedanceAndItsRefusals) {
    struct Case {
        const char* what;
        float x;
        std::vector<float> par;
        std::int32_t kind;
        float expected;
        const char* message;  // nullptr: none
    } cases[] = {
        {"Weibull value", 2.0f, {2.0f, 1.5f, 0, 0}, 1, static_cast<float>(std::exp(-1.0)), nullptr},
        {"level 0", 0.0f, {2.0f, 1.5f, 0, 0}, 1, 1.0f, nullptr},
        {"negative level", -1.0f, {2.0f, 1.5f, 0, 0}, 1, 0.0f, "ILLEGAL ARGUMENT: X="},
        {"zero scale", 1.0f, {0.0f, 1.5f, 0, 0}, 1, 0.0f, "WEIBULL SCALE PARAMETER, DSTPAR(1)="},
        {"zero slope", 1.0f, {2.0f, 0.0f, 0, 0}, 1, 0.0f, "WEIBULL SLOPE PARAMETER:"},
        {"far tail", 100.0f, {1.0f, 2.0f, 0, 0}, 1, 0.0f, nullptr},
        {"at the location", 5.0f, {2.0f, 5.0f, 1.0f, 0}, 2, 1.0f, nullptr},
        {"above the location", 7.0f, {2.0f, 5.0f, 1.0f, 0}, 2, static_cast<float>(std::exp(-1.0)), nullptr},
        {"unknown kind", 1.0f, {2.0f, 1.0f, 0, 0}, 4, 0.0f, "ISWDST="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shown_.clear();
        EXPECT_FLOAT_EQ(CDFLTD(c.x, c.par, c.kind), c.expected);
        if (c.message) {
            EXPECT_TRUE(shown_line(c.message));
        } else {
            EXPECT_TRUE(shown_.empty());
        }
    }
}

TEST_F(LongTermKernel, BandCheckMovesTheLevelScaleOnlyOutsideTheBand) {
    const Samples s = weibull_samples(1.0f, 2.0f, 0.0f, 4.0f);  // Q(4) = exp(-16) ~ 1.1e-7
    float scale = 1.0f;
    bool redo = true;
    std::int32_t status = -9;
    CHCKPR(s.x, s.q, 10, 0.0f, 1, 1e-8f, 1e-6f, scale, redo, status);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(redo);
    EXPECT_EQ(scale, 1.0f);
    // A band beyond the last level: its middle lies past the last pair, so the levels
    // grow to 1.5 times the last one.
    CHCKPR(s.x, s.q, 10, 0.0f, 1, 1e-10f, 1e-9f, scale, redo, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(redo);
    EXPECT_FLOAT_EQ(scale, 1.5f);
    // A band inside the levels: the log-log interpolation of a Rayleigh is exact.
    scale = 1.0f;
    CHCKPR(s.x, s.q, 10, 0.0f, 1, 1e-3f, 3e-3f, scale, redo, status);
    EXPECT_TRUE(redo);
    EXPECT_NEAR(scale, std::sqrt(-std::log(2e-3)) / 4.0, 1e-4);
}

TEST_F(LongTermKernel, BandCheckRefusals) {
    const std::vector<float> x{1, 2, 3};
    const std::vector<double> none{1.0, 0.0, 1.5};
    float scale = 3.0f;
    bool redo = true;
    std::int32_t status = 0;
    CHCKPR(x, none, 3, 0.0f, 1, 1e-8f, 1e-6f, scale, redo, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(scale, 1.0f);
    EXPECT_FALSE(redo);
    EXPECT_TRUE(shown_line("NO LEGAL PAIRS"));
    CHCKPR(x, none, 3, 0.0f, 7, 1e-8f, 1e-6f, scale, redo, status);
    EXPECT_EQ(status, -2);
    EXPECT_TRUE(shown_line("ISWLTD ="));
}

TEST_F(LongTermKernel, DirectionsOfOneDistributionCombineToItWithTheRateWeightedPeriod) {
    // Two directions of the same Rayleigh distribution but different probabilities and
    // mean periods: the combination is that distribution, its period 1 / sum(P / T).
    const std::vector<float> rows{1.7f, 2.0f, 0.0f, 0.0f, 1.7f, 2.0f, 0.0f, 0.0f};
    const std::vector<float> T{8.0f, 5.0f}, P{0.25f, 0.75f};
    std::vector<float> all(4, -9.0f);
    float Tall = -1.0f;
    RSLTAL(rows, T, P, 2, 6.0f, 10, 1, 1, all, Tall);
    EXPECT_NEAR(Tall, 1.0 / (0.25 / 8.0 + 0.75 / 5.0), 1e-5);
    EXPECT_NEAR(all[0], 1.7f, 1e-4f);
    EXPECT_NEAR(all[1], 2.0f, 1e-4f);
}

TEST_F(LongTermKernel, CombinationWeighsDirectionsByProbabilityOverPeriod) {
    // Rayleigh directions of scales 1 and 2: the combined fit must follow the mixture
    // sum(P/T exp(-(x/a)^2)) / sum(P/T) at mid-range (a fit, so within a few percent
    // in the exponent).
    const std::vector<float> rows{1.0f, 2.0f, 0.0f, 0.0f, 2.0f, 2.0f, 0.0f, 0.0f};
    const std::vector<float> T{6.0f, 9.0f}, P{0.6f, 0.4f};
    std::vector<float> all(4);
    float Tall = 0.0f;
    RSLTAL(rows, T, P, 2, 8.0f, 10, 1, 1, all, Tall);
    const double w1 = 0.6 / 6.0, w2 = 0.4 / 9.0;
    for (float x : {3.2f, 4.8f}) {
        const double mix = (w1 * std::exp(-x * x) + w2 * std::exp(-x * x / 4.0)) / (w1 + w2);
        EXPECT_NEAR(std::log(CDFLTD(x, all, 1)), std::log(mix), 0.05 * -std::log(mix)) << x;
    }
    // Directions whose periods are zero count for nothing: no combination.
    std::vector<float> untouched(4, -9.0f);
    RSLTAL(rows, std::vector<float>{0.0f, 0.0f}, P, 2, 8.0f, 10, 1, 1, untouched, Tall);
    EXPECT_EQ(Tall, 0.0f);
    EXPECT_EQ(untouched, std::vector<float>(4, -9.0f));
}

TEST_F(LongTermKernel, TableInterpolationCases) {
    const std::vector<float> x{1, 2, 4, 8}, y{10, 20, 40, 0};
    struct Case {
        float target, expected;
    } cases[] = {
        {2.0f, 20.0f},   // on an entry
        {3.0f, 30.0f},   // midway: the mean
        {6.0f, 20.0f},   // between the last two
        {10.0f, -20.0f}, // beyond the last: their line continued
        {0.0f, 0.0f},    // below the first
        {1.0000005f, 10.0f},  // within 1e-6 of an entry
    };
    std::vector<float> targets, out(6, -1.0f);
    for (const Case& c : cases) targets.push_back(c.target);
    std::int32_t status = -9;
    RSTINT(x, y, 4, targets, out, 6, status);
    EXPECT_EQ(status, 0);
    for (std::size_t i = 0; i < targets.size(); ++i) EXPECT_NEAR(out[i], cases[i].expected, 1e-4f) << targets[i];
    // One entry is no table.
    RSTINT(std::vector<float>{1}, std::vector<float>{2}, 1, targets, out, 1, status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(shown_line("RSTINT"));
}

TEST_F(LongTermKernel, TableCombinationOfDirectionsReadsLevelsAndReturnPeriods) {
    // Two directions whose -log10 exceedances rise linearly with the level (slopes 2
    // and 1 a unit) on ten levels 1..10; the combination at the levels X(i) = i is
    // sum(P/T 10^-y) / sum(P/T), and its levels at exceedances 10^-n are read back by
    // interpolation in the combined curve.
    const std::int32_t N = 10;
    std::vector<float> levels(static_cast<std::size_t>(3 * N), 0.0f), exps(static_cast<std::size_t>(2 * N));
    for (int i = 0; i < N; ++i) {
        levels[i] = levels[N + i] = static_cast<float>(i + 1);
        exps[i] = 2.0f * static_cast<float>(i + 1);
        exps[N + i] = static_cast<float>(i + 1);
    }
    const std::vector<float> T{4.0f, 8.0f}, P{0.5f, 0.5f};
    const std::vector<std::int32_t> n{2, 4, 6};
    const std::vector<float> targets2{3.0f, 5.0f, 7.0f};
    float Tall = 0.0f;
    std::int32_t status = -9;
    RSLTCB(levels, exps, T, P, 2, 10.0f, N, n, targets2, 3, Tall, status);
    ASSERT_EQ(status, 0);
    EXPECT_NEAR(Tall, 1.0 / (0.5 / 4 + 0.5 / 8), 1e-5);
    // The expected combination, computed here.
    std::vector<double> Y(N);
    const double w1 = 0.5 / 4, w2 = 0.5 / 8;
    for (int i = 0; i < N; ++i)
        Y[i] = -std::log10((w1 * std::pow(10.0, -2.0 * (i + 1)) + w2 * std::pow(10.0, -(i + 1.0))) / (w1 + w2));
    const auto level_at = [&](double y) {
        int j = 1;
        while (j < N - 1 && Y[j] < y) ++j;
        return j + (y - Y[j - 1]) / (Y[j] - Y[j - 1]);  // X(j) = j + 1 at index j
    };
    const float* row = &levels[2 * N];
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(row[c], level_at(n[c]), 1e-3) << c;
        EXPECT_NEAR(row[5 + c], level_at(targets2[c]), 1e-3) << c;
    }
}

TEST_F(LongTermKernel, LevelsOfProbabilitiesAndReturnPeriods) {
    // A = 1, B = 1 at Q = 1e-8: -ln Q = 18.4207.
    const std::vector<float> rows{1.0f, 1.0f, 0.0f, 0.0f};
    const std::vector<std::int32_t> kinds{1};
    std::vector<float> levels(20, -1.0f);
    const std::vector<float> lnq{static_cast<float>(std::log(1e-8))};
    GETRSP(rows, std::vector<float>{8.0f}, 1, lnq, 1, 1, kinds, 1.0f, levels);
    EXPECT_NEAR(levels[0], 18.4207f, 1e-3f);
    // A return period of one year at T = 8 s: Q = 8 / 3.1536e7, -log10 Q = 6.5957.
    GETRSP(rows, std::vector<float>{8.0f}, 1, std::vector<float>{1.0f}, 1, 2, kinds, 1.0f, levels);
    EXPECT_NEAR(levels[0] / std::log(10.0f), 6.5957f, 1e-4f);
    // Rayleigh of scale a at level 10^-k: a sqrt(k ln 10), times the level scale; a
    // three-parameter row adds its location before the scale.
    const std::vector<float> two{2.0f, 3.0f, 2.0f, 0.0f, 2.0f, 2.0f, 0.0f, 0.0f};
    const std::vector<std::int32_t> kinds2{2, 1};
    const std::vector<float> lnqs{static_cast<float>(std::log(1e-4)), static_cast<float>(std::log(1e-8))};
    GETRSP(two, std::vector<float>{5.0f, 5.0f}, 2, lnqs, 2, 1, kinds2, 0.5f, levels);
    EXPECT_NEAR(levels[0], 0.5 * (2.0 * std::sqrt(4 * std::log(10.0)) + 3.0), 1e-4);
    EXPECT_NEAR(levels[11], 0.5 * 2.0 * std::sqrt(8 * std::log(10.0)), 1e-4);
    EXPECT_TRUE(shown_.empty());
}

TEST_F(LongTermKernel, LevelsAreZeroForABadSlopeOrAProbabilityOfOne) {
    std::vector<float> levels(10, -1.0f);
    const std::vector<std::int32_t> kinds{1};
    GETRSP(std::vector<float>{1.0f, 0.0f, 0.0f, 0.0f}, std::vector<float>{8.0f}, 1,
           std::vector<float>{-3.0f, -9.0f}, 2, 1, kinds, 1.0f, levels);
    EXPECT_EQ(levels[0], 0.0f);
    EXPECT_EQ(levels[1], 0.0f);
    GETRSP(std::vector<float>{1.0f, 2.0f, 0.0f, 0.0f}, std::vector<float>{8.0f}, 1, std::vector<float>{0.0f}, 1, 1,
           kinds, 1.0f, levels);
    EXPECT_EQ(levels[0], 0.0f);
    // Refused input kinds leave the levels and say so.
    levels.assign(10, -1.0f);
    GETRSP(std::vector<float>{1.0f, 2.0f, 0.0f, 0.0f}, std::vector<float>{8.0f}, 1, std::vector<float>{-1.0f}, 1, 3,
           kinds, 1.0f, levels);
    EXPECT_EQ(levels[0], -1.0f);
    EXPECT_TRUE(shown_line("ISWXR="));
    GETRSP(std::vector<float>{1.0f, 2.0f, 0.0f, 0.0f}, std::vector<float>{8.0f}, 1, std::vector<float>{-1.0f}, 1, 1,
           std::vector<std::int32_t>{5}, 1.0f, levels);
    EXPECT_TRUE(shown_line("ISWLTD="));
}

}  // namespace
