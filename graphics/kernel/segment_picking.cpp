// graphics/kernel/segment_picking.cpp
//
// G2PICK, G2PSEG, the interpreter G2INTP and its box and crossing tests.
#include "graphics/kernel/segment_picking.hpp"

#include <algorithm>
#include <cmath>

#include "graphics/kernel/order_store.hpp"
#include "graphics/kernel/order_vocabulary.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/kernel/picture_buffer.hpp"
#include "graphics/kernel/segment_replay.hpp"
#include "graphics/kernel/software_fill.hpp"

namespace {

// Stored coordinates count this many steps to the normalised unit, so 0.5 is kept as 4096.
constexpr double kStoreUnits = 8192.0;
// An order word above this value carries its point in four halves instead of two; read_point makes
// the choice.
constexpr std::int32_t kLongFormFlag = 1024;
constexpr std::int32_t kMaxLevels = 9;
constexpr float kPolygonAperture = -10.0f;  // a third input value below it

ZelgPackageState& package() { return graphics::zelg_state(); }

// Cuts towards zero, so -2.7 gives -2, and turns NaN into 0. The clamp comes before the conversion
// because converting a double outside the 64-bit range is undefined.
std::int64_t truncated(double value) {
    if (!(value == value)) return 0;
    return static_cast<std::int64_t>(std::clamp(std::trunc(value), -9.0e15, 9.0e15));
}

// G2GETH delivers halves as 0 to 65535; this reads one as a signed 16-bit number, so 65535 becomes
// -1.
std::int32_t signed_half(std::int32_t half) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(half)); }

// Sixty-four bits leave room to add and subtract 32-bit stored coordinates and displacements
// without overflow.
struct Point {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }

// The aperture box.
struct Box {
    std::int64_t cx, cy, hw, hh;
    std::int64_t xmin() const { return cx - hw; }
    std::int64_t xmax() const { return cx + hw; }
    std::int64_t ymin() const { return cy - hh; }
    std::int64_t ymax() const { return cy + hh; }
};

// Built afresh from the pick centre and half sizes that G2PICK put into the order store, so those
// must be set before any test runs.
Box aperture() {
    const ZelgOrderStore& st = graphics::order_store_state();
    return {st.pickCentre[0], st.pickCentre[1], st.pickHalfSize[0], st.pickHalfSize[1]};
}

std::int32_t outcode(Point p) { return G2BOXC(p.x, p.y); }

// A draw from p to n against the box.
bool draw_hits(const Box& box, Point p, Point n, std::int32_t line_kind) {
    if (line_kind == 2) return outcode(n) == 0;
    const std::int32_t c1 = outcode(p), c2 = outcode(n);
    // A shared bit means that both ends lie beyond the same side, so the line cannot reach the
    // box.
    if ((c1 & c2) != 0) return false;
    // A product of 0 means that one end is inside. A product of 8 comes only from 1 and 8 (left
    // and right) or 2 and 4 (below and above), where the line runs straight across the box.
    if (c1 * c2 == 8 || c1 * c2 == 0) return true;
    // Both ends outside on adjoining sides: the line passes within the box at the
    // box's centre height.
    const double s = static_cast<double>(n.x - p.x) / static_cast<double>(n.y - p.y);
    // The division by the height difference is sound: ends of equal height would have shared a bit
    // or given product 0 or 8. With the centre at 0,0 and both half sizes 10, a line from -20,0 to
    // 0,20 has s = 1 and across = -20; the limit is 10 + 10 = 20, so touching the corner counts as
    // a hit.
    const std::int64_t across = (p.x - box.cx) + truncated(static_cast<double>(box.cy - p.y) * s);
    return std::llabs(across) <= std::llabs(truncated(static_cast<double>(box.hh) * s)) + box.hw;
}

// Whether the box centre lies inside the quadrilateral a b c d.
bool centre_inside(const Box& box, Point a, Point b, Point c, Point d) {
    // The enclosing rectangle rules out most far texts before any edge is counted.
    const std::int64_t xmin = std::min({a.x, b.x, c.x, d.x}), xmax = std::max({a.x, b.x, c.x, d.x});
    const std::int64_t ymin = std::min({a.y, b.y, c.y, d.y}), ymax = std::max({a.y, b.y, c.y, d.y});
    if (box.cx < xmin || box.cx > xmax || box.cy < ymin || box.cy > ymax) return false;
    std::int32_t parity = 0;
    // The first corner is repeated so that the loop also takes the closing edge from d back to a.
    const Point corners[5] = {a, b, c, d, a};
    for (int i = 0; i < 4; ++i)
        G2CROS(corners[i].x, corners[i].y, corners[i + 1].x, corners[i + 1].y, box.cx, box.cy, parity);
    return parity != 0;
}

// Asks the device for the extent of a text of n characters at p with the baseline
// end b and the up point u; answers the baseline and up vectors in 1/8192 units (the
// vectors sent when the device leaves them).
void text_extent(std::int32_t n, Point p, Point b, Point u, Point& along, Point& up) {
    ZelgPackageState& s = package();
    // The request and its answer share control words 2 to 5, as vectors from p in normalised
    // units. A baseline 4096 stored units long is sent as 0.5 and, if unchanged, read back as
    // 4096.
    s.controlData(1) = n;
    s.setControlReal(2, static_cast<float>(static_cast<double>(b.x - p.x) / kStoreUnits));
    s.setControlReal(3, static_cast<float>(static_cast<double>(b.y - p.y) / kStoreUnits));
    s.setControlReal(4, static_cast<float>(static_cast<double>(u.x - p.x) / kStoreUnits));
    s.setControlReal(5, static_cast<float>(static_cast<double>(u.y - p.y) / kStoreUnits));
    s.controlWord = zelg_control_word(5, kControlTextExtent);
    G1DRVR(4);
    along = {truncated(kStoreUnits * s.controlReal(2)), truncated(kStoreUnits * s.controlReal(3))};
    up = {truncated(kStoreUnits * s.controlReal(4)), truncated(kStoreUnits * s.controlReal(5))};
}

// Reads a stored point (short or long form by the order word).
bool read_point(std::int32_t word, Point& point) {
    std::array<std::int32_t, 4> h{};
    if (word <= kLongFormFlag) {
        if (!G2GETH(2, h)) return false;
        point = {h[0], h[1]};
    } else {
        if (!G2GETH(4, h)) return false;
        // The first half of each pair is signed and counts 16384 units, the second is added as it
        // is: 1 and 100 give 16484, 65535 and 16000 give -384. The short form cannot hold a
        // negative coordinate.
        point = {static_cast<std::int64_t>(signed_half(h[0])) * 16384 + h[1],
                 static_cast<std::int64_t>(signed_half(h[2])) * 16384 + h[3]};
    }
    return true;
}

}  // namespace

// The comparisons are strict, so a point on the border has code 0 and counts as inside. A point
// left of and above the box gets 1 + 4 = 5.
std::int32_t G2BOXC(std::int64_t x, std::int64_t y) {
    const Box box = aperture();
    std::int32_t code = x < box.xmin() ? 1 : x > box.xmax() ? 8 : 0;
    code += y < box.ymin() ? 2 : y > box.ymax() ? 4 : 0;
    return code;
}

void G2CROS(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by, std::int64_t tx, std::int64_t ty,
            std::int32_t& parity) {
    // The lower end is left out and the upper end counted, so a corner shared by two rising edges
    // toggles once. For a target at height 10, the edge from 0 to 10 counts and the one from 10 to
    // 20 does not. Horizontal edges never pass, which keeps the slope below from dividing by zero.
    if (!((ay < ty && ty <= by) || (by < ty && ty <= ay))) return;
    if (ax == bx) {
        if (ax < tx) parity ^= 1;
        return;
    }
    const double slope = static_cast<double>(bx - ax) / static_cast<double>(by - ay);
    if (ax + truncated(slope * static_cast<double>(ty - ay)) <= tx) parity ^= 1;
}

// Runs one record as a small drawing machine: it follows the current point P, the text points B
// and U, the line kind, the open groups and an open area, and tests each primitive as it comes.
// The caller must have set up the reading with start_record_reading and stored the displacement.
void G2INTP(std::int32_t& count) {
    ZelgOrderStore& st = graphics::order_store_state();
    const Box box = aperture();
    const Point displacement{st.pickDisplacement[0], st.pickDisplacement[1]};
    // The text points come from the store and go back to it at the end, so they carry over from
    // one record to the next.
    Point P{}, B{st.textBase[0], st.textBase[1]}, U{st.textUp[0], st.textUp[1]};
    std::int32_t depth = 0;
    bool testing = false;
    std::int32_t line_kind = 1;
    bool area_open = false, area_crossings = false;
    std::int32_t parity = 0, edges = 0;
    bool text_before = false;
    Point text_end{};
    bool described = false;
    double unit_x = 1.0, unit_y = 1.0;
    std::array<std::int32_t, kZelgOrderDataWords> h{};
    count = 0;

    auto keep_text_points = [&] {
        st.textBase = {static_cast<std::int32_t>(B.x), static_cast<std::int32_t>(B.y)};
        st.textUp = {static_cast<std::int32_t>(U.x), static_cast<std::int32_t>(U.y)};
    };
    auto unknown = [&] {
        count = -1;
        keep_text_points();
    };

    for (;;) {
        // Running out here, between two orders, is the normal end. Running out while reading an
        // order's own data goes to unknown instead. A record must close each group it opens, since
        // count follows the depth and G2PSEG takes a count left above 0 for a hit.
        if (!G2GETH(1, h)) break;  // the record has ended
        const std::int32_t word = h[0];
        // The low four bits are the group, the next four the subtype and the rest the value: 565
        // splits into 5, 3 and 2.
        const std::int32_t group = word & 15;
        const std::int32_t subtype = (word >> 4) & 15;
        const std::int32_t value = word >> 8;
        bool hit = false;
        switch (group) {
            case 0:
            case kOrderFill: break;
            case kOrderGroup: {
                const std::int32_t id = zelg_order_parameter(word);
                if (id > 0) {
                    ++depth;
                    // Depth keeps counting past nine so that the ends still match their begins,
                    // but the identifiers of deeper groups overwrite the ninth place.
                    const std::int32_t d = std::min(depth, kMaxLevels);
                    count = d;
                    // Place 1 is kept free for the segment number that G2PSEG fills in, so the
                    // outermost group goes to place 2.
                    st.pickResult[static_cast<std::size_t>(d + 1)] = id;
                    testing = true;
                } else {
                    // A group end without a begin cannot be stored (ENDGRP refuses it).
                    depth = std::max(depth - 1, 0);
                    count = std::min(depth, kMaxLevels);
                    testing = count >= 1;
                }
                break;
            }
            case kOrderGeometry: {
                // The data of a geometry order has no effect on picking, but its halves must be
                // read to reach the next order word.
                const std::int32_t n = subtype == 6 ? 1 : (subtype == 4 || subtype == 7) ? 2 : 0;
                if (n == 0 || !G2GETH(n, h)) return unknown();
                break;
            }
            case kOrderCoordinates: {
                Point n{};
                if (!read_point(word, n)) return unknown();
                n = n + displacement;
                text_before = false;
                if (!testing) {
                    P = n;
                    break;
                }
                if (subtype == 5) {
                    B = n;
                } else if (subtype == 9) {
                    U = n;
                } else if (subtype == 3) {
                    // An edge of an area is counted for the even-odd rule and also tested as a
                    // line, so an edge through the box hits at once and the inside is judged only
                    // when the area ends.
                    if (area_open) {
                        ++edges;
                        if (area_crossings) G2CROS(P.x, P.y, n.x, n.y, box.cx, box.cy, parity);
                    }
                    hit = draw_hits(box, P, n, line_kind);
                    P = n;
                } else {
                    P = n;
                }
                break;
            }
            case kOrderText: {
                // The stored characters: two to a half.
                const std::int32_t halves = std::min((value + 1) / 2, kZelgOrderDataWords);
                if (!G2GETH(halves, h)) return unknown();
                const Point base_before = B;
                if (testing) {
                    if (text_before) {
                        // A text that directly follows another starts at the end measured for the
                        // first one. P is replaced last because both shifts are taken from its old
                        // value.
                        B = B + (text_end - P);
                        U = U + (text_end - P);
                        P = text_end;
                    }
                    Point along{}, up{};
                    text_extent(value, P, B, U, along, up);
                    // The corners go round the parallelogram in order, as centre_inside joins them
                    // one after the other.
                    const Point p1 = P + along, p3 = P + up, p2 = p1 + up;
                    hit = centre_inside(box, P, p1, p2, p3);
                    text_end = p1;
                    text_before = true;
                } else {
                    text_before = false;
                }
                P = base_before;
                break;
            }
            case kOrderPen:
                if (subtype == 0) {
                    hit = testing && outcode(P) == 0;
                } else if (subtype == 1) {
                    line_kind = value;
                } else if (subtype == 11) {
                    if (value > 0) {
                        area_open = true;
                        // With value 2 no crossings are counted, so parity stays 0 and such an
                        // area can be hit only on its edges.
                        area_crossings = value != 2;
                        parity = 0;
                        edges = 0;
                    } else {
                        hit = area_open && testing && edges > 0 && parity != 0;
                        area_open = false;
                    }
                } else if (subtype == 4 || subtype == 10) {
                    return unknown();
                }
                break;
            case kOrderColour: {
                const std::int32_t n = std::min(value, kZelgOrderDataWords);
                const bool raster = subtype >= 4 && subtype <= 8;
                // The raster step is asked for once in a record, at the first raster order, and
                // kept for the rest.
                if (raster && !described) {
                    float ux = 1.0f, uy = 1.0f;
                    graphics::device_raster_step(ux, uy);
                    // A raster step of 1/1024 gives 8 stored units to a device step.
                    unit_x = kStoreUnits * ux;
                    unit_y = kStoreUnits * uy;
                    described = true;
                }
                // The data is read outside groups too, or the next order word would be taken from
                // the middle of it.
                if (!G2GETH(n, h)) return unknown();
                const bool run = subtype == 6 || subtype == 7 || (subtype == 8 && n >= 3);
                if (testing && run && n >= 2) {
                    // Raster positions are in device steps, so displacement and box are converted
                    // to them: with a unit of 8, a displacement of 80 moves the run by 10.
                    auto device = [](std::int64_t v, double unit) { return truncated(static_cast<double>(v) / unit); };
                    const std::int64_t x0 = h[0] + device(displacement.x, unit_x);
                    const std::int64_t y0 = h[1] + device(displacement.y, unit_y);
                    // Subtype 8 gives its length in the third half; in the other runs each half
                    // after the first two is one step. From x0 = 100, a length of 10 or n = 12
                    // both end at 109.
                    const std::int64_t x1 = subtype == 8 ? x0 + h[2] - 1 : x0 + n - 3;
                    hit = x1 >= device(box.xmin(), unit_x) && x0 <= device(box.xmax(), unit_x) &&
                          device(box.ymin(), unit_y) <= y0 && y0 <= device(box.ymax(), unit_y);
                }
                break;
            }
            default: return unknown();
        }
        // A hit is only set while testing, that is inside a group, so count is from 1 to 9 here.
        if (hit) {
            count = std::min(depth, kMaxLevels);
            break;
        }
    }
    keep_text_points();
}

std::int32_t G2PSEG(std::int32_t base, std::int32_t start) {
    ZelgOrderStore& st = graphics::order_store_state();
    std::array<std::int32_t, graphics::kRecordHeaderWords> words{};
    graphics::move_buffer_words(base, start, words, graphics::kRecordHeaderWords, 0);
    // The first record word is its length, so the last word is start + length - 1.
    graphics::start_record_reading(base, start, start + words[0] - 1);
    st.pickDisplacement = {words[4], words[5]};
    st.pickCount = 0;
    G2INTP(st.pickCount);
    if (st.pickCount >= 1) {
        // One more for the segment number: a hit at depth 2 gives a count of 3, with the segment
        // in place 1 and the groups in 2 and 3.
        st.pickCount += 1;
        st.pickResult[1] = graphics::header_segment(words[1]);
        return -1;
    }
    if (st.pickCount == 0) return 1;
    // The count goes back to 0 so that G2PICK answers with zeros only, although pickResult may
    // hold identifiers already.
    st.pickCount = 0;
    return -1;
}

void G2PICK() {
    ZelgPackageState& s = package();
    ZelgOrderStore& st = graphics::order_store_state();
    st.pickCentre = {static_cast<std::int32_t>(truncated(s.replyReal(1) * kStoreUnits)),
                     static_cast<std::int32_t>(truncated(s.replyReal(2) * kStoreUnits))};
    const bool polygon = s.replyReal(3) < kPolygonAperture;
    // The factor is half of 8192 because the reply holds full width and height: a width of 0.01
    // gives a half size of 40.
    st.pickHalfSize = {static_cast<std::int32_t>(truncated(s.replyReal(3) * 4096.0)),
                       static_cast<std::int32_t>(truncated(s.replyReal(4) * 4096.0))};
    // This must be read before the first device order, as send_device_order puts its own word into
    // orderWord. The walk then takes only records that carry this value.
    st.curValue = s.orderWord();
    const std::int32_t own = s.deviceOptionValue[static_cast<std::size_t>(s.currentDevice)];
    if (st.curValue != own) graphics::send_device_order(kOrderDeviceOption, kSubtypeSelectWindow, st.curValue);
    st.pickCount = 0;
    st.pickResult.fill(0);
    if (!polygon) G2PWLK(s.currentDevice, &G2PSEG);
    // The device's own value is selected again before the answer is written, since this order
    // would overwrite the first answer word.
    if (own != st.curValue) graphics::send_device_order(kOrderDeviceOption, kSubtypeSelectWindow, own);
    // Ten words hold the segment number and up to nine groups. The first goes into orderWord, the
    // others into orderData 1 to 9.
    for (std::int32_t i = 0; i < 10; ++i) {
        const std::int32_t word = i < st.pickCount ? st.pickResult[static_cast<std::size_t>(i + 1)] : 0;
        if (i == 0) s.orderWord() = word;
        else s.orderData(i) = word;
    }
}

namespace graphics {

std::int32_t stored_segment_search(std::span<std::int32_t> codes, std::int32_t wanted) {
    ZelgPackageState& s = zelg_state();
    // The input status is the device value whose segments G2PICK searches.
    s.orderWord() = s.inputStatus;
    G2STOR(5);
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < 10; ++i) {
        const std::int32_t word = i == 0 ? s.orderWord() : s.orderData(i);
        // The first zero ends the answer. The limit by codes.size() keeps a larger wanted from
        // writing past the caller's span.
        if (word == 0 || count >= wanted || static_cast<std::size_t>(count) >= codes.size()) break;
        codes[static_cast<std::size_t>(count++)] = word;
    }
    return count;
}

}  // namespace graphics
