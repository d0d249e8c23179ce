// The prepared damage of a curve (its gamma terms from the table) against the direct
// form, at a million random variances per curve spread over every branch of the
// incomplete gamma function, the cuts between them and the range limit: the same
// status always, and the damage within a relative 1e-12 before its rounding to single
// precision, beyond the direct form's own loss where it forms a small lower part as a
// difference.
#include "fatigue/engine/damage_table.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "fatigue/engine/closed_form_damage.hpp"
#include "fatigue/engine/point_check.hpp"
#include "fatigue/engine/position_curves.hpp"
#include "fatigue/engine/tests/sn_curves.hpp"

namespace {

// S-N parameters in N/m^2 of a curve given in MPa: slopes, log10 a (MPa), the
// intersection stress of the segments (MPa) and, for a cut-off, no second slope.
std::vector<float> curve(double m1, double loga1_mpa, double m2, double loga2_mpa, double s1_mpa) {
    return engine_test::sn_curve(m1, loga1_mpa, m2, loga2_mpa, s1_mpa);
}

struct Case {
    const char* name;
    std::vector<float> snpar;
    bool wide_band;
    bool two_slope;
};

std::vector<Case> cases() {
    return {
        {"two slopes 3 and 5", curve(3, 12.164, 5, 15.606, 52.6017), false, true},
        {"two slopes 3 and 5, wide band", curve(3, 12.164, 5, 15.606, 52.6017), true, true},
        {"two slopes 4 and 7", curve(4, 14.0, 7, 19.4, 31.6), false, true},
        {"two slopes 3.5 and 5.5 (no products)", curve(3.5, 13.0, 5.5, 16.9, 40.0), false, true},
        {"two slopes 5 and 3 (steeper above)", curve(5, 16.0, 3, 12.6, 49.0), false, true},
        {"one slope 3 cut off", curve(3, 12.164, 0, 0, 52.6017), false, false},
        {"one slope 4.2 cut off, wide band", curve(4.2, 14.5, 0, 0, 20.0), true, false},
    };
}

TEST(DamageTable, PreparedDamageAgreesWithTheDirectFormAtAMillionVariances) {
    std::mt19937_64 rng(20270101);
    for (const Case& c : cases()) {
        const engine::PositionCurve direct(c.snpar, 20.0f, c.wide_band);
        const engine::PositionCurve tabulated(c.snpar, 20.0f, c.wide_band, true);
        ASSERT_TRUE(tabulated.closed.prepared()) << c.name;
        ASSERT_FALSE(direct.closed.prepared()) << c.name;
        const engine::DamageTable& t = *tabulated.closed.table();
        EXPECT_EQ(t.two_slope(), c.two_slope) << c.name;
        EXPECT_GT(t.polynomial_pieces(), 300u) << c.name;
        // m0 log-uniform so that x = (S1 / s)^2 runs from 1e-7 to 1e3: below the table,
        // through it and past the range limit.
        const double s1 = c.snpar[1];
        std::uniform_real_distribution<double> lx(std::log(1e-7), std::log(1e3)), u(0.0, 1.0);
        const engine::IncompleteGamma g2(1.0 + c.snpar[4] / 2.0);
        engine::MessageList messages;
        std::size_t worst_at = 0, float_differ = 0, from_table = 0;
        double worst = 0.0;
        for (std::size_t i = 0; i < 1000000; ++i) {
            const double x = std::exp(lx(rng));
            const double s = s1 / std::sqrt(x);
            const float m0 = static_cast<float>(s * s / 8.0);
            const float tz = static_cast<float>(4.0 + 8.0 * u(rng));
            const float m2 = static_cast<float>(m0 * std::pow(2.0 * 3.141592653589793 / tz, 2));
            // m4 from a spectral width of 0 to 0.95.
            const double eps = 0.95 * u(rng);
            const float m4 = static_cast<float>(double(m2) * m2 / (double(m0) * (1.0 - eps * eps)));
            std::int32_t st_t = -9, st_d = -9;
            const double dt = tabulated.closed.damage_before_rounding(m0, m2, m4, st_t, messages, true);
            const double dd = direct.closed.damage_before_rounding(m0, m2, m4, st_d, messages, false);
            ASSERT_EQ(st_t, st_d) << c.name << " m0 " << m0;
            // The direct form's own loss where it forms the lower part of the second
            // segment as Gamma(a2) - Gamma(a2, x): two units of Gamma(a2), times that
            // segment's factor s^m2 / a2 (in the damage's units: the rate and the
            // exposure as for the damage itself).
            const float sf = 2.0f * std::sqrt(2.0f * m0);
            double loss = 0.0;
            if (c.two_slope) {
                const double rate = std::sqrt(double(m2) / m0) / (2.0 * 3.141592653589793) * 20.0 * 3.1536e7;
                loss = 4.0 * 0x1p-53 * g2.complete() * rate *
                       std::exp(c.snpar[4] * std::log(double(sf)) - 2.302585092994046 * c.snpar[7]);
            }
            const double rel = dd == 0.0 ? std::abs(dt) : std::max(0.0, std::abs(dt - dd) - loss) / std::abs(dd);
            if (rel > worst) {
                worst = rel;
                worst_at = i;
            }
            // The x the damage was formed at, and whether the table answered there.
            const double r = static_cast<double>(c.snpar[1]) * (1.0 / static_cast<double>(sf));
            double F1 = 0, F2 = 0;
            if (t.lookup(r * r, F1, F2) == engine::DamageTable::Answer::terms) ++from_table;
            if (static_cast<float>(dt) != static_cast<float>(dd)) ++float_differ;
        }
        EXPECT_LT(worst, 1e-12) << c.name << " at sample " << worst_at;
        EXPECT_TRUE(messages.empty()) << c.name;
        // The table answers from x = 2^-16 to the range limit.
        EXPECT_GT(from_table, 550000u) << c.name;
        std::printf("[ table    ] %-40s worst %.2e, %zu of 1e6 from the table, %zu single-precision damages differ\n",
                    c.name, worst, from_table, float_differ);
    }
}

TEST(DamageTable, CurvesWithoutATableKeepTheDirectForm) {
    struct Plain {
        const char* name;
        std::vector<float> snpar;
    };
    std::vector<float> three = curve(3, 12.164, 5, 15.606, 52.6017);
    three[5] = 20e6f;  // S2 with a third slope
    three[8] = 7.0f;
    three[9] = 22.0f;
    std::vector<float> negative = curve(3, 12.164, 5, 15.606, 52.6017);
    negative[1] = -1.0f;
    const Plain plain[] = {
        {"one slope down to zero stress", curve(3, 12.164, 0, 0, 0)},
        {"three slopes", three},
        {"intersection stress negative (the check's message)", negative},
    };
    for (const Plain& p : plain) {
        const engine::PositionCurve c(p.snpar, 20.0f, false, true);
        EXPECT_FALSE(c.closed.prepared()) << p.name;
    }
}

TEST(DamageTable, RangeLimitAndCutsAreLeftToTheDirectForm) {
    const engine::PositionCurve c(curve(3, 12.164, 5, 15.606, 52.6017), 20.0f, false, true);
    const engine::DamageTable& t = *c.closed.table();
    double F1 = 0, F2 = 0;
    // The branch cuts of the incomplete gamma function and the table's ends.
    for (double x : {5.0, 25.0, t.upper_end() * (1.0 + 1e-12), t.lower_end() * 0.5})
        EXPECT_EQ(t.lookup(x, F1, F2), engine::DamageTable::Answer::direct) << x;
    EXPECT_EQ(t.lookup(std::nan(""), F1, F2), engine::DamageTable::Answer::direct);
    EXPECT_EQ(t.lookup(t.out_of_range_from(), F1, F2), engine::DamageTable::Answer::out_of_range);
    EXPECT_EQ(t.lookup(1e6, F1, F2), engine::DamageTable::Answer::out_of_range);
    EXPECT_EQ(t.lookup(std::numeric_limits<double>::infinity(), F1, F2), engine::DamageTable::Answer::out_of_range);
    // Inside, the terms themselves: Gamma(3.5) - Gamma(3.5, x) and Gamma(2.5, x).
    ASSERT_EQ(t.lookup(2.0, F1, F2), engine::DamageTable::Answer::terms);
    const engine::IncompleteGamma g1(2.5), g2(3.5);
    std::int32_t flag = 0;
    EXPECT_NEAR(F1, g1(2.0, flag), 1e-13 * F1);
    EXPECT_NEAR(F2, g2.complete() - g2(2.0, flag), 1e-13 * F2);
    EXPECT_GT(t.out_of_range_from(), 80.0);
    EXPECT_LT(t.out_of_range_from(), 120.0);
}

}  // namespace

namespace {

// The run's curves: one prepared curve per distinct parameter set (compared bit for
// bit, with the life and the wide-band switch), the same object for every position
// and every thread that asks.
TEST(PositionCurves, OnePreparedCurvePerDistinctCurve) {
    engine::PositionCurves curves;
    std::vector<float> a = curve(3, 12.164, 5, 15.606, 52.6017), b = a;
    b[1] = std::nextafter(b[1], 1e9f);
    const engine::PositionCurve& first = curves.get(a, 20.0f, false);
    EXPECT_TRUE(first.closed.prepared());
    EXPECT_EQ(&curves.get(a, 20.0f, false), &first);
    EXPECT_NE(&curves.get(b, 20.0f, false), &first);
    EXPECT_NE(&curves.get(a, 25.0f, false), &first);
    EXPECT_NE(&curves.get(a, 20.0f, true), &first);
    std::vector<const engine::PositionCurve*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] { seen[i] = &curves.get(b, 20.0f, false); });
    for (auto& t : threads) t.join();
    for (const auto* p : seen) EXPECT_EQ(p, &curves.get(b, 20.0f, false));
}

}  // namespace
