// Tests of the wave environment per direction built from the wave directions and
// statistics of directory 1: cells, pairs, the stored unit and per-cell spectra, the
// skipped and refused directions and the removal of the temporary spectra; the cells,
// pairs and cell probabilities of a parametric (Nordenstroem) model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "environment/library/long_term_levels.hpp"
#include "response/statistics/direction_environment.hpp"
#include "response/statistics/sea_state_kernels.hpp"
#include "response/statistics/tests/long_term_fixture.hpp"

namespace {

using statistics_test::LongTermTest;

class EnvironmentBuild : public LongTermTest {
protected:
    struct Run {
        std::int32_t status = -9;
        std::vector<std::string> names;
        std::vector<float> par3;
    };
    static Run build(std::int32_t kind, const std::vector<float>& dirs, float tol = 0.05f) {
        Run r;
        r.names.assign(dirs.size(), "");
        r.par3.assign(dirs.size(), -1.0f);
        RSENVD(kind, static_cast<std::int32_t>(dirs.size()), dirs, tol, 9.81f, 100.0f, r.names, r.par3, r.status);
        EXPECT_EQ(current(), 2);
        return r;
    }
    static const response::DirectionTables& dir(std::int32_t d) { return response::direction_environment().at(d); }
    // The 201 ordinates of the spectrum code on the data set's grid.
    static std::vector<float> evaluated(std::int32_t code, float hs, float period, float gamma = 0, float sa = 0,
                                        float sb = 0, float wp = 0) {
        const std::array<float, 201> grid = response::frequency_grid(2);
        std::array<float, 201> s{};
        float alpha = 0;
        std::int32_t ierr = 0;
        QVWSPC(code, 201, grid, s, hs, period, alpha, wp, 0, gamma, sa, sb, 9.81f, ierr);
        return {s.begin(), s.end()};
    }
};

TEST_F(EnvironmentBuild, ScatterDiagramsGiveCellsPairsAndUnitSpectra) {
    pm_shape();
    shape("PDJO1", "WAV-SHA-JONSWAP", {1, 3.3f, 0.07f, 0.09f}, "JONSWAP shape");
    statistics("SCAT", "SCATTER",
               {{1, 6, 0.3f}, {2, 6.02f, 0.2f}, {3, 8, 0.4f, "PDJO1"}, {4, 6, 0.1f, "PDPM1", "COS2"}},
               {4, 3, 0.95f});
    statistics("HSTP", "HSTP-SCATTER", {{2, 7.0387f, 1.0f}});
    direction(0.0f, 0.6f, "SCAT");
    direction(90.0f, 0.4f, "HSTP");
    const Run r = build(1, {0.0f, 90.0f});
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.names, (std::vector<std::string>{"SCAT    ", "HSTP    "}));
    EXPECT_FLOAT_EQ(r.par3[0], 0.95f);
    const auto& a = dir(1);
    EXPECT_EQ(a.directionKind, 2);
    EXPECT_FLOAT_EQ(a.directionProbability, 0.6f);
    EXPECT_EQ(a.cellCount, 4);
    EXPECT_EQ(a.pairCount, 2);
    EXPECT_EQ(a.cellPair, (std::vector<std::int32_t>{1, 1, 2, 1}));
    EXPECT_EQ(a.pairCells[0], (std::vector<std::int32_t>{1, 2, 4}));
    EXPECT_EQ(a.pairCellCount(2), 1);
    EXPECT_FLOAT_EQ(a.maxHs, 4.0f);
    EXPECT_EQ(a.cellProbability, (std::vector<float>{0.3f, 0.2f, 0.4f, 0.1f}));
    EXPECT_EQ(a.directionSpreading, "COS2    ");
    EXPECT_EQ(a.modelIntegers[1], 1);
    EXPECT_EQ(a.modelIntegers[2], 1);
    EXPECT_EQ(a.pairSpectrum, (std::vector<std::string>{"L_1_1   ", "L_1_2   "}));
    EXPECT_EQ(response::direction_environment().probabilitiesComplete, 1);

    // The unit-height spectra: Pierson-Moskowitz at the first cell's period, JONSWAP
    // with the shape's parameters, both with the shape's text.
    const auto pm = root_function("L_1_1");
    EXPECT_EQ(trimmed(pm.type), "WAV-SPC-PM");
    ASSERT_EQ(pm.parameters.size(), 4u);
    EXPECT_FLOAT_EQ(pm.parameters[1], 1.0f);
    EXPECT_FLOAT_EQ(pm.parameters[2], 6.0f);
    EXPECT_EQ(pm.y, evaluated(1, 1.0f, 6.0f));
    EXPECT_EQ(trimmed(pm.text), "PDPM1");
    const auto jo = root_function("L_1_2");
    EXPECT_EQ(trimmed(jo.type), "WAV-SPC-JONSWAP");
    ASSERT_EQ(jo.parameters.size(), 9u);
    EXPECT_EQ(std::vector<float>(jo.parameters.begin() + 5, jo.parameters.end()),
              (std::vector<float>{3.3f, 0.07f, 0.09f, 1.0f}));
    EXPECT_EQ(jo.y, evaluated(2, 1.0f, 8.0f, 3.3f, 0.07f, 0.09f));
    EXPECT_EQ(trimmed(jo.text), "JONSWAP shape");

    // Peak periods: the Pierson-Moskowitz period is the zero up-crossing one.
    const auto hp = root_function("L_2_1");
    EXPECT_NEAR(hp.parameters[2], 7.0387f / 1.4077158f, 1e-6);
    EXPECT_EQ(hp.y, evaluated(1, 1.0f, 7.0387f / 1.4077158f));
}

TEST_F(EnvironmentBuild, TwoPeakPairsStoreOneSpectrumPerCell) {
    shape("PDTS", "WAV-SHA-TORS", {0, 0, 0, 0}, "Full Torsethaugen");
    shape("PDTSS", "WAV-SHA-TORS", {0, 0, 0, 0}, "Simplified");
    statistics("TORS", "SCATTER", {{2, 10, 0.5f, "PDTS"}, {4, 10, 0.3f, "PDTS"}, {3, 10, 0.2f, "PDTSS"}});
    // A user function named like the marker of the pairs is left alone.
    shape("HSDP", "WAV-SPC-PM", {0, 1, 6, 0});
    direction(180.0f, 1.0f, "TORS");
    const Run r = build(1, {180.0f});
    ASSERT_EQ(r.status, 0);
    const auto& t = dir(1);
    EXPECT_EQ(t.pairSpectrum, (std::vector<std::string>{"HSDP", "HSDP"}));
    EXPECT_EQ(t.cellSpectrum, (std::vector<std::string>{"H_1_1   ", "H_1_2   ", "H_1_3   "}));
    const float wp = static_cast<float>(2.0 * 3.14159265358979 / 10.0);
    for (const auto& [name, hs, code] : {std::tuple{"H_1_1", 2.0f, 3}, {"H_1_2", 4.0f, 3}, {"H_1_3", 3.0f, 5}}) {
        SCOPED_TRACE(name);
        const auto f = root_function(name);
        EXPECT_EQ(trimmed(f.type), "WAV-SHA-TORS");
        ASSERT_EQ(f.parameters.size(), 6u);
        EXPECT_FLOAT_EQ(f.parameters[1], hs);
        EXPECT_FLOAT_EQ(f.parameters[2], 10.0f);
        EXPECT_FLOAT_EQ(f.parameters[3], wp);
        EXPECT_EQ(f.parameters[5], float(code));
        // Parameter 5 is the zero up-crossing period that the evaluation returned.
        EXPECT_GT(f.parameters[4], 0.0f);
        EXPECT_LT(f.parameters[4], 10.0f);
        EXPECT_EQ(f.y, evaluated(code, hs, 10.0f, 0, 0, 0, wp));
    }
    EXPECT_FALSE(root_function_exists("L_1_1"));
    // The temporary spectra go; the user's "HSDP" stays.
    EXPECT_TRUE(response::delete_temporary_spectra());
    EXPECT_EQ(current(), 2);
    for (const char* n : {"H_1_1", "H_1_2", "H_1_3"}) EXPECT_FALSE(root_function_exists(n)) << n;
    EXPECT_TRUE(root_function_exists("HSDP"));
}

TEST_F(EnvironmentBuild, MissingShapesBecomeGeneralGammaAndGammaShapesKeepTheirParameters) {
    shape("PDGM1", "WAV-SHA-GAMMA", {1, 4.5f, 3.5f, 0});
    statistics("GAM", "SCATTER", {{1, 6, 0.5f, "NOSHAPE"}, {2, 7, 0.5f, "PDGM1"}});
    direction(45.0f, 1.0f, "GAM");
    const Run r = build(2, {45.0f});
    ASSERT_EQ(r.status, 0);
    EXPECT_TRUE(shown_line("Wave spectrum shape with name NOSHAPE"));
    EXPECT_TRUE(shown_line("General Gamma shape assumed"));
    for (const auto& [name, period, l, n] : {std::tuple{"L_1_1", 6.0f, 5.0f, 4.0f}, {"L_1_2", 7.0f, 4.5f, 3.5f}}) {
        SCOPED_TRACE(name);
        const auto f = root_function(name);
        EXPECT_EQ(trimmed(f.type), "WAV-SPC-GAMMA");
        EXPECT_EQ(f.parameters, (std::vector<float>{0, 1, period, 0, l, n}));
        // Its ordinates on the grid, as the spectrum commands store a gamma spectrum.
        const std::array<float, 201> grid = response::frequency_grid(2);
        std::array<float, 201> s{};
        std::int32_t ierr = 0;
        QVGSPC(201, grid, 1.0f, period, l, n, s, ierr);
        ASSERT_EQ(ierr, 0);
        EXPECT_EQ(f.y, std::vector<float>(s.begin(), s.end()));
    }
}

// The parameter words of a Nordenstroem model as the wave-statistics command stores
// them: NHs Hs classes up to MaxHs, NTz period classes of the relation
// Tz = 2.83 Tv^0.44 with a normal (0) or log-normal (1) scatter of coefficient V over
// 3 standard deviations, Hs = 1.68 Hv^0.75, the steepness of the height limits, and
// the weather data rows (Tv, its probability, H0, HC - H0, gamma).
struct Nordenstroem {
    std::int32_t nhs = 4, ntz = 3, mode = 0;
    float max_hs = 12.0f, v = 0.12f, steepness = 0.143f;
    std::vector<std::array<float, 5>> rows = {{5.0f, 0.4f, 1.0f, 0.5f, 1.5f}, {7.0f, 0.6f, 2.0f, 0.5f, 1.6f}};
    std::vector<float> words() const {
        std::vector<float> w(215, 0.0f);
        w[0] = w[1] = w[2] = 1.0f;
        w[3] = float(rows.size());
        w[4] = float(nhs);
        w[5] = float(ntz);
        w[6] = float(mode);
        w[7] = 3.0f;
        w[8] = max_hs;
        w[9] = 1.68f;
        w[10] = 0.75f;
        w[11] = steepness;
        w[12] = 2.83f;
        w[13] = 0.44f;
        w[14] = v;
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t k = 0; k < 5; ++k) w[15 + 5 * r + k] = rows[r][k];
        return w;
    }
};

// What QVLTSH and QVDINT give the model for the length and gravity of the tests.
struct ModelLevels {
    std::array<float, 25> periods{}, limits{};
    std::array<float, 625> given{};  // probability of period class i given row j at j + 25 i
    float step = 0.0f;
    explicit ModelLevels(const Nordenstroem& m) {
        std::array<float, 25> tv{};
        for (std::size_t r = 0; r < m.rows.size(); ++r) tv[r] = m.rows[r][0];
        const auto nv = static_cast<std::int32_t>(m.rows.size());
        QVLTSH(m.ntz, nv, m.mode, 3, 100.0f, m.v, m.steepness, 9.81f, 2.83f, 0.44f, tv, step, periods, limits);
        QVDINT(periods, step, m.ntz, tv, nv, 2.83f, 0.44f, m.v, 100.0f, m.mode, 9.81f, 1.0e-5f, given);
    }
};

// The probability of the cell of period class i and Hs class l (from 1) by the model's
// formulas: for each row its probability, the probability of the period class given
// its visual period, and the share of its wave heights in the Hs class (heights
// transformed by Hv = (Hs / 1.68)^(1 / 0.75), a three-parameter Weibull of location
// H0, scale HC - H0 and shape Gamma), where the class lies below the period class's
// height limit.
double cell_probability(const Nordenstroem& m, const ModelLevels& lv, std::int32_t i, std::int32_t l) {
    const double b = double(m.max_hs) / m.nhs;
    if ((l - 0.5) * b > double(lv.limits[std::size_t(i - 1)]) * 100.0) return 0.0;
    double p = 0.0;
    for (std::size_t k = 0; k < m.rows.size(); ++k) {
        const auto& r = m.rows[k];
        const auto exceeded = [&](std::int32_t cls) {
            const double x = std::pow(cls * b / 1.68, 1.0 / 0.75);
            return x > r[2] ? std::exp(-std::pow((x - r[2]) / r[3], double(r[4]))) : 1.0;
        };
        p += double(r[1]) * lv.given[k + 25 * std::size_t(i - 1)] * (exceeded(l - 1) - exceeded(l));
    }
    return p;
}

TEST_F(EnvironmentBuild, NordenstroemModelGivesOnePairPerPeriodClassAndCellsAtHsMidpoints) {
    pm_shape();
    shape("COS2", "WAV-SPR-COS", {2});
    const Nordenstroem m;
    nordenstroem("NORD", m.words(), "PDPM1", "COS2");
    direction(0.0f, 1.0f, "NORD");
    const Run r = build(1, {0.0f});
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.names[0], "NORD    ");
    const auto& t = dir(1);
    EXPECT_EQ(t.directionKind, 1);
    EXPECT_EQ(t.modelIntegers, (std::array<std::int32_t, 6>{1, 1, 1, 2, 4, 3}));
    EXPECT_EQ(t.modelReals, (std::array<float, 2>{1.68f, 0.75f}));
    EXPECT_EQ(t.modelClasses[1], (std::array<float, 4>{0.6f, 2.0f, 0.5f, 1.6f}));
    EXPECT_FLOAT_EQ(t.maxHs, 12.0f);
    EXPECT_EQ(t.directionSpreading, "COS2    ");
    const ModelLevels lv(m);
    EXPECT_EQ(t.modelSummary, lv.limits);
    EXPECT_EQ(t.modelCells, lv.given);
    ASSERT_EQ(t.pairCount, 3);
    ASSERT_EQ(t.cellCount, 12);
    for (std::int32_t p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        // The period of each class from its non-dimensional period, and its unit spectrum.
        const float period = static_cast<float>(std::sqrt(100.0 / 9.81) * lv.periods[std::size_t(p - 1)]);
        EXPECT_EQ(t.pairPeriod[std::size_t(p - 1)], period);
        const std::string name = "L_1_" + std::to_string(p);
        EXPECT_EQ(t.pairSpectrum[std::size_t(p - 1)], storage::padded_text(name, 8));
        const statistics_test::Function f = root_function(name);
        EXPECT_EQ(f.type, "WAV-SPC-PM      ");
        EXPECT_EQ(f.parameters[2], period);
        EXPECT_EQ(f.y, evaluated(1, 1.0f, period));
        EXPECT_EQ(t.pairCells[std::size_t(p - 1)],
                  (std::vector<std::int32_t>{4 * p - 3, 4 * p - 2, 4 * p - 1, 4 * p}));
        for (std::int32_t k = 1; k <= 4; ++k) {
            const auto c = std::size_t((p - 1) * 4 + k - 1);
            EXPECT_EQ(t.cellPair[c], p);
            EXPECT_FLOAT_EQ(t.cellHs[c], (float(k) - 0.5f) * 3.0f);
            EXPECT_EQ(t.cellSpreading[c], "COS2    ");
        }
    }
}

TEST_F(EnvironmentBuild, NordenstroemCellProbabilitiesFollowTheModel) {
    pm_shape();
    Nordenstroem normal, lognormal, unscattered, limited, low;
    lognormal.mode = 1;
    // Without scatter each visual period's probability lies in one period class.
    unscattered.v = 0.0f;
    // A low steepness keeps the higher Hs classes out of the short period classes (and
    // their probability out of the cells).
    limited.steepness = 0.02f;
    limited.ntz = 5;
    // Heights beyond MaxHs and rows that hold half the probability: the cells sum low.
    low.max_hs = 3.0f;
    low.rows = {{5.0f, 0.25f, 1.0f, 0.5f, 1.5f}, {7.0f, 0.25f, 2.0f, 0.5f, 1.6f}};
    struct Case {
        const char* label;
        const Nordenstroem& model;
        bool warned;
    } cases[] = {{"normal", normal, false},
                 {"log-normal", lognormal, false},
                 {"no scatter", unscattered, false},
                 {"height limits", limited, true},
                 {"low sum", low, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string name = std::string("N") + std::to_string(&c - cases);
        nordenstroem(name, c.model.words());
        direction(0.0f, 0.5f, name);
        direction(90.0f, 0.5f, name);
        ASSERT_EQ(build(1, {0.0f, 90.0f}).status, 0);
        shown_.clear();
        const ModelLevels lv(c.model);
        double sum = 0.0;
        std::int32_t cut = 0;
        for (std::int32_t d = 1; d <= 2; ++d) {
            const std::vector<float> p = response::cell_probabilities(d, 100.0f);
            ASSERT_EQ(p.size(), std::size_t(c.model.nhs * c.model.ntz));
            for (std::int32_t i = 1; i <= c.model.ntz; ++i)
                for (std::int32_t l = 1; l <= c.model.nhs; ++l) {
                    const double want = cell_probability(c.model, lv, i, l);
                    EXPECT_NEAR(p[std::size_t((i - 1) * c.model.nhs + l - 1)], want, 1e-6) << i << " " << l;
                    if (d == 1) sum += want;
                    if (d == 1 && (l - 0.5) * 3.0 > lv.limits[std::size_t(i - 1)] * 100.0) ++cut;
                }
            // A scatter diagram's own probabilities are not kept for a parametric model.
            EXPECT_EQ(dir(d).cellProbability, std::vector<float>(p.size(), 0.0f));
        }
        if (&c.model == &limited) {
            EXPECT_GT(cut, 0);
        }
        if (&c.model == &unscattered) {
            // Each row's probability falls whole into one period class.
            for (std::size_t j = 0; j < 2; ++j) {
                std::int32_t ones = 0;
                for (std::size_t i = 0; i < 3; ++i) ones += lv.given[j + 25 * i] == 1.0f ? 1 : 0;
                EXPECT_EQ(ones, 1) << j;
            }
        }
        EXPECT_EQ(sum < 0.99, c.warned) << sum;
        // The low sum is reported once for each direction whose table is computed.
        const auto warnings = std::count_if(shown_.begin(), shown_.end(), [](const auto& s) {
            return s.find("Warning from routine PRSEAS, sum of scatter diagram") != std::string::npos;
        });
        EXPECT_EQ(warnings, c.warned ? 2 : 0);
    }
}

TEST_F(EnvironmentBuild, NordenstroemCellsWorkedByHand) {
    // The default model worked by hand: Tz levels 1.1517, 1.8079 and 2.8379 (times
    // sqrt(L / g)) from 2.83 Tv^0.44 widened by 3 x 0.12; the visual height of each row
    // exceeded with probability exp(-((x - H0) / (HC - H0))^Gamma), x = (h / 1.68)^(4 / 3).
    // Period class 2, Hs class 1 (0 to 3 m): the rows' probabilities times that of the
    // class given their visual periods (1.51766 and 0.70467) times their heights' share
    // in the class (0.97165 and 0.15808): 0.4 x 1.51766 x 0.97165 + 0.6 x 0.70467 x
    // 0.15808. Period class 3, Hs class 2 (3 to 6 m) likewise.
    pm_shape();
    const Nordenstroem m;
    nordenstroem("NORD", m.words());
    direction(0.0f, 1.0f, "NORD");
    ASSERT_EQ(build(1, {0.0f}).status, 0);
    const std::vector<float> p = response::cell_probabilities(1, 100.0f);
    ASSERT_EQ(p.size(), 12u);
    EXPECT_NEAR(p[4 + 0], 0.656695229, 2e-6);
    EXPECT_NEAR(p[8 + 1], 0.011538129, 2e-8);
    // HC is the characteristic height: a visual height of exactly HC is exceeded
    // with probability 1/e whatever Gamma is, so the first class of a row whose HC
    // is the class's upper end holds 1 - 1/e of its heights.
    Nordenstroem one;
    one.rows = {{5.0f, 1.0f, 0.5f, float(std::pow(3.0 / 1.68, 4.0 / 3.0)) - 0.5f, 2.7f}};
    one.v = 0.0f;
    nordenstroem("ONE", one.words());
    direction(0.0f, 1.0f, "ONE");
    ASSERT_EQ(build(1, {0.0f}).status, 0);
    const std::vector<float> q = response::cell_probabilities(1, 100.0f);
    double first = 0.0;
    for (std::int32_t i = 0; i < one.ntz; ++i) first += q[std::size_t(i * one.nhs)];
    EXPECT_NEAR(first, 1.0 - std::exp(-1.0), 1e-6);
}

TEST_F(EnvironmentBuild, NordenstroemModelsBeyondTheTablesAreRefused) {
    pm_shape();
    Nordenstroem one_period, many_periods, many_heights, no_rows;
    one_period.ntz = 1;
    many_periods.ntz = 26;
    many_heights.nhs = 26;
    no_rows.rows.clear();
    const Nordenstroem* models[] = {&one_period, &many_periods, &many_heights, &no_rows};
    for (const Nordenstroem* m : models) {
        SCOPED_TRACE(m - &one_period);
        const std::string name = "BAD" + std::to_string(m - &one_period);
        nordenstroem(name, m->words());
        direction(0.0f, 1.0f, name);
        shown_.clear();
        EXPECT_EQ(build(1, {0.0f}).status, -1);
        EXPECT_TRUE(shown_line("classes and 2 to 25 Tz classes"));
        EXPECT_TRUE(shown_line("Cannot calculate long term response"));
    }
}

TEST_F(EnvironmentBuild, ZeroProbabilityDirectionIsSkippedByLongTermResponsesOnly) {
    pm_shape();
    statistics("SCAT", "SCATTER", {{1, 6, 0.5f}, {2, 7, 0.5f}});
    direction(0.0f, 0.0f, "SCAT");
    direction(30.0f, 1.0f, "SCAT");
    // A workability run takes the direction without a warning ...
    Run r = build(2, {0.0f, 30.0f});
    ASSERT_EQ(r.status, 0);
    EXPECT_FALSE(shown_line("Direction probability is set to zero"));
    EXPECT_EQ(dir(1).cellCount, 2);
    // ... a long-term response after it warns and leaves it without cells or pairs.
    r = build(1, {0.0f, 30.0f});
    ASSERT_EQ(r.status, 0);
    EXPECT_TRUE(shown_line("Direction probability is set to zero. Long term"));
    EXPECT_TRUE(shown_line("response is not performed for wave direction"));
    EXPECT_EQ(r.names[0], "SCAT    ");
    EXPECT_EQ(dir(1).cellCount, 0);
    EXPECT_EQ(dir(1).pairCount, 0);
    EXPECT_EQ(dir(2).cellCount, 2);
    EXPECT_EQ(response::direction_environment().storedSpectra, (std::vector<std::string>{"L_2_1   ", "L_2_2   "}));
}

TEST_F(EnvironmentBuild, DirectionProbabilitiesMustSumToOne) {
    pm_shape();
    statistics("SCAT", "SCATTER", {{1, 6, 1.0f}});
    struct Case {
        float second;
        std::int32_t complete;
    } cases[] = {{0.4995f, 1}, {0.498f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        shown_.clear();
        direction(0.0f, 0.5f, "SCAT");
        direction(90.0f, c.second, "SCAT");
        const Run r = build(1, {0.0f, 90.0f});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(response::direction_environment().probabilitiesComplete, c.complete);
        EXPECT_EQ(shown_line("calculate long term response for all directions included"), c.complete == 0);
    }
}

TEST_F(EnvironmentBuild, NamesOfTwoDigitDirections) {
    pm_shape();
    statistics("SCAT", "SCATTER", {{1, 6, 1.0f}});
    std::vector<float> dirs;
    for (int d = 0; d < 10; ++d) {
        dirs.push_back(10.0f * float(d));
        direction(dirs.back(), 0.1f, "SCAT");
    }
    const Run r = build(1, dirs);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(dir(9).pairSpectrum[0], "L_9_1   ");
    EXPECT_EQ(dir(10).pairSpectrum[0], "L_10_1  ");
    EXPECT_TRUE(root_function_exists("L_10_1"));
}

TEST_F(EnvironmentBuild, ErrorsStopTheBuildWithTheirMessage) {
    pm_shape();
    statistics("SCAT", "SCATTER", {{1, 6, 1.0f}});
    statistics("NORD", "NORDENSTROM", {}, std::vector<float>(30, 1.0f));
    statistics("ALLP", "ALL-PARAM-SCATTE", {{1, 6, 1.0f}});
    // A diagram of more cells than the tables hold is refused, not cut.
    statistics("HUGE", "SCATTER", std::vector<Cell>(626, Cell{1, 6, 1.0f / 626}));
    direction(60.0f, 0.5f, "HUGE");
    direction(0.0f, 0.5f, "SCAT");
    direction(10.0f, 0.5f, "NONE");
    direction(20.0f, 0.5f, "MISSING");
    direction(30.0f, 0.5f, "NORD");
    direction(40.0f, 0.5f, "ALLP");
    struct Case {
        std::int32_t kind;
        float second;
        const char* line;
    } cases[] = {
        {1, 10.0f, "Wave statistics have not been assigned to wave direction"},
        {2, 10.0f, "Cannot perform workability analysis"},
        {1, 20.0f, "Wave statistics with name MISSING"},
        {2, 30.0f, "model. It cannot be used in a workability analysis"},
        {1, 30.0f, "classes and 2 to 25 Tz classes"},
        {1, 40.0f, "scatter diagram. This is not handled in Kaventor"},
        {1, 50.0f, "Wave direction"},
        {2, 60.0f, "has more than 625 sea states"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        shown_.clear();
        const Run r = build(c.kind, {0.0f, c.second});
        EXPECT_EQ(r.status, -1);
        EXPECT_TRUE(shown_line(c.line));
        // The direction before the error stays built.
        EXPECT_EQ(dir(1).cellCount, 1);
    }
    // 37 directions are refused before anything is built.
    shown_.clear();
    response::direction_environment().directions[0].cellCount = 77;
    const Run r = build(1, std::vector<float>(37, 0.0f));
    EXPECT_EQ(r.status, -1);
    EXPECT_TRUE(shown_line("At most 36 wave directions"));
    EXPECT_EQ(dir(1).cellCount, 77);
}

}  // namespace
