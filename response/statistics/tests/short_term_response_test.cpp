// response/statistics/tests/short_term_response_test.cpp
//
// RSSTRE against closed forms: for each sea state of a unit-Hs series the abscissa
// is the sea state's zero up-crossing period and the ordinate 4 sqrt(m0) of |H|^2 S,
// both integrated in the test; drift forces get the expected value and its label;
// two directions and three Froude numbers give six records; a main direction that the
// transfer function lacks gives none.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "environment/library/table_access.hpp"
#include "response/statistics/short_term_response.hpp"
#include "response/statistics/tests/statistics_fixture.hpp"

namespace {

using statistics_test::kPi;
using statistics_test::StatisticsTest;

class ShortTermResponse : public StatisticsTest {
protected:
    static std::vector<std::string> names(const std::vector<std::string>& list) {
        std::vector<std::string> out;
        for (std::string n : list) {
            n.resize(72, ' ');
            out.push_back(n);
        }
        return out;
    }
    static std::int32_t run(const char* variable, const std::vector<float>& dirs, const std::vector<std::string>& spectra,
                            const char* spreading = "NONE") {
        const std::vector<std::string> w = names(spectra);
        std::int32_t st = -9;
        RSSTRE(variable, static_cast<std::int32_t>(dirs.size()), static_cast<std::int32_t>(w.size()), dirs, w, spreading,
               st);
        return st;
    }
};

TEST_F(ShortTermResponse, EachSeaStateGivesItsPeriodAndTheSignificantResponse) {
    const std::vector<std::string> series = {"NS1", "NS2", "NS3"};
    const float tz[] = {5.0f, 8.0f, 11.0f};
    for (std::size_t k = 0; k < 3; ++k) pm_spectrum(series[k], 1.0f, tz[k]);
    // The transfer function at the grid's own frequencies: no interpolation.
    const std::vector<float> f = frequencies(0.1f, 3.0f, 201);
    std::vector<float> re(f.size()), im(f.size());
    for (std::size_t i = 0; i < f.size(); ++i) {
        re[i] = 1.0f / (1.0f + f[i] * f[i]);
        im[i] = 0.3f * f[i];
    }
    variable("HEAVE", "RIGID-MOTION", 90.0f, 0.0f, f, re, im);
    ASSERT_EQ(run("HEAVE", {90.0f}, series), 0);
    EXPECT_TRUE(shown_line("Created short term response"));
    EXPECT_TRUE(shown_line("Number:     1 using: HEAVE  Dir=90  NS1-NS3"));
    const statistics_test::Function r = function("ISR    1");
    EXPECT_EQ(trimmed(r.type), "SHO-TRM-RESP");
    EXPECT_EQ(trimmed(r.x_label), "Zero upcrossing period (s)");
    EXPECT_EQ(trimmed(r.y_label), "Significant response (unit per HS)");
    ASSERT_EQ(r.parameters, std::vector<float>{3.0f});
    ASSERT_EQ(r.x.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        go(1);
        const statistics_test::Function s = function(series[k]);
        go(2);
        std::vector<float> response(s.y.size());
        for (std::size_t i = 0; i < s.y.size(); ++i) response[i] = s.y[i] * (re[i] * re[i] + im[i] * im[i]);
        // The sea state's period is the series' own, not that of the ordinates on the
        // grid, which ends at 3 rad/s.
        EXPECT_EQ(r.x[k], tz[k]) << k;
        EXPECT_GT(2 * kPi * std::sqrt(moment(s.x, s.y, 0) / moment(s.x, s.y, 2)), tz[k] * 1.01) << k;
        EXPECT_NEAR(r.y[k], 4.0 * std::sqrt(moment(s.x, response, 0)), 1e-5) << k;
    }
    EXPECT_EQ(response::data_set_integer("MAX_ST_RESP", 2, -1), 1);
}

TEST_F(ShortTermResponse, TheSeaStatePeriodIsTheSpectrumsOwnZeroUpcrossingPeriod) {
    // The spectra on the data set's grid of 0.1 to 3 rad/s; the moments of their
    // ordinates there give periods 1 to 7 % longer than the sea states' own.
    const std::array<float, 201> grid = response::frequency_grid(2);
    const auto evaluate = [](std::span<const float> w, std::int32_t code, float t, float gamma = 0.0f) {
        std::vector<float> y(w.size());
        float hs = 1.0f, period = t, alpha = 0.0f, wp = 0.0f;
        std::int32_t ierr = 0;
        QVWSPC(code, static_cast<std::int32_t>(w.size()), w, y, hs, period, alpha, wp, 0, gamma, 0.07f, 0.09f, 9.81f,
               ierr);
        EXPECT_EQ(ierr, 0);
        return std::pair{y, wp};
    };
    const std::vector<float> w(grid.begin(), grid.end());
    const auto [pm, pm_wp] = evaluate(w, 1, 5.0f);
    const auto [js, js_wp] = evaluate(w, 2, 7.0f, 3.3f);
    const auto [is, is_wp] = evaluate(w, 4, 6.0f);
    go(1);
    put_function("PM5", "WAV-SPC-PM", {201, 1.0f, 5.0f, pm_wp}, w, pm);
    put_function("JS7", "WAV-SPC-JONSWAP", {201, 1.0f, 7.0f, js_wp, 0.0f, 3.3f, 0.07f, 0.09f, 1.0f}, w, js);
    put_function("ISSC6", "WAV-SPC-ISSC", {201, 1.0f, 6.0f, is_wp}, w, is);
    // A user spectrum keeps the period of the moments of its own table.
    put_function("USER", "WAV-SPC-USER", {3, 1.0f, 9.5f}, {0.2f, 0.6f, 1.2f}, {0.1f, 0.8f, 0.2f});
    go(2);
    // The ISSC spectrum's Tz from the moments of its whole range (what its tail beyond
    // 60 rad/s holds lengthens it by about 1e-4).
    const std::vector<float> wide = frequencies(0.02f, 60.0f, 200001);
    const std::vector<float> full = evaluate(wide, 4, 6.0f).first;
    const double issc_tz = 2 * kPi * std::sqrt(moment(wide, full, 0) / moment(wide, full, 2));
    const std::vector<float> f = frequencies(0.1f, 3.0f, 30);
    variable("HEAVE", "RIGID-MOTION", 0.0f, 0.0f, f, std::vector<float>(f.size(), 1.0f),
             std::vector<float>(f.size(), 0.0f));
    ASSERT_EQ(run("HEAVE", {0.0f}, {"PM5", "JS7", "ISSC6", "USER"}), 0);
    const statistics_test::Function r = function("ISR    1");
    ASSERT_EQ(r.x.size(), 4u);
    EXPECT_EQ(r.x[0], 5.0f);
    EXPECT_EQ(r.x[1], 7.0f);
    EXPECT_NEAR(r.x[2], issc_tz, 2e-4 * issc_tz);
    EXPECT_EQ(r.x[3], 9.5f);
    for (const auto& [y, t] : {std::pair{pm, 5.0}, std::pair{js, 7.0}})
        EXPECT_GT(2 * kPi * std::sqrt(moment(w, y, 0) / moment(w, y, 2)), 1.01 * t) << t;
}

TEST_F(ShortTermResponse, DriftForcesGiveTheExpectedValue) {
    pm_spectrum("NS1", 1.0f, 8.0f);
    const std::vector<float> f = frequencies(0.1f, 3.0f, 201);
    variable("DRIFT1", "MEAN-DRIFT-FORCE", 0.0f, 0.0f, f, std::vector<float>(f.size(), 2.0f),
             std::vector<float>(f.size(), 0.0f));
    ASSERT_EQ(run("DRIFT1", {0.0f}, {"NS1"}), 0);
    const statistics_test::Function r = function("ISR    1");
    EXPECT_EQ(trimmed(r.y_label), "Expected value (unit per HS*HS)");
    go(1);
    const statistics_test::Function s = function("NS1");
    go(2);
    EXPECT_NEAR(r.y[0], 2.0 * 2.0 * moment(s.x, s.y, 0), 1e-5);
}

TEST_F(ShortTermResponse, TwoDirectionsAndThreeFroudeNumbersGiveSixRecords) {
    pm_spectrum("NS1", 1.0f, 6.0f);
    pm_spectrum("NS2", 1.0f, 9.0f);
    set_integer("FORWARD SPEED", 2, 3);
    const std::vector<float> f = frequencies(0.1f, 3.0f, 20);
    for (const float d : {0.0f, 90.0f, 180.0f})
        for (const float fr : {0.0f, 0.1f, 0.2f})
            variable("PITCH", "RIGID-MOTION", d, fr, f, std::vector<float>(f.size(), 1.0f + fr),
                     std::vector<float>(f.size(), 0.0f));
    // 45 is not among the variable's directions: no record and no message for it.
    ASSERT_EQ(run("PITCH", {0.0f, 45.0f, 180.0f}, {"NS1", "NS2"}), 0);
    EXPECT_EQ(response::data_set_integer("MAX_ST_RESP", 2, -1), 6);
    const char* texts[] = {"PITCH  Dir=0  Fro=0.00  NS1-NS2",   "PITCH  Dir=0  Fro=0.10  NS1-NS2",
                           "PITCH  Dir=0  Fro=0.20  NS1-NS2",   "PITCH  Dir=180  Fro=0.00  NS1-NS2",
                           "PITCH  Dir=180  Fro=0.10  NS1-NS2", "PITCH  Dir=180  Fro=0.20  NS1-NS2"};
    for (std::int32_t k = 1; k <= 6; ++k) {
        char name[9];
        std::snprintf(name, sizeof name, "ISR%5d", k);
        const statistics_test::Function r = function(name);
        EXPECT_EQ(trimmed(r.text), texts[k - 1]);
        EXPECT_EQ(r.x.size(), 2u);
    }
    // The response grows with the Froude number as the transfer function does.
    EXPECT_NEAR(function("ISR    3").y[0] / function("ISR    1").y[0], 1.2f, 1e-5f);
    EXPECT_FALSE(shown_line("45"));
}

TEST_F(ShortTermResponse, AMissingSpectrumOrVariableStoresNothing) {
    pm_spectrum("NS1", 1.0f, 6.0f);
    const std::vector<float> f = frequencies(0.1f, 3.0f, 5);
    variable("HEAVE", "RIGID-MOTION", 0.0f, 0.0f, f, std::vector<float>(f.size(), 1.0f), std::vector<float>(f.size(), 0.0f));
    EXPECT_EQ(run("HEAVE", {0.0f}, {"NS1", "NS9"}), -1);
    EXPECT_TRUE(shown_line("Cannot find wavespectrum: NS9"));
    EXPECT_EQ(run("NOSUCH", {0.0f}, {"NS1"}), -1);
    EXPECT_EQ(response::data_set_integer("MAX_ST_RESP", 2, -1), 0);
    EXPECT_EQ(QVRCEX("FUN.NAM", "SHO-TRM-RESP", " "), 0);
}

}  // namespace
