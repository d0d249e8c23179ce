// Tests of the workability analysis RSWORK on a 2 x 2 scatter diagram: the shares of
// one variable worked by hand, two variables with their combination "WAA_COMB", a
// level equal to Hs times the response counting as workable, a direction where no
// sea state is workable, the control record, and the failures (a drift force in the
// list ends the analysis after the variables before it; a first variable without a
// transfer function stores nothing).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "environment/library/table_access.hpp"
#include "response/statistics/direction_environment.hpp"
#include "response/statistics/sea_state_response.hpp"
#include "response/statistics/tests/long_term_fixture.hpp"
#include "response/statistics/workability.hpp"

namespace {

using statistics_test::LongTermTest;

class Workability : public LongTermTest {
protected:
    void SetUp() override {
        LongTermTest::SetUp();
        pm_shape();
        f_ = frequencies(0.1f, 3.0f, 59);
        flat("HEAVE", "RIGID-MOTION", 1.0f, 0.5f);
        flat("PITCH", "RIGID-MOTION", 2.0f, 2.0f);
        // Hs 1 and 3 m at Tz 6 and 9 s, probabilities 0.1 to 0.4.
        statistics("NS", "SCATTER",
                   {{1.0f, 6.0f, 0.1f}, {1.0f, 9.0f, 0.2f}, {3.0f, 6.0f, 0.3f}, {3.0f, 9.0f, 0.4f}});
        direction(0.0f, 0.5f, "NS");
        direction(90.0f, 0.5f, "NS");
        std::vector<std::string> names(2);
        std::vector<float> par3(2);
        std::int32_t st = 0;
        RSENVD(2, 2, dirs_, 0.01f, 9.81f, 100.0f, names, par3, st);
        ASSERT_EQ(st, 0);
        scatters_ = names;
        occ_ = par3;
    }
    // A variable with the same amplitude at every frequency in head and beam seas.
    void flat(const std::string& name, const std::string& type, float head, float beam) {
        variable(name, type, 0.0f, 0.0f, f_, std::vector<float>(f_.size(), head), std::vector<float>(f_.size(), 0.0f));
        variable(name, type, 90.0f, 0.0f, f_, std::vector<float>(f_.size(), beam), std::vector<float>(f_.size(), 0.0f));
    }
    // The significant response per unit Hs of the variable in cell c (from 1) of
    // direction n, from the pair's unit spectrum.
    static float unit_response(const std::string& variable, std::int32_t n, std::int32_t c) {
        const response::DirectionTables& t = response::direction_environment().at(n);
        const std::vector<float> dirs = {0.0f, 90.0f};
        response::SeaStateRequest q;
        q.variable = variable;
        q.main_direction = dirs[static_cast<std::size_t>(n - 1)];
        q.directions = dirs;
        q.spectrum = t.pairSpectrum[static_cast<std::size_t>(t.cellPair[static_cast<std::size_t>(c - 1)] - 1)];
        q.spreading = "NONE";
        response::SeaStateResult r;
        std::int32_t st = 0;
        RSSEAS(q, r, st);
        EXPECT_EQ(st, 0);
        return r.significant;
    }
    std::int32_t work(const std::string& name, const std::vector<std::string>& vars, const std::vector<float>& levels) {
        std::int32_t st = -9;
        RSWORK(name, "Workability by hand", static_cast<std::int32_t>(vars.size()), vars, levels, 2, dirs_, scatters_,
               occ_, st);
        return st;
    }
    static std::vector<float> shares(const std::string& name, const std::string& variable, float& level,
                                     std::int32_t& status) {
        std::vector<float> v(5);
        std::int32_t n = 5;
        RSWADF(name, variable, level, n, v, status);
        v.resize(static_cast<std::size_t>(status == 0 ? n : 0));
        return v;
    }
    static std::vector<std::string> variables_of(const std::string& name) {
        std::vector<std::string> v(5, std::string(8, ' '));
        std::int32_t n = 5, st = 0;
        RSWARV(name, n, v, st);
        v.resize(static_cast<std::size_t>(st == 0 ? n : 0));
        for (auto& s : v) s = std::string(services::trim_trailing(s));
        return v;
    }
    std::vector<float> f_;
    const std::vector<float> dirs_ = {0.0f, 90.0f};
    std::vector<std::string> scatters_;
    std::vector<float> occ_;
};

TEST_F(Workability, OneVariableByHand) {
    // HEAVE responds about 1 (head) and 0.5 (beam) per metre of Hs: at the level 1.6
    // the Hs 1 m sea states are workable in head seas (0.1 + 0.2), every sea state in
    // beam seas (3 x 0.5 = 1.5).
    ASSERT_NEAR(unit_response("HEAVE", 1, 1), 1.0f, 0.05f);
    ASSERT_NEAR(unit_response("HEAVE", 2, 4), 0.5f, 0.025f);
    ASSERT_EQ(work("W1", {"HEAVE"}, {1.6f}), 0);
    float level = 0;
    std::int32_t st = -9;
    const auto w = shares("W1", "HEAVE", level, st);
    ASSERT_EQ(st, 0);
    EXPECT_FLOAT_EQ(level, 1.6f);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_NEAR(w[0], 0.3f, 1e-6f);
    EXPECT_NEAR(w[1], 1.0f, 1e-6f);
    // One variable: no combination.
    EXPECT_EQ(variables_of("W1"), (std::vector<std::string>{"HEAVE"}));
    EXPECT_TRUE(shown_line("Response variable HEAVE    is analysed"));
    // The control record keeps the directions, scatter diagrams and occurrences.
    std::string text(72, ' ');
    std::vector<float> d(5), occ(5);
    std::vector<std::string> sc(5, std::string(8, ' '));
    std::int32_t n = 5;
    RSWACA("GET", "W1", text, n, d, sc, occ, st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(services::trim_trailing(text), "Workability by hand");
    EXPECT_NEAR(d[1], 90.0f, 1e-4f);
    EXPECT_EQ(services::trim_trailing(sc[0]), "NS");
    EXPECT_FLOAT_EQ(occ[0], occ_[0]);
}

TEST_F(Workability, TwoVariablesAndTheirCombination) {
    // The level of PITCH equal to Hs times its response in the head-sea cell Hs 3 m,
    // Tz 9 s: that sea state is workable for PITCH, the Hs 3 m, Tz 6 s one is not
    // when its response is higher.
    const float at_level = 3.0f * unit_response("PITCH", 1, 4);
    ASSERT_EQ(work("W2", {"HEAVE", "PITCH"}, {1.6f, at_level}), 0);
    EXPECT_EQ(variables_of("W2"), (std::vector<std::string>{"HEAVE", "PITCH", "WAA_COMB"}));
    const float p[4] = {0.1f, 0.2f, 0.3f, 0.4f}, hs[4] = {1, 1, 3, 3};
    // The shares by hand from the unit responses of each cell.
    std::vector<float> pitch(2), combined(2);
    for (std::int32_t n = 1; n <= 2; ++n)
        for (std::int32_t c = 1; c <= 4; ++c) {
            const bool heave_ok = 1.6f >= hs[c - 1] * unit_response("HEAVE", n, c);
            const bool pitch_ok = at_level >= hs[c - 1] * unit_response("PITCH", n, c);
            if (pitch_ok) pitch[static_cast<std::size_t>(n - 1)] += p[c - 1];
            if (heave_ok && pitch_ok) combined[static_cast<std::size_t>(n - 1)] += p[c - 1];
        }
    // The equal cell counts: at least 0.4 in head seas.
    EXPECT_GE(pitch[0], 0.4f);
    float level = 0;
    std::int32_t st = -9;
    const auto wp = shares("W2", "PITCH", level, st);
    ASSERT_EQ(wp.size(), 2u);
    EXPECT_NEAR(wp[0], pitch[0], 1e-6f);
    EXPECT_NEAR(wp[1], pitch[1], 1e-6f);
    const auto wc = shares("W2", "WAA_COMB", level, st);
    ASSERT_EQ(wc.size(), 2u);
    EXPECT_FLOAT_EQ(level, at_level);  // the level of the last variable
    EXPECT_NEAR(wc[0], combined[0], 1e-6f);
    EXPECT_NEAR(wc[1], combined[1], 1e-6f);
    EXPECT_LT(wc[0], wp[0]);  // HEAVE rules out the Hs 3 m cells in head seas

    // No sea state workable: 0 in both directions.
    ASSERT_EQ(work("W3", {"PITCH"}, {0.5f}), 0);
    const auto none = shares("W3", "PITCH", level, st);
    EXPECT_EQ(none, (std::vector<float>{0.0f, 0.0f}));
}

TEST_F(Workability, FailuresEndTheAnalysis) {
    // A drift force ends the analysis at that variable; HEAVE before it is stored.
    flat("DRIFT", "DRIFT-FORCE", 1.0f, 1.0f);
    shown_.clear();
    EXPECT_EQ(work("W4", {"HEAVE", "DRIFT", "PITCH"}, {1.6f, 1.0f, 1.0f}), -1);
    EXPECT_TRUE(shown_line("Cannot included drift forces in a workability analysis"));
    EXPECT_EQ(variables_of("W4"), (std::vector<std::string>{"HEAVE"}));
    // A first variable without a transfer function: nothing stored.
    shown_.clear();
    EXPECT_EQ(work("W5", {"NOSUCH"}, {1.0f}), -1);
    EXPECT_TRUE(shown_line("Workability analysis is terminated."));
    EXPECT_EQ(QVRCEX("WAC.NAM", " ", "W5"), 0);
}

}  // namespace
