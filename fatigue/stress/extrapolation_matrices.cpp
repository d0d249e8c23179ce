// fatigue/stress/extrapolation_matrices.cpp
//
// The polynomial fits of the extrapolation and centre-weight matrices, TVEXPM and
// TVCentreWeights that choose among them by element shape, and the readers TVEXTM
// and TVCNTM that take the level coordinates from the results interface file.
#include "fatigue/stress/extrapolation_matrices.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "femdb/record_reading.hpp"
#include "femdb/record_words.hpp"
#include "interface/element_data.hpp"
#include "numerics/matrix_routines.hpp"
#include "services/datadef/data_definitions.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"

namespace {

// The largest basis here, that of the hexahedron, has eight terms. The scratch arrays of fit are
// sized from this constant, so a basis with more terms needs it raised.
constexpr std::size_t kMaxBasis = 8;
using Row = std::array<float, kMaxBasis>;

// out(m x n, by columns) := targets(m rows of n) * A^-1, A the n x n fit whose row
// p is the basis at stress point p. Snapped when asked. status: the inversion's.
void fit(std::int32_t n, const Row* points, std::int32_t m, const Row* targets, bool snap, std::span<float> out,
         std::int32_t& status) {
    // With stress values s = A c at the points, the coefficients are c = A^-1 s and the values at
    // the targets are T c, so T A^-1 takes stresses straight to targets without forming
    // coefficients. A and its inverse are packed by columns with leading dimension n, not
    // kMaxBasis, which is why only the first n * n entries are handed on.
    std::array<float, kMaxBasis * kMaxBasis> a{}, ainv{};
    std::array<float, kMaxBasis * (kMaxBasis + 2)> work{};
    std::array<std::int32_t, kMaxBasis> indx{};
    for (std::int32_t p = 0; p < n; ++p) {
        for (std::int32_t b = 0; b < n; ++b) a[static_cast<std::size_t>(p + n * b)] = points[p][static_cast<std::size_t>(b)];
    }
    MXINVR(std::span<const float>(a.data(), static_cast<std::size_t>(n * n)), n,
           std::span<float>(ainv.data(), static_cast<std::size_t>(n * n)), work, indx, status);
    // On a failed inversion out keeps whatever it held, so a caller needing defined values must
    // fill them itself, as the triangle routines do.
    if (status != 0) return;
    for (std::int32_t r = 0; r < m; ++r) {
        for (std::int32_t s = 0; s < n; ++s) {
            float sum = 0.0f;
            for (std::int32_t b = 0; b < n; ++b) {
                sum += targets[r][static_cast<std::size_t>(b)] * ainv[static_cast<std::size_t>(b + n * s)];
            }
            // Row r belongs to target r and column s to stress point s, with leading dimension m.
            // A fit with one target therefore yields a plain list of n weights.
            out[static_cast<std::size_t>(r + m * s)] = snap ? fatigue::snap_entry(sum) : sum;
        }
    }
}

// Points and targets of one fit must use the same basis function. The order of the terms cancels
// in T A^-1, but the constant term has to stay, since it makes the weights of each target add up
// to 1. Unused trailing entries of the Row are zero.
Row quad_basis(float x, float y) { return Row{x * y, x, y, 1.0f}; }
Row triangle_basis(float p, float q) { return Row{p, q, 1.0f}; }
Row hex_basis(float x, float y, float z) { return Row{x * y * z, x * y, y * z, x * z, x, y, z, 1.0f}; }
Row prism_basis(float p, float q, float z) { return Row{p * z, q * z, p, q, z, 1.0f}; }

// (m, o) of the surface values from two levels: (0.5 + 1/d, 0.5 - 1/d), (1, 0) for d = 0.
std::pair<float, float> surface_pair(std::span<const float, 2> z) {
    // Only the spacing enters, which equals linear extrapolation to -1 and +1 when the two levels
    // lie symmetrically about 0. Levels -0.5 and 0.5 give d = 1 and the pair (1.5, -0.5); levels
    // -1 and 1 give (1, 0), as the points are then on the surfaces.
    const float d = z[1] - z[0];
    // Coinciding levels, as from a single level, would divide by zero; each surface then takes the
    // value of its own layer.
    if (std::abs(d) < 1.0e-16f) return {1.0f, 0.0f};
    return {0.5f + 1.0f / d, 0.5f - 1.0f / d};
}

// weights(row, column) with rows 1..8 and columns 0..4.
float& weight(std::span<float, 40> w, std::int32_t row, std::int32_t column) {
    // Storage is by columns with eight rows even when an element has fewer stress points, so row 1
    // of column 3 is entry 24.
    return w[static_cast<std::size_t>((row - 1) + 8 * column)];
}

// The five centre columns from one layer's weights e (count values), the first layer
// in rows 1..count, the second in rows count+1..2 count.
void layer_columns(std::span<const float> e, std::span<const float, 2> z, std::span<float, 40> w) {
    const auto [m, o] = surface_pair(z);
    const auto count = static_cast<std::int32_t>(e.size());
    // Column 0 is the mean of the two layers, columns 1 and 2 are the first and second layer
    // alone, and columns 3 and 4 are the surfaces next to them. Rows beyond 2 count are not
    // written, so for a triangle rows 7 and 8 keep what the caller put there.
    for (std::int32_t r = 1; r <= count; ++r) {
        const float v = e[static_cast<std::size_t>(r - 1)];
        weight(w, r, 0) = 0.5f * v;
        weight(w, r + count, 0) = 0.5f * v;
        weight(w, r, 1) = v;
        weight(w, r + count, 2) = v;
        weight(w, r, 3) = m * v;
        weight(w, r + count, 3) = o * v;
        weight(w, r, 4) = o * v;
        weight(w, r + count, 4) = m * v;
    }
}

}  // namespace

namespace fatigue {

// Removes the rounding noise of the single-precision inversion around 0, 0.5 and 1, keeping the
// sign: -0.49996 becomes -0.5 and 0.00003 becomes 0, while 0.25 passes unchanged.
float snap_entry(float e) {
    const float a = std::abs(e);
    if (a < 1.0e-4f) return 0.0f;
    if (std::abs(a - 1.0f) < 1.0e-4f) return std::copysign(1.0f, e);
    if (std::abs(a - 0.5f) < 1.0e-4f) return std::copysign(0.5f, e);
    return e;
}

}  // namespace fatigue

void TVQuadExtrapolation(std::span<const float, 2> x, std::span<const float, 2> y, std::span<float> matrix,
                         std::int32_t& status) {
    // Points and corners are both numbered with x running fastest, so row and column numbers
    // match. With x and y at -0.57735 and 0.57735, the first row is about 1.866, -0.5, -0.5,
    // 0.134: large for the nearest point, negative for its neighbours.
    const Row points[4] = {quad_basis(x[0], y[0]), quad_basis(x[1], y[0]), quad_basis(x[0], y[1]),
                           quad_basis(x[1], y[1])};
    const Row corners[4] = {quad_basis(-1, -1), quad_basis(1, -1), quad_basis(-1, 1), quad_basis(1, 1)};
    fit(4, points, 4, corners, true, matrix, status);
}

void TVTriangleExtrapolation(std::span<const float, 3> p, std::span<const float, 3> q, std::span<float> matrix) {
    // The first two points share p[0] and differ in q; the third stands alone at p[1]. The corners
    // follow the same pattern, so each corner has its nearest point in the same position.
    const Row points[3] = {triangle_basis(p[0], q[0]), triangle_basis(p[0], q[1]), triangle_basis(p[1], q[2])};
    const Row corners[3] = {triangle_basis(-1, 1), triangle_basis(-1, -1), triangle_basis(1, 0)};
    std::int32_t status = 0;
    fit(3, points, 3, corners, true, matrix, status);
    // There is no status argument, so a singular fit shows only as nine zero entries, which make
    // the extrapolated corner stresses zero.
    if (status != 0) std::fill(matrix.begin(), matrix.begin() + 9, 0.0f);
}

void TVHexExtrapolation(std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
                        std::span<float> matrix, std::int32_t& status) {
    Row points[8], corners[8];
    for (int n = 0; n < 8; ++n) {
        // The bits of n select the level in each direction, x fastest and z slowest: n = 5 is
        // x[1], y[0], z[1] and belongs to the corner (1, -1, 1).
        const int ix = n & 1, iy = (n >> 1) & 1, iz = (n >> 2) & 1;
        points[n] = hex_basis(x[static_cast<std::size_t>(ix)], y[static_cast<std::size_t>(iy)],
                              z[static_cast<std::size_t>(iz)]);
        corners[n] = hex_basis(ix ? 1.0f : -1.0f, iy ? 1.0f : -1.0f, iz ? 1.0f : -1.0f);
    }
    fit(8, points, 8, corners, true, matrix, status);
}

void TVPrismExtrapolation(std::span<const float, 3> p, std::span<const float, 3> q, std::span<const float, 2> z,
                          std::span<float> matrix, std::int32_t& status) {
    Row points[6], corners[6];
    const float cp[3] = {-1.0f, -1.0f, 1.0f}, cq[3] = {1.0f, -1.0f, 0.0f};
    const float sp[3] = {p[0], p[0], p[1]}, sq[3] = {q[0], q[1], q[2]};
    // The triangle's three points are repeated for each z level, so rows and columns 1 to 3 are
    // the z = -1 side and 4 to 6 the z = +1 side.
    for (int layer = 0; layer < 2; ++layer) {
        for (int n = 0; n < 3; ++n) {
            points[3 * layer + n] = prism_basis(sp[n], sq[n], z[static_cast<std::size_t>(layer)]);
            corners[3 * layer + n] = prism_basis(cp[n], cq[n], layer == 0 ? -1.0f : 1.0f);
        }
    }
    fit(6, points, 6, corners, true, matrix, status);
}

void TVQuadCentreWeights(std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
                         std::span<float, 40> weights, std::int32_t& status) {
    const Row points[4] = {quad_basis(x[0], y[0]), quad_basis(x[1], y[0]), quad_basis(x[0], y[1]),
                           quad_basis(x[1], y[1])};
    // A single target at the origin gives one weight per point of a layer, 0.25 each when the
    // points lie symmetrically. The thickness direction is left to layer_columns, which combines
    // the two layers.
    const Row centre[1] = {quad_basis(0, 0)};
    std::array<float, 4> e{};
    fit(4, points, 1, centre, true, e, status);
    if (status != 0) return;
    layer_columns(e, z, weights);
}

void TVTriangleCentreWeights(std::span<const float, 3> x, std::span<const float, 3> y, std::span<const float, 2> z,
                             std::span<float, 40> weights) {
    // The third point is placed on the axis y = 0, so only the first two values of x and y are
    // read.
    const Row points[3] = {triangle_basis(x[0], y[0]), triangle_basis(x[0], y[1]), triangle_basis(x[1], 0.0f)};
    const Row centre[1] = {triangle_basis(0, 0)};
    std::array<float, 3> e{};
    std::int32_t status = 0;
    fit(3, points, 1, centre, true, e, status);
    // A singular fit (coincident stress points) gives the mean of the three points.
    if (status != 0) e = {1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f};
    layer_columns(e, z, weights);
}

void TVHexCentreWeights(std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
                        std::span<float, 40> weights, std::int32_t& status) {
    Row points[8];
    for (int n = 0; n < 8; ++n) {
        points[n] = hex_basis(x[static_cast<std::size_t>(n & 1)], y[static_cast<std::size_t>((n >> 1) & 1)],
                              z[static_cast<std::size_t>((n >> 2) & 1)]);
    }
    // The targets stand in the column order of layer_columns: centre, first level, second level,
    // surface -1, surface +1. Here the surfaces come from the trilinear fit itself, so the levels
    // need not be symmetric about 0.
    const Row targets[5] = {hex_basis(0, 0, 0), hex_basis(0, 0, z[0]), hex_basis(0, 0, z[1]), hex_basis(0, 0, -1),
                            hex_basis(0, 0, 1)};
    // fit writes 5 x 8 by columns: entry (target n, point m); CentreWeights is 8 x 5.
    std::array<float, 40> t{};
    fit(8, points, 5, targets, false, t, status);
    if (status != 0) return;
    for (std::int32_t n = 0; n < 5; ++n) {
        for (std::int32_t m = 1; m <= 8; ++m) weight(weights, m, n) = t[static_cast<std::size_t>(n + 5 * (m - 1))];
    }
}

void TVEXPM(std::int32_t type, std::int32_t dimension, std::int32_t nodes, std::int32_t NOK, std::int32_t NOJ,
            std::int32_t NOI, std::span<const float, 3> I, std::span<const float, 3> J, std::span<const float, 2> K,
            std::int32_t face, std::span<float, 64> matrix, std::span<float, 4> surface, std::int32_t& status) {
    // For a dimension and node count that no branch below takes, status stays 0 and matrix is left
    // as it came in, though surface is still written.
    status = 0;
    std::array<float, 2> r = {K[0], K[1]};
    const std::array<float, 2> ip = {I[0], I[1]}, jp = {J[0], J[1]}, ones = {1.0f, 1.0f};
    if (type == 20) {
        r = (face == 1 || face == 2) ? ip : (face == 3 || face == 4) ? jp : r;
    } else if (type == 21) {
        r = (face == 3 || face == 5) ? ip : (face == 2 || face == 4) ? jp : r;
    } else if (type == 30 || type == 32) {
        // Equal values make d zero below, so surface becomes the identity and the two layers pass
        // through without extrapolation.
        if (!(face == 4 || face == 5)) r = ones;
    } else if (type == 31 || type == 33) {
        r = ones;
    }
    const float d = r[1] - r[0];
    if (std::abs(d) < 1.0e-16f) {
        surface[0] = 1.0f;
        surface[1] = 0.0f;
        surface[2] = 0.0f;
        surface[3] = 1.0f;
    } else {
        // The same rule as surface_pair, stored as a symmetric 2 x 2 matrix, so reading it by rows
        // or by columns gives the same result. Levels -0.5 and 0.5 give 1.5, -0.5, -0.5, 1.5.
        const float f = 1.0f / d;
        surface[0] = surface[3] = 0.5f + f;
        surface[1] = surface[2] = 0.5f - f;
    }
    const bool single_point = NOI == 1 && NOJ == 1;
    auto single_point_matrix = [&](std::int32_t c) {
        // Ones in the first column alone give each of the c corners the value of stress point 1. A
        // fit is impossible here, because equal coordinates make its rows identical. All 64
        // entries are cleared first, whereas the fits write only their leading n * n.
        std::fill(matrix.begin(), matrix.end(), 0.0f);
        for (std::int32_t row = 0; row < c; ++row) matrix[static_cast<std::size_t>(row)] = 1.0f;
    };
    // The triangle's p runs along J and its q against I. The third q is 0, which puts the lone
    // third point on the axis.
    const std::array<float, 3> p = {J[0], J[1], 0.0f}, q = {-I[0], -I[1], 0.0f};
    if (dimension == 2 && (nodes == 4 || nodes == 8 || nodes == 9)) {
        if (single_point) return single_point_matrix(4);
        TVQuadExtrapolation(ip, jp, matrix, status);
    } else if (dimension == 2) {
        if (single_point) return single_point_matrix(3);
        TVTriangleExtrapolation(p, q, matrix);
    } else if (dimension == 3 && (nodes == 4 || nodes == 10)) {
        // The tetrahedron's matrix is built from fixed arguments, so the level coordinates have no
        // influence on it.
        std::array<float, 16> e{};
        BXFSPC(1, 2, 3, 4, e);
        std::copy(e.begin(), e.end(), matrix.begin());
    } else if (dimension == 3 && (nodes == 6 || nodes == 15)) {
        std::array<float, 3> pp = p, qq = q;
        std::array<float, 2> z = {K[0], K[1]};
        if (single_point) {
            pp = {-0.5f, 0.5f, 0.0f};
            qq = {0.5f, -0.5f, 0.0f};
        }
        // With one K level both coordinates read from the record are the same word, which would
        // make the two layers coincide; -0.5 and 0.5 keep them apart.
        if (NOK == 1) z = {-0.5f, 0.5f};
        TVPrismExtrapolation(pp, qq, z, matrix, status);
    } else if (dimension == 3 && (nodes == 8 || nodes == 20)) {
        if (single_point) return single_point_matrix(8);
        TVHexExtrapolation(ip, jp, std::array<float, 2>{K[0], K[1]}, matrix, status);
    }
}

void TVCentreWeights(std::int32_t type, std::int32_t dimension, std::int32_t nodes, std::int32_t, std::int32_t,
                     std::int32_t, std::span<const float, 3> I, std::span<const float, 3> J,
                     std::span<const float, 3> K, std::int32_t face, std::span<float, 40> weights,
                     std::int32_t& status) {
    status = 0;
    // Clearing first matters because the branches below fill only some entries. A shape that no
    // branch takes returns zero weights with status 0.
    std::fill(weights.begin(), weights.end(), 0.0f);
    std::array<float, 3> x = {I[0], I[1], I[2]}, y = {J[0], J[1], J[2]}, z = {K[0], K[1], K[2]};
    // Turns the axes cyclically so that z is the thickness direction of the face, with the same
    // choice of faces as in TVEXPM. The rows of weights follow the turned axes: for type 20 and
    // face 1, J runs fastest, then K, then I.
    if ((type == 20 && (face == 1 || face == 2)) || (type == 21 && (face == 3 || face == 5))) {
        x = {J[0], J[1], J[2]};
        y = {K[0], K[1], K[2]};
        z = {I[0], I[1], I[2]};
    } else if ((type == 20 && (face == 3 || face == 4)) || (type == 21 && (face == 2 || face == 4))) {
        x = {K[0], K[1], K[2]};
        y = {I[0], I[1], I[2]};
        z = {J[0], J[1], J[2]};
    }
    const std::array<float, 2> x2 = {x[0], x[1]}, y2 = {y[0], y[1]}, z2 = {z[0], z[1]};
    if (dimension == 2 && (nodes == 4 || nodes == 8 || nodes == 9)) {
        TVQuadCentreWeights(x2, y2, z2, weights, status);
    } else if (dimension == 2) {
        TVTriangleCentreWeights(x, y, z2, weights);
    } else if (dimension == 3 && (nodes == 4 || nodes == 10)) {
        // Only the centre column is filled, as the mean of the four points; the layer and surface
        // columns stay zero.
        for (std::int32_t m = 1; m <= 4; ++m) weight(weights, m, 0) = 0.25f;
    } else if (dimension == 3 && (nodes == 8 || nodes == 20)) {
        TVHexCentreWeights(x2, y2, z2, weights, status);
    }
}

namespace fatigue {

namespace {

constexpr std::int32_t kRecordWords = 1100;

// Each group of $ signs is filled by the MSITXT or MSIINT call that follows, so texts and values
// must stay in step. reference is null when the failure comes before a coordinate system reference
// can be relied on.
void reading_failure(std::string_view routine, std::string_view record, std::int32_t element,
                     std::int32_t alternative, const std::int32_t* reference, std::int32_t status) {
    MSGPUT("ERROR READING $$$$$$$$ FAILED IN S/R " + std::string(routine) + ".");
    MSITXT(record);
    MSGPUT("INTERNAL ELEMENT NUMBER              = $$$$$$ ");
    MSIINT(element);
    MSGPUT("STRESS POINT ALTERNATIVE             = $$$$$$ ");
    MSIINT(alternative);
    if (reference != nullptr) {
        MSGPUT("INTERNAL COORD. SYSTEM REFERENCE     = $$$$$$ ");
        MSIINT(*reference);
    }
    MSGPUT("LEAVING S/R " + std::string(routine) + " WITH ERROR STATUS = $$$$$$ ");
    MSIINT(status);
    MSGUSE(2);
}

}  // namespace

void read_level_coordinates(std::int32_t element, std::int32_t alternative, std::int32_t nok, std::int32_t noj,
                            std::int32_t noi, std::string_view routine, LevelCoordinates& levels,
                            std::int32_t& status) {
    // One static buffer serves both records and every call, so calls must not overlap, and
    // anything needed from the first record has to be taken out before the second read.
    static std::array<femdb::Word32, kRecordWords> buf{};
    // Word numbers count from 1, as in the record layouts. Integers are stored as reals too, hence
    // the rounding in iword.
    auto word = [&](std::int32_t w) { return femdb::real_of(buf[static_cast<std::size_t>(w - 1)]); };
    auto iword = [&](std::int32_t w) { return femdb::round_half_away32(word(w)); };
    std::int32_t nw = 0;
    const std::array<std::int32_t, 2> key = {alternative, element};
    GRES73("RDPOINTS", nw, key, 2, buf, kRecordWords, status);
    // A record that reads without error but is too short is also refused; status -1 keeps the
    // caller from taking it as success.
    if (status != 0 || nw < 9) {
        if (status == 0) status = -1;
        reading_failure(routine, "RDPOINTS", element, alternative, nullptr, status);
        return;
    }
    levels.reference = iword(4);
    levels.type = iword(5);
    const std::int32_t nsp = iword(6), nsptra = iword(8);
    // Word 8 may be 0, 1 or equal to the number in word 6; with 4 in word 6, a value of 2 is
    // refused. Two messages are then issued, the detailed one here and the general one of
    // reading_failure.
    if (nsptra != nsp && nsptra != 0 && nsptra != 1) {
        status = -1;
        const std::string crax = routine == "TVCNTM" ? "TVCNTM" : "CRAXPM";
        MSGPUT("ERROR DETECTED IN S/R " + crax + ":,  IELNO = $$$$$$");
        MSIINT(element);
        MSGPUT("ISPALT = $$$$$$, NOK = $$$$$$,  NOJ    = $$$$$$");
        MSIINT(alternative);
        MSIINT(nok);
        MSIINT(noj);
        MSGPUT("NOI    = $$$$$$, NSP = $$$$$$,  NSPTRA = $$$$$$");
        MSIINT(noi);
        MSIINT(nsp);
        MSIINT(nsptra);
        MSGPUT("LEAVING S/R " + crax + " WITH ERROR   STATUS = $$$$$$");
        MSIINT(status);
        MSGUSE(2);
        reading_failure(routine, "RDPOINTS", element, alternative, nullptr, status);
        return;
    }
    // The second record is found by the reference just read from the first, which fixes the order
    // of the two reads.
    const std::array<std::int32_t, 1> ref = {levels.reference};
    GRES73("RDIELCOR", nw, ref, 1, buf, kRecordWords, status);
    const std::int32_t last = nok + noj + noi + 3;
    if (status != 0 || nok < 1 || noj < 1 || noi < 1 || nw < last) {
        if (status == 0) status = -1;
        reading_failure(routine, "RDIELCOR", element, alternative, &levels.reference, status);
        return;
    }
    // Only the first and last level of each direction are kept: three K levels give words 4 and 6.
    // A count of 1 gives the same value twice, which the matrix routines treat as a special case.
    levels.k = {word(4), word(nok + 3)};
    levels.j = {word(nok + 4), word(nok + noj + 3)};
    levels.i = {word(nok + noj + 4), word(nok + noj + noi + 3)};
}

}  // namespace fatigue

namespace {

// The common walk of TVEXTM and TVCNTM: the level coordinates and the type's node
// count and dimension. false (status set) when nothing is to be built.
bool prepare(std::int32_t element, std::int32_t alternative, std::int32_t nok, std::int32_t noj, std::int32_t noi,
             std::string_view routine, fatigue::LevelCoordinates& levels, std::int32_t& nodes,
             std::int32_t& dimension, std::int32_t& status) {
    std::int32_t nrec = 0, nref = 0;
    std::array<std::int32_t, 6> iref{};
    // A file without stress-point records ends here with status 1 and no message, whatever status
    // the count itself gave; failures while reading the records do report a message.
    GNRC73("RDPOINTS", nrec, iref, nref, status);
    if (status != 0 || nrec < 1) {
        status = 1;
        return false;
    }
    fatigue::read_level_coordinates(element, alternative, nok, noj, noi, routine, levels, status);
    if (status != 0) return false;
    // The element type is known only once read_level_coordinates has succeeded, so these two
    // look-ups must come after it.
    DDNODE(levels.type, nodes, status);
    if (status != 0) return false;
    DDATT3(levels.type, dimension, status);
    return status == 0;
}

}  // namespace

void TVEXTM(std::int32_t element, std::int32_t alternative, std::int32_t face, std::int32_t NOK, std::int32_t NOJ,
            std::int32_t NOI, std::span<float, 64> matrix, std::span<float, 4> surface, std::int32_t& status) {
    fatigue::LevelCoordinates levels;
    std::int32_t nodes = 0, dimension = 0;
    // On failure matrix and surface are left untouched, so the caller has to test status before
    // using them.
    if (!prepare(element, alternative, NOK, NOJ, NOI, "TVEXTM", levels, nodes, dimension, status)) return;
    const std::array<float, 3> I = {levels.i[0], levels.i[1], 0.0f}, J = {levels.j[0], levels.j[1], 0.0f};
    TVEXPM(levels.type, dimension, nodes, NOK, NOJ, NOI, I, J, levels.k, face, matrix, surface, status);
}

void TVCNTM(std::int32_t element, std::int32_t alternative, std::string_view, std::int32_t face, std::int32_t NOK,
            std::int32_t NOJ, std::int32_t NOI, std::span<float, 40> weights, std::int32_t& status) {
    fatigue::LevelCoordinates levels;
    std::int32_t nodes = 0, dimension = 0;
    // The point counts matter only for locating the levels in the record; TVCentreWeights takes
    // them but does not use them. If this step fails, weights is not even cleared.
    if (!prepare(element, alternative, NOK, NOJ, NOI, "TVCNTM", levels, nodes, dimension, status)) return;
    const std::array<float, 3> I = {levels.i[0], levels.i[1], 0.0f}, J = {levels.j[0], levels.j[1], 0.0f},
                               K = {levels.k[0], levels.k[1], 0.0f};
    TVCentreWeights(levels.type, dimension, nodes, NOK, NOJ, NOI, I, J, K, face, weights, status);
}
