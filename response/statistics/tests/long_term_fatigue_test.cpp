// Tests of the long-term fatigue analyses: the cell damage against the closed form
// (1 / Tr) q^m Gamma(1 + m / 2) / a of a one-slope curve, and RSLTFA over a built
// wave environment against that closed form summed in the test, a two-slope curve
// against the numerical integral of the Rayleigh range density (SciPy), one total
// per Froude number, the period tolerance and the refusal of drift forces.
#include "response/statistics/long_term_fatigue.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "environment/library/environment_tables.hpp"
#include "response/statistics/direction_environment.hpp"
#include "response/statistics/tests/long_term_fixture.hpp"
#include "services/tests/message_capture.hpp"

namespace {

// Checks fatigue damage at two levels: the rate of a single sea-state cell from cell_damage_rate,
// and the totals that RSLTFA stores for a whole wave environment. The second fixture writes
// stresses, scatter cells, directions and S-N curves. Each of its tests then builds the spectra
// with environment, runs RSLTFA and reads the result back with totals. Expected values are summed
// in the test from the short-term statistics of those same spectra, so the spectra must exist
// before either side is computed.
class LongTermFatigueCell : public services_test::MessageFixture {};

TEST_F(LongTermFatigueCell, RayleighRangesAgainstTheClosedForm) {
    // One slope m = 3, log10 a = 12.164 (MPa), aligned tails.
    const std::vector<float> sn{3.0f, 0.0f, 0.0f, 12.164f, 3.0f, 0.0f, 0.0f, 12.164f, 0.0f, 0.0f};
    struct Case {
        const char* what;
        float R, Hs, Tr;
        bool hs_dependent;
        // The significant value of a Rayleigh density exp(-(s/q)^2) is about sqrt(2) q, hence q =
        // 0.7071 R. R is per unit Hs unless the spectrum already depends on Hs, so only then is
        // the factor Hs left out. First case: q = 0.7071 * 8 * 3.5 = 19.8.
        double q;  // the expected scale; 0: no cycles
    } cases[] = {
        {"unit spectrum, scaled by Hs", 8.0f, 3.5f, 7.0f, false, 0.70710677 * 8.0 * 3.5},
        {"Hs-dependent spectrum, not scaled", 8.0f, 3.5f, 7.0f, true, 0.70710677 * 8.0},
        {"period at the tolerance counts", 8.0f, 3.5f, 0.5f, false, 0.70710677 * 8.0 * 3.5},
        {"period below the tolerance", 8.0f, 3.5f, 0.4999f, false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double rate = -1.0;
        std::int32_t status = -9;
        response::cell_damage_rate(c.R, c.Hs, c.Tr, c.hs_dependent, 0.5f, sn, "Aligned with first",
                                   "Aligned with first", rate, status);
        EXPECT_EQ(status, 0);
        // tgamma(2.5) is Gamma(1 + m / 2) for m = 3. With q = 19.8 and Tr = 7 the rate is 19.8^3 *
        // 1.329 / 7 / 10^12.164, about 1.01e-9.
        const double expected =
            c.q > 0.0 ? (1.0 / c.Tr) * std::pow(c.q, 3.0) * std::tgamma(2.5) / std::pow(10.0, 12.164) : 0.0;
        // The tolerance is relative, so for the skipped period it is 0 and the rate must be
        // exactly 0, not the -1 it started with.
        EXPECT_NEAR(rate, expected, 1e-5 * expected);
    }
}

class LongTermFatigue : public statistics_test::LongTermTest {
protected:
    // Keeps the base tables and adds what QVSNCT sets up; SetUp later writes curve records.
    void more_root_tables() override {
        LongTermTest::more_root_tables();
        std::int32_t st = 0;
        QVSNCT(st);
        ASSERT_EQ(st, 0);
    }
    void SetUp() override {
        LongTermTest::SetUp();
        pm_shape();
        // The frequencies come before the stresses, because stress sizes its value arrays by f_.
        f_ = frequencies(0.1f, 3.0f, 59);
        stress("STRESS", 0.0f, 0.0f, 20.0f);
        stress("STRESS", 90.0f, 0.0f, 10.0f);
        // The cell probabilities add up to 1, as do the two direction probabilities below, so they
        // can be used as weights directly.
        statistics("TWO", "SCATTER", {{2.0f, 7.0f, 0.6f}, {4.0f, 9.0f, 0.4f}});
        direction(0.0f, 0.75f, "TWO");
        direction(90.0f, 0.25f, "TWO");
        curve("ONE", {3.0f, 0.0f, 0.0f, 12.164f, 3.0f, 0.0f, 0.0f, 12.164f, 0, 0}, "Aligned with first");
        // The two slopes meet at a stress range of 52.63: 12.164 - 3 log10(52.63) and 15.606 - 5
        // log10(52.63) are both about 7.0, so the curve has no jump there.
        curve("BILIN", {3.0f, 52.63f, 0.0f, 12.164f, 5.0f, 0.0f, 0.0f, 15.606f, 0, 0}, "Arbitrary tail",
              "Aligned with second");
    }
    // A stress transfer function of constant modulus at one direction and Froude number.
    void stress(const std::string& name, float dir, float froude, float modulus) {
        variable(name, "GENERAL-RESPONSE", dir, froude, f_, std::vector<float>(f_.size(), modulus),
                 std::vector<float>(f_.size(), 0.0f));
    }
    // Builds the spectra of the given directions from the stored statistics and returns one name
    // per direction for RSLTFA. The spectra are then found as L_i_j, with i the position in DIRS
    // and j the cell, both from 1.
    static std::vector<std::string> environment(const std::vector<float>& dirs) {
        std::vector<std::string> names(dirs.size());
        std::vector<float> par3(dirs.size());
        std::int32_t st = 0;
        RSENVD(2, static_cast<std::int32_t>(dirs.size()), dirs, 0.01f, 9.81f, 100.0f, names, par3, st);
        EXPECT_EQ(st, 0);
        return names;
    }
    static std::vector<float> totals(const std::string& name, std::int32_t& status) {
        std::string text(72, ' '), sn(16, ' ');
        std::vector<float> tdm(20);
        // N goes in as the room in tdm and comes back as the number of totals, one per Froude
        // number; a negative count is cut to 0 before the resize.
        std::int32_t n = 20;
        RSFACA("GET", name, text, sn, n, tdm, status);
        tdm.resize(static_cast<std::size_t>(std::max(n, 0)));
        return tdm;
    }
    // The cells' statistics (significant response per unit Hs, period) as the short-term kernel gives them.
    static response::SeaStateResult unit(const std::string& spectrum, float dir, float froude = 0.0f) {
        return sea_state("STRESS", spectrum, dir, froude);
    }
    std::vector<float> f_;
};

TEST_F(LongTermFatigue, OneSlopeDamageIsTheClosedFormSummedOverCellsAndDirections) {
    const std::vector<float> dirs = {0.0f, 90.0f};
    const std::vector<std::string> names = environment(dirs);
    std::int32_t st = -9;
    RSLTFA("", "STRESS", "ONE", 2, dirs, names, 0, st);
    ASSERT_EQ(st, 0);
    double expected = 0.0;
    const double hs[2] = {2.0, 4.0}, p[2] = {0.6, 0.4};
    for (int d = 0; d < 2; ++d)
        for (int c = 0; c < 2; ++c) {
            // Direction 90 is second in DIRS, so its spectra are L_2_1 and L_2_2.
            const auto r = unit(d == 0 ? (c == 0 ? "L_1_1" : "L_1_2") : (c == 0 ? "L_2_1" : "L_2_2"), dirs[std::size_t(d)]);
            const double q = 0.70710677 * r.significant * hs[c];
            // Each term is direction probability times cell probability times the closed-form
            // rate; the cell's response period, not the wave period of the scatter diagram, sets
            // the number of cycles.
            expected += (d == 0 ? 0.75 : 0.25) * p[c] * std::pow(q, 3.0) * std::tgamma(2.5) /
                        std::pow(10.0, 12.164) / r.mean_period;
        }
    const std::vector<float> tdm = totals("STRESS", st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(tdm.size(), 1u);
    EXPECT_NEAR(tdm[0], expected, 1e-5 * expected);
    // The spectra stay for the graphs of the result.
    EXPECT_TRUE(root_function_exists("L_1_1"));
}

TEST_F(LongTermFatigue, TwoSlopeDamageAgainstTheIntegralOfTheRangeDensity) {
    const std::vector<float> dirs = {0.0f};
    const std::vector<std::string> names = environment(dirs);
    std::int32_t st = -9;
    RSLTFA("", "STRESS", "BILIN", 1, dirs, names, 0, st);
    ASSERT_EQ(st, 0);
    const std::string input = ::testing::TempDir() + "/tarvik_long_term_fatigue.txt";
    const double hs[2] = {2.0, 4.0}, p[2] = {0.6, 0.4};
    {
        // The inner block closes the stream, so the file is complete before the script opens it.
        std::ofstream out(input);
        out.precision(10);
        for (int c = 0; c < 2; ++c) {
            const auto r = unit(c == 0 ? "L_1_1" : "L_1_2", 0.0f);
            // Weibull shape 2 with scale q: the ranges of the Rayleigh amplitudes.
            out << p[c] / r.mean_period << ' ' << 0.70710677 * r.significant * hs[c]
                << " 2 3 52.63 12.164 5 15.606 two\n";
        }
    }
    const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    // -B keeps Python from writing bytecode files. Error output joins the pipe, where text that is
    // not a number ends the read loop below.
    const std::string command = python + " -B " + TARVIK_SOURCE_DIR +
                                "/response/statistics/tests/weibull_damage_check.py " + input + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    double v = 0, expected = 0;
    int n = 0;
    while (std::fscanf(pipe, "%lf", &v) == 1) expected += v, ++n;
    ASSERT_EQ(::pclose(pipe), 0);
    // One number is expected for each of the two cells written; fewer would make the sum too
    // small.
    ASSERT_EQ(n, 2);
    const std::vector<float> tdm = totals("STRESS", st);
    ASSERT_EQ(tdm.size(), 1u);
    // Direction 0 alone still counts with its own probability of 0.75; the total is not rescaled
    // to a full set of directions.
    EXPECT_NEAR(tdm[0], 0.75 * expected, 1e-4 * 0.75 * expected);
}

TEST_F(LongTermFatigue, EveryFroudeNumberGivesItsOwnTotal) {
    // These join the Froude number 0 stress of 20 from SetUp, so three totals are due, in rising
    // order of Froude number.
    stress("STRESS", 0.0f, 0.1f, 40.0f);
    stress("STRESS", 0.0f, 0.2f, 60.0f);
    const std::vector<float> dirs = {0.0f};
    const std::vector<std::string> names = environment(dirs);
    std::int32_t st = -9;
    RSLTFA("", "STRESS", "ONE", 1, dirs, names, 0, st);
    ASSERT_EQ(st, 0);
    const std::vector<float> tdm = totals("STRESS", st);
    ASSERT_EQ(tdm.size(), 3u);
    // Each total from its own Froude number's responses (at its encounter frequencies).
    const float froudes[3] = {0.0f, 0.1f, 0.2f};
    const double hs[2] = {2.0, 4.0}, p[2] = {0.6, 0.4};
    for (int i = 0; i < 3; ++i) {
        double expected = 0.0;
        for (int c = 0; c < 2; ++c) {
            const auto r = unit(c == 0 ? "L_1_1" : "L_1_2", 0.0f, froudes[i]);
            const double q = 0.70710677 * r.significant * hs[c];
            expected += 0.75 * p[c] * std::pow(q, 3.0) * std::tgamma(2.5) / std::pow(10.0, 12.164) / r.mean_period;
        }
        EXPECT_NEAR(tdm[std::size_t(i)], expected, 1e-5 * expected) << froudes[i];
    }
    // Tripling the stress from 20 to 60 alone gives 3^3 = 27 times the damage on a slope of 3; the
    // bound of 20 leaves room for the change in encounter period.
    EXPECT_GT(tdm[2], 20.0f * tdm[0]);
}

TEST_F(LongTermFatigue, PeriodsBelowTheToleranceAndDriftForces) {
    const std::vector<float> dirs = {0.0f};
    const std::vector<std::string> names = environment(dirs);
    // Puts the tolerance above the response periods of both cells, so neither adds damage. A total
    // of 0 is still stored, not an empty result.
    HXCHRC("TOLERANCE TZ", 100.0f);
    std::int32_t st = -9;
    RSLTFA("", "STRESS", "ONE", 1, dirs, names, 0, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(totals("STRESS", st), std::vector<float>{0.0f});
    variable("DRIFT", "MEAN-DRIFT-FORCE", 0.0f, 0.0f, f_, std::vector<float>(f_.size(), 1.0f),
             std::vector<float>(f_.size(), 0.0f));
    RSLTFA("", "DRIFT", "ONE", 1, dirs, names, 0, st);
    EXPECT_EQ(st, -1);
    EXPECT_TRUE(shown_line("Cannot include drift forces in a fatigue analysis"));
    // No curve of this name was written, so the call ends with the same status -1 as the drift
    // force.
    RSLTFA("", "STRESS", "NOCURVE", 1, dirs, names, 0, st);
    EXPECT_EQ(st, -1);
}

}  // namespace
