// environment/library/tests/rainflow_test.cpp
//
// Rainflow counting against the pinned sequences and, for random histories, against
// an independent four-point counter (ASTM E1049) of the whole history taken as
// periodic; closed forms of whole sine periods; S-N segments and the damage sums.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "environment/library/rainflow.hpp"
#include "environment/library/spectrum_formulas.hpp"
#include "environment/library/tests/env_test_support.hpp"

namespace {

std::vector<float> count(const std::vector<float>& tp) {
    std::vector<float> r(tp.size() + 1);
    std::int32_t nr = -1;
    rfc_count(tp, static_cast<std::int32_t>(tp.size()), r, nr);
    r.resize(static_cast<std::size_t>(nr));
    return r;
}

// The ranges (in counting order) and the damage per second of rainflow counting of
// a history of step dt on the one-slope curve of slope 3 and log a 12.
struct Counted {
    std::vector<float> ranges;
    float damage = 0;
    std::int32_t status = -1;
};
Counted counted(const std::vector<float>& x, float dt) {
    Counted c;
    c.ranges.assign(x.size(), 0.0f);
    std::int32_t nr = 0, npeak = 0, nzup = 0;
    SnCurveSegments seg{};
    seg[0] = 12.0f;
    seg[1] = 3.0f;
    rfcdam(x, static_cast<std::int32_t>(x.size()), dt, 1, seg, 1.0f, c.damage, nr, 1, c.ranges, npeak, nzup, c.status);
    c.ranges.resize(static_cast<std::size_t>(std::max(nr, 0)));
    return c;
}

TEST(RainflowCount, PinnedSequences) {
    // Every turning point is read, the last one too, and the history is closed as
    // periodic: the last -2 meets the first.
    EXPECT_EQ(count({-2, 1, -3, 5, -1, 3, -4, 4, -2}), (std::vector<float>{4, 3, 7, 9}));
    // The last point closes the cycle 1 to 3 of the periodic history.
    EXPECT_EQ(count({0, 4, 1, 3}), (std::vector<float>{2, 4}));
    EXPECT_EQ(count({0, 2, 1, 3, 0}), (std::vector<float>{1, 3}));
    EXPECT_EQ(count({1, -1, 1, -1, 1}), (std::vector<float>{2, 2}));
    EXPECT_EQ(count({1, 4, 2}), (std::vector<float>{3}));
    // Two points are one cycle of the periodic history.
    EXPECT_EQ(count({1, 4}), (std::vector<float>{3}));
    EXPECT_TRUE(count({3, 3, 3}).empty());
    EXPECT_TRUE(count({3}).empty());
}

// The reversals of a history with its first and last sample, as an independent
// reference: equal neighbours merged, then every point that reverses the direction.
std::vector<float> reference_turns(const std::vector<float>& x) {
    std::vector<float> v;
    for (float s : x)
        if (v.empty() || s != v.back()) v.push_back(s);
    std::vector<float> tp;
    for (std::size_t j = 0; j < v.size(); ++j) {
        const bool end = j == 0 || j + 1 == v.size();
        if (end || (v[j] - v[j - 1]) * (v[j + 1] - v[j]) < 0) tp.push_back(v[j]);
    }
    return tp;
}

// Four-point rainflow counting of a periodic history: rotate it to start and end at
// its largest peak, remove every inner range not larger than its neighbours, and
// count the residue.
std::vector<float> reference_ranges(std::vector<float> h) {
    const auto top = std::max_element(h.begin(), h.end());
    std::rotate(h.begin(), top, h.end());
    h.push_back(h.front());
    // Where the history closes on itself two points of one kind may meet: keep only
    // the reversals of the periodic sequence.
    std::vector<float> rev;
    for (float v : h) {
        if (!rev.empty() && v == rev.back()) continue;
        if (rev.size() >= 2 && (rev.back() - rev[rev.size() - 2]) * (v - rev.back()) > 0) {
            rev.back() = v;
            continue;
        }
        rev.push_back(v);
    }
    std::vector<float> stack, ranges;
    for (float v : rev) {
        stack.push_back(v);
        while (stack.size() >= 4) {
            const std::size_t n = stack.size();
            const float r1 = std::fabs(stack[n - 3] - stack[n - 4]);
            const float r2 = std::fabs(stack[n - 2] - stack[n - 3]);
            const float r3 = std::fabs(stack[n - 1] - stack[n - 2]);
            if (r2 <= r1 && r2 <= r3) {
                ranges.push_back(r2);
                stack.erase(stack.end() - 3, stack.end() - 1);
            } else {
                break;
            }
        }
    }
    for (std::size_t i = 0; i + 2 < stack.size(); i += 2) ranges.push_back(std::fabs(stack[i + 1] - stack[i]));
    return ranges;
}

TEST(RainflowCount, RandomHistoriesAgreeWithFourPointReference) {
    std::mt19937 gen(20261231);
    std::normal_distribution<float> dist(0.0f, 10.0f);
    for (int trial = 0; trial < 40; ++trial) {
        const int n = 50 + trial * 500;
        std::vector<float> x(static_cast<std::size_t>(n));
        for (auto& v : x) v = dist(gen);
        const Counted c = counted(x, 0.1f);
        ASSERT_EQ(c.status, 0);
        std::vector<float> ranges = c.ranges;
        const float damage = c.damage;
        auto ref = reference_ranges(reference_turns(x));
        std::sort(ranges.begin(), ranges.end());
        std::sort(ref.begin(), ref.end());
        ASSERT_EQ(ranges, ref) << "trial " << trial;
        // Damage is the Miner sum of the ranges over the duration.
        double miner = 0;
        for (float r : ref) miner += std::pow(double(r), 3.0) / 1e12;
        EXPECT_NEAR(damage / (miner / (n * 0.1)), 1.0, 1e-5);
    }
}

TEST(RainflowCount, LongMonotoneResidueNeedsNoFixedStack) {
    // An expanding oscillation leaves its whole history unclosed until the closing
    // pass: far more than any fixed stack would hold.
    std::vector<float> tp;
    for (int i = 0; i < 5000; ++i) tp.push_back((i % 2 ? 1.0f : -1.0f) * static_cast<float>(i + 1));
    auto r = count(tp);
    EXPECT_EQ(r.size(), reference_ranges(tp).size());
}

TEST(RainflowTurns, ExtremaPeaksAndUpcrossings) {
    std::vector<float> x = {-1, 2, 2, 1, 3, -2, 0.5f, -1};
    std::vector<float> tp(x.size());
    std::int32_t ntp = 0, npeak = 0, nzup = 0;
    rfc_turns(x, 8, tp, ntp, npeak, nzup);
    // The first and last samples are turning points; the plateau 2, 2 is one.
    EXPECT_EQ((std::vector<float>(tp.begin(), tp.begin() + ntp)), (std::vector<float>{-1, 2, 1, 3, -2, 0.5f, -1}));
    EXPECT_EQ(npeak, 3);
    EXPECT_EQ(nzup, 2);
    rfc_turns(x, 2, tp, ntp, npeak, nzup);
    EXPECT_EQ((std::vector<float>(tp.begin(), tp.begin() + ntp)), (std::vector<float>{-1, 2}));
    rfc_turns(x, 0, tp, ntp, npeak, nzup);
    EXPECT_EQ(ntp, 0);
    // A peak held over several samples, and a monotone run, each give one point.
    const std::vector<float> held = {0, 1, 3, 3, 3, 2, 0};
    rfc_turns(held, 7, tp, ntp, npeak, nzup);
    EXPECT_EQ((std::vector<float>(tp.begin(), tp.begin() + ntp)), (std::vector<float>{0, 3, 0}));
}

// Whole periods of a sampled cosine, about any mean and in any phase whose peaks
// are samples: k periods count k cycles of the full range, whether the window ends
// on the next peak or just before it, and a history starting at its maximum keeps it.
TEST(RainflowCount, WholePeriodsCountEveryCycle) {
    struct Case {
        int period, periods, extra, shift;  // samples per period, whole periods, samples past them, start offset
        float mean;
    };
    for (const Case c : {Case{8, 1, 0, 0, 0.0f}, Case{8, 5, 0, 0, 300.0f}, Case{12, 3, 1, 0, 150.0f},
                         Case{4, 10, 0, 2, -50.0f}, Case{16, 2, 1, 4, 0.0f}, Case{20, 7, 0, 5, 1e3f}}) {
        SCOPED_TRACE(::testing::Message() << c.period << " x " << c.periods << " + " << c.extra << " from " << c.shift);
        std::vector<float> x;
        for (int i = 0; i < c.period * c.periods + c.extra; ++i)
            x.push_back(c.mean + 100.0f * static_cast<float>(std::cos(2.0 * 3.141592653589793 * (i + c.shift) / c.period)));
        const Counted k = counted(x, 0.5f);
        ASSERT_EQ(k.status, 0);
        ASSERT_EQ(static_cast<std::int32_t>(k.ranges.size()), c.periods);
        for (float r : k.ranges) EXPECT_NEAR(r, 200.0f, 1e-3f);
        const float damage = k.damage;
        // Damage per second of the series: the cycles' Miner sum over N dT.
        const double expected = c.periods * std::pow(200.0, 3.0) / 1e12 / (static_cast<double>(x.size()) * 0.5);
        EXPECT_NEAR(damage / expected, 1.0, 1e-4);
    }
}

TEST(SnSegments, CasesOfTheSegmentRecord) {
    struct Case {
        std::array<float, 10> par;
        std::int32_t nseg;
        float cutoff;
    } cases[] = {
        {{3, 5e7f, 7, 30, 0, 0, 0, 0, 9, 1}, 1, 5e7f},          // m2 below 0.001: one slope
        {{3, 5e7f, 7, 30, 5, 2e7f, 8, 45, 0, 0}, 2, 2e7f},      // cut-off below S2
        {{3, 5e7f, 7, 30, 5, 0, 0, 45, 0, 0}, 2, 0},            // no S2: no cut-off
        {{3, 5e7f, 7, 30, 5, 2e7f, 8, 45, 7, 60}, 3, 0},        // three slopes
    };
    for (const auto& c : cases) {
        SnCurveSegments seg{};
        std::int32_t nseg = 0;
        QVSNSG(c.par, seg, nseg);
        EXPECT_EQ(nseg, c.nseg);
        EXPECT_EQ(seg[8], c.cutoff);
        EXPECT_EQ(seg[0], c.par[3]);
        if (nseg == 3) {
            EXPECT_EQ(seg[6], 7.0f);
            EXPECT_EQ(seg[5], 60.0f);
            EXPECT_EQ(seg[7], 2e7f);
        }
    }
}

TEST(RainflowDamage, SegmentSumsAndScale) {
    const std::vector<float> r = {1, 2, 3, 4};
    double m1 = 0, m2 = 0, m3 = 0;
    rfc_dam2(r, 4, 3.0f, 3.0f, 5.0f, 2.0f, m1, m2);
    EXPECT_DOUBLE_EQ(m1, 64.0 / 4);                 // R > S1
    EXPECT_DOUBLE_EQ(m2, (32.0 + 243.0) / 4);       // Sc <= R <= S1
    rfc_dam3(r, 4, 3.0f, 2.0f, 3.0f, 5.0f, 7.0f, 1.5f, m1, m2, m3);
    EXPECT_DOUBLE_EQ(m2, 243.0 / 4);
    EXPECT_DOUBLE_EQ(m3, 128.0 / 4);
    rfc_dam1(r, 4, 2.0f, 2.5f, m1);
    EXPECT_DOUBLE_EQ(m1, 25.0 / 4);

    std::vector<float> x = {0, 3, -1, 4, -2, 2, 0};
    SnCurveSegments seg{};
    seg[0] = 10.0f;
    seg[1] = 3.0f;
    float d1 = 0, d2 = 0;
    std::int32_t nr = 0, np = 0, nz = 0, st = 0;
    rfcdam(x, 7, 0.5f, 1, seg, 1.0f, d1, nr, 0, {}, np, nz, st);
    rfcdam(x, 7, 0.5f, 1, seg, 2.0f, d2, nr, 0, {}, np, nz, st);
    EXPECT_GT(d1, 0.0f);
    EXPECT_NEAR(d2 / d1, 8.0, 1e-5);
    std::vector<float> flat(10, 1.0f);
    rfcdam(flat, 10, 0.5f, 1, seg, 1.0f, d1, nr, 0, {}, np, nz, st);
    EXPECT_EQ(d1, 0.0f);
    EXPECT_EQ(st, 0);
}

TEST(RainflowDamage, WholeAndFractionalSlopesAgreeWithPowToRounding) {
    // The partial sums raise each range to its slope without std::pow when the slope
    // is a whole number; every sum must still equal the std::pow sum to rounding, for
    // whole slopes from 0 to beyond the usual 3 to 5 and for fractional ones.
    std::mt19937 gen(4242);
    std::lognormal_distribution<float> dist(3.0f, 1.5f);
    std::vector<float> r(20000);
    for (auto& v : r) v = dist(gen);
    const auto n = static_cast<std::int32_t>(r.size());
    auto reference = [&](float lo, float hi, float m, bool lo_inclusive) {
        double s = 0.0;
        for (float v : r) {
            if ((lo_inclusive ? v >= lo : v > lo) && v <= hi) s += std::pow(double(v), double(m));
        }
        return s / n;
    };
    const float inf = std::numeric_limits<float>::infinity();
    for (float m : {0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 7.0f, 11.0f, 3.5f, 4.7f, -1.0f}) {
        SCOPED_TRACE(m);
        double m1 = 0, m2 = 0, m3 = 0;
        rfc_dam1(r, n, m, 2.0f, m1);
        EXPECT_NEAR(m1 / reference(2.0f, inf, m, true), 1.0, 1e-13);
        rfc_dam2(r, n, 40.0f, m, m + 2.0f, 1.0f, m1, m2);
        EXPECT_NEAR(m1 / reference(40.0f, inf, m, false), 1.0, 1e-13);
        EXPECT_NEAR(m2 / reference(1.0f, 40.0f, m + 2.0f, true), 1.0, 1e-13);
        rfc_dam3(r, n, 80.0f, 10.0f, m, m + 2.0f, m + 4.0f, 0.5f, m1, m2, m3);
        EXPECT_NEAR(m1 / reference(80.0f, inf, m, false), 1.0, 1e-13);
        EXPECT_NEAR(m2 / reference(10.0f, 80.0f, m + 2.0f, false), 1.0, 1e-13);
        EXPECT_NEAR(m3 / reference(0.5f, 10.0f, m + 4.0f, true), 1.0, 1e-13);
    }
    // Small slopes round as std::pow does: bit for bit on this sample.
    for (float m : {1.0f, 2.0f, 3.0f}) {
        double m1 = 0;
        rfc_dam1(r, n, m, 0.0f, m1);
        EXPECT_EQ(m1, reference(0.0f, inf, m, true)) << m;
    }
}

class SpectrumDamage : public env_test::MessagesTest {};

TEST_F(SpectrumDamage, SimulatedSeriesIsReproducibleAndCounted) {
    auto w = env_test::grid(0.2, 2.0, 200);
    std::vector<float> s(w.size());
    float hs = 2.0f, t = 8.0f, alpha = 0, wp = 0;
    std::int32_t ierr = 0;
    QVWSPC(1, 200, w, s, hs, t, alpha, wp, 0, 0, 0, 0, 9.81f, ierr);
    SnCurveSegments seg{};
    seg[0] = 1.0f;
    seg[1] = 3.0f;
    std::vector<float> series(1 << 12), series2(1 << 12);
    float d1 = 0, d2 = 0;
    std::int32_t nr = 0, st = -1;
    fd_rfcdam(s, w, 200, 123456, 12, 0.2f, 1, seg, 1.0f, d1, nr, 0, {}, series, st);
    EXPECT_EQ(st, 0);
    EXPECT_GT(nr, 100);
    EXPECT_GT(d1, 0.0f);
    fd_rfcdam(s, w, 200, 123456, 12, 0.2f, 1, seg, 1.0f, d2, nr, 0, {}, series2, st);
    EXPECT_EQ(series, series2);
    EXPECT_EQ(d1, d2);
    fd_rfcdam(s, w, 200, 123456, 0, 0.2f, 1, seg, 1.0f, d1, nr, 0, {}, series, st);
    EXPECT_EQ(d1, 0.0f);
    EXPECT_EQ(st, 0);
    fd_rfcdam(s, w, 0, 123456, 12, 0.2f, 1, seg, 1.0f, d1, nr, 0, {}, series, st);
    EXPECT_EQ(d1, 0.0f);
    EXPECT_EQ(st, 0);
}

TEST_F(SpectrumDamage, SeedThatWouldStopTheGeneratorIsRefused) {
    std::vector<float> w = {0.5f, 1.0f}, s = {1.0f, 1.0f}, series(1 << 8);
    SnCurveSegments seg{};
    float d = 5.0f;
    std::int32_t nr = 0, st = 0;
    for (std::int32_t seed : {0, -1, -200000}) {
        fd_rfcdam(s, w, 2, seed, 8, 0.2f, 1, seg, 1.0f, d, nr, 0, {}, series, st);
        EXPECT_EQ(st, 2);
        EXPECT_EQ(d, 0.0f);
    }
    EXPECT_TRUE(shown_text("RAINFLOW SEED"));
    fd_rfcdam(s, w, 2, 40, 31, 0.2f, 1, seg, 1.0f, d, nr, 0, {}, series, st);
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(shown_text("/fd_rfcdam/ ERROR IN MEMORY ALLOCATION"));
}

}  // namespace
