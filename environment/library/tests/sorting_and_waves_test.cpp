// environment/library/tests/sorting_and_waves_test.cpp
//
// Sorting with companions, grouped sort, name ordering, spacing, abscissa
// conversion and the wave number of linear waves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "environment/library/sorting_and_waves.hpp"

namespace {

// Order code 1 sorts upwards and 2 downwards. The index holds 1-based original positions: in {3,
// 1, 2} the value 1 stood second, 2 third and 3 first, which gives {2, 3, 1}.
TEST(ExchangeSorts, AscendingDescendingAndCompanions) {
    std::vector<float> x = {3, 1, 2};
    std::vector<std::int32_t> c1 = {30, 10, 20}, c2 = {3, 1, 2}, idx(3);
    QVSRT2(1, 3, x, c1, c2, idx);
    EXPECT_EQ(x, (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(idx, (std::vector<std::int32_t>{2, 3, 1}));
    EXPECT_EQ(c1, (std::vector<std::int32_t>{10, 20, 30}));
    std::vector<float> y = {5, 5};
    std::vector<std::int32_t> a = {1, 2}, b = {1, 2}, i2(2);
    // With order code 0 two equal values still change places, so this code does not keep the order
    // of ties.
    QVSRT2(0, 2, y, a, b, i2);
    EXPECT_EQ(i2, (std::vector<std::int32_t>{2, 1}));
    std::vector<float> z = {2, 9, 4};
    std::vector<std::int32_t> ic = {7, 8, 9}, i3(3);
    QVSRTI(2, 3, z, ic, i3);
    EXPECT_EQ(z, (std::vector<float>{9, 4, 2}));
    EXPECT_EQ(ic, (std::vector<std::int32_t>{8, 9, 7}));
}

TEST(GroupedSort, NearEqualValuesOrderedByCompanion) {
    std::vector<float> x = {1.0f, 1.005f, 2.0f}, c1 = {9, 3, 1};
    std::vector<std::int32_t> c2 = {1, 2, 3}, idx(3);
    // 1.0 and 1.005 differ by less than the tolerance 0.01 and form one group, ordered by c1 as 3,
    // 9. The value 2.0 is a group of its own, so its companion 1 stays last although it is the
    // smallest.
    QVGRPV(1, 0.01f, 3, x, c1, c2, idx);
    EXPECT_EQ(c1, (std::vector<float>{3, 9, 1}));
    EXPECT_EQ(idx, (std::vector<std::int32_t>{2, 1, 3}));
}

TEST(NameOrdering, TrailingNumbersCompareByValue) {
    std::vector<std::string> names = {"JON10   ", "JON2    ", "ISSC    "};
    QVSRTN(3, names);
    EXPECT_EQ(names, (std::vector<std::string>{"ISSC    ", "JON2    ", "JON10   "}));
    std::vector<std::string> plain = {"B       ", "A       "};
    QVSRTN(2, plain);
    EXPECT_EQ(plain, (std::vector<std::string>{"A       ", "B       "}));
}

TEST(Spacing, EquidistantValues) {
    std::vector<float> x(5);
    // The last value is given before the first: from 0 to 2 in five points the step is 2 / 4 =
    // 0.5. These values are exact in binary, so they can be compared for equality.
    QVLINS(2.0f, 0.0f, x, 5);
    EXPECT_EQ(x, (std::vector<float>{0, 0.5f, 1, 1.5f, 2}));
}

TEST(WaveNumber, SatisfiesTheDispersionRelation) {
    float k = 0;
    std::int32_t iter = -1;
    // At depth 1000 k h is about 102 and tanh is 1, so k = omega^2 / g comes without iteration.
    QVWNUM(1.0f, k, 9.81f, 1000.0f, 0.0f, iter);
    EXPECT_NEAR(k, 1.0 / 9.81, 1e-6);
    EXPECT_EQ(iter, 0);
    for (float depth : {1.0f, 10.0f, 30.0f, 100.0f}) {
        for (float omega : {0.2f, 0.6f, 1.0f, 2.0f}) {
            QVWNUM(omega, k, 9.81f, depth, 1e-6f, iter);
            const double lhs = double(omega) * omega;
            const double rhs = 9.81 * k * std::tanh(double(k) * depth);
            // Omega 2 at depth 100 gives k h near 41; for such waves only the iteration count is
            // checked.
            if (k * depth < 20.0f) {
                EXPECT_NEAR(rhs / lhs, 1.0, 1e-5) << depth << " " << omega;
            }
            EXPECT_GE(iter, 0);
            EXPECT_LE(iter, 200);
        }
    }
    // A zero tolerance at finite depth must still end, with an accurate k.
    QVWNUM(1.0f, k, 9.81f, 10.0f, 0.0f, iter);
    EXPECT_NEAR(k * std::tanh(10.0 * k), 1.0 / 9.81, 1e-5);
    EXPECT_GT(iter, 0);
    // Zero frequency gives k = 0 and the count 1000, outside the 0 to 200 of the waves above.
    QVWNUM(0.0f, k, 9.81f, 10.0f, 0.0f, iter);
    EXPECT_EQ(k, 0.0f);
    EXPECT_EQ(iter, 1000);
}

TEST(AbscissaConversion, PeriodWaveLengthAndReversal) {
    // The wave length conversion uses a gravity kept between calls, so it is reset before code 3
    // is tried.
    environment::reset_abscissa_gravity();
    EXPECT_FLOAT_EQ(QVCABS(2, 6.2831855f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(QVCABS(1, 0.7f, 0.0f), 0.7f);
    // Deep water: lambda = 2 pi g / omega^2 with the gravity setting's initial value.
    EXPECT_NEAR(QVCABS(3, 1.0f, 0.0f), 6.2831855 * 9.81, 1e-3);
    std::vector<float> x = {0.5f, 1.0f, 2.0f};
    std::vector<std::int32_t> idx = {1, 2, 3};
    // Periods fall as frequencies rise: 0.5, 1, 2 become 12.57, 6.28, 3.14. The arrays are turned
    // round to stay ascending, and the index goes with them. Code 1 converts nothing and leaves
    // the order.
    QVCAXR(2, 0.0f, 3, x, idx);
    EXPECT_NEAR(x[0], 6.2831855 / 2, 1e-6);
    EXPECT_NEAR(x[1], 6.2831855, 1e-6);
    EXPECT_NEAR(x[2], 6.2831855 / 0.5, 1e-5);
    EXPECT_EQ(idx, (std::vector<std::int32_t>{3, 2, 1}));
    std::vector<float> y = {0.5f, 1.0f};
    std::vector<std::int32_t> j = {1, 2};
    QVCAXR(1, 0.0f, 2, y, j);
    EXPECT_EQ(y, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(j, (std::vector<std::int32_t>{1, 2}));
}

}  // namespace
