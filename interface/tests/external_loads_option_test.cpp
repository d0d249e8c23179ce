// interface/tests/external_loads_option_test.cpp
//
// The generator's external loads: one group of static cases per load after every
// other case, each case with one attribute 11 (its slot and reference value) and the
// load's external number, and the options it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/model_generator.hpp"

namespace {

using interface::ModelCard;
using interface::ModelOptions;

TEST(GeneratedExternalLoads, EachLoadIsAGroupOfStaticCasesWithAttribute11) {
    ModelOptions o;
    o.directions = 2;
    o.frequencies = 2;
    o.static_case = true;
    o.external_loads = {6, 2};
    const auto m = interface::generate_model(o);
    // Four wave cases, the plain static case, then the loads' cases.
    ASSERT_EQ(m.cases.size(), 4u + 1u + 8u);
    struct Expected {
        std::int32_t reference, external, slot;
        float value;
    };
    std::vector<Expected> expected;
    for (std::int32_t k = 1; k <= 6; ++k) expected.push_back({5 + k, 106, k, 10.0f + static_cast<float>(k)});
    for (std::int32_t k = 1; k <= 2; ++k) expected.push_back({11 + k, 112, k, 20.0f + static_cast<float>(k)});
    std::vector<const ModelCard*> refs;
    for (const ModelCard& c : m.cards)
        if (c.name == "RDRESREF") refs.push_back(&c);
    ASSERT_EQ(refs.size(), m.cases.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(e.reference);
        const auto& c = m.cases[5 + i];
        EXPECT_EQ(c.reference, e.reference);
        EXPECT_EQ(c.external, e.external);
        EXPECT_EQ(c.type, 0);
        EXPECT_EQ(c.component, e.slot);
        EXPECT_EQ(c.component_value, e.value);
        // Reference, external number, type, complex flag, one attribute: code 11,
        // the slot as its identification and the reference value.
        const std::vector<double> words(refs[5 + i]->words.begin() + 1, refs[5 + i]->words.end());
        EXPECT_EQ(words, (std::vector<double>{double(e.reference), 0, double(e.external), 0, 0, 1, 11, double(e.slot),
                                              double(e.value)}));
    }
}

TEST(GeneratedExternalLoads, SlotCountsOutsideOneToSixAreRefused) {
    for (const std::vector<std::int32_t>& loads : {std::vector<std::int32_t>{0}, std::vector<std::int32_t>{3, 7},
                                                   std::vector<std::int32_t>{-1}}) {
        ModelOptions o;
        o.external_loads = loads;
        EXPECT_EQ(interface::check_options(o), "external loads have slots 1 to 6");
    }
    ModelOptions o;
    o.external_loads = {1, 6};
    EXPECT_EQ(interface::check_options(o), "");
}

}  // namespace
