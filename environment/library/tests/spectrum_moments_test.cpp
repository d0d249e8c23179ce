// environment/library/tests/spectrum_moments_test.cpp
//
// Resampling onto the spectral grid, trapezoid moments and the closed-form moments
// of a response under a gamma-form spectrum.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "environment/library/spectral_statistics.hpp"
#include "environment/library/spectrum_formulas.hpp"
#include "environment/library/spectrum_moments.hpp"
#include "environment/library/tests/env_test_support.hpp"
#include "platform/stop/program_stop.hpp"

namespace {

using env_test::grid;

// The two intervals have different slopes, 2 and 4, so a value taken from the wrong interval shows
// at once: 2.5 must give 4 + 0.5 * 4 = 6.
const std::vector<float> kX = {1.0f, 2.0f, 3.0f};
const std::vector<float> kY = {2.0f, 4.0f, 8.0f};

TEST(Resampling, GridStartingAtTheFirstAbscissa) {
    auto g = grid(1.0, 3.0, 5);
    std::vector<float> s(5), w(5, 0.5f);
    QVRSPL(3, kX, kY, 5, g, s);
    EXPECT_EQ(s, (std::vector<float>{2, 3, 4, 6, 8}));
    QVRSPW(3, kX, kY, 5, g, w, s);
    EXPECT_EQ(s, (std::vector<float>{1, 1.5, 2, 3, 4}));
    // The interpolated value is squared first and weighted afterwards. At 1.5 that is 0.5 * 3^2 =
    // 4.5, whereas interpolating the squares 4 and 16 would give 0.5 * 10 = 5.
    QVRSPC(3, kX, kY, 5, g, w, s);
    EXPECT_EQ(s, (std::vector<float>{2, 4.5, 8, 18, 32}));
    // QVINTD takes double ordinates but must return the same single-precision values as QVRSPL.
    const std::vector<double> yd = {2.0, 4.0, 8.0};
    QVINTD(3, kX, yd, 5, g, s);
    EXPECT_EQ(s, (std::vector<float>{2, 3, 4, 6, 8}));
}

TEST(Resampling, GridBelowAndBeyondTheData) {
    auto g = grid(0.0, 4.0, 9);  // 0, 0.5, ..., 4
    std::vector<float> s(9);
    QVRSPL(3, kX, kY, 9, g, s);
    // The last point below X(1) carries the first ordinate one step to the left.
    EXPECT_EQ(s, (std::vector<float>{0, 2, 2, 3, 4, 6, 8, 0, 0}));
    // The whole grid (-3, -2, -1, 0) lies below X(1) = 1, so no point reaches the data and even
    // the last one stays zero. The fill of 9 proves that the zeros are written.
    auto low = grid(-3.0, 0.0, 4);
    std::vector<float> z(4, 9.0f);
    QVRSPL(3, kX, kY, 4, low, z);
    EXPECT_EQ(z, (std::vector<float>{0, 0, 0, 0}));
}

// On a grid that begins between X(1) and X(2) the routines differ at the first point: QVRSPC
// interpolates there, while QVRSPL returns the first ordinate. From the second point on QVRSPL
// interpolates, 4 at 2.0 and 6 at 2.5.
TEST(Resampling, GridStartingInsideTheFirstInterval) {
    auto g = grid(1.5, 2.5, 3);
    std::vector<float> s(3), w(3, 1.0f);
    QVRSPC(3, kX, kY, 3, g, w, s);
    EXPECT_FLOAT_EQ(s[0], 9.0f);  // y(1.5) = 3, squared
    QVRSPL(3, kX, kY, 3, g, s);
    EXPECT_FLOAT_EQ(s[0], 2.0f);  // the first ordinate
    EXPECT_FLOAT_EQ(s[1], 4.0f);
    EXPECT_FLOAT_EQ(s[2], 6.0f);
}

TEST(TrapezoidMoments, ValuesAndDegenerateCases) {
    // With a unit spectrum on [0, 2] the k-th moment is 2^(k+1) / (k+1), that is 2, 2, 8/3 and
    // 32/5. The step of 0.001 keeps the trapezoid error inside the tolerances.
    auto w = grid(0.0, 2.0, 2001);
    std::vector<float> s(w.size(), 1.0f);
    float m0, m1, m2, m4, hs, tz, eps;
    QVSMOM(2001, w, w, s, m0, m1, m2, m4, hs, tz, eps);
    EXPECT_NEAR(m0, 2.0, 1e-5);
    EXPECT_NEAR(m1, 2.0, 1e-4);
    EXPECT_NEAR(m2, 8.0 / 3, 1e-3);
    EXPECT_NEAR(m4, 32.0 / 5, 2e-3);
    EXPECT_NEAR(hs, 4 * std::sqrt(2.0), 1e-4);
    EXPECT_NEAR(tz, 6.2831855 * std::sqrt(m0 / m2), 1e-5);
    EXPECT_NEAR(eps, std::sqrt(1 - (m2 / m0) * (m2 / m4)), 1e-5);
    // A descending abscissa integrates to the same values.
    std::vector<float> rw(w.rbegin(), w.rend());
    // Separate moment variables keep m0 as the reference, but hs, tz and eps are overwritten from
    // here on, so their checks against the first call have to stand above.
    float r0, r1, r2, r4;
    QVSMOM(2001, rw, rw, s, r0, r1, r2, r4, hs, tz, eps);
    EXPECT_NEAR(r0, m0, 1e-4);
    // One point spans no interval, so all seven results must come back as zero.
    QVSMOM(1, w, w, s, m0, m1, m2, m4, hs, tz, eps);
    EXPECT_EQ(m0 + m1 + m2 + m4 + hs + tz + eps, 0.0f);
    // m0 is about 2E-20 here, still positive, yet the derived values are zero. A zero hs therefore
    // does not imply a zero m0.
    std::vector<float> tiny(w.size(), 1e-20f);
    QVSMOM(2001, w, w, tiny, m0, m1, m2, m4, hs, tz, eps);
    EXPECT_GT(m0, 0.0f);
    EXPECT_EQ(hs + tz + eps, 0.0f);
    // A negative spectrum gives a negative m0, whose square root would be NaN. The expected height
    // is zero.
    std::vector<float> neg(w.size(), -1.0f);
    QVSMOM(2001, w, w, neg, m0, m1, m2, m4, hs, tz, eps);
    EXPECT_EQ(hs, 0.0f);
}

// Moments by brute force of the same interpolated response under the spectrum.
std::array<double, 3> brute_moments(const std::vector<float>& f, const std::vector<float>& h, double tz, double p1,
                                    double p2) {
    // QVGPAR receives no wave height, so these moments belong to Hs = 1 and the caller has to
    // scale them by Hs squared.
    double a = 0, b = 0;
    QVGPAR(tz, p1, p2, a, b);
    // The response rises linearly from zero at w = 0 to the first ordinate and is linear between
    // ordinates. Beyond the last frequency it decays with the power p2: for p2 = 4, at w = 5 it is
    // 0.2 * (2.5 / 5)^4 = 0.0125.
    auto hat = [&](double w) {
        if (w <= f[0]) return h[0] * w / f[0];
        for (std::size_t i = 0; i + 1 < f.size(); ++i)
            if (w <= f[i + 1]) return h[i] + (h[i + 1] - h[i]) * (w - f[i]) / (f[i + 1] - f[i]);
        return h.back() * std::pow(f.back() / w, p2);
    };
    std::array<double, 3> m{};
    const int n = 400000;
    const double top = 60.0;
    for (int i = 1; i <= n; ++i) {
        // Midpoints keep w off zero, where the negative powers are infinite; the first is 7.5E-5.
        // Cutting at 60 costs little, because even the second-moment integrand falls as w^-7 for
        // both exponent pairs.
        const double w = top * (i - 0.5) / n;
        const double s = a * std::pow(w, -p1) * std::exp(-b * std::pow(w, -p2));
        for (int k = 0; k < 3; ++k) m[k] += std::pow(w, k) * hat(w) * s * top / n;
    }
    return m;
}

TEST(SpectralStatistics, ClosedFormMatchesQuadrature) {
    const std::vector<float> f = {0.2f, 0.4f, 0.7f, 1.0f, 1.5f, 2.5f};
    const std::vector<float> h = {0.5f, 2.0f, 3.0f, 1.5f, 0.8f, 0.2f};
    // The second pair breaks the relation p1 = p2 + 1 that holds for the first, so a closed form
    // valid just under that relation would fail.
    for (auto [p1, p2] : {std::pair{5.0f, 4.0f}, std::pair{6.0f, 3.0f}}) {
        std::vector<float> mom(3);
        std::int32_t st = -1;
        QVSPST(6, f, h, 2.0f, 8.0f, p1, p2, mom, st);
        EXPECT_EQ(st, 0);
        auto ref = brute_moments(f, h, 8.0, p1, p2);
        // The factor 4 is Hs squared for Hs = 2, since the reference moments are for unit height.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(mom[k] / (4.0 * ref[k]), 1.0, 1e-4) << p1 << " " << k;
    }
}

TEST(SpectralStatistics, ConstantResponseReproducesTheSpectrum) {
    auto f = grid(0.01, 30.0, 60);
    std::vector<float> h(60, 1.0f), mom(3);
    std::int32_t st = 0;
    QVSPST(60, f, h, 4.0f, 9.0f, 5.0f, 4.0f, mom, st);
    // A unit response leaves the spectrum itself, whose m0 is Hs^2 / 16 = 16 / 16 = 1, and whose
    // period 2 pi sqrt(m0 / m2) must return the input 9.
    EXPECT_NEAR(mom[0], 1.0, 2e-3);
    EXPECT_NEAR(6.2831853 * std::sqrt(mom[0] / mom[2]), 9.0, 0.05);
    QVSPST(60, f, h, 0.0f, 9.0f, 5.0f, 4.0f, mom, st);
    EXPECT_EQ(mom[0] + mom[1] + mom[2], 0.0f);
}

class SpectralLimits : public env_test::MessagesTest {};

TEST_F(SpectralLimits, MoreThanSixtyFrequenciesAreRefusedWithTheLimitLines) {
    auto f = grid(0.1, 3.0, 61);
    // The moments start at 7, so the zero checked below shows that a refused call clears its
    // result.
    std::vector<float> h(61, 1.0f), mom(3, 7.0f);
    std::int32_t st = 0;
    QVSPST(61, f, h, 1.0f, 9.0f, 5.0f, 4.0f, mom, st);
    EXPECT_NE(st, 0);
    EXPECT_EQ(mom[0], 0.0f);
    EXPECT_TRUE(shown_text("TO MANY FREQUENCIES  61"));
    EXPECT_TRUE(shown_text("WHILE ARRAY LIMITATION IS  60"));
    EXPECT_TRUE(shown_text("REMEDY : CHANGE MXOMG IN GAMMAF"));
}

TEST_F(SpectralLimits, TheKernelsStillStopOnTheirLimits) {
    // The arrays are larger than either count passed, so the stops come from the argument checks:
    // the second argument 3 with a count of 10, then the count 61. Unlike QVSPST, which returns a
    // status, INTP throws.
    std::vector<double> w(62, 1.0), y(62, 1.0), coef(4 * 61);
    EXPECT_THROW(INTP(4.0, 3, 10, w, y, coef), platform::ProgramStop);
    EXPECT_THROW(INTP(4.0, 1, 61, w, y, coef), platform::ProgramStop);
}

}  // namespace
