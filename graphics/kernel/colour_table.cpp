// graphics/kernel/colour_table.cpp
//
// Colour definition, HLS conversion and grey pen values.
#include "graphics/kernel/colour_table.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "graphics/kernel/error_reports.hpp"
#include "graphics/kernel/order_vocabulary.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/package_state.hpp"

namespace {

// An order of 39 colours has 1 + 3 * 39 = 118 words, which is also the size of the data array in
// G1COLD.
constexpr std::int32_t kColoursPerOrder = 39;
constexpr std::int32_t kSubtypeDefineColours = 1;

struct QuantisedColour {
    std::int32_t r, g, b;
};
// The position of an entry decides its pen value in G1GREY, so reordering the list changes what is
// drawn. The components must be exactly the levels G1GREY rounds to.
constexpr std::array<QuantisedColour, 9> kPenColours = {{
    {0, 0, 0}, {255, 255, 255}, {255, 0, 255}, {0, 0, 255}, {0, 255, 0},
    {255, 255, 0}, {255, 127, 0}, {255, 0, 0}, {0, 255, 255},
}};

ZelgPackageState& state() { return graphics::zelg_state(); }

// A component array shorter than the colour count is read as if it went on with zeros.
float component(std::span<const float> values, std::int32_t k) {
    return static_cast<std::size_t>(k) < values.size() ? values[static_cast<std::size_t>(k)] : 0.0f;
}

// Truncates and does not round: 1.0 gives 255, 0.5 gives 127.
std::int32_t byte_of(float v) { return static_cast<std::int32_t>(255.0f * v); }

// One component as a function of the hue angle: it rises from m1 to m2 over 0..60, stays at m2 to
// 180, falls back until 240 and is m1 for the rest. One turn of correction is enough, as G1HLS
// passes hues of 0..360 shifted by at most 120.
float hls_value(float m1, float m2, float x) {
    if (x > 360.0f) x -= 360.0f;
    if (x < 0.0f) x += 360.0f;
    if (x < 60.0f) return m1 + (m2 - m1) * x / 60.0f;
    if (x < 180.0f) return m2;
    if (x < 240.0f) return m1 + (m2 - m1) * (240.0f - x) / 60.0f;
    return m1;
}

}  // namespace

void COLHLS(std::int32_t first, std::span<const float> red, std::span<const float> green,
            std::span<const float> blue, std::int32_t count) {
    if (!G1ENTR(201, 1)) return;
    G1COLD(first, red, green, blue, count, 1);
}

void COLRGB(std::int32_t first, std::span<const float> hue, std::span<const float> lightness,
            std::span<const float> saturation, std::int32_t count) {
    if (!G1ENTR(202, 1)) return;
    G1COLD(first, hue, lightness, saturation, count, 2);
}

void G1COLD(std::int32_t first, std::span<const float> c1, std::span<const float> c2, std::span<const float> c3,
            std::int32_t count, std::int32_t model) {
    ZelgPackageState& s = state();
    s.errorRecord.argumentNumber = 1;
    first = G1CHKI(first, 0, 32767);
    s.errorRecord.argumentNumber = 5;
    // The upper limit depends on the checked first index: from 32760 on at most 7 colours may
    // follow.
    count = G1CHKI(count, 1, 32767 - first);
    const auto device = static_cast<std::size_t>(s.currentDevice);
    const bool own_table = (s.deviceRecord[device][kDeviceCaps] & 1) != 0;
    std::array<std::int32_t, 1 + 3 * kColoursPerOrder> data{};
    std::int32_t in_order = 0;
    for (std::int32_t k = 0; k < count; ++k) {
        s.errorRecord.argumentNumber = 3;
        float b2 = G1RCHK(component(c2, k), 0.0f, 1.0f);
        s.errorRecord.argumentNumber = 4;
        float b3 = G1RCHK(component(c3, k), 0.0f, 1.0f);
        s.errorRecord.argumentNumber = 2;
        float b1 = G1RCHK(component(c1, k), 0.0f, model == 2 ? 360.0f : 1.0f);
        if (model == 2) G1HLS(b1, b2, b3);
        if (own_table) {
            // The first word of an order is the index of its first colour. With first 0 and count
            // 100 the orders start at 0, 39 and 78 and hold 39, 39 and 22 colours.
            if (in_order == 0) data[0] = first + k;
            data[static_cast<std::size_t>(1 + 3 * in_order)] = byte_of(b1);
            data[static_cast<std::size_t>(2 + 3 * in_order)] = byte_of(b2);
            data[static_cast<std::size_t>(3 + 3 * in_order)] = byte_of(b3);
            ++in_order;
            if (in_order == kColoursPerOrder || k + 1 == count) {
                // The flag is forced on for this order alone and then put back, so later orders
                // keep the setting that was in force.
                const std::int32_t also = s.bufferAlsoDevice;
                s.bufferAlsoDevice = kZelgTrue;
                G1ORDD(kOrderColour, kSubtypeDefineColours, std::span<const std::int32_t>(data), 1 + 3 * in_order);
                s.bufferAlsoDevice = also;
                in_order = 0;
            }
        } else if (first + k < 8) {
            s.deviceColourMap[device][static_cast<std::size_t>(first + k)] =
                G1GREY(byte_of(b1), byte_of(b2), byte_of(b3));
        }
    }
}

float G1RCHK(float value, float low, float high) {
    // Severity 3 ends the program, so this returns only for values in range.
    if (!(value >= low && value <= high)) G1ERRS(113, -9999);
    return value;
}

void G1HLS(float& h, float& l, float& s) {
    const float m2 = l <= 0.5f ? l * (1.0f + s) : l + s - l * s;
    const float m1 = 2.0f * l - m2;
    if (s < 1.0e-8f) {
        const float grey = l;
        h = l = s = grey;
        return;
    }
    // The hue is copied because h is overwritten by the red value before green and blue are
    // computed. Hue 0, lightness 0.5, saturation 1 give m1 = 0 and m2 = 1, and so red 1, green 0,
    // blue 0.
    const float hue = h;
    h = hls_value(m1, m2, hue + 120.0f);
    l = hls_value(m1, m2, hue);
    s = hls_value(m1, m2, hue - 120.0f);
}

std::int32_t G1GREY(std::int32_t r, std::int32_t g, std::int32_t b) {
    const std::int32_t qr = (r / 128) * 255;
    const std::int32_t qb = (b / 128) * 255;
    // Green has three levels, red and blue two: green up to 63 becomes 0, 64..191 becomes 127, and
    // from 192 on 255. The middle level separates the sixth and seventh list entries.
    const std::int32_t qg = std::max(((g + 64) / 128) * 128 - 1, 0);
    for (std::size_t e = 0; e < kPenColours.size(); ++e) {
        const QuantisedColour& c = kPenColours[e];
        // Black is 100, and the others count up in tens from white at 0: (200, 100, 0) rounds to
        // (255, 127, 0), entry 6, and returns 50. A combination not in the list gets 0, the same
        // value as white.
        if (c.r == qr && c.g == qg && c.b == qb) return e == 0 ? 100 : 10 * static_cast<std::int32_t>(e - 1);
    }
    return 0;
}
