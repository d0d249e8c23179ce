// graphics/kernel/transformations.cpp
//
// Window, viewport, transformation routines, the transformation stack, the point
// conversions and the 4 x 4 matrix helpers.
#include "graphics/kernel/transformations.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "graphics/kernel/error_reports.hpp"
#include "graphics/kernel/order_vocabulary.hpp"
#include "graphics/kernel/orders.hpp"

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kMinimumAxis = 1.0e-6f;
constexpr float kSingularPivot = 1.0e-6f;

ZelgPackageState& state() { return graphics::zelg_state(); }

// Index of element (i, j), 1-based, of a column-ordered matrix.
constexpr std::size_t el(int i, int j) { return static_cast<std::size_t>(4 * (j - 1) + (i - 1)); }

// Called ahead of a check so that the error record already names the argument when the check
// reports something.
void set_argument(std::int32_t position) { state().errorRecord.argumentNumber = position; }

// Starts a new work matrix at the identity.
ZelgMatrix& fresh_work_matrix() {
    ZelgMatrix& w = state().workMatrix;
    G1IDNT(w);
    return w;
}

// Sets the window axes 1..n from the values; false (with error 15) at the first axis
// of nearly zero size.
bool set_window_axes(std::span<const float> values, int n) {
    ZelgPackageState& s = state();
    set_argument(1);
    s.windowKind = n;
    for (int k = 1; k <= n; ++k) {
        const float lo = values[static_cast<std::size_t>(2 * k - 2)];
        const float hi = values[static_cast<std::size_t>(2 * k - 1)];
        // The difference is signed, so reversed limits are refused as well as equal ones: 5 to 1
        // gives -4. The second error value is the position of the axis's lower limit, 3 for axis
        // 2.
        if (hi - lo < kMinimumAxis) {
            G1ERRS(152, 2 * k - 1);
            return false;
        }
        const float size = hi - lo;
        s.window[static_cast<std::size_t>(2 * k - 2)] = lo;
        s.window[static_cast<std::size_t>(2 * k - 1)] = hi;
        s.windowSizeCentre[static_cast<std::size_t>(2 * k - 2)] = size;
        // Size and centre are stored in pairs, so limits 0 and 100 give 100 and 50.
        s.windowSizeCentre[static_cast<std::size_t>(2 * k - 1)] = lo + size / 2.0f;
    }
    return true;
}

// What follows every window setting: the point tolerance, the text size that follows
// the window, and the window order inside an open segment.
void after_window() {
    ZelgPackageState& s = state();
    s.pointTolerance = 1.0e-6f * s.windowSizeCentre[0];
    // While textAttr[9] is 0 the character cell follows the window: 1/80 of its width and 1/40 of
    // its height. A window of 100 by 100 gives cells of 1.25 by 2.5.
    if (s.textAttr[9] == 0.0f) {
        s.textAttr[2] = std::fabs(s.window[1] - s.window[0]) * 0.0125f;
        s.textAttr[3] = std::fabs(s.window[3] - s.window[2]) * 0.025f;
    }
    if (s.openSegment > 0)
        G1ORDD(kOrderGeometry, kSubtypeWindow, std::span<const float>(s.windowSizeCentre), 6);
}

// The viewing matrix of AXON and PERS (rows 1 to 3; PERS also row 4).
void view_matrix(float x, float y, float z, bool perspective) {
    ZelgPackageState& s = state();
    const float r = std::sqrt(x * x + y * y + z * z);
    if (r <= s.pointTolerance) G1ERRS(113, 0);
    const float d = std::sqrt(x * x + z * z);
    ZelgMatrix& w = fresh_work_matrix();
    // Row 3 is the unit vector from the origin towards (x, y, z). Row 1 is horizontal and at right
    // angles to it, and row 2 is the cross product of row 3 and row 1, so the three form a
    // rotation.
    w[el(3, 1)] = x / r;
    w[el(3, 2)] = y / r;
    w[el(3, 3)] = z / r;
    w[el(3, 4)] = 0.0f;
    // With the eye almost on the y axis d is close to 0 and row 1 could not be divided by it. The
    // x axis then serves as row 1.
    if (d / r >= 1.0e-5f) {
        w[el(1, 1)] = z / d;
        w[el(1, 2)] = 0.0f;
        w[el(1, 3)] = -x / d;
        w[el(2, 1)] = -x * y / (r * d);
        w[el(2, 2)] = d / r;
        w[el(2, 3)] = -y * z / (r * d);
    } else {
        w[el(1, 1)] = 1.0f;
        w[el(1, 2)] = 0.0f;
        w[el(1, 3)] = 0.0f;
        w[el(2, 1)] = 0.0f;
        w[el(2, 2)] = z / r;
        w[el(2, 3)] = -y / r;
    }
    if (perspective) {
        const float r2 = r * r;
        // Row 4 makes the divisor 1 at the origin and 0 at the eye. For the eye (0, 0, 5) a point
        // at z = 2.5 gets 1 - 0.2 * 2.5 = 0.5 and appears twice as large.
        w[el(4, 1)] = -x / r2;
        w[el(4, 2)] = -y / r2;
        w[el(4, 3)] = -z / r2;
        w[el(4, 4)] = 1.0f;
    }
    G1CMPS();
}

// The homogeneous point through the matrix, divided by its fourth component.
void project(const ZelgMatrix& m, float x, float y, float z, float& rx, float& ry, float& rz) {
    const std::array<float, 4> p = {x, y, z, 1.0f};
    std::array<float, 4> q{};
    G1MVEC(p, m, q);
    // The division brings a perspective result back to ordinary coordinates; without a perspective
    // row the fourth component stays 1.
    rx = q[0] / q[3];
    ry = q[1] / q[3];
    rz = q[2] / q[3];
}

// Converts a point axis by axis between window and viewport coordinates; the formula
// takes the value, the window minimum and size and the viewport size and centre.
template <class Formula>
void convert_axes(float x, float y, float z, float& rx, float& ry, float& rz, Formula formula) {
    const ZelgPackageState& s = state();
    const float in[3] = {x, y, z};
    float out[3];
    for (std::size_t a = 0; a < 3; ++a)
        out[a] = formula(in[a], s.window[2 * a], s.windowSizeCentre[2 * a], s.viewportSizeCentre[2 * a],
                         s.viewportSizeCentre[2 * a + 1]);
    rx = out[0];
    ry = out[1];
    rz = out[2];
}

}  // namespace

void WINDW(std::span<const float, 4> window) {
    if (!G1ENTR(20, -1)) return;
    if (set_window_axes(window, 2)) after_window();
}

void WINDW3(std::span<const float, 6> window) {
    if (!G1ENTR(21, -1)) return;
    if (set_window_axes(window, 3)) after_window();
}

void CLICTL(std::int32_t onoff) {
    if (!G1ENTR(22, -1)) return;
    set_argument(1);
    state().clipEnabled = zelg_logical(G1CHKI(onoff, 0, 1) == 1);
}

// Chooses the side on which G1CMPS multiplies later matrices; the current transformation itself
// does not change.
void MODTRN(std::int32_t mode) {
    if (!G1ENTR(23, -1)) return;
    set_argument(1);
    state().transformMode = G1CHKI(mode, 0, 1);
}

void TRAN(const ZelgMatrix& matrix) {
    if (!G1ENTR(24, -1)) return;
    state().transform = matrix;
    state().transformActive = kZelgTrue;
}

void COMP(const ZelgMatrix& matrix) {
    if (!G1ENTR(25, -1)) return;
    state().workMatrix = matrix;
    G1CMPS();
}

void IDEN() {
    if (!G1ENTR(26, -1)) return;
    // The matrix is reset as well as the flag, because INVPNT inverts transform without looking at
    // transformActive.
    G1IDNT(state().transform);
    state().transformActive = kZelgFalse;
}

void XLAT3(float dx, float dy, float dz) {
    if (!G1ENTR(28, -1)) return;
    ZelgMatrix& w = fresh_work_matrix();
    w[el(1, 4)] = dx;
    w[el(2, 4)] = dy;
    w[el(3, 4)] = dz;
    G1CMPS();
}

void SCAL(float factor, std::int32_t axis) {
    if (!G1ENTR(30, -1)) return;
    set_argument(2);
    axis = G1CHKI(axis, 0, 3);
    ZelgMatrix& w = fresh_work_matrix();
    for (int k = 1; k <= 3; ++k)
        if (axis == 0 || axis == k) w[el(k, k)] = factor;
    G1CMPS();
}

void ROTAD(float angle, std::int32_t axis) {
    if (!G1ENTR(33, -1)) return;
    const float t = angle * kDegreesToRadians;
    set_argument(2);
    axis = G1CHKI(axis, 1, 3);
    const float s = std::sin(t);
    const float c = std::cos(t);
    ZelgMatrix& w = fresh_work_matrix();
    // The two axes of the rotation plane, in the order that makes a positive angle
    // turn counter-clockwise seen from the positive axis.
    const int a = axis == 1 ? 2 : (axis == 2 ? 3 : 1);
    const int b = axis == 1 ? 3 : (axis == 2 ? 1 : 2);
    // For axis 3 the plane is (1, 2), and 90 degrees takes the point (1, 0) to (0, 1). For axis 2
    // the pair is (3, 1), which keeps the same sense of turning.
    w[el(a, a)] = c;
    w[el(a, b)] = -s;
    w[el(b, a)] = s;
    w[el(b, b)] = c;
    G1CMPS();
}

void SAVTRN(ZelgMatrix& matrix) {
    if (!G1ENTR(34, -1)) return;
    matrix = state().transform;
}

void BGNTRN() {
    if (!G1ENTR(35, -1)) return;
    ZelgPackageState& s = state();
    if (s.transformDepth >= kZelgTransformStackSize) {
        G1ERRS(162, s.transformDepth);
        return;
    }
    if (s.transformDepth == 0) s.transformModeStack = 0;
    // The depth is raised before it is used as an index, so entries run from 1 to
    // kZelgTransformStackSize and the array must hold that last index.
    ++s.transformDepth;
    ZelgTransformEntry& e = s.transformStack[static_cast<std::size_t>(s.transformDepth)];
    e.matrix = s.transform;
    e.active = s.transformActive;
    // The modes are kept as bits of one integer, the newest lowest. Saving 1, 0, 1 gives 1, 2, 5,
    // and ENDTRN gets them back in reverse with % 2 and / 2.
    s.transformModeStack = s.transformMode + 2 * s.transformModeStack;
}

void ENDTRN() {
    if (!G1ENTR(36, -1)) return;
    ZelgPackageState& s = state();
    if (s.transformDepth <= 0) {
        G1ERRS(162, s.transformDepth);
        return;
    }
    const ZelgTransformEntry& e = s.transformStack[static_cast<std::size_t>(s.transformDepth)];
    s.transform = e.matrix;
    s.transformMode = s.transformModeStack % 2;
    s.transformModeStack /= 2;
    s.transformActive = e.active;
    --s.transformDepth;
}

void PERS(float x, float y, float z) {
    if (!G1ENTR(37, -1)) return;
    view_matrix(x, y, z, true);
}

void AXON(float x, float y, float z) {
    if (!G1ENTR(38, -1)) return;
    view_matrix(x, y, z, false);
}

void VPORT(std::span<const float, 4> viewport) {
    if (!G1ENTR(40, 3)) return;
    ZelgPackageState& s = state();
    set_argument(1);
    for (int k = 1; k <= 2; ++k) {
        const float lo = viewport[static_cast<std::size_t>(2 * k - 2)];
        const float hi = viewport[static_cast<std::size_t>(2 * k - 1)];
        if (hi - lo < kMinimumAxis) {
            G1ERRS(152, 2 * k - 1);
            return;
        }
        const float size = hi - lo;
        s.viewportSizeCentre[static_cast<std::size_t>(2 * k - 2)] = size;
        s.viewportSizeCentre[static_cast<std::size_t>(2 * k - 1)] = lo + size / 2.0f;
    }
    // Set once both axes have been accepted; a refused axis returns before this.
    s.viewportKind = 2;
}

void NDCWND(float x, float y, float z, float& vx, float& vy, float& vz) {
    if (!G1ENTR(248, -1)) return;
    convert_axes(x, y, z, vx, vy, vz, [](float value, float wmin, float ws, float vs, float vc) {
        // Window 0 to 100 and viewport 0 to 1: 25 becomes (0.25 - 0.5) * 1 + 0.5 = 0.25. The
        // formula in WNDNDC takes 0.25 back to 25.
        return ((value - wmin) / ws - 0.5f) * vs + vc;
    });
}

void WNDNDC(float x, float y, float z, float& wx, float& wy, float& wz) {
    if (!G1ENTR(247, -1)) return;
    convert_axes(x, y, z, wx, wy, wz, [](float value, float wmin, float ws, float vs, float vc) {
        return ((value - vc) + vs / 2.0f) * ws / vs + wmin;
    });
}

void INVPNT(std::int32_t onoff, float x, float y, float z, float& rx, float& ry, float& rz) {
    if (!G1ENTR(249, -1)) return;
    ZelgPackageState& s = state();
    set_argument(1);
    // With 1 the inverse is computed anew and stays in the package state; with 0 the stored one is
    // used. After a change of the transformation the first call must pass 1.
    if (G1CHKI(onoff, 0, 1) == 1) {
        s.inverseTransform = s.transform;
        std::int32_t status = 0;
        G1MINV(s.inverseTransform, status);
        if (status != 0) G1ERRS(503, status);
    }
    project(s.inverseTransform, x, y, z, rx, ry, rz);
}

void TRFPNT(float x, float y, float z, float& rx, float& ry, float& rz) {
    if (!G1ENTR(250, -1)) return;
    const ZelgPackageState& s = state();
    if (!zelg_is_true(s.transformActive)) {
        rx = x;
        ry = y;
        rz = z;
        return;
    }
    project(s.transform, x, y, z, rx, ry, rz);
}

void WNDINQ(std::span<float, 6> window) {
    if (!G1ENTR(306, -1)) return;
    const ZelgPackageState& s = state();
    std::copy(s.window.begin(), s.window.end(), window.begin());
}

void G1MVEC(std::span<const float, 4> vector, const ZelgMatrix& matrix, std::span<float, 4> result) {
    // The sums go to a local array first, so result may be the same storage as vector.
    std::array<float, 4> r{};
    for (int i = 1; i <= 4; ++i) {
        float sum = 0.0f;
        for (int j = 1; j <= 4; ++j) sum += matrix[el(i, j)] * vector[static_cast<std::size_t>(j - 1)];
        r[static_cast<std::size_t>(i - 1)] = sum;
    }
    std::copy(r.begin(), r.end(), result.begin());
}

void G1MMUL(const ZelgMatrix& a, const ZelgMatrix& b, ZelgMatrix& r) {
    for (int i = 1; i <= 4; ++i) {
        for (int j = 1; j <= 4; ++j) {
            float sum = 0.0f;
            for (int k = 1; k <= 4; ++k) sum += a[el(i, k)] * b[el(k, j)];
            // Written straight into r while a and b are still being read, so r must be a different
            // matrix from both. The callers pass a separate product for this reason.
            r[el(i, j)] = sum;
        }
    }
}

void G1CMPS() {
    ZelgPackageState& s = state();
    // With no transformation active the work matrix is taken over as it is, which saves
    // multiplying by the identity.
    if (!zelg_is_true(s.transformActive)) {
        s.transform = s.workMatrix;
        s.transformActive = kZelgTrue;
        return;
    }
    ZelgMatrix product{};
    // Mode 1 applies the new matrix after the existing ones, the other mode before them. With a
    // shift by 10 in force and a new scaling by 2, x = 1 becomes (1 + 10) * 2 = 22 in mode 1 and 1
    // * 2 + 10 = 12 otherwise.
    if (s.transformMode == 1) {
        G1MMUL(s.workMatrix, s.transform, product);
    } else {
        G1MMUL(s.transform, s.workMatrix, product);
    }
    s.transform = product;
}

void G1MINV(ZelgMatrix& matrix, std::int32_t& status) {
    constexpr int n = 4;
    // All work is done on a copy, so a singular matrix is handed back unchanged with status -1.
    ZelgMatrix a = matrix;
    auto m = [&a](int i, int j) -> float& { return a[el(i, j)]; };

    // Scale each column by its largest magnitude, then each row whose largest
    // magnitude lies below 1 by that magnitude.
    std::array<float, n + 1> column_scale{}, row_scale{};
    for (int j = 1; j <= n; ++j) {
        float big = 0.0f;
        for (int i = 1; i <= n; ++i) big = std::fmax(big, std::fabs(m(i, j)));
        // Scaling lets the pivot test judge the shape of the matrix and not its units: a uniform
        // scaling by 1e-7 becomes 1 on the diagonal and passes the limit of 1e-6. An all-zero
        // column keeps the factor 1, which avoids a division by zero.
        column_scale[static_cast<std::size_t>(j)] = big > 0.0f ? big : 1.0f;
        if (big > 0.0f)
            for (int i = 1; i <= n; ++i) m(i, j) /= big;
    }
    for (int i = 1; i <= n; ++i) {
        float big = 0.0f;
        for (int j = 1; j <= n; ++j) big = std::fmax(big, std::fabs(m(i, j)));
        const bool scale = big > 0.0f && big < 1.0f;
        row_scale[static_cast<std::size_t>(i)] = scale ? big : 1.0f;
        if (scale)
            for (int j = 1; j <= n; ++j) m(i, j) /= big;
    }

    // Gauss-Jordan elimination with full pivoting.
    std::array<int, n + 1> pivoted{}, pivot_row{}, pivot_column{};
    for (int step = 1; step <= n; ++step) {
        // Starting below 0 lets even a zero element be chosen, so row and column are set before
        // the test below refuses it.
        float big = -1.0f;
        int row = 0, column = 0;
        for (int i = 1; i <= n; ++i) {
            if (pivoted[static_cast<std::size_t>(i)]) continue;
            for (int j = 1; j <= n; ++j) {
                if (pivoted[static_cast<std::size_t>(j)]) continue;
                if (std::fabs(m(i, j)) > big) {
                    big = std::fabs(m(i, j));
                    row = i;
                    column = j;
                }
            }
        }
        if (big <= kSingularPivot) {
            status = -1;
            return;
        }
        pivoted[static_cast<std::size_t>(column)] = 1;
        // The row exchange puts the pivot on the diagonal, so one index marks both its row and its
        // column as used.
        if (row != column)
            for (int j = 1; j <= n; ++j) std::swap(m(row, j), m(column, j));
        pivot_row[static_cast<std::size_t>(step)] = row;
        pivot_column[static_cast<std::size_t>(step)] = column;
        const float inverse_pivot = 1.0f / m(column, column);
        // The inverse is built in the same storage: the pivot is replaced by 1 before its row is
        // multiplied, so a pivot of 4 leaves 0.25 there. The other rows put 0 in this column first
        // for the same reason.
        m(column, column) = 1.0f;
        for (int j = 1; j <= n; ++j) m(column, j) *= inverse_pivot;
        for (int i = 1; i <= n; ++i) {
            if (i == column) continue;
            const float factor = m(i, column);
            m(i, column) = 0.0f;
            for (int j = 1; j <= n; ++j) m(i, j) -= m(column, j) * factor;
        }
    }
    // Undo the interchanges in reverse order.
    for (int step = n; step >= 1; --step) {
        const int r = pivot_row[static_cast<std::size_t>(step)];
        const int c = pivot_column[static_cast<std::size_t>(step)];
        // Rows were exchanged during elimination, so in the inverse it is the columns that must be
        // exchanged back.
        if (r != c)
            for (int i = 1; i <= n; ++i) std::swap(m(i, r), m(i, c));
    }
    // Undo the scalings: A = R A' C gives inverse(A) = C^-1 inverse(A') R^-1.
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            m(i, j) /= column_scale[static_cast<std::size_t>(i)] * row_scale[static_cast<std::size_t>(j)];
    matrix = a;
    status = 0;
}
