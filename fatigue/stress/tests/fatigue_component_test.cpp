// The fatigue stress component over the phase grid, the weld-normal sector test and
// the named components of a transfer function.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "fatigue/stress/fatigue_component.hpp"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct Result {
    float value = 0, phase = 0;
    std::int32_t index = 0, status = 0;
    std::array<float, 3> principal{};
    std::array<double, 9> dirs{};
};

Result fstc(bool signed_value, std::int32_t wnl, std::int32_t mode, std::span<const std::int32_t> n,
            std::span<const float> h, std::span<const float> stress, std::array<float, 3> w = {0, 0, 0},
            float angle = 45) {
    Result r;
    auto f = signed_value ? TVTSFC : TVFSTC;
    f(wnl, mode, static_cast<std::int32_t>(n.size()), n, h, angle, w, stress, r.value, r.principal, r.dirs, r.phase,
      r.index, r.status);
    return r;
}

TEST(FatigueComponent, ImaginaryUniaxialPeaksAtThreeHalvesPi) {
    const std::array<std::int32_t, 1> n = {36};
    const std::array<float, 1> h = {kPi / 18};
    const std::array<float, 12> s = {0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Result r = fstc(false, 0, 1, n, h, s);
    EXPECT_NEAR(r.value, 100.0f, 1e-3f);
    EXPECT_NEAR(r.phase, 3 * kPi / 2, 1e-5f);
    EXPECT_EQ(r.index, 1);
    const std::array<float, 12> real = {100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Result q = fstc(false, 0, 1, n, h, real);
    EXPECT_FLOAT_EQ(q.value, 100.0f);
    EXPECT_EQ(q.phase, 0.0f);
}

TEST(FatigueComponent, LaterLevelsRefineAroundTheBestPhase) {
    // Peak of 100 cos(phi - 0.3): level 1 finds 0 (steps of pi/4), level 2 refines.
    const float a = 100 * std::cos(0.3f), b = 100 * std::sin(0.3f);
    const std::array<float, 12> s = {a, -b, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::array<std::int32_t, 3> n = {8, 10, 0};
    const std::array<float, 3> h = {kPi / 4, kPi / 40, 1.0f};
    const Result r = fstc(false, 0, 1, n, h, s);
    // Level 2 runs from -pi/8 in steps of pi/40: the grid point nearest 0.3 is 9 pi/40 - pi/8.
    const float expected = -kPi / 8 + 9 * (kPi / 40);
    EXPECT_NEAR(r.phase, expected, 1e-6f);
    EXPECT_NEAR(r.value, 100 * std::cos(expected - 0.3f), 1e-3f);
}

TEST(FatigueComponent, StaticCompressionAndSignedTimeStress) {
    const std::array<std::int32_t, 1> n = {1};
    const std::array<float, 1> h = {0};
    const std::array<float, 6> c = {-80, 0, 0, 0, 0, 0};
    EXPECT_NEAR(fstc(false, 0, 0, n, h, c).value, 0.0f, 1e-9f);  // sigma1 is 0
    const std::array<float, 6> all = {-80, -30, -10, 0, 0, 0};
    const Result t = fstc(true, 0, 0, n, h, all);
    EXPECT_FLOAT_EQ(t.value, -10.0f);  // sigma1 keeps its sign
    // Stresses below 1 in magnitude are still taken (the kept magnitude starts below 0).
    const std::array<float, 6> small = {-0.5f, -0.7f, -0.9f, 0, 0, 0};
    EXPECT_FLOAT_EQ(fstc(true, 0, 0, n, h, small).value, -0.5f);
}

TEST(FatigueComponent, WeldNormalSectorMethods) {
    const std::array<std::int32_t, 1> n = {1};
    const std::array<float, 1> h = {0};
    // sigma1 along x, weld normal 60 degrees from x in the xy plane.
    const std::array<float, 6> s = {100, 40, 0, 0, 0, 0};
    const std::array<float, 3> w = {0.5f, std::sqrt(3.0f) / 2, 0};
    fatigue::set_weld_normal_method(0);
    Result r = fstc(false, 1, 0, n, h, s, w, 45);
    EXPECT_EQ(r.value, 0.0f);  // outside the sector: no principal stress qualifies
    EXPECT_EQ(r.index, 1);
    r = fstc(false, 1, 0, n, h, s, w, 70);
    EXPECT_FLOAT_EQ(r.value, 100.0f);
    fatigue::set_weld_normal_method(1);
    r = fstc(false, 1, 0, n, h, s, w, 45);  // sigma2 (along y) is 30 degrees off: inside
    EXPECT_EQ(r.index, 2);
    EXPECT_FLOAT_EQ(r.value, 40.0f);
    r = fstc(false, 1, 0, n, h, s, w, 10);  // none inside: the nearest direction, y
    EXPECT_EQ(r.index, 2);
    fatigue::set_weld_normal_method(2);
    std::int32_t index = 3;
    const std::array<float, 9> d = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    TVWeldNormalSector(d, w, 45, index);
    EXPECT_EQ(index, 3);  // another method leaves it
    fatigue::set_weld_normal_method(0);
}

TEST(FatigueComponent, NamedComponentsOfTransferFunctions) {
    const std::array<std::int32_t, 1> n = {36};
    const std::array<float, 1> h = {kPi / 18};
    const std::array<float, 6> stat = {10, 0, 0, 0, 0, 0};
    struct Case {
        const char* name;
        std::array<float, 12> s;
        float value;
    };
    const Case cases[] = {
        {"Sxx", {0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 100},
        {"Syz", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -30, 0}, 30},
        {"Seq", {100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 100},
        {"Seq", {0, 0, 0, 0, 0, 0, 50, 0, 0, 0, 0, 0}, 50 * std::sqrt(3.0f)},
        {"Sqq", {100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        float v = -1, p = -1, sv = -1;
        std::int32_t st = -1;
        TVCTFA(1, 1, c.name, 1, 1, n, 1, h, c.s, stat, v, p, sv, st);
        EXPECT_NEAR(v, c.value, 1e-3f) << c.name;
        EXPECT_EQ(sv, 0.0f);
        EXPECT_EQ(st, 0);
    }
    float v = 0, p = 0, sv = 0;
    std::int32_t st = 0;
    const std::array<float, 6> real = {100, 0, 0, 0, 0, 0};
    TVCTFA(1, 1, "Seq", 0, 1, n, 1, h, real, stat, v, p, sv, st);
    EXPECT_FLOAT_EQ(v, 100.0f);
    EXPECT_FLOAT_EQ(sv, 10.0f);
    TVCTFA(2, 1, "Sxx", 0, 1, n, 1, h, real, stat, v, p, sv, st);
    EXPECT_EQ(sv, 0.0f);  // the static value only on the first counters
}

}  // namespace
