// fatigue/engine/tests/gamma_tables_test.cpp
//
// The gamma tables of a gamma-form spectrum row against gamma values computed here
// (the complete gamma function of the C library, the incomplete one by quadrature),
// and the cosine-spreading report of an environment of twelve directions against
// its expected text.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "fatigue/engine/gamma_tables.hpp"
#include "fatigue/engine/tests/engine_fixture.hpp"

namespace {

// Gamma(a, x) = integral over s >= 0 of x^a e^(a s) exp(-x e^s) ds (t = x e^s), by
// Simpson's rule up to where x e^s reaches 80.
double upper_incomplete(double a, double x) {
    const int n = 200000;
    const double b = std::log(80.0 / x) + 2.0, h = b / n;
    double sum = 0.0;
    for (int k = 0; k <= n; ++k) {
        const double s = k * h, f = (k == 0 || k == n) ? 1 : (k % 2 ? 4 : 2);
        sum += f * std::exp(a * (std::log(x) + s) - x * std::exp(s));
    }
    return sum * h / 3.0;
}

struct GammaCase {
    double l, n, b;
};

TEST(GammaTables, MatchIndependentGammaValues) {
    const GammaCase cases[] = {{5.0, 4.0, 0.12}, {6.0, 3.0, 0.5}, {4.5, 2.0, 0.3}};
    const std::vector<double> w = {0.0, 0.4, 0.6, 0.9, 1.3, 2.0};
    const std::int32_t nf = 5;
    for (const GammaCase& c : cases) {
        SCOPED_TRACE(c.l);
        std::vector<double> upper(20, -1.0), lower(20, -1.0), interval(8 * nf, -7.0);
        TVGAMF(4, nf, 3, 2, c.l, c.n, w, c.b, upper, lower, interval);
        for (int i = 0; i <= 4; ++i) {
            EXPECT_EQ(upper[static_cast<std::size_t>(i)], 0.0);
            for (int j = 1; j <= 2; ++j) {
                const double a = j + (c.l - 1.0 - i) / c.n;
                EXPECT_NEAR(upper[static_cast<std::size_t>(i + 5 * j)], std::tgamma(a), 1e-10 * std::fabs(std::tgamma(a)));
            }
            for (int j = 0; j <= 2; ++j) {
                const double a = j + (c.l - 1.0 - i) / c.n, x = c.b * std::pow(w[nf], -c.n);
                const double g = upper_incomplete(a, x);
                EXPECT_NEAR(lower[static_cast<std::size_t>(i + 5 * j)], g, 1e-7 * g) << i << " " << j;
            }
            EXPECT_EQ(upper[static_cast<std::size_t>(i + 15)], -1.0);  // degree 3 is not asked for
        }
        for (int k = 1; k <= nf; ++k) {
            const double x = c.b * std::pow(w[static_cast<std::size_t>(k)], -c.n);
            for (int j = 1; j <= 7; ++j) {
                const double g = upper_incomplete((c.l - j) / c.n, x);
                EXPECT_NEAR(interval[static_cast<std::size_t>((j - 1) + 8 * (k - 1))], g, 1e-7 * g) << j << " " << k;
            }
            EXPECT_EQ(interval[static_cast<std::size_t>(7 + 8 * (k - 1))], -7.0);  // row 8 stays unwritten
        }
    }
}

TEST(GammaTables, PiersonMoskowitzRowGivesTheExponentialIntegral) {
    const std::vector<double> w = {0.0, 0.5, 1.0};
    std::vector<double> upper(20), lower(20), interval(16);
    const double b = 0.2;
    TVGAMF(4, 2, 3, 2, 5.0, 4.0, w, b, upper, lower, interval);
    EXPECT_DOUBLE_EQ(upper[0 + 5 * 1], 1.0);  // Gamma(2)
    for (int k = 1; k <= 2; ++k) {
        const double x = b * std::pow(w[static_cast<std::size_t>(k)], -4.0);
        // Gamma(0, x) = E1(x), and Gamma(1, x) = 0 * Gamma(0, x) + e^-x.
        const double e1 = interval[static_cast<std::size_t>(4 + 8 * (k - 1))];
        EXPECT_NEAR(e1, upper_incomplete(0.0, x), 1e-7 * e1);
        EXPECT_NEAR(interval[static_cast<std::size_t>(0 + 8 * (k - 1))], std::exp(-x) * 1.0, 1e-12);
        // Gamma(a + 1, x) = a Gamma(a, x) + x^a e^-x with a = -1/4: rows 2 (a + 1 = 3/4) and 6.
        const double a = -0.25;
        const double g_a = interval[static_cast<std::size_t>(5 + 8 * (k - 1))];
        const double g_a1 = interval[static_cast<std::size_t>(1 + 8 * (k - 1))];
        EXPECT_NEAR(g_a1, a * g_a + std::pow(x, a) * std::exp(-x), 1e-9 * g_a1);
    }
}

class SpreadingReport : public engine_test::EngineDatabase {};

TEST_F(SpreadingReport, ListsBadlyCoveredDirectionsAndTheWeightsInBlocksOfEight) {
    add_function("COS2", "WAV-SPR-COS", {2.0f});
    add_statistics("COSD", "SCATTER", {{2.0f, 8.0f, 0.5f, "PDPM1", "COS2"}, {3.0f, 9.0f, 0.5f, "PDPM1", "COS2"}});
    const float degrees[12] = {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 315};
    for (int d = 0; d < 12; ++d) add_direction(d + 1, degrees[d], 1.0f / 12, d == 5 ? "NONE" : "COSD", frequencies(4));
    std::int32_t enverr = 0, st = 0;
    TVGENV("PUT", 0, enverr, st);
    ASSERT_EQ(st, -1);  // direction 150 has a probability but no statistics
    TearDown();
    SetUp();
    add_function("COS2", "WAV-SPR-COS", {2.0f});
    add_statistics("COSD", "SCATTER", {{2.0f, 8.0f, 0.5f, "PDPM1", "COS2"}, {3.0f, 9.0f, 0.5f, "PDPM1", "COS2"}});
    for (int d = 0; d < 12; ++d)
        add_direction(d + 1, degrees[d], d == 5 ? 0.0f : 1.0f / 11, d == 5 ? "NONE" : "COSD", frequencies(4));
    TVGENV("PUT", 0, enverr, st);
    ASSERT_EQ(st, 0);
    const auto& s = fatigue::run_state();
    EXPECT_TRUE(s.COSSPR);
    EXPECT_FALSE(s.EQSPAC);
    EXPECT_EQ(s.NSTDIR, 11);
    EXPECT_EQ(s.NCOSDR, 11);
    ASSERT_GT(s.NBADDR, 0);
    shown_.clear();
    TVSpreadingCheck(s.NWDIR, s.NPDIR, s.NSTDIR, s.NCOSDR, s.NBADDR, s.EQSPAC, st);
    EXPECT_EQ(st, 0);
    std::ostringstream got;
    for (const std::string& l : shown_) got << l << '\n';
    std::ifstream in(std::string(TARVIK_SOURCE_DIR) + "/fatigue/engine/tests/data/spreading_report_12.txt");
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(got.str(), expected.str());
}

}  // namespace
