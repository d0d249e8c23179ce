// graphics/kernel/attributes.cpp
//
// The drawing, attribute and inquiry routines.
#include "graphics/kernel/attributes.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/kernel/areas.hpp"
#include "graphics/kernel/error_reports.hpp"
#include "graphics/kernel/order_vocabulary.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/kernel/point_path.hpp"
#include "graphics/kernel/text_generator.hpp"

namespace {

// Implements the application calls that draw points, polygons, texts and markers and that set or
// report attributes. Apart from the point calls, which go through G1PNTC, a routine first asks
// G1ENTR for admission and returns with nothing changed if refused. Setters then store values in
// the shared package state, and some also send an order at once; the inquiries read the same
// fields back. CHSIZE leaves its value for the next visible marker, so MRKDRW depends on what was
// set before it.
constexpr float kDegree = 0.017453292f;
constexpr std::int32_t kSubtypeMarkerSize = 6;
constexpr std::int32_t kSubtypeMarker = 0;
constexpr std::int32_t kSubtypeLineWidth = 2;
constexpr std::int32_t kSubtypePen = 3;
constexpr std::int32_t kSubtypeSelectColour = 0;

ZelgPackageState& state() { return graphics::zelg_state(); }
// Must come before the check it belongs to, so that the error record holds the position of the
// argument under test.
void set_argument(std::int32_t position) { state().errorRecord.argumentNumber = position; }

// Stores the point and pen and runs the common point routine.
void point_call(std::int32_t routine, float x, float y, float z, float w, std::int32_t pen, std::int32_t penArgument) {
    ZelgPackageState& s = state();
    s.point = {x, y, z, w};
    s.penCode = pen;
    s.errorRecord.argumentNumber = penArgument;
    // A w of 0 marks a relative step. The callers pass the constants 1.0 and 0.0, so the exact
    // comparison is reliable.
    G1PNTC(routine, w == 0.0f ? 1 : 0);
}

// Stops at the smaller of n and the span's size and leaves later elements untouched: n = 2 stores
// the first two values.
void put_ints(std::span<std::int32_t> out, std::int32_t n, std::initializer_list<std::int32_t> values) {
    std::size_t i = 0;
    for (std::int32_t v : values) {
        if (static_cast<std::int32_t>(i) >= n || i >= out.size()) return;
        out[i++] = v;
    }
}

}  // namespace

void PNTC3(float x, float y, float z, std::int32_t pen) { point_call(104, x, y, z, 1.0f, pen, 4); }

void PNTC2(float x, float y, std::int32_t pen) { point_call(106, x, y, state().userPoint[2], 1.0f, pen, 3); }

void PNTC2R(float dx, float dy, std::int32_t pen) { point_call(107, dx, dy, 0.0f, 0.0f, pen, 3); }

void PLYTAB(std::span<const float> x, std::span<const float> y, std::span<const float> z, std::int32_t n,
            std::int32_t style) {
    if (!G1ENTR(132, 0)) return;
    G1TBLS(x, y, z, n, style);
}

void PLYTBR(std::span<const float> x, std::span<const float> y, std::int32_t n, std::int32_t style) {
    // The routine number matters beyond error reports: G1TBLS recognises the 2-D form by it and
    // then does not read the empty z table.
    if (!G1ENTR(134, 0)) return;
    G1TBLS(x, y, {}, n, style);
}

void TXTOUT(std::string_view text, std::int32_t length) {
    if (!G1ENTR(145, 0)) return;
    G1TEXT(text, length);
}

void MRKDRW(std::int32_t symbol) {
    if (!G1ENTR(146, 0)) return;
    ZelgPackageState& s = state();
    set_argument(1);
    symbol = G1CHKI(symbol, 0, 255);
    const float w = s.lastPoint[3];
    std::array<float, 3> at = {s.lastPoint[0] / w, s.lastPoint[1] / w, s.lastPoint[2] / w};
    // x, y and z are stored after the divide, while w keeps its undivided value.
    s.point = {at[0], at[1], at[2], w};
    bool visible = true;
    // With clipping off the marker counts as visible. With it on, the point must pass G1OUTC and,
    // unless the window kind is 2, have a w of at least 1.0e-6.
    if (zelg_is_true(s.clipEnabled))
        visible = (s.windowKind == 2 || w >= 1.0e-6f) && G1OUTC(std::span<const float, 3>(at)) == 0;
    if (visible) {
        // CHSIZE sets this flag instead of sending the size. A marker that is not visible leaves
        // it set, so the size still reaches the device with the next visible one.
        if (s.markerSymbol != 0) {
            G1ORDD(kOrderGeometry, kSubtypeMarkerSize, std::span<const float>(&s.charSize, 1), 1);
            s.markerSymbol = 0;
        }
        // The device position may be stale, so a move to the marker's point has to come before the
        // symbol.
        if (zelg_is_true(s.penUpPending)) {
            G1ORDD(kOrderCoordinates, kSubtypeMove, std::span<const float>(at), 3);
            s.penUpPending = kZelgFalse;
        }
        if (s.pickId > 0) G1ORDR(kOrderGroup, s.pickId);
        G1ORD3(kOrderPen, kSubtypeMarker, symbol);
        if (s.pickId > 0) G1ORDR(kOrderGroup, 0);
    }
    // The pick identifier is used up even when the marker was not visible.
    s.pickId = 0;
}

void LWIDTH(float width) {
    if (!G1ENTR(188, 0)) return;
    ZelgPackageState& s = state();
    set_argument(1);
    // Rounds to the nearest tenth: 1.26 gives 12.6, plus 0.5 is 13.1, and the floor is 13.
    const double tenths = std::floor(static_cast<double>(width) * 10.0 + 0.5);
    // Infinity and NaN become -1, which lies outside the checked range. The clamp keeps the
    // conversion defined, since casting a double too large for the integer type is undefined
    // behaviour.
    const std::int32_t value = std::isfinite(tenths) ? static_cast<std::int32_t>(std::clamp(tenths, -1.0e9, 1.0e9)) : -1;
    s.lineWidth = G1CHKI(value, 0, 255);
    G1ORD3(kOrderFill, kSubtypeLineWidth, s.lineWidth);
}

void TXFONT(std::int32_t font) {
    if (!G1ENTR(90, -1)) return;
    set_argument(1);
    state().textAttr[10] = static_cast<float>(G1CHKI(font, 0, 1));
}

void TXCSET(std::string_view text) {
    if (!G1ENTR(91, -1)) return;
    set_argument(1);
    // An empty text counts as a blank. The unsigned cast keeps bytes from 128 up positive, so the
    // check sees their real code and not a negative number.
    const std::int32_t code = text.empty() ? 32 : static_cast<unsigned char>(text[0]);
    state().textAttr[1] = static_cast<float>(G1CHKI(code, 32, 127));
}

void TXPAIR(float width, float height) {
    if (!G1ENTR(190, -1)) return;
    ZelgPackageState& s = state();
    s.textAttr[2] = width;
    s.textAttr[3] = height;
    s.textAttr[9] = 1.0f;
}

void CHROTR(float angle) {
    if (!G1ENTR(193, -1)) return;
    ZelgPackageState& s = state();
    // The angle, its sine and its cosine must change together, since TXTINQ reports all three.
    s.textAttr[12] = angle;
    s.textAttr[6] = std::sin(angle);
    s.textAttr[7] = std::cos(angle);
}

void CHROTD(float angle) {
    if (!G1ENTR(194, -1)) return;
    ZelgPackageState& s = state();
    // Converted first, so textAttr[12] holds radians whichever rotation routine was called: 90 is
    // stored as about 1.5708.
    const float radians = angle * kDegree;
    s.textAttr[12] = radians;
    s.textAttr[6] = std::sin(radians);
    s.textAttr[7] = std::cos(radians);
}

void TXTVEC(float a, float b) {
    if (!G1ENTR(195, -1)) return;
    ZelgPackageState& s = state();
    s.textAttr[13] = a;
    s.textAttr[14] = b;
    s.textAttr[15] = 1.0f;
}

void TXATRB(std::int32_t value) {
    if (!G1ENTR(196, -1)) return;
    ZelgPackageState& s = state();
    set_argument(1);
    value = G1CHKI(value, 0, 127);
    s.textAttr[18] = static_cast<float>(value);
    // Values above 7 are kept in textAttr[18] but give 0 here: 5 stores 5 and 5, 40 stores 40 and
    // 0.
    s.textAttr[19] = value <= 7 ? static_cast<float>(value) : 0.0f;
    s.textAttr[20] = 1.0f;
}

void CHSIZE(float size) {
    if (!G1ENTR(198, -1)) return;
    ZelgPackageState& s = state();
    set_argument(1);
    // The negated comparison also rejects NaN, which a test for less than zero would let through.
    if (!(size >= 0.0f)) {
        G1ERRS(112, -9999);
        return;
    }
    s.charSize = size;
    // Marks the size as not yet sent; MRKDRW sends it and clears the mark.
    s.markerSymbol = 1;
}

void COLSEL(std::int32_t index) {
    if (!G1ENTR(200, 0)) return;
    ZelgPackageState& s = state();
    set_argument(1);
    index = G1CHKI(index, 0, 32767);
    const auto device = static_cast<std::size_t>(s.currentDevice);
    if ((s.deviceRecord[device][kDeviceCaps] & 1) == 0) {
        // Keeps the lookup inside the entries 0 to 7. Because index itself is changed, colour 12
        // is also recorded as 1 below, and LINQ then reports 1.
        if (index > 7) index = 1;
        G1ORD3(kOrderPen, kSubtypePen, s.deviceColourMap[device][static_cast<std::size_t>(index)]);
    } else {
        const std::int32_t word = index;
        G1ORDD(kOrderColour, kSubtypeSelectColour, std::span<const std::int32_t>(&word, 1), 1);
    }
    s.colourIndex = index;
}

void LINQ(std::span<std::int32_t> ints, std::int32_t n, std::span<float> reals, std::int32_t m) {
    if (!G1ENTR(310, -1)) return;
    const ZelgPackageState& s = state();
    // The counts are arguments 2 and 4, the spans being 1 and 3.
    set_argument(2);
    n = G1CHKI(n, 0, 10000);
    set_argument(4);
    m = G1CHKI(m, 0, 10000);
    put_ints(ints, n,
             {static_cast<std::int32_t>(s.lineAttr[2]), static_cast<std::int32_t>(s.lineAttr[3]),
              static_cast<std::int32_t>(s.lineAttr[4]), static_cast<std::int32_t>(s.lineAttr[5]), s.colourIndex});
    // The width is kept in tenths, so a stored 13 is reported as 1.3.
    const float values[2] = {s.lineAttr[1], static_cast<float>(s.lineWidth) / 10.0f};
    for (std::int32_t i = 0; i < std::min(m, 2) && static_cast<std::size_t>(i) < reals.size(); ++i)
        reals[static_cast<std::size_t>(i)] = values[i];
}

void GRPINQ(float& a, float& b) {
    // When entry is refused, a and b keep the caller's values.
    if (!G1ENTR(311, -1)) return;
    a = state().groupAttr[1];
    b = state().groupAttr[5];
}

void TXTINQ(std::span<std::int32_t> ints, std::int32_t n, std::span<float> reals, std::int32_t m) {
    if (!G1ENTR(313, -1)) return;
    const ZelgPackageState& s = state();
    set_argument(2);
    n = G1CHKI(n, 0, 10000);
    set_argument(4);
    m = G1CHKI(m, 0, 10000);
    // The control character as a four-character text in one word: the character in
    // the first (lowest) byte, three blanks after it.
    const std::int32_t control = static_cast<std::int32_t>(s.textAttr[1]) | (0x20 << 8) | (0x20 << 16) | (0x20 << 24);
    put_ints(ints, n,
             {static_cast<std::int32_t>(s.textAttr[10]), control, static_cast<std::int32_t>(s.textAttr[16]),
              static_cast<std::int32_t>(s.textAttr[18])});
    std::array<float, 10> values{};
    // Slots 0 to 6 take textAttr[2] to [8]; entries 9 to 11 are passed over, and 12 to 14 fill the
    // last three slots.
    for (std::size_t i = 0; i < 7; ++i) values[i] = s.textAttr[i + 2];
    values[7] = s.textAttr[12];
    values[8] = s.textAttr[13];
    values[9] = s.textAttr[14];
    // A short span or a small m cuts the list without an error, and elements beyond it stay as
    // they were.
    for (std::int32_t i = 0; i < std::min(m, 10) && static_cast<std::size_t>(i) < reals.size(); ++i)
        reals[static_cast<std::size_t>(i)] = values[static_cast<std::size_t>(i)];
}

void TXTBOX(std::string_view text, std::int32_t length, float& width, std::int32_t& lines) {
    if (!G1ENTR(316, -1)) return;
    G1TXMS(text, length, width, lines);
}

void CHSINQ(float& size) {
    if (!G1ENTR(318, -1)) return;
    size = state().charSize;
}

void PNTINQ(float& x, float& y, float& z) {
    if (!G1ENTR(320, -1)) return;
    const ZelgPackageState& s = state();
    // The stored point is reported only while a segment is open. Zeros therefore may mean either
    // the origin or no open segment.
    if (s.openSegment > 0) {
        x = s.userPoint[0];
        y = s.userPoint[1];
        z = s.userPoint[2];
    } else {
        x = y = z = 0.0f;
    }
}
