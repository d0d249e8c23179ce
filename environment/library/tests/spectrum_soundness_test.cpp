// environment/library/tests/spectrum_soundness_test.cpp
//
// The spectrum rule: the moments single precision holds as normal positive numbers,
// the words of its refusals, and its judgement of the fatigue part's spectrum shapes
// at a sea state, each shape parameter and each sea-state value at both ends.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "environment/library/spectrum_formulas.hpp"
#include "environment/library/spectrum_soundness.hpp"

namespace {

using environment::SpectralMoments;
using environment::SpectrumShape;

// A refusal can break a sentence across several lines. Joining them with single blanks lets a case
// search for text that runs over a break, and no lines at all yield an empty text.
std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += (all.empty() ? "" : " ") + l;
    return all;
}

TEST(SpectrumRule, MomentsHoldOnlyAsNormalPositiveSinglePrecisionNumbers) {
    // The limits are kept in double so that values outside the single-precision range, such as
    // huge * 2, can be formed without turning into infinity.
    const double tiny = std::numeric_limits<float>::min(), huge = std::numeric_limits<float>::max();
    // The two flags separate kinds of refusal. Zero, negative and subnormal moments are within
    // range but do not hold; a moment above the largest float fails both, and so does NaN. The row
    // with tiny and huge shows that both limits themselves are accepted.
    struct Case {
        double m0, m2;
        bool holds, within;
        const char* first;
        const char* last;
    } cases[] = {
        {0.25, 0.1, true, true, "", ""},
        {tiny, huge, true, true, "", ""},
        {0.0, 0.0, false, true, "m0 = 0 and m2 = 0 are not normal positive", "single-precision numbers."},
        {0.25, tiny / 2, false, true, "m0 = 0.25 and m2 = 5.877E-39 are not normal positive",
         "single-precision numbers."},
        {-1.0, 0.5, false, true, "m0 = -1 and m2 = 0.5 are not normal positive", "single-precision numbers."},
        {0.25, huge * 2, false, false, "m0 = 0.25 and m2 = 6.806E+38 lie beyond single precision.", ""},
        {std::nan(""), 0.5, false, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.m0) + " " + std::to_string(c.m2));
        const SpectralMoments m{c.m0, c.m2};
        EXPECT_EQ(environment::moments_hold(m), c.holds);
        EXPECT_EQ(environment::moments_within(m), c.within);
        // Rows without an expected wording, NaN among them, are checked for the two flags and not
        // for the refusal text.
        if (*c.first == '\0') continue;
        const auto [first, last] = environment::moment_refusal("", m);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
    }
    // The moments of a sea state and of ordinates, in double precision.
    const SpectralMoments s = environment::sea_state_moments(2.0, 8.0);
    // m0 is Hs^2 / 16 = 4 / 16 = 0.25, and m2 is m0 times (2 pi / Tz)^2, about 0.154.
    EXPECT_DOUBLE_EQ(s.m0, 0.25);
    EXPECT_DOUBLE_EQ(s.m2, 0.25 * std::pow(2.0 * M_PI / 8.0, 2));
    // A zero period yields m2 = 0 instead of a division by zero, and moments_hold then rejects it
    // as it does any zero moment.
    EXPECT_EQ(environment::sea_state_moments(2.0, 0.0).m2, 0.0);
    const std::vector<float> w = {1.0f, 2.0f, 3.0f}, y = {1.0f, 1.0f, 0.0f};
    const SpectralMoments o = environment::ordinate_moments(w, y);
    // Trapezoids over unit steps: m0 = 0.5 * (1 + 1) + 0.5 * (1 + 0) = 1.5. For m2 the ordinates
    // are first multiplied by w^2, giving 1, 4 and 0, and so 2.5 + 2 = 4.5.
    EXPECT_DOUBLE_EQ(o.m0, 1.5);
    EXPECT_DOUBLE_EQ(o.m2, 0.5 * (1.0 + 4.0) + 0.5 * 4.0);
}

// Each parameter of each shape at both ends of its range, and the sea state's values
// at both ends, at Hs 2 m and a period of 8 s unless the case says otherwise.
TEST(SpectrumRule, JudgesEachShapeAtASeaState) {
    // The shape parameters begin at index 1 of the array: gamma, sigma A and sigma B for Jonswap,
    // L and N for the general gamma form. For Ochi-Hubble, index 1 is the shape, and indices 2 and
    // 3 are the wind sea's Hs and Tp, as its refusal prints them.
    struct Case {
        const char* label;
        SpectrumShape shape;
        // Both values fit a float even at their extremes, but the moments derived from them need
        // double. Hs = 1E-30 gives m0 = 1E-60 / 16 = 6.25E-62, which single precision would flush
        // to zero, and Hs = 1E30 gives 6.25E+58, which would overflow.
        float hs, period;
        const char* fault;  // a part of the refusal; empty when the spectrum is sound
    } cases[] = {
        {"JONSWAP gamma 3.3", {"WAV-SHA-JONSWAP", {0, 3.3f, 0.07f, 0.09f}, ""}, 2, 8, ""},
        {"JONSWAP gamma 1E20", {"WAV-SHA-JONSWAP", {0, 1e20f, 0.07f, 0.09f}, ""}, 2, 8, ""},
        {"JONSWAP gamma 1E25", {"WAV-SHA-JONSWAP", {0, 1e25f, 0.07f, 0.09f}, ""}, 2, 8,
         "at the sea state Hs = 2, Tz = 8 the spectral moments of its ordinates m0 = 0 and m2 = 0 are not normal "
         "positive single-precision numbers."},
        {"JONSWAP gamma 1E30", {"WAV-SHA-JONSWAP", {0, 1e30f, 0.07f, 0.09f}, ""}, 2, 8,
         "spectral moments of its ordinates m0 = 0 and m2 = 0"},
        {"JONSWAP gamma 1E-30", {"WAV-SHA-JONSWAP", {0, 1e-30f, 0.07f, 0.09f}, ""}, 2, 8, ""},
        {"JONSWAP sigma A 1E-30", {"WAV-SHA-JONSWAP", {0, 3.3f, 1e-30f, 0.09f}, ""}, 2, 8, ""},
        {"JONSWAP sigma A 1E30", {"WAV-SHA-JONSWAP", {0, 3.3f, 1e30f, 0.09f}, ""}, 2, 8, ""},
        {"JONSWAP sigma B 1E-30", {"WAV-SHA-JONSWAP", {0, 3.3f, 0.07f, 1e-30f}, ""}, 2, 8, ""},
        {"JONSWAP sigma B 1E30", {"WAV-SHA-JONSWAP", {0, 3.3f, 0.07f, 1e30f}, ""}, 2, 8, ""},
        {"JONSWAP sigma A 0", {"WAV-SHA-JONSWAP", {0, 3.3f, 0.0f, 0.09f}, ""}, 2, 8,
         "its formula gives no spectrum at the sea state Hs = 2, Tz = 8."},
        {"gamma L 5 N 4", {"WAV-SHA-GAMMA", {0, 5, 4}, ""}, 2, 8, ""},
        {"gamma L 1E30", {"WAV-SHA-GAMMA", {0, 1e30f, 4}, ""}, 2, 8, "its formula gives no spectrum"},
        {"gamma L 1E-30", {"WAV-SHA-GAMMA", {0, 1e-30f, 4}, ""}, 2, 8, "its formula gives no spectrum"},
        {"gamma N 1E30", {"WAV-SHA-GAMMA", {0, 5, 1e30f}, ""}, 2, 8,
         "at the sea state Hs = 2, Tz = 8 its coefficients A = 0.02378 and B = 0 are not finite positive numbers."},
        {"gamma N 1E-30", {"WAV-SHA-GAMMA", {0, 5, 1e-30f}, ""}, 2, 8, "its formula gives no spectrum"},
        {"Pierson-Moskowitz", {"WAV-SHA-PM", {}, ""}, 2, 8, ""},
        {"Pierson-Moskowitz Hs 1E-30", {"WAV-SHA-PM", {}, ""}, 1e-30f, 8,
         "the sea state Hs = 1E-30, Tz = 8 stands for the spectral moments m0 = 6.25E-62 and m2 = 3.855E-62 are "
         "not normal positive single-precision numbers."},
        {"Pierson-Moskowitz Hs 1E30", {"WAV-SHA-PM", {}, ""}, 1e30f, 8,
         "m0 = 6.25E+58 and m2 = 3.855E+58 lie beyond single precision."},
        {"Pierson-Moskowitz Tz 1E30", {"WAV-SHA-PM", {}, ""}, 2, 1e30f, "Tz = 1E+30 stands for the spectral moments"},
        {"Pierson-Moskowitz Tz 1E-30", {"WAV-SHA-PM", {}, ""}, 2, 1e-30f, "lie beyond single precision."},
        {"ISSC", {"WAV-SHA-ISSC", {}, ""}, 2, 8, ""},
        {"an unknown type is Pierson-Moskowitz", {"WAV-SHA-ODD", {}, ""}, 2, 8, ""},
        {"Torsethaugen full", {"WAV-SHA-TORS", {0}, "Full"}, 2, 8, ""},
        {"Torsethaugen simplified", {"WAV-SHA-TORS", {0}, ""}, 4, 12, ""},
        {"Torsethaugen Hs 1E30", {"WAV-SHA-TORS", {0}, "Full"}, 1e30f, 8, "lie beyond single precision."},
        {"Ochi-Hubble", {"WAV-SHA-OCHIHUBB", {0, 2, 1.5f, 6, 1}, ""}, 3, 12, ""},
        {"Ochi-Hubble shape 1E30", {"WAV-SHA-OCHIHUBB", {0, 1e30f, 1.5f, 6, 1}, ""}, 3, 12,
         "its formula gives no spectrum at the sea state Hs = 3, Tp = 12 (wind sea Hs = 1.5, Tp = 6)."},
        {"Ochi-Hubble wind Hs 1E30", {"WAV-SHA-OCHIHUBB", {0, 2, 1e30f, 6, 1}, ""}, 3, 12,
         "the sea state Hs = 1E+30, Tp = 6 stands for the spectral moments"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Torsethaugen and Ochi-Hubble take the period as a peak period. The label has to match,
        // because the refusals print it in front of the value, as in "Tp = 12".
        const std::string_view label = c.shape.type == "WAV-SHA-TORS" || c.shape.type == "WAV-SHA-OCHIHUBB" ? "Tp"
                                                                                                             : "Tz";
        // Refusals come from different stages, so the expected parts differ: the sea state's own
        // moments, the coefficients A and B, the formula giving no spectrum, or the moments of the
        // computed ordinates. Gamma 1E20 still passes the last stage, while 1E25 leaves ordinate
        // moments of zero.
        const std::string fault = joined(environment::sea_state_fault(c.shape, c.hs, c.period, label, 9.81f));
        // A sound spectrum must return no text whatever, whereas a faulty one is searched for the
        // expected part, so words around that part may change without breaking the case.
        if (*c.fault == '\0') EXPECT_EQ(fault, "");
        else EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
}

TEST(SpectrumRule, AJudgementLeavesTheJonswapMemoAsItWas) {
    std::vector<float> w(50), s(50);
    // The frequencies run from 0.1 to 2.55 and so avoid zero.
    for (std::size_t i = 0; i < w.size(); ++i) w[i] = 0.1f + 0.05f * static_cast<float>(i);
    float hs = 2.0f, t = 8.0f, alpha = 0.0f, wp = 0.0f;
    std::int32_t ierr = 0;
    // This call fills the memo with the values for gamma 3.3, sigma A 0.07 and sigma B 0.09.
    QVWSPC(2, 50, w, s, hs, t, alpha, wp, 0.0f, 3.3f, 0.07f, 0.09f, 1.0f, ierr);
    // The memo is copied by value. A reference could follow later changes, and the comparisons
    // below would then check the memo against itself.
    const environment::JonswapCache before = environment::jonswap_cache();
    (void)environment::sea_state_fault({"WAV-SHA-JONSWAP", {0, 7.0f, 0.08f, 0.1f}, ""}, 2, 8, "Tz", 9.81f);
    // The judgement in between used a different gamma and different sigmas, so a memo that was not
    // put back would show here. Otherwise a later spectrum calculation could start from values
    // left behind by a mere check.
    const environment::JonswapCache& after = environment::jonswap_cache();
    EXPECT_EQ(after.gamma, before.gamma);
    EXPECT_EQ(after.i0, before.i0);
    EXPECT_EQ(after.i2, before.i2);
}

TEST(SpectrumRule, DescribesTheShapeAsAUserReadsIt) {
    // Index 0 of the parameters is 1 here and does not appear in the description. Extreme values
    // print in the short exponent form, 1E+30, as in the refusals.
    EXPECT_EQ(environment::shape_description({"WAV-SHA-JONSWAP", {1, 1e30f, 0.07f, 0.09f}, ""}),
              "Jonswap (gamma 1E+30, sigma A 0.07, sigma B 0.09)");
    EXPECT_EQ(environment::shape_description({"WAV-SHA-GAMMA", {1, 5, 4}, ""}), "General Gamma (L 5, N 4)");
    EXPECT_EQ(environment::shape_description({"WAV-SHA-TORS", {}, "Full"}), "Torsethaugen (Full)");
    EXPECT_EQ(environment::shape_description({"WAV-SHA-TORS", {}, ""}), "Torsethaugen (Simplified)");
    EXPECT_EQ(environment::shape_description({"WAV-SHA-PM", {}, ""}), "Pierson Moskowitz");
}

}  // namespace
