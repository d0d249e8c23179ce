// Closed-form damage against direct numerical integration of the Rayleigh density of
// the stress ranges over the S-N curve, written here.
#include "fatigue/engine/closed_form_damage.hpp"
#include "fatigue/engine/tests/sn_curves.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "environment/library/gamma_integrals.hpp"
#include "fatigue/model/run_state.hpp"
#include "services/tests/message_capture.hpp"

namespace {

constexpr double kPi = 3.14159265358979323846;

// S-N parameters in N/m^2 of a curve given in MPa.
std::vector<float> curve(double m1, double loga1_mpa, double m2 = 0, double loga2_mpa = 0, double s1_mpa = 0) {
    return engine_test::sn_curve(m1, loga1_mpa, m2, loga2_mpa, s1_mpa);
}

// Adaptive Simpson in x = (S/s)^2 of exp(-x) s^m x^(m/2) / a over the segments.
double simpson(auto f, double a, double b, double fa, double fm, double fb, double whole, double tol, int depth) {
    // Each call adds only two new evaluations, at the quarter points, since the caller passes in
    // the values at both ends and the middle.
    const double m = 0.5 * (a + b), flm = f(0.5 * (a + m)), frm = f(0.5 * (m + b));
    const double l = (m - a) / 6 * (fa + 4 * flm + fm), r = (b - m) / 6 * (fm + 4 * frm + fb);
    // Halving the step cuts Simpson's error about sixteenfold, so the change from whole to l + r
    // is roughly 15 times the error left in l + r. That gives both the stopping test and the
    // correction added to the result. At depth 0 the current estimate is returned whatever the
    // tolerance.
    if (depth <= 0 || std::fabs(l + r - whole) <= 15 * tol) return l + r + (l + r - whole) / 15;
    // Each half gets half the tolerance, so the errors of the parts still add up to no more than
    // the caller's.
    return simpson(f, a, m, fa, flm, fm, l, tol / 2, depth - 1) + simpson(f, m, b, fm, frm, fb, r, tol / 2, depth - 1);
}
double integrate(auto f, double a, double b) {
    // Pieces of rising width, so that no piece is judged by points in the far tail.
    double total = 0.0;
    for (double lo = a; lo < b;) {
        // The first piece ends at 1 and later ones double: 0 to 200 is cut at 1, 2, 4 and so on up
        // to 128, and the last piece stops at b.
        const double hi = std::min(b, lo < 1 ? 1.0 : 2 * lo);
        const double fa = f(lo), fb = f(hi), fm = f(0.5 * (lo + hi));
        const double whole = (hi - lo) / 6 * (fa + 4 * fm + fb);
        // The tolerance is relative to the piece's own first estimate; the tiny constant keeps it
        // above zero when that estimate is zero.
        total += simpson(f, lo, hi, fa, fm, fb, whole, 1e-13 * std::fabs(whole) + 1e-300, 50);
        lo = hi;
    }
    return total;
}

// Expected damage over `years` of Rayleigh ranges (scale 2 sqrt(2 m0)) at the
// zero-crossing rate: bilinear (m2 > 0) or one slope, optionally cut off at S1.
double reference_damage(const std::vector<float>& p, double m0, double m2, double years, bool cut_off) {
    // The parameter m2 is the second spectral moment, not a slope. The slopes are p[0] above the
    // intersection stress p[1] and p[4] below it, with log10 a in p[3] and p[7].
    const double s = 2.0 * std::sqrt(2.0 * m0);
    const auto seg = [&](double m, double loga) {
        // The inner lambda captures by copy because it outlives the call to seg, whose m and loga
        // are gone by the time integrate runs it.
        return [=](double x) { return std::exp(-x) * std::pow(s, m) * std::pow(x, m / 2) / std::pow(10.0, loga); };
    };
    // The intersection stress in the integration variable: with kM0, s is about 56.6 MPa, so 52.6
    // MPa gives x1 of about 0.865.
    const double x1 = std::pow(p[1] / s, 2);
    double d = 0.0;
    if (p[4] > 0) {
        // High ranges use the first slope and low ranges the second. Stopping 200 above x1 drops
        // only a tail of the order of exp(-200).
        d = integrate(seg(p[0], p[3]), x1, x1 + 200) + integrate(seg(p[4], p[7]), 1e-300, x1);
    } else if (cut_off) {
        d = integrate(seg(p[0], p[3]), x1, x1 + 200);
    } else {
        d = integrate(seg(p[0], p[3]), 1e-300, 200);
    }
    // Cycles times mean damage per cycle. For kM0 and kM2 the rate is 1/8 per second, so 20 years
    // of 3.1536e7 s give 7.884e7 cycles.
    return std::sqrt(m2 / m0) / (2 * kPi) * years * 3.1536e7 * d;
}

class ClosedFormDamage : public services_test::MessageFixture {
protected:
    void SetUp() override {
        MessageFixture::SetUp();
        // The wide-band switch lives in global run state, so a test that turns it on would
        // otherwise affect the next one.
        fatigue::reset_run_state();
    }
    float damage(const std::vector<float>& p, float m0, float m2, float m4, std::int32_t& st) {
        // Starting from -1 means that a returned zero was really written by the call.
        float d = -1;
        TVDAMD(20.0f, m0, m2, m4, "TEST", p, d, st);
        return d;
    }
};

const float kM0 = 4e14f;
// Chosen so that sqrt(m2 / m0) is 2 pi / 8, a zero-crossing period of 8 s.
const float kM2 = static_cast<float>(4e14 * std::pow(2 * kPi / 8, 2));

TEST_F(ClosedFormDamage, BilinearCurveAgreesWithTheIntegralAndTheProgramFigure) {
    const std::vector<float> p = curve(3, 12.164, 5, 15.606, 52.6017);
    std::int32_t st = -9;
    const float d = damage(p, kM0, kM2, 0, st);
    EXPECT_EQ(st, 0);
    const double ref = reference_damage(p, kM0, kM2, 20, false);
    // The reference is pinned to a fixed figure first, so a mistake in the integration shows up
    // here and not as an apparent error in the damage.
    EXPECT_NEAR(ref, 12.515922, 2e-5 * 12.5);
    EXPECT_NEAR(d, ref, 1e-3 * ref);
    EXPECT_NEAR(d, 12.515932, 2e-5 * 12.5);
}

TEST_F(ClosedFormDamage, OneSlopeCurveAgreesWithTheIntegral) {
    const std::vector<float> p = curve(3, 12.164);
    std::int32_t st = -9;
    const float d = damage(p, kM0, kM2, 0, st);
    EXPECT_EQ(st, 0);
    EXPECT_NEAR(d, 13.004923, 2e-5 * 13.0);
    EXPECT_NEAR(d, reference_damage(p, kM0, kM2, 20, false), 1e-4 * 13.0);
    // The edge-case formula: nu0 T Gamma(2.5) s^3 / a1.
    double g = 0;
    std::int32_t f = 0;
    QVGAMA(2.5, g, f);
    const double s = 2 * std::sqrt(2.0 * kM0);
    // With one slope down to zero stress, the integral of exp(-x) x^(m/2) is Gamma(1 + m/2), which
    // for m = 3 is Gamma(2.5).
    const double formula = std::sqrt(double(kM2) / kM0) / (2 * kPi) * 20 * 3.1536e7 * g * s * s * s / std::pow(10.0, p[3]);
    EXPECT_NEAR(d, formula, 1e-5 * formula);
}

TEST_F(ClosedFormDamage, OneSlopeCurveWithCutOffCountsTheRangesAboveIt) {
    // An intersection stress with a zero second slope makes S1 a cut-off.
    const std::vector<float> p = curve(3, 12.164, 0, 0, 52.6017);
    std::int32_t st = -9;
    const float d = damage(p, kM0, kM2, 0, st);
    EXPECT_EQ(st, 0);
    const double ref = reference_damage(p, kM0, kM2, 20, true);
    // Guards the relative tolerance below, which would mean little if the reference were close to
    // zero.
    EXPECT_GT(ref, 1.0);
    EXPECT_NEAR(d, ref, 2.5e-3 * ref);
}

TEST_F(ClosedFormDamage, TwoSlopeCurveCutOffAtS2LosesTheLowRanges) {
    std::vector<float> p = curve(3, 12.164, 5, 15.606, 52.6017);
    std::int32_t st = 0;
    const float full = damage(p, kM0, kM2, 0, st);
    p[5] = 20e6f;  // S2 with m3 = 0: cut-off
    const float cut = damage(p, kM0, kM2, 0, st);
    EXPECT_EQ(st, 0);
    EXPECT_LT(cut, full);
    // Only ranges under 20 MPa are lost, x below about 0.125, so more than half the damage must
    // remain.
    EXPECT_GT(cut, 0.5f * full);
}

TEST_F(ClosedFormDamage, WirschingLightFactors) {
    struct Case {
        double m, eps, lambda;
    };
    const Case cases[] = {{3, 0, 1},      {3, 0.25, 0.9128}, {3, 0.5, 0.8589}, {3, 0.75, 0.8329}, {3, 1, 0.827},
                          {5, 0, 1},      {5, 0.25, 0.8086}, {5, 0.5, 0.7659}, {5, 0.75, 0.7611}, {5, 1, 0.761}};
    for (const Case& c : cases) {
        const std::vector<float> p = curve(c.m, c.m == 3 ? 12.164 : 15.606);
        // Solves eps^2 = 1 - m2^2 / (m0 m4) for m4. At eps = 1 the divisor would be zero, so a
        // huge m4 that still fits a float stands in and brings eps to 1 within rounding.
        const float m4 = c.eps >= 1 ? 1e36f : static_cast<float>(double(kM2) * kM2 / (double(kM0) * (1 - c.eps * c.eps)));
        std::int32_t st = 0;
        fatigue::run_state().WideBandCorrection = 0;
        const float off = damage(p, kM0, kM2, m4, st);
        fatigue::run_state().WideBandCorrection = -1;
        const float on = damage(p, kM0, kM2, m4, st);
        // Both calls differ only in the switch, so the ratio cancels the damage and leaves the
        // factor alone.
        EXPECT_NEAR(on / off, c.lambda, 5e-4) << c.m << " " << c.eps;
    }
}

TEST_F(ClosedFormDamage, DegenerateInputsFormNothing) {
    std::int32_t st = 0;
    EXPECT_EQ(damage(curve(3, 12.164), 0.0f, kM2, 0, st), 0.0f);
    EXPECT_EQ(st, -1);
    // Zero variance gives status -1 without a message, unlike the two bad curves below.
    EXPECT_TRUE(shown_.empty());
    std::vector<float> neg = curve(3, 12.164);
    neg[0] = -3.0f;
    EXPECT_EQ(damage(neg, kM0, kM2, 0, st), 0.0f);
    EXPECT_EQ(st, -1);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_NE(shown_[0].lines[0].find("Slope of SN-curve is negative or null"), std::string::npos);
    std::vector<float> bad = curve(3, 12.164, 5, 15.606, 52.6017);
    bad[1] = -1.0f;
    EXPECT_EQ(damage(bad, kM0, kM2, 0, st), 0.0f);
    EXPECT_EQ(st, -1);
    // Messages accumulate within a test, so the second bad curve adds entry 1 after the slope
    // message at entry 0.
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_NE(shown_[1].lines[0].find("S at intersection"), std::string::npos);
}

TEST_F(ClosedFormDamage, SlopeAboveTheGammaRangeIsReported) {
    std::int32_t st = 0;
    // A slope of 70 asks for the gamma function at 1 + 70/2 = 36.
    EXPECT_EQ(damage(curve(70, 12.164), kM0, kM2, 0, st), 0.0f);
    EXPECT_EQ(st, -1);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_NE(shown_[0].lines[0].find("Error in gamma function IERR1="), std::string::npos);
}

TEST_F(ClosedFormDamage, PairedEvaluationEqualsTwoCalls) {
    // Every branch (series, quadrature, expansion) and every pairing of whole and
    // half-integer exponents, also one outside the products (a = 6.7).
    const double as[][2] = {{3.5, 2.5}, {2.5, 3.5}, {3.0, 2.5}, {2.5, 4.0}, {4.0, 3.0}, {1.5, 1.0}, {6.7, 2.5}};
    for (const auto& ab : as) {
        const engine::IncompleteGamma g1(ab[0]), g2(ab[1]);
        // The points crowd around 5 and 25, where the evaluation changes branch, and the last ones
        // approach or pass the range limit.
        for (double x : {0.3, 2.0, 4.9, 5.0, 5.0001, 7.0, 12.5, 24.99, 25.0, 25.01, 30.0, 88.0, 95.0}) {
            double a = 0, b = 0;
            std::int32_t fa = -1, fb = -1, f1 = -1, f2 = -1;
            g1.pair(g2, x, a, fa, b, fb);
            // Equality is exact, with no tolerance: pairing may share work but must not change a
            // single bit. This call also sets f1, so the flag checks must follow it.
            EXPECT_EQ(a, g1(x, f1)) << x;
            EXPECT_EQ(b, g2(x, f2)) << x;
            EXPECT_EQ(fa, f1);
            EXPECT_EQ(fb, f2);
        }
    }
}

TEST_F(ClosedFormDamage, PreparedCurveMatchesTheLibraryIncompleteGamma) {
    // The prepared incomplete gamma against QVGAMI over its three branches.
    for (double a : {1.5, 2.5, 3.5, 3.0, 2.7, 6.0, 7.0}) {
        const engine::IncompleteGamma g(a);
        for (double x : {0.01, 0.7, 4.99, 5.01, 12.0, 24.9, 25.1, 60.0, 90.0, 95.0, 200.0, 800.0}) {
            double ref = 0;
            std::int32_t f1 = 0, f2 = 0;
            QVGAMI(a, x, ref, f1);
            const double got = g(x, f2);
            EXPECT_EQ(f1, f2) << a << " " << x;
            // Beyond the range only the flags have to agree; the values are compared where the
            // library reports success.
            if (f1 == 0) {
                EXPECT_NEAR(got, ref, 1e-13 * std::fabs(ref)) << a << " " << x;
            }
        }
    }
}

}  // namespace
