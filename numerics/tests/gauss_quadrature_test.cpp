// numerics/tests/gauss_quadrature_test.cpp
//
// Gauss rules against the published tables of nodes and weights, their moments,
// exactness for polynomials of degree 2N-1, the Radau and Lobatto forms and the
// defined results of the one-node and non-converging cases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "numerics/gauss_quadrature.hpp"
#include "numerics/tests/numerics_test_support.hpp"

namespace {

using numerics_test::ErrorStateFixture;
using GaussRules = ErrorStateFixture;

constexpr double kPi = 3.141592653589793;
constexpr double kSqrtPi = 1.7724538509055159;

// The ierr start value of -99 is neither success nor a node index, so the ierr == 0 checks fail if
// GAUSSQ returns without setting it.
struct Rule {
    std::vector<double> t, w;
    std::int32_t ierr = -99;
};

// Runs GAUSSQ with arrays of exactly n entries and returns nodes, weights and ierr together. The
// array b is needed by the call but dropped here, since the tests look at t and w only. Both start
// at zero, which the non-converging test relies on when it expects zeros. With kpts = 1 the
// callers put the fixed node in endpts[0], with kpts = 2 they fill both entries.
Rule gauss(std::int32_t kind, std::int32_t n, double alpha = 0.0, double beta = 0.0,
           std::int32_t kpts = 0, std::vector<double> endpts = {0.0, 0.0}) {
    Rule r;
    std::vector<double> b(static_cast<std::size_t>(n));
    r.t.assign(static_cast<std::size_t>(n), 0.0);
    r.w.assign(static_cast<std::size_t>(n), 0.0);
    GAUSSQ(kind, n, alpha, beta, kpts, endpts, b, r.t, r.w, r.ierr);
    return r;
}

// Compares a rule with its expected nodes and weights in ascending node order. The tolerance is
// absolute up to magnitude 1 and relative above it: at 1e-14 the Laguerre node 9.395 may differ by
// about 9.4e-14, while the weight 0.000539 may still differ by 1e-14. A failed ASSERT leaves this
// helper only, and the calling test goes on with its next rule.
void expect_rule(const Rule& r, const std::vector<double>& t, const std::vector<double>& w,
                 double tolerance, const char* what) {
    ASSERT_EQ(r.ierr, 0) << what;
    // The loop indexes r.t and r.w by the expected length, so a mismatch has to end the helper
    // before any element is read. The list w must be as long as t.
    ASSERT_EQ(r.t.size(), t.size()) << what;
    for (std::size_t i = 0; i < t.size(); ++i) {
        EXPECT_NEAR(r.t[i], t[i], tolerance * std::max(1.0, std::fabs(t[i]))) << what << " node " << i;
        EXPECT_NEAR(r.w[i], w[i], tolerance * std::max(1.0, std::fabs(w[i]))) << what << " weight " << i;
    }
}

TEST_F(GaussRules, LegendreMatchesThePublishedTables) {
    // The weight function is 1 on [-1, 1], so the weights in each of these tables add up to 2, for
    // example 5/9 + 8/9 + 5/9.
    expect_rule(gauss(1, 1), {0.0}, {2.0}, 1e-15, "N=1");
    expect_rule(gauss(1, 2), {-0.5773502691896258, 0.5773502691896258}, {1.0, 1.0}, 1e-15, "N=2");
    expect_rule(gauss(1, 3), {-0.7745966692414834, 0.0, 0.7745966692414834},
                {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0}, 1e-15, "N=3");
    expect_rule(gauss(1, 4),
                {-0.8611363115940526, -0.3399810435848563, 0.3399810435848563, 0.8611363115940526},
                {0.3478548451374538, 0.6521451548625461, 0.6521451548625461, 0.3478548451374538},
                1e-15, "N=4");
    expect_rule(gauss(1, 5),
                {-0.9061798459386640, -0.5384693101056831, 0.0, 0.5384693101056831,
                 0.9061798459386640},
                {0.2369268850561891, 0.4786286704993665, 0.5688888888888889, 0.4786286704993665,
                 0.2369268850561891},
                1e-15, "N=5");
}

TEST_F(GaussRules, KindsOutsideTwoToSixAreLegendre) {
    const Rule legendre = gauss(1, 6);
    for (std::int32_t kind : {0, 7, -3}) {
        const Rule other = gauss(kind, 6);
        // Exact equality is intended: an unlisted kind has to give the very same numbers as kind
        // 1, not just close ones.
        EXPECT_EQ(other.t, legendre.t) << "kind " << kind;
        EXPECT_EQ(other.w, legendre.w) << "kind " << kind;
    }
}

TEST_F(GaussRules, LaguerreMatchesThePublishedTables) {
    // With alpha left at 0 the weights add up to Gamma(1) = 1, here 0.8536 + 0.1464. The weighted
    // node sum is Gamma(2) = 1 as well, which gives a quick check of any new table entry.
    expect_rule(gauss(6, 2), {0.5857864376269050, 3.414213562373095},
                {0.8535533905932738, 0.1464466094067262}, 1e-14, "N=2");
    expect_rule(gauss(6, 3), {0.4157745567834791, 2.294280360279042, 6.289945082937479},
                {0.7110930099291730, 0.2785177335692408, 0.01038925650158614}, 1e-14, "N=3");
    expect_rule(gauss(6, 4),
                {0.3225476896193923, 1.745761101158347, 4.536620296921128, 9.395070912301133},
                {0.6031541043416336, 0.3574186924377997, 0.03888790851500538,
                 0.0005392947055613275},
                1e-14, "N=4");
}

TEST_F(GaussRules, HermiteMatchesThePublishedTables) {
    // One node takes the whole integral of exp(-x^2), which is sqrt(pi). The two-node weights
    // below are half of that each.
    expect_rule(gauss(4, 1), {0.0}, {kSqrtPi}, 1e-15, "N=1");
    expect_rule(gauss(4, 2), {-0.7071067811865476, 0.7071067811865476},
                {0.8862269254527580, 0.8862269254527580}, 1e-15, "N=2");
    expect_rule(gauss(4, 3), {-1.224744871391589, 0.0, 1.224744871391589},
                {0.2954089751509193, 1.181635900603677, 0.2954089751509193}, 1e-14, "N=3");
    expect_rule(gauss(4, 4),
                {-1.650680123885785, -0.5246476232752903, 0.5246476232752903, 1.650680123885785},
                {0.08131283544724518, 0.8049140900055128, 0.8049140900055128, 0.08131283544724518},
                1e-14, "N=4");
}

TEST_F(GaussRules, ChebyshevRulesMatchTheirClosedForms) {
    for (std::int32_t n : {1, 2, 5, 12}) {
        // Kind 2 has the weight 1/sqrt(1-x^2) and kind 3 the weight sqrt(1-x^2), as their closed
        // forms in moment() show.
        const Rule first = gauss(2, n);
        const Rule second = gauss(3, n);
        ASSERT_EQ(first.ierr, 0);
        ASSERT_EQ(second.ierr, 0);
        for (std::int32_t i = 1; i <= n; ++i) {
            // Ascending: node i is cos((2(n-i)+1) pi / 2n).
            const double t1 = std::cos((2.0 * (n - i) + 1.0) * kPi / (2.0 * n));
            // The formulas count nodes from 1, hence the index i - 1. For n = 2, i = 1 gives cos(3
            // pi/4) = -0.7071 and i = 2 gives cos(pi/4) = 0.7071.
            EXPECT_NEAR(first.t[i - 1], t1, 1e-15) << "n " << n << " i " << i;
            EXPECT_NEAR(first.w[i - 1], kPi / n, 1e-14) << "n " << n << " i " << i;
            // The angle falls as i grows, so the cosines ascend. For n = 2, i = 1 the angle is 2
            // pi/3, the node -0.5 and the weight pi/3 * 0.75 = pi/4; both weights together give
            // pi/2, the zeroth moment of kind 3.
            const double angle = (n + 1 - i) * kPi / (n + 1.0);
            EXPECT_NEAR(second.t[i - 1], std::cos(angle), 1e-15) << "n " << n << " i " << i;
            EXPECT_NEAR(second.w[i - 1], kPi / (n + 1.0) * std::sin(angle) * std::sin(angle), 1e-14)
                << "n " << n << " i " << i;
        }
    }
}

// Integral of x^k against each weight function, from independent closed forms.
double moment(std::int32_t kind, int k, double alpha, double beta) {
    switch (kind) {
        case 2:  // pi (k-1)!! / k!! for even k
            // The weight is even on a symmetric interval, so odd powers integrate to zero. The
            // same holds for kinds 3 and 4 and for the Legendre default.
            if (k % 2) return 0.0;
            return std::tgamma((k + 1) / 2.0) * std::sqrt(kPi) / std::tgamma(k / 2.0 + 1.0);
        case 3:
            if (k % 2) return 0.0;
            // For k = 0 this is pi/2, and for k = 2 it is (pi/2) / (2 * Gamma(3)) = pi/8.
            return std::tgamma((k + 1) / 2.0) * std::sqrt(kPi) / (2.0 * std::tgamma(k / 2.0 + 2.0));
        case 4:
            if (k % 2) return 0.0;
            return std::tgamma((k + 1) / 2.0);
        case 5: {
            // m0 = 2^(a+b+1) G(a+1) G(b+1) / G(a+b+2), then (integrating the derivative of
            // (1-x)^(a+1) (1+x)^(b+1) x^k) m(k+1) = ((b-a) m(k) + k m(k-1)) / (a+b+k+2).
            double previous = 0.0;
            // The zeroth moment starts the recurrence. For alpha = beta = 0 it is 2; the step j =
            // 0 then gives 0 and the step j = 1 gives (0 + 1 * 2) / 3 = 2/3, the integral of x^2.
            // The start value of previous has no effect, because the first step multiplies it by j
            // = 0.
            double current = std::pow(2.0, alpha + beta + 1.0) * std::tgamma(alpha + 1.0) *
                             std::tgamma(beta + 1.0) / std::tgamma(alpha + beta + 2.0);
            for (int j = 0; j < k; ++j) {
                const double next = ((beta - alpha) * current + j * previous) / (alpha + beta + j + 2.0);
                previous = current;
                current = next;
            }
            return current;
        }
        case 6:
            return std::tgamma(k + alpha + 1.0);
        // Covers kind 1 and matches the rule that kinds outside 2 to 6 are Legendre.
        default:
            return k % 2 ? 0.0 : 2.0 / (k + 1.0);
    }
}

TEST_F(GaussRules, WeightsSumToTheMomentAndPolynomialsUpToDegree2NMinus1AreExact) {
    struct Case {
        std::int32_t kind;
        double alpha, beta;
    };
    // Kinds 1 to 4 have no exponents, so theirs are 0. The Jacobi cases include equal and unequal
    // exponents, and -0.5, -0.5 repeats the weight of kind 2. The Laguerre cases take alpha on
    // both sides of 0.
    const std::vector<Case> cases = {{1, 0, 0},      {2, 0, 0},     {3, 0, 0},
                                     {4, 0, 0},      {5, 0.5, -0.3}, {5, 0, 0},
                                     {5, 2.0, 1.5},  {5, -0.5, -0.5}, {6, 0, 0},
                                     {6, 0.7, 0},    {6, -0.4, 0}};
    for (const Case& c : cases) {
        for (std::int32_t n : {1, 2, 3, 6, 10}) {
            const Rule r = gauss(c.kind, n, c.alpha, c.beta);
            ASSERT_EQ(r.ierr, 0);
            // An n-node Gauss rule has 2n free numbers and so matches the 2n moments of degree 0
            // to 2n - 1. Degree 0 is the weight sum, also with a node at 0, because std::pow(0, 0)
            // is 1.
            for (int k = 0; k <= 2 * n - 1; ++k) {
                double sum = 0.0, size = 0.0;
                for (std::int32_t i = 0; i < n; ++i) {
                    sum += r.w[i] * std::pow(r.t[i], k);
                    // The sum of absolute terms scales the tolerance. Odd moments of the symmetric
                    // weights are 0 although their terms are large and cancel, so a tolerance
                    // relative to the expected value would leave no room for rounding.
                    size += std::fabs(r.w[i] * std::pow(r.t[i], k));
                }
                const double expected = moment(c.kind, k, c.alpha, c.beta);
                EXPECT_NEAR(sum, expected, 1e-13 * std::max(size, 1.0))
                    << "kind " << c.kind << " alpha " << c.alpha << " beta " << c.beta << " n " << n
                    << " degree " << k;
            }
        }
    }
}

TEST_F(GaussRules, JacobiWithZeroExponentsIsLegendre) {
    // Zero exponents turn (1-x)^alpha (1+x)^beta into 1. The kinds may round differently on the
    // way, so the comparison has a tolerance, unlike the one for unlisted kinds.
    const Rule jacobi = gauss(5, 7, 0.0, 0.0);
    const Rule legendre = gauss(1, 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_NEAR(jacobi.t[i], legendre.t[i], 1e-15);
        EXPECT_NEAR(jacobi.w[i], legendre.w[i], 1e-14);
    }
}

TEST_F(GaussRules, RadauRuleFixesTheEndPoint) {
    // Legendre-Radau with 3 nodes and -1 fixed: -1, (1 -+ sqrt 6)/5 with weights
    // 2/9, (16 + sqrt 6)/18, (16 - sqrt 6)/18.
    const double s6 = std::sqrt(6.0);
    // Only endpts[0] is the fixed node here. The three weights add up to 2/9 + 32/18 = 2, as for
    // the plain Legendre rule.
    expect_rule(gauss(1, 3, 0, 0, 1, {-1.0, 0.0}), {-1.0, (1.0 - s6) / 5.0, (1.0 + s6) / 5.0},
                {2.0 / 9.0, (16.0 + s6) / 18.0, (16.0 - s6) / 18.0}, 1e-14, "Radau N=3");
    // Exact up to degree 2N - 2.
    const Rule r = gauss(1, 5, 0, 0, 1, {-1.0, 0.0});
    for (int k = 0; k <= 8; ++k) {
        double sum = 0.0;
        for (int i = 0; i < 5; ++i) sum += r.w[i] * std::pow(r.t[i], k);
        EXPECT_NEAR(sum, moment(1, k, 0, 0), 1e-14) << "degree " << k;
    }
}

TEST_F(GaussRules, LobattoRuleFixesBothEndPoints) {
    // Two nodes that are both fixed leave only the weights to determine, 1 each by symmetry. The N
    // = 3 weights add up to 2 again.
    expect_rule(gauss(1, 2, 0, 0, 2, {-1.0, 1.0}), {-1.0, 1.0}, {1.0, 1.0}, 1e-14, "Lobatto N=2");
    expect_rule(gauss(1, 3, 0, 0, 2, {-1.0, 1.0}), {-1.0, 0.0, 1.0},
                {1.0 / 3.0, 4.0 / 3.0, 1.0 / 3.0}, 1e-14, "Lobatto N=3");
    // N = 5: 0, +-sqrt(3/7), +-1 with 32/45, 49/90, 1/10.
    const double s = std::sqrt(3.0 / 7.0);
    expect_rule(gauss(1, 5, 0, 0, 2, {-1.0, 1.0}), {-1.0, -s, 0.0, s, 1.0},
                {0.1, 49.0 / 90.0, 32.0 / 45.0, 49.0 / 90.0, 0.1}, 1e-14, "Lobatto N=5");
}

TEST_F(GaussRules, OneNodeRulesAreDefined) {
    // Radau with one node: the fixed point carries the whole moment.
    const Rule radau = gauss(1, 1, 0, 0, 1, {-1.0, 0.0});
    expect_rule(radau, {-1.0}, {2.0}, 1e-15, "Radau N=1");
    // The whole moment for alpha = 0.5 is Gamma(1.5), about 0.886, and it sits on the fixed node
    // 0.
    const Rule laguerre_radau = gauss(6, 1, 0.5, 0, 1, {0.0, 0.0});
    expect_rule(laguerre_radau, {0.0}, {std::tgamma(1.5)}, 1e-15, "Laguerre Radau N=1");
    // Lobatto cannot place two nodes with one: the one-point Gauss rule.
    const Rule lobatto = gauss(1, 1, 0, 0, 2, {-1.0, 1.0});
    expect_rule(lobatto, {0.0}, {2.0}, 1e-15, "Lobatto N=1");
    // Jacobi with one node and alpha + beta = 0: node (beta - alpha)/2 (the mean of
    // the weight), weight the moment.
    for (double alpha : {0.0, 0.5, -0.5}) {
        // With beta = -alpha the usual diagonal coefficient (beta^2 - alpha^2) / ((alpha +
        // beta)(alpha + beta + 2)) is 0/0, which is why NaN is checked for. For alpha = 0.5 the
        // node is -0.5 and the weight is 2 * Gamma(1.5) * Gamma(0.5) = pi.
        const Rule j = gauss(5, 1, alpha, -alpha);
        ASSERT_EQ(j.ierr, 0);
        EXPECT_FALSE(std::isnan(j.t[0]));
        EXPECT_NEAR(j.t[0], -alpha, 1e-15) << "alpha " << alpha;
        EXPECT_NEAR(j.w[0], moment(5, 0, alpha, -alpha), 1e-14) << "alpha " << alpha;
    }
}

TEST_F(GaussRules, NonConvergingEigenvaluesArePassedOnNotReturned) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN exponent spoils the matrix, so the eigenvalue iteration cannot settle. The caller must
    // then see a positive ierr and zeros, not half-finished nodes.
    const Rule r = gauss(6, 4, nan, 0.0);
    EXPECT_GT(r.ierr, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.t[i], 0.0);
        EXPECT_EQ(r.w[i], 0.0);
    }
    // The eigenvalue step itself reports the index.
    std::vector<double> d = {1.0, nan, 2.0}, e = {1.0, 1.0, 0.0}, z = {1.0, 0.0, 0.0};
    std::int32_t ierr = 0;
    GQQLEV(3, d, e, z, ierr);
    // The index counts from 1. The NaN stands in the second diagonal entry, yet the first
    // eigenvalue already fails because the off-diagonal entries couple the rows.
    EXPECT_EQ(ierr, 1);
}

TEST_F(GaussRules, ExponentsAtMinusOneStopTheProgram) {
    // At -1 the weight is no longer integrable at its end point, and the moment would need
    // Gamma(0). The second call checks the same bound for the other Jacobi exponent.
    const auto outcome = run_expecting_stop([] { (void)gauss(6, 3, -1.0, 0.0); });
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.exit_code, 1);
    const auto jacobi = run_expecting_stop([] { (void)gauss(5, 3, 0.0, -1.0); });
    EXPECT_TRUE(jacobi.stopped);
}

TEST_F(GaussRules, SolveGivesTheLastPivotOfTheShiftedMatrix) {
    // diag (1, 2, 3), off-diagonal (1, 1): pivots 1 - s, then 2 - s - 1/(1 - s).
    const std::vector<double> a = {1.0, 2.0, 3.0}, b = {1.0, 1.0, 0.0};
    const double s = 0.5;
    // The result is the reciprocal of pivot n - 1, so the last diagonal entry a[n-1] plays no
    // part. With s = 0.5 the pivots are 0.5 and 2 - 0.5 - 1/0.5 = -0.5, which gives -2 for n = 3
    // and 2 for n = 2.
    EXPECT_NEAR(GQSOLV(s, 3, a, b), 1.0 / (2.0 - s - 1.0 / (1.0 - s)), 1e-15);
    EXPECT_NEAR(GQSOLV(s, 2, a, b), 1.0 / (1.0 - s), 1e-15);
}

}  // namespace
