// numerics/tests/matrix_sorting_test.cpp
//
// Matrix, vector and sorting routines of the mathematical library.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "numerics/matrix_routines.hpp"
#include "numerics/sorting.hpp"

namespace {

// Calls the matrix, vector and sorting routines directly and compares their results with
// hand-worked values or with a second computation made here. Matrices are flat vectors stored by
// columns, so element (i, j) of an n-row matrix is at i + j * n counting from 0, while the indices
// the routines return count from 1. Small helpers supply the work arrays and hand back outputs
// together with the status. Statuses and some outputs start from values the tests do not expect,
// so a result that was never written fails the comparison. Random inputs come from generators with
// fixed seeds.
struct Inversion {
    std::vector<float> ainv;
    std::int32_t ierr = 99;
};

// Status codes seen through this helper are 0 for success, -1 for an empty matrix and -2 for a
// singular one. The work array needs n * (n + 2) elements and the index array n; with n = 0 all of
// them are empty.
Inversion invert(const std::vector<float>& a, std::int32_t n) {
    Inversion r;
    r.ainv.assign(static_cast<std::size_t>(n * n), -7.0f);
    std::vector<float> w(static_cast<std::size_t>(n * (n + 2)));
    std::vector<std::int32_t> indx(static_cast<std::size_t>(n));
    MXINVR(a, n, r.ainv, w, indx, r.ierr);
    return r;
}

TEST(MatrixRoutines, ProductOfRectangularMatrices) {
    // A (2 x 3) = [[1, 2, 3], [4, 5, 6]], B (3 x 2) = [[7, 8], [9, 10], [11, 12]], by columns.
    const std::vector<float> a = {1, 4, 2, 5, 3, 6};
    const std::vector<float> b = {7, 9, 11, 8, 10, 12};
    std::vector<float> c(4);
    // The first column of C is 1*7 + 2*9 + 3*11 = 58 and 4*7 + 5*9 + 6*11 = 139. These stand next
    // to each other in the result because C is also stored by columns.
    MXMULT(a, b, c, 2, 3, 2);
    EXPECT_EQ(c, (std::vector<float>{58, 139, 64, 154}));
}

TEST(MatrixRoutines, InverseOfRandomMatricesTimesTheMatrixIsTheIdentity) {
    std::mt19937 gen(5);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (std::int32_t n : {1, 2, 3, 6, 12}) {
        std::vector<float> a(static_cast<std::size_t>(n * n));
        for (auto& v : a) v = u(gen);
        // Moves the diagonal from about [-1, 1) to [1, 3), so the 1 x 1 matrix, for instance,
        // cannot be near zero. The index i * n + i is the same in row and column order.
        for (std::int32_t i = 0; i < n; ++i) a[static_cast<std::size_t>(i * n + i)] += 2.0f;
        const std::vector<float> kept = a;
        const Inversion r = invert(a, n);
        ASSERT_EQ(r.ierr, 0);
        EXPECT_EQ(a, kept);  // A is not changed
        std::vector<float> p(static_cast<std::size_t>(n * n));
        MXMULT(a, r.ainv, p, n, n, n);
        for (std::int32_t j = 0; j < n; ++j)
            for (std::int32_t i = 0; i < n; ++i)
                EXPECT_NEAR(p[static_cast<std::size_t>(i + j * n)], i == j ? 1.0f : 0.0f, 2e-6f)
                    << "n " << n;
    }
}

TEST(MatrixRoutines, InverseNeedsPivoting) {
    // The leading element is 0, so elimination without a row exchange would divide by zero.
    // Exchanging two rows twice restores them, hence the matrix is its own inverse.
    const Inversion r = invert({0, 1, 1, 0}, 2);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_EQ(r.ainv, (std::vector<float>{0, 1, 1, 0}));
}

TEST(MatrixRoutines, SingularAndEmptyMatricesAreReported) {
    // Two equal rows: [[1, 2], [1, 2]].
    EXPECT_EQ(invert({1, 1, 2, 2}, 2).ierr, -2);
    // By columns, the second column (2, 4, 6) is twice the first.
    EXPECT_EQ(invert({1, 2, 3, 2, 4, 6, 0, 1, 5}, 3).ierr, -2);
    EXPECT_EQ(invert({0}, 1).ierr, -2);
    std::vector<float> none;
    std::vector<std::int32_t> indx;
    std::int32_t ierr = 0;
    MXLUDC(none, indx, 0, ierr);
    EXPECT_EQ(ierr, -1);
    std::vector<float> x;
    MXLUSB(none, indx, 0, x, none, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(invert({}, 0).ierr, -1);
}

TEST(MatrixRoutines, LuSolveStoresTheSolutionByRowIndex) {
    // [[0, 2], [3, 1]] x = (4, 5): x = (1, 2). The pivot of column 1 is row 2.
    std::vector<float> a = {0, 3, 2, 1};
    std::vector<std::int32_t> indx(2);
    std::int32_t ierr = 9;
    MXLUDC(a, indx, 2, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(indx, (std::vector<std::int32_t>{2, 1}));
    std::vector<float> x(2), b = {4, 5};
    // The solve takes the factors and the row indices that MXLUDC left in a and indx. With indx =
    // {2, 1}, the solution (1, 2) lies in x as {2, 1}.
    MXLUSB(a, indx, 2, x, b, ierr);
    ASSERT_EQ(ierr, 0);
    // Element I of the solution is at X(INDX(I)).
    EXPECT_FLOAT_EQ(x[indx[0] - 1], 1.0f);
    EXPECT_FLOAT_EQ(x[indx[1] - 1], 2.0f);
}

TEST(MatrixRoutines, TransposeUnitCopyAndFill) {
    std::vector<float> a = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    MXTRNS(a, 3);
    EXPECT_EQ(a, (std::vector<float>{1, 4, 7, 2, 5, 8, 3, 6, 9}));
    std::vector<std::int32_t> ia = {1, 2, 3, 4};
    MXTRNS(ia, 2);
    EXPECT_EQ(ia, (std::vector<std::int32_t>{1, 3, 2, 4}));

    // Starts from 5 so that the zeros must be written too, not only the ones.
    std::vector<float> u(6, 5.0f);
    MXUNIT(u, 2, 3);  // [[1, 0, 0], [0, 1, 0]] by columns
    EXPECT_EQ(u, (std::vector<float>{1, 0, 0, 1, 0, 0}));

    std::vector<float> copy(6);
    // The extents decide how much is copied: 2 * 3 = 6 of the nine elements of a, which is already
    // transposed here.
    MXCOPY(a, copy, 2, 3);
    EXPECT_EQ(copy, std::vector<float>(a.begin(), a.begin() + 6));
    // 1e300 is beyond single precision, so a copy passing through float would not compare equal.
    std::vector<double> d = {1.5, -2.25, 1e300}, dcopy(3);
    MXCOPP(d, dcopy, 3, 1);
    EXPECT_EQ(dcopy, d);

    std::vector<std::int32_t> fill(5, 0);
    IFILLV(3, -4, fill);
    EXPECT_EQ(fill, (std::vector<std::int32_t>{-4, -4, -4, 0, 0}));
}

TEST(VectorRoutines, ScaleWithStrideAndSpecialFactors) {
    std::vector<float> x = {1, 2, 3, 4, 5, 6, 7};
    // Four elements at stride 2 are positions 0, 2, 4 and 6; those between keep their values.
    VSCALR(4, 2.0f, x, 2);
    EXPECT_EQ(x, (std::vector<float>{2, 2, 6, 4, 10, 6, 14}));
    VSCALR(3, 0.0f, x, 3);
    EXPECT_EQ(x, (std::vector<float>{0, 2, 6, 0, 10, 6, 0}));
    VSCALR(0, 3.0f, x, 1);
    EXPECT_EQ(x[1], 2.0f);

    std::vector<float> z = {0.0f, 1.5f};
    VSCALR(2, -1.0f, z, 1);
    // The sign bit is tested because -0 compares equal to 0.
    EXPECT_TRUE(std::signbit(z[0]));  // 0 becomes -0
    EXPECT_EQ(z[1], -1.5f);
    const std::vector<float> nan = {std::numeric_limits<float>::quiet_NaN()};
    std::vector<float> kept = nan;
    VSCALR(1, 1.0f, kept, 1);  // factor 1 leaves the elements alone
    EXPECT_TRUE(std::isnan(kept[0]));
}

TEST(VectorRoutines, SumsNormsCrossProductsAndDistances) {
    const std::vector<float> x = {3, 4, 12}, y = {1, -1, 2};
    float s = -1.0f;
    // 3*1 + 4*(-1) + 12*2 = 23. The zero count below must then replace this 23 by 0, not leave it.
    VSUMSQ(x, y, 3, s);
    EXPECT_EQ(s, 23.0f);
    VSUMSQ(x, y, 0, s);
    EXPECT_EQ(s, 0.0f);

    std::vector<float> v = {3, 4, 12};
    VNORML(v, 3, v);  // in place
    EXPECT_FLOAT_EQ(v[0], 3.0f / 13.0f);
    EXPECT_FLOAT_EQ(v[2], 12.0f / 13.0f);
    std::vector<float> zero = {0, 0, 0}, out(3, 9.0f);
    // The length is 0 here, and dividing by it would give NaN; the result is the zero vector.
    VNORML(zero, 3, out);
    EXPECT_EQ(out, zero);

    std::vector<float> a = {1, 0, 0};
    const std::vector<float> b = {0, 1, 0};
    // The third component, 1*1 - 0*0 = 1, needs the old a[0]. Storing the first component, 0,
    // before computing the third would turn the result into 0.
    VCROSS(a, b, a);  // result into an input
    EXPECT_EQ(a, (std::vector<float>{0, 0, 1}));
    std::vector<float> c(3);
    VCROSS(std::vector<float>{2, 3, 4}, std::vector<float>{5, 6, 7}, c);
    EXPECT_EQ(c, (std::vector<float>{-3, 6, -3}));

    EXPECT_FLOAT_EQ(VDISTN(3, x, y), std::sqrt(4.0f + 25.0f + 100.0f));
    EXPECT_EQ(VDISTN(0, x, y), 0.0f);
}

TEST(Sorting, PermutationOfRealsTiesByLowestIndex) {
    std::vector<std::int32_t> p(3);
    IXSRTR(3, std::vector<float>{2, 1, 2}, p);
    EXPECT_EQ(p, (std::vector<std::int32_t>{2, 1, 3}));
    // A negative count reverses the whole ascending permutation, so ties come out highest index
    // first: {2, 1, 3} becomes {3, 1, 2}. A stable descending sort would give {1, 3, 2}.
    IXSRTR(-3, std::vector<float>{2, 1, 2}, p);
    EXPECT_EQ(p, (std::vector<std::int32_t>{3, 1, 2}));

    std::vector<std::int32_t> untouched = {7};
    IXSRTR(0, std::vector<float>{}, untouched);
    EXPECT_EQ(untouched[0], 7);

    std::mt19937 gen(3);
    std::uniform_int_distribution<int> u(0, 9);
    // Forty values drawn from ten integers must contain ties, so the order among equal values is
    // tested as well.
    std::vector<float> x(40);
    for (auto& v : x) v = static_cast<float>(u(gen));
    std::vector<std::int32_t> perm(40), expected(40);
    IXSRTR(40, x, perm);
    std::iota(expected.begin(), expected.end(), 1);
    std::stable_sort(expected.begin(), expected.end(),
                     [&x](std::int32_t i, std::int32_t j) { return x[i - 1] < x[j - 1]; });
    EXPECT_EQ(perm, expected);
}

// The permutation as the routine defines it: the repeated choice of the smallest
// value not yet chosen, the lowest index on ties, reversed for a negative count.
std::vector<std::int32_t> repeated_choice(std::int32_t n, const std::vector<float>& x) {
    const std::size_t count = static_cast<std::size_t>(n < 0 ? -n : n);
    std::vector<char> chosen(count, 0);
    std::vector<std::int32_t> perm;
    for (std::size_t k = 0; k < count; ++k) {
        std::size_t best = count;
        for (std::size_t i = 0; i < count; ++i) {
            // best == count means no candidate yet. Comparisons with NaN are false, so a NaN taken
            // as candidate is never displaced, and one met later never displaces another. For
            // {NaN, 2, 1, 2} the choices are 1, 3, 2, 4. This order depends on position, which a
            // sort with operator< could not reproduce, as NaN breaks its ordering requirements.
            if (!chosen[i] && (best == count || x[i] < x[best])) best = i;
        }
        chosen[best] = 1;
        perm.push_back(static_cast<std::int32_t>(best + 1));
    }
    if (n < 0) std::reverse(perm.begin(), perm.end());
    return perm;
}

TEST(Sorting, PermutationIsTheRepeatedChoiceOfTheSmallestValue) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<float> x;
    };
    std::vector<Case> cases = {
        {"signed zeros tie", {0.0f, -0.0f, 0.0f, -1.0f}},
        {"infinities", {inf, -inf, 3.0f, inf, -inf}},
        {"NaN first", {nan, 2.0f, 1.0f, 2.0f}},
        {"NaN inside", {3.0f, nan, 1.0f, nan, 0.5f, 3.0f}},
        {"NaN last", {2.0f, 1.0f, nan}},
        {"one value", {4.0f}},
    };
    std::mt19937 gen(17);
    std::uniform_int_distribution<int> few(0, 5);
    for (int size : {2, 7, 64, 501}) {
        Case c{"random with many ties", std::vector<float>(static_cast<std::size_t>(size))};
        // Only six different values occur, 0 to 1.25 in steps of 0.25, so the larger sizes are
        // full of ties.
        for (auto& v : c.x) v = static_cast<float>(few(gen)) * 0.25f;
        cases.push_back(c);
        Case d{"random with a NaN", c.x};
        d.x[d.x.size() / 2] = nan;
        cases.push_back(d);
    }
    for (const Case& c : cases) {
        const auto size = static_cast<std::int32_t>(c.x.size());
        for (std::int32_t n : {size, -size}) {
            SCOPED_TRACE(std::string(c.what) + ", N = " + std::to_string(n));
            // 0 is not a valid index, so an entry left unwritten shows up.
            std::vector<std::int32_t> perm(c.x.size(), 0);
            IXSRTR(n, c.x, perm);
            EXPECT_EQ(perm, repeated_choice(n, c.x));
        }
    }
}

struct RadixResult {
    std::vector<std::int32_t> key, comp;
    std::int32_t istat = 99;
};

// Keys and companions are taken by value: the routine sorts these copies in place, and the
// caller's vectors stay available for comparison. Both work arrays have the length of the keys.
RadixResult radix(std::vector<std::int32_t> key, std::vector<std::int32_t> comp) {
    RadixResult r;
    std::vector<std::int32_t> kw(key.size()), cw(key.size());
    RXSRTI(static_cast<std::int32_t>(key.size()), key, comp, kw, cw, r.istat);
    r.key = key;
    r.comp = comp;
    return r;
}

TEST(Sorting, RadixSortIsStableAndMovesCompanions) {
    const RadixResult r = radix({17, 3, 17, 0}, {1, 2, 3, 4});
    EXPECT_EQ(r.istat, 0);
    EXPECT_EQ(r.key, (std::vector<std::int32_t>{0, 3, 17, 17}));
    // The two keys 17 carry companions 1 and 3, and these must stay in that order.
    EXPECT_EQ(r.comp, (std::vector<std::int32_t>{4, 2, 1, 3}));
    // Single-digit keys: the result comes from the work arrays.
    const RadixResult small = radix({5, 1, 5, 2}, {1, 2, 3, 4});
    EXPECT_EQ(small.key, (std::vector<std::int32_t>{1, 2, 5, 5}));
    EXPECT_EQ(small.comp, (std::vector<std::int32_t>{2, 4, 1, 3}));
}

TEST(Sorting, RadixSortHandlesTheFullPositiveRange) {
    std::mt19937 gen(11);
    std::uniform_int_distribution<std::int32_t> u(0, std::numeric_limits<std::int32_t>::max());
    std::vector<std::int32_t> key(300), comp(300);
    for (std::size_t i = 0; i < key.size(); ++i) {
        // Every seventh key is the largest 32-bit value, which gives ties at the top of the range.
        // The others are shifted right by 0 to 30 bits, so their magnitudes run from the full
        // range down to 0 or 1.
        key[i] = i % 7 == 0 ? std::numeric_limits<std::int32_t>::max() : u(gen) >> (i % 31);
        // The companion is the starting position, so it reveals any change of order among equal
        // keys.
        comp[i] = static_cast<std::int32_t>(i);
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> expected;
    for (std::size_t i = 0; i < key.size(); ++i) expected.emplace_back(key[i], comp[i]);
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const RadixResult r = radix(key, comp);
    ASSERT_EQ(r.istat, 0);
    for (std::size_t i = 0; i < key.size(); ++i) {
        EXPECT_EQ(r.key[i], expected[i].first) << i;
        EXPECT_EQ(r.comp[i], expected[i].second) << i;
    }
}

TEST(Sorting, RadixSortRefusesNegativeKeys) {
    const RadixResult r = radix({4, -1, 2}, {1, 2, 3});
    EXPECT_EQ(r.istat, -1);
    // A refused call leaves keys and companions as they were, even though the negative key follows
    // a valid one. An empty input, in contrast to an empty matrix, counts as success.
    EXPECT_EQ(r.key, (std::vector<std::int32_t>{4, -1, 2}));
    EXPECT_EQ(r.comp, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(radix({}, {}).istat, 0);
}

}  // namespace
