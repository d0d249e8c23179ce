// The main-direction layout of the transfer functions that the results records, the
// capacity estimate and the dumps keep.
#include <gtest/gtest.h>

#include <vector>

#include "fatigue/engine/element_transfer_functions.hpp"

namespace {

TEST(TransferLayout, MainDirectionsKeepTheirOrderAndHeadingsWithoutProbabilityDrop) {
    engine::ElementTransferFunctions t;
    t.n = 2;
    // (NFREQ 2, NWDIR 3, n 2): value = 100 position + 10 heading + frequency.
    for (int j = 1; j <= 2; ++j)
        for (int k = 1; k <= 3; ++k)
            for (int i = 1; i <= 2; ++i) t.tf.push_back(static_cast<float>(100 * j + 10 * k + i));
    t.component_tf = t.tf;
    const std::vector<float> probs{0.5f, 0.0f, 0.5f};
    const std::vector<float> expected{111, 112, 131, 132, 211, 212, 231, 232};
    EXPECT_EQ(t.active_layout(probs, 2, 3, false, 0), expected);
    EXPECT_EQ(t.active_layout(probs, 2, 3, true, 1), expected);
}

}  // namespace
