// Tests of the responses of a direction read from its long-term table without a fit.
#include "response/statistics/long_term_tables.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "services/tests/message_capture.hpp"

namespace {

class LongTermTable : public services_test::MessageFixture {
protected:
    // 1000 levels up to 6 with the Rayleigh exceedance exp(-(x / 1.2)^2).
    void SetUp() override {
        MessageFixture::SetUp();
        for (int i = 1; i <= 1000; ++i) {
            const float x = 6.0f * static_cast<float>(i) / 1000.0f;
            levels_.push_back(x);
            q_.push_back(static_cast<float>(std::exp(-(x / 1.2) * (x / 1.2))));
        }
    }
    // The level at -log10 Q = t by linear interpolation between the bracketing
    // entries of the table, times the normalisation.
    double level_at(double t, double normalisation) const {
        for (std::size_t i = 1; i < levels_.size(); ++i) {
            const double a = -std::log10(q_[i - 1]), b = -std::log10(q_[i]);
            if (a <= t && t <= b)
                return normalisation * (levels_[i - 1] + (levels_[i] - levels_[i - 1]) * (t - a) / (b - a));
        }
        return -1.0;
    }
    std::vector<float> levels_, q_;
};

TEST_F(LongTermTable, ProbabilityLevelsAndReturnPeriodsAreReadFromTheTable) {
    struct Case {
        std::vector<float> periods;
        std::size_t values;
    } cases[] = {{{1.0f, 10.0f, 100.0f}, 6}, {{1.0f, 10.0f}, 5}};
    const std::vector<std::int32_t> exponents{2, 4, 6};
    for (const Case& c : cases) {
        std::vector<float> axis, responses;
        std::int32_t status = -9;
        // A mean response period of 0.4 s keeps the return periods within the table.
        response::direction_responses_without_fit(levels_, q_, 0.4f, 2.0f, exponents, c.periods, axis, responses,
                                                  status);
        ASSERT_EQ(status, 0);
        ASSERT_EQ(axis.size(), c.values);
        ASSERT_EQ(responses.size(), c.values);
        for (std::size_t j = 0; j < 3; ++j) {
            EXPECT_EQ(axis[j], static_cast<float>(exponents[j]));
            EXPECT_NEAR(responses[j], level_at(exponents[j], 2.0), 1e-4) << j;
        }
        for (std::size_t j = 0; j < c.periods.size(); ++j) {
            EXPECT_EQ(axis[3 + j], c.periods[j]);
            const double t = -std::log10(0.4 / (c.periods[j] * 3.1536e7));
            EXPECT_NEAR(responses[3 + j], level_at(t, 2.0), 1e-3) << j;
        }
    }
}

TEST_F(LongTermTable, ReturnPeriodOfOneYearAtEightSeconds) {
    // Q = 8 / 3.1536e7: -log10 Q = 6.5957, the level a sqrt(6.5957 ln 10).
    std::vector<float> axis, responses;
    std::int32_t status = -9;
    response::direction_responses_without_fit(levels_, q_, 8.0f, 1.0f, std::vector<std::int32_t>{},
                                              std::vector<float>{1.0f}, axis, responses, status);
    ASSERT_EQ(status, 0);
    EXPECT_NEAR(responses[0], 1.2 * std::sqrt(6.5957 * std::log(10.0)), 2e-3);
}

TEST_F(LongTermTable, NoExceedanceGivesZeroResponsesEverywhere) {
    const std::vector<float> none(1000, 0.0f);
    std::vector<float> axis, responses;
    std::int32_t status = -9;
    response::direction_responses_without_fit(levels_, none, 0.0f, 1.0f, std::vector<std::int32_t>{2, 4},
                                              std::vector<float>{1.0f, 10.0f}, axis, responses, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(axis, (std::vector<float>{2, 4, 1, 10}));
    EXPECT_EQ(responses, std::vector<float>(4, 0.0f));
}

}  // namespace
