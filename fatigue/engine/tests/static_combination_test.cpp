// fatigue/engine/tests/static_combination_test.cpp
//
// The static stresses of a static load case that is a combination of other cases
// (an RDRESCMB record with the case's index): the stresses of its kind-0 terms are
// summed with their factors, a wave-case term is skipped, and the sum is scaled by
// the static load factor. The generated model's combination is twice its plain
// static case plus half of wave case 1.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "fatigue/engine/message_list.hpp"
#include "fatigue/engine/static_stresses.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/model/tests/transferred_model_fixture.hpp"
#include "fatigue/stress/check_point_stresses.hpp"

namespace {

class StaticCombination : public fatigue_test::TransferredModel {
protected:
    void TearDown() override {
        fatigue::reset_check_point_stresses();
        TransferredModel::TearDown();
    }
    void prepare(bool combination) {
        interface::ModelOptions o;
        o.element_types = {interface::ModelElement::kSolid8};
        o.nx = 1;
        o.ny = 1;
        o.directions = 1;
        o.frequencies = 2;
        o.single_component = 1;
        o.static_case = true;
        o.static_combination = combination;
        load(o);
    }
    // The static stresses of the first element's stress points at the case.
    std::vector<float> static_stresses(std::int32_t reference, float factor, bool& formed) {
        const interface::ModelElementData& e = model_.elements.at(0);
        engine::StaticInputs in;
        in.element = e.internal;
        in.member_type = e.type;
        in.P = 8;
        in.element_kind = 1;
        in.member_record = records_.at(0);
        in.kind = "STRS-PNT       ";
        in.positions = positions_;
        engine::StaticCase sc{true, reference, factor};
        std::vector<float> out(6 * 8, 0.0f), lt(6 * 8, 0.0f);
        engine::MessageList messages;
        formed = engine::TVSTAR(in, sc, fatigue::run_state(), out, lt, messages) == 0;
        return out;
    }
    std::int32_t reference_of(bool combination) const {
        for (const interface::ModelCase& c : model_.cases)
            if (c.type == 0 && c.combination == combination) return c.reference;
        return 0;
    }
    std::array<std::int32_t, 8> positions_{1, 2, 3, 4, 5, 6, 7, 8};
};

TEST_F(StaticCombination, TheCombinationSumsItsStaticTermsWithTheirFactors) {
    prepare(true);
    const std::int32_t plain = reference_of(false), combined = reference_of(true);
    ASSERT_GT(plain, 0);
    ASSERT_EQ(combined, plain + 1);
    bool formed = false;
    const std::vector<float> base = static_stresses(plain, 1.0f, formed);
    ASSERT_TRUE(formed);
    struct Case {
        float factor;
        float expected;  // the combination's stresses over the plain case's
    };
    for (const Case c : {Case{1.0f, 2.0f}, Case{1.5f, 3.0f}}) {
        SCOPED_TRACE(c.factor);
        const std::vector<float> sum = static_stresses(combined, c.factor, formed);
        ASSERT_TRUE(formed);
        double largest = 0.0;
        for (std::size_t v = 0; v < sum.size(); ++v) {
            // Only the wave-free terms enter: exactly the factor times the plain case.
            EXPECT_NEAR(sum[v], c.expected * base[v], 1e-6 * std::fabs(c.expected * base[v]) + 1e-3) << v;
            largest = std::max(largest, std::fabs(static_cast<double>(sum[v])));
        }
        EXPECT_GT(largest, 0.0);
    }
}

TEST_F(StaticCombination, WithoutTheRecordTheCaseHasNoStressesOfItsOwn) {
    // The same model without the option has no combination case; a case of that
    // number is unknown, which switches the run's static stresses off.
    prepare(false);
    const std::int32_t plain = reference_of(false);
    ASSERT_GT(plain, 0);
    EXPECT_EQ(reference_of(true), 0);
    bool formed = true;
    static_stresses(plain + 1, 1.0f, formed);
    EXPECT_FALSE(formed);
}

TEST(StaticCombinationOption, NeedsThePlainStaticCase) {
    interface::ModelOptions o;
    o.static_combination = true;
    EXPECT_FALSE(interface::check_options(o).empty());
    o.static_case = true;
    EXPECT_TRUE(interface::check_options(o).empty());
    const interface::GeneratedModel m = interface::generate_model(o);
    std::size_t combinations = 0;
    for (const interface::ModelCard& c : m.cards)
        if (c.name == "RDRESCMB") {
            ++combinations;
            ASSERT_EQ(c.words.size(), 10u);
            EXPECT_EQ(c.words[3], 2.0);
            EXPECT_EQ(c.words[5], 2.0);
        }
    EXPECT_EQ(combinations, 1u);
    ASSERT_EQ(m.stresses.size(), m.cases.size());
    EXPECT_TRUE(m.stresses.back().at(0).empty());
}

}  // namespace
