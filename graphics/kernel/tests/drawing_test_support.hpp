// graphics/kernel/tests/drawing_test_support.hpp
//
// Test support for the drawing routines of the graphics package: a fixture that
// opens a recording device with the capability word, device kind and second reply
// word a test asks for, opens a picture, and describes every order the device was
// sent as one short text, so that a test states an order stream as a list:
//   "5/1 0.2 0.2 0"   coordinates (group 5) with their three reals
//   "4/6 0.012"       geometry (group 4) with its reals
//   "8/1 3"           groups with a subtype and a parameter (8, 12, 13)
//   "3 7", "10 0"     groups with one parameter (3, 9, 10, 14)
//   "11/3 5 78"       colour and pattern orders (group 11) with their integers
//   "7/1 AB"          texts with their characters
// Reals print with up to six significant digits.
#pragma once
#include <bit>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/segments.hpp"
#include "graphics/kernel/tests/graphics_test_support.hpp"

namespace graphics_test {

inline std::string real_text(float v) {
    if (v == 0.0f) v = 0.0f;  // no "-0"
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", static_cast<double>(v));
    return text;
}

// One order as text (see the header).
inline std::string order_text(const DriverCall& c) {
    const std::int32_t w = c.orderWord;
    const std::int32_t g = w & 15;
    const std::int32_t sub = (w >> 4) & 15;
    auto real = [&](std::int32_t i) { return std::bit_cast<float>(c.orderData[static_cast<std::size_t>(i)]); };
    std::string out;
    // Appending piece by piece (not "text" + string) keeps GCC 12's -Wrestrict quiet.
    auto add = [&out](const std::string& piece) {
        out.push_back(' ');
        out.append(piece);
    };
    out = std::to_string(g);
    if (g == 3 || g == 9 || g == 10 || g == 14) {
        add(std::to_string(w >> 4));
        return out;
    }
    out.push_back('/');
    out.append(std::to_string(sub));
    if (g == 5) {
        for (std::int32_t i = 1; i <= 3; ++i) add(real_text(real(i)));
    } else if (g == 4) {
        for (std::int32_t i = 1; i <= (w >> 8) && i <= 119; ++i) add(real_text(real(i)));
    } else if (g == 11) {
        for (std::int32_t i = 1; i < c.orderLength && i <= 119; ++i)
            add(std::to_string(c.orderData[static_cast<std::size_t>(i)]));
    } else if (g == 7) {
        out.push_back(' ');
        const std::int32_t n = w >> 8;
        for (std::int32_t i = 0; i < n; ++i) {
            const std::int32_t word = c.orderData[static_cast<std::size_t>(i / 2 + 1)];
            out.push_back(static_cast<char>((i % 2 == 0 ? word >> 8 : word) & 255));
        }
    } else {
        add(std::to_string(w >> 8));
    }
    return out;
}

class DrawingTest : public GraphicsTest {
protected:
    static constexpr std::int32_t kType = 90;

    RecordingDriver& device() { return recording_driver(); }

    // Opens the recording device (type 90) with the given answers to "@".
    void open_device(std::int32_t caps = 0, std::int32_t kind = 0, std::int32_t value2 = 0) {
        bind_recording(kType);
        device().caps = caps;
        device().device_kind = kind;
        device().value2 = value2;
        NITDEV(kType);
    }

    // Opens the device and picture 1 and forgets what was sent so far.
    void open_picture(std::int32_t caps = 0, std::int32_t kind = 0, std::int32_t value2 = 0) {
        open_device(caps, kind, value2);
        OPNPIC(1);
        device().calls.clear();
    }

    // The orders sent since the last clear, as texts.
    std::vector<std::string> stream() const {
        std::vector<std::string> out;
        for (const DriverCall& c : recording_driver().calls)
            if (c.kind == 2) out.push_back(order_text(c));
        return out;
    }

    // The orders of one group/subtype prefix ("5/3", "8/11") only.
    std::vector<std::string> stream_of(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& s : stream())
            if (s.rfind(prefix + " ", 0) == 0 || s == prefix) out.push_back(s);
        return out;
    }
};

}  // namespace graphics_test
