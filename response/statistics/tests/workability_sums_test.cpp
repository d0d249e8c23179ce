// Tests of the workability sums of one direction on a 2 x 2 scatter diagram worked
// out by hand.
#include "response/statistics/workability_sums.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using response::ShortTermResponseTables;

// Sea states (Hs, P): (1, 0.4), (1, 0.3), (3, 0.2), (3, 0.1); per unit Hs the first
// variable responds 0.5, 1.0, 0.5, 1.0 (significant 0.5, 1, 1.5, 3) and the second
// 2.0, 0.2, 0.2, 0.2 (2, 0.2, 0.6, 0.6).
struct WorkabilityScene : ::testing::Test {
    ShortTermResponseTables first, second;
    response::WorkabilitySeaStates seas{{1, 1, 3, 3}, {0.4f, 0.3f, 0.2f, 0.1f}};
    void SetUp() override {
        const float a[4] = {0.5f, 1.0f, 0.5f, 1.0f}, b[4] = {2.0f, 0.2f, 0.2f, 0.2f};
        for (int s = 1; s <= 4; ++s) {
            first.SigResponse[ShortTermResponseTables::at(s, 2)] = a[s - 1];
            second.SigResponse[ShortTermResponseTables::at(s, 2)] = b[s - 1];
        }
    }
};

TEST_F(WorkabilityScene, OneVariableAgainstItsLevel) {
    struct Case {
        float level;
        double share;
    } cases[] = {
        {0.4f, 0.0},   // every sea state exceeds: workability 0
        {0.5f, 0.4},   // equal to Hs x response: workable
        {1.5f, 0.9},   // 0.5, 1 and 1.5 stay within
        {3.0f, 1.0},
    };
    for (const Case& c : cases) {
        std::vector<char> workable(4, 1);
        EXPECT_NEAR(response::workable_share(first, 2, seas, c.level, workable), c.share, 1e-7) << c.level;
    }
}

TEST_F(WorkabilityScene, AllVariablesTogetherKeepOnlyTheCommonSeaStates) {
    std::vector<char> workable(4, 1);
    // First variable at 1.5: sea states 1, 2, 3 (0.9); second at 1.0: 2, 3, 4 (0.6);
    // together 2 and 3 (0.5).
    EXPECT_NEAR(response::workable_share(first, 2, seas, 1.5f, workable), 0.9, 1e-7);
    EXPECT_NEAR(response::workable_share(second, 2, seas, 1.0f, workable), 0.6, 1e-7);
    EXPECT_NEAR(response::combined_workable_share(seas, workable), 0.5, 1e-7);
    EXPECT_EQ(workable, (std::vector<char>{0, 1, 1, 0}));
}

}  // namespace
