// response/statistics/tests/short_term_response_test.cpp
//
// RSSTRE against closed forms: for each sea state of a unit-Hs series the abscissa
// is the sea state's zero up-crossing period and the ordinate 4 sqrt(m0) of |H|^2 S,
// both integrated in the test; drift forces get the expected value and its label;
// two directions and three Froude numbers give six records; a main direction that the
// transfer function lacks gives none.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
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
        EXPECT_NEAR(r.x[k], 2 * kPi * std::sqrt(moment(s.x, s.y, 0) / moment(s.x, s.y, 2)), 1e-4) << k;
        EXPECT_NEAR(r.y[k], 4.0 * std::sqrt(moment(s.x, response, 0)), 1e-5) << k;
    }
    // The sea states' periods are near the series' own; the grid ends at 3 rad/s.
    EXPECT_NEAR(r.x[1], 8.0f, 0.4f);
    EXPECT_EQ(response::data_set_integer("MAX_ST_RESP", 2, -1), 1);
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
