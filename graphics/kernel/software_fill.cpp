// graphics/kernel/software_fill.cpp
//
// The scan-line fill of hatches and pattern runs.
#include "graphics/kernel/software_fill.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "graphics/kernel/error_reports.hpp"
#include "graphics/kernel/order_vocabulary.hpp"
#include "graphics/kernel/orders.hpp"

namespace {

// Fills a polygon by scan lines and sends the result as strokes or raster runs. G1FSCN walks lines
// from the top of the outline down, sorts the crossings of each line and joins them in pairs; a
// hatch pair becomes a move and a draw, a pattern pair becomes a solid span or goes to G1FSPN,
// which cuts it into runs of cell values. G1FRST builds the window-to-raster matrix from the step
// that device_raster_step asks of the current device. Styles, tables and device replies all live
// in the shared package state.
constexpr std::int32_t kRunValues = 117;  // cell values in one 11/6 order
constexpr std::int32_t kSubtypeCellRow = 6;
constexpr std::int32_t kSubtypeSpan = 8;

ZelgPackageState& state() { return graphics::zelg_state(); }

// A style above 10 folded into 3..10.
std::int32_t fill_style(const ZelgPackageState& s) {
    // The result stays in 3..10, which the callers use as a table index: 11 gives 3, 18 gives 10,
    // 19 gives 3 again, and values below 3 become 3.
    const auto style = static_cast<std::int32_t>(s.fillParam[3]);
    return style > 10 ? ((style - 11) % 8) + 3 : std::max(style, 3);
}

// The clamp comes before the cast because converting a double outside the int32 range is
// undefined.
std::int32_t trunc_int(double v) { return static_cast<std::int32_t>(std::clamp(std::trunc(v), -2.0e9, 2.0e9)); }

// Remainder that stays in 0..m-1 for negative raster positions too.
std::int32_t wrap(std::int32_t v, std::int32_t m) { return ((v % m) + m) % m; }

struct Crossing {
    float x;
    float z;
};

}  // namespace

// n must be at least 1 and no larger than any of the three tables: the extremes of y are
// dereferenced without a check for an empty range.
void G1FSCN(std::int32_t kind, std::vector<float>& x, std::vector<float>& y, std::vector<float>& z, std::int32_t n) {
    ZelgPackageState& s = state();
    const std::int32_t style = fill_style(s);
    const bool hatch = kind == 1;
    double c = 1.0, sn = 0.0;
    double d = 1.0, y0 = 0.0;
    if (hatch) {
        const double theta = s.fillHatchAngle[static_cast<std::size_t>(style)];
        c = std::cos(theta);
        sn = std::sin(theta);
        d = s.fillParam[8];
        // Rotated y of the reference point (fillParam[6], fillParam[7]). Lines lie at y0 + i * d
        // whatever the outline, so areas with the same parameters are hatched on the same lines.
        y0 = c * s.fillParam[7] - sn * s.fillParam[6];
        for (std::int32_t i = 0; i < n; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const double xr = c * x[k] + sn * y[k];
            const double yr = -sn * x[k] + c * y[k];
            x[k] = static_cast<float>(xr);
            y[k] = static_cast<float>(yr);
        }
    }
    const auto [lo, hi] = std::minmax_element(y.begin(), y.begin() + n);
    const double ymin = *lo, ymax = *hi;
    const auto& record = s.deviceRecord[static_cast<std::size_t>(s.currentDevice)];
    const bool spans = (record[kDeviceCaps] & 4) != 0 && style <= record[kDevicePatternLimit];

    std::int64_t i = 0;
    if (hatch) {
        // With zero spacing every i would give the same line and the loops below could not end.
        if (!(d > 0.0)) return;
        i = ymax < y0 ? -static_cast<std::int64_t>(std::trunc((y0 - ymax) / d))
                      : static_cast<std::int64_t>(std::trunc((ymax - y0) / d)) + 1;
        while (y0 + static_cast<double>(i) * d > ymax) --i;
    }
    std::vector<Crossing> crossings;
    bool left_to_right = true;
    for (;; --i) {
        const double line = hatch ? y0 + static_cast<double>(i) * d : ymax + static_cast<double>(i);
        if (hatch ? line < ymin : line < ymin - 0.1) break;
        // Narrowed to float so that the line is compared with the vertices in their own precision.
        const auto yl = static_cast<float>(line);
        crossings.clear();
        for (std::int32_t j = 0; j < n; ++j) {
            const auto a = static_cast<std::size_t>(j);
            const auto b = static_cast<std::size_t>(j + 1 == n ? 0 : j + 1);
            // A vertex exactly on the line counts as above it, so a boundary passing through it is
            // counted once. Horizontal edges are skipped, which also keeps the divisor below from
            // being zero.
            if ((yl > y[a]) == (yl > y[b])) continue;
            const float t = (yl - y[a]) / (y[b] - y[a]);
            crossings.push_back({(1.0f - t) * x[a] + t * x[b], (1.0f - t) * z[a] + t * z[b]});
        }
        // The half-open crossing rule gives an even count; anything else is a fault here.
        if (crossings.size() % 2 != 0) G1ERRS(543, 0);
        std::sort(crossings.begin(), crossings.end(), [](const Crossing& p, const Crossing& q) { return p.x < q.x; });
        const auto k = crossings.size();
        if (!hatch) {
            for (std::size_t p = 0; p + 1 < k; p += 2) {
                if (spans) {
                    const std::array<std::int32_t, 3> data = {trunc_int(crossings[p].x), trunc_int(crossings[p + 1].x),
                                                              trunc_int(line)};
                    G1ORDD(kOrderColour, kSubtypeSpan, std::span<const std::int32_t>(data), 3);
                } else {
                    G1FSPN(crossings[p].x, crossings[p + 1].x, yl);
                }
            }
            continue;
        }
        // Turns a crossing back by the hatch angle into window coordinates, undoing the rotation
        // of the tables.
        auto send = [&](std::int32_t subtype, const Crossing& at) {
            const std::array<float, 3> p = {static_cast<float>(c * at.x - sn * line),
                                            static_cast<float>(sn * at.x + c * line), at.z};
            G1ORDD(kOrderCoordinates, subtype, std::span<const float>(p), 3);
        };
        if (left_to_right) {
            for (std::size_t p = 0; p + 1 < k; p += 2) {
                send(kSubtypeMove, crossings[p]);
                send(kSubtypeDraw, crossings[p + 1]);
            }
        } else {
            // Pairs are taken from the right, each drawn right to left: four crossings give 3 to
            // 2, then 1 to 0.
            for (std::size_t p = k; p >= 2; p -= 2) {
                send(kSubtypeMove, crossings[p - 1]);
                send(kSubtypeDraw, crossings[p - 2]);
            }
        }
        // Flips even when the line had no crossings, so the direction depends only on the line's
        // distance from the first one.
        left_to_right = !left_to_right;
    }
}

void G1FSPN(float x1, float x2, float y) {
    ZelgPackageState& s = state();
    const auto style = static_cast<std::size_t>(fill_style(s));
    const std::int32_t x1r = trunc_int(static_cast<double>(x1) + 0.5);
    const std::int32_t x2r = trunc_int(static_cast<double>(x2) - 0.5);
    const std::int32_t yr = trunc_int(static_cast<double>(y) + 0.5);
    // From 10.2 to 13.7 the ends are 10 and 13, giving 4 points. Truncation toward zero lets a
    // very narrow run keep one point: 10.6 to 11.2 gives 11 and 10, and trunc(-0.9) + 1 is 1.
    const std::int32_t m = trunc_int(0.1 - x1r + x2r) + 1;
    if (m < 1) return;
    const std::int32_t pw = std::max(s.fillPatternWidth[style], 1);
    const std::int32_t ph = std::max(s.fillPatternHeight[style], 1);
    // Pattern rows count 1..ph against the raster direction: y = 5 with ph = 4 gives row 3.
    const std::int32_t row = ph - wrap(trunc_int(yr + 0.1), ph);
    const std::int32_t row_start = (row - 1) * pw;
    // Holds the cell before the first one, since the loop increments before reading. With pw = 4,
    // row 3 and x = 10 it is 10, and the cells read are 11, 12, 9, 10.
    std::int32_t index = row_start + wrap(trunc_int(x1r + 0.1), pw);
    std::array<std::int32_t, 2 + kRunValues> data{};
    std::int32_t start = trunc_int(x1r + 0.1);
    std::int32_t sent = 0;
    while (sent < m) {
        const std::int32_t part = std::min(kRunValues, m - sent);
        data[0] = start;
        data[1] = trunc_int(yr + 0.1);
        for (std::int32_t v = 0; v < part; ++v) {
            if (++index > row_start + pw) index = row_start + 1;
            data[static_cast<std::size_t>(2 + v)] = s.fillPatternCell[style][static_cast<std::size_t>(index)];
        }
        G1ORDD(kOrderColour, kSubtypeCellRow, std::span<const std::int32_t>(data), 2 + part);
        sent += part;
        start += part;
    }
}

namespace graphics {

void device_raster_step(float& x, float& y) {
    ZelgPackageState& s = state();
    // Preset so that a reply left unwritten reads as a step of 1.
    for (std::int32_t i = 1; i <= 7; ++i) s.setReplyReal(i, 1.0f);
    s.controlData(1) = 0;
    s.controlData(2) = 1;
    s.controlData(3) = 7;
    s.controlData(4) = 81;
    G1CTRL(4, kControlDescribe);
    if (s.replyReal(7) > 0.99f) s.setReplyReal(7, s.replyReal(5));
    x = s.replyReal(5);
    y = s.replyReal(7);
}

}  // namespace graphics

void G1FRST(ZelgMatrix& matrix) {
    ZelgPackageState& s = state();
    float r5 = 1.0f, r7 = 1.0f;
    graphics::device_raster_step(r5, r7);
    // Raster points per normalised unit: a step of 0.01 gives 100, and a step that is not positive
    // counts as 1.
    const double rx = r5 > 0.0f ? std::trunc(1.0 / r5) : 1.0;
    const double ry = r7 > 0.0f ? std::trunc(1.0 / r7) : 1.0;
    const auto& w = s.windowSizeCentre;
    const auto& v = s.viewportSizeCentre;
    const double sx = v[0] * rx / w[0];
    const double sy = v[2] * ry / w[2];
    // Maps the window's low edge to the viewport's low edge in raster points. With rx = 100,
    // viewport size 0.5 centred at 0.5 and window size 10 centred at 5, sx is 5 and ox is 25, so x
    // = 10 lands on 75. The window sizes are divisors and must not be zero.
    const double ox = (v[1] * rx - 0.5 * v[0] * rx) - (w[1] - 0.5 * w[0]) * sx;
    const double oy = (v[3] * ry - 0.5 * v[2] * ry) - (w[3] - 0.5 * w[2]) * sy;
    G1IDNT(matrix);
    matrix[0] = static_cast<float>(sx);
    matrix[5] = static_cast<float>(sy);
    matrix[12] = static_cast<float>(ox);
    matrix[13] = static_cast<float>(oy);
}
