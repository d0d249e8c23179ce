// response/statistics/tests/derived_variables_test.cpp
//
// The derived response variables: the first derivative of a unit transfer function
// is (0, we) and the second -we^2 with we = w + w^2 U cos(beta) / g worked by hand;
// a combination of one member with coefficient 2 doubles it and a member of another
// layout is left out with the warning; the user's values are grouped, sorted and
// stored per direction and Froude number; the motion of a point (RSMPNT) against the
// rigid-body formula u = xi + theta x r about the motion reference point, relative to
// the incident wave and as velocity and acceleration; CREPMV over the directions.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "environment/library/table_access.hpp"
#include "response/statistics/derived_variables.hpp"
#include "response/statistics/point_motion.hpp"
#include "response/statistics/tests/statistics_fixture.hpp"
#include "response/stores/result_stores.hpp"
#include "services/utility/text_trim.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using statistics_test::kPi;
using statistics_test::StatisticsTest;
using C = std::complex<double>;

struct Values {
    std::vector<float> f, re, im;
};

Values fetch(const std::string& name, float direction, float froude) {
    Values v{std::vector<float>(201), std::vector<float>(201), std::vector<float>(201)};
    std::int32_t n = 0, st = 0;
    RSTRDF(name, direction, froude, n, v.f, v.re, v.im, st);
    EXPECT_EQ(st, 0) << name;
    v.f.resize(static_cast<std::size_t>(n));
    v.re.resize(v.f.size());
    v.im.resize(v.f.size());
    return v;
}

std::string type_of(const std::string& name) {
    std::string type(16, ' '), text(3 * 72, ' ');
    std::int32_t cpx = 0, st = 0;
    float depth = 0;
    RSTRCA("GET", name, type, text, cpx, depth, st);
    EXPECT_EQ(st, 0) << name;
    type.erase(type.find_last_not_of(' ') + 1);
    return type;
}

void reals(const std::string& key, const std::vector<float>& v) {
    std::int32_t st = 0, n = 0;
    XSPRVC(key, v, static_cast<std::int32_t>(v.size()), n, st);
    ASSERT_EQ(st, 0);
}

class DerivedVariables : public StatisticsTest {};

TEST_F(DerivedVariables, DerivativesOfAUnitTransferFunctionAreTheEncounterFrequencyAndItsSquare) {
    const std::vector<float> f = frequencies(0.2f, 1.2f, 6);
    const float froude = 0.15f, heading = 45.0f;
    variable("UNIT", "RIGID-MOTION", heading, froude, f, std::vector<float>(f.size(), 1.0f),
             std::vector<float>(f.size(), 0.0f), 30.0f);
    std::int32_t st = -1;
    CREFDV("FIRST", "First derivative", "UNIT", st);
    ASSERT_EQ(st, 0);
    CRESDV("SECOND", "Second derivative", "UNIT", st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(type_of("FIRST"), "RES-VAR-FIR-DER");
    EXPECT_EQ(type_of("SECOND"), "RES-VAR-SEC-DER");
    const double u = froude * std::sqrt(9.81 * 100.0);
    const Values d1 = fetch("FIRST", heading, froude), d2 = fetch("SECOND", heading, froude);
    ASSERT_EQ(d1.f.size(), f.size());
    for (std::size_t i = 0; i < f.size(); ++i) {
        const double w = f[i], we = w + w * w * u * std::cos(heading * kPi / 180.0) / 9.81;
        EXPECT_NEAR(d1.re[i], 0.0, 1e-6);
        EXPECT_NEAR(d1.im[i], we, 1e-5 * we);
        EXPECT_NEAR(d2.re[i], -we * we, 1e-5 * we * we);
        EXPECT_NEAR(d2.im[i], 0.0, 1e-6);
    }
    // A missing source: status 1, nothing made.
    shown_.clear();
    CREFDV("THIRD", "", "NOSUCH", st);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(QVRCEX("TRC.NAM", " ", "THIRD"), 0);
}

TEST_F(DerivedVariables, ACombinationOfOneMemberWithCoefficientTwoDoublesIt) {
    const std::vector<float> f = frequencies(0.2f, 1.2f, 4);
    const std::vector<float> re = {1, 2, 3, 4}, im = {-1, 0.5f, 0, 2};
    for (const float d : {0.0f, 90.0f}) variable("HEAVE", "RIGID-MOTION", d, 0.0f, f, re, im);
    variable("ODD", "RIGID-MOTION", 0.0f, 0.0f, f, re, im);
    const std::vector<std::string> members = {"HEAVE   ", "ODD     "};
    const std::vector<float> factors = {2.0f, 5.0f};
    std::int32_t st = -1;
    CREGCV("TWICE", "Twice heave", members, factors, 2, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(type_of("TWICE"), "RES-VAR-GENERAL");
    // ODD has one direction, HEAVE two: it is left out with the warning.
    EXPECT_TRUE(shown_line("Number of wave direction:   1 for variable ODD"));
    EXPECT_TRUE(shown_line("The variable is not included in the combination"));
    for (const float d : {0.0f, 90.0f}) {
        const Values v = fetch("TWICE", d, 0.0f);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(v.re[i], 2 * re[i]);
            EXPECT_FLOAT_EQ(v.im[i], 2 * im[i]);
        }
    }
}

TEST_F(DerivedVariables, UserValuesAreGroupedSortedAndStoredPerDirection) {
    // Two directions 10 and 10.005 (one direction within 0.01) and 90, the frequencies
    // in any order.
    reals("UDir", {90.0f, 10.0f, 10.005f, 10.0f, 90.0f});
    reals("UFreq", {0.5f, 0.8f, 0.2f, 0.5f, 0.3f});
    reals("Real", {1, 2, 3, 4, 5});
    reals("Imag", {-1, -2, -3, -4, -5});
    // The direction 90 exists with its wave statistics: it keeps them.
    std::array<char, 72> text{};
    std::array<char, 8> statistics{};
    services::copy_padded(text, "Beam seas");
    services::copy_padded(statistics, "SCAT1");
    float probability = 0.25f;
    std::int32_t st = -1;
    RSFWDA("PUT", 90.0f, text, probability, statistics, st);
    ASSERT_EQ(st, 0);
    CREURV("USER", "User values", 12.0f, "Zero-speed", st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(type_of("USER"), "RES-VAR-USER");
    // One value set for 10 and 10.005, under the direction of its first frequency.
    std::vector<float> dirs(360), froudes(10);
    std::int32_t nd = 0, nf = 0;
    RSTRIX("USER", nd, dirs, nf, froudes, st);
    ASSERT_EQ(nd, 2);
    EXPECT_FLOAT_EQ(dirs[0], 10.005f);
    const Values a = fetch("USER", 10.005f, 0.0f);
    EXPECT_EQ(a.f, (std::vector<float>{0.2f, 0.5f, 0.8f}));
    EXPECT_EQ(a.re, (std::vector<float>{3, 4, 2}));
    EXPECT_EQ(a.im, (std::vector<float>{-3, -4, -2}));
    const Values b = fetch("USER", 90.0f, 0.0f);
    EXPECT_EQ(b.f, (std::vector<float>{0.3f, 0.5f}));
    EXPECT_EQ(b.re, (std::vector<float>{5, 1}));
    RSFWDA("GET", 90.0f, text, probability, statistics, st);
    EXPECT_EQ(probability, 0.25f);
    EXPECT_EQ(std::string(statistics.data(), 5), "SCAT1");
    RSFWDA("GET", 10.005f, text, probability, statistics, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(std::string(statistics.data(), 4), "NONE");
    // With forward speed: the Froude numbers group the values, and the data set has
    // forward speeds.
    reals("SFronu", {0.1f, 0.0f, 0.1f});
    reals("SUDir", {0.0f, 0.0f, 0.0f});
    reals("SUFreq", {0.4f, 0.4f, 0.2f});
    reals("SReal", {1, 2, 3});
    reals("SImag", {0, 0, 0});
    CREURV("SPEED", "", 0.0f, "Speed-included", st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(type_of("SPEED"), "RES-VAR-USER-FWS");
    EXPECT_EQ(fetch("SPEED", 0.0f, 0.1f).re, (std::vector<float>{3, 1}));
    EXPECT_EQ(fetch("SPEED", 0.0f, 0.0f).re, (std::vector<float>{2}));
    EXPECT_EQ(response::data_set_integer("FORWARD SPEED", 2, -1), 2);
    // No values, and lists of unequal length, are refused.
    for (const std::vector<float>& freq : {std::vector<float>{}, std::vector<float>{0.1f, 0.2f}}) {
        std::int32_t put = 0;
        XSPTVL("UFreq", put);
        if (!freq.empty()) reals("UFreq", freq);
        shown_.clear();
        CREURV("NONE1", "", 0.0f, "Zero-speed", st);
        EXPECT_EQ(st, 1);
        EXPECT_TRUE(shown_line(freq.empty() ? "No values for a user specifed response" : "lists of unequal length"));
        EXPECT_EQ(QVRCEX("TRC.NAM", " ", "NONE1"), 0);
    }
}

// A response variable holds one value at a frequency of a direction and Froude
// number: the user's values that give one twice are refused, naming it, and nothing
// is stored; the same frequency at another direction or Froude number is taken.
TEST_F(DerivedVariables, AFrequencyGivenTwiceForADirectionIsRefused) {
    struct Case {
        const char* name;
        const char* option;
        std::vector<float> froude, dir, freq;
        std::int32_t status;
        const char* line;
    };
    const Case cases[] = {
        {"twice at one direction", "Zero-speed", {}, {0, 90, 0}, {0.4f, 0.4f, 0.4f}, 1,
         "Frequency 0.400 is given twice for the wave direction 0.00;"},
        {"twice at one Froude number", "Speed-included", {0.1f, 0.0f, 0.1f}, {0, 0, 0}, {0.2f, 0.2f, 0.2f}, 1,
         "Frequency 0.200 is given twice for the wave direction 0.00 and Froude number 0.100;"},
        {"once at each direction", "Zero-speed", {}, {0, 90}, {0.4f, 0.4f}, 0, nullptr},
        {"once at each Froude number", "Speed-included", {0.1f, 0.0f}, {0, 0}, {0.2f, 0.2f}, 0, nullptr},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool speed = std::string(c.option) == "Speed-included";
        const std::vector<float> ones(c.freq.size(), 1.0f);
        if (speed) reals("SFronu", c.froude);
        reals(speed ? "SUDir" : "UDir", c.dir);
        reals(speed ? "SUFreq" : "UFreq", c.freq);
        reals(speed ? "SReal" : "Real", ones);
        reals(speed ? "SImag" : "Imag", ones);
        const std::string name = "USER" + std::to_string(++k);
        shown_.clear();
        std::int32_t st = -1;
        CREURV(name, "", 0.0f, c.option, st);
        EXPECT_EQ(st, c.status);
        if (c.line) {
            EXPECT_TRUE(shown_line(c.line)) << c.line;
            EXPECT_TRUE(shown_line("The variable is not stored."));
        }
        EXPECT_EQ(QVRCEX("TRC.NAM", " ", name) != 0, c.status == 0);
    }
}

// The motions of the six modes at one frequency (12 reals: the real parts, then the
// imaginary parts).
std::array<float, 12> six(const std::array<C, 6>& m) {
    std::array<float, 12> out{};
    for (std::size_t k = 0; k < 6; ++k) {
        out[k] = static_cast<float>(m[k].real());
        out[6 + k] = static_cast<float>(m[k].imag());
    }
    return out;
}

TEST_F(DerivedVariables, ThePointMotionIsTheRigidBodyMotionAboutTheReferencePoint) {
    // The motion reference point of data set 2 at (10, 0, -2).
    const std::vector<float> zeros(150, 0.0f);
    const float mrp[3] = {10.0f, 0.0f, -2.0f};
    std::int32_t st = 0;
    HXPURA("MRP", 150, zeros, 1, st);
    ASSERT_EQ(st, 0);
    HXPURA("MRP", 3, mrp, 4, st);
    ASSERT_EQ(st, 0);
    const std::array<C, 6> m = {C(0.5, 0.1), C(0.2, -0.3), C(1.2, 0.4), C(0.01, 0.02), C(-0.03, 0.015), C(0.02, -0.01)};
    const std::array<float, 12> motions = six(m);
    const std::array<float, 3> point = {40.0f, 0.0f, 6.0f};
    const std::array<float, 1> w = {0.6f};
    // u = xi + theta x r with r = point - MRP = (30, 0, 8).
    const double dx = 30, dy = 0, dz = 8;
    const std::array<C, 3> u = {m[0] + m[4] * dz - m[5] * dy, m[1] + m[5] * dx - m[3] * dz,
                                m[2] + m[3] * dy - m[4] * dx};
    for (std::int32_t component = 1; component <= 3; ++component) {
        std::array<float, 2> out{};
        RSMPNT(1, point, motions, w, 9.81f, 0.0f, 0.0f, 0.0f, response::kDisplacement, response::kAbsolute, component, out);
        const C e = u[static_cast<std::size_t>(component - 1)];
        EXPECT_NEAR(out[0], e.real(), 1e-5) << component;
        EXPECT_NEAR(out[1], e.imag(), 1e-5) << component;
    }
    // Relative to the incident wave exp(-i k p), k = w^2 / g in deep water, p the
    // point's position along the heading (30 degrees).
    const double h = 30.0 * kPi / 180.0, k = 0.36 / 9.81, p = 40.0 * std::cos(h);
    std::array<float, 2> rel{};
    RSMPNT(1, point, motions, w, 9.81f, 0.0f, 30.0f, 0.0f, response::kDisplacement, response::kRelative, 3, rel);
    const C relative = u[2] - std::exp(C(0, -k * p));
    EXPECT_NEAR(rel[0], relative.real(), 1e-5);
    EXPECT_NEAR(rel[1], relative.imag(), 1e-5);
    // Velocity i we and acceleration -we^2 (we = w at Froude number 0).
    std::array<float, 2> v{}, a{};
    RSMPNT(1, point, motions, w, 9.81f, 0.0f, 30.0f, 0.0f, response::kVelocity, response::kAbsolute, 3, v);
    RSMPNT(1, point, motions, w, 9.81f, 0.0f, 30.0f, 0.0f, response::kAcceleration, response::kAbsolute, 3, a);
    const C ev = C(0, 0.6) * u[2], ea = -0.36 * u[2];
    EXPECT_NEAR(v[0], ev.real(), 1e-5);
    EXPECT_NEAR(v[1], ev.imag(), 1e-5);
    EXPECT_NEAR(a[0], ea.real(), 1e-5);
    EXPECT_NEAR(a[1], ea.imag(), 1e-5);
    // At the reference point the pure translation.
    const std::array<float, 3> at_mrp = {10.0f, 0.0f, -2.0f};
    std::array<float, 2> pure{};
    RSMPNT(1, at_mrp, motions, w, 9.81f, 0.0f, 0.0f, 0.0f, response::kDisplacement, response::kAbsolute, 1, pure);
    EXPECT_FLOAT_EQ(pure[0], motions[0]);
    EXPECT_FLOAT_EQ(pure[1], motions[6]);
}

TEST_F(DerivedVariables, ThePointVariableCoversEveryDirectionOfTheMotions) {
    go(1);
    ASSERT_TRUE(response::store_point("SPP", "BOW", "The bow", std::array<float, 3>{50.0f, 5.0f, 3.0f}));
    go(2);
    const std::vector<float> f = frequencies(0.2f, 1.0f, 3);
    const char* modes[] = {"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"};
    for (const float d : {0.0f, 180.0f})
        for (std::size_t k = 0; k < 6; ++k)
            variable(modes[k], "RIGID-MOTION", d, 0.0f, f, std::vector<float>(f.size(), 0.01f * float(k + 1)),
                     std::vector<float>(f.size(), 0.0f));
    // A variable with another number of frequencies is reported and left out; its
    // name is none of the five, so it is the yaw.
    variable("YAWX", "RIGID-MOTION", 0.0f, 0.0f, frequencies(0.2f, 1.0f, 4), std::vector<float>(4, 1.0f),
             std::vector<float>(4, 0.0f));
    variable("YAWX", "RIGID-MOTION", 180.0f, 0.0f, f, std::vector<float>(3, 1.0f), std::vector<float>(3, 0.0f));
    std::vector<std::string> motions = {"SURGE   ", "SWAY    ", "HEAVE   ", "ROLL    ", "PITCH   ", "YAWX    "};
    response::PointMotionRequest r;
    r.name = "BOWZ";
    r.text = "Vertical motion at the bow";
    r.point = "BOW";
    r.motions = motions;
    float z = 0.0f;
    std::int32_t st = -1;
    CREPMV(r, z, st);
    ASSERT_EQ(st, 0);
    EXPECT_TRUE(shown_line("Illegal combination detected for wave direction:"));
    EXPECT_EQ(type_of("BOWZ"), "RES-VAR-DISP");
    // z: heave 0.03 + roll 0.04 dy - pitch 0.05 dx, dy = 5 and dx = 50 (no reference point set).
    EXPECT_NEAR(fetch("BOWZ", 0.0f, 0.0f).re[0], 0.03f + 0.04f * 5.0f - 0.05f * 50.0f, 1e-5);
    // x along the bow: surge 0.01 + pitch 0.05 dz - yaw dy, the yaw left out at 0
    // degrees and taken at 180.
    r.name = "BOWX";
    r.component = 1;
    CREPMV(r, z, st);
    ASSERT_EQ(st, 0);
    EXPECT_NEAR(fetch("BOWX", 0.0f, 0.0f).re[0], 0.01f + 0.05f * 3.0f, 1e-5);
    EXPECT_NEAR(fetch("BOWX", 180.0f, 0.0f).re[1], 0.01f + 0.05f * 3.0f - 1.0f * 5.0f, 1e-5);
    r.component = 3;
    // The centre-line point returns z and takes (x, 0, 0).
    r.name = "BOWC";
    r.centre_line = -1;
    CREPMV(r, z, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(z, 3.0f);
    EXPECT_NEAR(fetch("BOWC", 0.0f, 0.0f).re[0], 0.03f - 0.05f * 50.0f, 1e-5);
    // A missing point fails.
    r.point = "STERN";
    r.name = "STERNZ";
    CREPMV(r, z, st);
    EXPECT_EQ(st, -1);
}

}  // namespace
