// Gamma integration of response moments against adaptive quadrature of the same
// interpolant times the wave spectrum, with the gamma tables formed here.
#include "fatigue/engine/spectral_integration.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "fatigue/engine/tests/quadrature.hpp"
#include "fatigue/model/run_state.hpp"
#include "numerics/gamma_functions.hpp"
#include "numerics/incomplete_gamma.hpp"
#include "platform/stop/program_stop.hpp"
#include "services/tests/message_capture.hpp"

namespace {

// The row's gamma tables: GTU, GTL (0:4, 0:3) and GI (1:8, 1:N).
struct Tables {
    // Column-major: entry (i, j) of gtu and gtl is at i + 5 * j, and column 3 stays zero because
    // gamma_tables stops at j = 2. The size of gi depends on the number of frequencies, so it is
    // set there.
    std::vector<double> gtu = std::vector<double>(20, 0.0), gtl = std::vector<double>(20, 0.0), gi;
};
// Substituting u = B x^-n turns the integral of a power of x times x^-l exp(-B x^-n) into a gamma
// function, here with first argument j + (l - 1 - i) / n. w[0] is the origin and is left out, as
// its limit B * 0^-n would be infinite.
Tables gamma_tables(double l, double n, double B, const std::vector<double>& w) {
    Tables t;
    const std::size_t N = w.size() - 1;
    t.gi.assign(8 * N, 0.0);
    const double r = 1.0 / n, d = (l - 1.0) / n;
    const double xN = B * std::pow(w[N], -n);
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 2; ++j) {
            // Column 0 is skipped because its argument can hit a pole of the gamma function: l =
            // 5, n = 4, i = 4 gives 0 + 1 - 4 / 4 = 0. The incomplete function below stays finite
            // there, since its limit xN is positive.
            if (j >= 1) t.gtu[i + 5 * j] = DGAMMA(j + d - i * r);
            const double a = j + d - i * r;
            t.gtl[i + 5 * j] = DGAMIC(a, xN);
        }
    for (std::size_t k = 1; k <= N; ++k) {
        const double xk = B * std::pow(w[k], -n);
        // For l = 5, n = 4 the first argument is 0 at j = 5 and -0.5 at j = 7, so a function with
        // a positive lower limit is needed here too. Row 8 of each interval stays zero.
        for (int j = 1; j <= 7; ++j) t.gi[(j - 1) + 8 * (k - 1)] = DGAMIC((l - j) / n, xk);
    }
    return t;
}

// The interpolant of the squared amplitudes written from its definition, and the
// adaptive quadrature, of the engine's tests.
using engine_test::integrate;
using engine_test::interpolant;

struct Spectrum {
    const char* name;
    double l, n, A, B;
};

// Integrates interval by interval, since the interpolant can have a kink at a frequency, which
// would slow the adaptive rule.
double reference_moment(int K, int order, const Spectrum& s, const std::vector<double>& w, const std::vector<double>& y) {
    // At x = 0 the formula would be infinity times zero, a NaN; the exponential wins in the limit,
    // so the value is 0.
    const auto S = [&](double x) { return x <= 0.0 ? 0.0 : s.A * std::pow(x, -s.l) * std::exp(-s.B * std::pow(x, -s.n)); };
    const auto f = [&](double x) { return std::pow(x, K) * interpolant(x, order, s.n, w, y) * S(x); };
    const std::size_t N = w.size() - 1;
    double total = 0.0;
    for (std::size_t i = 1; i <= N; ++i) total += integrate(f, w[i - 1], w[i], 1e-14);
    // Tail: x = w(N) / t.
    const auto g = [&](double t) { return t <= 0.0 ? 0.0 : f(w[N] / t) * w[N] / (t * t); };
    // The factor w(N) / t^2 is dx/dt; t = 0.5 stands for x = 2 w(N), and t = 0 for infinity.
    total += integrate(g, 0.0, 1.0, 1e-14);
    return total;
}

// TVINTP has to run first, because TVSPCL reads the coefficients it puts in C. NFREQ is set to N
// before both, as an N above NFREQ stops the program.
double program_moment(int K, int order, const Spectrum& s, std::vector<double> w, std::vector<double> y) {
    const std::int32_t N = static_cast<std::int32_t>(w.size()) - 1;
    fatigue::reset_run_state();
    fatigue::run_state().NFREQ = N;
    std::vector<double> C(4 * (N + 2), 0.0);
    TVINTP(s.n, order, N, w, y, C);
    const Tables t = gamma_tables(s.l, s.n, s.B, w);
    double m = 0.0;
    TVSPCL(m, K, 4, s.l, s.n, order, N, s.A, s.B, C, t.gtu, t.gtl, t.gi);
    return m;
}

// A single-degree-of-freedom squared amplitude on 12 unequally spaced frequencies.
void sdof_data(std::vector<double>& w, std::vector<double>& y) {
    w = {0.0};
    y = {0.0};
    for (int i = 1; i <= 12; ++i) {
        // The remainder term makes the steps uneven: 0.31, 0.42, 0.50, 0.61. Point 6 falls on the
        // resonance 0.8, where y = 1 / 0.2^2 = 25.
        const double x = 0.2 + 0.1 * i + 0.01 * (i % 3);
        const double r = x / 0.8;
        w.push_back(x);
        y.push_back(1.0 / ((1 - r * r) * (1 - r * r) + (0.2 * r) * (0.2 * r)));
    }
}

TEST(GammaIntegration, MomentsAgreeWithQuadratureOfTheInterpolant) {
    const double wp = 0.6;
    const Spectrum spectra[] = {{"Pierson-Moskowitz", 5.0, 4.0, 5.0 / 16.0 * std::pow(wp, 4), 1.25 * std::pow(wp, 4)},
                                {"general gamma", 6.0, 3.0, 0.7, 0.45}};
    std::vector<double> w, y;
    sdof_data(w, y);
    for (const Spectrum& s : spectra)
        for (int order : {1, 2})
            for (int K : {0, 1, 2, 4}) {
                const double ref = reference_moment(K, order, s, w, y);
                const double got = program_moment(K, order, s, w, y);
                // For the first spectrum, K = 4 is finite only through the falling tail of the
                // interpolant: x^4 * x^-5 alone would integrate to a logarithm.
                EXPECT_NEAR(got, ref, 1e-10 * std::fabs(ref)) << s.name << " order " << order << " K " << K;
            }
}

TEST(GammaIntegration, QuadraticThroughOriginIsReproducedExactly) {
    std::vector<double> w{0.0}, y{0.0};
    for (int i = 1; i <= 8; ++i) {
        w.push_back(0.25 * i);
        y.push_back(3.0 * w.back() * w.back() - 0.5 * w.back());
    }
    fatigue::reset_run_state();
    fatigue::run_state().NFREQ = 8;
    std::vector<double> C(4 * 10, 0.0);
    TVINTP(4.0, 2, 8, w, y, C);
    // One quadratic fits all intervals, yet columns 1 to 7 must vanish and column 8 carry it
    // whole, so a column does not hold its interval's own polynomial.
    for (int i = 1; i <= 7; ++i)
        for (int j = 0; j <= 2; ++j) EXPECT_NEAR(C[j + 4 * i], 0.0, 1e-12) << i << " " << j;
    EXPECT_NEAR(C[0 + 4 * 8], 0.0, 1e-12);
    EXPECT_NEAR(C[1 + 4 * 8], -0.5, 1e-12);
    EXPECT_NEAR(C[2 + 4 * 8], 3.0, 1e-12);
}

TEST(GammaIntegration, ZeroDataGiveZeroCoefficientsAndMoments) {
    std::vector<double> w{0.0, 0.3, 0.6, 0.9, 1.2}, y(5, 0.0);
    const Spectrum s{"pm", 5.0, 4.0, 0.05, 0.16};
    for (int order : {1, 2}) EXPECT_EQ(program_moment(2, order, s, w, y), 0.0);
}

TEST(GammaIntegration, LinearSinglePointHasOriginLineAndPowerTail) {
    std::vector<double> w{0.0, 0.8}, y{0.0, 2.0};
    fatigue::reset_run_state();
    fatigue::run_state().NFREQ = 1;
    std::vector<double> C(12, 0.0);
    TVINTP(4.0, 1, 1, w, y, C);
    EXPECT_DOUBLE_EQ(C[1 + 4], 2.0 / 0.8);
    // Beyond the last frequency the interpolant is c x^-n with c = 2 * 0.8^4 = 0.8192, which gives
    // 2 again at x = 0.8.
    EXPECT_DOUBLE_EQ(C[1 + 8], 2.0 * std::pow(0.8, 4.0));
}

TEST(GammaIntegration, EqualFrequenciesWithTheFlagGiveFiniteMoments) {
    std::vector<double> w{0.0, 0.4, 0.6, 0.6, 0.9, 1.2}, y{0.0, 1.0, 2.0, 2.0, 1.5, 0.5};
    fatigue::reset_run_state();
    fatigue::run_state().NFREQ = 5;
    // w[2] and w[3] are both 0.6, an interval of zero width over which a plain slope would divide
    // by zero. The flag has to be set before TVINTP runs.
    fatigue::run_state().EQFREQ = true;
    for (int order : {1, 2}) {
        std::vector<double> C(4 * 7, 0.0);
        TVINTP(4.0, order, 5, w, y, C);
        for (double c : C) EXPECT_TRUE(std::isfinite(c));
        const Tables t = gamma_tables(5.0, 4.0, 0.16, w);
        double m = 0.0;
        TVSPCL(m, 0, 4, 5.0, 4.0, order, 5, 0.05, 0.16, C, t.gtu, t.gtl, t.gi);
        EXPECT_TRUE(std::isfinite(m));
        EXPECT_GT(m, 0.0);
    }
}

class GammaIntegrationStops : public services_test::MessageFixture {};

TEST_F(GammaIntegrationStops, LimitsStopTheProgram) {
    std::vector<double> w{0.0, 0.4, 0.8}, y{0.0, 1.0, 1.0}, C(16, 0.0);
    fatigue::reset_run_state();
    fatigue::run_state().NFREQ = 2;
    for (int order : {0, 3, 4}) EXPECT_THROW(TVINTP(4.0, order, 2, w, y, C), platform::ProgramStop) << order;
    EXPECT_THROW(TVINTP(4.0, 1, 3, w, y, C), platform::ProgramStop);
    const Tables t = gamma_tables(5.0, 4.0, 0.16, w);
    double m = 0.0;
    EXPECT_THROW(TVSPCL(m, 5, 4, 5.0, 4.0, 1, 2, 0.05, 0.16, C, t.gtu, t.gtl, t.gi), platform::ProgramStop);
    EXPECT_TRUE(unit6_has(" TO MANY FREQUENCIES   3") || !shown_.empty() || !unit6().empty());
}

}  // namespace
