// response/statistics/tests/response_spectra_test.cpp
//
// RSCRSP against closed forms: a unit transfer function gives the wave spectrum back
// with m0 = Hs^2/16 within the grid's quadrature error, a constant one c^2 times it;
// the cross spectrum of a variable with itself is its auto spectrum; Froude numbers
// that differ by exactly the tolerance are accepted, by more refused; a short-crested
// sea of a half-plane transfer function uses the mirrored headings with the cosine
// sector weights; the records lie in the data set's own function table, numbered
// per data set; drift forces are refused; the 99999th record ends the creation.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "environment/library/spectrum_moments.hpp"
#include "response/statistics/response_spectra.hpp"
#include "response/statistics/tests/statistics_fixture.hpp"
#include "environment/library/table_access.hpp"
#include "response/database/response_tables.hpp"

namespace {

using statistics_test::kPi;
using statistics_test::StatisticsTest;

// Helpers over the shared fixture for running RSCRSP and reading back what it leaves. The tests
// work from directory 2, the body's data set, and step into directory 1 to reach the wave spectra;
// a test that does so has to go back to 2 before it stores a variable or reads a response record.
class ResponseSpectra : public StatisticsTest {
protected:
    static std::vector<std::string> names(std::initializer_list<const char*> list) {
        std::vector<std::string> out;
        for (const char* n : list) {
            std::string s(n);
            // Names are handed over as blank-padded fields of 72 characters. The resize also cuts
            // a longer name at 72 without notice.
            s.resize(72, ' ');
            out.push_back(s);
        }
        return out;
    }
    // Option 1 asks for auto spectra of the first variable, with the second left blank, and option
    // 2 for cross spectra of the pair. The direction and wave counts are taken from the
    // containers, so they cannot disagree with the lists passed.
    static std::int32_t spectra(std::int32_t option, const char* first, const char* second, std::vector<float> dirs,
                                std::initializer_list<const char*> waves, const char* spreading = "NONE") {
        const std::vector<std::string> w = names(waves);
        // The start value -9 is neither the 0 of success nor the -1 of a refusal, so a call that
        // leaves the status untouched fails either expectation.
        std::int32_t st = -9;
        RSCRSP(option, first, second, static_cast<std::int32_t>(dirs.size()), static_cast<std::int32_t>(w.size()), dirs,
               w, spreading, st);
        return st;
    }
    static std::int32_t counter(const char* key, std::int32_t d) { return response::data_set_integer(key, d, -1); }
    // The trapezoid statistics of a spectrum's ordinates: m0 and Tz.
    static std::array<float, 2> statistics(const statistics_test::Function& s) {
        // Only m0 and Tz are returned; the other variables are there to receive the remaining
        // results of QVSMOM.
        float m0 = 0, m1 = 0, m2 = 0, m4 = 0, hs = 0, tz = 0, eps = 0;
        QVSMOM(static_cast<std::int32_t>(s.x.size()), s.x, s.x, s.y, m0, m1, m2, m4, hs, tz, eps);
        return {m0, tz};
    }
};

TEST_F(ResponseSpectra, AUnitTransferFunctionGivesTheWaveSpectrumBack) {
    pm_spectrum("PM8", 2.0f, 8.0f);
    const std::vector<float> f = frequencies(0.1f, 3.0f, 30);
    // Real part 1 and imaginary part 0 give a modulus of 1 at heading 90 and Froude number 0. The
    // closing 50 comes back as parameter 8 of the record checked below.
    variable("HEAVE", "RIGID-MOTION", 90.0f, 0.0f, f, std::vector<float>(f.size(), 1.0f), std::vector<float>(f.size(), 0.0f),
             50.0f);
    ASSERT_EQ(spectra(1, "HEAVE", "", {90.0f}, {"PM8"}), 0);
    EXPECT_TRUE(shown_line("Created response spectrum"));
    EXPECT_TRUE(shown_line("Number:     1 using: HEAVE  Dir=90  PM8"));
    // The record number stands right-aligned in five places after the prefix, so number 1 is named
    // with four blanks. The record is read before go(1), because it lies in the body's directory
    // and not with the wave spectra.
    const statistics_test::Function r = function("IRS    1");
    go(1);
    const statistics_test::Function s = function("PM8");
    go(2);
    EXPECT_EQ(trimmed(r.type), "RES-SPC-AUTO");
    EXPECT_EQ(trimmed(r.text), "HEAVE  Dir=90  PM8");
    EXPECT_EQ(trimmed(r.x_label), "Angular Frequency (rad/s)");
    EXPECT_EQ(trimmed(r.y_label), "Energy density ((l**2)*s)");
    ASSERT_EQ(r.x.size(), 201u);
    // The response spectrum keeps the wave spectrum's own frequencies, compared exactly here,
    // which is what allows the ordinates below to be compared index by index.
    EXPECT_EQ(r.x, s.x);
    for (std::size_t i = 0; i < r.y.size(); ++i) EXPECT_FLOAT_EQ(r.y[i], s.y[i]) << i;
    ASSERT_EQ(r.parameters.size(), 10u);
    EXPECT_EQ(r.parameters[0], 201.0f);
    // m0 = Hs^2 / 16 within the quadrature error of the grid (and its cut-off at 3 rad/s).
    EXPECT_NEAR(r.parameters[1], 0.25f, 0.25f * 0.005f);
    // With m0 close to 0.25 this is 4 x 0.5 = 2, the height the wave spectrum was made with.
    EXPECT_NEAR(r.parameters[5], 4.0f * std::sqrt(r.parameters[1]), 1e-6f);
    const auto wave = statistics(s);
    // Compared to float precision, not within the quadrature error: the stored moment and period
    // must come from the same trapezoid sums over the same 201 points as the wave spectrum's.
    EXPECT_FLOAT_EQ(r.parameters[1], wave[0]);
    EXPECT_FLOAT_EQ(r.parameters[6], wave[1]);
    EXPECT_GT(r.parameters[7], 0.0f);
    EXPECT_EQ(r.parameters[8], 50.0f);
    EXPECT_EQ(r.parameters[9], 0.0f);
    EXPECT_EQ(counter("MAX_RE_SPEC", 2), 1);
}

TEST_F(ResponseSpectra, AConstantTransferFunctionScalesItBySquare) {
    pm_spectrum("PM8", 1.0f, 8.0f);
    const std::vector<float> f = frequencies(0.1f, 3.0f, 7);
    variable("ONE", "RIGID-MOTION", 0.0f, 0.0f, f, std::vector<float>(f.size(), 1.0f), std::vector<float>(f.size(), 0.0f));
    // The constant 3 sits in the imaginary part, so a result formed from the real part alone would
    // be 0. The modulus squared is 0 + 9 = 9.
    variable("THREE", "RIGID-MOTION", 0.0f, 0.0f, f, std::vector<float>(f.size(), 0.0f), std::vector<float>(f.size(), 3.0f));
    ASSERT_EQ(spectra(1, "ONE", "", {0.0f}, {"PM8"}), 0);
    ASSERT_EQ(spectra(1, "THREE", "", {0.0f}, {"PM8"}), 0);
    const statistics_test::Function one = function("IRS    1"), three = function("IRS    2");
    for (std::size_t i = 0; i < one.y.size(); ++i) EXPECT_FLOAT_EQ(three.y[i], 9.0f * one.y[i]);
    // The moment grows by 9 and 4 sqrt(m0) by its root, 3. The period depends on a ratio of
    // moments, from which the factor cancels.
    EXPECT_FLOAT_EQ(three.parameters[1], 9.0f * one.parameters[1]);
    EXPECT_FLOAT_EQ(three.parameters[5], 3.0f * one.parameters[5]);
    EXPECT_FLOAT_EQ(three.parameters[6], one.parameters[6]);
}

TEST_F(ResponseSpectra, TheCrossSpectrumOfAVariableWithItselfIsItsAutoSpectrum) {
    pm_spectrum("PM8", 1.0f, 8.0f);
    // Amplitude and phase changing between frequencies that are not the grid's.
    const std::vector<float> f = frequencies(0.15f, 2.9f, 12);
    // The modulus is 1 + f and the phase 2f, so both parts vary and change sign across the range.
    // Auto and cross spectrum agree at the grid's frequencies only if both interpolate the
    // transfer function in the same way.
    std::vector<float> re(f.size()), im(f.size());
    for (std::size_t i = 0; i < f.size(); ++i) {
        re[i] = std::cos(2.0f * f[i]) * (1.0f + f[i]);
        im[i] = std::sin(2.0f * f[i]) * (1.0f + f[i]);
    }
    variable("PITCH", "RIGID-MOTION", 180.0f, 0.0f, f, re, im);
    ASSERT_EQ(spectra(1, "PITCH", "", {180.0f}, {"PM8"}), 0);
    ASSERT_EQ(spectra(2, "PITCH", "PITCH", {180.0f}, {"PM8"}), 0);
    EXPECT_TRUE(shown_line("Created response co spectrum"));
    // Auto and cross records have separate prefixes, IRS and IRC, and separate counters, so both
    // start at number 1.
    const statistics_test::Function a = function("IRS    1"), c = function("IRC    1");
    EXPECT_EQ(trimmed(c.type), "RES-SPC-CROSS");
    EXPECT_EQ(trimmed(c.text), "PITCH-PITCH  Dir=180  PM8");
    ASSERT_EQ(c.y.size(), a.y.size());
    for (std::size_t i = 0; i < a.y.size(); ++i) EXPECT_FLOAT_EQ(c.y[i], a.y[i]) << i;
    // Cross records lay out their parameters differently from auto records. Here slots 1, 3 and 4
    // all hold the m0 of the auto spectrum, slot 2 is 1, and slots 5 to 7 are 0 where an auto
    // record has 4 sqrt(m0), the period and a third statistic.
    EXPECT_FLOAT_EQ(c.parameters[1], a.parameters[1]);
    EXPECT_FLOAT_EQ(c.parameters[2], 1.0f);
    EXPECT_FLOAT_EQ(c.parameters[3], a.parameters[1]);
    EXPECT_FLOAT_EQ(c.parameters[4], a.parameters[1]);
    for (std::size_t k = 5; k < 8; ++k) EXPECT_EQ(c.parameters[k], 0.0f);
    EXPECT_EQ(counter("MAX_CO_SPEC", 2), 1);
    EXPECT_EQ(counter("MAX_RE_SPEC", 2), 1);
}

TEST_F(ResponseSpectra, FroudeNumbersThatDifferByTheToleranceAreTheSame) {
    pm_spectrum("PM8", 1.0f, 8.0f);
    const std::vector<float> f = frequencies(0.1f, 3.0f, 5), one(f.size(), 1.0f), zero(f.size(), 0.0f);
    // Storing the same name at a second Froude number extends the variable. A has 0 and 0.1, B has
    // 0.0005 and 0.1, C has 0.0006 and 0.1, so the pairs differ in their first Froude number
    // alone.
    for (const float fr : {0.0f, 0.1f}) variable("A", "RIGID-MOTION", 0.0f, fr, f, one, zero);
    for (const float fr : {0.0005f, 0.1f}) variable("B", "RIGID-MOTION", 0.0f, fr, f, one, zero);
    for (const float fr : {0.0006f, 0.1f}) variable("C", "RIGID-MOTION", 0.0f, fr, f, one, zero);
    EXPECT_EQ(spectra(2, "A", "B", {0.0f}, {"PM8"}), 0);
    // One direction, one wave spectrum and two Froude numbers give two cross spectra.
    EXPECT_EQ(counter("MAX_CO_SPEC", 2), 2);
    shown_.clear();
    // The pair at 0.1 matches, yet the mismatch of 0.0006 at the first Froude number refuses the
    // whole request. The counter stays at 2, so no partial result is left behind.
    EXPECT_EQ(spectra(2, "A", "C", {0.0f}, {"PM8"}), -1);
    EXPECT_TRUE(shown_line("Directions and Froude numbers must be"));
    EXPECT_TRUE(shown_line("Cannot create response co-spectrum from A and C"));
    EXPECT_EQ(counter("MAX_CO_SPEC", 2), 2);
}

// The share of cos^2 between a and b (degrees) of the half circle.
double cos2_share(double a, double b) {
    // The antiderivative of cos^2. From -90 to 90 degrees it grows by pi / 2, the divisor below,
    // so the shares of sectors that fill the half circle sum to 1. From -15 to 15 degrees the
    // share is 0.5118 / 1.5708 = 0.326.
    auto f = [](double x) { return x / 2 + std::sin(2 * x) / 4; };
    return (f(b * kPi / 180) - f(a * kPi / 180)) / (kPi / 2);
}

TEST_F(ResponseSpectra, AShortCrestedSeaOfAHalfPlaneUsesTheMirroredHeadings) {
    pm_spectrum("PM8", 1.0f, 8.0f);
    cosine_spreading("COS2", 2.0f);
    const std::vector<float> f = frequencies(0.1f, 3.0f, 10);
    const std::vector<float> dirs = {0, 30, 60, 90, 120, 150, 180};
    // The amplitude 1 + d / 180 differs for each heading, so a heading mirrored to the wrong side
    // changes the sum: 30 contributes a square of 1.36 and 150 one of 3.36.
    for (const float d : dirs)
        variable("SURGE", "RIGID-MOTION", d, 0.0f, f, std::vector<float>(f.size(), 1.0f + d / 180.0f),
                 std::vector<float>(f.size(), 0.0f));
    variable("UNIT", "RIGID-MOTION", 0.0f, 0.0f, f, std::vector<float>(f.size(), 1.0f), std::vector<float>(f.size(), 0.0f));
    ASSERT_EQ(spectra(1, "UNIT", "", {0.0f}, {"PM8"}), 0);
    // The unit transfer function supplies the m0 of the wave spectrum as the creation itself
    // integrates it, which keeps quadrature error out of the comparison. It also takes number 1,
    // so the short-crested record is number 2.
    const float m0 = function("IRS    1").parameters[1];
    // Main direction 270: 180 for itself at -90 degrees, 210 ... 330 by the headings
    // 30 ... 150 that they mirror; 0 does not take part. Six headings of the seven
    // expected: the warning.
    ASSERT_EQ(spectra(1, "SURGE", "", {270.0f}, {"PM8"}, "COS2"), 0);
    EXPECT_TRUE(shown_line("is smaller than expected!"));
    // Sector limits lie halfway between neighbouring headings, measured from the main direction.
    // The first sector starts at -90, and the last runs on from 45 to 90 because no heading
    // follows 150.
    const std::vector<std::pair<float, double>> weights = {
        {180.0f, cos2_share(-90, -75)}, {30.0f, cos2_share(-75, -45)}, {60.0f, cos2_share(-45, -15)},
        {90.0f, cos2_share(-15, 15)},   {120.0f, cos2_share(15, 45)},  {150.0f, cos2_share(45, 90)}};
    double expected = 0.0;
    // Moments add with the weights, and each heading scales m0 by its squared amplitude. Heading
    // 90 gives 0.326 x 1.5^2 = 0.733 times m0.
    for (const auto& [d, w] : weights) expected += w * std::pow(1.0 + d / 180.0, 2) * m0;
    const statistics_test::Function r = function("IRS    2");
    EXPECT_EQ(trimmed(r.text), "SURGE  Dir=270  PM8  COS2");
    EXPECT_NEAR(r.parameters[1], expected, 1e-5 * expected);
    // The statistics of the sums: 4 sqrt(m0), 2 pi sqrt(m0 / m2), sqrt(1 - m1^2 / (m0 m2)).
    const float s0 = r.parameters[1], s1 = r.parameters[2], s2 = r.parameters[3];
    EXPECT_FLOAT_EQ(r.parameters[5], 4.0f * std::sqrt(s0));
    EXPECT_NEAR(r.parameters[6], 2 * kPi * std::sqrt(s0 / s2), 1e-5);
    EXPECT_NEAR(r.parameters[7], std::sqrt(1.0 - double(s1) * s1 / (double(s0) * s2)), 1e-5);
    // The ordinates are the weighted sums of the headings' response spectra.
    const statistics_test::Function unit = function("IRS    1");
    // Every fiftieth ordinate is checked. The tolerance is relative for ordinates above 1 and
    // absolute below, so values near zero do not demand an exact match.
    for (std::size_t i = 0; i < r.y.size(); i += 50) {
        double y = 0.0;
        for (const auto& [d, w] : weights) y += w * std::pow(1.0 + d / 180.0, 2) * unit.y[i];
        EXPECT_NEAR(r.y[i], y, 1e-5 * std::max(1.0, y));
    }
}

TEST_F(ResponseSpectra, RecordsLieInTheBodysOwnTableNumberedPerDataSet) {
    pm_spectrum("PM8", 1.0f, 8.0f);
    const std::vector<float> f = frequencies(0.1f, 3.0f, 5), one(f.size(), 1.0f), zero(f.size(), 0.0f);
    // A second body in directory 3 with its own tables and settings.
    body_directory(3, true);
    set_real("LOWER FREQ", 3, 0.1f);
    set_real("UPPER FREQ", 3, 3.0f);
    set_real("CHAR LENGTH", 3, 50.0f);
    for (const std::int32_t d : {2, 3}) {
        go(d);
        variable("HEAVE", "RIGID-MOTION", 0.0f, 0.0f, f, one, zero);
        // Of the four combinations only heading 0 with PM8 can be formed: heading 45 has no
        // transfer function and NOSUCH is not stored. Such combinations are passed over and the
        // status stays 0, unlike a missing variable, which gives -1.
        ASSERT_EQ(spectra(1, "HEAVE", "", {0.0f, 45.0f}, {"PM8", "NOSUCH"}), 0);
    }
    EXPECT_TRUE(shown_line("Cannot find wavespectrum: NOSUCH"));
    for (const std::int32_t d : {2, 3}) {
        go(d);
        EXPECT_EQ(stores_test::StoresTest::records_of("FUN.NAM"), 1) << d;
        EXPECT_EQ(trimmed(function("IRS    1").text), "HEAVE  Dir=0  PM8");
        // Both bodies count from 1, so a record name such as IRS 1 identifies a spectrum only
        // together with its directory.
        EXPECT_EQ(counter("MAX_RE_SPEC", d), 1);
    }
    go(1);
    EXPECT_EQ(QVRCEX("FUN.NAM", "RES-SPC", " "), 0);
}

TEST_F(ResponseSpectra, DriftForcesAreRefusedAndNothingIsCreated) {
    pm_spectrum("PM8", 1.0f, 8.0f);
    const std::vector<float> f = frequencies(0.1f, 3.0f, 5), one(f.size(), 1.0f), zero(f.size(), 0.0f);
    variable("DRIFT1", "MEAN-DRIFT-FORCE", 0.0f, 0.0f, f, one, zero);
    variable("HEAVE", "RIGID-MOTION", 0.0f, 0.0f, f, one, zero);
    // A drift force is reported and skipped with status 0. A caller cannot tell from the status
    // that nothing was created; the message and the unchanged counter show it.
    EXPECT_EQ(spectra(1, "DRIFT1", "", {0.0f}, {"PM8"}), 0);
    EXPECT_TRUE(shown_line("Cannot create response spectrum for drift forces"));
    // It is enough that one variable of the pair is a drift force, here the second.
    EXPECT_EQ(spectra(2, "HEAVE", "DRIFT1", {0.0f}, {"PM8"}), 0);
    EXPECT_EQ(counter("MAX_RE_SPEC", 2), 0);
    EXPECT_EQ(counter("MAX_CO_SPEC", 2), 0);
    // An illegal option and a missing variable or spreading function.
    EXPECT_EQ(spectra(3, "HEAVE", "", {0.0f}, {"PM8"}), -1);
    EXPECT_TRUE(shown_line("RSCRSP called with illegal IOPT: 3"));
    EXPECT_EQ(spectra(1, "NOSUCH", "", {0.0f}, {"PM8"}), -1);
    EXPECT_EQ(spectra(1, "HEAVE", "", {0.0f}, {"PM8"}, "NOSPR"), -1);
    EXPECT_EQ(counter("MAX_RE_SPEC", 2), 0);
}

TEST_F(ResponseSpectra, The99999thRecordIsTheLast) {
    pm_spectrum("PM8", 1.0f, 8.0f);
    const std::vector<float> f = frequencies(0.1f, 3.0f, 5), one(f.size(), 1.0f), zero(f.size(), 0.0f);
    variable("HEAVE", "RIGID-MOTION", 0.0f, 0.0f, f, one, zero);
    // Setting the counter avoids creating 99998 records. The next number, 99999, fills the five
    // places of the name, so there is no room for a further one.
    set_integer("MAX_RE_SPEC", 2, 99998);
    ASSERT_EQ(spectra(1, "HEAVE", "", {0.0f}, {"PM8"}), 0);
    EXPECT_EQ(function("IRS99999").parameters.size(), 10u);
    shown_.clear();
    EXPECT_EQ(spectra(1, "HEAVE", "", {0.0f}, {"PM8"}), -1);
    EXPECT_TRUE(shown_line("Warning: Total number of response spectrum"));
    EXPECT_TRUE(shown_line("cannot be more than 99999"));
    EXPECT_TRUE(shown_line("is not created"));
    // The refused creation leaves the counter at its limit instead of stepping past it.
    EXPECT_EQ(counter("MAX_RE_SPEC", 2), 99999);
}

TEST_F(ResponseSpectra, AGammaSpectrumTakesTheClosedFormMoments) {
    // The ordinates are computed on the frequency grid of data set 2, the body whose response is
    // formed below.
    const std::array<float, 201> grid = response::frequency_grid(2);
    std::array<float, 201> s{};
    std::int32_t ierr = 0;
    QVGSPC(201, grid, 1.0f, 8.0f, 5.0f, 4.0f, s, ierr);
    ASSERT_EQ(ierr, 0);
    go(1);
    // The parameters repeat the 1, 8, 5 and 4 passed to QVGSPC, so that the record's parameters
    // and its ordinates describe the same spectrum. It is stored in directory 1, where RSCRSP
    // finds the wave spectra.
    put_function("GG8", "WAV-SPC-GAMMA", {0, 1, 8, 0, 5, 4}, std::vector<float>(grid.begin(), grid.end()),
                 std::vector<float>(s.begin(), s.end()));
    go(2);
    const std::vector<float> f = frequencies(0.1f, 3.0f, 30);
    variable("HEAVE", "RIGID-MOTION", 0.0f, 0.0f, f, std::vector<float>(f.size(), 1.0f), std::vector<float>(f.size(), 0.0f));
    ASSERT_EQ(spectra(1, "HEAVE", "", {0.0f}, {"GG8"}), 0);
    const statistics_test::Function r = function("IRS    1");
    // m0 of a unit-height gamma spectrum is 1/16; the fourth moment is not formed.
    EXPECT_NEAR(r.parameters[1], 1.0f / 16.0f, 1e-3f);
    EXPECT_EQ(r.parameters[4], 0.0f);
    // Slots 1, 2 and 3 hold m0, m1 and m2, so the period and the width below can be recomputed
    // from the record alone.
    EXPECT_NEAR(r.parameters[6], 2 * kPi * std::sqrt(r.parameters[1] / r.parameters[3]), 1e-4);
    EXPECT_NEAR(r.parameters[7],
                std::sqrt(1.0 - double(r.parameters[2]) * r.parameters[2] / (double(r.parameters[1]) * r.parameters[3])),
                1e-5);
}

}  // namespace
