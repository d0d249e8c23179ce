// response/statistics/tests/sea_state_response_test.cpp
//
// The statistics of a response in one sea state (RSSEAS) against the moments of
// S |H|^2 integrated in the test, long- and short-crested and for a mean-drift
// coefficient; the reduced speed of a sea state (RSFRRD) worked by hand, with the
// curve held above its last Hs and a direction without a curve refused; the
// interpolation of RSSRED; the title layouts and the check of REDSPD.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "response/statistics/sea_state_response.hpp"
#include "response/statistics/spectrum_kernel.hpp"
#include "response/statistics/tests/statistics_fixture.hpp"
#include "response/stores/result_stores.hpp"

namespace {

using statistics_test::StatisticsTest;

// Sets up wave spectra, transfer functions and speed-reduction curves, and recomputes by direct
// integration the moments that RSSEAS must reproduce.
class SeaStateResponse : public StatisticsTest {
public:
    // Public so that the free function curve, which is no member of the fixture, can change
    // directory through it.
    void enter(std::int32_t d) { go(d); }

protected:
    void SetUp() override {
        StatisticsTest::SetUp();
        // Which held sea states have been reported is remembered outside the fixture. Without the
        // reset, a report made in one test could silence the message another test expects.
        response::reset_speed_reduction_reports();
    }
    // The moments m0, m2 of S (amplitude interpolated linearly at the spectrum's
    // frequencies)^2, or S amplitude for a linear coefficient.
    std::array<double, 2> expected_moments(const std::string& spectrum, const std::vector<float>& f,
                                           const std::vector<float>& amp, bool linear) {
        // The wave spectrum is read in directory 1, and the helper always leaves directory 2
        // current, whichever was current before.
        go(1);
        const statistics_test::Function s = function(spectrum);
        go(2);
        std::vector<float> r(s.x.size(), 0.0f);
        for (std::size_t j = 0; j < s.x.size(); ++j) {
            const float w = s.x[j];
            // Outside the frequencies of the transfer function the response is taken as 0; nothing
            // is extrapolated.
            if (w < f.front() || w > f.back()) continue;
            // Finds the interval that holds w. The bound i + 2 < size keeps i + 1 a valid index:
            // with three frequencies i stops at 1 and the last interval serves up to f[2]. At
            // least two frequencies are needed.
            std::size_t i = 0;
            while (i + 2 < f.size() && w > f[i + 1]) ++i;
            // The modulus is interpolated, not the real and imaginary parts separately; with a
            // changing phase the two give different values between the frequencies.
            const double a = amp[i] + (amp[i + 1] - amp[i]) * (w - f[i]) / (f[i + 1] - f[i]);
            r[j] = static_cast<float>(s.y[j] * (linear ? a : a * a));
        }
        return {moment(s.x, r, 0), moment(s.x, r, 2)};
    }
};

TEST_F(SeaStateResponse, LongCrestedStatisticsAreTheMomentsOfTheResponseSpectrum) {
    pm_spectrum("PM8", 1.0f, 8.0f);
    const std::vector<float> f = frequencies(0.1f, 3.0f, 30);
    std::vector<float> re(f.size()), im(f.size()), amp(f.size());
    for (std::size_t i = 0; i < f.size(); ++i) {
        re[i] = 1.0f + f[i];
        im[i] = 0.5f * f[i] * f[i];
        // The reference works with the modulus: at f = 2 the parts 3 and 2 give 3.606.
        amp[i] = std::hypot(re[i], im[i]);
    }
    variable("HEAVE", "RIGID-MOTION", 90.0f, 0.0f, f, re, im);
    // The drift coefficient has the same real part and no imaginary part, so re itself serves as
    // its amplitude in the linear reference below.
    variable("DRIFT1", "MEAN-DRIFT-FORCE", 90.0f, 0.0f, f, re, std::vector<float>(f.size(), 0.0f));
    response::SeaStateRequest r;
    r.variable = "HEAVE";
    r.main_direction = 90.0f;
    r.spectrum = "PM8";
    r.spreading = "NONE";
    response::SeaStateResult out;
    std::int32_t status = -1;
    RSSEAS(r, out, status);
    ASSERT_EQ(status, 0);
    const auto m = expected_moments("PM8", f, amp, false);
    EXPECT_NEAR(out.significant, 4.0 * std::sqrt(m[0]), 2e-5 * out.significant);
    // Zero-crossing period from the zeroth and second moments, in seconds since the frequencies
    // are in rad/s.
    EXPECT_NEAR(out.mean_period, 2 * statistics_test::kPi * std::sqrt(m[0] / m[1]), 2e-5 * out.mean_period);
    // A mean-drift coefficient acts on the spectrum linearly: the mean value 2 m0.
    r.variable = "DRIFT1";
    // The request carries the choice between amplitude and squared amplitude, so the caller sets
    // it along with the name of a drift variable.
    r.linear = true;
    RSSEAS(r, out, status);
    ASSERT_EQ(status, 0);
    const auto d = expected_moments("PM8", f, re, true);
    EXPECT_NEAR(out.significant, 2.0 * d[0], 2e-5 * out.significant);
    // A missing spectrum or direction fails with the status.
    r.spectrum = "NOSUCH";
    shown_.clear();
    RSSEAS(r, out, status);
    EXPECT_NE(status, 0);
    EXPECT_TRUE(shown_line("Cannot find wavespectrum: NOSUCH"));
    // The spectrum is restored first, so the heading is the one cause left for the failure: the
    // variable is stored at 90 and not at 45.
    r.spectrum = "PM8";
    r.main_direction = 45.0f;
    RSSEAS(r, out, status);
    EXPECT_NE(status, 0);
}

TEST_F(SeaStateResponse, BothMomentsBelowTheThresholdGiveZeroStatistics) {
    pm_spectrum("PM8", 1.0f, 8.0f);
    const std::vector<float> f = frequencies(0.1f, 3.0f, 10);
    // An amplitude of 1e-12 enters squared, so m0 is about 1e-24 / 16. A period formed from two
    // such moments would carry no meaning, and the result is set to 0 with a successful status.
    variable("TINY", "RIGID-MOTION", 0.0f, 0.0f, f, std::vector<float>(f.size(), 1e-12f), std::vector<float>(f.size(), 0));
    response::SeaStateRequest r;
    r.variable = "TINY";
    r.spectrum = "PM8";
    r.spreading = "NONE";
    // The result starts with 9 in both statistics, so the zeros below must have been written by
    // the call.
    response::SeaStateResult out{1, 9.0f, 9.0f};
    std::int32_t status = -1;
    RSSEAS(r, out, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(out.significant, 0.0f);
    EXPECT_EQ(out.mean_period, 0.0f);
}

TEST_F(SeaStateResponse, ShortCrestedStatisticsSumTheHeadingsWithTheirWeights) {
    pm_spectrum("PM8", 1.0f, 8.0f);
    cosine_spreading("COS2", 2.0f);
    const std::vector<float> f = frequencies(0.1f, 3.0f, 15);
    const std::vector<float> dirs = {0, 45, 90, 135, 180};
    for (const float d : dirs) {
        std::vector<float> re(f.size(), 1.0f + d / 90.0f);
        variable("HEAVE", "RIGID-MOTION", d, 0.0f, f, re, std::vector<float>(f.size(), 0.0f));
    }
    response::SpreadingSetup setup;
    std::int32_t status = -1;
    // The spreading setup is prepared before the request, which keeps only a pointer to it; setup
    // has to outlive the calls that use r.
    RSSPRW(90.0f, 5, dirs, "COS2", setup, status);
    ASSERT_EQ(status, 0);
    response::SeaStateRequest r;
    r.variable = "HEAVE";
    r.main_direction = 90.0f;
    r.directions = dirs;
    r.spectrum = "PM8";
    r.spreading = "COS2";
    r.setup = &setup;
    response::SeaStateResult out;
    RSSEAS(r, out, status);
    ASSERT_EQ(status, 0);
    const std::vector<float> e = response::direction_weights(setup, 5);
    double m0 = 0, m2 = 0;
    for (std::size_t i = 0; i < dirs.size(); ++i) {
        const auto m = expected_moments("PM8", f, std::vector<float>(f.size(), 1.0f + dirs[i] / 90.0f), false);
        // The moments are summed with the weights first and the statistics formed from the sums.
        // Averaging the significant values or periods of the headings would give other numbers,
        // since both involve square roots.
        m0 += e[i] * m[0];
        m2 += e[i] * m[1];
    }
    EXPECT_NEAR(out.significant, 4.0 * std::sqrt(m0), 2e-5 * out.significant);
    EXPECT_NEAR(out.mean_period, 2 * statistics_test::kPi * std::sqrt(m0 / m2), 2e-5 * out.mean_period);
}

// A speed-reduction curve of directory 1 assigned to the directions.
void curve(SeaStateResponse& t, const std::string& name, const std::vector<float>& hs, const std::vector<float>& fro,
           const std::vector<float>& dirs) {
    std::int32_t st = 0, n = static_cast<std::int32_t>(hs.size());
    std::string text = stores_test::lines3("Curve " + name);
    std::vector<float> h = hs, f = fro;
    RSSPDA("PUT", name, text, n, h, f, st);
    // A failed ASSERT leaves only this function, not the test that called it. If one fails in the
    // loop below, the closing enter(2) is skipped as well and the test carries on in directory 1.
    ASSERT_EQ(st, 0);
    t.enter(1);
    // Directions are assigned one at a time, each call passing a list of length 1.
    for (std::size_t k = 0; k < dirs.size(); ++k) {
        std::vector<float> one = {dirs[k]};
        std::int32_t m = 1;
        RSSPCF("PUT", name, m, one, st);
        ASSERT_EQ(st, 0);
    }
    t.enter(2);
}

TEST_F(SeaStateResponse, ReducedSpeedOfASeaStateWorkedByHand) {
    // Headings 0 and 90 get the curve; 180 is left without one for the refusal at the end.
    curve(*this, "SLOW", {1, 3, 5}, {0.2f, 0.1f, 0.05f}, {0, 90});
    const std::vector<float> froudes = {0.0f, 0.05f, 0.1f, 0.15f, 0.2f};
    // The expected weight is the share of the higher Froude number: F = low + weight x (high -
    // low). For F = 0.125 between 0.1 and 0.15 it is 0.5, and at F = 0.2, the end of the list, it
    // is 1 in the last interval. Where both numbers are equal the weight is 0.
    struct Case {
        float direction, hs;
        std::vector<float> list;
        float low, high, weight;
        std::int32_t held;
    };
    const Case cases[] = {
        // F = 0.2 + (0.1 - 0.2) 1.5 / 2 = 0.125: between 0.1 and 0.15.
        {90, 2.5f, froudes, 0.1f, 0.15f, 0.5f, 0},
        // At or below the first Hs: F = 0.2, the last of the list.
        {0, 0.5f, froudes, 0.15f, 0.2f, 1.0f, 0},
        // Below the first Froude number of the list: that one with weight 0.
        {0, 5.0f, {0.1f, 0.2f}, 0.1f, 0.1f, 0.0f, 0},
        // Above all of them: the last one with weight 0.
        {0, 1.0f, {0.0f, 0.1f}, 0.1f, 0.1f, 0.0f, 0},
        // One Froude number.
        {0, 2.0f, {0.3f}, 0.3f, 0.3f, 0.0f, 0},
        // Above the curve's last Hs: its last Froude number 0.05 is held.
        {90, 7.0f, froudes, 0.0f, 0.05f, 1.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hs);
        response::SpeedReduction out;
        std::int32_t status = -1;
        RSFRRD(c.direction, c.hs, c.list, static_cast<std::int32_t>(c.list.size()), out, status);
        ASSERT_EQ(status, 0);
        EXPECT_FLOAT_EQ(out.froude_low, c.low);
        EXPECT_FLOAT_EQ(out.froude_high, c.high);
        EXPECT_NEAR(out.weight, c.weight, 1e-5);
        // Held is set for 7 m and not for 5 m: a sea state exactly at the curve's last Hs still
        // counts as lying on the curve.
        EXPECT_EQ(out.held, c.held);
    }
    EXPECT_TRUE(shown_line("lies above the last Hs of speed-reduction curve SLOW"));
    // The held sea state is reported once per analysis and direction.
    shown_.clear();
    response::SpeedReduction out;
    std::int32_t status = -1;
    // Heading 90 was already reported by the 7 m case, so another height above the curve stays
    // silent until the reset below starts a new analysis.
    RSFRRD(90.0f, 9.0f, froudes, 5, out, status);
    EXPECT_TRUE(shown_.empty());
    response::reset_speed_reduction_reports();
    RSFRRD(90.0f, 9.0f, froudes, 5, out, status);
    EXPECT_TRUE(shown_line("lies above the last Hs of speed-reduction curve SLOW"));
    // A direction without a curve is refused.
    shown_.clear();
    RSFRRD(180.0f, 2.0f, froudes, 5, out, status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(shown_line("No speed-reduction curve is assigned to the wave direction"));
}

TEST_F(SeaStateResponse, ReducedSpeedInterpolatesTheStatisticsOfTheTwoFroudeNumbers) {
    pm_spectrum("PM8", 1.0f, 8.0f);
    curve(*this, "SLOW", {1, 3, 5}, {0.2f, 0.1f, 0.05f}, {90});
    const std::vector<float> f = frequencies(0.1f, 3.0f, 12);
    // The amplitude is 1 at Froude number 0.1 and 1.5 at 0.15. With a wave height of 1 the
    // significant values are about 1 and 1.5, and the reduced one about 1.25.
    for (const float fr : {0.1f, 0.15f})
        variable("HEAVE", "RIGID-MOTION", 90.0f, fr, f, std::vector<float>(f.size(), fr * 10.0f),
                 std::vector<float>(f.size(), 0.0f));
    response::SeaStateRequest r;
    r.variable = "HEAVE";
    r.main_direction = 90.0f;
    r.spectrum = "PM8";
    r.spreading = "NONE";
    response::SeaStateResult low, high, reduced;
    std::int32_t status = 0;
    r.froude = 0.1f;
    RSSEAS(r, low, status);
    r.froude = 0.15f;
    RSSEAS(r, high, status);
    const std::vector<float> froudes = {0.1f, 0.15f};
    // The 2.5 is used to read the curve, giving F = 0.125 and a weight of 0.5; the spectrum itself
    // was made with height 1. The request still holds Froude number 0.15 from the call before, and
    // the result must not depend on it.
    RSSRED(r, 2.5f, froudes, 2, reduced, status);
    ASSERT_EQ(status, 0);
    EXPECT_NEAR(reduced.significant, low.significant + 0.5f * (high.significant - low.significant), 1e-5);
    // A constant amplitude cancels in the ratio of the moments, so both periods are practically
    // equal. This check shows that the interpolation leaves the period intact more than it tests
    // the weight.
    EXPECT_NEAR(reduced.mean_period, low.mean_period + 0.5f * (high.mean_period - low.mean_period), 1e-4);
    // Without a curve for the direction the failure reaches the caller.
    r.main_direction = 0.0f;
    RSSRED(r, 2.5f, froudes, 2, reduced, status);
    EXPECT_EQ(status, -1);
}

TEST_F(SeaStateResponse, TitlesInTheirLayoutsCutAtTheirWidths) {
    std::array<char, 46> title{};
    // The direction is shown in whole degrees, 90.4 as 90. A blank second variable is left out, as
    // are a spreading of NONE and a second spectrum that is blank or equal to the first.
    RSCTIT("HEAVE", " ", 90.4f, "NS1", "NS12", "COS2", 2, title);
    EXPECT_EQ(trimmed(std::string(title.data(), title.size())), "HEAVE  Dir=90  NS1-NS12  COS2");
    RSCTIT("HEAVE", "PITCH", 270.0f, "NS1", "NS1", "NONE", 1, title);
    EXPECT_EQ(trimmed(std::string(title.data(), title.size())), "HEAVE-PITCH  Dir=270  NS1");
    // The Froude part appears in this title once the data set's FORWARD SPEED is 2; the two titles
    // above were formed without it. RSCTIT prints the integer it is given, whereas RSDTXT prints
    // the Froude number to two decimals, 0.0956 as 0.10.
    set_integer("FORWARD SPEED", 2, 2);
    RSCTIT("HEAVE", "", 0.0f, "NS1", "", "NONE", 3, title);
    EXPECT_EQ(trimmed(std::string(title.data(), title.size())), "HEAVE  Dir=0  Fro=3  NS1");
    std::array<char, 72> text{};
    RSDTXT("HEAVE", "", 90.0f, "NS1", "NS4", "COS2", 0.0956f, text);
    EXPECT_EQ(trimmed(std::string(text.data(), text.size())), "HEAVE  Dir=90  Fro=0.10  NS1-NS4  COS2");
    RSCTIT("VERYLONGNAME", "ANOTHERNAME", 180.0f, "SPECTRUM1", "SPECTRUM9", "SPREADING", 1, title);
    const std::string t(title.data(), title.size());
    // Compared untrimmed: the expected text has exactly 46 characters, the width of the title, and
    // ends inside the name of the first spectrum.
    EXPECT_EQ(t, std::string("VERYLONGNAME-ANOTHERNAME  Dir=180  Fro=1  SPEC"));
}

TEST_F(SeaStateResponse, TheSpeedReductionAdjustmentNamesTheFirstArgumentOutOfRange) {
    struct Case {
        std::int32_t ihdg, iwper, npar;
        float lpp, hs;
        const char* line;
    };
    // The first five rows each spoil one scalar argument. The last has them all in range, so the
    // check reaches the empty speed-factor data. Those are empty in the other rows too, yet there
    // the earlier argument has to be named.
    for (const Case& c : {Case{0, 1, 1, 1, 1, "IHDG ="}, Case{1, 76, 1, 1, 1, "IWPER ="}, Case{1, 1, 4, 1, 1, "NPAR ="},
                          Case{1, 1, 1, 0, 1, "ACTLPP ="}, Case{1, 1, 1, 1, 0, "HSG ="}, Case{1, 1, 1, 1, 1, "SPFAC ="}}) {
        shown_.clear();
        // Filled with 9 so that the zeros expected below show that a refused call clears its
        // results instead of leaving old values in them.
        std::array<float, 3> par{9, 9, 9};
        float period = 9;
        REDSPD(c.ihdg, c.iwper, c.npar, c.lpp, c.hs, {}, {}, 0, 0, par, period);
        EXPECT_TRUE(shown_line("ERROR IN INPUT TO S/R REDSPD"));
        EXPECT_TRUE(shown_line(c.line)) << c.line;
        EXPECT_EQ(par, (std::array<float, 3>{0, 0, 0}));
        EXPECT_EQ(period, 0.0f);
    }
}

}  // namespace
