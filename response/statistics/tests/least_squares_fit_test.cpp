// Tests of the weighted least-squares line of the long-term fits.
#include "response/statistics/least_squares_fit.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "services/tests/message_capture.hpp"

namespace {

// Fits small hand-worked sets through LSFIT and checks the line, the deviation, the status and the
// messages captured in shown_. The fit helper gathers the four outputs, so each case is one call.
// Status 0 stands for a plain fit, 1 for a near-zero divisor and 2 for a negative mean square. The
// last test calls response::least_squares_fit directly, which reports by status alone.
class LeastSquaresFit : public services_test::MessageFixture {};

// The -9 start marks outputs not written: no check expects that slope, intercept or status.
struct FitOut {
    float slope = -9, intercept = -9, dev = -9;
    std::int32_t status = -9;
};

// FIRST and LAST count pairs from 1 and are both included, so 1, 3 uses all of a three-pair set.
FitOut fit(const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& w,
           std::int32_t first, std::int32_t last) {
    FitOut o;
    LSFIT(x, y, w, first, last, o.slope, o.intercept, o.dev, o.status);
    return o;
}

TEST_F(LeastSquaresFit, ExactLineGivesSlopeInterceptAndNoDeviation) {
    const FitOut o = fit({1, 2, 3}, {3, 5, 7}, {1, 1, 1}, 1, 3);
    EXPECT_FLOAT_EQ(o.slope, 2.0f);
    EXPECT_FLOAT_EQ(o.intercept, 1.0f);
    // Rounding can leave the mean square of an exact line slightly below zero. That gives status 2
    // and a small negative deviation, so both outcomes are accepted.
    if (o.status == 2) {
        EXPECT_LT(o.dev, 0.0f);
        EXPECT_GT(o.dev, -1e-3f);
    } else {
        EXPECT_EQ(o.status, 0);
        EXPECT_NEAR(o.dev, 0.0f, 1e-3f);
    }
    EXPECT_TRUE(shown_.empty());
}

TEST_F(LeastSquaresFit, WeightedResidualsGiveTheirRootMeanSquare) {
    // Points 0, 1, 0 at x = -1, 0, 1, weights 1, 2, 1: the line y = 0.5, residuals
    // -0.5, 0.5, -0.5, weighted mean square 0.25.
    const FitOut o = fit({-1, 0, 1}, {0, 1, 0}, {1, 2, 1}, 1, 3);
    EXPECT_EQ(o.status, 0);
    EXPECT_NEAR(o.slope, 0.0f, 1e-7f);
    EXPECT_FLOAT_EQ(o.intercept, 0.5f);
    EXPECT_FLOAT_EQ(o.dev, 0.5f);
}

TEST_F(LeastSquaresFit, RangeSelectsThePairsUsed) {
    // Pairs 2..3 of four; the outer ones would spoil the line.
    const FitOut o = fit({0, 1, 2, 3}, {100, 2, 4, -50}, {1, 1, 1, 1}, 2, 3);
    EXPECT_FLOAT_EQ(o.slope, 2.0f);
    EXPECT_NEAR(o.intercept, 0.0f, 1e-6f);
}

TEST_F(LeastSquaresFit, DegenerateRangesReportTheNearZeroDivisor) {
    struct Case {
        const char* what;
        std::int32_t first, last;
        float dev;
    };
    // With slope and intercept 0 the residual is y itself: pair 2 has y = -3, hence deviation 3.
    // The empty range has no residuals and gives 0.
    const Case cases[] = {{"single pair", 2, 2, 3.0f}, {"empty range", 3, 2, 0.0f}};
    for (const Case& c : cases) {
        shown_.clear();
        const FitOut o = fit({1, 1, 1}, {2, -3, 4}, {1, 1, 1}, c.first, c.last);
        EXPECT_EQ(o.status, 1) << c.what;
        EXPECT_EQ(o.slope, 0.0f) << c.what;
        EXPECT_EQ(o.intercept, 0.0f) << c.what;
        EXPECT_FLOAT_EQ(o.dev, c.dev) << c.what;
        // Stops before shown_[0] is read if no message was captured.
        ASSERT_EQ(shown_.size(), 1u) << c.what;
        ASSERT_EQ(shown_[0].lines.size(), 2u);
        EXPECT_NE(shown_[0].lines[0].find("ERROR FROM S/R LSFIT: FAILURE DUE"), std::string::npos);
        EXPECT_NE(shown_[0].lines[1].find("TO NEAR-ZERO DIVISOR"), std::string::npos);
    }
}

TEST_F(LeastSquaresFit, NegativeMeanSquareTakesPrecedenceWithoutMessage) {
    // A negative weight makes the mean square negative on an otherwise singular set.
    const FitOut o = fit({1, 1}, {1, 2}, {2, -1}, 1, 2);
    EXPECT_EQ(o.status, 2);
    EXPECT_LT(o.dev, 0.0f);
    EXPECT_TRUE(shown_.empty());
}

TEST_F(LeastSquaresFit, QuietVariantIssuesNothing) {
    float a, b, d;
    std::int32_t st;
    const std::vector<float> x{1}, y{1}, w{1};
    response::least_squares_fit(x, y, w, 1, 1, a, b, d, st);
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(shown_.empty());
}

}  // namespace
