// hydro/tests/matrices_test.cpp
//
// The added-mass and damping file: the zero- and infinite-frequency lines at its
// start skipped with one message, the blocks of one and of two bodies in their order
// and numbering with every coefficient worked by hand (factors by pair class, the
// damping's times the frequency), a block that carries nothing over from the
// frequency before, and the aborts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hydro/matrices.hpp"
#include "hydro/tests/record_layouts.hpp"
#include "hydro/tests/wamit_fixture.hpp"

namespace {

using wamit_test::WamitTest;

constexpr std::int32_t kUnit = 36;

// The fixtures' coefficients of period index p.
double added(std::int32_t i, std::int32_t j, std::int32_t p) { return 100.0 * p + i + 0.01 * j; }
double damping(std::int32_t i, std::int32_t j, std::int32_t p) { return 10.0 * p + 0.1 * i + 0.001 * j; }
bool translation(std::int32_t mode) { return (mode - 1) % 6 < 3; }

class Matrices : public WamitTest {
protected:
    std::int32_t run(const std::string& name, const std::string& text = {}) {
        if (text.empty()) fixture(kUnit, name);
        else put(kUnit, name, text);
        std::int32_t status = 0;
        RW1MAT(kUnit, "W1MATRIX", match(), bodies_, status);
        platform::close_unit(kUnit);
        return status;
    }
    std::int32_t bodies_ = 0;
};

TEST_F(Matrices, OneBodyWithTheLimitLinesSkippedAndFactorsByPairClass) {
    scale(2.0f);
    ASSERT_EQ(run("barge.1"), 0);
    EXPECT_EQ(bodies_, 1);
    // One message of severity 1 with the count of the limit lines (2 x 36).
    const auto limits = with("holds 72 lines of zero or infinite");
    ASSERT_EQ(limits.size(), 1u);
    EXPECT_EQ(limits[0].stars(), 1);
    EXPECT_EQ(messages_.size(), 1u);
    ASSERT_EQ(layouts::count("W1MATRIX"), 4);
    // Added mass rho Lw^3, rho Lw^4, rho Lw^5 by pair class; damping the same times w.
    auto factor = [](std::int32_t r, std::int32_t c) {
        const bool tr = translation(r), tc = translation(c);
        return tr && tc ? 8200.0 : (!tr && !tc ? 32800.0 : 16400.0);
    };
    for (std::int32_t p = 1; p <= 2; ++p) {
        const float w = wamit_test::omega(p == 1 ? 10.0f : 5.0f);
        // The first reference of the frequency: 1 for 10 s, 3 for 5 s.
        const std::int32_t reference = p == 1 ? 1 : 3;
        const auto mass = layouts::matrix(2 * p - 1), damp = layouts::matrix(2 * p);
        ASSERT_TRUE(mass && damp) << p;
        EXPECT_EQ(mass->kind, 12);
        EXPECT_EQ(damp->kind, 21);
        for (const layouts::Block* b : {&*mass, &*damp}) {
            EXPECT_EQ(b->column_body, 1);
            EXPECT_EQ(b->row_body, 1);
            EXPECT_EQ(b->reference, reference);
        }
        for (std::int32_t r = 1; r <= 6; ++r) {
            for (std::int32_t c = 1; c <= 6; ++c) {
                EXPECT_FLOAT_EQ(mass->at(r, c), static_cast<float>(added(r, c, p) * factor(r, c))) << r << c;
                const float f = static_cast<float>(factor(r, c) * double(w));
                EXPECT_FLOAT_EQ(damp->at(r, c), static_cast<float>(damping(r, c, p) * double(f))) << r << c;
            }
        }
    }
}

TEST_F(Matrices, TwoBodiesGiveEightBlocksPerFrequencyColumnBodyBeforeRowBody) {
    scale(1.0f);
    ASSERT_EQ(run("twobody.1"), 0);
    EXPECT_EQ(bodies_, 2);
    ASSERT_EQ(layouts::count("W1MATRIX"), 16);
    // (i, k) = (1, 1), (2, 1), (1, 2), (2, 2): i the column body, k the row body.
    const std::int32_t order[4][2] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}};
    std::int32_t n = 0;
    for (std::int32_t p = 1; p <= 2; ++p) {
        const float w = wamit_test::omega(p == 1 ? 10.0f : 5.0f);
        for (const auto& [i, k] : order) {
            for (const bool is_damping : {false, true}) {
                const auto b = layouts::matrix(++n);
                ASSERT_TRUE(b) << n;
                EXPECT_EQ(b->column_body, i) << n;
                EXPECT_EQ(b->row_body, k) << n;
                EXPECT_EQ(b->kind, is_damping ? 21 : 12) << n;
                EXPECT_EQ(b->reference, p == 1 ? 1 : 3) << n;
                for (std::int32_t r = 1; r <= 6; ++r) {
                    for (std::int32_t c = 1; c <= 6; ++c) {
                        const std::int32_t row = 6 * (k - 1) + r, column = 6 * (i - 1) + c;
                        const float expected =
                            is_damping ? static_cast<float>(damping(row, column, p) *
                                                            double(static_cast<float>(1025.0 * double(w))))
                                       : static_cast<float>(added(row, column, p) * 1025.0);
                        EXPECT_FLOAT_EQ(b->at(r, c), expected) << n << " " << r << " " << c;
                    }
                }
            }
        }
    }
}

TEST_F(Matrices, ACoefficientMissingIsZeroAndNothingIsCarriedOver) {
    ASSERT_EQ(run("some.1", "10.0 1 1 2.0 3.0\n10.0 2 2 4.0 5.0\n5.0 1 1 6.0 7.0\n"), 0);
    const auto first = layouts::matrix(1), second = layouts::matrix(3);
    ASSERT_TRUE(first && second);
    EXPECT_FLOAT_EQ(first->at(2, 2), 4.0f * 1025.0f);
    EXPECT_EQ(first->at(1, 2), 0.0f);
    EXPECT_FLOAT_EQ(second->at(1, 1), 6.0f * 1025.0f);
    EXPECT_EQ(second->at(2, 2), 0.0f);
    EXPECT_EQ(second->reference, 3);
}

TEST_F(Matrices, AbortsKeepTheBlocksOfTheFrequenciesBefore) {
    const std::string ten = "10.0 1 1 2.0 3.0\n", five = "5.0 1 1 6.0 7.0\n";
    struct Case {
        std::string name, text;
        std::int32_t records;
        std::vector<std::string> message;
    };
    const Case cases[] = {
        // Four numbers, but not a limit line.
        {"short", ten + five + "5.0 2 2 4.0\n", 2,
         {"holds fewer than five numbers.", "The values of period 5.0 are not written."}},
        // A limit line of five numbers is an ordinary line of frequency -2 pi.
        {"limit of five", ten + "-1.0 1 1 4.0 5.0\n", 0,
         {"match found for wave frequency:", "matrix data from WAMIT files.",
          "The values of period 10.0 are not written."}},
        {"regrouped", ten + five + ten, 2, {"Period 10.0 met again:", "lines are not grouped by period."}},
        {"mode", ten + "10.0 1 301 1.0 1.0\n", 0, {"Mode number 301 on line 2 of"}},
        {"word", ten + five + "5.0 one 1 1.0 1.0\n", 2, {"Line 3 of", "cannot be read as numbers."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store_.open_files.erase(wamit_test::kFile);
        messages_.clear();
        SetUp();
        EXPECT_EQ(run(c.name + ".1", c.text), -1);
        EXPECT_EQ(layouts::count("W1MATRIX"), c.records);
        EXPECT_TRUE(shown("The operation has been aborted."));
        for (const std::string& m : c.message) EXPECT_TRUE(shown(m)) << m;
    }
}

TEST_F(Matrices, ASecondTransferOfTheFileLeavesTheFirstRecords) {
    ASSERT_EQ(run("barge.1"), 0);
    const auto first = layouts::matrix(4);
    scale(2.0f);
    EXPECT_EQ(run("barge.1"), 0);
    const auto again = layouts::matrix(4);
    ASSERT_TRUE(first && again);
    EXPECT_EQ(again->values, first->values);
}

TEST_F(Matrices, TheCoupledBodyStepHasNothingToDo) {
    std::int32_t status = 9;
    RW1CMT("./", "barge", kUnit, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(messages_.empty());
}

}  // namespace
