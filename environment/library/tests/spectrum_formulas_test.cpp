// environment/library/tests/spectrum_formulas_test.cpp
//
// Wave spectra: pinned ordinates, the zeroth moment Hs^2/16 on a fine grid, the peak
// where the formula puts it, the gamma forms and the refusal of invalid sea states.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "environment/library/spectrum_formulas.hpp"
#include "environment/library/spectrum_moments.hpp"
#include "environment/library/tests/env_test_support.hpp"

namespace {

using env_test::argmax;
using env_test::grid;
using env_test::moment;

// The sea state goes into QVWSPC and comes back changed. Which members are input depends on the
// code: hs and t for 1, 2, 4 and 22, alpha and wp for 12, hs and wp for 3, 5 and 6. The
// initialiser lists below rely on the member order.
struct Sea {
    float hs = 0, t = 0, alpha = 0, wp = 0;
    std::int32_t ierr = 0;
};

std::vector<float> spectrum(std::int32_t code, const std::vector<float>& w, Sea& sea, float gamma = 3.3f,
                            float siga = 0.07f, float sigb = 0.09f) {
    // Starting at -1 tells an ordinate that was never written from one set to zero.
    std::vector<float> s(w.size(), -1.0f);
    QVWSPC(code, static_cast<std::int32_t>(w.size()), w, s, sea.hs, sea.t, sea.alpha, sea.wp, 0.0f, gamma, siga,
           sigb, 9.81f, sea.ierr);
    return s;
}

TEST(WaveSpectra, PiersonMoskowitzPinnedValues) {
    std::vector<float> w = {0.04f, 0.446106148f};
    Sea sea{1.0f, 10.0f};
    auto s = spectrum(1, w, sea);
    EXPECT_NEAR(sea.wp, 0.446106, 1e-6);
    EXPECT_FLOAT_EQ(s[0], 0.0f);
    // At the peak S = (5/16) Hs^2 / wp * exp(-1.25) = 0.700506 * 0.286505 = 0.20070. At 0.04,
    // about wp / 11, the exponent is near -19000 and the ordinate underflows to zero.
    EXPECT_NEAR(s[1], 0.20070, 1e-5);
    EXPECT_NEAR(0.3125f / sea.wp, 0.700506, 1e-5);
}

TEST(WaveSpectra, IsscPinnedValues) {
    Sea sea{2.0f, 10.0f};
    std::vector<float> w = {0.484918f};
    auto s = spectrum(4, w, sea);
    EXPECT_NEAR(sea.wp, 0.484918, 1e-6);
    // The same peak formula with Hs^2 = 4: 1.25 / 0.484918 * 0.286505 = 0.73854.
    EXPECT_NEAR(s[0], 0.73854, 1e-4);
}

TEST(WaveSpectra, JonswapWithGammaOneIsPiersonMoskowitz) {
    // Emptied first, so that the integrals read below were computed for gamma 1 by this test.
    environment::jonswap_cache() = {};
    auto w = grid(0.01, 6.0, 4000);
    Sea j{3.0f, 8.0f};
    auto sj = spectrum(2, w, j, 1.0f);
    auto& c = environment::jonswap_cache();
    // For gamma 1 the integrals have closed forms: the zeroth is 1 / (4 * 1.25) = 0.2 and the
    // second is sqrt(pi / 1.25) / 4 = 0.3963.
    EXPECT_NEAR(c.i0, 0.2, 2e-3);
    EXPECT_NEAR(c.i2, 0.3963, 2e-3);
    Sea p{3.0f, 8.0f};
    auto sp = spectrum(1, w, p);
    // The tolerance is one percent of the highest ordinate, since a relative one would be too
    // strict where the spectrum is almost zero.
    for (std::size_t i = 0; i < w.size(); i += 97) EXPECT_NEAR(sj[i], sp[i], 0.01 * sp[argmax(sp)]);
}

// Every spectrum integrates to Hs^2/16 and peaks where its formula says.
TEST(WaveSpectra, IntegrateToHsSquaredOver16AndPeakWhereExpected) {
    auto w = grid(0.005, 8.0, 16000);
    struct Case {
        std::int32_t code;
        float hs, t;
        double peak;  // expected peak frequency (0: take WP)
    } cases[] = {{1, 4.0f, 8.0f, 0.0}, {4, 4.0f, 9.0f, 0.0}, {2, 5.0f, 9.0f, 0.0}, {22, 5.0f, 11.0f, 0.0}};
    for (const auto& c : cases) {
        Sea sea{c.hs, c.t};
        auto s = spectrum(c.code, w, sea);
        EXPECT_NEAR(moment(w, s), c.hs * c.hs / 16.0, 0.002 * c.hs * c.hs / 16.0) << "code " << c.code;
        EXPECT_NEAR(w[argmax(s)], sea.wp, 0.002) << "code " << c.code;
    }
}

TEST(WaveSpectra, JonswapCode12ReturnsHsAndTzOfItsLevel) {
    auto w = grid(0.005, 8.0, 16000);
    Sea a{4.0f, 9.0f};
    spectrum(2, w, a);
    Sea b;
    // Code 2 has turned Hs and Tz into a level and a peak frequency; code 12 must turn them back.
    // The hs and t of b start at zero, so the values checked can only come from the call.
    b.alpha = a.alpha;
    b.wp = a.wp;
    auto s = spectrum(12, w, b);
    EXPECT_NEAR(b.hs, 4.0, 1e-4);
    EXPECT_NEAR(b.t, 9.0, 1e-4);
    EXPECT_NEAR(moment(w, s), 1.0, 0.003);
}

TEST(WaveSpectra, JonswapCode22ReplacesTpByTz) {
    std::vector<float> w = {0.5f};
    Sea sea{3.0f, 10.0f};
    spectrum(22, w, sea);
    // 2 pi / 10 = 0.6283185, so the period given is taken as the peak period, unlike in code 2.
    EXPECT_NEAR(sea.wp, 0.6283185, 1e-6);
    EXPECT_LT(sea.t, 10.0f);  // Tz, which a second call must not take as Tp
}

TEST(WaveSpectra, JonswapReusesIntegralsForNearlyEqualShape) {
    std::vector<float> w = {0.5f};
    Sea sea{3.0f, 8.0f};
    spectrum(2, w, sea, 2.0f);
    const double i0 = environment::jonswap_cache().i0;
    // The planted value survives a gamma changed by 5e-6 and is replaced when gamma moves by 0.5.
    // The last check also rules out a return of the integral for gamma 2.
    environment::jonswap_cache().i0 = 12345.0;  // marks a recomputation
    spectrum(2, w, sea, 2.0f + 5e-6f);
    EXPECT_EQ(environment::jonswap_cache().i0, 12345.0);
    spectrum(2, w, sea, 2.5f);
    EXPECT_NE(environment::jonswap_cache().i0, 12345.0);
    EXPECT_NE(environment::jonswap_cache().i0, i0);
}

TEST(WaveSpectra, TorsethaugenFormsIntegrateToHsSquaredOver16) {
    auto w = grid(0.01, 6.0, 6000);
    for (std::int32_t code : {3, 5, 6}) {
        // With Hs = 4 the fully developed peak period is 6.6 * 4^(1/3) = 10.48 s, so 6 and 10 lie
        // on the wind side and 16 on the swell side.
        for (float tp : {6.0f, 10.0f, 16.0f}) {  // wind and swell dominated seas
            // These codes take the peak from wp. The period starts at zero and must come back
            // positive.
            Sea sea{4.0f, 0.0f, 0.0f, 6.2831855f / tp};
            auto s = spectrum(code, w, sea);
            EXPECT_EQ(sea.ierr, 0);
            for (float v : s) ASSERT_TRUE(std::isfinite(v));
            const double target = 1.0;  // 4^2 / 16
            const double tol = code == 3 ? 1e-3 : 0.08;  // the simplified form is unscaled
            EXPECT_NEAR(moment(w, s), target, tol) << code << " " << tp;
            EXPECT_GT(sea.t, 0.0f);
        }
    }
}

TEST(WaveSpectra, TorsethaugenAtFullyDevelopedPeakHasNoSecondPeak) {
    float hs1, tp1, g1, n1, m1, g01, hs2, tp2, g2, n2, m2, g02;
    std::int32_t st = -1;
    // 6.6 * 1.5874 = 10.477. At this border between wind sea and swell the first peak takes the
    // whole Hs and nothing is left for the second.
    const float tf = 6.6f * std::cbrt(4.0f);
    EXPECT_NEAR(tf, 10.477, 1e-3);
    QVTorsSimplified(4.0f, tf, 9.81f, hs1, tp1, g1, n1, m1, g01, hs2, tp2, g2, n2, m2, g02, st);
    EXPECT_EQ(st, 0);
    EXPECT_FLOAT_EQ(hs1, 4.0f);
    EXPECT_FLOAT_EQ(hs2, 0.0f);
    QVTorsFull(4.0f, tf, 9.81f, hs1, tp1, g1, n1, m1, g01, hs2, tp2, g2, n2, m2, g02, st);
    EXPECT_FLOAT_EQ(hs2, 0.0f);
    // The empty peak is skipped: the full spectrum is finite and holds Hs^2/16.
    auto w = grid(0.01, 6.0, 6000);
    Sea sea{4.0f, 0.0f, 0.0f, 6.2831855f / tf};
    auto s = spectrum(3, w, sea);
    for (float v : s) ASSERT_TRUE(std::isfinite(v));
    EXPECT_NEAR(moment(w, s), 1.0, 1e-3);
}

TEST(WaveSpectra, InvalidSeaStatesGiveZeroSpectrumAndErrorStatus) {
    std::vector<float> w = grid(0.1, 3.0, 50);
    // Each row spoils one input: the height, the period, gamma or the peak frequency. Code 7 has a
    // good sea state, so there it is the code itself that is refused, and its ordinates are not
    // checked.
    struct Case {
        std::int32_t code;
        Sea sea;
        float gamma;
    } cases[] = {
        {1, {0.0f, 8.0f}, 3.3f},  {1, {2.0f, -1.0f}, 3.3f}, {4, {2.0f, 0.0f}, 3.3f},
        {2, {2.0f, 8.0f}, 0.0f},  {2, {-2.0f, 8.0f}, 3.3f}, {22, {2.0f, 0.0f}, 3.3f},
        {3, {2.0f, 0, 0, 0.0f}, 3.3f}, {5, {0.0f, 0, 0, 0.6f}, 3.3f}, {7, {2.0f, 8.0f}, 3.3f},
    };
    for (auto c : cases) {
        c.sea.ierr = 0;
        auto s = spectrum(c.code, w, c.sea, c.gamma);
        EXPECT_EQ(c.sea.ierr, -1) << c.code;
        if (c.code != 7) {
            for (float v : s) EXPECT_EQ(v, 0.0f) << c.code;
        }
    }
}

TEST(WaveSpectra, GeneralGammaWithFiveAndFourIsPiersonMoskowitz) {
    auto w = grid(0.01, 6.0, 6000);
    std::vector<float> s(w.size());
    // A start value that is neither 0 nor -1 shows that the call sets the status itself.
    std::int32_t ierr = -5;
    QVGSPC(static_cast<std::int32_t>(w.size()), w, 3.0f, 8.0f, 5.0f, 4.0f, s, ierr);
    EXPECT_EQ(ierr, 0);
    const double wz = 6.283185307 / 8.0;
    // Pierson-Moskowitz written with Tz. Its zeroth moment is a / (4 b) = Hs^2 / 16, here 0.2725 /
    // (4 * 0.1211) = 0.5625.
    const double a = 9.0 * std::pow(wz, 4) / (4.0 * M_PI), b = std::pow(wz, 4) / M_PI;
    for (std::size_t i = 100; i < w.size(); i += 500)
        EXPECT_NEAR(s[i], a * std::pow(w[i], -5) * std::exp(-b * std::pow(w[i], -4)), 1e-5 * (1 + s[i]));
    EXPECT_NEAR(moment(w, s), 9.0 / 16.0, 1e-3);
    // The maximum lies at w^4 = 4 b / 5, which gives Tp = Tz * (1.25 pi)^(1/4) = 8 * 1.4077 =
    // 11.26 s.
    EXPECT_NEAR(6.283185 / w[argmax(s)], std::pow(1.25 * M_PI, 0.25) * 8.0, 0.02);
    double A = 0, B = 0;
    QVGPAR(8.0, 5.0, 4.0, A, B);
    // QVGPAR gives A for unit Hs, so the factor Hs^2 = 9 is divided out.
    EXPECT_NEAR(A, a / 9.0, 1e-9);
    EXPECT_NEAR(B, b, 1e-9);
}

TEST(WaveSpectra, GeneralGammaMatchesHsAndTz) {
    // The second moment weights the tail by the frequency squared, so this grid reaches further
    // than the others.
    auto w = grid(0.005, 20.0, 40000);
    std::vector<float> s(w.size());
    std::int32_t ierr = 0;
    QVGSPC(static_cast<std::int32_t>(w.size()), w, 2.0f, 7.0f, 6.0f, 3.0f, s, ierr);
    const double m0 = moment(w, s), m2 = moment(w, s, 2);
    EXPECT_NEAR(4.0 * std::sqrt(m0), 2.0, 0.01);
    EXPECT_NEAR(2 * M_PI * std::sqrt(m0 / m2), 7.0, 0.05);
    // With a tail of w^-L the second moment is infinite for L up to 3, so no Tz can be matched.
    // The array still holds the first spectrum, and the zero below shows that it was cleared.
    QVGSPC(static_cast<std::int32_t>(w.size()), w, 2.0f, 7.0f, 2.5f, 3.0f, s, ierr);  // L <= 3
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(s[1000], 0.0f);
}

TEST(WaveSpectra, OchiHubbleSwellAloneAndTwoParts) {
    auto w = grid(0.01, 6.0, 6000);
    std::vector<float> s(w.size());
    float hs = 0, tz = 0;
    std::int32_t ierr = -5;
    // A second part with all its parameters zero adds nothing and is no error.
    QVOCHI(static_cast<std::int32_t>(w.size()), w, 3.0f, 12.0f, 2.0f, 0.0f, 0.0f, 0.0f, hs, tz, s, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(hs, 3.0, 0.01);
    EXPECT_NEAR(moment(w, s), 9.0 / 16.0, 0.005);
    EXPECT_NEAR(w[argmax(s)], 6.2831855 / 12.0, 0.002);
    // The parts add as energy, not as heights: 9 + 4 = 13, so the combined Hs is sqrt(13) = 3.61
    // and not 5.
    QVOCHI(static_cast<std::int32_t>(w.size()), w, 3.0f, 12.0f, 2.0f, 2.0f, 6.0f, 1.5f, hs, tz, s, ierr);
    EXPECT_NEAR(moment(w, s), 13.0 / 16.0, 0.01);
    EXPECT_NEAR(hs, std::sqrt(13.0), 0.02);
    // A negative shape parameter is refused, and the ordinates of the call before are overwritten
    // with zero.
    QVOCHI(static_cast<std::int32_t>(w.size()), w, 3.0f, 12.0f, -1.0f, 0.0f, 0.0f, 0.0f, hs, tz, s, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(s[500], 0.0f);
}

}  // namespace
