// fatigue/model/tests/layered_shells_test.cpp
//
// THILAY on the layered 8-node shells of a generated model.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "fatigue/model/layered_shells.hpp"
#include "fatigue/model/tests/transferred_model_fixture.hpp"

namespace {

// Turns a generated element into the argument list of THILAY and keeps the outputs for comparison.
class LayeredShells : public fatigue_test::TransferredModel {
protected:
    struct Result {
        std::array<double, 8> thickness{}, offsets{};
        std::array<double, 24> eccentricity{};
        // Status 99 is neither the success nor the error value expected below, so a status that
        // was not written fails the tests.
        std::int32_t ecc_count = 0, status = 99;
    };
    // The element needs at least eight nodes and one geometry reference. Coordinates are passed as
    // three separate arrays in the element's node order.
    Result run(const interface::ModelElementData& e) {
        std::array<double, 8> x{}, y{}, z{};
        for (std::size_t k = 0; k < 8; ++k) {
            const auto& n = node(e.nodes[k]);
            x[k] = n.x;
            y[k] = n.y;
            z[k] = n.z;
        }
        Result r;
        THILAY(e.external, e.internal, e.type, e.geono.at(0), 2, 8, x, y, z, r.ecc_count, r.thickness, r.offsets,
               r.eccentricity, r.status);
        return r;
    }
    static interface::ModelOptions layered(std::int32_t layers) {
        // The model holds only layered shells, with one direction and one frequency, so that just
        // the number of layers varies between tests.
        interface::ModelOptions o;
        o.element_types = {interface::ModelElement::kLayered8};
        o.shell_layers = layers;
        o.directions = 1;
        o.frequencies = 1;
        return o;
    }
};

TEST_F(LayeredShells, PlateAndStiffenerStackGiveThicknessOffsetAndEccentricity) {
    const auto options = layered(2);
    load(options);
    const auto& e = first_of_type(35);
    ASSERT_EQ(e.type, 35);
    const Result r = run(e);
    ASSERT_EQ(r.status, 0);
    // Plate t centred on the mid-surface, stiffener 10 t on top of it.
    const double t = options.thickness;
    EXPECT_EQ(r.ecc_count, 8);
    for (std::size_t k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(r.thickness[k], 11.0 * t, 1e-6);
        EXPECT_NEAR(r.offsets[k], 5.0 * t, 1e-6);
        // Eccentricities are stored as three components per node, so node index 2 uses places 6, 7
        // and 8. Only the size of the third component is checked, not its sign.
        EXPECT_NEAR(r.eccentricity[3 * k], 0.0, 1e-9);
        EXPECT_NEAR(r.eccentricity[3 * k + 1], 0.0, 1e-9);
        EXPECT_NEAR(std::abs(r.eccentricity[3 * k + 2]), 5.0 * t, 1e-6);
    }
}

TEST_F(LayeredShells, MoreLayersThanTheLimitAreRefused) {
    // 101 layers are over the limit. The routine must return -1 and print both its own explanation
    // and the general call error.
    load(layered(101));
    const Result r = run(first_of_type(35));
    EXPECT_EQ(r.status, -1);
    EXPECT_TRUE(shown("MAX. NO. OF LAYERS:"));
    EXPECT_TRUE(shown("is greater than max no. of layers in layered elements."));
    EXPECT_TRUE(shown("Error occured during layered elem. thickn./ecc"));
}

TEST_F(LayeredShells, MissingLayerRecordIsReported) {
    load(layered(2));
    // Works on a copy, so the wrong reference number does not change the model. The nodes stay
    // valid, and only the search for the layer record can fail.
    auto e = first_of_type(35);
    e.geono = {42};
    const Result r = run(e);
    EXPECT_EQ(r.status, -1);
    EXPECT_TRUE(shown("Could not find element record for layered shell element"));
    EXPECT_TRUE(shown("RECORD TYPE: GSLAYER, WITH REFERENCE NO.:"));
}

}  // namespace
