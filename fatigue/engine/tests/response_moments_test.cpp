// Response moments of a position and their cell sums, against the gamma integration
// and grid routines called one row and heading at a time, and against sums written
// here over every heading.
#include "fatigue/engine/response_moments.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <thread>
#include <vector>

#include "environment/library/spectrum_moments.hpp"
#include "fatigue/engine/spectral_integration.hpp"
#include "fatigue/engine/tests/synthetic_environment.hpp"

namespace {

using engine_test::Cell;
using engine_test::EnvironmentSpec;
using engine_test::SyntheticEnvironment;

// Response moments formed by TVSPMO for a synthetic environment are compared with references built
// one heading at a time, and the cell sums that TVSSMO makes from them are checked next. The
// moments helper prepares the spectra, runs TVSPMO and leaves its output in a PointRun, from which
// resp reads single values. A PointRun also carries flags and messages from one call to the next,
// so a test that calls twice sees what the first call left. TVSSMO needs the moments of an earlier
// TVSPMO call on the same environment. The last test repeats TVSPMO in eight threads and counts
// the threads of the process.
const std::vector<Cell> kDiagramA{{1.5f, 5.5f, 0.2f}, {3.5f, 7.5f, 0.5f}, {6.5f, 9.5f, 0.3f}};
const std::vector<Cell> kDiagramB{{2.5f, 6.5f, 0.6f}, {4.5f, 7.5f, 0.4f}};

// Power 0 gives long-crested sea, 2 a cos^2 spreading. Callers that want tabulated rows or more
// diagrams change the returned spec before they build the SyntheticEnvironment from it.
EnvironmentSpec eight_headings(std::vector<float> probs, int power) {
    EnvironmentSpec s;
    s.directions = 8;
    s.dir_prob = std::move(probs);
    s.freq = engine_test::frequencies(20, 0.2f, 2.0f);
    s.diagrams = {kDiagramA};
    s.spreading_power = power;
    return s;
}

using engine_test::straight_gamma;

// Flags and messages gather over the calls made with one PointRun. Use a new one where a test must
// see the warning as if for the first time.
struct PointRun {
    engine::ResponseMoments m;
    engine::SpectralFlags flags;
    engine::MessageList messages;
};

// The one transfer function serves as both stress inputs of TVSPMO. The status starts at -1, so
// the check for 0 also fails if the call never sets it.
void moments(const SyntheticEnvironment& e, const std::vector<float>& tf, PointRun& run, bool rainflow = false, int sel = 0) {
    const engine::PreparedSpectra prepared(e.env);
    std::int32_t st = -1;
    engine::TVSPMO(prepared, sel, tf, tf, rainflow, run.flags, run.m, run.messages, st);
    EXPECT_EQ(st, 0);
}

// K counts from 0, row r and heading d from 1. Five slots belong to a row, and the rows of one
// heading lie together: with 3 rows, K = 2, r = 2, d = 3 gives 2 + 5 * (1 + 3 * 2) = 37.
float resp(const PointRun& run, const SyntheticEnvironment& e, int K, int r, int d) {
    return run.m.resp[K + 5 * ((r - 1) + e.env.nsprow * (d - 1))];
}

TEST(ResponseMoments, GammaRowsOfEveryHeadingAgreeWithTheIntegrationRoutines) {
    // Four headings have probability 0, yet the loops below check their moments too, because the
    // cos^2 spreading lets waves of the other directions reach them.
    SyntheticEnvironment e(eight_headings({0.25f, 0.25f, 0, 0, 0.25f, 0.25f, 0, 0}, 2));
    const std::vector<float> tf = engine_test::sdof_transfer_functions(e, 3e6f, 0.9f, 0.3f);
    PointRun run;
    moments(e, tf, run);
    for (int d = 1; d <= 8; ++d)
        for (int r = 1; r <= e.env.nsprow; ++r)
            for (int K : {0, 1, 2, 4}) {
                // The last argument picks the interpolation between frequencies: 2 is quadratic, 1
                // linear. K = 3 is left out of the loop since that slot is not formed.
                const double ref = straight_gamma(e, tf, d, r, K, 2);
                // A positive reference keeps the relative tolerance below meaningful, and shows
                // that the fallback for negative moments plays no part here.
                ASSERT_GT(ref, 0.0);
                EXPECT_NEAR(resp(run, e, K, r, d), ref, 2e-6 * ref) << d << " " << r << " " << K;
            }
    // A message here would mean that some row had given a negative moment and been formed again
    // linearly.
    EXPECT_TRUE(run.messages.empty());
}

TEST(ResponseMoments, RainflowAndTabulatedRowsUseTheGrid) {
    for (bool rainflow : {true, false}) {
        EnvironmentSpec s = eight_headings({0.5f, 0, 0, 0, 0.5f, 0, 0, 0}, 0);
        // One cause at a time leads to the grid: first rainflow counting on rows of gamma form,
        // then tabulated rows without rainflow counting.
        s.tabulated = !rainflow;
        SyntheticEnvironment e(s);
        const std::vector<float> tf = engine_test::sdof_transfer_functions(e, 1.0f, 0.9f, 0.0f);
        PointRun run;
        moments(e, tf, run, rainflow);
        const int N = e.env.nfreq;
        for (int d = 1; d <= 8; ++d)
            for (int r = 1; r <= e.env.nsprow; ++r) {
                std::vector<float> spec(201);
                // The transfer function holds N values per heading and the wave spectra 201 per
                // row, so the two slices pick heading d and row r.
                QVRSPC(N, e.tf_freq, std::span<const float>(tf).subspan(N * (d - 1), N), 201, e.wave_freq,
                       std::span<const float>(e.wave_spectra).subspan(201 * (r - 1), 201), spec);
                float m0, m1, m2, m4, hs, tz, ew;
                QVSMOM(201, e.wave_freq, e.wave_freq, spec, m0, m1, m2, m4, hs, tz, ew);
                // Exact equality is intended: TVSPMO must reach the same bits as the grid routines
                // called singly, so a change in the order of its arithmetic would show here.
                EXPECT_EQ(resp(run, e, 0, r, d), m0);
                EXPECT_EQ(resp(run, e, 2, r, d), m2);
                EXPECT_EQ(resp(run, e, 4, r, d), m4);
                EXPECT_EQ(resp(run, e, 3, r, d), 0.0f);
                // Response ordinates are kept as 201 per row, rows within a heading. Index 100 is
                // the middle one and stands for the whole curve.
                EXPECT_EQ(run.m.spectra[100 + 201 * ((r - 1) + e.env.nsprow * (d - 1))], spec[100]);
            }
    }
}

TEST(ResponseMoments, ComponentOnGammaRowsFormsM0AndM2Only) {
    SyntheticEnvironment e(eight_headings({1, 0, 0, 0, 0, 0, 0, 0}, 0));
    const std::vector<float> tf = engine_test::sdof_transfer_functions(e, 1.0f, 0.9f, 0.0f);
    PointRun run;
    // Selection 3 asks for a stress component instead of the principal stress of selection 0.
    // Slots 1 and 4 must then read 0 and not hold values of another call.
    moments(e, tf, run, false, 3);
    EXPECT_GT(resp(run, e, 0, 1, 1), 0.0f);
    EXPECT_GT(resp(run, e, 2, 1, 1), 0.0f);
    EXPECT_EQ(resp(run, e, 1, 1, 1), 0.0f);
    EXPECT_EQ(resp(run, e, 4, 1, 1), 0.0f);
}

TEST(ResponseMoments, NegativeQuadraticMomentsAreFormedAgainLinearlyWithOneWarning) {
    EnvironmentSpec s;
    s.directions = 1;
    s.dir_prob = {1.0f};
    // The wide gap from 0.3 to 0.9 makes the quadratic rule go negative. A parabola that is 1 at
    // 0.2 and 0 at 0.3 and 0.9 has the value 0.3 * (-0.3) / (0.1 * 0.7) = -1.29 at 0.6, where
    // straight lines stay at 0.
    s.freq = {0.2f, 0.3f, 0.9f, 1.2f, 1.5f, 1.8f};
    s.diagrams = {{{2.0f, 8.0f, 1.0f}}};
    SyntheticEnvironment e(s);
    const std::vector<float> tf{10.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    // The premise of the test: without a negative quadratic moment neither the fallback nor the
    // warning would be exercised.
    ASSERT_LT(straight_gamma(e, tf, 1, 1, 0, 2), 0.0);
    PointRun run;
    moments(e, tf, run);
    EXPECT_NEAR(resp(run, e, 0, 1, 1), straight_gamma(e, tf, 1, 1, 0, 1), 1e-6 * straight_gamma(e, tf, 1, 1, 0, 1));
    EXPECT_TRUE(run.flags.negative_warning_printed);
    const auto rec = run.messages.recorded();
    ASSERT_GE(rec.size(), 3u + 6u);
    EXPECT_EQ(rec[1].severity, 1);
    EXPECT_NE(rec[1].pieces[0].find("WARNING!! Negative spectral moments"), std::string::npos);
    EXPECT_EQ(rec[3].pieces[0], "Frequency    Principal stress");
    // The first table row shows the frequency 0.2 and the stress 10 as given in tf, not its square
    // 100.
    EXPECT_EQ(rec[3].pieces[2], " 1   0.2000       1.0000E+01");
    // The table is printed once: a second position only recomputes.
    run.messages.clear();
    // The same PointRun goes in again, so its negative_warning_printed flag is still set and
    // suppresses the table.
    moments(e, tf, run);
    EXPECT_TRUE(run.messages.empty());
}

// Cell sums over every heading, formed here from the moments of each heading.
TEST(ResponseMoments, EveryHeadingEntersTheCellSums) {
    // Both layouts give probability to four of the eight headings, in neighbouring pairs or at
    // every second heading, so half of the sum's terms come from headings without probability.
    const std::vector<std::vector<float>> layouts{{0.25f, 0.25f, 0, 0, 0.25f, 0.25f, 0, 0},
                                                  {0.25f, 0, 0.25f, 0, 0.25f, 0, 0.25f, 0}};
    for (const auto& probs : layouts) {
        SyntheticEnvironment e(eight_headings(probs, 2));
        const std::vector<float> tf = engine_test::sdof_transfer_functions(e, 3e6f, 0.9f, 0.3f);
        PointRun run;
        moments(e, tf, run);
        std::vector<float> spectrum(201);
        for (int c = 1; c <= e.env.ncell; ++c) {
            engine::CellSums sums;
            std::int32_t st = -1;
            engine::TVSSMO(e.env, run.m, 0, c, 1.0f, nullptr, sums, spectrum, st);
            const int r = e.cell_row[c - 1], q = e.cell_pair[c - 1];
            // The moments of a row belong to a sea of Hs 1. Energy grows with the square of the
            // height, so a cell of Hs 3 takes 9 times the row's moments.
            const double hs2 = double(e.cell_hs[c - 1]) * e.cell_hs[c - 1];
            double m0 = 0.0, main_only = 0.0;
            for (int i = 1; i <= 8; ++i) {
                const double w = e.pair_weights[(i - 1) + 8 * (q - 1)];
                const double term = w * hs2 * straight_gamma(e, tf, i, r, 0, 2);
                m0 += term;
                if (probs[i - 1] > 0) main_only += term;
            }
            EXPECT_NEAR(sums.m0, m0, 1e-5 * m0) << c;
            // Guards the comparison above: the headings without probability bring more than 1 %,
            // so a sum that left them out would miss the 1e-5 tolerance.
            EXPECT_GT(m0, main_only * 1.01) << c;
            EXPECT_EQ(sums.rf, 1.0f);
            // The cell's direction is looked up in the table of active directions, both numbered
            // from 1.
            EXPECT_EQ(sums.iact, e.active[e.cell_dir[c - 1] - 1]);
        }
    }
}

TEST(ResponseMoments, OwnSpectrumCellsUseEachHeadingsTransferFunction) {
    EnvironmentSpec s = eight_headings({0.5f, 0, 0.5f, 0, 0, 0, 0, 0}, 2);
    s.diagrams = {kDiagramA, kDiagramB};
    SyntheticEnvironment e(s);
    e.make_cells_own_spectra(1.3f);
    const std::vector<float> tf = engine_test::sdof_transfer_functions(e, 1.0f, 0.9f, 0.4f);
    PointRun run;
    moments(e, tf, run);
    const int N = e.env.nfreq;
    std::vector<float> spectrum(201);
    for (int c = 1; c <= e.env.ncell; ++c) {
        double m0 = 0.0;
        for (int i = 1; i <= 8; ++i) {
            std::vector<float> spec(201);
            // The cell's own spectrum meets the transfer function of each heading i, because waves
            // spread to that heading excite its response and not that of the main direction.
            QVRSPC(N, e.tf_freq, std::span<const float>(tf).subspan(N * (i - 1), N), 201, e.wave_freq,
                   std::span<const float>(e.cell_spectra).subspan(201 * (c - 1), 201), spec);
            float a0, a1, a2, a4, hs, tz, ew;
            QVSMOM(201, e.wave_freq, e.wave_freq, spec, a0, a1, a2, a4, hs, tz, ew);
            EXPECT_EQ(run.m.cell[0 + 5 * ((c - 1) + e.env.ncell * (i - 1))], a0) << c << " " << i;
            EXPECT_EQ(run.m.cell[2 + 5 * ((c - 1) + e.env.ncell * (i - 1))], a2) << c << " " << i;
            // No Hs^2 factor here, unlike the gamma rows: the cell's spectrum already carries its
            // height.
            m0 += double(e.pair_weights[(i - 1) + 8 * (e.cell_pair[c - 1] - 1)]) * a0;
        }
        engine::CellSums sums;
        std::int32_t st = -1;
        engine::TVSSMO(e.env, run.m, 0, c, 1.0f, nullptr, sums, spectrum, st);
        EXPECT_NEAR(sums.m0, m0, 1e-5 * m0);
        // Rainflow counting is off, so the summed ordinates stay at zero although the moments are
        // formed.
        for (float v : spectrum) EXPECT_EQ(v, 0.0f);
    }
}

TEST(ResponseMoments, CellFactorsAndTheStaticReduction) {
    SyntheticEnvironment e(eight_headings({1, 0, 0, 0, 0, 0, 0, 0}, 0));
    const std::vector<float> tf = engine_test::sdof_transfer_functions(e, 1e6f, 0.9f, 0.0f);
    PointRun run;
    moments(e, tf, run);
    std::vector<float> spectrum(201);
    engine::CellSums plain, scaled, reduced, huge;
    std::int32_t st;
    engine::TVSSMO(e.env, run.m, 0, 2, 1.0f, nullptr, plain, spectrum, st);
    // Long-crested: the cell is Hs^2 times the row's moments of its direction.
    const float hs2 = e.cell_hs[1] * e.cell_hs[1];
    EXPECT_NEAR(plain.m0, hs2 * resp(run, e, 0, e.cell_row[1], 1), 1e-6 * plain.m0);
    engine::TVSSMO(e.env, run.m, 0, 2, 2.0f, nullptr, scaled, spectrum, st);
    // The factor scales stress, so the moments take its square: 2 gives 4. The field m0u keeps the
    // moment before the factor.
    EXPECT_FLOAT_EQ(scaled.m0, 4.0f * plain.m0);
    EXPECT_FLOAT_EQ(scaled.m0u, plain.m0);
    EXPECT_FLOAT_EQ(scaled.f2, 4.0f);
    // A static stress far in compression takes the compression factor.
    const engine::StaticReduction comp{-1e12f, 0.6f, 1.0f};
    engine::TVSSMO(e.env, run.m, 0, 2, 1.0f, &comp, reduced, spectrum, st);
    EXPECT_FLOAT_EQ(reduced.rf, 0.6f);
    // The reduction acts on the stress range as well, so 0.6 enters the moments as 0.6^2 = 0.36.
    EXPECT_FLOAT_EQ(reduced.m0, 0.36f * plain.m0);
    // For a single component, selection 3, the static reduction is not applied even when one is
    // passed.
    engine::TVSSMO(e.env, run.m, 3, 2, 1.0f, &comp, reduced, spectrum, st);
    EXPECT_EQ(reduced.rf, 1.0f);
    // A factor of 1e12 multiplies the moments by 1e24. The zeroth moment is then held at 1e18,
    // while m4 is not.
    engine::TVSSMO(e.env, run.m, 0, 2, 1e12f, nullptr, huge, spectrum, st);
    EXPECT_EQ(huge.m0, 1e18f);
    EXPECT_GT(huge.m4, 1e18f);
    // Mixed cycle: T = sigma + S/2, C = S/2 - sigma.
    const engine::StaticReduction mixed{10.0f, 0.6f, 1.0f};
    // With sigma = 10 and S = 40 the tension part is 30 and the compression part 10, so the factor
    // is (30 + 6) / 40 = 0.9.
    EXPECT_FLOAT_EQ(engine::static_reduction_factor(mixed, 40.0f), (1.0f * 30.0f + 0.6f * 10.0f) / 40.0f);
}

// The silent headings: those without probability that no cell's pair weights, none
// when a row has its own cell spectra ("HSDP" cells sum every heading).
TEST(ResponseMoments, SilentHeadingsAreThoseNoCellReads) {
    struct Case {
        const char* name;
        int spreading;
        bool hsdp;
        std::vector<std::uint8_t> silent;
    };
    // Under the environment's cos^2 spreading the heading at 90 degrees takes a weight
    // of exactly 0 from both directions, every other heading some.
    const std::vector<float> probs{0.5f, 0, 0, 0, 0.5f, 0, 0, 0};
    const Case cases[] = {
        {"long-crested", 0, false, {0, 1, 1, 1, 0, 1, 1, 1}},
        {"cos^2 spreading", 2, false, {0, 0, 1, 0, 0, 0, 0, 0}},
        {"an HSDP row", 0, true, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SyntheticEnvironment e(eight_headings(probs, c.spreading));
        // The flag must be in place before PreparedSpectra is built from the environment below.
        if (c.hsdp) e.env.row_hsdp[0] = 1;
        const engine::PreparedSpectra prepared(e.env);
        const auto silent = prepared.silent_headings();
        EXPECT_EQ(std::vector<std::uint8_t>(silent.begin(), silent.end()), c.silent);
        // Gamma rows: skippable once the warning has been given, or with rainflow counting.
        engine::SpectralFlags flags;
        // Before the warning has been given, a silent heading may still have the negative moment
        // that must be reported, so it cannot be skipped. Rainflow counting works on the grid,
        // where this question does not arise.
        EXPECT_FALSE(prepared.silent_headings_skippable(false, flags));
        EXPECT_TRUE(prepared.silent_headings_skippable(true, flags));
        flags.negative_warning_printed = true;
        EXPECT_TRUE(prepared.silent_headings_skippable(false, flags));
    }
}

// The threads of this process, as the system lists them.
int process_threads() {
    int n = 0;
    // Linux lists one entry per thread in this directory. The count is a snapshot and may change
    // as soon as it is taken.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        (void)entry;
        ++n;
    }
    return n;
}

TEST(ResponseMoments, TheBlasWorksInTheCallingThreadsWithNoThreadsOfItsOwn) {
#if defined(__SANITIZE_THREAD__)
    // The counts below are exact, so one extra thread from the sanitizer would fail them.
    GTEST_SKIP() << "the thread sanitizer's runtime runs a thread of its own in the process";
#endif
    // The BLAS's pool ended, as at the program's start, and none after its products.
    engine::keep_blas_in_calling_threads();
    // A single thread is the baseline on which the later counts rest.
    EXPECT_EQ(process_threads(), 1);
    // The products of a run's size: 36 headings, 30 frequencies and 20 periods.
    EnvironmentSpec spec;
    spec.directions = 36;
    spec.dir_prob.assign(36, 1.0f / 36.0f);
    spec.freq = engine_test::frequencies(30, 0.2f, 2.0f);
    std::vector<Cell> diagram;
    // Twenty different periods, from 4.0 to 13.5 s, give twenty spectrum rows.
    for (int r = 0; r < 20; ++r) diagram.push_back({1.0f + 0.4f * static_cast<float>(r), 4.0f + 0.5f * static_cast<float>(r), 0.05f});
    spec.diagrams = {diagram};
    spec.spreading_power = 2;
    SyntheticEnvironment e(spec);
    const std::vector<float> tf = engine_test::sdof_transfer_functions(e, 3e6f, 0.9f, 0.3f);
    PointRun alone;
    moments(e, tf, alone);
    EXPECT_EQ(process_threads(), 1);
    // Eight threads side by side, as the workers of a run: no helper beside them, and
    // every product gives the moments of the one thread to the last bit.
    constexpr int kThreads = 8, kRepeats = 1000;
    std::vector<int> seen(kThreads, 0), differing(kThreads, 0);
    {
        // Shared by the threads, and declared before them so that it is destroyed after they have
        // been joined.
        const engine::PreparedSpectra prepared(e.env);
        std::vector<std::jthread> threads;
        // Each thread has its own PointRun and writes its own element of seen and differing, so no
        // lock is needed. The index t is captured by value because the loop moves on.
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                PointRun run;
                for (int repeat = 0; repeat < kRepeats; ++repeat) {
                    std::int32_t st = -1;
                    engine::TVSPMO(prepared, 0, tf, tf, false, run.flags, run.m, run.messages, st);
                    if (st != 0 || run.m.resp != alone.m.resp) ++differing[static_cast<std::size_t>(t)];
                }
                // Other workers may have ended by now, so the count can lie below 1 + 8 = 9 but
                // must not exceed it.
                seen[static_cast<std::size_t>(t)] = process_threads();
            });
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_LE(seen[static_cast<std::size_t>(t)], 1 + kThreads);
        EXPECT_EQ(differing[static_cast<std::size_t>(t)], 0) << "thread " << t;
    }
    // The jthreads were joined at the end of the block above, so one thread must remain again.
    EXPECT_EQ(process_threads(), 1);
}

}  // namespace
