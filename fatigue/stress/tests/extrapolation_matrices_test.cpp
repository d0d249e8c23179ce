// Extrapolation and centre-weight matrices: fields of each fit basis sampled at the
// stress points and extrapolated must reproduce the field at the corners.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "fatigue/stress/extrapolation_matrices.hpp"
#include "interface/element_data.hpp"

namespace {

// Checks the extrapolation matrices by a round trip: a polynomial from an element's fit basis is
// evaluated at the stress points, multiplied by the matrix and compared with the same polynomial
// at the corners. Further tests pin single entries, the surface matrix, the degenerate level
// layouts and the weights that form centre values. The tests need no loaded model, as each one
// supplies the level coordinates itself and receives the results in its own arrays. The constant
// g, about 0.577, is the two-point Gauss coordinate that many of them use as a level.
const float g = static_cast<float>(1.0 / std::sqrt(3.0));

// r := E (n x n by columns) times v.
std::vector<double> extrapolate(const std::array<float, 64>& E, const std::vector<double>& v) {
    // The matrix is packed with n as its column length, so v must have as many values as the
    // element has corners: 4 for the quadrilateral, 3 for the triangle. Another length would read
    // the wrong entries.
    const auto n = v.size();
    std::vector<double> r(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) r[i] += E[i + n * j] * v[j];
    }
    return r;
}

// Relative tolerance: exact to single precision where no entry can be snapped away
// from its fit value, 2e-4 otherwise.
void expect_field(const std::vector<double>& got, const std::vector<double>& want, double rel, const char* what) {
    // Starting at 1 keeps the tolerance from shrinking to nothing for small fields. In the
    // quadrilateral test the largest corner value is 13, so a relative 2e-4 allows 0.0026.
    double scale = 1.0;
    for (double w : want) scale = std::max(scale, std::abs(w));
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], rel * scale) << what << " corner " << i;
}

struct Layout {
    const char* name;
    float a, b;  // the two levels of each direction
    double rel;
};
// The offset pair is not symmetric about zero, so exchanged levels or a lost sign change the
// result, which a symmetric pair could hide.
const Layout kLayouts[] = {{"gauss", -g, g, 2e-6}, {"offset", -0.7f, 0.4f, 2e-4}, {"wide", -0.9f, 0.9f, 2e-4}};

TEST(ExtrapolationMatrices, QuadrilateralReproducesBilinearFields) {
    for (const Layout& l : kLayouts) {
        std::array<float, 64> E{};
        std::array<float, 4> S{};
        std::int32_t st = 0;
        const std::array<float, 3> I = {l.a, l.b, 0}, J = {l.a * 0.5f, l.b, 0};
        TVEXPM(24, 2, 4, 2, 2, 2, I, J, std::array<float, 2>{-0.5f, 0.5f}, 0, E, S, st);
        ASSERT_EQ(st, 0);
        auto f = [](double x, double y) { return 3.0 + 2.0 * x - 5.0 * y + 7.0 * x * y; };
        // The first direction varies fastest, in the points as in the corners below; the columns
        // of E follow the first list and its rows the second.
        const std::vector<double> at_points = {f(I[0], J[0]), f(I[1], J[0]), f(I[0], J[1]), f(I[1], J[1])};
        const std::vector<double> corners = {f(-1, -1), f(1, -1), f(-1, 1), f(1, 1)};
        expect_field(extrapolate(E, at_points), corners, l.rel, l.name);
    }
}

TEST(ExtrapolationMatrices, GaussPointsGiveTheFamiliarEntries) {
    std::array<float, 64> E{};
    std::int32_t st = 0;
    TVQuadExtrapolation(std::array<float, 2>{-g, g}, std::array<float, 2>{-g, g}, E, st);
    ASSERT_EQ(st, 0);
    for (int r = 0; r < 4; ++r) {
        // Products of the one-direction factors 1.366 and -0.366, which carry values from the
        // levels -g and g to an end at -1 or 1: the corner's own point gets 1.366 * 1.366 = 1.866,
        // the opposite one 0.366 * 0.366 = 0.134 and the adjacent ones -0.5.
        EXPECT_NEAR(E[r + 4 * r], 1.866025f, 2e-6f);
        EXPECT_NEAR(E[r + 4 * (3 - r)], 0.133975f, 2e-6f);
    }
    EXPECT_EQ(E[0 + 4 * 1], -0.5f);  // adjacent corners snapped exactly
    EXPECT_EQ(E[0 + 4 * 2], -0.5f);
}

TEST(ExtrapolationMatrices, TriangleReproducesLinearFields) {
    std::array<float, 64> E{};
    std::array<float, 4> S{};
    std::int32_t st = 0;
    const std::array<float, 3> I = {0.3f, -0.6f, 0}, J = {-0.5f, 0.7f, 0};
    TVEXPM(25, 2, 3, 2, 2, 3, I, J, std::array<float, 2>{-0.5f, 0.5f}, 0, E, S, st);
    ASSERT_EQ(st, 0);
    // The fit runs in p = J, q = -I; corners (-1, 1), (-1, -1), (1, 0).
    auto f = [](double p, double q) { return 1.5 - 4.0 * p + 2.5 * q; };
    const std::vector<double> pts = {f(J[0], -I[0]), f(J[0], -I[1]), f(J[1], 0.0)};
    expect_field(extrapolate(E, pts), {f(-1, 1), f(-1, -1), f(1, 0)}, 2e-4, "triangle");
}

TEST(ExtrapolationMatrices, HexahedronReproducesTrilinearFields) {
    for (const Layout& l : kLayouts) {
        std::array<float, 64> E{};
        std::array<float, 4> S{};
        std::int32_t st = 0;
        const std::array<float, 3> I = {l.a, l.b, 0}, J = {l.a, l.b * 0.8f, 0};
        // Each direction has its own levels, so a matrix built with two directions exchanged would
        // not reproduce the field.
        const std::array<float, 2> K = {l.a * 0.9f, l.b};
        TVEXPM(21, 3, 8, 2, 2, 2, I, J, K, 0, E, S, st);
        ASSERT_EQ(st, 0);
        // Has all eight trilinear terms with nonzero coefficients, so an error in the fit of a
        // single term shows at the corners.
        auto f = [](double x, double y, double z) { return 1 + x - 2 * y + 3 * z + 0.5 * x * y - y * z + 2 * x * z + 4 * x * y * z; };
        std::vector<double> pts, corners;
        for (int n = 0; n < 8; ++n) {
            // The bits of n select the level in each direction, with x varying fastest: n = 5
            // gives ix = 1, iy = 0, iz = 1.
            const int ix = n & 1, iy = (n >> 1) & 1, iz = (n >> 2) & 1;
            pts.push_back(f(I[ix], J[iy], K[iz]));
            corners.push_back(f(ix ? 1 : -1, iy ? 1 : -1, iz ? 1 : -1));
        }
        expect_field(extrapolate(E, pts), corners, l.rel * 2, l.name);
    }
}

TEST(ExtrapolationMatrices, PrismReproducesItsBasis) {
    std::array<float, 64> E{};
    std::array<float, 4> S{};
    std::int32_t st = 0;
    const std::array<float, 3> I = {0.4f, -0.5f, 0}, J = {-0.6f, 0.6f, 0};
    const std::array<float, 2> K = {-g, g};
    TVEXPM(32, 3, 6, 2, 2, 3, I, J, K, 4, E, S, st);
    ASSERT_EQ(st, 0);
    // Six terms for six stress points: a linear field in the triangle whose coefficients
    // themselves vary linearly with z.
    auto f = [](double p, double q, double z) { return 2 + p - q + 3 * z + 1.5 * p * z - 2 * q * z; };
    const double sp[3] = {J[0], J[0], J[1]}, sq[3] = {-I[0], -I[1], 0.0};
    const double cp[3] = {-1, -1, 1}, cq[3] = {1, -1, 0};
    std::vector<double> pts, corners;
    // The layer is the outer loop, so the three points of the lower layer come first and the
    // corners follow the same order.
    for (int layer = 0; layer < 2; ++layer) {
        for (int n = 0; n < 3; ++n) {
            pts.push_back(f(sp[n], sq[n], K[layer]));
            corners.push_back(f(cp[n], cq[n], layer ? 1 : -1));
        }
    }
    expect_field(extrapolate(E, pts), corners, 2e-4, "prism");
    // Face 4 takes the K pair for the surfaces.
    EXPECT_NEAR(S[0], 0.5f + 1.0f / (2 * g), 1e-5f);
}

TEST(ExtrapolationMatrices, SurfaceMatrixAndSnapping) {
    struct Case {
        float a;
        float diagonal, off;
    };
    // Levels at -a and a are extrapolated to the surfaces at -1 and 1, which gives 0.5 + 0.5 / a
    // on the diagonal and 0.5 - 0.5 / a beside it. For a = 0.25 that is 2.5 and -1.5; for a = 1
    // the levels are the surfaces already.
    const Case cases[] = {{0.5f, 1.5f, -0.5f}, {1.0f, 1.0f, 0.0f}, {0.25f, 2.5f, -1.5f}};
    for (const Case& c : cases) {
        std::array<float, 64> E{};
        std::array<float, 4> S{};
        std::int32_t st = 0;
        TVEXPM(28, 2, 8, 2, 3, 3, std::array<float, 3>{-g, g, 0}, std::array<float, 3>{-g, g, 0},
               std::array<float, 2>{-c.a, c.a}, 0, E, S, st);
        EXPECT_FLOAT_EQ(S[0], c.diagonal);
        EXPECT_FLOAT_EQ(S[3], c.diagonal);
        EXPECT_FLOAT_EQ(S[1], c.off);
        EXPECT_FLOAT_EQ(S[2], c.off);
    }
    std::array<float, 64> E{};
    std::array<float, 4> S{};
    std::int32_t st = 0;
    // With a layer count of 1 the equal K levels must not enter a division by their difference,
    // which would be zero.
    TVEXPM(28, 2, 8, 1, 3, 3, std::array<float, 3>{-g, g, 0}, std::array<float, 3>{-g, g, 0},
           std::array<float, 2>{0.2f, 0.2f}, 0, E, S, st);
    EXPECT_EQ(S, (std::array<float, 4>{1, 0, 0, 1}));  // one level: identity
    struct Snap {
        float in, out;
    };
    // Entries within about 1e-4 of 0, 0.5 or 1, with either sign, take that value exactly; the
    // last two, 2e-4 away, stay as they are.
    for (const Snap& s : {Snap{5e-5f, 0}, Snap{-0.99995f, -1}, Snap{0.50008f, 0.5f}, Snap{-0.4999f, -0.5f},
                          Snap{0.4998f, 0.4998f}, Snap{1.0002f, 1.0002f}}) {
        EXPECT_EQ(fatigue::snap_entry(s.in), s.out) << s.in;
    }
}

TEST(ExtrapolationMatrices, SingleInPlanePointGivesEveryCornerItsValue) {
    for (auto [type, dim, nodes, corners] : std::vector<std::array<std::int32_t, 4>>{{24, 2, 4, 4}, {25, 2, 3, 3}, {21, 3, 8, 8}}) {
        std::array<float, 64> E{};
        // A nonzero fill, so the zeros expected below have to be written by the call.
        E.fill(7.0f);
        std::array<float, 4> S{};
        std::int32_t st = 0;
        TVEXPM(type, dim, nodes, 2, 1, 1, std::array<float, 3>{0, 0, 0}, std::array<float, 3>{0, 0, 0},
               std::array<float, 2>{-g, g}, 0, E, S, st);
        EXPECT_EQ(st, 0) << type;
        for (int r = 0; r < corners; ++r) {
            // Ones in the first column and zeros in the others: each corner takes the value of the
            // first point and nothing from the rest.
            EXPECT_EQ(E[r], 1.0f) << type;
            for (int s = 1; s < corners; ++s) EXPECT_EQ(E[r + corners * s], 0.0f) << type;
        }
    }
}

TEST(ExtrapolationMatrices, SingularFitFailsQuadrilateralAndHexahedron) {
    std::array<float, 64> E{};
    std::int32_t st = 0;
    // Two equal levels make the constant and the linear term indistinguishable at the points, so
    // the fit has no inverse and must report it through the status.
    TVQuadExtrapolation(std::array<float, 2>{0.3f, 0.3f}, std::array<float, 2>{-g, g}, E, st);
    EXPECT_NE(st, 0);
    TVHexExtrapolation(std::array<float, 2>{-g, g}, std::array<float, 2>{0.1f, 0.1f}, std::array<float, 2>{-g, g}, E, st);
    EXPECT_NE(st, 0);
}

TEST(ExtrapolationMatrices, TetrahedronMatrixInvertsTheFourPointRule) {
    std::array<float, 64> E{};
    std::array<float, 4> S{};
    std::int32_t st = 0;
    TVEXPM(33, 3, 4, 1, 1, 1, std::array<float, 3>{}, std::array<float, 3>{}, std::array<float, 2>{}, 0, E, S, st);
    // (a - b) I + b J maps corner values to the stress points; E must undo it.
    const double a = 0.5854102, b = 0.1381966;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double sum = 0;
            // Entry (i, j) of E times the four-point rule, which has a on its diagonal and b
            // elsewhere; the result must be the unit matrix. As a + 3b = 1, the rule itself keeps
            // a constant field.
            for (int k = 0; k < 4; ++k) sum += E[i + 4 * k] * (k == j ? a : b);
            EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 2e-6);
        }
    }
}

TEST(CentreWeights, HexahedronAtGaussPoints) {
    // Five columns of eight weights, so column c starts at word 8 * c. Point m has its weight for
    // one centre value at W[m + 8 * c].
    std::array<float, 40> W{};
    std::int32_t st = 0;
    const std::array<float, 3> p = {-g, g, 0};
    TVCentreWeights(21, 3, 8, 2, 2, 2, p, p, p, 0, W, st);
    ASSERT_EQ(st, 0);
    // The first column is the mean over both layers, 1/8 for each of eight points. The second
    // takes the lower layer alone: 1/4 for the first four points and nothing for the others.
    for (int m = 0; m < 8; ++m) EXPECT_NEAR(W[m], 0.125f, 1e-6f);
    for (int m = 0; m < 4; ++m) EXPECT_NEAR(W[m + 8], 0.25f, 1e-6f);
    for (int m = 4; m < 8; ++m) EXPECT_NEAR(W[m + 8], 0.0f, 1e-6f);
    // Bottom surface: the two layers extrapolated to z = -1.
    const float m = 0.5f + 1.0f / (2 * g), o = 0.5f - 1.0f / (2 * g);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(W[k + 24], 0.25f * m, 1e-5f);
        EXPECT_NEAR(W[k + 4 + 24], 0.25f * o, 1e-5f);
    }
}

TEST(CentreWeights, QuadrilateralTriangleAndTetrahedronColumns) {
    std::array<float, 40> W{};
    std::int32_t st = 0;
    TVCentreWeights(28, 2, 8, 2, 3, 3, std::array<float, 3>{-g, g, 0}, std::array<float, 3>{-g, g, 0},
                    std::array<float, 3>{-0.5f, 0.5f, 0}, 0, W, st);
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(W[r], 0.125f);       // mid-plane: half of the layer mean
        EXPECT_EQ(W[r + 8], 0.25f);    // lower level
        EXPECT_EQ(W[r + 4 + 16], 0.25f);  // upper level
        // Layers at -0.5 and 0.5 carried on to -1 have the factors 1.5 and -0.5, each spread
        // evenly over the four points of its layer.
        EXPECT_FLOAT_EQ(W[r + 24], 1.5f * 0.25f);
        EXPECT_FLOAT_EQ(W[r + 4 + 24], -0.5f * 0.25f);
    }
    TVCentreWeights(26, 2, 6, 2, 2, 3, std::array<float, 3>{-0.5f, 1.0f, 0}, std::array<float, 3>{-0.5f, 0.5f, 0},
                    std::array<float, 3>{-0.5f, 0.5f, 0}, 0, W, st);
    // Points (-0.5, -0.5), (-0.5, 0.5), (1, 0): the centre (0, 0) has weights 1/3 each.
    float sum = 0;
    for (int r = 0; r < 3; ++r) sum += W[r + 8];
    EXPECT_NEAR(sum, 1.0f, 1e-6f);
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(W[r + 8], 1.0f / 3.0f, 1e-6f);
    // Coincident points: the mean, not the sum.
    TVCentreWeights(26, 2, 6, 2, 1, 1, std::array<float, 3>{0.2f, 0.2f, 0}, std::array<float, 3>{0.1f, 0.1f, 0},
                    std::array<float, 3>{-0.5f, 0.5f, 0}, 0, W, st);
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(W[r + 8], 1.0f / 3.0f, 1e-6f);
    TVCentreWeights(33, 3, 4, 1, 1, 1, std::array<float, 3>{}, std::array<float, 3>{}, std::array<float, 3>{}, 0, W, st);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(W[r], 0.25f);
    // W still holds the weights of the calls before, such as the 1/3 entries from word 8 on, so
    // these zeros show that the call clears the columns it does not use.
    for (int r = 4; r < 40; ++r) EXPECT_EQ(W[r], 0.0f);
}

}  // namespace
