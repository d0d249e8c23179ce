// Tests of the long-term response with and without the Weibull fit: Rayleigh sea
// states against their closed forms and their rate-weighted mixture, the records and
// headings stored, the return-period levels, and the failures and skips; a parametric
// (Nordenstroem) model against the scatter diagram of its cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "response/statistics/direction_environment.hpp"
#include "response/statistics/long_term_response.hpp"
#include "response/statistics/tests/long_term_fixture.hpp"

namespace {

using statistics_test::LongTermTest;

// Fixture for the tests below: it puts HEAVE in the store with a constant transfer function, real
// part 1 at heading 0 and 0.5 at heading 90 with no imaginary part, so that a response follows
// from the wave spectrum by a plain factor. A test then adds statistics and directions, builds the
// environment, runs RSLTRE or RSLTRS and reads the stored records back.
class LongTermResponse : public LongTermTest {
protected:
    void SetUp() override {
        LongTermTest::SetUp();
        pm_shape();
        const std::vector<float> f = frequencies(0.1f, 3.0f, 59);
        heave_ = f;
        variable("HEAVE", "RIGID-MOTION", 0.0f, 0.0f, f, std::vector<float>(f.size(), 1.0f),
                 std::vector<float>(f.size(), 0.0f));
        variable("HEAVE", "RIGID-MOTION", 90.0f, 0.0f, f, std::vector<float>(f.size(), 0.5f),
                 std::vector<float>(f.size(), 0.0f));
        probabilities({2, 4, 6});
    }
    // Writes the levels k, each standing for the exceedance probability 10^-k, into a list of
    // fixed length 10 filled up with zeros. The zeros do not reach a record's axis: {2, 4, 6}
    // comes back as three values. A failed ASSERT leaves only this helper, not the calling test.
    static void probabilities(const std::vector<std::int32_t>& k) {
        std::vector<std::int32_t> v = k;
        v.resize(10, 0);
        std::int32_t st = 0;
        HXPUIA("L_T_PROBABILITY", 10, v, 1, st);
        ASSERT_EQ(st, 0);
    }
    // Return periods in years, zero-filled to the fixed length 5. The unused zeros add nothing to
    // the axis of a record, so a shorter list set later also shortens the axis.
    static void return_periods(const std::vector<float>& r) {
        std::vector<float> v = r;
        v.resize(5, 0.0f);
        std::int32_t st = 0;
        HXPURA("RETURN PERIOD", 5, v, 1, st);
        ASSERT_EQ(st, 0);
    }
    // Builds the direction tables and the unit spectra named L_n_k from the statistics and
    // directions stored so far. It must follow the statistics() and direction() calls and be
    // repeated when a direction changes. The 9.81 and 100 are the gravity and characteristic
    // length that request() passes; keep the two in step.
    static void environment(const std::vector<float>& dirs) {
        std::vector<std::string> names(dirs.size());
        std::vector<float> par3(dirs.size());
        std::int32_t st = 0;
        RSENVD(1, static_cast<std::int32_t>(dirs.size()), dirs, 0.01f, 9.81f, 100.0f, names, par3, st);
        ASSERT_EQ(st, 0);
    }
    // A request for a plain response. Speed reduction and slamming keep the defaults of the
    // struct, and tests that need them set the fields on the returned value.
    static response::LongTermRequest request(std::string_view name, const std::vector<float>& dirs) {
        response::LongTermRequest r;
        r.name = name;
        r.rho = 1025.0f;
        r.gravity = 9.81f;
        r.char_length = 100.0f;
        r.directions = dirs;
        return r;
    }
    // The significant response and period of HEAVE in the unit spectrum of the pair.
    static std::pair<float, float> unit_statistics(const std::string& spectrum, float direction) {
        // The spectrum has unit wave height, so callers multiply the significant response by the
        // Hs of their sea state; the mean period needs no such factor.
        const response::SeaStateResult r = sea_state("HEAVE", spectrum, direction);
        return {r.significant, r.mean_period};
    }
    // One stored record as RSLTDF returns it. The status starts at -9, which is neither success
    // nor the failure code -1, so a status that was never set cannot pass for either.
    struct Record {
        std::int32_t status = -9;
        std::vector<float> axis, values, par;
    };
    // Reads the record of a variable at a heading and Froude number. The two counts go in as the
    // room in the buffers and come back as the number of values held, to which the vectors are
    // cut. Room for 20 axis values covers the 10 levels and 5 return periods that can be set. A
    // negative count gives empty vectors.
    static Record record(const std::string& name, float direction, float froude = 0.0f) {
        Record r;
        r.axis.resize(20);
        r.values.resize(20);
        r.par.resize(12);
        std::int32_t nprob = 20, npar = 12;
        RSLTDF(name, direction, froude, nprob, r.axis, r.values, npar, r.par, r.status);
        r.axis.resize(static_cast<std::size_t>(std::max(nprob, 0)));
        r.values.resize(r.axis.size());
        r.par.resize(static_cast<std::size_t>(std::max(npar, 0)));
        return r;
    }
    // The level whose rate-weighted Rayleigh mixture exceedance is q.
    struct SeaState {
        // Probability, mean response period and Rayleigh scale of the amplitudes of one sea state.
        double p, T, a;
    };
    // Independent reference for the combined response. Sea states are weighted by p/T, their share
    // of the response cycles, not by p alone: p = 0.6 and 0.4 with periods 8 and 10 give 0.075 and
    // 0.04, so weights of 0.652 and 0.348. The sum of the weights is divided out, so the
    // probabilities need not add up to 1.
    static double mixture_level(const std::vector<SeaState>& states, double q) {
        const auto Q = [&](double x) {
            double s = 0, w = 0;
            for (const SeaState& c : states) {
                s += c.p / c.T * std::exp(-(x / c.a) * (x / c.a));
                w += c.p / c.T;
            }
            return s / w;
        };
        // Q falls from 1 at x = 0 as x grows, so bisection finds the single level, provided that
        // it lies below 100. An exceedance still above q means that the level is higher, and the
        // lower bound moves up. 200 halvings go beyond double precision.
        double lo = 0, hi = 100;
        for (int i = 0; i < 200; ++i) {
            const double mid = 0.5 * (lo + hi);
            (Q(mid) > q ? lo : hi) = mid;
        }
        return 0.5 * (lo + hi);
    }
    // Frequency grid of HEAVE, reused by tests that store further variables or Froude numbers.
    std::vector<float> heave_;
};

TEST_F(LongTermResponse, OneRayleighSeaStateIsFittedExactly) {
    // A cell is Hs, period and probability, optionally followed by the names of a spectrum shape
    // and a spreading function.
    statistics("ONE", "SCATTER", {{2.0f, 8.0f, 1.0f}});
    direction(0.0f, 1.0f, "ONE");
    const std::vector<float> dirs = {0.0f};
    environment(dirs);
    const auto [rs, tz] = unit_statistics("L_1_1", 0.0f);
    // The factor 2.0 is the Hs of the cell. Dividing by 2 sqrt(2) turns a significant response of
    // four standard deviations into the Rayleigh scale, which is sqrt(2) standard deviations.
    const double a = rs * 2.0 / 2.828427;  // Rayleigh scale of the amplitudes
    std::int32_t st = -9;
    RSLTRE(request("HEAVE", dirs), st);
    ASSERT_EQ(st, 0);
    // 361 is no heading but the key of the record that combines all directions. With one direction
    // of probability 1 it must equal the record of that direction.
    for (const float d : {0.0f, 361.0f}) {
        SCOPED_TRACE(d);
        const Record r = record("HEAVE", d);
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(r.axis, (std::vector<float>{2, 4, 6}));
        for (std::size_t j = 0; j < 3; ++j)
            EXPECT_NEAR(r.values[j], a * std::sqrt(r.axis[j] * std::log(10.0)), 2e-4 * a) << j;
        ASSERT_GE(r.par.size(), 8u);
        EXPECT_FLOAT_EQ(r.par[0], 100.0f);  // heave: the normalisation is L
        EXPECT_NEAR(r.par[3], tz, 1e-4 * tz);
        EXPECT_NEAR(r.par[4], a, 2e-4 * a);
        // The slope of the fit. This place depends on the kind of fit: in the slamming test, where
        // par[8] is 2 instead of 1, it holds the location.
        EXPECT_NEAR(r.par[5], 2.0f, 2e-4);
    }
    const Record one = record("HEAVE", 0.0f);
    ASSERT_EQ(one.par.size(), 9u);
    EXPECT_FLOAT_EQ(one.par[1], 1.0f);
    EXPECT_GE(one.par[2], 1.0f);
    EXPECT_LE(one.par[2], 5.0f);
    EXPECT_FLOAT_EQ(one.par[8], 1.0f);
    // The combined record is one parameter shorter than that of a heading: it has no par[8].
    EXPECT_EQ(record("HEAVE", 361.0f).par.size(), 8u);
    // The control record: type, heading and axis texts.
    std::string type(16, ' '), text(3 * 72, ' ');
    // The text buffer is three lines of 72 characters without separators, so the lines are taken
    // at offsets 0, 72 and 144. Both strings are given their full length before the call.
    RSLTCA("GET", "HEAVE", type, text, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(trimmed(type), "RESPONSE");
    EXPECT_EQ(trimmed(text.substr(0, 72)), "Long term response for: HEAVE    using long crested sea");
    EXPECT_EQ(trimmed(text.substr(72, 72)), "-Log(Q)");
    EXPECT_EQ(trimmed(text.substr(144, 72)), "Long term response");
}

// Checks the weighting at two stages: cells within a heading, then headings within the combined
// record. The two headings differ in response by their transfer functions, so swapped or ignored
// direction probabilities would show.
TEST_F(LongTermResponse, SeaStatesAndDirectionsCombineByRateAndProbability) {
    statistics("TWO", "SCATTER", {{2.0f, 8.0f, 0.6f}, {4.0f, 10.0f, 0.4f}});
    direction(0.0f, 0.7f, "TWO");
    direction(90.0f, 0.3f, "TWO");
    const std::vector<float> dirs = {0.0f, 90.0f};
    environment(dirs);
    probabilities({2, 4, 6, 8});
    std::vector<SeaState> all;
    std::vector<std::vector<SeaState>> per(2);
    for (int n = 0; n < 2; ++n) {
        // The names are L_, the heading number and the number of the spectrum within the heading,
        // both counted from 1.
        const std::string pair1 = n == 0 ? "L_1_1" : "L_2_1", pair2 = n == 0 ? "L_1_2" : "L_2_2";
        const auto [r1, t1] = unit_statistics(pair1, dirs[std::size_t(n)]);
        const auto [r2, t2] = unit_statistics(pair2, dirs[std::size_t(n)]);
        const double pd = n == 0 ? 0.7 : 0.3;
        per[std::size_t(n)] = {{0.6, t1, r1 * 2.0 / 2.828427}, {0.4, t2, r2 * 4.0 / 2.828427}};
        // In the combined record the probability of a cell is multiplied by that of its direction:
        // 0.42 and 0.28 for heading 0, 0.18 and 0.12 for heading 90, together 1.
        for (const SeaState& s : per[std::size_t(n)]) all.push_back({s.p * pd, s.T, s.a});
    }
    // Both runs store under the same name and headings, so the records of one run have to be read
    // before the next run replaces them.
    for (const bool fit : {true, false}) {
        SCOPED_TRACE(fit ? "with fit" : "without fit");
        std::int32_t st = -9;
        if (fit) RSLTRE(request("HEAVE", dirs), st);
        else RSLTRS(request("HEAVE", dirs), st);
        ASSERT_EQ(st, 0);
        // A fit of a mixture is close; the fine table is read within its grid.
        const double tol = fit ? 0.05 : 0.005;
        for (std::int32_t n = 0; n <= 2; ++n) {
            SCOPED_TRACE(n);
            const Record r = record("HEAVE", n == 2 ? 361.0f : dirs[std::size_t(n)]);
            ASSERT_EQ(r.status, 0);
            const std::vector<SeaState>& states = n == 2 ? all : per[std::size_t(n)];
            for (std::size_t j = 0; j < 4; ++j) {
                const double want = mixture_level(states, std::pow(10.0, -r.axis[j]));
                EXPECT_NEAR(r.values[j], want, tol * want) << r.axis[j];
            }
            double rate = 0, weight = 0;
            for (const SeaState& s : states) rate += s.p / s.T, weight += s.p;
            // The mean period is total probability over total cycle rate, a harmonic mean and not
            // an arithmetic one. Periods of 8 and 10 with probabilities 0.6 and 0.4 would give
            // 1/0.115 = 8.70, not 8.8.
            EXPECT_NEAR(r.par[3], weight / rate, 1e-3 * weight / rate);
        }
    }
}

// Return periods are appended to the axis behind the probability levels, in years, and are
// answered from the same long-term table as the levels.
TEST_F(LongTermResponse, ReturnPeriodsFollowTheProbabilityLevels) {
    statistics("ONE", "SCATTER", {{2.0f, 8.0f, 1.0f}});
    direction(0.0f, 1.0f, "ONE");
    const std::vector<float> dirs = {0.0f};
    environment(dirs);
    // The table reaches beyond 10^-9, so that the return periods lie within it.
    probabilities({2, 4, 9});
    const auto [rs, tz] = unit_statistics("L_1_1", 0.0f);
    const double a = rs * 2.0 / 2.828427;
    // The second case has one period fewer than the first, so a record that kept values of the
    // earlier run would be too long.
    struct Case {
        std::vector<float> periods;
        std::vector<float> axis;
    } cases[] = {
        {{1, 10, 100}, {2, 4, 9, 1, 10, 100}},
        {{1, 10}, {2, 4, 9, 1, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis.size());
        return_periods(c.periods);
        std::int32_t st = -9;
        RSLTRS(request("HEAVE", dirs), st);
        ASSERT_EQ(st, 0);
        for (const float d : {0.0f, 361.0f}) {
            const Record r = record("HEAVE", d);
            ASSERT_EQ(r.status, 0);
            EXPECT_EQ(r.axis, c.axis);
            for (std::size_t j = 0; j < c.axis.size(); ++j) {
                // The first three axis values are levels k. The others are years, turned into a
                // level by the number of response cycles in them, with 3.1536e7 = 365 * 86400
                // seconds in a year. With a mean period of 8 s, 1 year would give k = 6.60 and 100
                // years k = 8.60, both below the top level 9.
                const double k = j < 3 ? c.axis[j] : -std::log10(tz / (c.axis[j] * 3.1536e7));
                EXPECT_NEAR(r.values[j], a * std::sqrt(k * std::log(10.0)), 1e-3 * a) << j;
            }
            // RSLTRS makes no fit, so the four places of the fit parameters are zero.
            EXPECT_EQ(std::vector<float>(r.par.begin() + 4, r.par.begin() + 8), std::vector<float>(4, 0.0f));
        }
    }
    std::string type(16, ' '), text(3 * 72, ' ');
    std::int32_t st = 0;
    RSLTCA("GET", "HEAVE", type, text, st);
    // The title differs from that of the run with a fit: here the name is followed by one blank,
    // there it is first filled up to eight characters.
    EXPECT_EQ(trimmed(text.substr(0, 72)), "Long term response for: HEAVE using long crested sea");
}

// One request covers all Froude numbers stored for the variable, and each pass gets records under
// its own Froude number.
TEST_F(LongTermResponse, EveryFroudeNumberIsAPass) {
    statistics("ONE", "SCATTER", {{2.0f, 8.0f, 1.0f}});
    direction(0.0f, 1.0f, "ONE");
    // The factor 1 + 2 Fn makes the transfer functions 1.2 and 1.4 beside the 1.0 of the fixture.
    // A level of a single sea state depends on the Rayleigh scale alone, so the shift to encounter
    // frequency does not disturb these ratios.
    for (const float fn : {0.1f, 0.2f})
        variable("HEAVE", "RIGID-MOTION", 0.0f, fn, heave_, std::vector<float>(heave_.size(), 1.0f + 2.0f * fn),
                 std::vector<float>(heave_.size(), 0.0f));
    const std::vector<float> dirs = {0.0f};
    environment(dirs);
    std::int32_t st = -9;
    RSLTRE(request("HEAVE", dirs), st);
    ASSERT_EQ(st, 0);
    std::vector<float> top;
    for (const float fn : {0.0f, 0.1f, 0.2f}) {
        const Record r = record("HEAVE", 0.0f, fn);
        ASSERT_EQ(r.status, 0) << fn;
        top.push_back(r.values[2]);
    }
    // The responses scale with each pass's own transfer function.
    EXPECT_NEAR(top[1] / top[0], 1.2f, 1e-3);
    EXPECT_NEAR(top[2] / top[0], 1.4f, 1e-3);
}

// A status of -1 means that the analysis failed, 0 with a message that the variable was passed
// over. In both cases no record may be stored, so a status of 0 alone does not promise a result.
TEST_F(LongTermResponse, FailuresAnswerMinusOneAndSkipsAnswerZero) {
    statistics("ONE", "SCATTER", {{2.0f, 8.0f, 1.0f}});
    direction(0.0f, 1.0f, "ONE");
    const std::vector<float> dirs = {0.0f};
    // A variable without entries, one of 13 Froude numbers and a mean drift force.
    std::string type = "RIGID-MOTION    ", text = stores_test::lines3("Empty");
    std::int32_t cpx = 1, st = 0;
    float depth = 0.0f;
    // Only the control record is written. The variable is therefore known by name but has no
    // Froude number.
    RSTRCA("PUT", "EMPTY", type, text, cpx, depth, st);
    // Froude numbers 0.00 to 0.12 in steps of 0.01 make 13, the smallest count above the limit of
    // 12.
    for (int i = 0; i < 13; ++i)
        variable("MANY", "RIGID-MOTION", 0.0f, 0.01f * float(i), heave_, std::vector<float>(heave_.size(), 1.0f),
                 std::vector<float>(heave_.size(), 0.0f));
    variable("DRIFT", "MEAN-DRIFT-FORCE", 0.0f, 0.0f, heave_, std::vector<float>(heave_.size(), 1.0f),
             std::vector<float>(heave_.size(), 0.0f));
    struct Case {
        const char* what;
        const char* name;
        std::int32_t status;
        const char* line;
    } cases[] = {
        {"no transfer function", "NOSUCH", -1, "NOSUCH"},
        {"no Froude number", "EMPTY", -1, "has no Froude number to analyse"},
        {"thirteen Froude numbers", "MANY", -1, "has more than 12 Froude numbers"},
        {"a drift force", "DRIFT", 0, "Cannot create long term response for drift forces"},
    };
    environment(dirs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shown_.clear();
        for (const bool fit : {true, false}) {
            std::int32_t status = -9;
            if (fit) RSLTRE(request(c.name, dirs), status);
            else RSLTRS(request(c.name, dirs), status);
            EXPECT_EQ(status, c.status);
            EXPECT_TRUE(shown_line(c.line));
            EXPECT_NE(record(c.name, 0.0f).status, 0);
        }
    }
    // No positive probability level.
    probabilities({0, 4});
    st = -9;
    RSLTRE(request("HEAVE", dirs), st);
    EXPECT_EQ(st, -1);
    EXPECT_TRUE(shown_line("L_T_PROBABILITY holds no positive probability level"));
    // The usual levels are put back, so that the next failure comes from the spectrum and not from
    // the levels.
    probabilities({2, 4, 6});
    // A wave spectrum gone after the environment was built.
    go(1);
    std::int32_t t = 0, f = 0, k = 0, s = 0, pos = 0, rec = storage::JNOADR;
    RQFNAM("FUN.NAM", t, f, k, s);
    RQFNDC(t, f, storage::padded_text("L_1_1", 8), pos, rec);
    // Stops the test when the spectrum is not found, since there would be nothing to delete and
    // the failure expected below would have no cause.
    ASSERT_GT(rec, 0);
    DEDELV(t, rec);
    go(2);
    shown_.clear();
    st = -9;
    // The environment is not rebuilt, so its tables still name the deleted spectrum and the run
    // meets the gap only when it reads it.
    RSLTRE(request("HEAVE", dirs), st);
    EXPECT_EQ(st, -1);
    EXPECT_TRUE(shown_line("Cannot find wavespectrum:"));
    EXPECT_NE(record("HEAVE", 0.0f).status, 0);
}

// Runs the same sea states twice, once as a parametric model and once as the scatter diagram of
// its own cells, and demands identical records. A change that treats the two kinds of statistics
// differently, even in the order of summation, can break this test.
TEST_F(LongTermResponse, NordenstroemModelIsAnalysedAsTheScatterDiagramOfItsCells) {
    shape("COS2", "WAV-SPR-COS", {2});
    // Two visual-period classes, 5 Hs classes up to 10 m, 4 period classes.
    std::vector<float> par(215, 0.0f);
    par[0] = par[1] = par[2] = 1.0f;
    par[3] = 2;
    par[4] = 5;
    par[5] = 4;
    par[7] = 3;
    par[8] = 10.0f;
    par[9] = 1.68f;
    par[10] = 0.75f;
    par[11] = 0.143f;
    par[12] = 2.83f;
    par[13] = 0.44f;
    par[14] = 0.12f;
    const float rows[2][5] = {{5.0f, 0.4f, 1.0f, 0.5f, 1.5f}, {7.0f, 0.6f, 2.0f, 0.5f, 1.6f}};
    // The rows follow the 15 leading values, five to a visual-period class: class 0 fills par[15]
    // to par[19], class 1 par[20] to par[24].
    for (std::size_t r = 0; r < 2; ++r)
        for (std::size_t k = 0; k < 5; ++k) par[15 + 5 * r + k] = rows[r][k];
    nordenstroem("NORD", par, "PDPM1", "COS2");
    direction(0.0f, 0.5f, "NORD");
    direction(90.0f, 0.5f, "NORD");
    const std::vector<float> dirs = {0.0f, 90.0f};
    environment(dirs);
    // The model's cells as a scatter diagram: their Hs, the period of their class and
    // the probability that PRSEAS gives them; one cell more of probability 0 at the
    // model's largest Hs, which the level range of a direction is scaled by.
    const response::DirectionTables& t = response::direction_environment().at(1);
    // 5 Hs classes times 4 period classes.
    ASSERT_EQ(t.cellCount, 20);
    const std::vector<float> p = response::cell_probabilities(1, 100.0f);
    std::vector<Cell> cells;
    // cellPair counts from 1, hence the subtraction. All that is needed from the tables is taken
    // here, before environment() runs again in the loop below.
    for (std::size_t c = 0; c < 20; ++c)
        cells.push_back({t.cellHs[c], t.pairPeriod[std::size_t(t.cellPair[c] - 1)], p[c], "PDPM1", "COS2"});
    cells.push_back({10.0f, t.pairPeriod[3], 0.0f, "PDPM1", "COS2"});
    // Without a positive probability both runs could agree on nothing but zeros.
    EXPECT_GT(*std::max_element(p.begin(), p.end()), 0.0f);
    statistics("CELLS", "SCATTER", cells);
    for (const bool fit : {true, false}) {
        SCOPED_TRACE(fit ? "with fit" : "without fit");
        std::vector<Record> results[2];
        // The name hides the statistics() helper inside the loop, and its first letter tells the
        // two runs apart below. The environment has to be rebuilt after the directions are given
        // other statistics.
        for (const char* statistics : {"NORD", "CELLS"}) {
            direction(0.0f, 0.5f, statistics);
            direction(90.0f, 0.5f, statistics);
            environment(dirs);
            EXPECT_EQ(response::direction_environment().at(2).directionKind, statistics[0] == 'N' ? 1 : 2);
            std::int32_t st = -9;
            if (fit) RSLTRE(request("HEAVE", dirs), st);
            else RSLTRS(request("HEAVE", dirs), st);
            ASSERT_EQ(st, 0);
            for (const float d : {0.0f, 90.0f, 361.0f}) {
                results[statistics[0] == 'N' ? 0 : 1].push_back(record("HEAVE", d));
                ASSERT_EQ(results[statistics[0] == 'N' ? 0 : 1].back().status, 0) << d;
            }
        }
        for (std::size_t k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            // Exact comparison of floats, without tolerance.
            EXPECT_EQ(results[0][k].values, results[1][k].values);
            EXPECT_EQ(results[0][k].par, results[1][k].par);
            EXPECT_GT(results[0][k].values.back(), results[0][k].values.front());
        }
    }
}

// The cache may save reading and preparation but must not alter a single bit. The cells mix shapes
// with and without dependence on Hs, and long-crested with short-crested seas, so that the
// different paths are compared.
TEST_F(LongTermResponse, SeaStatesFromTheAnalysisCacheAreThoseOfSingleReadsBitForBit) {
    shape("PDJO1", "WAV-SHA-JONSWAP", {1, 3.3f, 0.07f, 0.09f}, "JONSWAP shape");
    shape("PDGM1", "WAV-SHA-GAMMA", {1, 5.0f, 4.0f, 0});
    shape("PDTS", "WAV-SHA-TORS", {0, 0, 0, 0}, "Full Torsethaugen");
    shape("COS2", "WAV-SPR-COS", {2});
    statistics("MIX", "SCATTER",
               {{1.0f, 6.0f, 0.2f, "PDPM1", "COS2"},
                {2.0f, 8.0f, 0.2f, "PDJO1"},
                {3.0f, 7.0f, 0.2f, "PDGM1", "COS2"},
                {2.5f, 9.0f, 0.2f, "PDTS"},
                {4.0f, 12.0f, 0.2f, "PDPM1"}});
    direction(0.0f, 0.5f, "MIX");
    direction(90.0f, 0.5f, "MIX");
    // A variable that starts below the data set's grid and ends inside it, at two
    // Froude numbers (encounter frequencies), and one of few frequencies inside it.
    // Eight headings: a short-crested sea takes five of them about each main direction.
    const std::vector<float> f = frequencies(0.05f, 2.0f, 40), few = frequencies(0.3f, 2.9f, 7);
    const std::vector<float> headings = {0.0f, 45.0f, 90.0f, 135.0f, 180.0f, 225.0f, 270.0f, 315.0f};
    for (const float froude : {0.0f, 0.2f})
        for (const float d : headings) {
            std::vector<float> re(f.size()), im(f.size());
            for (std::size_t i = 0; i < f.size(); ++i) {
                // The values change with frequency, Froude number and heading, so data taken from
                // the cache for the wrong heading or speed would change the result.
                re[i] = 1.0f / (1.0f + f[i] * f[i]) + froude + d / 900.0f;
                im[i] = 0.3f * f[i];
            }
            variable("ROLL", "RIGID-MOTION", d, froude, f, re, im);
            variable("SWAY", "RIGID-MOTION", d, froude, few, std::vector<float>(few.size(), 0.7f),
                     std::vector<float>(few.size(), 0.1f));
        }
    const std::vector<float> dirs = {0.0f, 90.0f};
    environment(dirs);
    response::SeaStateCache cache;
    // Fills the cache with the spectra of the current environment, so it has to come after
    // environment().
    response::keep_environment_spectra(cache);
    std::int32_t compared = 0;
    for (std::int32_t n = 1; n <= 2; ++n) {
        const response::DirectionTables& t = response::direction_environment().at(n);
        for (std::int32_t c = 1; c <= t.cellCount; ++c) {
            const auto ci = std::size_t(c - 1);
            const std::string& pair = t.pairSpectrum[std::size_t(t.cellPair[ci] - 1)];
            // HSDP in place of a pair's spectrum name means that the shape depends on Hs and no
            // common spectrum exists; the cell then names its own.
            const std::string spectrum = services::trim_trailing(pair) == "HSDP" ? t.cellSpectrum[ci] : pair;
            response::SpreadingSetup setup;
            const bool short_crested = services::trim_trailing(t.cellSpreading[ci]) != "NONE";
            std::int32_t st = 0;
            if (short_crested) RSSPRW(dirs[std::size_t(n - 1)], 8, headings, t.cellSpreading[ci], setup, st);
            ASSERT_EQ(st, 0);
            for (const char* variable : {"ROLL", "SWAY"})
                for (const float froude : {0.0f, 0.2f}) {
                    SCOPED_TRACE(spectrum + " " + variable + " " + std::to_string(froude));
                    response::SeaStateRequest q;
                    q.variable = variable;
                    q.main_direction = dirs[std::size_t(n - 1)];
                    q.froude = froude;
                    q.directions = headings;
                    q.spectrum = spectrum;
                    q.spreading = t.cellSpreading[ci];
                    // A long-crested sea passes no setup. The pointer refers to the local setup of
                    // this cell, which outlives both calls.
                    q.setup = short_crested ? &setup : nullptr;
                    response::SeaStateResult single, cached;
                    RSSEAS(q, single, st);
                    ASSERT_EQ(st, 0);
                    // The cache is set only after the first call, so it is the one difference
                    // between the two requests.
                    q.cache = &cache;
                    RSSEAS(q, cached, st);
                    ASSERT_EQ(st, 0);
                    EXPECT_GT(single.significant, 0.0f);
                    EXPECT_EQ(cached.significant, single.significant);
                    EXPECT_EQ(cached.mean_period, single.mean_period);
                    EXPECT_EQ(cached.closed_form, single.closed_form);
                    ++compared;
                }
        }
    }
    // 2 directions, 5 cells, 2 variables and 2 Froude numbers. The count shows that no loop was
    // left empty.
    EXPECT_EQ(compared, 40);
    // Five headings of a short-crested sea, the first four of them summed side by side.
    response::SpreadingSetup setup;
    std::int32_t st = 0;
    RSSPRW(0.0f, 8, headings, "COS2", setup, st);
    const std::vector<float> e = response::direction_weights(setup, 8);
    // The headings within 90 degrees of the main direction 0 are 270, 315, 0, 45 and 90.
    EXPECT_EQ(std::count_if(e.begin(), e.end(), [](float w) { return w > 0.0f; }), 5);
}

// The direction probabilities add up to 0.5 only. The run still succeeds and stores the headings,
// but a combined distribution would rest on half of the total probability and is left out.
TEST_F(LongTermResponse, DirectionsWithoutWholeProbabilityHaveNoCombinedRecord) {
    statistics("ONE", "SCATTER", {{2.0f, 8.0f, 1.0f}});
    direction(0.0f, 0.5f, "ONE");
    direction(90.0f, 0.0f, "ONE");
    const std::vector<float> dirs = {0.0f, 90.0f};
    environment(dirs);
    for (const bool fit : {true, false}) {
        std::int32_t st = -9;
        if (fit) RSLTRE(request("HEAVE", dirs), st);
        else RSLTRS(request("HEAVE", dirs), st);
        ASSERT_EQ(st, 0);
        EXPECT_EQ(record("HEAVE", 0.0f).status, 0);
        // The direction that never occurs has no sea states: zero parameters and responses.
        const Record zero = record("HEAVE", 90.0f);
        ASSERT_EQ(zero.status, 0);
        EXPECT_EQ(zero.values, std::vector<float>(zero.values.size(), 0.0f));
        // Zero cycles leave no mean period to compute, and the record holds 0 instead of a
        // quotient 0/0.
        EXPECT_FLOAT_EQ(zero.par[3], 0.0f);
        shown_.clear();
        EXPECT_NE(record("HEAVE", 361.0f).status, 0);
    }
}

TEST_F(LongTermResponse, SpeedReductionMakesOnePassStoredAtFroudeNumberZero) {
    statistics("ONE", "SCATTER", {{2.0f, 8.0f, 1.0f}});
    direction(0.0f, 1.0f, "ONE");
    // The transfer function at Froude number 0.2 is twice the one at 0; the curve
    // holds the ship at 0.1 in every sea state.
    variable("HEAVE", "RIGID-MOTION", 0.0f, 0.2f, heave_, std::vector<float>(heave_.size(), 2.0f),
             std::vector<float>(heave_.size(), 0.0f));
    std::int32_t st = 0, n = 2;
    std::string text = stores_test::lines3("Held at 0.1");
    // The curve has the Froude number 0.1 at Hs 0 and at Hs 20, so the speed is the same for the
    // sea state of Hs 2 between them.
    std::vector<float> hs = {0.0f, 20.0f}, fro = {0.1f, 0.1f}, one = {0.0f};
    RSSPDA("PUT", "HOLD", text, n, hs, fro, st);
    ASSERT_EQ(st, 0);
    go(1);
    n = 1;
    RSSPCF("PUT", "HOLD", n, one, st);
    ASSERT_EQ(st, 0);
    go(2);
    const std::vector<float> dirs = {0.0f};
    environment(dirs);
    RSLTRE(request("HEAVE", dirs), st);
    ASSERT_EQ(st, 0);
    // Both records are read before the run with speed reduction, because that run replaces the one
    // at Froude number 0.
    const Record low = record("HEAVE", 0.0f, 0.0f), high = record("HEAVE", 0.0f, 0.2f);
    ASSERT_EQ(low.status, 0);
    ASSERT_EQ(high.status, 0);
    shown_.clear();
    response::LongTermRequest q = request("HEAVE", dirs);
    q.speed_reduction = 1;
    RSLTRE(q, st);
    ASSERT_EQ(st, 0);
    EXPECT_TRUE(shown_line("Speed Reduction is inferred. Wave direction:"));
    EXPECT_FALSE(shown_line("Forward speed"));
    // One record at Froude number 0, between the responses at the two speeds.
    std::vector<float> d(10), f(10);
    std::int32_t nd = 0, nf = 0;
    RSLTIX("HEAVE", nd, d, nf, f, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(nf, 2);  // the Froude numbers 0 and 0.2 of the runs without reduction
    const Record reduced = record("HEAVE", 0.0f, 0.0f);
    ASSERT_EQ(reduced.status, 0);
    for (std::size_t j = 0; j < 3; ++j) {
        // Only the order is tested, not how the transfer function is formed between the two stored
        // speeds.
        EXPECT_GT(reduced.values[j], low.values[j]) << j;
        EXPECT_LT(reduced.values[j], high.values[j]) << j;
    }
}

TEST_F(LongTermResponse, GammaShapesAndMissingShapesAreAnalysed) {
    shape("PDGM1", "WAV-SHA-GAMMA", {1, 5.0f, 4.0f, 0});
    // NOSHAPE is never stored as a shape. The run must still end with status 0 and give a positive
    // response.
    statistics("GAM", "SCATTER", {{2.0f, 8.0f, 0.5f, "PDGM1"}, {3.0f, 9.0f, 0.5f, "NOSHAPE"}});
    direction(0.0f, 1.0f, "GAM");
    const std::vector<float> dirs = {0.0f};
    environment(dirs);
    for (const bool fit : {true, false}) {
        std::int32_t st = -9;
        if (fit) RSLTRE(request("HEAVE", dirs), st);
        else RSLTRS(request("HEAVE", dirs), st);
        ASSERT_EQ(st, 0) << fit;
        const Record r = record("HEAVE", 0.0f);
        ASSERT_EQ(r.status, 0);
        EXPECT_GT(r.values[0], 0.0f);
    }
}

// BOW has no transfer function of its own. The run takes the two SLAM__ variables and uses the
// requested name only for the records it stores.
TEST_F(LongTermResponse, SlammingFromTheRelativeMotionAndVelocityOfAPoint) {
    // The internal variables of a point: relative motion and velocity per unit wave.
    for (const auto& [name, type, modulus] : {std::tuple{"SLAM__RM", "RES-VAR-DISP", 1.0f},
                                              {"SLAM__RV", "RES-VAR-VELOCITY", 0.8f}})
        variable(name, type, 0.0f, 0.0f, heave_, std::vector<float>(heave_.size(), modulus),
                 std::vector<float>(heave_.size(), 0.0f));
    statistics("ONE", "SCATTER", {{4.0f, 8.0f, 0.5f}, {6.0f, 9.0f, 0.5f}});
    shape("PDTS", "WAV-SHA-TORS", {0, 0, 0, 0}, "Full Torsethaugen");
    // Stored now but used only at the end, when heading 0 is given these statistics.
    statistics("TORS", "SCATTER", {{4.0f, 10.0f, 1.0f, "PDTS"}});
    direction(0.0f, 1.0f, "ONE");
    const std::vector<float> dirs = {0.0f};
    environment(dirs);
    const std::vector<float> coefficient = {1.0f}, level = {0.02f};
    response::LongTermRequest q = request("BOW", dirs);
    q.slamming = 1;
    q.threshold = 0.05f;
    q.slamming_coefficients = coefficient;
    q.point_values = level;
    std::int32_t st = -9;
    RSLTRE(q, st);
    ASSERT_EQ(st, 0);
    const Record r = record("BOW", 0.0f);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.par.size(), 9u);
    EXPECT_FLOAT_EQ(r.par[0], 10000.0f * 9.81f);  // slamming pressures are normalised by 10000 g
    EXPECT_FLOAT_EQ(r.par[8], 2.0f);              // a three-parameter fit above the threshold
    // The threshold pressure 2 k g L vt^2, times the normalisation, is the fit's location.
    EXPECT_NEAR(r.par[5], 2.0f * 9.81f * 100.0f * 0.05f * 0.05f, 1e-3f);
    // The values are pressures while the location is normalised, hence the product: every level
    // must lie above 4.905 * 98100, about 481000.
    EXPECT_GT(r.values[0], r.par[5] * r.par[0]);
    EXPECT_GT(r.values[2], r.values[0]);
    std::string type(16, ' '), text(3 * 72, ' ');
    RSLTCA("GET", "BOW", type, text, st);
    EXPECT_EQ(trimmed(type), "SLAMMING");
    // An Hs-dependent spectrum has no spectrum per pair: refused.
    direction(0.0f, 1.0f, "TORS");
    environment(dirs);
    shown_.clear();
    // A name not used before, so that the last check cannot find the record stored for BOW.
    q.name = "STERN";
    RSLTRE(q, st);
    EXPECT_EQ(st, -1);
    EXPECT_TRUE(shown_line("Long term slamming cannot use the Hs-dependent wave spectrum shape"));
    EXPECT_NE(record("STERN", 0.0f).status, 0);
}

}  // namespace
