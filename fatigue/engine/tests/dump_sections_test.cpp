// fatigue/engine/tests/dump_sections_test.cpp
//
// The exceedance file's sections of one stored check point against values worked out
// here from the sea states' moments alone: the cycles Nc = life 3.1536e7 / (2 pi
// sqrt(m0/m2)) p of each sea state, the largest amplitude Smax = sqrt(2 m0 ln Nc) of
// the position's worst sea state, the levels (n - k + 1) Smax / n, the exceedances
// Nc exp(-S^2 / (2 m0)) summed over the sea states and their probabilities. Sea
// states of one spectrum give Rayleigh amplitudes, whose two-level Weibull fits have
// shape 2 and scale 2 sqrt(2 m0) at every pair of levels, level 0 included. The
// degenerate points (a single sea state, cycles below one, a worst sea state without
// probability) give zeros and never a number that is not finite.
#include "fatigue/engine/dump_sections.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fatigue/engine/run_environment.hpp"
#include "platform/recio/record_io.hpp"
#include "services/tests/message_capture.hpp"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kLife = 20.0f;
constexpr std::int32_t kLevels = 4;

struct Sea {
    float m0, m2, prob;
};

// One direction, its sea states, one check point whose worst sea state is `worst`.
class DumpSections : public services_test::MessageFixture {
protected:
    void SetUp() override {
        MessageFixture::SetUp();
        folder_ = std::filesystem::temp_directory_path() /
                  ("dump_sections_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        fatigue::reset_run_environment();
        fatigue::RunEnvironment& renv = fatigue::run_environment();
        ASSERT_TRUE(renv.DirAngle.allocate({fatigue::Extent{1, 1}}));
        renv.DirAngle(1) = 0.0f;
    }
    void TearDown() override {
        fatigue::reset_run_environment();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        MessageFixture::TearDown();
    }

    // The PEX lines of the point.
    std::vector<std::string> pex_of(const std::vector<Sea>& seas, std::int32_t worst) {
        const std::size_t n = seas.size();
        dir_prob_ = {1.0f};
        active_ = {1};
        cell_dir_.assign(n, 1);
        cell_row_.assign(n, 1);
        cell_pair_.assign(n, 1);
        cell_hs_.assign(n, 1.0f);
        cell_prob_.clear();
        for (const Sea& s : seas) cell_prob_.push_back(s.prob);
        engine::SpectralEnvironment env;
        env.nwdir = 1;
        env.npdir = 1;
        env.ncell = static_cast<std::int32_t>(n);
        env.dir_prob = dir_prob_;
        env.active_index = active_;
        env.cell_dir = cell_dir_;
        env.cell_row = cell_row_;
        env.cell_pair = cell_pair_;
        env.cell_hs = cell_hs_;
        env.cell_prob = cell_prob_;

        engine::PositionResults r;
        for (const Sea& s : seas) {
            r.m0.push_back(s.m0);
            r.m1.push_back(std::sqrt(s.m0 * s.m2));
            r.m2.push_back(s.m2);
            r.m4.push_back(s.m2 * s.m2 / s.m0);
            r.sea_damage.push_back(1e-3f);
            r.sea_cycles.push_back(1e6f);
        }
        r.damage = 1e-3f * static_cast<float>(n);
        r.cycles = 1e6f * static_cast<float>(n);
        r.dir_damage = {r.damage};
        r.dir_cycles = {r.cycles};
        r.dir_extreme_sea = {worst, worst};
        engine::ElementCheckResult result;
        result.ncp = 1;
        result.points[0] = 1;
        result.positions = {r};

        fatigue::DumpPrintOptions d;
        d.ExceedanceProbabilities = d.StressRangeDistribution = d.WeibullParameters = fatigue::kTrueWord;
        engine::DumpPoint pt;
        pt.name = "5001";
        pt.element = 5001;
        engine::DumpSectionInputs in;
        in.form = engine::DumpForm::kStored;
        in.options = &d;
        in.point = &pt;
        in.result = &result;
        in.env = &env;
        in.life = kLife;
        in.nlev = kLevels;
        in.pex = true;

        const std::string file = (folder_ / "point.pex").string();
        platform::OpenSpec spec;
        spec.name = file;
        spec.status = platform::FileStatus::kReplace;
        const std::int32_t unit = platform::find_free_unit();
        EXPECT_EQ(platform::open_unit(unit, spec), 0);
        engine::DumpOut dmp(0, false), pex(unit, true);
        engine::write_point_sections(in, dmp, pex);
        EXPECT_EQ(pex.status(), 0);
        EXPECT_EQ(platform::close_unit(unit), 0);
        std::vector<std::string> lines;
        std::ifstream f(file);
        for (std::string l; std::getline(f, l);) lines.push_back(l);
        return lines;
    }

    std::filesystem::path folder_;
    std::vector<float> dir_prob_, cell_hs_, cell_prob_;
    std::vector<std::int32_t> active_, cell_dir_, cell_row_, cell_pair_;
};

double cycles_of(const Sea& s) { return kLife * 3.1536e7 / (2 * kPi * std::sqrt(double(s.m0) / s.m2)) * s.prob; }

// The rows of the point's tables.
struct Tables {
    std::vector<double> range, exceedance;     // accumulated, levels 0..n
    std::vector<double> probability;           // levels 0..n
    struct Bracket {
        double probability, range, exceedances;
    };
    std::vector<Bracket> brackets;             // the ten rows
    double damage = 0, per_year = 0;
    struct Fit {
        int lower, upper;
        double scale, shape;
    };
    std::vector<Fit> fits;
    bool finite = true;                        // every number of the lines is finite
};

Tables tables_of(const std::vector<std::string>& lines) {
    Tables t;
    enum class In { None, Accumulated, Probability, Bracket, Damage, Fits } in = In::None;
    for (const std::string& l : lines) {
        for (const char* bad : {"nan", "NaN", "inf", "Inf", "*****"})
            if (l.find(bad) != std::string::npos) t.finite = false;
        if (l.find("Stress range       exceedence") != std::string::npos) {
            in = In::Accumulated;
            continue;
        }
        if (l.find("Stress range      probability") != std::string::npos) {
            in = In::Probability;
            continue;
        }
        if (l.find("probability     Stress range") != std::string::npos) {
            in = In::Bracket;
            continue;
        }
        if (l.find("Damage      Cycles/year") != std::string::npos) {
            in = In::Damage;
            continue;
        }
        if (l.find("Fit levels") != std::string::npos) {
            in = In::Fits;
            continue;
        }
        std::istringstream row(l);
        std::string name;
        int point = 0, level = 0;
        if (in == In::Accumulated || in == In::Probability) {
            std::string all;
            double a = 0, b = 0;
            if (!(row >> name >> point >> all >> level >> a >> b) || all != "All") {
                in = In::None;
                continue;
            }
            t.range.push_back(a);
            (in == In::Accumulated ? t.exceedance : t.probability).push_back(b);
        } else if (in == In::Bracket) {
            Tables::Bracket b{};
            if (!(row >> name >> point >> b.probability >> b.range >> b.exceedances)) {
                in = In::None;
                continue;
            }
            t.brackets.push_back(b);
        } else if (in == In::Damage) {
            row >> name >> point >> t.damage >> t.per_year;
            in = In::None;
        } else if (in == In::Fits) {
            Tables::Fit f{};
            std::string dash;
            if (!(row >> f.lower >> dash >> f.upper >> f.scale >> f.shape)) {
                in = In::None;
                continue;
            }
            t.fits.push_back(f);
        }
    }
    return t;
}

// Sea states of one spectrum: Rayleigh amplitudes of m0 over all their cycles.
TEST_F(DumpSections, SeaStatesOfOneSpectrumGiveExactRayleighFits) {
    const float m0 = 4.0e14f, m2 = 1.0e14f;
    const std::vector<Sea> seas{{m0, m2, 0.25f}, {m0, m2, 0.75f}};
    const Tables t = tables_of(pex_of(seas, 2));
    ASSERT_TRUE(t.finite);
    const double N = cycles_of(seas[0]) + cycles_of(seas[1]);
    const double smax = std::sqrt(2.0 * m0 * std::log(cycles_of(seas[1])));
    ASSERT_EQ(t.range.size(), 2u * (kLevels + 1));
    ASSERT_EQ(t.exceedance.size(), kLevels + 1u);
    ASSERT_EQ(t.probability.size(), kLevels + 1u);
    for (int k = 1; k <= kLevels; ++k) {
        SCOPED_TRACE(k);
        const double s = (kLevels - k + 1) * smax / kLevels;
        EXPECT_NEAR(t.range[static_cast<std::size_t>(k)], 2 * s, 2e-6 * 2 * s);
        const double nk = N * std::exp(-s * s / (2.0 * m0));
        EXPECT_NEAR(t.exceedance[static_cast<std::size_t>(k)], nk, 1e-4 * nk);
        EXPECT_NEAR(t.probability[static_cast<std::size_t>(k)], nk / N, 1e-4 * nk / N);
    }
    // Level 0: the amplitude exceeded once over the N cycles.
    EXPECT_NEAR(t.range[0], 2 * std::sqrt(2.0 * m0 * std::log(N)), 1e-4 * t.range[0]);
    EXPECT_NEAR(t.exceedance[0], 1.0, 1e-6);
    EXPECT_NEAR(t.probability[0], 1.0 / N, 1e-4 / N);
    ASSERT_EQ(t.fits.size(), static_cast<std::size_t>(kLevels));
    for (const Tables::Fit& f : t.fits) {
        SCOPED_TRACE(f.lower);
        EXPECT_EQ(f.upper, f.lower + 1);
        EXPECT_NEAR(f.shape, 2.0, 2e-3);
        EXPECT_NEAR(f.scale, 2 * std::sqrt(2.0 * m0), 1e-3 * 2 * std::sqrt(2.0 * m0));
    }
    EXPECT_NEAR(t.per_year, N / kLife, 1e-5 * N / kLife);
    // The stress range at each tabulated probability lies within its two levels.
    ASSERT_EQ(t.brackets.size(), 9u);
    for (const Tables::Bracket& b : t.brackets) {
        SCOPED_TRACE(b.probability);
        if (b.probability == 1.0) {
            EXPECT_EQ(b.range, 0.0);
            EXPECT_NEAR(b.exceedances, N, 1e-5 * N);
            continue;
        }
        EXPECT_NEAR(b.exceedances, N * b.probability, 1e-5 * N * b.probability);
        // Beyond the first or the last level the range is extrapolated from the
        // first or the last two levels.
        if (b.probability < t.probability[1]) {
            EXPECT_GE(b.range, t.range[1]);
            continue;
        }
        if (b.probability > t.probability[kLevels]) {
            EXPECT_LE(b.range, t.range[kLevels]);
            continue;
        }
        std::size_t j = 1;
        while (b.probability > t.probability[j]) ++j;
        EXPECT_LE(b.range, t.range[std::max<std::size_t>(j - 1, 1)] * (1 + 1e-6));
        EXPECT_GE(b.range, t.range[j] * (1 - 1e-6));
    }
}

// Sea states of different spectra: each adds its own exceedances, and the largest
// amplitude is that of the worst sea state.
TEST_F(DumpSections, ExceedancesAreSummedOverTheSeaStates) {
    const std::vector<Sea> seas{{1.0e14f, 0.5e14f, 0.5f}, {9.0e14f, 2.0e14f, 0.3f}, {4.0e14f, 1.5e14f, 0.2f}};
    const Tables t = tables_of(pex_of(seas, 2));
    ASSERT_TRUE(t.finite);
    const double smax = std::sqrt(2.0 * seas[1].m0 * std::log(cycles_of(seas[1])));
    double N = 0;
    for (const Sea& s : seas) N += cycles_of(s);
    ASSERT_EQ(t.exceedance.size(), kLevels + 1u);
    for (int k = 1; k <= kLevels; ++k) {
        SCOPED_TRACE(k);
        const double s = (kLevels - k + 1) * smax / kLevels;
        double nk = 0;
        for (const Sea& x : seas) nk += cycles_of(x) * std::exp(-s * s / (2.0 * x.m0));
        EXPECT_NEAR(t.exceedance[static_cast<std::size_t>(k)], nk, 1e-4 * nk);
        EXPECT_NEAR(t.probability[static_cast<std::size_t>(k)], nk / N, 1e-4 * nk / N);
    }
    EXPECT_NEAR(t.per_year, N / kLife, 1e-5 * N / kLife);
}

// A single sea state exceeds its largest amplitude once: n(1) = 1, so that level 0
// is no higher than level 1 (equal when rounding leaves n(1) a little above 1, with
// no fit through the two), and the fits of the lower levels are exact.
TEST_F(DumpSections, ASingleSeaStateExceedsItsLargestAmplitudeOnce) {
    const float m0 = 4.0e14f, m2 = 1.0e14f;
    const Tables t = tables_of(pex_of({{m0, m2, 1.0f}}, 1));
    ASSERT_TRUE(t.finite);
    ASSERT_EQ(t.exceedance.size(), kLevels + 1u);
    EXPECT_NEAR(t.exceedance[1], 1.0, 1e-5);
    EXPECT_TRUE(t.range[0] == 0.0 || std::fabs(t.range[0] - t.range[1]) <= 1e-6 * t.range[1]) << t.range[0];
    for (const Tables::Fit& f : t.fits) {
        SCOPED_TRACE(f.lower);
        if (f.lower == 0) {
            EXPECT_EQ(f.scale, 0.0);
            EXPECT_EQ(f.shape, 0.0);
            continue;
        }
        EXPECT_NEAR(f.shape, 2.0, 2e-3);
        EXPECT_NEAR(f.scale, 2 * std::sqrt(2.0 * m0), 1e-3 * 2 * std::sqrt(2.0 * m0));
    }
}

// The degenerate points: cycles below one (Smax 0: every level 0 and n(1) = N) and a
// worst sea state without probability (the levels all 0). Zeros, and never a number
// that is not finite.
TEST_F(DumpSections, DegeneratePointsGiveZerosAndOnlyFiniteNumbers) {
    struct Case {
        const char* name;
        std::vector<Sea> seas;
        std::int32_t worst;
    };
    const Case cases[] = {
        {"cycles below one", {{4.0e14f, 1.0e14f, 1.0e-9f}}, 1},
        {"worst sea state without probability", {{4.0e14f, 1.0e14f, 0.0f}, {1.0e14f, 1.0e14f, 1.0f}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Tables t = tables_of(pex_of(c.seas, c.worst));
        EXPECT_TRUE(t.finite);
        ASSERT_EQ(t.probability.size(), kLevels + 1u);
        EXPECT_EQ(t.exceedance[0], 0.0);
        for (int k = 0; k <= kLevels; ++k) EXPECT_EQ(t.range[static_cast<std::size_t>(k)], 0.0) << k;
        EXPECT_TRUE(t.fits.empty());
        // Every level at 0 is exceeded by every cycle.
        for (int k = 1; k <= kLevels; ++k) EXPECT_NEAR(t.probability[static_cast<std::size_t>(k)], 1.0, 1e-6) << k;
        for (const Tables::Bracket& b : t.brackets) EXPECT_EQ(b.range, 0.0) << b.probability;
    }
}

}  // namespace
