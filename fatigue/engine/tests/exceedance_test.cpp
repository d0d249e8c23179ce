// Exceedance statistics and the long-term Weibull fit on exact Weibull data.
#include "fatigue/engine/exceedance.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "services/tests/message_capture.hpp"

namespace {

// Checks the exceedance and Weibull fit routines against closed-form values worked out in the
// tests, and against the results and messages expected for degenerate input. Many outputs start
// from values such as 7, 9 or -1 that the routine should not return, so an output left unwritten
// shows up as a failure. The message fixture collects what the routines report in shown_, which
// the fit tests inspect for count, order and text.
class Exceedance : public services_test::MessageFixture {};

// With m2 / m0 = 0.6 the period 2 pi sqrt(m0 / m2) is about 8.11, which gives about 7.78e5 cycles.
// The expected amplitude sqrt(2 m0 ln n) is then about 1.04e8. Tolerances are relative because the
// routine works with float arguments.
TEST_F(Exceedance, StressIsTheMostProbableLargestAmplitude) {
    const float m0 = 4e14f, m2 = 4e14f * 0.6f, prob = 0.01f, life = 20.0f;
    float out = -1, n = -1;
    TVExceedance("STRESS", m0, m2, prob, life, 0, {}, std::span<float>(&out, 1), n);
    const double tz = 2 * 3.1415927 * std::sqrt(double(m0) / m2);
    const double ncyc = 3.1536e7 * life / tz * prob;
    EXPECT_NEAR(n, ncyc, 1e-5 * ncyc);
    EXPECT_NEAR(out, std::sqrt(2.0 * m0 * std::log(ncyc)), 1e-5 * out);
}

// Each case zeroes one factor of the cycle count, where a plain formula would divide by zero or
// take the logarithm of zero. STRESS must then return zero cycles and zero stress, and PROBEX must
// overwrite all three places, not just the first.
TEST_F(Exceedance, DegenerateSeaStatesGiveNoCyclesAndNoStress) {
    struct Case {
        const char* what;
        float m0, m2, prob;
    };
    const Case cases[] = {{"m0 zero", 0.0f, 1.0f, 0.5f}, {"m2 zero", 1.0f, 0.0f, 0.5f}, {"probability zero", 1.0f, 1.0f, 0.0f}};
    for (const Case& c : cases) {
        float out[3] = {7, 7, 7}, n = -1;
        TVExceedance("STRESS", c.m0, c.m2, c.prob, 20.0f, 0, {}, out, n);
        EXPECT_EQ(n, 0.0f) << c.what;
        EXPECT_EQ(out[0], 0.0f) << c.what;
        const float lev[3] = {1, 2, 3};
        TVExceedance("PROBEX", c.m0, c.m2, c.prob, 20.0f, 3, lev, out, n);
        for (float v : out) EXPECT_EQ(v, 0.0f) << c.what;
    }
}

// With m0 = 1 the fraction of cycles above level x is exp(-x * x / 2), so levels 1 and 3 give
// 0.607 and 0.0111. The cycle count comes from the same call, so this test checks the ratios and
// not the count itself.
TEST_F(Exceedance, ProbexGivesRayleighExceedances) {
    const float lev[2] = {1.0f, 3.0f};
    float out[2], n;
    TVExceedance("PROBEX", 1.0f, 1.0f, 1.0f, 1.0f, 2, lev, out, n);
    EXPECT_NEAR(out[0], n * std::exp(-0.5), 1e-6 * n);
    EXPECT_NEAR(out[1], n * std::exp(-4.5), 1e-6 * n);
}

TEST_F(Exceedance, ExactWeibullDataGiveTheirParameters) {
    const double q = 3e7, h = 0.9;
    std::vector<float> lev(10);
    std::vector<double> qlong(10);
    const float pmax = 1.2e8f;
    for (int k = 0; k < 10; ++k) {
        // The levels run from 2.4e7 to 2.4e8, and their exceedance probabilities fall from about
        // 0.44 to 0.0015. The probabilities are rounded to float before they are stored as double,
        // so the data are exact only to single precision.
        lev[k] = 2.0f * (static_cast<float>(k + 1) * pmax / 10.0f);
        qlong[k] = static_cast<float>(std::exp(-std::pow(lev[k] / q, h)));
    }
    std::vector<float> par(4, 0.0f);
    FITLTD(lev, qlong, 10, 0.0f, 1, par);
    EXPECT_NEAR(par[0], q, 2e-3 * q);
    EXPECT_NEAR(par[1], h, 2e-3 * h);
    EXPECT_TRUE(shown_.empty());
    // The same sums re-formed in single precision here.
    float sw = 0, swx = 0, swxx = 0, swy = 0, swxy = 0;
    for (int i = 1; i <= 10; ++i) {
        // The weights grow with the square of the index, so the high levels dominate the fit. 385
        // is the sum of the squares of 1 to 10, which makes the weights add up to 1.
        const float w = static_cast<float>(i * i) * (1.0f / 385.0f);
        const float x = std::log(lev[i - 1]);
        // Taking the logarithm twice turns Q = exp(-(x / q)^h) into a straight line in ln x, with
        // slope h and intercept -h ln q. That is why the shape is compared with b and the scale
        // with exp(-a / b).
        const float y = static_cast<float>(std::log(-std::log(qlong[i - 1])));
        sw += w;
        swx += w * x;
        swxx += w * x * x;
        swy += w * y;
        swxy += w * x * y;
    }
    const float d = sw * swxx - swx * swx;
    const float b = (sw * swxy - swx * swy) / d, a = (swxx * swy - swx * swxy) / d;
    // A much closer check than the 2e-3 above: about eight single-precision roundings for the
    // shape. The scale gets a wider margin because the exponential magnifies errors in a / b.
    EXPECT_NEAR(par[1], b, 8 * std::fabs(b) * 1.2e-7f);
    EXPECT_NEAR(par[0], std::exp(-a / b), 1e-4f * std::exp(-a / b));
}

TEST_F(Exceedance, TooFewPairsGiveDummyParametersAndTheWarning) {
    // The third pair has a negative level and the fourth a zero probability; neither has a usable
    // logarithm. Two of the four pairs remain, which is too few, while the next test reaches the
    // line fit with three.
    const std::vector<float> lev{1.0f, 2.0f, -1.0f, 4.0f};
    const std::vector<double> q{0.5, 0.2, 0.1, 0.0};
    std::vector<float> par(4, 9.0f);
    FITLTD(lev, q, 4, 0.0f, 1, par);
    EXPECT_EQ(par[0], 1.0f);
    EXPECT_EQ(par[1], 1.0f);
    EXPECT_EQ(par[2], 0.0f);
    // The fit writes only the first three parameters, so the fourth keeps its starting value.
    EXPECT_EQ(par[3], 9.0f);
    ASSERT_EQ(shown_.size(), 3u);  // the level, the probability and the warning
    EXPECT_NE(shown_[2].lines[0].find("WARNING FROM S/R FITLTD: INSUFFICIENT DATA"), std::string::npos);
    EXPECT_NE(shown_[2].lines[1].find("NRSPXX =   2"), std::string::npos);
}

// With every abscissa equal to ln 1 = 0, the determinant sw * swxx - swx * swx is zero. Scale and
// shape must come back as 0, and the line fit's own message must come before that of FITLTD.
TEST_F(Exceedance, FailedLineFitGivesNoScaleInsteadOfNaN) {
    // Three pairs at the level 1 (abscissa 0): the normal equations are singular.
    const std::vector<float> lev{1.0f, 1.0f, 1.0f};
    const std::vector<double> q{0.5, 0.2, 0.1};
    std::vector<float> par(4, 9.0f);
    FITLTD(lev, q, 3, 0.0f, 1, par);
    EXPECT_EQ(par[0], 0.0f);
    EXPECT_EQ(par[1], 0.0f);
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_NE(shown_[0].lines[0].find("ERROR FROM S/R LSFIT: FAILURE DUE"), std::string::npos);
    EXPECT_NE(shown_[1].lines[0].find("ERROR IN S/R FITLTD: LEAST SQUARES FIT OF"), std::string::npos);
}

TEST_F(Exceedance, WeibullFitOfAPointUsesTheWorstSeaState) {
    // Two sea states of one direction; the fit reproduces the level sums.
    const std::vector<float> prob{0.6f, 0.4f}, dirp{1.0f}, m0{1e12f, 4e12f}, m2{0.5e12f, 1e12f};
    const std::vector<std::int32_t> dir{1, 1};
    engine::WeibullFitInputs in{prob, dir, dirp, m0, m2, 2};
    engine::MessageList messages;
    float scale = 0, shape = 0, sref = 0;
    std::int32_t flag = 7;
    TVWBFT(in, 20.0f, scale, shape, sref, flag, messages);
    EXPECT_EQ(flag, 0);
    // The extreme sea state is given as 2, counted from 1, so probability 0.4 and m2 / m0 = 0.25
    // apply. The factor 5019110 is 3.1536e7 / (2 pi), so this is the cycle count of the STRESS
    // test, here about 2.0e7. The reference stress is a range, twice the amplitude, and comes to
    // about 2.32e7.
    const double n = 5019110.0 * 20 * 0.4 * std::sqrt(0.25);
    EXPECT_NEAR(sref, 2 * std::sqrt(2 * 4e12 * std::log(n)), 1e-5 * sref);
    EXPECT_GT(scale, 0.0f);
    EXPECT_GT(shape, 0.5f);
    EXPECT_LT(shape, 3.0f);
    // Arrays longer than the sea states (their spare places without a direction)
    // give the same fit.
    const std::vector<float> prob3{0.6f, 0.4f, 0.0f}, m03{1e12f, 4e12f, 0.0f}, m23{0.5e12f, 1e12f, 0.0f};
    const std::vector<std::int32_t> dir3{1, 1, 0};
    engine::WeibullFitInputs spare{prob3, dir3, dirp, m03, m23, 2};
    float scale3 = 0, shape3 = 0, sref3 = 0;
    TVWBFT(spare, 20.0f, scale3, shape3, sref3, flag, messages);
    // Compared exactly and not within a tolerance: a spare place must add nothing at all to the
    // sums.
    EXPECT_EQ(scale3, scale);
    EXPECT_EQ(shape3, shape);
    EXPECT_EQ(sref3, sref);
    // Degenerate: no sea state with probability gives zeros.
    in.extreme_sea_state = 0;
    TVWBFT(in, 20.0f, scale, shape, sref, flag, messages);
    EXPECT_EQ(scale, 0.0f);
    EXPECT_EQ(sref, 0.0f);
}

TEST_F(Exceedance, LevelBracketInterpolatesAndExtrapolates) {
    // Levels fall with the index, probabilities rise.
    const std::vector<float> level{0, 100, 50, 25}, exc{0, 10, 100, 1000}, prob{0, 1e-4f, 1e-3f, 1e-2f};
    const engine::ExceedanceLevels pex{level, exc, prob};
    struct Case {
        float p;
        std::int32_t i, j;
    };
    // The first two targets lie outside the table and use the nearest end pair, 1 and 2 or 2 and
    // 3. 5e-4 lies between levels 1 and 2, and 1e-3 equals the probability of level 2 and takes
    // the pair that starts there.
    const Case cases[] = {{1e-8f, 1, 2}, {1.0f, 2, 3}, {5e-4f, 1, 2}, {1e-3f, 2, 3}};
    for (const Case& c : cases) {
        std::int32_t i = 0, j = 0;
        float s = 0, nex = 0;
        TVLevelBracket(pex, 3, c.p, 1e5f, i, j, s, nex);
        EXPECT_EQ(i, c.i) << c.p;
        EXPECT_EQ(j, c.j) << c.p;
        EXPECT_GT(s, 0.0f);
    }
    // Probabilities outside the range above 0 and up to 1 give index, stress and count 0. The
    // value 1 itself is accepted, as the cases above show.
    for (float p : {0.0f, 1.5f}) {
        std::int32_t i = 9, j = 9;
        float s = 9, nex = 9;
        TVLevelBracket(pex, 3, p, 1e5f, i, j, s, nex);
        EXPECT_EQ(i, 0);
        EXPECT_EQ(s, 0.0f);
        EXPECT_EQ(nex, 0.0f);
    }
}

TEST_F(Exceedance, TwoLevelWeibullWithoutALineGivesZeros) {
    // Level 10 is exceeded by 1/e of the 100 cycles, so ln(-ln Q) is 0 there apart from rounding.
    // For level 5, with Q = 0.5, it is about -0.37. Zeros are expected for both parameters.
    const float e = std::exp(-1.0f);
    const std::vector<float> level{0, 10, 5}, exc{0, e * 100, 0.5f * 100}, prob{0, 0, 0};
    float scale = 9, shape = 9;
    TVWeibullTwoLevel({level, exc, prob}, 1, 2, 100.0f, scale, shape);
    EXPECT_EQ(scale, 0.0f);
    EXPECT_EQ(shape, 0.0f);
}

TEST_F(Exceedance, PairCheckRescalesOrReturnsAtOnce) {
    const std::vector<float> lev{1, 2, 3};
    const std::vector<double> q{0.5, 0.1, 1e-3};
    float xl = 5, scale = 1;
    std::int32_t sw = 0, iadj = 9, ierr = 9;
    // The pair with probability 1e-3 lies within the target range 1e-4 to 1e-2, so no adjustment
    // is asked for. The call also changes xl from 5 to 0 and sw from 0 to 1, and the next call
    // starts from those values.
    TVCHPR(lev, q, 3, xl, sw, 1e-4f, 1e-2f, scale, iadj, ierr);
    EXPECT_EQ(iadj, 0);
    EXPECT_EQ(xl, 0.0f);
    EXPECT_EQ(sw, 1);
    // Target less probable than every pair: 1.5 times the highest level.
    TVCHPR(lev, q, 3, xl, sw, 1e-8f, 1e-7f, scale, iadj, ierr);
    EXPECT_EQ(iadj, -1);
    EXPECT_NEAR(scale, 1.5f, 1e-6f);
}

}  // namespace
