// response/statistics/tests/sea_state_kernels_test.cpp
//
// The sea-state kernels: the closed-form damage of RSDAMS against a numerical
// integral of the Weibull density over the S-N curve (SciPy, weibull_damage_check.py)
// and against the one-slope closed form, with the arguments that would end the
// program refused; the cell probabilities of PRSEAS against the class integrals
// worked in the test, with its kept table; the spreading weights of RSSPRW against
// the cos^n sector integrals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "numerics/gamma_functions.hpp"
#include "response/statistics/sea_state_kernels.hpp"
#include "response/statistics/tests/statistics_fixture.hpp"

namespace {

using statistics_test::kPi;
using statistics_test::StatisticsTest;

class SeaStateKernels : public StatisticsTest {
protected:
    void SetUp() override {
        StatisticsTest::SetUp();
        response::reset_sea_state_table();
    }
};

// The S-N parameters of RSDAMS: m1, S1, -, log10 a1, m2, -, -, log10 a2.
std::vector<float> sn(float m1, float s1, float la1, float m2, float la2) {
    return {m1, s1, 0, la1, m2, 0, 0, la2, 0, 0};
}

struct DamageCase {
    const char* kind;  // for the check: "one", "tail", "two"
    const char* tail1;
    const char* tail2;
    float cycles, a, b, m1, s1, la1, m2, la2;
};

// The damages of the cases by the independent check.
std::vector<double> checked(const std::vector<DamageCase>& cases) {
    const std::string input = ::testing::TempDir() + "/tarvik_weibull_damage.txt";
    {
        std::ofstream out(input);
        out.precision(10);
        for (const DamageCase& c : cases)
            out << c.cycles << ' ' << c.a << ' ' << c.b << ' ' << c.m1 << ' ' << c.s1 << ' ' << c.la1 << ' ' << c.m2
                << ' ' << c.la2 << ' ' << c.kind << '\n';
    }
    // The interpreter of the Debian packages of the independent checks.
    const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    const std::string command = python + " -B " + TARVIK_SOURCE_DIR +
                                "/response/statistics/tests/weibull_damage_check.py " + input + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::vector<double> out;
    if (pipe == nullptr) return out;
    double v = 0;
    while (std::fscanf(pipe, "%lf", &v) == 1) out.push_back(v);
    EXPECT_EQ(::pclose(pipe), 0);
    return out;
}

TEST_F(SeaStateKernels, DamageAgainstTheIntegralOfTheWeibullDensityOverTheCurve) {
    // Stress ranges in N/m^2 (A = 1e8 with m = 5: A^m overflows single precision) and
    // in MPa; shapes about the Rayleigh value 2.
    const std::vector<DamageCase> cases = {
        {"two", "Arbitrary tail", "Aligned with second", 1.0e6f, 20.0f, 2.0f, 3.0f, 40.0f, 12.164f, 5.0f, 15.606f},
        {"two", "Aligned with first", "Arbitrary tail", 3.0e5f, 1.0e8f, 1.6f, 5.0f, 5.0e7f, 45.0f, 3.0f, 28.2f},
        {"two", "Arbitrary tail", "Aligned with second", 1.0f, 35.0f, 0.9f, 3.0f, 52.6f, 12.0f, 5.0f, 15.5f},
        {"one", "Aligned with first", "Aligned with second", 1.0e6f, 20.0f, 2.0f, 3.0f, 40.0f, 12.164f, 5.0f, 15.606f},
        {"tail", "Horisontal tail", "Aligned with first", 1.0e6f, 20.0f, 2.0f, 3.0f, 40.0f, 12.164f, 0.0f, 0.0f},
        {"tail", "Horisontal tail", "Aligned with first", 2.0f, 1.0e8f, 2.0f, 5.0f, 1.2e8f, 45.0f, 0.0f, 0.0f},
        {"one", "Aligned with first", "Aligned with first", 1.0e6f, 1.0e8f, 2.0f, 5.0f, 0.0f, 45.0f, 0.0f, 0.0f},
    };
    const std::vector<double> expected = checked(cases);
    ASSERT_EQ(expected.size(), cases.size());
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const DamageCase& c = cases[k];
        SCOPED_TRACE(k);
        double damage = -1;
        std::int32_t status = -1;
        RSDAMS(c.a, c.b, c.cycles, sn(c.m1, c.s1, c.la1, c.m2, c.la2), c.tail1, c.tail2, damage, status);
        ASSERT_EQ(status, 0);
        ASSERT_TRUE(std::isfinite(damage));
        // The S-N constants are taken with ln 10 = 2.302585: a relative 1e-7 per decade.
        EXPECT_NEAR(damage, expected[k], 1e-5 * expected[k]);
    }
}

TEST_F(SeaStateKernels, OneSlopeDamageIsTheClosedForm) {
    struct Case {
        float cycles, a, b, m, la;
    };
    for (const Case c : {Case{1.0e6f, 20.0f, 2.0f, 3.0f, 12.164f}, Case{5.0e5f, 1.0e8f, 2.0f, 5.0f, 42.164f},
                         Case{1.0f, 12.0f, 0.8f, 4.0f, 13.0f}}) {
        double damage = 0;
        std::int32_t status = -1;
        RSDAMS(c.a, c.b, c.cycles, sn(c.m, 0, c.la, 0, 0), "Aligned with first", "Aligned with first", damage, status);
        ASSERT_EQ(status, 0);
        // ln a = 2.302585 log10 a.
        const double expected = c.cycles * std::pow(double(c.a), double(c.m)) * std::tgamma(1.0 + c.m / double(c.b)) /
                                std::exp(2.302585 * double(c.la));
        EXPECT_NEAR(damage, expected, 1e-6 * expected) << c.a;
    }
    // Two slopes with S1 = 0 are the first segment alone.
    double one = 0, two = 0;
    std::int32_t status = 0;
    RSDAMS(30.0f, 2.0f, 1.0f, sn(3, 0, 12, 5, 15), "Aligned with first", "Aligned with first", one, status);
    RSDAMS(30.0f, 2.0f, 1.0f, sn(3, 0, 12, 5, 15), "Arbitrary tail", "Aligned with second", two, status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(two, one, 1e-9 * one);
}

TEST_F(SeaStateKernels, DamageArgumentsThatTheGammaFunctionCannotTakeAreRefused) {
    struct Case {
        const char* name;
        float a, b, m1, s1, m2;
        const char* tail2;
        std::int32_t status;
        const char* shown;
    };
    const Case cases[] = {
        {"zero scale", 0.0f, 2.0f, 3, 10, 5, "Aligned with second", 0, nullptr},
        {"negative scale", -5.0f, 2.0f, 3, 10, 5, "Aligned with second", 0, nullptr},
        {"zero shape", 20.0f, 0.0f, 3, 10, 5, "Aligned with second", 2, "WEIBULL SHAPE"},
        {"negative slope", 20.0f, 2.0f, -3, 10, 5, "Aligned with second", 2, "SN SLOPE M1"},
        {"negative second slope", 20.0f, 2.0f, 3, 10, -5, "Aligned with second", 2, "SN SLOPE M2"},
        {"negative intersection", 20.0f, 2.0f, 3, -10, 5, "Aligned with second", 2, "SN STRESS S1"},
        {"huge exponent", 20.0f, 0.01f, 3, 10, 5, "Aligned with second", 2, "SN SLOPE M1"},
        {"no aligned tail", 20.0f, 2.0f, 3, 10, 5, "Arbitrary tail", 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown_.clear();
        double damage = -1;
        std::int32_t status = -1;
        const char* tail1 = std::string(c.name) == "no aligned tail" ? "Horisontal tail" : "Arbitrary tail";
        RSDAMS(c.a, c.b, 1.0f, sn(c.m1, c.s1, 12, c.m2, 15), tail1, c.tail2, damage, status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(damage, 0.0);
        if (c.shown) {
            EXPECT_TRUE(shown_line("ERROR IN INPUT TO S/R RSDAMS"));
            EXPECT_TRUE(shown_line(c.shown));
        }
    }
}

// A two-component parametric model: three Hs classes of width 2 m (x = h), two
// period classes; with LIMIT2 the second period class admits the first Hs class only.
response::ParametricSeaModel model(float limit2, float w1) {
    response::ParametricSeaModel m;
    m.name = "NORD    ";
    m.nh = 3;
    m.hs_max = 6.0f;
    m.alpha = 1.0f;
    m.beta = 1.0f;
    m.nt = 2;
    m.c[0] = 10.0f;
    m.c[1] = limit2;
    m.nc = 2;
    m.w = {w1, 1.0f - w1};
    m.d = {0.0f, 0.5f};
    m.s = {2.0f, 0.8f};
    m.nu = {1.0f, 1.5f};
    m.h[0] = 0.5f;        // H(1, 1)
    m.h[1] = 0.5f;        // H(2, 1)
    m.h[25] = 1.0f;       // H(1, 2)
    m.h[26] = 0.0f;       // H(2, 2)
    return m;
}

// The class integrals of the model worked out: component k between its class limits.
double cell(const response::ParametricSeaModel& m, std::int32_t i, std::int32_t l, float length) {
    const double b = m.hs_max / m.nh;
    if ((l - 0.5) * b > m.c[static_cast<std::size_t>(i - 1)] * length) return 0.0;
    double p = 0.0;
    for (std::size_t k = 0; k < 2; ++k) {
        // Each component a three-parameter Weibull: location d, scale s, shape nu.
        auto exceed = [&](double x) {
            return x <= m.d[k] ? 1.0 : std::exp(-std::pow((x - m.d[k]) / m.s[k], double(m.nu[k])));
        };
        const double lo = (l - 1) * b, hi = l * b;
        p += m.w[k] * m.h[static_cast<std::size_t>((i - 1) + 25 * k)] * (exceed(std::max(lo, double(m.d[k]))) - exceed(hi));
    }
    return p;
}

TEST_F(SeaStateKernels, CellProbabilitiesOfATwoComponentModelAreItsClassIntegrals) {
    const response::ParametricSeaModel m = model(1.0f, 0.6f);
    for (std::int32_t i = 1; i <= 2; ++i)
        for (std::int32_t l = 1; l <= 3; ++l)
            EXPECT_NEAR(PRSEAS(1, (i - 1) * 3 + l, 1.0f, m), cell(m, i, l, 1.0f), 1e-6) << i << " " << l;
    // Two cells worked by hand: period class 1, Hs 0 to 2 m and 2 to 4 m:
    // 0.6 x 0.5 x (1 - e^-1) + 0.4 x (1 - exp(-(1.5 / 0.8)^1.5)) and
    // 0.6 x 0.5 x (e^-1 - e^-2) + 0.4 x (exp(-(1.5 / 0.8)^1.5) - exp(-(3.5 / 0.8)^1.5)).
    EXPECT_NEAR(PRSEAS(1, 1, 1.0f, m), 0.558943768, 1e-7);
    EXPECT_NEAR(PRSEAS(1, 2, 1.0f, m), 0.100413200, 1e-7);
    // The second period class admits only the first Hs class: the table sums below
    // 0.99, reported once when it is computed.
    EXPECT_EQ(PRSEAS(1, 6, 1.0f, m), 0.0f);
    EXPECT_TRUE(shown_line("Warning from routine PRSEAS, sum of scatter diagram"));
    shown_.clear();
    (void)PRSEAS(1, 2, 1.0f, m);
    EXPECT_TRUE(shown_.empty());
    // Another model at the same direction index is computed afresh.
    const response::ParametricSeaModel other = model(10.0f, 0.3f);
    for (std::int32_t l = 1; l <= 3; ++l) EXPECT_NEAR(PRSEAS(1, 3 + l, 1.0f, other), cell(other, 2, l, 1.0f), 1e-6);
    EXPECT_GT(PRSEAS(1, 6, 1.0f, other), 0.0f);
    // A model whose classes hold all of it sums to 1: no warning.
    shown_.clear();
    response::ParametricSeaModel whole = other;
    whole.hs_max = 60.0f;
    whole.nh = 25;
    (void)PRSEAS(2, 1, 10.0f, whole);
    EXPECT_FALSE(shown_line("Warning from routine PRSEAS"));
    // An unknown variant gives 0 with its message.
    whole.variant = 2;
    EXPECT_EQ(PRSEAS(3, 1, 1.0f, whole), 0.0f);
    EXPECT_TRUE(shown_line("Unknown wave statistics, ISWSEA =   2"));
}

// The share of cos^2 between a and b (radians) of the half circle.
double cos2_share(double a, double b) {
    auto f = [](double x) { return x / 2 + std::sin(2 * x) / 4; };
    return (f(b) - f(a)) / (kPi / 2);
}

TEST_F(SeaStateKernels, SpreadingWeightsAreTheCosineSectorIntegrals) {
    cosine_spreading("COS2", 2.0f);
    const std::vector<float> half = {0, 30, 60, 90, 120, 150, 180};
    const double s = kPi / 12;  // half a sector
    // Main direction 90: the seven headings in their sectors from -90 to 90 degrees.
    response::SpreadingSetup setup;
    std::int32_t status = -1;
    EXPECT_EQ(RSSPRW(90.0f, 7, half, "COS2", setup, status, true), 7);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(setup.half_plane_cosine);
    const std::vector<float> e = response::direction_weights(setup, 7);
    for (std::size_t i = 0; i < 7; ++i) {
        const double rel = (double(half[i]) - 90.0) * kPi / 180.0;
        const double lo = i == 0 ? -kPi / 2 : rel - s, hi = i == 6 ? kPi / 2 : rel + s;
        EXPECT_NEAR(e[i], cos2_share(lo, hi), 1e-6) << half[i];
    }
    // Main direction 270: the opposites of 30 ... 150 take part for their headings,
    // 180 for itself; the sector of the last reaches to +90 degrees.
    EXPECT_EQ(RSSPRW(270.0f, 7, half, "COS2", setup, status, true), 6);
    const std::vector<float> m = response::direction_weights(setup, 7);
    EXPECT_NEAR(m[6], cos2_share(-kPi / 2, -kPi / 2 + s), 1e-6);  // 180 itself, at -90
    EXPECT_NEAR(m[1], cos2_share(-kPi / 3 - s, -kPi / 3 + s), 1e-6);  // 210 from 30
    EXPECT_NEAR(m[3], cos2_share(-s, s), 1e-6);                   // 270 from 90
    EXPECT_NEAR(m[5], cos2_share(kPi / 3 - s, kPi / 2), 1e-6);     // 330 from 150
    EXPECT_EQ(m[0], 0.0f);
    double total = 0;
    for (const float w : m) total += w;
    EXPECT_NEAR(total, 1.0, 1e-6);
    // A full circle: every heading for itself, those behind the main direction 0.
    const std::vector<float> circle = {0, 60, 120, 180, 240, 300};
    EXPECT_EQ(RSSPRW(0.0f, 6, circle, "COS2", setup, status), 6);
    EXPECT_FALSE(setup.half_plane_cosine);
    const std::vector<float> c = response::direction_weights(setup, 6);
    EXPECT_NEAR(c[0], cos2_share(-kPi / 6, kPi / 6), 1e-6);
    EXPECT_NEAR(c[1], cos2_share(kPi / 6, kPi / 2), 1e-6);
    EXPECT_EQ(c[3], 0.0f);
    // A missing spreading function.
    EXPECT_EQ(RSSPRW(0.0f, 6, circle, "NOSUCH", setup, status), 0);
    EXPECT_EQ(status, -1);
}

}  // namespace
