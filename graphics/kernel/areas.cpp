// graphics/kernel/areas.cpp
//
// G1TBLS, the polygon clipper and the device-side area orders.
#include "graphics/kernel/areas.hpp"

#include <algorithm>
#include <array>

#include "graphics/kernel/error_reports.hpp"
#include "graphics/kernel/order_vocabulary.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/kernel/point_path.hpp"
#include "graphics/kernel/software_fill.hpp"
#include "graphics/kernel/transformations.hpp"

namespace {

// Turns a vertex table and a style code into device orders for a closed polygon. G1TBLS checks the
// arguments, then either sends the boundary straight out as an outline or collects the vertices
// and passes them to G1HATA or G1PATA, which choose between device filling and the scan fill of
// G1FSCN. When clipping is on, the vertices first run through PolygonClipper, which hands points
// recursively from plane to plane. The routines communicate through the package state: the style
// code travels in fillParam[3], and the clip flag is off during G1TBLS and restored at its end.
constexpr std::int32_t kMaxVertices = 10000;
constexpr std::int32_t kSubtypeFillStyle = 11;
constexpr std::int32_t kSubtypeFillKind = 1;
constexpr std::int32_t kSubtypeLineType = 1;
constexpr std::int32_t kSubtypeDefinePattern = 2;
constexpr std::int32_t kSubtypeDefineHatch = 3;
constexpr std::int32_t kSubtypeRasterBracket = 0;
constexpr std::int32_t kPatternWords = 116;   // cells in one pattern order

ZelgPackageState& state() { return graphics::zelg_state(); }

// Capability bits tested in this file: 32 selects patterns instead of hatching for codes from 3,
// 16 allows device hatching, 8 allows device pattern filling, and 4 lets the pattern scan run
// without the raster bracket.
std::int32_t caps(const ZelgPackageState& s) {
    return s.deviceRecord[static_cast<std::size_t>(s.currentDevice)][kDeviceCaps];
}

void send_vertex(std::int32_t subtype, float x, float y, float z) {
    const std::array<float, 3> p = {x, y, z};
    G1ORDD(kOrderCoordinates, subtype, std::span<const float>(p), 3);
}

// lastPen mirrors what the device was last told, so the order is sent only on a change; order and
// field must stay together.
void line_type_one(ZelgPackageState& s) {
    if (s.lastPen != 1) {
        G1ORD3(kOrderPen, kSubtypeLineType, 1);
        s.lastPen = 1;
    }
}

// The area as a closed boundary between the fill-style orders, for a device that
// fills it itself.
void device_area(std::int32_t style, const std::vector<float>& x, const std::vector<float>& y,
                 const std::vector<float>& z, std::int32_t n) {
    // Style 0 at the end closes what this order opens. A triangle goes out as a move to vertex 0,
    // draws to 1 and 2, and a draw back to 0, so the tables must not repeat the first vertex.
    G1ORD3(kOrderPen, kSubtypeFillStyle, style);
    send_vertex(kSubtypeMove, x[0], y[0], z[0]);
    for (std::int32_t i = 1; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        send_vertex(kSubtypeDraw, x[k], y[k], z[k]);
    }
    send_vertex(kSubtypeDraw, x[0], y[0], z[0]);
    G1ORD3(kOrderPen, kSubtypeFillStyle, 0);
}

// Maps the vertices through the matrix with the homogeneous divide.
void map_vertices(const ZelgMatrix& m, std::vector<float>& x, std::vector<float>& y, std::vector<float>& z,
                  std::int32_t n) {
    // The tables are overwritten in place, so the caller's user coordinates are gone after this
    // call.
    for (std::int32_t i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const std::array<float, 4> p = {x[k], y[k], z[k], 1.0f};
        std::array<float, 4> q{};
        G1MVEC(std::span<const float, 4>(p), m, q);
        x[k] = q[0] / q[3];
        y[k] = q[1] / q[3];
        z[k] = q[2] / q[3];
    }
}

}  // namespace

namespace graphics {

// The output tables are held by reference, so they must outlive the clipper; they are emptied here
// even when the vertices are sent instead of collected. Window kind 2 drops planes 5 and 6, which
// bound z.
PolygonClipper::PolygonClipper(bool collect, std::vector<float>& bx, std::vector<float>& by, std::vector<float>& bz)
    : collect_(collect), bx_(bx), by_(by), bz_(bz), planes_(zelg_state().windowKind == 2 ? 4 : 6) {
    bx_.clear();
    by_.clear();
    bz_.clear();
}

// Odd planes are lower bounds and even planes upper bounds, two per axis: plane 4 reads window[3]
// as the upper bound of y. The bound is multiplied by w instead of dividing the point. A point
// exactly on the bound counts as inside.
bool PolygonClipper::inside(std::int32_t plane, const std::array<float, 4>& p) const {
    const auto& window = zelg_state().window;
    const float bound = window[static_cast<std::size_t>(plane - 1)] * p[3];
    const float value = p[static_cast<std::size_t>((plane - 1) / 2)];
    return (plane % 2 == 1) ? !(value < bound) : !(value > bound);
}

std::array<float, 4> PolygonClipper::cut(std::int32_t plane, const std::array<float, 4>& p,
                                         const std::array<float, 4>& s) const {
    const auto axis = static_cast<std::size_t>((plane - 1) / 2);
    const float b = zelg_state().window[static_cast<std::size_t>(plane - 1)];
    const float dp = b * p[3] - p[axis];
    const float ds = b * s[3] - s[axis];
    // dp and ds are the signed distances of the two points from the plane. With bound 10, w 1 and
    // x of 14 and 6, dp is -4 and ds is 4, so t is 0.5 and x becomes 10.
    const float t = dp / (dp - ds);
    std::array<float, 4> r{};
    for (std::size_t k = 0; k < 4; ++k) r[k] = p[k] + t * (s[k] - p[k]);
    // Sets the coordinate exactly on the plane, so rounding in the interpolation cannot leave it
    // slightly outside the bound.
    r[axis] = b * r[3];
    return r;
}

void PolygonClipper::emit(const std::array<float, 4>& p) {
    ZelgPackageState& s = zelg_state();
    const float x = p[0] / p[3], y = p[1] / p[3], z = p[2] / p[3];
    // The first vertex is kept after the divide, because feed repeats it to close the boundary.
    if (outputs_ == 0) {
        first_output_ = {x, y, z};
        line_type_one(s);
    }
    ++outputs_;
    if (collect_) {
        bx_.push_back(x);
        by_.push_back(y);
        bz_.push_back(z);
    } else {
        send_vertex(outputs_ == 1 ? kSubtypeMove : kSubtypeDraw, x, y, z);
    }
}

// One step of Sutherland-Hodgman clipping: points enter at the highest plane and recurse down to
// plane 0, which outputs them. Every plane keeps its own first point, previous point and side in
// slots 1 to 6; slot 0 is not used.
void PolygonClipper::pass(std::int32_t plane, const std::array<float, 4>& p) {
    if (plane == 0) {
        emit(p);
        return;
    }
    const auto k = static_cast<std::size_t>(plane);
    const bool in = inside(plane, p);
    // A plane's first point has no edge yet, so it is remembered and passed on if inside; the edge
    // that ends at it is cut at closing.
    if (!has_[k]) {
        has_[k] = true;
        first_[k] = previous_[k] = p;
        side_[k] = in;
        if (in) pass(plane - 1, p);
        return;
    }
    // The crossing goes on before the point itself to keep the boundary order. An edge going out
    // yields the crossing alone, an edge coming in yields the crossing and then the point.
    if (in != side_[k]) pass(plane - 1, cut(plane, p, previous_[k]));
    previous_[k] = p;
    side_[k] = in;
    if (in) pass(plane - 1, p);
}

// Pens 0 and 1 are handled alike and neither resets the stored points, so every polygon needs a
// new clipper.
void PolygonClipper::feed(std::int32_t pen, const std::array<float, 4>& point) {
    if (pen >= 0) {
        pass(planes_, point);
        return;
    }
    // Close each plane's edge back to its first point, in the order the points
    // pass the planes, so that what a higher plane adds still reaches the lower ones.
    for (std::int32_t plane = planes_; plane >= 1; --plane) {
        const auto k = static_cast<std::size_t>(plane);
        // A plane that no point reached, as when a higher plane rejected the whole polygon, has no
        // edge to close.
        if (!has_[k]) continue;
        const bool in = inside(plane, first_[k]);
        // Only the crossing is passed on; the first point, if inside, already went down when it
        // arrived.
        if (in != side_[k]) pass(plane - 1, cut(plane, first_[k], previous_[k]));
        previous_[k] = first_[k];
        side_[k] = in;
    }
    if (outputs_ > 0) {
        // The saved vertex is already divided, hence w of 1. The repeat counts as an output, so
        // output_count is one more than the number of distinct vertices sent.
        const std::array<float, 4> again = {first_output_[0], first_output_[1], first_output_[2], 1.0f};
        const std::int32_t outputs = outputs_;
        emit(again);
        outputs_ = outputs + 1;
    }
}

}  // namespace graphics

void G1TBLS(std::span<const float> x, std::span<const float> y, std::span<const float> z, std::int32_t n,
            std::int32_t code) {
    ZelgPackageState& s = state();
    // Bit 2 is set in 134 (128 + 4 + 2) and clear in 132 (128 + 4). The 2-D call has no z
    // argument, so its count is argument 3 instead of 4.
    const bool two_d = (s.errorRecord.routineNumber & 2) != 0;  // routine 134
    s.errorRecord.argumentNumber = two_d ? 3 : 4;
    // The count may not exceed the shortest table. The empty z table of the 2-D call is left out,
    // since it would bring the limit to 0.
    const auto available = static_cast<std::int32_t>(
        std::min({x.size(), y.size(), two_d ? x.size() : z.size(), static_cast<std::size_t>(kMaxVertices)}));
    n = G1CHKI(n, 3, std::max(available, 2));
    s.errorRecord.argumentNumber += 1;
    code = G1CHKI(code, 1, 127);

    std::int32_t mode = code;
    std::int32_t kind = 0;
    // Code 40 on a device with capability bit 32 gives kind 2 and mode 4, otherwise kind 1 and
    // mode 3. G1HATA and G1PATA read the code back from fillParam[3].
    if (code >= 3) {
        s.fillParam[3] = static_cast<float>(code);
        kind = (caps(s) & 32) != 0 ? 2 : 1;
        mode = kind + 2;
    }
    const std::int32_t pick = s.pickId;
    if (pick != 0) G1ORDR(kOrderGroup, pick);
    if (code >= 3) G1ORD3(kOrderFill, kSubtypeFillKind, kind);
    // Clipping is done here, so everything called below sees the flag off. An early return added
    // before the restore at the end would leave it off.
    const std::int32_t clip = s.clipEnabled;
    s.clipEnabled = kZelgFalse;

    // Mode 4 is collected if the device has at least one of bits 2, 4 and 8; without them the area
    // is drawn as an outline of style 2.
    const bool collect = mode == 3 || (mode == 4 && (caps(s) & 14) != 0);
    if (!collect) G1ORD3(kOrderPen, kSubtypeFillStyle, mode == 4 ? 2 : mode);

    auto vertex = [&](std::int32_t i) {
        const auto k = static_cast<std::size_t>(i);
        return std::array<float, 4>{x[k], y[k], two_d ? s.userPoint[2] : z[k], 1.0f};
    };
    s.userPoint = {x[0], y[0], two_d ? s.userPoint[2] : z[0]};
    auto& A = s.areaX;
    auto& Ay = s.areaY;
    auto& Az = s.areaZ;
    A.clear();
    Ay.clear();
    Az.clear();
    std::int32_t count = n;
    if (zelg_is_true(clip)) {
        graphics::PolygonClipper clipper(collect, s.clipX, s.clipY, s.clipZ);
        // The extra step i = n presents vertex 0 again with pen -1, which closes the clipper.
        for (std::int32_t i = 0; i <= n; ++i) {
            std::array<float, 4> p = vertex(i == n ? 0 : i);
            // The transformation comes before the clipping, so the window is compared with
            // transformed homogeneous points.
            if (zelg_is_true(s.transformActive)) {
                std::array<float, 4> t{};
                G1MVEC(std::span<const float, 4>(p), s.transform, t);
                p = t;
            }
            clipper.feed(i == 0 ? 0 : (i == n ? -1 : 1), p);
        }
        if (collect) {
            // Leaves out the repeated first vertex. With nothing visible the count is -1, and the
            // tests for 3 below skip the drawing.
            count = clipper.output_count() - 1;
            if (count >= 3) {
                A.assign(s.clipX.begin(), s.clipX.begin() + count);
                Ay.assign(s.clipY.begin(), s.clipY.begin() + count);
                Az.assign(s.clipZ.begin(), s.clipZ.begin() + count);
                // The fill routines apply the transformation themselves, so the clipped vertices
                // are first taken back to user coordinates.
                if (zelg_is_true(s.transformActive)) {
                    ZelgMatrix inverse = s.transform;
                    std::int32_t status = 0;
                    G1MINV(inverse, status);
                    if (status != 0) G1ERRS(503, 0);
                    map_vertices(inverse, A, Ay, Az, count);
                }
            }
        }
    } else {
        for (std::int32_t i = 0; i <= n; ++i) {
            const std::array<float, 4> p = vertex(i == n ? 0 : i);
            if (collect) {
                // Step 0 is skipped because step n delivers vertex 0 again: for n = 4 the table
                // holds vertices 1, 2, 3, 0, which is again n entries.
                if (i > 0) {
                    A.push_back(p[0]);
                    Ay.push_back(p[1]);
                    Az.push_back(p[2]);
                }
                continue;
            }
            s.point = p;
            s.penCode = i == 0 ? 0 : 1;
            s.pointKind = 0;
            G1TPNT();
        }
    }
    if (collect) {
        if (count >= 3) {
            if (mode == 3) G1HATA(A, Ay, Az, count);
            else G1PATA(A, Ay, Az, count);
        }
    } else {
        G1ORD3(kOrderPen, kSubtypeFillStyle, 0);
    }
    // The device drew the boundary or the fill: the next draw starts with a move.
    if (collect || zelg_is_true(clip)) s.penUpPending = kZelgTrue;
    // The pick group covers this one area, and the identifier is used up by it.
    if (pick != 0) {
        G1ORDR(kOrderGroup, 0);
        s.pickId = 0;
    }
    s.clipEnabled = clip;
}

void G1DFST(std::int32_t kind, std::int32_t style) {
    ZelgPackageState& s = state();
    const auto device = static_cast<std::size_t>(s.currentDevice);
    const auto st = static_cast<std::size_t>(style);
    if (kind == 1) {
        // The angle travels as whole hundredths: a stored 22.5 is sent as 2250.
        const std::array<std::int32_t, 2> data = {style, static_cast<std::int32_t>(100.0f * s.fillHatchAngle[st])};
        G1ORDD(kOrderColour, kSubtypeDefineHatch, std::span<const std::int32_t>(data), 2);
        s.deviceHatchSent[device][st] = 1;
        return;
    }
    const std::int32_t w = s.fillPatternWidth[st];
    const std::int32_t h = s.fillPatternHeight[st];
    const std::int32_t cells = w * h;
    std::int32_t done = 0;
    // Large patterns are split, and 256 added to the style says that more follows. A 20 by 20
    // pattern of style 5 has 400 cells and needs four orders of 116, 116, 116 and 52 cells, with
    // first words 261, 261, 261 and 5.
    do {
        const std::int32_t part = std::min(kPatternWords, cells - done);
        std::array<std::int32_t, 3 + kPatternWords> data{};
        data[0] = style + (done + part < cells ? 256 : 0);
        data[1] = w;
        data[2] = h;
        // Cells are stored from index 1, hence the added one.
        for (std::int32_t i = 0; i < part; ++i)
            data[static_cast<std::size_t>(3 + i)] = s.fillPatternCell[st][static_cast<std::size_t>(done + i + 1)];
        G1ORDD(kOrderColour, kSubtypeDefinePattern, std::span<const std::int32_t>(data), 3 + part);
        done += part;
    } while (done < cells);
    s.devicePatternSent[device][st] = 1;
}

void G1HATA(std::vector<float>& x, std::vector<float>& y, std::vector<float>& z, std::int32_t n) {
    ZelgPackageState& s = state();
    if (zelg_is_true(s.transformActive)) map_vertices(s.transform, x, y, z, n);
    const auto style = static_cast<std::int32_t>(s.fillParam[3]);
    const auto& record = s.deviceRecord[static_cast<std::size_t>(s.currentDevice)];
    // Device hatching needs both the capability bit and a style within the device's limit. Styles
    // above 10 skip the definition step and are sent as they are.
    if ((record[kDeviceCaps] & 16) != 0 && style <= record[kDeviceHatchLimit]) {
        if (style <= 10 && s.deviceHatchSent[static_cast<std::size_t>(s.currentDevice)][static_cast<std::size_t>(style)] == 0)
            G1DFST(1, style);
        device_area(style, x, y, z, n);
        return;
    }
    line_type_one(s);
    G1FSCN(1, x, y, z, n);
}

void G1PATA(std::vector<float>& x, std::vector<float>& y, std::vector<float>& z, std::int32_t n) {
    ZelgPackageState& s = state();
    const auto style = static_cast<std::int32_t>(s.fillParam[3]);
    const auto& record = s.deviceRecord[static_cast<std::size_t>(s.currentDevice)];
    const bool patterns = (record[kDeviceCaps] & 8) != 0 && style <= record[kDevicePatternLimit];
    const bool spans = (record[kDeviceCaps] & 4) != 0 && style <= record[kDevicePatternLimit];
    // Both pattern filling and the span fill refer to the pattern by number, so it is defined
    // before either is used.
    if ((patterns || spans) && style <= 10 &&
        s.devicePatternSent[static_cast<std::size_t>(s.currentDevice)][static_cast<std::size_t>(style)] == 0)
        G1DFST(2, style);
    if (patterns) {
        if (zelg_is_true(s.transformActive)) map_vertices(s.transform, x, y, z, n);
        device_area(style, x, y, z, n);
        return;
    }
    ZelgMatrix raster{};
    G1FRST(raster);
    // Transformation and raster matrix are combined so that the vertices are mapped once; without
    // a transformation the raster matrix serves alone.
    ZelgMatrix product = raster;
    if (zelg_is_true(s.transformActive)) G1MMUL(raster, s.transform, product);
    map_vertices(product, x, y, z, n);
    // Without span support the scan output is enclosed in a raster bracket, which must be closed
    // again after the scan.
    if (!spans) G1ORD3(kOrderFill, kSubtypeRasterBracket, 1);
    G1FSCN(0, x, y, z, n);
    if (!spans) G1ORD3(kOrderFill, kSubtypeRasterBracket, 0);
}
