// Tests of the wave environment per direction built from the wave directions and
// statistics of directory 1: cells, pairs, the stored unit and per-cell spectra, the
// skipped and refused directions and the removal of the temporary spectra.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "response/statistics/direction_environment.hpp"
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
        {1, 30.0f, "is a Nordenstroems"},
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
