// fatigue/stress/tensor_rotation.cpp
//
// TVRotateStressTensor, TVStressPointAxes and TVPrincipalDirections.
#include "fatigue/stress/tensor_rotation.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "numerics/matrix_routines.hpp"

void TVRotateStressTensor(std::span<const float, 6> stress, std::span<const float, 9> T,
                          std::span<float, 6> result) {
    // Columns of the symmetric tensor: xy (stress[3]) goes to positions 1 and 3, xz (stress[4]) to
    // 2 and 6, yz (stress[5]) to 5 and 7.
    const std::array<float, 9> sigma = {stress[0], stress[3], stress[4], stress[3], stress[1],
                                        stress[5], stress[4], stress[5], stress[2]};
    std::array<float, 9> st{}, tt{}, r{};
    MXMULT(sigma, T, st, 3, 3, 3);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) tt[static_cast<std::size_t>(i + 3 * j)] = T[static_cast<std::size_t>(j + 3 * i)];
    }
    MXMULT(tt, st, r, 3, 3, 3);
    auto at = [&](int i, int j) { return r[static_cast<std::size_t>((i - 1) + 3 * (j - 1))]; };
    result[0] = at(1, 1);
    result[1] = at(2, 2);
    result[2] = at(3, 3);
    // Single-precision products can leave the two halves of a shear pair slightly different, so
    // their mean is taken.
    result[3] = (at(1, 2) + at(2, 1)) / 2.0f;
    result[4] = (at(1, 3) + at(3, 1)) / 2.0f;
    result[5] = (at(2, 3) + at(3, 2)) / 2.0f;
    float m = 0.0f;
    for (float v : result) m = std::max(m, std::abs(v));
    for (float& v : result) {
        // The limit is relative: with a largest magnitude of 200, anything below 2e-8 becomes 0.
        // The negated comparison also clears all six when m is 0.
        if (!(m > 1.0e-10f) || std::abs(v) < 1.0e-10f * m) v = 0.0f;
    }
}

void TVStressPointAxes(std::int32_t k, std::int32_t first, std::int32_t, std::span<const float> values,
                       std::span<float, 9> result, std::int32_t& status) {
    std::array<float, 9> a{};
    // Zero-based start of the nine values: k = 2 with first = 1 gives 9. The 64-bit type keeps the
    // product from overflowing, and positions outside values read as 0 below.
    const std::int64_t base = 9 * static_cast<std::int64_t>(k - 1) + first - 1;
    for (std::int64_t n = 0; n < 9; ++n) {
        const std::int64_t at = base + n;
        a[static_cast<std::size_t>(n)] =
            at >= 0 && at < static_cast<std::int64_t>(values.size()) ? values[static_cast<std::size_t>(at)] : 0.0f;
    }
    status = 0;
    if (std::abs(1.0f - a[0] * a[4] * a[8]) < 1.0e-10f) {
        for (int n : {1, 2, 3, 5, 6, 7}) a[static_cast<std::size_t>(n)] = 0.0f;
        status = -1;
    }
    for (float& v : a) {
        if (std::abs(v) < 1.0e-10f) v = 0.0f;
    }
    // result = V^T: row n of the result (entries n, n + 3, n + 6) is column n of V.
    for (int row = 0; row < 3; ++row) {
        float e[3];
        for (int c = 0; c < 3; ++c) e[c] = a[static_cast<std::size_t>(c + 3 * row)];
        // A direction of length 1 with an entry of exactly 1 or -1 has no room for others, so what
        // stands beside it is rounding residue.
        if (std::abs(e[0]) == 1.0f) {
            e[1] = e[2] = 0.0f;
        } else if (std::abs(e[1]) == 1.0f) {
            e[0] = e[2] = 0.0f;
        } else if (std::abs(e[2]) == 1.0f) {
            e[0] = e[1] = 0.0f;
        }
        for (int c = 0; c < 3; ++c) result[static_cast<std::size_t>(row + 3 * c)] = e[c];
    }
}

namespace {

constexpr double kEqualValues = 1.0e-8;
constexpr double kZeroPivot = 1.0e-12;

constexpr int next_axis(int i) { return i % 3 + 1; }

// One pass: the unit direction of value lambda written into row `row` of result.
void direction_pass(std::span<double, 9> S, const std::array<double, 3>& diagonal, double lambda, int row,
                    std::span<double, 9> result) {
    // The diagonal is rebuilt from the saved copy because the previous pass left S(i, i) minus its
    // own lambda there; the off-diagonal entries are never changed.
    for (int i = 0; i < 3; ++i) S[static_cast<std::size_t>(4 * i)] = diagonal[static_cast<std::size_t>(i)] - lambda;
    auto B = [&](int i, int j) { return S[static_cast<std::size_t>((i - 1) + 3 * (j - 1))]; };
    // d[t - 1] is the 2 x 2 minor left when row and column t are struck out. The largest one gives
    // the best-conditioned pair of equations; on a tie the lower t stays.
    const double d[3] = {std::abs(B(2, 2) * B(3, 3) - B(3, 2) * B(2, 3)),
                         std::abs(B(3, 3) * B(1, 1) - B(1, 3) * B(3, 1)),
                         std::abs(B(2, 2) * B(1, 1) - B(2, 1) * B(1, 2))};
    int t = 1;
    for (int i = 2; i <= 3; ++i) {
        if (d[i - 1] > d[t - 1]) t = i;
    }
    double x[4] = {0.0, 0.0, 0.0, 0.0};
    if (d[t - 1] >= kZeroPivot) {
        // With x[t] fixed at 1, the other two equations are solved by Cramer's rule. For xx = yy =
        // 2, xy = 1, zz = 5 and lambda = 3, t = 1, det = -2 and x = (1, 1, 0) before scaling.
        const int v = next_axis(t), u = next_axis(v);
        const double det = B(v, v) * B(u, u) - B(v, u) * B(u, v);
        const double rv = -B(v, t), ru = -B(u, t);
        x[t] = 1.0;
        x[v] = (rv * B(u, u) - B(v, u) * ru) / det;
        x[u] = (B(v, v) * ru - B(u, v) * rv) / det;
    } else {
        // All minors vanish when the value is repeated, so the direction is not unique. The search
        // for a zero diagonal entry starts at row: for three equal values, row 1 gets axis 1 and
        // row 3 gets axis 3, which keeps them independent.
        int j = row;
        bool found = false;
        for (int step = 0, c = row; step < 3; ++step, c = next_axis(c)) {
            if (std::abs(B(c, c)) < kZeroPivot) {
                j = c;
                found = true;
                break;
            }
        }
        if (!found) j = row;
        const int v = next_axis(j), u = next_axis(v);
        x[j] = 1.0;
        // One remaining equation is enough here; the component not solved for stays 0.
        if (std::abs(B(u, u)) > kZeroPivot) {
            x[u] = -B(u, j) / B(u, u);
        } else if (std::abs(B(v, v)) > kZeroPivot) {
            x[v] = -B(v, j) / B(v, v);
        }
    }
    // One component was set to 1, so the norm is at least 1 and the division cannot fail.
    const double norm = std::sqrt(x[1] * x[1] + x[2] * x[2] + x[3] * x[3]);
    for (int c = 1; c <= 3; ++c) result[static_cast<std::size_t>((row - 1) + 3 * (c - 1))] = x[c] / norm;
}

// row c := row a x row b, normalised.
void cross_rows(std::span<double, 9> r, int a, int b, int c) {
    auto e = [&](int row, int col) { return r[static_cast<std::size_t>((row - 1) + 3 * (col - 1))]; };
    double v[3] = {e(a, 2) * e(b, 3) - e(a, 3) * e(b, 2), e(a, 3) * e(b, 1) - e(a, 1) * e(b, 3),
                   e(a, 1) * e(b, 2) - e(a, 2) * e(b, 1)};
    const double norm = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int col = 1; col <= 3; ++col) {
        r[static_cast<std::size_t>((c - 1) + 3 * (col - 1))] = norm > 0.0 ? v[col - 1] / norm : v[col - 1];
    }
}

}  // namespace

void TVPrincipalDirections(std::span<double, 9> S, std::span<const double, 3> lambda, std::span<double, 9> result) {
    // Saved before the first pass, which overwrites the diagonal of S.
    const std::array<double, 3> diagonal = {S[0], S[4], S[8]};
    direction_pass(S, diagonal, lambda[0], 1, result);
    // With the first two values equal, only the third direction is unique. It is found first, row
    // 1 is chosen for the repeated value, and row 2 = row 3 x row 1 completes a right-handed set.
    if (std::abs(lambda[0] - lambda[1]) < kEqualValues) {
        direction_pass(S, diagonal, lambda[2], 3, result);
        cross_rows(result, 3, 1, 2);
    } else {
        direction_pass(S, diagonal, lambda[1], 2, result);
        cross_rows(result, 1, 2, 3);
    }
}
