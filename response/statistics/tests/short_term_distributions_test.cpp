// Tests of the short-term kernel: response kinds, the response levels of a
// direction, the Rayleigh and slamming parameters of a sea state and their
// exceedance probabilities.
#include "response/statistics/short_term_distributions.hpp"
#include "response/statistics/long_term_distributions.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "services/tests/message_capture.hpp"

namespace {

using response::ShortTermResponseTables;

// Fills a few cells of the response tables and compares the kernel's answers with closed forms
// worked out in the tests. INIRSP spreads response levels for one direction, STDPAR turns one sea
// state into distribution parameters and a period, and CDFSTD turns a level and those parameters
// into an exceedance probability. The last section chains the three and passes the result to
// FITLTD and GETRSP. Table cells are addressed as at(sea state, direction), while STDPAR takes the
// direction first. The tests rely on untouched cells being zero, and gtest builds a new fixture,
// and so new tables, for each test.
class ShortTermKernel : public services_test::MessageFixture {
protected:
    // Matches a fragment anywhere in a captured line, so callers need not repeat the full wording.
    // Messages pile up in shown_ until cleared, so a hit may stem from an earlier call in the same
    // test.
    bool shown_line(const std::string& text) const {
        for (const auto& m : shown_)
            for (const auto& l : m.lines)
                if (l.find(text) != std::string::npos) return true;
        return false;
    }
    ShortTermResponseTables tables_;
    // ISLAM selects from these lists counting from 1: inputs(1) means coefficient 0.5 and depth 1,
    // inputs(2) means 2.0 and 3.
    std::vector<float> coef_{0.5f, 2.0f}, depth_{1.0f, 3.0f};
    response::ShortTermInputs inputs(std::int32_t slam = 0, std::int32_t speed_reduction = 0) {
        response::ShortTermInputs in;
        in.ISLAM = slam;
        in.speed_reduction = speed_reduction;
        in.gravity = 9.81f;
        in.char_length = 100.0f;
        in.v_threshold = 2.0f;
        in.slam_coef = coef_;
        in.depths = depth_;
        return in;
    }
};

TEST_F(ShortTermKernel, ResponseKindsAndScaleFactors) {
    // RSTYPE is given no breadth, so the expected scales rest on B = L / 6.5, here 20 m. A force
    // then scales by 1 / (1025 * 20 * 130), about 3.75e-7, and a moment by a further 1 / 130.
    const float rho = 1025.0f, g = 9.81f, L = 130.0f, B = L / 6.5f;
    struct Case {
        const char *type, *name;
        std::int32_t kind;
        float scale;
    } cases[] = {
        {"RIGID-MOTION", "HEAVE", 1, 1.0f},
        {"RIGID-MOTION", "PITCH", 2, L},
        {"EXCITATION-FORCE", "FORCE3", 6, 1.0f / (rho * B * L)},
        {"EXCITATION-FORCE", "FORCE4", 7, 1.0f / (rho * B * L * L)},
        {"SECTIONAL-FORCE", "MOM6", 7, 1.0f / (rho * B * L * L)},
        {"SECTIONAL-FORCE", "SHEARX", 6, 1.0f / (rho * B * L)},  // no digit: a force
        {"GENERAL-RESPONSE", "X", 3, L},
        {"RES-VAR-DISP", "X", 1, 1.0f},
        {"RES-VAR-VELOCITY", "X", 4, std::sqrt(L / g)},
        {"RES-VAR-ACCEL", "X", 5, L / g},
        {"RES-VAR-OTHER", "X", 3, L},
        {"PANEL-PRESSURE", "X", 8, 1.0f},
        {"SEA-SURFACE-ELEV", "X", 9, 1.0f},
        {"DRIFT-FORCE", "X", -7, -7.0f},  // unknown: left as they were
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type + std::string(" ") + c.name);
        std::string type(c.type);
        // The type is passed as a blank-padded field of 16 characters, the width of the stored
        // type texts.
        type.resize(16, ' ');
        // The start values differ from the results of the known types, so the unknown type can
        // prove that both outputs are left untouched.
        std::int32_t kind = -7;
        float scale = -7.0f;
        RSTYPE(c.name, type, rho, g, L, kind, scale);
        EXPECT_EQ(kind, c.kind);
        EXPECT_FLOAT_EQ(scale, c.scale);
    }
}

TEST_F(ShortTermKernel, RayleighLevelsSpanTwiceTheLargestScaledResponse) {
    // Two sea states of direction 2 compete and the larger, 4.0, sets the range: 2 * (10 * 1.5 * 4
    // / 100 / 2.828427) = 0.4243, giving five levels 0.0849 apart.
    tables_.SigResponse[ShortTermResponseTables::at(3, 2)] = 4.0f;
    tables_.SigResponse[ShortTermResponseTables::at(7, 2)] = 2.0f;
    tables_.SigResponsePrev[ShortTermResponseTables::at(9, 2)] = 8.0f;  // counts with speed reduction only
    std::vector<float> X(5, -1.0f);
    std::int32_t status = -9;
    INIRSP(tables_, inputs(), 2, 1, 5, 10.0f, 1.5f, X, status);
    ASSERT_EQ(status, 0);
    const float xmax = 2.0f * (10.0f * 1.5f * 4.0f / 100.0f / 2.828427f);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(X[i], (i + 1) * xmax / 5.0f);
    INIRSP(tables_, inputs(0, 1), 2, 1, 5, 10.0f, 1.5f, X, status);
    // With speed reduction the 8.0 of the second table takes over from 4.0, which doubles the top
    // level to 0.8485.
    EXPECT_FLOAT_EQ(X[4], 2.0f * xmax);
    // A direction of zeros: all levels 0.
    INIRSP(tables_, inputs(), 5, 1, 5, 10.0f, 1.0f, X, status);
    // X still holds the levels of the preceding call, so the zeros must have been written by this
    // one.
    EXPECT_EQ(X, std::vector<float>(5, 0.0f));
}

TEST_F(ShortTermKernel, SlammingLevelsStartAtTheThresholdPressure) {
    tables_.SigVelocity[ShortTermResponseTables::at(1, 1)] = 3.0f;
    tables_.SigResponse[ShortTermResponseTables::at(1, 1)] = 50.0f;  // not read for slamming
    std::vector<float> X(4);
    std::int32_t status = -9;
    INIRSP(tables_, inputs(2), 1, 2, 4, 8.0f, 1.0f, X, status);
    ASSERT_EQ(status, 0);
    // The numbers give c = 0.08485, a threshold pressure of 15696 and a span of 84.76. The first
    // level therefore lies one step of 21.19 above the threshold, not on it. The span is three
    // times the PSCALE that STDPAR would give, so the top level has an exceedance of exp(-3).
    const float k = 2.0f, L = 100.0f, g = 9.81f, c = 3.0f * 8.0f / L / 2.828427f;
    const float pstar = 2.0f * k * 4.0f * L * g, span = 6.0f * k * c * c * L * g;
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(X[i], pstar + (i + 1) * span / 4.0f);
    // An unknown kind: levels 0, status -1.
    INIRSP(tables_, inputs(2), 1, 3, 4, 8.0f, 1.0f, X, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(X, std::vector<float>(4, 0.0f));
    EXPECT_TRUE(shown_line("INPUT TO S/R INIRSP, ISWSTD=   3"));
}

TEST_F(ShortTermKernel, RayleighParametersOfASeaState) {
    // Sea state 4 of direction 3; the STDPAR calls below name the same cell as 3, 4. Unequal
    // indices reveal a swap of the two.
    const auto at = ShortTermResponseTables::at(4, 3);
    tables_.SigResponse[at] = 2.0f;
    tables_.MeanPeriod[at] = 1.5f;
    float par[3], period = -1;
    STDPAR(tables_, inputs(), 3, 4, 1, 5.0f, par, period);
    EXPECT_FLOAT_EQ(par[0], 2.0f * 5.0f / 100.0f / 2.828427f);
    EXPECT_FLOAT_EQ(par[1], std::sqrt(100.0f / 9.81f) * 1.5f);
    EXPECT_FLOAT_EQ(period, par[1]);
    // A sea state without a period is skipped by its zero mean period.
    tables_.MeanPeriod[at] = 0.0f;
    STDPAR(tables_, inputs(), 3, 4, 1, 5.0f, par, period);
    // Exactly zero is the signal on which long_term below skips a sea state instead of dividing by
    // its period.
    EXPECT_EQ(period, 0.0f);
}

TEST_F(ShortTermKernel, SlammingParametersByHand) {
    const auto at = ShortTermResponseTables::at(2, 1);
    tables_.SigResponse[at] = 40.0f;
    tables_.SigVelocity[at] = 30.0f;
    tables_.MeanPeriod[at] = 2.0f;
    float par[3], period = -1;
    STDPAR(tables_, inputs(1), 1, 2, 2, 6.0f, par, period);
    const double L = 100, g = 9.81, k = 0.5, d = 1.0, vt = 2.0, hs = 6.0;
    // By hand: rt = 0.8485, rv = 0.6364 and Tz = 6.386 s, so e = 1 / 0.72 + 4 / 0.405 = 11.27. The
    // slamming probability exp(-e) stretches the period to about 5e5 s.
    const double rt = 40 * hs / L / 2.828427, rv = 30 * hs / L / 2.828427, Tz = std::sqrt(L / g) * 2.0;
    const double e = (d / rt) * (d / rt) + (vt / rv) * (vt / rv);
    EXPECT_NEAR(par[0], 2 * L * rv * rv * g * k, 1e-5 * par[0]);
    EXPECT_NEAR(par[1], 2 * g * L * vt * vt * k, 1e-5 * par[1]);
    // The tolerance is wider than for the other two because the exponential turns a small absolute
    // error in e into a relative error of the same size in the period.
    EXPECT_NEAR(par[2], Tz / std::exp(-e), 1e-4 * par[2]);
    EXPECT_FLOAT_EQ(period, par[2]);
}

TEST_F(ShortTermKernel, NoRelativeMotionOrVelocityMeansNoSlamming) {
    struct Case {
        float response, velocity;
    } cases[] = {{0.0f, 30.0f}, {40.0f, 0.0f}, {0.0f, 0.0f}, {0.001f, 30.0f}};  // the last: e beyond 87
    for (const Case& c : cases) {
        SCOPED_TRACE(c.response);
        const auto at = ShortTermResponseTables::at(1, 1);
        tables_.SigResponse[at] = c.response;
        tables_.SigVelocity[at] = c.velocity;
        tables_.MeanPeriod[at] = 2.0f;
        float par[3], period = -1;
        STDPAR(tables_, inputs(2), 1, 1, 2, 6.0f, par, period);
        // The period stays finite and positive, so a rate p / T formed from it is practically zero
        // and needs no special case.
        EXPECT_EQ(par[2], 1e38f);
        EXPECT_EQ(period, 1e38f);
    }
}

TEST_F(ShortTermKernel, SpeedReductionWithoutParametersGivesNoScale) {
    // The adjustment at the reduced speed answers zeros: no division by them, a period
    // of 1e38 and a zero PSCALE, which the exceedance then refuses.
    const auto at = ShortTermResponseTables::at(1, 1);
    tables_.SigResponse[at] = 40.0f;
    tables_.SigVelocity[at] = 30.0f;
    tables_.MeanPeriod[at] = 2.0f;
    float par[3], period = -1;
    STDPAR(tables_, inputs(1, 1), 1, 1, 2, 6.0f, par, period);
    EXPECT_EQ(par[0], 0.0f);
    EXPECT_EQ(par[2], 1e38f);
    EXPECT_EQ(period, 1e38f);
    // The level is twice PSTAR, clear of the threshold, so the answer -3 reports the zero PSCALE.
    EXPECT_EQ(CDFSTD(par[1] * 2.0f, par, 2), -3.0f);
}

TEST_F(ShortTermKernel, ExceedanceOfALevelInASeaState) {
    struct Case {
        const char* what;
        float x;
        std::vector<float> par;
        std::int32_t kind;
        float expected;
        // A null message means that the case must show nothing at all. Negative results are error
        // codes, which cannot be mistaken for probabilities.
        const char* message;
    } cases[] = {
        {"Rayleigh", 2.0f, {2.0f, 8.0f, 0.0f}, 1, static_cast<float>(std::exp(-1.0)), nullptr},
        {"level 0", 0.0f, {2.0f, 8.0f, 0.0f}, 1, 1.0f, nullptr},
        {"negative level", -1.0f, {2.0f, 8.0f, 0.0f}, 1, -1.0f, "CDFSTD, X ="},
        {"no Rayleigh scale", 1.0f, {0.0f, 8.0f, 0.0f}, 1, -2.0f, "PARSTD(1) ="},
        {"far tail", 20.0f, {2.0f, 8.0f, 0.0f}, 1, 0.0f, nullptr},
        {"slam above threshold", 30.0f, {10.0f, 20.0f, 5.0f}, 2, static_cast<float>(std::exp(-1.0)), nullptr},
        {"slam at threshold", 20.0f, {10.0f, 20.0f, 5.0f}, 2, 1.0f, nullptr},
        {"no PSCALE", 30.0f, {0.0f, 20.0f, 5.0f}, 2, -3.0f, "PSCALE ="},
        {"negative PSTAR", 30.0f, {10.0f, -1.0f, 5.0f}, 2, -4.0f, "PSTAR ="},
        {"unknown kind", 1.0f, {1.0f, 1.0f, 1.0f}, 3, -5.0f, "UNKNOWN DISTRIBUTION IN S/R CDFSTD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the message of a refused case would fail the silence check of the next
        // valid one.
        shown_.clear();
        // The far tail must be cut off to zero: exp(-100), about 3.7e-44, is still a representable
        // float and lies outside the tolerance of this comparison.
        EXPECT_FLOAT_EQ(CDFSTD(c.x, c.par, c.kind), c.expected);
        if (c.message) {
            EXPECT_TRUE(shown_line(c.message));
        } else {
            EXPECT_TRUE(shown_.empty());
        }
    }
}

TEST_F(ShortTermKernel, UnknownKindGivesZeroParameters) {
    // Values other than zero show that STDPAR clears its outputs rather than leaving them alone.
    float par[3] = {5, 5, 5}, period = 5;
    STDPAR(tables_, inputs(), 1, 1, 4, 6.0f, par, period);
    EXPECT_EQ(par[0], 0.0f);
    EXPECT_EQ(par[2], 0.0f);
    EXPECT_EQ(period, 0.0f);
    EXPECT_TRUE(shown_line("UNKNOWN DISTRIBUTION IN S/R STDPAR"));
}

}  // namespace

namespace {

// The short- and long-term kernels together, by hand: one direction with one Rayleigh
// sea state has the long-term exceedance exp(-(x/a)^2) exactly, so the fit gives the
// slope 2 and the scale a, and the level at 10^-k is a sqrt(k ln 10); with two sea
// states the long-term exceedance is the mixture sum(p/T exp(-(x/a)^2)) / sum(p/T).
class RayleighLongTerm : public ShortTermKernel {
protected:
    // Long-term exceedances of the levels over the sea states (s = 1..n of direction 1).
    std::vector<double> long_term(const std::vector<float>& X, std::int32_t n, const std::vector<float>& p,
                                  const std::vector<float>& hs) {
        std::vector<double> q(X.size(), 0.0);
        double rate = 0.0;
        for (std::int32_t s = 1; s <= n; ++s) {
            float par[3], period = 0;
            STDPAR(tables_, inputs(), 1, s, 1, hs[s - 1], par, period);
            // Written as a negation so that a NaN period is skipped as well as a zero one. At
            // least one sea state must pass, since the sum of rates is the divisor at the end.
            if (!(period > 0.0f)) continue;
            const double w = p[s - 1] / period;
            for (std::size_t j = 0; j < X.size(); ++j) {
                const float f = CDFSTD(X[j], par, 1);
                // A negative error code added to the sum would distort the mixture without any
                // other sign.
                EXPECT_GE(f, 0.0f);
                q[j] += w * f;
            }
            rate += w;
        }
        for (double& v : q) v /= rate;
        return q;
    }
};

TEST_F(RayleighLongTerm, OneSeaStateIsFittedExactlyAndGivesItsLevels) {
    const auto at = ShortTermResponseTables::at(1, 1);
    tables_.SigResponse[at] = 3.0f;
    tables_.MeanPeriod[at] = 2.5f;
    std::vector<float> X(10);
    std::int32_t status = -9;
    // The factor 2 puts the top level at 4a = 0.1697, where the exceedance is exp(-16), so the fit
    // sees a long stretch of the tail.
    INIRSP(tables_, inputs(), 1, 1, 10, 4.0f, 2.0f, X, status);
    ASSERT_EQ(status, 0);
    const std::vector<double> q = long_term(X, 1, {1.0f}, {4.0f});
    float par[4] = {};
    FITLTD(X, q, 10, 0.0f, 1, par);
    const float a = 3.0f * 4.0f / 100.0f / 2.828427f;
    EXPECT_NEAR(par[1], 2.0f, 2e-5f);
    EXPECT_NEAR(par[0], a, 2e-6f * 10);
    const float T = std::sqrt(100.0f / 9.81f) * 2.5f;
    std::vector<float> levels(10);
    const std::vector<float> lnq{static_cast<float>(std::log(1e-3)), static_cast<float>(std::log(1e-8))};
    GETRSP(par, std::vector<float>{T}, 1, lnq, 2, 1, std::vector<std::int32_t>{1}, 1.0f, levels);
    EXPECT_NEAR(levels[0], a * std::sqrt(3 * std::log(10.0)), 1e-5);
    // The level for 1e-8 is 4.29a = 0.1821, beyond the highest fitted level, so this also checks
    // extrapolation.
    EXPECT_NEAR(levels[1], a * std::sqrt(8 * std::log(10.0)), 1e-5);
}

TEST_F(RayleighLongTerm, TwoSeaStatesGiveTheRateWeightedMixture) {
    const float periods[2] = {1.5f, 2.5f}, sig[2] = {2.0f, 3.0f};
    for (int s = 1; s <= 2; ++s) {
        tables_.SigResponse[ShortTermResponseTables::at(s, 1)] = sig[s - 1];
        tables_.MeanPeriod[ShortTermResponseTables::at(s, 1)] = periods[s - 1];
    }
    std::vector<float> X(10);
    std::int32_t status = -9;
    INIRSP(tables_, inputs(), 1, 1, 10, 6.0f, 1.0f, X, status);
    ASSERT_EQ(status, 0);
    const std::vector<float> p{0.7f, 0.3f}, hs{2.0f, 6.0f};
    const std::vector<double> q = long_term(X, 2, p, hs);
    double w[2], a[2];
    for (int s = 0; s < 2; ++s) {
        // The weights come to 0.1462 and 0.0376: the first sea state supplies about 80 % of the
        // responses because it is more frequent and has the shorter period.
        w[s] = p[s] / (std::sqrt(100.0 / 9.81) * periods[s]);
        // The scales are 0.01414 and 0.06364. At the top level, 0.1273, the first term is exp(-81)
        // and the second exp(-4), so the rarer sea state governs the tail while both matter at the
        // low levels.
        a[s] = sig[s] * hs[s] / 100.0 / 2.828427;
    }
    for (std::size_t j = 0; j < X.size(); ++j) {
        const double x = X[j];
        const double mix = (w[0] * std::exp(-(x / a[0]) * (x / a[0])) + w[1] * std::exp(-(x / a[1]) * (x / a[1]))) /
                           (w[0] + w[1]);
        EXPECT_NEAR(q[j], mix, 1e-5 * mix + 1e-30) << j;
    }
}

}  // namespace
