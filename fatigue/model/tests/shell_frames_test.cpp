// The local frames that the model transfer gives the members of a flat plate of
// every shell kind when the results file has no stress-point axes: the plane of the
// element, spanned by its first two nodes and its last corner. A 6-node triangle,
// whose fourth node lies on the line of its first two, takes its third corner: no
// "Result transformation not defined" warning and a frame normal to the plate.
#include <gtest/gtest.h>

#include <cmath>

#include "fatigue/model/tests/transferred_model_fixture.hpp"

namespace {

class ShellFrames : public fatigue_test::TransferredModel,
                    public ::testing::WithParamInterface<interface::ModelElement> {};

TEST_P(ShellFrames, TheFrameIsThePlaneOfTheCorners) {
    interface::ModelOptions o;
    o.element_types = {GetParam()};
    o.nx = 2;
    o.ny = 1;
    o.directions = 1;
    o.frequencies = 1;
    load(o);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(shown("Result transformation not defined"));
    EXPECT_FALSE(shown("Using element transformation failed."));
    std::int32_t t = 0;
    const std::int32_t fcos = fatigue_test::field_id("MEM.COS", &t);
    ASSERT_FALSE(records_.empty());
    for (std::int32_t rec : records_) {
        std::array<float, 12> cos{};
        std::int32_t n = 0;
        RQXRA1(storage::JGET, t, rec, fcos, cos, 12, n);
        ASSERT_EQ(n, 12);
        // Local z is the global z, local x and y lie in the plate.
        EXPECT_NEAR(std::fabs(cos[8]), 1.0f, 1e-6f) << rec;
        EXPECT_NEAR(cos[2], 0.0f, 1e-6f) << rec;
        EXPECT_NEAR(cos[5], 0.0f, 1e-6f) << rec;
        EXPECT_NEAR(std::hypot(cos[0], cos[1]), 1.0f, 1e-6f) << rec;
    }
}

INSTANTIATE_TEST_SUITE_P(ShellKinds, ShellFrames,
                         ::testing::Values(interface::ModelElement::kShell4, interface::ModelElement::kShell8,
                                           interface::ModelElement::kTriangle, interface::ModelElement::kShell6),
                         [](const ::testing::TestParamInfo<interface::ModelElement>& info) {
                             switch (info.param) {
                                 case interface::ModelElement::kShell4: return std::string("FourNodeQuadrilateral");
                                 case interface::ModelElement::kShell8: return std::string("EightNodeQuadrilateral");
                                 case interface::ModelElement::kTriangle: return std::string("ThreeNodeTriangle");
                                 default: return std::string("SixNodeTriangle");
                             }
                         });

}  // namespace
