// response/commands/tests/spectrum_creation_test.cpp
//
// The wave-spectrum workers of CREATE: single Pierson-Moskowitz, ISSC and JONSWAP
// spectra on the data set's 201-point grid against the textbook formulas for the
// same Hs and period, with the parameters stored; the members of a full range and
// of a scatter diagram with their names, texts and periods; the refusals, each
// leaving nothing behind; the user-tabulated spectrum stored sorted with its Hs and Tz
// from the trapezoid moments of its 201-point interpolation; the two-dimensional
// spectrum's control and heading records.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "environment/library/scatter_diagrams.hpp"
#include "environment/library/table_access.hpp"
#include "response/commands/spectrum_creation.hpp"
#include "response/commands/tests/commands_fixture.hpp"

namespace {

using commands_test::CommandsTest;
using statistics_test::kPi;

// The tests put a worker's input under named parameters, call the worker, then read back what it
// stored and the messages it showed. The first argument of the workers for series selects the
// alternative: 1 a full range, 2 a scatter diagram, 3 a single spectrum. Parameters keep their
// values between calls, so a second call without new values repeats the same request.
class SpectrumCreation : public CommandsTest {
protected:
    void named(const std::string& name, const std::string& description) {
        text("Name", name);
        text("Descr", description);
    }
    // The spectrum's ordinates against a formula: within 1.5 % of the peak.
    void expect_shape(const statistics_test::Function& s, const std::function<double(double)>& formula) {
        // The formula is evaluated at the grid's own float values, so the ordinates are compared
        // at exactly the stored abscissas. A wrong size ends only this helper, because ASSERT
        // returns from the function it stands in; the calling test goes on.
        const std::array<float, 201> grid = response::frequency_grid(2);
        ASSERT_EQ(s.x.size(), 201u);
        double peak = 0.0;
        // The peak is found in a pass of its own because the tolerance is absolute: with a peak of
        // 2 each ordinate may differ by 0.03. A relative tolerance would fail in the tails, where
        // the ordinates are close to zero.
        for (std::size_t i = 0; i < 201; ++i) peak = std::max(peak, formula(grid[i]));
        for (std::size_t i = 0; i < 201; ++i) {
            EXPECT_FLOAT_EQ(s.x[i], grid[i]);
            EXPECT_NEAR(s.y[i], formula(grid[i]), 0.015 * peak) << grid[i];
        }
    }
};

TEST_F(SpectrumCreation, SingleSpectraAgainstTheTextbookFormulas) {
    // Pierson-Moskowitz in Hs and Tz: S = 4 pi^3 Hs^2 / (w^5 Tz^4) exp(-16 pi^3 / (w^4 Tz^4)).
    named("PM", "Pierson Moskowitz 3 m 8 s");
    real("PHs", 3.0f);
    real("PTz", 8.0f);
    // Starts at a value that is not a success, so the 0 checked below must have been written by
    // the worker.
    std::int32_t st = -1;
    RSCWPM(3, st);
    ASSERT_EQ(st, 0);
    EXPECT_TRUE(shown_line("Created Pierson Moskowitz spectrum PM with Hs = 3.0 and Tz = 8.0"));
    const statistics_test::Function pm = root_function("PM");
    EXPECT_EQ(trimmed(pm.type), "WAV-SPC-PM");
    EXPECT_EQ(trimmed(pm.text), "Pierson Moskowitz 3 m 8 s");
    ASSERT_EQ(pm.parameters.size(), 4u);
    EXPECT_EQ(pm.parameters[0], 201.0f);
    EXPECT_EQ(pm.parameters[1], 3.0f);
    EXPECT_EQ(pm.parameters[2], 8.0f);
    // The peak frequency follows from the formula: the derivative of w^-5 exp(-B / w^4) vanishes
    // at w^4 = 4 B / 5. For Tz = 8, B = 16 pi^3 / 8^4 = 0.1211, which gives w = 0.558, the same as
    // 2 pi / (1.408 Tz).
    EXPECT_NEAR(pm.parameters[3], 2 * kPi / (1.408 * 8.0), 0.002);
    expect_shape(pm, [](double w) {
        return 4 * std::pow(kPi, 3) * 9.0 / (std::pow(w, 5) * std::pow(8.0, 4)) *
               std::exp(-16 * std::pow(kPi, 3) / (std::pow(w, 4) * std::pow(8.0, 4)));
    });
    // ISSC in Hs and the mean period T1: S = 0.11 Hs^2 T1 / 2 pi (w T1 / 2 pi)^-5 exp(-0.44 (w T1 / 2 pi)^-4).
    named("IS", "");
    real("IHs", 2.0f);
    real("IT1", 7.0f);
    RSCWIS(3, st);
    ASSERT_EQ(st, 0);
    const statistics_test::Function is = root_function("IS");
    EXPECT_EQ(trimmed(is.type), "WAV-SPC-ISSC");
    // The period is stored as it was given, here T1, and not converted to Tz; what this parameter
    // means therefore depends on the spectrum type.
    EXPECT_EQ(is.parameters[2], 7.0f);
    expect_shape(is, [](double w) {
        const double x = w * 7.0 / (2 * kPi);
        return 0.11 * 4.0 * 7.0 / (2 * kPi) * std::pow(x, -5) * std::exp(-0.44 * std::pow(x, -4));
    });
    // JONSWAP in Hs and Tz: alpha g^2 w^-5 exp(-1.25 (wp / w)^4) gamma^r with the alpha
    // and wp that the evaluator returns, m0 = Hs^2 / 16, and Tp = 1.2858 Tz for gamma 3.3.
    named("JS", "Jonswap");
    real("JHs", 4.0f);
    real("JTz", 7.0f);
    real("JSHGam", 3.3f);
    real("JSHSiA", 0.07f);
    real("JSHSiB", 0.09f);
    RSCWJS(3, 1, st);
    ASSERT_EQ(st, 0);
    const statistics_test::Function js = root_function("JS");
    ASSERT_EQ(js.parameters.size(), 9u);
    // Alpha and wp are taken from the stored parameters, so the shape check alone would accept a
    // wrong level or peak as long as ordinates and parameters agree. The checks of wp against Tz
    // and of m0 against Hs close that gap.
    const double wp = js.parameters[3], alpha = js.parameters[4];
    EXPECT_NEAR(wp, 2 * kPi / (1.2858 * 7.0), 0.01 * wp);
    EXPECT_EQ(js.parameters[5], 3.3f);
    EXPECT_EQ(js.parameters[8], 1.0f);
    expect_shape(js, [&](double w) {
        // The peak is narrower on its low side: width 0.07 up to and including wp, 0.09 above it.
        // At w = wp, r is 1 and the full factor 3.3 applies; far from the peak r goes to 0 and the
        // factor to 1.
        const double s = w <= wp ? 0.07 : 0.09;
        const double r = std::exp(-(w - wp) * (w - wp) / (2 * s * s * wp * wp));
        return alpha * 9.81 * 9.81 * std::pow(w, -5) * std::exp(-1.25 * std::pow(wp / w, 4)) * std::pow(3.3, r);
    });
    // Hs = 4 gives m0 = 16 / 16 = 1, which fixes the level that alpha could not be checked for
    // above.
    EXPECT_NEAR(moment(js.x, js.y, 0), 1.0, 0.01);
}

TEST_F(SpectrumCreation, AFullRangeNamesItsMembersAndEndsAtTheMaximum) {
    named("NS", "North Sea");
    real("PTzMin", 5.0f);
    real("PTzMax", 12.0f);
    // From 5 in steps of 3 come 5, 8 and 11. The next step, 14, would pass the maximum, so the
    // series ends with 12 itself and the last interval is only 1.
    real("PInc", 3.0f);
    std::int32_t st = -1;
    RSCWPM(1, st);
    ASSERT_EQ(st, 0);
    EXPECT_TRUE(shown_line("Creating full range of Pierson Moskowitz spectra named"));
    EXPECT_TRUE(shown_line("from NS1 (Tz = 5.0) to NS4 (Tz = 12.0)"));
    const float periods[] = {5, 8, 11, 12};
    const char* texts[] = {"North Sea: Tz = 5.0", "North Sea: Tz = 8.0", "North Sea: Tz = 11.0", "North Sea: Tz = 12.0"};
    for (std::size_t k = 0; k < 4; ++k) {
        const statistics_test::Function f = root_function("NS" + std::to_string(k + 1));
        // A range takes no Hs from the user; its members are stored with Hs = 1.
        EXPECT_EQ(f.parameters[1], 1.0f);
        EXPECT_EQ(f.parameters[2], periods[k]);
        EXPECT_EQ(trimmed(f.text), texts[k]);
    }
    EXPECT_FALSE(root_has("NS5"));
    // Equal ends give one member; a blank description gives the label alone; a name of
    // eight characters lends four; ISSC, Torsethaugen and the JONSWAP frequency form
    // have their own labels.
    struct Case {
        std::function<void(std::int32_t&)> worker;
        // The fields min, max and inc are the names of the parameters to fill, not values, since
        // each spectrum type reads its range from parameters of its own. The fields member and
        // text are what is expected back.
        std::string name, min, max, inc, member, text;
    };
    const Case cases[] = {
        {[](std::int32_t& s) { RSCWPM(1, s); }, "NORTHSEA", "PTzMin", "PTzMax", "PInc", "NORT1", "Tz = 6.0"},
        {[](std::int32_t& s) { RSCWIS(1, s); }, "IS", "IT1Min", "IT1Max", "IInc", "IS1", "T1 = 6.0"},
        {[](std::int32_t& s) { RSCWTH(1, s); }, "TH", "TTpMin", "TTpMax", "TInc", "TH1", "Tp = 6.0"},
        {[](std::int32_t& s) { RSCWJS(1, 2, s); }, "JO", "JOmPMin", "JOmPMax", "JAInc", "JO1", "Omega P = 6.0"},
    };
    text("Version", "Full");
    for (const std::string_view shape : {"JFAGam", "JFASiA", "JFASiB"}) real(std::string(shape), 1.0f);
    // Has to follow the loop, which gives all three shape parameters 1.
    real("JFAGam", 3.3f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        named(c.name, "");
        real(c.min, 6.0f);
        real(c.max, 6.0f);
        real(c.inc, 1.0f);
        // This range is a peak frequency, not a period, so 0.6 replaces the 6.0 written just
        // above, and the text expected below changes with it.
        if (c.member == "JO1") {
            real(c.min, 0.6f);
            real(c.max, 0.6f);
        }
        st = -1;
        c.worker(st);
        ASSERT_EQ(st, 0);
        const statistics_test::Function f = root_function(c.member);
        EXPECT_EQ(trimmed(f.text), c.member == "JO1" ? std::string("Omega P = 0.6") : c.text);
        // Swaps the last digit of the member's name, NORT1 to NORT2, to show that equal ends did
        // not give a second member.
        EXPECT_FALSE(root_has(c.member.substr(0, c.member.size() - 1) + "2"));
    }
}

TEST_F(SpectrumCreation, RefusalsLeaveNothingBehind) {
    struct Case {
        const char* name;
        std::function<void(SpectrumCreation&)> values;
        std::function<void(std::int32_t&)> worker;
        const char* shown;
    };
    // In the case of numbers beyond the name, 1 to 12 in steps of 0.001 makes about 11000 members,
    // whose numbers need five digits. A name has eight places and NORTHSEA gives up only four of
    // them, as in NORT1.
    const Case cases[] = {
        {"minimum above maximum",
         [](SpectrumCreation& t) { t.real("PTzMin", 9); t.real("PTzMax", 6); t.real("PInc", 1); },
         [](std::int32_t& s) { RSCWPM(1, s); }, "Maximum Tz value must be greater or"},
        {"increment zero",
         [](SpectrumCreation& t) { t.real("PTzMin", 5); t.real("PTzMax", 6); t.real("PInc", 0); },
         [](std::int32_t& s) { RSCWPM(1, s); }, "The increment of a full range must be greater than 0;"},
        {"numbers beyond the name",
         [](SpectrumCreation& t) { t.text("Name", "NORTHSEA"); t.real("PTzMin", 1); t.real("PTzMax", 12); t.real("PInc", 0.001f); },
         [](std::int32_t& s) { RSCWPM(1, s); }, "their running numbers do not fit in the name"},
        {"torsethaugen scatter", [](SpectrumCreation&) {}, [](std::int32_t& s) { RSCWTH(2, s); },
         "the scatter diagram alternative is not available"},
        {"ochi hubble range", [](SpectrumCreation&) {}, [](std::int32_t& s) { RSCWOH(1, s); },
         "the full range and scatter diagram alternatives are not available"},
        {"no such scatter diagram", [](SpectrumCreation& t) { t.text("PSDNam", "NOSUCH"); },
         [](std::int32_t& s) { RSCWPM(2, s); }, "Wave statistics named NOSUCH"},
        {"peak frequencies reversed",
         [](SpectrumCreation& t) { t.real("JOmPMin", 0.9f); t.real("JOmPMax", 0.5f); t.real("JAInc", 0.1f); },
         [](std::int32_t& s) { RSCWJS(1, 2, s); }, "Maximum peak frequency must be greater or"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a message from an earlier case could satisfy the check of a later one.
        shown_.clear();
        named("AB", "");
        for (const char* shape : {"JFAGam", "JFASiA", "JFASiB"}) real(shape, 1.0f);
        // Runs after the common values so that a case can replace them, as the one that sets the
        // name to NORTHSEA does.
        c.values(*this);
        std::int32_t st = -1;
        c.worker(st);
        EXPECT_EQ(st, 1);
        EXPECT_TRUE(shown_line(c.shown));
        go(1);
        // Counts wave spectra of whatever name, not just AB, so members of a series begun and then
        // given up would be found too.
        EXPECT_EQ(QVRCEX("FUN.NAM", "WAV-SPC", " "), 0);
        go(2);
    }
}

TEST_F(SpectrumCreation, NamesInUseAreSkippedInASeriesAndRefusedAlone) {
    pm_spectrum("AB2", 1.0f, 7.0f);
    named("AB", "Series");
    real("PTzMin", 5.0f);
    real("PTzMax", 7.0f);
    real("PInc", 1.0f);
    std::int32_t st = -1;
    RSCWPM(1, st);
    // One name in use does not fail the series: the other members are created and the status is 0.
    EXPECT_EQ(st, 0);
    EXPECT_TRUE(shown_line("Cannot create wave spectrum AB2"));
    EXPECT_TRUE(shown_line("The name has already been used."));
    EXPECT_TRUE(root_has("AB1") && root_has("AB3"));
    // The series would have given AB2 the period 6, so 7 shows that the old spectrum was not
    // overwritten.
    EXPECT_EQ(root_function("AB2").parameters[2], 7.0f);
    // Every member in use: nothing created, refused.
    RSCWPM(1, st);
    EXPECT_EQ(st, 1);
    // A single spectrum of a name in use.
    named("AB1", "Single");
    real("PHs", 1.0f);
    real("PTz", 6.0f);
    RSCWPM(3, st);
    EXPECT_EQ(st, 1);
    // 5 is the period from the series; the refused single spectrum would have left 6.
    EXPECT_EQ(root_function("AB1").parameters[2], 5.0f);
}

TEST_F(SpectrumCreation, AScatterDiagramGivesOneMemberPerPeriodClass) {
    go(1);
    // The periods are out of order and 6.5 occurs twice. The series has to come out sorted, with
    // one member for each distinct period: 5.5 and 6.5, not three members.
    environment::ScatterDiagram d{"SCAT", "Three cells", "SCATTER", {1.0f, 2.0f, 3.0f}, {6.5f, 5.5f, 6.5f},
                                  {0.2f, 0.5f, 0.3f}, 3.0f, 2.0f, 1.0f};
    std::int32_t st = 0;
    environment::store_scatter_record(d, st);
    ASSERT_EQ(st, 0);
    go(2);
    named("SD", "From the scatter");
    text("PSDNam", "SCAT");
    RSCWPM(2, st);
    ASSERT_EQ(st, 0);
    // One message, wrapped at the words.
    EXPECT_TRUE(shown_line("Creating full range of Pierson Moskowitz spectra using the scatter"));
    EXPECT_TRUE(shown_line("diagram SCAT. The spectra are named from SD1 (Tz = 5.5) to SD2 (Tz = 6.5)"));
    EXPECT_EQ(root_function("SD1").parameters[2], 5.5f);
    EXPECT_EQ(trimmed(root_function("SD2").text), "From the scatter: Tz = 6.5");
    EXPECT_EQ(root_function("SD2").parameters[1], 1.0f);
    EXPECT_FALSE(root_has("SD3"));
    // JONSWAP from the scatter diagram: the form code 0.
    named("JD", "");
    text("JSDNam", "SCAT");
    real("JSDGam", 3.3f);
    real("JSDSiA", 0.07f);
    real("JSDSiB", 0.09f);
    RSCWJS(2, 0, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(root_function("JD1").parameters[8], 0.0f);
}

TEST_F(SpectrumCreation, AUserSpectrumIsStoredSortedWithTheMomentsOfItsInterpolation) {
    named("USER", "Tabulated");
    // Frequencies and densities belong together by position, so sorting has to move them as pairs:
    // 1.2 with 0.1 goes from first to last.
    reals("Freq", {1.2f, 0.3f, 0.6f, 0.9f});
    reals("Dens", {0.1f, 0.2f, 1.5f, 0.8f});
    std::int32_t st = -1;
    RSCWUS(st);
    ASSERT_EQ(st, 0);
    EXPECT_TRUE(shown_line("Created user defined wave spectrum: USER"));
    const statistics_test::Function u = root_function("USER");
    EXPECT_EQ(trimmed(u.type), "WAV-SPC-USER");
    EXPECT_EQ(u.x, (std::vector<float>{0.3f, 0.6f, 0.9f, 1.2f}));
    EXPECT_EQ(u.y, (std::vector<float>{0.2f, 1.5f, 0.8f, 0.1f}));
    // The 201-point interpolation from 0.3 to 1.2 and its trapezoid moments.
    std::vector<float> w(201), s(201);
    for (std::size_t i = 0; i < 201; ++i) {
        w[i] = 0.3f + 0.9f * float(i) / 200.0f;
        // Finds the segment k to k + 1 that holds w[i]. The loop stops at the last segment, so k +
        // 1 stays a valid index even if rounding puts the last point just above 1.2. For i = 100,
        // w is 0.75 and k is 1, which gives 1.5 - 0.7 * 0.15 / 0.3 = 1.15.
        std::size_t k = 0;
        while (k + 2 < u.x.size() && w[i] > u.x[k + 1]) ++k;
        s[i] = u.y[k] + (u.y[k + 1] - u.y[k]) * (w[i] - u.x[k]) / (u.x[k + 1] - u.x[k]);
    }
    const double m0 = moment(w, s, 0), m2 = moment(w, s, 2);
    ASSERT_EQ(u.parameters.size(), 3u);
    // The count of tabulated points, not the 201 of the interpolation, which serves the moments
    // only.
    EXPECT_EQ(u.parameters[0], 4.0f);
    // m0 is about 0.735 here, so Hs is near 3.43.
    EXPECT_NEAR(u.parameters[1], 4 * std::sqrt(m0), 1e-4);
    EXPECT_NEAR(u.parameters[2], 2 * kPi * std::sqrt(m0 / m2), 1e-4);
    // No values, a name in use.
    shown_.clear();
    named("EMPTY", "");
    reals("Freq", {});
    reals("Dens", {});
    RSCWUS(st);
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(shown_line("No wave frequencies specified"));
    named("USER", "");
    reals("Dens", {1.0f});
    reals("Freq", {1.0f});
    RSCWUS(st);
    EXPECT_EQ(st, 1);
    EXPECT_FALSE(root_has("EMPTY"));
}

TEST_F(SpectrumCreation, ATwoDimensionalSpectrumHasOneControlRecordAndOneRecordPerHeading) {
    named("TWOD", "Directional");
    // The three lists are read together, one row per position, with the headings mixed. Heading 0
    // gets (0.8, 3), (0.4, 1) and (0.6, 5); heading 90 gets (0.5, 2) and (0.3, 4).
    reals("Head", {90, 0, 0, 90, 0});
    reals("Freq-2D", {0.5f, 0.8f, 0.4f, 0.3f, 0.6f});
    reals("Dens-2D", {2, 3, 1, 4, 5});
    std::int32_t st = -1;
    RSCWU2(st);
    ASSERT_EQ(st, 0);
    EXPECT_TRUE(shown_line("Created user defined 2D wave spectrum: TWOD"));
    go(1);
    std::string type(16, ' '), text3(3 * 72, ' ');
    std::array<std::int32_t, 2> scales{};
    std::array<float, 3> par{};
    std::int32_t npar = 3;
    QVDWCC("GET", "TWOD", type, text3, scales, npar, par, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(trimmed(type), "WAV-SPC-US2D");
    EXPECT_EQ(trimmed(text3.substr(0, 72)), "Directional");
    EXPECT_EQ(par[0], 2.0f);  // the last heading's count
    std::vector<float> f(201), d(201);
    std::int32_t n = 0;
    QVGDWS("TWOD", 0.0f, n, f, d, st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(std::vector<float>(f.begin(), f.begin() + 3), (std::vector<float>{0.4f, 0.6f, 0.8f}));
    EXPECT_EQ(std::vector<float>(d.begin(), d.begin() + 3), (std::vector<float>{1, 5, 3}));
    QVGDWS("TWOD", 90.0f, n, f, d, st);
    ASSERT_EQ(n, 2);
    // The density 4 belongs to frequency 0.3, which was entered after 0.5, so each heading's rows
    // are sorted by frequency.
    EXPECT_EQ(d[0], 4.0f);
    go(2);
    // A heading of more than 201 frequencies is refused before anything is stored.
    named("BIG", "");
    // All 202 rows fall under heading 0, one more than a heading can hold. The frequencies rise
    // from 0.1 to 2.11 without repeats.
    std::vector<float> many(202), dens(202, 1.0f), heads(202, 0.0f);
    for (std::size_t i = 0; i < many.size(); ++i) many[i] = 0.1f + 0.01f * float(i);
    reals("Head", heads);
    reals("Freq-2D", many);
    reals("Dens-2D", dens);
    shown_.clear();
    RSCWU2(st);
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(shown_line("holds more than 201 frequencies"));
    go(1);
    QVDWCC("GET", "BIG", type, text3, scales, npar, par, st);
    EXPECT_NE(st, 0);
    go(2);
    // The name of a directional spectrum in use.
    named("TWOD", "");
    RSCWU2(st);
    EXPECT_EQ(st, 1);
    // The lists still hold the 202 rows refused above, so status 1 alone would not tell which
    // refusal this was; the message does.
    EXPECT_TRUE(shown_line("Cannot create wave spectrum TWOD"));
}

}  // namespace
