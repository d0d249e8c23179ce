// numerics/tests/complex_linear_test.cpp
//
// Complex Gaussian elimination: residuals of random systems, the conjugate-transpose
// solve, the pivoting and the condition estimate.
#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <random>
#include <vector>

#include "numerics/complex_linear.hpp"

namespace {

using Complex = std::complex<float>;

struct System {
    std::int32_t n = 0;
    std::int32_t lda = 0;
    std::vector<Complex> a;  // by columns, leading dimension lda

    Complex& at(std::int32_t i, std::int32_t j) { return a[static_cast<std::size_t>(i + j * lda)]; }
    Complex at(std::int32_t i, std::int32_t j) const { return a[static_cast<std::size_t>(i + j * lda)]; }
};

System random_system(std::int32_t n, std::int32_t lda, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    System s;
    s.n = n;
    s.lda = lda;
    s.a.assign(static_cast<std::size_t>(lda * n), Complex(99.0f, 99.0f));  // padding rows stay
    for (std::int32_t j = 0; j < n; ++j)
        for (std::int32_t i = 0; i < n; ++i) s.at(i, j) = Complex(u(gen), u(gen));
    return s;
}

// Largest abs(re) + abs(im) of op(A) x - b, relative to the size of the terms.
double relative_residual(const System& s, const std::vector<Complex>& x,
                         const std::vector<Complex>& b, bool conjugate_transpose) {
    double worst = 0.0;
    for (std::int32_t i = 0; i < s.n; ++i) {
        std::complex<double> sum = 0.0;
        double size = 0.0;
        for (std::int32_t j = 0; j < s.n; ++j) {
            const Complex aij = conjugate_transpose ? std::conj(s.at(j, i)) : s.at(i, j);
            const std::complex<double> term = std::complex<double>(aij) * std::complex<double>(x[j]);
            sum += term;
            size += std::abs(term);
        }
        sum -= std::complex<double>(b[i]);
        worst = std::max(worst, std::abs(sum) / (size + std::abs(b[i])));
    }
    return worst;
}

TEST(ComplexLinear, RandomSystemsSolveWithSmallResiduals) {
    for (std::int32_t n : {1, 2, 3, 7, 20, 50}) {
        for (unsigned seed = 1; seed <= 3; ++seed) {
            const std::int32_t lda = n + 3;  // an explicit leading dimension above N
            const System original = random_system(n, lda, seed * 31 + n);
            std::mt19937 gen(seed);
            std::uniform_real_distribution<float> u(-1.0f, 1.0f);
            std::vector<Complex> b(n);
            for (auto& v : b) v = Complex(u(gen), u(gen));

            for (std::int32_t job : {0, 1}) {
                System f = original;
                std::vector<std::int32_t> ipvt(n, 0);
                std::int32_t info = -1;
                CGEFA(f.a, lda, n, ipvt, info);
                ASSERT_EQ(info, 0);
                std::vector<Complex> x = b;
                CGESL(f.a, lda, n, ipvt, x, job);
                EXPECT_LT(relative_residual(original, x, b, job != 0), 2e-5)
                    << "n = " << n << " seed " << seed << " job " << job;
                // The padding rows below N are never touched.
                for (std::int32_t j = 0; j < n; ++j)
                    for (std::int32_t i = n; i < lda; ++i) EXPECT_EQ(f.at(i, j), Complex(99.0f, 99.0f));
            }
        }
    }
}

TEST(ComplexLinear, ConjugateTransposeSolveIsNotThePlainTranspose) {
    // A = [[1, i], [0, 1]]: A^H x = b with b = (1, 0) gives x = (1, i)... check both.
    System s;
    s.n = 2;
    s.lda = 2;
    s.a = {Complex(1, 0), Complex(0, 0), Complex(0, 1), Complex(1, 0)};
    std::vector<std::int32_t> ipvt(2);
    std::int32_t info = 0;
    System f = s;
    CGEFA(f.a, 2, 2, ipvt, info);
    ASSERT_EQ(info, 0);
    std::vector<Complex> x = {Complex(1, 0), Complex(0, 0)};
    CGESL(f.a, 2, 2, ipvt, x, 1);
    // A^H = [[1, 0], [-i, 1]]: x1 = 1, -i x1 + x2 = 0 -> x2 = i.
    EXPECT_NEAR(std::abs(x[0] - Complex(1, 0)), 0.0, 1e-6);
    EXPECT_NEAR(std::abs(x[1] - Complex(0, 1)), 0.0, 1e-6);
    // With the plain transpose x2 would be -i.
    EXPECT_GT(std::abs(x[1] - Complex(0, -1)), 1.0);
}

TEST(ComplexLinear, PivotTiePicksTheFirstRow) {
    // Column 1 has (1, 0) and (0, 1) of equal magnitude 1; (0.5, 0.5) is also 1.
    std::vector<Complex> a = {Complex(0.5f, 0.5f), Complex(1, 0), Complex(0, 1),
                              Complex(1, 2), Complex(3, 0), Complex(0, 0),
                              Complex(2, 0), Complex(0, 1), Complex(1, 1)};
    std::vector<std::int32_t> ipvt(3);
    std::int32_t info = 0;
    CGEFA(a, 3, 3, ipvt, info);
    EXPECT_EQ(info, 0);
    EXPECT_EQ(ipvt[0], 1);
    EXPECT_EQ(ipvt[2], 3);
}

TEST(ComplexLinear, PivotingPicksTheLargestMagnitude) {
    std::vector<Complex> a = {Complex(0.1f, 0), Complex(0, -3), Complex(2, 0.5f), Complex(1, 0),
                              Complex(1, 1), Complex(0, 2), Complex(0, 1), Complex(5, 0),
                              Complex(1, 0)};
    std::vector<std::int32_t> ipvt(3);
    std::int32_t info = 0;
    CGEFA(a, 3, 3, ipvt, info);
    EXPECT_EQ(ipvt[0], 2);  // abs(re) + abs(im): 0.1, 3, 2.5
}

TEST(ComplexLinear, ZeroPivotsAreReportedAndFactoringCompletes) {
    // Second column is zero: pivot 2 is zero; the last zero pivot is returned.
    std::vector<Complex> a = {Complex(1, 0), Complex(2, 0), Complex(0, 0), Complex(0, 0),
                              Complex(0, 0), Complex(0, 0), Complex(1, 0), Complex(1, 0),
                              Complex(1, 0)};
    std::vector<std::int32_t> ipvt(3);
    std::int32_t info = 0;
    CGEFA(a, 3, 3, ipvt, info);
    EXPECT_GT(info, 0);
    EXPECT_EQ(ipvt[2], 3);

    std::vector<Complex> one = {Complex(0, 0)};
    std::vector<std::int32_t> p1(1);
    CGEFA(one, 1, 1, p1, info);
    EXPECT_EQ(info, 1);
    EXPECT_EQ(p1[0], 1);
    one[0] = Complex(0, 2);
    CGEFA(one, 1, 1, p1, info);
    EXPECT_EQ(info, 0);
}

TEST(ComplexLinear, ConditionOfIdentityIsOne) {
    for (std::int32_t n : {1, 2, 3, 4, 8}) {
        std::vector<Complex> a(static_cast<std::size_t>(n * n));
        for (std::int32_t i = 0; i < n; ++i) a[static_cast<std::size_t>(i * n + i)] = Complex(1, 0);
        std::vector<std::int32_t> ipvt(n);
        std::vector<Complex> z(n);
        float rcond = -1.0f;
        CGECO(a, n, n, ipvt, rcond, z);
        EXPECT_NEAR(rcond, 1.0f, 1e-6f) << "n = " << n;
    }
}

TEST(ComplexLinear, ConditionOfSingleElementIsOne) {
    for (Complex v : {Complex(3, -4), Complex(0, 1e-3f), Complex(-7, 0)}) {
        std::vector<Complex> a = {v};
        std::vector<std::int32_t> ipvt(1);
        std::vector<Complex> z(1);
        float rcond = 0.0f;
        CGECO(a, 1, 1, ipvt, rcond, z);
        EXPECT_FLOAT_EQ(rcond, 1.0f);
    }
}

TEST(ComplexLinear, ConditionOfSingularMatrixIsZero) {
    // A zero column, and the zero matrix.
    std::vector<Complex> a = {Complex(1, 1), Complex(2, 0), Complex(0, 3), Complex(0, 0),
                              Complex(0, 0), Complex(0, 0), Complex(1, 0), Complex(4, 1),
                              Complex(2, 2)};
    std::vector<std::int32_t> ipvt(3);
    std::vector<Complex> z(3);
    float rcond = -1.0f;
    CGECO(a, 3, 3, ipvt, rcond, z);
    EXPECT_EQ(rcond, 0.0f);

    std::vector<Complex> zero(9);
    CGECO(zero, 3, 3, ipvt, rcond, z);
    EXPECT_EQ(rcond, 0.0f);
}

TEST(ComplexLinear, ConditionEstimateBoundsTheTrueCondition) {
    // diag(1, 10i, 100): 1-norm 100, inverse 1-norm 1, true RCOND 0.01. The estimate
    // never lies below the true value; worked by hand, the solves give
    // z = (1, 0.1i, 0.01) / 1.11, then (0.9009, 0.009009, 0.00009009) of sum 0.90999,
    // so RCOND = 1 / (0.90999 x 100) = 1/91.
    std::vector<Complex> d = {Complex(1, 0), {}, {}, {}, Complex(0, 10), {}, {}, {}, Complex(100, 0)};
    std::vector<std::int32_t> ipvt(3);
    std::vector<Complex> z(3);
    float rcond = 0.0f;
    CGECO(d, 3, 3, ipvt, rcond, z);
    EXPECT_GE(rcond, 0.01f);
    EXPECT_NEAR(rcond, 1.0f / 91.0f, 1e-7f);

    // Nearly singular: the estimate is small.
    std::vector<Complex> near = {Complex(1, 0), Complex(1, 0), Complex(1, 0), Complex(1, 1e-5f)};
    std::vector<std::int32_t> p2(2);
    std::vector<Complex> z2(2);
    CGECO(near, 2, 2, p2, rcond, z2);
    EXPECT_LT(rcond, 1e-4f);
    EXPECT_GT(rcond, 0.0f);
}

}  // namespace
