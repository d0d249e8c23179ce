// Tests of the cell damage of the long-term fatigue analyses against the closed form
// (1 / Tr) q^m Gamma(1 + m / 2) / a of a one-slope curve.
#include "response/statistics/long_term_fatigue.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "services/tests/message_capture.hpp"

namespace {

class LongTermFatigueCell : public services_test::MessageFixture {};

TEST_F(LongTermFatigueCell, RayleighRangesAgainstTheClosedForm) {
    // One slope m = 3, log10 a = 12.164 (MPa), aligned tails.
    const std::vector<float> sn{3.0f, 0.0f, 0.0f, 12.164f, 3.0f, 0.0f, 0.0f, 12.164f, 0.0f, 0.0f};
    struct Case {
        const char* what;
        float R, Hs, Tr;
        bool hs_dependent;
        double q;  // the expected scale; 0: no cycles
    } cases[] = {
        {"unit spectrum, scaled by Hs", 8.0f, 3.5f, 7.0f, false, 0.70710677 * 8.0 * 3.5},
        {"Hs-dependent spectrum, not scaled", 8.0f, 3.5f, 7.0f, true, 0.70710677 * 8.0},
        {"period at the tolerance counts", 8.0f, 3.5f, 0.5f, false, 0.70710677 * 8.0 * 3.5},
        {"period below the tolerance", 8.0f, 3.5f, 0.4999f, false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double rate = -1.0;
        std::int32_t status = -9;
        response::cell_damage_rate(c.R, c.Hs, c.Tr, c.hs_dependent, 0.5f, sn, "Aligned with first",
                                   "Aligned with first", rate, status);
        EXPECT_EQ(status, 0);
        const double expected =
            c.q > 0.0 ? (1.0 / c.Tr) * std::pow(c.q, 3.0) * std::tgamma(2.5) / std::pow(10.0, 12.164) : 0.0;
        EXPECT_NEAR(rate, expected, 1e-5 * expected);
    }
}

}  // namespace
